// Paints the glyph frames of the game's sprite fonts from the DejaVu fonts, fitted to the fixed width tables.
#include "FontSheetPainter.h"

#include "display/TextRendererFonts.h"

#include <cmath>
#include <cstdio>
#include <filesystem>

namespace {

struct FontStyle {
    const char* pattern;  // fontconfig pattern
    const char* fileName; // the DejaVu file it names in fonts-dejavu-core
    double pixelsPerEm;
    uint32_t frameWidth;
    uint32_t frameHeight;
    double outline; // pixels of dark outline, 0 for none
};

constexpr FontStyle kStyles[kTextRendererFontCount] = {
    {"DejaVu Sans:bold", "DejaVuSans-Bold.ttf", 15.5, 32, 32, 0.0},
    {"DejaVu Sans", "DejaVuSans.ttf", 16.5, 32, 32, 0.0},
    {"DejaVu Sans", "DejaVuSans.ttf", 11.75, 16, 32, 0.0},
    {"DejaVu Sans Mono:bold", "DejaVuSansMono-Bold.ttf", 12.75, 16, 32, 0.0},
    {"DejaVu Sans Mono:bold", "DejaVuSansMono-Bold.ttf", 8.5, 16, 16, 0.0},
    {"DejaVu Sans:bold", "DejaVuSans-Bold.ttf", 36.0, 64, 64, 2.0},
};

constexpr uint32_t kAeroplane = 0x2708;

// Mac Roman 128 to 255 in Unicode (0xF0, a private logo in the original code page, becomes an aeroplane).
constexpr uint16_t kMacRoman[128] = {
    0x00C4, 0x00C5, 0x00C7, 0x00C9, 0x00D1, 0x00D6, 0x00DC, 0x00E1, 0x00E0, 0x00E2, 0x00E4, 0x00E3, 0x00E5, 0x00E7,
    0x00E9, 0x00E8, 0x00EA, 0x00EB, 0x00ED, 0x00EC, 0x00EE, 0x00EF, 0x00F1, 0x00F3, 0x00F2, 0x00F4, 0x00F6, 0x00F5,
    0x00FA, 0x00F9, 0x00FB, 0x00FC, 0x2020, 0x00B0, 0x00A2, 0x00A3, 0x00A7, 0x2022, 0x00B6, 0x00DF, 0x00AE, 0x00A9,
    0x2122, 0x00B4, 0x00A8, 0x2260, 0x00C6, 0x00D8, 0x221E, 0x00B1, 0x2264, 0x2265, 0x00A5, 0x00B5, 0x2202, 0x2211,
    0x220F, 0x03C0, 0x222B, 0x00AA, 0x00BA, 0x03A9, 0x00E6, 0x00F8, 0x00BF, 0x00A1, 0x00AC, 0x221A, 0x0192, 0x2248,
    0x0394, 0x00AB, 0x00BB, 0x2026, 0x00A0, 0x00C0, 0x00C3, 0x00D5, 0x0152, 0x0153, 0x2013, 0x2014, 0x201C, 0x201D,
    0x2018, 0x2019, 0x00F7, 0x25CA, 0x00FF, 0x0178, 0x2044, 0x20AC, 0x2039, 0x203A, 0xFB01, 0xFB02, 0x2021, 0x00B7,
    0x201A, 0x201E, 0x2030, 0x00C2, 0x00CA, 0x00C1, 0x00CB, 0x00C8, 0x00CD, 0x00CE, 0x00CF, 0x00CC, 0x00D3, 0x00D4,
    0x2708, 0x00D2, 0x00DA, 0x00DB, 0x00D9, 0x0131, 0x02C6, 0x02DC, 0x00AF, 0x02D8, 0x02D9, 0x02DA, 0x00B8, 0x02DD,
    0x02DB, 0x02C7};

} // namespace

uint32_t FontSheetPainter::UnicodeForCode(uint8_t code)
{
    if (code < 32)
        return 0;
    if (code == 127)
        return kAeroplane;
    if (code < 128)
        return code;
    return kMacRoman[code - 128];
}

std::string FontSheetPainter::FindFontFile(const char* pattern, const char* fileName)
{
    const std::string command = std::string("fc-match -f '%{file}' '") + pattern + "' 2>/dev/null";
    std::string found;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[512];
        while (fgets(buffer, sizeof(buffer), pipe) != nullptr)
            found += buffer;
        pclose(pipe);
    }
    // Only the DejaVu file itself will do: another font would not match the width tables.
    if (!found.empty() && std::filesystem::path(found).filename() == fileName && std::filesystem::exists(found))
        return found;
    const std::string debianPath = std::string("/usr/share/fonts/truetype/dejavu/") + fileName;
    return std::filesystem::exists(debianPath) ? debianPath : std::string();
}

bool FontSheetPainter::Open(uint32_t fontType)
{
    if (fontType >= kTextRendererFontCount)
        return false;
    font = fontType;
    const FontStyle& style = kStyles[font];
    const std::string file = FindFontFile(style.pattern, style.fileName);
    if (file.empty()) {
        fprintf(stderr, "kestrova-data: font %s not found (install fonts-dejavu-core)\n", style.fileName);
        return false;
    }
    return rasterizer.Open(file, style.pixelsPerEm);
}

uint32_t FontSheetPainter::SheetCount() const { return font == kMegaFont ? 2 : 4; }

uint32_t FontSheetPainter::PixelMode() const
{
    // Builder pixel modes: 1 RGBA, 4 luminance and alpha.
    return kStyles[font].outline > 0.0 ? 1 : 4;
}

std::vector<SpritePicture> FontSheetPainter::PaintSheet(uint32_t sheet) const
{
    std::vector<SpritePicture> pictures;
    if (sheet >= SheetCount())
        return pictures;
    const FontStyle& style = kStyles[font];
    uint32_t firstCode = sheet * kTextRendererGlyphsPerSheet;
    uint32_t count = kTextRendererGlyphsPerSheet;
    if (font == kMegaFont) {
        firstCode = sheet == 0 ? kMegaFirstCode : 64;
        count = sheet == 0 ? 64 - kMegaFirstCode : 64;
    }
    const double* widths = textRendererCharacterWidths[font];
    const double centreX = style.frameWidth * 0.5;
    const double baselineY = std::round(style.frameHeight * 0.5 + rasterizer.CapHeight() * 0.5);
    const Colour white = {1.0, 1.0, 1.0, 1.0};
    for (uint32_t i = 0; i < count; ++i) {
        const auto code = static_cast<uint8_t>(firstCode + i);
        Canvas canvas(style.frameWidth, style.frameHeight);
        const uint32_t unicode = UnicodeForCode(code);
        if (unicode != 0 && unicode != ' ' && unicode != 0xA0 && widths[code] > 0.0)
            rasterizer.DrawGlyph(canvas, unicode, centreX, baselineY, widths[code], white);
        if (style.outline > 0.0) {
            canvas.Outline(style.outline, {0.0, 0.0, 0.0, 0.85});
            pictures.push_back(canvas.ToPicture());
        } else {
            // White where transparent too: the builder then takes the picture as one on a light background and
            // stores its luminance multiplied by alpha, as the premultiplied blending of text wants.
            pictures.push_back(canvas.ToPicture(white));
        }
    }
    return pictures;
}
