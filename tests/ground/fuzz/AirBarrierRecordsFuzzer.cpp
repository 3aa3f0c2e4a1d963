// Fuzz target: hostile air barrier records through their reader, then barriers started from whatever the reader
// keeps, spun, drifted, aimed at, tested against shots and the plane, hit and destroyed.
#include "RecordFuzzSupport.h"

#include "effects/Collisions.h"
#include "foundation/MFile.h"
#include "foundation/RandomNumber.h"
#include "foundation/Trigonometry.h"
#include "foundation/VideoTimer.h"
#include "ground/AirBarrierList.h"
#include "ground/AirBarrierManager.h"

#include <cmath>
#include <cstdint>
#include <vector>

// Input: a first byte choosing the data's byte order (bit 0) and whether frames are stamped valid (bit 1), then
// records of [u8 family][u16 length][length bytes] with IDs from 1000 on. After the read every held record must be
// exactly its size, valid for its type and stable under validation; barriers started from the records at several
// angles, updated for two seconds with the player circling them, probed and hit until destroyed must keep finite
// positions, angles and health, and every push-out point must be finite.

namespace {

using recordfuzz::Require;

struct World {
    AirBarrierManager manager;
    AirBarrierList pool;
    Collisions field;
    World()
    {
        (void)manager.Initialize();
        (void)pool.InitializeAirBarriers();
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
    std::vector<AirBarrier*> started;
    for (uint32_t index = 0; index < world.manager.GetResourceCount() && index < 6; ++index) {
        for (const double angle : {0.0, 1.0, -4.0}) {
            AirBarrier* barrier = nullptr;
            if (world.pool.StartAirBarrier(index, 100.0 * index, 50.0, angle, &barrier))
                started.push_back(barrier);
        }
    }
    // The run ends once nothing is left active: there is nothing more to check.
    for (int step = 0; step < recordfuzz::Steps(2.0) && world.pool.ActiveCount() > 0; ++step) {
        recordfuzz::Tick();
        world.field.ClearCollisionField();
        const double angle = 5.0 * step * recordfuzz::kFrameTime;
        const double playerX = 200.0 * std::sin(angle);
        const double playerY = 200.0 * std::cos(angle);
        world.pool.UpdateAirBarriers(playerX, playerY, 90.0 * std::cos(angle), -90.0 * std::sin(angle));
        for (AirBarrier* barrier : started) {
            if (!barrier->active)
                continue;
            double x = 0.0, y = 0.0, extra = 0.0;
            bool counts = false;
            (void)barrier->IsColliding(playerX, playerY, &x, &y, &extra, &counts);
            if (barrier->IsShipColliding(playerX, playerY, 12.0, &x, &y, &extra))
                Require(std::isfinite(x) && std::isfinite(y) && std::isfinite(extra));
            if (step % recordfuzz::Steps(0.5) == recordfuzz::Steps(0.25) && barrier->IsLiveMode())
                (void)barrier->DamageAirBarrier(barrier->startHealth * 0.4, barrier->anchorX, barrier->anchorY);
            Require(std::isfinite(barrier->pivotX) && std::isfinite(barrier->pivotY)
                && std::isfinite(barrier->wallAngle) && !std::isnan(barrier->health));
        }
    }
    world.pool.RemoveAllAirBarriers();
    Require(world.pool.ActiveCount() == 0);
    (void)world.manager.DeleteResources(0, 0xFFFFFFFFu);
    return 0;
}
