// Whether a playing effect may be cut off when a new one finds no free channel.
#pragma once

#include <cstdint>

// Only the priorities of the sounds already playing count in the channel choice; every caller passes NeverCutOff.
enum class SoundEffectsPriority : uint32_t {
    MayBeCutOff = 0,
    NeverCutOff = 1,
};
