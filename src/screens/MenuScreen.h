// The protocol every menu screen follows: the frame skeleton, leaving by the fade tiles, quitting, and the
// installation of the screens into the mode machine's table.
#pragma once

#include "game/GameMode.h"
#include "interface/BackgroundDisplay.h"

#include <cstddef>
#include <cstdint>

class SpriteImage;
class Thumbnail;

// The mode entered after the movie screen and after the cheat screen.
extern GameMode afterMovieMode;
extern GameMode nextDesiredMode;

// The OpenGL buffer is initialised and enabled: the screens clear and swap only then.
[[nodiscard]] bool MenuScreenContextIsLive();
// Starts the menu background behind a screen: a random theme, or the given themes.
void StartMenuBackground();
void StartMenuBackground(BackgroundDisplayShapeTheme shape, BackgroundDisplayColorTheme color);
// The localized text of `key` (the key itself when it has no localization), cut to the buffer.
void CopyScreenText(const char* key, char* buffer, size_t size);

// The sprite of that ID in the sprite store; null when it is missing.
[[nodiscard]] SpriteImage* ScreenSprite(uint32_t id);
// The level's music track fades out when it is playing; otherwise it is left as it is.
void FadeOutPlayingMusicTrack();

// Steps 1 and 2 of a screen's frame: the buffer cleared to black (while the context is live), blending on and
// the menu background drawn with texturing off, texturing on again.
void BeginMenuScreenFrame();
// Steps 5 and 6: a quit that arrived while the screen is not leaving starts the leave to mode 0 (with the song
// fading); a leaving screen requests its target once the fade tiles cover everything. True while the screen is
// not leaving, that is, when it may act on the activated control.
bool HandleMenuScreenLeaving();
// Leaving: the coming mode, the mass fade-in once, isFading set. Nothing when the screen is leaving already.
void LeaveMenuScreen(GameMode mode);
// A photograph's caption centred on (x, y) in the micro font: a dark halo one unit around, white text over it.
void DrawPhotographCaption(const char* caption, double x, double y);
// A photograph framed: the frame sprite (when there is one) at `frameScale`, then the picture as a square of
// `side`, brightened by `brightness` while a flash runs.
void DrawFramedPhotograph(const Thumbnail& picture, const SpriteImage* frame, double frameScale, double x, double y,
                          double side, bool flashRuns, double brightness);
// A camera's flash over the whole game area: an untextured quad of colour 0.5 x `brightness` on every channel,
// added to the picture; texturing on and the standard blending again afterwards.
void DrawMenuScreenFlash(double brightness);
// Steps 8 and 9: the fade tiles updated and drawn, the buffers swapped (while the context is live).
void EndMenuScreenFrame();

// Installs every menu screen into the mode machine's table, with the movie screen's set-up (the play screen
// installs itself).
void InstallMenuScreens();
