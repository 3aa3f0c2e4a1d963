// One category of the interface sound library: a run of sounds with consecutive IDs.
#pragma once

#include <cstdint>

// Which volume setting a category of the library plays at: 1 the voices; 0 and 2 (and any other) the effects.
enum class AudioCategoryType : uint32_t {
    SoundEffect = 0,
    Vocal = 1,
    Other = 2,
};

struct AudioCategory {
    static constexpr uint32_t kNoPick = 0xFFFFFFFF;
    static constexpr uint32_t kNoID = 99999999;

    bool active = true;
    uint32_t startIndex = 0;     // list index of the run's first sound
    uint32_t firstID = kNoID;
    uint32_t numberSounds = 0;
    double level = 1.0;          // 0 .. 2; 0 or below plays nothing; it does not scale the volume
    AudioCategoryType type = AudioCategoryType::SoundEffect;
    uint32_t lastPick = kNoPick; // positions within the run
    uint32_t previousPick = kNoPick;
};
