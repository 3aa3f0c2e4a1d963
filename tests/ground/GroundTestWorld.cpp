// Test helper: the ground unit world of one test.
#include "GroundTestWorld.h"

#include "foundation/VideoTimer.h"
#include "player/GoodyPropertiesResource.h"
#include "weapons/TurretPropertiesResource.h"

#include <gtest/gtest.h>

namespace groundtest {

// Setting both health bounds to 10 pins the range to one value, so any hit of more than 10 wrecks
// the unit.
GroundUnitPropertiesResource Unit()
{
    auto record = weaponstest::DefaultRecord<GroundUnitPropertiesResource>();
    record.circleCount = 1;
    record.circleOn[0] = 1;
    record.circleRadius[0] = 16.0f;
    record.healthMin = record.healthMax = 10.0f;
    return record;
}

// The frozen flag is static and shared by every world, including nested ones built inside a test,
// so the constructor keeps the old value for the destructor to put back and clears it so units
// act.
GroundTestWorld::GroundTestWorld()
    : previousFrozen(GroundUnit::enemyUnitsFrozen)
{
    GroundUnit::enemyUnitsFrozen = false;
    EXPECT_TRUE(goodyManager.Initialize());
    EXPECT_TRUE(goodies.InitializeGoodies());
    EXPECT_TRUE(manager.Initialize());
    EXPECT_TRUE(pool.InitializeGroundUnits());
    auto turret = weaponstest::DefaultRecord<TurretPropertiesResource>();
    turret.baseImageUsed = 1;
    turret.baseImageID = kSheet;
    // Turret record 1000 and goody record 1000 are added before any ground unit record, so a
    // unit's turretID or goodyID of 1000 can be resolved once Load processes the stores.
    EXPECT_TRUE(weaponstest::AddRecord(enemies.weapons.turrets, 1000, turret));
    auto goody = weaponstest::DefaultRecord<GoodyPropertiesResource>();
    EXPECT_TRUE(weaponstest::AddRecord(goodyManager, 1000, goody));
}

GroundTestWorld::~GroundTestWorld()
{
    GroundUnit::enemyUnitsFrozen = previousFrozen;
}

void GroundTestWorld::Add(uint32_t id, const GroundUnitPropertiesResource& record, uint32_t order)
{
    EXPECT_TRUE(weaponstest::AddRecord(manager, id, record, order));
}

void GroundTestWorld::Load(uint32_t order)
{
    // Ground unit records are processed last, after the enemy and goody stores whose IDs they
    // point into.
    enemies.Load();
    goodyManager.ProcessRecords();
    // Only the ground unit store is read in `order`; the global endianness is restored at once so
    // every later read is in the saved order again.
    const uint32_t saved = MFile::currentEndianness;
    MFile::currentEndianness = order;
    manager.ProcessRecords();
    MFile::currentEndianness = saved;
}

GroundUnit* GroundTestWorld::Start(uint32_t index, double x, double y, double rotation, double pathWidth,
    double pathHeight, double pathAngle)
{
    GroundUnit* unit = nullptr;
    EXPECT_TRUE(pool.StartGroundUnit(index, x, y, rotation, pathWidth, pathHeight, pathAngle, &unit));
    return unit;
}

void GroundTestWorld::Step(int count)
{
    for (int i = 0; i < count; ++i) {
        // Game time moves before anything updates, so each unit sees the new time during its
        // frame.
        VideoTimer::videoTimer->gameTime += weaponstest::WeaponsTestWorld::kStep;
        // Clearing first leaves the field holding only this frame's registrations, which is what
        // Registered counts.
        enemies.field->ClearCollisionField();
        pool.UpdateGroundUnits(playerX, playerY, playerVelocityX, playerVelocityY);
        enemies.pool.UpdateAircraft();
    }
}

uint32_t GroundTestWorld::Registered(uint16_t flag) const
{
    uint32_t found = 0;
    // Every cell of the kCells by kCells grid is walked, and each entry in a cell's chain counts
    // once if any bit of `flag` is set in its typeFlags.
    for (uint16_t column = 0; column < Collisions::kCells; ++column)
        for (uint16_t row = 0; row < Collisions::kCells; ++row)
            for (const Collisions::CollisionEntry* entry = enemies.field->Cell(column, row).first; entry != nullptr;
                 entry = entry->next)
                found += (entry->typeFlags & flag) != 0 ? 1 : 0;
    return found;
}

} // namespace groundtest
