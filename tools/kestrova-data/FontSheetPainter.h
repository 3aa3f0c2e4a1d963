// Paints the glyph frames of the game's sprite fonts from the DejaVu fonts, fitted to the fixed width tables.
#pragma once

#include "GlyphRasterizer.h"
#include "display/SpritePicture.h"

#include <cstdint>
#include <string>
#include <vector>

// One sprite font (a TextRendererFontType). Every glyph frame has the font's cell size; the glyph's advance box is
// centred across the frame and the middle of its capital height lies on the frame's middle row, which is where the
// text renderer puts the line's y. Frames hold white ink (the renderer tints it); the mega font adds a dark outline
// so that large texts read over the play field.
class FontSheetPainter {
public:
    [[nodiscard]] bool Open(uint32_t font);

    // Pictures of sheet `sheet` (0 to 3; the mega font has sheets 0 and 1): one per character of the sheet, in
    // code order. Empty when the sheet does not exist.
    [[nodiscard]] std::vector<SpritePicture> PaintSheet(uint32_t sheet) const;
    // The builder's pixel mode for the font's sheets (luminance and alpha, or RGBA for the outlined mega font).
    [[nodiscard]] uint32_t PixelMode() const;
    [[nodiscard]] uint32_t SheetCount() const;

    // The Unicode character drawn for a Mac Roman code; 0 for the control codes, which stay blank.
    [[nodiscard]] static uint32_t UnicodeForCode(uint8_t code);
    // The file of a fontconfig pattern (fc-match), or the Debian path of the same DejaVu file when fontconfig
    // cannot answer.
    [[nodiscard]] static std::string FindFontFile(const char* pattern, const char* fileName);

private:
    uint32_t font = 0;
    GlyphRasterizer rasterizer;
};
