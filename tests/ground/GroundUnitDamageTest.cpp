// A ground unit struck and destroyed: the shot test, turrets falling at their thresholds, impact effects, the wreck,
// its goodies and death explosions.
#include "GroundTestWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace groundtest;

namespace {

// Three turrets in slots 1, 4 and 6 and a health of exactly 30; the impact and death explosions start particles.
GroundUnitPropertiesResource Armoured()
{
    auto record = Unit();
    record.healthMin = record.healthMax = 30.0f;
    for (const uint32_t slot : {1u, 4u, 6u}) {
        record.turretOn[slot] = 1;
        record.turretID[slot] = 1000;
    }
    record.impactExplosionOn = record.deathExplosionOn = 1;
    record.impactExplosionID = record.deathExplosionID = 1000;
    record.baseWreckImageOn = 1;
    record.baseWreckImageID = GroundTestWorld::kSheet;
    return record;
}

class GroundUnitDamageTest : public testing::Test {
protected:
    GroundUnit* Place(const GroundUnitPropertiesResource& record)
    {
        world.Add(1000, record);
        world.Load();
        return world.Start(0, 400.0, 400.0);
    }
    [[nodiscard]] uint32_t Particles() const { return world.enemies.particles.ActiveCount(); }

    GroundTestWorld world;
};

TEST_F(GroundUnitDamageTest, TurretsFallInReverseSlotOrderAsHealthPassesTheirThresholds)
{
    GroundUnit* unit = Place(Armoured());
    EXPECT_FLOAT_EQ(unit->turretDestroyThreshold[1], 0.0f);
    EXPECT_FLOAT_EQ(unit->turretDestroyThreshold[4], 10.0f);
    EXPECT_FLOAT_EQ(unit->turretDestroyThreshold[6], 20.0f);
    EXPECT_TRUE(unit->turretDestroyed[0]) << "a slot without a turret counts as fallen";

    EXPECT_FALSE(unit->DamageGroundUnit(15.0, 410.0, 400.0));
    EXPECT_EQ(unit->mode, GroundUnit::Damaged);
    EXPECT_EQ(unit->turrets[6].state, Turret::kDestroyed);
    EXPECT_NE(unit->turrets[4].state, Turret::kDestroyed);
    EXPECT_EQ(Particles(), enemiestest::EnemiesTestWorld::kExplosionParticles) << "the impact explosion at the hit";

    // A hit leaving exactly 0 destroys the unit; the turret whose threshold is 0 stays as it was.
    EXPECT_TRUE(unit->DamageGroundUnit(15.0, 400.0, 400.0));
    EXPECT_EQ(unit->mode, GroundUnit::Destroyed);
    EXPECT_EQ(unit->turrets[4].state, Turret::kDestroyed);
    EXPECT_NE(unit->turrets[1].state, Turret::kDestroyed);
    EXPECT_FALSE(unit->DamageGroundUnit(5.0, 400.0, 400.0)) << "a wreck takes no more damage";
}

TEST_F(GroundUnitDamageTest, AKillingHitBelowZeroBringsDownEveryTurretFirst)
{
    GroundUnit* unit = Place(Armoured());
    EXPECT_TRUE(unit->DamageGroundUnit(31.0, 400.0, 400.0));
    for (const uint32_t slot : {1u, 4u, 6u})
        EXPECT_EQ(unit->turrets[slot].state, Turret::kDestroyed) << slot;
    EXPECT_FLOAT_EQ(unit->health, 0.0f);
}

TEST_F(GroundUnitDamageTest, WithoutTheFallingFlagEveryTurretWaitsForTheUnit)
{
    auto record = Armoured();
    record.turretsFallWithHealth = 0;
    GroundUnit* unit = Place(record);
    EXPECT_FALSE(unit->DamageGroundUnit(29.0, 400.0, 400.0));
    for (const uint32_t slot : {1u, 4u, 6u})
        EXPECT_NE(unit->turrets[slot].state, Turret::kDestroyed) << slot;
}

TEST_F(GroundUnitDamageTest, AnImpactSoundNeedsAnImpactExplosion)
{
    auto record = Armoured();
    record.impactExplosionOn = 0;
    record.impactSoundOn = 1;
    GroundUnit* unit = Place(record);
    EXPECT_FALSE(unit->DamageGroundUnit(1.0, 400.0, 400.0));
    EXPECT_EQ(Particles(), 0u);
}

TEST_F(GroundUnitDamageTest, TheWreckDropsItsGoodiesAndExplodesAtItsFlaggedCircles)
{
    auto record = Armoured();
    record.dropsGoodies = 1;
    record.goodyOn[2] = 1;
    record.goodyID[2] = 1000;
    record.goodyCountMin[2] = record.goodyCountMax[2] = 2;
    record.goodyOn[3] = 1; // in use, but its goody is not in the store
    record.circleCount = 2;
    record.circleOn[1] = 1;
    record.circleY[1] = 20.0f;
    record.circleRadius[1] = 8.0f;
    record.circleExplodes[1] = 1;
    record.circleExplodes[9] = 1; // beyond the count: it explodes, but leaves the central explosion flag alone
    GroundUnit* unit = Place(record);
    EXPECT_FALSE(unit->centralDeathExplosion);
    EXPECT_TRUE(unit->DamageGroundUnit(100.0, 400.0, 400.0));
    EXPECT_EQ(world.goodies.ActiveCount(), 2u);
    EXPECT_EQ(Particles(), 2 * enemiestest::EnemiesTestWorld::kExplosionParticles);
    EXPECT_TRUE(unit->baseWreckSpriteValid);
    EXPECT_DOUBLE_EQ(unit->baseWreckSprite.x, unit->x);
    world.Step(5);
    EXPECT_TRUE(unit->active) << "the wreck stays until the level's units are cleared";
    EXPECT_FALSE(unit->isLive);
    world.pool.RemoveAllGroundUnits();
    EXPECT_EQ(world.pool.ActiveCount(), 0u);
}

TEST_F(GroundUnitDamageTest, AGoodyCountFarBeyondThePoolStopsAtTheFirstGoodyThatDoesNotStart)
{
    auto record = Armoured();
    record.dropsGoodies = 1;
    record.goodyOn[0] = 1;
    record.goodyID[0] = 1000;
    record.goodyCountMin[0] = record.goodyCountMax[0] = 4000000000u;
    GroundUnit* unit = Place(record);
    EXPECT_TRUE(unit->DamageGroundUnit(100.0, 400.0, 400.0));
    EXPECT_EQ(world.goodies.ActiveCount(), world.goodies.Capacity() - 1u);
}

TEST_F(GroundUnitDamageTest, TheShotTestWidensEachUsedCircleByTheShotsRadius)
{
    auto record = Unit();
    record.circleCount = 2;
    record.circleOn[1] = 1;
    record.circleX[1] = 30.0f; // across the heading
    record.circleRadius[1] = 10.0f;
    record.circleOn[2] = 1; // beyond the count
    record.circleY[2] = 100.0f;
    world.Add(1000, record);
    world.Load();
    GroundUnit* unit = world.Start(0, 0.0, 0.0, std::numbers::pi / 2.0); // heading +x: across is -y
    struct Case {
        double x, y, extraSq;
        bool hits;
    };
    const Case cases[] = {
        {0.0, 15.9, 0.0, true},   // inside the centre circle
        {0.0, -30.0, 0.0, true},  // the turned second circle
        {0.0, 30.0, 0.0, false},  // where it would lie unturned
        {0.0, -45.0, 0.0, false}, // 15 from its centre
        {0.0, -45.0, 126.0, true}, // within reach of a shot of radius a little over sqrt(125)
        {100.0, 0.0, 0.0, false}, // the third circle is beyond the count
    };
    for (const Case& test : cases)
        EXPECT_EQ(unit->IsColliding(test.x, test.y, test.extraSq), test.hits) << test.x << ", " << test.y;
    unit->mode = GroundUnit::Destroyed;
    EXPECT_FALSE(unit->IsColliding(0.0, 0.0, 0.0)) << "a wreck is never struck";
}

TEST_F(GroundUnitDamageTest, AMissingTurretRecordLeavesItsSlotUnstartedAndFallen)
{
    auto record = Armoured();
    record.turretID[4] = 4242;
    GroundUnit* unit = Place(record);
    EXPECT_FALSE(unit->turretStarted[4]);
    EXPECT_TRUE(unit->turretDestroyed[4]);
    EXPECT_FLOAT_EQ(unit->turretDestroyThreshold[6], 15.0f) << "the count is of the turrets found, here two";
}

TEST_F(GroundUnitDamageTest, SmokeRisesOnlyBelowTheLowestHealthAndFromEmittersPastTheirThresholds)
{
    auto record = Armoured();
    record.impactExplosionOn = 0;
    record.healthMin = record.healthMax = 30.0f;
    record.damageEmitterOn[0] = record.damageEmitterOn[1] = 1;
    record.damageEmitterID[0] = record.damageEmitterID[1] = 1000;
    record.damageEmitterRate = 100.0f; // one a frame
    GroundUnit* unit = Place(record);
    EXPECT_FLOAT_EQ(unit->smokeThreshold[0], 20.0f);
    EXPECT_FLOAT_EQ(unit->smokeThreshold[1], 10.0f);
    EXPECT_FLOAT_EQ(unit->smokeThreshold[2], -1.0f);
    (void)unit->DamageGroundUnit(10.0, 400.0, 400.0); // health 20: exactly the first threshold
    world.Step(10);
    EXPECT_EQ(Particles(), 0u) << "strictly below a threshold";
    (void)unit->DamageGroundUnit(5.0, 400.0, 400.0); // 15: the first emitter
    world.Step(10);
    EXPECT_NEAR(Particles(), 10u, 1u);
}

} // namespace
