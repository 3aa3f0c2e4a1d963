// Bombs bursting at the carrier: the player's are stopped by its deck and spare the rest of the cell, the enemy's
// damage it at the point its circles give, and neither touches it during a take-off or landing run.
#include "CarrierTestWorld.h"

#include "game/CollisionDetection.h"
#include "game/CombatFamilies.h"
#include "game/PlayerFamilies.h"

#include "effects/Collisions.h"

#include <gtest/gtest.h>

namespace {

// Counted by the fake ground family's bomb entry, which captures nothing, so the count lives here;
// SetUp and each case reset it.
uint32_t groundHits = 0;

class CarrierBombTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Sprite 5000 (4 by 4) is the image of projectile record 1000, a bomb; the weapons load
        // before the carrier world that uses them.
        world.weapons.AddSprite(5000, 4, 4);
        auto projectile = weaponstest::DefaultRecord<ProjectilePropertiesResource>();
        projectile.imageID = 5000;
        projectile.kind = ProjectilePropertiesResource::kBomb;
        ASSERT_TRUE(weaponstest::AddRecord(world.weapons.projectiles, 1000, projectile));
        world.weapons.Load();
        world.Load(carriertest::CarrierTestWorld::BasicRecord());
        world.Start(1000, 0.0, 0.0, 0.0);
        // Families are cleared before registering, so no family from an earlier test answers here.
        CombatFamilies::Clear();
        RegisterPickupContacts();
        CombatFamily ground;
        // The fake marks the bomb as having struck and returns false, so the walk goes on past a
        // ground unit.
        ground.bombEntry = [](uint16_t, Projectile& bomb, double) {
            ++groundHits;
            bomb.struckUnit = true;
            return false;
        };
        ASSERT_TRUE(CombatFamilies::Register(Collisions::kGroundUnit, ground));
        groundHits = 0;
    }
    // Clearing here keeps the fake ground family from reaching later tests.
    void TearDown() override { CombatFamilies::Clear(); }

    // A bomb of that owner bursting at (x, y) this step, with its cell's entries in the order given.
    Projectile* Burst(ProjectileOwner owner, double x, double y, std::initializer_list<uint16_t> entries)
    {
        Projectile* bomb = nullptr;
        EXPECT_TRUE(world.weapons.list.StartProjectile(0, x, y, 0.0, 32.0, 20.0, 0.0, 0.0, &bomb, owner, false, 1.0));
        // The started projectile is overwritten: zero velocity makes the blast strike at the
        // bomb's own position, and kLanded marks it as bursting this step.
        bomb->x = x;
        bomb->y = y;
        bomb->velocityX = bomb->velocityY = 0.0;
        bomb->state = Projectile::kLanded;
        bomb->blastRadius = 10.0;
        bomb->damage = 20.0;
        // The bomb's cell comes from the same field the entries go into, so the pass looks in the
        // cell that holds them.
        bomb->cellX = Collisions::collisions->ColumnOf(x);
        bomb->cellY = Collisions::collisions->RowOf(y);
        // The field is emptied for each burst, so no entry from an earlier case stays in the cell.
        Collisions::collisions->ClearCollisionField();
        for (const uint16_t flag : entries)
            Collisions::collisions->AddLargeUnit(x, y, flag == Collisions::kCarrier ? 100.0 : 5.0, 0, flag);
        return bomb;
    }

    carriertest::CarrierTestWorld world;
};

TEST_F(CarrierBombTest, ThePlayersBombStopsAtTheDeckAndTheEnemysDamagesTheCarrier)
{
    struct Case {
        const char* name;
        ProjectileOwner owner;
        std::initializer_list<uint16_t> entries;
        uint32_t groundHits;
        float shieldLost;
    };
    // Player, carrier first: the deck stops the walk before the ground unit, so there are no hits.
    // Ground first: one hit, then the deck stops the walk. The enemy's bomb reaches only the
    // carrier, and at its centre with no motion it takes the full 20.
    const Case cases[] = {
        {"player, carrier first: nothing after it", ProjectileOwner::Player,
         {Collisions::kCarrier, Collisions::kGroundUnit}, 0, 0.0f},
        {"player, ground unit first", ProjectileOwner::Player, {Collisions::kGroundUnit, Collisions::kCarrier}, 1,
         0.0f},
        {"enemy bomb at the centre, standing still: the full damage", ProjectileOwner::EnemyFlier,
         {Collisions::kGroundUnit, Collisions::kCarrier}, 0, 20.0f},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        groundHits = 0;
        // Cases share one carrier, so the shield is read before each case and only the loss in
        // that case is compared.
        const float shield = world.carrier->shield;
        Projectile* bomb = Burst(test.owner, 0.0, 0.0, test.entries);
        CollisionDetectionShipProjectiles();
        EXPECT_EQ(groundHits, test.groundHits);
        EXPECT_FLOAT_EQ(shield - world.carrier->shield, test.shieldLost);
        EXPECT_EQ(bomb->struckUnit, test.groundHits > 0 || test.shieldLost > 0.0f);
        EXPECT_FALSE(bomb->active);
    }
}

TEST_F(CarrierBombTest, NoBombTouchesTheCarrierDuringARunOrBeyondItsCircles)
{
    const float shield = world.carrier->shield;
    // A take-off roll counts as a run, so even a bomb at the carrier's centre does no damage.
    world.carrier->runState = Carrier::kTakeoffRoll;
    (void)Burst(ProjectileOwner::EnemyFlier, 0.0, 0.0, {Collisions::kCarrier});
    CollisionDetectionShipProjectiles();
    EXPECT_EQ(world.carrier->shield, shield);

    world.carrier->runState = Carrier::kNoRun;
    (void)Burst(ProjectileOwner::EnemyFlier, 0.0, -80.0, {Collisions::kCarrier});
    CollisionDetectionShipProjectiles();
    EXPECT_EQ(world.carrier->shield, shield) << "outside the collision circles (r 40 at 0 and r 30 at 60)";
}

} // namespace
