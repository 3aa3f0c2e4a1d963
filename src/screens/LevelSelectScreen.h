// The level selection screen: one button per level of the loaded scenario; choosing one starts a game there.
#pragma once

#include <cstdint>

// Mode 19. The dialog has no way back: the screen is left by choosing a level or quitting, except that a scenario
// without levels sends the player back to the main screen. Main thread only.
void LevelSelectScreenStart();
void LevelSelectScreen();
void LevelSelectScreenEnd();

inline constexpr int16_t kFirstLevelButtonControl = 3;
inline constexpr int32_t kLevelSlotCount = 50;

// The level slots, kept between visits and rewritten by every start: each level's localized name, drawn small and
// centred 2 units below its button (drawing coordinates), and whether the scenario has the level.
extern char levelNames[kLevelSlotCount][256];
extern double levelNamesX[kLevelSlotCount];
extern double levelNamesY[kLevelSlotCount];
extern bool levelExists[kLevelSlotCount];
