// The tick timer and the mode machine.
#include "game/GameLoop.h"

#include "game/GameModeTable.h"
#include "game/PlayHooks.h"

#include "audio/Music.h"
#include "audio/MusicTrackPlayer.h"
#include "foundation/Logger.h"
#include "foundation/MEventQueue.h"
#include "foundation/Transformation.h"
#include "foundation/VideoTimer.h"
#include "interface/FaderList.h"
#include "interface/Interface.h"
#include "shell/EventHandlers.h"
#include "shell/EventLoop.h"
#include "shell/GameControl.h"
#include "shell/GameGlobals.h"

// The initial pair differs, so the first tick switches into the main screen; StartGameTimer also
// tests this exact pair to detect the very first start.
GameMode currentMode = kQuitMode;
GameMode requestedMode = kMainMode;
GameMode comingMode = kMainMode;
bool isFading = false;
double lastUpdateTime = 0.0;
uint32_t numberUpdates = 0;
double gamePauseTime = 0.0;
bool restartGameWhenPausingGame = false;
bool restartGameWhenStartingLevel = false;
bool startNextLevel = false;
bool playerJustWonGame = false;
bool gameOverStarted = false;
double gameOverStart = 0.0;
bool shipSelectIsBeforeGame = false;
bool keyCheatsActive = false;
bool testingNameEntryScreen = false;

namespace {

// Play runs on the fixed step, so each simulation step advances game time by kSimulationStep;
// every other screen follows real time.
VideoTimer::VideoTimerMode ClockModeFor(GameMode mode)
{
    return mode == kPlayMode ? VideoTimer::VideoTimerMode::FixedStep : VideoTimer::VideoTimerMode::RealTime;
}

// A playing track takes precedence over the song; only one of them is updated per tick.
void UpdateMusic()
{
    MusicTrackPlayer* tracks = MusicTrackPlayer::musicTrackPlayer;
    if (tracks != nullptr && tracks->GetState() != MusicTrackPlayer::kStateOff)
        tracks->Update();
    else if (Music::music != nullptr)
        Music::music->Update();
}

// Lays out the screen's dialog, starts it and uncovers it, with the hangar's two exceptions to the uncovering.
void EnterScreen(const GameModeTable::Screen& screen)
{
    // Captured before currentMode changes, so ModeEntryUncovers sees the screen being left; the
    // screen's start also runs while currentMode still names that screen.
    const GameMode previous = currentMode;
    (void)InitializeDialogControls(screen.dialogID);
    if (screen.start != nullptr)
        screen.start();
    const bool uncover = ModeEntryUncovers(previous, requestedMode, shipSelectIsBeforeGame);
    if (uncover && FaderList::faderList != nullptr)
        FaderList::faderList->StartMassFadeOut();
    currentMode = requestedMode;
    // Cleared on entering play, so a later hangar visit during the game keeps the play field as
    // its covered backdrop.
    if (currentMode == kPlayMode)
        shipSelectIsBeforeGame = false;
}

void SwitchMode()
{
    VideoTimer::videoTimer->ResetTiming(ClockModeFor(requestedMode));
    // currentMode is still play here, so leaving play restores the visible area to the display
    // area.
    if (currentMode == kPlayMode)
        Transformation::SetVisibleArea(displayAreaWidth, displayAreaHeight);

    // Resolves within this one switch: with no end movie, kLevelCompletedMode becomes
    // kNextStageMode, the next stage is set up, and the mode becomes comingMode.
    if (requestedMode == kLevelCompletedMode) {
        const GameLevel& level = GameControl::gameControl->gameLevel;
        if (level.endMoviePresent && GameModeTable::MovieScreenSetUp(level.endMovieName, kNextStageMode))
            requestedMode = kMovieMode;
        else
            requestedMode = kNextStageMode;
    }
    if (requestedMode == kNextStageMode) {
        GameModeTable::SetUpNextGameStage(0);
        requestedMode = comingMode;
    }

    // Returns before PlayHookAfterModeSwitch, so quitting skips that hook.
    if (requestedMode == kQuitMode) {
        (void)StopGameTimer();
        QuitApplicationEventLoop();
        currentMode = kQuitMode;
        return;
    }
    const GameModeTable::Screen* screen = GameModeTable::Find(requestedMode);
    // The main screen is exempt from this fallback, so an uninstalled main screen cannot redirect
    // to itself.
    if (screen != nullptr && screen->frame == nullptr && requestedMode != kMainMode) {
        // Every screen is installed before start-up (the program's connection check holds it).
        LOG_TEXT("Error: the %s screen is not installed; back to the main screen.", screen->name);
        requestedMode = kMainMode;
        screen = GameModeTable::Find(kMainMode);
    }
    // A mode without a table entry is entered with no dialog, start or fade.
    if (screen == nullptr)
        currentMode = requestedMode;
    else
        EnterScreen(*screen);
    PlayHookAfterModeSwitch();
}

} // namespace

bool StartGameTimer()
{
    LOG_FUNCTION();
    if (IsEventLoopTimerInstalled()) {
        LOG_MESSAGE("The game timer has already been started.");
        return LOG_FAILURE(false);
    }
    VideoTimer::videoTimer->ResetTiming(ClockModeFor(currentMode));
    if (MEventQueue::eventQueue != nullptr)
        MEventQueue::eventQueue->StartEventQueue();
    if (!InstallEventLoopTimer(GameLoopTimer)) {
        LOG_VALUE("Got error %d installing the game window timer.", -1);
        return LOG_FAILURE(false);
    }
    if (Music::music != nullptr)
        Music::music->RestartSong();
    // Only the initial mode pair qualifies, so later restarts of the timer never replay the
    // start-up movie.
    if (currentMode == kQuitMode && requestedMode == kMainMode
        && GameModeTable::MovieScreenSetUp(kStartupMovieName, kMainMode))
        requestedMode = kMovieMode;
    LOG_RETURN(true);
}

bool StopGameTimer()
{
    LOG_FUNCTION();
    if (MEventQueue::eventQueue != nullptr)
        MEventQueue::eventQueue->StopEventQueue();
    if (IsEventLoopTimerInstalled()) {
        (void)RemoveEventLoopTimer();
        if (Music::music != nullptr)
            Music::music->PauseSong();
    }
    LOG_RETURN(true);
}

void InstallGameTimer()
{
    InstallGameTimerHooks({StartGameTimer, StopGameTimer});
}

void GameLoopTimer()
{
    GameLoop();
}

void GameLoop()
{
    PlayHookTick();
    // In play the step itself times frames and updates music, so this is done here only for other
    // screens.
    if (currentMode != kPlayMode) {
        VideoTimer::videoTimer->TimeFrame();
        UpdateMusic();
    }
    // A switching tick runs no screen frame; the new screen's frame first runs on the next tick.
    if (requestedMode != currentMode) {
        SwitchMode();
        return;
    }
    const GameModeTable::Screen* screen = GameModeTable::Find(currentMode);
    if (screen != nullptr && screen->frame != nullptr)
        screen->frame();
}

bool ModeEntryUncovers(GameMode from, GameMode to, bool hangarBeforeGame)
{
    if (to == kShipSelectMode)
        return hangarBeforeGame;
    if (to == kPlayMode && from == kShipSelectMode)
        return hangarBeforeGame;
    return true;
}

// With *nextUpdate 1.00 and now() steady at 1.035, steps are due at 1.00, 1.01, 1.02 and 1.03, so
// four steps run and *nextUpdate ends at 1.04. With now() at 1.5, the first step leaves
// *nextUpdate at 1.01; since 1.5 ≥ 1.11, *nextUpdate becomes 1.5 and only one step runs.
uint32_t RunSimulationSteps(double* nextUpdate, double (*now)(), void (*step)())
{
    uint32_t steps = 0;
    while (now() >= *nextUpdate) {
        step();
        NoteSimulationStepRan();
        ++steps;
        *nextUpdate += kSimulationStep;
        // now() is read again after each step, so a slow step counts towards the backlog.
        const double after = now();
        if (after >= *nextUpdate + kLargestBacklog) {
            *nextUpdate = after;
            break;
        }
    }
    return steps;
}
