// The air barrier store: records read in both byte orders, references resolved, validation, refusals.
#include "AirBarrierTestWorld.h"
#include "LogCapture.h"

#include "foundation/MFile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using namespace barriertest;

namespace {

// A record in which each kind of reference names ID 1000 (or the shared sheet), so the test can
// check that each one resolves to store index 0; turret slot 6 and the segment sheet are named but
// not switched on.
AirBarrierPropertiesResource Referencing()
{
    auto record = Barrier();
    record.hubImageOn = 1;
    record.hubImageID = AirBarrierTestWorld::kSheet;
    record.segmentImageID = AirBarrierTestWorld::kSheet; // not in use, still resolved
    record.turretOn[0] = 1;
    record.turretID[0] = record.turretID[6] = 1000;
    record.turretY[0] = -12.5f;
    record.deathExplosionID = 1000;
    record.launcherAircraftID[3] = 1000;
    record.goodyID[1] = 1000;
    record.anchorPercent = 25.0f;
    record.pushStrength = 300.0f;
    strcpy(record.nameText2, "Gate");
    return record;
}

TEST(AirBarrierRecordsTest, BothByteOrdersGiveTheSameRecordWithItsReferencesResolved)
{
    // The record is written and read in each byte order, and every check must pass in both.
    for (const uint32_t order : {MFile::kLittleEndian, MFile::kBigEndian}) {
        SCOPED_TRACE(order);
        AirBarrierTestWorld world;
        // The launcher slot names an aircraft, so one is added under ID 1000 before loading.
        world.ground.enemies.AddAircraft(1000, enemiestest::Fighter());
        world.Add(1000, Referencing(), order);
        world.Load(order);
        ASSERT_EQ(world.manager.GetResourceCount(), 1u);
        const AirBarrierPropertiesResource* record = world.manager.GetRecord(0);
        ASSERT_NE(record, nullptr);
        // Unary + hands EXPECT_EQ a plain value rather than a reference to the record's field; the
        // floats are compared exactly, so the byte swap must bring back every bit.
        EXPECT_EQ(+record->turretY[0], -12.5f);
        EXPECT_EQ(+record->anchorPercent, 25.0f);
        EXPECT_EQ(+record->pushStrength, 300.0f);
        // Half thickness 8 and three segments are the layout's defaults; Referencing() sets
        // neither.
        EXPECT_EQ(+record->halfThickness, 8.0f);
        EXPECT_EQ(record->segmentCount, 3u);
        // The count takes each slot whose turret ID resolves, whether or not the slot is on: slot
        // 0 is on, slot 6 is not.
        EXPECT_EQ(record->turretCount, 2u) << "slots 0 and 6 name a turret the store has";
        EXPECT_EQ(record->turretIndex[6], 0u);
        EXPECT_EQ(record->deathExplosionIndex, 0u);
        EXPECT_EQ(record->launcherAircraftIndex[3], 0u);
        EXPECT_EQ(record->goodyIndex[1], 0u);
        // No impact sound was named, so its index is 99999999, the value these checks treat as no
        // reference.
        EXPECT_EQ(record->impactSoundIndex, 99999999u);
        // Text is held as written in either byte order.
        EXPECT_STREQ(record->nameText2, "Gate");
        EXPECT_NE(world.manager.GetImages(0).hub, nullptr);
        // The segment sheet resolves even though its flag is off; the platform names nothing and
        // gets no image.
        EXPECT_NE(world.manager.GetImages(0).segment, nullptr);
        EXPECT_EQ(world.manager.GetImages(0).platform, nullptr);
        EXPECT_EQ(world.manager.GetImages(5).hub, nullptr) << "beyond the store";
    }
}

TEST(AirBarrierRecordsTest, TheUnusedCircleSlotsAreNeitherFlippedNorRepaired)
{
    for (const uint32_t order : {MFile::kLittleEndian, MFile::kBigEndian}) {
        SCOPED_TRACE(order);
        AirBarrierTestWorld world;
        auto record = Barrier();
        // The unused slots get a byte pattern and a stray 7; both must come back exactly as
        // written, so loading neither swaps nor repairs them.
        memset(record.circleRadiusUnused, 0xA5, sizeof(record.circleRadiusUnused));
        record.circleOnUnused[0] = 7;
        // The record is turned into file bytes and added raw, so only the load itself could change
        // those slots.
        std::vector<uint8_t> bytes = weaponstest::FileBytes(record, order);
        ASSERT_TRUE(weaponstest::AddBytes(world.manager, AirBarrierPropertiesResource::kType, 1000, bytes));
        world.Load(order);
        ASSERT_EQ(world.manager.GetResourceCount(), 1u);
        const AirBarrierPropertiesResource* held = world.manager.GetRecord(0);
        EXPECT_EQ(memcmp(held->circleRadiusUnused, record.circleRadiusUnused, 32), 0);
        EXPECT_EQ(held->circleOnUnused[0], 7);
    }
}

TEST(AirBarrierRecordsTest, ValidationRepairsEveryOutOfRangeValue)
{
    struct Case {
        const char* name;
        // Captureless lambdas convert to these pointers: one spoils a still barrier, the other
        // checks the repair.
        void (*spoil)(AirBarrierPropertiesResource&);
        bool (*holds)(const AirBarrierPropertiesResource&);
    };
    // Out-of-range flags are not all repaired alike: pushesShip 2 falls to 0, while
    // damagesOnContact 2 and collides 5 become 1. Counts and percentages are clamped (7 circles,
    // 100 segments, 0 to 100 percent, platform mode 1 to 6), reversed min and max pairs are
    // swapped, health is raised to its floor of 1, a launch interval of -3 becomes 10 and the
    // reserved tail is zeroed.
    const Case cases[] = {
        {"eight circles become seven", [](auto& r) { r.circleCount = 8; }, [](const auto& r) { return r.circleCount == 7u; }},
        {"pushes 2 becomes 0", [](auto& r) { r.pushesShip = 2; }, [](const auto& r) { return r.pushesShip == 0u; }},
        {"contact damage flag 2 becomes 1", [](auto& r) { r.damagesOnContact = 2; },
            [](const auto& r) { return r.damagesOnContact == 1u; }},
        {"250 segments", [](auto& r) { r.segmentCount = 250; }, [](const auto& r) { return r.segmentCount == 100u; }},
        {"anchor below the start", [](auto& r) { r.anchorPercent = -5.0f; }, [](const auto& r) { return r.anchorPercent == 0.0f; }},
        {"pivot beyond the end", [](auto& r) { r.pivotPercent = 120.0f; }, [](const auto& r) { return r.pivotPercent == 100.0f; }},
        {"drift speeds swapped", [](auto& r) { r.driftSpeedMin = 60.0f; r.driftSpeedMax = 50.0f; },
            [](const auto& r) { return r.driftSpeedMin == 50.0f && r.driftSpeedMax == 60.0f; }},
        {"drift speed below 0", [](auto& r) { r.driftSpeedMin = -1.0f; }, [](const auto& r) { return r.driftSpeedMin == 0.0f; }},
        {"rotation rates swapped", [](auto& r) { r.rotationRateMin = 30.0f; r.rotationRateMax = 5.0f; },
            [](const auto& r) { return r.rotationRateMin == 5.0f && r.rotationRateMax == 30.0f; }},
        {"health below its floor", [](auto& r) { r.healthMin = 0.5f; r.healthMax = 0.25f; },
            [](const auto& r) { return r.healthMin == 1.0f && r.healthMax == 1.0f; }},
        {"launch interval -3", [](auto& r) { r.launchInterval = -3.0f; }, [](const auto& r) { return r.launchInterval == 10.0f; }},
        {"platform mode 0", [](auto& r) { r.platformRotationMode = 0; }, [](const auto& r) { return r.platformRotationMode == 1u; }},
        {"platform mode 9", [](auto& r) { r.platformRotationMode = 9; }, [](const auto& r) { return r.platformRotationMode == 6u; }},
        {"half thickness below 0", [](auto& r) { r.halfThickness = -2.0f; }, [](const auto& r) { return r.halfThickness == 0.0f; }},
        {"goody counts swapped", [](auto& r) { r.goodyCountMin[3] = 4; r.goodyCountMax[3] = 2; },
            [](const auto& r) { return r.goodyCountMin[3] == 2u && r.goodyCountMax[3] == 4u; }},
        {"collides flag 5", [](auto& r) { r.collides = 5; }, [](const auto& r) { return r.collides == 1u; }},
        {"reserved tail", [](auto& r) { r.reserved[2000] = 9; }, [](const auto& r) { return r.reserved[2000] == 0; }},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        AirBarrierTestWorld world;
        auto record = Barrier();
        test.spoil(record);
        world.Add(1000, record);
        world.Load();
        // A repaired record is kept, not refused.
        ASSERT_EQ(world.manager.GetResourceCount(), 1u);
        EXPECT_TRUE(test.holds(*world.manager.GetRecord(0)));
    }
}

TEST(AirBarrierRecordsTest, UnusedSoundsReferToNoneAndAreNeverReportedMissing)
{
    // Collects log lines for the length of the test so that messages can be counted.
    LogCapture log;
    AirBarrierTestWorld world;
    world.Add(1000, Barrier());
    world.Load();
    ASSERT_EQ(world.manager.GetResourceCount(), 1u);
    // The exact line that would report the unused sound ID as missing.
    const char* missing = "Could not get index for sound category ID 99999999.";
    EXPECT_EQ(log.Count(missing), 0);
    (void)world.manager.UpdateExternalReferences();
    EXPECT_EQ(log.Count(missing), 0) << "nor at a later resolution";
}

TEST(AirBarrierRecordsTest, MalformedRecordsAreDeletedAndTheNextOneIsExamined)
{
    LogCapture log;
    AirBarrierTestWorld world;
    // Three records in a row: one with a wrong end tag, one a byte short of full size, and one
    // sound record; only the last is kept.
    auto badFrame = Barrier();
    badFrame.header.endTag = MResource::MakeType("xxxx");
    world.Add(1000, badFrame);
    std::vector<uint8_t> shortRecord = weaponstest::FileBytes(Barrier(), MFile::hostEndianness);
    // Dropping the last byte leaves the record one byte short of its full size.
    shortRecord.pop_back();
    ASSERT_TRUE(weaponstest::AddBytes(world.manager, AirBarrierPropertiesResource::kType, 1001, shortRecord));
    world.Add(1002, Barrier());
    world.Load();
    // The refused records leave no gap: the kept one, ID 1002, sits at index 0, so a refusal does
    // not stop the scan.
    ASSERT_EQ(world.manager.GetResourceCount(), 1u);
    EXPECT_EQ(world.manager.GetResource(0)->GetResourceID(), 1002u);
    // Each refusal logs its own reason; the size message gives the full record as 3952 bytes.
    EXPECT_TRUE(log.Contains("The version header information does not exist."));
    EXPECT_TRUE(log.Contains("The resource size should be 3952 bytes."));
}

} // namespace
