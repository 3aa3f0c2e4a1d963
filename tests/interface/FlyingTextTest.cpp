// Flying texts: the spring-in settles exactly on its target, the shoot-in arrives in a quarter second and
// drifts, delays and fade-outs keep their times, and the pool's limit holds.
#include "InterfaceTestSupport.h"

#include "display/TextRenderer.h"
#include "foundation/RandomNumber.h"
#include "foundation/Transformation.h"
#include "foundation/VideoTimer.h"
#include "interface/FlyingTextList.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// One call to the particle starter: which kind of particle and how many.
struct Burst {
    uint32_t kind;
    uint32_t count;
};
std::vector<Burst> bursts;

// Has the signature SetParticleStarter takes. It records instead of drawing, so the tests can
// count trail and arrival particles.
void RecordParticles(uint32_t kind, uint32_t count, double, double, double, double)
{
    bursts.push_back({kind, count});
}

class FlyingTextTest : public interfacetest::GLContextTest {
protected:
    void SetUp() override
    {
        // An 800 x 600 context, with the visible area set to the same rectangle, so text offsets
        // in units match pixels for ReadPixel.
        OpenContext(800, 600);
        ASSERT_TRUE(interfacetest::LoadTestFonts());
        Transformation::visibleAreaLeft = 0.0;
        Transformation::visibleAreaBottom = 0.0;
        Transformation::visibleAreaRight = 800.0;
        Transformation::visibleAreaTop = 600.0;
        // Fixed-step timing from a start of 50 s. The arithmetic below (frame * 0.01, velocityX *
        // 0.01) counts each step as 0.01 s.
        videoTimer.ResetTiming(VideoTimer::VideoTimerMode::FixedStep);
        videoTimer.gameTime = 50.0;
        ASSERT_TRUE(flyingTextList.Initialize());
        bursts.clear();
        // Installed after Initialize and removed in TearDown, so no later test sees the recorder.
        FlyingText::SetParticleStarter(&RecordParticles);
    }
    void TearDown() override
    {
        FlyingText::SetParticleStarter(nullptr);
        interfacetest::UnloadTestFonts();
        GLContextTest::TearDown();
    }
    static void Step(int32_t frames = 1)
    {
        for (int32_t frame = 0; frame < frames; ++frame) {
            videoTimer.gameTime += videoTimer.fixedStep;
            flyingTextList.Update();
        }
    }
    static FlyingText& Only()
    {
        // The head of the active list. The tests clear the list before each Start, so this is the
        // text just started.
        return flyingTextList.Head()->element;
    }
    static bool Start(FlyingTextType type, double delay)
    {
        // Places "Special Thanks" left-justified at 400, 300, the centre of the 800 x 600 area,
        // with the delay given.
        return flyingTextList.StartFlyingText(type, "Special Thanks", 400.0, 300.0, kLargeFont, kJustifyLeft, 1.0,
            1.0, 0.0, 0.0, 1.0, 2.0, delay);
    }
};

TEST_F(FlyingTextTest, ASpringInTextComesToRestExactlyOnItsTarget)
{
    for (const uint32_t seed : {1u, 2u, 3u, 99u, 12345u}) {
        SCOPED_TRACE(seed);
        flyingTextList.ClearFlyingTexts();
        // The exact count of 4 below depends on Seed leaving the crank counter at zero.
        RandomNumber::Seed(seed);
        ASSERT_TRUE(Start(kFlyingTextSpringIn, 0.0));
        // Four draws: across, above or below, and the two velocities.
        EXPECT_EQ(RandomNumber::numberCranks, 4u);
        FlyingText& text = Only();
        EXPECT_EQ(text.state, FlyingText::kMoving);
        // It starts 64 units outside the screen, above or below.
        EXPECT_TRUE(text.offsetY == -364.0 || text.offsetY == 364.0) << text.offsetY;
        const double startX = text.offsetX;
        Step();
        EXPECT_NE(text.offsetX, startX);
        double settled = -1.0;
        // Counts frames until both offsets are exactly zero and both speeds are below 2. At 0.01 s
        // a step, this must happen between 0.5 and 2.5 s.
        for (int32_t frame = 1; frame <= 400; ++frame) {
            if (text.offsetX == 0.0 && text.offsetY == 0.0 && std::fabs(text.velocityX) < 2.0
                && std::fabs(text.velocityY) < 2.0) {
                settled = frame * 0.01;
                break;
            }
            Step();
        }
        EXPECT_GT(settled, 0.5);
        EXPECT_LT(settled, 2.5);
        // At rest it stays on the target.
        Step(100);
        EXPECT_EQ(text.offsetX, 0.0);
        EXPECT_EQ(text.offsetY, 0.0);
    }
    // After the loop the last text rests at x = 400 and is left-justified. A pixel 20 units to its
    // right is lit; one 20 units to its left stays black.
    Clear(0.0, 0.0, 0.0);
    flyingTextList.DrawFlyingTexts();
    EXPECT_GT(ReadPixel(420, 300)[0], 128);
    EXPECT_EQ(ReadPixel(380, 300)[0], 0);
}

TEST_F(FlyingTextTest, AShootInArrivesInAQuarterSecondWithItsParticlesAndDrifts)
{
    struct Case {
        FlyingTextType type;
        double driftSign;
    };
    for (const Case& test : {Case {kFlyingTextShootInFromRight, -1.0}, Case {kFlyingTextShootInFromLeft, 1.0}}) {
        SCOPED_TRACE(test.type);
        flyingTextList.ClearFlyingTexts();
        bursts.clear();
        ASSERT_TRUE(Start(test.type, 0.0));
        FlyingText& text = Only();
        const double width = textRenderer.GetStringWidth("Special Thanks", kLargeFont, -1);
        // The text starts just off-screen. From the right, that is the 400 units from the centre
        // to the edge plus half the text's width; from the left, it is the mirror image.
        EXPECT_DOUBLE_EQ(text.offsetX, test.type == kFlyingTextShootInFromRight ? 400.0 + width / 2.0
                                                                               : -400.0 - width / 2.0);
        // After 24 steps (0.24 s) the text has not arrived and is exactly one step's travel short
        // of the target.
        Step(24);
        EXPECT_EQ(text.arrived, 0);
        EXPECT_NEAR(text.offsetX, -text.velocityX * 0.01, 1e-6);
        // By step 26 it has arrived. The shooting speed is replaced by a slow drift of 1.5 to 6
        // units per second in the direction of travel.
        Step(2);
        EXPECT_EQ(text.arrived, 1);
        EXPECT_GE(test.driftSign * text.velocityX, 1.5);
        EXPECT_LT(test.driftSign * text.velocityX, 6.0);
        uint32_t trail = 0;
        uint32_t arrival = 0;
        for (const Burst& burst : bursts)
            (burst.kind == FlyingText::kTrailParticle ? trail : arrival) += burst.count;
        EXPECT_NEAR(trail, 25, 1);
        EXPECT_EQ(arrival, FlyingText::kArrivalParticleCount);
        const double arrivedOffset = text.offsetX;
        Step(100);
        // 100 steps of 0.01 s make one second, so the drift covers exactly velocityX units.
        EXPECT_NEAR(text.offsetX - arrivedOffset, text.velocityX * 1.0, 1e-6);
    }
}

TEST_F(FlyingTextTest, DelaysHideTextsAndFadesEndThemOnTime)
{
    // A 0.5 s delay is 50 steps. After 49 steps the text is still waiting and draws nothing; after
    // 51 it is moving.
    ASSERT_TRUE(Start(kFlyingTextShootInFromLeft, 0.5));
    FlyingText& text = Only();
    EXPECT_EQ(text.state, FlyingText::kWaiting);
    Step(49);
    EXPECT_EQ(text.state, FlyingText::kWaiting);
    Clear(0.0, 0.0, 0.0);
    flyingTextList.DrawFlyingTexts();
    EXPECT_EQ(ReadPixel(420, 300)[0], 0);
    Step(2);
    EXPECT_EQ(text.state, FlyingText::kMoving);

    // Whatever its state, a fading text is gone half a second later.
    text.StartFadingOut();
    // The fade lasts 0.5 s: the text is still active after 49 steps and freed after 51, leaving
    // the list empty.
    Step(49);
    EXPECT_TRUE(text.active);
    Step(2);
    EXPECT_FALSE(text.active);
    EXPECT_EQ(flyingTextList.ActiveCount(), 0);
}

TEST_F(FlyingTextTest, ThePoolHoldsItsCapacityLessOneAndRefusesTheRest)
{
    uint32_t accepted = 0;
    // 1100 requests, more than the pool holds. No Step is taken, so none of the accepted texts
    // ends and frees its slot.
    for (int32_t count = 0; count < 1100; ++count)
        accepted += Start(kFlyingTextSpringIn, 1.0) ? 1 : 0;
    EXPECT_EQ(accepted, FlyingTextList::kCapacity - 1u);
    EXPECT_EQ(flyingTextList.ActiveCount(), FlyingTextList::kCapacity - 1);
    // Once the pool is full, one more request is refused as well.
    EXPECT_FALSE(flyingTextList.StartFlyingText(kFlyingTextSpringIn, nullptr, 0, 0, kMediumFont, kJustifyLeft, 1, 1, 1,
        0, 1, 0, 0));
    // Clearing frees every slot, so a new text is accepted again.
    flyingTextList.ClearFlyingTexts();
    EXPECT_EQ(flyingTextList.ActiveCount(), 0);
    EXPECT_TRUE(Start(kFlyingTextSpringIn, 0.0));
}

} // namespace
