// Fuzz target: hostile rogue records through their reader, then rogues started from whatever the reader keeps,
// flown, hit until they escape, explode or fall, and their pilots' parachutes shot at.
#include "EnemyRecordsFuzzing.h"

#include "effects/Collisions.h"
#include "enemies/EnemyRogueList.h"
#include "enemies/EnemyRogueManager.h"
#include "foundation/RandomNumber.h"
#include "foundation/Trigonometry.h"
#include "foundation/VideoTimer.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

// Input: a first byte choosing the data's byte order (bit 0) and whether frames are stamped valid (bit 1), then
// records of [u16 length][length bytes] with IDs from 1000 on. After the read every held record must be exactly its
// size, valid for its type and stable under validation; rogues started from the records (every other one under the
// escape rule), flown, hit until beaten and flown until they end must keep finite positions.

namespace {

using enemyfuzzing::Require;

struct World {
    EnemyRogueManager manager;
    EnemyRogueList pool;
    Collisions field;
    World()
    {
        (void)manager.Initialize();
        (void)field.Initialize();
        (void)pool.InitializeRogues();
        field.SetCollisionField(-2048.0, 2048.0, -2048.0, 2048.0);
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
    if (!enemyfuzzing::ReadHostileRecords<EnemyRoguePropertiesResource>(
            world.manager, EnemyRogueManager::Layout(), data, size))
        return 0;

    RandomNumber::Seed(static_cast<uint32_t>(size));
    VideoTimer::videoTimer->gameTime = 1.0;
    std::vector<EnemyRogue*> started;
    // The first records only: each record meets every case below, and more copies only multiply the run.
    for (uint32_t index = 0; index < world.manager.GetResourceCount() && index < 3; ++index) {
        EnemyRogue* rogue = nullptr;
        if (world.pool.StartEnemyRogue(index, 100.0 * index, 50.0, 0.5, 32.0, EnemyTargets::Carrier {}, &rogue)) {
            rogue->escapesWhenBeaten = index % 2 == 1;
            rogue->BeginSettling();
            started.push_back(rogue);
        }
    }
    // The run ends once nothing is left active: there is nothing more to check.
    for (int step = 0; step < 400 && world.pool.ActiveCount() > 0; ++step) {
        VideoTimer::videoTimer->gameTime += 0.01;
        world.field.ClearCollisionField();
        world.pool.UpdateRogues();
        if (step % 40 == 20) {
            for (EnemyRogue* rogue : started) {
                if (!rogue->active)
                    continue;
                (void)rogue->DamageRogue(rogue->initialShield * 0.6, rogue->x, rogue->y);
                if (rogue->parachute.active)
                    rogue->DamageParachute(rogue->parachute.x, rogue->parachute.y);
            }
        }
        for (EnemyRogue* rogue : started) {
            if (rogue->active)
                Require(std::isfinite(rogue->x) && std::isfinite(rogue->y) && std::isfinite(rogue->heading));
        }
    }
    world.pool.RemoveAllRogues();
    Require(world.pool.ActiveCount() == 0);
    (void)world.manager.DeleteResources(0, 0xFFFFFFFFu);
    return 0;
}
