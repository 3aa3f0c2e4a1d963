// The level at run time: drawn roster counts, the extra-enemy queues, the thresholds, minimum destruction,
// billboards, weather, movies and music.
#include "shell/GameLevel.h"
#include "shell/GameLevelPropertiesResource.h"
#include "shell/ScenarioConnections.h"

#include "audio/MusicTrackManager.h"
#include "foundation/RandomNumber.h"

#include "ScenarioTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <tuple>
#include <vector>

namespace {

using namespace scenariotest;
using Level = GameLevelPropertiesResource;
using Store = ScenarioConnections::Store;
using Pool = ScenarioConnections::Pool;
// Marks an unresolved record index: EmptyLevel fills the wave slots with it, and the boss test
// puts it in slot 1 to show such a slot is passed over.
constexpr uint32_t kNone = Level::kNone;

// The pools' answers, set by each test.
uint32_t activeAircraft = 0;
uint32_t activeHelicopters = 0;
uint32_t activeGroundUnits = 0;
// The pools' limit setters write aircraftLimit and helicopterLimit, so a test reads back the limit
// ReloadLevelProperties pushed; presetting 77 shows when no limit was pushed.
uint32_t aircraftLimit = 0;
uint32_t helicopterLimit = 0;

// A level record with every list empty, as the loader leaves it (indexes resolved).
Level EmptyLevel()
{
    // The record is zeroed first, then the layout's defaults are written over its bytes; whether
    // SetDefaults succeeded is ignored.
    Level level {};
    (void)recordLayout<Level>.SetDefaults({reinterpret_cast<uint8_t*>(&level), sizeof(level)});
    // The wave slots get kNone because a 0 left by zeroing would resolve to record 0 in the
    // ten-record stores that SetUp builds.
    for (uint32_t slot = 0; slot < Level::kWaveSlots; ++slot) {
        level.reinforcementIndexes[slot] = kNone;
        level.squadronIndexes[slot] = kNone;
    }
    return level;
}

class RunTimeLevel : public testing::Test {
protected:
    void SetUp() override
    {
        // Managers are set up before the pools and stores are connected to them.
        SetUpManagers();
        // These answers live at namespace scope and outlast a test, so each test starts from zero.
        activeAircraft = activeHelicopters = activeGroundUnits = aircraftLimit = helicopterLimit = 0;
        ScenarioConnections::ConnectPool(Pool::EnemyAircraft,
            {[] { return activeAircraft; }, [](uint32_t limit) { aircraftLimit = limit; }});
        ScenarioConnections::ConnectPool(Pool::EnemyHelicopters,
            {[] { return activeHelicopters; }, [](uint32_t limit) { helicopterLimit = limit; }});
        // The ground-unit pool only counts and has no limit setter; the Initialize test
        // disconnects it to make Initialize fail.
        ScenarioConnections::ConnectPool(Pool::GroundUnits, {[] { return activeGroundUnits; }, nullptr});
        // Ten records in each stand-in store, so indexes 0 to 9 name records.
        for (uint32_t number = 0; number < ScenarioConnections::kStoreCount; ++number) {
            const Store store = static_cast<Store>(number);
            if (store == Store::MusicTracks || store == Store::SoundCategories || store == Store::SoundEffects)
                continue;
            const uint32_t type = ScenarioConnections::Describe(store).type;
            // Only indexes 0 to 9 resolve, so 42 and 1999 in later tests name no record.
            for (uint32_t record = 0; record < 10; ++record) {
                auto* resource = new MResource;
                const std::vector<uint8_t> data = StandInFamilies::MarkedRecord(type, record);
                // Record n gets the ID firstID + n, and its data is marked with the record number.
                ASSERT_TRUE(resource->CreateResource(type, ScenarioConnections::Describe(store).firstID + record,
                                                     "stand-in", 36, data.data()));
                ASSERT_TRUE(families.StoreOf(store).AddResourceSorted(resource));
            }
        }
    }

    // Aircraft entries (least, most), at record indexes 0, 1, 2 ...
    static void SetAircraft(Level& level, const std::vector<std::pair<uint32_t, uint32_t>>& counts)
    {
        // Entry n gets ID 1000 + n and index n, so it resolves to record n; entries past the list
        // keep EmptyLevel's values.
        for (uint32_t entry = 0; entry < counts.size(); ++entry) {
            level.enemyAircraftIDs[entry] = 1000 + entry;
            level.enemyAircraftIndexes[entry] = entry;
            level.enemyAircraftMinimums[entry] = counts[entry].first;
            level.enemyAircraftMaximums[entry] = counts[entry].second;
        }
    }

    StandInFamilies families;
    GameLevel level;
};

TEST_F(RunTimeLevel, CountsAreDrawnBetweenLeastAndMostOnePerTakenEntryInOrder)
{
    Level record = EmptyLevel();
    // Entry 2 (least 1, most 0) and entry 3 (index 42) are not taken, which leaves two aircraft
    // entries. Entry 1 has least = most = 3, and the crank count below shows it still costs a
    // draw.
    SetAircraft(record, {{2, 4}, {3, 3}, {1, 0}, {5, 9}});
    record.enemyAircraftIndexes[3] = 42; // no such record: not taken
    record.helicopterIDs[0] = 1000;
    record.helicopterIndexes[0] = 0;
    record.helicopterMinimums[0] = 1;
    record.helicopterMaximums[0] = 9;
    record.mostEnemyAircraftActive = 100;
    record.mostEnemyHelicoptersActive = 50;

    std::set<uint32_t> seen;
    // 200 seeds make it near certain that each of 2, 3 and 4 turns up for the first entry.
    for (uint32_t seed = 1; seed <= 200; ++seed) {
        RandomNumber::Seed(seed * 7919u);
        ASSERT_TRUE(level.ReloadLevelProperties(&record));
        ASSERT_EQ(level.enemyAircraft.number, 2u) << "most 0 and missing records are not taken";
        // numberCranks counts draws since the last Seed: two for the taken aircraft entries and
        // one for the helicopter.
        EXPECT_EQ(RandomNumber::numberCranks, 3u) << "one draw per taken entry";
        const uint32_t first = level.enemyAircraft.entries[0].count;
        EXPECT_GE(first, 2u);
        EXPECT_LE(first, 4u);
        seen.insert(first);
        EXPECT_EQ(level.enemyAircraft.entries[1].count, 3u);
        EXPECT_EQ(level.enemyAircraftTotal, first + 3);

        // The third draw is the helicopter's: aircraft entries come first.
        RandomNumber::Seed(seed * 7919u);
        (void)RandomNumber::Crank();
        (void)RandomNumber::Crank();
        // The helicopter's count is rebuilt by reseeding and discarding the two aircraft draws.
        // With least 1 and most 9 it is 1 + IntegerBelow(9), one of the nine values 1 to 9.
        const uint32_t expected = 1 + RandomNumber::IntegerBelow(9);
        EXPECT_EQ(level.enemyHelicopters.entries[0].count, expected);
    }
    EXPECT_EQ(seen, (std::set<uint32_t> {2, 3, 4}));

    // The same seed gives the same level.
    RandomNumber::Seed(12345);
    ASSERT_TRUE(level.ReloadLevelProperties(&record));
    const uint32_t once = level.enemyAircraft.entries[0].count;
    RandomNumber::Seed(12345);
    ASSERT_TRUE(level.ReloadLevelProperties(&record));
    EXPECT_EQ(level.enemyAircraft.entries[0].count, once);
    // A null record makes the reload fail.
    EXPECT_FALSE(level.ReloadLevelProperties(nullptr));
}

TEST_F(RunTimeLevel, UnitsBeyondTheActiveLimitWaitInTheExtraQueueAndComeOutInTurn)
{
    Level record = EmptyLevel();
    // Total drawn is 60 + 60 + 30 = 150 against a limit of 100. Each entry keeps its share: 60 ×
    // 100 / 150 = 40 and 30 × 100 / 150 = 20. The rest, 20, 20 and 10, waits in the extra queue.
    SetAircraft(record, {{60, 60}, {60, 60}, {30, 30}, {0, 5}});
    // With least 0 and most 0 this entry is not taken, so the queue holds three entries.
    record.enemyAircraftMaximums[3] = 0; // not taken
    record.mostEnemyAircraftActive = 100;
    ASSERT_TRUE(level.ReloadLevelProperties(&record));
    EXPECT_EQ(aircraftLimit, 100u);
    EXPECT_EQ(level.enemyAircraftTotal, 150u);
    ASSERT_TRUE(level.extraAircraft.on);
    EXPECT_EQ(level.extraAircraft.number, 3u);
    const uint32_t kept[3] = {40, 40, 20};
    const uint32_t queued[3] = {20, 20, 10};
    for (uint32_t entry = 0; entry < 3; ++entry) {
        EXPECT_EQ(level.enemyAircraft.entries[entry].count, kept[entry]);
        EXPECT_EQ(level.extraAircraft.remaining[entry], queued[entry]);
    }
    std::vector<uint32_t> taken;
    uint32_t index = kNone;
    // The queue hands out one unit per entry in turn. After 30 takes entry 2's 10 are used up, and
    // the 20 left alternate between entries 0 and 1, 50 in all.
    while (level.GetNextExtraEnemyAircraft(&index))
        taken.push_back(index);
    ASSERT_EQ(taken.size(), 50u);
    for (uint32_t take = 0; take < 30; ++take)
        EXPECT_EQ(taken[take], take % 3) << "one aircraft of each entry in turn";
    for (uint32_t take = 30; take < 50; ++take)
        EXPECT_EQ(taken[take], (take - 30) % 2) << "the exhausted entry is passed over";
    EXPECT_FALSE(level.extraAircraft.on) << "the empty queue switches itself off";
    // Once the queue has drained and switched off, the call returns false.
    EXPECT_FALSE(level.GetNextExtraEnemyAircraft(nullptr));

    // Within the limit there is no queue; a level with fewer entries queues only its own.
    record.mostEnemyAircraftActive = 150;
    ASSERT_TRUE(level.ReloadLevelProperties(&record));
    EXPECT_FALSE(level.extraAircraft.on);
    EXPECT_FALSE(level.GetNextExtraEnemyAircraft(&index));
    Level smaller = EmptyLevel();
    SetAircraft(smaller, {{10, 10}, {10, 10}});
    // A total of 20 against a limit of 10 queues 5 from each of the two entries. Slots past those
    // two read 0 after the reload.
    smaller.mostEnemyAircraftActive = 10;
    ASSERT_TRUE(level.ReloadLevelProperties(&smaller));
    EXPECT_EQ(level.extraAircraft.number, 2u);
    for (uint32_t slot = 2; slot < GameLevel::kAircraftEntries; ++slot)
        EXPECT_EQ(level.extraAircraft.remaining[slot], 0u) << slot;

    // Helicopters: eight slots.
    Level helicopters = EmptyLevel();
    for (uint32_t entry = 0; entry < 8; ++entry) {
        helicopters.helicopterIDs[entry] = 1000 + entry;
        helicopters.helicopterIndexes[entry] = entry;
        helicopters.helicopterMinimums[entry] = 2;
        helicopters.helicopterMaximums[entry] = 2;
    }
    // Eight entries of 2 against a limit of 8 keep 1 each and queue 1 each, so the queue yields
    // entries 0 to 7 once.
    helicopters.mostEnemyHelicoptersActive = 8;
    ASSERT_TRUE(level.ReloadLevelProperties(&helicopters));
    EXPECT_EQ(helicopterLimit, 8u);
    uint32_t count = 0;
    while (level.GetNextExtraEnemyHelicopter(&index)) {
        EXPECT_EQ(index, count % 8);
        ++count;
    }
    EXPECT_EQ(count, 8u);
}

TEST_F(RunTimeLevel, MinimumDestructionFixesTheAllowedRemainderAtTheFirstCallWithTargets)
{
    struct Case {
        const char* name;
        uint32_t kind;
        uint32_t percentage;
        uint32_t aircraft, helicopters, groundUnits; // at the first call
        std::vector<std::tuple<uint32_t, uint32_t, uint32_t, bool>> later;
        uint32_t allowed;
    };
    // The allowed remainder is the count of targets of the chosen kind at the first call with any,
    // times (100 − percentage) / 100, rounded down. For 80 % of 6 + 4 = 10 it is 2. For 50 % of 7
    // it is 3 (3.5 rounded down). For 33 % of 10 it is 6. Completion means the targets left are at
    // most that remainder.
    const std::vector<Case> cases = {
        {"aircraft and helicopters, 80 % of 10", 2, 80, 6, 4, 50, {{3, 0, 0, false}, {1, 1, 9, true}}, 2},
        {"ground units, 50 % of 7", 3, 50, 9, 9, 7, {{0, 0, 4, false}, {9, 9, 3, true}}, 3},
        {"everything, 100 %", 1, 100, 2, 2, 2, {{1, 0, 0, false}, {0, 0, 0, true}}, 0},
        {"everything, 33 % of 10", 1, 33, 5, 0, 5, {{4, 0, 3, false}, {3, 0, 3, true}}, 6},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        Level record = EmptyLevel();
        record.destructionTargetKind = test.kind;
        record.minimumDestructionPercentage = test.percentage;
        // The same GameLevel is reused across cases, so the reload must clear destructionComputed
        // left over from the previous case.
        ASSERT_TRUE(level.ReloadLevelProperties(&record));
        activeAircraft = activeHelicopters = activeGroundUnits = 0;
        // With no targets at all nothing is fixed, and the next call with targets fixes the
        // remainder.
        EXPECT_FALSE(level.GetMinimumDestructionCompleted()) << "no targets yet: nothing is fixed";
        EXPECT_FALSE(level.destructionComputed);
        activeAircraft = test.aircraft;
        activeHelicopters = test.helicopters;
        activeGroundUnits = test.groundUnits;
        EXPECT_FALSE(level.GetMinimumDestructionCompleted()) << "every target is still there";
        EXPECT_EQ(level.allowedRemainder, test.allowed);
        for (const auto& [aircraft, helicopters, groundUnits, completed] : test.later) {
            activeAircraft = aircraft;
            activeHelicopters = helicopters;
            activeGroundUnits = groundUnits;
            EXPECT_EQ(level.GetMinimumDestructionCompleted(), completed);
        }
        // Later calls only compare against the remainder; they never recompute it.
        EXPECT_EQ(level.allowedRemainder, test.allowed) << "fixed once per set-up";
    }
}

TEST_F(RunTimeLevel, SecondaryAndReinforcementThresholdsFollowTheDrawnTotals)
{
    Level record = EmptyLevel();
    SetAircraft(record, {{7, 7}});
    record.helicopterIDs[0] = 1000;
    record.helicopterIndexes[0] = 0;
    record.helicopterMinimums[0] = 3;
    record.helicopterMaximums[0] = 3;
    // Totals are 7 aircraft + 3 helicopters = 10, so 20 % gives a secondary threshold of 2 and 30
    // % a reinforcement threshold of 3.
    record.secondarySummonPercentage = 20.0f;
    record.reinforcementPercentage = 30.0f;
    record.reinforcementFlag = 1;
    record.reinforcementIDs[0] = 1001;
    record.reinforcementIndexes[0] = 1;
    record.reinforcementMinimums[0] = 0;
    record.reinforcementMaximums[0] = 0;
    record.mostReinforcementWaves = 2;
    ASSERT_TRUE(level.ReloadLevelProperties(&record));
    EXPECT_EQ(level.secondarySummonThreshold, 2u);
    EXPECT_EQ(level.reinforcementThreshold, 3u);
    EXPECT_TRUE(level.reinforcementFlag);
    EXPECT_EQ(level.reinforcements.number, 0u) << "an entry whose most is 0 is not taken";
    EXPECT_FALSE(level.anyReinforcementWave);
    // Aircraft and helicopters still active together are compared with the threshold: 2 + 1 = 3 is
    // above 2, so no summons; 2 + 0 = 2 summons.
    activeAircraft = 2;
    activeHelicopters = 1;
    EXPECT_FALSE(level.GetSummonSecondaryAircraft());
    activeHelicopters = 0;
    EXPECT_TRUE(level.GetSummonSecondaryAircraft());

    record.reinforcementMaximums[0] = 4;
    record.reinforcementMinimums[0] = 4;
    // With the entry drawn at 4 it is taken and a wave may come, until mostReinforcementWaves is
    // 0.
    ASSERT_TRUE(level.ReloadLevelProperties(&record));
    EXPECT_TRUE(level.anyReinforcementWave);
    record.mostReinforcementWaves = 0;
    ASSERT_TRUE(level.ReloadLevelProperties(&record));
    EXPECT_FALSE(level.anyReinforcementWave) << "no wave may come";
}

TEST_F(RunTimeLevel, BillboardsWeatherMoviesMusicAndMessages)
{
    Level record = EmptyLevel();
    record.billboardDefined[0] = 1; // a sound only
    record.billboardSoundIndexes[0] = 3;
    record.billboardDisplayTimes[0] = 4.5f;
    record.billboardDefined[1] = 1; // an image that is not loaded, no sound
    // Index 1999 resolves to no loaded image, and the slot has no sound, so the billboard is not
    // usable.
    record.billboardImageIndexes[1] = 1999;
    record.billboardDefined[2] = 0; // not defined
    record.billboardSoundIndexes[2] = 3;
    // Slot 25 lies past the twenty events read, so it adds nothing to numberUsableBillboards.
    record.billboardDefined[25] = 1; // beyond the twenty events
    record.billboardSoundIndexes[25] = 3;
    record.weatherOn = 1;
    record.weatherKind = 2;
    // The record's weather numbers are converted, not copied: level 10 and variation 6 become 1.0,
    // time 9 becomes 0.0, scaling 7 becomes 4.0 and rate 8 becomes 30.0.
    record.weatherIntensityLevel = 10;
    record.weatherIntensityVariation = 6;
    record.weatherIntensityTime = 9;
    record.weatherImageScaling = 7;
    record.weatherAnimationRate = 8;
    strcpy(record.startMovieName, "   ");
    strcpy(record.endMovieName, "Outro.mov");
    strcpy(record.stageMessages[2].text, "Snake ahead.");
    record.stageMessages[2].show = 1;
    // hintText is filled with no terminator; the level's copy comes back 255 characters long and
    // terminated.
    memset(record.hintText, 'h', sizeof(record.hintText));
    record.briefingAudioOn = 1;
    record.briefingAudioIndex = 4;
    record.musicTrackIDs[0] = 1001;
    // Track 1002 is not held, so it is dropped. The held IDs are kept in slot order, with their
    // indexes in the sorted manager: 1001 at 1 and 1000 at 0.
    record.musicTrackIDs[3] = 1002; // not held
    record.musicTrackIDs[5] = 1000;

    (void)musicTrackManager.DeleteResources(0, 0xFFFFFFFF);
    for (const uint32_t id : {1000u, 1001u}) {
        auto* track = new MResource;
        const std::vector<uint8_t> data = StandInFamilies::MarkedRecord(MResource::MakeType("MUTR"), id);
        ASSERT_TRUE(track->CreateResource(MResource::MakeType("MUTR"), id, "track", 36, data.data()));
        ASSERT_TRUE(musicTrackManager.AddResourceSorted(track));
    }
    ASSERT_TRUE(level.ReloadLevelProperties(&record));
    (void)musicTrackManager.DeleteResources(0, 0xFFFFFFFF);

    EXPECT_TRUE(level.billboards[0].usable);
    EXPECT_TRUE(level.billboards[0].hasSound);
    EXPECT_FALSE(level.billboards[0].hasImage);
    EXPECT_EQ(level.billboards[0].displayTime, 4.5);
    EXPECT_FALSE(level.billboards[1].usable);
    EXPECT_FALSE(level.billboards[2].usable);
    EXPECT_EQ(level.numberUsableBillboards, 1u);
    EXPECT_TRUE(level.anyBillboardUsable);

    EXPECT_TRUE(level.weatherOn);
    EXPECT_EQ(level.weatherFirstSpriteID, 53044u);
    EXPECT_EQ(level.weatherImageCount, 8u);
    EXPECT_EQ(level.weatherIntensityLevel, 1.0);
    EXPECT_EQ(level.weatherIntensityVariation, 1.0);
    EXPECT_EQ(level.weatherIntensityTime, 0.0);
    EXPECT_EQ(level.weatherImageScaling, 4.0);
    EXPECT_EQ(level.weatherAnimationRate, 30.0);

    EXPECT_FALSE(level.startMoviePresent) << "a name of blanks is no movie";
    EXPECT_TRUE(level.endMoviePresent);
    EXPECT_STREQ(level.endMovieName, "Outro.mov");
    EXPECT_TRUE(level.stageMessages[2].show);
    EXPECT_STREQ(level.stageMessages[2].text, "Snake ahead.");
    EXPECT_EQ(strlen(level.hintText), 255u);
    EXPECT_TRUE(level.briefingAudioPresent);

    EXPECT_TRUE(level.hasMusic);
    ASSERT_EQ(level.numberMusicTracks, 2u);
    EXPECT_EQ(level.musicTrackIDs[0], 1001u);
    EXPECT_EQ(level.musicTrackIndexes[0], 1u);
    EXPECT_EQ(level.musicTrackIDs[1], 1000u);
    EXPECT_EQ(level.musicTrackIndexes[1], 0u);

    // Movie names that would leave the movies folder are no movies.
    for (const char* name : {"../Outro.mov", "sub/Outro.mov", ".."}) {
        strcpy(record.endMovieName, name);
        ASSERT_TRUE(level.ReloadLevelProperties(&record));
        EXPECT_FALSE(level.endMoviePresent) << name;
    }

    // The briefing rebuilds the billboards alone from a record it hands over.
    record.billboardDefined[0] = 0;
    record.weatherKind = 0;
    ASSERT_TRUE(level.ReloadBillboards(&record));
    EXPECT_FALSE(level.anyBillboardUsable);
    EXPECT_EQ(level.weatherFirstSpriteID, 53044u) << "only the billboards are rebuilt";
}

TEST_F(RunTimeLevel, BossRostersTakeTheFirstFiveUsedEntriesAndTheLimitsOnlyAboveOne)
{
    Level record = EmptyLevel();
    // Ground bosses are used in even slots, so slots 0, 2 and 4 fall within the first five, and
    // entry 2 is slot 4. Every boss slot is used, but slot 1 is unresolved, which leaves slots 0,
    // 2, 3 and 4.
    for (uint32_t slot = 0; slot < Level::kBossSlots; ++slot) {
        record.groundBossUsed[slot] = slot % 2 == 0 ? 1 : 0;
        record.groundBossIDs[slot] = 1000 + slot;
        record.groundBossIndexes[slot] = slot;
        record.bossUsed[slot] = 1;
        record.bossIDs[slot] = 1000 + slot;
        record.bossIndexes[slot] = slot == 1 ? kNone : slot;
    }
    // Limits of 1 and 0 are not above one, so neither setter is called and both still read 77.
    record.mostEnemyAircraftActive = 1;
    record.mostEnemyHelicoptersActive = 0;
    aircraftLimit = helicopterLimit = 77;
    ASSERT_TRUE(level.ReloadLevelProperties(&record));
    EXPECT_EQ(level.groundBosses.number, 3u);
    EXPECT_EQ(level.groundBosses.entries[2].index, 4u);
    EXPECT_TRUE(level.groundBosses.entries[2].taken);
    EXPECT_EQ(level.bosses.number, 4u) << "unresolved slot 1 is passed over, slots 5 to 7 are never used";
    EXPECT_EQ(aircraftLimit, 77u);
    EXPECT_EQ(helicopterLimit, 77u);
}

TEST_F(RunTimeLevel, InitializeNeedsTheFamiliesItCountsAndLimits)
{
    EXPECT_TRUE(level.Initialize());
    EXPECT_TRUE(level.IsInitialized());
    // An empty ground-unit pool has nothing to count, so Initialize fails and the level reports
    // itself uninitialized.
    ScenarioConnections::ConnectPool(Pool::GroundUnits, {});
    EXPECT_FALSE(level.Initialize());
    EXPECT_FALSE(level.IsInitialized());
    (void)ScenarioConnections::ConnectStore(Store::Carriers, nullptr);
    ScenarioConnections::ConnectPool(Pool::GroundUnits, {[] { return activeGroundUnits; }, nullptr});
    EXPECT_FALSE(level.Initialize());
}

} // namespace
