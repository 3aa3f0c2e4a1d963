// Test helper: the enemy helicopter store and pool beside the enemy aircraft world (weapons, explosions,
// particles, collision field, fake player and carrier), with records made in memory.
#pragma once

#include "EnemiesTestWorld.h"

#include "enemies/EnemyHelicopterList.h"
#include "enemies/EnemyHelicopterManager.h"

#include <cstdint>

namespace enemiestest {

// A gunship: one 20-unit collision circle, speed 100, 180 degrees per second with 360 per second squared,
// awareness 256, manoeuvre time 2 s, a 32 x 32 body, a pitch sheet of 8 frames (30 degrees each way) and a roll
// sheet of 8 frames (30 degrees), one rotor 4 units ahead and 6 up; every manoeuvre allowed.
EnemyHelicopterPropertiesResource Gunship();

// The helicopter singletons fresh over an EnemiesTestWorld; sprites 6100 (body), 6101 (roll), 6102 (pitch), 6103
// (rotor) are loaded. Time stop and hunting cap are put back when the world goes.
class HelicopterTestWorld {
public:
    static constexpr uint32_t kBody = 6100;
    static constexpr uint32_t kRollSheet = 6101;
    static constexpr uint32_t kPitchSheet = 6102;
    static constexpr uint32_t kRotor = 6103;

    HelicopterTestWorld();
    ~HelicopterTestWorld();
    HelicopterTestWorld(const HelicopterTestWorld&) = delete;
    HelicopterTestWorld& operator=(const HelicopterTestWorld&) = delete;

    void AddHelicopter(uint32_t id, const EnemyHelicopterPropertiesResource& record,
        uint32_t order = MFile::hostEndianness);
    // Reads every store, the helicopter store as a file of `order`.
    void Load(uint32_t order = MFile::hostEndianness);
    // A started helicopter of the record at store index `index`, at (x, y), height 32, settled.
    EnemyHelicopter* Start(uint32_t index, double x, double y, double heading = 0.0);
    // One frame: the clock advances one step, the field is cleared, the pool updates, the particles move.
    void Step(int count = 1);
    [[nodiscard]] double Now() const { return base.Now(); }
    // Helicopters the collision field holds this frame (by slot, however many cells each covers).
    [[nodiscard]] uint32_t Registered() const;

    EnemiesTestWorld base;
    EnemyHelicopterManager manager;
    EnemyHelicopterList pool;
};

} // namespace enemiestest
