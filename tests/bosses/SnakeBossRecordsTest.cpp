// The snake boss store: records read in both byte orders, references resolved and groups recounted, validation,
// refusals.
#include "LogCapture.h"
#include "SnakeBossTestWorld.h"

#include "foundation/MFile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using namespace snaketest;

namespace {

// Builds a record whose references cover every outcome. Head turret slots 1 and 3 name turret
// record 1000, unit turret slot 0 names an ID no store holds, and head tentacle slot 2 names the
// frail tentacle. The death explosion, launch and goody slots name record 1000. The non-integer
// floats and the strings make a byte-order slip visible.
SnakeBossPropertiesResource Referencing()
{
    auto record = Snake();
    record.headTurret.used[1] = 1;
    record.headTurret.id[1] = record.headTurret.id[3] = 1000; // slot 3 not in use, still resolved
    record.unitTurret.id[0] = 4321;                            // no such turret
    record.headTentacle.id[2] = kFrailTentacle;
    record.headTurret.y[1] = -12.5f;
    record.unitBendLast = 70.0f;
    record.headDeathExplosionID = 1000;
    record.launchAircraftID[3] = 1000;
    record.goodyID[1] = 1000;
    record.pilot.pilotPlacard = 6;
    record.pilot.pilotIntervalMin = 12.0f;
    record.tailCircle.radius[0] = 9.5f;
    strcpy(record.nameFirst, "Tide");
    strcpy(record.note, "kept");
    return record;
}

TEST(SnakeBossRecordsTest, BothByteOrdersGiveTheSameRecordWithItsReferencesResolved)
{
    for (const uint32_t order : {MFile::kLittleEndian, MFile::kBigEndian}) {
        SCOPED_TRACE(order);
        SnakeBossTestWorld world;
        // Aircraft record 1000 lets launchAircraftID[3] resolve.
        world.ground.enemies.AddAircraft(1000, enemiestest::Fighter());
        // The record is written and read in the looped order, so both passes must give identical
        // values.
        world.Add(1000, Referencing(), order);
        world.Load(order);
        ASSERT_EQ(world.manager.GetResourceCount(), 1u);
        const SnakeBossPropertiesResource* record = world.manager.GetRecord(0);
        ASSERT_NE(record, nullptr);
        // The unary plus turns each field into a plain value before it is compared.
        EXPECT_EQ(+record->headTurret.y[1], -12.5f);
        EXPECT_EQ(+record->unitBendLast, 70.0f);
        EXPECT_EQ(+record->tailCircle.radius[0], 9.5f);
        EXPECT_EQ(+record->pilot.pilotIntervalMin, 12.0f);
        EXPECT_EQ(record->pilot.pilotPlacard, 6u);
        EXPECT_EQ(record->unitCount, 4u);
        EXPECT_EQ(record->headTurret.count, 2u) << "slots 1 and 3 name a turret the store has";
        // A resolved reference holds a store index: turret record 1000 is the first turret, so 0.
        // An unresolved one holds 99999999 and is left out of the count.
        EXPECT_EQ(record->headTurret.index[3], 0u);
        EXPECT_EQ(record->unitTurret.count, 0u);
        EXPECT_EQ(record->unitTurret.index[0], 99999999u);
        EXPECT_EQ(record->headTentacle.count, 1u);
        // The frail tentacle was added second in the world, so its index is 1.
        EXPECT_EQ(record->headTentacle.index[2], 1u);
        EXPECT_EQ(record->headDeathExplosionIndex, 0u);
        EXPECT_EQ(record->launchAircraftIndex[3], 0u);
        EXPECT_EQ(record->goodyIndex[1], 0u);
        // No sound is resolved for this record, so its start sound index reads 99999999.
        EXPECT_EQ(record->startSoundIndex, 99999999u);
        EXPECT_STREQ(record->nameFirst, "Tide");
        EXPECT_STREQ(record->note, "kept");
        EXPECT_NE(world.manager.GetImages(0).head, nullptr);
        EXPECT_NE(world.manager.GetImages(0).tail, nullptr);
        // Index 5 is past the single stored record, so its images come back null.
        EXPECT_EQ(world.manager.GetImages(5).unit, nullptr) << "beyond the store";
    }
}

TEST(SnakeBossRecordsTest, ValidationRepairsEveryOutOfRangeValue)
{
    struct Case {
        const char* name;
        void (*spoil)(SnakeBossPropertiesResource&);
        bool (*holds)(const SnakeBossPropertiesResource&);
    };
    // Each case spoils one field of a sound record and names the value that field must hold after
    // loading. Reversed ranges are reordered and lows under a floor are raised: pilot minimum 5
    // becomes 10, health 0 becomes 1. Non-positive launch intervals reset to 10 and counts are
    // capped. Use flags drop to 1, negative radii go to 0, and the note and reserved bytes are
    // closed off.
    const Case cases[] = {
        {"26 units become 25", [](auto& r) { r.unitCount = 26; }, [](const auto& r) { return r.unitCount == 25u; }},
        {"eight head circles become seven", [](auto& r) { r.headCircle.count = 8; },
            [](const auto& r) { return r.headCircle.count == 7u; }},
        {"four tail and unit circles become three", [](auto& r) { r.tailCircle.count = r.unitCircle.count = 4; },
            [](const auto& r) { return r.tailCircle.count == 3u && r.unitCircle.count == 3u; }},
        {"distortion 43 stays, 44 becomes 0", [](auto& r) { r.startDistortion = 43; r.deathDistortion = 44; },
            [](const auto& r) { return r.startDistortion == 43u && r.deathDistortion == 0u; }},
        {"launch interval 0", [](auto& r) { r.launchInterval = 0.0f; }, [](const auto& r) { return r.launchInterval == 10.0f; }},
        {"launch interval -3", [](auto& r) { r.launchInterval = -3.0f; }, [](const auto& r) { return r.launchInterval == 10.0f; }},
        {"speeds 100 and -1", [](auto& r) { r.speedMin = 100.0f; r.speedMax = -1.0f; },
            [](const auto& r) { return r.speedMin == 0.0f && r.speedMax == 100.0f; }},
        {"health below its floor", [](auto& r) { r.healthMin = 0.0f; r.healthMax = 0.0f; },
            [](const auto& r) { return r.healthMin == 1.0f && r.healthMax == 1.0f; }},
        {"pilot intervals 5 and 20", [](auto& r) { r.pilot.pilotIntervalMin = 5.0f; r.pilot.pilotIntervalMax = 20.0f; },
            [](const auto& r) { return r.pilot.pilotIntervalMin == 10.0f && r.pilot.pilotIntervalMax == 20.0f; }},
        {"pilot intervals 20 and 5", [](auto& r) { r.pilot.pilotIntervalMin = 20.0f; r.pilot.pilotIntervalMax = 5.0f; },
            [](const auto& r) { return r.pilot.pilotIntervalMin == 10.0f && r.pilot.pilotIntervalMax == 20.0f; }},
        {"goody counts swapped", [](auto& r) { r.goodyCountMin[2] = 4; r.goodyCountMax[2] = 1; },
            [](const auto& r) { return r.goodyCountMin[2] == 1u && r.goodyCountMax[2] == 4u; }},
        {"slot flag 7 becomes 1", [](auto& r) { r.tailTentacle.used[3] = 7; },
            [](const auto& r) { return r.tailTentacle.used[3] == 1u; }},
        {"circle radius below 0", [](auto& r) { r.unitCircle.radius[2] = -4.0f; },
            [](const auto& r) { return r.unitCircle.radius[2] == 0.0f; }},
        {"wander angles swapped", [](auto& r) { r.wanderAngleMin = 50.0f; r.wanderAngleMax = 10.0f; },
            [](const auto& r) { return r.wanderAngleMin == 10.0f && r.wanderAngleMax == 50.0f; }},
        {"note without its end", [](auto& r) { memset(r.note, 'n', sizeof(r.note)); },
            [](const auto& r) { return r.note[63] == 0; }},
        {"reserved tail", [](auto& r) { r.reserved[1699] = 9; }, [](const auto& r) { return r.reserved[1699] == 0; }},
    };
    // A fresh world for each case keeps one spoiled record from affecting the next.
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        SnakeBossTestWorld world;
        auto record = Snake();
        test.spoil(record);
        world.Add(1000, record);
        world.Load();
        ASSERT_EQ(world.manager.GetResourceCount(), 1u);
        EXPECT_TRUE(test.holds(*world.manager.GetRecord(0)));
    }
    // This record was already validated while loading, so a second validation finds nothing to
    // change and returns false.
    SnakeBossTestWorld world;
    world.Add(1000, Snake());
    world.Load();
    EXPECT_FALSE(world.manager.ValidateSnakeBossProperties(0)) << "a sound record needs no repair";
}

TEST(SnakeBossRecordsTest, MalformedRecordsAreDeletedAndTheNextOneIsExamined)
{
    // Captures the store's log messages so the refusals below can be checked by their text.
    LogCapture log;
    SnakeBossTestWorld world;
    auto badFrame = Snake();
    // A wrong end tag in the record's header frame.
    badFrame.header.endTag = MResource::MakeType("xxxx");
    world.Add(1000, badFrame);
    std::vector<uint8_t> shortRecord = weaponstest::FileBytes(Snake(), MFile::hostEndianness);
    // One byte short here, and one byte long below; both are refused with the size message.
    shortRecord.pop_back();
    ASSERT_TRUE(weaponstest::AddBytes(world.manager, SnakeBossPropertiesResource::kType, 1001, shortRecord));
    std::vector<uint8_t> longRecord = weaponstest::FileBytes(Snake(), MFile::hostEndianness);
    longRecord.push_back(0);
    ASSERT_TRUE(weaponstest::AddBytes(world.manager, SnakeBossPropertiesResource::kType, 1002, longRecord));
    world.Add(1003, Snake());
    world.Load();
    ASSERT_EQ(world.manager.GetResourceCount(), 1u);
    // Only 1003 survives, so it becomes index 0.
    EXPECT_EQ(world.manager.GetResource(0)->GetResourceID(), 1003u);
    EXPECT_TRUE(log.Contains("The version header information does not exist."));
    EXPECT_EQ(log.Count("The resource size should be 4068 bytes."), 2);
    EXPECT_FALSE(log.Contains("There were problems finding all the external references for the snake boss."))
        << "the record left holds only references it can resolve or to none";
}

} // namespace
