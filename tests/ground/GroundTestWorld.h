// Test helper: the ground unit store and pool over the enemy aircraft world, with goodies, a player the test moves
// and records made in memory.
#pragma once

#include "EnemiesTestWorld.h"

#include "ground/GroundUnitList.h"
#include "ground/GroundUnitManager.h"
#include "player/GoodyList.h"
#include "player/GoodyManager.h"

#include <cstdint>

namespace groundtest {

// A unit standing still: one 16-unit collision circle, health 10, no images, turrets, launchers, strike or beam;
// everything else the layout's defaults.
GroundUnitPropertiesResource Unit();

// Every ground-unit singleton fresh over an enemy aircraft world (clock in fixed steps of 0.01 s at game time 10,
// the generator seeded, the carrier of the fake targets far away at (0, -2000) with half size 64). Turret record
// 1000 (index 0) carries no weapon; goody record 1000 (index 0) exists; sprite 6000 is a 32 x 32 sheet.
class GroundTestWorld {
public:
    static constexpr uint32_t kSheet = enemiestest::EnemiesTestWorld::kAircraftSheet;

    GroundTestWorld();
    ~GroundTestWorld();
    GroundTestWorld(const GroundTestWorld&) = delete;
    GroundTestWorld& operator=(const GroundTestWorld&) = delete;

    // Adds the record (host order) as a file of `order` holds it; Load() then reads every store, the ground unit
    // store as a file of `order`.
    void Add(uint32_t id, const GroundUnitPropertiesResource& record, uint32_t order = MFile::hostEndianness);
    void Load(uint32_t order = MFile::hostEndianness);
    // A started unit of the record at store index `index`.
    GroundUnit* Start(uint32_t index, double x, double y, double rotation = 0.0, double pathWidth = 0.0,
        double pathHeight = 0.0, double pathAngle = 0.0);
    // Frames of play: the clock advances one step, the collision field is cleared, the units learn the player and
    // update, then the enemy aircraft and particles.
    void Step(int count = 1);
    [[nodiscard]] double Now() const { return enemies.Now(); }
    // Entries the collision field holds this frame under a flag.
    [[nodiscard]] uint32_t Registered(uint16_t flag) const;

    enemiestest::EnemiesTestWorld enemies;
    GoodyManager goodyManager;
    GoodyList goodies;
    GroundUnitManager manager;
    GroundUnitList pool;
    double playerX = 0.0, playerY = 0.0, playerVelocityX = 0.0, playerVelocityY = 0.0;

private:
    bool previousFrozen = false;
};

} // namespace groundtest
