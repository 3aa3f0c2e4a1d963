// The player plane's look: which roll or loop frame stands for a lean or a pitch, and the plane drawn on Mesa in a
// roll frame with its shadow, glow and contrails, read back pixel by pixel.
#include "FlightTestWorld.h"
#include "SpriteTestSupport.h"

#include "foundation/Transformation.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

using namespace flighttest;

namespace {

constexpr uint32_t kMinusOne = 0xFFFFFFFFU;

class PlayerImageChoiceTest : public FlightTest {};

TEST_F(PlayerImageChoiceTest, LeansChooseRollFramesAndClampWithoutASecondRollImage)
{
    struct Case {
        float lean;
        uint32_t kind;
        uint32_t frame;
        float leanAfter;
    };
    // 8 roll frames and no second image: 14.4 degrees a frame, a lean limit of 64.8.
    record.hasRollImage2 = 0;
    Start();
    ASSERT_NEAR(plane.rollFrameAngle, 14.4, 1e-4);
    ASSERT_NEAR(plane.maximumRoll, 64.8, 1e-4);
    const Case cases[] = {
        {30.0F, PlayerAircraft::kRollImage, 1, 30.0F},
        {-30.0F, PlayerAircraft::kRollImage, 5, -30.0F},
        {64.8F, PlayerAircraft::kRollImage, 3, 64.8F},
        {-64.8F, PlayerAircraft::kRollImage, 7, -64.8F},
        {7.3F, PlayerAircraft::kRollImage, 0, 7.3F},
        {-7.3F, PlayerAircraft::kRollImage, 4, -7.3F},
        {90.0F, PlayerAircraft::kRollImage, 3, 64.8F},
        {5.0F, PlayerAircraft::kNormalImage, 0, 5.0F},
        // Just past the half step but within 0.01 of it: frame -1, which the sprite draw shows as frame 0.
        {7.205F, PlayerAircraft::kRollImage, kMinusOne, 7.205F},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lean);
        plane.roll = c.lean;
        plane.SetRollingImage();
        EXPECT_EQ(plane.imageKind, c.kind);
        EXPECT_EQ(plane.imageFrame, c.frame);
        EXPECT_NEAR(plane.roll, c.leanAfter, 1e-4);
        EXPECT_EQ(plane.image, c.kind == PlayerAircraft::kRollImage ? images.rollImage : images.normalImage);
    }
}

TEST_F(PlayerImageChoiceTest, ASecondRollImageCoversTheRestOfTheTurn)
{
    // 8 + 8 frames: 21.18 degrees a frame, a limit of 95.29, no clamping.
    struct Case {
        float lean;
        uint32_t kind;
        uint32_t frame;
    };
    const Case cases[] = {
        {100.0F, PlayerAircraft::kRollImage2, 0},
        {180.0F, PlayerAircraft::kRollImage2, 4},
        {-100.0F, PlayerAircraft::kRollImage2, 7},
        {95.0F, PlayerAircraft::kRollImage, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lean);
        plane.roll = c.lean;
        plane.SetRollingImage();
        EXPECT_EQ(plane.imageKind, c.kind);
        EXPECT_EQ(plane.imageFrame, c.frame);
        EXPECT_EQ(plane.roll, c.lean);
    }
    // Without the roll image no lean frame is drawn at all.
    images.rollImage = nullptr;
    Start();
    plane.roll = 30.0F;
    plane.SetRollingImage();
    EXPECT_EQ(plane.imageKind, PlayerAircraft::kNoImage);
    EXPECT_EQ(plane.image, nullptr);
}

TEST_F(PlayerImageChoiceTest, PitchesChooseLoopFrames)
{
    struct Case {
        float pitch;
        uint32_t kind;
        uint32_t frame;
    };
    // 12 loop frames: 27.69 degrees a frame, half of it 13.85.
    const Case cases[] = {
        {10.0F, PlayerAircraft::kNormalImage, 0},
        {13.9F, PlayerAircraft::kLoopImage, 0},
        {90.0F, PlayerAircraft::kLoopImage, 2},
        {180.0F, PlayerAircraft::kLoopImage, 6},
        {346.0F, PlayerAircraft::kLoopImage, 11},
        {346.2F, PlayerAircraft::kNormalImage, 0},
        {-5.0F, PlayerAircraft::kLoopImage, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pitch);
        plane.pitch = c.pitch;
        plane.SetLoopingImage();
        EXPECT_EQ(plane.imageKind, c.kind);
        EXPECT_EQ(plane.imageFrame, c.frame);
    }
    plane.SetBombSightScaling(0.5);
    EXPECT_EQ(plane.bombSightScale, 2.0F);
    plane.SetBombSightScaling(0.0);
    EXPECT_EQ(plane.bombSightScale, 1.0F);
}

// ---- Drawn and read back ----

constexpr std::array<int32_t, 3> kBackground = {90, 90, 90};
constexpr uint32_t kPlaneSheet = 5300;
constexpr uint32_t kRollSheet = 5301;
constexpr uint32_t kGlowSheet = 5302;
constexpr uint32_t kContrailSheet = 5303;
constexpr uint32_t kSwooshSheet = 5304;
constexpr int32_t kFrame = 32;
// Roll frame 1 (a lean of about 30 degrees to the right) has a red fuselage; every other frame a blue one.
constexpr std::array<uint8_t, 4> kFrameOneColour = {230, 40, 40, 255};
constexpr std::array<uint8_t, 4> kOtherFrameColour = {40, 60, 230, 255};
constexpr std::array<uint8_t, 4> kWingColour = {210, 210, 200, 255};

// A plane seen from above in a 32 x 32 frame: a fuselage down the middle, wings whose span shrinks with the lean.
void PaintPlane(std::vector<uint8_t>& pixels, uint32_t rowLength, uint32_t left, double span,
    const std::array<uint8_t, 4>& body)
{
    for (int32_t y = 0; y < kFrame; ++y) {
        for (int32_t x = 0; x < kFrame; ++x) {
            const double cx = x - 15.5;
            const double cy = y - 15.5;
            std::array<uint8_t, 4> colour = {0, 0, 0, 0};
            if (std::fabs(cx) <= 3.0 && std::fabs(cy) <= 14.0)
                colour = body;
            else if (std::fabs(cx) <= span && cy >= -6.0 && cy <= 0.0)
                colour = kWingColour;
            else if (std::fabs(cx) <= span * 0.4 && cy >= 9.0 && cy <= 12.0)
                colour = kWingColour;
            const size_t at = (static_cast<size_t>(y) * rowLength + left + x) * 4;
            std::copy(colour.begin(), colour.end(), pixels.begin() + static_cast<std::ptrdiff_t>(at));
        }
    }
}

class PlayerDrawingTest : public spritetest::GLTest, public FlightRig {
protected:
    void SetUp() override
    {
        GLTest::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        saved = {Transformation::visibleAreaLeft, Transformation::visibleAreaRight, Transformation::visibleAreaBottom,
            Transformation::visibleAreaTop, Transformation::shipTargetX, Transformation::shipTargetY,
            Transformation::shipTargetDisplayX, Transformation::shipTargetDisplayY};
        Transformation::SetVisibleArea(kWidth, kHeight);
        Transformation::shipTargetX = Transformation::shipTargetY = 0.0;
        Transformation::shipTargetDisplayX = Transformation::shipTargetDisplayY = 0.0;
        Begin();

        spritetest::Sheet normal;
        normal.width = normal.height = kFrame;
        normal.pixels.assign(kFrame * kFrame * 4, 0);
        PaintPlane(normal.pixels, kFrame, 0, 15.0, kOtherFrameColour);
        spritetest::Sheet roll;
        roll.width = 8 * kFrame;
        roll.height = kFrame;
        roll.across = 8;
        roll.lastFrame = 7;
        roll.pixels.assign(static_cast<size_t>(roll.width) * kFrame * 4, 0);
        for (uint32_t frame = 0; frame < 8; ++frame) {
            const double lean = (frame % 4 + 1) * 14.4;
            PaintPlane(roll.pixels, roll.width, frame * kFrame, 15.0 * std::cos(lean * kDegrees),
                frame == 1 ? kFrameOneColour : kOtherFrameColour);
        }
        spritetest::Sheet glow;
        glow.width = glow.height = 16;
        spritetest::Sheet contrail;
        contrail.width = contrail.height = 8;
        images = PlayerAircraftImages {};
        images.normalImage = AddSheet(kPlaneSheet, normal);
        images.rollImage = AddSheet(kRollSheet, roll);
        images.glowImage = AddSheet(kGlowSheet, glow);
        (void)AddSheet(kContrailSheet, contrail);
        (void)AddSheet(kSwooshSheet, contrail);
        record.hasRollImage2 = 0;
        record.hasLoopImage = 0;
        record.hasGlow = 1;
        record.glowOffsetY = -30.0F;
        record.glowColor[0] = record.glowColor[2] = 0.0F;
        record.glowColor[1] = 1.0F;
        record.hasContrails = 1;
        plane.contrailImageID = kContrailSheet;
        // Red additive swooshes from closer to the fuselage than the contrails.
        record.hasSwooshes = 1;
        record.swooshPoints[0][0] = -6.0F;
        record.swooshPoints[1][0] = 6.0F;
        plane.swooshImageID = kSwooshSheet;
        Start();
    }
    void TearDown() override
    {
        End();
        if (saved[1] != 0.0) {
            Transformation::visibleAreaLeft = saved[0];
            Transformation::visibleAreaRight = saved[1];
            Transformation::visibleAreaBottom = saved[2];
            Transformation::visibleAreaTop = saved[3];
            Transformation::shipTargetX = saved[4];
            Transformation::shipTargetY = saved[5];
            Transformation::shipTargetDisplayX = saved[6];
            Transformation::shipTargetDisplayY = saved[7];
        }
        for (uint32_t index = 0; index < world.sprites.GetSpriteCount(); ++index)
            world.sprites.GetSpriteImage(index)->DeleteSpriteResource();
        GLTest::TearDown();
    }
    SpriteImage* AddSheet(uint32_t id, const spritetest::Sheet& sheet)
    {
        const std::vector<uint8_t> block = spritetest::BuildBlock(sheet);
        auto* image = new SpriteImage();
        EXPECT_TRUE(image->InitializeFromMemory(block.data(), static_cast<uint32_t>(block.size())));
        image->resourceID = id;
        EXPECT_TRUE(world.sprites.InitializeNewSpriteFromPointer(image));
        return image;
    }
    // The three passes in the game's order, over the background.
    void DrawPlane()
    {
        Clear(static_cast<uint8_t>(kBackground[0]), static_cast<uint8_t>(kBackground[1]),
            static_cast<uint8_t>(kBackground[2]));
        glEnable(GL_BLEND);
        plane.DrawShadow();
        plane.DrawGlow();
        plane.Draw();
        glFinish();
    }

    std::array<double, 8> saved {};
};

TEST_F(PlayerDrawingTest, ARollFrameIsDrawnWithItsShadowGlowContrailsAndSwooshes)
{
    // Fast enough for contrails (thrust 1.6, 160 units per second) from (128, 90) to about (128, 154).
    plane.x = 128.0;
    plane.y = 90.0;
    plane.thrustFactor = 1.6F;
    Steps(40);
    ASSERT_TRUE(plane.contrailActive);
    ASSERT_TRUE(plane.swooshActive);
    const double px = plane.x;
    const double py = plane.y;
    plane.roll = 30.0F;
    plane.SetRollingImage();
    ASSERT_EQ(plane.imageKind, PlayerAircraft::kRollImage);
    ASSERT_EQ(plane.imageFrame, 1U);
    DrawPlane();

    // For a look on a real display: KESTROVA_SHOW_SECONDS shows the frame in the window that long.
    if (const char* hold = std::getenv("KESTROVA_SHOW_SECONDS")) {
        (void)window.ShowWindow();
        DrawPlane();
        context.SwapBuffers();
        std::this_thread::sleep_for(std::chrono::duration<double>(std::atof(hold)));
        DrawPlane();
    }

    const auto near = [](const std::array<int32_t, 4>& pixel, const std::array<int32_t, 3>& colour, int32_t slack) {
        return std::abs(pixel[0] - colour[0]) <= slack && std::abs(pixel[1] - colour[1]) <= slack
            && std::abs(pixel[2] - colour[2]) <= slack;
    };
    const int32_t x = static_cast<int32_t>(px);
    const int32_t y = static_cast<int32_t>(py);
    // The fuselage shows roll frame 1's colour.
    EXPECT_TRUE(near(ReadPixel(x, y), {230, 40, 40}, 24));
    // The shadow lies height (32) right and below at half strength: the background darkened by half.
    EXPECT_TRUE(near(ReadPixel(x + 32, y - 32), {45, 45, 45}, 12));
    // The glow, 30 units behind, adds green.
    const std::array<int32_t, 4> glow = ReadPixel(x, y - 30);
    EXPECT_TRUE(near(glow, {90, 255, 90}, 12));
    // The contrails stream from the wing tips (16 units to each side), opaque white behind the plane.
    EXPECT_TRUE(near(ReadPixel(x - 16, y - 40), {255, 255, 255}, 16));
    EXPECT_TRUE(near(ReadPixel(x + 16, y - 40), {255, 255, 255}, 16));
    // The swooshes add red behind the wings, fading within 0.17 s (24 units at this speed).
    for (const int32_t side : {-6, 6}) {
        const std::array<int32_t, 4> swoosh = ReadPixel(x + side, y - 10);
        EXPECT_GT(swoosh[0], swoosh[1] + 60) << side;
        EXPECT_TRUE(near(ReadPixel(x + side, y - 48), kBackground, 4)) << side;
    }
    // Between and beyond them the background is untouched.
    EXPECT_TRUE(near(ReadPixel(x, y - 55), kBackground, 4));
    EXPECT_TRUE(near(ReadPixel(x + 60, y + 40), kBackground, 4));
}

TEST_F(PlayerDrawingTest, AWreckFadesWithItsShadowAndGlow)
{
    plane.x = 128.0;
    plane.y = 128.0;
    Step();
    plane.mode = PlayerAircraft::kCrashed;
    plane.crashFraction = 1.0F;
    DrawPlane();
    EXPECT_EQ(DrawnBox(kBackground, 6), (std::array<int32_t, 4> {-1, -1, -1, -1}));
    // A stolen plane has neither shadow nor glow.
    plane.mode = PlayerAircraft::kStolen;
    plane.stealShown = 1.0F;
    DrawPlane();
    EXPECT_EQ(DrawnBox(kBackground, 6), (std::array<int32_t, 4> {-1, -1, -1, -1}));
}

} // namespace
