// How the bosses library connects itself to the shell below it.
#pragma once

// Once, before start-up (the program's main): the boss record stores, their scenario load items and the pools'
// share of start-up.
void InstallBosses();
