// Fuzz target: hostile air boss records through their reader, then bosses started from whatever the reader keeps,
// flown after a circling player, split into their generations, probed, hit, killed and left to die out.
#include "RecordFuzzSupport.h"

#include "bosses/BossList.h"
#include "bosses/BossManager.h"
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
// three seconds with the player circling them, probed and hit until they die, their boss splits started as the
// damage rule starts them, must keep finite positions and a health that is a number, and the pool must empty.

namespace {

using recordfuzz::Require;

struct World {
    BossManager manager;
    BossList pool;
    Collisions field;
    World()
    {
        (void)manager.Initialize();
        (void)pool.InitializeBosses();
        (void)field.Initialize();
        field.SetCollisionField(-4096.0, 4096.0, -4096.0, 4096.0);
    }
};

void StartSplits(BossList& pool, const Boss& boss)
{
    if (!boss.splitsOn)
        return;
    for (const Boss::Split& split : boss.bossSplits) {
        double x = 0.0;
        double y = 0.0;
        boss.FramePoint(split.x, split.y, &x, &y);
        if (split.on)
            (void)pool.StartBoss(split.index, x, y, boss.heading + split.heading * 0.017453292519943295, &boss,
                nullptr);
    }
}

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
    for (uint32_t index = 0; index < world.manager.GetResourceCount() && index < 4; ++index) {
        Boss* boss = nullptr;
        if (world.pool.StartBoss(index, 300.0 * index, 50.0, 4.71238898038469, nullptr, &boss) && index % 2 == 0)
            boss->BeginArrival();
    }
    // The run ends once nothing is left active: there is nothing more to check.
    for (int step = 0; step < recordfuzz::Steps(3.0) && world.pool.ActiveCount() > 0; ++step) {
        recordfuzz::Tick();
        world.field.ClearCollisionField();
        const double angle = 5.0 * step * recordfuzz::kFrameTime;
        const double playerX = 400.0 * std::sin(angle);
        const double playerY = 400.0 * std::cos(angle);
        world.pool.UpdateBosses(playerX, playerY, angle + 1.5707963267948966);
        for (uint16_t slot = 0; slot < world.pool.Allocated(); ++slot) {
            Boss* boss = world.pool.GetObject(slot);
            if (!boss->active)
                continue;
            (void)boss->IsColliding(playerX, playerY);
            (void)boss->IsShipColliding(playerX, playerY, 144.0);
            double x = 0.0, y = 0.0, radius = 0.0;
            for (uint32_t circle = 0; circle < 17; ++circle) {
                if (boss->GetCollisionCircleInformation(circle, &x, &y, &radius))
                    Require(std::isfinite(x) && std::isfinite(y));
            }
            if (step % recordfuzz::Steps(0.4) == recordfuzz::Steps(0.2) && boss->IsLiveMode()
                && boss->DamageBoss(boss->startHealth * 0.45, boss->x + 3.0, boss->y - 2.0))
                StartSplits(world.pool, *boss);
            Require(std::isfinite(boss->x) && std::isfinite(boss->y) && !std::isnan(boss->health));
        }
    }
    world.pool.RemoveAllBosses();
    Require(world.pool.ActiveCount() == 0);
    (void)world.manager.DeleteResources(0, 0xFFFFFFFFu);
    return 0;
}
