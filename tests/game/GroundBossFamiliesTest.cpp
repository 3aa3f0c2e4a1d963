// The ground boss's damage rule in play: a kill by the player's own shot or bomb throws the plane back from where
// the hit landed, a bomb's from where it burst; an enemy's kill pushes nothing. A tentacle solid to the plane hurts
// and pushes it through the ship pass, with the ground and snake bosses' rows registered as the game registers them.
#include "game/CollisionDetection.h"
#include "game/DamageRules.h"
#include "game/GroundBossFamilies.h"
#include "game/PlayWeaponsField.h"
#include "game/SnakeBossFamilies.h"

#include "CombatTestWorld.h"
#include "WeaponsTestWorld.h"

#include "bosses/GroundBossList.h"
#include "bosses/GroundBossManager.h"
#include "effects/Collisions.h"
#include "shell/GameControl.h"
#include "weapons/TentacleManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace combattest;

namespace {

constexpr double kBossX = 2000.0;
constexpr double kBossY = 2000.0;
// Tentacle records: one solid to the plane, one it flies through (as every tentacle of the demo).
constexpr uint32_t kSolidTentacle = 1000;
constexpr uint32_t kSoftTentacle = 1001;

class GroundBossFamiliesTest : public testing::Test {
protected:
    // The store caches the stores it names when it is initialised: the world lives as long as the suite.
    static void SetUpTestSuite()
    {
        world = std::make_unique<CombatWorld>();
        for (const uint32_t id : {kSolidTentacle, kSoftTentacle}) {
            auto tentacle = weaponstest::DefaultRecord<TentaclePropertiesResource>();
            tentacle.segmentCount = 6;
            tentacle.health = 5.0f; // registered with the grid
            tentacle.collisionRadius = 6.0f;
            tentacle.solidToShip = id == kSolidTentacle ? 1 : 0;
            ASSERT_TRUE(weaponstest::AddRecord(*TentacleManager::tentacleManager, id, tentacle));
        }
        (void)groundBossManager.Initialize();
        ASSERT_TRUE(groundBossList.InitializeGroundBosses());
    }
    static void TearDownTestSuite()
    {
        groundBossList.RemoveAllGroundBosses();
        world.reset();
    }
    void SetUp() override { StartBoss(); }
    // A boss of health 100 without a dying phase, one circle of radius 40, at (2000, 2000); with a tentacle of that
    // record in slot 2.
    void StartBoss(uint32_t tentacleID = 0)
    {
        groundBossList.RemoveAllGroundBosses();
        (void)groundBossManager.DeleteResources(0, 0xFFFFFFFF);
        auto record = weaponstest::DefaultRecord<GroundBossPropertiesResource>();
        record.circleCount = 1;
        record.circleOn[0] = 1;
        record.circleRadius[0] = 40.0f;
        record.healthMin = record.healthMax = 100.0f;
        record.launchInterval = 60.0f;
        if (tentacleID != 0) {
            record.tentacleCount = 1;
            record.tentacleOn[2] = 1;
            record.tentacleID[2] = tentacleID;
        }
        ASSERT_TRUE(weaponstest::AddRecord(groundBossManager, 1000, record));
        groundBossManager.ProcessRecords();
        ASSERT_TRUE(groundBossList.StartGroundBoss(0, kBossX, kBossY, 0.0, 200.0, 0.0, &boss));
        ASSERT_NE(boss, nullptr);
        // Its first frame lets it take hits.
        groundBossList.UpdateGroundBosses(0.0, 0.0);
        ASSERT_TRUE(boss->IsLiveMode());
        ASSERT_EQ(boss->hitBlocked, tentacleID != 0) << "a live tentacle shields the hull";
        world->plane->pushActive = false;
        world->plane->pushStrength = 0.0F;
    }

    static inline std::unique_ptr<CombatWorld> world;
    GroundBoss* boss = nullptr;
};

TEST_F(GroundBossFamiliesTest, OnlyThePlayersKillPushesThePlaneFromWhereTheHitLanded)
{
    struct Case {
        const char* what;
        ProjectileOwner owner;
        bool pushed;
    };
    const Case cases[] = {
        {"the player's shot", ProjectileOwner::Player, true},
        {"an enemy's shot", ProjectileOwner::EnemyFlier, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StartBoss();
        // The hit lands 400 units left of the plane: the push is 400 x 100 / 400 = 100, toward +x.
        world->PlacePlane(kBossX + 400.0, kBossY + 10.0);
        DamageGroundBoss(boss, 1000.0, kBossX, kBossY + 10.0, c.owner);
        EXPECT_NE(boss->mode, GroundBoss::Active) << "killed";
        EXPECT_EQ(world->plane->pushActive, c.pushed);
        if (c.pushed) {
            EXPECT_NEAR(world->plane->pushStrength, 100.0, 1e-3);
            EXPECT_NEAR(world->plane->pushDirection, std::acos(0.0), 1e-6);
        }
    }
}

TEST_F(GroundBossFamiliesTest, ABombsKillPushesFromWhereTheBombBurst)
{
    // The bomb bursts 30 units above the hull's centre; the plane 400 units right of the bomb.
    const double bombX = kBossX;
    const double bombY = kBossY + 30.0;
    world->PlacePlane(bombX + 400.0, bombY);
    Projectile* bomb = world->BurstingBomb(ProjectileOwner::Player, bombX, bombY, 64.0, 5000.0);
    ASSERT_NE(bomb, nullptr);
    bomb->velocityY = -300.0; // falling along its course: the impact point on the hull differs from the burst
    (void)GroundBossBombEntry(static_cast<uint16_t>(boss->slotIndex), *bomb, 64.0);
    EXPECT_NE(boss->mode, GroundBoss::Active) << "killed";
    ASSERT_TRUE(world->plane->pushActive);
    EXPECT_NEAR(world->plane->pushStrength, 100.0, 1e-3) << "measured from the bomb, 400 units away";
    EXPECT_NEAR(world->plane->pushDirection, std::acos(0.0), 1e-6);
}

TEST_F(GroundBossFamiliesTest, ATentacleSolidToThePlaneHurtsAndPushesItTwiceASecondAtMost)
{
    struct Case {
        const char* what;
        uint32_t record;
        bool hurts;
    };
    const Case cases[] = {
        {"a solid tentacle", kSolidTentacle, true},
        {"a tentacle the plane passes", kSoftTentacle, false},
    };
    // The tentacles register with the level's collision grid, as in play.
    struct FieldInPlay {
        WeaponsField* const recording = WeaponsField::installed;
        FieldInPlay() { WeaponsField::installed = &playWeaponsField; }
        ~FieldInPlay() { WeaponsField::installed = recording; }
    } field;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StartBoss(c.record);
        CombatFamilies::Clear();
        // As the game joins them: the ground bosses' row first, the snakes' row handing on what is not a snake's.
        RegisterGroundBossFamilies();
        RegisterSnakeBossFamilies();
        shipHitTimers = ShipHitTimers {};
        CombatWorld::shipDamage.clear();
        const Tentacle& tentacle = boss->tentacles[2];
        const auto frame = [&] {
            world->SetNow(world->Now() + 0.01);
            Collisions::collisions->ClearCollisionField();
            groundBossList.UpdateGroundBosses(kBossX, kBossY + 100.0);
            world->PlacePlane(tentacle.tipX, tentacle.tipY);
            CollisionDetectionShip();
        };
        frame();
        ASSERT_TRUE(tentacle.active);
        ASSERT_EQ(tentacle.state, Tentacle::kActive);
        world->plane->velocityX = 0.0F;
        world->plane->velocityY = 200.0F;
        world->plane->pushActive = false;
        for (int step = 0; step < 60; ++step)
            frame();
        // The plane sits on the tip's circle: the whole contact damage, once now and once half a second later.
        ASSERT_EQ(CombatWorld::shipDamage.size(), c.hurts ? 2u : 0u);
        EXPECT_EQ(world->plane->pushActive, c.hurts);
        if (c.hurts) {
            EXPECT_NEAR(CombatWorld::shipDamage[0], 5.0, 1e-6);
            EXPECT_NEAR(world->plane->pushStrength, 2.0 * world->plane->speed, 1e-3);
        }
    }
}

} // namespace
