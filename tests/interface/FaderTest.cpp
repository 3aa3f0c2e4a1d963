// The fade tiles: every sweep pattern covers and uncovers the screen and reports done, the random draws and the
// pool limit, the waiting rule, initialisation failures, and what a read-back shows before and after.
#include "InterfaceTestSupport.h"

#include "LogCapture.h"
#include "SpriteTestSupport.h"

#include "display/DisplayControl.h"
#include "display/SpriteHandler.h"
#include "display/SpriteManager.h"
#include "display/SpritePicture.h"
#include "foundation/RandomNumber.h"
#include "foundation/VideoTimer.h"
#include "interface/FaderList.h"
#include "interface/Interface.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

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

// The game's own fade sheets, built as the data generator builds them: 32 x 32 squares, opaque black for the first
// image (never drawn) and opaque white for the tile every fade draws tinted.
void LoadTheGamesFadeSheets()
{
    for (const auto& [id, value] : {std::pair {kFirstImage, uint8_t {0}}, {kTileImage, uint8_t {255}}}) {
        SpritePicture square;
        square.width = square.height = 32;
        square.pixels.resize(32 * 32 * 4);
        for (size_t pixel = 0; pixel < square.pixels.size(); pixel += 4) {
            square.pixels[pixel] = 255;
            square.pixels[pixel + 1] = square.pixels[pixel + 2] = square.pixels[pixel + 3] = value;
        }
        SpriteHandler handler;
        ASSERT_EQ(handler.InitializeFromPictures({square}), SpriteHandler::kSuccess);
        std::vector<uint8_t> block;
        ASSERT_TRUE(handler.CreateSpriteData(id, "Fade square", 1.0, 1.0, &block));
        spriteManager.DeleteSprites(id, id);
        ASSERT_TRUE(spriteManager.InitializeNewSpriteFromData(block.data(), static_cast<uint32_t>(block.size()), id));
    }
}

// A mass fade draws its hundreds of tiles as one batch. Over every frame of a whole sweep, every pattern covering
// and uncovering, with the game's own sheets on the game area, the batch leaves the same pixels as each tile drawn
// on its own: a tile's edge lands on the same pixel column however close it comes to a pixel's centre. A few tiles
// of their own colours, overlapping the grid and each other, show the tint and the blend as well.
TEST_F(FaderTest, TheBatchedTilesLeaveThePixelsOfTheTilesDrawnOneByOne)
{
    LoadTheGamesFadeSheets();
    // The menus' clock: real time, one update per frame drawn, 30 frames a second (a sweep of a second and a bit is
    // some 35 frames; each frame costs 520 draws of single tiles, so finer frames would cost more than they find).
    constexpr double kFrameTime = 1.0 / 30.0;
    videoTimer.ResetTiming(VideoTimer::VideoTimerMode::RealTime);
    videoTimer.gameTime = 100.0;
    videoTimer.frameTime = kFrameTime;
    ASSERT_TRUE(faderList.FaderInitialize(kFirstImage, kTileImage));
    ASSERT_DOUBLE_EQ(faderList.scaleX, 1.0) << "the game's tile fills a cell as drawn";
    const size_t bytes = static_cast<size_t>(contextWidth) * contextHeight * 4;
    std::vector<uint8_t> batched(bytes), oneByOne(bytes);
    // Cleared to red, the colour buffer alone; read back whole.
    glClearColor(1.0F, 0.0F, 0.0F, 1.0F);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    const auto read = [this](std::vector<uint8_t>& pixels) {
        glReadPixels(0, 0, contextWidth, contextHeight, GL_RGBA, GL_UNSIGNED_INT_8_8_8_8_REV, pixels.data());
    };
    std::vector<uint8_t> red(bytes);
    glClear(GL_COLOR_BUFFER_BIT);
    read(red);
    uint32_t frames = 0, framesWithTiles = 0;
    std::string differing;
    uint32_t differingFrames = 0;
    for (uint32_t pattern = 0; pattern < FaderList::kPatternCount; ++pattern) {
        for (const bool fadeIn : {true, false}) {
            RandomNumber::Seed(SeedForPattern(pattern));
            if (fadeIn)
                faderList.StartMassFadeIn();
            else
                faderList.StartMassFadeOut();
            ASSERT_EQ(faderList.LastPattern(), pattern);
            for (int tile = 0; tile < 12; ++tile) {
                const double x = 100.0 + 45.0 * tile;
                (void)faderList.StartFader(x, 150.0 + 20.0 * (tile % 3), x + 60.0, 300.0, tile % 2 == 0, 0.6, 0.9,
                    0.0, 0.0, 1.0, 0.6, 0.3, 0.4, 0.9, 0.8);
            }
            for (uint32_t step = 0;; ++step) {
                glClear(GL_COLOR_BUFFER_BIT);
                faderList.DrawFaders();
                read(batched);
                glClear(GL_COLOR_BUFFER_BIT);
                for (auto* node = faderList.Head(); node != nullptr; node = node->Next())
                    node->element.Draw();
                read(oneByOne);
                ++frames;
                framesWithTiles += batched != red ? 1 : 0;
                if (batched != oneByOne) {
                    size_t pixels = 0;
                    for (size_t n = 0; n < bytes; n += 4)
                        pixels += std::memcmp(&batched[n], &oneByOne[n], 4) != 0 ? 1 : 0;
                    if (++differingFrames <= 10)
                        differing += "pattern " + std::to_string(pattern) + (fadeIn ? " covering" : " uncovering")
                            + ", step " + std::to_string(step) + ": " + std::to_string(pixels) + " pixels\n";
                }
                if (faderList.IsDoneFading() || step > 60)
                    break;
                videoTimer.gameTime += kFrameTime;
                faderList.Update();
            }
            ASSERT_TRUE(faderList.IsDoneFading());
        }
    }
    std::cout << frames << " frames compared, " << differingFrames << " differing\n";
    EXPECT_EQ(differingFrames, 0u) << differing;
    EXPECT_GT(frames, 16u * 30u) << "every frame of every sweep";
    EXPECT_GT(framesWithTiles, frames - 16u) << "tiles are drawn in all but an uncovering's last frame";
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

} // namespace
