// The warp nexus over time: the field opening and breathing, the ready phase, the activation's black hole and the
// culling of a far warp point.
#include "display/SpriteImage.h"
#include "foundation/Transformation.h"
#include "foundation/VideoTimer.h"
#include "interface/WarpNexus.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Game time added per simulated frame, so 100 frames make one second; the frame counts below (200
// for the two-second opening, 600 for the activation) rest on it.
constexpr double kStep = 0.01;

class WarpNexusTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The clock is the shared global timer, so each test puts it back into fixed-step mode and
        // sets its starting time before the nexus reads it.
        clock.ResetTiming(VideoTimer::VideoTimerMode::FixedStep);
        clock.gameTime = 20.0;
        // The nexus reads time through this pointer, so it is set before StartStandyMode and every
        // Update.
        nexus.videoTimer = &clock;
        // At scale 1 the field reaches 128 units from its centre; the far-point test measures its
        // edges with this.
        field.halfScaledFrameWidth = 128.0;
        nexus.StartStandyMode(&field, &hole);
    }
    // Time moves before Update, so each Update sees a game time one step later than the one
    // before.
    void Step(int frames)
    {
        for (int frame = 0; frame < frames; ++frame) {
            clock.gameTime += kStep;
            nexus.Update();
        }
    }
    VideoTimer& clock = *VideoTimer::videoTimer;
    WarpNexus nexus;
    SpriteImage field;
    SpriteImage hole;
};

TEST_F(WarpNexusTest, TheFieldOpensInTwoSecondsThenBreathesAtHalfStrength)
{
    nexus.StartReadyPhase();
    Step(10);
    EXPECT_EQ(nexus.active, 0) << "a phase set while inactive animates nothing";
    // Standby again puts the nexus back to its inactive start before the real opening.
    nexus.StartStandyMode(&field, &hole);

    nexus.StartWarpField(500.0, 600.0);
    ASSERT_EQ(nexus.active, 1);
    // 100 frames are one second, half of the two-second opening.
    Step(100);
    EXPECT_EQ(nexus.phase, WarpNexus::kFieldOpening);
    // Half way: scale (1 + 0.5) / 2 + 0.25 s, strength 0.5 (0.45 + 0.15 s').
    const double s = std::sin(nexus.breathAngle);
    EXPECT_NEAR(nexus.fieldStrength, 0.5 * (0.45 + 0.15 * s), 1e-9);
    Step(100);
    EXPECT_EQ(nexus.phase, WarpNexus::kFieldSteady);
    EXPECT_NEAR(nexus.fieldScale, 1.0, 0.25 + 1e-9) << "full size, plus or minus the breath";
    // The unhalved breathing value at the current angle, kept to compare after one more frame.
    const double full = 0.45 + 0.15 * std::sin(nexus.breathAngle);
    Step(1);
    EXPECT_NEAR(nexus.fieldStrength, 0.5 * (0.45 + 0.15 * std::sin(nexus.breathAngle)), 1e-9);
    // A halved value is at most 0.5 × 0.6 = 0.30 and a full value at least 0.45 − 0.15 = 0.30, so
    // the halved one is below unless both sit at their extremes.
    EXPECT_LT(nexus.fieldStrength, full) << "the strength halves when the field is steady";
    // The spin angle is kept within [0, 2π).
    EXPECT_GE(nexus.fieldAngle, 0.0);
    EXPECT_LT(nexus.fieldAngle, 2.0 * M_PI);

    nexus.StartWarpField(0.0, 0.0);
    EXPECT_EQ(nexus.x, 500.0) << "the field opens once per game";

    nexus.StartReadyPhase();
    // Four seconds of the ready phase bring it to its steady state at about three times the size.
    Step(400);
    EXPECT_EQ(nexus.phase, WarpNexus::kReadySteady);
    EXPECT_NEAR(nexus.fieldScale, 3.0, 0.5 + 1e-9);
}

TEST_F(WarpNexusTest, TheBlackHoleGrowsThirtyOneFoldWhileItsShadeTurnsBlack)
{
    nexus.StartWarpField(0.0, 0.0);
    // 250 frames, past the two-second opening, so the field is steady when the activation starts.
    Step(250);
    nexus.StartActivationPhase();
    struct Row {
        int frames; // since the activation
        double scale, shade, overlay;
    };
    // With v = frames / 600 the rows fit scale 30 v² + 1, shade 1 − v³ and an overlay of 1 up to v
    // = 0.5, then (2 − 2v)³; at v = 0.25 the scale is 30 × 0.0625 + 1 = 2.875.
    const Row rows[] = {
        {150, 30.0 * 0.0625 + 1.0, 1.0 - 0.015625, 1.0},  // v = 0.25
        {300, 30.0 * 0.25 + 1.0, 1.0 - 0.125, 1.0},       // v = 0.5: the overlay still full
        {450, 30.0 * 0.5625 + 1.0, 1.0 - 0.421875, 0.125}, // v = 0.75: (2 - 1.5)^3
        {600, 31.0, 0.0, 0.0},
    };
    // Frames already stepped, so each row steps only the difference from the row before.
    int done = 0;
    for (const Row& row : rows) {
        Step(row.frames - done);
        done = row.frames;
        EXPECT_NEAR(nexus.holeScale, row.scale, 1e-9) << row.frames;
        EXPECT_NEAR(nexus.holeShade, row.shade, 1e-9) << row.frames;
        EXPECT_NEAR(nexus.holeOverlayStrength, row.overlay, 1e-9) << row.frames;
    }
    EXPECT_EQ(nexus.phase, WarpNexus::kActivated);
    const double breath = nexus.breathAngle;
    // A further second after the activation has ended.
    Step(100);
    EXPECT_EQ(nexus.holeScale, 31.0) << "the hole keeps its last values";
    EXPECT_EQ(nexus.breathAngle, breath) << "the breath is frozen";
}

TEST_F(WarpNexusTest, AFarWarpPointIsNotDrawnButKeepsAnimating)
{
    // Static view bounds: an 800 × 600 area with the ship target at its centre; these are not put
    // back afterwards.
    Transformation::visibleAreaLeft = 0.0;
    Transformation::visibleAreaRight = 800.0;
    Transformation::visibleAreaBottom = 0.0;
    Transformation::visibleAreaTop = 600.0;
    Transformation::shipTargetX = Transformation::shipTargetDisplayX = 400.0;
    Transformation::shipTargetY = Transformation::shipTargetDisplayY = 300.0;
    // 1000 units right of the ship, so at scale 1 the nearest edge is at 1400 − 128 = 1272, beyond
    // the right bound 800.
    nexus.StartWarpField(400.0 + 1000.0, 300.0);
    Step(200);
    double x = 0.0;
    double y = 0.0;
    EXPECT_FALSE(nexus.IsOnScreen(&x, &y)) << "the field reaches 1 x 128 units from x = 1400";
    const double angle = nexus.fieldAngle;
    Step(1);
    // Off screen the spin still advances; only the drawing is culled.
    EXPECT_NE(nexus.fieldAngle, angle);
    nexus.StartReadyPhase();
    Step(400); // scale about 3: 384 units reach back to x = 1016, still outside
    EXPECT_FALSE(nexus.IsOnScreen(&x, &y));
    // At about scale 3 the reach is 384 units, so the near edge lies near 1100 − 384 = 716, inside
    // the bound 800.
    nexus.x = 400.0 + 700.0;
    EXPECT_TRUE(nexus.IsOnScreen(&x, &y)) << "its edge now touches the view";
}

} // namespace
