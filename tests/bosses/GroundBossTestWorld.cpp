// Test helper: the ground boss world of one test.
#include "GroundBossTestWorld.h"

#include "bosses/BossSpawns.h"
#include "foundation/VideoTimer.h"
#include "weapons/TentaclePropertiesResource.h"

#include <gtest/gtest.h>

namespace groundbosstest {

GroundBossPropertiesResource Boss()
{
    auto record = weaponstest::DefaultRecord<GroundBossPropertiesResource>();
    // One circle switched on gives the boss a collision shape. Equal health bounds and a positive
    // launch interval keep validation from changing them, since a zero or negative interval is
    // replaced with 10.
    record.circleCount = 1;
    record.circleOn[0] = 1;
    record.circleRadius[0] = 40.0f;
    record.healthMin = record.healthMax = 100.0f;
    record.launchInterval = 60.0f;
    return record;
}

// The frozen flag is saved here and restored by the destructor, so one test's freezing does not
// leak into the next. successors is static and shared by every world, so it is emptied on each
// construction.
GroundBossTestWorld::GroundBossTestWorld()
    : previousFrozen(GroundBoss::enemyUnitsFrozen)
{
    GroundBoss::enemyUnitsFrozen = false;
    successors.clear();
    EXPECT_TRUE(manager.Initialize());
    EXPECT_TRUE(pool.InitializeGroundBosses());
    // Tentacle record 1000 is the only one added, so it takes tentacle index 0.
    auto tentacle = weaponstest::DefaultRecord<TentaclePropertiesResource>();
    tentacle.segmentCount = 6;
    tentacle.health = 5.0f;
    tentacle.collisionRadius = 6.0f;
    EXPECT_TRUE(weaponstest::AddRecord(ground.enemies.weapons.tentacles, 1000, tentacle));
    // The hooks capture nothing, so they record into the static successors list. Each hook reports
    // its start as successful.
    BossSpawns::startAirBoss = [](uint32_t index, double x, double y, double heading) {
        successors.push_back({false, index, x, y, heading});
        return true;
    };
    BossSpawns::startSnakeBoss = [](uint32_t index, double x, double y, double heading) {
        successors.push_back({true, index, x, y, heading});
        return true;
    };
}

GroundBossTestWorld::~GroundBossTestWorld()
{
    GroundBoss::enemyUnitsFrozen = previousFrozen;
    // Clearing both hooks leaves no recorder installed once the world is gone.
    BossSpawns::startAirBoss = nullptr;
    BossSpawns::startSnakeBoss = nullptr;
}

void GroundBossTestWorld::Add(uint32_t id, const GroundBossPropertiesResource& record, uint32_t order)
{
    EXPECT_TRUE(weaponstest::AddRecord(manager, id, record, order));
}

void GroundBossTestWorld::Load(uint32_t order)
{
    // Ground unit records load first because ProcessRecords resolves the boss records' turret,
    // tentacle, goody and image IDs against them.
    ground.Load();
    const uint32_t saved = MFile::currentEndianness;
    // The global byte order is switched only for ProcessRecords and then restored, so records
    // added in a given order are read in that same order.
    MFile::currentEndianness = order;
    manager.ProcessRecords();
    MFile::currentEndianness = saved;
}

GroundBoss* GroundBossTestWorld::Start(uint32_t index, double x, double y, double heading, double direction, bool quake)
{
    GroundBoss* boss = nullptr;
    EXPECT_TRUE(pool.StartGroundBoss(index, x, y, heading, 200.0, direction, &boss));
    // The arrival quake begins only when a boss was actually started and the caller asked for one.
    if (boss != nullptr && quake)
        boss->BeginArrivalQuake();
    return boss;
}

void GroundBossTestWorld::Step(int count)
{
    for (int i = 0; i < count; ++i) {
        VideoTimer::videoTimer->gameTime += weaponstest::WeaponsTestWorld::kStep;
        // The collision field is emptied before each update so that every frame registers the
        // bosses afresh.
        ground.enemies.field->ClearCollisionField();
        pool.UpdateGroundBosses(ground.playerX, ground.playerY);
    }
}

} // namespace groundbosstest
