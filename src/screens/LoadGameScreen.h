// The load-game screen: the saved games listed with the details of the chosen one, deleted or started.
#pragma once

#include "interface/DialogListItem.h"

class SavedGame;

// Mode 21. A game is started only when its scenario file is listed under the same scenario name and is playable;
// a file whose fingerprint changed since the game was saved is offered through a second load control. Starting a
// game of a scenario other than the one in memory frees that scenario and has the loading screen load the game's
// own. Main thread only.
void LoadGameScreenStart();
void LoadGameScreen();
void LoadGameScreenListSetup();
void LoadGameScreenGetInfo(const SavedGame* game, bool* scenarioFound, bool* scenarioNameMatches,
    bool* scenarioInfoMatches, bool* scenarioPlayable);
bool LoadGameScreenEnd();

// What the screen shows (tests): the rows of the list, whether details are shown, and the status line.
[[nodiscard]] const DialogListItem& GetLoadGameScreenList();
[[nodiscard]] bool LoadGameScreenShowsDetails();
[[nodiscard]] const char* GetLoadGameScreenStatus();
// The ten detail lines as last drawn.
[[nodiscard]] const char* GetLoadGameScreenDetail(int32_t line);
