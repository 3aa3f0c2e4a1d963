// How the enemies library connects itself to the shell below it.
#pragma once

#include <cstdint>

class DroneSourceFamily;

// Once, before start-up (the program's main): the enemy record stores, their scenario load items, the pools' share
// of start-up's global initialisation and the engine drones.
void InstallEnemies();

// The enemy aircraft as the drone player reads them (registered at start-up).
[[nodiscard]] const DroneSourceFamily& EnemyAircraftDroneSource();
// The helicopters as the drone player reads them.
[[nodiscard]] const DroneSourceFamily& EnemyHelicopterDroneSource();

// The briefing's second pass after a level's graphics are loaded: the enemy records' references found again.
void UpdateEnemyReferences();
// How often that pass has run since the program started (the connection check: a level cannot start without it).
