// The music's own random generator: which song and which chunk come next.
#pragma once

#include "foundation/RandomNumber.h"

#include <chrono>
#include <cstdint>

// Music advances on the sound card's clock, not the game's steps, so its draws come at moments no seed can repeat.
// Drawing them from the shared generator would shift every later game draw by however many chunks happened to end
// in between; they come from this generator of the same form instead, so a seeded run plays the same game.
class MusicRandom {
public:
    MusicRandom() = delete;

    // In 0 .. n - 1 (0 when n is 0), as RandomNumber::IntegerBelow.
    static uint32_t IntegerBelow(uint32_t n)
    {
        state = state * RandomNumber::kMultiplier + RandomNumber::kIncrement;
        return static_cast<uint32_t>(static_cast<double>(n) * RandomNumber::FractionOf(state));
    }

    // A known sequence, for the tests.
    static void Seed(uint32_t seed) { state = seed; }

private:
    static inline uint32_t state =
        static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count());
};
