// How the player library connects itself to the shell below it.
#pragma once

// Once, before start-up (the program's main): the player aircraft and carrier stores, their scenario load items
// (13 and 23, and 30 for the plane ladder) and InitializePlayer as a step of start-up's global initialisation.
void InstallPlayer();
// The global initialisation's part: the aircraft records' manager, the pool of 32 planes with its shared images,
// the plane ladder, the saved games' reader of the player's planes, the carrier manager and the carrier.
void InitializePlayer();
// The carrier records' reference step once more: the briefing runs it after loading a level's images.
void UpdatePlayerReferences();
