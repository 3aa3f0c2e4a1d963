// The fade tiles: every sweep pattern covers and uncovers the screen and reports done, the random draws and the
// pool limit, the waiting rule, initialisation failures, and what a read-back shows before and after.
#include "InterfaceTestSupport.h"

#include "LogCapture.h"
#include "SpriteTestSupport.h"

#include "display/DisplayControl.h"
#include "display/SpriteManager.h"
#include "foundation/RandomNumber.h"
#include "foundation/VideoTimer.h"
#include "interface/FaderList.h"
#include "interface/Interface.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr uint32_t kFirstImage = 51000;
constexpr uint32_t kTileImage = 51001;

// A seed whose first draw chooses the given pattern.
uint32_t SeedForPattern(uint32_t pattern)
{
    for (uint32_t seed = 1;; ++seed) {
        RandomNumber::Seed(seed);
        if (RandomNumber::IntegerBelow(FaderList::kPatternCount) == pattern)
            return seed;
    }
}

class FaderTest : public interfacetest::GLContextTest {
protected:
    void SetUp() override
    {
        OpenContext(800, 600);
        ASSERT_TRUE(spriteManager.IsInitialized() || spriteManager.Initialize());
        spritetest::Sheet sheet;
        sheet.width = 16;
        sheet.height = 16;
        const std::vector<uint8_t> block = spritetest::BuildBlock(sheet);
        for (const uint32_t id : {kFirstImage, kTileImage})
            ASSERT_TRUE(spriteManager.InitializeNewSpriteFromData(block.data(), static_cast<uint32_t>(block.size()), id));
        SetGameArea(800, 600);
        videoTimer.ResetTiming(VideoTimer::VideoTimerMode::FixedStep);
        videoTimer.gameTime = 100.0;
    }
    void TearDown() override
    {
        spriteManager.DeleteSprites(kFirstImage, kTileImage);
        GLContextTest::TearDown();
    }
    static void SetGameArea(uint32_t width, uint32_t height)
    {
        displayControl.gameWidth = width;
        displayControl.gameHeight = height;
    }
    // Frames of the fixed step until the tiles are done; the simulated seconds it took.
    static double RunUntilDone(double limit = 5.0)
    {
        const double start = videoTimer.gameTime;
        while (!faderList.IsDoneFading() && videoTimer.gameTime - start < limit) {
            videoTimer.gameTime += videoTimer.fixedStep;
            faderList.Update();
        }
        return videoTimer.gameTime - start;
    }
    void DrawOverRed()
    {
        Clear(1.0, 0.0, 0.0);
        faderList.DrawFaders();
    }
    interfacetest::SoundRecorder sounds;
};

TEST_F(FaderTest, EveryPatternCoversThenUncoversTheScreenAndReportsDone)
{
    ASSERT_TRUE(faderList.FaderInitialize(kFirstImage, kTileImage));
    EXPECT_EQ(faderList.rows, 19u);
    EXPECT_DOUBLE_EQ(faderList.cellWidth, 32.0);
    for (uint32_t pattern = 0; pattern < FaderList::kPatternCount; ++pattern) {
        SCOPED_TRACE(testing::Message() << "pattern " << pattern);
        sounds.Clear();
        RandomNumber::Seed(SeedForPattern(pattern));
        faderList.StartMassFadeIn();
        EXPECT_EQ(faderList.LastPattern(), pattern);
        EXPECT_EQ(faderList.ActiveCount(), 520);
        // One draw for the pattern; per tile a jitter (not in pattern 7), a wait and a duration.
        EXPECT_EQ(RandomNumber::numberCranks, 1u + 520u * (pattern < 7 ? 3u : 2u));
        EXPECT_FALSE(faderList.IsDoneFading());
        EXPECT_EQ(sounds.Played(), std::vector<uint32_t> {FaderList::kFadeInSound});
        const double covering = RunUntilDone();
        EXPECT_TRUE(faderList.IsDoneFading());
        EXPECT_LT(covering, 1.2);
        EXPECT_GT(covering, 0.4);
        // Every tile sits on its cell, opaque black, and keeps being drawn.
        for (auto* node = faderList.Head(); node != nullptr; node = node->Next()) {
            const Fader& tile = node->element;
            double strength = 1.0;
            ASSERT_TRUE(tile.IsDrawn(&strength));
            EXPECT_EQ(strength, 0.0);
            // The colour is taken before the progress is cut back to its end: it may overshoot by one step.
            EXPECT_NEAR(tile.currentColor[0], 0.0, 0.03);
            EXPECT_DOUBLE_EQ(tile.currentX, tile.endX);
            EXPECT_DOUBLE_EQ(tile.currentY, tile.endY);
        }
        DrawOverRed();
        for (const auto& [x, y] : {std::pair {5, 5}, {400, 300}, {795, 595}, {17, 580}})
            EXPECT_EQ(ReadPixel(x, y), (std::array<int32_t, 4> {0, 0, 0, 255})) << x << ", " << y;

        sounds.Clear();
        faderList.StartMassFadeOut();
        EXPECT_EQ(faderList.ActiveCount(), 520);
        EXPECT_TRUE(sounds.Played().empty());
        // Waiting uncovering tiles are drawn opaque where they start: the screen stays covered at first.
        DrawOverRed();
        EXPECT_EQ(ReadPixel(400, 300), (std::array<int32_t, 4> {0, 0, 0, 255}));
        const double uncovering = RunUntilDone();
        EXPECT_LT(uncovering, 1.2);
        for (auto* node = faderList.Head(); node != nullptr; node = node->Next()) {
            EXPECT_FALSE(node->element.IsDrawn(nullptr));
            EXPECT_NEAR(node->element.currentColor[1], 1.0, 0.03);
        }
        DrawOverRed();
        EXPECT_EQ(ReadPixel(400, 300), (std::array<int32_t, 4> {255, 0, 0, 255}));
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }
}

TEST_F(FaderTest, AFullPoolSkipsTilesButStillMakesTheirJitterDraws)
{
    SetGameArea(800, 1600);
    ASSERT_TRUE(faderList.FaderInitialize(kFirstImage, kTileImage));
    ASSERT_EQ(faderList.rows, 50u);
    RandomNumber::Seed(SeedForPattern(2));
    faderList.StartMassFadeIn();
    const uint32_t tiles = 26 * 51;
    const uint32_t started = FaderList::kCapacity - 1;
    EXPECT_EQ(faderList.ActiveCount(), started);
    EXPECT_EQ(RandomNumber::numberCranks, 1u + tiles + 2u * started);
    RunUntilDone();
    EXPECT_TRUE(faderList.IsDoneFading());

    // A second fade-in during a running one starts again from an empty pool.
    SetGameArea(800, 600);
    ASSERT_TRUE(faderList.FaderInitialize(kFirstImage, kTileImage));
    faderList.StartMassFadeIn();
    videoTimer.gameTime += 0.3;
    faderList.Update();
    faderList.StartMassFadeIn();
    EXPECT_EQ(faderList.ActiveCount(), 520);
    for (auto* node = faderList.Head(); node != nullptr; node = node->Next())
        EXPECT_EQ(node->element.state, Fader::kWaiting);
}

TEST_F(FaderTest, ATileWaitsItsDelayAndMovesFromTheNextUpdate)
{
    SpriteImage* image = spriteManager.GetSpriteFromResourceID(kTileImage);
    Fader tile;
    ASSERT_TRUE(tile.Initialize(image));
    // A start time already past: the wait ends at the next update, the motion at the one after.
    tile.StartFader(0, 0, 100, 0, 1, 1, true, 0.5, 0.5, -0.25, -0.25, 0, 0, 0, 1, 1, 1);
    EXPECT_EQ(tile.state, Fader::kWaiting);
    videoTimer.gameTime += 0.01;
    tile.Update();
    EXPECT_EQ(tile.state, Fader::kUncovering);
    EXPECT_EQ(tile.progress, 0.0);
    videoTimer.gameTime += 0.01;
    tile.Update();
    EXPECT_NEAR(tile.progress, 0.02, 1e-12);
    EXPECT_NEAR(tile.currentX, 100.0 * Fader::Ease(0.02), 1e-9);
    // Halfway the ease has covered half the way.
    EXPECT_DOUBLE_EQ(Fader::Ease(0.5), 0.5);
    // No delay: moving at once.
    tile.StartFader(0, 0, 100, 0, 1, 1, false, 0.5, 0.5, 0.0, 0.0, 1, 1, 1, 0, 0, 0);
    EXPECT_EQ(tile.state, Fader::kCovering);
    EXPECT_EQ(tile.progress, 1.0);
    // An idle tile leaves the pool at its update.
    tile.state = Fader::kIdle;
    tile.Update();
    EXPECT_FALSE(tile.active);
}

TEST_F(FaderTest, InitialisationFailsOnAMissingImageAndTheListStaysInert)
{
    FaderList list;
    EXPECT_TRUE(list.IsDoneFading());
    LogCapture log;
    EXPECT_FALSE(list.FaderInitialize(kFirstImage, 59999));
    EXPECT_TRUE(log.Contains("Could not get sprite image for resource ID 59999."));
    EXPECT_FALSE(list.FaderInitialize(59998, kTileImage));
    EXPECT_TRUE(log.Contains("Could not get sprite image for resource ID 59998."));
    RandomNumber::Seed(7);
    list.StartMassFadeIn();
    list.StartMassFadeOut();
    EXPECT_EQ(RandomNumber::numberCranks, 0u);
    EXPECT_TRUE(sounds.Played().empty());
    EXPECT_TRUE(list.IsDoneFading());
    EXPECT_TRUE(list.IsInactive());
    EXPECT_FALSE(list.StartFader(0, 0, 1, 1, true, 1, 1, 0, 0, 0, 0, 0, 1, 1, 1));
}

// A mass fade draws its hundreds of tiles as one batch: mid-sweep, with tiles overlapping at every strength and
// tint, the batch leaves the same pixels as each tile drawn on its own.
TEST_F(FaderTest, TheBatchedTilesLeaveThePixelsOfTheTilesDrawnOneByOne)
{
    ASSERT_TRUE(faderList.FaderInitialize(kFirstImage, kTileImage));
    for (const bool fadeIn : {true, false}) {
        SCOPED_TRACE(fadeIn ? "covering" : "uncovering");
        RandomNumber::Seed(SeedForPattern(fadeIn ? 2 : 5));
        if (fadeIn)
            faderList.StartMassFadeIn();
        else
            faderList.StartMassFadeOut();
        // The mass fades tint their tiles black as they go; a few tiles of their own colours, overlapping the grid and
        // each other, show the tint and the blend as well.
        for (int tile = 0; tile < 12; ++tile) {
            const double x = 100.0 + 45.0 * tile;
            (void)faderList.StartFader(x, 150.0 + 20.0 * (tile % 3), x + 60.0, 300.0, tile % 2 == 0, 0.6, 0.9, 0.0, 0.0,
                1.0, 0.6, 0.3, 0.4, 0.9, 0.8);
        }
        for (int step = 0; step < 40; ++step) {
            videoTimer.gameTime += videoTimer.fixedStep;
            faderList.Update();
        }
        uint32_t between = 0;
        for (auto* node = faderList.Head(); node != nullptr; node = node->Next()) {
            double strength = 0.0;
            if (node->element.IsDrawn(&strength) && strength > 0.05 && strength < 0.95)
                ++between;
        }
        ASSERT_GT(between, 50u) << "the sweep is under way";

        DrawOverRed();
        const std::vector<uint8_t> batched = ReadBuffer();
        Clear(1.0, 0.0, 0.0);
        for (auto* node = faderList.Head(); node != nullptr; node = node->Next())
            node->element.Draw();
        const std::vector<uint8_t> oneByOne = ReadBuffer();
        ASSERT_EQ(batched.size(), oneByOne.size());
        size_t differing = 0;
        for (size_t n = 0; n < batched.size(); ++n)
            differing += batched[n] != oneByOne[n] ? 1 : 0;
        EXPECT_EQ(differing, 0u);
        EXPECT_NE(batched, std::vector<uint8_t>(batched.size(), 0)) << "something was drawn";
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }
}

} // namespace
