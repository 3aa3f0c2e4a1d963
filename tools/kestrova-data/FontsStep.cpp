// Generator step: "Fonts.kstv", the 22 glyph sheets of the six sprite fonts.
#include "ContentFile.h"
#include "FontSheetPainter.h"
#include "GeneratorStep.h"

#include "display/TextRendererFonts.h"

#include <cstdio>
#include <string>

namespace {

// Indexed by font type like the renderer's tables; each sheet resource is named from it, so font
// 4, sheet 0 becomes "Micro font 1".
constexpr const char* kFontNames[kTextRendererFontCount] = {"Bold", "Large", "Medium", "Machine", "Micro", "Mega"};

// Each font gets its own painter and so its own FreeType face. The first font that cannot be
// opened, or the first sheet the content file refuses, returns false before Write, so no partial
// file is written.
bool WriteFonts(const std::filesystem::path& data)
{
    ContentFile file("Fonts.kstv");
    for (uint32_t font = 0; font < kTextRendererFontCount; ++font) {
        FontSheetPainter painter;
        if (!painter.Open(font))
            return false;
        SheetSettings settings;
        settings.pixelMode = painter.PixelMode();
        // SheetCount is 2 for the mega font and 4 for the others, which makes 22 sheets in all.
        for (uint32_t sheet = 0; sheet < painter.SheetCount(); ++sheet) {
            const std::string name = std::string(kFontNames[font]) + " font " + std::to_string(sheet + 1);
            if (!file.AddSheet(textRendererResourceIDs[font][sheet], name.c_str(), painter.PaintSheet(sheet), settings))
                return false;
        }
    }
    return file.Write(data);
}
// Order 20 places this step ahead of steps with a larger order, such as the graphics step at 40.
KESTROVA_GENERATOR_STEP(WriteFonts, 20);

} // namespace
