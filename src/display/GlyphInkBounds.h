// The part of a sprite frame that holds ink: the smaller quad and texture rectangle that draw the same picture.
#pragma once

#include <cstdint>

class SpriteImage;

// A frame drawn as its whole cell blends mostly transparent texels. The box here covers only the texels that can
// change a pixel: those whose bilinear footprint reaches a non-transparent texel (the ink widened by half a texel,
// the neighbouring frame's edge column included), kept inside the frame's own texture rectangle. Drawn with any
// blending in which a texel of all zeros leaves the destination as it was (the standard premultiplied blending,
// the shadow and the tinted text modes), the box gives the same pixels as the whole frame.
class GlyphInkBounds {
public:
    struct Box {
        // No texel of the frame can change a pixel: nothing to draw.
        bool empty = true;
        // Corners in the sheet's quad units (as SpriteImage::left .. top, before the sheet's scales); y points up.
        double left = 0.0;
        double right = 0.0;
        double top = 0.0;
        double bottom = 0.0;
        // Texture coordinates of those corners; t = 0 is the sheet's top row.
        double sLeft = 0.0;
        double sRight = 0.0;
        double tTop = 0.0;
        double tBottom = 0.0;
    };

    // The box of `frame` (frame 0 when past the last, as the sheet's draws do). Sheets without alpha (RGB,
    // luminance), tiled sheets and sheets without pixels give the whole frame.
    [[nodiscard]] static Box Compute(const SpriteImage& sheet, uint16_t frame);

    // The box drawn at (x, y) with the scales (the sheet's own included) and turned by `angle` (radians, clockwise
    // on a display whose y axis points up) about that point, as SpriteImage::RenderImage's matrix places a frame:
    // x, y, s and t of each corner in GL_QUADS order.
    static void Place(const Box& box, double x, double y, double scaleX, double scaleY, double angle,
                      float (&corners)[4][4]);
};
