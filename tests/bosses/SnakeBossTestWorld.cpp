// Test helper: the snake boss world of one test.
#include "SnakeBossTestWorld.h"

#include "foundation/VideoTimer.h"

#include <gtest/gtest.h>

namespace snaketest {

// Health is 100 per part, counting the head and tail, so Snake(4) has 600 and Snake(1) has 300.
// Minimum and maximum are equal, so every start gets the same health and speed. Only circle slot 0
// of each part is in use.
SnakeBossPropertiesResource Snake(uint32_t units)
{
    auto record = weaponstest::DefaultRecord<SnakeBossPropertiesResource>();
    record.headImageOn = record.tailImageOn = record.unitImageOn = 1;
    record.headImageID = kHeadSheet;
    record.unitImageID = kUnitSheet;
    record.tailImageID = kTailSheet;
    record.unitCount = units;
    const float health = 100.0f * static_cast<float>(units + 2);
    record.healthMin = record.healthMax = health;
    record.speedMin = record.speedMax = 100.0f;
    record.bendLimitOn = 0;
    record.headCircle.count = record.unitCircle.count = record.tailCircle.count = 1;
    record.headCircle.used[0] = record.unitCircle.used[0] = record.tailCircle.used[0] = 1;
    return record;
}

// The two tentacle records differ only in health, so a test can pick one with health of its own or
// one with none. The store and the pool are initialized last.
SnakeBossTestWorld::SnakeBossTestWorld()
{
    weaponstest::WeaponsTestWorld& weapons = ground.enemies.weapons;
    (void)weapons.AddSprite(kHeadSheet, 40, 64);
    (void)weapons.AddSprite(kUnitSheet, 40, 32);
    (void)weapons.AddSprite(kTailSheet, 32, 48);
    (void)weapons.AddSprite(kSegmentSheet, 8, 8);
    auto tentacle = weaponstest::DefaultRecord<TentaclePropertiesResource>();
    tentacle.segmentImageUsed = 1;
    tentacle.segmentImageID = kSegmentSheet;
    tentacle.segmentCount = 6;
    tentacle.health = 30.0f;
    EXPECT_TRUE(weaponstest::AddRecord(weapons.tentacles, kToughTentacle, tentacle));
    tentacle.health = 0.0f;
    EXPECT_TRUE(weaponstest::AddRecord(weapons.tentacles, kFrailTentacle, tentacle));
    EXPECT_TRUE(manager.Initialize());
    EXPECT_TRUE(pool.InitializeSnakeBosses());
}

void SnakeBossTestWorld::Add(uint32_t id, const SnakeBossPropertiesResource& record, uint32_t order)
{
    EXPECT_TRUE(weaponstest::AddRecord(manager, id, record, order));
}

// The ground stores load first, so the snake records' turret, goody and tentacle references can
// resolve. The endianness is switched only around the snake read and restored afterwards.
void SnakeBossTestWorld::Load(uint32_t order)
{
    ground.Load();
    const uint32_t saved = MFile::currentEndianness;
    MFile::currentEndianness = order;
    manager.ProcessRecords();
    MFile::currentEndianness = saved;
}

SnakeBoss* SnakeBossTestWorld::Start(uint32_t index, double x, double y, double heading)
{
    SnakeBoss* boss = nullptr;
    EXPECT_TRUE(pool.StartSnakeBoss(index, x, y, heading, &boss));
    return boss;
}

// The clock advances before the field is cleared and the snakes update, so each update sees the
// new time.
void SnakeBossTestWorld::Step(int count)
{
    for (int i = 0; i < count; ++i) {
        VideoTimer::videoTimer->gameTime += weaponstest::WeaponsTestWorld::kStep;
        ground.enemies.field->ClearCollisionField();
        pool.UpdateSnakeBosses(ground.playerX, ground.playerY);
    }
}

} // namespace snaketest
