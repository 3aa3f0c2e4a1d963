// The object families the map layers start (ground units, air barriers, particles) and the clock that reseeds.
#pragma once

#include "foundation/HookSlot.h"

#include <cstdint>

class AirBarrier;
class GroundUnit;

// The placement and emitter layers keep their entries whatever families exist; they start objects only through
// the hooks here, which the family fills in when it is connected (plain function pointers, null until then).
// A layer that meets an unconnected family keeps its entries, writes them back unchanged and logs once per build
// that they wait. The families' record stores are reached through ScenarioConnections (ground units, air
// barriers, particles); an unconnected store resolves nothing and drops nothing. Main thread only.
class MapFamilyConnections {
public:
    MapFamilyConnections() = delete;

    struct GroundUnitFamily {
        // Starts a unit of the 'EGND' record in the pool at the placement (radians, map units); false when the
        // pool is full or the record unusable, *unit then null or untouched.
        bool (*start)(uint32_t resourceID, double x, double y, double heading, double pathLength, double pathHeight,
                      double pathAngle, GroundUnit** unit) = nullptr;
        // Moves a started unit to its placement and bearing and sets its alwaysAware flag; with `withPath` also
        // rewrites its path and recomputes its motion.
        void (*place)(GroundUnit* unit, double x, double y, double bearing, double pathAngle, double pathLength,
                      double pathHeight, bool withPath) = nullptr;
        float (*boundingRadius)(const GroundUnit* unit) = nullptr;
        // Ends an active unit (mode 0, not active, not alive); nothing for an inactive one.
        void (*stop)(GroundUnit* unit) = nullptr;
        // The pool's update pass, which unlinks the units just stopped.
        void (*updatePool)() = nullptr;
        // The editing side: the unit's motion type (1 stands still, 2 to 9 follow a path), one update aiming at a
        // target, its draw, and the resources a level needs for an 'EGND' record.
        uint32_t (*motionType)(const GroundUnit* unit) = nullptr;
        void (*update)(GroundUnit* unit, double targetX, double targetY) = nullptr;
        void (*draw)(GroundUnit* unit) = nullptr;
        void (*addResourceListInfo)(uint32_t level, uint32_t resourceID) = nullptr;
    };

    struct AirBarrierFamily {
        bool (*start)(uint32_t resourceID, double x, double y, double angle, AirBarrier** barrier) = nullptr;
        // Moves a started barrier to its placement and angle and sets its alwaysAware flag.
        void (*place)(AirBarrier* barrier, double x, double y, double angle) = nullptr;
        float (*boundingRadius)(const AirBarrier* barrier) = nullptr;
        void (*stop)(AirBarrier* barrier) = nullptr;
        void (*updatePool)() = nullptr;
        // The editing side, as for ground units; the length is the barrier type's.
        float (*length)(const AirBarrier* barrier) = nullptr;
        void (*update)(AirBarrier* barrier, double targetX, double targetY) = nullptr;
        void (*draw)(AirBarrier* barrier) = nullptr;
        void (*addResourceListInfo)(uint32_t level, uint32_t resourceID) = nullptr;
    };

    struct ParticleFamily {
        // Starts `count` particles of the 'PART' record at store index `particleIndex`.
        void (*startCluster)(uint32_t particleIndex, uint32_t count, double x, double y, double velocityX,
                             double velocityY) = nullptr;
    };

    static GroundUnitFamily groundUnits;
    static AirBarrierFamily airBarriers;
    static ParticleFamily particles;

    [[nodiscard]] static bool GroundUnitsConnected() { return groundUnits.start != nullptr; }
    [[nodiscard]] static bool AirBarriersConnected() { return airBarriers.start != nullptr; }
    [[nodiscard]] static bool ParticlesConnected() { return particles.startCluster != nullptr; }

    // The platform's tick count (sixtieths of a second since start-up), which every layer initialisation uses to
    // reseed the shared random generator. Tests install a fixed clock.
    static inline uint32_t (*tickCount)() = nullptr;
    [[nodiscard]] static uint32_t TickCount();
    // Reseeds the shared generator from TickCount, draw count 0.
    static void ReseedRandomNumbers();

    // Forgets every hook (tests).
    static void DisconnectAll();
};

// The lists the connection check walks.
inline constexpr HookSlot kMapGroundUnitHookList[] = {
    KESTROVA_HOOK(MapFamilyConnections::groundUnits, start),
    KESTROVA_HOOK(MapFamilyConnections::groundUnits, place),
    KESTROVA_HOOK(MapFamilyConnections::groundUnits, boundingRadius),
    KESTROVA_HOOK(MapFamilyConnections::groundUnits, stop),
    KESTROVA_HOOK(MapFamilyConnections::groundUnits, updatePool),
    KESTROVA_HOOK(MapFamilyConnections::groundUnits, motionType),
    KESTROVA_HOOK(MapFamilyConnections::groundUnits, update),
    KESTROVA_HOOK(MapFamilyConnections::groundUnits, draw),
    KESTROVA_HOOK(MapFamilyConnections::groundUnits, addResourceListInfo),
};
KESTROVA_HOOKS_COVER(MapFamilyConnections::GroundUnitFamily, kMapGroundUnitHookList);
inline constexpr HookSlot kMapAirBarrierHookList[] = {
    KESTROVA_HOOK(MapFamilyConnections::airBarriers, start),
    KESTROVA_HOOK(MapFamilyConnections::airBarriers, place),
    KESTROVA_HOOK(MapFamilyConnections::airBarriers, boundingRadius),
    KESTROVA_HOOK(MapFamilyConnections::airBarriers, stop),
    KESTROVA_HOOK(MapFamilyConnections::airBarriers, updatePool),
    KESTROVA_HOOK(MapFamilyConnections::airBarriers, length),
    KESTROVA_HOOK(MapFamilyConnections::airBarriers, update),
    KESTROVA_HOOK(MapFamilyConnections::airBarriers, draw),
    KESTROVA_HOOK(MapFamilyConnections::airBarriers, addResourceListInfo),
};
KESTROVA_HOOKS_COVER(MapFamilyConnections::AirBarrierFamily, kMapAirBarrierHookList);
inline constexpr HookSlot kMapParticleHookList[] = {
    KESTROVA_HOOK(MapFamilyConnections::particles, startCluster),
};
KESTROVA_HOOKS_COVER(MapFamilyConnections::ParticleFamily, kMapParticleHookList);
inline constexpr HookSlot kMapClockHookList[] = {
    KESTROVA_OPTIONAL_STATIC_HOOK(MapFamilyConnections, tickCount,
        "null: the monotonic clock stands in; only a seeded run or a test installs a clock of its own"),
};
