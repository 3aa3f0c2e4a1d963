// The mode machine, the tick timer and the play screen's stepping rule, with recording screens.
#include "game/GameLoop.h"
#include "game/GameModeTable.h"

#include "foundation/Transformation.h"
#include "foundation/VideoTimer.h"
#include "shell/EventLoop.h"
#include "shell/GameControl.h"
#include "shell/GameGlobals.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Every screen start, screen frame and stage set-up appends a line here in call order, and each
// test compares the whole sequence against its expected list.
std::vector<std::string> calls;
// Each OpenMovie call is recorded as "<name> then <mode>", so the tests can check both the movie
// asked for and the mode it should lead to.
std::vector<std::string> movieRequests;
// Value returned by OpenMovie: true makes the loop enter the movie screen, false makes it carry on
// as if no movie existed.
bool movieOpens = false;
// Mode that SetUpNextStage writes into comingMode; with the default briefing mode, the stage cases
// expect "start 3" straight after "next stage 0".
GameMode nextStageMode = kBriefingMode;
// Negative disables quitting. A positive count is decremented once per frame, and the frame that
// brings it to zero requests the quit mode: with 3, the third frame sets kQuitMode.
int quitAfterFrames = -1;

// One instantiation per mode gives each registered screen its own recorder; std::to_string prints
// the mode's number, so the main screen logs "start 1".
template <GameMode mode>
void Start()
{
    calls.push_back("start " + std::to_string(mode));
}

template <GameMode mode>
void Frame()
{
    calls.push_back("frame " + std::to_string(mode));
    // The "> 0" test keeps the disabled value -1 from being decremented towards a request.
    if (quitAfterFrames > 0 && --quitAfterFrames == 0)
        requestedMode = kQuitMode;
}

// Registered as the movie screen's set-up, so whether the loop can enter the movie mode depends
// entirely on movieOpens.
bool OpenMovie(const char* name, GameMode after)
{
    movieRequests.push_back(std::string(name) + " then " + std::to_string(after));
    return movieOpens;
}

// Registered as the next-stage set-up; it logs the start level and picks the mode the loop enters
// in the same tick through comingMode.
void SetUpNextStage(int64_t startLevel)
{
    calls.push_back("next stage " + std::to_string(startLevel));
    comingMode = nextStageMode;
}

class GameLoopTest : public testing::Test {
protected:
    // Also called explicitly at the top of each looped case, so everything a case touched is
    // reset, including a timer the previous case left running.
    void SetUp() override
    {
        (void)StopGameTimer();
        calls.clear();
        movieRequests.clear();
        movieOpens = false;
        nextStageMode = kBriefingMode;
        quitAfterFrames = -1;
        // The current mode differs from the requested main mode, so the first GameLoop tick is an
        // entry into main and logs "start 1" without a frame.
        currentMode = kQuitMode;
        requestedMode = kMainMode;
        comingMode = kMainMode;
        shipSelectIsBeforeGame = false;
        GameControl::gameControl->gameLevel.endMoviePresent = false;
        // Only these five modes get screens; any other mode, such as 24 or the help mode, is
        // unlisted and runs nothing when entered.
        GameModeTable::ClearScreens();
        GameModeTable::SetScreen(kMainMode, Start<kMainMode>, Frame<kMainMode>);
        GameModeTable::SetScreen(kBriefingMode, Start<kBriefingMode>, Frame<kBriefingMode>);
        GameModeTable::SetScreen(kPlayMode, Start<kPlayMode>, Frame<kPlayMode>);
        GameModeTable::SetScreen(kShipSelectMode, Start<kShipSelectMode>, Frame<kShipSelectMode>);
        GameModeTable::SetScreen(kMovieMode, Start<kMovieMode>, Frame<kMovieMode>);
    }
    // Stops the timer and drops the recording screens so no callback into this file outlives the
    // test.
    void TearDown() override
    {
        (void)StopGameTimer();
        GameModeTable::ClearScreens();
    }
};

TEST_F(GameLoopTest, TheFirstTickShowsTheStartupMovieWhenItOpensAndTheMainScreenOtherwise)
{
    struct Case {
        bool installMovieScreen;
        bool opens;
        GameMode firstMode;
        size_t movieRequestsMade;
    };
    const Case cases[] = {
        {true, true, kMovieMode, 1},
        {true, false, kMainMode, 1},
        {false, false, kMainMode, 0},
    };
    for (const Case& c : cases) {
        // The cases share one test body, so fixture state is reset by hand before each one.
        SetUp();
        if (c.installMovieScreen)
            GameModeTable::SetMovieScreenSetUp(OpenMovie);
        movieOpens = c.opens;
        ASSERT_TRUE(StartGameTimer());
        GameLoop();
        EXPECT_EQ(currentMode, c.firstMode);
        ASSERT_EQ(movieRequests.size(), c.movieRequestsMade);
        if (c.movieRequestsMade != 0)
            EXPECT_EQ(movieRequests[0], "Startup.mov then 1");
        // The second tick only runs the frame of the mode entered on the first, so exactly one
        // start and one frame are logged for it.
        GameLoop();
        const std::vector<std::string> expected = {"start " + std::to_string(c.firstMode),
            "frame " + std::to_string(c.firstMode)};
        EXPECT_EQ(calls, expected);
    }
}

TEST_F(GameLoopTest, TheTimerStartsOnceAndTheMovieIsOnlyTriedOnTheVeryFirstStart)
{
    GameModeTable::SetMovieScreenSetUp(OpenMovie);
    ASSERT_TRUE(StartGameTimer());
    // A second start while the timer is installed returns false.
    EXPECT_FALSE(StartGameTimer());
    EXPECT_TRUE(IsEventLoopTimerInstalled());
    GameLoop();
    EXPECT_TRUE(StopGameTimer());
    EXPECT_FALSE(IsEventLoopTimerInstalled());
    // Stopping with no timer installed still returns true.
    EXPECT_TRUE(StopGameTimer());
    // A restart after deactivation keeps the mode and asks for no movie.
    ASSERT_TRUE(StartGameTimer());
    // Still one request: the restart asked for no second startup movie, and the modes are
    // untouched.
    EXPECT_EQ(movieRequests.size(), 1u);
    EXPECT_EQ(currentMode, kMainMode);
    EXPECT_EQ(requestedMode, kMainMode);
}

TEST_F(GameLoopTest, RequestingTheCurrentModeOnlyRunsItsFrameAndAnUnlistedModeRunsNothing)
{
    GameLoop();
    requestedMode = kMainMode;
    GameLoop();
    // Mode 24 has no screen: the loop still records it as current but logs neither a start nor a
    // frame on this tick or the next.
    requestedMode = 24;
    GameLoop();
    GameLoop();
    EXPECT_EQ(currentMode, 24u);
    const std::vector<std::string> expected = {"start 1", "frame 1"};
    EXPECT_EQ(calls, expected);
}

TEST_F(GameLoopTest, ModesTwentySevenAndTwentyEightSetUpTheNextStageInTheSameTick)
{
    struct Case {
        GameMode requested;
        bool endMovie;
        bool opens;
        bool stageSetUpInstalled;
        GameMode entered;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {kLevelCompletedMode, true, true, true, kMovieMode, {"start 17"}},
        {kLevelCompletedMode, true, false, true, kBriefingMode, {"next stage 0", "start 3"}},
        {kLevelCompletedMode, false, true, true, kBriefingMode, {"next stage 0", "start 3"}},
        {kNextStageMode, true, true, true, kBriefingMode, {"next stage 0", "start 3"}},
        {kNextStageMode, false, false, false, kMainMode, {"start 1"}},
    };
    for (const Case& c : cases) {
        SetUp();
        currentMode = kPlayMode;
        requestedMode = c.requested;
        GameModeTable::SetMovieScreenSetUp(OpenMovie);
        if (c.stageSetUpInstalled)
            GameModeTable::SetNextStageSetUp(SetUpNextStage);
        movieOpens = c.opens;
        GameLevel& level = GameControl::gameControl->gameLevel;
        level.endMoviePresent = c.endMovie;
        std::snprintf(level.endMovieName, sizeof(level.endMovieName), "%s", "Ending.mov");
        GameLoop();
        EXPECT_EQ(currentMode, c.entered);
        // requestedMode is brought to the entered mode too, so the following tick does not switch
        // again.
        EXPECT_EQ(requestedMode, c.entered);
        EXPECT_EQ(calls, c.calls);
        if (c.requested == kLevelCompletedMode && c.endMovie) {
            ASSERT_EQ(movieRequests.size(), 1u);
            EXPECT_EQ(movieRequests[0], "Ending.mov then 28");
        } else {
            EXPECT_TRUE(movieRequests.empty());
        }
    }
}

TEST_F(GameLoopTest, TheQuitModeStopsTheTimerAndEndsTheEventLoop)
{
    // The third frame of the main screen requests the quit mode.
    quitAfterFrames = 3;
    ASSERT_TRUE(StartGameTimer());
    const uint64_t before = EventLoopTickCount();
    RunApplicationEventLoop();
    EXPECT_EQ(currentMode, kQuitMode);
    EXPECT_FALSE(IsEventLoopTimerInstalled());
    // One tick enters the main screen, three run its frame, one switches to the quit mode.
    EXPECT_EQ(EventLoopTickCount() - before, 5u);
}

TEST_F(GameLoopTest, PlayRunsOnTheFixedStepAndLeavingItGivesTheWholeDisplayBack)
{
    // The display size is what leaving play must restore as the visible area.
    displayAreaWidth = 1024;
    displayAreaHeight = 768;
    GameLoop();
    VideoTimer& clock = *VideoTimer::videoTimer;
    EXPECT_EQ(clock.mode, VideoTimer::VideoTimerMode::RealTime);

    requestedMode = kPlayMode;
    GameLoop();
    EXPECT_EQ(clock.mode, VideoTimer::VideoTimerMode::FixedStep);
    // Outside the simulation steps nothing advances the clock in play.
    const double gameTime = clock.gameTime;
    GameLoop();
    GameLoop();
    EXPECT_EQ(clock.gameTime, gameTime);

    // The visible area is shrunk here so the checks below show it is reset to the full display:
    // 1024 wide gives a half width of 512, and 768 tall gives a half height of 384.
    Transformation::SetVisibleArea(300.0, 200.0);
    requestedMode = kMainMode;
    GameLoop();
    EXPECT_EQ(clock.mode, VideoTimer::VideoTimerMode::RealTime);
    EXPECT_EQ(Transformation::visibleAreaRight, 1024.0);
    EXPECT_EQ(Transformation::visibleAreaTop, 768.0);
    EXPECT_EQ(Transformation::visibleAreaHalfWidth, 512.0);
    EXPECT_EQ(Transformation::visibleAreaHalfHeight, 384.0);
}

TEST_F(GameLoopTest, EnteringPlayClearsTheHangarBeforeGameFlagAndOnlyTheHangarKeepsTheScreenCovered)
{
    shipSelectIsBeforeGame = true;
    currentMode = kShipSelectMode;
    requestedMode = kPlayMode;
    GameLoop();
    // Entering play from the hangar clears the before-game flag.
    EXPECT_FALSE(shipSelectIsBeforeGame);

    struct Case {
        GameMode from;
        GameMode to;
        bool hangarBeforeGame;
        bool uncovers;
    };
    const Case cases[] = {
        {kPlayMode, kShipSelectMode, false, false},
        {kBriefingMode, kShipSelectMode, true, true},
        {kShipSelectMode, kPlayMode, false, false},
        {kShipSelectMode, kPlayMode, true, true},
        {kBriefingMode, kPlayMode, false, true},
        {kMainMode, kHelpMode, false, true},
    };
    // Each case is the transition plus the before-game flag; the table fixes which entries uncover
    // the screen.
    for (const Case& c : cases)
        EXPECT_EQ(ModeEntryUncovers(c.from, c.to, c.hangarBeforeGame), c.uncovers) << c.from << " to " << c.to;
}

// A fake clock: Now reads fakeNow, and each Step counts itself and advances fakeNow by stepCost,
// so a nonzero cost makes steps that use up real time.
double fakeNow = 0.0;
double stepCost = 0.0;
int stepsRun = 0;

double Now()
{
    return fakeNow;
}

void Step()
{
    ++stepsRun;
    fakeNow += stepCost;
}

TEST(SimulationSteps, MakeUpASmallBacklogAndDropALargeOne)
{
    struct Case {
        const char* name;
        double behind;
        double cost;
        uint32_t steps;
        bool dropped;
    };
    const Case cases[] = {
        {"not yet due", -0.004, 0.0, 0, false},
        {"just due", 0.0, 0.0, 1, false},
        {"0.045 s behind", 0.045, 0.0, 5, false},
        {"0.12 s behind", 0.12, 0.0, 1, true},
        {"steps slower than real time", 0.0, 0.05, 3, true},
    };
    for (const Case& c : cases) {
        fakeNow = 1000.0;
        stepCost = c.cost;
        stepsRun = 0;
        // The next due time is set behind now by the case's amount; -0.004 puts it in the future,
        // so nothing is due.
        double next = fakeNow - c.behind;
        // Traced from the cases: 0.045 s behind, five steps bring next past now with no drop. 0.12
        // s behind, one step runs and the rest of the backlog is dropped. With steps costing 0.05
        // s each, three run before the loop gives up.
        const uint32_t steps = RunSimulationSteps(&next, Now, Step);
        EXPECT_EQ(steps, c.steps) << c.name;
        EXPECT_EQ(stepsRun, static_cast<int>(c.steps)) << c.name;
        // A dropped backlog leaves next exactly at the current fake time; otherwise next ends
        // strictly after it.
        if (c.dropped)
            EXPECT_EQ(next, fakeNow) << c.name;
        else
            EXPECT_GT(next, fakeNow) << c.name;
    }
}

} // namespace
