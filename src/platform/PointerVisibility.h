// Shows and hides the mouse pointer over the game, for code that must not see SDL.
#pragma once

// False when the video system is not running (nothing changes then).
bool SetPointerVisible(bool visible);
