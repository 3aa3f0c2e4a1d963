// The ground units' collision rows: a player's bursting bomb over a unit (pre-tests, impact rule, struck flag, kill
// credit) and the plane in a unit's flak burst (the impact shown at most twice a second).
#include "game/CombatFamilies.h"
#include "game/DamageRules.h"
#include "game/GroundFamilies.h"

#include "effects/Collisions.h"
#include "foundation/MResource.h"
#include "foundation/Trigonometry.h"
#include "foundation/VideoTimer.h"
#include "ground/GroundUnitList.h"
#include "ground/GroundUnitManager.h"
#include "shell/GameControl.h"
#include "weapons/Projectile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

// Each test gets one fresh ground unit of radius 20 and health 10 at (1000, 1000); a kill by the
// player is worth 100 base points plus 10 per level.
class GroundFamiliesTest : public testing::Test {
protected:
    // Runs once for the suite. The ground families are registered only after the unit list and
    // game control exist, so that CombatFamilies::Find can return their rows.
    static void SetUpTestSuite()
    {
        ASSERT_TRUE(Trigonometry::Initialize());
        (void)groundUnitManager.Initialize();
        ASSERT_TRUE(groundUnitList.InitializeGroundUnits());
        ASSERT_TRUE(gameControl.Initialize());
        RegisterGroundFamilies();
    }

    void SetUp() override
    {
        // Units and records are wiped before each test, so a unit destroyed in one test never
        // carries over into the next.
        groundUnitList.RemoveAllGroundUnits();
        (void)groundUnitManager.DeleteResources(0, 0xFFFFFFFF);
        GroundUnitPropertiesResource record {};
        (void)recordLayout<GroundUnitPropertiesResource>.SetDefaults(
            {reinterpret_cast<uint8_t*>(&record), sizeof(record)});
        // The header is set after SetDefaults has run, so the layout defaults cannot overwrite it.
        record.header = ResourceVersionHeader::Make(GroundUnitPropertiesResource::kType,
            ResourceVersionHeader::kFirstVersion);
        record.circleCount = 1;
        record.circleOn[0] = 1;
        record.circleRadius[0] = 20.0f;
        record.healthMin = record.healthMax = 10.0f;
        record.destructionScore = 100;
        record.destructionScorePerLevel = 10;
        auto resource = std::make_unique<MResource>();
        ASSERT_TRUE(resource->CreateResource(GroundUnitPropertiesResource::kType, 1000, "unit", sizeof(record),
            reinterpret_cast<const uint8_t*>(&record)));
        ASSERT_TRUE(groundUnitManager.AddResource(resource.get()));
        (void)resource.release();
        // Record 1000 is processed before StartGroundUnit is called on the next line.
        groundUnitManager.ProcessRecords();
        ASSERT_TRUE(groundUnitList.StartGroundUnit(0, 1000.0, 1000.0, 0.0, 0.0, 0.0, 0.0, &unit));
        gameControl.score = 0;
        // Level 2 makes a player kill worth 100 + 2 × 10 = 120 points.
        gameControl.currentLevel = 2;
    }

    static Projectile Bomb(double x, double y, ProjectileOwner owner = ProjectileOwner::Player)
    {
        Projectile bomb;
        bomb.x = x;
        bomb.y = y;
        // Only the y velocity is non-zero, so the bomb's line is vertical. Its distance from the
        // unit's centre is therefore just the x offset used in the damage cases.
        bomb.velocityX = 0.0;
        bomb.velocityY = 40.0;
        bomb.damage = 8.0;
        bomb.chargeFactor = 1.0;
        bomb.owner = owner;
        return bomb;
    }

    GroundUnit* unit = nullptr;
};

TEST_F(GroundFamiliesTest, TheRowsAreRegisteredUnderTheBodyAndFlakFlags)
{
    const CombatFamily* body = CombatFamilies::Find(Collisions::kGroundUnit);
    const CombatFamily* flak = CombatFamilies::Find(Collisions::kFlakBurst);
    ASSERT_NE(body, nullptr);
    ASSERT_NE(flak, nullptr);
    EXPECT_EQ(body->bombEntry, &GroundUnitBombEntry);
    EXPECT_EQ(flak->shipEntry, &FlakBurstShipEntry);
}

TEST_F(GroundFamiliesTest, ABombDamagesByHowCloseItsLineComesToTheUnitsCentre)
{
    // Blast radius 10 on a unit of radius 20: the reach is 20^2 + 10^2 = 500.
    struct Case {
        double offsetX;
        double damage; // health taken
    };
    const Case cases[] = {
        {0.0, 8.0},                                // through the centre: all of it
        {15.0, 8.0 * (1.0 - std::sqrt(225.0 / 500.0))}, // its line 15 from the centre
        {29.0, 0.0},                               // outside the circle test (20 + 10 < 29 + a little)
        {31.0, 0.0},                               // outside the square pre-test
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.offsetX);
        // Health and mode are reset for each case, so every offset is measured against a whole,
        // living unit.
        unit->health = 10.0f;
        unit->mode = GroundUnit::Normal;
        Projectile bomb = Bomb(1000.0 + test.offsetX, 1000.0);
        EXPECT_FALSE(GroundUnitBombEntry(static_cast<uint16_t>(unit->slotIndex), bomb, 10.0)) << "never stops";
        EXPECT_NEAR(10.0 - unit->health, test.damage, 1e-4);
        // The struck flag is set exactly when some health was taken.
        EXPECT_EQ(bomb.struckUnit, test.damage > 0.0);
    }
    // The largest hit takes 8 of the unit's 10 health, so no case kills it and no points are
    // earned.
    EXPECT_EQ(gameControl.score, 0u);
}

TEST_F(GroundFamiliesTest, OnlyThePlayersOwnKillEarnsItsPoints)
{
    Projectile fromCarrier = Bomb(1000.0, 1000.0, ProjectileOwner::Carrier);
    unit->health = 5.0f;
    (void)GroundUnitBombEntry(static_cast<uint16_t>(unit->slotIndex), fromCarrier, 10.0);
    EXPECT_EQ(unit->mode, GroundUnit::Destroyed);
    EXPECT_EQ(gameControl.score, 0u);

    // The wreck from the carrier's kill is replaced with a fresh unit in slot 0.
    ASSERT_TRUE(groundUnitList.StartGroundUnit(0, 1000.0, 1000.0, 0.0, 0.0, 0.0, 0.0, &unit));
    unit->health = 5.0f;
    Projectile fromPlayer = Bomb(1000.0, 1000.0);
    (void)GroundUnitBombEntry(static_cast<uint16_t>(unit->slotIndex), fromPlayer, 10.0);
    EXPECT_EQ(unit->mode, GroundUnit::Destroyed);
    EXPECT_EQ(gameControl.score, 100u + 2u * 10u) << "base points and the level's share";
    EXPECT_FALSE(GroundUnitBombEntry(static_cast<uint16_t>(unit->slotIndex), fromPlayer, 10.0)) << "a wreck is passed";
}

TEST_F(GroundFamiliesTest, FlakShowsItsImpactAtMostTwiceASecond)
{
    // The burst is set up by hand: centred 100 units right of the unit, radius 20 (squared 400),
    // dealing 4 damage.
    unit->strikeRegistered = true;
    unit->strikeX = 1100.0f;
    unit->strikeY = 1000.0f;
    unit->strikeRadius = 20.0f;
    unit->strikeRadiusSq = 400.0f;
    unit->strikeDamage = 4.0f;
    CombatShip ship;
    ship.radius = 10.0;
    ship.radiusSquared = 100.0;
    ship.x = 1120.0; // the squared distance 400 within 20^2 + 10^2
    ship.y = 1000.0;
    VideoTimer::videoTimer->gameTime = 50.0;
    // With the flak timer at 0, the first contact shows its impact and pushes the timer to now +
    // 0.5.
    shipHitTimers.flak = 0.0;
    FlakBurstShipEntry(static_cast<uint16_t>(unit->slotIndex), ship);
    EXPECT_DOUBLE_EQ(shipHitTimers.flak, 50.5);
    VideoTimer::videoTimer->gameTime = 50.3;
    // At 50.3 the timer (50.5) is still ahead of now, so the contact shows no new impact and
    // leaves the timer unchanged.
    FlakBurstShipEntry(static_cast<uint16_t>(unit->slotIndex), ship);
    EXPECT_DOUBLE_EQ(shipHitTimers.flak, 50.5) << "worn down without the impact";
    VideoTimer::videoTimer->gameTime = 50.6;
    // At 25 units from the burst's centre, 625 > 500 and the ship misses. The timer stays at 50.5
    // even though 50.6 is past it.
    ship.x = 1125.0; // inside the square of 20 + 10, but 625 beyond 20^2 + 10^2
    FlakBurstShipEntry(static_cast<uint16_t>(unit->slotIndex), ship);
    EXPECT_DOUBLE_EQ(shipHitTimers.flak, 50.5);
}

} // namespace
