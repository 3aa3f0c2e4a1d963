// The enemy helicopters registered with play: the stage machine's start, the collision rows and the turrets' aim.
#pragma once

#include <cstdint>

class EnemyHelicopter;
class Projectile;
struct CombatShip;

// Once at start-up, after RegisterEnemyFamilies (the carrier's turret targets and the enemy-alive test are chained
// onto the aircraft's).
void RegisterHelicopterFamilies();

// The damage rule of a hit on a helicopter: its own damage, then the player's credit, the survival replacement or
// the knock along the shot's course.
void DamageEnemyHelicopter(EnemyHelicopter* helicopter, double amount, double x, double y, Projectile* shot);

// The two collision rows under the helicopter's grid flag, as the passes call them.
void HelicopterShotEntry(uint16_t objectIndex, Projectile& shot);
void HelicopterShipEntry(uint16_t objectIndex, const CombatShip& ship);
