// How the weapons library connects itself to the shell below it.
#pragma once

// Once, before start-up (the program's main): the five record stores, their scenario load items (8, 11, 12, 19, 20)
// and InitializeWeapons as a step of start-up's global initialisation. A load item whose manager was never set up
// sets it up first.
void InstallWeapons();
// The global initialisation's part: the five managers and the projectile pool. Each object logs its own trouble and
// stays unusable when it fails.
void InitializeWeapons();
// The reference steps once more, in the order the records name each other: the briefing runs them after loading a
// level's images.
void UpdateWeaponReferences();
