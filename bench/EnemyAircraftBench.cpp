// The full enemy aircraft pool: one 0.01 s update step of 100 aircraft, half of them in formations of five, the
// rest hunting the player (tail chase and head on), with collision registration, on one core.
#include "effects/Collisions.h"
#include "enemies/EnemyAircraftList.h"
#include "enemies/EnemyAircraftManager.h"
#include "enemies/EnemyTargets.h"
#include "foundation/MResource.h"
#include "foundation/RandomNumber.h"
#include "foundation/ResourceVersionHeader.h"
#include "foundation/Trigonometry.h"
#include "foundation/VideoTimer.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <memory>

namespace {

// The player circles the field's middle; a carrier sails north.
class CirclingPlayer : public EnemyTargets {
public:
    // Returns a copy of the player as the last Move call left it.
    [[nodiscard]] Player GetPlayer() const override { return player; }
    // Hands out pointers to this object's fields, so readers see live values; the carrier is
    // always reported present.
    [[nodiscard]] bool GetCarrier(Carrier* carrier) const override
    {
        carrier->active = &carrierActive;
        carrier->x = &carrierX;
        carrier->y = &carrierY;
        carrier->heading = &carrierHeading;
        return true;
    }
    void Move(double time)
    {
        // The player circles the origin at radius 600, at 0.3 radians per unit of game time, with
        // heading the angle plus 1.5708. At time 0 it is at (0, 600).
        player = {true, 600.0 * std::sin(time * 0.3), 600.0 * std::cos(time * 0.3), time * 0.3 + 1.5708, 180.0, 0.0};
    }

    Player player;
    bool carrierActive = true;
    double carrierX = 0.0, carrierY = -1500.0, carrierHeading = 0.0;
};

// Three collision circles of radius 10 sit at y = -10, 0 and 10. Only the record built with
// formations true joins formations, with a 100% chance and same type only.
EnemyAircraftPropertiesResource Record(bool formations)
{
    EnemyAircraftPropertiesResource record {};
    (void)recordLayout<EnemyAircraftPropertiesResource>.SetDefaults({reinterpret_cast<uint8_t*>(&record), sizeof(record)});
    record.header = ResourceVersionHeader::Make(EnemyAircraftPropertiesResource::kType, ResourceVersionHeader::kFirstVersion);
    record.collisionCircleCount = 3;
    for (uint32_t circle = 0; circle < 3; ++circle) {
        record.collisionCircleUsed[circle] = 1;
        record.collisionCircleY[circle] = 10.0f * (static_cast<float>(circle) - 1.0f);
        record.collisionCircleRadius[circle] = 10.0f;
    }
    record.speedMinimum = 140.0f;
    record.speedMaximum = 180.0f;
    record.allowBehaviour2 = record.allowBehaviour3 = record.allowBehaviour4 = 1;
    record.awarenessDistance = 400.0f;
    record.joinsFormations = formations ? 1 : 0;
    record.formationChance = 100.0f;
    record.formationSameTypeOnly = 1;
    record.allowProgrammedManeuver[1] = 1;
    return record;
}

// Owns its manager, pool and collision field, and installs targets as the global EnemyTargets. The
// destructor clears that pointer before targets is destroyed.
struct World {
    EnemyAircraftManager manager;
    EnemyAircraftList pool;
    Collisions field;
    CirclingPlayer targets;

    World()
    {
        (void)Trigonometry::Initialize();
        // Fixed-step timing and seed 7 make every run start the same.
        VideoTimer::videoTimer->mode = VideoTimer::VideoTimerMode::FixedStep;
        VideoTimer::videoTimer->gameTime = 10.0;
        RandomNumber::Seed(7);
        (void)manager.Initialize();
        (void)pool.InitializeAircraft();
        (void)field.Initialize();
        field.SetCollisionField(-4096.0, 4096.0, -4096.0, 4096.0);
        pool.SetActiveLimit(EnemyAircraftList::kCapacity);
        EnemyTargets::installed = &targets;
        targets.Move(0.0);
        // Two records: id 1000 joins formations and id 1001 does not. Each is copied raw into the
        // resource, sizeof(record) bytes, without a layout write.
        for (uint32_t id = 0; id < 2; ++id) {
            const EnemyAircraftPropertiesResource record = Record(id == 0);
            auto resource = std::make_unique<MResource>();
            if (resource->CreateResource(EnemyAircraftPropertiesResource::kType, 1000 + id, "bench", sizeof(record),
                    reinterpret_cast<const uint8_t*>(&record))
                && manager.AddResource(resource.get()))
                (void)resource.release();
        }
        manager.ProcessRecords();
        // 50 in ten formations (row 3: a column of five), then 50 hunters.
        for (uint32_t i = 0; i < 100; ++i) {
            const double x = -2000.0 + 40.0 * i;
            const double y = 1000.0 * std::sin(i * 0.7);
            EnemyAircraft* aircraft = nullptr;
            (void)pool.StartEnemyAircraft(i < 50 ? 0 : 1, x, y, 0.1 * i, 3.0, EnemyTargets::CurrentCarrier(), false,
                &aircraft);
            // A leader gets formation row 3 and an end time of 1e9, so it keeps that formation for
            // the whole run.
            if (aircraft != nullptr && aircraft->IsFormationLeader()) {
                aircraft->formationIndex = 3;
                aircraft->behaviorEndTime = 1e9;
            }
        }
        EnemyAircraft::canHuntPlayer = true;
        Hunt();
    }
    ~World() { EnemyTargets::installed = nullptr; }

    // Every aircraft not in a formation hunts, for good.
    void Hunt()
    {
        int n = 0;
        for (auto* node = pool.Head(); node != nullptr; node = node->Next()) {
            EnemyAircraft& aircraft = node->element;
            // Skips formation members and any aircraft not in the Flying mode.
            if (aircraft.isInFormation || aircraft.mode != EnemyAircraft::Flying)
                continue;
            // n counts only the aircraft given a behaviour, so tail chase and head on alternate
            // among hunters: the first is TailChase, the second HeadOn.
            aircraft.behavior = (n++ % 2) == 0 ? EnemyAircraft::TailChase : EnemyAircraft::HeadOn;
            aircraft.behaviorEndTime = 1e12;
        }
    }

    // Time advances first, then the player moves to that time. The collision field is cleared so
    // this update registers into an empty field.
    void Step()
    {
        VideoTimer::videoTimer->gameTime += VideoTimer::kFixedStep;
        targets.Move(VideoTimer::videoTimer->gameTime);
        field.ClearCollisionField();
        pool.UpdateAircraft();
    }
};

void BM_EnemyAircraftPoolStep(benchmark::State& state)
{
    auto world = std::make_unique<World>();
    // Settle the formations first, so the measured frames are those of formed-up flight.
    for (int i = 0; i < 300; ++i)
        world->Step();
    // Reassigns hunting to every flying aircraft that ended the 300 settling steps outside a
    // formation.
    world->Hunt();
    uint32_t inFormation = 0;
    for (auto* node = world->pool.Head(); node != nullptr; node = node->Next())
        inFormation += node->element.isInFormation ? 1 : 0;
    int64_t steps = 0;
    for (auto _ : state) {
        world->Step();
        ++steps;
        // Every 1000 steps the hunt is reapplied outside the timed region, so only Step is
        // measured.
        if (steps % 1000 == 0) {
            state.PauseTiming();
            world->Hunt();
            state.ResumeTiming();
        }
    }
    // Hunters are counted after the run: aircraft whose behaviour is still TailChase or HeadOn.
    uint32_t hunting = 0;
    for (auto* node = world->pool.Head(); node != nullptr; node = node->Next())
        hunting += node->element.behavior == EnemyAircraft::TailChase || node->element.behavior == EnemyAircraft::HeadOn;
    // The time per iteration is the time per step.
    state.counters["active"] = world->pool.ActiveCount();
    state.counters["in formation"] = inFormation;
    state.counters["hunting"] = hunting;
}
BENCHMARK(BM_EnemyAircraftPoolStep)->Unit(benchmark::kMicrosecond);

} // namespace
