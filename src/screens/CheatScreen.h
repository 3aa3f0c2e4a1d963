// The cheat screen: switches that bend the rules of play, shown from and written back into the game settings.
#pragma once

#include "game/GameMode.h"

#include <cstdint>

// Mode 23. Confirming writes the switches into the settings and enters the mode named by CheatScreenNextMode;
// Cancel puts every switch back to normal play and stays. Main thread only.
void CheatScreenNextMode(GameMode mode);
void CheatScreenStart();
void CheatScreen();
void CheatScreenSetControls();
void CheatScreenEnd();

inline constexpr int32_t kCheatSwitchCount = 30;
// The switches' controls with their descriptions (the localization keys).
struct CheatInformation {
    int16_t control;
    const char* description;
    char localizedDescription[1024];
};
extern CheatInformation cheatInformation[kCheatSwitchCount];
