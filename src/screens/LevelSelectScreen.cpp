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
#include "shell/GameGlobals.h"
#include "shell/SavedGameManager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

// Lets the player pick a level of the loaded scenario and start a game there. On entry the screen
// reads each level's localized name and button position into the slot arrays. It then fits every
// name to the room between its button and the nearest button on the same row. Each frame draws the
// fitted names before acting on the chosen button. FitLevelName measures only through the function
// it is given, so it can be used without a renderer.
char levelNames[kLevelSlotCount][256] = {};
double levelNamesX[kLevelSlotCount] = {};
double levelNamesY[kLevelSlotCount] = {};
bool levelExists[kLevelSlotCount] = {};

namespace {

// The names' lines are this far apart at scale 1, and keep this much room between neighbours.
constexpr double kNameLineSpacing = microFontHeight + 3.0;
// Taken off the room so that neighbouring names do not touch.
constexpr double kNameGap = 6.0;

LevelNameFit levelNameFits[kLevelSlotCount];

double MeasureMicroText(const char* text, int32_t count)
{
    const TextRenderer* renderer = TextRenderer::textRenderer;
    // Without a renderer every width is 0, so every name fits on one line at scale 1.
    return renderer != nullptr ? renderer->GetStringWidth(text, kMicroFont, count) : 0.0;
}

// The room of each level's name: up to the nearest other button's centre on the same row, less a gap; a level
// alone on its row has the dialog's width.
void FitLevelNames(int32_t levels)
{
    for (int32_t level = 0; level < levels; ++level) {
        // Only buttons at exactly the same y count as one row. Centres 80 apart give each name 74
        // units of width, 37 on each side of its centre, which leaves 6 between the two names.
        double room = dialogWidth;
        for (int32_t other = 0; other < levels; ++other) {
            if (other != level && levelNamesY[other] == levelNamesY[level])
                room = std::min(room, std::fabs(levelNamesX[other] - levelNamesX[level]));
        }
        levelNameFits[level] = FitLevelName(levelNames[level], room - kNameGap, MeasureMicroText);
    }
}

void DrawLevelName(TextRenderer* renderer, int32_t level)
{
    const LevelNameFit& fit = levelNameFits[level];
    const char* name = levelNames[level];
    char line[sizeof(levelNames[level])];
    // The first line is the first firstLineLength characters. The rest, with its leading spaces
    // skipped, is drawn one scaled line spacing lower, and only when something remains.
    std::snprintf(line, sizeof(line), "%.*s", fit.firstLineLength, name);
    renderer->DrawTextString(line, kMicroFont, levelNamesX[level], levelNamesY[level], kScreenCoordinates,
        kJustifyCenter, 1.0, 1.0, 1.0, 0.0, fit.scale);
    const char* rest = name + std::min<size_t>(static_cast<size_t>(fit.firstLineLength), std::strlen(name));
    while (*rest == ' ')
        ++rest;
    if (*rest != 0)
        renderer->DrawTextString(rest, kMicroFont, levelNamesX[level], levelNamesY[level] - kNameLineSpacing * fit.scale,
            kScreenCoordinates, kJustifyCenter, 1.0, 1.0, 1.0, 0.0, fit.scale);
}

int32_t LevelCount()
{
    GameControl* control = GameControl::gameControl;
    if (control == nullptr)
        return 0;
    // At most kLevelSlotCount levels are shown, however many the scenario holds.
    return static_cast<int32_t>(std::min<uint32_t>(control->GetNumberLevels(), kLevelSlotCount));
}

void ReadLevelName(int32_t level)
{
    char* name = nullptr;
    // Cleared first, so any failure below leaves the name empty.
    levelNames[level][0] = 0;
    GameControl* control = GameControl::gameControl;
    if (control == nullptr)
        return;
    // The name is handed out before the level's map is looked for: a level whose map is missing keeps its name.
    (void)control->GetLevelInformation(static_cast<uint32_t>(level), &name, nullptr, nullptr, nullptr, nullptr);
    if (name == nullptr)
        return;
    // The name handed out is used as the localization key; without a localizer, or when the copy
    // fails, the name stays empty.
    if (MStringLocalizer::stringLocalizer == nullptr
        || !MStringLocalizer::stringLocalizer->CopyLocalizedString(name, levelNames[level], sizeof(levelNames[level])))
        levelNames[level][0] = 0;
}

void StartGameAtLevel(int32_t level)
{
    LOG_FUNCTION();
    LOG_VALUE("A game starts at level %d.", level);
    // The next stage is set up before the starting state is cached, and the screen then leaves to
    // whatever mode comingMode holds.
    GameModeTable::SetUpNextGameStage(level);
    // The cached record is the game as it stands before the chosen level is played, so that resuming it plays
    // that level again.
    SavedGameManager* saves = SavedGameManager::savedGameManager;
    if (saves != nullptr)
        (void)saves->CacheStartingGameInformation();
    if (Music::music != nullptr)
        Music::music->FadeOutSong();
    LeaveMenuScreen(comingMode);
    LOG_EXIT();
}

} // namespace

LevelNameFit FitLevelName(const char* name, double width, LevelNameMeasure measure)
{
    LevelNameFit fit;
    // Without a name or a measure, the default fit is returned: length 0, scale 1.
    if (name == nullptr || measure == nullptr)
        return fit;
    const int32_t length = static_cast<int32_t>(std::strlen(name));
    fit.firstLineLength = length;
    const double whole = measure(name, length);
    // A width of 0 or less leaves no room, so a name with any measured width gets scale 0.
    if (whole <= width || width <= 0.0) {
        if (width <= 0.0 && whole > 0.0)
            fit.scale = 0.0;
        return fit;
    }
    // The last space after which the first line still fits, else the first space.
    int32_t breakAt = -1;
    // Starting at 1 keeps a leading space from being a break. Widths grow with length, so the last
    // space that still fits wins: for "Deep Blue Sea", if "Deep Blue" fits, the first line is 9
    // characters and the second is "Sea".
    for (int32_t at = 1; at < length; ++at) {
        if (name[at] != ' ')
            continue;
        if (breakAt < 0 || measure(name, at) <= width)
            breakAt = at;
    }
    double widest = whole;
    if (breakAt > 0) {
        fit.firstLineLength = breakAt;
        int32_t second = breakAt;
        while (name[second] == ' ')
            ++second;
        widest = std::max(measure(name, breakAt), measure(name + second, length - second));
    }
    // When the wider line still overflows, both lines shrink by one scale: a widest line of 90 in
    // a width of 74 gives about 0.82. A name with no space is shrunk on a single line.
    if (widest > width)
        fit.scale = width / widest;
    return fit;
}

void LevelSelectScreenStart()
{
    LOG_FUNCTION();
    isFading = false;
    BackgroundDisplay* background = BackgroundDisplay::backgroundDisplay;
    if (background != nullptr && background->IsInitialized())
        background->StartBackgroundDisplay();
    const int32_t levels = LevelCount();
    // Every slot is rewritten, so levels from an earlier visit do not linger beyond the new count.
    for (int32_t level = 0; level < kLevelSlotCount; ++level) {
        const int16_t control = static_cast<int16_t>(kFirstLevelButtonControl + level);
        if (level < levels) {
            SetDialogControlActive(control, true);
            SetDialogControlVisible(control, true);
            ControlRectangle rectangle;
            GetDialogControlRectangle(control, &rectangle);
            levelNamesX[level] = (rectangle.left + rectangle.right) * 0.5;
            // The name is centred on its button and 2 units under the button's bottom edge.
            levelNamesY[level] = rectangle.bottom - 2.0;
            ReadLevelName(level);
            levelExists[level] = true;
        } else {
            SetDialogControlActive(control, false);
            SetDialogControlVisible(control, false);
            levelExists[level] = false;
        }
    }
    FitLevelNames(levels);
    if (levels == 0)
        LOG_MESSAGE("The scenario has no level to choose; back to the main screen.");
    LOG_EXIT();
}

void LevelSelectScreen()
{
    BeginMenuScreenFrame();
    TextRenderer* renderer = TextRenderer::textRenderer;
    // The existing levels fill the first slots, so the loop stops at the first missing one.
    for (int32_t level = 0; level < kLevelSlotCount && levelExists[level]; ++level) {
        if (renderer != nullptr && renderer->IsInitialized())
            DrawLevelName(renderer, level);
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
