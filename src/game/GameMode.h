// The program's modes: which screen runs each tick.
#pragma once

#include <cstdint>

// Held in currentMode, requestedMode and comingMode. Values 24 and 25 name nothing.
using GameMode = uint32_t;

inline constexpr GameMode kQuitMode = 0;
inline constexpr GameMode kMainMode = 1;
inline constexpr GameMode kLoadingMode = 2;
inline constexpr GameMode kBriefingMode = 3;
inline constexpr GameMode kPlayMode = 4;
inline constexpr GameMode kShipSelectMode = 5;
inline constexpr GameMode kPreferencesMode = 6;
inline constexpr GameMode kAudioMode = 7;
inline constexpr GameMode kPilotsMode = 8;
inline constexpr GameMode kKeyboardSetsMode = 9;
inline constexpr GameMode kKeyboardEditSetMode = 10;
inline constexpr GameMode kDeviceSetsMode = 11;
inline constexpr GameMode kDeviceEditSetMode = 12;
inline constexpr GameMode kWinMode = 13;
inline constexpr GameMode kPausedMode = 14;
inline constexpr GameMode kScoresMode = 15;
inline constexpr GameMode kNameEntryMode = 16;
inline constexpr GameMode kMovieMode = 17;
inline constexpr GameMode kCreditsMode = 18;
inline constexpr GameMode kLevelSelectMode = 19;
inline constexpr GameMode kScenarioSelectMode = 20;
inline constexpr GameMode kLoadGameMode = 21;
inline constexpr GameMode kSaveGameMode = 22;
inline constexpr GameMode kCheatMode = 23;
inline constexpr GameMode kHelpMode = 26;
// The level's closing movie, then as 28.
inline constexpr GameMode kLevelCompletedMode = 27;
// Sets up the next stage of the game and enters the mode that chose.
inline constexpr GameMode kNextStageMode = 28;
