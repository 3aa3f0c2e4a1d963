// The level selection screen.
#include "screens/LevelSelectScreen.h"

#include "screens/MenuScreen.h"

#include "audio/Music.h"
#include "display/TextRenderer.h"
#include "foundation/Logger.h"
#include "foundation/MStringLocalizer.h"
#include "game/GameLoop.h"
#include "game/GameModeTable.h"
#include "interface/BackgroundDisplay.h"
#include "interface/Interface.h"
#include "shell/GameControl.h"
#include "shell/SavedGameManager.h"

#include <algorithm>

char levelNames[kLevelSlotCount][256] = {};
double levelNamesX[kLevelSlotCount] = {};
double levelNamesY[kLevelSlotCount] = {};
bool levelExists[kLevelSlotCount] = {};

namespace {

int32_t LevelCount()
{
    GameControl* control = GameControl::gameControl;
    if (control == nullptr)
        return 0;
    return static_cast<int32_t>(std::min<uint32_t>(control->GetNumberLevels(), kLevelSlotCount));
}

void ReadLevelName(int32_t level)
{
    char* name = nullptr;
    levelNames[level][0] = 0;
    GameControl* control = GameControl::gameControl;
    if (control == nullptr)
        return;
    // The name is handed out before the level's map is looked for: a level whose map is missing keeps its name.
    (void)control->GetLevelInformation(static_cast<uint32_t>(level), &name, nullptr, nullptr, nullptr, nullptr);
    if (name == nullptr)
        return;
    if (MStringLocalizer::stringLocalizer == nullptr
        || !MStringLocalizer::stringLocalizer->CopyLocalizedString(name, levelNames[level], sizeof(levelNames[level])))
        levelNames[level][0] = 0;
}

void StartGameAtLevel(int32_t level)
{
    LOG_FUNCTION();
    LOG_VALUE("A game starts at level %d.", level);
    GameModeTable::SetUpNextGameStage(level);
    // The cached record is the game as it stands before the chosen level is played, so that resuming it plays
    // that level again.
    SavedGameManager* saves = SavedGameManager::savedGameManager;
    if (saves != nullptr)
        (void)saves->CacheStartingGameInformation();
    if (Music::music != nullptr)
        Music::music->FadeOutSong();
    LeaveMenuScreen(comingMode);
}

} // namespace

void LevelSelectScreenStart()
{
    LOG_FUNCTION();
    isFading = false;
    BackgroundDisplay* background = BackgroundDisplay::backgroundDisplay;
    if (background != nullptr && background->IsInitialized())
        background->StartBackgroundDisplay();
    const int32_t levels = LevelCount();
    for (int32_t level = 0; level < kLevelSlotCount; ++level) {
        const int16_t control = static_cast<int16_t>(kFirstLevelButtonControl + level);
        if (level < levels) {
            SetDialogControlActive(control, true);
            SetDialogControlVisible(control, true);
            ControlRectangle rectangle;
            GetDialogControlRectangle(control, &rectangle);
            levelNamesX[level] = (rectangle.left + rectangle.right) * 0.5;
            levelNamesY[level] = rectangle.bottom - 2.0;
            ReadLevelName(level);
            levelExists[level] = true;
        } else {
            SetDialogControlActive(control, false);
            SetDialogControlVisible(control, false);
            levelExists[level] = false;
        }
    }
    if (levels == 0)
        LOG_MESSAGE("The scenario has no level to choose; back to the main screen.");
}

void LevelSelectScreen()
{
    BeginMenuScreenFrame();
    TextRenderer* renderer = TextRenderer::textRenderer;
    for (int32_t level = 0; level < kLevelSlotCount && levelExists[level]; ++level) {
        if (renderer != nullptr && renderer->IsInitialized())
            renderer->DrawTextString(levelNames[level], kMicroFont, levelNamesX[level], levelNamesY[level],
                kScreenCoordinates, kJustifyCenter, 1.0, 1.0, 1.0, 0.0, 1.0);
    }
    int16_t itemOver = -1;
    const int16_t activated = UpdateDialogControls(&itemOver, nullptr);
    if (HandleMenuScreenLeaving()) {
        // Without a level there is nothing to choose and no control that leads back.
        if (!levelExists[0])
            LeaveMenuScreen(kMainMode);
        else if (activated >= kFirstLevelButtonControl && activated < kFirstLevelButtonControl + kLevelSlotCount
                 && levelExists[activated - kFirstLevelButtonControl])
            StartGameAtLevel(activated - kFirstLevelButtonControl);
    }
    EndMenuScreenFrame();
}

void LevelSelectScreenEnd()
{
}
