// Glyph quads of one font gathered per glyph sheet, drawn as one vertex array per sheet.
#pragma once

#include "display/GlyphInkBounds.h"
#include "display/TextRendererFonts.h"

#include <vector>

class SpriteImage;

// Drawing text one quad per glyph costs a matrix, a texture bind and a state change each; a batch collects the
// quads of one or more strings of a font (and their offset copies) and draws each sheet's quads with one
// glDrawArrays. The memory is kept between strings, so a batch of the usual size allocates nothing per frame.
// Main thread only, with the game's OpenGL context current.
class TextBatch {
public:
    void Clear();
    [[nodiscard]] bool IsEmpty() const;

    // One glyph's box placed as a sheet frame drawn at (x, y) with the scales (the sheet's own included) and
    // turned by `angle` (radians, clockwise on a display whose y axis points up) about that point.
    void AddGlyph(uint32_t sheet, const GlyphInkBounds::Box& box, double x, double y, double scaleX, double scaleY,
                  double angle);

    // Draws each sheet's quads with the texture of sheets[sheet], in the colour and blending the caller set. The
    // client vertex and texture-coordinate arrays are on only during the draw; no array buffer may be bound.
    void Draw(SpriteImage* const (&sheets)[kTextRendererSheetsPerFont]) const;

private:
    // s, t, x, y per vertex, four vertices per quad.
    std::vector<float> vertices[kTextRendererSheetsPerFont];
};
