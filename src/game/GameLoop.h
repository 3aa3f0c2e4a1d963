// The heartbeat: the tick timer, the mode machine that switches screens, and the play screen's stepping rule.
#pragma once

#include "game/GameMode.h"

#include <cstdint>

// The mode words and the shared flags of the screens and the play screen; main thread only.
extern GameMode currentMode;
extern GameMode requestedMode;
extern GameMode comingMode;
// The current screen has started its leaving fade; every start operation clears it.
extern bool isFading;
// Real time (VideoTimer::GetCurrentTime) at which the next simulation step is due, in seconds.
extern double lastUpdateTime;
extern uint32_t numberUpdates;
extern double gamePauseTime;
extern bool restartGameWhenPausingGame;
extern bool restartGameWhenStartingLevel;
extern bool startNextLevel;
extern bool playerJustWonGame;
extern bool gameOverStarted;
extern double gameOverStart;
// The hangar comes before the game (set by the briefing); the mode machine clears it on entering play.
extern bool shipSelectIsBeforeGame;
extern bool keyCheatsActive;
extern bool testingNameEntryScreen;

inline constexpr const char* kStartupMovieName = "Startup.mov";
// Seconds of game time per simulation step, and the backlog from which the play screen drops what is left.
inline constexpr double kSimulationStep = 0.01;
inline constexpr double kLargestBacklog = 0.1;

// Installs the tick on the event loop; on the very first start it sends the program to the start-up movie when
// that can be opened. False (logged) when the timer runs already or cannot be installed.
bool StartGameTimer();
// Stops the input queue and the tick, pauses the song. Always true.
bool StopGameTimer();
// Hands the shell's focus handling the tick timer (StartGameTimer and StopGameTimer); once, at start-up.
void InstallGameTimer();
// The timer's callback: one tick.
void GameLoopTimer();
// One tick: the frame clock and the music outside play, then a mode switch or the current screen's frame.
void GameLoop();

// Whether entering `to` from `from` uncovers the screen: the hangar (and play after it) keeps the play field as
// its backdrop unless the hangar comes before the game.
[[nodiscard]] bool ModeEntryUncovers(GameMode from, GameMode to, bool hangarBeforeGame);

// The play screen's stepping rule: while `now()` has reached `*nextUpdate`, one `step()` and the next is due a
// step later; a step after which the game is still kLargestBacklog or more behind drops the backlog (the next
// step becomes due now) and ends the stepping. The number of steps run.
uint32_t RunSimulationSteps(double* nextUpdate, double (*now)(), void (*step)());
