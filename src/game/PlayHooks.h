// The headless test hooks of play, read from the environment once at start-up: start straight into a level, a
// scripted input, one step per frame, a fixed seed, a state log and a play time after which the program quits.
#pragma once

#include <cstdint>
#include <string>

// KESTROVA_PLAY=FILE:LEVEL, KESTROVA_PLAY_SECONDS=S, KESTROVA_INPUT_SCRIPT=FILE, KESTROVA_FIXED_STEP=1,
// KESTROVA_SEED=N, KESTROVA_STATE_LOG=FILE. False with `error` set for a malformed value or script (the program
// then reports it and ends with status 2 before it starts).
bool ReadPlayHooks(std::string* error);
// Before the timer's first start: a requested play start sends the program to the scenario's loading screen,
// passing over the start-up movie. False when no listed scenario has the requested name: nothing is to be run, and
// PlayHookFailure says why.
[[nodiscard]] bool ApplyPlayHooksAtStart();
// The program ends: the state log's last line when it has not been written.
void FinishPlayHooks();
// The state log finished and every hook read forgotten, with what ReadPlayHooks installed in its own place (the
// script's commands, the seeded tick count, the sound's pace): the program plays as one started without them. For a
// process that plays on after a hooked run (tests).
void ForgetPlayHooks();

// The play screen's side.
// The level a requested play start begins at, else `startLevel`. A level past the loaded scenario's last is a
// malformed value: the run then ends at once, and PlayHookFailure says why.
[[nodiscard]] int64_t PlayHookStartLevel(int64_t startLevel);
// Null, or the reason a requested play start could not be given (the program reports it and ends with status 2).
[[nodiscard]] const char* PlayHookFailure();
// After the next stage is set up: a requested play start goes straight to play.
void PlayHookAfterNextStage();
void PlayHookLevelStarted();
// When the next stage of a game is set up (its rosters drawn; `gameTime` null) and at the level start, after the
// clock's reset: with KESTROVA_SEED the shared generator starts from the seed, and with KESTROVA_FIXED_STEP the
// game time from a fixed origin, so what the menus, the loading and the wall clock did before cannot change the run.
void PlayHookRepeatableLevelStart(double* gameTime);
void PlayHookPlayEnded();
// The play screen's stepping clock and step (with KESTROVA_FIXED_STEP exactly one step per frame).
using PlayClock = double (*)();
[[nodiscard]] PlayClock PlayStepClock();
void PlayStep();
// At the start of every tick of the game loop. With KESTROVA_FIXED_STEP the sound keeps the game's pace rather than
// the wall clock's: a step of play is a step's worth of sound however long it took to run, and the time between
// ticks outside play counts as it passed.
void PlayHookTick();
// Each step after the update: the state log and the play time limit (the steps of every level played).
void PlayHookAfterStep();
// Run at the first step of every level, once the level start has connected what belongs to a level (the program's
// connection check); null runs nothing.
void SetLevelStartCheck(void (*check)());
// After every mode switch: a run that started in play and is back in a menu ends; back in play from the hangar,
// a seeded run draws from a seed of its own again, however many frames the hangar took.
void PlayHookAfterModeSwitch();
// The step an input script is asked at now: simulation steps since the level's start.
[[nodiscard]] uint64_t PlayHookStep();
// True while the hooks drive a run started in play: nobody is at the hangar's controls, so it launches at once.
[[nodiscard]] bool PlayHooksDriveTheRun();

// One state-log line as written: "step=... mode=... stage=... ..." with every registered family's count.
[[nodiscard]] std::string StateLogLine(uint64_t step);
