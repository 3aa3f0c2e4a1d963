// One drone channel (or the player's): what it plays, its fade, and the flag its completion routine sets.
#pragma once

#include "audio/SoundLoopsSource.h"
#include "platform/SoundHeader.h"

#include <atomic>
#include <cstdint>

class SoundChannel;

// `done` is set by the mixer's completion routine (SoundLoopsSoundCallback) and read and cleared by the main
// thread; everything else belongs to the main thread.
struct SoundLoopsChannel {
    static constexpr uint32_t kIdle = 0;
    static constexpr uint32_t kPlaying = 1;
    static constexpr uint32_t kFadingOut = 2;
    static constexpr uint32_t kFadingIn = 3;

    SoundLoopsSourceType sourceType = SoundLoopsSourceType::None;
    uint32_t sourceIndex = 0;
    uint32_t state = kIdle;
    double fadeStart = 0.0; // game-clock seconds
    double fadeLevel = 0.0; // 0 .. 1
    SoundChannel* channel = nullptr;
    uint32_t volumeValue = 0; // last volume sent: left | right << 16, 256 = full
    // The buffer queued again and again; `hasSound` is cleared when its samples go away.
    SoundHeader sound{};
    bool hasSound = false;
    double soundLevel = 0.0;
    double strength = 1.0;
    // An emitter's volume / 100, else 1.
    double volumeFactor = 1.0;
    std::atomic<bool> done{false};
    // Where the source was last seen, for the volume of a fade whose source has gone.
    double lastX = 0.0;
    double lastY = 0.0;
};
