// The save-game screen: the running game stored under a name, by default the next name of the last one's series.
#pragma once

#include <cstddef>

// Mode 22; always returns to the briefing. A game that cannot be written to the saved-games file keeps the old
// file, is not kept in the list, and the screen stays with a message so that the player may try again or cancel.
// Main thread only.
void SaveGameScreenStart();
void SaveGameScreen();
void SaveGameScreenIncrement();
void SaveGameScreenEnd();

// The next name of a series: an empty name becomes "Saved Game 1"; blanks at the end go (never the first
// character); a number at the end goes up by one (without leading zeros), otherwise " 1" is appended. False, with
// the name unchanged, when the result would not fit `size` bytes with its terminator.
bool IncrementGameName(char* name, size_t size);

// The message shown after a failed save, empty while there is none (tests).
[[nodiscard]] const char* GetSaveGameScreenMessage();
