// Test helper: the enemy aircraft world of one test.
#include "EnemiesTestWorld.h"

#include "effects/ExplosionPropertiesResource.h"
#include "effects/ParticlePropertiesResource.h"
#include "foundation/Transformation.h"
#include "foundation/VideoTimer.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace enemiestest {

// Fighter speeds and turn values are fixed rather than ranged: minimum and maximum speed are both
// 100, turn rate maximum is 180 and turn acceleration is 360.
EnemyAircraftPropertiesResource Fighter()
{
    auto record = weaponstest::DefaultRecord<EnemyAircraftPropertiesResource>();
    record.collisionCircleCount = 1;
    record.collisionCircleUsed[0] = 1;
    record.collisionCircleRadius[0] = 16.0f;
    record.speedMinimum = record.speedMaximum = 100.0f;
    record.turnRateMaximum = 180.0f;
    record.turnAcceleration = 360.0f;
    return record;
}

// The installed targets and the frozen flag are read in the initializer list, before the body
// replaces them. This lets the destructor put the previous values back.
EnemiesTestWorld::EnemiesTestWorld()
    : field(std::make_unique<Collisions>())
    , previousTargets(EnemyTargets::installed)
    , previousFrozen(EnemyAircraft::enemyUnitsFrozen)
{
    // EXPECT rather than ASSERT is used here, so a failed initialization is reported but the world
    // is still built.
    EXPECT_TRUE(particleManager.Initialize());
    EXPECT_TRUE(debrisManager.Initialize());
    EXPECT_TRUE(particles.InitializeParticles());
    EXPECT_TRUE(debris.InitializeDebris());
    EXPECT_TRUE(explosions.Initialize());
    EXPECT_TRUE(manager.Initialize());
    EXPECT_TRUE(pool.InitializeAircraft());
    EXPECT_TRUE(field->Initialize());
    // A play field from -4096 to 4096 on both axes.
    field->SetCollisionField(-4096.0, 4096.0, -4096.0, 4096.0);
    // With the limit at the pool's capacity, tests can start as many aircraft as the pool holds
    // unless they lower it.
    pool.SetActiveLimit(EnemyAircraftList::kCapacity);
    EnemyTargets::installed = &targets;
    EnemyAircraft::enemyUnitsFrozen = false;
    EnemyAircraft::canHuntPlayer = true;

    weapons.AddSprite(kAircraftSheet, 32, 32);
    auto particle = weaponstest::DefaultRecord<ParticlePropertiesResource>();
    // The particle record gets its type and current version stamped into the header before it is
    // added.
    particle.header = ResourceVersionHeader::Make(ParticlePropertiesResource::kType, ParticlePropertiesResource::kCurrentVersion);
    particle.imageResourceID = kAircraftSheet;
    particle.lifetimeMinimum = particle.lifetimeMaximum = 5.0f;
    EXPECT_TRUE(weaponstest::AddRecord(particleManager, 1000, particle));
    auto explosion = weaponstest::DefaultRecord<ExplosionPropertiesResource>();
    // Explosion slot 0 starts kExplosionParticles particles of record 1000. Each explosion
    // therefore adds exactly 10 live particles, the unit that tests count in.
    explosion.particleID[0] = 1000;
    explosion.particleCount[0] = kExplosionParticles;
    EXPECT_TRUE(weaponstest::AddRecord(explosions, 1000, explosion));
}

// Targets and the frozen flag are restored to the values saved at construction. canHuntPlayer is
// set to true rather than restored.
EnemiesTestWorld::~EnemiesTestWorld()
{
    EnemyTargets::installed = previousTargets;
    EnemyAircraft::enemyUnitsFrozen = previousFrozen;
    EnemyAircraft::canHuntPlayer = true;
}

void EnemiesTestWorld::AddAircraft(uint32_t id, const EnemyAircraftPropertiesResource& record, uint32_t order)
{
    EXPECT_TRUE(weaponstest::AddRecord(manager, id, record, order));
}

// Sprites load first, then the particle, debris and explosion records in host order. Only the
// aircraft records are processed under aircraftOrder, and the previous endianness is restored
// afterwards.
void EnemiesTestWorld::Load(uint32_t aircraftOrder)
{
    weapons.Load();
    particleManager.ProcessRecords();
    debrisManager.ProcessRecords();
    explosions.ProcessRecords();
    const uint32_t saved = MFile::currentEndianness;
    MFile::currentEndianness = aircraftOrder;
    manager.ProcessRecords();
    MFile::currentEndianness = saved;
}

// Starts the aircraft at the pool's start altitude against the current carrier. aircraft stays
// null unless the pool hands one back.
EnemyAircraft* EnemiesTestWorld::Start(uint32_t index, double x, double y, double heading, bool noFormation)
{
    EnemyAircraft* aircraft = nullptr;
    EXPECT_TRUE(pool.StartEnemyAircraft(index, x, y, heading, EnemyAircraftList::kStartAltitude,
        EnemyTargets::CurrentCarrier(), noFormation, &aircraft));
    return aircraft;
}

// Each frame: game time advances by one step, the collision field is cleared before the pool
// updates, then particles update. The field therefore holds only this frame's registrations.
void EnemiesTestWorld::Step(int count)
{
    for (int i = 0; i < count; ++i) {
        VideoTimer::videoTimer->gameTime += weaponstest::WeaponsTestWorld::kStep;
        field->ClearCollisionField();
        pool.UpdateAircraft();
        particles.UpdateParticles();
    }
}

// Walks the linked entry list of every cell in the kCells by kCells grid. Every entry carrying the
// enemy aircraft flag counts once.
uint32_t EnemiesTestWorld::RegisteredAircraft() const
{
    uint32_t found = 0;
    for (uint16_t column = 0; column < Collisions::kCells; ++column)
        for (uint16_t row = 0; row < Collisions::kCells; ++row)
            for (const Collisions::CollisionEntry* entry = field->Cell(column, row).first; entry != nullptr;
                 entry = entry->next)
                found += (entry->typeFlags & Collisions::kEnemyAircraft) != 0 ? 1 : 0;
    return found;
}

ScreenPlacement::ScreenPlacement(double width, double height, double displayX, double displayY)
    : saved {Transformation::visibleAreaLeft, Transformation::visibleAreaRight, Transformation::visibleAreaBottom,
        Transformation::visibleAreaTop, Transformation::shipTargetX, Transformation::shipTargetY,
        Transformation::shipTargetDisplayX, Transformation::shipTargetDisplayY}
{
    Transformation::visibleAreaLeft = 0.0;
    Transformation::visibleAreaRight = width;
    Transformation::visibleAreaBottom = 0.0;
    Transformation::visibleAreaTop = height;
    Transformation::shipTargetX = Transformation::shipTargetY = 0.0;
    Transformation::shipTargetDisplayX = displayX;
    Transformation::shipTargetDisplayY = displayY;
}

// Restores the statics in the same order they were saved into the array.
ScreenPlacement::~ScreenPlacement()
{
    Transformation::visibleAreaLeft = saved[0];
    Transformation::visibleAreaRight = saved[1];
    Transformation::visibleAreaBottom = saved[2];
    Transformation::visibleAreaTop = saved[3];
    Transformation::shipTargetX = saved[4];
    Transformation::shipTargetY = saved[5];
    Transformation::shipTargetDisplayX = saved[6];
    Transformation::shipTargetDisplayY = saved[7];
}

std::filesystem::path GeneratedScenarios()
{
    const std::filesystem::path& data = testsupport::GeneratedData();
    // An empty data path stays empty instead of becoming the relative path "Scenarios".
    return data.empty() ? data : data / "Scenarios";
}

} // namespace enemiestest
