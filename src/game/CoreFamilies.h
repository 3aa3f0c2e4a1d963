// The families of the libraries below the game that play runs: the map's layers and emitters, the effects and
// the projectiles, and the looping drones.
#pragma once

// Once at start-up, after the libraries' own Install functions.
void RegisterCoreFamilies();
// The looping drones' frame step (part of RegisterCoreFamilies).
void RegisterDroneFamily();
