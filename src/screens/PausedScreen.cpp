// The pause screen.
#include "screens/PausedScreen.h"

#include "screens/MenuScreen.h"
#include "screens/WinScreen.h"

#include "audio/Music.h"
#include "display/TextRenderer.h"
#include "foundation/Logger.h"
#include "foundation/VideoTimer.h"
#include "game/GameLoop.h"
#include "game/GameModeTable.h"
#include "interface/Interface.h"
#include "shell/GameControl.h"
#include "shell/GameGlobals.h"
#include "shell/SavedGameManager.h"

namespace {

constexpr int16_t kResumeControl = 0;
constexpr int16_t kEndGameControl = 1;
constexpr int16_t kRestartControl = 5;
constexpr int16_t kObjectivesControl = 6;
constexpr double kObjectivesLayoutWidth = 512.0;
constexpr double kLineHeight = 24.0;

// The objectives layout is made at start and read in every frame; the block runs down from its top
// y by its height.
bool levelObjectiveTextPresent = false;
int32_t levelObjectiveTextLines = 0;
double levelObjectivesBlockTextX = 0.0;
double levelObjectivesBlockTextY = 0.0;
double levelObjectivesBlockTextWidth = 0.0;
double levelObjectivesBlockTextHeight = 0.0;

// Ending and restarting both finish the running game first.
void SetGameOver()
{
    // Needs both the video timer and the game control to exist.
    gameOverStarted = true;
    gameOverStart = VideoTimer::videoTimer->gameTime;
    GameControl& game = *GameControl::gameControl;
    // Only a game that is still running is marked over; a game already over keeps its state.
    if (game.inGame) {
        game.gameOver = true;
        game.inGame = false;
    }
}

void EndTheGame()
{
    FadeOutPlayingMusicTrack();
    // ScreenAfterFinishedGame picks the next mode for a game ended from the pause, before the game
    // is marked over.
    LeaveMenuScreen(ScreenAfterFinishedGame(GameEnding::EndedFromPause));
    SetGameOver();
}

void RestartTheLevel()
{
    FadeOutPlayingMusicTrack();
    if (Music::music != nullptr)
        Music::music->FadeOutSong();
    LeaveMenuScreen(kBriefingMode);
    // Read before SetGameOver so that the level being played is the one restarted.
    const int32_t level = GameControl::gameControl->currentLevel;
    SetGameOver();
    // From the second level on the new game starts where this level started: from its restart point, which the
    // level start kept when it let the cache go. A level begun without one is begun afresh.
    SavedGameManager* saves = SavedGameManager::savedGameManager;
    // Stage 0 with both start flags set loads the restored game rather than a fresh first level.
    if (level > 0 && saves != nullptr && saves->RestoreRestartPoint()) {
        startFromSavedGame = true;
        startFromCachedGame = true;
        GameModeTable::SetUpNextGameStage(0);
        return;
    }
    // Level 0 and any negative level start stage 0; for example, level 3 without a restart point
    // sets up stage 3 afresh.
    GameModeTable::SetUpNextGameStage(level > 0 ? level : 0);
}

} // namespace

void PausedScreenStart()
{
    LOG_FUNCTION();
    isFading = false;
    StartMenuBackground();
    SetDefaultOkayButton(kResumeControl);
    // Both default buttons resume, so the OK key and the Cancel key both return to play.
    SetDefaultCancelButton(kResumeControl);
    levelObjectiveTextPresent = false;
    levelObjectiveTextLines = 0;
    const char* text = GameControl::gameControl->gameLevel.hintText;
    TextRenderer* renderer = TextRenderer::textRenderer;
    // An empty hint leaves the objectives unshown; otherwise block 0 lays the text out 512 wide in
    // the bold font and counts its lines.
    if (text[0] != 0 && renderer != nullptr)
        levelObjectiveTextPresent
            = renderer->ReadScrollingTextBlock(0, text, kObjectivesLayoutWidth, kBoldFont, &levelObjectiveTextLines);
    ControlRectangle area;
    GetDialogControlRectangle(kObjectivesControl, &area);
    levelObjectivesBlockTextX = area.left;
    levelObjectivesBlockTextY = area.top;
    levelObjectivesBlockTextWidth = area.right - area.left;
    // The height is top - bottom because top is the larger y.
    levelObjectivesBlockTextHeight = area.top - area.bottom;
    LOG_EXIT();
}

void PausedScreen()
{
    BeginMenuScreenFrame();
    TextRenderer* renderer = TextRenderer::textRenderer;
    // Drawn from the area's top down to its bottom edge at 24 per line.
    if (levelObjectiveTextPresent && renderer != nullptr && renderer->IsInitialized())
        renderer->RenderScrollingTextBlock(0, levelObjectivesBlockTextX, levelObjectivesBlockTextY,
            levelObjectivesBlockTextY - levelObjectivesBlockTextHeight, kLineHeight, 0.0, 2.0, kJustifyLeft, 0.5, 1.0,
            1.0, 0.0, 1.0, false);
    const int16_t activated = UpdateDialogControls(nullptr, nullptr);
    if (HandleMenuScreenLeaving()) {
        // Each way on is taken only while HandleMenuScreenLeaving answers true.
        if (activated == kResumeControl)
            LeaveMenuScreen(kPlayMode);
        else if (activated == kEndGameControl)
            EndTheGame();
        else if (activated == kRestartControl)
            RestartTheLevel();
    }
    EndMenuScreenFrame();
}

// Nothing to undo: the start only laid out state that the next start replaces.
void PausedScreenEnd()
{
}

bool PausedObjectivesShown()
{
    return levelObjectiveTextPresent;
}

int32_t PausedObjectiveLines()
{
    return levelObjectiveTextLines;
}
