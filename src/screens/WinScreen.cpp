// The win screen.
#include "screens/WinScreen.h"

#include "screens/MenuScreen.h"

#include "audio/Music.h"
#include "display/TextRenderer.h"
#include "foundation/Logger.h"
#include "game/GameLoop.h"
#include "interface/Interface.h"
#include "shell/GameControl.h"
#include "shell/ScoreTableManager.h"

namespace {

constexpr int16_t kContinueControl = 0;
constexpr int16_t kGreetingControl = 4;

char infoString[256] = {};
int32_t infoTextX = 0;
int32_t infoTextY = 0;

} // namespace

GameMode ScreenAfterFinishedGame(GameEnding ending)
{
    const GameControl& game = *GameControl::gameControl;
    ScoreTableManager* scores = ScoreTableManager::scoreTableManager;
    // A negative current level counts as level 0. The total time passed to the score check is
    // playTime plus levelTime, narrowed to float.
    const uint32_t level = static_cast<uint32_t>(game.currentLevel < 0 ? 0 : game.currentLevel);
    // The pause and the win screen follow a game whose plane is on hand: its count is not what decides here.
    const bool topAce = scores != nullptr && game.MayEnterTopAces(ending, 1)
        && scores->PlayerIsTopAce(game.score, level, static_cast<float>(game.playTime + game.levelTime));
    // The song change starts only when music exists; the returned mode does not depend on it.
    if (Music::music != nullptr)
        Music::music->FadeOutAndRestart(topAce ? MusicSongCategory::Win : MusicSongCategory::Interface);
    return topAce ? kNameEntryMode : kMainMode;
}

void WinScreenStart()
{
    LOG_FUNCTION();
    isFading = false;
    StartMenuBackground();
    ControlRectangle area;
    GetDialogControlRectangle(kGreetingControl, &area);
    // The greeting is centred on the greeting control's rectangle, with the centre truncated to
    // whole units.
    infoTextX = static_cast<int32_t>((area.left + area.right) / 2.0);
    infoTextY = static_cast<int32_t>((area.bottom + area.top) / 2.0);
    CopyScreenText("Congratulations!", infoString, sizeof(infoString));
    SetDefaultOkayButton(kContinueControl);
    LOG_EXIT();
}

void WinScreen()
{
    BeginMenuScreenFrame();
    TextRenderer* renderer = TextRenderer::textRenderer;
    if (renderer != nullptr && renderer->IsInitialized())
        renderer->DrawTextString(infoString, kMegaFont, infoTextX, infoTextY, kScreenCoordinates, kJustifyCenter, 1.0,
            1.0, 0.0, 0.0, 1.0);
    const int16_t activated = UpdateDialogControls(nullptr, nullptr);
    // HandleMenuScreenLeaving is called every frame, before the activated control is checked. Only
    // the continue control then leaves, to the screen chosen for a finished level.
    if (HandleMenuScreenLeaving() && activated == kContinueControl)
        LeaveMenuScreen(ScreenAfterFinishedGame(GameEnding::LevelFinished));
    EndMenuScreenFrame();
}

void WinScreenEnd()
{
}

const char* WinGreeting()
{
    // Returns the screen's buffer, which is overwritten by the next WinScreenStart.
    return infoString;
}

void WinGreetingPlace(int32_t* x, int32_t* y)
{
    *x = infoTextX;
    *y = infoTextY;
}
