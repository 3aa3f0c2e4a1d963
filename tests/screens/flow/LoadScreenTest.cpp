// The loading screen in the started program: whole loads of the generated scenarios one item per tick, the
// hand-over, the pace of the readers' redraws, a quit during the load, a file that cannot be opened, and the
// emblem's turning.
#include "screens/LevelSelectScreen.h"
#include "screens/LoadScreen.h"

#include "display/SpriteManager.h"
#include "foundation/MStringLocalizer.h"
#include "game/GameLoop.h"
#include "interface/FaderList.h"
#include "interface/Interface.h"
#include "shell/GameControl.h"
#include "shell/GameGlobals.h"
#include "shell/GameLevelManager.h"
#include "shell/Scenario.h"
#include "shell/ScenarioConnections.h"
#include "shell/ScenarioLoading.h"

#include "audio/MusicTrackManager.h"
#include "audio/SoundEffectManager.h"

#include "LogCapture.h"
#include "StartedProgram.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <string>

namespace {

using namespace flowtest;

constexpr const char* kTestScenarioFileName = "Kestrova Test.kstv";

class Loading : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(StartProgram());
        ASSERT_TRUE(EnterScreen(kMainMode));
        (void)DestroyScenarioData();
        forceLevelSelection = false;
        scenarioIndex = -1;
    }
    void TearDown() override
    {
        SetLoadScreenCallbackGap(kLoadScreenCallbackGap);
        forceLevelSelection = false;
        (void)DestroyScenarioData();
    }

    // Enters the loading screen and ticks it until it hands over, checking that once the opening fade is over
    // every tick reads exactly one item, and that the descriptor's texts appear once item 0 is read. The mode it
    // hands over to.
    // One tick: the mode machine enters the loading screen, which has read nothing yet.
    static void EnterLoadingScreen()
    {
        requestedMode = kLoadingMode;
        Tick();
        EXPECT_EQ(currentMode, kLoadingMode);
        EXPECT_EQ(GetLoadScreenProgress().currentScenarioItem, 0);
    }

    GameMode LoadThroughTheScreen()
    {
        // Every call back draws, however fast this build reads: the count below shows the readers call back at all.
        SetLoadScreenCallbackGap(0.0);
        EnterLoadingScreen();
        EXPECT_STREQ(Scenario::scenario->name.Data(), "") << "nothing is read before the screen is uncovered";
        EXPECT_TRUE(TickUntil([] { return GetLoadScreenProgress().performLoad; }));
        for (int32_t item = 0; item < static_cast<int32_t>(kScenarioItemCount); ++item) {
            EXPECT_EQ(GetLoadScreenProgress().currentScenarioItem, item);
            Tick();
            if (item == 0)
                EXPECT_STRNE(Scenario::scenario->name.Data(), "");
        }
        const LoadScreenProgress progress = GetLoadScreenProgress();
        EXPECT_FALSE(progress.performLoad);
        EXPECT_EQ(progress.currentScenarioItem, 31);
        // The readers draw the screen from inside the long items: more frames than items.
        EXPECT_GT(progress.framesWhileLoading, kScenarioItemCount);
        SetLoadScreenCallbackGap(kLoadScreenCallbackGap);
        return RunUntilModeChanges();
    }

    static bool HasSprite(const char* name)
    {
        uint32_t id = 0;
        return SpriteManager::spriteManager->GetResourceByName(name, &id, nullptr);
    }
};

TEST_F(Loading, TheDemoLoadsItemByItemAndTheTestScenarioAfterItLeavesNothingOfItBehind)
{
    LogCapture log;
    // A negative index loads the default scenario, whose index it then keeps; the play screen's stage set-up is
    // not built, so the game's first stage is the main screen.
    EXPECT_EQ(LoadThroughTheScreen(), kMainMode);
    EXPECT_TRUE(log.Contains("There is no game stage set-up yet, so the main screen comes next."));
    EXPECT_TRUE(scenarioLoaded);
    EXPECT_EQ(scenarioIndex, scenarioDefaultIndex);
    EXPECT_EQ(Scenario::scenario->fileName, kDefaultScenarioFileName);
    EXPECT_EQ(Scenario::scenario->name, "Kestrova Demo");
    EXPECT_EQ(GameControl::gameControl->GetNumberLevels(), 3u);
    EXPECT_TRUE(HasSprite("Demo emblem"));
    // Per-level resource lists: the first level's map picture comes with the scenario, the third level's with its
    // briefing.
    EXPECT_TRUE(HasSprite("Gull Bay map"));
    EXPECT_FALSE(HasSprite("Ice Strait map"));
    EXPECT_EQ(musicTrackManager.GetResourceCount(), 3u);
    EXPECT_EQ(soundEffectManager.GetResourceCount(), 139u)
        << "the scenario's own, its weapons', enemy aircraft's, helicopters', rogues' voices and engines, planes', "
           "the carrier's, the pickups', the map's surf, wind and machinery, ground units', air barriers', air bosses' engines "
           "and pilots' lines, the snake boss's hiss, roar and rider, the ground boss's rumble, strike, beam, alarm, "
           "tractor beam, horn and commander's lines, and the billboards' radio lines";
    EXPECT_EQ(log.Count("Reading the "), static_cast<int>(kScenarioItemCount));
    EXPECT_TRUE(log.Contains("The loading screen drew "));

    // The test scenario, chosen and loaded afresh; the level selection follows because a game type was chosen.
    ASSERT_TRUE(DestroyScenarioData());
    scenarioIndex = ScenarioListIndex(kTestScenarioFileName);
    ASSERT_GE(scenarioIndex, 0);
    forceLevelSelection = true;
    EXPECT_EQ(LoadThroughTheScreen(), kLevelSelectMode);
    EXPECT_FALSE(forceLevelSelection);
    EXPECT_EQ(log.Count("Trying to load another"), 0) << "no store still held one of the demo's records";

    EXPECT_EQ(Scenario::scenario->fileName, kTestScenarioFileName);
    EXPECT_EQ(Scenario::scenario->name, "Kestrova Test Range");
    for (const char* demo : {"Demo emblem", "Gull Bay map", "Ice Strait map", "Demo billboard 1"})
        EXPECT_FALSE(HasSprite(demo)) << demo;
    EXPECT_TRUE(HasSprite("Test emblem"));
    EXPECT_EQ(SpriteManager::spriteManager->GetSpriteCountInRange(kMapSpriteFirstID, kMapSpriteLastID), 3u);
    EXPECT_EQ(musicTrackManager.GetResourceCount(), 3u);
    EXPECT_EQ(GameControl::gameControl->GetNumberLevels(), 5u);
    // The level selection shows the test scenario's levels alone.
    EXPECT_STREQ(levelNames[0], "Range One");
    EXPECT_TRUE(levelExists[4]);
    EXPECT_FALSE(levelExists[5]);
}

// The readers call back after nearly every record: a burst of call backs draws one frame at most, not one each,
// and the load goes on to its hand-over.
TEST_F(Loading, ABurstOfReaderCallBacksDrawsOneFrameAtMost)
{
    EnterLoadingScreen();
    ASSERT_TRUE(TickUntil([] { return GetLoadScreenProgress().performLoad; }));
    Tick();
    ASSERT_EQ(GetLoadScreenProgress().currentScenarioItem, 1);
    const uint32_t before = GetLoadScreenProgress().framesWhileLoading;
    ASSERT_GT(before, 0u) << "the frames are counted from the first item on";
    for (uint32_t call = 0; call < 100; ++call)
        LoadScreenCallback(call, 0, true);
    EXPECT_LE(GetLoadScreenProgress().framesWhileLoading, before + 1);
    EXPECT_EQ(RunUntilModeChanges(), kMainMode);
    EXPECT_TRUE(scenarioLoaded);
}

TEST_F(Loading, TheHandOverWaitsForAFadeThatIsStillRunning)
{
    EnterLoadingScreen();
    ASSERT_TRUE(TickUntil([] { return GetLoadScreenProgress().currentScenarioItem == 31; }));
    FaderList::faderList->StartMassFadeOut();
    ASSERT_FALSE(FaderList::faderList->IsDoneFading());
    int fadeTicks = 0;
    while (!FaderList::faderList->IsDoneFading() && fadeTicks < 5000) {
        Tick();
        ++fadeTicks;
        ASSERT_FALSE(scenarioLoaded) << "the load ended while a fade ran, after " << fadeTicks << " ticks";
        ASSERT_FALSE(isFading);
    }
    EXPECT_GT(fadeTicks, 1);
    EXPECT_EQ(RunUntilModeChanges(), kMainMode);
    EXPECT_TRUE(scenarioLoaded);
}

TEST_F(Loading, AQuitDuringTheLoadEndsTheProgramWithoutFinishingAndTheNextLoadStartsClean)
{
    EnterLoadingScreen();
    ASSERT_TRUE(TickUntil([] { return GetLoadScreenProgress().currentScenarioItem >= 6; }));
    programQuitting = true;
    LogCapture log;
    EXPECT_EQ(RunUntilModeChanges(), kQuitMode);
    // The items still due are read while the screen fades, but the load is never ended nor handed over.
    EXPECT_FALSE(scenarioLoaded);
    EXPECT_EQ(log.Count("Function Entry: EndScenarioLoad()"), 0);
    EXPECT_EQ(log.Count("There is no game stage set-up yet"), 0);
    ASSERT_TRUE(ResumeAfterQuit());

    // The records the unfinished load left in the stores are freed before the next load.
    scenarioIndex = ScenarioListIndex(kTestScenarioFileName);
    requestedMode = kLoadingMode;
    EXPECT_EQ(RunUntilModeChanges(), kLoadingMode);
    EXPECT_TRUE(log.Contains("The records of a load that did not end are freed first."));
    EXPECT_EQ(RunUntilModeChanges(), kMainMode);
    EXPECT_TRUE(scenarioLoaded);
    EXPECT_EQ(log.Count("Trying to load another"), 0);
    EXPECT_EQ(Scenario::scenario->name, "Kestrova Test Range");
    EXPECT_FALSE(HasSprite("Demo emblem"));
}

TEST_F(Loading, AScenarioStillInMemoryIsFreedBeforeTheNextLoad)
{
    ASSERT_TRUE(LoadScenarioAtOnce(kDefaultScenarioFileName));
    scenarioIndex = ScenarioListIndex(kTestScenarioFileName);
    LogCapture log;
    requestedMode = kLoadingMode;
    EXPECT_EQ(RunUntilModeChanges(), kLoadingMode);
    EXPECT_EQ(RunUntilModeChanges(), kMainMode);
    EXPECT_TRUE(log.Contains("The scenario in memory is freed before the next one is loaded."));
    EXPECT_EQ(log.Count("Trying to load another"), 0);
    EXPECT_EQ(Scenario::scenario->name, "Kestrova Test Range");
    EXPECT_FALSE(HasSprite("Demo emblem"));
    EXPECT_EQ(GameControl::gameControl->GetNumberLevels(), 5u);
}

TEST_F(Loading, AScenarioFileThatCannotBeOpenedLeadsBackToTheMainScreen)
{
    OwnScenarios own({kDefaultScenarioFileName, kTestScenarioFileName}, {});
    ASSERT_EQ(numberScenarios, 2u);
    std::filesystem::remove(own.Scenarios() / kTestScenarioFileName);
    scenarioIndex = ScenarioListIndex(kTestScenarioFileName);
    forceLevelSelection = true;
    LogCapture log;
    requestedMode = kLoadingMode;
    EXPECT_EQ(RunUntilModeChanges(), kLoadingMode);
    EXPECT_EQ(RunUntilModeChanges(), kMainMode);
    EXPECT_FALSE(scenarioLoaded);
    EXPECT_FALSE(forceLevelSelection);
    EXPECT_TRUE(log.Contains("Could not open the scenario resource file \"Kestrova Test.kstv\"."));
    EXPECT_TRUE(log.Contains("The scenario \"Kestrova Test.kstv\" could not be loaded; back to the main screen."));
    EXPECT_EQ(log.Count("Reading the "), 0);
}

TEST_F(Loading, TheScreenOffersNoControlAndTheReadersCallItBackOnlyWhileItRuns)
{
    EnterLoadingScreen();
    for (const int16_t control : {0, 1, 2, 3})
        EXPECT_EQ(controls[control].visible, 0) << control;
    EXPECT_EQ(controls[0].active, 0);
    // The readers call back into the screen while it runs, and not after it handed over.
    EXPECT_NE(ScenarioConnections::LoadingScreen().progress, nullptr);
    EXPECT_NE(ScenarioConnections::LoadingScreen().redraw, nullptr);
    EXPECT_EQ(RunUntilModeChanges(), kMainMode);
    EXPECT_EQ(ScenarioConnections::LoadingScreen().progress, nullptr);
}

TEST(LoadScreenEmblem, TurnsEighteenFramesASecondByAtMostOneFrameADrawingAndWrapsToZero)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        double frame;
        double elapsed;
        double after;
    };
    const Case cases[] = {
        {0.0, 1.0 / 36.0, 0.5},
        {2.0, 1.0 / 18.0, 3.0},
        {2.0, 10.0, 3.0},   // a long item: one frame, not 180
        {5.5, 1.0 / 36.0, 0.0}, // reaching 6 starts again at 0
        {5.9, 1.0 / 18.0, 0.0}, // not at the excess 0.9
        {4.0, -0.5, 4.0},   // a clock that went back
        {4.0, nan, 4.0},
        {nan, 0.01, 0.0},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(AdvanceLoadScreenEmblem(c.frame, c.elapsed), c.after) << c.frame << " + " << c.elapsed;
}

} // namespace
