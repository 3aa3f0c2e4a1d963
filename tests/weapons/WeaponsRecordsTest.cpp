// The five weapons records: sizes, both byte orders, malformed records refused, validation and reference queries.
#include "LogCapture.h"
#include "WeaponsTestWorld.h"

#include <gtest/gtest.h>

#include "shell/ScenarioConnections.h"
#include "weapons/Weapons.h"

#include <cstring>

using namespace weaponstest;

namespace {

constexpr uint32_t kNone = 99999999;

// Each test may set MFile::currentEndianness, and the chain test does. SetUp saves the order and
// TearDown puts it back, so no test's order carries into the next one.
class WeaponsRecordsTest : public testing::Test {
protected:
    void SetUp() override { savedOrder = MFile::currentEndianness; }
    void TearDown() override { MFile::currentEndianness = savedOrder; }
    uint32_t savedOrder = 0;
};

// The five record sizes are the byte counts the readers expect. A record whose length differs is
// refused, as the malformed-records test shows for 1002, so any change to a record's fields must
// move the size here too.
TEST_F(WeaponsRecordsTest, RecordSizesAndManagerRangesHold)
{
    EXPECT_EQ(recordLayout<ProjectilePropertiesResource>.Size(), 464u);
    EXPECT_EQ(recordLayout<EmitterPropertiesResource>.Size(), 136u);
    EXPECT_EQ(recordLayout<WeaponPropertiesResource>.Size(), 264u);
    EXPECT_EQ(recordLayout<TurretPropertiesResource>.Size(), 1200u);
    EXPECT_EQ(recordLayout<TentaclePropertiesResource>.Size(), 1248u);
    WeaponsTestWorld world;
    EXPECT_EQ(world.projectiles.GetCapacity(), 500u);
    EXPECT_EQ(world.weapons.GetCapacity(), 500u);
    EXPECT_EQ(world.turrets.GetCapacity(), 100u);
    EXPECT_EQ(ProjectileManager::kTraits.lastID, 1500u);
    EXPECT_EQ(TentacleManager::kTraits.lastID, 1100u);
}

// A full chain, written in one byte order and read back: every family's own words and references come out right.
TEST_F(WeaponsRecordsTest, ChainReadsTheSameFromEitherByteOrder)
{
    // The same chain is built twice, once in each byte order. Every check must pass for both
    // orders.
    for (const uint32_t order : {MFile::kLittleEndian, MFile::kBigEndian}) {
        SCOPED_TRACE(order == MFile::kBigEndian ? "big-endian" : "little-endian");
        WeaponsTestWorld world;
        // An 8 by 16 sheet with ID 5000 is added before the load. The projectile's imageID and the
        // turret's gunImageID both name it, so both resolve.
        world.AddSprite(5000, 8, 16);
        // The IDs form a chain of references: emitter to projectile 1000, weapon to emitter 1002,
        // turret to weapon 1400, and tentacle to turret 1050. Each ID is the only record in its
        // store, so every resolved index below is 0.
        auto projectile = DefaultRecord<ProjectilePropertiesResource>();
        projectile.imageID = 5000;
        projectile.kind = ProjectilePropertiesResource::kMissile;
        projectile.missileSpeed = 150.0f;
        projectile.missileMaximumSpeed = 220.0f;
        projectile.turnRate = 90.0f;
        projectile.maximumTurnRate = 270.0f;
        auto emitter = DefaultRecord<EmitterPropertiesResource>();
        emitter.projectileID = 1000;
        emitter.damage = 7.5f;
        emitter.burstShotsMin = 2;
        emitter.burstShotsMax = 4;
        auto weapon = DefaultRecord<WeaponPropertiesResource>();
        weapon.emitterUsed[0] = 1;
        weapon.emitterID[0] = 1002;
        weapon.emitterOffsetX[0] = -6.0f;
        weapon.emitterAngle[0] = 350.0f;
        weapon.reloadInterval = 0.25f;
        auto turret = DefaultRecord<TurretPropertiesResource>();
        turret.weaponUsed = 1;
        turret.weaponID = 1400;
        turret.gunImageUsed = 1;
        turret.gunImageID = 5000;
        turret.aimMode = 3;
        auto tentacle = DefaultRecord<TentaclePropertiesResource>();
        tentacle.turretUsed = 1;
        tentacle.turretID = 1050;
        tentacle.segmentCount = 40;
        // The readers in Load() run under the order made current here, and the records below are
        // written in that same order.
        MFile::currentEndianness = order;
        ASSERT_TRUE(AddRecord(world.projectiles, 1000, projectile, order));
        ASSERT_TRUE(AddRecord(world.emitters, 1002, emitter, order));
        ASSERT_TRUE(AddRecord(world.weapons, 1400, weapon, order));
        ASSERT_TRUE(AddRecord(world.turrets, 1050, turret, order));
        ASSERT_TRUE(AddRecord(world.tentacles, 1099, tentacle, order));
        world.Load();

        // GetRecord returns nullptr for an index the store does not hold. The assert stops the
        // loop before p is dereferenced.
        const auto* p = world.projectiles.GetRecord(0);
        ASSERT_NE(p, nullptr);
        // The unary plus turns each field into its plain value for the comparison. The kMissile
        // set above reads back as 2.
        EXPECT_EQ(+p->kind, 2u);
        EXPECT_EQ(+p->missileSpeed, 150.0f);
        EXPECT_EQ(+p->maximumTurnRate, 270.0f);
        EXPECT_EQ(world.projectiles.GetResolved(0)->image, world.sprites.GetSpriteFromResourceID(5000));
        EXPECT_TRUE(world.projectiles.ProjectileIsMissile(0));
        EXPECT_FALSE(world.projectiles.ProjectileIsBullet(0));
        // Index 1 is past the only record, and the query answers false instead of failing.
        EXPECT_FALSE(world.projectiles.ProjectileIsMissile(1)) << "no record at that index";

        const auto* e = world.emitters.GetRecord(0);
        // The emitter's projectileID 1000 has been replaced by the projectile's index in its
        // store, which is 0.
        EXPECT_EQ(+e->projectileIndex, 0u);
        EXPECT_EQ(+e->damage, 7.5f);
        EXPECT_EQ(+e->burstShotsMax, 4u);
        EXPECT_TRUE(world.emitters.EmitterIsMissile(0));

        const auto* w = world.weapons.GetRecord(0);
        EXPECT_EQ(+w->emitterIndex[0], 0u);
        // Emitter slots 1 and up were never marked used. Their indices come out as kNone, and only
        // slot 0 points at a record.
        EXPECT_EQ(+w->emitterIndex[1], kNone);
        EXPECT_EQ(+w->emitterOffsetX[0], -6.0f);
        EXPECT_EQ(+w->reloadInterval, 0.25f);
        EXPECT_TRUE(world.weapons.WeaponHasMissile(0));
        EXPECT_FALSE(world.weapons.WeaponHasBomb(0));

        EXPECT_EQ(+world.turrets.GetRecord(0)->weaponIndex, 0u);
        EXPECT_TRUE(world.turrets.TurretHasWeapon(0));
        uint32_t passed = 0;
        // The count is written through the pointer. One turret with a weapon gives 1, and the same
        // variable is reused for the tentacles below.
        EXPECT_TRUE(world.turrets.StatusTurretsHaveWeapons(&passed));
        EXPECT_EQ(passed, 1u);
        EXPECT_EQ(+world.tentacles.GetRecord(0)->segmentCount, 40u);
        EXPECT_EQ(+world.tentacles.GetRecord(0)->turretIndex, 0u);
        EXPECT_TRUE(world.tentacles.TentacleHasTurret(0));
        EXPECT_TRUE(world.tentacles.StatusTentaclesHaveTurrets(&passed));
    }
}

// Each faulty record is cut from a good emitter in host order. Byte 0 and byte 28 are flipped
// inside the frame, one copy is cut to 100 bytes and one to 20 bytes, and the version is changed
// on the others.
TEST_F(WeaponsRecordsTest, MalformedRecordsAreDeletedAndTheRestLoads)
{
    LogCapture log;
    WeaponsTestWorld world;
    auto good = DefaultRecord<EmitterPropertiesResource>();
    std::vector<uint8_t> badType = FileBytes(good, MFile::hostEndianness);
    badType[0] ^= 0xFF;
    std::vector<uint8_t> badEnd = FileBytes(good, MFile::hostEndianness);
    badEnd[28] ^= 0xFF;
    std::vector<uint8_t> shortRecord = FileBytes(good, MFile::hostEndianness);
    shortRecord.resize(100);
    std::vector<uint8_t> tooShortForFrame = FileBytes(good, MFile::hostEndianness);
    tooShortForFrame.resize(20);
    // An older version cut to 64 bytes is still refused for its size. The older version does not
    // permit the shorter length.
    auto older = good;
    older.header.version = 0x01010100;
    std::vector<uint8_t> olderShort = FileBytes(older, MFile::hostEndianness);
    olderShort.resize(64);
    // A newer version at full length is expected to load.
    auto newer = good;
    newer.header.version = 0x02020202;

    ASSERT_TRUE(AddBytes(world.emitters, EmitterPropertiesResource::kType, 1000, badType));
    ASSERT_TRUE(AddBytes(world.emitters, EmitterPropertiesResource::kType, 1001, badEnd));
    ASSERT_TRUE(AddBytes(world.emitters, EmitterPropertiesResource::kType, 1002, shortRecord));
    ASSERT_TRUE(AddBytes(world.emitters, EmitterPropertiesResource::kType, 1003, tooShortForFrame));
    ASSERT_TRUE(AddBytes(world.emitters, EmitterPropertiesResource::kType, 1004, olderShort));
    ASSERT_TRUE(AddRecord(world.emitters, 1005, newer));
    ASSERT_TRUE(AddRecord(world.emitters, 1006, good));
    world.Load();

    // Five of the seven records are deleted. The two survivors keep their order of addition, so
    // 1005 is at index 0 and 1006 at index 1.
    ASSERT_EQ(world.emitters.GetResourceCount(), 2u);
    EXPECT_EQ(world.emitters.GetResourceIDFromIndex(0), 1005u) << "a newer version of the right size is accepted";
    EXPECT_EQ(world.emitters.GetResourceIDFromIndex(1), 1006u);
    // Three messages are expected: from the flipped byte 0 (1000), the flipped byte 28 (1001) and
    // the 20-byte record (1003). The 100-byte record 1002 keeps its frame and is refused only for
    // its size.
    EXPECT_EQ(log.Count("The version header information does not exist."), 3) << "two bad frames in a row, and a "
                                                                                 "record too short for its frame";
    EXPECT_TRUE(log.Contains("A size discrepancy was found for resource 1002."));
    EXPECT_TRUE(log.Contains("A size discrepancy was found for resource 1004.")) << "older and short: refused";
}

// Each value set below breaks a rule of its field. The checks after Load() trace what validation
// makes of it.
TEST_F(WeaponsRecordsTest, ValidationBringsValuesIntoTheirRules)
{
    WeaponsTestWorld world;
    auto projectile = DefaultRecord<ProjectilePropertiesResource>();
    projectile.kind = 7;
    projectile.wavePhase = -90.0f;
    projectile.swayPhase = 725.0f;
    projectile.missileSpeed = 400.0f;
    projectile.missileMaximumSpeed = 200.0f;
    projectile.turnRate = 720.0f;
    projectile.maximumTurnRate = 90.0f;
    projectile.acquireHalfAngle = 0.5f;
    projectile.acquireRange = 0.0f;
    projectile.bombFrameMode = 3;
    projectile.bulletFadeTime = -1.0f;
    projectile.wanderInterval = -2.0f;
    projectile.bombFallTime = 0.0f;
    projectile.primaryParticleCount = 4000000000u;
    projectile.bulletLifetime = std::numeric_limits<float>::quiet_NaN();
    auto stillBullet = DefaultRecord<ProjectilePropertiesResource>();
    stillBullet.bulletFadeTime = 0.0f;
    stillBullet.acquireHalfAngle = 270.0f;
    auto emitter = DefaultRecord<EmitterPropertiesResource>();
    emitter.burstDelayMin = 5.0f;
    emitter.burstDelayMax = 1.0f;
    emitter.burstShotsMin = 9;
    emitter.burstShotsMax = 0;
    emitter.damage = -3.0f;
    emitter.particleStreak = 2;
    auto weapon = DefaultRecord<WeaponPropertiesResource>();
    weapon.emitterAngle[0] = 725.0f;
    weapon.emitterAngle[1] = -30.0f;
    weapon.emitterAngle[2] = 360.0f;
    weapon.holdInterval = 0.0f;
    weapon.maxChargeFactor = 0.5f;
    auto turret = DefaultRecord<TurretPropertiesResource>();
    turret.aimMode = 0;
    turret.maxTurnRate = -5.0f;
    turret.reserved[7] = 99;
    auto turretSeven = DefaultRecord<TurretPropertiesResource>();
    turretSeven.aimMode = 7;
    auto turretFive = DefaultRecord<TurretPropertiesResource>();
    turretFive.aimMode = 5;
    auto tentacle = DefaultRecord<TentaclePropertiesResource>();
    tentacle.segmentCount = 1;
    tentacle.brakingMode = 9;
    tentacle.collisionRadius = -2.0f;
    tentacle.health = -1.0f;
    auto longTentacle = DefaultRecord<TentaclePropertiesResource>();
    longTentacle.segmentCount = 250;
    longTentacle.brakingMode = 0;
    ASSERT_TRUE(AddRecord(world.projectiles, 1000, projectile));
    ASSERT_TRUE(AddRecord(world.projectiles, 1001, stillBullet));
    ASSERT_TRUE(AddRecord(world.emitters, 1000, emitter));
    ASSERT_TRUE(AddRecord(world.weapons, 1000, weapon));
    ASSERT_TRUE(AddRecord(world.turrets, 1000, turret));
    ASSERT_TRUE(AddRecord(world.turrets, 1001, turretSeven));
    ASSERT_TRUE(AddRecord(world.turrets, 1002, turretFive));
    ASSERT_TRUE(AddRecord(world.tentacles, 1000, tentacle));
    ASSERT_TRUE(AddRecord(world.tentacles, 1001, longTentacle));
    world.Load();

    const auto* p = world.projectiles.GetRecord(0);
    // The kind 7 is out of range and falls back to 1.
    EXPECT_EQ(+p->kind, 1u);
    // Phases wrap into one turn: -90 + 360 gives 270, and 725 - 720 gives 5.
    EXPECT_EQ(+p->wavePhase, 270.0f);
    EXPECT_EQ(+p->swayPhase, 5.0f);
    // Each pair whose minimum exceeds its maximum is swapped. Speed 400/200 becomes 200/400, and
    // turn rate 720/90 becomes 90/720.
    EXPECT_EQ(+p->missileSpeed, 200.0f);
    EXPECT_EQ(+p->missileMaximumSpeed, 400.0f);
    EXPECT_EQ(+p->turnRate, 90.0f);
    EXPECT_EQ(+p->maximumTurnRate, 720.0f);
    // The acquire half-angle is held between 1 and 180. Here 0.5 rises to 1, and record 1001's 270
    // falls to 180.
    EXPECT_EQ(+p->acquireHalfAngle, 1.0f);
    EXPECT_EQ(+p->acquireRange, 1.0f);
    // A frame mode of 3 is brought down to 2.
    EXPECT_EQ(+p->bombFrameMode, 2u) << "not the default 1";
    // A negative fade time becomes 0.5, but record 1001's fade time of exactly 0 is kept.
    EXPECT_EQ(+p->bulletFadeTime, 0.5f);
    EXPECT_EQ(+p->wanderInterval, 1.0f);
    EXPECT_EQ(+p->bombFallTime, 1.0f) << "a fall time of 0 would divide by zero";
    // The count of 4000000000 is cut to 256.
    EXPECT_EQ(+p->primaryParticleCount, 256u);
    // The NaN lifetime is replaced by 1.
    EXPECT_EQ(+p->bulletLifetime, 1.0f);
    EXPECT_EQ(+world.projectiles.GetRecord(1)->bulletFadeTime, 0.0f);
    EXPECT_EQ(+world.projectiles.GetRecord(1)->acquireHalfAngle, 180.0f);

    const auto* e = world.emitters.GetRecord(0);
    // The delays 5/1 are swapped. The shots 9/0 are also swapped to 0/9, and then the minimum of 0
    // is raised to 1.
    EXPECT_EQ(+e->burstDelayMin, 1.0f);
    EXPECT_EQ(+e->burstDelayMax, 5.0f);
    EXPECT_EQ(+e->burstShotsMin, 1u) << "a burst of 0 shots would make the span draw divide by zero";
    EXPECT_EQ(+e->burstShotsMax, 9u);
    EXPECT_EQ(+e->damage, 1.0f);
    // A streak value of 2 falls back to 1.
    EXPECT_EQ(+e->particleStreak, 1u);

    const auto* w = world.weapons.GetRecord(0);
    // Angles wrap into 0 to 360: 725 gives 5 and -30 gives 330. An angle of exactly 360 is kept,
    // not turned into 0.
    EXPECT_EQ(+w->emitterAngle[0], 5.0f);
    EXPECT_EQ(+w->emitterAngle[1], 330.0f);
    EXPECT_EQ(+w->emitterAngle[2], 360.0f);
    EXPECT_NEAR(+w->holdInterval, 0.1f, 1e-6);
    EXPECT_EQ(+w->maxChargeFactor, 1.0f);

    // The aim mode is held between 1 and 4. Here 0 gives 1, 7 gives 4, and 5 stays 5.
    EXPECT_EQ(+world.turrets.GetRecord(0)->aimMode, 1u);
    EXPECT_EQ(+world.turrets.GetRecord(0)->maxTurnRate, 0.0f);
    // A non-zero reserved word is cleared to 0.
    EXPECT_EQ(+world.turrets.GetRecord(0)->reserved[7], 0u);
    EXPECT_EQ(+world.turrets.GetRecord(1)->aimMode, 4u);
    EXPECT_EQ(+world.turrets.GetRecord(2)->aimMode, 5u);

    const auto* t = world.tentacles.GetRecord(0);
    // The segment count is held between 3 and 100. Here 1 gives 3 and 250 gives 100.
    EXPECT_EQ(+t->segmentCount, 3u);
    // The braking modes 9 and 0 become 3 and 1, so the range is 1 to 3.
    EXPECT_EQ(+t->brakingMode, 3u);
    EXPECT_EQ(+t->collisionRadius, 1.0f);
    EXPECT_EQ(+t->health, 0.0f);
    EXPECT_EQ(+world.tentacles.GetRecord(1)->segmentCount, 100u);
    EXPECT_EQ(+world.tentacles.GetRecord(1)->brakingMode, 1u);
}

// No sprites are added, so every image reference of the bomb fails. Each failure must log its own
// message.
TEST_F(WeaponsRecordsTest, UnresolvedReferencesAreLoggedWithTheirOwnTexts)
{
    LogCapture log;
    WeaponsTestWorld world;
    auto bomb = DefaultRecord<ProjectilePropertiesResource>();
    bomb.kind = ProjectilePropertiesResource::kBomb;
    bomb.imageID = 0;
    bomb.splashImageID = 4321;
    ASSERT_TRUE(AddRecord(world.projectiles, 1000, bomb));
    ASSERT_TRUE(AddRecord(world.turrets, 1000, DefaultRecord<TurretPropertiesResource>()));
    ASSERT_TRUE(AddRecord(world.tentacles, 1000, DefaultRecord<TentaclePropertiesResource>()));
    world.Load();

    EXPECT_TRUE(log.Contains("Could not get sprite image for image resource 0."));
    EXPECT_TRUE(log.Contains("Could not get image for bomb crater image ID 4321.")) << "the splash uses the crater's text";
    EXPECT_TRUE(log.Contains("There were problems finding all the external references for the projectiles."));
    // The default turret and tentacle point at kNone. A reference to none is skipped, so the
    // number 99999999 never appears in the log.
    EXPECT_FALSE(log.Contains("99999999")) << "the default turret's and tentacle's references to none are not missing";
    EXPECT_FALSE(world.turrets.TurretHasWeapon(0));
    // The 7 is overwritten with 0, which shows the call writes the count even when the status
    // fails.
    uint32_t passed = 7;
    EXPECT_FALSE(world.projectiles.StatusProjectilesHaveImages(&passed));
    EXPECT_EQ(passed, 0u);
    // The starters refuse a record whose image is missing.
    EXPECT_FALSE(world.list.StartProjectile(0, 0, 0, 0, 0, 1, 0, 0, nullptr, ProjectileOwner::Player, false, 1.0));
    EXPECT_TRUE(log.Contains("The sprite image pointer was NULL."));
    // Index 5 holds no record, so the start fails on the missing record, not on its image.
    EXPECT_FALSE(world.list.StartProjectile(5, 0, 0, 0, 0, 1, 0, 0, nullptr, ProjectileOwner::Player, false, 1.0));
    EXPECT_TRUE(log.Contains("The resource pointer was NULL."));
}

// Each creator returns the new record's index. The values come from the layouts' default column,
// including the unset turret reference kNone.
TEST_F(WeaponsRecordsTest, DefaultCreatorsWriteTheDefaultColumn)
{
    WeaponsTestWorld world;
    const uint32_t index = world.tentacles.CreateNewDefaultTentacle("arm");
    const auto* t = world.tentacles.GetRecord(index);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(+t->segmentCount, 10u);
    EXPECT_EQ(+t->baseTurnRate, 22.5f);
    EXPECT_EQ(+t->tipMaxBend, 45.0f);
    EXPECT_EQ(+t->collisionRadius, 8.0f);
    EXPECT_EQ(+t->turretID, kNone);
    const auto* p = world.projectiles.GetRecord(world.projectiles.CreateNewDefaultProjectile("shot"));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(+p->imageID, 0u);
    EXPECT_EQ(+p->bombEndSpeed, 25.0f);
    EXPECT_EQ(+p->bulletRandomSide, 1u);
    EXPECT_EQ(+p->bombFrameMode, 1u);
    EXPECT_EQ(+p->deathSoundID, 0u);
    const auto* w = world.weapons.GetRecord(world.weapons.CreateNewDefaultWeapon("gun"));
    EXPECT_NEAR(+w->holdInterval, 0.1f, 1e-6);
    EXPECT_EQ(+w->chargeTime, 2.0f);
}

TEST_F(WeaponsRecordsTest, TheScenarioLoaderReachesTheFiveFamilies)
{
    using Store = ScenarioConnections::Store;
    // InstallWeapons connects the program's global managers, not the test world's own.
    // DisconnectAll at the end removes the connections again so later tests start without them.
    InstallWeapons();
    EXPECT_EQ(ScenarioConnections::GetStore(Store::Projectiles), &::projectileManager);
    EXPECT_EQ(ScenarioConnections::GetStore(Store::Emitters), &::emitterManager);
    EXPECT_EQ(ScenarioConnections::GetStore(Store::Weapons), &::weaponManager);
    EXPECT_EQ(ScenarioConnections::GetStore(Store::Turrets), &::turretManager);
    EXPECT_EQ(ScenarioConnections::GetStore(Store::Tentacles), &::tentacleManager);
    // Each of these item numbers must have a reader connected. The number is printed with any
    // failure.
    for (const uint32_t item : {8u, 11u, 12u, 19u, 20u})
        EXPECT_NE(ScenarioConnections::GetItemReader(item), nullptr) << item;
    ScenarioConnections::DisconnectAll();
}

} // namespace
