// The menu screen protocol and the table of installed screens.
#include "screens/MenuScreen.h"

#include "screens/AudioScreen.h"
#include "screens/BriefingScreen.h"
#include "screens/CheatScreen.h"
#include "screens/ControlSetScreens.h"
#include "screens/CreditsScreen.h"
#include "screens/HelpScreen.h"
#include "screens/LevelSelectScreen.h"
#include "screens/LoadGameScreen.h"
#include "screens/LoadScreen.h"
#include "screens/MainScreen.h"
#include "screens/MovieScreen.h"
#include "screens/NameEntryScreen.h"
#include "screens/PausedScreen.h"
#include "screens/PilotsScreen.h"
#include "screens/PreferencesScreen.h"
#include "screens/SaveGameScreen.h"
#include "screens/ScenarioSelectScreen.h"
#include "screens/ScoresScreen.h"
#include "screens/ShipSelectScreen.h"
#include "screens/WinScreen.h"

#include "audio/Music.h"
#include "audio/MusicTrackPlayer.h"
#include "display/GLBuffer.h"
#include "display/SpriteImage.h"
#include "display/SpriteManager.h"
#include "display/TextRenderer.h"
#include "foundation/Logger.h"
#include "foundation/MStringLocalizer.h"
#include "game/GameLoop.h"
#include "game/GameModeTable.h"
#include "interface/BackgroundDisplay.h"
#include "interface/FaderList.h"
#include "interface/Interface.h"
#include "shell/GameGlobals.h"
#include "shell/Thumbnail.h"

#include <GL/gl.h>

#include <cstdio>

// Starts at the main mode, so a movie screen reached without a successful MovieScreenSetUp leaves
// to the main menu.
GameMode afterMovieMode = kMainMode;
GameMode nextDesiredMode = kMainMode;

// The pointer is tested before its fields are read. Only clearing and swapping depend on this; the
// other GL state calls in the frame helpers run regardless.
bool MenuScreenContextIsLive()
{
    return GLBuffer::glBuffer != nullptr && GLBuffer::glBuffer->initialized && !GLBuffer::glBuffer->disabled;
}

// Both overloads do nothing when the background is absent or not initialised, so a screen's start
// may call them unconditionally.
void StartMenuBackground()
{
    BackgroundDisplay* background = BackgroundDisplay::backgroundDisplay;
    if (background != nullptr && background->IsInitialized())
        background->StartBackgroundDisplay();
}

void StartMenuBackground(BackgroundDisplayShapeTheme shape, BackgroundDisplayColorTheme color)
{
    BackgroundDisplay* background = BackgroundDisplay::backgroundDisplay;
    if (background != nullptr && background->IsInitialized())
        background->StartBackgroundDisplay(shape, color);
}

// Nothing is written when `buffer` is null or `size` is 0. When there is no localizer or its copy
// fails, the key itself is written through snprintf, which cuts it to size - 1 characters and
// always terminates it. A null key gives an empty string.
void CopyScreenText(const char* key, char* buffer, size_t size)
{
    if (buffer == nullptr || size == 0)
        return;
    MStringLocalizer* localizer = MStringLocalizer::stringLocalizer;
    if (localizer == nullptr || !localizer->CopyLocalizedString(key, buffer, static_cast<uint32_t>(size)))
        std::snprintf(buffer, size, "%s", key != nullptr ? key : "");
}

// Null also when the sprite manager itself is absent.
SpriteImage* ScreenSprite(uint32_t id)
{
    SpriteManager* sprites = SpriteManager::spriteManager;
    return sprites != nullptr ? sprites->GetSpriteFromResourceID(id) : nullptr;
}

void FadeOutPlayingMusicTrack()
{
    MusicTrackPlayer* tracks = MusicTrackPlayer::musicTrackPlayer;
    if (tracks != nullptr && tracks->GetState() == MusicTrackPlayer::kStatePlaying)
        tracks->FadeOutTrack();
}

// Texturing is turned off only while the background draws and is turned on again afterwards, so
// the sprites the screen draws next are textured. The background is updated just before it is
// drawn, so its animation advances once per frame.
void BeginMenuScreenFrame()
{
    if (MenuScreenContextIsLive()) {
        glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    glEnable(GL_BLEND);
    glDisable(GL_TEXTURE_2D);
    BackgroundDisplay* background = BackgroundDisplay::backgroundDisplay;
    if (background != nullptr && background->IsInitialized()) {
        background->Update();
        background->Draw();
    }
    glEnable(GL_TEXTURE_2D);
}

// The quit check comes first. A quit arriving while the screen is not leaving calls
// LeaveMenuScreen, which sets isFading, so this same call returns false and the screen does not
// act on its control that frame. With no fader list, the coming mode is requested at once.
// Otherwise it is requested on every frame after the fade tiles finish.
bool HandleMenuScreenLeaving()
{
    if (programQuitting && !isFading) {
        LeaveMenuScreen(kQuitMode);
        if (Music::music != nullptr)
            Music::music->FadeOutSong();
    }
    if (!isFading)
        return true;
    if (FaderList::faderList == nullptr || FaderList::faderList->IsDoneFading())
        requestedMode = comingMode;
    return false;
}

// The guard ignores any leave requested during a fade, so the first target chosen stays. isFading
// is set even without a fader list, which makes HandleMenuScreenLeaving request the mode on its
// next call.
void LeaveMenuScreen(GameMode mode)
{
    if (isFading)
        return;
    comingMode = mode;
    if (FaderList::faderList != nullptr)
        FaderList::faderList->StartMassFadeIn();
    isFading = true;
}

// Nothing is drawn without an initialised renderer.
void DrawPhotographCaption(const char* caption, double x, double y)
{
    TextRenderer* renderer = TextRenderer::textRenderer;
    if (renderer == nullptr || !renderer->IsInitialized())
        return;
    // The caption is drawn at the eight one-unit offsets around (x, y), diagonals included and the
    // centre skipped. The last draw at the centre covers their middle, so the dark copies show
    // only as a rim.
    for (int32_t dx = -1; dx <= 1; ++dx) {
        for (int32_t dy = -1; dy <= 1; ++dy) {
            if (dx != 0 || dy != 0)
                renderer->DrawTextString(caption, kMicroFont, x + dx, y + dy, kScreenCoordinates, kJustifyCenter, 0.25,
                    0.25, 0.25, 0.25, 1.0);
        }
    }
    renderer->DrawTextString(caption, kMicroFont, x, y, kScreenCoordinates, kJustifyCenter, 1.0, 1.0, 1.0, 0.0, 1.0);
}

void DrawFramedPhotograph(const Thumbnail& picture, const SpriteImage* frame, double frameScale, double x, double y,
                          double side, bool flashRuns, double brightness)
{
    // The frame goes first so the picture lies over it.
    if (frame != nullptr)
        frame->Draw(x, y, 0.0, frameScale);
    if (flashRuns)
        picture.DrawBright(x, y, side, side, brightness);
    else
        picture.Draw(x, y, side, side, 0.0);
}

// GL_ONE, GL_ONE blending adds the quad's colour to what is already drawn. For example, brightness
// 1 adds 0.5, so a channel at 0.6 reaches 1.1 and is clamped to 1. The quad spans 0..gameAreaWidth
// by 0..gameAreaHeight.
void DrawMenuScreenFlash(double brightness)
{
    const double value = 0.5 * brightness;
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE);
    glColor4d(value, value, value, value);
    glBegin(GL_QUADS);
    glVertex2d(0.0, 0.0);
    glVertex2d(gameAreaWidth, 0.0);
    glVertex2d(gameAreaWidth, gameAreaHeight);
    glVertex2d(0.0, gameAreaHeight);
    glEnd();
    // The standard blend is restored here; leaving additive blending on would brighten everything
    // drawn later.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_TEXTURE_2D);
}

// The fade tiles are drawn after everything else so that they cover the screen's contents while
// leaving.
void EndMenuScreenFrame()
{
    FaderList* faders = FaderList::faderList;
    if (faders != nullptr && faders->IsFaderListInitialized()) {
        faders->Update();
        faders->DrawFaders();
    }
    if (MenuScreenContextIsLive())
        GLBuffer::glBuffer->SwapBuffers();
}

// The results of SetScreen are discarded, so a failed installation leaves that mode's entry as it
// was.
void InstallMenuScreens()
{
    (void)GameModeTable::SetScreen(kMainMode, MainScreenStart, MainScreen);
    (void)GameModeTable::SetScreen(kLoadingMode, LoadScreenStart, LoadScreen);
    (void)GameModeTable::SetScreen(kLevelSelectMode, LevelSelectScreenStart, LevelSelectScreen);
    (void)GameModeTable::SetScreen(kScenarioSelectMode, ScenarioSelectScreenStart, ScenarioSelectScreen);
    (void)GameModeTable::SetScreen(kMovieMode, MovieScreenStart, MovieScreen);
    (void)GameModeTable::SetScreen(kCreditsMode, CreditsScreenStart, CreditsScreen);
    (void)GameModeTable::SetScreen(kHelpMode, HelpScreenStart, HelpScreen);
    (void)GameModeTable::SetScreen(kCheatMode, CheatScreenStart, CheatScreen);
    (void)GameModeTable::SetScreen(kLoadGameMode, LoadGameScreenStart, LoadGameScreen);
    (void)GameModeTable::SetScreen(kSaveGameMode, SaveGameScreenStart, SaveGameScreen);
    (void)GameModeTable::SetScreen(kScoresMode, ScoresScreenStart, ScoresScreen);
    (void)GameModeTable::SetScreen(kNameEntryMode, NameEntryScreenStart, NameEntryScreen);
    // The movie set-up is registered apart from the screens, so code that only reaches the table
    // can open a movie before it requests the movie mode.
    GameModeTable::SetMovieScreenSetUp(MovieScreenSetUp);
    (void)GameModeTable::SetScreen(kPreferencesMode, PreferencesScreenStart, PreferencesScreen);
    (void)GameModeTable::SetScreen(kAudioMode, AudioScreenStart, AudioScreen);
    (void)GameModeTable::SetScreen(kPilotsMode, PilotsScreenStart, PilotsScreen);
    (void)GameModeTable::SetScreen(kKeyboardSetsMode, KeyboardSetsScreenStart, KeyboardSetsScreen);
    (void)GameModeTable::SetScreen(kKeyboardEditSetMode, KeyboardEditSetScreenStart, KeyboardEditSetScreen);
    (void)GameModeTable::SetScreen(kDeviceSetsMode, DeviceSetsScreenStart, DeviceSetsScreen);
    (void)GameModeTable::SetScreen(kDeviceEditSetMode, DeviceEditSetScreenStart, DeviceEditSetScreen);
    (void)GameModeTable::SetScreen(kBriefingMode, BriefingScreenStart, BriefingScreen);
    (void)GameModeTable::SetScreen(kWinMode, WinScreenStart, WinScreen);
    (void)GameModeTable::SetScreen(kPausedMode, PausedScreenStart, PausedScreen);
    (void)GameModeTable::SetScreen(kShipSelectMode, ShipSelectScreenStart, ShipSelectScreen);
}
