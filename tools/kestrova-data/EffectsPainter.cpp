// Painting the effects' sprite art.
#include "EffectsPainter.h"

#include "Noise.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;

// Smoothstep between edge0 and edge1: 0 at or below edge0, 1 at or above edge1, with zero slope at
// both ends. An x halfway between the edges gives t 0.5 and a result of 0.5.
double Smooth(double edge0, double edge1, double x)
{
    const double t = std::clamp((x - edge0) / (edge1 - edge0), 0.0, 1.0);
    return t * t * (3.0 - 2.0 * t);
}

} // namespace

std::vector<SpritePicture> EffectsPainter::Blobs(const Blob& blob, uint32_t size, uint32_t frames)
{
    std::vector<SpritePicture> pictures;
    const Noise noise(blob.seed);
    const double half = size * 0.5;
    for (uint32_t frame = 0; frame < frames; ++frame) {
        Canvas canvas(size, size);
        // Each frame samples the 3D noise 0.7 further along z, so neighbouring frames are nearby
        // slices of one field and the outline shifts gradually. The same seed and frame always
        // give the same picture.
        const double z = frame * 0.7;
        canvas.FillAll([&](double x, double y) {
            // Pixel positions are mapped to -1..1 around the centre, so r is 1 at the middle of
            // each side and about 1.41 in the corners.
            const double dx = (x - half) / half;
            const double dy = (y - half) / half;
            const double r = std::sqrt(dx * dx + dy * dy);
            const double n = noise.Fractal3(dx * 2.5, dy * 2.5, z, 3);
            // With roughness 0 the edge sits at 0.78 at every angle: the body is opaque inside r
            // 0.429 (0.78 × 0.55) and clear beyond 0.78. Higher roughness lets the noise push the
            // edge by up to 0.22·n.
            const double edge = 0.78 + blob.roughness * 0.22 * n;
            const double body = 1.0 - Smooth(edge * 0.55, edge, r);
            // Shade grows toward the centre and with the noise, moving the colour from rim toward
            // core before clamping to 0..1.
            const double shade = std::clamp(0.55 + 0.45 * (1.0 - r) + 0.25 * n, 0.0, 1.0);
            Colour colour = Mix(blob.rim, blob.core, shade);
            // Alpha is the body mask times density, varied by the noise through the 0.8 + 0.2·n
            // factor.
            colour.a = std::clamp(body * blob.density * (0.8 + 0.2 * n), 0.0, 1.0);
            return colour;
        });
        pictures.push_back(canvas.ToPicture());
    }
    return pictures;
}

std::vector<SpritePicture> EffectsPainter::Flash(const Colour& colour, uint32_t size, uint32_t points, uint32_t frames)
{
    std::vector<SpritePicture> pictures;
    const double half = size * 0.5;
    for (uint32_t frame = 0; frame < frames; ++frame) {
        Canvas canvas(size, size);
        // |cos(points·a/2)| peaks `points` times around the circle, one ray every 2π/points.
        // Turning by π/points per frame moves the rays half a spacing, so even frames share frame
        // 0's ray angles and odd frames fall between them. With 8 points, frame 1 turns by 22.5°.
        const double twist = frame * kPi / points;
        canvas.FillAll([&](double x, double y) {
            const double dx = x - half;
            const double dy = y - half;
            const double r = std::sqrt(dx * dx + dy * dy) / half;
            const double a = std::atan2(dy, dx) + twist;
            // The sixth power narrows each peak into a thin ray.
            const double ray = std::pow(std::fabs(std::cos(a * points * 0.5)), 6.0);
            // Light falls to zero at r 1 and keeps 35% between rays. The 1.6 boost saturates it
            // near the centre.
            const double light = std::clamp((1.0 - r) * (0.35 + 0.65 * ray) * 1.6, 0.0, 1.0);
            const double core = 1.0 - Smooth(0.0, 0.35, r);
            Colour c = Mix(colour, Rgb(0xFFFFFF), core);
            // Taking the larger alpha keeps the core opaque where the rays are dim; at r 0 the
            // core term is 1.
            c.a = std::max(light, core);
            return c;
        });
        pictures.push_back(canvas.ToPicture());
    }
    return pictures;
}

SpritePicture EffectsPainter::Spark(uint32_t size)
{
    Canvas canvas(size, size);
    const double half = size * 0.5;
    canvas.FillAll([&](double x, double y) {
        const double dx = (x - half) / half;
        // Dividing dy by 0.3 of the half side makes alpha reach 0 at half the side across but only
        // 0.3 of that up and down, giving a flat horizontal streak.
        const double dy = (y - half) / (half * 0.3);
        const double r = std::sqrt(dx * dx + dy * dy);
        // Colour and alpha use different ranges: the colour settles by r 0.6, and alpha stays 1 up
        // to r 0.2 and reaches 0 at r 1.
        Colour c = Mix(Rgb(0xFFB030), Rgb(0xFFFFE0), 1.0 - Smooth(0.0, 0.6, r));
        c.a = 1.0 - Smooth(0.2, 1.0, r);
        return c;
    });
    return canvas.ToPicture();
}

std::vector<SpritePicture> EffectsPainter::Splash(uint32_t size, uint32_t frames)
{
    std::vector<SpritePicture> pictures;
    const double half = size * 0.5;
    for (uint32_t frame = 0; frame < frames; ++frame) {
        Canvas canvas(size, size);
        // spread runs from 0.35 on the first frame to 0.85 on the last. With one frame the max
        // keeps the divisor at 1, so spread stays 0.35. With 5 frames, frame 2 gives 0.35 +
        // 0.5·2/4 = 0.6.
        const double spread = 0.35 + 0.5 * frame / std::max(1u, frames - 1);
        // The foam centre shrinks as the ring widens: its radius is 0.45·(1 − 0.3·spread) of half,
        // about 0.40 on the first frame and 0.34 on the last.
        canvas.Fill({EllipseContour(half, half, half * 0.45 * (1.0 - 0.3 * spread), half * 0.45 * (1.0 - 0.3 * spread))},
            RadialGradient({half, half}, half * 0.45, Rgb(0xFFFFFF, 0.9), Rgb(0xA8D8F0, 0.3)));
        for (uint32_t drop = 0; drop < 10; ++drop) {
            // Ten drops are spaced evenly around the ring, each nudged by 0, 0.3 or 0.6 rad
            // through drop % 3. The term (drop·7) % 5 puts each drop at 0.8 to 1.0 of the spread
            // radius; drop 1 gets 0.9. Drop radius shrinks from 0.0795 to 0.0645 of half as spread
            // grows.
            const double a = 2.0 * kPi * drop / 10.0 + 0.3 * (drop % 3);
            const double r = half * spread * (0.8 + 0.2 * ((drop * 7) % 5) / 4.0);
            const double d = half * (0.09 - 0.03 * spread);
            canvas.Fill({EllipseContour(half + std::cos(a) * r, half + std::sin(a) * r, d, d)}, Rgb(0xE8F8FF, 0.95));
        }
        // Blurring after all the fills softens the foam and the drops together.
        canvas.Blur(0.8);
        pictures.push_back(canvas.ToPicture());
    }
    return pictures;
}

SpritePicture EffectsPainter::Glow(uint32_t size)
{
    Canvas canvas(size, size);
    const double half = size * 0.5;
    canvas.FillAll([&](double x, double y) {
        const double r = std::hypot(x - half, y - half) / half;
        Colour c = Rgb(0xFFFFFF);
        // Alpha falls with the square of the distance left to the rim: 0.25 at r 0.5, and 0 at r 1
        // and in the corners.
        c.a = std::pow(std::max(0.0, 1.0 - r), 2.0);
        return c;
    });
    return canvas.ToPicture();
}

std::vector<SpritePicture> EffectsPainter::Wreck(uint32_t kind, uint32_t size)
{
    std::vector<SpritePicture> pictures;
    const double half = size * 0.5;
    for (uint32_t frame = 0; frame < 4; ++frame) {
        Canvas canvas(size, size);
        // Piece coordinates in units are scaled to the half side, turned a quarter turn per frame
        // plus 0.3 rad per kind, and then moved to the centre. The four frames make one full turn.
        const Affine turn = Affine::Scale(half, half)
                                .Then(Affine::Rotate(frame * kPi / 2.0 + 0.3 * kind))
                                .Then(Affine::Translate(half, half));
        Shape piece;
        Colour light;
        Colour dark;
        if (kind == 0) {
            piece = {Contour {{-0.6, -0.45}, {0.5, -0.55}, {0.65, 0.1}, {0.35, 0.5}, {-0.55, 0.4}}};
            light = Rgb(0xA8B0BC);
            dark = Rgb(0x505860);
        } else if (kind == 1) {
            piece = {Contour {{-0.8, -0.15}, {0.7, -0.35}, {0.85, -0.1}, {0.2, 0.25}, {-0.75, 0.2}}};
            light = Rgb(0x8A97A8);
            dark = Rgb(0x3A4450);
        } else {
            piece = {Contour {{-0.5, -0.3}, {-0.1, -0.55}, {0.45, -0.35}, {0.55, 0.2}, {0.1, 0.5}, {-0.45, 0.3}}};
            light = Rgb(0x9C8A70);
            dark = Rgb(0x4A3E30);
        }
        const Shape placed = Transformed(piece, turn);
        // The gradient runs along the fixed canvas diagonal rather than through turn, so the light
        // end stays in the same corner while the piece rotates.
        canvas.Fill(placed, LinearGradient({0, 0}, {double(size), double(size)}, light, dark));
        if (kind == 0) {
            for (uint32_t rivet = 0; rivet < 4; ++rivet) {
                // Rivet positions go through the same transform so they turn with the plate; each
                // rivet's radius is 3% of the side.
                const Vec2 at = turn.Apply({-0.35 + 0.25 * rivet, -0.25 + 0.1 * rivet});
                canvas.Fill({EllipseContour(at.x, at.y, size * 0.03, size * 0.03)}, Rgb(0x30343A));
            }
        } else if (kind == 1) {
            const Vec2 a = turn.Apply({-0.6, 0.05});
            const Vec2 b = turn.Apply({0.6, -0.15});
            canvas.Fill(StrokeShape({a, b}, size * 0.05), Rgb(0xD04A2A));
        }
        // Outlining after the rivets or stripe rings them together with the piece.
        canvas.Outline(1.0, Rgb(0x181818, 0.9));
        pictures.push_back(canvas.ToPicture());
    }
    return pictures;
}

SpritePicture EffectsPainter::Canopy(uint32_t size)
{
    Canvas canvas(size, size);
    const double half = size * 0.5;
    const double radius = half * 0.8;
    for (uint32_t panel = 0; panel < 8; ++panel) {
        const double a0 = 2.0 * kPi * panel / 8.0;
        const double a1 = 2.0 * kPi * (panel + 1) / 8.0;
        // Each of the eight 45° panels is a fan from the centre through nine arc points (step 0 to
        // 8), so neighbouring panels share their boundary points. Even panels take the first
        // colour pair and odd panels the second.
        Contour wedge {{half, half}};
        for (int step = 0; step <= 8; ++step) {
            const double a = a0 + (a1 - a0) * step / 8.0;
            wedge.push_back({half + std::cos(a) * radius, half + std::sin(a) * radius});
        }
        canvas.Fill({wedge}, RadialGradient({half, half}, radius, Rgb(panel % 2 == 0 ? 0xF4F0E8 : 0xE05A28),
                                                 Rgb(panel % 2 == 0 ? 0xB8B2A8 : 0x8A3014)));
    }
    // The hub is filled after the panels so it covers the point where all the wedges meet.
    canvas.Fill({EllipseContour(half, half, radius * 0.12, radius * 0.12)}, Rgb(0x404040));
    canvas.DropShadow(0.0, 0.0, 2.0, 0.4);
    return canvas.ToPicture();
}

SpritePicture EffectsPainter::Cloud(uint32_t kind, uint32_t size)
{
    Canvas canvas(size, size);
    // The seed depends only on kind, so each kind always paints the same cloud.
    const Noise noise(101 + kind);
    const double half = size * 0.5;
    // Dividing dx by 0.55 and dy by 1.9 makes kind 1 narrow across and long up and down. Kind 2
    // reaches only 0.6 of the half side instead of 0.92.
    const double stretchX = kind == 1 ? 0.55 : 1.0;
    const double stretchY = kind == 1 ? 1.9 : 1.0;
    const double extent = kind == 2 ? 0.6 : 0.92;
    canvas.FillAll([&](double x, double y) {
        const double dx = (x - half) / (half * extent) / stretchX;
        const double dy = (y - half) / (half * extent) / stretchY;
        const double r = std::sqrt(dx * dx + dy * dy);
        const double n = noise.Fractal(dx * 2.2, dy * 2.2, 4);
        // Noise moves both ends of the fade band, so the outline is lumpy rather than round.
        const double body = 1.0 - Smooth(0.45 + 0.25 * n, 0.95 + 0.1 * n, r);
        // The −0.3·dy term shifts the mix upward in the top half, where dy is negative.
        Colour c = Mix(Rgb(0xC8D0DC), Rgb(0xFFFFFF), std::clamp(0.6 + 0.6 * n - 0.3 * dy, 0.0, 1.0));
        // Alpha is capped at 0.92 even in the densest part.
        c.a = std::clamp(body * 0.92, 0.0, 1.0);
        return c;
    });
    return canvas.ToPicture();
}
