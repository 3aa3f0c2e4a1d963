// Draws characters of a TrueType font (FreeType) onto a canvas, each fitted to a fixed advance width.
#pragma once

#include "Canvas.h"

#include <cstdint>
#include <string>

struct FT_LibraryRec_;
struct FT_FaceRec_;

// One font file at one pixel size. Glyphs are hinted vertically only (crisp baselines and stems across, smooth
// curves), then squeezed or stretched horizontally so that the glyph's advance equals the cell width the game's
// width table gives; the squeeze is limited so that letters keep their shape, and any remainder is left as
// spacing. Not copyable; the generator makes one per font.
class GlyphRasterizer {
public:
    GlyphRasterizer() = default;
    ~GlyphRasterizer();
    GlyphRasterizer(const GlyphRasterizer&) = delete;
    GlyphRasterizer& operator=(const GlyphRasterizer&) = delete;

    [[nodiscard]] bool Open(const std::string& fontFile, double pixelsPerEm);
    [[nodiscard]] bool HasGlyph(uint32_t unicode) const;
    // Height of the capital letters in pixels at this size ("H").
    [[nodiscard]] double CapHeight() const { return capHeight; }
    // Natural advance of a character in pixels.
    [[nodiscard]] double Advance(uint32_t unicode) const;

    // Draws the character with its advance box centred on centreX and its baseline at baselineY (canvas pixels,
    // y down), in `ink`. Returns false when the font has no glyph for it (nothing drawn).
    bool DrawGlyph(Canvas& canvas, uint32_t unicode, double centreX, double baselineY, double advance,
                   const Colour& ink) const;

private:
    FT_LibraryRec_* library = nullptr;
    FT_FaceRec_* face = nullptr;
    double capHeight = 0.0;
};
