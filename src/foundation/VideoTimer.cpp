// The game clock's resets, frame timing and platform time.
#include "foundation/VideoTimer.h"

#include <atomic>
#include <chrono>

constinit VideoTimer videoTimer;
// The static pointer is fixed at constant initialisation, so code running in other files' dynamic
// initialisers already finds the global clock.
constinit VideoTimer* VideoTimer::videoTimer = &::videoTimer;

namespace {

// Atomic so that a sound callback calling GetCurrentTime reads either no clock or a whole
// installed function pointer.
std::atomic<VideoTimer::ClockFunction> installedClock{nullptr};

double SteadySeconds()
{
    // A function-local static: the origin is taken on the first call, with thread-safe
    // initialisation, so that first call reads about 0.
    static const std::chrono::steady_clock::time_point origin = std::chrono::steady_clock::now();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - origin).count();
}

// Whole hundredths of a second in t, as an unsigned 32-bit count (0 below 0 or for NaN).
double WholeHundredths(double t)
{
    // For t = 12.3456 the count is 1234 and the result 12.34; counts from 4294967295 up clamp
    // there, and NaN fails both tests and gives 0.
    const double hundredths = t / 0.01;
    uint32_t count = 0;
    if (hundredths >= 4294967295.0)
        count = UINT32_MAX;
    else if (hundredths > 0.0)
        count = static_cast<uint32_t>(hundredths);
    return static_cast<double>(count) * 0.01;
}

} // namespace

VideoTimer::VideoTimer(const VideoTimer& other)
{
    CopyTimingState(other);
}

VideoTimer& VideoTimer::operator=(const VideoTimer& other)
{
    if (this != &other)
        CopyTimingState(other);
    return *this;
}

void VideoTimer::CopyTimingState(const VideoTimer& other)
{
    frameTime = other.frameTime;
    for (int32_t slot = 0; slot < kHistorySize; ++slot)
        frameTimeHistory[slot] = other.frameTimeHistory[slot];
    maxFrameTime = other.maxFrameTime;
    minFrameTime = other.minFrameTime;
    statisticsStarted = other.statisticsStarted;
    gameTime = other.gameTime;
    timeAdjustment = other.timeAdjustment;
    framesTimed = other.framesTimed;
}

bool VideoTimer::operator==(const VideoTimer& other) const
{
    if (this == &other)
        return true;
    for (int32_t slot = 0; slot < kHistorySize; ++slot) {
        if (!(frameTimeHistory[slot] == other.frameTimeHistory[slot]))
            return false;
    }
    return frameTime == other.frameTime && maxFrameTime == other.maxFrameTime && minFrameTime == other.minFrameTime
        && statisticsStarted == other.statisticsStarted && gameTime == other.gameTime
        && timeAdjustment == other.timeAdjustment && framesTimed == other.framesTimed;
}

double VideoTimer::GetCurrentTime()
{
    const ClockFunction clock = installedClock.load(std::memory_order_acquire);
    return clock != nullptr ? clock() : SteadySeconds();
}

void VideoTimer::SetClockFunction(ClockFunction clock)
{
    installedClock.store(clock, std::memory_order_release);
}

double VideoTimer::GetSuitableTimeRateModulator(double frameTime)
{
    return frameTime > 0.05 ? frameTime * 0.2 / 0.01 : 1.0;
}

void VideoTimer::ResetTiming(VideoTimerMode newMode)
{
    mode = newMode;
    if (mode == VideoTimerMode::FixedStep) {
        // The fixed-step clock starts on a whole hundredth: a platform time of 5.678 starts game
        // time at 5.67.
        gameTime = WholeHundredths(GetCurrentTime());
        frameTime = kFixedStep;
        for (double& slot : frameTimeHistory)
            slot = kFixedStep;
    } else if (mode == VideoTimerMode::RealTime) {
        gameTime = GetCurrentTime();
        frameTime = kInitialFrameTime;
        for (double& slot : frameTimeHistory)
            slot = kInitialFrameTime;
    }
    maxFrameTime = 0.0;
    minFrameTime = 1e9;
    statisticsStarted = false;
    timeAdjustment = 0.0;
    framesTimed = 0;
}

void VideoTimer::TimeFrame()
{
    if (mode == VideoTimerMode::FixedStep) {
        // fixedStep may be set below kFixedStep; the shortfall is summed each frame, so a step of
        // 0.008 adds 0.002 per frame.
        gameTime += fixedStep;
        frameTime = fixedStep;
        timeAdjustment += kFixedStep - fixedStep;
        ++framesTimed;
        return;
    }
    if (mode != VideoTimerMode::RealTime)
        return;

    const double now = GetCurrentTime();
    // With gameTime 10, frameTime 0.033 and now 11, gameTime becomes 10.967, so this frame
    // measures 0.033 (less any adjustment) instead of a whole second.
    if (now > gameTime + kStallTime)
        gameTime = now - frameTime;
    // A running recurrence, not a fresh mean: after a fallback or a reset the substituted values carry on.
    const double runningSum = 4.0 * frameTime - frameTimeHistory[0];
    for (int32_t slot = 0; slot < kHistorySize - 1; ++slot)
        frameTimeHistory[slot] = frameTimeHistory[slot + 1];
    const double measured = now - gameTime - timeAdjustment;
    frameTimeHistory[kHistorySize - 1] = measured;
    const double average = (runningSum + measured) * 0.25;
    frameTime = average > kStallTime ? kFixedStep : average;
    // Afterwards gameTime equals now minus timeAdjustment, which is where the next measurement
    // starts from.
    gameTime += measured;

    ++framesTimed;
    // With 100 frames to skip, the 101st frame after a reset starts the statistics with its own
    // frame time as both bounds.
    if (framesTimed > kFramesBeforeStatistics) {
        if (!statisticsStarted) {
            statisticsStarted = true;
            maxFrameTime = frameTime;
            minFrameTime = frameTime;
        } else if (frameTime > maxFrameTime) {
            maxFrameTime = frameTime;
        } else if (frameTime < minFrameTime) {
            minFrameTime = frameTime;
        }
    }
}
