// One of the effect player's 32 channels with what it plays and when it became free.
#pragma once

#include <atomic>
#include <cstdint>

class SoundChannel;

// The idle flag is written by the mixer's completion routine (SoundCallback) and read by the main thread's
// channel choice; everything else belongs to the main thread.
struct SoundEffectsChannel {
    SoundChannel* channel = nullptr;
    std::atomic<uint8_t> idle{1};  // 1 = free
    double startTime = 0.0;        // game-clock seconds
    double endTime = 0.0;
    double duration = 0.0;
    uint32_t categoryIndex = 0;    // 0 for sounds not picked from a category
    uint32_t soundEffectIndex = 0; // 0 for library sounds
    uint32_t priority = 0;         // SoundEffects::kMayBeCutOff or kNeverCutOff
    int16_t leftVolume = 0;        // 256 = full, as the sound started
    int16_t rightVolume = 0;
};
