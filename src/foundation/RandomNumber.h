// The one shared random generator: a 32-bit linear congruential generator with a count of its steps.
#pragma once

#include <cstdint>

// Owns the generator state of the whole run; main thread only. Every draw takes exactly one step and turns the
// new state into a value in one of the fixed forms below, so a run's sequence depends only on the seed and on the
// order of the draws. Never write two draws in one expression: C++ leaves their order unspecified (a lint test
// over the source tree enforces this).
class RandomNumber {
public:
    RandomNumber() = delete;

    static constexpr uint32_t kMultiplier = 1664525;
    static constexpr uint32_t kIncrement = 32767;
    // A hair above 2^-32, so even the state 4294967295 gives a fraction below 1.
    static constexpr double kFractionScale = 2.3283064365387e-10;
    static constexpr double kFullTurn = 6.283185307179586;

    // One step; the new state.
    static uint32_t Crank()
    {
        currentSeed = currentSeed * kMultiplier + kIncrement;
        ++numberCranks;
        return currentSeed;
    }

    // The forms a state takes. Public so that code which already holds a state computes the same values.
    static double FractionOf(uint32_t state) { return static_cast<double>(state) * kFractionScale; }
    static bool CoinOf(uint32_t state) { return ((state >> 16) & 1) != 0; }

    // In [0, 1).
    static double Fraction() { return FractionOf(Crank()); }
    // In [low, high): low + (high - low) x fraction.
    static double Range(double low, double high) { return low + (high - low) * Fraction(); }
    // In [-width / 2, width / 2): width x fraction less half the width.
    static double CentredRange(double width) { return width * Fraction() - width * 0.5; }
    // Radians in [0, 2 pi).
    static double Angle() { return kFullTurn * Fraction(); }
    // In 0 .. n - 1 (0 when n is 0): n x fraction truncated; the fraction stays below 1, so n is never reached.
    static uint32_t IntegerBelow(uint32_t n) { return static_cast<uint32_t>(static_cast<double>(n) * Fraction()); }
    // Bit 16 of the new state.
    static bool CoinFlip() { return CoinOf(Crank()); }

    static void Seed(uint32_t state)
    {
        currentSeed = state;
        numberCranks = 0;
    }
    // Start-up seeding: 1024 x the clock's game time in seconds, truncated; 0 below 0 or for NaN, 4294967295 at or
    // above 2^32.
    static void SeedFromGameTime(double gameTime);

    static inline uint32_t currentSeed = 0;
    // Steps since the last seeding; wraps at 2^32. Nothing reads it except to add to it and the tests.
    static inline uint32_t numberCranks = 0;
};
