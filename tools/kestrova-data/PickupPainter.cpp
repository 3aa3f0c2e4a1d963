// Painting the goody tokens, halos, power blasts and teleporter pads.
#include "PickupPainter.h"

#include "TextStamp.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;
// The face name and its font file are always handed to TextStamp as a pair.
constexpr const char* kBold = "DejaVu Sans:bold";
constexpr const char* kBoldFile = "DejaVuSans-Bold.ttf";

// Builds a star of 2 * points vertices that alternate between the outer and inner radius, pi /
// points apart. Angles run clockwise from straight up in y-down pixels, offset by turn. With
// points 4, the eight vertices lie 45 degrees apart.
Contour Star(double cx, double cy, double outer, double inner, int points, double turn)
{
    Contour star;
    for (int i = 0; i < points * 2; ++i) {
        const double r = (i % 2 == 0) ? outer : inner;
        const double a = turn + kPi * i / points;
        star.push_back({cx + r * std::sin(a), cy - r * std::cos(a)});
    }
    return star;
}

} // namespace

SpritePicture PickupPainter::Token(const Colour& colour, const std::string& glyph)
{
    Canvas canvas(kTokenSize, kTokenSize);
    const double c = kTokenSize / 2.0;
    // Fills cover the union of their contours: the rim is the whole token, the face is painted over it.
    canvas.Fill({EllipseContour(c, c, 14.5, 14.5)}, LinearGradient({4, 4}, {28, 28}, Mix(colour, Rgb(0xFFFFFF), 0.5),
        Shade(colour, 0.45)));
    // The face sits 2.5 pixels inside the rim. Its radial gradient is centred up and to the left
    // of the middle, so the token reads as lit from the top left.
    canvas.Fill({EllipseContour(c, c, 12.0, 12.0)},
        RadialGradient({c - 4, c - 5}, 16, Mix(colour, Rgb(0xFFFFFF), 0.3), Shade(colour, 0.75)));
    // A flat ellipse above the centre at a quarter opacity makes the glint.
    canvas.Fill({EllipseContour(c, c - 6, 8.0, 3.5)}, Rgb(0xFFFFFF), BlendMode::kNormal, 0.25);
    // Longer glyphs get smaller type: "III" is set at 11, "II" or "+1" at 13, and a single
    // character at 17. The size counts bytes, so a multi-byte character counts as more than one.
    const double size = glyph.size() > 2 ? 11.0 : (glyph.size() > 1 ? 13.0 : 17.0);
    const double cap = TextStamp::CapHeight(kBold, kBoldFile, size);
    // The dark copy is drawn first, one pixel right and down, so the white copy on top seems to
    // cast it as a shadow. Both copies are lowered by half the cap height so capitals sit about
    // the centre.
    TextStamp::Draw(canvas, glyph, kBold, kBoldFile, size, c + 1, c + cap / 2 + 1, Rgb(0x000000, 0.55));
    TextStamp::Draw(canvas, glyph, kBold, kBoldFile, size, c, c + cap / 2, Rgb(0xFFFFFF));
    // The drop shadow comes last so it is cast by the whole token, glyph included.
    canvas.DropShadow(1.0, 1.0, 1.5, 0.45);
    return canvas.ToPicture();
}

SpritePicture PickupPainter::Cog()
{
    Canvas canvas(kTokenSize, kTokenSize);
    const double c = kTokenSize / 2.0;
    Contour teeth;
    for (int i = 0; i < 40; ++i) {
        const double a = 2 * kPi * i / 40.0;
        // The i / 2 keeps the radius the same for two vertices in a row. The 40 vertices, 9
        // degrees apart, therefore form ten teeth of two outer points followed by two inner ones.
        const double r = (i / 2) % 2 == 0 ? 14.5 : 11.5;
        teeth.push_back({c + r * std::sin(a), c - r * std::cos(a)});
    }
    canvas.Fill({teeth},
        RadialGradient({c - 4, c - 4}, 18, Rgb(0xF0C080), Rgb(0x7A4A1C)));
    canvas.Fill({EllipseContour(c, c, 4.5, 4.5)}, RadialGradient({c, c}, 4.5, Rgb(0xFFFFFF), Rgb(0x40E0FF)));
    canvas.Glow(2.0, Rgb(0x60E8FF), 0.35);
    canvas.DropShadow(1.0, 1.0, 1.5, 0.45);
    return canvas.ToPicture();
}

SpritePicture PickupPainter::Halo(uint32_t size)
{
    Canvas canvas(size, size);
    const double c = size / 2.0;
    canvas.FillAll([c](double x, double y) {
        // r is the distance from the centre as a fraction of the half-width: 1 at the edge
        // midpoints and about 1.41 in the corners.
        const double r = std::hypot(x - c, y - c) / c;
        // A Gaussian band peaking at r = 0.78 with width 0.12. At r = 0.9 the alpha is exp(-1),
        // about 0.37, and near the centre it is close to 0.
        const double band = std::exp(-std::pow((r - 0.78) / 0.12, 2.0));
        return Colour {1.0, 1.0, 1.0, std::clamp(band, 0.0, 1.0)};
    });
    return canvas.ToPicture();
}

SpritePicture PickupPainter::ShockRing(uint32_t size)
{
    Canvas canvas(size, size);
    const double c = size / 2.0;
    canvas.FillAll([c](double x, double y) {
        const double r = std::hypot(x - c, y - c) / c;
        // A narrower band at 0.85, plus a faint fill that falls from 0.25 at the centre to 0 at r
        // = 1. Where the two overlap near the ring, the clamp caps the alpha at 1.
        const double ring = std::exp(-std::pow((r - 0.85) / 0.07, 2.0)) + 0.25 * std::clamp(1.0 - r, 0.0, 1.0);
        return Colour {1.0, 0.85, 0.6, std::clamp(ring, 0.0, 1.0)};
    });
    return canvas.ToPicture();
}

SpritePicture PickupPainter::EnergyOrb(uint32_t size)
{
    Canvas canvas(size, size);
    const double c = size / 2.0;
    canvas.FillAll([c](double x, double y) {
        const double r = std::hypot(x - c, y - c) / c;
        // The body is 1 at the centre and 0 from the edge outward. The 0.6 power keeps it bright
        // over most of the disc before it falls off.
        const double body = std::pow(std::clamp(1.0 - r, 0.0, 1.0), 0.6);
        // The angle term makes six arms, and the 10 * r term twists them so each arm curls as it
        // moves outward; the alpha follows the body, so the corners stay transparent.
        const double swirl = 0.5 + 0.5 * std::sin(6.0 * std::atan2(y - c, x - c) + 10.0 * r);
        return Colour {0.55 + 0.45 * body, 0.5 + 0.3 * swirl * body, 1.0, body};
    });
    return canvas.ToPicture();
}

SpritePicture PickupPainter::Sparkle(uint32_t size)
{
    Canvas canvas(size, size);
    const double c = size / 2.0;
    const Colour violet = Rgb(0xB080FF);
    canvas.Fill({Star(c, c, c * 0.9, c * 0.18, 4, 0.0)}, RadialGradient({c, c}, c * 0.9, Rgb(0xFFFFFF), violet));
    // The smaller star is turned by 45 degrees so its points fall between those of the larger one.
    canvas.Fill({Star(c, c, c * 0.45, c * 0.12, 4, kPi / 4.0)}, Mix(violet, Rgb(0xFFFFFF), 0.6));
    canvas.Glow(c * 0.15, violet, 0.6);
    return canvas.ToPicture();
}

SpritePicture PickupPainter::Pad(const Colour& colour, uint32_t marks)
{
    Canvas canvas(64, 64);
    canvas.Fill({EllipseContour(32, 32, 30, 30)},
        LinearGradient({10, 6}, {54, 58}, Mix(colour, Rgb(0xFFFFFF), 0.35), Shade(colour, 0.6)));
    // The dark core covers all of the radius-30 disc except a 5-pixel rim.
    canvas.Fill({EllipseContour(32, 32, 25, 25)}, RadialGradient({32, 32}, 25, Rgb(0x0A0C18), Shade(colour, 0.3)));
    // With marks 0 the loop never runs, so the division by marks is never reached.
    for (uint32_t mark = 0; mark < marks; ++mark) {
        const double a = 2 * kPi * mark / marks;
        // Each rune sits 20 pixels from the centre and is turned by its own angle, so every rune
        // points outward.
        canvas.Fill({Star(32 + 20 * std::sin(a), 32 - 20 * std::cos(a), 3.2, 1.4, 4, a)}, colour);
    }
    canvas.Fill({EllipseContour(32, 32, 9, 9)}, RadialGradient({32, 32}, 9, Mix(colour, Rgb(0xFFFFFF), 0.7), Shade(colour, 0.2)));
    canvas.Glow(2.5, colour, 0.4);
    return canvas.ToPicture();
}

SpritePicture PickupPainter::Swirl()
{
    Canvas canvas(56, 56);
    for (int arm = 0; arm < 3; ++arm) {
        std::vector<Vec2> points;
        for (int step = 0; step <= 24; ++step) {
            const double t = step / 24.0;
            // The three arms start 120 degrees apart. Each sweeps 2.6 radians while its radius
            // grows from 6 to 24, staying inside the 28-pixel half-width.
            const double a = 2 * kPi * arm / 3 + t * 2.6;
            const double r = 6 + 18 * t;
            points.push_back({28 + r * std::sin(a), 28 - r * std::cos(a)});
        }
        canvas.Fill(StrokeShape(points, 2.6), Rgb(0xFFFFFF), BlendMode::kNormal, 0.8);
    }
    canvas.Blur(0.8);
    return canvas.ToPicture();
}

SpritePicture PickupPainter::Recharge()
{
    Canvas canvas(64, 64);
    canvas.Fill({EllipseContour(32, 32, 24, 24)}, Rgb(0xE03020), BlendMode::kNormal, 0.8);
    // Erasing the inner disc of radius 20 leaves a red ring 4 pixels wide.
    canvas.Fill({EllipseContour(32, 32, 20, 20)}, Rgb(0, 1.0), BlendMode::kErase);
    for (int gap = 0; gap < 4; ++gap) {
        // Four round gaps at 45, 135, 225 and 315 degrees, centred on the ring's middle radius of
        // 22, cut the ring into four arcs.
        const double a = kPi / 4 + gap * kPi / 2;
        canvas.Fill({EllipseContour(32 + 22 * std::sin(a), 32 - 22 * std::cos(a), 3.5, 3.5)}, Rgb(0, 1.0), BlendMode::kErase);
    }
    canvas.Glow(1.5, Rgb(0xFF4020), 0.5);
    return canvas.ToPicture();
}
