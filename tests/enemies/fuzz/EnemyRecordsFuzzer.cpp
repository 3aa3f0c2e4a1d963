// Fuzz target: hostile enemy aircraft records through their reader, then aircraft started from whatever the reader
// keeps, flown, hit and brought down.
#include "EnemyRecordsFuzzing.h"
#include "RecordFuzzSupport.h"

#include "effects/Collisions.h"
#include "enemies/EnemyAircraftList.h"
#include "enemies/EnemyAircraftManager.h"
#include "foundation/RandomNumber.h"
#include "foundation/Trigonometry.h"
#include "foundation/VideoTimer.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

// Input as EnemyRecordsFuzzing.h reads it. Aircraft started from the records, flown for a second, in formation, hit until
// destroyed and flown until they end must keep finite positions.

namespace {

using enemyfuzzing::Require;

struct World {
    EnemyAircraftManager manager;
    EnemyAircraftList pool;
    Collisions field;
    World()
    {
        (void)manager.Initialize();
        (void)pool.InitializeAircraft();
        (void)field.Initialize();
        field.SetCollisionField(-2048.0, 2048.0, -2048.0, 2048.0);
        pool.SetActiveLimit(EnemyAircraftList::kCapacity);
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool tables = Trigonometry::Initialize();
    (void)tables;
    // Built once; every run ends with the pool and the store empty again (what a run takes it gives back, so
    // the fuzzer sees no growth to check for leaks).
    static World world;
    if (!enemyfuzzing::ReadHostileRecords<EnemyAircraftPropertiesResource>(
            world.manager, EnemyAircraftManager::Layout(), data, size))
        return 0;

    RandomNumber::Seed(static_cast<uint32_t>(size));
    recordfuzz::StartClock(1.0);
    std::vector<EnemyAircraft*> started;
    // The first records only: each record meets every case below, and more copies only multiply the run.
    for (uint32_t index = 0; index < world.manager.GetResourceCount() && index < 4; ++index) {
        for (int copy = 0; copy < 2; ++copy) {
            EnemyAircraft* aircraft = nullptr;
            if (world.pool.StartEnemyAircraft(index, 100.0 * index, 50.0 * copy, 0.5, 3.0, EnemyTargets::Carrier {},
                    false, &aircraft))
                started.push_back(aircraft);
        }
    }
    // The run ends once nothing is left active: there is nothing more to check.
    for (int step = 0; step < recordfuzz::Steps(2.0) && world.pool.ActiveCount() > 0; ++step) {
        recordfuzz::Tick();
        world.field.ClearCollisionField();
        world.pool.UpdateAircraft();
        if (step % recordfuzz::Steps(0.4) == recordfuzz::Steps(0.2)) {
            for (EnemyAircraft* aircraft : started) {
                if (aircraft->active)
                    (void)aircraft->DamageAircraft(aircraft->initialShield * 0.6, aircraft->x, aircraft->y);
            }
        }
        for (EnemyAircraft* aircraft : started) {
            if (aircraft->active)
                Require(std::isfinite(aircraft->x) && std::isfinite(aircraft->y) && std::isfinite(aircraft->heading));
        }
    }
    world.pool.RemoveAllAircraft();
    Require(world.pool.ActiveCount() == 0);
    (void)world.manager.DeleteResources(0, 0xFFFFFFFFu);
    return 0;
}
