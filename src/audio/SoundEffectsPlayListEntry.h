// One effect of a sound category's play list.
#pragma once

#include "platform/SoundHeader.h"

#include <cstdint>

struct SoundEffectsPlayListEntry {
    uint32_t soundEffectIndex = 0; // index in the sound effect store
    double level = 1.0;            // the effect record's level
    double duration = 0.0;         // seconds
    uint32_t playCount = 0;
    // What a channel plays: the samples in place inside the effect record.
    SoundHeader header{};
};
