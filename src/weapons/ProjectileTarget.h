// What a family that shots can hit gives the projectiles: its damage rule and the targets it offers to missiles.
#pragma once

#include "weapons/ProjectileOwner.h"

class Projectile;

// The one way hits leave the weapons library. Every family that can be hit (the player's planes, the carrier, enemy
// fliers, ground units, bosses, tentacles ...) implements it once and connects itself with
// ProjectileList::ConnectTarget; ProjectileList::CollideWithTargets hands it the shots that may hit it and
// ProjectileList::UpdateTargeting asks it for missile targets. Main thread only.
class ProjectileTarget {
public:
    // A homing missile's lock: the target's liveness flags and position, read every frame while the missile lives.
    struct MissileLock {
        MissileTargetType type = MissileTargetType::None;
        const bool* alive = nullptr;
        const bool* active = nullptr;
        const double* x = nullptr;
        const double* y = nullptr;
        double radius = 0.0;
    };

    virtual ~ProjectileTarget() = default;

    // True when the family can be hit by shots of that side.
    [[nodiscard]] virtual bool IsHitBy(ProjectileOwner owner) const = 0;
    // The family's damage rule. A shot in flight: when its path position (x, y) within its collision radius touches
    // one of the family's objects, deal `damage` (the charge factor already applied) and answer true; the list then
    // ends the shot (Terminate(true)). A landed bomb (state 2) is offered to every family; a rule it strikes sets
    // its `struckUnit`, and the list ends it once all have been asked.
    virtual bool Strike(Projectile& shot, double damage) = 0;
    // The family's best candidate for a missile that needs a target: each live object is tested with
    // Projectile::IsTargetAcquireable, the least score wins. False when none is acquirable.
    virtual bool OfferMissileTarget(const Projectile& missile, MissileLock* lock, double* score)
    {
        (void)missile;
        (void)lock;
        (void)score;
        return false;
    }
};
