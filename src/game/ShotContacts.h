// The enemy shots' row of the ship pass: a shot of the enemy side that reaches the controlled plane.
#pragma once

#include "game/CombatFamilies.h"

#include <cstdint>

// The shot in projectile slot `slot` against the plane: the pre-tests on the plane's radius, the plane's own hit
// test, the impact rule with the plane's centre, then the damage and a push along the shot's course when the amount
// is positive; the shot ends in every case once it touched.
void EnemyShotContact(uint16_t slot, const CombatShip& ship);

// Registers the row above under the enemy projectile flag.
void RegisterShotContacts();
