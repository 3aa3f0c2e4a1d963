// How the ground bosses connect themselves to the shell below them.
#pragma once

// Once, before start-up, from InstallBosses: the ground boss store, its load item, its re-resolution after the air
// and snake boss items, and the pool's and drone's share of start-up.
void InstallGroundBosses();
