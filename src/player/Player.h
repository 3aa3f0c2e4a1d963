// How the player library connects itself to the shell below it.
#pragma once

// Once, before start-up (the program's main): the player-side record stores, their scenario load items and the
// pools' share of start-up's global initialisation.
void InstallPlayer();
// The global initialisation's part: the carrier manager and the carrier. Each logs its own trouble and stays
// unusable when it fails.
void InitializePlayer();
// The reference steps once more: the briefing runs them after loading a level's images.
void UpdatePlayerReferences();
