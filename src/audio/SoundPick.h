// The pick that keeps a sound from coming back too soon, shared by the sound library and the effect play lists.
#pragma once

#include <cstdint>

class SoundPick {
public:
    static constexpr uint32_t kNone = 0xFFFFFFFF;

    // A position below n, drawn from the shared generator, that is neither `last` nor `previous`: a rejected draw
    // is replaced by a fresh one up to 10 times, then the candidate steps forward one position at a time
    // (wrapping at n), and at the 21st rejection it is taken as it stands. Meant for n of 4 and more; n 0 gives 0.
    [[nodiscard]] static uint32_t PickAvoiding(uint32_t n, uint32_t last, uint32_t previous);
};
