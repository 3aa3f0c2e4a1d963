// The scenario selection screen.
#include "screens/ScenarioSelectScreen.h"

#include "screens/MenuScreen.h"

#include "foundation/Logger.h"
#include "foundation/MStringLocalizer.h"
#include "game/GameLoop.h"
#include "interface/BackgroundDisplay.h"
#include "interface/Interface.h"
#include "shell/ScenarioLoading.h"

#include <cstdio>
#include <cstring>

namespace {

// Cut from file names by ScenarioFileStem.
constexpr const char* kExtension = ".kstv";
constexpr size_t kTextSize = 256;

// Filled by Localize in ScenarioSelectScreenStart, before any row is formatted.
char noScenarioText[kTextSize] = {};
char unplayableText[kTextSize] = {};
char notAllowedText[kTextSize] = {};

void Localize(const char* key, char* text)
{
    // When there is no localizer or the lookup fails, the key text itself is shown.
    if (MStringLocalizer::stringLocalizer == nullptr
        || !MStringLocalizer::stringLocalizer->CopyLocalizedString(key, text, kTextSize))
        std::snprintf(text, kTextSize, "%s", key);
}

// Appends to a text that is terminated within `size`; what does not fit is dropped.
void Append(char* text, size_t size, const char* format, const char* value)
{
    // Nothing is written unless at least one character fits. For example, with size 10 and 9 used,
    // the text stays as it is. Otherwise snprintf cuts and terminates.
    const size_t used = strnlen(text, size);
    if (used + 1 < size)
        std::snprintf(text + used, size - used, format, value);
}

void ChooseRow(int32_t row)
{
    LOG_FUNCTION();
    // A row beyond the list changes nothing but still leaves to the main screen. Any chosen row
    // frees loaded data, even when it is the current scenario.
    if (row < static_cast<int32_t>(numberScenarios)) {
        scenarioIndex = row;
        LOG_TEXT("The scenario \"%s\" was chosen.", availableScenarios[row].fileName.Data());
        if (scenarioLoaded)
            (void)DestroyScenarioData();
    }
    LeaveMenuScreen(kMainMode);
    LOG_EXIT();
}

} // namespace

void ScenarioFileStem(const char* fileName, char* stem, size_t size)
{
    if (stem == nullptr || size == 0)
        return;
    if (fileName == nullptr)
        fileName = "";
    const size_t length = std::strlen(fileName);
    const size_t extension = std::strlen(kExtension);
    size_t cut = length;
    // Every occurrence is scanned and the last one wins, wherever it lies. "alpha.kstv.kstv" gives
    // "alpha.kstv", and "a.kstvx" gives "a". An empty name also ends with cut 0 and so yields an
    // empty stem.
    for (size_t at = 0; at + extension <= length; ++at) {
        if (std::memcmp(fileName + at, kExtension, extension) == 0)
            cut = at;
    }
    if (cut == 0)
        cut = length;
    // The precision is clamped to size - 1, so the stem is cut to fit and always terminated.
    std::snprintf(stem, size, "%.*s", static_cast<int>(cut < size ? cut : size - 1), fileName);
}

void FormatScenarioRow(const AvailableScenario& scenario, bool isDefault, const char* unplayable, const char* notAllowed,
    char* text, size_t size)
{
    if (text == nullptr || size == 0)
        return;
    char stem[kTextSize];
    ScenarioFileStem(scenario.fileName.Data(), stem, sizeof(stem));
    text[0] = 0;
    // For example, the default scenario "Main" in main.kstv reads "Main    (main)    [default]".
    // Each Append is cut separately.
    Append(text, size, "%s", scenario.name.Data());
    Append(text, size, "    (%s)", stem);
    if (isDefault)
        Append(text, size, "%s", "    [default]");
    if (scenario.playable == 0)
        Append(text, size, "    [%s]", unplayable);
    if (scenario.allowed == 0)
        Append(text, size, "    [%s]", notAllowed);
}

void ScenarioSelectScreenStart()
{
    LOG_FUNCTION();
    isFading = false;
    BackgroundDisplay* background = BackgroundDisplay::backgroundDisplay;
    // The background starts only when it is already initialized.
    if (background != nullptr && background->IsInitialized())
        background->StartBackgroundDisplay();
    SetDefaultCancelButton(kScenarioSelectBackControl);
    Localize("No scenario", noScenarioText);
    Localize("unplayable", unplayableText);
    Localize("not allowed", notAllowedText);

    // Rows beyond the list are hidden and inactive. Listed rows are visible but active only when
    // both playable and allowed.
    for (int32_t row = 0; row < kScenarioRowCount; ++row) {
        const int16_t control = static_cast<int16_t>(kFirstScenarioRowControl + row);
        if (row < static_cast<int32_t>(numberScenarios)) {
            const AvailableScenario& scenario = availableScenarios[row];
            char text[kTextSize];
            FormatScenarioRow(scenario, row == scenarioDefaultIndex, unplayableText, notAllowedText, text, sizeof(text));
            SetEditItemText(control, text);
            SetDialogControlVisible(control, true);
            SetDialogControlActive(control, scenario.playable != 0 && scenario.allowed != 0);
        } else {
            SetEditItemText(control, noScenarioText);
            SetDialogControlActive(control, false);
            SetDialogControlVisible(control, false);
        }
    }
    LOG_EXIT();
}

void ScenarioSelectScreen()
{
    BeginMenuScreenFrame();
    const int16_t activated = UpdateDialogControls(nullptr, nullptr);
    if (HandleMenuScreenLeaving()) {
        if (activated == kScenarioSelectBackControl)
            LeaveMenuScreen(kMainMode);
        else if (activated >= kFirstScenarioRowControl && activated < kFirstScenarioRowControl + kScenarioRowCount)
            ChooseRow(activated - kFirstScenarioRowControl);
    }
    EndMenuScreenFrame();
}

// Nothing to undo: the choice was already made in ChooseRow.
void ScenarioSelectScreenEnd()
{
}
