// The pause screen: the level's short objectives, and the ways on: back to play, end the game, restart the level.
#pragma once

#include <cstdint>

// Mode 14, dialog 23000; entered from play. Main thread only.
void PausedScreenStart();
void PausedScreen();
void PausedScreenEnd();

// Whether the last start laid the objectives out, and in how many lines (tests).
[[nodiscard]] bool PausedObjectivesShown();
[[nodiscard]] int32_t PausedObjectiveLines();
