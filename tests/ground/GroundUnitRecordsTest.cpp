// The ground unit store: records read in both byte orders, references resolved, validation, refusals.
#include "GroundTestWorld.h"
#include "LogCapture.h"

#include "foundation/MFile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using namespace groundtest;

namespace {

// Every reference points at ID 1000, so a resolved slot reads as index 0 and an unset one stays at
// 99999999. Turrets are set in slots 0, 1 and 5, which gives the count of 3 checked below. The
// base image is switched on so that its sheet can be looked up.
GroundUnitPropertiesResource Referencing()
{
    auto record = Unit();
    record.baseImageOn = 1;
    record.baseImageID = GroundTestWorld::kSheet;
    record.turretOn[0] = record.turretOn[1] = 1;
    record.turretID[0] = record.turretID[1] = 1000;
    record.turretID[5] = 1000; // not in use, still resolved and counted
    record.turretX[1] = -7.5f;
    record.deathExplosionOn = 1;
    record.deathExplosionID = 1000;
    record.launcherAircraftID[2] = 1000;
    record.goodyID[3] = 1000;
    record.strikeParticleID = 1000;
    record.upperOffsetY = 12.25f;
    record.spareWord1 = 1;
    // The name is checked after the read, to show that text survives both byte orders unchanged.
    strcpy(record.nameText1, "Tank");
    return record;
}

TEST(GroundUnitRecordsTest, BothByteOrdersGiveTheSameRecordWithItsReferencesResolved)
{
    // Each byte order gets a fresh world, so nothing resolved in the first pass can carry into the
    // second.
    for (const uint32_t order : {MFile::kLittleEndian, MFile::kBigEndian}) {
        SCOPED_TRACE(order);
        GroundTestWorld world;
        // Aircraft 1000 gives launcherAircraftID[2] something to resolve to; it is the first
        // aircraft in that store, hence index 0 below.
        world.enemies.AddAircraft(1000, enemiestest::Fighter());
        world.Add(1000, Referencing(), order);
        world.Load(order);
        ASSERT_EQ(world.manager.GetResourceCount(), 1u);
        const GroundUnitPropertiesResource* record = world.manager.GetRecord(0);
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(+record->turretX[1], -7.5f);
        EXPECT_EQ(+record->upperOffsetY, 12.25f);
        EXPECT_EQ(+record->circleRadius[0], 16.0f);
        EXPECT_EQ(record->turretCount, 3u) << "slots 0, 1 and 5 hold a turret the store has";
        EXPECT_EQ(record->turretIndex[0], 0u);
        // Slot 2 was never given an ID, so it keeps the unresolved marker, as impactExplosionIndex
        // does further down.
        EXPECT_EQ(record->turretIndex[2], 99999999u);
        EXPECT_EQ(record->deathExplosionIndex, 0u);
        EXPECT_EQ(record->launcherAircraftIndex[2], 0u);
        EXPECT_EQ(record->goodyIndex[3], 0u);
        EXPECT_EQ(record->strikeParticleIndex, 0u);
        EXPECT_EQ(record->impactExplosionIndex, 99999999u);
        EXPECT_EQ(record->spareWord1, 1u) << "the radar's hidden flag survives";
        EXPECT_STREQ(record->nameText1, "Tank");
        // Only the base image is switched on, so the base image is found and the upper image is
        // left null.
        EXPECT_NE(world.manager.GetImages(0).base, nullptr);
        EXPECT_EQ(world.manager.GetImages(0).upper, nullptr);
    }
}

TEST(GroundUnitRecordsTest, AResolutionRunAgainCountsTheTurretsAfresh)
{
    // This world has no aircraft, unlike the previous test.
    GroundTestWorld world;
    world.Add(1000, Referencing());
    world.Load();
    EXPECT_FALSE(world.manager.UpdateExternalReferences()) << "slots holding no ID count as problems";
    // A second resolution pass still reports 3 rather than 6, so the count starts from zero on
    // every pass.
    EXPECT_EQ(world.manager.GetRecord(0)->turretCount, 3u);
}

TEST(GroundUnitRecordsTest, ValidationRepairsEveryOutOfRangeValue)
{
    // Each case spoils one field of a default record and checks the value it holds once loaded.
    // For example, a health pair of 5 and 3 comes back as 3 and 5, and a motion type of 12 is
    // pulled down to 9.
    struct Case {
        const char* name;
        void (*spoil)(GroundUnitPropertiesResource&);
        bool (*holds)(const GroundUnitPropertiesResource&);
    };
    const Case cases[] = {
        {"health below its floor", [](auto& r) { r.healthMin = 0.5f; r.healthMax = 0.2f; },
            [](const auto& r) { return r.healthMin == 1.0f && r.healthMax == 1.0f; }},
        {"health pair swapped", [](auto& r) { r.healthMin = 5.0f; r.healthMax = 3.0f; },
            [](const auto& r) { return r.healthMin == 3.0f && r.healthMax == 5.0f; }},
        {"fifteen circles at most", [](auto& r) { r.circleCount = 20; }, [](const auto& r) { return r.circleCount == 15u; }},
        {"motion type 0", [](auto& r) { r.motionType = 0; }, [](const auto& r) { return r.motionType == 1u; }},
        {"motion type 12", [](auto& r) { r.motionType = 12; }, [](const auto& r) { return r.motionType == 9u; }},
        {"upper mode 7", [](auto& r) { r.upperRotationMode = 7; }, [](const auto& r) { return r.upperRotationMode == 6u; }},
        {"strike aim 5", [](auto& r) { r.strikeAim = 5; }, [](const auto& r) { return r.strikeAim == 3u; }},
        {"launch interval 0", [](auto& r) { r.launchInterval = 0.0f; }, [](const auto& r) { return r.launchInterval == 10.0f; }},
        {"spare flag 2", [](auto& r) { r.spareFlag = 2; }, [](const auto& r) { return r.spareFlag == 0u; }},
        {"distortion 43 kept", [](auto& r) { r.destroyDistortion = 43; }, [](const auto& r) { return r.destroyDistortion == 43u; }},
        {"distortion 44", [](auto& r) { r.destroyDistortion = 44; }, [](const auto& r) { return r.destroyDistortion == 0u; }},
        {"strike time floor", [](auto& r) { r.strikeTimeMin = 0.001f; }, [](const auto& r) { return r.strikeTimeMin == 0.01f; }},
        {"goody counts swapped", [](auto& r) { r.goodyCountMin[2] = 3; r.goodyCountMax[2] = 1; },
            [](const auto& r) { return r.goodyCountMin[2] == 1u && r.goodyCountMax[2] == 3u; }},
        {"beam strength", [](auto& r) { r.sweepStrength = 1.5f; }, [](const auto& r) { return r.sweepStrength == 1.0f; }},
        {"flag above 1", [](auto& r) { r.turretOnBase[4] = 7; }, [](const auto& r) { return r.turretOnBase[4] == 1u; }},
        {"reserved tail", [](auto& r) { r.reserved[100] = 9; }, [](const auto& r) { return r.reserved[100] == 0; }},
    };
    // A fresh world for each case keeps one spoiled record from affecting the next.
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        GroundTestWorld world;
        auto record = Unit();
        test.spoil(record);
        world.Add(1000, record);
        world.Load();
        // Validation repairs the record in place instead of dropping it, so exactly one record is
        // held.
        ASSERT_EQ(world.manager.GetResourceCount(), 1u);
        EXPECT_TRUE(test.holds(*world.manager.GetRecord(0)));
    }
}

TEST(GroundUnitRecordsTest, MalformedRecordsAreDeletedAndTheNextOneIsExamined)
{
    LogCapture log;
    GroundTestWorld world;
    // Three records go in: 1000 with a spoiled end tag, 1001 one byte short, and 1002 sound. Only
    // 1002 may remain.
    auto badFrame = Unit();
    badFrame.header.endTag = MResource::MakeType("xxxx");
    world.Add(1000, badFrame);
    // FileBytes gives the record's bytes in host order. Dropping the last one makes the record one
    // short of the size the store demands.
    std::vector<uint8_t> shortRecord = weaponstest::FileBytes(Unit(), MFile::hostEndianness);
    shortRecord.pop_back();
    // The raw bytes are added directly, because Add would always write a full-size record.
    ASSERT_TRUE(weaponstest::AddBytes(world.manager, GroundUnitPropertiesResource::kType, 1001, shortRecord));
    world.Add(1002, Unit());
    world.Load();
    ASSERT_EQ(world.manager.GetResourceCount(), 1u);
    EXPECT_EQ(world.manager.GetResource(0)->GetResourceID(), 1002u);
    // The two messages match the two rejected records, which shows both were examined and neither
    // stopped the scan.
    EXPECT_TRUE(log.Contains("The version header information does not exist."));
    EXPECT_TRUE(log.Contains("The resource size should be 3772 bytes."));
}

} // namespace
