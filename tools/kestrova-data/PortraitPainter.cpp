// Head-and-shoulders portraits for the talking-head placards, the briefing portrait and the companion's picture.
#include "PortraitPainter.h"

#include <algorithm>
#include <cmath>

namespace {

// Used by the head outline, the spiky fringe and the alien head, whose angles all run in radians
// over 64 or 8 steps.
constexpr double kPi = 3.14159265358979323846;

// Maps the unit square of a portrait to canvas pixels.
struct Frame {
    double x, y, size;
    Vec2 P(double u, double v) const { return {x + u * size, y + v * size}; }
    double L(double d) const { return d * size; }
};

Contour HeadContour(const Frame& f, double cx, double cy, double rx, double ry, double jaw)
{
    Contour contour;
    for (int i = 0; i < 64; ++i) {
        const double t = 2.0 * kPi * i / 64.0;
        const double s = std::sin(t);
        double w = rx;
        if (s > 0.0) // the lower half narrows toward the chin
            w = rx * (1.0 - (1.0 - 0.55 * jaw) * std::pow(s, 2.2));
        contour.push_back(f.P(cx + w * std::cos(t), cy + ry * s));
    }
    return contour;
}

// Centre and radii are given in portrait units and come back as a pixel contour, so callers can
// mix these shapes with f.P points.
Contour Ellipse(const Frame& f, double cx, double cy, double rx, double ry)
{
    const Vec2 c = f.P(cx, cy);
    return EllipseContour(c.x, c.y, f.L(rx), f.L(ry));
}

// Points and width are both mapped through the frame, so strokes scale with the portrait size.
Shape Stroke(const Frame& f, std::initializer_list<Vec2> points, double width)
{
    std::vector<Vec2> mapped;
    for (const Vec2& p : points)
        mapped.push_back(f.P(p.x, p.y));
    return StrokeShape(mapped, f.L(width));
}

// A curve through three points (quadratic), as a stroke.
Shape Curve(const Frame& f, Vec2 a, Vec2 control, Vec2 b, double width)
{
    // Samples the quadratic Bézier at 13 evenly spaced t values. The stroke starts at a and ends
    // at b, and is only pulled toward control. Example: at t = 0.5 the point is 0.25 a + 0.5
    // control + 0.25 b.
    std::vector<Vec2> points;
    for (int i = 0; i <= 12; ++i) {
        const double t = i / 12.0;
        const double u = 1.0 - t;
        const Vec2 p = a * (u * u) + control * (2 * u * t) + b * (t * t);
        points.push_back(f.P(p.x, p.y));
    }
    return StrokeShape(points, f.L(width));
}

// A radial fill whose bright centre sits up and to the left of (cx, cy), at 0.45 r left and 0.5 r
// up. Its radius is 1.9 r, and it runs from the colour shaded by 1.18 to the colour shaded by
// 0.72. Example: r = 0.3 puts the light 0.135 left and 0.15 up of the centre, with a radius of
// 0.57 of the frame.
Paint Lit(const Frame& f, const Colour& colour, double cx, double cy, double r)
{
    const Vec2 light = f.P(cx - r * 0.45, cy - r * 0.5);
    return RadialGradient(light, f.L(r * 1.9), Shade(colour, 1.18), Shade(colour, 0.72));
}

void PaintEyes(Canvas& c, const Frame& f, const PortraitPainter::Character& ch, const PortraitPainter::Expression& e,
               double cy, double spacing, double size, bool slit)
{
    // side -1 is the eye at smaller u and +1 the eye at larger u. spacing is the offset of each
    // eye centre from the middle line u = 0.5.
    for (int side = -1; side <= 1; side += 2) {
        const double ex = 0.5 + side * spacing;
        // The patch replaces only the side +1 eye. It is a dark oval with a strap, and continue
        // skips every other layer of that eye.
        if (side == 1 && ch.eyePatch) {
            c.Fill({Ellipse(f, ex, cy, size * 1.15, size * 0.9)}, Rgb(0x101010));
            c.Fill(Stroke(f, {{ex - 0.12, cy - 0.1}, {ex + 0.14, cy + 0.06}}, 0.012), Rgb(0x101010));
            continue;
        }
        // A closed eye is a single arc whose control point lies below the eye line, so no white,
        // iris or lid is drawn.
        if (e.eyesClosed) {
            c.Fill(Curve(f, {ex - size, cy}, {ex, cy + size * 0.6}, {ex + size, cy}, 0.012), Rgb(0x2A1A14));
            continue;
        }
        // Layer order: white, then iris, pupil and highlight, all blended onto the white, then the
        // lid line on top.
        c.Fill({Ellipse(f, ex, cy, size, size * 0.62)}, Rgb(0xF4F2EE));
        // The iris is nudged 0.004 toward the middle line on both sides (side * -0.004), so the
        // two eyes look slightly inward.
        c.Fill({Ellipse(f, ex + side * -0.004, cy, size * 0.55, size * 0.58)}, ch.eyes, BlendMode::kAtop);
        if (slit)
            c.Fill({Ellipse(f, ex + side * -0.004, cy, size * 0.12, size * 0.5)}, Rgb(0x050505), BlendMode::kAtop);
        else
            c.Fill({Ellipse(f, ex + side * -0.004, cy, size * 0.27, size * 0.3)}, Rgb(0x080808), BlendMode::kAtop);
        // The highlight sits up and to the left on both eyes, to match the light position used by
        // Lit.
        c.Fill({Ellipse(f, ex - size * 0.2, cy - size * 0.22, size * 0.14, size * 0.12)}, Rgb(0xFFFFFF),
               BlendMode::kAtop);
        // Upper lid line.
        c.Fill(Curve(f, {ex - size * 1.05, cy + 0.002}, {ex, cy - size * 0.95}, {ex + size * 1.05, cy + 0.002}, 0.01),
               Rgb(0x20140E));
        // The monocle only goes on the side -1 eye, and only when that eye is open, because the
        // closed-eye branch continues before this point.
        if (side == -1 && ch.monocle) {
            // The lambda copies the circle's points into a vector so it can be stroked as a closed
            // ring (third argument true). The ring's radius is 1.5 times the eye size.
            c.Fill(StrokeShape([&] {
                       std::vector<Vec2> ring;
                       const Contour e2 = Ellipse(f, ex, cy, size * 1.5, size * 1.5);
                       ring.assign(e2.begin(), e2.end());
                       return ring;
                   }(), f.L(0.012), true),
                   Rgb(0xE0C050));
            // A short chain line runs from below the ring down and outward, ending 0.25 below the
            // eye line.
            c.Fill(Stroke(f, {{ex - size * 1.4, cy + size * 0.6}, {ex - size * 2.2, cy + 0.25}}, 0.006),
                   Rgb(0xE0C050));
        }
    }
}

void PaintBrows(Canvas& c, const Frame& f, const PortraitPainter::Expression& e, const Colour& colour, double cy,
                double spacing, double thickness)
{
    // Sets the vertical offset of each brow's inner end. v grows downward, so anger lowers it and
    // worry raises it. Example: anger 1 gives +0.025; worry 1 gives -0.03; both at 1 give -0.005.
    const double inner = 0.025 * e.anger - 0.03 * e.worry;
    for (int side = -1; side <= 1; side += 2) {
        const double ex = 0.5 + side * spacing;
        // The first point is the inner end: ex - side * 0.055 lies toward the middle on both
        // sides. The outer end rises a further 0.01 per unit of worry. Example: with anger 1 and
        // worry 0, the inner end is 0.037 below the outer one, so the brows slant down toward the
        // nose.
        c.Fill(Stroke(f, {{ex - side * 0.055, cy + inner}, {ex + side * 0.065, cy - 0.012 - 0.01 * e.worry}}, thickness),
               colour);
    }
}

void PaintMouth(Canvas& c, const Frame& f, const PortraitPainter::Expression& e, double cy, double width,
                const Colour& lips, bool teethAlways)
{
    // Only the open amount is clamped. Anger, worry and smile are used as given, so values past 1
    // push the shapes further.
    const double open = std::clamp(e.mouthOpen, 0.0, 1.0);
    // Anger and worry both pull the smile down. Example: the default smile 0.2 with anger 1 gives
    // -0.4.
    const double smile = e.smile - 0.6 * e.anger - 0.4 * e.worry;
    // Below 0.05 the mouth is a closed line. A positive smile raises both ends by 0.02 smile and
    // sinks the middle by 0.03 smile, which turns the corners up; a negative smile turns them
    // down.
    if (open < 0.05) {
        c.Fill(Curve(f, {0.5 - width, cy - smile * 0.02}, {0.5, cy + smile * 0.03}, {0.5 + width, cy - smile * 0.02}, 0.012),
               Shade(lips, 0.55));
        return;
    }
    // Height grows from 0.012 to 0.062 as open goes from 0 to 1. Width grows with both opening and
    // anger. Example: open 0.35, anger 0 gives h = 0.0295 and a half-width of 0.82 times width.
    const double h = 0.012 + 0.05 * open;
    const Contour mouth = Ellipse(f, 0.5, cy + h * 0.3, width * (0.75 + 0.2 * open + 0.2 * e.anger), h);
    // The cavity is filled first so teeth or tongue can be blended onto it.
    c.Fill({mouth}, Rgb(0x3A0E0E));
    // Angry or fanged mouths show a band of teeth near the top of the cavity; otherwise a tongue
    // shows near the bottom.
    if (e.anger > 0.3 || teethAlways)
        c.Fill({Ellipse(f, 0.5, cy + h * 0.3 - h * 0.75, width * 0.8, h * 0.35)}, Rgb(0xF0ECE0), BlendMode::kAtop);
    else
        c.Fill({Ellipse(f, 0.5, cy + h * 0.3 + h * 0.7, width * 0.45, h * 0.35)}, Rgb(0xB04050), BlendMode::kAtop);
    // The lip outline is a closed stroke around the cavity ellipse, drawn last so it covers the
    // edges of the teeth or tongue.
    c.Fill(StrokeShape(std::vector<Vec2>(mouth.begin(), mouth.end()), f.L(0.008), true), lips);
}

void PaintShoulders(Canvas& c, const Frame& f, const PortraitPainter::Character& ch)
{
    // The body outline runs past v = 1 to 1.02, so the shoulders are cut off by the bottom of the
    // frame rather than ending inside it.
    Contour body = {f.P(0.08, 1.02), f.P(0.14, 0.84), f.P(0.32, 0.76), f.P(0.68, 0.76), f.P(0.86, 0.84), f.P(0.92, 1.02)};
    c.Fill({body}, LinearGradient(f.P(0.1, 0.75), f.P(0.9, 1.0), Shade(ch.clothes, 1.2), Shade(ch.clothes, 0.65)));
    // Collar and trim.
    c.Fill({{f.P(0.38, 0.76), f.P(0.5, 0.88), f.P(0.62, 0.76), f.P(0.58, 0.74), f.P(0.5, 0.82), f.P(0.42, 0.74)}},
           Shade(ch.clothes, 0.5));
    // The two trim strokes mirror each other across u = 0.5.
    c.Fill(Stroke(f, {{0.2, 0.83}, {0.32, 0.79}}, 0.02), ch.trim);
    c.Fill(Stroke(f, {{0.8, 0.83}, {0.68, 0.79}}, 0.02), ch.trim);
    // Three ribbons, each 0.04 wide on a 0.05 pitch from v 0.86 to 0.9. Example: i = 2 spans u
    // 0.37 to 0.41. RectContour takes pixel edges, so each edge is mapped on its own axis through
    // f.P.
    if (ch.medals) {
        const Colour ribbons[3] = {Rgb(0xC02020), Rgb(0x2050C0), Rgb(0xE0C040)};
        for (int i = 0; i < 3; ++i)
            c.Fill({RectContour(f.P(0.27 + i * 0.05, 0.86).x, f.P(0, 0.86).y, f.P(0.31 + i * 0.05, 0).x, f.P(0, 0.9).y)},
                   ribbons[i]);
    }
}

// Layers are painted back to front, and each later fill covers the earlier ones: back hair, neck,
// shoulders, ears, head, face details, facial hair, scar, front hair, then headwear.
void PaintHuman(Canvas& c, const Frame& f, const PortraitPainter::Character& ch, const PortraitPainter::Expression& e)
{
    // Only the width follows faceWidth. The height and centre are fixed, so a faceWidth of 0.92
    // narrows the head to rx = 0.184.
    const double rx = 0.2 * ch.faceWidth;
    const double ry = 0.265;
    const double cy = 0.43;
    // Hair behind the head.
    if (ch.hairStyle == PortraitPainter::kLongHair)
        c.Fill({{f.P(0.5 - rx * 1.25, 0.35), f.P(0.5 - rx * 1.35, 0.8), f.P(0.5 + rx * 1.35, 0.8), f.P(0.5 + rx * 1.25, 0.35)},
                Ellipse(f, 0.5, 0.36, rx * 1.25, ry * 1.0)},
               Lit(f, ch.hair, 0.5, 0.45, 0.3));
    // Bob hair is a single ellipse slightly larger than the head, so it shows only around the
    // head's edge.
    if (ch.hairStyle == PortraitPainter::kBobHair)
        c.Fill({Ellipse(f, 0.5, 0.42, rx * 1.3, ry * 1.02)}, Lit(f, ch.hair, 0.5, 0.42, 0.3));
    // Neck and ears.
    c.Fill({RectContour(f.P(0.5 - rx * 0.45, 0).x, f.P(0, 0.6).y, f.P(0.5 + rx * 0.45, 0).x, f.P(0, 0.8).y)},
           Shade(ch.skin, 0.78));
    // The shoulders are painted after the neck. The collar overlaps the neck's lower end (v 0.76
    // to 0.8) and hides it.
    PaintShoulders(c, f, ch);
    // The ears come before the head, so the head covers their inner halves.
    c.Fill({Ellipse(f, 0.5 - rx * 0.98, cy + 0.02, 0.03, 0.05), Ellipse(f, 0.5 + rx * 0.98, cy + 0.02, 0.03, 0.05)},
           Shade(ch.skin, 0.9));
    // The head is lit from its own centre with radius ry, which keeps the shading in step with
    // Lit's up-left light.
    c.Fill({HeadContour(f, 0.5, cy, rx, ry, ch.jaw)}, Lit(f, ch.skin, 0.5, cy, ry));
    // Cheek colour and nose.
    c.Fill({Ellipse(f, 0.5 - rx * 0.55, cy + 0.1, 0.04, 0.025), Ellipse(f, 0.5 + rx * 0.55, cy + 0.1, 0.04, 0.025)},
           Rgb(0xE07070), BlendMode::kAtop, ch.feminine ? 0.35 : 0.15);
    // The nose curve bends toward larger u and ends just left of centre.
    c.Fill(Curve(f, {0.5 + 0.005, cy + 0.0}, {0.5 + 0.03, cy + 0.07}, {0.5 - 0.01, cy + 0.085}, 0.012),
           Shade(ch.skin, 0.7), BlendMode::kAtop);
    // Eye spacing scales with the face width. Example: faceWidth 1 puts the eyes at u 0.41 and
    // 0.59.
    PaintEyes(c, f, ch, e, cy + 0.0, rx * 0.45, 0.04, false);
    // The brows use the same spacing as the eyes and are thinner when feminine is set.
    PaintBrows(c, f, e, Shade(ch.hair, 0.9), cy - 0.055, rx * 0.45, ch.feminine ? 0.012 : 0.02);
    // When feminine is set the lips get their own colour; otherwise they are a darker shade of the
    // skin.
    const Colour lips = ch.feminine ? Rgb(0xB8404A) : Shade(ch.skin, 0.62);
    PaintMouth(c, f, e, cy + 0.15, 0.065, lips, false);
    // The moustache arc sits just above the mouth line at cy + 0.15 and is drawn after the mouth
    // so it covers the top lip.
    if (ch.moustache)
        c.Fill(Curve(f, {0.5 - 0.07, cy + 0.145}, {0.5, cy + 0.09}, {0.5 + 0.07, cy + 0.145}, 0.025), ch.hair);
    // The beard polygon follows the jaw, from near ear height down to cy + 0.31. It leaves a notch
    // between cy + 0.2 points, so the mouth stays visible above it.
    if (ch.beard)
        c.Fill({{f.P(0.5 - rx * 0.95, cy + 0.06), f.P(0.5 - rx * 0.6, cy + 0.26), f.P(0.5, cy + 0.31),
                 f.P(0.5 + rx * 0.6, cy + 0.26), f.P(0.5 + rx * 0.95, cy + 0.06), f.P(0.5 + rx * 0.55, cy + 0.2),
                 f.P(0.5 - rx * 0.55, cy + 0.2)}},
               Lit(f, ch.hair, 0.5, cy + 0.2, 0.2));
    // The scar runs diagonally across the side +1 cheek, from above the eye line to below it.
    if (ch.scar)
        c.Fill(Stroke(f, {{0.5 + rx * 0.3, cy - 0.08}, {0.5 + rx * 0.7, cy + 0.12}}, 0.01), Rgb(0x9A4A40), BlendMode::kAtop);
    // Hair in front.
    switch (ch.hairStyle) {
    // These three hair styles share one fringe, which also covers the top edge of the back hair.
    case PortraitPainter::kShortHair:
    case PortraitPainter::kLongHair:
    case PortraitPainter::kBobHair:
        c.Fill({{f.P(0.5 - rx * 1.08, cy - 0.02), f.P(0.5 - rx * 1.0, cy - ry * 0.8), f.P(0.5, cy - ry * 1.12),
                 f.P(0.5 + rx * 1.0, cy - ry * 0.8), f.P(0.5 + rx * 1.08, cy - 0.02), f.P(0.5 + rx * 0.8, cy - ry * 0.55),
                 f.P(0.5 + rx * 0.1, cy - ry * 0.62), f.P(0.5 - rx * 0.5, cy - ry * 0.45), f.P(0.5 - rx * 0.85, cy - ry * 0.4)}},
               Lit(f, ch.hair, 0.5, cy - ry, 0.2));
        break;
    // Nine points on the upper half of an enlarged ellipse, for t from π to 2π. Radii alternate
    // between 1.25 and 0.95. Example: i = 4 is t = 1.5π with r = 1.25, the tallest spike at v = cy
    // - 0.04 - 1.25 ry.
    case PortraitPainter::kSpikyHair: {
        Contour spikes;
        for (int i = 0; i <= 8; ++i) {
            const double t = kPi + kPi * i / 8.0;
            const double r = (i % 2 == 0) ? 1.25 : 0.95;
            spikes.push_back(f.P(0.5 + rx * 1.05 * r * std::cos(t), cy - 0.04 + ry * r * std::sin(t)));
        }
        c.Fill({spikes}, Lit(f, ch.hair, 0.5, cy - ry, 0.2));
        break;
    }
    case PortraitPainter::kSlickedHair:
        c.Fill({{f.P(0.5 - rx * 1.05, cy - 0.03), f.P(0.5 - rx * 0.9, cy - ry * 0.9), f.P(0.5 + rx * 0.2, cy - ry * 1.1),
                 f.P(0.5 + rx * 1.05, cy - ry * 0.8), f.P(0.5 + rx * 1.05, cy - 0.03), f.P(0.5 + rx * 0.7, cy - ry * 0.6),
                 f.P(0.5 - rx * 0.7, cy - ry * 0.65)}},
               LinearGradient(f.P(0.3, 0.1), f.P(0.7, 0.3), Shade(ch.hair, 1.4), Shade(ch.hair, 0.7)));
        break;
    // kBald and any other value paint no front hair.
    default:
        break;
    }
    // Headwear.
    switch (ch.headwear) {
    // A shell over the head with a visor band across the forehead, drawn over the front hair.
    case PortraitPainter::kFlightHelmet:
        c.Fill({{f.P(0.5 - rx * 1.18, cy + 0.08), f.P(0.5 - rx * 1.18, cy - ry * 0.6), f.P(0.5, cy - ry * 1.25),
                 f.P(0.5 + rx * 1.18, cy - ry * 0.6), f.P(0.5 + rx * 1.18, cy + 0.08), f.P(0.5 + rx * 0.95, cy + 0.08),
                 f.P(0.5 + rx * 0.9, cy - ry * 0.45), f.P(0.5 - rx * 0.9, cy - ry * 0.45), f.P(0.5 - rx * 0.95, cy + 0.08)}},
               Lit(f, ch.trim, 0.5, cy - ry, 0.25));
        // The visor spans from 0.72 ry to 0.42 ry above the head centre and has rounded corners of
        // 0.03.
        c.Fill({RoundedRectContour(f.P(0.5 - rx * 0.95, 0).x, f.P(0, cy - ry * 0.72).y, f.P(0.5 + rx * 0.95, 0).x,
                                   f.P(0, cy - ry * 0.42).y, f.L(0.03))},
               LinearGradient(f.P(0.3, cy - 0.2), f.P(0.7, cy - 0.1), Rgb(0x9FD8FF), Rgb(0x204060)));
        break;
    // Crown ellipse, then the peak drawn over it, then a badge in the trim colour at the crown's
    // centre.
    case PortraitPainter::kPeakedCap:
        c.Fill({Ellipse(f, 0.5, cy - ry * 0.85, rx * 1.3, ry * 0.38)}, Lit(f, ch.clothes, 0.5, cy - ry, 0.25));
        c.Fill({{f.P(0.5 - rx * 1.0, cy - ry * 0.62), f.P(0.5 + rx * 1.0, cy - ry * 0.62), f.P(0.5 + rx * 0.75, cy - ry * 0.38),
                 f.P(0.5 - rx * 0.75, cy - ry * 0.38)}},
               Rgb(0x151515));
        c.Fill({Ellipse(f, 0.5, cy - ry * 0.85, 0.03, 0.03)}, ch.trim);
        break;
    case PortraitPainter::kCrown: {
        // The crown band starts at its lower left corner. The loop adds nine top points that
        // alternate between points (1.35 ry) and dips (1.0 ry), and the last push closes it at the
        // lower right.
        Contour crown = {f.P(0.5 - rx * 0.9, cy - ry * 0.7)};
        for (int i = 0; i <= 8; ++i)
            crown.push_back(f.P(0.5 - rx * 0.9 + rx * 1.8 * i / 8.0, cy - ry * (i % 2 == 0 ? 1.35 : 1.0)));
        crown.push_back(f.P(0.5 + rx * 0.9, cy - ry * 0.7));
        c.Fill({crown}, LinearGradient(f.P(0.3, 0.1), f.P(0.7, 0.3), Rgb(0xFFE070), Rgb(0xB08020)));
        c.Fill({Ellipse(f, 0.5, cy - ry * 0.85, 0.025, 0.025)}, Rgb(0xD02040));
        break;
    }
    case PortraitPainter::kBeret:
        // The beret is shifted 0.2 rx toward larger u, so it sits tilted to one side.
        c.Fill({Ellipse(f, 0.5 + rx * 0.2, cy - ry * 0.85, rx * 1.25, ry * 0.35)}, Lit(f, ch.trim, 0.5, cy - ry, 0.25));
        break;
    case PortraitPainter::kGoggles:
        // The strap runs across the forehead at 0.55 ry above centre, and the two lenses sit on it
        // at ±0.42 rx.
        c.Fill(Stroke(f, {{0.5 - rx * 1.05, cy - ry * 0.55}, {0.5 + rx * 1.05, cy - ry * 0.55}}, 0.035), Rgb(0x3A2A1A));
        c.Fill({Ellipse(f, 0.5 - rx * 0.42, cy - ry * 0.55, 0.05, 0.04), Ellipse(f, 0.5 + rx * 0.42, cy - ry * 0.55, 0.05, 0.04)},
               LinearGradient(f.P(0.3, 0.2), f.P(0.6, 0.3), Rgb(0xC0F0FF), Rgb(0x306080)));
        break;
    case PortraitPainter::kTiara:
        c.Fill(Curve(f, {0.5 - rx * 0.85, cy - ry * 0.7}, {0.5, cy - ry * 1.15}, {0.5 + rx * 0.85, cy - ry * 0.7}, 0.018),
               Rgb(0xD8E8F8));
        c.Fill({Ellipse(f, 0.5, cy - ry * 0.95, 0.022, 0.03)}, Rgb(0x60C0FF));
        break;
    // kNoHeadwear and any unknown value add nothing.
    default:
        break;
    }
}

// Shoulders come first, so each species' head and neck overlap them. kAlien and any species value
// without its own case use the last branch.
void PaintCreature(Canvas& c, const Frame& f, const PortraitPainter::Character& ch, const PortraitPainter::Expression& e)
{
    const double cy = 0.43;
    PaintShoulders(c, f, ch);
    switch (ch.species) {
    case PortraitPainter::kSerpent: {
        // The serpent's neck is painted before the head so the head's lower edge covers it.
        c.Fill({Ellipse(f, 0.5, 0.66, 0.1, 0.18)}, Lit(f, Shade(ch.skin, 0.85), 0.5, 0.66, 0.2));
        c.Fill({HeadContour(f, 0.5, cy, 0.2 * ch.faceWidth, 0.24, 0.5)}, Lit(f, ch.skin, 0.5, cy, 0.25));
        // Scales form a 6 by 4 grid over the crown. Odd rows shift 0.02 across, and each scale is
        // blended at opacity 0.6.
        for (int i = 0; i < 6; ++i)
            for (int j = 0; j < 4; ++j)
                c.Fill({Ellipse(f, 0.38 + i * 0.045 + (j % 2) * 0.02, 0.25 + j * 0.05, 0.018, 0.012)},
                       Shade(ch.skin, 0.7), BlendMode::kAtop, 0.6);
        // Slit pupils are chosen here. PaintEyes still reads the character's eyePatch and monocle
        // flags for creatures too.
        PaintEyes(c, f, ch, e, cy - 0.02, 0.1, 0.045, true);
        PaintBrows(c, f, e, Shade(ch.skin, 0.5), cy - 0.08, 0.1, 0.02);
        PaintMouth(c, f, e, cy + 0.14, 0.09, Shade(ch.skin, 0.5), true);
        // The forked tongue appears only above mouthOpen 0.3, and it hangs below the mouth from cy
        // + 0.16.
        if (e.mouthOpen > 0.3)
            c.Fill(Stroke(f, {{0.5, cy + 0.16}, {0.5, cy + 0.26}, {0.47, cy + 0.3}}, 0.01), Rgb(0xD02040));
        break;
    }
    case PortraitPainter::kFeline: {
        // The ears are painted before the head, so only their tips show above it.
        for (int side = -1; side <= 1; side += 2)
            c.Fill({{f.P(0.5 + side * 0.1, 0.22), f.P(0.5 + side * 0.24, 0.1), f.P(0.5 + side * 0.25, 0.3)}},
                   Shade(ch.skin, 0.9));
        c.Fill({HeadContour(f, 0.5, cy, 0.25, 0.25, 0.8)}, Lit(f, ch.skin, 0.5, cy, 0.25));
        // Three stripes per cheek are angled toward the middle and blended onto the head.
        for (int side = -1; side <= 1; side += 2)
            for (int i = 0; i < 3; ++i)
                c.Fill(Stroke(f, {{0.5 + side * 0.24, cy - 0.06 + i * 0.07}, {0.5 + side * 0.14, cy - 0.04 + i * 0.06}}, 0.018),
                       Rgb(0x201008), BlendMode::kAtop);
        c.Fill(Stroke(f, {{0.5, 0.2}, {0.5, 0.3}}, 0.02), Rgb(0x201008), BlendMode::kAtop);
        c.Fill({Ellipse(f, 0.5, cy + 0.11, 0.11, 0.08)}, Rgb(0xF4EEE0), BlendMode::kAtop);
        PaintEyes(c, f, ch, e, cy - 0.02, 0.1, 0.045, true);
        c.Fill({{f.P(0.47, cy + 0.06), f.P(0.53, cy + 0.06), f.P(0.5, cy + 0.09)}}, Rgb(0xC05060));
        // Any anger above 0.1 makes PaintMouth show teeth on the feline, a lower threshold than
        // its own 0.3.
        PaintMouth(c, f, e, cy + 0.15, 0.06, Rgb(0x401010), e.anger > 0.1);
        // The whiskers are painted after the mouth so they lie over the muzzle and mouth.
        for (int side = -1; side <= 1; side += 2)
            for (int i = 0; i < 3; ++i)
                c.Fill(Stroke(f, {{0.5 + side * 0.07, cy + 0.1}, {0.5 + side * 0.3, cy + 0.06 + i * 0.04}}, 0.005),
                       Rgb(0xFFFFFF));
        break;
    }
    case PortraitPainter::kSwine: {
        for (int side = -1; side <= 1; side += 2)
            c.Fill({{f.P(0.5 + side * 0.12, 0.22), f.P(0.5 + side * 0.3, 0.14), f.P(0.5 + side * 0.26, 0.34)}},
                   Shade(ch.skin, 0.85));
        // A jaw of 0.9 keeps the swine's chin broad.
        c.Fill({HeadContour(f, 0.5, cy, 0.25, 0.26, 0.9)}, Lit(f, ch.skin, 0.5, cy, 0.26));
        PaintEyes(c, f, ch, e, cy - 0.06, 0.1, 0.035, false);
        PaintBrows(c, f, e, Shade(ch.skin, 0.5), cy - 0.11, 0.1, 0.015);
        // The snout sits between the eyes and the mouth, and the nostrils are drawn on it
        // afterwards.
        c.Fill({Ellipse(f, 0.5, cy + 0.07, 0.09, 0.065)}, Lit(f, Shade(ch.skin, 0.95), 0.5, cy + 0.07, 0.1));
        c.Fill({Ellipse(f, 0.47, cy + 0.07, 0.018, 0.028), Ellipse(f, 0.53, cy + 0.07, 0.018, 0.028)}, Rgb(0x703040));
        // The swine's mouth is lower than the human one (cy + 0.18 instead of cy + 0.15) to clear
        // the snout.
        PaintMouth(c, f, e, cy + 0.18, 0.07, Shade(ch.skin, 0.5), false);
        break;
    }
    case PortraitPainter::kRobot: {
        c.Fill(Stroke(f, {{0.5, 0.16}, {0.5, 0.06}}, 0.012), Rgb(0x8090A0));
        // The antenna light switches colour once mouthOpen passes 0.4.
        c.Fill({Ellipse(f, 0.5, 0.06, 0.025, 0.025)}, e.mouthOpen > 0.4 ? Rgb(0xFF4040) : Rgb(0x60FF60));
        c.Fill({RoundedRectContour(f.P(0.3, 0).x, f.P(0, 0.16).y, f.P(0.7, 0).x, f.P(0, 0.7).y, f.L(0.06))},
               Lit(f, ch.skin, 0.5, 0.43, 0.3));
        c.Fill({RoundedRectContour(f.P(0.34, 0).x, f.P(0, 0.28).y, f.P(0.66, 0).x, f.P(0, 0.42).y, f.L(0.04))}, Rgb(0x0A1018));
        // Angry eyes switch to a fixed glow colour and flatten from height 0.03 to 0.018. Closed
        // eyes become a line in the same colour.
        for (int side = -1; side <= 1; side += 2) {
            const Colour glow = e.anger > 0.3 ? Rgb(0xFF3020) : ch.eyes;
            if (!e.eyesClosed)
                c.Fill({Ellipse(f, 0.5 + side * 0.08, 0.35, 0.045, e.anger > 0.3 ? 0.018 : 0.03)}, glow);
            else
                c.Fill(Stroke(f, {{0.5 + side * 0.08 - 0.04, 0.35}, {0.5 + side * 0.08 + 0.04, 0.35}}, 0.01), glow);
        }
        // mouthOpen is used unclamped here. Each of the five grille bars grows 0.03 up and down
        // per unit. Its colour is mixed between two fixed colours by the same amount, so 0 gives
        // the first and 1 the second.
        const double open = e.mouthOpen;
        for (int i = 0; i < 5; ++i)
            c.Fill({RectContour(f.P(0.4 + i * 0.045, 0).x, f.P(0, 0.52 - open * 0.03).y, f.P(0.43 + i * 0.045, 0).x,
                                f.P(0, 0.58 + open * 0.03).y)},
                   Mix(Rgb(0x202830), Rgb(0x60E0FF), open));
        for (int side = -1; side <= 1; side += 2)
            c.Fill({Ellipse(f, 0.5 + side * 0.21, 0.43, 0.02, 0.05)}, Rgb(0x404850));
        break;
    }
    case PortraitPainter::kReptileBird: {
        // The crest is painted first, so the head ellipse covers its base.
        c.Fill({{f.P(0.42, 0.34), f.P(0.04, 0.18), f.P(0.5, 0.3)}}, Lit(f, Shade(ch.skin, 0.8), 0.3, 0.25, 0.3));
        c.Fill({Ellipse(f, 0.52, 0.42, 0.16, 0.14)}, Lit(f, ch.skin, 0.52, 0.42, 0.18));
        // The upper beak tip rises and the lower tip drops by 0.06 times mouthOpen. Example: 0.5
        // opens a gap of 0.06 between the tips.
        const double open = e.mouthOpen * 0.06;
        c.Fill({{f.P(0.42, 0.4), f.P(0.95, 0.44 - open), f.P(0.44, 0.47)}}, Lit(f, ch.trim, 0.6, 0.44, 0.3));
        c.Fill({{f.P(0.44, 0.48), f.P(0.9, 0.47 + open), f.P(0.46, 0.53)}}, Shade(ch.trim, 0.8));
        c.Fill({Ellipse(f, 0.5, 0.7, 0.12, 0.16)}, Lit(f, ch.skin, 0.5, 0.7, 0.2));
        // A frame shifted 0.05 of the size toward larger u, with spacing 0, puts both PaintEyes
        // passes at the one centre u 0.55.
        PaintEyes(c, {f.x + f.L(0.05), f.y, f.size}, ch, e, 0.38, 0.0, 0.03, true);
        PaintBrows(c, {f.x + f.L(0.05), f.y, f.size}, e, Shade(ch.skin, 0.5), 0.33, 0.0, 0.015);
        break;
    }
    case PortraitPainter::kBrainJar: {
        c.Fill({RoundedRectContour(f.P(0.26, 0).x, f.P(0, 0.68).y, f.P(0.74, 0).x, f.P(0, 0.8).y, f.L(0.02))},
               Lit(f, Rgb(0x7A7F86), 0.5, 0.74, 0.2));
        // The glass is a translucent rounded box at opacity 0.35. It is painted before the brain,
        // so the brain shows at full strength over it.
        c.Fill({RoundedRectContour(f.P(0.28, 0).x, f.P(0, 0.12).y, f.P(0.72, 0).x, f.P(0, 0.7).y, f.L(0.1))},
               Rgb(0x90E0C0), BlendMode::kNormal, 0.35);
        c.Fill({Ellipse(f, 0.5, 0.36, 0.17, 0.14)}, Lit(f, ch.skin, 0.5, 0.36, 0.18));
        // Five vertical fold curves spaced 0.06 apart, blended onto the brain.
        for (int i = 0; i < 5; ++i)
            c.Fill(Curve(f, {0.36 + i * 0.06, 0.26}, {0.39 + i * 0.06, 0.36}, {0.35 + i * 0.06, 0.46}, 0.01),
                   Shade(ch.skin, 0.7), BlendMode::kAtop);
        // The eyes and brows sit below the brain, at v 0.52 and 0.48 in the jar's base area.
        PaintEyes(c, f, ch, e, 0.52, 0.07, 0.035, false);
        PaintBrows(c, f, e, Rgb(0x503040), 0.48, 0.07, 0.012);
        // A speaker bar whose colour is mixed by mouthOpen stands in for a mouth.
        c.Fill({RoundedRectContour(f.P(0.4, 0).x, f.P(0, 0.72).y, f.P(0.6, 0).x, f.P(0, 0.77).y, f.L(0.01))},
               Mix(Rgb(0x202020), Rgb(0x40FF80), e.mouthOpen));
        // A half-opacity glint on the glass, painted last so it covers the brain.
        c.Fill({Ellipse(f, 0.36, 0.25, 0.025, 0.08)}, Rgb(0xFFFFFF), BlendMode::kNormal, 0.5);
        break;
    }
    case PortraitPainter::kAlien:
    default: {
        c.Fill({Ellipse(f, 0.5, 0.67, 0.07, 0.12)}, Shade(ch.skin, 0.8));
        Contour head;
        // The alien head is its own 64-point outline centred at v 0.38. The upper half is wider
        // (0.26) and shorter (0.25); the lower half reaches 0.3 down and narrows by 0.75 sin² t,
        // down to 0.06 at the chin.
        for (int i = 0; i < 64; ++i) {
            const double t = 2.0 * kPi * i / 64.0;
            const double s = std::sin(t);
            const double w = s > 0 ? 0.24 * (1.0 - 0.75 * s * s) : 0.26;
            head.push_back(f.P(0.5 + w * std::cos(t), 0.38 + (s > 0 ? 0.3 : 0.25) * s));
        }
        c.Fill({head}, Lit(f, ch.skin, 0.5, 0.36, 0.28));
        for (int side = -1; side <= 1; side += 2) {
            // Each eye ellipse is rotated about its centre by side times (0.45 + 0.2 anger)
            // radians, so the eyes tilt opposite ways and steepen with anger. Example: anger 0.5
            // gives 0.55 rad.
            Contour eye = Ellipse(f, 0.5 + side * 0.1, 0.44, 0.075, 0.04);
            for (Vec2& p : eye) {
                const Vec2 centre = f.P(0.5 + side * 0.1, 0.44);
                const Vec2 d = p - centre;
                const double a = side * (0.45 + 0.2 * e.anger);
                p = centre + Vec2{d.x * std::cos(a) - d.y * std::sin(a), d.x * std::sin(a) + d.y * std::cos(a)};
            }
            // A closed eye keeps the slanted shape but takes a darker shade of the skin, and the
            // highlight is skipped.
            c.Fill({eye}, e.eyesClosed ? Shade(ch.skin, 0.6) : Rgb(0x050508));
            if (!e.eyesClosed)
                c.Fill({Ellipse(f, 0.5 + side * 0.1 - 0.02, 0.43, 0.015, 0.01)}, Rgb(0xA0C0FF));
        }
        PaintMouth(c, f, e, 0.58, 0.035, Shade(ch.skin, 0.5), false);
        break;
    }
    }
}

} // namespace

void PortraitPainter::Paint(Canvas& canvas, const Character& character, const Expression& expression, double x,
                            double y, double size)
{
    // Species kHuman goes to the layered human painter; every other value goes to PaintCreature.
    const Frame f = {x, y, size};
    if (character.species == kHuman)
        PaintHuman(canvas, f, character, expression);
    else
        PaintCreature(canvas, f, character, expression);
}

void PortraitPainter::PaintPlacard(Canvas& canvas, const Character& character, const Expression& expression)
{
    const double w = canvas.Width();
    const double h = canvas.Height();
    // The backdrop covers the whole canvas. Its bright spot sits at (0.45 w, 0.35 h), left of
    // centre and high, and it spans 0.85 w.
    canvas.FillAll(RadialGradient({w * 0.45, h * 0.35}, w * 0.85, Shade(character.backdrop, 1.6),
                                  Shade(character.backdrop, 0.45)));
    // Faint scan lines: a video link.
    Shape lines;
    // One-pixel rows every 3 pixels. Example: a 96-pixel-high canvas gets 32 rows, at y = 0, 3, …,
    // 93.
    for (double y = 0; y < h; y += 3)
        lines.push_back(RectContour(0, y, w, y + 1));
    // The lines are applied twice: faintly under the portrait at 0.12, and over it at 0.1. Both
    // the backdrop and the face carry the texture.
    canvas.Fill(lines, Rgb(0x000000), BlendMode::kNormal, 0.12);
    // The margins are 4% at the sides and 6% at the top, with size 0.92 w. On a square canvas the
    // shoulders' v = 1.02 lands at 0.998 h, just inside the bottom edge.
    Paint(canvas, character, expression, w * 0.04, h * 0.06, w * 0.92);
    canvas.Fill(lines, Rgb(0x000000), BlendMode::kNormal, 0.1);
    // Four 2-pixel strips along the edges, filled after everything else so they sit on top.
    Shape border = {RectContour(0, 0, w, 2), RectContour(0, h - 2, w, h), RectContour(0, 0, 2, h), RectContour(w - 2, 0, w, h)};
    canvas.Fill(border, Rgb(0x101418), BlendMode::kNormal, 0.9);
}

PortraitPainter::Character PortraitPainter::Companion()
{
    // Fields not set here keep the Character defaults, including species kHuman and no facial hair
    // or medals.
    Character vix;
    vix.skin = Rgb(0xEDC0A0);
    vix.hair = Rgb(0xB04A20);
    vix.eyes = Rgb(0x2E8A5A);
    vix.clothes = Rgb(0x3E5A44);
    vix.trim = Rgb(0xD8D0B0);
    vix.backdrop = Rgb(0x1E4A3A);
    vix.hairStyle = kLongHair;
    vix.headwear = kGoggles;
    vix.faceWidth = 0.92;
    vix.jaw = 0.8;
    vix.feminine = true;
    return vix;
}

PortraitPainter::Expression PortraitPainter::Talking(const Expression& base, uint32_t frame)
{
    // The index is frame % 4, so any frame count cycles closed, 0.35, 0.7, 1.0. Example: frame 5
    // gives 0.35.
    static constexpr double kOpen[4] = {0.0, 0.35, 0.7, 1.0};
    // Only mouthOpen changes; the eyes, anger, worry and smile of the base expression carry over.
    Expression e = base;
    e.mouthOpen = kOpen[frame % 4];
    return e;
}
