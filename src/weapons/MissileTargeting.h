// The frame's missile targeting: every homing missile without a target is offered one, and the incoming-missile
// warning follows the enemy missiles in flight.
#pragma once

#include "foundation/HookSlot.h"

#include <cstdint>
#include <span>

// The families that offer targets to the player's missiles, in the order the search visits them; between two
// targets at the same squared distance the one visited first is kept.
enum class MissileTargetRank : uint32_t {
    enemyAircraft,
    enemyHelicopters,
    enemyRogues,
    airBosses,
    groundBossTurrets,
    snakeBossTargets,
    airBarriers,
    count
};

// One target as a missile follows it: liveness flags and position read every frame while the missile lives (the
// object stays at a fixed address, a pool slot), the point the acquisition is tested at (a barrier's anchor may
// differ from its current position) and its radius.
struct MissileTargetCandidate {
    const bool* active = nullptr;
    const bool* acquireable = nullptr;
    const double* x = nullptr;
    const double* y = nullptr;
    double testX = 0.0;
    double testY = 0.0;
    double radius = 0.0;
};

// A family's source walks its live, acquireable targets in its active chain's order and hands each to `visit`.
using MissileTargetVisitor = void (*)(void* context, const MissileTargetCandidate& candidate);
using MissileTargetSource = void (*)(void* context, MissileTargetVisitor visit);

// The registry of target sources, one per rank, and the hooks for the controlled plane (the enemy missiles'
// target) and the HUD's warning; families that come later plug in here without changing the search. Static, main
// thread only.
class MissileTargets {
public:
    MissileTargets() = delete;

    // False when the rank is out of range or already taken (the first registration stays).
    static bool Register(MissileTargetRank rank, MissileTargetSource source);
    static void Unregister(MissileTargetRank rank);
    static void Clear();

    // The controlled plane when it may be locked on; false when there is none or it is not acquireable.
    static inline bool (*controlledPlane)(MissileTargetCandidate* candidate) = nullptr;
    // Called once per pass: true while an enemy missile is in flight (the warning slides in), else false.
    static inline void (*missileWarning)(bool incoming) = nullptr;

    // The nearest acquireable target of every registered source for the player's missile, or false.
    [[nodiscard]] static bool FindNearest(const class Projectile& missile, MissileTargetCandidate* best);

    // The list the connection check walks: both hooks and every rank's source.
    [[nodiscard]] static std::span<const HookSlot> HookList();

private:
    static MissileTargetSource sources[static_cast<uint32_t>(MissileTargetRank::count)];
};

// The pass over the projectile pool, once per play frame before anything moves.
void UpdateProjectileTargetting();
