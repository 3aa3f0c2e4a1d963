// Test helper: the air boss world of one test.
#include "BossTestWorld.h"

#include "foundation/VideoTimer.h"

#include <gtest/gtest.h>

namespace bosstest {

// Only the fields a flying boss needs are set on the layout defaults: the circle count matches the
// one circle switched on, and health and speed get equal min and max.
BossPropertiesResource Record()
{
    auto record = weaponstest::DefaultRecord<BossPropertiesResource>();
    record.collisionCircleCount = 1;
    record.collisionCircleOn[0] = 1;
    record.collisionCircleRadius[0] = 20.0f;
    record.healthMin = record.healthMax = 100.0f;
    record.speedMin = record.speedMax = 50.0f;
    return record;
}

// Boss::enemyUnitsFrozen is a global, so its value is saved here and cleared so bosses update. The
// destructor puts it back for the tests that follow.
BossTestWorld::BossTestWorld()
    : previousFrozen(::Boss::enemyUnitsFrozen)
{
    ::Boss::enemyUnitsFrozen = false;
    EXPECT_TRUE(manager.Initialize());
    EXPECT_TRUE(pool.InitializeBosses());
}

BossTestWorld::~BossTestWorld()
{
    ::Boss::enemyUnitsFrozen = previousFrozen;
}

void BossTestWorld::Add(uint32_t id, const BossPropertiesResource& record, uint32_t order)
{
    EXPECT_TRUE(weaponstest::AddRecord(manager, id, record, order));
}

// The ground stores are loaded first so the boss records' IDs can resolve. The global byte order
// is switched only around ProcessRecords and then restored, so `order` must match the one the
// records were added with.
void BossTestWorld::Load(uint32_t order)
{
    ground.Load();
    const uint32_t saved = MFile::currentEndianness;
    MFile::currentEndianness = order;
    manager.ProcessRecords();
    MFile::currentEndianness = saved;
}

::Boss* BossTestWorld::Start(uint32_t index, double x, double y, double heading, const ::Boss* parent)
{
    ::Boss* boss = nullptr;
    EXPECT_TRUE(pool.StartBoss(index, x, y, heading, parent, &boss));
    return boss;
}

// Each frame moves the shared game clock by one kStep and clears the collision field, so the
// bosses register afresh before they update.
void BossTestWorld::Step(int count)
{
    for (int i = 0; i < count; ++i) {
        VideoTimer::videoTimer->gameTime += weaponstest::WeaponsTestWorld::kStep;
        ground.enemies.field->ClearCollisionField();
        pool.UpdateBosses(playerX, playerY, playerHeading);
    }
}

} // namespace bosstest
