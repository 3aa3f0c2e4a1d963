// Deterministic gradient noise for the generated textures (terrain, sky, water, static), optionally periodic.
#pragma once

#include <cstdint>

class Noise {
public:
    explicit Noise(uint32_t seed) : seed(seed) {}

    // Smooth noise in about -1 to 1. With a period (> 0) the 2-D noise repeats every `period` units in x and y,
    // so a texture sampled over one period tiles without seams.
    [[nodiscard]] double Sample(double x, double y, int32_t period = 0) const;
    [[nodiscard]] double Sample3(double x, double y, double z) const;
    // Sum of octaves, each at twice the frequency and `gain` times the amplitude of the one before, in about -1 to 1.
    [[nodiscard]] double Fractal(double x, double y, int32_t octaves, double gain = 0.5, int32_t period = 0) const;
    [[nodiscard]] double Fractal3(double x, double y, double z, int32_t octaves, double gain = 0.5) const;
    // A repeatable pseudo-random number in [0, 1) for an integer pair (a cheap hash, no state).
    [[nodiscard]] double Hash(int32_t x, int32_t y) const;

private:
    [[nodiscard]] uint32_t HashBits(int32_t x, int32_t y, int32_t z) const;
    [[nodiscard]] double Gradient(int32_t x, int32_t y, int32_t z, double dx, double dy, double dz) const;
    uint32_t seed;
};
