// The enemies library's connections: the aircraft store, load item 14, the pool's count and limit, and the drones.
#include "EnemiesTestWorld.h"
#include "LogCapture.h"

#include "audio/DroneSourceFamily.h"
#include "enemies/Enemies.h"
#include "shell/ScenarioConnections.h"

#include <gtest/gtest.h>

namespace {

using Pool = ScenarioConnections::Pool;
using Store = ScenarioConnections::Store;

// Context for the visit callback. objects counts every visited object. humming counts only those
// with the drone in use, active and in mode 1.
struct Seen {
    uint32_t objects = 0;
    uint32_t humming = 0;
};

// A single fighter with drone sound on. InstallEnemies connects the store, load item 14, the pool
// and the drone source, and DisconnectAll undoes this at the end.
TEST(EnemiesConnectionTest, TheStoreLoadItemPoolAndDronesAreConnected)
{
    LogCapture log;
    enemiestest::EnemiesTestWorld world;
    auto record = enemiestest::Fighter();
    record.useDroneSound = 1;
    world.AddAircraft(1000, record);
    world.Load();
    InstallEnemies();
    EXPECT_EQ(ScenarioConnections::GetStore(Store::EnemyAircraft), &world.manager);
    const ScenarioConnections::ItemReader reader = ScenarioConnections::GetItemReader(14);
    ASSERT_NE(reader, nullptr);
    // With no file, the item reader fails and logs the load error checked on the next line.
    EXPECT_FALSE(reader(nullptr, nullptr)) << "no file";
    EXPECT_TRUE(log.Contains("Could not load enemy aircraft resources from the resource file."));

    EXPECT_TRUE(ScenarioConnections::IsPoolConnected(Pool::EnemyAircraft));
    ScenarioConnections::SetActiveLimit(Pool::EnemyAircraft, 2);
    // A limit set through ScenarioConnections must reach the world's own pool.
    EXPECT_EQ(world.pool.GetActiveLimit(), 2u);
    EnemyAircraft* aircraft = world.Start(0, 40.0, 50.0);
    EXPECT_EQ(ScenarioConnections::ActiveCount(Pool::EnemyAircraft), 1u);

    const DroneSourceFamily& drones = EnemyAircraftDroneSource();
    ASSERT_TRUE(drones.IsSetUp());
    Seen seen;
    drones.VisitActiveObjects(
        [](void* context, const DroneSourceFamily::Object& object) {
            auto* counts = static_cast<Seen*>(context);
            ++counts->objects;
            // The callback returns true for every object it visits.
            counts->humming += object.droneInUse && object.active && object.mode == 1 ? 1 : 0;
            return true;
        },
        &seen);
    EXPECT_EQ(seen.objects, 1u);
    EXPECT_EQ(seen.humming, 1u);
    DroneSourceFamily::Object object;
    ASSERT_TRUE(drones.GetObjectInSlot(aircraft->slotIndex, &object));
    EXPECT_EQ(object.x, 40.0);
    EXPECT_EQ(object.y, 50.0);
    EXPECT_EQ(object.slot, aircraft->slotIndex);
    // Slot 5000 lies beyond the pool, yet the lookup still succeeds. The object it returns is
    // expected to be inactive.
    ASSERT_TRUE(drones.GetObjectInSlot(5000, &object)) << "beyond the pool: the last slot";
    EXPECT_FALSE(object.active);
    ScenarioConnections::DisconnectAll();
}

} // namespace
