// Test helper: the carrier of one test over in-memory records and fakes.
#include "CarrierTestWorld.h"

#include "effects/Collisions.h"
#include "player/CarrierConnections.h"

#include <gtest/gtest.h>

namespace carriertest {

// The world under construction, reached by the connection lambdas below, which capture nothing; a
// second world would take this pointer over.
CarrierTestWorld* CarrierTestWorld::current = nullptr;

CarrierTestWorld::CarrierTestWorld()
    : carrier(std::make_unique<Carrier>())
{
    // Set before any connection is installed, so a call through one of them already finds this
    // world.
    current = this;
    // A field large enough that nothing near the origin meets its edges.
    SetField(-8000.0, 8000.0, -8000.0, 8000.0);
    EXPECT_TRUE(manager.Initialize());
    EXPECT_TRUE(carrier->Initialize());
    // Returning null while planePresent is false lets a test take the plane away between steps.
    CarrierConnections::controlledPlane = []() -> CarrierPlane* {
        return current->planePresent ? &current->plane : nullptr;
    };
    // An empty or all-inactive enemy list gives false.
    CarrierConnections::anyEnemyActive = []() {
        for (const Enemy& enemy : current->enemies)
            if (enemy.active)
                return true;
        return false;
    };
    // The pointers handed out point into the enemies vector and stay valid only until it is
    // resized; inactive enemies are skipped.
    CarrierConnections::visitTargets = [](void* context, CarrierConnections::TargetVisitor visit) {
        for (const Enemy& enemy : current->enemies)
            if (enemy.active)
                visit(context, &enemy.active, &enemy.x, &enemy.y);
    };
    CarrierConnections::startMessage = [](const char* text, uint32_t type, double x, double y, double angle) {
        current->messages.push_back({text, type, x, y, angle});
        return true;
    };
    CarrierConnections::hudIdle = []() { return current->hudIdle; };
    CarrierConnections::startVixEntry = [](uint32_t character, uint32_t index, double delay) {
        current->voices.push_back({character, index, delay});
    };
}

// Disconnects before clearing current so no connection can run against a null world; the global
// collision field is zeroed for the next test.
CarrierTestWorld::~CarrierTestWorld()
{
    CarrierConnections::DisconnectAll();
    Collisions::collisions->SetCollisionField(0.0, 0.0, 0.0, 0.0);
    current = nullptr;
}

// Starts from the default record; circle 0 keeps the default record's position and circle 1 sits
// at Y 60.
CarrierPropertiesResource CarrierTestWorld::BasicRecord()
{
    auto record = weaponstest::DefaultRecord<CarrierPropertiesResource>();
    record.collisionCircleCount = 2;
    record.collisionCircleUsed[0] = 1;
    record.collisionCircleRadius[0] = 40.0f;
    record.collisionCircleUsed[1] = 1;
    record.collisionCircleY[1] = 60.0f;
    record.collisionCircleRadius[1] = 30.0f;
    record.shieldMinimum = 100.0f;
    record.shieldMaximum = 100.0f;
    return record;
}

void CarrierTestWorld::Load(const CarrierPropertiesResource& record, uint32_t id)
{
    // A failed AddRecord returns from Load here, before the weapons world loads or the manager
    // processes records.
    ASSERT_TRUE(weaponstest::AddRecord(manager, id, record));
    weapons.Load();
    manager.ProcessRecords();
}

void CarrierTestWorld::Start(uint32_t id, double x, double y, double heading, uint32_t level)
{
    // A missing record ends Start before StartCarrier could receive null.
    const uint32_t index = weaponstest::WeaponsTestWorld::IndexOf(manager, id);
    ASSERT_NE(manager.GetRecord(index), nullptr);
    ASSERT_TRUE(carrier->StartCarrier(manager.GetRecord(index), manager.GetResolved(index), x, y, heading, level));
}

void CarrierTestWorld::AddTurretRecord(uint32_t id)
{
    auto turret = weaponstest::DefaultRecord<TurretPropertiesResource>();
    turret.aimMode = TurretPropertiesResource::kAimTrack;
    ASSERT_TRUE(weaponstest::AddRecord(weapons.turrets, id, turret));
}

void CarrierTestWorld::SetField(double minX, double maxX, double minY, double maxY)
{
    Collisions::collisions->SetCollisionField(minX, maxX, minY, maxY);
}

void CarrierTestWorld::Step()
{
    // The clock moves first, so the carrier's update sees the new time.
    weapons.SetNow(weapons.Now() + weaponstest::WeaponsTestWorld::kStep);
    carrier->Update();
}

void CarrierTestWorld::Steps(int count)
{
    for (int i = 0; i < count; ++i)
        Step();
}

} // namespace carriertest
