// The air boss store: records read in both byte orders, references resolved, validation, refusals.
#include "BossTestWorld.h"
#include "LogCapture.h"

#include "foundation/MFile.h"
#include "foundation/ResourceListManager.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <vector>

using namespace bosstest;

namespace {

// Fills the default record with references into the ground world's stores and one into the boss
// store itself (its own ID 1000 as a split), so each of these should resolve to index 0 of its
// store. The taunt names a category that is not there. The floats are non-default values, so
// reading them in the wrong byte order would change them.
BossPropertiesResource Referencing()
{
    auto record = Record();
    record.hullImageOn = 1;
    record.hullImageID = BossTestWorld::kSheet;
    record.partOn[3] = 1;
    record.partImageID[3] = BossTestWorld::kSheet;
    record.partImageID[9] = BossTestWorld::kSheet; // not in use, still resolved
    record.turretOn[0] = 1;
    record.turretID[0] = record.turretID[11] = 1000;
    record.turretX[0] = -12.5f;
    record.deathExplosionID = 1000;
    record.damageSpotParticleID[2] = 1000;
    record.bossSplitID[5] = 1000; // a split of its own kind
    record.goodyID[3] = 1000;
    record.pilot.tauntID = 4242; // no such category
    record.wanderAngleMax = 75.0f;
    record.deathDuration = 1.5f;
    // The spaces are kept on purpose: the test expects nameFirst back unchanged, so loading does
    // not trim this field.
    strcpy(record.nameFirst, " Storm ");
    return record;
}

TEST(BossRecordsTest, BothByteOrdersGiveTheSameRecordWithItsReferencesResolved)
{
    // Each pass builds a fresh world, writes the record in one byte order and loads it with the
    // same order set, so both passes must end with identical field values.
    for (const uint32_t order : {MFile::kLittleEndian, MFile::kBigEndian}) {
        SCOPED_TRACE(order);
        BossTestWorld world;
        world.Add(1000, Referencing(), order);
        world.Load(order);
        ASSERT_EQ(world.manager.GetResourceCount(), 1u);
        const BossPropertiesResource* record = world.manager.GetRecord(0);
        ASSERT_NE(record, nullptr);
        // Unary plus hands EXPECT_EQ a plain float value instead of binding its reference
        // parameter to the record's field.
        EXPECT_EQ(+record->turretX[0], -12.5f);
        EXPECT_EQ(+record->wanderAngleMax, 75.0f);
        EXPECT_EQ(+record->deathDuration, 1.5f);
        // Neither Referencing nor Record sets the pilot pauses, so this 30 is what loading keeps
        // from the default record.
        EXPECT_EQ(+record->pilot.pilotIntervalMin, 30.0f);
        EXPECT_EQ(record->collisionCircleCount, 1u);
        // The counts follow resolved IDs, not the on flags. Turret slot 11 and part 9 are switched
        // off, yet each is counted because its ID exists in its store.
        EXPECT_EQ(record->turretCount, 2u) << "slots 0 and 11 name a turret the store has";
        EXPECT_EQ(record->partCount, 2u) << "parts 3 and 9 name a sheet the store has";
        // Only part 3 is switched on, and partsOn reads 1.
        EXPECT_EQ(record->partsOn, 1u);
        // The turret store holds only turret 1000, so a resolved slot gets index 0.
        EXPECT_EQ(record->turretIndex[11], 0u);
        EXPECT_EQ(record->deathExplosionIndex, 0u);
        EXPECT_EQ(record->damageSpotParticleIndex[2], 0u);
        EXPECT_EQ(record->bossSplitIndex[5], 0u) << "splits resolve in the boss store itself";
        EXPECT_EQ(record->goodyIndex[3], 0u);
        // An ID the stores lack (taunt 4242) and one never set (the impact sound) both read
        // 99999999.
        EXPECT_EQ(record->pilot.tauntIndex, 99999999u);
        EXPECT_EQ(record->impactSoundIndex, 99999999u);
        EXPECT_STREQ(record->nameFirst, " Storm ");
        // Images are looked up for part 9 even though it is off, part 0 names none and stays null,
        // and an index past the single record gives a null hull instead of failing.
        EXPECT_NE(world.manager.GetImages(0).hull, nullptr);
        EXPECT_NE(world.manager.GetImages(0).parts[9], nullptr);
        EXPECT_EQ(world.manager.GetImages(0).parts[0], nullptr);
        EXPECT_EQ(world.manager.GetImages(4).hull, nullptr) << "beyond the store";
    }
}

// Each case spoils one field of a fresh default record, loads it alone and checks the repaired
// value. Worked through: 16 circles clamp to 15, health 0.5 and 0.2 both rise to 1, swapped pairs
// are exchanged, distortion 43 is kept while 44 falls to 0, NaN awareness becomes 256, the note's
// last byte is forced to 0 and reserved bytes are zeroed.
TEST(BossRecordsTest, ValidationRepairsEveryOutOfRangeValue)
{
    // spoil breaks the record before it is stored; holds checks the loaded copy after validation.
    struct Case {
        const char* name;
        void (*spoil)(BossPropertiesResource&);
        bool (*holds)(const BossPropertiesResource&);
    };
    const Case cases[] = {
        {"sixteen circles become fifteen", [](auto& r) { r.collisionCircleCount = 16; },
            [](const auto& r) { return r.collisionCircleCount == 15u; }},
        {"health below its floor", [](auto& r) { r.healthMin = 0.5f; r.healthMax = 0.2f; },
            [](const auto& r) { return r.healthMin == 1.0f && r.healthMax == 1.0f; }},
        {"health swapped", [](auto& r) { r.healthMin = 300.0f; r.healthMax = 100.0f; },
            [](const auto& r) { return r.healthMin == 100.0f && r.healthMax == 300.0f; }},
        {"split heading below 0", [](auto& r) { r.bossSplitHeadingMin[2] = -10.0f; r.bossSplitHeadingMax[2] = 20.0f; },
            [](const auto& r) { return r.bossSplitHeadingMin[2] == 0.0f && r.bossSplitHeadingMax[2] == 20.0f; }},
        {"turn rates swapped", [](auto& r) { r.turnRateMin = 50.0f; r.turnRateMax = 5.0f; },
            [](const auto& r) { return r.turnRateMin == 5.0f && r.turnRateMax == 50.0f; }},
        {"distortion 43 stays", [](auto& r) { r.dyingDistortion = 43; }, [](const auto& r) { return r.dyingDistortion == 43u; }},
        {"distortion 44 becomes 0", [](auto& r) { r.deathDistortion = 44; },
            [](const auto& r) { return r.deathDistortion == 0u; }},
        {"goody counts swapped", [](auto& r) { r.goodyCountMin[1] = 5; r.goodyCountMax[1] = 2; },
            [](const auto& r) { return r.goodyCountMin[1] == 2u && r.goodyCountMax[1] == 5u; }},
        {"pilot flag 3 becomes 1", [](auto& r) { r.pilot.defeatOn = 3; }, [](const auto& r) { return r.pilot.defeatOn == 1u; }},
        {"pilot pauses below 10 and swapped", [](auto& r) { r.pilot.pilotIntervalMin = 40.0f; r.pilot.pilotIntervalMax = 4.0f; },
            [](const auto& r) { return r.pilot.pilotIntervalMin == 10.0f && r.pilot.pilotIntervalMax == 40.0f; }},
        {"not a number", [](auto& r) { r.awarenessDistance = std::numeric_limits<float>::quiet_NaN(); },
            [](const auto& r) { return r.awarenessDistance == 256.0f; }},
        {"note terminated", [](auto& r) { memset(r.note, 'x', sizeof(r.note)); }, [](const auto& r) { return r.note[63] == 0; }},
        {"reserved tail", [](auto& r) { r.reserved[1000] = 9; }, [](const auto& r) { return r.reserved[1000] == 0; }},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        BossTestWorld world;
        auto record = Record();
        test.spoil(record);
        world.Add(1000, record);
        world.Load();
        // A repairable record is kept, not dropped: the store still holds exactly one.
        ASSERT_EQ(world.manager.GetResourceCount(), 1u);
        EXPECT_TRUE(test.holds(*world.manager.GetRecord(0)));
    }
}

// Parent 1000 splits into 1001, which splits into itself. The resource list must follow the split
// far enough to add the child's sheet 6002, yet stop on the self-split instead of recursing
// without end.
TEST(BossRecordsTest, AResourceListFollowsSplitsIntoTheirKindsAndEndsOnASplitIntoItsOwnKind)
{
    BossTestWorld world;
    auto parent = Record();
    parent.hullImageID = 6001;
    parent.bossSplitID[0] = 1001;
    auto child = Record();
    child.hullImageID = 6002;
    child.bossSplitID[0] = 1001; // its own kind, again and again
    world.Add(1000, parent);
    world.Add(1001, child);
    world.Load();
    // The list manager is a global, so it is cleared before this test's entries are counted and
    // again afterwards so they do not reach later tests.
    ResourceListManager* lists = ResourceListManager::resourceListManager;
    ASSERT_NE(lists, nullptr);
    lists->ClearList();
    world.manager.AddResourceListInfo(4, 1000);
    const MList<ResourceListItem>& items = lists->GetBuildList();
    bool childSheet = false;
    for (uint32_t i = 0; i < items.Count(); ++i) {
        const ResourceListItem* item = items.GetItem(i);
        // Matching both the SPRT type and ID 6002 picks out the child's hull sheet alone.
        childSheet |= item != nullptr && item->type == MResource::MakeType("SPRT") && item->resourceID == 6002;
    }
    EXPECT_TRUE(childSheet) << "the split's own sheet";
    // The self-split is cut at kMostSplitListDepth, so the list stays within a few entries per
    // level.
    EXPECT_LE(items.Count(), 2u * (BossManager::kMostSplitListDepth + 2));
    lists->ClearList();
}

// Three malformed records, each with a wrong end tag or a size one byte short or long, are each
// deleted with a log line. Loading goes on to 1003, which ends up as the only record.
TEST(BossRecordsTest, MalformedRecordsAreDeletedAndTheNextOneIsExamined)
{
    LogCapture log;
    BossTestWorld world;
    auto badFrame = Record();
    // Only the end tag of the frame is damaged; the size is still right, so this one fails the
    // header check.
    badFrame.header.endTag = MResource::MakeType("xxxx");
    world.Add(1000, badFrame);
    // AddBytes stores raw bytes without going through Add, so the size can be made one byte wrong.
    std::vector<uint8_t> shortRecord = weaponstest::FileBytes(Record(), MFile::hostEndianness);
    shortRecord.pop_back();
    ASSERT_TRUE(weaponstest::AddBytes(world.manager, BossPropertiesResource::kType, 1001, shortRecord));
    std::vector<uint8_t> longRecord = weaponstest::FileBytes(Record(), MFile::hostEndianness);
    longRecord.push_back(0);
    ASSERT_TRUE(weaponstest::AddBytes(world.manager, BossPropertiesResource::kType, 1002, longRecord));
    world.Add(1003, Record());
    world.Load();
    ASSERT_EQ(world.manager.GetResourceCount(), 1u);
    // Deleted records leave no gaps: the surviving 1003 sits at store index 0.
    EXPECT_EQ(world.manager.GetResource(0)->GetResourceID(), 1003u);
    EXPECT_TRUE(log.Contains("The version header information does not exist."));
    // Both size faults log this same message, so one Contains check covers them.
    EXPECT_TRUE(log.Contains("The resource size should be 5260 bytes."));
}

} // namespace
