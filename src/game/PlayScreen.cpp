// The play screen's start, frame and end, and the two ways back into a level.
#include "game/PlayScreen.h"

#include "game/FrameDraw.h"
#include "game/FrameUpdate.h"
#include "game/GameLoop.h"
#include "game/GameModeTable.h"
#include "game/LevelStageMachine.h"
#include "game/LevelStart.h"
#include "game/PlayConnections.h"
#include "game/PlayFamilies.h"
#include "game/PlayHooks.h"

#include "audio/Music.h"
#include "audio/MusicTrackPlayer.h"
#include "audio/SoundEffects.h"
#include "audio/SoundLoops.h"
#include "display/GLBuffer.h"
#include "display/TextRenderer.h"
#include "foundation/Logger.h"
#include "foundation/Transformation.h"
#include "foundation/VideoTimer.h"
#include "interface/BackgroundDisplay.h"
#include "interface/FaderList.h"
#include "interface/MessageList.h"
#include "shell/GameControl.h"
#include "shell/GameGlobals.h"
#include "shell/General.h"
#include "shell/ScoreTableManager.h"

#include <GL/gl.h>

#include <cstdio>

// Sampled and drawn by the debug overlay, and restarted by ResumeBookkeeping whenever play
// resumes.
FrameStatistics frameStatistics;
bool shipSelected = false;
double shipSelectStartTime = 0.0;

namespace {

// With no GL buffer this counts as full screen, so the cursor is still hidden and shown.
bool Windowed()
{
    return GLBuffer::glBuffer != nullptr && (GLBuffer::glBuffer->runInWindow || !GLBuffer::glBuffer->useFullScreen);
}

// Only in full screen is the cursor shown again; in a window it was never hidden.
void ShowCursor()
{
    if (!Windowed() && General::general != nullptr)
        General::general->ShowMouse();
}

void FadeDrones()
{
    if (SoundLoops::soundLoops != nullptr) {
        SoundLoops::soundLoops->FadeDroneSounds();
    }
}

// The track is faded only while it is playing.
void FadeTrackWhenPlaying()
{
    MusicTrackPlayer* tracks = MusicTrackPlayer::musicTrackPlayer;
    if (tracks != nullptr && tracks->GetState() == MusicTrackPlayer::kStatePlaying)
        tracks->FadeOutTrack();
}

// The caller sets comingMode before calling this. GameScreen then draws frames without new
// decisions until the fader list is done, and only then requests comingMode.
void CoverAndLeave()
{
    if (FaderList::faderList != nullptr)
        FaderList::faderList->StartMassFadeIn();
    isFading = true;
}

double RealNow()
{
    return VideoTimer::GetCurrentTime();
}

// Order: GameControl ends the game, the plane's progression is updated, the timer returns to real
// time, then EndGame runs. GameScreenEnd uses the same sequence.
void EndTheGame()
{
    GameControl::gameControl->EndCurrentGame();
    if (PlayConnections::plane.updateProgression != nullptr)
        PlayConnections::plane.updateProgression();
    VideoTimer::videoTimer->ResetTiming(VideoTimer::VideoTimerMode::RealTime);
    EndGame();
}

// Game over: the high-score table when the result may enter it, else the main screen.
void LeaveForGameOver()
{
    if (SoundLoops::soundLoops != nullptr) {
        SoundLoops::soundLoops->FadeDroneSounds();
        SoundLoops::soundLoops->FadeOutPlayerChannel();
    }
    ShowCursor();
    EndTheGame();
    const GameControl& game = *GameControl::gameControl;
    const General* general = General::general;
    // The ladder's count: the controlled plane may be gone from the field while others wait on the carrier.
    const uint32_t planesAvailable
        = PlayConnections::plane.ladderPlanesAvailable != nullptr ? PlayConnections::plane.ladderPlanesAvailable() : 0;
    // The stage machine's last stage is the level's end; any other game over was a loss.
    const bool levelEnded = levelStageMachine.gameLevelMode == LevelStageMachine::kLastStage;
    // Without General no entry is possible, so the result goes to the main screen.
    const bool mayEnter = general != nullptr
        && game.MayEnterTopAces(levelEnded ? GameEnding::LevelFinished : GameEnding::Lost, planesAvailable);
    ScoreTableManager* scores = ScoreTableManager::scoreTableManager;
    // A negative current level is reported as level 0. The time offered is the earlier levels'
    // play time plus this level's, as a float.
    const bool topAce = mayEnter && scores != nullptr
        && scores->PlayerIsTopAce(game.score, static_cast<uint32_t>(game.currentLevel < 0 ? 0 : game.currentLevel),
                                  static_cast<float>(game.playTime + game.levelTime));
    comingMode = topAce ? kNameEntryMode : kMainMode;
    if (Music::music != nullptr)
        Music::music->FadeOutAndRestart(topAce ? MusicSongCategory::Win : MusicSongCategory::Interface);
    FadeTrackWhenPlaying();
    CoverAndLeave();
}

// Example with 5 levels: current levels 0 to 3 go to the level-completed screen, and level 4 ends
// the game on the win path.
void LeaveForNextLevel()
{
    ShowCursor();
    FadeDrones();
    FadeTrackWhenPlaying();
    GameControl& game = *GameControl::gameControl;
    const int64_t levels = game.GetNumberLevels();
    if (static_cast<int64_t>(game.currentLevel) < levels - 1) {
        comingMode = kLevelCompletedMode;
        if (Music::music != nullptr)
            Music::music->FadeOutSong();
    } else {
        EndTheGame();
        const GameLevel& level = game.gameLevel;
        // The movie mode is requested directly only when the end movie is present and its screen
        // sets up; otherwise the win screen becomes comingMode.
        if (level.endMoviePresent && GameModeTable::MovieScreenSetUp(level.endMovieName, kWinMode))
            requestedMode = kMovieMode;
        else
            comingMode = kWinMode;
        if (Music::music != nullptr)
            Music::music->FadeOutAndRestart(MusicSongCategory::Win);
        // Cleared again by the next GameScreenStart.
        playerJustWonGame = true;
    }
    CoverAndLeave();
}

// Play continues after a pause or the hangar: the step clock from now, the frame statistics afresh.
void ResumeBookkeeping()
{
    // The step clock restarts from now, so RunSimulationSteps does not treat the time spent away
    // as a backlog of steps.
    lastUpdateTime = RealNow();
    if (SoundLoops::soundLoops != nullptr)
        SoundLoops::soundLoops->StartDroneSounds();
    numberUpdates = 0;
    gameOverStarted = false;
    gameOverStart = 0.0;
    frameStatistics.Reset(RealNow());
}

} // namespace

void FrameStatistics::Reset(double now)
{
    for (double& sample : frameTimes)
        sample = 0.01;
    currentSample = 0;
    lastFrameTime = now;
    averageFrameTime = 0.01;
}

void FrameStatistics::Sample(double now)
{
    averageFrameTime -= 0.04 * frameTimes[currentSample];
    frameTimes[currentSample] = now - lastFrameTime;
    averageFrameTime += 0.04 * frameTimes[currentSample];
    lastFrameTime = now;
    // After sample 24 the cursor wraps back to 0.
    currentSample = (currentSample + 1) % kSamples;
}

void FrameStatistics::DrawOverlay()
{
    // Sampling comes before the renderer check, so the average keeps tracking frames even when
    // nothing is drawn.
    Sample(RealNow());
    TextRenderer* text = TextRenderer::textRenderer;
    if (text == nullptr || !text->IsInitialized())
        return;
    text->DrawTextString("Kestrova 2", kMachineFont, 4.0, gameAreaHeight - 15.0, kScreenCoordinates, kJustifyLeft, 1.0,
                         1.0, 1.0, 0.0, 1.0);
    const VideoTimer& clock = *VideoTimer::videoTimer;
    const General* general = General::general;
    // A game type above 3, or a missing General, shows the name at index 0.
    const uint32_t type = general != nullptr && general->gameType <= 3 ? general->gameType : 0;
    uint32_t aircraft = 0, helicopters = 0;
    (void)PlayFamilies::Count(PlayFamilyId::enemyAircraft, &aircraft);
    (void)PlayFamilies::Count(PlayFamilyId::enemyHelicopters, &helicopters);
    char line[320];
    std::snprintf(line, sizeof(line),
                  "FPS: %0.1f  Time = %0.2f  Iterations = %d  Rate: %0.2f  Time = %0.2f  Mode = %d  Type = %s  "
                  "A/C = %d  H/C = %d",
                  1.0 / clock.GetTimeStep(), clock.gameTime, static_cast<int>(numberUpdates), 1.0 / averageFrameTime,
                  GameControl::gameControl->levelTime, static_cast<int>(levelStageMachine.gameLevelMode),
                  general != nullptr ? general->gameTypeNames[type] : "", static_cast<int>(aircraft),
                  static_cast<int>(helicopters));
    text->DrawTextStringWithShadow(line, kMicroFont, 4.0, gameAreaHeight - 45.0, 1.0, kScreenCoordinates,
                                   kJustifyLeft, 1.0, 1.0, 1.0, 0.25, 1.0);
}

void LeavePlayView()
{
    Transformation::SetVisibleArea(displayAreaWidth, displayAreaHeight);
}

// A resumed pause takes precedence over a return from the hangar; with neither flag set, the level
// starts fresh. Both flags are cleared afterwards, so the next entry is fresh unless one of them
// is set again.
void GameScreenStart()
{
    LOG_FUNCTION();
    isFading = false;
    if (BackgroundDisplay::backgroundDisplay != nullptr)
        BackgroundDisplay::backgroundDisplay->running = 0;
    if (!Windowed() && General::general != nullptr)
        General::general->HideMouse();
    if (restartGameWhenPausingGame) {
        RestartPausedGame();
        if (SoundLoops::soundLoops != nullptr)
            SoundLoops::soundLoops->StartDroneSounds();
    } else if (restartGameWhenStartingLevel) {
        RestartGameMode();
    } else {
        InitializeGameMode();
    }
    restartGameWhenStartingLevel = false;
    restartGameWhenPausingGame = false;
    playerJustWonGame = false;
    LOG_EXIT();
}

void RestartPausedGame()
{
    VideoTimer& clock = *VideoTimer::videoTimer;
    // Game time returns to gamePauseTime, which GameScreen saved when the fade out of play
    // finished.
    clock.ResetTiming(VideoTimer::VideoTimerMode::FixedStep);
    clock.gameTime = gamePauseTime;
    ResumeBookkeeping();
    if (PlayConnections::plane.restartWeapons != nullptr)
        PlayConnections::plane.restartWeapons();
}

void RestartGameMode()
{
    LOG_FUNCTION();
    VideoTimer& clock = *VideoTimer::videoTimer;
    // The time spent in the hangar is dropped: game time goes back to the recorded entry time with
    // no adjustment, and the record is cleared.
    if (shipSelected) {
        shipSelected = false;
        clock.gameTime = shipSelectStartTime;
        clock.timeAdjustment = 0.0;
        shipSelectStartTime = 0.0;
    }
    // The last sortie's projectiles, debris and particles are emptied before the new launch.
    PlayFamilies::EmptyPool(PlayFamilyId::projectiles);
    PlayFamilies::EmptyPool(PlayFamilyId::debris);
    PlayFamilies::EmptyPool(PlayFamilyId::particles);
    ResumeBookkeeping();
    LaunchFromCarrier();
    if (PlayConnections::overlays.startBillboard != nullptr)
        PlayConnections::overlays.startBillboard(1, 5.0);
    // One update runs before the first frame is drawn.
    UpdateGameObjects();
    LOG_EXIT();
}

// Each frame runs the simulation steps first, then draws once, then decides whether play is left.
void GameScreen()
{
    (void)RunSimulationSteps(&lastUpdateTime, PlayStepClock(), PlayStep);
    GLBuffer* buffer = GLBuffer::glBuffer;
    const bool drawable = buffer != nullptr && buffer->initialized && !buffer->disabled;
    if (drawable) {
        glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    DrawGameObjects();
    if (drawable)
        buffer->SwapBuffers();
    // During a fade no new leave decision is taken. When the fader is done or absent, the pending
    // mode is requested, sounds are silenced and the game time is saved for RestartPausedGame.
    if (isFading) {
        if (FaderList::faderList == nullptr || FaderList::faderList->IsDoneFading()) {
            LeavePlayView();
            requestedMode = comingMode;
            // The level's track plays on through a visit to the hangar.
            if (comingMode != kShipSelectMode)
                FadeTrackWhenPlaying();
            if (SoundLoops::soundLoops != nullptr) {
                SoundLoops::soundLoops->Silence();
                SoundLoops::soundLoops->SilencePlayerChannel();
            }
            if (SoundEffects::soundEffects != nullptr)
                SoundEffects::soundEffects->Silence();
            gamePauseTime = VideoTimer::videoTimer->gameTime;
        }
        return;
    }
    // Precedence: game over first, then the hangar, then a pause, then the next level.
    if (GameControl::gameControl->gameOver) {
        LeaveForGameOver();
    } else if (restartGameWhenStartingLevel) {
        ShowCursor();
        // The last sortie's warnings ("You are out of fuel !") end with it: the hangar and the next take-off start
        // clean.
        if (MessageList::messageList != nullptr)
            MessageList::messageList->ClearMessages();
        comingMode = kShipSelectMode;
        FadeDrones();
        // Unlike the other exits, no mass fade is started, so the switch happens as soon as the
        // fader list reports done.
        isFading = true;
    } else if (restartGameWhenPausingGame) {
        ShowCursor();
        comingMode = kPausedMode;
        FadeDrones();
        CoverAndLeave();
    } else if (startNextLevel) {
        LeaveForNextLevel();
    }
}

void GameScreenEnd()
{
    EndTheGame();
    PlayHookPlayEnded();
}

// Registers GameScreenStart and GameScreen for play mode; GameScreenEnd is not passed here.
void InstallPlayScreen()
{
    (void)GameModeTable::SetScreen(kPlayMode, GameScreenStart, GameScreen);
    InstallLevelStart();
}
