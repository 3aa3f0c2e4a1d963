// The playable chunks of one type of a music track, packed: empty slots and missing sounds leave no gap.
#pragma once

#include "platform/SoundHeader.h"

#include <cstdint>

template <uint32_t Capacity>
struct MusicTrackChunkList {
    static constexpr uint32_t kCapacity = Capacity;

    uint32_t count = 0;
    // What a channel plays: the samples in place inside each chunk's effect record.
    SoundHeader header[Capacity] = {};
    double duration[Capacity] = {}; // seconds
    double cueTime[Capacity] = {};  // seconds after the chunk's start at which the next chunk begins
    double level[Capacity] = {};

    void Clear() { *this = MusicTrackChunkList{}; }
};
