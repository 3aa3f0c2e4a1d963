// Test helper: the air barrier store and pool over the ground unit world, with records made in memory.
#pragma once

#include "GroundTestWorld.h"

#include "ground/AirBarrierList.h"
#include "ground/AirBarrierManager.h"

#include <cstdint>

namespace barriertest {

// A barrier that stands still: no images, turrets, launchers or circles, health 10, solid, both parts
// vulnerable, no spin; everything else the layout's defaults.
AirBarrierPropertiesResource Barrier();

// The ground unit world (turret, goody, sprite 6000 a 32 x 32 sheet) with a fresh air barrier store.
class AirBarrierTestWorld {
public:
    static constexpr uint32_t kSheet = groundtest::GroundTestWorld::kSheet;

    AirBarrierTestWorld();

    // Adds the record (host order) as a file of `order` holds it; Load() then reads every store, the barrier store
    // as a file of `order`.
    void Add(uint32_t id, const AirBarrierPropertiesResource& record, uint32_t order = MFile::hostEndianness);
    void Load(uint32_t order = MFile::hostEndianness);
    // A started barrier of the record at store index `index`.
    AirBarrier* Start(uint32_t index, double x, double y, double angle = 0.0);
    // Frames of play: the clock advances one step, the collision field is cleared, the barriers learn the player
    // and update.
    void Step(int count = 1);

    groundtest::GroundTestWorld ground;
    AirBarrierManager manager;
    AirBarrierList pool;
};

} // namespace barriertest
