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

// A level's name must not run into its neighbours' names: it is drawn within the room between the buttons, on two
// lines broken at a space when one line is too wide, and smaller when a line still does not fit.
struct LevelNameFit {
    int32_t firstLineLength = 0; // characters of the first line; the whole name when it fits on one
    double scale = 1.0;
};
// The width of the first `count` characters of a text, in drawing units.
using LevelNameMeasure = double (*)(const char* text, int32_t count);
[[nodiscard]] LevelNameFit FitLevelName(const char* name, double width, LevelNameMeasure measure);
