// How the effects library connects itself to the shell and the overlays below it.
#pragma once

// Once, before start-up (the program's main): the four record stores and their scenario load items (7, 9, 10,
// 17), the start-up steps of the managers, pools and distortion textures, and the flying texts' particle starter.
void InstallEffects();
// The global initialisation's part: every effect manager, the particle, debris and cloud pools, the collision
// grid, the weather overlay and the distortion slots. Results are
// logged by each object, which stays unusable when it fails.
void InitializeEffects();
// The display part of start-up, with the OpenGL context current: the distortion detail from the texture-detail
// setting and the video memory, then the distortion textures.
void SetUpEffectsForDisplay();
// The reference steps once more, in the order the records name each other (particles, debris, explosions,
// clouds): the briefing runs them after loading a level's images.
void UpdateEffectReferences();
