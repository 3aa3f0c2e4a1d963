// Top-down aircraft for the generated graphics: shaded planes, plain silhouettes.
#include "PlanePainter.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;

// A fuselage outline from nose (y0) to tail (y1) with the given half width, pointed nose and tapered tail.
Contour Fuselage(double y0, double y1, double halfWidth, double noseSharpness = 0.35, double tailWidth = 0.35)
{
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
    Contour contour = right;
    for (int i = steps; i >= 0; --i)
        contour.push_back({-right[static_cast<size_t>(i)].x, right[static_cast<size_t>(i)].y});
    return contour;
}

// One wing half (x >= 0) as a quadrilateral: root from (0, rootY) chord rootChord, tip at x = span with its
// leading edge at rootY + sweep and chord tipChord.
Contour WingHalf(double rootY, double rootChord, double span, double sweep, double tipChord, double rootX = 0.0)
{
    return {{rootX, rootY}, {span, rootY + sweep}, {span, rootY + sweep + tipChord}, {rootX, rootY + rootChord}};
}

void AddMirrored(Shape& shape, const Contour& half)
{
    Append(shape, MirroredShape(half, 0.0));
}

struct Parts {
    Shape body;     // fuselage and booms
    Shape wings;    // main wings
    Shape tails;    // tailplanes and fins
    Shape engines;  // nacelles and intakes
    Shape canopy;
    Shape rotor;    // rotor or propeller discs, drawn translucent
    Shape markings; // roundels
    Shape exhaust;  // engine glow
    std::vector<std::vector<Vec2>> panelLines;
};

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
            Contour boom = Fuselage(-0.95, 0.9, 0.07, 0.2, 0.7);
            for (Vec2& v : boom)
                v.x += x;
            p.body.push_back(boom);
            p.rotor.push_back(EllipseContour(x, -0.97, 0.24, 0.04));
        }
        AddMirrored(p.wings, WingHalf(-0.25, 0.36, 1.0, 0.05, 0.2));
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
        p.rotor.push_back(EllipseContour(0.0, -0.25, 0.98, 0.98));
        p.engines.push_back(EllipseContour(0.0, -0.2, 0.1, 0.14));
        p.markings.push_back(EllipseContour(0.0, -0.05, 0.09, 0.09));
        p.panelLines = {{{-0.9, -0.25}, {0.9, -0.25}}, {{0.0, -1.15}, {0.0, 0.65}}};
        break;
    case PlanePainter::kFlyingWing:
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
    return Affine::Scale(size * 0.5, size * 0.5).Then(Affine::Rotate(angle)).Then(Affine::Translate(cx, cy));
}

Shape PlanePainter::Silhouette(Design design, const Affine& map)
{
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
    const double size = std::sqrt(std::fabs(map.a * map.d - map.b * map.c)); // pixels per unit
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
        plane.Fill(StrokeShape(mapped, std::max(0.6, size * 0.012)), Shade(livery.body, 0.45), BlendMode::kAtop, 0.6);
    }
    plane.Fill(Transformed(parts.markings, map), livery.accent, BlendMode::kAtop);
    Shape inner;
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
    const Vec2 canopyTop = map.Apply({-0.1, -0.8});
    const Vec2 canopyBottom = map.Apply({0.1, -0.2});
    plane.Fill(Transformed(parts.canopy, map),
               LinearGradient(canopyTop, canopyBottom, Mix(livery.canopy, Rgb(0xBFE4FF), 0.7), livery.canopy));
    // Edge: a thin dark rim makes the plane read against any ground.
    if (size >= 12.0)
        plane.Outline(std::max(0.6, size * 0.012), Rgb(0x141A22, 0.85));
    plane.Fill(Transformed(parts.rotor, map), Rgb(0xD8DDE2), BlendMode::kNormal, 0.28);
    if (!parts.exhaust.empty()) {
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
    const Parts parts = Build(design);
    Canvas shape(canvas.Width(), canvas.Height());
    const Vec2 from = map.Apply({-0.8, -1.0});
    const Vec2 to = map.Apply({0.8, 1.0});
    shape.Fill(Silhouette(design, map), LinearGradient(from, to, colour, Shade(colour, 0.65)));
    shape.Fill(Transformed(parts.canopy, map), Shade(colour, 0.5), BlendMode::kAtop);
    shape.Fill(Transformed(parts.rotor, map), colour, BlendMode::kNormal, 0.3);
    canvas.Draw(shape, 0, 0);
}
