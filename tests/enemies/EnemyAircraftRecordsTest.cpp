// The enemy aircraft store: records read in both byte orders, references resolved, validation, refusals.
#include "EnemiesTestWorld.h"
#include "LogCapture.h"

#include "foundation/MFile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

using namespace enemiestest;

namespace {

// Builds a record that refers to weapon 1000, explosion 1000, particle 1000 and the aircraft
// sheet. It also sets float values away from the defaults, so a wrong byte swap would show.
EnemyAircraftPropertiesResource Referencing()
{
    auto record = Fighter();
    record.useNormalImage = 1;
    record.normalImageID = EnemiesTestWorld::kAircraftSheet;
    record.usePrimaryWeapon = 1;
    record.primaryWeaponID = 1000;
    record.useDeathExplosion = 1;
    record.deathExplosionID = 1000;
    record.damageParticleID = 1000;
    record.damageParticleRate = 12.5f;
    record.glowOffsetY = -9.25f;
    record.carrierAttackShare2 = 40.0f;
    strcpy(record.manufacturerName, "Vostrel");
    record.spareFlag2 = 1;
    return record;
}

// The same record is written and read in each byte order. Each copy must resolve its references to
// the same indexes and end up byte-identical in memory.
TEST(EnemyAircraftRecordsTest, BothByteOrdersGiveTheSameRecordWithItsReferencesResolved)
{
    // Each world reads in the order its file was written.
    EnemiesTestWorld little;
    // Each world needs weapon 1000, so the record's weapon, explosion and particle IDs have
    // something to resolve to.
    ASSERT_TRUE(weaponstest::AddRecord(little.weapons.weapons, 1000, weaponstest::DefaultRecord<WeaponPropertiesResource>()));
    EnemiesTestWorld big;
    ASSERT_TRUE(weaponstest::AddRecord(big.weapons.weapons, 1000, weaponstest::DefaultRecord<WeaponPropertiesResource>()));
    little.AddAircraft(1000, Referencing(), MFile::kLittleEndian);
    little.Load(MFile::kLittleEndian);
    big.AddAircraft(1000, Referencing(), MFile::kBigEndian);
    big.Load(MFile::kBigEndian);

    for (EnemiesTestWorld* read : {&little, &big}) {
        ASSERT_EQ(read->manager.GetResourceCount(), 1u);
        const EnemyAircraftPropertiesResource* record = read->manager.GetRecord(0);
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->damageParticleRate, 12.5f);
        EXPECT_EQ(record->glowOffsetY, -9.25f);
        EXPECT_EQ(record->carrierAttackShare2, 40.0f);
        EXPECT_EQ(record->collisionCircleRadius[0], 16.0f);
        // ID 1000 is the only weapon loaded, so each of these references resolves to index 0.
        EXPECT_EQ(record->primaryWeaponIndex, 0u);
        EXPECT_EQ(record->deathExplosionIndex, 0u);
        EXPECT_EQ(record->damageParticleIndex, 0u);
        // The bomb ID was never set, and an unresolved reference is stored as 99999999.
        EXPECT_EQ(record->bombWeaponIndex, 99999999u) << "not found";
        EXPECT_EQ(record->spareFlag2, 1u) << "the radar's hidden flag survives";
        EXPECT_STREQ(record->manufacturerName, "Vostrel");
        EXPECT_NE(read->manager.GetImages(0).normal, nullptr);
        EXPECT_EQ(read->manager.GetImages(0).roll, nullptr);
    }
    // Comparing the whole struct also covers the reserved and spare fields, not only the fields
    // checked above.
    EXPECT_EQ(memcmp(little.manager.GetRecord(0), big.manager.GetRecord(0), sizeof(EnemyAircraftPropertiesResource)), 0);
}

// Each case damages a fresh Fighter record in one way. It then checks what validation left in the
// loaded copy.
TEST(EnemyAircraftRecordsTest, ValidationCorrectsEachFieldByItsRule)
{
    struct Case {
        const char* what;
        void (*damage)(EnemyAircraftPropertiesResource&);
        bool (*holds)(const EnemyAircraftPropertiesResource&);
    };
    // Not every out-of-range value is corrected. A negative formation chance is kept, and
    // collision circles beyond the first 15 keep their data while the count is cut to 15. Aim is
    // brought into 1..3, and canRoll survives only as 1 or when the second roll sheet is used.
    const Case cases[] = {
        {"a roll allowed without the second roll sheet is cleared",
            [](auto& r) { r.canRoll = 1; r.useRollImage2 = 0; }, [](const auto& r) { return r.canRoll == 0u; }},
        {"a roll flag above 1 becomes 1 whatever the sheet", [](auto& r) { r.canRoll = 5; r.useRollImage2 = 0; },
            [](const auto& r) { return r.canRoll == 1u; }},
        {"a loop allowed with its sheet stays", [](auto& r) { r.canLoop = 1; r.useLoopImage = 1; },
            [](const auto& r) { return r.canLoop == 1u; }},
        {"shields below 1 become 1", [](auto& r) { r.shieldMinimum = 0.5f; r.shieldMaximum = 0.25f; },
            [](const auto& r) { return r.shieldMinimum == 1.0f && r.shieldMaximum == 1.0f; }},
        {"speeds given the wrong way round are swapped", [](auto& r) { r.speedMinimum = 300; r.speedMaximum = 200; },
            [](const auto& r) { return r.speedMinimum == 200.0f && r.speedMaximum == 300.0f; }},
        {"at most 15 circles are used, the rest keep their data",
            [](auto& r) { r.collisionCircleCount = 40; r.collisionCircleRadius[20] = 7.0f; },
            [](const auto& r) { return r.collisionCircleCount == 15u && r.collisionCircleRadius[20] == 7.0f; }},
        {"a negative formation chance stays", [](auto& r) { r.formationChance = -5.0f; },
            [](const auto& r) { return r.formationChance == -5.0f; }},
        {"a speed band of 0 percent becomes 1", [](auto& r) { r.formationSpeedBandPercent = 0.0f; },
            [](const auto& r) { return r.formationSpeedBandPercent == 1.0f; }},
        {"gun aim 0 becomes 1", [](auto& r) { r.primaryWeaponAim = 0; },
            [](const auto& r) { return r.primaryWeaponAim == 1u; }},
        {"gun aim 7 becomes 3", [](auto& r) { r.primaryWeaponAim = 7; },
            [](const auto& r) { return r.primaryWeaponAim == 3u; }},
        {"a carrier share above 100 percent becomes 100", [](auto& r) { r.carrierAttackShare1 = 250.0f; },
            [](const auto& r) { return r.carrierAttackShare1 == 100.0f; }},
        {"the hidden flag above 1 becomes 0", [](auto& r) { r.spareFlag2 = 2; },
            [](const auto& r) { return r.spareFlag2 == 0u; }},
        {"the reserved tail reads as zeros", [](auto& r) { r.reserved2[1779] = 0x5a; r.reserved2[0] = 1; },
            [](const auto& r) { return r.reserved2[1779] == 0 && r.reserved2[0] == 0; }},
        {"glow colours are clamped to [0, 1]", [](auto& r) { r.glowRed = 3.0f; r.glowBlue = -1.0f; },
            [](const auto& r) { return r.glowRed == 1.0f && r.glowBlue == 0.0f; }},
    };
    // Each case gets its own world, so one correction cannot hide another.
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        EnemiesTestWorld world;
        auto record = Fighter();
        test.damage(record);
        world.AddAircraft(1000, record);
        world.Load();
        ASSERT_NE(world.manager.GetRecord(0), nullptr);
        EXPECT_TRUE(test.holds(*world.manager.GetRecord(0)));
    }
}

// A spare flag that the byte swap does not convert reaches memory still in the other machine's
// order. Loading must reset it to 0.
TEST(EnemyAircraftRecordsTest, TheUnconvertedSpareFlagFromTheOtherByteOrderIsReset)
{
    EnemiesTestWorld world;
    auto record = Fighter();
    // A 1 as a machine of the other byte order stored it.
    const uint32_t other = MFile::hostEndianness == MFile::kLittleEndian ? MFile::kBigEndian : MFile::kLittleEndian;
    // The bytes of a 1 as stored by a machine of the other byte order, chosen to match that order.
    const uint8_t stored[4] = {0, 0, 0, 1};
    const uint8_t storedLittle[4] = {1, 0, 0, 0};
    memcpy(record.spareFlag3, other == MFile::kBigEndian ? stored : storedLittle, sizeof(stored));
    world.AddAircraft(1000, record, other);
    world.Load(other);
    // 99 makes sure the check reads the loaded bytes rather than a value that was already 0.
    uint32_t spare = 99;
    memcpy(&spare, world.manager.GetRecord(0)->spareFlag3, sizeof(spare));
    EXPECT_EQ(spare, 0u);
}

// Four bad records are mixed with one good record, 1002. Only the good one is kept.
TEST(EnemyAircraftRecordsTest, MalformedRecordsAreRefusedAndTheOthersKept)
{
    LogCapture log;
    EnemiesTestWorld world;
    auto wrongType = Fighter();
    // The type tag in the header differs from the enemy aircraft type, so the header is refused.
    wrongType.header = ResourceVersionHeader::Make(MResource::MakeType("EHEL"), ResourceVersionHeader::kFirstVersion);
    world.AddAircraft(1000, wrongType);
    auto damagedFrame = Fighter();
    damagedFrame.header.endTag = 0;
    world.AddAircraft(1001, damagedFrame);
    world.AddAircraft(1002, Fighter());
    // One byte more than a record's size is enough to refuse resource 1003.
    std::vector<uint8_t> longer = weaponstest::FileBytes(Fighter(), MFile::hostEndianness);
    longer.push_back(0);
    ASSERT_TRUE(weaponstest::AddBytes(world.manager, EnemyAircraftPropertiesResource::kType, 1003, longer));
    // 12 bytes are too few to hold a record.
    std::vector<uint8_t> tiny(12, 0xff);
    ASSERT_TRUE(weaponstest::AddBytes(world.manager, EnemyAircraftPropertiesResource::kType, 1004, tiny));
    world.Load();
    ASSERT_EQ(world.manager.GetResourceCount(), 1u);
    EXPECT_EQ(world.manager.GetResource(0)->GetResourceID(), 1002u);
    EXPECT_TRUE(log.Contains("The version header information does not exist."));
    EXPECT_TRUE(log.Contains("A size discrepancy was found for resource 1003."));
}

// A new default record refers to no weapon or sound. Resolving references must neither report it
// missing nor drop it.
TEST(EnemyAircraftRecordsTest, AFreshDefaultRecordReferringToNothingStaysHeldWithoutAMissingReference)
{
    LogCapture log;
    EnemiesTestWorld world;
    world.Load();
    const uint32_t index = world.manager.CreateNewDefaultEnemyAircraft("new type");
    // kNoIndex marks a failed creation.
    ASSERT_NE(index, ResourceManager::kNoIndex);
    EXPECT_TRUE(world.manager.UpdateExternalReferences()) << "its references are to none, so none is missing";
    EXPECT_EQ(world.manager.GetResourceCount(), 1u);
    // 99999999 is the value for no reference. The default record's references hold it, and it must
    // not be looked up as an ID.
    EXPECT_FALSE(log.Contains("Could not get index for bomb weapon ID 99999999."));
    EXPECT_FALSE(log.Contains("Could not get index for sound category ID 99999999."));
    EXPECT_FALSE(log.Contains("There were problems finding all the external references for the enemy aircraft."));
    // The defaults are an aim of 2 and a speed band of 20 percent. Both lie inside the ranges that
    // validation enforces.
    EXPECT_EQ(world.manager.GetRecord(index)->primaryWeaponAim, 2u);
    EXPECT_EQ(world.manager.GetRecord(index)->formationSpeedBandPercent, 20.0f);
}

} // namespace
