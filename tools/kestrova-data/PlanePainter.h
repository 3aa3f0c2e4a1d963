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

    // The player's planes in flight, each frame a square picture of `size` pixels with the nose up.
    // A plane banked by `roll` degrees (positive: right wing down) and pitched by `pitch` degrees (positive: nose
    // up, 180 upside down and reversed) as seen from above: its span and length shrink with the cosines, the wing
    // turned away from the light darkens and past 90 degrees its underside shows.
    [[nodiscard]] static SpritePicture Attitude(Design design, uint32_t size, const Livery& livery, double roll,
        double pitch, double propellerTurn = 0.0);
    // The hot trail behind the engines, soft white over a coloured rim, longer than wide; tinted by the record.
    [[nodiscard]] static SpritePicture EngineGlow(uint32_t size);
    // The plane burnt out and broken across the middle, charred and smoking, in `frames` turned frames.
    [[nodiscard]] static std::vector<SpritePicture> Wreck(Design design, uint32_t size, const Livery& livery,
        uint32_t frames);
    // The walking battle form seen from above: shoulders, a head, two gun arms and feet in mid-stride.
    [[nodiscard]] static SpritePicture Mecha(uint32_t size, const Livery& livery);
};
