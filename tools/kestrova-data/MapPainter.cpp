// The art of the generated maps: seamless ground textures, tiles, top-down decorations and the map pictures.
#include "MapPainter.h"

#include "Noise.h"

#include <algorithm>
#include <cmath>

namespace MapPainter {

namespace {

// Paints the map art procedurally: ground textures colour every pixel of a square canvas from
// layered noise, tiles and decorations are built from filled rectangles, polygons, strokes and
// gradients, and the map picture samples a caller's colour function. Each painter makes its own
// Canvas and ends by turning it into a SpritePicture, so calls share no state. Noise seeds come
// only from constants and the ground or tile kind, so each kind has its own pattern.
constexpr double kPi = 3.14159265358979323846;

// Noise over the texture that repeats every `period` noise units across `size` pixels.
double Seamless(const Noise& noise, double x, double y, uint32_t size, int32_t period, int32_t octaves)
{
    // Scales the pixel position to 0..period noise units and passes the same period to Fractal;
    // for example, size 256, period 4 and x 128 give 2.0.
    return noise.Fractal(x / size * period, y / size * period, octaves, 0.5, period);
}

Colour Opaque(Colour colour)
{
    // Works on a copy, so ground and map pixels are fully covering whatever alpha the mixed
    // colours carry.
    colour.a = 1.0;
    return colour;
}

// A soft round blob of foliage: darker rim, lit crown towards the north-west.
void Crown(Canvas& canvas, double cx, double cy, double radius, uint32_t dark, uint32_t light)
{
    // The highlight sits 0.35 radius up and left, and the gradient reaches 1.3 radii; for radius
    // 19 at (24, 24), that is (17.35, 17.35) with a reach of 24.7.
    canvas.Fill({EllipseContour(cx, cy, radius, radius)},
                RadialGradient({cx - radius * 0.35, cy - radius * 0.35}, radius * 1.3, Rgb(light), Rgb(dark)));
}

SpritePicture Finish(Canvas& canvas)
{
    return canvas.ToPicture();
}

} // namespace

Colour GroundColour(Ground ground)
{
    // Count and any other value fall to black.
    switch (ground) {
    case Ground::Grass:
        return Rgb(0x5E8C3A);
    case Ground::Sand:
        return Rgb(0xD8C38A);
    case Ground::Rock:
        return Rgb(0x7D766C);
    case Ground::Water:
        return Rgb(0x245C88);
    case Ground::Snow:
        return Rgb(0xE8EEF4);
    default:
        return Rgb(0);
    }
}

SpritePicture GroundTexture(Ground ground, uint32_t size)
{
    Canvas canvas(size, size);
    // Each kind gets its own seed; for example, Sand gives 501.
    const Noise noise(500 + static_cast<uint32_t>(ground));
    canvas.FillAll([&](double x, double y) {
        const double broad = Seamless(noise, x, y, size, 4, 4);
        // The offset samples another part of the noise field, so the fine grain is not aligned
        // with the broad pattern.
        const double fine = Seamless(noise, x + 17.0, y + 5.0, size, 16, 2);
        switch (ground) {
        case Ground::Grass: {
            Colour c = Mix(Rgb(0x3F6B28), Rgb(0x7FAE4C), 0.5 + broad * 0.7);
            return Opaque(Mix(c, Rgb(0x9CC460), std::clamp(fine * 0.8, 0.0, 0.35)));
        }
        case Ground::Sand: {
            // Twelve whole sine cycles down the tile make the ripple match at the top and bottom
            // edges; at y 0 and y size with broad 0, the ripple is 0.5.
            const double ripple = 0.5 + 0.5 * std::sin((y / size * 12.0 + broad * 1.5) * 2.0 * kPi);
            Colour c = Mix(Rgb(0xC9AE72), Rgb(0xE9D7A0), 0.45 + broad * 0.5 + ripple * 0.15);
            return Opaque(Mix(c, Rgb(0xB29560), std::clamp(-fine, 0.0, 0.4)));
        }
        case Ground::Rock: {
            // 1 - |n| peaks where the noise crosses zero, and the eighth power narrows it to
            // lines; |n| 0.1 gives about 0.43 and |n| 0.3 about 0.06.
            const double cracks = std::pow(1.0 - std::fabs(Seamless(noise, x + 3.0, y + 9.0, size, 8, 3)), 8.0);
            Colour c = Mix(Rgb(0x5C564E), Rgb(0x9A938A), 0.5 + broad * 0.6 + fine * 0.2);
            return Opaque(Mix(c, Rgb(0x3A3630), cracks * 0.7));
        }
        case Ground::Water: {
            const double swell = Seamless(noise, x, y, size, 8, 3);
            // Only noise above -0.15 glints, and cubing keeps most of it faint; noise 0.35 gives
            // 0.125, mixed at 0.075 toward the pale colour.
            const double glint = std::pow(std::clamp(Seamless(noise, x + 40.0, y, size, 16, 2) + 0.15, 0.0, 1.0), 3.0);
            Colour c = Mix(Rgb(0x17456C), Rgb(0x2E78A6), 0.5 + swell * 0.8);
            return Opaque(Mix(c, Rgb(0xDDEFFF), glint * 0.6));
        }
        // Snow and every other value.
        default: {
            Colour c = Mix(Rgb(0xCCD6E2), Rgb(0xF6F9FC), 0.55 + broad * 0.5);
            return Opaque(Mix(c, Rgb(0xB4C2D4), std::clamp(-fine * 0.9, 0.0, 0.4)));
        }
        }
    });
    return Finish(canvas);
}

SpritePicture TileImage(Tile tile, uint32_t size)
{
    Canvas canvas(size, size);
    // Held as double so that fractions of the size stay unrounded.
    const double s = size;
    const Colour asphalt = Rgb(0x46474A);
    const Colour edge = Rgb(0x2E2F31);
    const Colour paint = Rgb(0xF2F0E6);
    auto roadAcross = [&] {
        // The edge band is filled first and the asphalt over it, leaving 0.03 s dark kerbs on each
        // side.
        canvas.Fill({RectContour(0, s * 0.28, s, s * 0.72)}, edge);
        canvas.Fill({RectContour(0, s * 0.31, s, s * 0.69)}, asphalt);
        // Two dashes of 0.25 s start at 0.06 s and 0.56 s, and the last ends at 0.81 s; the 0.19 s
        // left plus the next tile's 0.06 s keeps the 0.25 s gap across tile joins.
        for (double x = s * 0.06; x < s; x += s * 0.5)
            canvas.Fill({RectContour(x, s * 0.485, x + s * 0.25, s * 0.515)}, paint, BlendMode::kNormal, 0.8);
    };
    auto roadDown = [&] {
        canvas.Fill({RectContour(s * 0.28, 0, s * 0.72, s)}, edge);
        canvas.Fill({RectContour(s * 0.31, 0, s * 0.69, s)}, asphalt);
        for (double y = s * 0.06; y < s; y += s * 0.5)
            canvas.Fill({RectContour(s * 0.485, y, s * 0.515, y + s * 0.25)}, paint, BlendMode::kNormal, 0.8);
    };
    switch (tile) {
    case Tile::RoadAcross:
        roadAcross();
        break;
    case Tile::RoadDown:
        roadDown();
        break;
    case Tile::RoadCrossing:
        // Both arms go in one Fill per layer, so the asphalt covers the kerbs where the arms meet.
        canvas.Fill({RectContour(0, s * 0.28, s, s * 0.72), RectContour(s * 0.28, 0, s * 0.72, s)}, edge);
        canvas.Fill({RectContour(0, s * 0.31, s, s * 0.69), RectContour(s * 0.31, 0, s * 0.69, s)}, asphalt);
        break;
    case Tile::Runway:
    case Tile::RunwayEnd:
        canvas.Clear(Rgb(0x55575A));
        // Side stripes 0.06 s deep along the top and bottom mark a runway running left to right.
        canvas.Fill({RectContour(0, 0, s, s * 0.06), RectContour(0, s * 0.94, s, s)}, paint, BlendMode::kNormal, 0.9);
        if (tile == Tile::Runway) {
            canvas.Fill({RectContour(s * 0.15, s * 0.47, s * 0.6, s * 0.53)}, paint);
        } else {
            // Six threshold bars from 0.14 s down, 0.13 s apart and 0.07 s deep, so the last ends
            // at 0.86 s.
            for (int bar = 0; bar < 6; ++bar) {
                const double y = s * (0.14 + bar * 0.13);
                canvas.Fill({RectContour(s * 0.1, y, s * 0.55, y + s * 0.07)}, paint);
            }
        }
        break;
    case Tile::Apron: {
        const Noise noise(77);
        canvas.FillAll([&](double x, double y) {
            // Sixteen pixels make one noise unit, and the period of s / 16 units makes the pattern
            // repeat each tile; for s 64, the coordinates run 0..4 with period 4.
            return Opaque(Mix(Rgb(0x6A6B6C), Rgb(0x7E7F80), 0.5 + 0.5 * noise.Fractal(x / 16, y / 16, 3, 0.5, int32_t(s / 16))));
        });
        // A 1.5-pixel dark line along the top and left edges draws the slab grid once the tiles
        // are joined.
        canvas.Fill({RectContour(0, 0, s, 1.5), RectContour(0, 0, 1.5, s)}, Rgb(0x505152));
        break;
    }
    default: {
        // Surf on a water cell beside the shore: a soft, wavy band of foam near the land side and nothing else, so
        // the cell's square edges never show over the water.
        const Noise noise(91 + static_cast<uint32_t>(tile));
        canvas.FillAll([&](double x, double y) {
            double along = 0.0;
            double across = 0.0;
            // across is 0 at the land side and 1 at the far side; CoastSouth comes through the
            // default.
            switch (tile) {
            case Tile::CoastWest:
                across = x / s;
                along = y / s;
                break;
            case Tile::CoastEast:
                across = 1.0 - x / s;
                along = y / s;
                break;
            case Tile::CoastNorth:
                across = y / s;
                along = x / s;
                break;
            default:
                across = 1.0 - y / s;
                along = x / s;
                break;
            }
            // The wave depends only on the position along the shore, with period 4 over four units
            // per tile, so the band wobbles without tearing at tile joins.
            const double wave = 0.08 * noise.Fractal(along * 4.0, 0.5, 2, 0.5, 4);
            // Gaussian band around across 0.22 plus wave, width 0.09: one width away gives e^-1 ≈
            // 0.37, and three widths give about 0.0001, so the far side stays clear.
            const double foam = std::exp(-std::pow((across - 0.22 - wave) / 0.09, 2.0));
            const double spray = std::clamp(noise.Fractal(along * 16.0, across * 8.0, 2, 0.5, 16) + 0.2, 0.0, 1.0);
            Colour c = Rgb(0xF2F8FF);
            // The colour is fixed and only alpha varies, up to 0.7 where spray is 1.
            c.a = std::clamp(foam * (0.3 + 0.4 * spray), 0.0, 1.0);
            return c;
        });
        break;
    }
    }
    return Finish(canvas);
}

std::vector<SpritePicture> DecorationFrames(Decoration decoration)
{
    std::vector<SpritePicture> frames;
    switch (decoration) {
    case Decoration::Tree: {
        Canvas canvas(48, 48);
        // The smaller, lighter crown is drawn second, up and left, so it sits on top as the lit
        // side.
        Crown(canvas, 24, 24, 19, 0x244A18, 0x6FA040);
        Crown(canvas, 19, 20, 9, 0x3C6A24, 0x8CC05A);
        frames.push_back(Finish(canvas));
        break;
    }
    case Decoration::Pine:
    case Decoration::SnowPine: {
        Canvas canvas(40, 40);
        const bool snow = decoration == Decoration::SnowPine;
        // Three 16-point stars of radius 17, 12 and 7 are drawn largest first, with alternate
        // points at 72%, each turned 0.3 rad more.
        for (int ring = 0; ring < 3; ++ring) {
            const double r = 17.0 - ring * 5.0;
            Contour star;
            for (int point = 0; point < 16; ++point) {
                const double angle = point * kPi / 8.0 + ring * 0.3;
                const double reach = point % 2 == 0 ? r : r * 0.72;
                star.push_back({20 + reach * std::cos(angle), 20 + reach * std::sin(angle)});
            }
            canvas.Fill({star}, RadialGradient({15, 15}, r * 1.4, Rgb(snow ? 0xF0F6FA : 0x3E7A3A), Rgb(snow ? 0x6F8F88 : 0x163A1C)));
        }
        frames.push_back(Finish(canvas));
        break;
    }
    case Decoration::Palm: {
        Canvas canvas(48, 48);
        for (int leaf = 0; leaf < 7; ++leaf) {
            const double angle = leaf * 2.0 * kPi / 7.0;
            const Vec2 tip {24 + 21 * std::cos(angle), 24 + 21 * std::sin(angle)};
            // Each leaf bends through a point 12 out at angle + 0.2 on its way to the tip at 21,
            // stroked 5 wide.
            canvas.Fill(StrokeShape({{24, 24}, {24 + 12 * std::cos(angle + 0.2), 24 + 12 * std::sin(angle + 0.2)}, tip}, 5.0),
                        LinearGradient({24, 24}, tip, Rgb(0x6E9A36), Rgb(0x2F5A1E)));
        }
        canvas.Fill({EllipseContour(24, 24, 4, 4)}, Rgb(0x6A4A2A));
        frames.push_back(Finish(canvas));
        break;
    }
    case Decoration::House: {
        Canvas canvas(48, 48);
        canvas.Fill({RectContour(6, 10, 42, 38)}, Rgb(0x5A2A1E));
        // The upper half is the lit roof slope and the lower the shaded one, split at y 24 by the
        // ridge strip.
        canvas.Fill({Contour {{6, 10}, {42, 10}, {42, 24}, {6, 24}}}, Rgb(0xB0533A));
        canvas.Fill({Contour {{6, 24}, {42, 24}, {42, 38}, {6, 38}}}, Rgb(0x80392A));
        canvas.Fill({RectContour(6, 23, 42, 25)}, Rgb(0x4A2218));
        canvas.Fill({RectContour(30, 13, 35, 19)}, Rgb(0x6E6A66));
        frames.push_back(Finish(canvas));
        break;
    }
    case Decoration::Rock: {
        Canvas canvas(36, 36);
        Contour stone {{6, 20}, {10, 9}, {21, 5}, {31, 11}, {32, 24}, {22, 31}, {10, 29}};
        canvas.Fill({stone}, RadialGradient({12, 10}, 30, Rgb(0xB5ADA2), Rgb(0x4E4840)));
        canvas.Fill(StrokeShape({{12, 12}, {19, 17}, {24, 15}}, 1.2), Rgb(0x3A352E), BlendMode::kAtop, 0.7);
        frames.push_back(Finish(canvas));
        break;
    }
    case Decoration::Hangar: {
        Canvas canvas(96, 64);
        canvas.Fill({RoundedRectContour(4, 6, 92, 58, 4)}, LinearGradient({0, 6}, {0, 58}, Rgb(0xA9B0B4), Rgb(0x5C6367)));
        // Ten ribs at x 10, 18, … 82.
        for (double x = 10; x < 90; x += 8)
            canvas.Fill({RectContour(x, 6, x + 1.5, 58)}, Rgb(0x4A5054), BlendMode::kNormal, 0.5);
        canvas.Fill({RectContour(4, 52, 92, 58)}, Rgb(0x33383B));
        frames.push_back(Finish(canvas));
        break;
    }
    case Decoration::Flag:
        for (int frame = 0; frame < 4; ++frame) {
            Canvas canvas(32, 32);
            canvas.Fill({EllipseContour(6, 26, 3, 3)}, Rgb(0x3A3A3A));
            Contour cloth;
            // Nine points per edge; the wave amplitude grows with step / 8, so the cloth is still
            // at the pole, and the bottom edge runs back to close the contour.
            for (int step = 0; step <= 8; ++step) {
                const double x = 6 + step * 2.8;
                // Each frame shifts the phase by π/2, so four frames make one full cycle.
                cloth.push_back({x, 8 + 2.5 * std::sin(step * 0.9 + frame * kPi / 2.0) * step / 8.0});
            }
            for (int step = 8; step >= 0; --step) {
                const double x = 6 + step * 2.8;
                cloth.push_back({x, 20 + 2.5 * std::sin(step * 0.9 + frame * kPi / 2.0) * step / 8.0});
            }
            canvas.Fill({cloth}, Rgb(0xC8282A));
            canvas.Fill(StrokeShape({{6, 6}, {6, 26}}, 2.0), Rgb(0xD0D0D0));
            frames.push_back(Finish(canvas));
        }
        break;
    case Decoration::Beacon:
        for (int frame = 0; frame < 4; ++frame) {
            Canvas canvas(24, 24);
            // Bright, dim, dark, dim, so the loop pulses without a jump.
            const double light = frame == 0 ? 1.0 : frame == 1 ? 0.55 : frame == 2 ? 0.2 : 0.55;
            canvas.Fill({EllipseContour(12, 12, 11, 11)}, RadialGradient({12, 12}, 11, Rgb(0xFFD040, light), Rgb(0xFF8000, 0.0)));
            canvas.Fill({EllipseContour(12, 12, 4, 4)}, Mix(Rgb(0x602010), Rgb(0xFFF0A0), light));
            frames.push_back(Finish(canvas));
        }
        break;
    // Bunker and any other value.
    default: {
        Canvas canvas(48, 48);
        canvas.Fill({EllipseContour(24, 24, 20, 20)}, RadialGradient({18, 18}, 28, Rgb(0x8A8C7C), Rgb(0x3E4036)));
        canvas.Fill({RectContour(12, 22, 36, 26)}, Rgb(0x1A1A16));
        frames.push_back(Finish(canvas));
        break;
    }
    }
    return frames;
}

SpritePicture MapPicture(uint32_t width, uint32_t height, const std::function<Colour(double u, double v)>& ground)
{
    Canvas canvas(width, height);
    // Passes fractions of the size; for width 200, x 50 gives u 0.25.
    canvas.FillAll([&](double x, double y) { return Opaque(ground(x / width, y / height)); });
    return canvas.ToPicture();
}

} // namespace MapPainter
