// The game clock with a hand-driven platform clock: fixed steps, real-time smoothing, the stall rule, the fallback,
// the statistics and the odd modes.
#include "foundation/VideoTimer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Shared with the plain function FakeClock. SetUp resets both for each test.
double fakeNow = 0.0;
int32_t clockReads = 0;

// Counting reads lets a test prove that fixed steps never consult the clock.
double FakeClock()
{
    ++clockReads;
    return fakeNow;
}

class VideoTimerTest : public testing::Test {
protected:
    void SetUp() override
    {
        fakeNow = 0.0;
        clockReads = 0;
        // Every clock read in the timer goes through this hook. TearDown clears it after each
        // test.
        VideoTimer::SetClockFunction(&FakeClock);
    }
    void TearDown() override { VideoTimer::SetClockFunction(nullptr); }

    // Times one real-time frame that ends at the given clock time.
    void FrameAt(double now)
    {
        fakeNow = now;
        timer.TimeFrame();
    }

    // A fresh timer for each test. It is a separate object from the global videoTimer.
    VideoTimer timer;
};

constexpr double kTolerance = 1e-12;

TEST_F(VideoTimerTest, ConstructionAndTheGlobalClock)
{
    EXPECT_EQ(VideoTimer::videoTimer, &videoTimer);
    EXPECT_EQ(timer.mode, VideoTimer::VideoTimerMode::FixedStep);
    EXPECT_DOUBLE_EQ(timer.frameTime, 1.0 / 30.0);
    for (const double slot : timer.frameTimeHistory)
        EXPECT_DOUBLE_EQ(slot, 1.0 / 30.0);
    EXPECT_EQ(timer.gameTime, 0.0);
    // Statistics start empty: the maximum at 0 and the minimum at 1e9, so the first real sample
    // replaces both.
    EXPECT_EQ(timer.GetMaxFrameTime(), 0.0);
    EXPECT_EQ(timer.GetMinFrameTime(), 1e9);
    EXPECT_EQ(timer.fixedStep, 0.01);
    EXPECT_EQ(timer.framesTimed, 0U);
}

// Reset floors the clock to whole hundredths: 123.456789 gives 123.45 and 0.019999 gives 0.01.
// Negative values and NaN give 0. 1e12 is capped at 4294967295 hundredths.
TEST_F(VideoTimerTest, FixedStepResetStartsOnAWholeHundredthNotAfterNow)
{
    const struct {
        double now;
        double gameTime;
    } cases[] = {
        {123.456789, 123.45},
        {0.019999, 0.01},
        {0.0, 0.0},
        {-5.0, 0.0},
        {std::numeric_limits<double>::quiet_NaN(), 0.0},
        {1e12, 4294967295.0 * 0.01},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.now);
        fakeNow = test.now;
        // Set before each reset to show that reset zeroes the adjustment.
        timer.timeAdjustment = 3.0;
        timer.ResetTiming(VideoTimer::VideoTimerMode::FixedStep);
        EXPECT_DOUBLE_EQ(timer.gameTime, test.gameTime);
        // Only finite times in [0, 1e7) are checked to land at or before the clock. The capped
        // 1e12 case would fail that check.
        if (std::isfinite(test.now) && test.now >= 0.0 && test.now < 1e7) {
            EXPECT_LE(timer.gameTime, test.now);
        }
        EXPECT_EQ(timer.frameTime, 0.01);
        for (const double slot : timer.frameTimeHistory)
            EXPECT_EQ(slot, 0.01);
        EXPECT_EQ(timer.timeAdjustment, 0.0);
    }
}

TEST_F(VideoTimerTest, FixedStepAdvancesExactlyOneHundredthPerFrameWithoutReadingTheClock)
{
    fakeNow = 50.0;
    timer.ResetTiming(VideoTimer::VideoTimerMode::FixedStep);
    const double start = timer.gameTime;
    clockReads = 0;
    double expected = start;
    for (int32_t frame = 0; frame < 100; ++frame) {
        // Real time runs wild; play does not notice.
        fakeNow += (frame % 3 == 0) ? 0.5 : 0.001;
        timer.TimeFrame();
        expected += 0.01;
        // Exact equality holds because the game time and the expected value receive the same 0.01
        // additions.
        ASSERT_EQ(timer.gameTime, expected);
        ASSERT_EQ(timer.frameTime, 0.01);
        ASSERT_EQ(timer.GetTimeStep(), 0.01);
    }
    EXPECT_NEAR(timer.gameTime - start, 1.0, 1e-9);
    EXPECT_EQ(clockReads, 0);
    EXPECT_EQ(timer.framesTimed, 100U);
    EXPECT_EQ(timer.timeAdjustment, 0.0);
    EXPECT_EQ(timer.GetMaxFrameTime(), 0.0) << "fixed steps keep no statistics";
    EXPECT_EQ(timer.GetMinFrameTime(), 1e9);
}

TEST_F(VideoTimerTest, RealTimeSmoothsOverFourFramesAndAStallCountsAsOneFrame)
{
    fakeNow = 10.0;
    timer.ResetTiming(VideoTimer::VideoTimerMode::RealTime);
    EXPECT_EQ(timer.gameTime, 10.0);
    EXPECT_DOUBLE_EQ(timer.frameTime, 1.0 / 30.0);

    // Frame time after each frame from the running recurrence; the game time follows the raw measurement.
    const struct {
        const char* name;
        double now;
        double frameTime;
        double gameTime;
        double measured;
    } frames[] = {
        {"0.15 s enters the average", 10.15, 0.0625, 10.15, 0.15},
        {"0.5 s stall counts as the previous frame", 10.65, 0.06979166666666675, 10.65, 0.0625},
        {"a short frame", 10.66, 0.06395833333333337, 10.66, 0.01},
        {"0.2 s later is measured, not a stall", 10.86, 0.105625, 10.86, 0.2},
    };
    for (const auto& frame : frames) {
        SCOPED_TRACE(frame.name);
        FrameAt(frame.now);
        EXPECT_NEAR(timer.frameTime, frame.frameTime, kTolerance);
        EXPECT_NEAR(timer.GetTimeStep(), frame.frameTime, kTolerance);
        EXPECT_NEAR(timer.gameTime, frame.gameTime, kTolerance);
        EXPECT_NEAR(timer.frameTimeHistory[3], frame.measured, kTolerance);
    }
    // After four frames the oldest slot holds the first measurement, 0.15.
    EXPECT_NEAR(timer.frameTimeHistory[0], 0.15, kTolerance);
    EXPECT_EQ(timer.framesTimed, 4U);
}

TEST_F(VideoTimerTest, AnAverageAboveTheStallTimeFallsBackToTheFixedStep)
{
    fakeNow = 10.0;
    timer.ResetTiming(VideoTimer::VideoTimerMode::RealTime);
    // An adjustment written from outside inflates the measurement: (0.1 + 1.0) / 4 = 0.275 > 0.2.
    timer.timeAdjustment = -0.9;
    FrameAt(10.1);
    EXPECT_EQ(timer.frameTime, 0.01);
    EXPECT_NEAR(timer.frameTimeHistory[3], 1.0, kTolerance);
    EXPECT_NEAR(timer.gameTime, 11.0, kTolerance) << "the game time takes the raw measurement";
}

TEST_F(VideoTimerTest, StatisticsStartOnTheHundredAndFirstFrame)
{
    fakeNow = 1.0;
    timer.ResetTiming(VideoTimer::VideoTimerMode::RealTime);
    // One hundred frames of 0.02 are timed, but none enters the statistics.
    for (int32_t frame = 1; frame <= 100; ++frame)
        FrameAt(1.0 + 0.02 * frame);
    EXPECT_EQ(timer.GetMaxFrameTime(), 0.0);
    EXPECT_EQ(timer.GetMinFrameTime(), 1e9);
    EXPECT_FALSE(timer.statisticsStarted);

    // The 101st frame starts the statistics. Its smoothed time, with all four slots at 0.02, is
    // 0.02.
    FrameAt(timer.gameTime + 0.02);
    EXPECT_TRUE(timer.statisticsStarted);
    EXPECT_NEAR(timer.GetMaxFrameTime(), 0.02, 1e-9);
    EXPECT_EQ(timer.GetMaxFrameTime(), timer.GetMinFrameTime());

    FrameAt(timer.gameTime + 0.1);
    // The statistics track the smoothed frame time, not the raw one. Three slots of 0.02 plus one
    // of 0.1 average to 0.04.
    EXPECT_NEAR(timer.GetMaxFrameTime(), 0.04, 1e-9);
    FrameAt(timer.gameTime + 0.02);
    FrameAt(timer.gameTime + 0.02);
    FrameAt(timer.gameTime + 0.02);
    FrameAt(timer.gameTime + 0.001);
    // The last history holds 0.02, 0.02, 0.02 and 0.001. Their average, 0.061 / 4 = 0.01525, is
    // the new minimum.
    EXPECT_NEAR(timer.GetMinFrameTime(), 0.01525, 1e-9);
    EXPECT_NEAR(timer.GetMaxFrameTime(), 0.04, 1e-9);

    // Reset clears the statistics, their start flag and the frame count.
    fakeNow = 5.0;
    timer.ResetTiming(VideoTimer::VideoTimerMode::RealTime);
    EXPECT_FALSE(timer.statisticsStarted);
    EXPECT_EQ(timer.GetMaxFrameTime(), 0.0);
    EXPECT_EQ(timer.framesTimed, 0U);
}

TEST_F(VideoTimerTest, AnotherModeValueIsStoredButTimesNothing)
{
    fakeNow = 3.0;
    timer.ResetTiming(VideoTimer::VideoTimerMode::RealTime);
    FrameAt(3.05);
    FrameAt(3.1);
    timer.timeAdjustment = 0.5;
    const double gameTime = timer.gameTime;
    const double frameTime = timer.frameTime;

    // An unknown mode is stored as given. Game time and frame time are kept, while the adjustment
    // and the count are cleared.
    timer.ResetTiming(static_cast<VideoTimer::VideoTimerMode>(7));
    EXPECT_EQ(static_cast<uint32_t>(timer.mode), 7U);
    EXPECT_EQ(timer.gameTime, gameTime);
    EXPECT_EQ(timer.frameTime, frameTime);
    EXPECT_EQ(timer.timeAdjustment, 0.0);
    EXPECT_EQ(timer.framesTimed, 0U);
    EXPECT_EQ(timer.GetTimeStep(), frameTime) << "any mode but fixed step steps by the frame time";

    const VideoTimer before = timer;
    // TimeFrame in that mode changes nothing, so the timer still compares equal to the copy taken
    // before.
    FrameAt(9.0);
    EXPECT_TRUE(timer == before);
}

TEST_F(VideoTimerTest, CopyAndCompareTakeTheTimingStateOnly)
{
    fakeNow = 2.0;
    timer.ResetTiming(VideoTimer::VideoTimerMode::RealTime);
    FrameAt(2.03);
    // The changed fixed step shows that the copy keeps its own default of 0.01. Since the copy
    // still compares equal, == ignores both the mode and the fixed step.
    timer.fixedStep = 0.02;

    const VideoTimer copy(timer);
    EXPECT_TRUE(copy == timer);
    EXPECT_EQ(copy.mode, VideoTimer::VideoTimerMode::FixedStep);
    EXPECT_EQ(copy.fixedStep, 0.01);
    EXPECT_EQ(copy.gameTime, timer.gameTime);

    VideoTimer assigned;
    assigned.mode = VideoTimer::VideoTimerMode::RealTime;
    assigned = timer;
    EXPECT_TRUE(assigned == timer);
    // Assignment leaves the target's mode as it was.
    EXPECT_EQ(assigned.mode, VideoTimer::VideoTimerMode::RealTime);
    const VideoTimer& same = assigned;
    // Self-assignment leaves the state intact.
    assigned = same;
    EXPECT_TRUE(assigned == timer);

    assigned.frameTimeHistory[2] += 0.001;
    EXPECT_FALSE(assigned == timer);
    assigned = timer;
    assigned.gameTime = std::numeric_limits<double>::quiet_NaN();
    assigned = same;
    EXPECT_TRUE(std::isnan(assigned.gameTime));
    EXPECT_TRUE(assigned == same) << "the same object is equal even holding NaN";
    const VideoTimer nanCopy(assigned);
    // Two distinct objects are compared value by value, and NaN never equals NaN, so the copy
    // compares unequal.
    EXPECT_FALSE(nanCopy == assigned);
}

TEST(VideoTimer, RateModulatorAndThePlatformClock)
{
    const struct {
        double frameTime;
        double modulator;
    } cases[] = {{0.05, 1.0}, {0.25, 5.0}, {0.1, 2.0}, {0.01, 1.0}, {0.0, 1.0}};
    for (const auto& test : cases)
        EXPECT_NEAR(VideoTimer::GetSuitableTimeRateModulator(test.frameTime), test.modulator, kTolerance);

    // With no hook installed, the platform clock is read. Two reads in a row never go backwards.
    const double first = VideoTimer::GetCurrentTime();
    const double second = VideoTimer::GetCurrentTime();
    EXPECT_GE(first, 0.0);
    EXPECT_GE(second, first);
}

} // namespace
