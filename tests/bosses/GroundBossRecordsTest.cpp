// The ground boss store: records read in both byte orders, references resolved, validation, refusals.
#include "GroundBossTestWorld.h"
#include "LogCapture.h"

#include "foundation/MFile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using namespace groundbosstest;

namespace {

GroundBossPropertiesResource Referencing()
{
    auto record = Boss();
    record.baseImageOn = 1;
    record.baseImageID = GroundBossTestWorld::kSheet;
    record.beamImageOn = 1;
    record.beamImageID = GroundBossTestWorld::kSheet;
    record.partImageID[4] = GroundBossTestWorld::kSheet; // not in use, still resolved and counted
    record.turretOn[3] = 1;
    record.turretID[3] = 1000;
    record.turretID[5] = 1000; // slot not in use: counted too
    record.tentacleID[1] = 1000;
    record.turretY[3] = -12.5f;
    record.circleCount = 15;
    record.motionType = 7;
    record.goodyID[2] = 1000;
    record.pilot.pilotIntervalMin = 12.0f;
    record.pilot.pilotIntervalMax = 20.0f;
    strcpy(record.nameText2, "Bastion");
    return record;
}

TEST(GroundBossRecordsTest, BothByteOrdersGiveTheSameRecordWithItsReferencesResolved)
{
    // Each order writes the record in that byte order through Add, and Load reads it back with
    // MFile::currentEndianness set to the same order, so both passes must yield the same values.
    for (const uint32_t order : {MFile::kLittleEndian, MFile::kBigEndian}) {
        SCOPED_TRACE(order);
        GroundBossTestWorld world;
        world.Add(1000, Referencing(), order);
        world.Load(order);
        ASSERT_EQ(world.manager.GetResourceCount(), 1u);
        const GroundBossPropertiesResource* record = world.manager.GetRecord(0);
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(+record->turretY[3], -12.5f);
        EXPECT_EQ(record->circleCount, 15u);
        EXPECT_EQ(record->motionType, 7u);
        EXPECT_EQ(+record->pilot.pilotIntervalMin, 12.0f);
        EXPECT_EQ(+record->pilot.pilotIntervalMax, 20.0f);
        EXPECT_EQ(+record->strikeTimeMax, 2.0f);
        EXPECT_EQ(record->turretCount, 2u) << "slots 3 and 5 name a turret the store has";
        EXPECT_EQ(record->tentacleCount, 1u);
        // Ground unit record 1000 is the ground world's first turret, tentacle and goody, so each
        // resolved index is 0.
        EXPECT_EQ(record->turretIndex[5], 0u);
        EXPECT_EQ(record->tentacleIndex[1], 0u);
        EXPECT_EQ(record->goodyIndex[2], 0u);
        // Only part 4 names an image, and that part counts as present even though nothing switches
        // its slot on.
        EXPECT_EQ(record->partsPresent, 1u);
        EXPECT_EQ(record->partCount, 1u);
        EXPECT_EQ(record->beamImageMissing, GroundBossTestWorld::kSheet);
        EXPECT_EQ(record->spawnBossIndex[0], 99999999u) << "no air boss store";
        EXPECT_STREQ(record->nameText2, "Bastion");
        // GetImages gives the resolved images by store index. The upper image was never named, so
        // it stays null. Index 3 lies past the single loaded record, so every image there is null.
        EXPECT_NE(world.manager.GetImages(0).base, nullptr);
        EXPECT_NE(world.manager.GetImages(0).beam, nullptr);
        EXPECT_NE(world.manager.GetImages(0).parts[4], nullptr);
        EXPECT_EQ(world.manager.GetImages(0).upper, nullptr);
        EXPECT_EQ(world.manager.GetImages(3).base, nullptr) << "beyond the store";
    }
}

TEST(GroundBossRecordsTest, ValidationRepairsEveryOutOfRangeValue)
{
    struct Case {
        const char* name;
        void (*spoil)(GroundBossPropertiesResource&);
        bool (*holds)(const GroundBossPropertiesResource&);
    };
    // Each case spoils one field of an otherwise valid Boss record, then checks what validation
    // leaves. Swapped minimum and maximum pairs are exchanged. Values past a bound are clamped to
    // it: motion type 9 becomes 7, upper mode 8 becomes 6 and strike mode 5 becomes 3. Floors
    // raise both ends: health 0.5 and 0.25 becomes 1 and 1, and pilot pauses of 2 and 5 become 10
    // and 10. Some values fall back to a fixed value: launch interval 10, speed 32 and distortion
    // 0.
    const Case cases[] = {
        {"sixteen circles become fifteen", [](auto& r) { r.circleCount = 16; }, [](const auto& r) { return r.circleCount == 15u; }},
        {"health swapped", [](auto& r) { r.healthMin = 500.0f; r.healthMax = 200.0f; },
            [](const auto& r) { return r.healthMin == 200.0f && r.healthMax == 500.0f; }},
        {"health below its floor", [](auto& r) { r.healthMin = 0.5f; r.healthMax = 0.25f; },
            [](const auto& r) { return r.healthMin == 1.0f && r.healthMax == 1.0f; }},
        {"upper image on top 2 becomes 0", [](auto& r) { r.upperImageOnTop = 2; }, [](const auto& r) { return r.upperImageOnTop == 0u; }},
        {"steals flag 2 becomes 1", [](auto& r) { r.stealsAircraft = 2; }, [](const auto& r) { return r.stealsAircraft == 1u; }},
        {"launch interval 0", [](auto& r) { r.launchInterval = 0.0f; }, [](const auto& r) { return r.launchInterval == 10.0f; }},
        {"launch interval -3", [](auto& r) { r.launchInterval = -3.0f; }, [](const auto& r) { return r.launchInterval == 10.0f; }},
        {"motion type 0", [](auto& r) { r.motionType = 0; }, [](const auto& r) { return r.motionType == 1u; }},
        {"motion type 9", [](auto& r) { r.motionType = 9; }, [](const auto& r) { return r.motionType == 7u; }},
        {"upper mode 0", [](auto& r) { r.upperTurnMode = 0; }, [](const auto& r) { return r.upperTurnMode == 1u; }},
        {"upper mode 8", [](auto& r) { r.upperTurnMode = 8; }, [](const auto& r) { return r.upperTurnMode == 6u; }},
        {"strike mode 0", [](auto& r) { r.strikeMode = 0; }, [](const auto& r) { return r.strikeMode == 1u; }},
        {"strike mode 5", [](auto& r) { r.strikeMode = 5; }, [](const auto& r) { return r.strikeMode == 3u; }},
        {"distortion 44 becomes none", [](auto& r) { r.dyingDistortion = 44; }, [](const auto& r) { return r.dyingDistortion == 0u; }},
        {"distortion 43 stays", [](auto& r) { r.destroyDistortion = 43; }, [](const auto& r) { return r.destroyDistortion == 43u; }},
        {"beam strength above 1", [](auto& r) { r.beamStrength = 3.0f; }, [](const auto& r) { return r.beamStrength == 1.0f; }},
        {"strike time below its floor", [](auto& r) { r.strikeTimeMin = 0.0f; },
            [](const auto& r) { return r.strikeTimeMin == 0.01f; }},
        {"reach swapped", [](auto& r) { r.reachMin = 300.0f; r.reachMax = 100.0f; },
            [](const auto& r) { return r.reachMin == 100.0f && r.reachMax == 300.0f; }},
        {"sweep angles swapped", [](auto& r) { r.beamSweepAngleMin = 80.0f; r.beamSweepAngleMax = 10.0f; },
            [](const auto& r) { return r.beamSweepAngleMin == 10.0f && r.beamSweepAngleMax == 80.0f; }},
        {"pilot pauses below their floor", [](auto& r) { r.pilot.pilotIntervalMin = 2.0f; r.pilot.pilotIntervalMax = 5.0f; },
            [](const auto& r) { return r.pilot.pilotIntervalMin == 10.0f && r.pilot.pilotIntervalMax == 10.0f; }},
        {"goody counts swapped", [](auto& r) { r.goodyCountMin[3] = 5; r.goodyCountMax[3] = 2; },
            [](const auto& r) { return r.goodyCountMin[3] == 2u && r.goodyCountMax[3] == 5u; }},
        {"not-a-number speed", [](auto& r) { r.speed = std::numeric_limits<float>::quiet_NaN(); },
            [](const auto& r) { return r.speed == 32.0f; }},
        {"short text unterminated", [](auto& r) { memset(r.shortText, 'x', sizeof(r.shortText)); },
            [](const auto& r) { return r.shortText[63] == 0; }},
        {"reserved tail", [](auto& r) { r.reserved[1000] = 9; }, [](const auto& r) { return r.reserved[1000] == 0; }},
    };
    // A fresh world for each case keeps one spoiled record from reaching the next case's store.
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        GroundBossTestWorld world;
        auto record = Boss();
        test.spoil(record);
        world.Add(1000, record);
        world.Load();
        // Validation repairs rather than rejects, so the spoiled record still loads as the store's
        // only entry.
        ASSERT_EQ(world.manager.GetResourceCount(), 1u);
        EXPECT_TRUE(test.holds(*world.manager.GetRecord(0)));
    }
}

TEST(GroundBossRecordsTest, MalformedRecordsAreDeletedAndTheNextOneIsExamined)
{
    // The log is captured before loading so that both refusal messages can be checked afterwards.
    LogCapture log;
    GroundBossTestWorld world;
    auto badFrame = Boss();
    // Changing the end tag keeps the record's size right but breaks its frame, and that record is
    // refused with the version header message.
    badFrame.header.endTag = MResource::MakeType("xxxx");
    world.Add(1000, badFrame);
    // The record's bytes in host order, minus the last byte, make a record one byte short of the
    // 4004 the store requires. AddBytes stores it under the ground boss type as it is.
    std::vector<uint8_t> shortRecord = weaponstest::FileBytes(Boss(), MFile::hostEndianness);
    shortRecord.pop_back();
    ASSERT_TRUE(weaponstest::AddBytes(world.manager, GroundBossPropertiesResource::kType, 1001, shortRecord));
    world.Add(1002, Boss());
    world.Load();
    // Only record 1002 survives. Each refusal removes its record, and loading carries on with the
    // next record rather than stopping.
    ASSERT_EQ(world.manager.GetResourceCount(), 1u);
    EXPECT_EQ(world.manager.GetResource(0)->GetResourceID(), 1002u);
    EXPECT_TRUE(log.Contains("The version header information does not exist."));
    EXPECT_TRUE(log.Contains("The resource size should be 4004 bytes."));
}

TEST(GroundBossRecordsTest, ReadingBeforeTheStoreIsInitializedLoadsNothing)
{
    LogCapture log;
    GroundBossManager fresh;
    // With Initialize never called, the read returns false and logs the message, even when given
    // null arguments.
    EXPECT_FALSE(fresh.ReadGroundBossResources(nullptr, nullptr));
    EXPECT_TRUE(log.Contains("GroundBossManager object is not initialized."));
}

} // namespace
