// The enemy helicopter store: records read in both byte orders, references resolved, validation, refusals.
#include "HelicopterTestWorld.h"
#include "LogCapture.h"

#include "foundation/MFile.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace enemiestest;

namespace {

// References to record 1000 as gun, death explosion and damage particle, plus fractional and
// negative values, a model name and the hidden flag, all of which must come through either byte
// order.
EnemyHelicopterPropertiesResource Referencing()
{
    auto record = Gunship();
    record.usePrimaryWeapon = 1;
    record.primaryWeaponID = 1000;
    record.useDeathExplosion = 1;
    record.deathExplosionID = 1000;
    record.damageParticleID = 1000;
    record.damageParticleRate = 12.5f;
    record.rotor2Speed = -720.0f;
    record.rotor1Z = -2.5f;
    record.maneuverTime = 1.75f;
    record.carrierAttackShare3 = 40.0f;
    strcpy(record.modelName, "Kestrel HX");
    // 1 is a value validation keeps for the hidden flag; above 1 it becomes 0.
    record.spareFlag2 = 1;
    return record;
}

TEST(EnemyHelicopterRecordsTest, BothByteOrdersGiveTheSameRecordWithItsReferencesResolved)
{
    // Each world holds weapon record 1000, so the gun reference resolves to index 0.
    HelicopterTestWorld little;
    ASSERT_TRUE(weaponstest::AddRecord(little.base.weapons.weapons, 1000,
        weaponstest::DefaultRecord<WeaponPropertiesResource>()));
    HelicopterTestWorld big;
    ASSERT_TRUE(weaponstest::AddRecord(big.base.weapons.weapons, 1000,
        weaponstest::DefaultRecord<WeaponPropertiesResource>()));
    // Each world writes and reads its record in the same byte order.
    little.AddHelicopter(1000, Referencing(), MFile::kLittleEndian);
    little.Load(MFile::kLittleEndian);
    big.AddHelicopter(1000, Referencing(), MFile::kBigEndian);
    big.Load(MFile::kBigEndian);

    for (HelicopterTestWorld* read : {&little, &big}) {
        ASSERT_EQ(read->manager.GetResourceCount(), 1u);
        const EnemyHelicopterPropertiesResource* record = read->manager.GetRecord(0);
        ASSERT_NE(record, nullptr);
        // The unary plus turns each field into a plain value before the macro takes it by
        // reference.
        EXPECT_EQ(+record->damageParticleRate, 12.5f);
        EXPECT_EQ(+record->rotor2Speed, -720.0f);
        EXPECT_EQ(+record->rotor1Z, -2.5f);
        EXPECT_EQ(+record->maneuverTime, 1.75f);
        EXPECT_EQ(+record->carrierAttackShare3, 40.0f);
        EXPECT_EQ(+record->pitchImageFrames, 8u);
        EXPECT_EQ(+record->primaryWeaponIndex, 0u);
        EXPECT_EQ(+record->deathExplosionIndex, 0u);
        EXPECT_EQ(+record->damageParticleIndex, 0u);
        EXPECT_EQ(+record->bombWeaponIndex, 99999999u) << "not found";
        EXPECT_EQ(+record->spareFlag2, 1u) << "the radar's hidden flag survives";
        EXPECT_STREQ(record->modelName, "Kestrel HX");
        // The body, pitch and first rotor sheets load; there is no second rotor image.
        const EnemyHelicopterImages& images = read->manager.GetImages(0);
        EXPECT_NE(images.normal, nullptr);
        EXPECT_NE(images.pitch, nullptr);
        EXPECT_NE(images.rotor1, nullptr);
        EXPECT_EQ(images.rotor2, nullptr);
    }
    // Once read, both records are byte for byte the same, in host order.
    EXPECT_EQ(memcmp(little.manager.GetRecord(0), big.manager.GetRecord(0), sizeof(EnemyHelicopterPropertiesResource)),
        0);
}

TEST(EnemyHelicopterRecordsTest, ValidationCorrectsEachFieldByItsRule)
{
    struct Case {
        const char* what;
        void (*damage)(EnemyHelicopterPropertiesResource&);
        bool (*holds)(const EnemyHelicopterPropertiesResource&);
    };
    // Each case pairs a lambda that damages fields with one that tests the corrected values;
    // neither captures anything, so both convert to the plain function pointers in Case.
    const Case cases[] = {
        {"a negative largest roll turns positive", [](auto& r) { r.rollAngleMaximum = -45.0f; },
            [](const auto& r) { return r.rollAngleMaximum == 45.0f; }},
        {"a largest pitch of 0 stays", [](auto& r) { r.pitchAngleMaximum = 0.0f; },
            [](const auto& r) { return r.pitchAngleMaximum == 0.0f; }},
        {"the manoeuvre time has no limit", [](auto& r) { r.maneuverTime = -3.0f; },
            [](const auto& r) { return r.maneuverTime == -3.0f; }},
        {"hovering stays allowed without a pitch sheet", [](auto& r) { r.canHover = 1; r.usePitchImage = 0; },
            [](const auto& r) { return r.canHover == 1u; }},
        {"manoeuvre and rotor flags above 1 become 1", [](auto& r) { r.canQuickTurn = 9; r.useRotor2 = 4; },
            [](const auto& r) { return r.canQuickTurn == 1u && r.useRotor2 == 1u; }},
        {"shields below 1 become 1", [](auto& r) { r.shieldMinimum = 0.5f; r.shieldMaximum = -2.0f; },
            [](const auto& r) { return r.shieldMinimum == 1.0f && r.shieldMaximum == 1.0f; }},
        {"speeds given the wrong way round are swapped", [](auto& r) { r.speedMinimum = 90; r.speedMaximum = 60; },
            [](const auto& r) { return r.speedMinimum == 60.0f && r.speedMaximum == 90.0f; }},
        {"at most 15 circles are used", [](auto& r) { r.collisionCircleCount = 32; },
            [](const auto& r) { return r.collisionCircleCount == 15u; }},
        {"gun aim 0 becomes 1", [](auto& r) { r.primaryWeaponAim = 0; },
            [](const auto& r) { return r.primaryWeaponAim == 1u; }},
        {"gun aim 7 becomes 3", [](auto& r) { r.primaryWeaponAim = 7; },
            [](const auto& r) { return r.primaryWeaponAim == 3u; }},
        {"carrier shares are clamped to [0, 100]",
            [](auto& r) { r.carrierAttackShare1 = 250.0f; r.carrierAttackShare2 = -5.0f; },
            [](const auto& r) { return r.carrierAttackShare1 == 100.0f && r.carrierAttackShare2 == 0.0f; }},
        {"the hidden flag above 1 becomes 0", [](auto& r) { r.spareFlag2 = 2; },
            [](const auto& r) { return r.spareFlag2 == 0u; }},
        {"the reserved tail reads as zeros", [](auto& r) { r.reserved2[2027] = 0x5a; r.reserved2[0] = 1; },
            [](const auto& r) { return r.reserved2[2027] == 0 && r.reserved2[0] == 0; }},
        {"negative fade time and smoke rate become 0", [](auto& r) { r.deathFadeTime = -1.0f; r.damageParticleRate = -4.0f; },
            [](const auto& r) { return r.deathFadeTime == 0.0f && r.damageParticleRate == 0.0f; }},
    };
    // Each case damages a fresh record, loads it alone and checks the corrected copy, so one rule
    // is seen at a time.
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        HelicopterTestWorld world;
        auto record = Gunship();
        test.damage(record);
        world.AddHelicopter(1000, record);
        world.Load();
        ASSERT_NE(world.manager.GetRecord(0), nullptr);
        EXPECT_TRUE(test.holds(*world.manager.GetRecord(0)));
    }
}

TEST(EnemyHelicopterRecordsTest, TheUnconvertedSpareWordFromTheOtherByteOrderIsReset)
{
    HelicopterTestWorld world;
    auto record = Gunship();
    // The byte order that is not the host's.
    const uint32_t other = MFile::hostEndianness == MFile::kLittleEndian ? MFile::kBigEndian : MFile::kLittleEndian;
    const uint8_t storedBig[4] = {0, 0, 0, 1};
    const uint8_t storedLittle[4] = {1, 0, 0, 0};
    // spareFlag3 holds a 1 laid out in that other order, and the record is written and read in
    // that order; after loading, the word must be 0.
    memcpy(record.spareFlag3, other == MFile::kBigEndian ? storedBig : storedLittle, sizeof(storedBig));
    world.AddHelicopter(1000, record, other);
    world.Load(other);
    // Preset to 99 so that only the copied word can pass the check.
    uint32_t spare = 99;
    memcpy(&spare, world.manager.GetRecord(0)->spareFlag3, sizeof(spare));
    EXPECT_EQ(spare, 0u);
}

TEST(EnemyHelicopterRecordsTest, MalformedRecordsAreRefusedAndTheOthersKept)
{
    LogCapture log;
    HelicopterTestWorld world;
    // Only 1002 is well formed: 1000 has a header of another type, 1001 a zeroed end tag, 1003 one
    // byte too many, 1004 is cut to 3916 bytes and 1005 is twelve bytes of 0xff. The bad ones are
    // dropped and 1002 is kept.
    auto wrongType = Gunship();
    wrongType.header = ResourceVersionHeader::Make(MResource::MakeType("EAIR"), ResourceVersionHeader::kFirstVersion);
    world.AddHelicopter(1000, wrongType);
    auto damagedFrame = Gunship();
    damagedFrame.header.endTag = 0;
    world.AddHelicopter(1001, damagedFrame);
    world.AddHelicopter(1002, Gunship());
    std::vector<uint8_t> longer = weaponstest::FileBytes(Gunship(), MFile::hostEndianness);
    longer.push_back(0);
    ASSERT_TRUE(weaponstest::AddBytes(world.manager, EnemyHelicopterPropertiesResource::kType, 1003, longer));
    std::vector<uint8_t> shorter = weaponstest::FileBytes(Gunship(), MFile::hostEndianness);
    shorter.resize(3916);
    ASSERT_TRUE(weaponstest::AddBytes(world.manager, EnemyHelicopterPropertiesResource::kType, 1004, shorter));
    std::vector<uint8_t> tiny(12, 0xff);
    ASSERT_TRUE(weaponstest::AddBytes(world.manager, EnemyHelicopterPropertiesResource::kType, 1005, tiny));
    world.Load();
    ASSERT_EQ(world.manager.GetResourceCount(), 1u);
    EXPECT_EQ(world.manager.GetResource(0)->GetResourceID(), 1002u);
    // Both wrong-sized records log a size discrepancy under their IDs.
    EXPECT_TRUE(log.Contains("A size discrepancy was found for resource 1003."));
    EXPECT_TRUE(log.Contains("A size discrepancy was found for resource 1004."));
}

TEST(EnemyHelicopterRecordsTest, ADefaultRecordCanManoeuvreAndSpinsItsRotorsBothWays)
{
    LogCapture log;
    HelicopterTestWorld world;
    // Loaded with no records, then a default record is created by name and must get an index.
    world.Load();
    const uint32_t index = world.manager.CreateNewDefaultEnemyHelicopter("new type");
    ASSERT_NE(index, ResourceManager::kNoIndex);
    // None of its references is set, so no lookup fails and neither missing-reference message is
    // logged.
    EXPECT_TRUE(world.manager.UpdateExternalReferences()) << "its references are to none, so none is missing";
    EXPECT_FALSE(log.Contains("Could not get index for bomb weapon ID 99999999."));
    EXPECT_FALSE(log.Contains("There were problems finding all the external references for the enemy helicopter."));
    const EnemyHelicopterPropertiesResource* record = world.manager.GetRecord(index);
    ASSERT_NE(record, nullptr);
    // The default allows all four pitch manoeuvres, spins the two rotors at 360 in opposite
    // directions, and sets a 2 s manoeuvre time and gun aim 2.
    EXPECT_EQ(record->canHover + record->canSlideTurn + record->canBacktrack + record->canQuickTurn, 4u);
    EXPECT_EQ(+record->rotor1Speed, 360.0f);
    EXPECT_EQ(+record->rotor2Speed, -360.0f);
    EXPECT_EQ(+record->maneuverTime, 2.0f);
    EXPECT_EQ(+record->primaryWeaponAim, 2u);
}

} // namespace
