// A level's own graphics and sounds, for scenarios that keep per-level resource lists: read one at a time behind
// the briefing's bar, or all at once when a run goes into play without a briefing, and the record stores' references
// found again once they are in.
#pragma once

#include <cstdint>

// Opens the scenario being played (its file in the data folder's "Scenarios") as the scenario resource file.
[[nodiscard]] bool OpenScenarioForLevelResources();
// The sprite loading reduction for a level's sheets, from the texture detail setting; the end sets it back to none.
void BeginLevelResourceReduction();
void EndLevelResourceReduction();
// Reads the `entry`-th listed resource of `level` from the open scenario file: a sound effect or a sprite sheet;
// any other type, or an entry the list does not hold, is passed over.
void LoadListedLevelResource(uint32_t level, uint32_t entry);
// Once a level's resources are in: every record store resolves its references again, the stores that name others'
// records after those they name (the bosses twice over, since the ground bosses and the air bosses name each other's
// records), then the level's billboards and the sound play lists.
void UpdateLevelReferences();
// Play entered without the briefing: the resources of every level up to `level` that are not loaded yet are read at
// once and the references found again. Without per-level lists everything was loaded with the scenario, and only
// the effects' and weapons' images are looked up again, as the briefing would.
void LoadLevelResourcesAtOnce(uint32_t level);
