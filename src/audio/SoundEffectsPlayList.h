// The effects of one sound category, in store order, and how the next one is picked.
#pragma once

#include "audio/SoundEffectsPlayListEntry.h"

#include <cstdint>
#include <memory>

struct SoundEffectsPlayList {
    static constexpr uint32_t kNoPick = 0xFFFFFFFF;

    bool valid = false; // the list has entries
    uint32_t numberEntries = 0;
    uint32_t categoryID = 0;       // the category's 'SCAT' resource ID
    bool firstPickDone = false;
    uint32_t playMode = 0;         // 2 sequential, anything else random
    uint32_t secondModeWord = 0;
    uint32_t lastPick = kNoPick;
    uint32_t previousPick = kNoPick;
    uint32_t volumeSelector = 1;   // 1 effects, 2 voices, 3 drones, other full level
    std::unique_ptr<SoundEffectsPlayListEntry[]> entries;

    void Reset()
    {
        valid = false;
        numberEntries = 0;
        categoryID = 0;
        firstPickDone = false;
        playMode = 0;
        secondModeWord = 0;
        lastPick = kNoPick;
        previousPick = kNoPick;
        volumeSelector = 1;
        entries.reset();
    }
};
