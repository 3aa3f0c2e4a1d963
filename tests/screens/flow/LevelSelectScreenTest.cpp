// The level selection screen in the started program: its buttons and names, starting a game at a level, and the
// ways it can and cannot be left.
#include "screens/LevelSelectScreen.h"

#include "audio/Music.h"
#include "game/GameLoop.h"
#include "game/GameModeTable.h"
#include "interface/Interface.h"
#include "shell/GameControl.h"
#include "shell/GameGlobals.h"
#include "shell/SavedGame.h"
#include "shell/SavedGameManager.h"
#include "shell/Scenario.h"
#include "shell/ScenarioLoading.h"

#include "LogCapture.h"
#include "StartedProgram.h"

#include <gtest/gtest.h>

namespace {

using namespace flowtest;

class LevelSelection : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(StartProgram());
        ASSERT_TRUE(LoadScenarioAtOnce(kDefaultScenarioFileName));
    }
    void TearDown() override
    {
        GameModeTable::SetNextStageSetUp(nullptr);
        (void)DestroyScenarioData();
    }

    static int16_t Button(int32_t level) { return static_cast<int16_t>(kFirstLevelButtonControl + level); }
};

TEST_F(LevelSelection, OffersOneButtonPerLevelWithTheLevelsNameBelowIt)
{
    ASSERT_TRUE(EnterScreen(kLevelSelectMode));
    const char* names[] = {"", "", "Fortress Strait"};
    for (int32_t level = 0; level < kLevelSlotCount; ++level) {
        const DialogControl& control = controls[Button(level)];
        const bool exists = level < 3;
        EXPECT_EQ(levelExists[level], exists) << level;
        EXPECT_EQ(control.visible != 0, exists) << level;
        EXPECT_EQ(control.active != 0, exists) << level;
        if (!exists)
            continue;
        ControlRectangle rectangle;
        GetDialogControlRectangle(Button(level), &rectangle);
        EXPECT_EQ(levelNamesX[level], (rectangle.left + rectangle.right) / 2) << level;
        EXPECT_EQ(levelNamesY[level], rectangle.bottom - 2) << level;
        EXPECT_STRNE(levelNames[level], "") << level;
        if (names[level][0] != 0)
            EXPECT_STREQ(levelNames[level], names[level]);
    }
}

TEST_F(LevelSelection, ChoosingALevelStartsTheGameThereAndAResumedGamePlaysThatLevel)
{
    // The game's stage set-up belongs to the play screen; this one begins the game and goes to the briefing.
    GameModeTable::SetNextStageSetUp([](int64_t level) {
        (void)GameControl::gameControl->BeginNewGame(static_cast<uint32_t>(level), 0,
            static_cast<int32_t>(Scenario::scenario->startingMoney), 0.0);
        comingMode = kBriefingMode;
    });
    for (const int32_t level : {0, 2, 1}) {
        SCOPED_TRACE(level);
        ASSERT_TRUE(EnterScreen(kLevelSelectMode));
        Music::music->StartPlayingSong(MusicSongCategory::Interface);
        const bool songPlaying = Music::music->GetState() == Music::kStatePlaying;
        ClickControl(Button(level));
        ASSERT_TRUE(isFading);
        EXPECT_EQ(comingMode, kBriefingMode);
        EXPECT_EQ(GameControl::gameControl->currentLevel, level);
        if (songPlaying)
            EXPECT_EQ(Music::music->GetState(), Music::kStateFadingOut);

        const SavedGameManager& saves = *SavedGameManager::savedGameManager;
        ASSERT_TRUE(saves.IsCacheValid());
        const SavedGamePropertiesResource& record = saves.GetCachedRecord();
        EXPECT_STREQ(record.scenarioFileName, kDefaultScenarioFileName);
        EXPECT_EQ(+record.levelIndex, static_cast<uint32_t>(level));
        EXPECT_EQ(+record.resumeAtLevel, 1u);
        SavedGame resumed;
        ASSERT_TRUE(resumed.Initialize(&record, SavedGameManager::kAutoSaveID));
        EXPECT_EQ(resumed.GetResumeLevelIndex(), static_cast<uint32_t>(level));

        EXPECT_EQ(RunUntilModeChanges(), kBriefingMode);
    }
}

TEST_F(LevelSelection, WithoutAStageSetUpTheChosenLevelLeadsBackToTheMainScreen)
{
    ASSERT_TRUE(EnterScreen(kLevelSelectMode));
    LogCapture log;
    ClickControl(Button(1));
    EXPECT_TRUE(log.Contains("There is no game stage set-up yet, so the main screen comes next."));
    EXPECT_EQ(RunUntilModeChanges(), kMainMode);
}

TEST_F(LevelSelection, OnlyALevelOrAQuitLeavesIt)
{
    ASSERT_TRUE(EnterScreen(kLevelSelectMode));
    // The cancel and OK keys name no control here, and a click beside the buttons hits nothing.
    TypeKey(27, 53);
    TypeKey(13, 36);
    MouseDown(5, 5);
    Tick();
    MouseUp(5, 5);
    for (int tick = 0; tick < 20; ++tick)
        Tick();
    EXPECT_FALSE(isFading);
    EXPECT_EQ(currentMode, kLevelSelectMode);

    programQuitting = true;
    EXPECT_EQ(RunUntilModeChanges(), kQuitMode);
    EXPECT_TRUE(ResumeAfterQuit());
}

TEST_F(LevelSelection, AScenarioWithoutLevelsSendsThePlayerBackToTheMainScreen)
{
    // Reached from the main screen as a player reaches it: a level selection still current from an earlier test
    // would not be entered again, and its buttons would stand as that test left them.
    ASSERT_TRUE(EnterScreen(kMainMode));
    ASSERT_TRUE(DestroyScenarioData());
    ASSERT_EQ(GameControl::gameControl->GetNumberLevels(), 0u);
    LogCapture log;
    requestedMode = kLevelSelectMode;
    Tick();
    ASSERT_EQ(currentMode, kLevelSelectMode);
    for (int32_t level = 0; level < kLevelSlotCount; ++level)
        EXPECT_EQ(controls[Button(level)].visible, 0) << level;
    EXPECT_TRUE(log.Contains("The scenario has no level to choose; back to the main screen."));
    EXPECT_EQ(RunUntilModeChanges(), kMainMode);
}

} // namespace

namespace {

TEST(LevelNames, ANameTooWideForItsRoomBreaksAtASpaceAndShrinksOnlyWhenALineStillDoesNotFit)
{
    // Every character 7 units wide.
    const LevelNameMeasure measure = [](const char*, int32_t count) { return 7.0 * count; };
    struct Case {
        const char* name;
        double width;
        int32_t firstLine;
        double scale;
    };
    const Case cases[] = {
        {"Short", 66.0, 5, 1.0},
        {"Coastal Patrol", 98.0, 14, 1.0},
        {"Coastal Patrol", 66.0, 7, 1.0},
        {"Fortress Strait", 66.0, 8, 1.0},
        {"A very long name here", 70.0, 6, 70.0 / 98.0}, // the latest break whose first line fits
        {"Unbreakablename", 35.0, 15, 35.0 / 105.0},
        {"Longfirstword b", 35.0, 13, 35.0 / 91.0}, // no first line fits: the first space
        {"", 66.0, 0, 1.0},
    };
    for (const Case& c : cases) {
        const LevelNameFit fit = FitLevelName(c.name, c.width, measure);
        EXPECT_EQ(fit.firstLineLength, c.firstLine) << c.name << " in " << c.width;
        EXPECT_DOUBLE_EQ(fit.scale, c.scale) << c.name << " in " << c.width;
    }
}

} // namespace
