// Game control: beginning a game at a level, setting up and advancing levels, the play-time accounting and the
// level information of the briefing and level selection.
#include "shell/GameControl.h"
#include "shell/GameLevelManager.h"
#include "shell/General.h"
#include "shell/ScenarioConnections.h"
#include "shell/ScenarioLoading.h"

#include "foundation/MResource.h"

#include "LogCapture.h"
#include "ScenarioTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace {

using namespace scenariotest;
using Level = GameLevelPropertiesResource;

class GameControlTest : public testing::Test {
protected:
    void SetUp() override
    {
        SetUpManagers();
        ASSERT_TRUE(gameControl.Initialize());
        (void)gameLevelManager.DeleteResources(0, 0xFFFFFFFF);
        gameLevelManager.CreateNewDefaultGameLevelProgression();
        // Three levels with components 2, 4 and 0 and time bonus times 100, 200 and 300 s, on maps 1000 to 1002.
        for (uint32_t level = 0; level < 3; ++level) {
            const MString name("Level");
            ASSERT_EQ(gameLevelManager.CreateNewDefaultGameLevel(&name), level);
            Level& record = *gameLevelManager.GetGameLevel(level);
            record.componentsRequired = level == 2 ? 0 : 2 * (level + 1);
            record.timeBonusTime = 100 * (level + 1);
            record.mapID = 1000 + level;
            GameLevelProgressionEntry& entry = gameLevelManager.GetGameLevelProgression()->levels[level];
            entry.levelID = 1000 + level;
            snprintf(entry.name, sizeof(entry.name), "Stage %u", level + 1);
        }
        (void)gameLevelManager.UpdateExternalReferences();
        ASSERT_EQ(gameLevelManager.GetNumberLevels(), 3u);
        gameControl.levelProgression = nullptr;
    }
    void TearDown() override
    {
        gameControl.ForgetLevelRecord();
        (void)gameLevelManager.DeleteResources(0, 0xFFFFFFFF);
        gameLevelManager.CreateNewDefaultGameLevelProgression();
    }
};

TEST_F(GameControlTest, ANewGameStartsAtItsLevelOrElseAtTheFirst)
{
    struct Case {
        uint32_t start;
        int32_t level;
    };
    for (const Case test : {Case {0, 0}, Case {2, 2}, Case {3, 0}, Case {99, 0}}) {
        SCOPED_TRACE(test.start);
        general.levelPhase = 3;
        gameControl.levelTime = 55.0;
        gameControl.componentsCollected = 9;
        EXPECT_TRUE(gameControl.BeginNewGame(test.start, 1200, 350, 42.5));
        EXPECT_TRUE(gameControl.inGame);
        EXPECT_FALSE(gameControl.gameOver);
        EXPECT_EQ(gameControl.currentLevel, test.level);
        EXPECT_EQ(gameControl.score, 1200u);
        EXPECT_EQ(gameControl.money, 350);
        EXPECT_EQ(gameControl.playTime, 42.5) << "the level time was cleared before the set-up";
        EXPECT_EQ(gameControl.levelTime, 0.0);
        EXPECT_EQ(gameControl.componentsCollected, 0u);
        EXPECT_EQ(gameControl.levelResourceID, 1000u + test.level);
        EXPECT_STREQ(gameControl.GetGameLevelName(), (std::string("Stage ") + std::to_string(test.level + 1)).c_str());
        EXPECT_EQ(gameControl.levelTimeAllowed, 100.0 * (test.level + 1));
        EXPECT_EQ(gameControl.timeAllowed, gameControl.levelTimeAllowed);
        EXPECT_EQ(general.levelPhase, 1u);
        ASSERT_NE(gameControl.levelProperties, nullptr);
        EXPECT_EQ(+gameControl.levelProperties->mapID, 1000u + test.level);
    }
    EXPECT_EQ(gameControl.componentFraction, 0.5);
    ASSERT_TRUE(gameControl.BeginNewGame(2, 0, 0, 0.0));
    EXPECT_TRUE(std::isinf(gameControl.componentFraction)) << "a level requiring no component";
}

// Shows SetUpNewLevel pulling an out-of-range currentLevel back into 0 to 2, and BeginNextLevel
// refusing to go past level 2.
TEST_F(GameControlTest, SetUpClampsTheLevelAndNextLevelStopsAtTheLast)
{
    ASSERT_TRUE(gameControl.BeginNewGame(0, 10, 20, 0.0));
    gameControl.currentLevel = -1;
    // A level of -1 is raised to the first level, and 7 is lowered to the last level, 2.
    EXPECT_TRUE(gameControl.SetUpNewLevel());
    EXPECT_EQ(gameControl.currentLevel, 0);
    gameControl.currentLevel = 7;
    EXPECT_TRUE(gameControl.SetUpNewLevel());
    EXPECT_EQ(gameControl.currentLevel, 2);

    ASSERT_TRUE(gameControl.BeginNewGame(1, 10, 20, 0.0));
    gameControl.componentsCollected = 3;
    gameControl.score = 500;
    gameControl.money = 80;
    // Going from level 1 to level 2 restarts the component count, while score and money stay as
    // they were.
    EXPECT_TRUE(gameControl.BeginNextLevel());
    EXPECT_EQ(gameControl.currentLevel, 2);
    EXPECT_EQ(gameControl.componentsCollected, 0u);
    EXPECT_EQ(gameControl.score, 500u) << "score and money carry over";
    EXPECT_EQ(gameControl.money, 80);
    gameControl.levelTime = 12.0;
    gameControl.componentsCollected = 1;
    // The game is already at the last level, so the call fails and leaves the level, the level
    // time and the components unchanged.
    EXPECT_FALSE(gameControl.BeginNextLevel());
    EXPECT_EQ(gameControl.currentLevel, 2);
    EXPECT_EQ(gameControl.levelTime, 12.0);
    EXPECT_EQ(gameControl.componentsCollected, 1u);
}

// Worked example: 10 s carried in plus 5 s in level 0 gives 15 s when the next level begins, and
// that level's 3 s brings the total to 18 s at the end.
TEST_F(GameControlTest, EachLevelsTimeEntersThePlayTimeOnce)
{
    ASSERT_TRUE(gameControl.BeginNewGame(0, 0, 100, 10.0));
    gameControl.levelTime = 5.0;
    ASSERT_TRUE(gameControl.BeginNextLevel());
    EXPECT_EQ(gameControl.playTime, 15.0);
    EXPECT_EQ(gameControl.levelTime, 0.0);
    gameControl.levelTime = 3.0;
    // Ending the game adds the level time into playTime and clears levelTime; otherwise the sum
    // below would count the 3 s twice and read 21.
    gameControl.EndCurrentGame();
    EXPECT_FALSE(gameControl.inGame);
    EXPECT_TRUE(gameControl.gameOver);
    EXPECT_EQ(gameControl.playTime, 18.0);
    EXPECT_EQ(gameControl.playTime + gameControl.levelTime, 18.0) << "the total read after the end counts it once";
}

// A timed table ranks a time or a rate for its one level: a quit or a loss would rank a level never finished
// above every real finish. Campaign and survival record the score however the game ends; a restart never asks.
TEST_F(GameControlTest, OnlyAFinishedLevelEntersATimedGamesTopAces)
{
    // Column indexes for the endings tried; kColumns sizes both each row's expectations and the
    // endings array.
    enum Column { kLevelEnd, kEndGame, kRestart, kAllPlanesLost, kCheatUsed, kColumns };
    struct Row {
        uint32_t type;
        const char* name;
        bool enters[kColumns];
    };
    // Expected entry for each game type and ending: a finish with a cheat enters in no row, and a
    // restart in none.
    const Row rows[] = {
        {General::kCampaign, "campaign", {true, true, false, true, false}},
        {General::kSurvival, "survival", {true, true, false, true, false}},
        {General::kTimedScore, "timed score", {true, false, false, false, false}},
        {General::kTimedLevel, "timed level", {true, false, false, false, false}},
    };
    struct Ending {
        GameEnding ending;
        bool cheat;
        uint32_t planes;
    };
    // The lost column has no planes left and every other column keeps 2, so apart from the lost
    // column only the ending and the cheat flag vary.
    const Ending columns[kColumns] = {{GameEnding::LevelFinished, false, 2}, {GameEnding::EndedFromPause, false, 2},
        {GameEnding::LevelRestarted, false, 2}, {GameEnding::Lost, false, 0}, {GameEnding::LevelFinished, true, 2}};
    for (const Row& row : rows)
        for (int column = 0; column < kColumns; ++column) {
            const Ending& c = columns[column];
            // ResultMayEnter is static and takes the game type directly, so no game has to be
            // running.
            EXPECT_EQ(GameControl::ResultMayEnter(row.type, c.ending, c.cheat, c.planes), row.enters[column])
                << row.name << ", column " << column;
        }
    // A timed level finished without a plane on hand does not enter, nor does a timed game whose carrier sank
    // while planes were left.
    EXPECT_FALSE(GameControl::ResultMayEnter(General::kTimedLevel, GameEnding::LevelFinished, false, 0));
    // Planes still on hand do not let a lost timed game enter.
    EXPECT_FALSE(GameControl::ResultMayEnter(General::kTimedScore, GameEnding::Lost, false, 3));

    // The game's own rule reads the settings' game type.
    General::general->ResetCheats();
    // The game's own rule reads the game type from General::general, so cheats are reset and the
    // type is set first; the type is set back to campaign at the end for the tests that follow.
    General::general->gameType = General::kTimedLevel;
    ASSERT_TRUE(gameControl.BeginNewGame(0, 0, 100, 0.0));
    // The second argument is the number of planes on hand; 1 is enough for a finished timed level.
    EXPECT_TRUE(gameControl.MayEnterTopAces(GameEnding::LevelFinished, 1));
    EXPECT_FALSE(gameControl.MayEnterTopAces(GameEnding::EndedFromPause, 1));
    General::general->gameType = General::kCampaign;
}

TEST_F(GameControlTest, ALevelThatCannotBeHadFailsTheSetUp)
{
    // Entry 1 now names an ID that has no record, yet the progression still counts three levels,
    // so the failure shows only at set-up.
    gameLevelManager.GetGameLevelProgression()->levels[1].levelID = 1040; // no such record
    (void)gameLevelManager.UpdateExternalReferences();
    ASSERT_EQ(gameLevelManager.GetNumberLevels(), 3u);
    LogCapture log;
    // Starting at that level fails, logs the miss and leaves no level record behind.
    EXPECT_FALSE(gameControl.BeginNewGame(1, 0, 0, 0.0));
    EXPECT_TRUE(log.Contains("Could not get game level with resource index 99999999."));
    EXPECT_EQ(gameControl.levelProperties, nullptr);

    gameLevelManager.CreateNewDefaultGameLevelProgression();
    // With a default progression no level can be set up: currentLevel stays 0 and there is no next
    // level.
    EXPECT_FALSE(gameControl.BeginNewGame(0, 0, 0, 0.0)) << "a progression without levels";
    EXPECT_EQ(gameControl.currentLevel, 0);
    EXPECT_FALSE(gameControl.BeginNextLevel());
}

TEST_F(GameControlTest, FreeingTheScenarioForgetsTheLevelRecord)
{
    ASSERT_TRUE(gameControl.BeginNewGame(0, 0, 0, 0.0));
    ASSERT_NE(gameControl.levelProperties, nullptr);
    // Freeing the scenario also clears the game control's level record and its level count, so
    // nothing is left pointing into freed records.
    EXPECT_TRUE(DestroyScenarioData());
    EXPECT_EQ(gameControl.levelProperties, nullptr);
    EXPECT_EQ(gameControl.GetNumberLevels(), 0u);
}

TEST_F(GameControlTest, LevelInformationPointsIntoTheProgressionAndTheMapRecord)
{
    StandInFamilies families;
    ResourceManager& maps = families.StoreOf(ScenarioConnections::Store::Maps);
    for (const uint32_t id : {1000u, 1002u}) {
        // Each map record is padded to 1200 bytes and holds four 256-byte texts at offsets 32,
        // 288, 544 and 800, checked below as name, description, location and author; the last text
        // ends at 1056.
        std::vector<uint8_t> map = StandInFamilies::MarkedRecord(MResource::MakeType("BMAP"), id);
        map.resize(1200, 0);
        snprintf(reinterpret_cast<char*>(map.data() + 32), 256, "Map %u", id);
        snprintf(reinterpret_cast<char*>(map.data() + 288), 256, "Described");
        snprintf(reinterpret_cast<char*>(map.data() + 544), 256, "Somewhere");
        // The author text fills all 256 bytes, and the check below expects it to come back as 255
        // characters.
        memset(map.data() + 800, 'a', 256); // no terminator
        // The record is never deleted here; it is handed to the map store.
        auto* resource = new MResource;
        ASSERT_TRUE(resource->CreateResource(MResource::MakeType("BMAP"), id, "map", 1200, map.data()));
        ASSERT_TRUE(maps.AddResourceSorted(resource));
    }
    char* levelName = nullptr;
    char* mapName = nullptr;
    char* description = nullptr;
    char* location = nullptr;
    char* author = nullptr;
    // Index 9 is past level 2 and is treated as level 2, so the texts come from Stage 3 and map
    // 1002.
    EXPECT_TRUE(gameControl.GetLevelInformation(9, &levelName, &mapName, &description, &location, &author));
    EXPECT_STREQ(levelName, "Stage 3") << "beyond the last level: the last";
    EXPECT_STREQ(mapName, "Map 1002");
    EXPECT_STREQ(description, "Described");
    EXPECT_STREQ(location, "Somewhere");
    EXPECT_EQ(strlen(author), 255u);
    // Null output pointers are skipped, and only the map name is filled in.
    EXPECT_TRUE(gameControl.GetLevelInformation(0, nullptr, &mapName, nullptr, nullptr, nullptr));
    EXPECT_STREQ(mapName, "Map 1000");

    LogCapture log;
    levelName = nullptr;
    // Level 1's map is missing, so the call fails, yet the level name is still filled in.
    EXPECT_FALSE(gameControl.GetLevelInformation(1, &levelName, &mapName, nullptr, nullptr, nullptr));
    EXPECT_STREQ(levelName, "Stage 2") << "the level's name is given even when its map is missing";
    EXPECT_TRUE(log.Contains("Could not get map with resource ID 1001."));
}

} // namespace
