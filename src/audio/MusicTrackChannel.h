// One of the music-track player's 8 chunk channels: its chunk's schedule and fade.
#pragma once

#include <atomic>
#include <cstdint>

class SoundChannel;

// The state, the start time and the free flag are written both by the mixer's completion routine
// (MusicTrackCallback) and by the main thread; the main thread changes a state the routine may also change only
// by compare-and-exchange, so neither overwrites the other's step. The other fields belong to the main thread.
struct MusicTrackChannel {
    static constexpr uint32_t kIdle = 0;
    static constexpr uint32_t kWaiting = 1;
    static constexpr uint32_t kPlaying = 2;
    static constexpr uint32_t kFadingIn = 3;
    static constexpr uint32_t kWaitingToFadeIn = 4;
    static constexpr uint32_t kFadingOut = 5;

    std::atomic<uint32_t> state{kIdle};
    SoundChannel* channel = nullptr;
    // The channel may take the next scheduled chunk.
    std::atomic<bool> free{true};
    // Planned start (now + delay), replaced by the actual start when the wait ends; seconds of real time.
    std::atomic<double> startTime{0.0};
    double fadeStart = 0.0;
    double fadeOutDuration = 0.0;
    double duration = 0.0;
    double level = 0.0;

    void Reset()
    {
        state.store(kIdle, std::memory_order_release);
        free.store(true, std::memory_order_release);
        startTime.store(0.0, std::memory_order_release);
        fadeStart = 0.0;
        fadeOutDuration = 0.0;
        duration = 0.0;
        level = 0.0;
    }
};
