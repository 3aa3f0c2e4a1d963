// Test helper: the enemy helicopter world of one test.
#include "HelicopterTestWorld.h"

#include "foundation/VideoTimer.h"

#include <gtest/gtest.h>

#include <set>

namespace enemiestest {

// Takes the layout's default record and adds one used circle of radius 20, a fixed speed of 100
// and turn limits. It also adds a body sheet, 8-frame roll and pitch sheets and a first rotor,
// each pointing at a sprite the world adds.
EnemyHelicopterPropertiesResource Gunship()
{
    auto record = weaponstest::DefaultRecord<EnemyHelicopterPropertiesResource>();
    record.collisionCircleCount = 1;
    record.collisionCircleUsed[0] = 1;
    record.collisionCircleRadius[0] = 20.0f;
    record.speedMinimum = record.speedMaximum = 100.0f;
    record.turnRateMaximum = 180.0f;
    record.turnAcceleration = 360.0f;
    record.useNormalImage = 1;
    record.normalImageID = HelicopterTestWorld::kBody;
    record.useRollImage = 1;
    record.rollImageID = HelicopterTestWorld::kRollSheet;
    record.rollImageFrames = 8;
    record.usePitchImage = 1;
    record.pitchImageID = HelicopterTestWorld::kPitchSheet;
    record.pitchImageFrames = 8;
    record.useRotor1Image = 1;
    record.useRotor1 = 1;
    record.rotor1ImageID = HelicopterTestWorld::kRotor;
    record.rotor1Y = 4.0f;
    record.rotor1Z = 6.0f;
    return record;
}

// Initialises the store and pool, unfreezes helicopters and lets them hunt the player. It then
// adds the four sprites the Gunship record names: 32 by 32 for the body and both 8-frame sheets,
// and 40 by 40 for the rotor.
HelicopterTestWorld::HelicopterTestWorld()
{
    EXPECT_TRUE(manager.Initialize());
    EXPECT_TRUE(pool.InitializeHelicopters());
    EnemyHelicopter::enemyUnitsFrozen = false;
    EnemyHelicopter::canHuntPlayer = true;
    base.weapons.AddSprite(kBody, 32, 32);
    base.weapons.AddSprite(kRollSheet, 32, 32, 8);
    base.weapons.AddSprite(kPitchSheet, 32, 32, 8);
    base.weapons.AddSprite(kRotor, 40, 40);
}

// Sets the two statics back to the same fixed values the constructor gave them.
HelicopterTestWorld::~HelicopterTestWorld()
{
    EnemyHelicopter::enemyUnitsFrozen = false;
    EnemyHelicopter::canHuntPlayer = true;
}

void HelicopterTestWorld::AddHelicopter(uint32_t id, const EnemyHelicopterPropertiesResource& record, uint32_t order)
{
    EXPECT_TRUE(weaponstest::AddRecord(manager, id, record, order));
}

// Loads the base stores first. It then decodes the helicopter records under the given byte order,
// only around ProcessRecords, and restores the previous order.
void HelicopterTestWorld::Load(uint32_t order)
{
    base.Load();
    const uint32_t saved = MFile::currentEndianness;
    MFile::currentEndianness = order;
    manager.ProcessRecords();
    MFile::currentEndianness = saved;
}

// Starts the helicopter at the pool's start altitude, aimed at the current carrier. A failed start
// is recorded as a test failure and null is returned.
EnemyHelicopter* HelicopterTestWorld::Start(uint32_t index, double x, double y, double heading)
{
    EnemyHelicopter* helicopter = nullptr;
    EXPECT_TRUE(pool.StartEnemyHelicopter(index, x, y, heading, EnemyHelicopterList::kStartAltitude,
        EnemyTargets::CurrentCarrier(), &helicopter));
    return helicopter;
}

// Each step advances game time by the weapons world's step, clears the field, updates the pool and
// then the particles, so the field holds only this frame's entries.
void HelicopterTestWorld::Step(int count)
{
    for (int i = 0; i < count; ++i) {
        VideoTimer::videoTimer->gameTime += weaponstest::WeaponsTestWorld::kStep;
        base.field->ClearCollisionField();
        pool.UpdateHelicopters();
        base.particles.UpdateParticles();
    }
}

// Collects the object index of every helicopter entry in a set, so a helicopter that covers
// several cells counts once.
uint32_t HelicopterTestWorld::Registered() const
{
    std::set<uint16_t> slots;
    for (uint16_t column = 0; column < Collisions::kCells; ++column)
        for (uint16_t row = 0; row < Collisions::kCells; ++row)
            for (const Collisions::CollisionEntry* entry = base.field->Cell(column, row).first; entry != nullptr;
                 entry = entry->next)
                if ((entry->typeFlags & Collisions::kEnemyHelicopter) != 0)
                    slots.insert(entry->objectIndex);
    return static_cast<uint32_t>(slots.size());
}

} // namespace enemiestest
