// Deterministic gradient noise for the generated textures.
#include "Noise.h"

#include <cmath>

namespace {

// Quintic easing 6t^5 - 15t^4 + 10t^3. It maps 0 to 0, 1 to 1 and 0.5 to 0.5, and its slope and
// curvature are flat at both ends, so neighbouring cells join without creases.
double Fade(double t) { return t * t * t * (t * (t * 6.0 - 15.0) + 10.0); }
double Lerp(double a, double b, double t) { return a + (b - a) * t; }
// Reduces a lattice index into [0, period), negatives included. C++ % keeps the sign, so Wrap(-1,
// 8) first gives -1 and then 7. A period of zero or less returns the index unchanged, which is how
// non-periodic noise is asked for.
int32_t Wrap(int32_t value, int32_t period)
{
    if (period <= 0)
        return value;
    const int32_t r = value % period;
    return r < 0 ? r + period : r;
}

} // namespace

uint32_t Noise::HashBits(int32_t x, int32_t y, int32_t z) const
{
    // The seed and then each coordinate are folded in one after another, each with its own odd
    // multiplier followed by a rotation. The closing xor-shift and multiply rounds then spread
    // every input across the whole word.
    uint32_t h = seed * 0x9E3779B1u;
    h ^= static_cast<uint32_t>(x) * 0x85EBCA77u;
    h = (h << 13) | (h >> 19);
    h ^= static_cast<uint32_t>(y) * 0xC2B2AE3Du;
    h = (h << 11) | (h >> 21);
    h ^= static_cast<uint32_t>(z) * 0x27D4EB2Fu;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    return h;
}

// Dividing the 32-bit hash by 2^32 gives a value in [0, 1). The third coordinate is fixed at 7, so
// these values come from a different lattice slice than the z = 0 slice that Sample hashes.
double Noise::Hash(int32_t x, int32_t y) const { return HashBits(x, y, 7) / 4294967296.0; }

double Noise::Gradient(int32_t x, int32_t y, int32_t z, double dx, double dy, double dz) const
{
    // Twelve edge directions of a cube, as in improved gradient noise.
    switch (HashBits(x, y, z) % 12) {
    case 0: return dx + dy;
    case 1: return -dx + dy;
    case 2: return dx - dy;
    case 3: return -dx - dy;
    case 4: return dx + dz;
    case 5: return -dx + dz;
    case 6: return dx - dz;
    case 7: return -dx - dz;
    case 8: return dy + dz;
    case 9: return -dy + dz;
    case 10: return dy - dz;
    default: return -dy - dz;
    }
}

// The result is 0 at every integer point: there the corner's offset is zero and the weights select
// that corner alone.
double Noise::Sample(double x, double y, int32_t period) const
{
    const double fx = std::floor(x);
    const double fy = std::floor(y);
    const auto x0 = static_cast<int32_t>(fx);
    const auto y0 = static_cast<int32_t>(fy);
    const double dx = x - fx;
    const double dy = y - fy;
    // Only the hashed corner indices are wrapped, not the offsets. With period 4, the point x =
    // 4.3 gets corners 0 and 1 and dx 0.3, exactly as x = 0.3 does.
    const int32_t ax = Wrap(x0, period), bx = Wrap(x0 + 1, period);
    const int32_t ay = Wrap(y0, period), by = Wrap(y0 + 1, period);
    const double u = Fade(dx);
    const double v = Fade(dy);
    const double n00 = Gradient(ax, ay, 0, dx, dy, 0.0);
    const double n10 = Gradient(bx, ay, 0, dx - 1.0, dy, 0.0);
    const double n01 = Gradient(ax, by, 0, dx, dy - 1.0, 0.0);
    const double n11 = Gradient(bx, by, 0, dx - 1.0, dy - 1.0, 0.0);
    // Blends along x with u first, then blends the two rows along y with v.
    return Lerp(Lerp(n00, n10, u), Lerp(n01, n11, u), v);
}

double Noise::Sample3(double x, double y, double z) const
{
    const double fx = std::floor(x), fy = std::floor(y), fz = std::floor(z);
    const auto x0 = static_cast<int32_t>(fx), y0 = static_cast<int32_t>(fy), z0 = static_cast<int32_t>(fz);
    const double dx = x - fx, dy = y - fy, dz = z - fz;
    const double u = Fade(dx), v = Fade(dy), w = Fade(dz);
    double corners[8];
    for (int i = 0; i < 8; ++i) {
        // Bit 0 of i picks the x corner, bit 1 the y corner and bit 2 the z corner. So corners
        // 0-1, 2-3, 4-5 and 6-7 are the pairs that differ only in x, which the blends below rely
        // on.
        const int ix = i & 1, iy = (i >> 1) & 1, iz = (i >> 2) & 1;
        corners[i] = Gradient(x0 + ix, y0 + iy, z0 + iz, dx - ix, dy - iy, dz - iz);
    }
    const double x00 = Lerp(corners[0], corners[1], u), x10 = Lerp(corners[2], corners[3], u);
    const double x01 = Lerp(corners[4], corners[5], u), x11 = Lerp(corners[6], corners[7], u);
    return Lerp(Lerp(x00, x10, v), Lerp(x01, x11, v), w);
}

double Noise::Fractal(double x, double y, int32_t octaves, double gain, int32_t period) const
{
    double sum = 0.0;
    double amplitude = 1.0;
    double total = 0.0;
    for (int32_t i = 0; i < octaves; ++i) {
        sum += amplitude * Sample(x, y, period);
        total += amplitude;
        amplitude *= gain;
        x *= 2.0;
        y *= 2.0;
        // The lattice period doubles together with the frequency, so every octave repeats over the
        // same span of the caller's coordinates. A period of 0 stays 0, and all octaves stay
        // non-periodic.
        period *= 2;
    }
    // Dividing by the summed amplitudes keeps the result in one sample's range. Three octaves at
    // gain 0.5 weigh 1 + 0.5 + 0.25, so the sum is divided by 1.75.
    return sum / total;
}

double Noise::Fractal3(double x, double y, double z, int32_t octaves, double gain) const
{
    double sum = 0.0;
    double amplitude = 1.0;
    double total = 0.0;
    for (int32_t i = 0; i < octaves; ++i) {
        sum += amplitude * Sample3(x, y, z);
        total += amplitude;
        amplitude *= gain;
        x *= 2.0;
        y *= 2.0;
        z *= 2.0;
    }
    return sum / total;
}
