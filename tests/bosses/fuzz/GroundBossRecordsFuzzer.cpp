// Fuzz target: hostile ground boss records through their reader, then bosses started from whatever the reader
// keeps, moved, turned, aimed at, hit until they die and destroyed.
#include "RecordFuzzSupport.h"

#include "bosses/GroundBossList.h"
#include "bosses/GroundBossManager.h"
#include "effects/Collisions.h"
#include "foundation/MFile.h"
#include "foundation/RandomNumber.h"
#include "foundation/Trigonometry.h"
#include "foundation/VideoTimer.h"

#include <cmath>
#include <cstdint>
#include <vector>

// Input: a first byte choosing the data's byte order (bit 0) and whether frames are stamped valid (bit 1), then
// records of [u8 family][u16 length][length bytes] with IDs from 1000 on. After the read every held record must be
// exactly its size, valid for its type and stable under validation; bosses started from the records, updated for
// four seconds with the player circling them (through the arrival quake, strike, beam and dying phase) and hit
// must keep finite positions, headings and health, and the pool must empty.

namespace {

using recordfuzz::Require;

struct World {
    GroundBossManager manager;
    GroundBossList pool;
    Collisions field;
    World()
    {
        (void)manager.Initialize();
        (void)pool.InitializeGroundBosses();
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
    std::vector<GroundBoss*> started;
    for (uint32_t index = 0; index < world.manager.GetResourceCount() && index < 5; ++index) {
        GroundBoss* boss = nullptr;
        if (world.pool.StartGroundBoss(index, 150.0 * index, 50.0, 1.0 + index, 200.0, 0.5 * index, &boss)) {
            if (index % 2 == 0)
                boss->BeginArrivalQuake();
            started.push_back(boss);
        }
    }
    // The run ends once nothing is left active: there is nothing more to check.
    for (int step = 0; step < recordfuzz::Steps(4.0) && world.pool.ActiveCount() > 0; ++step) {
        recordfuzz::Tick();
        world.field.ClearCollisionField();
        const double angle = 3.0 * step * recordfuzz::kFrameTime;
        world.pool.UpdateGroundBosses(220.0 * std::sin(angle), 220.0 * std::cos(angle));
        for (GroundBoss* boss : started) {
            if (!boss->active)
                continue;
            (void)boss->IsColliding(boss->x, boss->y, 16.0);
            if (step % recordfuzz::Steps(0.6) == recordfuzz::Steps(0.3) && boss->IsLiveMode())
                (void)boss->DamageGroundBoss(boss->initialHealth * 0.4, boss->x, boss->y);
            Require(std::isfinite(boss->x) && std::isfinite(boss->y) && std::isfinite(boss->heading)
                && std::isfinite(boss->upperHeading) && !std::isnan(boss->health));
        }
    }
    world.pool.RemoveAllGroundBosses();
    Require(world.pool.ActiveCount() == 0);
    (void)world.manager.DeleteResources(0, 0xFFFFFFFFu);
    return 0;
}
