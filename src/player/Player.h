// How the player library connects itself to the shell below it.
#pragma once

// Once, before start-up (the program's main): the player aircraft store, its scenario load items (13, and 30 for
// the plane ladder) and InitializePlayer as a step of start-up's global initialisation.
void InstallPlayer();
// The global initialisation's part: the aircraft records' manager, the pool of 32 planes with its shared images,
// the plane ladder, and the saved games' reader of the player's planes.
void InitializePlayer();
