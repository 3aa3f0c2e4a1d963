// The rogues registered with play: the pool's steps, the stage machine's starts, the collision rows of the rogue and
// of its pilot's parachute, and the carrier's turrets aiming at rogues.
#pragma once

#include "weapons/ProjectileOwner.h"

#include <cstdint>

class EnemyRogue;
class Projectile;

// After RegisterEnemyFamilies (the carrier's target hooks and the stage machine's boss start are chained onto the
// ones already installed).
void RegisterRogueFamilies();

// The rogue damage rule: the rogue's damage, then for the player's own shot the points (with their pop-up) and the
// destroyed-rogue statistic.
void DamageEnemyRogue(EnemyRogue* rogue, double amount, double x, double y, ProjectileOwner owner);
// A hit on a bailed-out pilot's parachute: the shove along the shot's course, the hit effects and, at most once a
// second for all rogues, an exclamation.
void DamageParachute(EnemyRogue* rogue, double x, double y, const Projectile& shot);

