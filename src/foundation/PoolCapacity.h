// The fixed capacities of the game-object pools, and the particle pool's search steps.
#pragma once

#include <cstdint>

// Each owning list passes its capacity to Allocate once at start-up. A LinkedObjectList of capacity n holds at most
// n - 1 active elements, so the capacities with an odd 1 (101, 51, 11, 6) give round numbers of active objects.
// ObjectList and the distortions, taken by index, use every element. The effects pools, the helicopters and the rogues
// hold the count given here: their lists allocate one element more.
struct PoolCapacity {
    static constexpr uint16_t kPlayerAircraft = 32;
    static constexpr uint16_t kGoody = 100;
    static constexpr uint16_t kTeleporter = 100;
    static constexpr uint16_t kProjectile = 250;
    static constexpr uint16_t kParticle = 10000;
    static constexpr uint16_t kDebris = 500;
    static constexpr uint16_t kCloud = 100;
    static constexpr uint16_t kDistortion = 13;
    static constexpr uint16_t kEnemyAircraft = 101;
    static constexpr uint16_t kEnemyHelicopter = 51;
    static constexpr uint16_t kEnemyRogue = 6;
    static constexpr uint16_t kGroundUnit = 100;
    static constexpr uint16_t kAirBarrier = 50;
    static constexpr uint16_t kBoss = 11;
    static constexpr uint16_t kGroundBoss = 6;
    static constexpr uint16_t kSnakeBoss = 6;
    static constexpr uint16_t kDoodad = 100;
    static constexpr uint16_t kFader = 1000;
    static constexpr uint16_t kFloater = 1000;
    static constexpr uint16_t kFlyingText = 1000;
    static constexpr uint16_t kMessage = 32;

    // The particle pool alone spreads its elements: one search probes every 31st slot, and the next search starts
    // 32 slots past the slot just handed out.
    static constexpr uint16_t kParticleProbeStride = 31;
    static constexpr uint16_t kParticleAdvance = 32;
};
