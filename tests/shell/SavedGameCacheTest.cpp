// Saved games of the running game: the cached record, the resume level, cheats put back, the load checks.
#include "shell/AvailableScenario.h"
#include "shell/GameControl.h"
#include "shell/General.h"
#include "shell/SavedGame.h"
#include "shell/SavedGameManager.h"
#include "shell/Scenario.h"
#include "shell/UserInfo.h"

#include "../foundation/LogCapture.h"
#include "PreferencesFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// The player's planes as the plane list would hand them over: three planes, the second lost, the third under
// control, one with a gun mode the record cannot keep.
uint32_t ThreePlanes(SavedGameAircraftEntry* entries, uint32_t capacity, uint32_t* controlledEntry)
{
    // The manager offers room for 30 entries, the same limit the reader clamps numberAircraft to.
    EXPECT_EQ(capacity, 30u);
    for (uint32_t k = 0; k < 3; ++k) {
        entries[k].active = 1;
        entries[k].shipID = 1000 + k;
        entries[k].lost = k == 1 ? 1 : 0;
        entries[k].shield = 40.0f + static_cast<float>(k);
        entries[k].fuel = 90.5f;
        entries[k].primaryWeaponLevel = k + 1;
        // Plane 0 gets gun mode 5, which the cached record stores as 0. Modes 1 and 2 are kept.
        entries[k].gunMode = k == 0 ? 5 : 1;
        entries[k].acquired = 1;
    }
    *controlledEntry = 2;
    return 3;
}

// A plane list that holds no plane, and one whose only plane was lost with its shield below zero and its tank
// drained past empty: values the reader of the file would repair.
uint32_t NoPlanes(SavedGameAircraftEntry*, uint32_t, uint32_t* controlledEntry)
{
    *controlledEntry = 0;
    return 0;
}

// The test below requires the record cached from this list to read back byte for byte. So caching
// must already store shield, fuel and weapon level where the reader would leave them.
uint32_t OneWreck(SavedGameAircraftEntry* entries, uint32_t, uint32_t* controlledEntry)
{
    entries[0].active = 1;
    entries[0].shipID = 1000;
    entries[0].lost = 1;
    entries[0].shield = -12.5f;
    entries[0].fuel = -0.25f;
    entries[0].primaryWeaponLevel = 9;
    *controlledEntry = 0;
    return 1;
}

// SetUp registers and selects a pilot and fills the global game state the cache copies.
// PreferencesFolder is declared before the manager, so the manager is destroyed before the
// singleton pointers are restored.
class SavedGameCacheTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(userInfo.Initialize());
        uint32_t pilot = 0;
        ASSERT_TRUE(userInfo.AddUserInformation("Captain Test", 0, &pilot));
        ASSERT_TRUE(userInfo.SetCurrentUserIndex(pilot));
        scenario.fileName = "Campaign.kstv";
        scenario.name = "The Campaign";
        scenario.fingerprint = 0x5EEDF00Du;
        general.gameType = General::kTimedScore;
        general.difficulty = General::kChallenging;
        general.ResetCheats();
        gameControl.currentLevel = 6;
        gameControl.score = 48000;
        gameControl.money = 1250;
        // The cached play time is playTime plus levelTime: 300.25 + 61.5 = 361.75, as checked
        // below.
        gameControl.playTime = 300.25;
        gameControl.levelTime = 61.5;
        ASSERT_TRUE(manager.Initialize(SavedGameManager::kDefaultFileName));
        // The static reader hook is swapped per case in later tests, so TearDown must clear it.
        SavedGameManager::fleetReader = ThreePlanes;
    }
    void TearDown() override
    {
        // general is global state, so cheats set by one test would otherwise carry into the next.
        general.ResetCheats();
        SavedGameManager::fleetReader = nullptr;
    }

    // The automatic save after a restart.
    static SavedGame AutoSavedAfterRestart()
    {
        // A fresh manager reads the file from disk, so the returned game has been through writing
        // and reading, not only the in-memory cache.
        SavedGameManager restarted;
        EXPECT_TRUE(restarted.Initialize(SavedGameManager::kDefaultFileName));
        EXPECT_TRUE(restarted.ReadSavedGamesFile());
        SavedGame game;
        EXPECT_TRUE(restarted.GetAutoSavedGame(&game));
        return game;
    }

    PreferencesFolder preferences;
    SavedGameManager manager;
};

TEST_F(SavedGameCacheTest, TheCachedRecordIsTheRunningGameAndIntact)
{
    general.anyCheatActive = true;
    general.weaponLevelCheat = 5;
    general.cheatSwitch4 = true;
    // The cache starts invalid and becomes valid only through a successful CacheGameInformation.
    // InvalidateCache below makes it invalid again.
    EXPECT_FALSE(manager.IsCacheValid());
    ASSERT_TRUE(manager.CacheGameInformation());
    EXPECT_TRUE(manager.IsCacheValid());
    const SavedGamePropertiesResource& record = manager.GetCachedRecord();
    EXPECT_TRUE(record.header.IsValidFor(SavedGamePropertiesResource::kType));
    EXPECT_STREQ(record.scenarioFileName, "Campaign.kstv");
    EXPECT_STREQ(record.scenarioName, "The Campaign");
    EXPECT_EQ(+record.scenarioFingerprint, 0x5EEDF00Du);
    EXPECT_STREQ(record.pilotName, "Captain Test");
    EXPECT_GE(+record.date.year, 2024);
    EXPECT_EQ(+record.gameType, General::kTimedScore);
    EXPECT_EQ(+record.difficulty, General::kChallenging);
    EXPECT_EQ(+record.levelIndex, 6u);
    EXPECT_EQ(+record.score, 48000u);
    EXPECT_EQ(+record.money, 1250);
    EXPECT_EQ(+record.playTime, 361.75f);
    // The count is taken from the reader's return value of 3, and controlledEntry from its out
    // parameter.
    EXPECT_EQ(+record.numberAircraft, 3u);
    EXPECT_EQ(+record.controlledEntry, 2u);
    EXPECT_EQ(+record.aircraft[0].gunMode, 0u) << "a gun mode above 2 is stored as 0";
    EXPECT_EQ(+record.aircraft[1].lost, 1u);
    EXPECT_EQ(+record.aircraft[2].shipID, 1002u);
    // Entries past numberAircraft are filled with ship ID 99999999 rather than left zero.
    EXPECT_EQ(+record.aircraft[3].shipID, 99999999u) << "unused entries name no plane";
    EXPECT_EQ(+record.cheatUsed, 1);
    EXPECT_EQ(+record.weaponLevelCheat, 5);
    EXPECT_EQ(+record.cheatSwitch4, 1);
    EXPECT_EQ(+record.shieldCheat, 0);

    SavedGame game;
    // Built from the cached record with ID 99999999, the game gets the name "Restarted Game". Of
    // its three planes, the one flagged lost counts as lost, leaving two active.
    ASSERT_TRUE(game.Initialize(&record, 99999999));
    EXPECT_TRUE(game.CompleteInitialization());
    EXPECT_EQ(game.GetName(), "Restarted Game");
    EXPECT_EQ(game.GetNumberAircraftActive(), 2u);
    EXPECT_EQ(game.GetNumberAircraftLost(), 1u);
    manager.InvalidateCache();
    EXPECT_FALSE(manager.IsCacheValid());
}

TEST_F(SavedGameCacheTest, AStoredGameResumesAtTheLevelItWasStoredFor)
{
    // CacheGameInformation treats the current level as completed, so the resume level is one
    // higher: level 3 resumes at 4. CacheStartingGameInformation resumes at the level itself, so
    // 49 stays 49.
    struct Case {
        const char* name;
        bool startOfChosenLevel; // cached by the level selection before the level was played
        int32_t currentLevel;
        uint32_t resumeLevel;
    };
    const Case cases[] = {
        {"after completing level 0", false, 0, 1},
        {"after completing level 3", false, 3, 4},
        {"after completing level 48", false, 48, 49},
        {"started at level 0 from the level selection", true, 0, 0},
        {"started at level 7 from the level selection", true, 7, 7},
        {"started at the last level from the level selection", true, 49, 49},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        gameControl.currentLevel = testCase.currentLevel;
        const bool cached =
            testCase.startOfChosenLevel ? manager.CacheStartingGameInformation() : manager.CacheGameInformation();
        ASSERT_TRUE(cached);
        ASSERT_TRUE(manager.SaveAutoSaveGameInformation());
        const SavedGame stored = AutoSavedAfterRestart();
        EXPECT_TRUE(stored.CompleteInitialization());
        EXPECT_EQ(stored.GetResumeLevelIndex(), testCase.resumeLevel);
        // A resumed game becomes the restart point as it is, and its next automatic save resumes alike.
        ASSERT_TRUE(manager.CacheGameInformation(&stored));
        ASSERT_TRUE(manager.SaveAutoSaveGameInformation());
        EXPECT_EQ(AutoSavedAfterRestart().GetResumeLevelIndex(), testCase.resumeLevel);
    }
    // Caching from a null game, or from one never initialised, fails.
    EXPECT_FALSE(manager.CacheGameInformation(nullptr));
    const SavedGame never;
    EXPECT_FALSE(manager.CacheGameInformation(&never)) << "a game never initialised is no restart point";
}

TEST_F(SavedGameCacheTest, AStoredGameReadsBackAsItWasWrittenWhateverThePlaneListHolds)
{
    struct Case {
        const char* name;
        SavedGameManager::FleetReader planes;
        int32_t currentLevel;
    };
    // Covers a missing reader, a reader returning nothing, a reader returning values outside the
    // file's limits, and a level past the last one. Each record must still read back unchanged.
    const Case cases[] = {
        {"no plane list yet", nullptr, 2},
        {"a plane list without planes", NoPlanes, 0},
        {"a lost plane whose values lie beyond the reader's limits", OneWreck, 5},
        {"three planes past the last level the file can hold", ThreePlanes, 60},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        // With no reader, or with one that returns no planes, the record still holds at least one
        // aircraft entry, as the last expectation shows.
        SavedGameManager::fleetReader = testCase.planes;
        gameControl.currentLevel = testCase.currentLevel;
        ASSERT_TRUE(manager.CacheGameInformation());
        // A copy is taken before saving, so the later comparison is against the bytes as cached.
        const SavedGamePropertiesResource written = manager.GetCachedRecord();
        ASSERT_TRUE(manager.SaveGameInformation("Stored game"));

        // A restart: new manager objects read the file.
        SavedGameManager restarted;
        ASSERT_TRUE(restarted.Initialize(SavedGameManager::kDefaultFileName));
        ASSERT_TRUE(restarted.ReadSavedGamesFile());
        SavedGame loaded;
        // Each case adds one more named game with a higher ID, so the newest is the last index.
        ASSERT_TRUE(restarted.GetSavedGame(restarted.GetResourceCount() - 1, &loaded));
        EXPECT_EQ(loaded.GetName(), "Stored game");
        EXPECT_TRUE(loaded.CompleteInitialization()) << "the load-game screen would call it corrupt";
        // A whole-record comparison: if the writer left any value the reader repairs, the bytes
        // would differ here.
        EXPECT_EQ(memcmp(&loaded.GetRecord(), &written, sizeof(written)), 0) << "the reader changed the record";
        EXPECT_GE(+written.numberAircraft, 1u);
    }
}

TEST_F(SavedGameCacheTest, StoredCheatSettingsComeBackOnlyWhenUsedAndOnlyWithinTheirRanges)
{
    // Starts from a valid cached record and then edits its cheat fields directly.
    ASSERT_TRUE(manager.CacheGameInformation());
    SavedGamePropertiesResource record = manager.GetCachedRecord();

    // Without the cheat-used byte the current settings stay.
    record.weaponLevelCheat = 3;
    general.fuelCheat = 2;
    SavedGame unused;
    ASSERT_TRUE(unused.Initialize(&record, 99999999));
    // cheatUsed is 0 here, so nothing from the record is applied. weaponLevelCheat stays at the 0
    // from ResetCheats although the record holds 3. The directly set fuelCheat of 2 survives.
    unused.SetSavedGameCheats();
    EXPECT_EQ(general.fuelCheat, 2u);
    EXPECT_EQ(general.weaponLevelCheat, 0u);
    EXPECT_FALSE(general.anyCheatActive);

    record.cheatUsed = 1;
    // The thirteen bytes overwrite, in order, the one-byte cheat fields from shieldCheat onward,
    // as the expectations read them. A switch counts as on only at 1. A value out of its range
    // becomes 0 instead of being clamped.
    const uint8_t stored[13] = {2, 1, 3, 2, 1, 2, 9, 2, 1, 1, 0, 7, 1};
    memcpy(&record.shieldCheat, stored, sizeof(stored));
    SavedGame used;
    ASSERT_TRUE(used.Initialize(&record, 99999999));
    used.SetSavedGameCheats();
    EXPECT_TRUE(general.anyCheatActive);
    EXPECT_EQ(general.shieldCheat, 2u);
    EXPECT_TRUE(general.shieldRegenerationCheat);
    EXPECT_EQ(general.fuelCheat, 0u) << "3 is beyond the fuel setting's range";
    EXPECT_FALSE(general.fastRefuelCheat) << "a switch byte of 2 is off";
    EXPECT_EQ(general.weaponDamageCheat, 1u);
    EXPECT_EQ(general.cheatValue1, 2u);
    EXPECT_EQ(general.weaponLevelCheat, 0u) << "9 is beyond the weapon level's range";
    EXPECT_EQ(general.cheatValue2, 2u);
    EXPECT_TRUE(general.cheatSwitch1);
    EXPECT_TRUE(general.unlockAllAircraftCheat);
    EXPECT_FALSE(general.cheatSwitch2);
    EXPECT_FALSE(general.cheatSwitch3) << "a switch byte of 7 is off";
    EXPECT_TRUE(general.cheatSwitch4);
}

TEST_F(SavedGameCacheTest, AGameIsRefusedWithItsMessageWhenCorruptOrItsScenarioDoesNotFit)
{
    ASSERT_TRUE(manager.CacheGameInformation());
    const SavedGamePropertiesResource intact = manager.GetCachedRecord();
    SavedGamePropertiesResource damaged = intact;
    // Changing any covered field without updating the checksum makes the record fail its check
    // value.
    damaged.score += 1;

    // playable and allowed are set together, so a case can only turn both on or both off.
    auto listed = [](const char* fileName, const char* name, uint32_t fingerprint, uint8_t playable) {
        AvailableScenario entry;
        entry.fileName = fileName;
        entry.name = name;
        entry.fingerprint = fingerprint;
        entry.playable = playable;
        entry.allowed = playable;
        return entry;
    };
    const AvailableScenario other = listed("Other.kstv", "Another", 1, 1);
    const AvailableScenario same = listed("Campaign.kstv", "The Campaign", 0x5EEDF00Du, 1);
    using Verdict = SavedGame::LoadVerdict;
    struct Case {
        const char* name;
        const SavedGamePropertiesResource* record;
        std::vector<AvailableScenario> scenarios;
        Verdict verdict;
        const char* message;
    };
    // The cases give the order of checks: the exact, case-sensitive file name first, then the
    // scenario name, playability and fingerprint. Only the first list entry with a matching file
    // name is consulted, even when a fully matching one follows.
    const std::vector<Case> cases = {
        {"the same scenario file, unchanged", &intact, {other, same}, Verdict::Loadable, nullptr},
        {"a check value that does not match", &damaged, {same}, Verdict::Corrupt, "The game information is corrupt !"},
        {"no scenario file of that name", &intact, {other}, Verdict::ScenarioUnavailable,
            "This scenario file is unavailable !"},
        {"file names compare exactly", &intact, {listed("campaign.kstv", "The Campaign", 0x5EEDF00Du, 1)},
            Verdict::ScenarioUnavailable, "This scenario file is unavailable !"},
        {"another scenario under that file name", &intact, {listed("Campaign.kstv", "Changed", 0x5EEDF00Du, 1)},
            Verdict::ScenarioNameMismatch, "The scenario name does not match !"},
        {"a scenario that cannot be played", &intact, {listed("Campaign.kstv", "The Campaign", 0x5EEDF00Du, 0)},
            Verdict::ScenarioNotPlayable, "The scenario is not playable !"},
        {"a scenario file that changed since", &intact, {listed("Campaign.kstv", "The Campaign", 0x5EEDF00Eu, 1)},
            Verdict::ScenarioMaybeIncompatible, "The scenario may be incompatible !"},
        {"the first file of that name decides", &intact, {listed("Campaign.kstv", "The Campaign", 7, 1), same},
            Verdict::ScenarioMaybeIncompatible, "The scenario may be incompatible !"},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        // Each refusal must be logged as well as returned as a message.
        LogCapture log;
        SavedGame game;
        ASSERT_TRUE(game.Initialize(testCase.record, 1000));
        const Verdict verdict =
            game.CheckLoadable(testCase.scenarios.data(), static_cast<uint32_t>(testCase.scenarios.size()));
        EXPECT_EQ(verdict, testCase.verdict);
        if (testCase.message != nullptr) {
            EXPECT_STREQ(SavedGame::GetLoadVerdictMessage(verdict), testCase.message);
            EXPECT_TRUE(log.Contains(testCase.message));
        } else {
            // A loadable game has the empty message.
            EXPECT_STREQ(SavedGame::GetLoadVerdictMessage(verdict), "");
        }
    }
    SavedGame game;
    ASSERT_TRUE(game.Initialize(&intact, 1000));
    // A null list of length 0 gives ScenarioUnavailable.
    EXPECT_EQ(game.CheckLoadable(nullptr, 0), Verdict::ScenarioUnavailable);
}

} // namespace
