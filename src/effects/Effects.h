// How the effects library connects itself to the shell and the overlays below it.
#pragma once

// Once, before start-up (the program's main): the four record stores and their scenario load items (7, 9, 10,
// 17), the global initialisation of the managers and pools, and the flying texts' particle starter.
void InstallEffects();
// The global initialisation's part: every effect manager, then the particle and debris pools. Results are
// logged by each object, which stays unusable when it fails.
void InitializeEffects();
// The reference steps once more, in the order the records name each other (particles, debris, explosions,
// clouds): the briefing runs them after loading a level's images.
void UpdateEffectReferences();
