// Floaters: the pool after start-up, the states over time with their fades and drift, and the burst's particles.
#include "display/SpriteImage.h"
#include "foundation/RandomNumber.h"
#include "foundation/VideoTimer.h"
#include "interface/FloaterList.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A step of 1/128 s keeps the sums of the clock exact.
constexpr double kStep = 1.0 / 128.0;

// One particle start as the recorder keeps it: its kind and position. The starter's two further
// arguments are dropped.
struct Particle {
    uint32_t kind;
    double x, y;
};
// Kept at file scope so that the capture-less lambda installed as particleStarter can append to
// it. SetUp empties it before each test.
std::vector<Particle> particles;

class FloaterTest : public testing::Test {
protected:
    void SetUp() override
    {
        particles.clear();
        // Initialize fails while particleStarter is null (see the start-up test), so each test
        // begins with this recorder in place.
        FloaterList::particleStarter = [](uint32_t kind, double x, double y, double, double) {
            particles.push_back({kind, x, y});
        };
        // Fixed-step timing, with gameTime advanced by hand in Step: 128 steps of kStep make
        // exactly one second from the start value of 5.0.
        clock.ResetTiming(VideoTimer::VideoTimerMode::FixedStep);
        clock.gameTime = 5.0;
        clock.fixedStep = kStep;
        // These half-sizes bound the burst. The burst test expects every particle within 20 units
        // in x and 10 in y of the floater's position.
        image.halfScaledFrameWidth = 20.0;
        image.halfScaledFrameHeight = 10.0;
    }
    void TearDown() override
    {
        // clock is the global VideoTimer and the starter is a static, so both are put back here or
        // they would leak into later tests.
        FloaterList::particleStarter = nullptr;
        clock.fixedStep = VideoTimer::kFixedStep;
    }
    void Step(int frames = 1)
    {
        // The time moves before each Update, so the Update in frame n sees n * kStep seconds since
        // the start.
        for (int frame = 0; frame < frames; ++frame) {
            clock.gameTime += kStep;
            floaterList.Update();
        }
    }
    // A reference to the global timer, not a copy; every change here is seen by the floater list.
    VideoTimer& clock = *VideoTimer::videoTimer;
    SpriteImage image;
};

TEST_F(FloaterTest, StartUpNeedsTheParticlesAndLeavesAThousandIdleFloaters)
{
    FloaterList::particleStarter = nullptr;
    // With no starter, Initialize refuses. The list then stays uninitialised, so StartFloater
    // fails too.
    EXPECT_FALSE(floaterList.Initialize());
    EXPECT_FALSE(floaterList.StartFloater(&image, 0, 0, 0, 0, 1, 1, 1, 0, false)) << "not initialised";
    FloaterList::particleStarter = [](uint32_t, double, double, double, double) {};
    ASSERT_TRUE(floaterList.Initialize());
    EXPECT_EQ(floaterList.Allocated(), FloaterList::kCapacity);
    EXPECT_TRUE(floaterList.IsInactive());
    EXPECT_TRUE(floaterList.IsDoneFading());
    // Every slot up to Allocated must be ready after a successful Initialize, not only the first.
    for (uint16_t slot = 0; slot < floaterList.Allocated(); ++slot)
        ASSERT_TRUE(floaterList.GetObject(slot)->initialized) << slot;
}

TEST_F(FloaterTest, AFloaterWaitsFadesInDriftsAndFadesOut)
{
    ASSERT_TRUE(floaterList.Initialize());
    // Worked frames at 128 per second: the 0.25 s wait is 32 frames, so the fade-in starts on
    // frame 33. The 0.5 s fade-in takes 64 more frames to reach fade 0 on frame 97. The 1 s drift
    // covers frames 98 to 226, and the 1 s fade-out reaches 1.0 on frame 355.
    ASSERT_TRUE(floaterList.StartFloater(&image, 100.0, 50.0, 32.0, 0.0, 0.5, 1.0, 1.0, 0.25, false));
    const Floater& floater = *floaterList.GetFirstActiveObject();
    EXPECT_FALSE(floaterList.IsDoneFading());
    struct Row {
        int frame; // since the start
        uint32_t state;
        double fade;
    };
    // 0.25 s waiting (32 frames); 0.5 s of fade-in; 1 s drifting; 1 s of fade-out; each state change takes the
    // frame after its time has passed.
    const Row rows[] = {
        {32, Floater::kWaiting, 1.0},   {33, Floater::kFadingIn, 1.0},   {65, Floater::kFadingIn, 0.5},
        {97, Floater::kFadingIn, 0.0},  {98, Floater::kDrifting, 0.0},   {226, Floater::kDrifting, 0.0},
        {227, Floater::kFadingOut, 0.0}, {291, Floater::kFadingOut, 0.5}, {355, Floater::kFadingOut, 1.0},
        {356, Floater::kDone, 1.0},
    };
    int frame = 0;
    double xWhenDriftEnds = 0.0;
    for (const Row& row : rows) {
        // Steps only the difference, so the frames in the table count from the start and are not
        // restarted for each row.
        Step(row.frame - frame);
        frame = row.frame;
        EXPECT_EQ(floater.state, row.state) << frame;
        EXPECT_NEAR(floater.fade, row.fade, 1e-12) << frame;
        // Frame 227 is the first frame of the fade-out, so this captures where the drift ended.
        if (frame == 227)
            xWhenDriftEnds = floater.x;
    }
    // One second of drift at 32 units/s^2 covers about 16 units; the fade-out drifts on at 1.5 times that.
    EXPECT_NEAR(xWhenDriftEnds, 100.0 + 16.0, 0.2);
    EXPECT_GT(floater.x, xWhenDriftEnds + 32.0);
    EXPECT_TRUE(floaterList.IsDoneFading());
    // Done fading but still active: the next Update is the one that frees the floater.
    EXPECT_FALSE(floaterList.IsInactive());
    // y is compared exactly because the second motion argument is 0.0, so nothing moves the
    // floater vertically.
    EXPECT_EQ(floater.y, 50.0);
    Step();
    EXPECT_TRUE(floaterList.IsInactive());
}

TEST_F(FloaterTest, ABurstStartsAHundredParticlesWithinTheFrameAndDrawsTwoValuesEach)
{
    ASSERT_TRUE(floaterList.Initialize());
    const uint32_t before = RandomNumber::numberCranks;
    ASSERT_TRUE(floaterList.StartFloater(&image, 300.0, 200.0, 0.0, 0.0, 0.5, 1.5, 1.0, 0.0, true));
    // 200 draws, two for each particle of the burst, all made inside StartFloater before any
    // Update.
    EXPECT_EQ(RandomNumber::numberCranks - before, 200u);
    ASSERT_EQ(particles.size(), FloaterList::kBurstParticles);
    for (const Particle& particle : particles) {
        EXPECT_EQ(particle.kind, FloaterList::kBurstParticleKind);
        EXPECT_LE(std::abs(particle.x - 300.0), 20.0);
        EXPECT_LE(std::abs(particle.y - 200.0), 10.0);
    }
    // A delay of 0.0 skips the waiting state entirely.
    EXPECT_EQ(floaterList.GetFirstActiveObject()->state, Floater::kFadingIn) << "no delay: straight to the fade-in";
    // An unknown sprite ID fails before any particles are started, which the unchanged count on
    // the next check confirms.
    EXPECT_FALSE(floaterList.StartHorizontalFloater(99999, 0.0, 0.0, true, true)) << "no such sprite";
    EXPECT_EQ(particles.size(), FloaterList::kBurstParticles);
}

} // namespace
