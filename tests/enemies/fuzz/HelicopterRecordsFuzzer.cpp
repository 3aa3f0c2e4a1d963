// Fuzz target: hostile enemy helicopter records through their reader, then helicopters started from whatever the
// reader keeps, flown through every manoeuvre, hit until destroyed and flown until they end.
#include "EnemyRecordsFuzzing.h"
#include "RecordFuzzSupport.h"

#include "effects/Collisions.h"
#include "enemies/EnemyHelicopterList.h"
#include "enemies/EnemyHelicopterManager.h"
#include "foundation/RandomNumber.h"
#include "foundation/Trigonometry.h"
#include "foundation/VideoTimer.h"

#include <cmath>
#include <cstdint>
#include <vector>

// Input as EnemyRecordsFuzzing.h reads it. Helicopters must keep finite positions, headings and rotor angles whatever
// their figures (a manoeuvre time of 0 or less, frame counts of 0, huge rotor speeds).

namespace {

using enemyfuzzing::Require;

struct World {
    EnemyHelicopterManager manager;
    EnemyHelicopterList pool;
    Collisions field;
    World()
    {
        (void)manager.Initialize();
        (void)pool.InitializeHelicopters();
        (void)field.Initialize();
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
    if (!enemyfuzzing::ReadHostileRecords<EnemyHelicopterPropertiesResource>(
            world.manager, EnemyHelicopterManager::Layout(), data, size))
        return 0;

    RandomNumber::Seed(static_cast<uint32_t>(size));
    recordfuzz::StartClock(10.0);
    std::vector<EnemyHelicopter*> started;
    // The first records only: each record meets every case below, and more copies only multiply the run.
    for (uint32_t index = 0; index < world.manager.GetResourceCount() && index < 3; ++index) {
        for (int copy = 0; copy < 5; ++copy) {
            EnemyHelicopter* helicopter = nullptr;
            if (world.pool.StartEnemyHelicopter(index, 100.0 * index, 50.0 * copy, 0.5, 32.0,
                    EnemyTargets::Carrier {}, &helicopter))
                started.push_back(helicopter);
        }
    }
    // Whatever the record allows, each copy is pushed into one of the manoeuvres.
    for (size_t i = 0; i < started.size(); ++i) {
        EnemyHelicopter* helicopter = started[i];
        helicopter->hoverAllowed = helicopter->slideTurnAllowed = helicopter->backtrackAllowed =
            helicopter->quickTurnAllowed = true;
        switch (i % 5) {
        case 0:
            helicopter->StartHoverManeuver();
            break;
        case 1:
            helicopter->StartSlideTurnManeuver();
            break;
        case 2:
            helicopter->StartBacktrackManeuver();
            break;
        case 3:
            helicopter->StartQuickTurnManeuver();
            break;
        default:
            helicopter->StartProgrammedManeuver(static_cast<uint32_t>(size % 6));
            break;
        }
    }
    // The run ends once nothing is left active: there is nothing more to check.
    for (int step = 0; step < recordfuzz::Steps(6.0) && world.pool.ActiveCount() > 0; ++step) {
        recordfuzz::Tick();
        world.field.ClearCollisionField();
        world.pool.UpdateHelicopters();
        if (step % recordfuzz::Steps(1.5) == recordfuzz::Steps(1.2)) {
            for (EnemyHelicopter* helicopter : started) {
                if (helicopter->active)
                    (void)helicopter->DamageHelicopter(helicopter->initialShield * 0.6, helicopter->x, helicopter->y);
            }
        }
        for (EnemyHelicopter* helicopter : started) {
            if (helicopter->active)
                Require(std::isfinite(helicopter->x) && std::isfinite(helicopter->y)
                    && std::isfinite(helicopter->heading) && std::isfinite(helicopter->rotor1.angle)
                    && helicopter->imageFrame <= UINT16_MAX);
        }
    }
    world.pool.RemoveAllHelicopters();
    Require(world.pool.ActiveCount() == 0);
    (void)world.manager.DeleteResources(0, 0xFFFFFFFFu);
    return 0;
}
