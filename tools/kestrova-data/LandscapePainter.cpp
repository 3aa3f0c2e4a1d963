// The menu flyover's landscape (height map, terrain colours, water, sky box) and the weather overlays.
#include "LandscapePainter.h"

#include "Noise.h"

#include <algorithm>
#include <cmath>

namespace LandscapePainter {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Clamps a 0..1 channel value and rounds it to a byte: 0.5 gives lround(127.5) = 128, and
// negatives become 0.
uint8_t Byte(double v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255.0)); }

// Writes one pixel in the picture's byte order: alpha first, then red, green and blue.
void Put(SpritePicture& picture, uint32_t x, uint32_t y, const Colour& c)
{
    uint8_t* p = picture.Pixel(x, y);
    p[0] = Byte(c.a);
    p[1] = Byte(c.r);
    p[2] = Byte(c.g);
    p[3] = Byte(c.b);
}

// Every byte starts at zero, four per pixel, so a new picture is fully transparent black until
// each pixel is written.
SpritePicture Blank(uint32_t w, uint32_t h)
{
    SpritePicture picture;
    picture.width = w;
    picture.height = h;
    picture.pixels.assign(size_t(w) * h * 4, 0);
    return picture;
}

} // namespace

// Every map built from `size` comes out the same, because the noise seed is fixed. The base field
// gets a +0.18 bias, so somewhat more of the map lies above zero than below.
std::vector<uint8_t> HeightMap(uint32_t size)
{
    const Noise noise(1701);
    std::vector<uint8_t> heights(size_t(size) * size);
    for (uint32_t y = 0; y < size; ++y) {
        for (uint32_t x = 0; x < size; ++x) {
            const double u = static_cast<double>(x) / size;
            const double v = static_cast<double>(y) / size;
            double h = noise.Fractal(u * 4.0, v * 4.0, 5, 0.5) * 1.1 + 0.18;
            // Ridges make mountains; the sea keeps a third of the map.
            const double ridge = 1.0 - std::fabs(noise.Fractal(u * 3.0 + 7.0, v * 3.0 + 3.0, 4, 0.5));
            // Only land (h > 0) gets the ridge boost, and the boost scales with h itself, so peaks
            // grow where the land is already high. For example, h = 0.5 with ridge 1 gives 0.5 +
            // 0.6 × 1 × 0.5 × 2 = 1.1, and with ridge 0.5 it gives 0.5375.
            h = h > 0.0 ? h + 0.6 * std::pow(ridge, 4.0) * h * 2.0 : h;
            // Negative heights become 0, which is the sea. The 0.9 scale then goes through Byte,
            // which clamps to 255: 1.1 × 0.9 = 0.99 stores 252, and 0.5375 stores 123.
            heights[size_t(y) * size + x] = Byte(std::max(0.0, h * 0.9));
        }
    }
    return heights;
}

SpritePicture HeightPicture(const std::vector<uint8_t>& heights, uint32_t size)
{
    SpritePicture picture = Blank(size, size);
    for (uint32_t y = 0; y < size; ++y) {
        for (uint32_t x = 0; x < size; ++x) {
            uint8_t* p = picture.Pixel(x, y);
            const uint8_t h = heights[size_t(y) * size + x];
            // Alpha is fully opaque, and the same height byte is copied into red, green and blue
            // to make the grey level.
            p[0] = 255;
            p[1] = p[2] = p[3] = h;
        }
    }
    return picture;
}

SpritePicture TerrainTexture(const std::vector<uint8_t>& heights, uint32_t heightSize, uint32_t size)
{
    const Noise noise(42);
    SpritePicture picture = Blank(size, size);
    // Samples the height map bilinearly at a 0..1 coordinate, clamping to the map. With heightSize
    // 256 and u = 0.5, fx = 127.5, which blends columns 127 and 128 equally. At the last column x1
    // is clamped to x0, so the edge repeats instead of reading past the row.
    auto height = [&](double u, double v) {
        const double fx = std::clamp(u * (heightSize - 1), 0.0, heightSize - 1.0);
        const double fy = std::clamp(v * (heightSize - 1), 0.0, heightSize - 1.0);
        const auto x0 = static_cast<uint32_t>(fx), y0 = static_cast<uint32_t>(fy);
        const uint32_t x1 = std::min(x0 + 1, heightSize - 1), y1 = std::min(y0 + 1, heightSize - 1);
        const double tx = fx - x0, ty = fy - y0;
        auto at = [&](uint32_t x, uint32_t y) { return heights[size_t(y) * heightSize + x] / 255.0; };
        return (at(x0, y0) * (1 - tx) + at(x1, y0) * tx) * (1 - ty) + (at(x0, y1) * (1 - tx) + at(x1, y1) * tx) * ty;
    };
    for (uint32_t y = 0; y < size; ++y) {
        for (uint32_t x = 0; x < size; ++x) {
            const double u = (x + 0.5) / size;
            const double v = (y + 0.5) / size;
            const double h = height(u, v);
            const double d = 1.0 / size;
            // Central differences one texel (d) either side, multiplied by size·0.5, which equals
            // dividing by 2d: the result is the height's gradient per unit of u and v.
            const double slopeX = (height(u + d, v) - height(u - d, v)) * size * 0.5;
            const double slopeY = (height(u, v + d) - height(u, v - d)) * size * 0.5;
            const double detail = noise.Fractal(u * 40.0, v * 40.0, 3, 0.5);
            Colour c;
            // The bands are in height / 255. Water needs h < 0.01, which height bytes 0 to 2 meet
            // (2/255 ≈ 0.0078) and byte 3 does not (≈ 0.0118). Inside the grass band, detail noise
            // pushes the grass-to-forest blend by up to ±0.6, which makes the patches.
            if (h < 0.01)
                c = Rgb(0x2A5A7A);
            else if (h < 0.05)
                c = Mix(Rgb(0xD8C890), Rgb(0xB8B070), h / 0.05);
            else if (h < 0.35)
                c = Mix(Rgb(0x5A8A3A), Rgb(0x2E5A24), std::clamp((h - 0.05) / 0.3 + detail * 0.6, 0.0, 1.0));
            else if (h < 0.6)
                c = Mix(Rgb(0x2E5A24), Rgb(0x7A6E60), (h - 0.35) / 0.25);
            else if (h < 0.75)
                c = Mix(Rgb(0x7A6E60), Rgb(0x9A9490), (h - 0.6) / 0.15);
            else
                c = Mix(Rgb(0xB0ACA8), Rgb(0xF4F6F8), std::clamp((h - 0.75) / 0.1, 0.0, 1.0));
            // The brightness is 1 - (slopeX + slopeY). Ground rising toward larger x and larger
            // row darkens, and falling ground brightens, clamped to 0.55..1.3. For example, a
            // slope sum of 0.2 gives 0.8. The detail noise then varies the result by about ±10%.
            const double light = std::clamp(1.0 - 2.0 * (slopeX + slopeY) * 0.5, 0.55, 1.3);
            c = Shade(c, light * (0.92 + 0.1 * detail));
            Put(picture, x, y, c);
        }
    }
    return picture;
}

SpritePicture SkyFace(uint32_t face, uint32_t size)
{
    const Noise noise(2024);
    SpritePicture picture = Blank(size, size);
    for (uint32_t y = 0; y < size; ++y) {
        for (uint32_t x = 0; x < size; ++x) {
            // Face coordinates a (left to right) and b (top to bottom), -1 to 1, to a direction from the eye.
            const double a = 2.0 * (x + 0.5) / size - 1.0;
            const double b = 2.0 * (y + 0.5) / size - 1.0;
            // At the front face's top row (b = -1) the direction is (a, 1, -1). The top face's
            // bottom row (b = 1) gives the same (a, 1, -1), so the two edges sample identical
            // directions and meet without a seam. The side faces pair up the same way through
            // their ±a terms.
            double dx = 0, dy = 0, dz = 0;
            switch (face) {
            // As the flyover's sky box lays its faces out (corner texture coordinates (0, 1), (1, 1), (1, 0),
            // (0, 0)), so neighbouring faces meet without a seam.
            case 0: dx = a, dy = -b, dz = -1; break;  // front, at z = -D
            case 1: dx = -1, dy = -b, dz = -a; break; // left, at x = -D
            case 2: dx = -a, dy = -b, dz = 1; break;  // back, at z = +D
            case 3: dx = 1, dy = -b, dz = a; break;   // right, at x = +D
            default: dx = a, dy = 1, dz = -b; break;  // top, at y = +D
            }
            const double length = std::sqrt(dx * dx + dy * dy + dz * dz);
            dx /= length, dy /= length, dz /= length;
            // After normalising, dy is the sine of the angle above the horizon. It is 0 across the
            // middle row of each side face and reaches 1 only at the top face's centre.
            const double elevation = dy;
            Colour c;
            if (elevation >= 0.0) {
                // The exponent 0.45 makes the deep blue come in quickly above the horizon: at
                // elevation 0.1 the blend is already about 0.35.
                c = Mix(Rgb(0xC8DCEC), Rgb(0x2E64B0), std::pow(elevation, 0.45));
                // Clouds on a dome: sampled where the ray meets a layer above the eye.
                const double t = 1.0 / std::max(elevation + 0.08, 0.08);
                const double cloud = noise.Fractal(dx * t * 0.8, dz * t * 0.8, 5, 0.55);
                // Cloud cover reaches its full strength only from elevation 1/6 upward and fades
                // to none at the horizon, so no clouds sit on the horizon line.
                const double cover = std::clamp((cloud - 0.05) * 3.0, 0.0, 1.0) * std::clamp(elevation * 6.0, 0.0, 1.0);
                const Colour cloudColour = Mix(Rgb(0xFFFFFF), Rgb(0xB8C4D4), std::clamp(0.5 - cloud, 0.0, 1.0));
                c = Mix(c, cloudColour, cover * 0.9);
            } else {
                // Below the horizon a haze darkens to its full depth at elevation -0.25.
                c = Mix(Rgb(0xA8BCCC), Rgb(0x4A5A6A), std::min(1.0, -elevation * 4.0));
            }
            c.a = 1.0;
            Put(picture, x, y, c);
        }
    }
    return picture;
}

SpritePicture Water(uint32_t size)
{
    const Noise noise(99);
    SpritePicture picture = Blank(size, size);
    // `u` and `v` run from 0 to `period` across the picture, and `period` is passed to Fractal.
    // The sparkle layer samples at twice the frequency, so it passes `period * 2`.
    const int32_t period = 8;
    for (uint32_t y = 0; y < size; ++y) {
        for (uint32_t x = 0; x < size; ++x) {
            const double u = static_cast<double>(x) / size * period;
            const double v = static_cast<double>(y) / size * period;
            const double waves = noise.Fractal(u, v, 4, 0.5, period);
            // Adding 0.1, clamping and cubing keeps only the brightest noise: 0.5 becomes 0.125,
            // so highlights stay sparse.
            const double sparkle = std::pow(std::clamp(noise.Fractal(u * 2.0 + 3.0, v * 2.0, 2, 0.5, period * 2) + 0.1, 0.0, 1.0), 3.0);
            Colour c = Mix(Rgb(0x14476E), Rgb(0x2F7BA8), 0.5 + waves * 0.8);
            c = Mix(c, Rgb(0xE8F4FF), sparkle * 0.8);
            c.a = 1.0;
            Put(picture, x, y, c);
        }
    }
    return picture;
}

SpritePicture Weather(uint32_t kind, uint32_t frame, uint32_t frames, uint32_t size)
{
    Canvas canvas(size, size);
    const Noise noise(kind == 0 ? 314 : 271);
    // Phase runs from 0 up to (frames - 1) / frames, so the last frame stops one step short of the
    // first.
    const double phase = static_cast<double>(frame) / frames;
    const int count = kind == 0 ? 140 : 110;
    for (int i = 0; i < count; ++i) {
        const double x0 = noise.Hash(i, 1) * size;
        const double y0 = noise.Hash(i, 2) * size;
        // Snow falls at one or two sheet heights per loop, chosen per flake. Rain all falls at
        // one. For example, with size 128 and phase 0.5, a fast flake has moved 128 pixels and its
        // y wraps back to where it began.
        const double speed = kind == 0 ? 1.0 : (noise.Hash(i, 5) < 0.5 ? 1.0 : 2.0);
        // Over one loop every drop falls a whole number of sheet heights, so the last frame leads into the first.
        const double y = std::fmod(y0 + phase * size * speed, static_cast<double>(size));
        const double x = kind == 0 ? std::fmod(x0 + phase * size * 0.0, static_cast<double>(size))
                                   : x0 + std::sin(2.0 * kPi * (phase + noise.Hash(i, 6))) * 3.0;
        // Each streak or flake is drawn nine times, shifted a whole sheet left, right, up and
        // down. A shape crossing one edge therefore reappears at the opposite edge, which keeps
        // the sheet seamless.
        for (int wrapX = -1; wrapX <= 1; ++wrapX) {
            for (int wrapY = -1; wrapY <= 1; ++wrapY) {
                const double px = x + wrapX * static_cast<double>(size);
                const double py = y + wrapY * static_cast<double>(size);
                if (kind == 0) {
                    const double length = 10.0 + 14.0 * noise.Hash(i, 3);
                    // The streak runs `length` downward (10 to 24 pixels from the hash term) and
                    // slants left by 0.18 of its length.
                    Shape s = StrokeShape({{px, py}, {px - length * 0.18, py + length}}, 1.1);
                    canvas.Fill(s, {1, 1, 1, 0.35 + 0.45 * noise.Hash(i, 4)});
                } else {
                    const double r = 1.0 + 1.8 * noise.Hash(i, 3);
                    canvas.Fill({EllipseContour(px, py, r, r)}, {1, 1, 1, 0.55 + 0.45 * noise.Hash(i, 4)});
                }
            }
        }
    }
    canvas.Blur(kind == 0 ? 0.6 : 0.9);
    // White everywhere the streaks are, black where they are not: the builder keeps the light unmultiplied for
    // the additive overlay.
    SpritePicture picture = canvas.ToPicture({0, 0, 0, 0});
    for (size_t i = 0; i < picture.pixels.size(); i += 4) {
        // Only pixels with alpha above zero have their colour set to full white. The alpha itself
        // stays as drawn and blurred.
        if (picture.pixels[i] != 0)
            picture.pixels[i + 1] = picture.pixels[i + 2] = picture.pixels[i + 3] = 255;
    }
    picture.pixels[1] = picture.pixels[2] = picture.pixels[3] = 0;
    return picture;
}

} // namespace LandscapePainter
