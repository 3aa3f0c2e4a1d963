// The ground boss's damage rule in play: a kill by the player's own shot or bomb throws the plane back from where
// the hit landed, a bomb's from where it burst; an enemy's kill pushes nothing.
#include "game/GroundBossFamilies.h"

#include "CombatTestWorld.h"
#include "WeaponsTestWorld.h"

#include "bosses/GroundBossList.h"
#include "bosses/GroundBossManager.h"
#include "shell/GameControl.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace combattest;

namespace {

constexpr double kBossX = 2000.0;
constexpr double kBossY = 2000.0;

class GroundBossFamiliesTest : public testing::Test {
protected:
    // The store caches the stores it names when it is initialised: the world lives as long as the suite.
    static void SetUpTestSuite()
    {
        world = std::make_unique<CombatWorld>();
        (void)groundBossManager.Initialize();
        ASSERT_TRUE(groundBossList.InitializeGroundBosses());
    }
    static void TearDownTestSuite()
    {
        groundBossList.RemoveAllGroundBosses();
        world.reset();
    }
    void SetUp() override { StartBoss(); }
    // A boss of health 100 without a dying phase, one circle of radius 40, at (2000, 2000).
    void StartBoss()
    {
        groundBossList.RemoveAllGroundBosses();
        (void)groundBossManager.DeleteResources(0, 0xFFFFFFFF);
        auto record = weaponstest::DefaultRecord<GroundBossPropertiesResource>();
        record.circleCount = 1;
        record.circleOn[0] = 1;
        record.circleRadius[0] = 40.0f;
        record.healthMin = record.healthMax = 100.0f;
        record.launchInterval = 60.0f;
        ASSERT_TRUE(weaponstest::AddRecord(groundBossManager, 1000, record));
        groundBossManager.ProcessRecords();
        ASSERT_TRUE(groundBossList.StartGroundBoss(0, kBossX, kBossY, 0.0, 200.0, 0.0, &boss));
        ASSERT_NE(boss, nullptr);
        // Its first frame lets it take hits.
        groundBossList.UpdateGroundBosses(0.0, 0.0);
        ASSERT_TRUE(boss->IsLiveMode());
        ASSERT_FALSE(boss->hitBlocked);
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

} // namespace
