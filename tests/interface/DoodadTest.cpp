// Doodads over time: a splash ends at its end time or after its animation, a crater lingers near the view and
// fades, the pool refuses the 101st and the level start empties it.
#include "display/SpriteImage.h"
#include "display/SpriteSheetHeader.h"
#include "foundation/RandomNumber.h"
#include "foundation/Transformation.h"
#include "foundation/VideoTimer.h"
#include "interface/DoodadList.h"

#include <gtest/gtest.h>

namespace {

// A step of 1/128 s keeps the sums of the clock exact.
constexpr double kStep = 1.0 / 128.0;

void Shape(SpriteImage& image, uint16_t frames, double rate, uint16_t loopMode = SpriteSheetHeader::kLooping)
{
    image.frameCount = frames;
    image.firstFrame = 0;
    image.lastFrame = static_cast<uint16_t>(frames - 1);
    image.frameRate = rate;
    image.loopMode = loopMode;
    image.radius = 8.0;
}

class DoodadTest : public testing::Test {
protected:
    void SetUp() override
    {
        clock.ResetTiming(VideoTimer::VideoTimerMode::FixedStep);
        clock.gameTime = 10.0;
        clock.fixedStep = kStep;
        Transformation::shipTargetX = 0.0;
        Transformation::shipTargetY = 0.0;
        ASSERT_TRUE(doodadList.Initialize());
    }
    void TearDown() override
    {
        doodadList.RemoveAllDoodads();
        clock.fixedStep = VideoTimer::kFixedStep;
    }
    // Frames until the doodad ends (at most `limit`), the clock advancing before each update.
    int FramesUntilEnd(const Doodad& doodad, int limit)
    {
        for (int frame = 1; frame <= limit; ++frame) {
            clock.gameTime += kStep;
            doodadList.Update();
            if (!doodad.active)
                return frame;
        }
        return -1;
    }
    VideoTimer& clock = *VideoTimer::videoTimer;
};

TEST_F(DoodadTest, ASplashEndsAtItsEndTimeOrWhenItsAnimationHasRunOnce)
{
    struct Case {
        uint16_t frames;
        double rate;
        double duration;
        int frames_alive;
    };
    const Case cases[] = {
        {1, 0.0, 0.5, 64},  // one frame: exactly the duration, no fade
        {8, 10.0, 0.5, 103}, // 8 frames at 10 a second outlast the duration: 0.8 s (102.4 frames)
        {4, 10.0, 0.5, 64},  // a shorter animation keeps the duration
    };
    for (const Case& c : cases) {
            SpriteImage image;
        Shape(image, c.frames, c.rate);
        Doodad* splash = nullptr;
        ASSERT_TRUE(doodadList.StartDoodad(&image, 5.0, 5.0, false, c.duration, &splash));
        EXPECT_EQ(splash->frame, 0);
        EXPECT_EQ(FramesUntilEnd(*splash, 200), c.frames_alive) << c.frames << " frames";
        EXPECT_FALSE(splash->fading);
    }
}

TEST_F(DoodadTest, ACraterLingersNearTheViewAndFadesOverTwoSeconds)
{
    SpriteImage image;
    Shape(image, 4, 0.0);
    doodadList.InitializeScreenSize();
    Transformation::visibleAreaHalfWidth = 400.0;
    Transformation::visibleAreaHalfHeight = 300.0;
    doodadList.InitializeScreenSize(); // area 800 x 600
    Doodad* crater = nullptr;
    ASSERT_TRUE(doodadList.StartDoodad(&image, 100.0, 100.0, true, 30.0, &crater));
    EXPECT_LT(crater->frame, 4) << "a random frame of the sheet";

    // Past its duration the crater stays while the ship target is near it.
    clock.gameTime += 31.0;
    doodadList.Update();
    EXPECT_TRUE(crater->active);
    EXPECT_FALSE(crater->fading);

    // Moving more than the area's width away starts the fade: strength (now - start) / 2, over 2 s.
    Transformation::shipTargetX = 100.0 + 801.0;
    clock.gameTime += kStep;
    doodadList.Update();
    ASSERT_TRUE(crater->fading);
    clock.gameTime += 1.0;
    doodadList.Update();
    EXPECT_NEAR(crater->fadeStrength, 0.5, 1e-9);
    EXPECT_EQ(FramesUntilEnd(*crater, 200), 128) << "two seconds after the fade began";

    // Near the view it fades 300 s after its end at the latest.
    Transformation::shipTargetX = 100.0;
    ASSERT_TRUE(doodadList.StartDoodad(&image, 100.0, 100.0, true, 30.0, &crater));
    clock.gameTime += 330.0 - kStep;
    doodadList.Update();
    EXPECT_FALSE(crater->fading);
    clock.gameTime += kStep;
    doodadList.Update();
    EXPECT_TRUE(crater->fading);
}

TEST_F(DoodadTest, StartsDrawTheAngleThenTheFrameThenTheDirection)
{
    struct Case {
        bool lasting;
        uint16_t loopMode;
        uint32_t draws;
    };
    const Case cases[] = {
        {false, SpriteSheetHeader::kLooping, 1},
        {true, SpriteSheetHeader::kLooping, 2},
        {true, SpriteSheetHeader::kBackAndForth, 3},
        {false, SpriteSheetHeader::kBackAndForth, 2},
    };
    for (const Case& c : cases) {
        SpriteImage image;
        Shape(image, 4, 5.0, c.loopMode);
        const uint32_t before = RandomNumber::numberCranks;
        Doodad* doodad = nullptr;
        ASSERT_TRUE(doodadList.StartDoodad(&image, 0.0, 0.0, c.lasting, 1.0, &doodad));
        EXPECT_EQ(RandomNumber::numberCranks - before, c.draws);
        if (c.loopMode == SpriteSheetHeader::kBackAndForth)
            EXPECT_TRUE(doodad->frameDirection == 1.0 || doodad->frameDirection == -1.0);
    }
    SpriteImage reversed;
    Shape(reversed, 4, 5.0, SpriteSheetHeader::kReverseLooping);
    Doodad* doodad = nullptr;
    ASSERT_TRUE(doodadList.StartDoodad(&reversed, 0.0, 0.0, true, 1.0, &doodad));
    EXPECT_EQ(doodad->frameDirection, -1.0);
}

TEST_F(DoodadTest, AFullPoolRefusesTheNextAndTheLevelStartEmptiesIt)
{
    SpriteImage image;
    Shape(image, 1, 0.0);
    uint16_t started = 0;
    while (started <= DoodadList::kCapacity && doodadList.StartDoodad(&image, started, 0.0, true, 30.0, nullptr))
        ++started;
    EXPECT_GE(started, DoodadList::kCapacity - 1) << "the pool's search may leave its last slot unprobed";
    EXPECT_LE(started, DoodadList::kCapacity);
    Doodad* refused = reinterpret_cast<Doodad*>(&image);
    EXPECT_FALSE(doodadList.StartDoodad(&image, 0.0, 0.0, true, 30.0, &refused));
    EXPECT_EQ(refused, nullptr);
    EXPECT_EQ(doodadList.ActiveCount(), started) << "the started ones are unaffected";
    EXPECT_FALSE(doodadList.StartDoodad(nullptr, 0.0, 0.0, true, 30.0, nullptr)) << "no image";

    doodadList.RemoveAllDoodads();
    EXPECT_EQ(doodadList.ActiveCount(), 0);
    EXPECT_EQ(doodadList.Head(), nullptr) << "nothing of the last level is drawn";
    EXPECT_FALSE(doodadList.StartDoodad(nullptr, 0.0, 0.0, false, 0.5, nullptr));
    EXPECT_EQ(doodadList.ActiveCount(), 0) << "a refused start gives its slot back";
}

} // namespace
