// The billboard: the six motions with their entry, hold and exit, the display time from the voice, the events it
// drops, and the plane's invincibility while it shows.
#include "ScenarioTestSupport.h"
#include "SpriteTestSupport.h"

#include "AudioTestSupport.h"

#include "audio/SoundEffectManager.h"
#include "audio/SoundEffects.h"
#include "display/DisplayControl.h"
#include "display/SpriteManager.h"
#include "display/TextRenderer.h"
#include "foundation/MFile.h"
#include "foundation/VideoTimer.h"
#include "shell/Billboard.h"
#include "shell/GameControl.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace {

// The screen size the motion cases are worked out for: the 256-wide picture starts or ends 128
// past an edge, at -128 or 1024 + 128.
constexpr double kScreenWidth = 1024.0, kScreenHeight = 768.0;
// The seconds passed to Billboard::startInvincibility on its last call, or -1 until the hook runs.
double invincibleFor = -1.0;

// Points the global display and game control at the fixture's own objects for each test and
// restores the saved pointers in TearDown, in reverse order.
class BillboardTest : public spritetest::GLTest {
protected:
    void SetUp() override
    {
        GLTest::SetUp();
        savedDisplay = DisplayControl::displayControl;
        DisplayControl::displayControl = &displayControl;
        savedSize = {displayControl.gameWidth, displayControl.gameHeight};
        displayControl.gameWidth = static_cast<uint32_t>(kScreenWidth);
        displayControl.gameHeight = static_cast<uint32_t>(kScreenHeight);
        savedGame = GameControl::gameControl;
        GameControl::gameControl = &gameControl;
        scenariotest::SetUpManagers();
        // A white sheet 256 wide, so a picture at 100 % has the half width of 128 that the motion
        // cases use.
        picture = spritetest::AddSolidSheet(spriteManager, 30100, 256, 64, {255, 255, 255, 255});
        ASSERT_NE(picture, nullptr);
        // Effect 0 lasts 1.5 s, effect 1 4 s.
        AudioRecordWriter::SoundEffect effect;
        audiotest::Container container({{"SEFF", 30000, "short", audiotest::ConstantEffect(1000, 66150, effect,
                                             MFile::hostEndianness)},
                                           {"SEFF", 30001, "long", audiotest::ConstantEffect(1000, 176400, effect,
                                                                       MFile::hostEndianness)}},
            MFile::hostEndianness == MFile::kBigEndian);
        ASSERT_TRUE(effects.ReadSoundEffectResources(container.File(), 30000, 31000, nullptr));
        ASSERT_TRUE(player.Initialize());
        // Fixed-step timing lets RunFor advance the game clock by whole steps, so every run of
        // these tests takes the same steps; the clock starts at 50 s.
        videoTimer.ResetTiming(VideoTimer::VideoTimerMode::FixedStep);
        videoTimer.gameTime = 50.0;
        invincibleFor = -1.0;
        // The hook only records the seconds asked, so tests can check how long the plane is kept
        // invincible.
        Billboard::startInvincibility = [](double seconds) { invincibleFor = seconds; };
        ASSERT_TRUE(board.Initialize());
    }
    void TearDown() override
    {
        // The hook's lambda writes a file-scope variable, so it is removed before the next test
        // sets it up again.
        Billboard::startInvincibility = nullptr;
        // The level event test fills slots 3 and 4; clearing them keeps later tests from starting
        // those events.
        gameControl.gameLevel.anyBillboardUsable = false;
        for (auto& slot : gameControl.gameLevel.billboards)
            slot = GameLevel::BillboardSlot {};
        (void)spriteManager.DeleteSprites(30100, 30100);
        (void)effects.DeleteResources(30000, 30001);
        GameControl::gameControl = savedGame;
        displayControl.gameWidth = savedSize.first;
        displayControl.gameHeight = savedSize.second;
        DisplayControl::displayControl = savedDisplay;
        GLTest::TearDown();
    }
    // Advances the clock one fixed step at a time and updates the board after each step. The 1e-9
    // stops rounding from adding one extra step; the clock can still pass the end by part of a
    // step.
    void RunFor(double seconds)
    {
        const double end = videoTimer.gameTime + seconds;
        while (videoTimer.gameTime < end - 1e-9) {
            videoTimer.gameTime += videoTimer.fixedStep;
            board.Update();
        }
    }

    DisplayControl* savedDisplay = nullptr;
    std::pair<uint32_t, uint32_t> savedSize;
    GameControl* savedGame = nullptr;
    SpriteImage* picture = nullptr;
    audiotest::AudioSettings settings;
    audiotest::ManualMixer mixer;
    SoundEffectManager& effects = soundEffectManager;
    SoundEffects player;
    Billboard board;
};

TEST_F(BillboardTest, EachMotionEntersHoldsDriftingAndLeavesAtItsPlaces)
{
    // A 256-wide picture at 100 %: half width 128, margin 12.8; no sound, 3 s asked: hold from t0 + E to
    // t0 + k + 3, drifting 16 units a second.
    struct Case {
        BillboardMoveType move;
        double entry, offset, exit;
        double startX, exitX;
        const char* rests;
    };
    const Case cases[] = {
        {kRightToLeftRightEdge, 0.6, 0.3, 1.0, 1024 + 128, -128, "right edge"},
        {kRightToLeftCenter, 0.8, 0.4, 0.8, 1024 + 128, -128, "centre"},
        {kRightToLeftLeftEdge, 1.0, 0.5, 0.6, 1024 + 128, -128, "left edge"},
        {kLeftToRightRightEdge, 1.0, 0.5, 0.6, -128, 1024 + 128, "right edge"},
        {kLeftToRightCenter, 0.8, 0.4, 0.8, -128, 1024 + 128, "centre"},
        {kLeftToRightLeftEdge, 0.6, 0.3, 1.0, -128, 1024 + 128, "left edge"},
    };
    std::printf("| move | enters at | holds from | to | leaves to | hold s | shown s |\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.move);
        // The last argument of StartBillboardEntry, 1.0, is the wait before the entry begins, so
        // the entry starts at t0.
        const double t0 = videoTimer.gameTime + 1.0;
        board.StartBillboardEntry(picture, c.move, 99999999, 3.0, 100.0, 1.0);
        ASSERT_EQ(board.state, Billboard::kWaiting);
        EXPECT_DOUBLE_EQ(board.displayTime, 3.0);
        EXPECT_DOUBLE_EQ(board.entryStartX, c.startX);
        EXPECT_DOUBLE_EQ(board.exitEndX, c.exitX);
        // Right edge worked through: the hold runs from t0 + 0.6 to t0 + 0.3 + 3 = t0 + 3.3, so it
        // lasts 2.7 s and drifts 2.7 × 16 = 43.2 units.
        EXPECT_DOUBLE_EQ(board.holdStartTime, t0 + c.entry);
        EXPECT_DOUBLE_EQ(board.holdEndTime, t0 + c.offset + 3.0);
        EXPECT_DOUBLE_EQ(board.exitEndTime, board.holdEndTime + c.exit);
        EXPECT_NEAR(std::abs(board.holdEndX - board.holdStartX), (board.holdEndTime - board.holdStartTime) * 16.0, 1e-9);
        const std::string rests = c.rests;
        // At an edge, the side of the drift nearest that edge keeps the 12.8 margin. In the
        // centre, the start and end of the hold are an equal distance on each side of 512.
        if (rests == "right edge")
            EXPECT_NEAR(std::max(board.holdStartX, board.holdEndX) + 128.0, 1024.0 - 12.8, 1e-9);
        else if (rests == "left edge")
            EXPECT_NEAR(std::min(board.holdStartX, board.holdEndX) - 128.0, 12.8, 1e-9);
        else
            EXPECT_NEAR(board.holdStartX + board.holdEndX, 1024.0, 1e-9);
        std::printf("| %u | %.1f | %.1f | %.1f | %.1f | %.2f | %.2f |\n", c.move, board.entryStartX, board.holdStartX,
            board.holdEndX, board.exitEndX, board.holdEndTime - board.holdStartTime, board.exitEndTime - t0);

        // Waiting, then in at full fade from the start point, settling exactly on the hold place, drifting, out.
        RunFor(0.99);
        EXPECT_EQ(board.state, Billboard::kWaiting);
        RunFor(0.02);
        EXPECT_EQ(board.state, Billboard::kEntering);
        // The invincibility covers the time left until the exit ends, within about one step.
        EXPECT_NEAR(invincibleFor, board.exitEndTime - videoTimer.gameTime, 0.011);
        RunFor(c.entry);
        EXPECT_EQ(board.state, Billboard::kHolding);
        EXPECT_NEAR(board.x, board.holdStartX, 0.5);
        EXPECT_DOUBLE_EQ(board.fade, 0.0);
        // A further 0.005 s moves the clock past the hold's end, so the board is leaving.
        RunFor(board.holdEndTime - videoTimer.gameTime + 0.005);
        EXPECT_EQ(board.state, Billboard::kLeaving);
        EXPECT_NEAR(board.x, board.holdEndX, 0.5);
        RunFor(c.exit);
        EXPECT_EQ(board.state, Billboard::kIdle);
        // The exit ends exactly on its end point, not only near it.
        EXPECT_DOUBLE_EQ(board.x, c.exitX);
    }
}

TEST_F(BillboardTest, TheVoiceSetsTheDisplayTimeWhenItIsLonger)
{
    struct Case {
        uint32_t sound;
        double asked, shown;
    };
    // Sound 0 is shorter than the 3 s asked and sound 1 longer, so 3 and 4. With no sound, 3 s
    // stays 3, but 1 s is raised to 2.
    const Case cases[] = {{0, 3.0, 3.0}, {1, 3.0, 4.0}, {99999999, 3.0, 3.0}, {99999999, 1.0, 2.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sound);
        board.StartBillboardEntry(picture, kRightToLeftCenter, c.sound, c.asked, 100.0, 0.0);
        EXPECT_NEAR(board.displayTime, c.shown, 1e-3);
        // However short, it holds at least two seconds.
        EXPECT_GE(board.holdEndTime - board.holdStartTime, 2.0);
        // Ten seconds covers the whole run, so each case starts from idle.
        RunFor(10.0);
        ASSERT_EQ(board.state, Billboard::kIdle);
    }
}

TEST_F(BillboardTest, LevelEventsStartTheirSlotsAndEverythingElseIsDropped)
{
    GameLevel& level = gameControl.gameLevel;
    level.anyBillboardUsable = true;
    // Slot 3 at 150 % gives a scale of 1.5 and a half width of 128 × 1.5 = 192. Slot 4 has a sound
    // but no picture.
    level.billboards[3] = {true, 0, picture, true, 99999999, kLeftToRightCenter, false, 2.5, 150.0};
    level.billboards[4] = {false, 0, nullptr, false, 1, 0, true, 2.5, 100.0}; // a sound but no picture

    // Event 4 has no picture and event 20 has no slot set up; both leave the board idle.
    board.StartBillboardEntry(4, 0.0);
    board.StartBillboardEntry(20, 0.0);
    EXPECT_EQ(board.state, Billboard::kIdle);
    board.StartBillboardEntry(3, 0.0);
    ASSERT_EQ(board.state, Billboard::kWaiting);
    EXPECT_EQ(board.event, 3u);
    EXPECT_DOUBLE_EQ(board.scale, 1.5);
    EXPECT_DOUBLE_EQ(board.halfWidth, 192.0);
    EXPECT_EQ(board.moveType, kLeftToRightCenter);
    // While it shows, another event is dropped, not queued.
    RunFor(1.0);
    // One second in, the board is still waiting or showing event 3, so this call leaves the move
    // type unchanged.
    board.StartBillboardEntry(picture, kRightToLeftRightEdge, 99999999, 3.0, 100.0, 0.0);
    EXPECT_EQ(board.moveType, kLeftToRightCenter);
    RunFor(10.0);
    EXPECT_EQ(board.state, Billboard::kIdle);
    EXPECT_FALSE(board.IsIdle() && board.image == nullptr);
}

} // namespace
