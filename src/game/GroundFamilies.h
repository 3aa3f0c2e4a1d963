// The ground units registered with play, the map's placements and the collision rows of their bodies and flak.
#pragma once

#include "weapons/ProjectileOwner.h"

#include <cstdint>

class GroundUnit;
class Projectile;
struct CombatShip;

void RegisterGroundFamilies();

// The damage rule: the unit takes the amount; a kill by the player's own shot earns its points with a pop-up and
// counts in the pilot's statistics.
void DamageGroundUnit(GroundUnit* unit, double amount, double x, double y, ProjectileOwner owner);

// The collision rows, reachable for the passes' tests: a player's bomb bursting over a ground unit's body, and the
// plane inside a unit's flak burst.
bool GroundUnitBombEntry(uint16_t objectIndex, Projectile& bomb, double blastRadius);
void FlakBurstShipEntry(uint16_t objectIndex, const CombatShip& ship);
