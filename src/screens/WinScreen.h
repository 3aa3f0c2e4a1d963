// The win screen: the greeting after a won game, then the high-score name entry or the main screen.
#pragma once

#include "game/GameMode.h"

#include <cstdint>

enum class GameEnding : uint8_t;

// Mode 13, dialog 22000. Main thread only.
void WinScreenStart();
void WinScreen();
void WinScreenEnd();

// Where a game that ended so leads: the name entry with a win song when its result may and does earn a place in
// the high-score table, else the main screen with an interface song. The song's change starts here.
GameMode ScreenAfterFinishedGame(GameEnding ending);

// What the last start prepared (tests): the greeting and its centre.
[[nodiscard]] const char* WinGreeting();
void WinGreetingPlace(int32_t* x, int32_t* y);
