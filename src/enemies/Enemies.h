// How the enemies library connects itself to the shell below it.
#pragma once

// Once, before start-up (the program's main): the enemy record stores, their scenario load items, the pools' share
// of start-up's global initialisation and the engine drones.
void InstallEnemies();
