// The snake bosses registered with play: the stage machine's snake boss starts, their collision rows, the radar,
// the panel's boss display and the homing shots' targets.
#pragma once

#include "weapons/ProjectileOwner.h"

#include <cstdint>

class SnakeBoss;
class Projectile;
class Tentacle;
struct CombatShip;

void RegisterSnakeBossFamilies();

// The damage rule: the part nearest the hit takes the amount; a kill by the player's own shot earns its points with
// a pop-up, counts in the pilot's statistics and pushes the plane away.
void DamageSnakeBoss(SnakeBoss* boss, double amount, double x, double y, ProjectileOwner owner);

// The collision rows: a flying shot meeting a snake or one of its tentacles, and the plane ramming them.
void SnakeBossShotEntry(uint16_t objectIndex, Projectile& shot);
void SnakeBossShipEntry(uint16_t objectIndex, const CombatShip& ship);
void SnakeTentacleShotEntry(uint16_t objectIndex, Projectile& shot);
void SnakeTentacleShipEntry(uint16_t objectIndex, const CombatShip& ship);

// The plane touching a live tentacle of either kind of boss (the ground bosses' row finds its own and comes here):
// a tentacle solid to the plane, once the tentacles' timer has run out, within the square of its bounds grown by
// the plane's radius and by its ship test; then the ramming rule over the struck circle with the tentacle contact
// damage and a push of twice the plane's speed to the side the test gives.
void TentacleShipContact(const Tentacle& tentacle, const CombatShip& ship);
