// How the ground library connects itself to the shell below it.
#pragma once

// Once, before start-up (the program's main): the ground unit and air barrier stores, their scenario load items,
// the pools' share of start-up and the map's placements.
void InstallGround();
