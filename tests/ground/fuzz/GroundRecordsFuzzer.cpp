// Fuzz target: hostile ground unit records through their reader, then units started from whatever the reader keeps,
// moved along paths of every shape, aimed at, hit and destroyed.
#include "RecordFuzzSupport.h"

#include "effects/Collisions.h"
#include "foundation/MFile.h"
#include "foundation/RandomNumber.h"
#include "foundation/Trigonometry.h"
#include "foundation/VideoTimer.h"
#include "ground/GroundUnitList.h"
#include "ground/GroundUnitManager.h"

#include <cmath>
#include <cstdint>
#include <vector>

// Input: a first byte choosing the data's byte order (bit 0) and whether frames are stamped valid (bit 1), then
// records of [u8 family][u16 length][length bytes] with IDs from 1000 on. After the read every held record must be
// exactly its size, valid for its type and stable under validation; units started from the records on paths of
// every shape, updated for two seconds with the player circling them and hit until destroyed must keep finite
// positions, headings and health.

namespace {

using recordfuzz::Require;

struct World {
    GroundUnitManager manager;
    GroundUnitList pool;
    Collisions field;
    World()
    {
        (void)manager.Initialize();
        (void)pool.InitializeGroundUnits();
        (void)field.Initialize();
        field.SetCollisionField(-2048.0, 2048.0, -2048.0, 2048.0);
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool tables = Trigonometry::Initialize();
    (void)tables;
    if (size < 1)
        return 0;
    // Built once; every run ends with the pool and the store empty again (what a run takes it gives back, so
    // the fuzzer sees no growth to check for leaks).
    static World world;
    recordfuzz::FeedOneStore(world.manager, data, size);

    RandomNumber::Seed(static_cast<uint32_t>(size));
    recordfuzz::StartClock(1.0);
    std::vector<GroundUnit*> started;
    const double paths[4][3] = {{0.0, 0.0, 0.0}, {300.0, 120.0, 0.4}, {40.0, 400.0, 2.0}, {1e-3, 1e6, -1.0}};
    for (uint32_t index = 0; index < world.manager.GetResourceCount() && index < 6; ++index) {
        for (const auto& path : paths) {
            GroundUnit* unit = nullptr;
            if (world.pool.StartGroundUnit(index, 100.0 * index, 50.0, 0.5, path[0], path[1], path[2], &unit))
                started.push_back(unit);
        }
    }
    // The run ends once nothing is left active: there is nothing more to check.
    for (int step = 0; step < recordfuzz::Steps(2.0) && world.pool.ActiveCount() > 0; ++step) {
        recordfuzz::Tick();
        world.field.ClearCollisionField();
        const double angle = 5.0 * step * recordfuzz::kFrameTime;
        world.pool.UpdateGroundUnits(200.0 * std::sin(angle), 200.0 * std::cos(angle), 90.0 * std::cos(angle),
            -90.0 * std::sin(angle));
        for (GroundUnit* unit : started) {
            if (step % recordfuzz::Steps(0.5) == recordfuzz::Steps(0.25) && unit->IsLiveMode())
                (void)unit->DamageGroundUnit(unit->startHealth * 0.4, unit->x, unit->y);
            if (unit->active)
                Require(std::isfinite(unit->x) && std::isfinite(unit->y) && std::isfinite(unit->heading)
                    && std::isfinite(unit->upperAngle) && !std::isnan(unit->health));
        }
    }
    world.pool.RemoveAllGroundUnits();
    Require(world.pool.ActiveCount() == 0);
    (void)world.manager.DeleteResources(0, 0xFFFFFFFFu);
    return 0;
}
