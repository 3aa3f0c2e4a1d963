// The game clock: game time and the time step of the current frame, in fixed steps during play or in real time.
#pragma once

#include <cstdint>

// One clock for the whole run, the global `videoTimer`. All times are seconds. The game loop resets it on every
// mode change and times exactly one frame per tick; the pause and ship-selection logic writes `gameTime` (and
// zeroes `timeAdjustment`) directly, so the fields are public. Main thread only, except GetCurrentTime, which reads
// only the platform clock and may be called from the sound callbacks.
class VideoTimer {
public:
    enum class VideoTimerMode : uint32_t { FixedStep = 0, RealTime = 1 };

    // Seconds since an arbitrary origin; a test installs one to drive the clock by hand.
    using ClockFunction = double (*)();

    static constexpr double kFixedStep = 0.01;
    static constexpr double kInitialFrameTime = 1.0 / 30.0;
    // A real-time frame that comes later than this after the last counts as one frame of the previous length, and
    // an average above it falls back to the fixed step.
    static constexpr double kStallTime = 0.2;
    static constexpr int32_t kHistorySize = 4;
    // Frames after a reset before the longest and shortest frame times are recorded.
    static constexpr uint32_t kFramesBeforeStatistics = 100;

    constexpr VideoTimer() = default;
    // Copying and comparing take the timing state only, never the mode or the fixed step.
    VideoTimer(const VideoTimer& other);
    VideoTimer& operator=(const VideoTimer& other);
    [[nodiscard]] bool operator==(const VideoTimer& other) const;

    // Restarts the clock in a mode; a value other than the two modes is stored but leaves the times as they are.
    // Always clears the statistics, the adjustment and the frame count.
    void ResetTiming(VideoTimerMode newMode);
    // Times one frame; does nothing in a mode other than the two.
    void TimeFrame();

    // The step by which this frame's rates are scaled: the frame time in real time (any mode but fixed step),
    // else the fixed step.
    [[nodiscard]] double GetTimeStep() const { return mode != VideoTimerMode::FixedStep ? frameTime : fixedStep; }
    [[nodiscard]] double GetMaxFrameTime() const { return maxFrameTime; }
    [[nodiscard]] double GetMinFrameTime() const { return minFrameTime; }
    // frameTime x 20 for frames longer than 0.05 s, else 1.
    [[nodiscard]] static double GetSuitableTimeRateModulator(double frameTime);

    // Platform time in seconds: a monotonic clock whose origin is the first read, early in start-up.
    [[nodiscard]] static double GetCurrentTime();
    // Tests only: a null function restores the platform clock.
    static void SetClockFunction(ClockFunction clock);

    VideoTimerMode mode = VideoTimerMode::FixedStep;
    double frameTime = kInitialFrameTime;
    // The last four measured frame durations, oldest first.
    double frameTimeHistory[kHistorySize] = {kInitialFrameTime, kInitialFrameTime, kInitialFrameTime, kInitialFrameTime};
    double gameTime = 0.0;
    // How far the fixed step has fallen short of 0.01 s, summed; subtracted from every real-time measurement.
    double timeAdjustment = 0.0;
    double maxFrameTime = 0.0;
    double minFrameTime = 1e9;
    bool statisticsStarted = false;
    uint32_t framesTimed = 0;
    double fixedStep = kFixedStep;

    // The global clock, from static initialisation on.
    static VideoTimer* videoTimer;

private:
    void CopyTimingState(const VideoTimer& other);
};

extern VideoTimer videoTimer;
