// Top-down aircraft for the generated graphics: shaded planes, plain silhouettes.
#include "PlanePainter.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;

// A fuselage outline from nose (y0) to tail (y1) with the given half width, pointed nose and tapered tail.
Contour Fuselage(double y0, double y1, double halfWidth, double noseSharpness = 0.35, double tailWidth = 0.35)
{
    // Traces the right edge from nose to tail in 25 samples. The width rises along a quarter sine
    // until t reaches noseSharpness, holds at halfWidth, then shrinks linearly after t = 0.6 to
    // tailWidth times halfWidth. Example: halfWidth 0.13 with tailWidth 0.55 ends at 0.13 × 0.55 ≈
    // 0.072, so tailWidth is a fraction, not a width.
    Contour right;
    const int steps = 24;
    for (int i = 0; i <= steps; ++i) {
        const double t = static_cast<double>(i) / steps;
        const double y = y0 + (y1 - y0) * t;
        double w;
        if (t < noseSharpness)
            w = halfWidth * std::sin(0.5 * kPi * t / noseSharpness);
        else if (t > 0.6)
            w = halfWidth * (1.0 - (1.0 - tailWidth) * (t - 0.6) / 0.4);
        else
            w = halfWidth;
        right.push_back({w, y});
    }
    // The left edge is the right edge negated in x and walked back from tail to nose. Together
    // they form one closed outline of 50 points. The nose point has w = 0 and so appears at both
    // ends.
    Contour contour = right;
    for (int i = steps; i >= 0; --i)
        contour.push_back({-right[static_cast<size_t>(i)].x, right[static_cast<size_t>(i)].y});
    return contour;
}

// One wing half (x >= 0) as a quadrilateral: root from (0, rootY) chord rootChord, tip at x = span with its
// leading edge at rootY + sweep and chord tipChord.
Contour WingHalf(double rootY, double rootChord, double span, double sweep, double tipChord, double rootX = 0.0)
{
    // Corners run root leading edge, tip leading edge, tip trailing edge, root trailing edge. The
    // nose is at negative y, so a positive sweep moves the tip toward the tail.
    return {{rootX, rootY}, {span, rootY + sweep}, {span, rootY + sweep + tipChord}, {rootX, rootY + rootChord}};
}

// Build uses this for every paired part. It appends what MirroredShape makes from the half
// outline, with axis value 0.0.
void AddMirrored(Shape& shape, const Contour& half)
{
    Append(shape, MirroredShape(half, 0.0));
}

// Holds the layers of one design in the unit frame, nose toward -y and wing tips near x = ±1.
// Paint fills them in its own order, while Silhouette uses only body, wings, tails and engines.
struct Parts {
    Shape body;     // fuselage and booms
    Shape wings;    // main wings
    Shape tails;    // tailplanes and fins
    Shape engines;  // nacelles and intakes
    Shape canopy;
    Shape rotor;    // rotor or propeller discs, drawn translucent
    Shape markings; // roundels
    Shape exhaust;  // engine glow
    // Open polylines rather than closed outlines. Paint turns each one into a thin stroke.
    std::vector<std::vector<Vec2>> panelLines;
};

// Parts are rebuilt on every call. Pairs sent through AddMirrored are given as one half. Canopy,
// markings, rotors and exhaust are pushed directly, which is why they are listed as explicit ±x
// pairs.
Parts Build(PlanePainter::Design design)
{
    Parts p;
    switch (design) {
    case PlanePainter::kJetFighter:
        p.body.push_back(Fuselage(-1.0, 0.95, 0.13, 0.3, 0.55));
        AddMirrored(p.wings, WingHalf(-0.12, 0.62, 0.92, 0.42, 0.2, 0.1));
        AddMirrored(p.tails, WingHalf(0.62, 0.3, 0.42, 0.2, 0.14, 0.08));
        AddMirrored(p.engines, {{0.1, -0.35}, {0.19, -0.3}, {0.19, 0.2}, {0.1, 0.2}});
        p.canopy.push_back(EllipseContour(0.0, -0.55, 0.065, 0.17));
        p.markings.push_back(EllipseContour(0.55, 0.3, 0.08, 0.08));
        p.markings.push_back(EllipseContour(-0.55, 0.3, 0.08, 0.08));
        p.exhaust.push_back(EllipseContour(-0.06, 0.97, 0.05, 0.05));
        p.exhaust.push_back(EllipseContour(0.06, 0.97, 0.05, 0.05));
        p.panelLines = {{{0.1, 0.05}, {0.8, 0.35}}, {{-0.1, 0.05}, {-0.8, 0.35}}, {{0.0, -0.3}, {0.0, 0.85}}};
        break;
    case PlanePainter::kDeltaFighter:
        p.body.push_back(Fuselage(-1.0, 0.9, 0.12, 0.35, 0.6));
        AddMirrored(p.wings, {{0.05, -0.45}, {0.95, 0.72}, {0.95, 0.82}, {0.05, 0.82}});
        AddMirrored(p.tails, {{0.0, 0.3}, {0.06, 0.3}, {0.05, 0.9}, {0.0, 0.9}});
        // A second, small wing pair near the nose goes into wings as well, so it gets the same
        // shading as the main delta.
        AddMirrored(p.wings, WingHalf(-0.62, 0.18, 0.3, 0.1, 0.06, 0.05));
        p.canopy.push_back(EllipseContour(0.0, -0.6, 0.06, 0.16));
        p.markings.push_back(EllipseContour(0.5, 0.45, 0.09, 0.09));
        p.markings.push_back(EllipseContour(-0.5, 0.45, 0.09, 0.09));
        p.exhaust.push_back(EllipseContour(0.0, 0.92, 0.07, 0.06));
        p.panelLines = {{{0.08, 0.0}, {0.75, 0.6}}, {{-0.08, 0.0}, {-0.75, 0.6}}};
        break;
    case PlanePainter::kPropFighter:
        p.body.push_back(Fuselage(-0.85, 1.0, 0.13, 0.15, 0.35));
        AddMirrored(p.wings, WingHalf(-0.3, 0.42, 1.0, 0.05, 0.24));
        AddMirrored(p.tails, WingHalf(0.72, 0.22, 0.38, 0.04, 0.15));
        p.canopy.push_back(EllipseContour(0.0, -0.1, 0.075, 0.17));
        p.rotor.push_back(EllipseContour(0.0, -0.88, 0.5, 0.06));
        p.engines.push_back(EllipseContour(0.0, -0.87, 0.06, 0.05));
        p.markings.push_back(EllipseContour(0.68, -0.06, 0.1, 0.1));
        p.markings.push_back(EllipseContour(-0.68, -0.06, 0.1, 0.1));
        p.panelLines = {{{0.13, -0.2}, {0.95, -0.17}}, {{-0.13, -0.2}, {-0.95, -0.17}}, {{0.0, 0.15}, {0.0, 0.95}}};
        break;
    case PlanePainter::kBomber:
        p.body.push_back(Fuselage(-1.0, 1.0, 0.12, 0.12, 0.3));
        AddMirrored(p.wings, WingHalf(-0.28, 0.36, 1.0, 0.1, 0.16));
        AddMirrored(p.tails, WingHalf(0.75, 0.2, 0.42, 0.05, 0.12));
        // Each x gives a nacelle pair through AddMirrored and two propeller discs. The discs are
        // pushed at +x and -x by hand because they are added directly, not through AddMirrored.
        for (double x : {0.32, 0.62}) {
            AddMirrored(p.engines, {{x - 0.06, -0.42}, {x + 0.06, -0.42}, {x + 0.06, 0.0}, {x - 0.06, 0.0}});
            p.rotor.push_back(EllipseContour(x, -0.44, 0.2, 0.035));
            p.rotor.push_back(EllipseContour(-x, -0.44, 0.2, 0.035));
        }
        p.canopy.push_back(EllipseContour(0.0, -0.82, 0.07, 0.1));
        p.markings.push_back(EllipseContour(0.8, -0.05, 0.08, 0.08));
        p.markings.push_back(EllipseContour(-0.8, -0.05, 0.08, 0.08));
        p.panelLines = {{{0.0, -0.6}, {0.0, 0.9}}, {{0.12, -0.1}, {0.95, -0.06}}, {{-0.12, -0.1}, {-0.95, -0.06}}};
        break;
    case PlanePainter::kTwinBoom:
        p.body.push_back(Fuselage(-0.75, 0.25, 0.12, 0.3, 0.6));
        for (double x : {0.38, -0.38}) {
            // Each boom is a narrower fuselage shifted sideways by x, with its propeller disc just
            // ahead of its nose.
            Contour boom = Fuselage(-0.95, 0.9, 0.07, 0.2, 0.7);
            for (Vec2& v : boom)
                v.x += x;
            p.body.push_back(boom);
            p.rotor.push_back(EllipseContour(x, -0.97, 0.24, 0.04));
        }
        AddMirrored(p.wings, WingHalf(-0.25, 0.36, 1.0, 0.05, 0.2));
        // One tailplane bridges both booms, from x = -0.38 to 0.38.
        p.tails.push_back(RectContour(-0.38, 0.7, 0.38, 0.86));
        p.canopy.push_back(EllipseContour(0.0, -0.45, 0.07, 0.16));
        p.markings.push_back(EllipseContour(0.75, -0.1, 0.08, 0.08));
        p.markings.push_back(EllipseContour(-0.75, -0.1, 0.08, 0.08));
        p.panelLines = {{{0.38, -0.6}, {0.38, 0.6}}, {{-0.38, -0.6}, {-0.38, 0.6}}};
        break;
    case PlanePainter::kInterceptor:
        p.body.push_back(Fuselage(-1.0, 0.95, 0.11, 0.4, 0.5));
        AddMirrored(p.wings, {{0.08, -0.05}, {0.8, 0.25}, {0.82, 0.45}, {0.08, 0.45}});
        AddMirrored(p.wings, WingHalf(-0.55, 0.15, 0.32, 0.12, 0.05, 0.08));
        AddMirrored(p.tails, {{0.05, 0.55}, {0.45, 0.9}, {0.45, 0.98}, {0.05, 0.9}});
        AddMirrored(p.engines, {{0.09, -0.3}, {0.17, -0.28}, {0.17, 0.5}, {0.09, 0.5}});
        p.canopy.push_back(EllipseContour(0.0, -0.62, 0.055, 0.15));
        p.markings.push_back(EllipseContour(0.5, 0.25, 0.07, 0.07));
        p.markings.push_back(EllipseContour(-0.5, 0.25, 0.07, 0.07));
        p.exhaust.push_back(EllipseContour(0.0, 0.97, 0.08, 0.05));
        p.panelLines = {{{0.0, -0.35}, {0.0, 0.8}}};
        break;
    case PlanePainter::kHelicopter:
        p.body.push_back(EllipseContour(0.0, -0.3, 0.24, 0.42));
        p.body.push_back({{-0.05, 0.0}, {0.05, 0.0}, {0.035, 0.95}, {-0.035, 0.95}});
        p.tails.push_back(RectContour(-0.22, 0.78, 0.22, 0.86));
        p.canopy.push_back(EllipseContour(0.0, -0.5, 0.17, 0.2));
        // The rotor disc nearly fills the unit frame. The panel line reaching y = -1.15 extends
        // past the nose of the body.
        p.rotor.push_back(EllipseContour(0.0, -0.25, 0.98, 0.98));
        p.engines.push_back(EllipseContour(0.0, -0.2, 0.1, 0.14));
        p.markings.push_back(EllipseContour(0.0, -0.05, 0.09, 0.09));
        p.panelLines = {{{-0.9, -0.25}, {0.9, -0.25}}, {{0.0, -1.15}, {0.0, 0.65}}};
        break;
    case PlanePainter::kFlyingWing:
    // Any design not listed above falls through to the flying wing.
    default:
        AddMirrored(p.wings, {{0.0, -0.75}, {1.0, 0.3}, {0.95, 0.45}, {0.7, 0.35}, {0.5, 0.55}, {0.3, 0.4}, {0.0, 0.55}});
        p.body.push_back(Fuselage(-0.8, 0.4, 0.16, 0.4, 0.7));
        p.canopy.push_back(EllipseContour(0.0, -0.42, 0.06, 0.12));
        AddMirrored(p.engines, {{0.12, -0.2}, {0.24, -0.15}, {0.24, 0.25}, {0.12, 0.25}});
        p.markings.push_back(EllipseContour(0.6, 0.15, 0.07, 0.07));
        p.markings.push_back(EllipseContour(-0.6, 0.15, 0.07, 0.07));
        p.exhaust.push_back(EllipseContour(0.18, 0.3, 0.05, 0.04));
        p.exhaust.push_back(EllipseContour(-0.18, 0.3, 0.05, 0.04));
        p.panelLines = {{{0.0, -0.5}, {0.8, 0.3}}, {{0.0, -0.5}, {-0.8, 0.3}}};
        break;
    }
    return p;
}

} // namespace

Affine PlanePainter::Place(double cx, double cy, double size, double angle)
{
    // Scales the unit frame by half of size, so x from -1 to 1 spans size pixels. It then rotates
    // about the plane's own centre and only afterwards moves it to (cx, cy). Example: with size
    // 64, the nose at (0, -1) ends up 32 pixels from the centre.
    return Affine::Scale(size * 0.5, size * 0.5).Then(Affine::Rotate(angle)).Then(Affine::Translate(cx, cy));
}

Shape PlanePainter::Silhouette(Design design, const Affine& map)
{
    // Keeps only the solid parts. Canopy, rotor, markings, exhaust and panel lines are left out.
    const Parts parts = Build(design);
    Shape shape;
    Append(shape, parts.body);
    Append(shape, parts.wings);
    Append(shape, parts.tails);
    Append(shape, parts.engines);
    return Transformed(shape, map);
}

void PlanePainter::Paint(Canvas& canvas, Design design, const Affine& map, const Livery& livery)
{
    const Parts parts = Build(design);
    // The square root of the determinant gives the scale for a uniform map. Example: a Place map
    // with size 64 scales by 32, the determinant is 1024, and size comes out 32. This value drives
    // the stroke widths, the outline threshold and the blur radius.
    const double size = std::sqrt(std::fabs(map.a * map.d - map.b * map.c)); // pixels per unit
    // Everything is painted on this separate layer first. The kAtop fills below then clip to the
    // plane's own pixels rather than to what the target already holds, and the finished plane is
    // drawn onto the target once at the end.
    Canvas plane(canvas.Width(), canvas.Height());
    // Unit-frame light from the upper left: brighter toward -x and the nose.
    const Vec2 lightFrom = map.Apply({-1.0, -1.0});
    const Vec2 lightTo = map.Apply({1.0, 1.0});
    const ::Paint wingPaint = LinearGradient(lightFrom, lightTo, Shade(livery.body, 1.2), Shade(livery.body, 0.72));
    plane.Fill(Transformed(parts.wings, map), wingPaint);
    plane.Fill(Transformed(parts.tails, map), wingPaint);
    // Fuselage: rounded across its width.
    const Vec2 left = map.Apply({-0.2, 0.0});
    const Vec2 right = map.Apply({0.2, 0.0});
    const Colour bright = Shade(livery.body, 1.35);
    const Colour dark = Shade(livery.body, 0.6);
    // Projects each pixel onto the mapped left-to-right axis. t is 0 at unit x = -0.2 and 1 at x =
    // 0.2, clamped beyond. Brightness peaks at u = 0.38, falls to 0 at u = 1, and is about 0.54 at
    // u = 0, since (0.38/0.62)^1.6 ≈ 0.46. The max keeps a degenerate map from dividing by zero.
    plane.Fill(Transformed(parts.body, map), [=](double x, double y) {
        const double dx = right.x - left.x, dy = right.y - left.y;
        const double t = ((x - left.x) * dx + (y - left.y) * dy) / std::max(dx * dx + dy * dy, 1e-9);
        const double u = std::clamp(t, 0.0, 1.0);
        const double lit = 1.0 - std::pow(std::fabs(u - 0.38) / 0.62, 1.6);
        return Mix(dark, bright, std::clamp(lit, 0.0, 1.0));
    });
    plane.Fill(Transformed(parts.engines, map), Shade(livery.body, 0.8));
    for (const auto& line : parts.panelLines) {
        std::vector<Vec2> mapped;
        for (const Vec2& v : line)
            mapped.push_back(map.Apply(v));
        // The width has a floor of 0.6 pixels. At size 32, 0.012 × 32 ≈ 0.38, so the floor
        // applies. kAtop at 0.6 opacity keeps the lines only where the plane is already painted.
        plane.Fill(StrokeShape(mapped, std::max(0.6, size * 0.012)), Shade(livery.body, 0.45), BlendMode::kAtop, 0.6);
    }
    // Roundels also use kAtop, so one that hangs past a wing edge is cut off at the wing.
    plane.Fill(Transformed(parts.markings, map), livery.accent, BlendMode::kAtop);
    Shape inner;
    // Each roundel gets a light centre. Its vertices are averaged to find a centre, then every
    // vertex is pulled in to 45 percent of its distance from that centre.
    for (const Contour& c : parts.markings) {
        Contour scaled = c;
        Vec2 centre = {0, 0};
        for (const Vec2& v : c)
            centre = centre + v;
        centre = centre * (1.0 / c.size());
        for (Vec2& v : scaled)
            v = centre + (v - centre) * 0.45;
        inner.push_back(scaled);
    }
    plane.Fill(Transformed(inner, map), Rgb(0xF2F2F2), BlendMode::kAtop);
    // The canopy gradient runs from a light mix near the nose end to the plain canopy colour
    // toward the tail.
    const Vec2 canopyTop = map.Apply({-0.1, -0.8});
    const Vec2 canopyBottom = map.Apply({0.1, -0.2});
    plane.Fill(Transformed(parts.canopy, map),
               LinearGradient(canopyTop, canopyBottom, Mix(livery.canopy, Rgb(0xBFE4FF), 0.7), livery.canopy));
    // Edge: a thin dark rim makes the plane read against any ground.
    if (size >= 12.0)
        plane.Outline(std::max(0.6, size * 0.012), Rgb(0x141A22, 0.85));
    // The rotor is drawn after the outline, so its translucent disc gets no dark rim.
    plane.Fill(Transformed(parts.rotor, map), Rgb(0xD8DDE2), BlendMode::kNormal, 0.28);
    if (!parts.exhaust.empty()) {
        // The exhaust is filled on its own layer, blurred by at least one pixel, and added onto
        // the plane at 0.9. A pale core then goes over the sharp shape.
        Canvas glow(canvas.Width(), canvas.Height());
        glow.Fill(Transformed(parts.exhaust, map), Rgb(0xFFB040));
        glow.Blur(std::max(1.0, size * 0.05));
        plane.Draw(glow, 0, 0, BlendMode::kAdd, 0.9);
        plane.Fill(Transformed(parts.exhaust, map), Rgb(0xFFF0B0), BlendMode::kNormal, 0.8);
    }
    canvas.Draw(plane, 0, 0);
}

void PlanePainter::PaintSilhouette(Canvas& canvas, Design design, const Affine& map, const Colour& colour)
{
    // The silhouette is shaded diagonally from colour to a darker shade. The canopy goes on top of
    // it, darker still, and the rotor shows as a faint disc.
    const Parts parts = Build(design);
    Canvas shape(canvas.Width(), canvas.Height());
    const Vec2 from = map.Apply({-0.8, -1.0});
    const Vec2 to = map.Apply({0.8, 1.0});
    shape.Fill(Silhouette(design, map), LinearGradient(from, to, colour, Shade(colour, 0.65)));
    shape.Fill(Transformed(parts.canopy, map), Shade(colour, 0.5), BlendMode::kAtop);
    shape.Fill(Transformed(parts.rotor, map), colour, BlendMode::kNormal, 0.3);
    canvas.Draw(shape, 0, 0);
}

namespace {

// The same scheme seen from below: the body darker and no lit canopy.
PlanePainter::Livery Underside(const PlanePainter::Livery& livery)
{
    // The canopy takes a shade of the body colour rather than the livery's canopy colour. The
    // accent is kept.
    PlanePainter::Livery belly = livery;
    belly.body = Shade(livery.body, 0.62);
    belly.canopy = Shade(livery.body, 0.5);
    return belly;
}

} // namespace

SpritePicture PlanePainter::Attitude(Design design, uint32_t size, const Livery& livery, double roll, double pitch,
    double propellerTurn)
{
    Canvas canvas(size, size);
    const double half = size * 0.5;
    const double rollCosine = std::cos(roll * kPi / 180.0);
    const double pitchCosine = std::cos(pitch * kPi / 180.0);
    // Never quite edge-on: a plane on its side still shows a sliver of wing.
    const double across = std::copysign(std::max(0.12, std::fabs(rollCosine)), rollCosine);
    const double along = std::copysign(std::max(0.12, std::fabs(pitchCosine)), pitchCosine);
    // The foreshortening is applied in the unit frame before Place. Place's size × 0.9 leaves a
    // margin inside the sprite.
    const Affine map = Affine::Scale(across, along).Then(Place(half, half, size * 0.9, 0.0));
    // Exactly one negative cosine means the plane is seen from below, so the darker underside
    // livery is used.
    const bool belly = rollCosine * pitchCosine < 0.0;
    Paint(canvas, design, map, belly ? Underside(livery) : livery);
    // The lowered wing turns away from the light.
    const double bank = std::sin(roll * kPi / 180.0);
    // Example: roll 30 gives bank 0.5, which darkens the lowered tip to alpha 0.3. The 0.05
    // threshold skips this shading within about 3 degrees of level or of inverted.
    if (std::fabs(bank) > 0.05) {
        const Vec2 raised = map.Apply({bank > 0 ? -1.0 : 1.0, 0.0});
        const Vec2 lowered = map.Apply({bank > 0 ? 1.0 : -1.0, 0.0});
        canvas.FillAll(LinearGradient(raised, lowered, Rgb(0x000000, 0.0), Rgb(0x000000, 0.6 * std::fabs(bank))),
            BlendMode::kAtop);
    }
    // A propeller blurs into a disc whose streak turns with the frame.
    if (design == kPropFighter && !belly) {
        // The hub matches the rotor disc Build places at (0, -0.88). The streak's vertical reach
        // is 0.2 of its length, and its far end is the tip mirrored through the hub. propellerTurn
        // is used as radians, while roll and pitch are converted from degrees.
        const Vec2 hub = map.Apply({0.0, -0.88});
        const double blade = size * 0.22 * std::fabs(across);
        const Vec2 tip = {hub.x + blade * std::cos(propellerTurn), hub.y + blade * 0.2 * std::sin(propellerTurn)};
        const Vec2 other = {2 * hub.x - tip.x, 2 * hub.y - tip.y};
        canvas.Fill(StrokeShape({tip, other}, std::max(1.0, size * 0.025)), Rgb(0x2A2A2A), BlendMode::kNormal, 0.55);
    }
    return canvas.ToPicture();
}

SpritePicture PlanePainter::EngineGlow(uint32_t size)
{
    Canvas canvas(size, size);
    const double half = size * 0.5;
    // The flame is an ellipse filled with a radial gradient centred above the middle, then blurred
    // and added onto the sprite. A smaller, brighter core is added higher up.
    Canvas flame(size, size);
    flame.Fill({EllipseContour(half, half, size * 0.2, size * 0.42)},
        RadialGradient({half, half * 0.8}, size * 0.45, Rgb(0xFFFFFF), Rgb(0xFFFFFF, 0.0)));
    flame.Blur(size * 0.06);
    canvas.Draw(flame, 0, 0, BlendMode::kAdd);
    canvas.Fill({EllipseContour(half, half * 0.75, size * 0.08, size * 0.16)}, Rgb(0xFFFFFF), BlendMode::kAdd, 0.8);
    return canvas.ToPicture();
}

std::vector<SpritePicture> PlanePainter::Wreck(Design design, uint32_t size, const Livery& livery, uint32_t frames)
{
    // The burnt livery pulls body and accent toward one dark colour and blacks out the canopy.
    Livery burnt = livery;
    burnt.body = Mix(livery.body, Rgb(0x3A322C), 0.55);
    burnt.accent = Mix(livery.accent, Rgb(0x3A322C), 0.5);
    burnt.canopy = Rgb(0x101010);
    std::vector<SpritePicture> pictures;
    const double half = size * 0.5;
    // A jagged break across the middle, and a torn-off wing tip.
    const Contour crack = {{-1.3, 0.43}, {-0.5, 0.33}, {-0.2, 0.5}, {0.3, 0.32}, {0.7, 0.46}, {1.3, 0.38},
        {1.3, 0.46}, {0.7, 0.54}, {0.3, 0.4}, {-0.2, 0.58}, {-0.5, 0.41}, {-1.3, 0.51}};
    // This quadrilateral covers the +x wing from x = 0.62 outward and is erased with the crack.
    const Contour tip = {{0.62, -0.6}, {1.3, -0.6}, {1.3, 0.9}, {0.82, 0.9}};
    for (uint32_t frame = 0; frame < frames; ++frame) {
        Canvas canvas(size, size);
        // The wreck turns one full circle over the frames, offset by 0.4 radians. With 8 frames,
        // each step is π/4. The max guards the division, although with 0 frames the loop never
        // runs.
        const double turn = 2.0 * kPi * frame / std::max(1U, frames) + 0.4;
        const Affine map = Place(half, half, size * 0.8, turn);
        Paint(canvas, design, map, burnt);
        // kErase cuts the break and the tip out of the painted plane. The crack reaches x = ±1.3,
        // past the unit frame, so the cut runs fully across the plane.
        canvas.Fill(Transformed(Shape {crack, tip}, map), Rgb(0x000000), BlendMode::kErase);
        // Soot over the hull and embers along the break.
        const Vec2 centre = map.Apply({0.0, 0.03});
        canvas.FillAll(RadialGradient(centre, size * 0.3, Rgb(0x000000, 0.55), Rgb(0x000000, 0.1)), BlendMode::kAtop);
        for (const double x : {-0.45, 0.25}) {
            const Vec2 ember = map.Apply({x, 0.45});
            canvas.Fill({EllipseContour(ember.x, ember.y, size * 0.035, size * 0.035)}, Rgb(0xFF8A30),
                BlendMode::kAtop, frame % 2 == 0 ? 0.9 : 0.6);
        }
        pictures.push_back(canvas.ToPicture());
    }
    return pictures;
}

SpritePicture PlanePainter::Mecha(uint32_t size, const Livery& livery)
{
    Canvas canvas(size, size);
    // Parts are filled in painter's order: feet, arms, barrels, torso, shoulders, head, visor,
    // vents. Each later fill covers the earlier ones where they overlap.
    const Affine map = Place(size * 0.5, size * 0.5, size * 0.92, 0.0);
    const Colour armour = livery.body;
    const Vec2 lightFrom = map.Apply({-1.0, -1.0});
    const Vec2 lightTo = map.Apply({1.0, 1.0});
    const ::Paint plate = LinearGradient(lightFrom, lightTo, Shade(armour, 1.3), Shade(armour, 0.6));
    // Feet in mid-stride, then legs hidden under the hips.
    Shape feet = {RoundedRectContour(-0.42, 0.25, -0.18, 0.75, 0.08), RoundedRectContour(0.18, -0.05, 0.42, 0.45, 0.08)};
    canvas.Fill(Transformed(feet, map), Shade(armour, 0.55));
    // Gun arms reaching forward past the shoulders.
    Shape arms = {RoundedRectContour(-0.92, -0.55, -0.7, 0.25, 0.06), RoundedRectContour(0.7, -0.55, 0.92, 0.25, 0.06)};
    canvas.Fill(Transformed(arms, map), plate);
    Shape barrels = {RectContour(-0.85, -0.95, -0.77, -0.5), RectContour(0.77, -0.95, 0.85, -0.5)};
    canvas.Fill(Transformed(barrels, map), Rgb(0x30343A));
    // Torso and shoulder plates.
    Shape torso = {RoundedRectContour(-0.55, -0.35, 0.55, 0.4, 0.15)};
    canvas.Fill(Transformed(torso, map), plate);
    Shape shoulders = {EllipseContour(-0.62, -0.2, 0.22, 0.26), EllipseContour(0.62, -0.2, 0.22, 0.26)};
    canvas.Fill(Transformed(shoulders, map), LinearGradient(lightFrom, lightTo, Shade(armour, 1.4), Shade(armour, 0.7)));
    canvas.Fill(Transformed(Shape {EllipseContour(-0.62, -0.2, 0.1, 0.12), EllipseContour(0.62, -0.2, 0.1, 0.12)}, map),
        livery.accent);
    // The head with its visor, and a vent stripe down the back.
    canvas.Fill(Transformed(Shape {EllipseContour(0.0, -0.2, 0.2, 0.22)}, map), Shade(armour, 1.15));
    canvas.Fill(Transformed(Shape {RoundedRectContour(-0.14, -0.36, 0.14, -0.26, 0.04)}, map),
        LinearGradient(map.Apply({-0.14, -0.36}), map.Apply({0.14, -0.26}), Rgb(0x9FE8FF), livery.canopy));
    // Three stripes sit at y = 0.12, 0.20 and 0.28, each 0.03 tall.
    for (int vent = 0; vent < 3; ++vent) {
        const double y = 0.12 + 0.08 * vent;
        canvas.Fill(Transformed(Shape {RectContour(-0.25, y, 0.25, y + 0.03)}, map), Shade(armour, 0.45));
    }
    // The outline runs on a canvas that holds only the mecha, with a floor of 0.8 pixels.
    canvas.Outline(std::max(0.8, size * 0.012), Rgb(0x141A22, 0.9));
    return canvas.ToPicture();
}
