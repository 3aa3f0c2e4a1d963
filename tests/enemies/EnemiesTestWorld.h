// Test helper: the enemy aircraft store and pool over the weapons world, with explosions that leave countable
// particles, a collision field, a fake player and carrier, and records made in memory.
#pragma once

#include "WeaponsTestWorld.h"

#include "effects/Collisions.h"
#include "effects/DebrisList.h"
#include "effects/DebrisManager.h"
#include "effects/ExplosionManager.h"
#include "effects/ParticleList.h"
#include "effects/ParticleManager.h"
#include "enemies/EnemyAircraftList.h"
#include "enemies/EnemyAircraftManager.h"
#include "enemies/EnemyTargets.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>

namespace enemiestest {

// The player and the carrier as a test sets them.
class FakeTargets : public EnemyTargets {
public:
    [[nodiscard]] Player GetPlayer() const override { return player; }
    [[nodiscard]] bool GetCarrier(Carrier* carrier) const override
    {
        if (!hasCarrier)
            return false;
        carrier->active = &carrierActive;
        carrier->x = &carrierX;
        carrier->y = &carrierY;
        carrier->heading = &carrierHeading;
        const float area[5] = {64.0f, -16.0f, 16.0f, -32.0f, 32.0f};
        for (int i = 0; i < 5; ++i)
            carrier->area[i] = area[i];
        return true;
    }

    Player player;
    bool hasCarrier = true;
    bool carrierActive = true;
    double carrierX = 0.0;
    double carrierY = -2000.0;
    double carrierHeading = 0.0;
};

// A light fighter: one 16-unit collision circle, speed 100, 180 degrees per second, awareness 256; everything
// else the layout's defaults (no images, no weapons, no aerobatics, no formations).
EnemyAircraftPropertiesResource Fighter();

// Every enemy-aircraft singleton fresh over a weapons world: clock in fixed steps of 0.01 s at game time 10, the
// generator seeded, a play field of -4096 to 4096 on both axes (flight boundaries 512, 1024 in), the pool's limit
// at its capacity, the fake targets installed. Explosion record 1000 (index 0) starts 10 particles of particle
// record 1000 (index 0), which lives 5 seconds; sprite 6000 is a 32 x 32 sheet for the aircraft.
class EnemiesTestWorld {
public:
    static constexpr uint32_t kExplosionParticles = 10;
    static constexpr uint32_t kAircraftSheet = 6000;

    EnemiesTestWorld();
    ~EnemiesTestWorld();
    EnemiesTestWorld(const EnemiesTestWorld&) = delete;
    EnemiesTestWorld& operator=(const EnemiesTestWorld&) = delete;

    // Adds the record (host order) as a file of `order` holds it; Load() then reads every store, the aircraft
    // store as a file of `aircraftOrder` (the others were added in host order).
    void AddAircraft(uint32_t id, const EnemyAircraftPropertiesResource& record, uint32_t order = MFile::hostEndianness);
    void Load(uint32_t aircraftOrder = MFile::hostEndianness);
    // A started aircraft of the record at store index `index`, at (x, y) with heading 0, height 3, not settling.
    EnemyAircraft* Start(uint32_t index, double x, double y, double heading = 0.0, bool noFormation = true);
    // One frame of play: the clock advances one step, the collision field is cleared, the pool updates.
    void Step(int count = 1);
    [[nodiscard]] double Now() const { return weapons.Now(); }
    // Entries the collision field holds this frame under the enemy aircraft's flag.
    [[nodiscard]] uint32_t RegisteredAircraft() const;

    weaponstest::WeaponsTestWorld weapons;
    ParticleManager particleManager;
    DebrisManager debrisManager;
    ParticleList particles;
    DebrisList debris;
    ExplosionManager explosions;
    EnemyAircraftManager manager;
    EnemyAircraftList pool;
    std::unique_ptr<Collisions> field;
    FakeTargets targets;

private:
    EnemyTargets* previousTargets = nullptr;
    bool previousFrozen = false;
};

// The view-transform statics of a drawing test: the visible area 0..width by 0..height, the play field's point
// (shipX, shipY) shown at (displayX, displayY). The previous values come back when the object goes.
class ScreenPlacement {
public:
    ScreenPlacement(double width, double height, double displayX = 0.0, double displayY = 0.0);
    ~ScreenPlacement();
    ScreenPlacement(const ScreenPlacement&) = delete;
    ScreenPlacement& operator=(const ScreenPlacement&) = delete;

private:
    std::array<double, 8> saved {};
};

// The "Scenarios" folder of the test run's generated data (testsupport::GeneratedData(): read only); empty after a
// failed expectation when there is none.
std::filesystem::path GeneratedScenarios();

} // namespace enemiestest
