// The air bosses registered with play: the stage machine's boss start and count, their collision rows, the radar,
// the panel, the indicator and the missiles' targets.
#pragma once

#include "weapons/ProjectileOwner.h"

#include <cstdint>

class Boss;
class Projectile;
struct CombatShip;

void RegisterAirBossFamilies();

// The damage rule: the boss takes the amount; a kill by the player's own shot earns its points with a pop-up; a kill
// by anyone counts in the statistics, pushes the plane away and starts the boss's splits.
void DamageAirBoss(Boss* boss, double amount, double x, double y, ProjectileOwner owner);

// The kill's offspring: a child boss for each boss split slot that is on (the killed boss as parent, so the
// generation rule applies) and an enemy aircraft for each aircraft split slot, at the slots' offsets in the boss's
// frame and the boss's heading plus the slot's.
void StartAirBossSplits(const Boss& boss);

// The collision rows: a flying shot meeting a boss, and the plane ramming one.
void AirBossShotEntry(uint16_t objectIndex, Projectile& shot);
void AirBossShipEntry(uint16_t objectIndex, const CombatShip& ship);
