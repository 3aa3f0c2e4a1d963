// The ground bosses registered with play, the boss stages' starts and counts, and their collision rows.
#pragma once

#include "weapons/ProjectileOwner.h"

#include <cstdint>

class GroundBoss;
class Projectile;
struct CombatShip;

void RegisterGroundBossFamilies();

// The damage rule: the boss takes the amount; a kill by the player's own shot earns its points with a pop-up and
// counts in the pilot's statistics.
void DamageGroundBoss(GroundBoss* boss, double amount, double x, double y, ProjectileOwner owner);

// The collision rows: a player's bomb bursting over a boss's body, an air shot meeting one of its tentacles, and
// the plane touching one (the snake bosses' tentacle row hands on the numbers that are not a snake's).
bool GroundBossBombEntry(uint16_t objectIndex, Projectile& bomb, double blastRadius);
void GroundBossTentacleShotEntry(uint16_t objectIndex, Projectile& shot);
void GroundBossTentacleShipEntry(uint16_t objectIndex, const CombatShip& ship);
