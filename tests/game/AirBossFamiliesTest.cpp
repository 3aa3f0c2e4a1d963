// The air bosses in play: the shot row with its impact rule, the kill's points for the player only, the kill's
// offspring started as the boss's next generation, the stage machine's start with the arrival and its count, and a
// homing missile's target flags once the boss has gone.
#include "game/AirBossFamilies.h"
#include "game/CombatFamilies.h"
#include "game/PlayConnections.h"

#include "bosses/BossList.h"
#include "bosses/BossManager.h"
#include "effects/Collisions.h"
#include "foundation/MResource.h"
#include "foundation/Trigonometry.h"
#include "shell/GameControl.h"
#include "weapons/Projectile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

class AirBossFamiliesTest : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        ASSERT_TRUE(Trigonometry::Initialize());
        (void)bossManager.Initialize();
        ASSERT_TRUE(bossList.InitializeBosses());
        ASSERT_TRUE(gameControl.Initialize());
        RegisterAirBossFamilies();
    }

    // A boss of one 20-unit circle and health 10 that splits twice into its own kind, 40 to each side.
    void SetUp() override
    {
        bossList.RemoveAllBosses();
        (void)bossManager.DeleteResources(0, 0xFFFFFFFF);
        BossPropertiesResource record {};
        (void)recordLayout<BossPropertiesResource>.SetDefaults({reinterpret_cast<uint8_t*>(&record), sizeof(record)});
        record.header = ResourceVersionHeader::Make(BossPropertiesResource::kType, ResourceVersionHeader::kFirstVersion);
        record.collisionCircleCount = 1;
        record.collisionCircleOn[0] = 1;
        record.collisionCircleRadius[0] = 20.0f;
        record.healthMin = record.healthMax = 10.0f;
        record.splitsOn = 1;
        record.maximumSplitGeneration = 1;
        for (uint32_t slot : {0u, 1u}) {
            record.bossSplitOn[slot] = 1;
            record.bossSplitID[slot] = 1000;
            record.bossSplitX[slot] = slot == 0 ? -40.0f : 40.0f;
        }
        auto resource = std::make_unique<MResource>();
        ASSERT_TRUE(resource->CreateResource(BossPropertiesResource::kType, 1000, "boss", sizeof(record),
            reinterpret_cast<const uint8_t*>(&record)));
        ASSERT_TRUE(bossManager.AddResource(resource.get()));
        (void)resource.release();
        bossManager.ProcessRecords();
        ASSERT_TRUE(bossList.StartBoss(0, 1000.0, 1000.0, 0.0, nullptr, &boss));
        gameControl.score = 0;
        gameControl.currentLevel = 2;
    }

    static Projectile Shot(double x, double y, ProjectileOwner owner = ProjectileOwner::Player)
    {
        Projectile shot;
        shot.active = true;
        shot.state = 1;
        shot.x = x;
        shot.y = y;
        shot.velocityY = 300.0;
        shot.damage = 8.0;
        shot.chargeFactor = 1.0;
        shot.owner = owner;
        return shot;
    }

    Boss* boss = nullptr;
};

TEST_F(AirBossFamiliesTest, AShotDamagesByHowCloseItsLineComesToTheBoss)
{
    const CombatFamily* family = CombatFamilies::Find(Collisions::kAirBoss);
    ASSERT_NE(family, nullptr);
    EXPECT_EQ(family->shotEntry, &AirBossShotEntry);
    struct Case {
        double offsetX;
        double damage;
        bool ended;
    };
    const Case cases[] = {{0.0, 8.0, true}, {12.0, 8.0 * (1.0 - 12.0 / 20.0), true}, {21.0, 0.0, false}};
    for (const Case& test : cases) {
        SCOPED_TRACE(test.offsetX);
        boss->health = 10.0f;
        Projectile shot = Shot(1000.0 + test.offsetX, 1000.0);
        AirBossShotEntry(boss->slotIndex, shot);
        EXPECT_NEAR(10.0 - boss->health, test.damage, 1e-4);
        EXPECT_EQ(!shot.active, test.ended);
    }
}

TEST_F(AirBossFamiliesTest, AKillStartsTheNextGenerationAtTheSplitPointsAndOnlyThePlayerScores)
{
    // The carrier's kill earns nothing but still splits the boss: two children 40 to each side (heading 0 puts
    // the boss's sideways axis along +x), one generation on.
    DamageAirBoss(boss, 100.0, 1000.0, 1000.0, ProjectileOwner::Carrier);
    EXPECT_EQ(gameControl.score, 0u);
    ASSERT_EQ(bossList.ActiveCount(), 3u);
    std::vector<const Boss*> children;
    for (auto* node = bossList.Head(); node != nullptr; node = node->Next()) {
        if (&node->element != boss)
            children.push_back(&node->element);
    }
    ASSERT_EQ(children.size(), 2u);
    EXPECT_NEAR(children[0]->x, 960.0, 1e-3);
    EXPECT_NEAR(children[1]->x, 1040.0, 1e-3);
    EXPECT_EQ(children[0]->generation, 1);

    // A child's own kill would be a third generation: it dies alone, and the player's kill earns its points.
    DamageAirBoss(const_cast<Boss*>(children[0]), 100.0, 960.0, 1000.0, ProjectileOwner::Player);
    EXPECT_EQ(gameControl.score, 1000u + 2u * 100u);
    bossList.UpdateBosses(0.0, 0.0, 0.0);
    bossList.UpdateBosses(0.0, 0.0, 0.0);
    EXPECT_EQ(bossList.ActiveCount(), 1u) << "only the second child: the refused grandchildren free their slots";
}

TEST_F(AirBossFamiliesTest, TheStageStartBeginsTheArrivalAndTheStageCountsEveryAirBoss)
{
    bossList.RemoveAllBosses();
    ASSERT_NE(PlayConnections::enemies.startBoss, nullptr);
    const char* name = "unchanged";
    ASSERT_TRUE(PlayConnections::enemies.startBoss(LevelStageWorld::BossKind::AirBoss, 0, 50.0, 60.0, 3.0, 0.0, 0.0,
        false, &name));
    EXPECT_EQ(name, nullptr) << "a boss without a name";
    ASSERT_EQ(bossList.ActiveCount(), 1u);
    const Boss& started = bossList.Head()->element;
    EXPECT_FALSE(started.arrivalFinished);
    EXPECT_FLOAT_EQ(started.arrivalFade, 1.0f);
    EXPECT_EQ(PlayConnections::enemies.liveBosses(LevelStageWorld::BossKind::AirBoss), 1u);
}

TEST_F(AirBossFamiliesTest, AMissilesTargetFlagsFallWithTheBoss)
{
    boss->properties.splitsOn = 0;
    boss->splitsOn = false;
    bossList.UpdateBosses(0.0, 0.0, 0.0);
    ASSERT_TRUE(boss->isTargetable);
    const bool* active = &boss->active;
    const bool* acquireable = &boss->isTargetable;
    DamageAirBoss(boss, 100.0, 1000.0, 1000.0, ProjectileOwner::Player);
    EXPECT_FALSE(*acquireable);
    bossList.UpdateBosses(0.0, 0.0, 0.0);
    bossList.UpdateBosses(0.0, 0.0, 0.0);
    EXPECT_FALSE(*active) << "the slot a locked missile reads says the boss is gone";
}

} // namespace
