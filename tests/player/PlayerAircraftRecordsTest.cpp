// The 'SHIP' records: both byte orders, validation, the nine status checks and malformed records refused.
#include "LogCapture.h"
#include "PlayerTestWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>

using namespace playertest;
using Record = PlayerAircraftPropertiesResource;

namespace {

class PlayerAircraftRecordsTest : public testing::Test {
protected:
    // The byte order is global, and a test may change it while adding or loading records, so it is
    // restored after each test.
    void SetUp() override { savedOrder = MFile::currentEndianness; }
    void TearDown() override { MFile::currentEndianness = savedOrder; }
    uint32_t savedOrder = 0;
};

TEST_F(PlayerAircraftRecordsTest, ARecordReadsTheSameFromEitherByteOrder)
{
    // The same record is written and read back in each byte order, and every field must come out
    // with the host value.
    for (const uint32_t order : {MFile::kLittleEndian, MFile::kBigEndian}) {
        SCOPED_TRACE(order == MFile::kBigEndian ? "big-endian" : "little-endian");
        PlayerTestWorld world;
        Record record = PlaneRecord();
        strcpy(record.nameLine2, "Mk II");
        strcpy(record.nameNote, "prototype");
        record.hasRollImage = 1;
        record.rollImageID = kRollSprite;
        record.rollImageFrameCount = 8;
        record.minimumSpeed = 120.5F;
        record.damageSmokePoints[2][1] = -7.25F;
        record.eventSounds[3].used = 1;
        record.price = 300;
        record.resaleValue = 150;
        ASSERT_TRUE(world.AddPlane(1000, record, order));
        world.Load(order);

        const Record* held = world.manager.GetRecord(0);
        ASSERT_NE(held, nullptr);
        EXPECT_STREQ(held->nameLine1, "Kite");
        EXPECT_STREQ(held->nameLine2, "Mk II");
        EXPECT_STREQ(held->nameNote, "prototype");
        EXPECT_EQ(+held->minimumSpeed, 120.5F);
        EXPECT_EQ(+held->damageSmokePoints[2][1], -7.25F);
        EXPECT_EQ(+held->rollImageFrameCount, 8u);
        EXPECT_EQ(+held->eventSounds[3].used, 1u);
        EXPECT_EQ(+held->price, 300u);
        EXPECT_EQ(+held->resaleValue, 150u);
        EXPECT_EQ(+held->primaryWeaponLevels, 3u);
        // The stored level index is the position of that weapon in the weapon store, not its
        // resource ID.
        EXPECT_EQ(+held->primaryWeaponIndexes[2], world.weapons.IndexOf(world.weapons.weapons, kFirstWeapon + 2));
        EXPECT_EQ(+held->normalImage.unused, 0u) << "image slots stay zero";
        const PlayerAircraftImages* images = world.manager.GetResolved(0);
        EXPECT_EQ(images->normalImage, world.weapons.sprites.GetSpriteFromResourceID(kPlaneSprite));
        EXPECT_EQ(images->rollImage, world.weapons.sprites.GetSpriteFromResourceID(kRollSprite));
        // No loop image is resolved for this record, so the slot stays null.
        EXPECT_EQ(images->loopImage, nullptr);
    }
}

// One field set to a value the rules refuse, and what the store holds after reading.
struct ValidationCase {
    // set spoils one field before the record is added, and holds checks what the store kept after
    // reading.
    const char* name;
    std::function<void(Record&)> set;
    std::function<bool(const Record&)> holds;
};

TEST_F(PlayerAircraftRecordsTest, ValidationBringsEveryValueWithinItsRules)
{
    // 0.01F and 0.05F widen to doubles just below and just above those decimals, so they fall on
    // opposite sides of limits compared in double. Several out-of-range values become a fixed
    // default rather than the nearest bound, for example roll half time 0.005 becomes 1.
    const ValidationCase cases[] = {
        {"cruise above top speed swaps them", [](Record& r) { r.minimumSpeed = 250; r.maximumSpeed = 150; },
            [](const Record& r) { return r.minimumSpeed == 150.0F && r.maximumSpeed == 250.0F; }},
        {"a standing plane gets the least cruise speed", [](Record& r) { r.minimumSpeed = -3; r.maximumSpeed = 0; },
            [](const Record& r) { return r.minimumSpeed == 1.0F && r.maximumSpeed == 1.0F; }},
        {"negative fuel capacity becomes 100", [](Record& r) { r.fuelCapacity = -5; },
            [](const Record& r) { return r.fuelCapacity == 100.0F; }},
        {"an empty tank becomes 100", [](Record& r) { r.fuelCapacity = 0; },
            [](const Record& r) { return r.fuelCapacity == 100.0F; }},
        {"shield below 1 becomes 1", [](Record& r) { r.shieldCapacity = 0.5F; },
            [](const Record& r) { return r.shieldCapacity == 1.0F; }},
        {"roll half time 0.005 becomes 1", [](Record& r) { r.rollHalfTime = 0.005F; },
            [](const Record& r) { return r.rollHalfTime == 1.0F; }},
        {"roll half time 0.01 (just below in double) becomes 1", [](Record& r) { r.rollHalfTime = 0.01F; },
            [](const Record& r) { return r.rollHalfTime == 1.0F; }},
        {"roll half time 0.011 stays", [](Record& r) { r.rollHalfTime = 0.011F; },
            [](const Record& r) { return r.rollHalfTime == 0.011F; }},
        {"swoosh fade 0.05 (just above in double) stays", [](Record& r) { r.swooshFadeTime = 0.05F; },
            [](const Record& r) { return r.swooshFadeTime == 0.05F; }},
        {"swoosh fade 3 becomes 1", [](Record& r) { r.swooshFadeTime = 3.0F; },
            [](const Record& r) { return r.swooshFadeTime == 1.0F; }},
        {"twenty collision circles become 15", [](Record& r) { r.collisionCircleCount = 20; },
            [](const Record& r) { return r.collisionCircleCount == 15u; }},
        {"distortion type 44 becomes 0", [](Record& r) { r.deathDistortionType = 44; },
            [](const Record& r) { return r.deathDistortionType == 0u; }},
        {"selection icon 40 becomes 15", [](Record& r) { r.selectionIcon = 40; },
            [](const Record& r) { return r.selectionIcon == 15u; }},
        {"nine levels with eight weapons become 8",
            [](Record& r) {
                r.primaryWeaponLevels = 9;
                for (uint32_t& id : r.primaryWeaponIDs)
                    id = kFirstWeapon;
            },
            [](const Record& r) { return r.primaryWeaponLevels == 8u; }},
        {"a missing level 2 cuts the weapon to 2 levels", [](Record& r) { r.primaryWeaponIDs[2] = 4321; r.primaryWeaponIDs[3] = kFirstWeapon; },
            [](const Record& r) { return r.primaryWeaponLevels == 2u && r.primaryWeaponIndexes[2] == kNone; }},
        {"a pulse depth of 150 percent becomes 100", [](Record& r) { r.invincibilityPulseDepth = 150; },
            [](const Record& r) { return r.invincibilityPulseDepth == 100.0F; }},
        {"a glow colour above 1 becomes 1", [](Record& r) { r.glowColor[1] = 7; },
            [](const Record& r) { return r.glowColor[1] == 1.0F; }},
        {"a huge parachute cluster is held to 256", [](Record& r) { r.parachuteParticle1Count = 4000000000U; },
            [](const Record& r) { return r.parachuteParticle1Count == 256u; }},
        {"a NaN turn rate takes the default", [](Record& r) { r.maximumTurnRate = std::nanf(""); },
            [](const Record& r) { return r.maximumTurnRate == 180.0F; }},
        {"an afterburner factor below 1 becomes 1", [](Record& r) { r.afterburnerFuelFactor = 0.25F; },
            [](const Record& r) { return r.afterburnerFuelFactor == 1.0F; }},
        {"the reserved tail is zeroed", [](Record& r) { r.reserved2[100] = 9; },
            [](const Record& r) { return r.reserved2[100] == 0; }},
        {"an unterminated name ends within its field", [](Record& r) { memset(r.nameNote, 'x', sizeof(r.nameNote)); },
            [](const Record& r) { return strnlen(r.nameNote, sizeof(r.nameNote)) < sizeof(r.nameNote); }},
    };
    // Each case gets a fresh world, so corrections from one case never reach another.
    for (const ValidationCase& test : cases) {
        SCOPED_TRACE(test.name);
        PlayerTestWorld world;
        Record record = PlaneRecord();
        test.set(record);
        ASSERT_TRUE(world.AddPlane(1000, record));
        world.Load();
        const Record* held = world.manager.GetRecord(0);
        ASSERT_NE(held, nullptr);
        EXPECT_TRUE(test.holds(*held));
        // corrections starts at 1, so the check below fails unless Validate itself writes a count
        // of 0.
        uint32_t corrections = 1;
        // The held record is copied as raw bytes, because the layout validator works on a byte
        // buffer.
        std::vector<uint8_t> bytes(reinterpret_cast<const uint8_t*>(held), reinterpret_cast<const uint8_t*>(held) + sizeof(Record));
        EXPECT_TRUE(recordLayout<Record>.Validate(bytes, &corrections));
        EXPECT_EQ(corrections, 0u) << "a second validation finds nothing more";
    }
}

TEST_F(PlayerAircraftRecordsTest, TheNineStatusChecksCountThePassingRecords)
{
    PlayerTestWorld world;
    Record full = PlaneRecord();
    full.hasTertiaryWeapon = 1;
    full.tertiaryWeaponIDs[0] = kFirstWeapon + 1;
    full.hasImpactExplosion = 1;
    full.hasDeathExplosion = 1;
    // bare is the all-default record, and bomber adds a plane image, a secondary weapon and two
    // collision circles, the used one with zero radius. These three give different pass counts for
    // each check.
    Record bare = weaponstest::DefaultRecord<Record>();
    Record bomber = bare;
    bomber.normalImageID = kPlaneSprite;
    bomber.hasSecondaryWeapon = 1;
    bomber.secondaryWeaponIDs[0] = kFirstWeapon + 3;
    bomber.collisionCircleCount = 2;
    bomber.collisionCircleUsed[0] = 1;
    bomber.collisionCircleRadius[0] = 0.0F; // circle 0 without size
    ASSERT_TRUE(world.AddPlane(1000, full));
    ASSERT_TRUE(world.AddPlane(1001, bare));
    ASSERT_TRUE(world.AddPlane(1002, bomber));
    world.Load();
    // No explosions are held in this world: the explosion checks see unresolved indexes.
    using Check = bool (PlayerAircraftManager::*)(uint32_t*) const;
    const struct {
        const char* name;
        Check check;
        uint32_t passing;
    } checks[] = {
        {"normal images", &PlayerAircraftManager::StatusAircraftHaveNormalImages, 2},
        {"primary weapons", &PlayerAircraftManager::StatusAircraftHavePrimaryWeapons, 1},
        {"secondary weapons", &PlayerAircraftManager::StatusAircraftHaveSecondaryWeapons, 2},
        {"tertiary weapons", &PlayerAircraftManager::StatusAircraftHaveTertiaryWeapons, 1},
        {"shooting weapons", &PlayerAircraftManager::StatusAircraftHaveShootingWeapons, 1},
        {"bombing weapons", &PlayerAircraftManager::StatusAircraftHaveBombingWeapons, 2},
        {"impact explosions", &PlayerAircraftManager::StatusAircraftHaveImpactExplosions, 0},
        {"death explosions", &PlayerAircraftManager::StatusAircraftHaveDeathExplosions, 0},
        {"collision circles", &PlayerAircraftManager::StatusAircraftHaveCollisionCircles, 1},
    };
    for (const auto& test : checks) {
        SCOPED_TRACE(test.name);
        // 77 is a marker showing that each check overwrites the count. Each check returns false
        // because at least one of the three records fails it.
        uint32_t passed = 77;
        EXPECT_FALSE((world.manager.*test.check)(&passed));
        EXPECT_EQ(passed, test.passing);
    }
    // With only the full record held every check but the explosions passes.
    PlayerTestWorld alone;
    ASSERT_TRUE(alone.AddPlane(1000, full));
    alone.Load();
    uint32_t passed = 0;
    // Both checks pass for the full record alone, and passed holds the count from the last call.
    EXPECT_TRUE(alone.manager.StatusAircraftHaveShootingWeapons(&passed));
    EXPECT_TRUE(alone.manager.StatusAircraftHaveCollisionCircles(&passed));
    EXPECT_EQ(passed, 1u);
}

TEST_F(PlayerAircraftRecordsTest, MalformedRecordsAreRefusedAndTheRestLoads)
{
    LogCapture log;
    PlayerTestWorld world;
    const Record good = PlaneRecord();
    // Four damaged copies of a good record: one differs only in its first byte, and the others are
    // cut to 2000 bytes, cut to 12 bytes, or grown to 5000 bytes. Only the intact record 1004
    // should load.
    std::vector<uint8_t> wrongType = weaponstest::FileBytes(good, MFile::hostEndianness);
    wrongType[0] ^= 0xFF;
    std::vector<uint8_t> shortRecord = weaponstest::FileBytes(good, MFile::hostEndianness);
    shortRecord.resize(2000);
    std::vector<uint8_t> noFrame = weaponstest::FileBytes(good, MFile::hostEndianness);
    noFrame.resize(12);
    std::vector<uint8_t> longRecord = weaponstest::FileBytes(good, MFile::hostEndianness);
    longRecord.resize(5000);
    ASSERT_TRUE(weaponstest::AddBytes(world.manager, Record::kType, 1000, wrongType));
    ASSERT_TRUE(weaponstest::AddBytes(world.manager, Record::kType, 1001, shortRecord));
    ASSERT_TRUE(weaponstest::AddBytes(world.manager, Record::kType, 1002, noFrame));
    ASSERT_TRUE(weaponstest::AddBytes(world.manager, Record::kType, 1003, longRecord));
    ASSERT_TRUE(world.AddPlane(1004, good));
    world.Load();
    ASSERT_EQ(world.manager.GetResourceCount(), 1u);
    EXPECT_EQ(world.manager.GetResource(0)->GetResourceID(), 1004u);
    EXPECT_STREQ(world.manager.GetRecord(0)->nameLine1, "Kite");
}

TEST_F(PlayerAircraftRecordsTest, MissingReferencesAreLoggedUnderTheStoreNoun)
{
    LogCapture log;
    PlayerTestWorld world;
    Record record = PlaneRecord();
    // The parachute image 777 and particle 778 are not held. After loading, the spare value and
    // the particle ID and index all read kNone.
    record.hasParachute = 1;
    record.parachuteImageID = 777;
    record.parachuteSpare = 5;
    record.hasParachuteParticles1 = 1;
    record.parachuteParticle1ID = 778;
    ASSERT_TRUE(world.AddPlane(1000, record));
    world.Load();
    const Record* held = world.manager.GetRecord(0);
    EXPECT_EQ(+held->parachuteSpare, kNone);
    EXPECT_EQ(+held->parachuteParticle1ID, kNone);
    EXPECT_EQ(+held->parachuteParticle1Index, kNone);
    // The log lines are matched word for word, including the closing summary line.
    EXPECT_TRUE(log.Contains("Could not get sprite image for image resource 777."));
    EXPECT_TRUE(log.Contains("Could not get index for particle ID 778."));
    EXPECT_TRUE(log.Contains("There were problems finding all the external references for the enemy aircraft."));
}

TEST_F(PlayerAircraftRecordsTest, TheDefaultCreatorWritesTheDefaultColumn)
{
    PlayerTestWorld world;
    // In an empty store the default creator takes resource ID 1000 and fills the record from its
    // default values, spot-checked here across speeds, circles, contrails, colours, particles and
    // sounds.
    const uint32_t index = world.manager.CreateNewDefaultPlayerAircraft("Trainer");
    const Record* record = world.manager.GetRecord(index);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(world.manager.GetResource(index)->GetResourceID(), 1000u);
    EXPECT_EQ(+record->minimumSpeed, 100.0F);
    EXPECT_EQ(+record->turnAcceleration, 1440.0F);
    EXPECT_EQ(+record->collisionCircleRadius[31], 16.0F);
    EXPECT_EQ(+record->contrailPoints[0][0], -16.0F);
    EXPECT_EQ(+record->contrailPoints[1][0], 16.0F);
    EXPECT_EQ(+record->swooshColor[0], 1.0F);
    EXPECT_EQ(+record->swooshColor[1], 0.0F);
    EXPECT_EQ(+record->swooshColor[3], 1.0F);
    EXPECT_EQ(+record->swooshAdditive, 1u);
    EXPECT_EQ(+record->parachuteParticle2Count, 16u);
    EXPECT_EQ(+record->eventSounds[8].id, kNone);
    EXPECT_EQ(+record->glowColor[2], 1.0F);
}

} // namespace
