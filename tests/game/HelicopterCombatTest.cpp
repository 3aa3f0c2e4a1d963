// The enemy helicopters' collision rows: a shot's impact amount, the knock along its course, the kill with its
// survival replacement, and ramming the plane's ship with its timer; and the stage machine's start.
#include "HelicopterTestWorld.h"

#include "game/CombatFamilies.h"
#include "game/DamageRules.h"
#include "game/HelicopterFamilies.h"
#include "game/PlayConnections.h"
#include "game/PlayFamilies.h"
#include "game/PowerUnits.h"
#include "player/CarrierConnections.h"

#include "foundation/VideoTimer.h"
#include "interface/MapMarks.h"
#include "shell/General.h"
#include "shell/UserStatistic.h"
#include "weapons/MissileTargeting.h"
#include "weapons/Projectile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

using namespace enemiestest;

namespace {

// Builds one helicopter from a Gunship record at the origin, in a world whose player target sits
// at (3500, 3500). Each instance is made fresh per case, so no shield, push or pool state carries
// between cases. The game type is saved here and put back in the destructor because the survival
// test overwrites the global General object's value.
struct Combat {
    Combat()
    {
        world.base.targets.player.x = 3500.0;
        world.base.targets.player.y = 3500.0;
        auto record = Gunship();
        // Equal minimum and maximum fix the starting shield at 10. The expected shields below are
        // measured from 10: the miss case expects exactly 10.0.
        record.shieldMinimum = record.shieldMaximum = 10.0f;
        record.collisionDamage = 8.0f;
        world.AddHelicopter(1000, record);
        world.Load();
        // Started at (0, 0), so a shot's y is its distance from the helicopter's centre.
        helicopter = world.Start(0, 0.0, 0.0);
        // Held still so the helicopter stays at the origin; the ramming test sets its own speed.
        helicopter->speed = 0.0;
        // Only read when the global General object exists; otherwise 0 is kept and the destructor
        // restores nothing.
        savedGameType = General::general != nullptr ? General::general->gameType : 0;
    }
    ~Combat()
    {
        if (General::general != nullptr)
            General::general->gameType = savedGameType;
    }
    // A bullet at (x, y) flying along +x.
    static Projectile Shot(double x, double y, double damage)
    {
        // Only velocityX is set, so the shot's course is +x; the knock angle checked later follows
        // from that course.
        Projectile shot;
        shot.active = true;
        shot.kind = 1;
        shot.x = x;
        shot.y = y;
        shot.velocityX = 400.0;
        shot.damage = damage;
        return shot;
    }
    HelicopterTestWorld world;
    EnemyHelicopter* helicopter = nullptr;
    uint32_t savedGameType = 0;
};

// Shield 10, damage 4. A shot through the centre takes the full 4 (10 to 6). At y = 10 it takes
// half, 2 (10 to 8). At y = 21 it lies outside the 20-unit circle and nothing changes.
TEST(HelicopterCombatTest, AShotDealsTheImpactAmountAndKnocksTheHelicopterAlongItsCourse)
{
    struct Case {
        const char* what;
        double y;         // the shot's line, across the 20-unit circle at the centre
        double shieldAfter;
        bool ended;
    };
    const Case cases[] = {
        {"through the centre: all of it", 0.0, 6.0, true},
        {"half way out: half of it", 10.0, 8.0, true},
        {"outside the circle: untouched", 21.0, 10.0, false},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        Combat combat;
        // Starting at x = -1 puts the shot just behind the centre on its line of flight.
        Projectile shot = Combat::Shot(-1.0, test.y, 4.0);
        HelicopterShotEntry(static_cast<uint16_t>(combat.helicopter->slotIndex), shot);
        EXPECT_NEAR(combat.helicopter->shield, test.shieldAfter, 1e-9);
        // A hit deactivates the shot and a miss leaves it flying, so shot.active is always the
        // opposite of ended.
        EXPECT_EQ(shot.active, !test.ended);
        EXPECT_EQ(combat.helicopter->push.isPushed, test.ended) << "a hit that does not destroy knocks";
        if (test.ended) {
            // Both hits expect a strength of 40 although they deal 4 and 2, so the push strength
            // here does not follow the amount dealt.
            EXPECT_DOUBLE_EQ(combat.helicopter->push.strength, 40.0);
            EXPECT_NEAR(combat.helicopter->push.angle, 3.141592653589793 / 2.0, 1e-12) << "along +x";
        }
    }
}

// Damage 50 against a shield of 10 destroys the helicopter in both game types.
TEST(HelicopterCombatTest, InSurvivalAKillBringsAReplacementOfTheSameRecord)
{
    for (uint32_t gameType : {General::kCampaign, General::kSurvival}) {
        SCOPED_TRACE(gameType);
        Combat combat;
        ASSERT_NE(General::general, nullptr);
        General::general->gameType = gameType;
        Projectile shot = Combat::Shot(-1.0, 0.0, 50.0);
        // The shot is marked as the carrier's.
        shot.owner = ProjectileOwner::Carrier;
        HelicopterShotEntry(static_cast<uint16_t>(combat.helicopter->slotIndex), shot);
        // The killed helicopter leaves the Flying mode but still counts as active, so the campaign
        // count stays 1 and survival adds the replacement for 2.
        EXPECT_NE(combat.helicopter->mode, EnemyHelicopter::Flying);
        EXPECT_EQ(combat.world.pool.ActiveCount(), gameType == General::kSurvival ? 2 : 1);
        if (gameType == General::kSurvival) {
            // Only one helicopter was added, so the replacement takes whichever of slots 0 and 1
            // the first one does not hold.
            const EnemyHelicopter* replacement = combat.world.pool.GetObject(combat.helicopter->slotIndex == 0 ? 1 : 0);
            ASSERT_TRUE(replacement->active);
            EXPECT_EQ(replacement->resourceIndex, combat.helicopter->resourceIndex);
            EXPECT_TRUE(replacement->settling.isSettled) << "shown at full size at once, as replacement aircraft are";
        }
    }
}

// The helicopter is at the origin. The ship at (0, 10) with radius 16 touches it at a distance of
// 10; moved to x = 100 it is about 100.5 away and out of reach.
TEST(HelicopterCombatTest, RammingHurtsThePlaneOnceEachHalfSecond)
{
    Combat combat;
    combat.helicopter->speed = 50.0;
    CombatShip ship;
    ship.x = 0.0;
    ship.y = 10.0;
    ship.radius = 16.0;
    ship.radiusSquared = 256.0;
    ship.speed = 200.0;
    ship.vulnerable = true;
    const double now = VideoTimer::videoTimer->gameTime;
    // shipHitTimers is global state shared by all tests; 0 puts it in the past, so the next
    // contact counts.
    shipHitTimers.enemyHelicopter = 0.0;
    HelicopterShipEntry(static_cast<uint16_t>(combat.helicopter->slotIndex), ship);
    // A counted contact pushes the timer half a second past the current game time.
    EXPECT_NEAR(shipHitTimers.enemyHelicopter, now + 0.5, 1e-9) << "the contact counted";
    // A timer still in the future, 0.25 s ahead, makes the next contact leave it unchanged.
    shipHitTimers.enemyHelicopter = now + 0.25;
    HelicopterShipEntry(static_cast<uint16_t>(combat.helicopter->slotIndex), ship);
    EXPECT_NEAR(shipHitTimers.enemyHelicopter, now + 0.25, 1e-9) << "the timer holds it off";
    // Cleared again so that only the distance decides the third call.
    shipHitTimers.enemyHelicopter = 0.0;
    ship.x = 100.0;
    HelicopterShipEntry(static_cast<uint16_t>(combat.helicopter->slotIndex), ship);
    EXPECT_EQ(shipHitTimers.enemyHelicopter, 0.0) << "out of reach";
}

// Unregistering first makes the family found below come from this registration call and not from
// an earlier one.
TEST(HelicopterCombatTest, RegistrationConnectsTheRowsTheStartAndTheTurretTargets)
{
    Combat combat;
    CombatFamilies::Unregister(Collisions::kEnemyHelicopter);
    RegisterHelicopterFamilies();
    const CombatFamily* family = CombatFamilies::Find(Collisions::kEnemyHelicopter);
    ASSERT_NE(family, nullptr);
    EXPECT_EQ(family->shotEntry, &HelicopterShotEntry);
    EXPECT_EQ(family->shipEntry, &HelicopterShipEntry);
    ASSERT_NE(PlayConnections::enemies.startHelicopter, nullptr);
    // Starts a second helicopter at (100, 100), so two are active and both appear in the target
    // walk.
    EXPECT_TRUE(PlayConnections::enemies.startHelicopter(0, 100.0, 100.0, 1.0));
    EXPECT_EQ(combat.world.pool.ActiveCount(), 2);
    ASSERT_NE(CarrierConnections::visitTargets, nullptr);
    int seen = 0;
    // The visitor only counts the targets it is handed; the context pointer carries the counter.
    CarrierConnections::visitTargets(&seen, [](void* context, const bool*, const double*, const double*) {
        ++*static_cast<int*>(context);
    });
    EXPECT_EQ(seen, 2);
    // A record whose turret-exclusion word is set keeps the carrier's turrets off its helicopters.
    struct Case {
        uint8_t word[4];
        int seen;
    };
    // Any nonzero byte in the four-byte word excludes the helicopter, whether it is the first or
    // the last. This leaves 1 of the 2 seen, without depending on how the word's bytes are
    // ordered.
    for (const Case& c : {Case {{0, 0, 0, 0}, 2}, Case {{0, 0, 0, 1}, 1}, Case {{1, 0, 0, 0}, 1}}) {
        // Only the first helicopter's word changes; the one started at (100, 100) stays a target
        // in every case.
        memcpy(combat.helicopter->properties.spareFlag3, c.word, sizeof(c.word));
        seen = 0;
        CarrierConnections::visitTargets(&seen, [](void* context, const bool*, const double*, const double*) {
            ++*static_cast<int*>(context);
        });
        EXPECT_EQ(seen, c.seen);
    }
    EXPECT_TRUE(CarrierConnections::anyEnemyActive());
    // Removed again so later tests do not reach this world's helicopters through the global
    // tables.
    CombatFamilies::Unregister(Collisions::kEnemyHelicopter);
    PlayConnections::enemies.startHelicopter = nullptr;
}


// The radar, the time stop and the mega bomb and ball reach the helicopters through the registration.
TEST(HelicopterCombatTest, RegistrationShowsThemOnTheRadarAndHandsThemToTheSpecialPowers)
{
    Combat combat;
    // Clearing first leaves only the helicopter family in the power units table.
    PowerUnits::Clear();
    RegisterHelicopterFamilies();

    // Counts 1 for each helicopter icon or target and 100 for anything else, so a single
    // unexpected mark makes the totals far from 1.
    struct Radar : MapMarks {
        void Point(uint32_t frame, double, double) override { icons += frame == kHelicopterIcon ? 1 : 100; }
        void Candidate(uint32_t target, double, double, const char*) override
        {
            targets += target == kHelicopterTarget ? 1 : 100;
        }
        int icons = 0;
        int targets = 0;
    } radar;
    // One helicopter should give exactly one icon and one targeting candidate.
    PlayFamilies::Marks(PlayFamilyId::enemyHelicopters, radar);
    EXPECT_EQ(radar.icons, 1);
    EXPECT_EQ(radar.targets, 1);

    // The power units' freeze switch is expected to set the helicopters' shared frozen flag and to
    // clear it again.
    PowerUnits::SetFrozen(true);
    EXPECT_TRUE(EnemyHelicopter::enemyUnitsFrozen);
    PowerUnits::SetFrozen(false);
    EXPECT_FALSE(EnemyHelicopter::enemyUnitsFrozen);

    const SpecialUnitFamily* family = PowerUnits::Find(SpecialUnitKind::helicopter);
    ASSERT_NE(family, nullptr);
    std::vector<uint16_t> slots;
    // Collects every slot the family visits; only the fixture's helicopter should be there.
    family->forEach(&slots, [](void* context, uint16_t slot, const bool*, const double*, const double*) {
        static_cast<std::vector<uint16_t>*>(context)->push_back(slot);
    });
    ASSERT_EQ(slots.size(), 1u);
    EXPECT_EQ(family->statistic, UserStatistic::kHelicoptersDestroyedStatistic);
    // A strike of 1 stays below the shield of 10 and reports no kill; 1000 exceeds it and reports
    // one.
    EXPECT_FALSE(family->damage(slots[0], 1.0, combat.helicopter->x, combat.helicopter->y));
    EXPECT_TRUE(family->damage(slots[0], 1000.0, combat.helicopter->x, combat.helicopter->y))
        << "a strike beyond the shield destroys it";

    // These tables are process-wide, so they are emptied for the tests that follow.
    PowerUnits::Clear();
    MissileTargets::Clear();
    CombatFamilies::Unregister(Collisions::kEnemyHelicopter);
    PlayConnections::enemies.startHelicopter = nullptr;
}

} // namespace
