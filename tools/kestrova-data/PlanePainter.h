// Top-down aircraft for the generated graphics: shaded planes, plain silhouettes and side views.
#pragma once

#include "Canvas.h"

#include <cstdint>

// Designs are drawn in a unit frame (nose at y = -1, tail at y = +1, wing tips at x = +-1, image y pointing down)
// and placed with an affine map, so one design serves a 16-pixel radar icon and a 512-pixel splash picture.
class PlanePainter {
public:
    enum Design : uint32_t {
        kJetFighter = 0,
        kDeltaFighter,
        kPropFighter,
        kBomber,
        kTwinBoom,
        kInterceptor,
        kHelicopter,
        kFlyingWing,
        kDesignCount,
    };

    struct Livery {
        Colour body = Rgb(0x8A97A8);
        Colour accent = Rgb(0xD04A2A);
        Colour canopy = Rgb(0x1E3A5C);
    };

    // The plane's outline alone (fuselage, wings, tails, engines), mapped by `map`.
    [[nodiscard]] static Shape Silhouette(Design design, const Affine& map);
    // A shaded plane with panel lines, canopy, markings and a dark edge.
    static void Paint(Canvas& canvas, Design design, const Affine& map, const Livery& livery);
    // A flat silhouette in one colour with a soft inner light (menu shapes, emblems).
    static void PaintSilhouette(Canvas& canvas, Design design, const Affine& map, const Colour& colour);
    // The unit-frame map that puts a plane of `size` pixels (nose to tail) at (cx, cy) turned by `angle` radians
    // clockwise from pointing up.
    [[nodiscard]] static Affine Place(double cx, double cy, double size, double angle);
};
