// How the player library connects itself to the shell below it.
#pragma once

// Once, before start-up (the program's main): the player-side record stores, their scenario load items and the
// pools' share of start-up's global initialisation.
void InstallPlayer();
