// The two enumerations that travel with every shot: which side fired it and what a homing missile is locked on.
#pragma once

#include <cstdint>

// Which side fired a shot. Given to weapons, turrets and tentacles when they start, handed down through the
// emitters to every projectile, and read by the damage rules to decide what a shot can hit. 2 and 3 are the
// enemy owners wherever values are converted for difficulty or shots registered with the collision field.
enum class ProjectileOwner : uint32_t {
    Player = 0,
    Carrier = 1,
    EnemyFlier = 2,
    EnemyGround = 3,
};

[[nodiscard]] constexpr bool IsEnemyOwner(ProjectileOwner owner)
{
    return owner == ProjectileOwner::EnemyFlier || owner == ProjectileOwner::EnemyGround;
}

// What a homing missile is locked on. 1 is not used.
enum class MissileTargetType : uint32_t {
    None = 0,
    PlayerAircraft = 2,
    Enemy = 3,
};
