// Top-down helicopters for the generated graphics.
#include "HelicopterPainter.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;

struct Parts {
    Shape body;
    Shape boom;
    Shape wings;
    Shape pods;
    Shape canopy;
    Shape hubs;
    Shape tailRotor;
    Shape markings;
    std::vector<std::vector<Vec2>> panelLines;
};

Parts Build(HelicopterPainter::Design design)
{
    Parts p;
    if (design == HelicopterPainter::kGunship) {
        Contour body;
        // The outline starts at the nose tip, runs down the right side to the tail cut at y =
        // 0.36, crosses it with the single pushed point and returns up the left side. Each cubic
        // starts at the end point of the one before, so the contour is continuous.
        AppendCubic(body, {0.0, -1.0}, {0.22, -0.98}, {0.26, -0.6}, {0.24, -0.2});
        AppendCubic(body, {0.24, -0.2}, {0.22, 0.1}, {0.14, 0.3}, {0.07, 0.36});
        body.push_back({-0.07, 0.36});
        AppendCubic(body, {-0.07, 0.36}, {-0.14, 0.3}, {-0.22, 0.1}, {-0.24, -0.2});
        AppendCubic(body, {-0.24, -0.2}, {-0.26, -0.6}, {-0.22, -0.98}, {0.0, -1.0});
        p.body.push_back(body);
        // The boom tapers from 0.12 wide at y = 0.3 to 0.08 at y = 0.95. The next rectangle
        // crosses it at y = 0.8 to 0.88, 0.4 wide.
        p.boom.push_back({{-0.06, 0.3}, {0.06, 0.3}, {0.04, 0.95}, {-0.04, 0.95}});
        p.boom.push_back(RectContour(-0.2, 0.8, 0.2, 0.88));
        p.wings.push_back(RoundedRectContour(-0.62, -0.22, 0.62, -0.06, 0.05));
        p.pods.push_back(RoundedRectContour(-0.6, -0.34, -0.44, 0.02, 0.07));
        p.pods.push_back(RoundedRectContour(0.44, -0.34, 0.6, 0.02, 0.07));
        p.canopy.push_back(EllipseContour(0.0, -0.72, 0.12, 0.2));
        p.canopy.push_back(EllipseContour(0.0, -0.42, 0.13, 0.14));
        p.hubs.push_back(EllipseContour(0.0, -0.18, 0.09, 0.09));
        p.tailRotor.push_back(EllipseContour(0.12, 0.86, 0.05, 0.16));
        p.markings.push_back(EllipseContour(0.0, 0.05, 0.08, 0.08));
        // These are open polylines that Body strokes rather than fills. Two run across the body
        // and one runs down the boom's centre.
        p.panelLines = {{{-0.2, -0.3}, {0.2, -0.3}}, {{-0.18, 0.1}, {0.18, 0.1}}, {{0.0, 0.36}, {0.0, 0.95}}};
    } else {
        // This branch takes every value other than kGunship. It leaves tailRotor empty and puts
        // two hubs at y = -0.62 and y = +0.62.
        p.body.push_back(RoundedRectContour(-0.24, -0.96, 0.24, 0.86, 0.18));
        p.boom.push_back(RoundedRectContour(-0.16, 0.72, 0.16, 1.0, 0.06));
        p.wings.push_back(RoundedRectContour(-0.34, -0.1, 0.34, 0.18, 0.08)); // sponsons
        p.pods.push_back(RoundedRectContour(-0.12, 0.3, 0.12, 0.72, 0.04));  // aft rotor pylon
        p.canopy.push_back(RoundedRectContour(-0.17, -0.95, 0.17, -0.74, 0.1));
        p.hubs.push_back(EllipseContour(0.0, -0.62, 0.08, 0.08));
        p.hubs.push_back(EllipseContour(0.0, 0.62, 0.08, 0.08));
        p.markings.push_back(EllipseContour(-0.12, 0.0, 0.07, 0.07));
        p.markings.push_back(EllipseContour(0.12, 0.0, 0.07, 0.07));
        p.panelLines = {{{-0.24, -0.5}, {0.24, -0.5}}, {{-0.24, -0.2}, {0.24, -0.2}}, {{-0.24, 0.3}, {0.24, 0.3}},
            {{0.0, -0.74}, {0.0, 0.86}}};
    }
    return p;
}

} // namespace

SpritePicture HelicopterPainter::Body(Design design, uint32_t frame, uint32_t length, const Livery& livery,
    double roll, double pitch)
{
    // The parts are rebuilt on every call and are never cached.
    const Parts parts = Build(design);
    Canvas canvas(frame, frame);
    const double rollCosine = std::cos(roll * kPi / 180.0);
    const double pitchCosine = std::cos(pitch * kPi / 180.0);
    const double half = frame * 0.5;
    const double scale = length * 0.5;
    // Unit x scales by half the length times cos(roll), unit y by half the length times
    // cos(pitch), and the origin moves to the frame centre. For example, frame 128, length 100 and
    // roll 30 give x scale 43.3 and y scale 50, so the nose (0, -1) lands at (64, 14).
    const Affine map = Affine::Scale(scale * rollCosine, scale * pitchCosine).Then(Affine::Translate(half, half));
    // Stroke widths below follow this, at 2.5% of half the length and never under 0.6 px; length
    // 100 gives 1.25 px.
    const double size = scale;
    // Light from the upper left, the body rounded across its width.
    const Vec2 lightFrom = map.Apply({-1.0, -1.0});
    const Vec2 lightTo = map.Apply({1.0, 1.0});
    Canvas craft(frame, frame);
    // Wings, pods and boom are filled before the body, so the body is painted where they meet it.
    craft.Fill(Transformed(parts.wings, map),
        LinearGradient(lightFrom, lightTo, Shade(livery.body, 1.15), Shade(livery.body, 0.7)));
    craft.Fill(Transformed(parts.pods, map), Shade(livery.body, 0.55));
    craft.Fill(Transformed(parts.boom, map), LinearGradient(lightFrom, lightTo, Shade(livery.body, 1.1),
                                                 Shade(livery.body, 0.65)));
    const Vec2 left = map.Apply({-0.25, 0.0});
    const Vec2 right = map.Apply({0.25, 0.0});
    const Colour bright = Shade(livery.body, 1.35);
    const Colour dark = Shade(livery.body, 0.58);
    craft.Fill(Transformed(parts.body, map), [=](double x, double y) {
        const double dx = right.x - left.x, dy = right.y - left.y;
        // t projects the pixel onto the axis from unit x = -0.25 (t = 0) to +0.25 (t = 1). The max
        // keeps the divisor non-zero when roll 90 collapses the axis to a point.
        const double t = ((x - left.x) * dx + (y - left.y) * dy) / std::max(dx * dx + dy * dy, 1e-9);
        // Brightness peaks at t = 0.38, left of centre. At t = 1 it gives lit 0 (fully dark), and
        // at t = 0 it gives about 0.54.
        const double lit = 1.0 - std::pow(std::fabs(std::clamp(t, 0.0, 1.0) - 0.38) / 0.62, 1.6);
        return Mix(dark, bright, std::clamp(lit, 0.0, 1.0));
    });
    for (const auto& line : parts.panelLines) {
        std::vector<Vec2> mapped;
        for (const Vec2& v : line)
            mapped.push_back(map.Apply(v));
        craft.Fill(StrokeShape(mapped, std::max(0.6, size * 0.025)), Shade(livery.body, 0.4), BlendMode::kAtop, 0.6);
    }
    craft.Fill(Transformed(parts.markings, map), livery.accent, BlendMode::kAtop);
    const Vec2 canopyTop = map.Apply({-0.1, -0.95});
    const Vec2 canopyBottom = map.Apply({0.1, -0.3});
    craft.Fill(Transformed(parts.canopy, map),
        LinearGradient(canopyTop, canopyBottom, Mix(livery.canopy, Rgb(0xBFE4FF), 0.7), livery.canopy));
    craft.Fill(Transformed(parts.hubs, map), Rgb(0x2A2C30));
    // The translucent tail rotor is filled after this outline, so it is not outlined.
    craft.Outline(std::max(0.6, size * 0.025), Rgb(0x141A22, 0.85));
    craft.Fill(Transformed(parts.tailRotor, map), Rgb(0xD8DDE2), BlendMode::kNormal, 0.45);
    // The lowered side turns away from the light, the raised nose or tail catches it.
    const double bank = std::sin(roll * kPi / 180.0);
    if (std::fabs(bank) > 0.02) {
        // Positive bank raises unit x = -1, the left side, and lowers the right side.
        const Vec2 raised = map.Apply({bank > 0 ? -1.0 : 1.0, 0.0});
        const Vec2 lowered = map.Apply({bank > 0 ? 1.0 : -1.0, 0.0});
        craft.FillAll(LinearGradient(raised, lowered, Rgb(0x000000, 0.0), Rgb(0x000000, 0.7 * std::fabs(bank))),
            BlendMode::kAtop);
    }
    const double tilt = std::sin(pitch * kPi / 180.0);
    if (std::fabs(tilt) > 0.02) {
        // Positive pitch raises the nose (y = -1), which gets white at 0.25 times |sin| while the
        // tail gets black at 0.55 times |sin|.
        const Vec2 raised = map.Apply({0.0, tilt > 0 ? -1.0 : 1.0});
        const Vec2 lowered = map.Apply({0.0, tilt > 0 ? 1.0 : -1.0});
        craft.FillAll(LinearGradient(raised, lowered, Rgb(0xFFFFFF, 0.25 * std::fabs(tilt)),
                          Rgb(0x000000, 0.55 * std::fabs(tilt))),
            BlendMode::kAtop);
    }
    canvas.Draw(craft, 0, 0);
    return canvas.ToPicture();
}

SpritePicture HelicopterPainter::Rotor(uint32_t size, uint32_t blades, const Colour& colour)
{
    Canvas canvas(size, size);
    const double half = size * 0.5;
    // The disc is inset 1 px from the square's edge; size 64 gives radius 31.
    const double radius = half - 1.0;
    canvas.Fill({EllipseContour(half, half, radius, radius)},
        RadialGradient({half, half}, radius, Rgb(0xB8BEC4, 0.08), Rgb(0xB8BEC4, 0.3)));
    // Each blade smeared over a few degrees behind it, fading out: the motion blur of the spin.
    Canvas sweep(size, size);
    // If blades is 0 the loop never runs, so the division by blades is never reached.
    for (uint32_t blade = 0; blade < blades; ++blade) {
        // Angle 0 points straight up, because the tip is at (sin, -cos). Angles grow clockwise on
        // screen.
        const double base = 2.0 * kPi * blade / blades;
        for (int trail = 0; trail < 6; ++trail) {
            // Each of the six copies steps back 0.07 rad, covering 0.35 rad in all. Opacity falls
            // from 0.75 to 0.125.
            const double angle = base - trail * 0.07;
            const Vec2 tip = {half + radius * std::sin(angle), half - radius * std::cos(angle)};
            sweep.Fill(StrokeShape({{half, half}, tip}, std::max(1.2, size * 0.045)), colour, BlendMode::kNormal,
                0.75 * (1.0 - trail / 6.0));
        }
    }
    canvas.Draw(sweep, 0, 0);
    // The hub cap is drawn last, so it covers where the blades meet; its radius is 6% of size.
    canvas.Fill({EllipseContour(half, half, size * 0.06, size * 0.06)}, Rgb(0x303236));
    return canvas.ToPicture();
}
