// The movie screen: one movie over the whole screen, then the mode its caller chose.
#pragma once

#include "game/GameMode.h"

// Opens `name` from the data folder's "Movies" folder for the movie screen and keeps `afterMovie` as the mode to
// enter after it; false, with nothing changed, when the movie cannot be opened. The caller then requests mode 17.
bool MovieScreenSetUp(const char* name, GameMode afterMovie);
// Mode 17. A key press or a click skips the movie (fading it with the screen); the skip control, or the movie's
// own end, leaves without fading the movie. The movie is closed once the leaving fade is done. Main thread only.
void MovieScreenStart();
void MovieScreen();
void MovieScreenEnd();
