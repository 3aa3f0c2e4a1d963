// Badges and titles: squadron emblems, the game's name lettered as a logo, and the spinning emblem.
#include "EmblemPainter.h"

#include "PlanePainter.h"
#include "TextStamp.h"

#include <algorithm>
#include <cmath>

namespace EmblemPainter {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Builds 2·points vertices alternating between the outer and inner radius, π/points apart. The
// default rotation of −π/2 puts the first tip at (cx, cy − outer).
Contour Star(double cx, double cy, double outer, double inner, int points, double rotation = -kPi / 2.0)
{
    Contour star;
    for (int i = 0; i < points * 2; ++i) {
        const double r = i % 2 == 0 ? outer : inner;
        const double a = rotation + kPi * i / points;
        star.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    return star;
}

Contour ShieldShape(double cx, double cy, double w, double h)
{
    // A flat top runs from (cx−w, cy−h) to (cx+w, cy−h) and the right side drops to cy. Two cubics
    // then meet at a point h·1.1 below the centre, and the contour ends at (cx−w, cy), closing
    // back to the first vertex.
    Contour shield = {{cx - w, cy - h}, {cx + w, cy - h}, {cx + w, cy}};
    AppendCubic(shield, {cx + w, cy}, {cx + w, cy + h * 0.6}, {cx + w * 0.4, cy + h * 0.8}, {cx, cy + h * 1.1}, 10);
    AppendCubic(shield, {cx, cy + h * 1.1}, {cx - w * 0.4, cy + h * 0.8}, {cx - w, cy + h * 0.6}, {cx - w, cy}, 10);
    return shield;
}

} // namespace

void Emblem(Canvas& canvas, uint32_t index)
{
    // Only the width is read, so the layout assumes a square canvas.
    const double s = canvas.Width();
    const double c = s * 0.5;
    static constexpr uint32_t kFields[15] = {0x2040A0, 0xA02020, 0x206030, 0x202020, 0x6A2A8A, 0xC07010, 0x1A6A8A,
                                             0x8A1A3A, 0x3A3A5A, 0x7A5A1A, 0x1A3A1A, 0x5A0A0A, 0x0A2A5A, 0x4A4A4A, 0x8A6A00};
    static constexpr uint32_t kCharges[15] = {0xFFD040, 0xFFFFFF, 0xFFE080, 0xE02020, 0xF0F0F0, 0x101010, 0xFFFFFF,
                                              0xFFD040, 0x60E0FF, 0xFFFFFF, 0xE0C040, 0xFFFFFF, 0xFF8020, 0xFFE040, 0xFFFFFF};
    // Colours cycle by 15, outlines by 3 and charges by 5. Because 15 is the least common multiple
    // of 3 and 5, indices 0 to 14 each get a different outline and charge pair. Index 7 gets a
    // shield (7 % 3 = 1) and a plane (7 % 5 = 2) of design 1 (7 % 6).
    const Colour field = Rgb(kFields[index % 15]);
    const Colour charge = Rgb(kCharges[index % 15]);
    Shape outline;
    switch (index % 3) {
    case 0: outline = {EllipseContour(c, c, s * 0.44, s * 0.44)}; break;
    case 1: outline = {ShieldShape(c, c - s * 0.06, s * 0.36, s * 0.34)}; break;
    default: outline = {{{c, s * 0.05}, {s * 0.95, c}, {c, s * 0.95}, {s * 0.05, c}}}; break;
    }
    // The field shades from factor 1.4 at the top-left corner to factor 0.7 at the bottom-right.
    canvas.Fill(outline, LinearGradient({0, 0}, {s, s}, Shade(field, 1.4), Shade(field, 0.7)));
    switch (index % 5) {
    // Charges use kAtop, so they show only where the field is already painted and are clipped to
    // its outline.
    case 0: canvas.Fill({Star(c, c, s * 0.28, s * 0.11, 5)}, charge, BlendMode::kAtop); break;
    case 1:
        canvas.Fill({{{c + s * 0.08, s * 0.18}, {c - s * 0.16, c + s * 0.04}, {c, c + s * 0.02}, {c - s * 0.08, s * 0.82},
                      {c + s * 0.16, c - s * 0.04}, {c, c - s * 0.02}}},
                    charge, BlendMode::kAtop);
        break;
    case 2:
        PlanePainter::PaintSilhouette(canvas, static_cast<PlanePainter::Design>(index % 6),
                                      PlanePainter::Place(c, c, s * 0.62, 0.0), charge);
        break;
    case 3:
        // Three chevrons, apex up, are stacked 0.1 of the side apart. For i 0 the ends sit at c +
        // 0.02·s and the apex at c − 0.2·s.
        for (int i = 0; i < 3; ++i)
            canvas.Fill(StrokeShape({{c - s * 0.22, c + s * (0.12 + 0.1 * i) - s * 0.1}, {c, c + s * (0.1 * i) - s * 0.2},
                                     {c + s * 0.22, c + s * (0.12 + 0.1 * i) - s * 0.1}},
                                    s * 0.06),
                        charge, BlendMode::kAtop);
        break;
    default:
        // With rotation 0 the four tips lie on the axes. The small disc in the field colour then
        // covers the star's centre.
        canvas.Fill({Star(c, c, s * 0.3, s * 0.07, 4, 0.0)}, charge, BlendMode::kAtop);
        canvas.Fill({EllipseContour(c, c, s * 0.08, s * 0.08)}, field, BlendMode::kAtop);
        break;
    }
    // The outline is 3% of the side wide but never under one pixel.
    canvas.Outline(std::max(1.0, s * 0.03), Rgb(0x0A0A0A, 0.9));
}

void SpinningRoundel(Canvas& canvas, double squeeze, bool backSide)
{
    const double s = canvas.Width();
    const double c = s * 0.5;
    // fabs gives a negative squeeze the same width as a positive one. The 0.04 floor leaves a
    // sliver edge-on and keeps the later division by k away from zero.
    const double k = std::max(0.04, std::fabs(squeeze));
    // Moving the centre to the origin before scaling squeezes the disc about its own centre.
    const Affine squash = Affine::Translate(-c, -c).Then(Affine::Scale(k, 1.0)).Then(Affine::Translate(c, c));
    const Shape disc = Transformed({EllipseContour(c, c, s * 0.45, s * 0.45)}, squash);
    const Shape ring = Transformed({EllipseContour(c, c, s * 0.36, s * 0.36)}, squash);
    const Colour metal = backSide ? Rgb(0x6A7480) : Rgb(0xC8D0DA);
    canvas.Fill(disc, LinearGradient({c - s * 0.45 * k, 0}, {c + s * 0.45 * k, 0}, Shade(metal, 1.25), Shade(metal, 0.55)));
    canvas.Fill(ring, backSide ? Rgb(0x3A424C) : Rgb(0x1A3A7A), BlendMode::kAtop);
    if (!backSide) {
        Canvas plane(canvas.Width(), canvas.Height());
        PlanePainter::PaintSilhouette(plane, PlanePainter::kJetFighter, PlanePainter::Place(c, c, s * 0.58, 0.0),
                                      Rgb(0xFFD040));
        Canvas squeezed(canvas.Width(), canvas.Height());
        // Squeeze the plane the same way: sample it across.
        for (uint32_t y = 0; y < canvas.Height(); ++y) {
            for (uint32_t x = 0; x < canvas.Width(); ++x) {
                // The inverse of the squeeze finds the source column, measured at pixel centres.
                // With s 64 and k 0.5, x 40 reads sx 48.5, which blends columns 48 and 49 equally.
                const double sx = c + (x + 0.5 - c) / k - 0.5;
                // Sources outside [0, s−1) are skipped, which also keeps x0 + 1 inside the plane
                // canvas.
                if (sx < 0 || sx >= s - 1)
                    continue;
                const auto x0 = static_cast<uint32_t>(sx);
                const double t = sx - x0;
                float* out = squeezed.Pixel(x, y);
                for (int ch = 0; ch < 4; ++ch)
                    out[ch] = static_cast<float>(plane.Pixel(x0, y)[ch] * (1 - t) + plane.Pixel(x0 + 1, y)[ch] * t);
            }
        }
        // Drawn with kAtop, the squeezed plane shows only on the disc.
        canvas.Draw(squeezed, 0, 0, BlendMode::kAtop);
    }
    canvas.Outline(1.5, Rgb(0x000000, 0.8));
}

void Title(Canvas& canvas, double pixelsPerEm, double baselineY)
{
    // Letters go to their own layer so the recolouring, outline and shadow below touch only the
    // title before it is drawn onto the canvas.
    Canvas letters(canvas.Width(), canvas.Height());
    const double cx = canvas.Width() * 0.5;
    TextStamp::Draw(letters, "KESTROVA", "DejaVu Sans:bold", "DejaVuSans-Bold.ttf", pixelsPerEm, cx, baselineY,
                    {1, 1, 1, 1}, pixelsPerEm * 0.06);
    const double cap = TextStamp::CapHeight("DejaVu Sans:bold", "DejaVuSans-Bold.ttf", pixelsPerEm);
    const double top = baselineY - cap;
    // Brushed metal: bright sky-blue top fading through white to steel, with a horizon line at mid height.
    letters.FillAll(
        [&](double, double y) {
            // t is 0 at the cap line and 1 at the baseline; the max guards a zero cap height. The
            // bottom half restarts from a much darker colour, which is what makes the break at mid
            // height sharp.
            const double t = std::clamp((y - top) / std::max(cap, 1.0), 0.0, 1.0);
            if (t < 0.5)
                return Mix(Rgb(0xD8F0FF), Rgb(0x6AA8E8), t * 2.0);
            return Mix(Rgb(0x1A3A6A), Rgb(0x8AB8E0), (t - 0.5) * 2.0);
        },
        BlendMode::kAtop);
    // At 64 pixels per em the rim is 3.2 px wide; small sizes keep a width of at least 1.5.
    letters.Outline(std::max(1.5, pixelsPerEm * 0.05), Rgb(0x0A1428));
    letters.DropShadow(pixelsPerEm * 0.04, pixelsPerEm * 0.06, pixelsPerEm * 0.06, 0.7);
    canvas.Draw(letters, 0, 0);
}

} // namespace EmblemPainter
