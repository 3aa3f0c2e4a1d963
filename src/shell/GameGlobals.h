// The program's global state: start-up and quit flags, the screen and view constants, the mouse and modifier
// globals, and the two routines that bring every manager and pool into its first state.
#pragma once

#include "shell/SavedGame.h"

#include <cstdint>

// All main thread. The screen constants are in units of the logical screen (y upward, bottom 0); they hold the
// 800 x 600 start values from InitializeGlobals until InitializeDisplayParameters puts in the chosen game
// resolution, which they keep for the rest of the run.

// False until the event loop is about to run; the application event handler ignores activation before.
extern bool programInitialized;
// A quit was asked for (the quit command, the window's close button); every screen then leaves for mode 0.
extern bool programQuitting;

extern uint32_t screenWidth;
extern uint32_t screenHeight;
extern uint32_t displayAreaWidth;
extern uint32_t displayAreaHeight;
extern uint32_t panelWidth;
extern uint32_t panelHeight;
extern uint32_t gameAreaWidth;
extern uint32_t gameAreaHeight;
extern double shipX;
extern double shipY;
// The dialog space, always 800 x 600, centred in the display area.
extern double dialogWidth;
extern double dialogHeight;
extern double dialogXOffset;
extern double dialogYOffset;

struct MouseLocation {
    int16_t h = 0;
    int16_t v = 0;
};
extern MouseLocation mouseLocation;
extern MouseLocation mouseLastLocation;
extern bool isSpaceKeyDown;
extern bool isShiftKeyDown;
extern bool isOptionKeyDown;
extern bool isCommandKeyDown;

// How the next game begins (read and cleared by the set-up of the next game stage): from a stored game
// (`startingSavedGame`), from the saved-game store's cached record, or at the level selection after loading.
extern bool startFromSavedGame;
extern bool startFromCachedGame;
extern bool forceLevelSelection;
extern SavedGame startingSavedGame;
inline constexpr uint32_t kGameNameSize = 256;
extern char lastGameNameUsed[kGameNameSize];
extern char lastGameNameSaved[kGameNameSize];

// The application identifier's files in the preferences folder.
inline constexpr const char* kPreferencesFileName = "kestrova.prefs";
inline constexpr const char* kSavedGamesFileName = "kestrova.games";

// Once per run, in the primary phase: every manager, pool and service into its first state, the screen constants,
// the random seed. False only when one of the four sound objects cannot be initialised (logged).
bool InitializeGlobals();
// The libraries above the shell (effects, weapons, flyers ...) bring their managers and pools into their first
// state through steps they connect once before start-up: the Globals steps run inside InitializeGlobals, once
// the sprite store and the settings are ready; the Display steps inside SecondaryInitialization, with the game's
// OpenGL context current and the video memory known. Steps run in the order connected, each once per phase;
// their results are logged by the objects themselves. False when the phase's table is full.
enum class StartUpPhase : uint32_t { Globals, Display, Count };
using StartUpStep = void (*)();
inline constexpr uint32_t kStartUpStepCount = 16;
bool ConnectStartUpStep(StartUpPhase phase, StartUpStep step);
void RunStartUpSteps(StartUpPhase phase);
// After display selection: the screen constants from the selected mode and game resolution. Always true.
bool InitializeDisplayParameters();
// The same with the sizes given: the selected mode's pixels and the game resolution.
void SetDisplayParameters(uint32_t modeWidth, uint32_t modeHeight, uint32_t gameWidth, uint32_t gameHeight);
// The start-up seed of the shared generator from a clock reading in seconds: 1024 x seconds, clamped to the
// 32-bit range and truncated.
[[nodiscard]] uint32_t RandomSeedFromClock(double seconds);
// Seconds since the machine started (the steady clock's own origin): two runs started at different times get
// different seeds, which the frame clock (whose origin is this process's start) would not give.
[[nodiscard]] double SecondsSinceBoot();
