// Object sprites: binding and altitude, the three loop modes, the fall under gravity, culling, and where the
// sprite and its shadow land on the display.
#include "SpriteTestSupport.h"

#include "display/BaseSprite.h"
#include "display/SpriteImage.h"

#include "foundation/Transformation.h"
#include "foundation/VideoTimer.h"

#include <gtest/gtest.h>

#include <GL/gl.h>

#include <array>
#include <cmath>
#include <vector>

namespace {

// Puts the clock's mode and step and the view statics back after each test.
class ClockAndView {
public:
    // Copies the whole timer the global points to, so the global must be set when the guard is
    // made. The eight view statics are saved in the order the destructor reads them back, indices
    // 0 to 7.
    ClockAndView()
        : clock(*VideoTimer::videoTimer)
        , view {Transformation::visibleAreaLeft, Transformation::visibleAreaRight, Transformation::visibleAreaBottom,
              Transformation::visibleAreaTop, Transformation::shipTargetX, Transformation::shipTargetY,
              Transformation::shipTargetDisplayX, Transformation::shipTargetDisplayY}
    {
    }
    ~ClockAndView()
    {
        // Only the mode and the fixed step come back from the copy; any other timer field a test
        // changes stays changed.
        VideoTimer::videoTimer->mode = clock.mode;
        VideoTimer::videoTimer->fixedStep = clock.fixedStep;
        // Same order as the initializer list: left, right, bottom, top, then the ship target in
        // world units and in display units.
        Transformation::visibleAreaLeft = view[0];
        Transformation::visibleAreaRight = view[1];
        Transformation::visibleAreaBottom = view[2];
        Transformation::visibleAreaTop = view[3];
        Transformation::shipTargetX = view[4];
        Transformation::shipTargetY = view[5];
        Transformation::shipTargetDisplayX = view[6];
        Transformation::shipTargetDisplayY = view[7];
    }
    // Every Update then advances by `step` seconds.
    static void SetStep(double step)
    {
        // Writes through the global pointer, so it changes whichever timer is current; only a live
        // ClockAndView puts the old mode and step back.
        VideoTimer::videoTimer->mode = VideoTimer::VideoTimerMode::FixedStep;
        VideoTimer::videoTimer->fixedStep = step;
    }

private:
    // A value copy taken at construction, of which the destructor reads only two fields.
    VideoTimer clock;
    std::array<double, 8> view;
};

// Scales expected right after Initialize: altitude 50 gives a shadow scale of 1 - 50 / 128 =
// 0.609375 and 64 gives 0.5. In each case the sprite starts at its base altitude, so its own scale
// is 1.
TEST(BaseSpriteTest, InitializeSetsAltitudeScaleAndFall)
{
    SpriteImage image;
    image.firstFrame = 2;
    struct Case {
        double altitude;
        double fallSpeed;
        bool flat;
        bool falling;
        double storedAltitude;
        double scale;
        double shadowScale;
    };
    // The -5 case stores altitude 0 while baseAltitude keeps -5. Any non-zero fall speed, even -3,
    // marks the sprite falling. Here flat holds only where the altitude is at most 0 and the fall
    // speed is 0.
    const Case cases[] = {
        {0.0, 0.0, true, false, 0.0, 1.0, 1.0},
        {50.0, 0.0, false, false, 50.0, 1.0, 0.609375},
        {0.0, 10.0, false, true, 0.0, 1.0, 1.0},
        {-5.0, 0.0, true, false, 0.0, 1.0, 1.0},
        {64.0, -3.0, false, true, 64.0, 1.0, 0.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.altitude);
        BaseSprite sprite;
        // Set beforehand to show that Initialize zeroes position and angle rather than keeping
        // them.
        sprite.x = 7.0;
        sprite.angle = 1.0;
        ASSERT_TRUE(sprite.Initialize(&image, c.altitude, c.fallSpeed));
        EXPECT_TRUE(sprite.active);
        EXPECT_EQ(sprite.image, &image);
        EXPECT_EQ(sprite.clock, VideoTimer::videoTimer);
        EXPECT_EQ(sprite.flat, c.flat);
        EXPECT_EQ(sprite.falling, c.falling);
        EXPECT_DOUBLE_EQ(sprite.altitude, c.storedAltitude);
        EXPECT_DOUBLE_EQ(sprite.baseAltitude, c.altitude);
        EXPECT_DOUBLE_EQ(sprite.fallSpeed, c.fallSpeed);
        EXPECT_DOUBLE_EQ(sprite.AltitudeScale(), c.scale);
        EXPECT_DOUBLE_EQ(sprite.ShadowScale(), c.shadowScale);
        EXPECT_DOUBLE_EQ(sprite.x, 0.0);
        EXPECT_DOUBLE_EQ(sprite.angle, 0.0);
        EXPECT_FALSE(sprite.animating);
        // Frame and frame position both start at the image's first frame, 2 here, and animation
        // starts off.
        EXPECT_EQ(sprite.frame, 2);
        EXPECT_DOUBLE_EQ(sprite.framePosition, 2.0);
    }

    BaseSprite sprite;
    ASSERT_TRUE(sprite.Initialize(&image, 50.0, 0.0));
    // Raised 64 above its base altitude of 50: 1 + 64 / 128 = 1.5.
    sprite.altitude = 114.0;
    EXPECT_DOUBLE_EQ(sprite.AltitudeScale(), 1.5);

    // A failed Initialize on a sprite that was active clears both the flag and the image pointer.
    EXPECT_FALSE(sprite.Initialize(nullptr, 50.0, 0.0));
    EXPECT_FALSE(sprite.active);
    EXPECT_EQ(sprite.image, nullptr);
    VideoTimer* clock = VideoTimer::videoTimer;
    // Without a global clock Initialize fails too. The pointer is put back at once, so the check
    // below and later tests keep a clock.
    VideoTimer::videoTimer = nullptr;
    EXPECT_FALSE(sprite.Initialize(&image, 50.0, 0.0));
    VideoTimer::videoTimer = clock;
    EXPECT_FALSE(sprite.active);
}

// One update per case, from a set position and direction, with rate x step as the advance.
TEST(BaseSpriteTest, FramesAnimateByTheSheetsLoopMode)
{
    // Restores the clock mode that SetStep changes for every case below.
    ClockAndView restore;
    struct Case {
        const char* what;
        uint16_t loopMode;
        uint16_t first;
        uint16_t last;
        double start;
        double direction;
        double advance;
        double position;
        double directionAfter;
        uint16_t frame;
    };
    // In each case the frame is the whole part of the new position. Looping forward: 3.9 + 0.3 =
    // 4.2 passes last frame 3 and restarts exactly at the first frame. Back and forth: 3.8 + 0.4 =
    // 4.2 comes back as 2.8 heading down, and 0.2 - 0.5 = -0.3 comes back as 1.3 heading up.
    // Reverse looping moves down even with direction 1: 2.5 becomes 1.5, and 0.2 - 0.5 wraps to
    // 3.99.
    const Case cases[] = {
        {"looping forward", 0, 0, 3, 1.2, 1.0, 0.5, 1.7, 1.0, 1},
        {"looping past the last frame drops the overshoot", 0, 0, 3, 3.9, 1.0, 0.3, 0.0, 1.0, 0},
        {"looping from a later first frame", 0, 2, 5, 5.8, 1.0, 0.4, 2.0, 1.0, 2},
        {"back and forth, turning at the top", 1, 0, 3, 3.8, 1.0, 0.4, 2.8, -1.0, 2},
        {"back and forth, downward", 1, 0, 3, 2.5, -1.0, 1.0, 1.5, -1.0, 1},
        {"back and forth, turning at the bottom", 1, 0, 3, 0.2, -1.0, 0.5, 1.3, 1.0, 1},
        {"back and forth turns about the first frame", 1, 2, 5, 2.2, -1.0, 0.5, 3.3, 1.0, 3},
        {"back and forth, a step longer than the range", 1, 0, 3, 1.0, 1.0, 100.0, 0.0, -1.0, 0},
        {"reverse looping", 2, 0, 3, 2.5, 1.0, 1.0, 1.5, 1.0, 1},
        {"reverse looping below the first frame", 2, 0, 3, 0.2, 1.0, 0.5, 3.99, 1.0, 3},
        {"an unknown loop mode stands still", 7, 0, 3, 1.5, 1.0, 1.0, 1.5, 1.0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SpriteImage image;
        image.loopMode = c.loopMode;
        image.firstFrame = c.first;
        image.lastFrame = c.last;
        image.frameRate = 10.0;
        BaseSprite sprite;
        ASSERT_TRUE(sprite.Initialize(&image, 0.0, 0.0));
        // Initialize leaves animation off, so each case turns it on itself.
        sprite.animating = true;
        sprite.framePosition = c.start;
        sprite.frameDirection = c.direction;
        // At 10 frames a second, a step of advance / 10 seconds moves the position by exactly
        // advance frames. For example, 0.05 s moves it half a frame.
        ClockAndView::SetStep(c.advance / image.frameRate);
        sprite.Update();
        EXPECT_NEAR(sprite.framePosition, c.position, 1e-9);
        EXPECT_DOUBLE_EQ(sprite.frameDirection, c.directionAfter);
        EXPECT_EQ(sprite.frame, c.frame);
    }

    SpriteImage image;
    image.lastFrame = 3;
    image.frameRate = 10.0;
    // Animation stays off here, so a step worth a whole frame (0.1 s at rate 10) must not move the
    // position.
    BaseSprite still;
    ASSERT_TRUE(still.Initialize(&image, 0.0, 0.0));
    ClockAndView::SetStep(0.1);
    still.Update();
    EXPECT_DOUBLE_EQ(still.framePosition, 0.0) << "only an animating sprite steps its frames";
}

// Speed grows by 48 units per second each second and the altitude falls by the new speed; landing ends the sprite.
TEST(BaseSpriteTest, FallingSpritesAccelerateAndEndOnLanding)
{
    ClockAndView restore;
    SpriteImage image;
    BaseSprite sprite;
    // Speed is raised first, then the altitude drops by the new speed times the step: 10 + 48 x
    // 0.01 = 10.48, and 100 - 10.48 x 0.01 = 99.8952.
    ASSERT_TRUE(sprite.Initialize(&image, 100.0, 10.0));
    ClockAndView::SetStep(0.01);
    sprite.Update();
    EXPECT_NEAR(sprite.fallSpeed, 10.48, 1e-9);
    EXPECT_NEAR(sprite.altitude, 100.0 - 0.1048, 1e-9);
    EXPECT_TRUE(sprite.falling);

    ClockAndView::SetStep(1.0);
    sprite.Update();
    // A one-second step: 10.48 + 48 = 58.48, which leaves altitude 41.4152.
    EXPECT_NEAR(sprite.fallSpeed, 58.48, 1e-9);
    EXPECT_NEAR(sprite.altitude, 100.0 - 0.1048 - 58.48, 1e-9);
    EXPECT_TRUE(sprite.active);
    // This step would drop 106.48 units, past the ground. The altitude stops at 0 and the sprite
    // turns flat and inactive.
    sprite.Update();
    EXPECT_DOUBLE_EQ(sprite.altitude, 0.0);
    EXPECT_FALSE(sprite.falling);
    EXPECT_TRUE(sprite.flat);
    EXPECT_FALSE(sprite.active);

    BaseSprite dropped;
    // Starts grounded with a fall speed, so it is falling and not flat until its first update.
    ASSERT_TRUE(dropped.Initialize(&image, 0.0, 10.0));
    ClockAndView::SetStep(0.01);
    dropped.Update();
    EXPECT_FALSE(dropped.active) << "a fall that starts on the ground lands at once";
    EXPECT_TRUE(dropped.flat);
}

class BaseSpriteDrawTest : public spritetest::GLTest {
protected:
    // Clear colour. DrawnBox reports the inclusive bounds of the pixels that differ from it as
    // {minX, minY, maxX, maxY}, with -1 first when none differ.
    static constexpr std::array<int32_t, 3> kBackground = {100, 150, 200};

    // A white 6 x 8 frame: its culling radius is exactly 5.
    void SetUp() override
    {
        GLTest::SetUp();
        spritetest::Sheet sheet;
        sheet.width = 6;
        sheet.height = 8;
        const std::vector<uint8_t> block = spritetest::BuildBlock(sheet);
        ASSERT_TRUE(image.InitializeFromMemory(block.data(), static_cast<uint32_t>(block.size())));
        // Half the diagonal: sqrt(3 x 3 + 4 x 4) = 5.
        ASSERT_DOUBLE_EQ(image.radius, 5.0);
        Transformation::SetVisibleArea(kWidth, kHeight);
        // The followed point (1000, 2000) appears at display (128, 128); every draw below is
        // measured from there.
        Transformation::shipTargetX = 1000.0;
        Transformation::shipTargetY = 2000.0;
        Transformation::shipTargetDisplayX = 128.0;
        Transformation::shipTargetDisplayY = 128.0;
    }
    void TearDown() override
    {
        // The image is freed before the base fixture's own teardown runs.
        image.DeleteSpriteResource();
        GLTest::TearDown();
    }
    void ClearBackground() { Clear(kBackground[0], kBackground[1], kBackground[2]); }

    // Members are destroyed after TearDown, so the view statics that SetUp changed are restored
    // after each test.
    ClockAndView restore;
    SpriteImage image;
};

// The play field is drawn through the view: the followed point appears at the ship target's display position.
// The sprite grows with altitude; its shadow lies altitude units right and down at the ground scale.
TEST_F(BaseSpriteDrawTest, SpriteAndShadowLandWhereTheViewAndAltitudePutThem)
{
    BaseSprite sprite;
    ASSERT_TRUE(sprite.Initialize(&image, 50.0, 0.0));
    sprite.x = 1000.0 - 60.0;
    sprite.y = 2000.0 + 40.0;
    // The display position is the ship target's display position plus the offset from the target:
    // 128 - 60 = 68 and 128 + 40 = 168.
    EXPECT_DOUBLE_EQ(sprite.DisplayX(), 68.0);
    EXPECT_DOUBLE_EQ(sprite.DisplayY(), 168.0);

    ClearBackground();
    sprite.Draw();
    // At scale 1 the 6 x 8 frame covers 65..70 by 164..171, centred on (68, 168).
    EXPECT_EQ(DrawnBox(kBackground), (std::array<int32_t, 4> {65, 164, 70, 171}));

    sprite.altitude = 114.0; // scale 1.5: 9 x 12
    ClearBackground();
    sprite.Draw();
    const std::array<int32_t, 4> raised = DrawnBox(kBackground);
    // The centre falls between pixels, so each edge may round either way, hence a one-pixel
    // tolerance.
    EXPECT_NEAR(raised[2] - raised[0] + 1, 9, 1);
    EXPECT_NEAR(raised[3] - raised[1] + 1, 12, 1);

    // The shadow at altitude 114 and ground scale 1 - 50 / 128: centred on (182, 54), 3.65 x 4.9 pixels, and it
    // halves the background under its opaque texels.
    ClearBackground();
    sprite.DrawShadow();
    const std::array<int32_t, 4> shadow = DrawnBox(kBackground);
    // The centre moves by the altitude: 68 + 114 = 182 and 168 - 114 = 54. The width keeps the
    // 0.609375 of altitude 50, not the 114 the sprite now has: 6 x 0.609375 = 3.66.
    EXPECT_NEAR((shadow[0] + shadow[2] + 1) / 2.0, 182.0, 1.0);
    EXPECT_NEAR((shadow[1] + shadow[3] + 1) / 2.0, 54.0, 1.0);
    EXPECT_NEAR(shadow[2] - shadow[0] + 1, 6 * 0.609375, 1.0);
    const std::array<int32_t, 4> shaded = ReadPixel(182, 54);
    // Background red 100 and blue 200 are halved to 50 and 100.
    EXPECT_NEAR(shaded[0], 50, 3);
    EXPECT_NEAR(shaded[2], 100, 3);

    ClearBackground();
    // Half strength: blue 200 x (1 - 0.5 x 0.5) = 150.
    sprite.DrawShadow(0.5);
    EXPECT_NEAR(ReadPixel(182, 54)[2], 150, 3) << "a quarter of the background goes";

    sprite.altitude = 0.0;
    ClearBackground();
    sprite.DrawShadow();
    EXPECT_EQ(DrawnBox(kBackground)[0], -1) << "no shadow on the ground";

    sprite.altitude = 50.0;
    // No clear first, because the shadow call above drew nothing. X scale 2 and y scale 1 give 12
    // x 8 pixels, spanning 62..73 by 164..171.
    sprite.DrawScaled(2.0, 1.0, PlayFieldTransform::Plain, 0.0);
    EXPECT_EQ(DrawnBox(kBackground), (std::array<int32_t, 4> {62, 164, 73, 171}));

    sprite.active = false;
    ClearBackground();
    sprite.Draw();
    sprite.DrawShadow();
    sprite.DrawScaled(2.0, 2.0);
    EXPECT_EQ(DrawnBox(kBackground)[0], -1) << "an inactive sprite draws nothing";

    // Also not cleared, since the inactive draws left the background untouched. Screen coordinates
    // bypass the view, so the 6 x 8 frame is centred on (20, 30) itself.
    sprite.DrawOnScreen(20.0, 30.0);
    EXPECT_EQ(DrawnBox(kBackground), (std::array<int32_t, 4> {17, 26, 22, 33})) << "screen draws ignore the flag";
}

// A sprite is drawn only when its radius reaches strictly into the visible area, on every side; pixels outside
// the visible area but inside the window show whether the cull happened.
TEST_F(BaseSpriteDrawTest, SpritesAreCulledAgainstTheVisibleAreaWidenedByTheirRadius)
{
    // With the ship target and its display position both at 0, world and display coordinates
    // coincide, and the cases can be read straight against these edges.
    Transformation::visibleAreaLeft = 100.0;
    Transformation::visibleAreaRight = 150.0;
    Transformation::visibleAreaBottom = 90.0;
    Transformation::visibleAreaTop = 160.0;
    Transformation::shipTargetX = Transformation::shipTargetY = 0.0;
    Transformation::shipTargetDisplayX = Transformation::shipTargetDisplayY = 0.0;
    struct Case {
        double x;
        double y;
        bool drawn;
    };
    // Each edge gets a position where radius 5 just touches it and one half a unit inside. For
    // example, 95 + 5 = 100 equals the left edge, while 95.5 + 5 passes it.
    const Case cases[] = {
        {95.0, 120.0, false},  // dx + r equals the left edge
        {95.5, 120.0, true},
        {155.0, 120.0, false}, // dx - r equals the right edge
        {154.5, 120.0, true},
        {120.0, 85.0, false},
        {120.0, 85.5, true},
        {120.0, 165.0, false},
        {120.0, 164.5, true},
    };
    BaseSprite sprite;
    ASSERT_TRUE(sprite.Initialize(&image, 0.0, 0.0));
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        sprite.x = c.x;
        sprite.y = c.y;
        ClearBackground();
        sprite.Draw();
        EXPECT_EQ(DrawnBox(kBackground)[0] >= 0, c.drawn);
        ClearBackground();
        // The darkened draw path culls by the same rule.
        sprite.Draw(PlayFieldTransform::Darken, 0.5);
        EXPECT_EQ(DrawnBox(kBackground)[0] >= 0, c.drawn);
    }

    // The shadow is culled at its own position: the sprite is out on the left, its shadow 10 units right is in.
    ASSERT_TRUE(sprite.Initialize(&image, 10.0, 0.0));
    sprite.x = 90.0;
    sprite.y = 120.0;
    ClearBackground();
    sprite.Draw();
    EXPECT_EQ(DrawnBox(kBackground)[0], -1);
    sprite.DrawShadow();
    EXPECT_GE(DrawnBox(kBackground)[0], 0);
}

} // namespace
