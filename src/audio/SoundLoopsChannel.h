// One drone channel (or the player's): what it plays, its fade, and the flag its completion routine sets.
#pragma once

#include "audio/SoundLoopsSource.h"
#include "platform/SoundHeader.h"

#include <atomic>
#include <cstdint>

class SoundChannel;

// `finished` is counted up by the mixer's completion routine (SoundLoopsSoundCallback) and taken by the main thread;
// everything else belongs to the main thread.
struct SoundLoopsChannel {
    // Buffers a drone keeps queued.
    static constexpr uint32_t kQueuedBuffers = 2;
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
    // Buffers finished since the main thread last queued; a count rather than a flag, so that a frame that comes
    // after both buffers ran out (a long load, a stalled window) queues both again and the loop never runs on one.
    std::atomic<uint32_t> finished{0};
    // Where the source was last seen, for the volume of a fade whose source has gone.
    double lastX = 0.0;
    double lastY = 0.0;
};
