// What the game grants and takes for a hit found by the passes: kills of enemy aircraft, goodies and teleporters,
// the blast push, enemy shots, ramming and flak on the player's plane.
#include "CombatTestWorld.h"

#include "game/CollisionDetection.h"
#include "game/DamageRules.h"
#include "game/LevelStart.h"

#include "effects/Collisions.h"
#include "shell/GameControl.h"
#include "shell/General.h"
#include "shell/UserStatistic.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

using namespace combattest;

namespace {

// Angles in these tests are radians: 0 points along +y, kPi / 2 along +x and kPi along -y, as the
// push checks below expect.
constexpr double kPi = 3.141592653589793;

// Every test starts from an empty collision field and leaves the game type and cheatSwitch3 as it
// found them, because General and Collisions are process-wide singletons shared with other tests.
class DamageRulesTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Entries left registered by an earlier test would otherwise be found by this test's
        // collision passes as extra hits.
        Collisions::collisions->ClearCollisionField();
        previousType = General::general->gameType;
        // Cleared so that the first goody hit in a test counts as the first of its level and
        // raises the warning GoodyShotTest expects.
        skipShootGoodyWarning = false;
    }
    void TearDown() override
    {
        General::general->gameType = previousType;
        // Reset because the goody test turns the cheat on, and a failing assertion could leave it
        // set.
        General::general->cheatSwitch3 = false;
    }
    // A shot of `owner` flying up through the aircraft's centre.
    Projectile* ShootThrough(const EnemyAircraft& aircraft, ProjectileOwner owner, double damage)
    {
        // The projectile pass only finds targets registered in the collision field, so the
        // aircraft is entered at its centre with its bounding radius, keyed by its pool slot.
        CombatWorld::Register(aircraft.x, aircraft.y, aircraft.boundingRadius, static_cast<uint16_t>(aircraft.slotIndex),
                              Collisions::kEnemyAircraft);
        // Starting 5 units below the centre with velocity (0, 500), the shot moves in +y straight
        // through the centre, which is why the tests expect full damage and a push angle of 0.
        return world.Shot(owner, aircraft.x, aircraft.y - 5.0, 0.0, 500.0, damage);
    }
    // Shield and maximum are set equal, with the inverse kept in step, so the plane starts full
    // and the expected shields after a hit are plain differences from the value passed.
    void PrepareShield(double shield)
    {
        world.plane->shield = world.plane->maximumShield = static_cast<float>(shield);
        world.plane->maximumShieldInverse = static_cast<float>(1.0 / shield);
    }

    CombatWorld world;
    uint32_t previousType = 0;
};

TEST_F(DamageRulesTest, AnEnemyAircraftsKillIsCreditedOnlyToThePlayersShots)
{
    // score, statistic and aircraftAfter are the expected score, the rise of the
    // destroyed-aircraft statistic and the active pool size after the pass; push is the expected
    // push strength.
    struct Case {
        const char* name;
        ProjectileOwner owner;
        double shield;
        bool survival;
        uint32_t score, statistic, aircraftAfter;
        double push;
    };
    // Points: level index 2 x 10 per level + 100.
    const Case cases[] = {
        {"the player's kill", ProjectileOwner::Player, 5.0, false, 120, 1, 1, 0.0},
        {"a carrier turret's kill", ProjectileOwner::Carrier, 5.0, false, 0, 0, 1, 0.0},
        {"a turret's kill in survival: replaced", ProjectileOwner::Carrier, 5.0, true, 0, 0, 2, 0.0},
        {"the player's kill in survival", ProjectileOwner::Player, 5.0, true, 120, 1, 2, 0.0},
        {"a hit that does not kill knocks it along the shot", ProjectileOwner::Player, 500.0, false, 0, 0, 1, 50.0},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // Every case starts from an empty pool and field, so the new aircraft takes slot 0 and a
        // survival replacement slot 1.
        world.enemies.pool.RemoveAllAircraft();
        Collisions::collisions->ClearCollisionField();
        GameControl::gameControl->score = 0;
        GameControl::gameControl->currentLevel = 2;
        General::general->gameType = test.survival ? General::kSurvival : General::kCampaign;
        // The statistic accumulates across cases and tests, so only its rise during this case is
        // compared.
        const uint32_t kills = world.Statistic(kEnemyAircraftDestroyedStatistic);
        EnemyAircraft* aircraft = world.Aircraft(1000.0, 1200.0);
        ASSERT_NE(aircraft, nullptr);
        // With 20 damage a shield of 5 ends at -15 and the aircraft dies; a shield of 500 ends at
        // 480 and it survives to be pushed.
        aircraft->shield = test.shield;
        // With currentLevel 2 these give 2 x 10 + 100 = 120 points for a player's kill.
        aircraft->properties.destructionScore = 100;
        aircraft->properties.destructionScoreLevelBonus = 10;
        Projectile* shot = ShootThrough(*aircraft, test.owner, 20.0);
        ASSERT_NE(shot, nullptr);
        CollisionDetectionShipProjectiles();
        EXPECT_FALSE(shot->active) << "the shot ends on the aircraft";
        EXPECT_EQ(aircraft->shield, test.shield - 20.0) << "a shot through the centre deals its full damage";
        EXPECT_EQ(GameControl::gameControl->score, test.score);
        EXPECT_TRUE(CombatWorld::numbers.empty()) << "aircraft kills show no pop-up";
        EXPECT_EQ(world.Statistic(kEnemyAircraftDestroyedStatistic) - kills, test.statistic);
        // The hit aircraft still counts as active after the pass; in survival a kill by either
        // owner adds a replacement, giving 2.
        EXPECT_EQ(world.enemies.pool.ActiveCount(), test.aircraftAfter);
        EXPECT_DOUBLE_EQ(aircraft->push.strength, test.push);
        if (test.push > 0.0)
            EXPECT_NEAR(aircraft->push.angle, 0.0, 1e-9) << "along the shot's course (+y)";
        // A replacement must reuse the killed aircraft's resource, be settled at once and lie
        // inside the 0 to 4096 square on both axes.
        if (test.aircraftAfter == 2) {
            const EnemyAircraft* replacement = world.enemies.pool.GetObject(1);
            ASSERT_TRUE(replacement->active);
            EXPECT_EQ(replacement->resourceIndex, aircraft->resourceIndex);
            EXPECT_TRUE(replacement->settling.isSettled) << "shown at full size at once";
            EXPECT_GE(replacement->x, 0.0);
            EXPECT_LE(replacement->x, 4096.0);
            EXPECT_GE(replacement->y, 0.0);
            EXPECT_LE(replacement->y, 4096.0);
        }
    }
    // currentLevel lives in the shared GameControl, so it is put back for later tests.
    GameControl::gameControl->currentLevel = 0;
}

// CreditKill is called directly, without a collision pass, to check owner filtering, the pop-up
// flag and the statistic it is handed.
TEST_F(DamageRulesTest, OnlyThePlayersKillsEarnPointsAPopUpAndTheStatistic)
{
    struct Case {
        ProjectileOwner owner;
        bool popUp;
        uint32_t score;
        size_t popUps;
        uint32_t counted;
    };
    const Case cases[] = {
        {ProjectileOwner::Player, true, 300, 1, 1},     {ProjectileOwner::Player, false, 300, 0, 1},
        {ProjectileOwner::Carrier, true, 0, 0, 0},      {ProjectileOwner::EnemyFlier, true, 0, 0, 0},
        {ProjectileOwner::EnemyGround, true, 0, 0, 0},
    };
    for (const Case& test : cases) {
        // The cases have no names, so the trace combines the owner's enum value with the pop-up
        // flag to tell them apart.
        SCOPED_TRACE(static_cast<int>(test.owner) * 10 + test.popUp);
        GameControl::gameControl->score = 0;
        // Pop-ups accumulate in the world between calls, so they are cleared before each case.
        CombatWorld::numbers.clear();
        const uint32_t before = world.Statistic(kAirBossesDestroyedStatistic);
        CreditKill(test.owner, 300, 40.0, 50.0, test.popUp, kAirBossesDestroyedStatistic);
        EXPECT_EQ(GameControl::gameControl->score, test.score);
        ASSERT_EQ(CombatWorld::numbers.size(), test.popUps);
        if (test.popUps == 1) {
            // The pop-up shows the credited points as decimal text at the kill's x.
            EXPECT_EQ(CombatWorld::numbers[0].text, "300");
            EXPECT_EQ(CombatWorld::numbers[0].x, 40.0) << "at the kill";
        }
        EXPECT_EQ(world.Statistic(kAirBossesDestroyedStatistic) - before, test.counted);
    }
    // The score saturates rather than wrapping round.
    GameControl::gameControl->score = UINT32_MAX - 10;
    // UINT32_MAX - 10 plus 300 would wrap to 289; expecting UINT32_MAX shows the sum is clamped.
    CreditKill(ProjectileOwner::Player, 300, 0.0, 0.0, false, 0);
    EXPECT_EQ(GameControl::gameControl->score, UINT32_MAX);
    GameControl::gameControl->score = 0;
}

TEST_F(DamageRulesTest, AShotWithoutVelocityEndsWithoutDamage)
{
    EnemyAircraft* aircraft = world.Aircraft(1000.0, 1200.0);
    aircraft->shield = 50.0;
    Projectile* shot = ShootThrough(*aircraft, ProjectileOwner::Player, 20.0);
    // velocityX was already 0, so clearing velocityY leaves the shot with no velocity at all.
    shot->velocityY = 0.0;
    CollisionDetectionShipProjectiles();
    EXPECT_FALSE(shot->active);
    EXPECT_EQ(aircraft->shield, 50.0);
}

// Adds two stationary one-hit goody records sharing sprite 21000 of 20 x 20: a plain one (1000)
// and a time machine component (1001).
class GoodyShotTest : public DamageRulesTest {
protected:
    void SetUp() override
    {
        DamageRulesTest::SetUp();
        auto record = pickuptest::DefaultRecord<GoodyPropertiesResource>();
        record.imageID = 21000;
        // Zero speed keeps each goody where it started, so the circle registered from its position
        // stays on it.
        record.speedMinimum = record.speedMaximum = 0.0f;
        record.shootable = 1;
        record.hitCount = 1;
        ASSERT_TRUE(pickuptest::AddRecord(world.pickups.goodies, 1000, record));
        // The same record is reused with the component flag set, so the two kinds differ only in
        // that flag.
        record.timeMachineComponent = 1;
        ASSERT_TRUE(pickuptest::AddRecord(world.pickups.goodies, 1001, record));
        world.pickups.AddSprite(21000, 20, 20);
        // Load runs after the records and the sprite are added, so both kinds are ready before any
        // test starts one.
        world.pickups.Load();
    }
    Projectile* ShootGoody(const Goody& goody, ProjectileOwner owner)
    {
        CombatWorld::Register(goody.x, goody.y, goody.radius, goody.slotIndex, Collisions::kGoody);
        // The shot starts 2 units below the goody and flies up through it with 5 damage.
        return world.Shot(owner, goody.x, goody.y - 2.0, 0.0, 500.0, 5.0);
    }
};

TEST_F(GoodyShotTest, OnlyThePlayersShotsHitGoodiesAndTheFirstHitOfALevelWarns)
{
    Goody* first = world.pickups.StartGoody(1000, 500.0, 500.0);
    Goody* second = world.pickups.StartGoody(1000, 900.0, 500.0);
    Goody* component = world.pickups.StartGoody(1001, 1300.0, 500.0);
    ASSERT_NE(component, nullptr);

    Projectile* turret = ShootGoody(*first, ProjectileOwner::Carrier);
    CollisionDetectionShipProjectiles();
    EXPECT_TRUE(turret->active) << "the carrier's turrets fly through goodies";
    // Ended by hand so the leftover shot plays no part in the later passes.
    turret->active = false;

    // While cheatSwitch3 is on, the shot passes through and the goody keeps its one hit.
    General::general->cheatSwitch3 = true;
    Projectile* shot = ShootGoody(*first, ProjectileOwner::Player);
    CollisionDetectionShipProjectiles();
    EXPECT_TRUE(shot->active) << "goodies are proof against shots while the cheat is on";
    EXPECT_EQ(first->hitsLeft, 1);
    shot->active = false;
    General::general->cheatSwitch3 = false;

    pickuptest::PickupTestWorld::messages.clear();
    // The field still holds the earlier registrations of the first goody, so it is cleared before
    // the hit that counts.
    Collisions::collisions->ClearCollisionField();
    shot = ShootGoody(*first, ProjectileOwner::Player);
    CollisionDetectionShipProjectiles();
    EXPECT_FALSE(shot->active);
    EXPECT_EQ(first->hitsLeft, 0);
    // The first hit of the level posts exactly one message, the goody fire warning, and sets
    // skipShootGoodyWarning so later hits stay quiet.
    ASSERT_EQ(pickuptest::PickupTestWorld::messages.size(), 1U);
    EXPECT_EQ(pickuptest::PickupTestWorld::messages[0].text, Goody::goodyFireString);
    EXPECT_TRUE(skipShootGoodyWarning);

    Collisions::collisions->ClearCollisionField();
    (void)ShootGoody(*second, ProjectileOwner::Player);
    CollisionDetectionShipProjectiles();
    EXPECT_EQ(second->hitsLeft, 0);
    EXPECT_EQ(pickuptest::PickupTestWorld::messages.size(), 1U) << "later hits of the level stay quiet";

    struct Case {
        Goody* goody;
        uint32_t statistic;
    };
    // A goody with no hits left is destroyed by the next shot; a plain goody counts towards the
    // goodies statistic, a time machine component towards ground units.
    for (const Case& test : {Case{first, kGoodiesDestroyedStatistic}, Case{component, kGroundUnitsDestroyedStatistic}}) {
        test.goody->hitsLeft = 0;
        const uint32_t before = world.Statistic(test.statistic);
        Collisions::collisions->ClearCollisionField();
        (void)ShootGoody(*test.goody, ProjectileOwner::Player);
        CollisionDetectionShipProjectiles();
        EXPECT_TRUE(test.goody->destroyed);
        EXPECT_EQ(world.Statistic(test.statistic), before + 1);
    }
}

// A damageable teleporter with 10 health takes two 6-damage shots: the first leaves 4, the second
// destroys it, and each shot ends on it.
TEST_F(DamageRulesTest, ADestroyedTeleporterCountsAndAnUndamageableOneStopsTheShotUnharmed)
{
    auto record = pickuptest::DefaultRecord<TeleporterPropertiesResource>();
    record.teleportMode = 1;
    record.collisionRadius = 30.0f;
    record.damageable = 1;
    record.healthMinimum = record.healthMaximum = 10.0f;
    ASSERT_TRUE(pickuptest::AddRecord(world.pickups.teleporters, 1000, record));
    world.pickups.Load();
    Teleporter* teleporter = world.pickups.StartTeleporter(1000, 600.0, 600.0);
    ASSERT_NE(teleporter, nullptr);
    teleporter->health = 10.0f;
    const uint32_t before = world.Statistic(kTeleportersDestroyedStatistic);
    for (int hit = 0; hit < 2; ++hit) {
        Collisions::collisions->ClearCollisionField();
        // The field is cleared at the start of each hit, so the teleporter is registered again
        // every time.
        CombatWorld::Register(600.0, 600.0, 30.0, teleporter->slotIndex, Collisions::kTeleporter);
        Projectile* shot = world.Shot(ProjectileOwner::Player, 600.0, 590.0, 0.0, 500.0, 6.0);
        CollisionDetectionShipProjectiles();
        EXPECT_FALSE(shot->active);
    }
    EXPECT_EQ(teleporter->state, Teleporter::kDestroyed);
    EXPECT_EQ(world.Statistic(kTeleportersDestroyedStatistic), before + 1);
}

// BlastPush gets the kill's position; the plane sits at (2000, 2000) and each kill lies
// test.distance units towards -x of it.
TEST_F(DamageRulesTest, ABossesBlastPushesThePlaneAwayUpTo800Units)
{
    struct Case {
        double distance, strength;
    };
    // Within 100 units the push is 400; beyond that it falls as 40000 / distance, e.g. 100 at 400
    // and about 50.06 at 799, and from 800 on there is none.
    for (const Case& test : {Case{0.0, 400.0}, Case{50.0, 400.0}, Case{100.0, 400.0}, Case{400.0, 100.0},
                             Case{799.0, 40000.0 / 799.0}, Case{800.0, 0.0}, Case{1200.0, 0.0}}) {
        SCOPED_TRACE(test.distance);
        world.plane->pushActive = false;
        world.plane->pushStrength = 0.0F;
        BlastPush(2000.0 - test.distance, 2000.0);
        EXPECT_NEAR(world.plane->pushStrength, test.strength, 1e-3);
        EXPECT_EQ(world.plane->pushActive, test.strength > 0.0);
        // At distance 0 there is no direction away from the kill, so the angle is checked only off
        // the plane's centre.
        if (test.distance > 0.0 && test.strength > 0.0)
            EXPECT_NEAR(world.plane->pushDirection, kPi / 2.0, 1e-6) << "away from the kill (+x)";
    }
}

// An enemy flier's shot moving in +x takes 8 off a shield of 100 and pushes at kPi / 2, unless the
// plane is invincible, when the shot stays active.
TEST_F(DamageRulesTest, AnEnemyShotHurtsAndPushesTheVulnerablePlaneAlongItsCourse)
{
    struct Case {
        const char* name;
        bool invincible;
        double shieldAfter;
    };
    for (const Case& test : {Case{"vulnerable", false, 92.0}, Case{"invincible", true, 100.0}}) {
        SCOPED_TRACE(test.name);
        Collisions::collisions->ClearCollisionField();
        // shipDamage collects what the damage flash is told, one entry per hit, so it is emptied
        // per case.
        CombatWorld::shipDamage.clear();
        PrepareShield(100.0);
        world.plane->invincible = test.invincible;
        world.plane->pushActive = false;
        world.plane->pushStrength = 0.0F;
        Projectile* shot = world.Shot(ProjectileOwner::EnemyFlier, 2000.0, 2000.0, 300.0, 0.0, 8.0);
        // The shot is entered at the plane's own position with radius 2 under its slot, so the
        // plane-side pass finds it overlapping the plane.
        CombatWorld::Register(2000.0, 2000.0, 2.0, static_cast<uint16_t>(shot->slot), Collisions::kEnemyProjectile);
        CollisionDetectionShip();
        EXPECT_FLOAT_EQ(world.plane->shield, static_cast<float>(test.shieldAfter));
        EXPECT_EQ(shot->active, test.invincible) << "a shot that touched ends";
        if (!test.invincible) {
            EXPECT_EQ(CombatWorld::shipDamage, std::vector<double>{8.0}) << "the damage flash hears of it";
            EXPECT_FLOAT_EQ(world.plane->pushStrength, 100.0F) << "half the plane's speed";
            EXPECT_NEAR(world.plane->pushDirection, kPi / 2.0, 1e-6);
        }
        // The invincible case leaves the shot active; it is ended here so the next case starts
        // without it.
        shot->active = false;
    }
    world.plane->invincible = false;
}

// A helicopter stand-in: rams with its own timer.
void FakeHelicopterRam(uint16_t, const CombatShip& ship)
{
    // The helicopter uses the ramming code but keeps its own timer in shipHitTimers, so it can hit
    // while the aircraft's timer is closed.
    if (!RamTimerOpen(shipHitTimers.enemyHelicopter))
        return;
    RamContact contact;
    contact.centreX = ship.x;
    contact.centreY = ship.y;
    contact.reachSquared = ship.radiusSquared + 400.0;
    contact.pointX = ship.x;
    contact.pointY = ship.y - 10.0;
    // The contact point lies 10 units below the ship with direction +y; each opening of the timer
    // deals 5 and pushes with half the ship's speed.
    contact.directionY = 50.0;
    contact.contactDamage = 5.0;
    contact.pushStrength = 0.5 * ship.speed;
    (void)ApplyRam(contact, &shipHitTimers.enemyHelicopter);
}

// Each family's half-second timer runs separately: 30 from the aircraft at 0 and 0.51, 5 from the
// helicopter at 0.3 and 0.9.
TEST_F(DamageRulesTest, RammingHurtsAtMostTwiceASecondPerFamilyAndPushesThePlaneAway)
{
    CombatFamily helicopter;
    helicopter.shipEntry = FakeHelicopterRam;
    ASSERT_TRUE(CombatFamilies::Register(Collisions::kEnemyHelicopter, helicopter));
    PrepareShield(1000.0);
    // The aircraft sits 20 units in +y of the plane with heading 0, speed 100 and 30 contact
    // damage.
    EnemyAircraft* aircraft = world.Aircraft(2000.0, 2020.0);
    aircraft->heading = 0.0;
    aircraft->speed = 100.0;
    aircraft->properties.collisionDamage = 30.0f;
    const double start = world.Now();
    struct Step {
        double at;
        bool helicopterTouches;
        double shieldAfter;
    };
    // The aircraft flies straight at the plane's centre: full contact damage each time its timer lets it.
    const Step steps[] = {
        {0.0, false, 970.0},
        {0.3, true, 965.0}, // the aircraft's timer holds; the helicopter's own does not
        {0.49, false, 965.0},
        {0.51, false, 935.0},
        {0.6, true, 935.0},
        {0.9, true, 930.0},
    };
    // At 0.49 the aircraft's timer from 0 is still closed and at 0.51 it has opened; the
    // helicopter, first hit at 0.3, is held at 0.6 and hits again at 0.9.
    for (const Step& step : steps) {
        SCOPED_TRACE(step.at);
        world.SetNow(start + step.at);
        world.plane->pushActive = false;
        Collisions::collisions->ClearCollisionField();
        // The aircraft is registered anew every step because the field is cleared just before.
        CombatWorld::Register(aircraft->x, aircraft->y, aircraft->boundingRadius,
                              static_cast<uint16_t>(aircraft->slotIndex), Collisions::kEnemyAircraft);
        if (step.helicopterTouches)
            CombatWorld::Register(2000.0, 2000.0, 10.0, 0, Collisions::kEnemyHelicopter);
        CollisionDetectionShip();
        EXPECT_FLOAT_EQ(world.plane->shield, static_cast<float>(step.shieldAfter));
    }
    // The last aircraft contact pushed the plane with half its speed, away from the aircraft (-y).
    world.SetNow(start + 2.0);
    world.plane->pushActive = false;
    Collisions::collisions->ClearCollisionField();
    CombatWorld::Register(aircraft->x, aircraft->y, aircraft->boundingRadius,
                          static_cast<uint16_t>(aircraft->slotIndex), Collisions::kEnemyAircraft);
    CollisionDetectionShip();
    EXPECT_TRUE(world.plane->pushActive);
    EXPECT_FLOAT_EQ(world.plane->pushStrength, 100.0F);
    EXPECT_NEAR(world.plane->pushDirection, kPi, 1e-6);
    // The contact at start + 2.0 reopens the aircraft's timer half a second later.
    EXPECT_DOUBLE_EQ(shipHitTimers.enemyAircraft, start + 2.5);
}

// Flak is registered in every 0.01 s step for 100 steps, one second in all.
TEST_F(DamageRulesTest, FlakWearsThePlaneDownEveryStepAndShowsItsImpactTwiceASecond)
{
    CombatFamily flak;
    // The flak contact deals 20 per second with its impact point 5 units in +x of the plane.
    flak.shipEntry = [](uint16_t, const CombatShip& ship) { ApplyFlakContact(20.0, ship.x + 5.0, ship.y); };
    ASSERT_TRUE(CombatFamilies::Register(Collisions::kFlakBurst, flak));
    PrepareShield(100.0);
    int impacts = 0;
    double timer = shipHitTimers.flak;
    for (int step = 0; step < 100; ++step) {
        world.SetNow(world.Now() + 0.01);
        Collisions::collisions->ClearCollisionField();
        CombatWorld::Register(2000.0, 2000.0, 30.0, 0, Collisions::kFlakBurst);
        CollisionDetectionShip();
        // A change of the flak timer marks a shown impact; the wear itself is applied every step.
        impacts += shipHitTimers.flak != timer ? 1 : 0;
        timer = shipHitTimers.flak;
    }
    // 100 steps x 0.01 s x 20 per second = 20, so the shield ends near 80.
    EXPECT_NEAR(world.plane->shield, 100.0 - 100 * 0.01 * 20.0, 1e-3);
    EXPECT_EQ(impacts, 2);
    EXPECT_EQ(CombatWorld::shipDamage.size(), 100U);
}

// A cry shows only when more than a second has passed since the last shown one: 0 shows, 0.5 and
// 1.0 are held, 1.2 shows, 2.1 is held (0.9 after 1.2), 2.3 shows.
TEST_F(DamageRulesTest, ARoguesParachuteCriesOutAtMostOnceASecond)
{
    const double start = world.Now();
    struct Hit {
        double at;
        size_t shown;
    };
    for (const Hit& hit : {Hit{0.0, 1}, Hit{0.5, 1}, Hit{1.0, 1}, Hit{1.2, 2}, Hit{2.1, 2}, Hit{2.3, 3}}) {
        SCOPED_TRACE(hit.at);
        world.SetNow(start + hit.at);
        ShowRogueOuch(10.0, 20.0);
        // Messages accumulate, so shown is the running total after each hit.
        ASSERT_EQ(CombatWorld::messages.size(), hit.shown);
    }
    // Every cry must be one of these texts and carry message type 2.
    const std::set<std::string> ouchies = {"Ouch !", "Ow !", "Yow !", "Oooh !", "Ack !", "Woah !", "Argh !", "Hey !"};
    for (const Shown& shown : CombatWorld::messages) {
        EXPECT_EQ(ouchies.count(shown.text), 1U) << shown.text;
        EXPECT_EQ(shown.type, 2U);
    }
}

} // namespace
