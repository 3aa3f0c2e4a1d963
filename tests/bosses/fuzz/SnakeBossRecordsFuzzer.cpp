// Fuzz target: hostile snake boss records through their reader, then snakes started from whatever the reader keeps,
// wound along their ropes, aimed at, tested against shots and the plane, hit until they die and freed.
#include "RecordFuzzSupport.h"

#include "bosses/SnakeBossList.h"
#include "bosses/SnakeBossManager.h"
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
// exactly its size, valid for its type and stable under validation; snakes started from the records at several
// headings, updated for two seconds with the player circling them, probed, targeted and hit until dead must keep
// finite positions and headings, non-negative part health, and every target pointer inside the boss.

namespace {

using recordfuzz::Require;

struct World {
    SnakeBossManager manager;
    SnakeBossList pool;
    Collisions field;
    World()
    {
        (void)manager.Initialize();
        (void)pool.InitializeSnakeBosses();
        (void)field.Initialize();
        field.SetCollisionField(-2048.0, 2048.0, -2048.0, 2048.0);
    }
};

bool Inside(const void* pointer, const SnakeBoss& boss)
{
    const auto* at = static_cast<const uint8_t*>(pointer);
    const auto* begin = reinterpret_cast<const uint8_t*>(&boss);
    return pointer == nullptr || (at >= begin && at < begin + sizeof(SnakeBoss));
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
    std::vector<SnakeBoss*> started;
    for (uint32_t index = 0; index < world.manager.GetResourceCount() && index < 3; ++index) {
        for (const double heading : {0.0, 2.5}) {
            SnakeBoss* boss = nullptr;
            if (world.pool.StartSnakeBoss(index, 300.0 * index, 50.0, heading, &boss)) {
                if (heading != 0.0)
                    boss->BeginEmergence();
                started.push_back(boss);
            }
        }
    }
    // The run ends once nothing is left active: there is nothing more to check.
    for (int step = 0; step < recordfuzz::Steps(2.0) && world.pool.ActiveCount() > 0; ++step) {
        recordfuzz::Tick();
        world.field.ClearCollisionField();
        const double angle = 5.0 * step * recordfuzz::kFrameTime;
        const double playerX = 300.0 * std::sin(angle);
        const double playerY = 300.0 * std::cos(angle);
        world.pool.UpdateSnakeBosses(playerX, playerY);
        for (SnakeBoss* boss : started) {
            if (!boss->active)
                continue;
            double x = 0.0, y = 0.0, value = 0.0, side = 0.0;
            (void)boss->IsColliding(playerX, playerY, &x, &y, &value);
            if (boss->IsShipColliding(playerX, playerY, 144.0, &x, &y, &value, &side))
                Require(std::isfinite(x) && std::isfinite(y) && std::isfinite(side));
            for (uint32_t t = 0; t <= boss->targetCount; ++t) {
                (void)boss->IsTargetActive(t);
                Require(Inside(boss->GetIsActivePointer(t), *boss) || t >= boss->targetFirstHeadTentacle);
                (void)boss->GetTargetX(t);
                (void)boss->GetRadius(t);
            }
            if (step % recordfuzz::Steps(0.4) == recordfuzz::Steps(0.2) && boss->IsLiveMode()) {
                boss->hitBlocked = false;
                (void)boss->DamageSnakeBoss(boss->healthAtStart * 0.3 + 1.0, boss->head.centreX, boss->head.centreY);
                (void)boss->DamageSnakeBoss(boss->healthAtStart * 0.3 + 1.0, boss->tail.centreX, boss->tail.centreY);
            }
            Require(std::isfinite(boss->x) && std::isfinite(boss->y) && std::isfinite(boss->heading));
            Require(!(boss->head.health < 0.0f) && !(boss->tail.health < 0.0f));
            for (uint32_t u = 0; u < boss->UnitCount(); ++u)
                Require(std::isfinite(boss->units[u].centreX) && !(boss->units[u].health < 0.0f));
        }
    }
    world.pool.RemoveAllSnakeBosses();
    Require(world.pool.ActiveCount() == 0);
    (void)world.manager.DeleteResources(0, 0xFFFFFFFFu);
    for (SnakeBoss* boss : started)
        Require(!boss->head.alive && !boss->tail.alive);
    return 0;
}
