// The families of the libraries below the game that play runs: the map's layers and emitters, the effects and
// the projectiles.
#pragma once

// Once at start-up, after the libraries' own Install functions.
void RegisterCoreFamilies();
