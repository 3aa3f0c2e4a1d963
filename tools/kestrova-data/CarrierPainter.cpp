// Top-down carrier pictures for the generated graphics.
#include "CarrierPainter.h"

#include <cmath>
#include <random>

namespace {

constexpr double kPi = 3.14159265358979323846;

// Palette for Hull; the hull and deck are shaded from these two base colours with Mix and Shade
// rather than given separate colours.
const Colour kHullSteel = Rgb(0x56606A);
const Colour kDeckAsphalt = Rgb(0x3A3F44);
const Colour kMarkingWhite = Rgb(0xE8ECEE);
const Colour kMarkingYellow = Rgb(0xE8C040);

// The hull outline: a pointed bow at the top, straight sides and a squared stern, `inset` pixels inside the edge.
Contour HullContour(double inset)
{
    // Example with inset 0: left 4, right 92, top 2, bottom 333. With inset 5: left 9, right 87,
    // top 7, bottom 328. The y values 120 and 60 do not move with the inset, so a larger inset
    // narrows the sides and lowers the bow tip but keeps where the bow curve starts.
    const double w = CarrierPainter::kHullWidth;
    const double l = CarrierPainter::kHullLength;
    const double left = 4.0 + inset;
    const double right = w - 4.0 - inset;
    const double top = 2.0 + inset;
    const double bottom = l - 3.0 - inset;
    // Starts at the port corner of the stern and runs up the port side. The stern is the edge
    // between the final starboard point and this first point.
    Contour contour {{left, bottom}, {left, 120.0}};
    // The two cubics mirror each other about x = w/2. Their inner control points sit 10 pixels
    // either side of the tip, 6 below it, so the bow closes to a point rather than a round nose.
    AppendCubic(contour, {left, 120.0}, {left, 60.0}, {w * 0.5 - 10.0, top + 6.0}, {w * 0.5, top});
    AppendCubic(contour, {w * 0.5, top}, {w * 0.5 + 10.0, top + 6.0}, {right, 60.0}, {right, 120.0});
    contour.push_back({right, bottom});
    return contour;
}

} // namespace

SpritePicture CarrierPainter::Hull()
{
    // The canvas is exactly the hull's size, which puts the hull's centre at the picture's centre.
    Canvas canvas(kHullWidth, kHullLength);
    const double w = kHullWidth;
    const double l = kHullLength;
    const double mid = w * 0.5;
    // Steel hull shaded across the beam, a darker flight deck on top of it.
    canvas.Fill({HullContour(0.0)}, LinearGradient({0, 0}, {w, 0}, Mix(kHullSteel, Rgb(0xFFFFFF), 0.25), Shade(kHullSteel, 0.6)));
    // The deck, inset 5, leaves a 5-pixel steel rim of the first fill showing all round. Its
    // gradient runs from bow to stern instead of across the beam.
    canvas.Fill({HullContour(5.0)}, LinearGradient({0, 0}, {0, l}, Mix(kDeckAsphalt, Rgb(0xFFFFFF), 0.08), kDeckAsphalt));
    // Deck plating seams.
    for (double y = 40.0; y < l - 8.0; y += 24.0)
        canvas.Fill(StrokeShape({{12.0, y}, {w - 12.0, y}}, 0.6), Shade(kDeckAsphalt, 0.75));
    // The runway: edge lines, dashed centreline and threshold bars at both ends.
    const double deckTop = l * 0.5 - kDeckLength * 0.5;
    // With kHullLength 336 and kDeckLength 208, the runway runs from y 64 to y 272, centred on the
    // hull.
    const double deckBottom = l * 0.5 + kDeckLength * 0.5;
    // The edge lines are 1.6 wide and 17 pixels either side of the centre, at about x 31 and x 65.
    for (const double side : {-1.0, 1.0})
        canvas.Fill({RectContour(mid + side * 17.0 - 0.8, deckTop, mid + side * 17.0 + 0.8, deckBottom)}, kMarkingWhite, BlendMode::kNormal, 0.85);
    // Dashes are 8 long and start every 16 from y 74. The last starts at 250, giving 12 dashes
    // that stop short of the threshold bars.
    for (double y = deckTop + 10.0; y < deckBottom - 10.0; y += 16.0)
        canvas.Fill({RectContour(mid - 0.9, y, mid + 0.9, y + 8.0)}, kMarkingWhite, BlendMode::kNormal, 0.9);
    // The bottom bars start 5 above deckBottom so both 5-high rows stay inside the runway. The
    // seven bars span about x 33.4 to 62.6, clear of the edge lines.
    for (const double y : {deckTop, deckBottom - 5.0})
        for (int bar = -3; bar <= 3; ++bar)
            canvas.Fill({RectContour(mid + bar * 4.4 - 1.4, y, mid + bar * 4.4 + 1.4, y + 5.0)}, kMarkingWhite);
    // Yellow foul lines along the port edge and the two elevators.
    canvas.Fill(StrokeShape({{12.0, deckTop + 20.0}, {12.0, deckBottom - 20.0}}, 1.0), kMarkingYellow, BlendMode::kNormal, 0.8);
    // Elevator wells, darker patches on the deck: starboard at x 66-84 near the bow, port at x
    // 12-28 further aft. Each is outlined in yellow below with the same corners.
    canvas.Fill({RectContour(w - 30.0, 80.0, w - 12.0, 104.0)}, Shade(kDeckAsphalt, 0.8));
    canvas.Fill({RectContour(12.0, 232.0, 28.0, 254.0)}, Shade(kDeckAsphalt, 0.8));
    canvas.Fill(StrokeShape({{w - 30.0, 80.0}, {w - 12.0, 80.0}, {w - 12.0, 104.0}, {w - 30.0, 104.0}}, 0.8, true), kMarkingYellow, BlendMode::kNormal, 0.7);
    canvas.Fill(StrokeShape({{12.0, 232.0}, {28.0, 232.0}, {28.0, 254.0}, {12.0, 254.0}}, 0.8, true), kMarkingYellow, BlendMode::kNormal, 0.7);
    // The hull number near the bow, as two blocky digits.
    const auto digit = [&](double x, double y, int value) {
        // One row per digit over the seven strokes below: top, upper left, upper right, middle,
        // lower left, lower right, bottom. Row 0 lights all but the middle; row 1 lights only the
        // two right strokes. `value` indexes the rows directly, so only 0 and 1 can be drawn.
        const bool segments[2][7] = {{true, true, true, false, true, true, true}, {false, false, true, false, false, true, false}};
        const bool* s = segments[value];
        // Each digit is a 6 by 10 cell with its top left at (x, y).
        const Vec2 a {x, y}, b {x + 6, y}, c {x, y + 5}, d {x + 6, y + 5}, e {x, y + 10}, f {x + 6, y + 10};
        const std::vector<std::vector<Vec2>> strokes = {{a, b}, {a, c}, {b, d}, {c, d}, {c, e}, {d, f}, {e, f}};
        for (size_t i = 0; i < strokes.size(); ++i)
            if (s[i])
                canvas.Fill(StrokeShape(strokes[i], 1.3), kMarkingWhite, BlendMode::kNormal, 0.85);
    };
    // With mid 48 this reads "10", drawn at x 40 and x 49.
    digit(mid - 8.0, 52.0, 1);
    digit(mid + 1.0, 52.0, 0);
    // Catwalk rails and a rim of light along the hull edge.
    canvas.Fill(StrokeShape({{5.5, l - 6.0}, {5.5, 120.0}}, 0.8), Mix(kHullSteel, Rgb(0xFFFFFF), 0.5), BlendMode::kNormal, 0.6);
    canvas.Outline(1.0, Shade(kHullSteel, 0.35));
    return canvas.ToPicture();
}

SpritePicture CarrierPainter::Island()
{
    // The island is its own 24 by 64 picture. The body is a rounded rectangle inset 3 at the sides
    // and 2 at the ends, shaded across its width like the hull.
    Canvas canvas(24, 64);
    const Colour grey = Rgb(0x6E7880);
    canvas.Fill({RoundedRectContour(3, 2, 21, 62, 3)}, LinearGradient({3, 0}, {21, 0}, Mix(grey, Rgb(0xFFFFFF), 0.3), Shade(grey, 0.6)));
    canvas.Fill({RoundedRectContour(6, 10, 18, 24, 2)}, Shade(grey, 0.75));
    // Bridge windows, the funnel and the mast with its radar.
    for (double y = 27.0; y < 35.0; y += 3.0)
        canvas.Fill({RectContour(5.0, y, 19.0, y + 1.4)}, Rgb(0x203040));
    // Funnel: a dark ellipse with a darker one inside, sharing the centre (12, 46).
    canvas.Fill({EllipseContour(12, 46, 5, 7)}, Rgb(0x2A2C2E));
    canvas.Fill({EllipseContour(12, 46, 3, 5)}, Rgb(0x121314));
    canvas.Fill(StrokeShape({{12, 6}, {12, 22}}, 1.2), Rgb(0x30363C));
    canvas.Fill(StrokeShape({{5, 14}, {19, 14}}, 1.6), Rgb(0xA8B0B8));
    // A small light at (12, 5), just above the mast's top end at y 6.
    canvas.Fill({EllipseContour(12, 5, 1.6, 1.6)}, Rgb(0xF04030));
    canvas.Outline(0.8, Shade(grey, 0.35));
    return canvas.ToPicture();
}

// Zero frames gives an empty vector.
std::vector<SpritePicture> CarrierPainter::Foam(uint32_t frames)
{
    std::vector<SpritePicture> pictures;
    for (uint32_t frame = 0; frame < frames; ++frame) {
        Canvas canvas(32, 32);
        // A fixed seed per frame paints the same pictures on every run while still varying the
        // jitter from frame to frame.
        std::minstd_rand blobs(71 + frame);
        std::uniform_real_distribution<double> spread(-1.0, 1.0);
        // The phase goes round one full turn over all the frames, so the last frame leads back
        // into the first when the sheet loops.
        const double phase = 2.0 * kPi * frame / frames;
        for (int blob = 0; blob < 9; ++blob) {
            const double angle = phase + blob * 0.7;
            // The blob centres stay within 16 ± 9.5 and the radii within 3 to 6. Every blob
            // therefore ends at least half a pixel inside the 32 by 32 canvas.
            const double x = 16.0 + 7.0 * std::cos(angle) + 2.5 * spread(blobs);
            const double y = 16.0 + 7.0 * std::sin(angle * 1.3) + 2.5 * spread(blobs);
            const double r = 3.0 + 1.5 * (1.0 + std::sin(phase + blob));
            // Additive blending makes overlapping blobs brighter, and each blob fades to
            // transparent at its rim.
            canvas.Fill({EllipseContour(x, y, r, r)}, RadialGradient({x, y}, r, Rgb(0xF4FAFF, 0.5), Rgb(0xA8C8E0, 0.0)), BlendMode::kAdd);
        }
        // The blur softens the blob edges into one churning patch.
        canvas.Blur(0.8);
        pictures.push_back(canvas.ToPicture());
    }
    return pictures;
}

SpritePicture CarrierPainter::CaptureLight()
{
    Canvas canvas(12, 12);
    // A glow of radius 5.5 fades out towards the edge of the 12 by 12 picture. A solid core of
    // radius 1.8 is drawn over it.
    canvas.Fill({EllipseContour(6, 6, 5.5, 5.5)}, RadialGradient({6, 6}, 5.5, Rgb(0xFFF2C0), Rgb(0xFF9A20, 0.0)));
    canvas.Fill({EllipseContour(6, 6, 1.8, 1.8)}, Rgb(0xFFFFF0));
    return canvas.ToPicture();
}

SpritePicture CarrierPainter::DamageScar()
{
    Canvas canvas(28, 28);
    // A fixed seed gives the same scar outline on every run.
    std::minstd_rand shape(5);
    std::uniform_real_distribution<double> spread(0.7, 1.0);
    Contour burn;
    // Fourteen points round the centre at radii 8.4 to 12 make a ragged rather than round burn.
    for (int i = 0; i < 14; ++i) {
        const double a = 2.0 * kPi * i / 14.0;
        const double r = 12.0 * spread(shape);
        burn.push_back({14.0 + r * std::cos(a), 14.0 + r * std::sin(a)});
    }
    canvas.Fill({burn}, RadialGradient({14, 14}, 13, Rgb(0x0C0A08, 0.95), Rgb(0x2A2420, 0.0)));
    // A jagged crack polygon darkens the middle of the burn.
    canvas.Fill({{{9, 10}, {14, 13}, {19, 9}, {16, 15}, {20, 20}, {14, 16}, {8, 19}, {12, 14}}}, Rgb(0x050403));
    // An additive glowing spot, slightly right of centre.
    canvas.Fill({EllipseContour(15, 14, 2.2, 1.6)}, Rgb(0xC05018, 0.8), BlendMode::kAdd);
    return canvas.ToPicture();
}
