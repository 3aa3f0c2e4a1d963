// The ground library's connections: the unit store, load item 21, the pool's live count for the level's targets,
// and the drones of the units still standing.
#include "GroundTestWorld.h"
#include "LogCapture.h"

#include "audio/DroneSourceFamily.h"
#include "ground/Ground.h"
#include "shell/ScenarioConnections.h"

#include <gtest/gtest.h>

namespace {

using Pool = ScenarioConnections::Pool;
using Store = ScenarioConnections::Store;

TEST(GroundConnectionTest, TheStoreLoadItemLiveCountAndDronesAreConnected)
{
    // The capture records every log line written during the test, so the failed read of item 21
    // can be checked by its exact message.
    LogCapture log;
    groundtest::GroundTestWorld world;
    auto record = groundtest::Unit();
    // Only this flag differs from the default unit; it is what gives the standing unit a drone in
    // use further down.
    record.droneSoundOn = 1;
    world.Add(1000, record);
    world.Load();
    InstallGround();
    // The store published for ground units has to be this world's own manager, compared by
    // address, so the manager must already exist and be loaded when InstallGround runs.
    EXPECT_EQ(ScenarioConnections::GetStore(Store::GroundUnits), &world.manager);
    const ScenarioConnections::ItemReader reader = ScenarioConnections::GetItemReader(21);
    ASSERT_NE(reader, nullptr);
    // With null for both arguments the reader has no file to read from, so it must return false
    // and log the message checked next.
    EXPECT_FALSE(reader(nullptr, nullptr)) << "no file";
    EXPECT_TRUE(log.Contains("Could not load ground unit resources from the resource file."));

    ASSERT_TRUE(ScenarioConnections::IsPoolConnected(Pool::GroundUnits));
    GroundUnit* standing = world.Start(0, 40.0, 50.0);
    GroundUnit* wrecked = world.Start(0, 90.0, 50.0);
    (void)wrecked->DamageGroundUnit(100.0, 90.0, 50.0);
    // The unit at x 90 was hit for 100 against its health of 10, so it is a wreck when this frame
    // runs.
    world.Step();
    // The wreck still holds its pool slot, so the pool counts both units while the connection
    // counts only the standing one.
    EXPECT_EQ(world.pool.ActiveCount(), 2u);
    EXPECT_EQ(ScenarioConnections::ActiveCount(Pool::GroundUnits), 1u) << "a wreck is no target left to destroy";

    const DroneSourceFamily& drones = GroundUnitDroneSource();
    ASSERT_TRUE(drones.IsSetUp());
    DroneSourceFamily::Object object;
    // Drone objects are found by the unit's pool slot index, and the object's x follows the unit's
    // start position of 40.
    ASSERT_TRUE(drones.GetObjectInSlot(standing->slotIndex, &object));
    EXPECT_TRUE(object.droneInUse);
    EXPECT_EQ(object.x, 40.0);
    ASSERT_TRUE(drones.GetObjectInSlot(wrecked->slotIndex, &object));
    EXPECT_FALSE(object.droneInUse) << "a wreck is silent";
}

} // namespace
