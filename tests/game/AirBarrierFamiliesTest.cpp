// The air barriers' shot row: the pre-tests, the impact rule on the struck part, a part that takes no damage still
// showing its impact, the shot ended, and the kill credit for the player's own shots only.
#include "game/AirBarrierFamilies.h"
#include "game/CombatFamilies.h"
#include "game/DamageRules.h"

#include "effects/Collisions.h"
#include "foundation/MResource.h"
#include "foundation/Trigonometry.h"
#include "ground/AirBarrierList.h"
#include "ground/AirBarrierManager.h"
#include "shell/GameControl.h"
#include "weapons/MissileTargeting.h"
#include "weapons/Projectile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

// The suite setup runs once and prepares the shared managers, list and game state. SetUp rebuilds
// one barrier before each test, so the tests can change its fields freely.
class AirBarrierFamiliesTest : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Registration comes last, after the managers and the list it works with are initialized.
        ASSERT_TRUE(Trigonometry::Initialize());
        (void)airBarrierManager.Initialize();
        ASSERT_TRUE(airBarrierList.InitializeAirBarriers());
        ASSERT_TRUE(gameControl.Initialize());
        RegisterAirBarrierFamilies();
    }

    // A barrier without images (a wall of no length) with one circle of radius 20 at the anchor.
    void SetUp() override
    {
        // Clearing the list and every resource lets ID 1000 be added afresh in each test.
        airBarrierList.RemoveAllAirBarriers();
        (void)airBarrierManager.DeleteResources(0, 0xFFFFFFFF);
        AirBarrierPropertiesResource record {};
        (void)recordLayout<AirBarrierPropertiesResource>.SetDefaults(
            {reinterpret_cast<uint8_t*>(&record), sizeof(record)});
        // The header is written after the defaults, so the record carries this type and version.
        record.header = ResourceVersionHeader::Make(AirBarrierPropertiesResource::kType,
            ResourceVersionHeader::kFirstVersion);
        record.circleCount = 1;
        record.circleOn[0] = 1;
        record.circleRadius[0] = 20.0f;
        record.circlesVulnerable = 1;
        record.rotates = 0;
        record.healthMin = record.healthMax = 10.0f;
        auto resource = std::make_unique<MResource>();
        ASSERT_TRUE(resource->CreateResource(AirBarrierPropertiesResource::kType, 1000, "barrier", sizeof(record),
            reinterpret_cast<const uint8_t*>(&record)));
        // The pointer is released only after the add succeeds; a failed add returns through the
        // ASSERT and the unique_ptr frees it.
        ASSERT_TRUE(airBarrierManager.AddResource(resource.get()));
        (void)resource.release();
        // Records are processed before StartAirBarrier looks up index 0, which starts at (1000,
        // 1000) with heading 0.
        airBarrierManager.ProcessRecords();
        ASSERT_TRUE(airBarrierList.StartAirBarrier(0, 1000.0, 1000.0, 0.0, &barrier));
        // Kill points depend on the level: at level 2 the expected score is 100 + 2 * 10 = 120.
        gameControl.score = 0;
        gameControl.currentLevel = 2;
    }

    // A shot at (x, y) moving along +y at 300 with damage 8 and charge factor 1, owned by the
    // player unless stated.
    static Projectile Shot(double x, double y, ProjectileOwner owner = ProjectileOwner::Player)
    {
        Projectile shot;
        shot.active = true;
        shot.state = 1;
        shot.x = x;
        shot.y = y;
        shot.velocityX = 0.0;
        shot.velocityY = 300.0;
        shot.damage = 8.0;
        shot.chargeFactor = 1.0;
        shot.owner = owner;
        return shot;
    }

    [[nodiscard]] uint16_t Slot() const { return barrier->slotIndex; }

    AirBarrier* barrier = nullptr;
};

TEST_F(AirBarrierFamiliesTest, TheShotAndShipRowsAreRegisteredUnderTheBarrierFlag)
{
    const CombatFamily* family = CombatFamilies::Find(Collisions::kAirBarrier);
    ASSERT_NE(family, nullptr);
    EXPECT_EQ(family->shotEntry, &AirBarrierShotEntry);
    EXPECT_EQ(family->shipEntry, &AirBarrierShipEntry);
}

TEST_F(AirBarrierFamiliesTest, AShotDamagesByHowCloseItsLineComesToTheStruckCircle)
{
    struct Case {
        double offsetX;
        double damage;
        bool ended;
    };
    // Damage scales by 1 - offset / radius: an offset of 12 on radius 20 gives 8 * 0.4 = 3.2. An
    // offset of 21 misses, and the shot stays active.
    const Case cases[] = {
        {0.0, 8.0, true},
        {12.0, 8.0 * (1.0 - 12.0 / 20.0), true},
        {21.0, 0.0, false}, // beyond the circle: the wall has no length
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.offsetX);
        // Health and mode are reset in each case because the previous case damaged the barrier.
        barrier->health = 10.0f;
        barrier->mode = AirBarrier::Normal;
        Projectile shot = Shot(1000.0 + test.offsetX, 1000.0);
        AirBarrierShotEntry(Slot(), shot);
        EXPECT_NEAR(10.0 - barrier->health, test.damage, 1e-4);
        EXPECT_EQ(!shot.active, test.ended);
    }
}

TEST_F(AirBarrierFamiliesTest, APartThatTakesNoDamageStillEndsTheShot)
{
    // With the circles immune, the hit is still detected, so the shot ends while health stays at
    // 10.
    barrier->properties.circlesVulnerable = 0;
    Projectile shot = Shot(1000.0, 1000.0);
    AirBarrierShotEntry(Slot(), shot);
    EXPECT_FLOAT_EQ(barrier->health, 10.0f);
    EXPECT_FALSE(shot.active);

    barrier->properties.collides = 0;
    Projectile through = Shot(1000.0, 1000.0);
    AirBarrierShotEntry(Slot(), through);
    EXPECT_TRUE(through.active) << "a barrier that is not solid lets it through";
}

TEST_F(AirBarrierFamiliesTest, OnlyThePlayersOwnKillEarnsItsPoints)
{
    barrier->health = 5.0f;
    // Health 5 is below the shot's damage of 8, so one hit destroys the barrier.
    Projectile fromCarrier = Shot(1000.0, 1000.0, ProjectileOwner::Carrier);
    AirBarrierShotEntry(Slot(), fromCarrier);
    EXPECT_EQ(barrier->mode, AirBarrier::Destroyed);
    EXPECT_EQ(gameControl.score, 0u);

    // The barrier is started again and the pointer refreshed, because the first one was destroyed.
    ASSERT_TRUE(airBarrierList.StartAirBarrier(0, 1000.0, 1000.0, 0.0, &barrier));
    barrier->health = 5.0f;
    Projectile fromPlayer = Shot(1000.0, 1000.0);
    AirBarrierShotEntry(Slot(), fromPlayer);
    EXPECT_EQ(barrier->mode, AirBarrier::Destroyed);
    EXPECT_EQ(gameControl.score, 100u + 2u * 10u) << "base points and the level's share";
}

// A homing missile finds the barrier at its pivot, whatever the anchor, and brackets it with the target radius.
TEST_F(AirBarrierFamiliesTest, AHomingMissileFindsTheBarrierAtItsPivotAndSizesItByItsTargetRadius)
{
    // The pivot and the anchor lie 400 apart along x, so the two cases show which point the search
    // aims at.
    barrier->isTargetable = true;
    barrier->pivotX = 1000.0f;
    barrier->pivotY = 1000.0f;
    barrier->anchorX = 1400.0;
    barrier->anchorY = 1000.0;
    barrier->boundingRadius = 300.0f;
    barrier->targetRadius = 24.0f;
    struct Case {
        const char* what;
        double missileX;
        bool found;
    };
    // The missile looks along +y with a narrow cone: only a point straight ahead of it is found.
    const Case cases[] = {
        {"straight below the pivot", 1000.0, true},
        {"straight below the anchor", 1400.0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The missile starts 200 below y = 1000. A range squared of 1e6 means a range of 1000, and
        // the 0.05 half-angle admits only nearly straight-ahead points. The pivot is found from x
        // = 1000, and it is off the cone from x = 1400.
        Projectile missile = Shot(c.missileX, 800.0);
        missile.kind = 2;
        missile.state = Projectile::kInFlight;
        missile.missileHeading = 0.0;
        missile.acquireHalfAngle = 0.05;
        missile.acquireRangeSquared = 1.0e6;
        MissileTargetCandidate best;
        ASSERT_EQ(MissileTargets::FindNearest(missile, &best), c.found);
        if (!c.found)
            continue;
        // The candidate tracks the anchor's position, yet it is tested and sized at the pivot with
        // the target radius of 24.
        EXPECT_EQ(best.x, &barrier->anchorX) << "it follows the anchor";
        EXPECT_DOUBLE_EQ(best.testX, 1000.0);
        EXPECT_DOUBLE_EQ(best.radius, 24.0);
    }
}

} // namespace
