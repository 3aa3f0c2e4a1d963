// The air barriers registered with play, the map's placements and their collision rows.
#pragma once

#include "weapons/ProjectileOwner.h"

#include <cstdint>

class AirBarrier;
class Projectile;
struct CombatShip;

void RegisterAirBarrierFamilies();

// The damage rule: the barrier takes the amount; a kill by the player's own shot earns its points with a pop-up and
// counts in the pilot's statistics.
void DamageAirBarrier(AirBarrier* barrier, double amount, double x, double y, ProjectileOwner owner);

// The collision rows, reachable for the passes' tests: a flying shot meeting a barrier, and the plane against one.
void AirBarrierShotEntry(uint16_t objectIndex, Projectile& shot);
void AirBarrierShipEntry(uint16_t objectIndex, const CombatShip& ship);
