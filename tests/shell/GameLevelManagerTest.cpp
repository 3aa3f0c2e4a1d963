// Game level records and the level progression: reading in both byte orders, the repairs, records of the wrong
// length or version, the progression's level count, and the resolution of IDs.
#include "shell/GameLevelManager.h"
#include "shell/GameLevelProgressionResource.h"
#include "shell/GameLevelPropertiesResource.h"
#include "shell/ScenarioConnections.h"

#include "foundation/MFile.h"
#include "foundation/MPath.h"
#include "foundation/MResourceFile.h"
#include "foundation/MResourceIDTranslator.h"
#include "foundation/MString.h"

#include "LogCapture.h"
#include "ScenarioTestSupport.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <string>

namespace {

using namespace scenariotest;
using Level = GameLevelPropertiesResource;
using Progression = GameLevelProgressionResource;
// Marks an empty ID or index slot; unused progression entries and wave slots are filled with it.
constexpr uint32_t kNone = Level::kNone;

// A sound level record: a map, one aircraft entry, a carrier, in host order.
Level GoodLevel()
{
    // Starts from the layout's defaults, so every field a test does not set is already in range
    // and each case changes only what it tests.
    Level level {};
    (void)recordLayout<Level>.SetDefaults({reinterpret_cast<uint8_t*>(&level), sizeof(level)});
    // A header carrying the level type and the first version; the length test shows that a frame
    // of another type is dropped.
    level.header = ResourceVersionHeader::Make(Level::kType, ResourceVersionHeader::kFirstVersion);
    level.mapID = 1000;
    level.enemyAircraftIDs[0] = 1000;
    level.enemyAircraftMinimums[0] = 2;
    level.enemyAircraftMaximums[0] = 4;
    level.carrierID = 1000;
    // Every reinforcement and squadron slot is marked empty, which leaves the map, aircraft entry
    // 0 and the carrier as the only named records.
    for (uint32_t slot = 0; slot < Level::kWaveSlots; ++slot) {
        level.reinforcementIDs[slot] = kNone;
        level.squadronIDs[slot] = kNone;
    }
    return level;
}

// Serializes the level through the record layout in the chosen byte order; it uses EXPECT rather
// than ASSERT because the helper returns a value.
std::vector<uint8_t> LevelBytes(const Level& level, bool bigEndian)
{
    std::vector<uint8_t> bytes(sizeof(level));
    EXPECT_TRUE(recordLayout<Level>.WriteRecord({reinterpret_cast<const uint8_t*>(&level), sizeof(level)}, bytes,
        bigEndian ? MFile::kBigEndian : MFile::kLittleEndian));
    return bytes;
}

// Entries past the given IDs keep kNone in both ID and index, and that is what ends the
// progression count; named entries get "Level 1", "Level 2" and so on.
Progression MakeProgression(const std::vector<uint32_t>& ids)
{
    Progression progression {};
    progression.header = ResourceVersionHeader::Make(Progression::kType, ResourceVersionHeader::kFirstVersion);
    for (GameLevelProgressionEntry& entry : progression.levels) {
        entry.levelID = kNone;
        entry.levelIndex = kNone;
    }
    for (uint32_t entry = 0; entry < ids.size(); ++entry) {
        progression.levels[entry].levelID = ids[entry];
        snprintf(progression.levels[entry].name, sizeof(progression.levels[entry].name), "Level %u", entry + 1);
    }
    // With IDs {1000, 1001} the reader must replace this 99 with 2.
    progression.numberLevels = 99; // recomputed on reading
    return progression;
}

// Serializes a progression the same way LevelBytes serializes a level.
std::vector<uint8_t> ProgressionBytes(const Progression& progression, bool bigEndian)
{
    std::vector<uint8_t> bytes(sizeof(progression));
    EXPECT_TRUE(recordLayout<Progression>.WriteRecord(
        {reinterpret_cast<const uint8_t*>(&progression), sizeof(progression)}, bytes,
        bigEndian ? MFile::kBigEndian : MFile::kLittleEndian));
    return bytes;
}

// Fixture that starts and ends with an empty level store and a default progression, so records
// from one case never reach the next.
class GameLevelRecords : public testing::Test {
protected:
    void SetUp() override
    {
        SetUpManagers();
        (void)gameLevelManager.DeleteResources(0, 0xFFFFFFFF);
        gameLevelManager.CreateNewDefaultGameLevelProgression();
    }
    void TearDown() override
    {
        (void)gameLevelManager.DeleteResources(0, 0xFFFFFFFF);
        gameLevelManager.CreateNewDefaultGameLevelProgression();
        // Puts MFile's byte order back to the host's, so a big-endian case cannot leave it set for
        // the next test.
        MFile::currentEndianness = MFile::hostEndianness;
    }

    // Item 29 over a file holding the given level records (ID 1000 on) and progression.
    void Read(const std::vector<std::vector<uint8_t>>& levels, std::optional<std::vector<uint8_t>> progression,
              bool bigEndian = false)
    {
        // Level records take IDs 1000, 1001 and so on in the order given, and the progression, if
        // there is one, takes its fixed resource ID.
        std::vector<Resource> resources;
        for (uint32_t level = 0; level < levels.size(); ++level)
            resources.push_back({Level::kType, 1000 + level, levels[level]});
        if (progression.has_value())
            resources.push_back({Progression::kType, Progression::kResourceID, *progression});
        // The records are written to a scenario file in a data folder, then opened through MPath
        // and MResourceFile before ReadGameLevelResources reads them.
        DataFolder data;
        const std::filesystem::path scenarios = data.Scenarios();
        ASSERT_TRUE(WriteScenario(scenarios / "Levels.kstv", resources, bigEndian));
        MPath folder;
        ASSERT_TRUE(folder.InitializePathFromDirectoryFSRef(&scenarios));
        MResourceFile file;
        ASSERT_TRUE(file.OpenResourceFile(&folder, "Levels.kstv"));
        EXPECT_TRUE(gameLevelManager.ReadGameLevelResources(&file, nullptr));
        (void)file.CloseResourceFile();
    }

    // Dereferences the store's record directly, so the caller must know a record exists at that
    // index.
    [[nodiscard]] const Level& Held(uint32_t index) const { return *gameLevelManager.GetGameLevel(index); }
};

TEST_F(GameLevelRecords, OutOfRangeValuesAreRepairedOnReadingInEitherByteOrder)
{
    struct Case {
        const char* name;
        std::function<void(Level&)> change;
        std::function<void(const Level&)> check;
    };
    // Each case breaks a GoodLevel in one way, reads it back and checks the repaired values.
    const std::vector<Case> cases = {
        {"least above most is swapped", [](Level& l) { l.enemyAircraftMinimums[0] = 5; l.enemyAircraftMaximums[0] = 2;
            l.cloudMinimums[3] = 9; l.cloudMaximums[3] = 1; l.reinforcementMinimums[1] = 4; },
            [](const Level& l) {
                EXPECT_EQ(+l.enemyAircraftMinimums[0], 2u);
                EXPECT_EQ(+l.enemyAircraftMaximums[0], 5u);
                EXPECT_EQ(+l.cloudMinimums[3], 1u);
                EXPECT_EQ(+l.cloudMaximums[3], 9u);
                EXPECT_EQ(+l.reinforcementMinimums[1], 0u);
                EXPECT_EQ(+l.reinforcementMaximums[1], 4u);
            }},
        {"counts beyond a 16-bit draw", [](Level& l) { l.goodyMaximums[0] = 40000; l.secondaryMinimums[2] = 70000; },
            [](const Level& l) {
                EXPECT_EQ(+l.goodyMaximums[0], 32766u);
                EXPECT_EQ(+l.secondaryMinimums[2], 0u) << "cut, then swapped with its most of 0";
                EXPECT_EQ(+l.secondaryMaximums[2], 32766u);
            }},
        {"kinds outside their ranges", [](Level& l) { l.completionKind = 0; l.destructionTargetKind = 9; },
            [](const Level& l) {
                EXPECT_EQ(+l.completionKind, 1u);
                EXPECT_EQ(+l.destructionTargetKind, 3u);
            }},
        {"kinds at the other ends", [](Level& l) { l.completionKind = 7; l.destructionTargetKind = 0; },
            [](const Level& l) {
                EXPECT_EQ(+l.completionKind, 4u);
                EXPECT_EQ(+l.destructionTargetKind, 1u);
            }},
        {"minimum destruction and most units active", [](Level& l) { l.minimumDestructionPercentage = 0;
            l.mostEnemyAircraftActive = 3; l.mostEnemyHelicoptersActive = 51; },
            [](const Level& l) {
                EXPECT_EQ(+l.minimumDestructionPercentage, 1u);
                EXPECT_EQ(+l.mostEnemyAircraftActive, 100u);
                EXPECT_EQ(+l.mostEnemyHelicoptersActive, 50u);
            }},
        {"values within their ranges stay", [](Level& l) { l.minimumDestructionPercentage = 150;
            l.mostEnemyAircraftActive = 60; l.mostEnemyHelicoptersActive = 5; },
            [](const Level& l) {
                EXPECT_EQ(+l.minimumDestructionPercentage, 100u);
                EXPECT_EQ(+l.mostEnemyAircraftActive, 60u);
                EXPECT_EQ(+l.mostEnemyHelicoptersActive, 5u);
            }},
        {"components with minimum destruction", [](Level& l) { l.componentsRequired = 6;
            l.componentsRequiredWithMinimumDestruction = 9; },
            [](const Level& l) { EXPECT_EQ(+l.componentsRequiredWithMinimumDestruction, 6u); }},
        {"reinforcement timing", [](Level& l) { l.shortestWaveTime = 700.0f; l.longestWaveTime = 0.5f;
            l.mostReinforcementWaves = 1; l.fewestReinforcementWaves = 3; },
            [](const Level& l) {
                EXPECT_EQ(+l.shortestWaveTime, 1.0f);
                EXPECT_EQ(+l.longestWaveTime, 700.0f);
                EXPECT_EQ(+l.mostReinforcementWaves, 3u);
                EXPECT_EQ(+l.fewestReinforcementWaves, 1u);
            }},
        {"percentages", [](Level& l) { l.secondarySummonPercentage = 150.0f; l.reinforcementPercentage = -5.0f; },
            [](const Level& l) {
                EXPECT_EQ(+l.secondarySummonPercentage, 100.0f);
                EXPECT_EQ(+l.reinforcementPercentage, 0.0f);
            }},
        {"billboards", [](Level& l) { l.billboardDisplayTimes[0] = 0.5f; l.billboardDisplayTimes[1] = 12.0f;
            l.billboardDisplayTimes[2] = 5.0f; l.billboardSizes[0] = 50.0f; l.billboardSizes[1] = 500.0f;
            l.billboardMoveTypes[0] = 7; l.billboardDefined[0] = 3; },
            [](const Level& l) {
                EXPECT_EQ(+l.billboardDisplayTimes[0], 3.0f);
                EXPECT_EQ(+l.billboardDisplayTimes[1], 10.0f);
                EXPECT_EQ(+l.billboardDisplayTimes[2], 5.0f);
                EXPECT_EQ(+l.billboardSizes[0], 100.0f);
                EXPECT_EQ(+l.billboardSizes[1], 400.0f);
                EXPECT_EQ(+l.billboardMoveTypes[0], 0u);
                EXPECT_EQ(+l.billboardDefined[0], 1u);
            }},
        {"eight weather words of zero", [](Level& l) { l.weatherOn = 0; l.weatherKind = 0; l.weatherFlag = 0;
            l.weatherIntensityLevel = 0; l.weatherIntensityVariation = 0; l.weatherIntensityTime = 0;
            l.weatherImageScaling = 0; l.weatherAnimationRate = 0; },
            [](const Level& l) {
                const uint32_t words[8] = {l.weatherOn, l.weatherKind, l.weatherFlag, l.weatherIntensityLevel,
                    l.weatherIntensityVariation, l.weatherIntensityTime, l.weatherImageScaling, l.weatherAnimationRate};
                const uint32_t expected[8] = {0, 0, 1, 9, 3, 5, 2, 4};
                EXPECT_EQ(memcmp(words, expected, sizeof(words)), 0);
            }},
        {"weather settings above their ranges", [](Level& l) { l.weatherOn = 2; l.weatherKind = 5;
            l.weatherIntensityLevel = 11; l.weatherAnimationRate = 99; },
            [](const Level& l) {
                EXPECT_EQ(+l.weatherOn, 1u);
                EXPECT_EQ(+l.weatherKind, 2u);
                EXPECT_EQ(+l.weatherIntensityLevel, 10u);
                EXPECT_EQ(+l.weatherAnimationRate, 8u);
            }},
        {"flags above 1", [](Level& l) { l.groundBossUsed[0] = 5; l.timeBonusOn = 2; l.stageMessages[1].show = 7; },
            [](const Level& l) {
                EXPECT_EQ(+l.groundBossUsed[0], 1u);
                EXPECT_EQ(+l.timeBonusOn, 1u);
                EXPECT_EQ(+l.stageMessages[1].show, 1u);
            }},
        {"texts without their terminators", [](Level& l) { memset(l.startMovieName, 'm', 64);
            memset(l.briefingText, 'b', sizeof(l.briefingText)); memset(l.stageMessages[4].text, 's', 64); },
            [](const Level& l) {
                EXPECT_EQ(strlen(l.startMovieName), 63u);
                EXPECT_EQ(strlen(l.briefingText), 1023u);
                EXPECT_EQ(strlen(l.stageMessages[4].text), 63u);
            }},
        {"floats that are no numbers", [](Level& l) { l.shortestWaveTime = std::nanf("");
            l.billboardDisplayTimes[4] = std::nanf(""); },
            [](const Level& l) {
                EXPECT_EQ(+l.shortestWaveTime, 300.0f);
                EXPECT_EQ(+l.billboardDisplayTimes[4], 3.0f);
            }},
    };
    // Every case runs in both byte orders, and each reads back a file written in that order.
    for (const bool bigEndian : {false, true}) {
        for (const Case& test : cases) {
            SCOPED_TRACE(std::string(test.name) + (bigEndian ? ", big-endian" : ", little-endian"));
            Level level = GoodLevel();
            test.change(level);
            // One record, with ID 1000, and no progression.
            Read({LevelBytes(level, bigEndian)}, std::nullopt, bigEndian);
            ASSERT_EQ(gameLevelManager.GetResourceCount(), 1u);
            test.check(Held(0));
            // Fields the case did not touch must come back unchanged after the byte swap.
            EXPECT_EQ(+Held(0).enemyAircraftIDs[0], 1000u) << "the rest of the record survives the byte order";
            // The carrier counts as present because GoodLevel names carrier ID 1000.
            EXPECT_EQ(+Held(0).carrierPresent, 1u);
            (void)gameLevelManager.DeleteResources(0, 0xFFFFFFFF);
        }
    }
}

TEST_F(GameLevelRecords, RecordsOfTheWrongLengthOrVersionAreMendedOrDropped)
{
    struct Case {
        const char* name;
        uint32_t length;
        std::function<void(Level&)> change;
        bool kept;
        const char* message;
    };
    // Each case reshapes record 1000 and states whether it survives and which line the log must
    // hold.
    const std::vector<Case> cases = {
        {"a short record is grown with zeros", 5000, [](Level&) {}, true,
            "A size discrepancy was found for resource 1000."},
        {"a long record is cut", 6000, [](Level&) {}, true, "A size discrepancy was found for resource 1000."},
        {"an older version is taken as the current layout", 4000,
            [](Level& l) { l.header.version = 0x01010100; }, true, "The resource size was       4000 bytes."},
        {"a record shorter than its frame", 20, [](Level&) {}, false,
            "The version header information does not exist."},
        {"a frame of another type", Level::kSize, [](Level& l) { l.header.recordType = MResource::MakeType("EAIR"); },
            false, "The version header information does not exist."},
        {"a frame without its end tag", Level::kSize, [](Level& l) { l.header.endTag = 0; }, false,
            "Deleting resource ID 1000 as a result."},
    };
    for (const bool bigEndian : {false, true}) {
        for (const Case& test : cases) {
            SCOPED_TRACE(std::string(test.name) + (bigEndian ? ", big-endian" : ", little-endian"));
            Level level = GoodLevel();
            test.change(level);
            std::vector<uint8_t> bytes = LevelBytes(level, bigEndian);
            // Gives the record the case's length, padding it with zeros or cutting it.
            bytes.resize(test.length, 0);
            LogCapture log;
            // Record 1001 is always sound, so a dropped 1000 leaves one record and a kept one
            // leaves two, with 1000 at index 0.
            Read({bytes, LevelBytes(GoodLevel(), bigEndian)}, std::nullopt, bigEndian);
            EXPECT_TRUE(log.Contains(test.message));
            ASSERT_EQ(gameLevelManager.GetResourceCount(), test.kept ? 2u : 1u);
            EXPECT_EQ(gameLevelManager.ResourceExists(1000), test.kept);
            if (test.kept) {
                // Whatever length was read, the held record is exactly Level::kSize bytes long.
                EXPECT_EQ(gameLevelManager.GetResourceDataLength(0), Level::kSize);
                // The aircraft maximum of 4 set in GoodLevel survives, showing that the start of
                // the record was kept as read.
                EXPECT_EQ(+Held(0).enemyAircraftMaximums[0], 4u);
                // Only a grown record has a zero tail, and its fields come out at the repaired
                // values 50, 9 and 3 seen in the repair test.
                if (test.length < Level::kSize) {
                    // The zero tail was repaired like any record's.
                    EXPECT_EQ(+Held(0).mostEnemyHelicoptersActive, 50u);
                    EXPECT_EQ(+Held(0).weatherIntensityLevel, 9u);
                    EXPECT_EQ(+Held(0).billboardDisplayTimes[31], 3.0f);
                }
            }
            (void)gameLevelManager.DeleteResources(0, 0xFFFFFFFF);
        }
    }
}

TEST_F(GameLevelRecords, TheProgressionCountsItsLeadingLevelsAndIsNeverOverRead)
{
    struct Case {
        const char* name;
        std::vector<uint32_t> ids;
        int32_t lengthChange; // bytes added to (or taken from) the record
        uint32_t levels;
    };
    // The count stops at the first kNone entry; a missing record still counts; a record 2048 bytes
    // too short gives no levels at all.
    const std::vector<Case> cases = {
        {"three levels", {1000, 1001, 1002}, 0, 3},
        {"a gap ends the progression", {1000, 1001, kNone, 1002}, 0, 2},
        {"a level record that is missing still counts", {1000, 1005}, 0, 2},
        {"a longer record is read up to its size", {1000}, 64, 1},
        {"a record shorter than its size is not used", {1000, 1001}, -2048, 0},
        {"no progression", {}, 0, 0},
    };
    for (const bool bigEndian : {false, true}) {
        for (const Case& test : cases) {
            SCOPED_TRACE(std::string(test.name) + (bigEndian ? ", big-endian" : ", little-endian"));
            Progression progression = MakeProgression(test.ids);
            // Entry 0's name fills its field with no terminator; when read back it must be cut to
            // 255 characters.
            memset(progression.levels[0].name, 'n', sizeof(progression.levels[0].name));
            std::vector<uint8_t> bytes = ProgressionBytes(progression, bigEndian);
            // A negative change shortens the record.
            bytes.resize(bytes.size() + test.lengthChange, 0);
            LogCapture log;
            const std::vector<std::vector<uint8_t>> levels = {LevelBytes(GoodLevel(), bigEndian),
                LevelBytes(GoodLevel(), bigEndian), LevelBytes(GoodLevel(), bigEndian)};
            // An empty ID list means no progression resource is written at all.
            Read(levels, test.ids.empty() ? std::nullopt : std::optional(bytes), bigEndian);
            const Progression& held = *gameLevelManager.GetGameLevelProgression();
            EXPECT_EQ(+held.numberLevels, test.levels);
            if (test.levels > 0) {
                EXPECT_EQ(strlen(held.levels[0].name), 255u);
                // Entry 0 names ID 1000, the first record, so it resolves to index 0.
                EXPECT_EQ(+held.levels[0].levelIndex, 0u);
            }
            // Only the case naming 1005, which matches no record: that entry counts, but its index
            // stays kNone and the miss is logged.
            if (test.ids.size() == 2 && test.ids[1] == 1005 && test.levels > 0) {
                EXPECT_EQ(+held.levels[1].levelIndex, kNone);
                EXPECT_TRUE(log.Contains("Could not get index for game level ID 1005."));
            }
            (void)gameLevelManager.DeleteResources(0, 0xFFFFFFFF);
        }
    }
    // A scenario without a progression does not inherit the previous scenario's.
    Read({LevelBytes(GoodLevel(), false)}, ProgressionBytes(MakeProgression({1000}), false));
    // The first read holds one level; the read without a progression must bring the count down to
    // zero.
    ASSERT_EQ(gameLevelManager.GetNumberLevels(), 1u);
    (void)gameLevelManager.DeleteResources(0, 0xFFFFFFFF);
    Read({LevelBytes(GoodLevel(), false)}, std::nullopt);
    EXPECT_EQ(gameLevelManager.GetNumberLevels(), 0u);
}

TEST_F(GameLevelRecords, IDsResolveToTheIndexesOfConnectedStoresAndCountsAreRecomputed)
{
    StandInFamilies families;
    ResourceManager& aircraft = families.StoreOf(ScenarioConnections::Store::EnemyAircraft);
    ResourceManager& carriers = families.StoreOf(ScenarioConnections::Store::Carriers);
    // Added in sorted order, aircraft IDs 1000, 1003 and 1007 sit at indexes 0, 1 and 2.
    for (const uint32_t id : {1000u, 1003u, 1007u}) {
        MResource* record = new MResource;
        const std::vector<uint8_t> data = StandInFamilies::MarkedRecord(MResource::MakeType("EAIR"), id);
        ASSERT_TRUE(record->CreateResource(MResource::MakeType("EAIR"), id, "aircraft", 36, data.data()));
        ASSERT_TRUE(aircraft.AddResourceSorted(record));
    }
    MResource* carrier = new MResource;
    const std::vector<uint8_t> data = StandInFamilies::MarkedRecord(MResource::MakeType("CARR"), 1);
    // The carrier is stored under ID 1002 and is the only record in its store, at index 0.
    ASSERT_TRUE(carrier->CreateResource(MResource::MakeType("CARR"), 1002, "carrier", 36, data.data()));
    ASSERT_TRUE(carriers.AddResourceSorted(carrier));

    Level level = GoodLevel();
    level.mapID = 1004;
    level.enemyAircraftIDs[0] = 1007;
    level.enemyAircraftIDs[1] = 1000;
    level.enemyAircraftIDs[5] = 1001; // not held
    level.enemyAircraftIndexes[1] = 77; // files hold anything here
    level.secondaryIDs[0] = 1003;
    level.carrierID = 1002;
    level.groundBossIDs[6] = 1000; // slots beyond the fifth are not used
    level.billboardDefined[0] = 1;
    level.billboardDefined[1] = 1;
    level.billboardSoundIDs[1] = 25000; // not held
    LogCapture log;
    Read({LevelBytes(level, false)}, std::nullopt);
    const Level& held = Held(0);
    EXPECT_EQ(+held.mapIndex, 4u) << "a missing map is only logged";
    EXPECT_TRUE(log.Contains("Could not get index for map ID 1004."));
    // ID 1007 resolves to index 2 and 1000 to index 0, and the 77 read from the file is
    // overwritten.
    EXPECT_EQ(+held.enemyAircraftIndexes[0], 2u);
    EXPECT_EQ(+held.enemyAircraftIndexes[1], 0u);
    // ID 1001 is not held, so its index is kNone and the miss is logged.
    EXPECT_EQ(+held.enemyAircraftIndexes[5], kNone);
    EXPECT_TRUE(log.Contains("Could not get index for enemy aircraft ID 1001."));
    // Three slots name an aircraft, 1001 among them, so a slot counts even when its record was not
    // found.
    EXPECT_EQ(+held.numberEnemyAircraft, 3u);
    // Secondary IDs are resolved in the aircraft store, where 1003 sits at index 1.
    EXPECT_EQ(+held.secondaryIndexes[0], 1u);
    EXPECT_EQ(+held.numberSecondary, 1u);
    EXPECT_EQ(+held.carrierIndex, 0u);
    EXPECT_EQ(+held.carrierPresent, 1u);
    // The boss in slot 6 is not counted.
    EXPECT_EQ(+held.numberGroundBosses, 0u);
    EXPECT_EQ(+held.numberUsableBillboards, 0u) << "defined, but neither image nor sound was found";
    EXPECT_TRUE(log.Contains("Could not get sound index 25000 for billboard."));
    // Besides each miss, the log holds this summary line.
    EXPECT_TRUE(log.Contains("There were problems finding all the external references for the game level."));

    // Without a carrier ID the level has no carrier.
    (void)gameLevelManager.DeleteResources(0, 0xFFFFFFFF);
    // carrierPresent follows the carrier ID, so the 1 read in drops to 0.
    level.carrierID = kNone;
    level.carrierPresent = 1;
    Read({LevelBytes(level, false)}, std::nullopt);
    EXPECT_EQ(+Held(0).carrierPresent, 0u);
}

TEST_F(GameLevelRecords, ValidationReportsRepairsExceptTheWaveListSwaps)
{
    Read({LevelBytes(GoodLevel(), false)}, std::nullopt);
    // Validation returns true only when it has repaired something.
    EXPECT_FALSE(gameLevelManager.ValidateGameLevelProperties(0)) << "a sound record needs no repair";
    Level& held = *gameLevelManager.GetGameLevel(0);
    // Reinforcement and squadron minimums above maximums of 0 are swapped to 0/3 and 0/1, yet the
    // call reports no repair.
    held.reinforcementMinimums[0] = 3;
    held.squadronMinimums[2] = 1;
    EXPECT_FALSE(gameLevelManager.ValidateGameLevelProperties(0));
    EXPECT_EQ(+held.reinforcementMaximums[0], 3u);
    EXPECT_EQ(+held.squadronMaximums[2], 1u);
    // The same swap on a helicopter entry is reported.
    held.helicopterMinimums[0] = 2;
    EXPECT_TRUE(gameLevelManager.ValidateGameLevelProperties(0));
    // A kind outside its range is reported.
    held.completionKind = 0;
    EXPECT_TRUE(gameLevelManager.ValidateGameLevelProperties(0));

    LogCapture log;
    // Index 1 with only one record held is refused, and both lines are logged.
    EXPECT_FALSE(gameLevelManager.ValidateGameLevelProperties(1));
    EXPECT_TRUE(log.Contains("The game level resource index 1 is too large."));
    EXPECT_TRUE(log.Contains("There are only 1 game level resources."));
}

TEST_F(GameLevelRecords, NewLevelsHaveTheDefaultsOfTheLayout)
{
    const MString name("Fresh level");
    // The first new record takes index 0 and ID 1000, and the next takes index 1 and ID 1001.
    const uint32_t index = gameLevelManager.CreateNewDefaultGameLevel(&name);
    ASSERT_EQ(index, 0u);
    EXPECT_EQ(gameLevelManager.GetResourceIDFromIndex(index), 1000u);
    const Level& level = Held(index);
    // These layout defaults include several of the values the repairs fall back to, such as 100
    // active aircraft, intensity 9 and a billboard time of 3 s.
    EXPECT_EQ(+level.completionKind, 3u);
    EXPECT_EQ(+level.componentsRequired, 6u);
    EXPECT_EQ(+level.minimumDestructionPercentage, 100u);
    EXPECT_EQ(+level.mostEnemyAircraftActive, 100u);
    EXPECT_EQ(+level.mostEnemyHelicoptersActive, 50u);
    EXPECT_EQ(+level.shortestWaveTime, 300.0f);
    EXPECT_EQ(+level.longestWaveTime, 600.0f);
    EXPECT_EQ(+level.secondarySummonPercentage, 50.0f);
    EXPECT_EQ(+level.billboardDisplayTimes[7], 3.0f);
    EXPECT_EQ(+level.billboardSizes[7], 100.0f);
    EXPECT_EQ(+level.weatherIntensityLevel, 9u);
    EXPECT_EQ(+level.destructionTargetKind, 1u);
    // A new level names no map and no carrier.
    EXPECT_EQ(+level.mapID, kNone);
    EXPECT_EQ(+level.carrierID, kNone);
    EXPECT_EQ(gameLevelManager.CreateNewDefaultGameLevel(&name), 1u);
    EXPECT_EQ(gameLevelManager.GetResourceIDFromIndex(1), 1001u);
}

// The editor's side: export of the progression, taking records over from another file, completeness checks.
TEST_F(GameLevelRecords, TheProgressionExportsAloneWithItsManifestHeadingAndReadsBackAsHeld)
{
    // The progression is serialized in the host's byte order, big-endian only on a big-endian
    // host, and loaded from those bytes.
    ASSERT_TRUE(gameLevelManager.LoadProgressionData(
        ProgressionBytes(MakeProgression({1000, 1001}), MFile::hostEndianness == MFile::kBigEndian).data(),
        Progression::kSize));
    testsupport::TempFolder folder;
    const std::filesystem::path where = folder.Path();
    MPath path;
    ASSERT_TRUE(path.InitializePathFromDirectoryFSRef(&where));
    MFile manifest;
    // The caller opens the manifest and passes it in.
    ASSERT_TRUE(manifest.OpenFile(&path, "Manifest.txt", MFile::kWriteMode));
    // The export writes the progression to the given folder as a file of its own, and writes its
    // heading and entry to the manifest.
    ASSERT_TRUE(gameLevelManager.ExportGameLevelProgressionPropertiesResource("Campaign levels", &path, &manifest));
    ASSERT_TRUE(manifest.CloseFile());
    // Lines end in carriage returns, and the entry gives the ID as five digits, then the type, the
    // size and the kind of record.
    EXPECT_EQ(testsupport::ReadTextFile(where / "Manifest.txt"),
        "\r\rCampaign levels - one resource\r\r    1.   ID 01000  -  LVLS  -    15284 bytes  -  Game level progression\r");

    MResourceFile container;
    // The exported file's name is built from the type and the five-digit ID.
    ASSERT_TRUE(container.OpenResourceFile(&path, "LVLS-01000.kstv"));
    const std::unique_ptr<MResource> read(container.GetResource(Progression::kType, Progression::kResourceID));
    (void)container.CloseResourceFile();
    ASSERT_NE(read, nullptr);
    ASSERT_EQ(read->GetResourceLength(), Progression::kSize);
    // The stored bytes equal the held progression's bytes in memory.
    EXPECT_EQ(memcmp(read->GetResourceDataPointer(), gameLevelManager.GetGameLevelProgression(), Progression::kSize), 0);

    LogCapture log;
    // Without a path the export fails and logs the reason.
    EXPECT_FALSE(gameLevelManager.ExportGameLevelProgressionPropertiesResource("Campaign levels", nullptr, nullptr));
    EXPECT_TRUE(log.Contains("The export path pointer was NULL."));
}

TEST_F(GameLevelRecords, ALevelFromAnotherFileIsTranslatedRecognisedAndTakenUnderTheNextFreeID)
{
    const MString name("Held level");
    // Held level 1000 takes the first ID, so the imported level must go to the next free one.
    ASSERT_EQ(gameLevelManager.CreateNewDefaultGameLevel(&name), 0u);

    Level level = GoodLevel();
    level.goodyIDs[3] = 1000;
    level.billboardImageIDs[31] = 53001;
    level.briefingAudioID = 20000;
    level.extraGroundBossIDs[4] = 1001;
    level.musicTrackIDs[0] = 1000;
    auto* imported = new MResource;
    ASSERT_TRUE(imported->CreateResource(Level::kType, 1000, "Imported level", Level::kSize,
        reinterpret_cast<const uint8_t*>(&level)));

    MResourceIDTranslator translator;
    // Each translation maps one record type's old ID to a new ID, and the level fields that refer
    // to that type are rewritten.
    ASSERT_TRUE(translator.AddNewTranslation(MResource::MakeType("EAIR"), 1000, 1100));
    ASSERT_TRUE(translator.AddNewTranslation(MResource::MakeType("BMAP"), 1000, 1002));
    ASSERT_TRUE(translator.AddNewTranslation(MResource::MakeType("CARR"), 1000, 1003));
    ASSERT_TRUE(translator.AddNewTranslation(MResource::MakeType("GOOD"), 1000, 1004));
    ASSERT_TRUE(translator.AddNewTranslation(MResource::MakeType("SPRT"), 53001, 53002));
    ASSERT_TRUE(translator.AddNewTranslation(MResource::MakeType("SEFF"), 20000, 20005));
    ASSERT_TRUE(translator.AddNewTranslation(MResource::MakeType("EGBS"), 1001, 1006));
    ASSERT_TRUE(translator.AddNewTranslation(MResource::MakeType("MUTR"), 1000, 1007));
    // Rewrites the ID fields inside the resource's own data, matching each field against the
    // translations for its record type.
    gameLevelManager.TranslateResourceIDs(imported);
    const Level& translated = *reinterpret_cast<const Level*>(imported->GetResourceDataPointer());
    EXPECT_EQ(+translated.enemyAircraftIDs[0], 1100u);
    EXPECT_EQ(+translated.mapID, 1002u);
    EXPECT_EQ(+translated.carrierID, 1003u);
    EXPECT_EQ(+translated.goodyIDs[3], 1004u);
    EXPECT_EQ(+translated.billboardImageIDs[31], 53002u);
    EXPECT_EQ(+translated.briefingAudioID, 20005u);
    EXPECT_EQ(+translated.extraGroundBossIDs[4], 1006u);
    EXPECT_EQ(+translated.musicTrackIDs[0], 1007u);
    EXPECT_EQ(+translated.reinforcementIDs[0], kNone) << "no record named, nothing to translate";
    EXPECT_EQ(+translated.enemyAircraftMinimums[0], 2u) << "counts are not IDs";

    uint32_t index = 77;
    // No held level matches, and the index out-parameter keeps its 77.
    EXPECT_FALSE(gameLevelManager.DoesResourceAlreadyExist(imported, &index));
    EXPECT_EQ(index, 77u);
    // A copy of the translated bytes under ID 1234, used in the comparisons below.
    MResource copy;
    ASSERT_TRUE(copy.CreateResource(Level::kType, 1234, "Imported level", Level::kSize,
        imported->GetResourceDataPointer()));
    uint32_t id = 0;
    // The level is added under the next free ID, 1001.
    ASSERT_TRUE(gameLevelManager.InitializeFromResource(imported, &id));
    EXPECT_EQ(id, 1001u);
    EXPECT_EQ(gameLevelManager.GetResourceCount(), 2u);
    EXPECT_EQ(+Held(1).mapIndex, 2u) << "the level taken over is resolved at once";
    // The held record's resolved indexes now differ from the copy's: only the very bytes count as the same level.
    EXPECT_FALSE(gameLevelManager.DoesResourceAlreadyExist(&copy, &index));
    ASSERT_TRUE(copy.CreateResource(Level::kType, 1234, "Imported level", Level::kSize,
        gameLevelManager.GetResource(1)->GetResourceDataPointer()));
    // A copy of the held bytes with the same name matches index 1, even though its ID of 1234
    // differs from the held 1001.
    EXPECT_TRUE(gameLevelManager.DoesResourceAlreadyExist(&copy, &index));
    EXPECT_EQ(index, 1u);
    ASSERT_TRUE(copy.CreateResource(Level::kType, 1234, "Another name", Level::kSize,
        gameLevelManager.GetResource(1)->GetResourceDataPointer()));
    // The same bytes under another name do not match, so the name counts as well.
    EXPECT_FALSE(gameLevelManager.DoesResourceAlreadyExist(&copy, &index));

    // Anything but a whole level is refused and stays the caller's.
    MResource shortLevel;
    // At 5000 bytes this is less than a whole level; it is refused, and so are a record of another
    // type and a null pointer, leaving the count at 2.
    ASSERT_TRUE(shortLevel.CreateResource(Level::kType, 1000, "Short", 5000, reinterpret_cast<const uint8_t*>(&level)));
    EXPECT_FALSE(gameLevelManager.InitializeFromResource(&shortLevel, &id));
    MResource otherType;
    ASSERT_TRUE(otherType.CreateResource(MResource::MakeType("SVGM"), 1000, "Other", Level::kSize,
        reinterpret_cast<const uint8_t*>(&level)));
    EXPECT_FALSE(gameLevelManager.InitializeFromResource(&otherType, &id));
    EXPECT_FALSE(gameLevelManager.InitializeFromResource(nullptr, &id));
    EXPECT_EQ(gameLevelManager.GetResourceCount(), 2u);
}

TEST_F(GameLevelRecords, TheCompletenessChecksCountTheLevelsWithEachItem)
{
    using Check = bool (GameLevelManager::*)(uint32_t*) const;
    struct Item {
        const char* name;
        Check check;
    };
    const Item items[] = {
        {"levels", &GameLevelManager::StatusLevelsHaveLevels},
        {"level names", &GameLevelManager::StatusLevelsHaveLevelNames},
        {"maps", &GameLevelManager::StatusLevelsHaveBackgroundMaps},
        {"aircraft", &GameLevelManager::StatusLevelsHaveEnemyAircraft},
        {"helicopters", &GameLevelManager::StatusLevelsHaveEnemyHelicopters},
        {"goodies", &GameLevelManager::StatusLevelsHaveGoodies},
        {"components", &GameLevelManager::StatusLevelsHaveComponents},
        {"carriers", &GameLevelManager::StatusLevelsHaveCarriers},
        {"time bonus", &GameLevelManager::StatusLevelsHaveTimeBonus},
    };
    // Nothing held: nothing is complete.
    for (const Item& item : items) {
        // Starting at 99 shows that the check writes the count even when it returns false.
        uint32_t count = 99;
        EXPECT_FALSE((gameLevelManager.*item.check)(&count)) << item.name;
        EXPECT_EQ(count, 0u) << item.name;
    }

    // Three levels; the first has every item, the others each lack some in the ways that matter.
    const MString name("Level");
    // Three default levels, with IDs 1000 to 1002.
    for (int n = 0; n < 3; ++n)
        ASSERT_NE(gameLevelManager.CreateNewDefaultGameLevel(&name), GameLevelManager::kNoIndex);
    Progression progression = MakeProgression({1000, 1001, 1002});
    // The third level gets an empty name.
    progression.levels[2].name[0] = 0;
    ASSERT_TRUE(gameLevelManager.LoadProgressionData(
        ProgressionBytes(progression, MFile::hostEndianness == MFile::kBigEndian).data(), Progression::kSize));
    (void)gameLevelManager.UpdateExternalReferences(); // counts the progression's levels
    // Every level is first given every item, with indexes already found, so only the changes below
    // decide the counts.
    for (uint32_t index = 0; index < 3; ++index) {
        Level& level = *gameLevelManager.GetGameLevel(index);
        level.mapID = 1000;
        level.mapIndex = 0;
        level.enemyAircraftIndexes[7] = 0;
        level.enemyAircraftMaximums[7] = 3;
        level.helicopterIndexes[0] = 0;
        level.helicopterMinimums[0] = 1;
        level.goodyIndexes[11] = 0;
        level.goodyMinimums[11] = 1;
        level.carrierPresent = 1;
        level.carrierIndex = 0;
        level.timeBonusOn = 1;
        level.timeBonusTime = 120;
        level.timeBonusAmount = 500;
    }
    Level& second = *gameLevelManager.GetGameLevel(1);
    // The second level also loses its map, its carrier and its time bonus amount, and needs no
    // component.
    second.mapIndex = kNone;
    second.enemyAircraftMaximums[7] = 0;     // an entry that asks for no aircraft
    second.helicopterIndexes[0] = kNone;     // an entry whose helicopter was not found
    second.componentsRequired = 0;
    second.carrierIndex = kNone;
    second.timeBonusAmount = 0;
    Level& third = *gameLevelManager.GetGameLevel(2);
    // The third level's goody entry asks for none, and its time bonus has no time.
    third.goodyMinimums[11] = 0;
    third.goodyMaximums[11] = 0;
    third.timeBonusTime = 0;

    struct Expected {
        uint32_t count;
        bool complete;
    };
    // Only the level check passes, at 3. Names fall to 2 because of the third level's empty name.
    // Maps, aircraft, helicopters, components and carriers fall to 2 because of the second level,
    // and goodies to 2 because of the third. The time bonus falls to 1: the second level has no
    // amount and the third no time.
    const Expected expected[] = {{3, true}, {2, false}, {2, false}, {2, false}, {2, false}, {2, false}, {2, false},
        {2, false}, {1, false}};
    for (size_t i = 0; i < std::size(items); ++i) {
        uint32_t count = 99;
        EXPECT_EQ((gameLevelManager.*items[i].check)(&count), expected[i].complete) << items[i].name;
        EXPECT_EQ(count, expected[i].count) << items[i].name;
    }
}

} // namespace
