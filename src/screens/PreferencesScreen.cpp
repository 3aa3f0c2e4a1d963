// The preferences screen.
#include "screens/PreferencesScreen.h"

#include "screens/MenuScreen.h"

#include "display/TextRenderer.h"
#include "foundation/Logger.h"
#include "foundation/MStringLocalizer.h"
#include "foundation/VideoTimer.h"
#include "game/GameLoop.h"
#include "interface/Interface.h"
#include "shell/General.h"
#include "shell/Preferences.h"
#include "shell/ScenarioLoading.h"

#include <cstdio>

// The four bars in kBars order (difficulty, graphics, background, texture). PreferencesScreenStart
// sets each one up from its track and title controls before any Update or Draw reaches it.
SwitchBar switchBars[kPreferencesBarCount];

namespace {

// Size of the explanation buffer. The fallback copy of a key is cut by snprintf to 255 characters
// plus the terminator.
constexpr size_t kTextSize = 256;

// One bar: its controls and how a General value maps to its position (position = levels - 1 - value, except the
// difficulty, whose first control is its highest value).
struct Bar {
    int16_t first;
    uint32_t levels;
    int16_t track;
    int16_t title;
    uint32_t defaultValue;
};
// Each row holds the bar's first level control, its level count, its track and title controls, and
// the value used when no level control is on. For example, texture detail 2 of 9 levels sits at
// position 9 - 1 - 2 = 6, and graphics value 0 sits at position 4.
constexpr Bar kBars[kPreferencesBarCount] = {
    {kFirstDifficultyControl, 5, 33, 36, General::kMedium},
    {kFirstGraphicsControl, 5, 39, 42, 0},
    {kFirstBackgroundControl, 3, 45, 48, 0},
    {kFirstTextureControl, 9, 51, 54, 0},
};

struct Explanation {
    int16_t control;
    const char* text;
};
// The keys are the level controls of the graphics (11 to 15), background (17 to 19) and texture
// (21 to 29) columns. The difficulty controls 5 to 9 have no entry, so hovering them draws no
// explanation. Each text is both the localization key and the fallback.
constexpr Explanation kExplanations[] = {
    {11, "Maximum complexity enables full particle and debris creation."},
    {12, "20% fewer particles and debris are created."},
    {13, "40% fewer particles and debris are created."},
    {14, "60% fewer particles and debris are created."},
    {15, "80% fewer particles and debris are created."},
    {17, "All background map layers are shown for the best quality."},
    {18, "The high detail items are omitted from the background map."},
    {19, "The high and medium detail items are omitted from the background map."},
    {21, "All graphics and textures are shown at full detail level."},
    {22, "Background map textures are reduced in detail level to 50%."},
    {23, "Background map tiles are reduced to 50% detail."},
    {24, "Background map textures are reduced in detail level to 25%."},
    {25, "Larger graphics are reduced in detail level to 50%."},
    {26, "Background map textures are reduced in detail level to 12.5%."},
    {27, "Medium and large graphics are reduced in detail level to 50%."},
    {28, "Background map tiles are reduced to 25% detail."},
    {29, "Medium and large graphics are reduced in detail level to 25%."},
};

// Found once per visit by FindSprites in Start and shared by every bar's Draw.
SpriteImage* switchBarImages[SwitchBar::kSpriteCount] = {};
// The left edge and vertical middle of the help control, taken in Start; explanations are drawn
// there, left-justified.
double helpItemX = 0.0;
double helpItemY = 0.0;

// General's values in bar order.
uint32_t* Setting(uint32_t bar)
{
    // The pointer table is rebuilt from General::general on each call. Callers pass only bar 0 to
    // 3, since the index is not checked here.
    General& settings = *General::general;
    uint32_t* const fields[kPreferencesBarCount] = {&settings.difficulty, &settings.graphicalComplexity,
        &settings.backgroundComplexity, &settings.textureDetail};
    return fields[bar];
}

// A stored value outside the bar's range yields b.levels, one past the last position. For example,
// graphics value 7 on the 5-level bar gives 5.
uint32_t PositionOfValue(uint32_t bar, uint32_t value)
{
    const Bar& b = kBars[bar];
    if (value >= b.levels)
        return b.levels;
    return bar == 0 ? value : b.levels - 1 - value;
}

// Inverse of PositionOfValue for positions below the level count. For example, background position
// 0 gives value 3 - 1 - 0 = 2.
uint32_t ValueOfPosition(uint32_t bar, uint32_t position)
{
    return bar == 0 ? position : kBars[bar].levels - 1 - position;
}

// The value the group's controls choose, the default when none is on.
uint32_t ChosenValue(uint32_t bar)
{
    // The level count is passed as the third argument, and any result that is not below the level
    // count falls back to the bar's default. An untouched difficulty column therefore reads
    // General::kMedium.
    const Bar& b = kBars[bar];
    const uint32_t position = SwitchBar::ChosenPosition(b.first, b.levels, b.levels);
    return position < b.levels ? ValueOfPosition(bar, position) : b.defaultValue;
}

// A value beyond the name table shows the name of value 0. Any bar index other than 0 to 2 uses
// the texture names.
const char* ValueName(uint32_t bar, uint32_t value)
{
    const General& settings = *General::general;
    switch (bar) {
    case 0: return settings.difficultyTitles[value < General::kDifficultyCount ? value : 0];
    case 1: return settings.graphicalComplexityNames[value < General::kGraphicalComplexityCount ? value : 0];
    case 2: return settings.backgroundComplexityNames[value < General::kBackgroundComplexityCount ? value : 0];
    default: return settings.textureDetailNames[value < General::kTextureDetailCount ? value : 0];
    }
}

// An over of -1, or a control without an entry, matches nothing, so nothing is drawn. The
// localized copy is used only when a localizer exists and the copy succeeds.
void DrawExplanation(int16_t over)
{
    for (const Explanation& explanation : kExplanations) {
        if (explanation.control != over)
            continue;
        char text[kTextSize];
        if (MStringLocalizer::stringLocalizer == nullptr
            || !MStringLocalizer::stringLocalizer->CopyLocalizedString(explanation.text, text, kTextSize))
            std::snprintf(text, kTextSize, "%s", explanation.text);
        if (TextRenderer::textRenderer != nullptr)
            TextRenderer::textRenderer->DrawTextString(text, kMediumFont, helpItemX, helpItemY, kScreenCoordinates,
                kJustifyLeft, 1.0, 1.0, 1.0, 0.0, 1.0);
    }
}

} // namespace

// The order matters. ShowPosition writes the stored General values into the level controls first,
// because PreferencesUpdateSwitches reads the bars' positions back from those controls through
// ChosenValue.
void PreferencesScreenStart()
{
    LOG_FUNCTION();
    isFading = false;
    SetDefaultOkayButton(kPreferencesOkControl);
    SetDefaultCancelButton(kPreferencesCancelControl);
    for (uint32_t bar = 0; bar < kPreferencesBarCount; ++bar)
        SwitchBar::ShowPosition(kBars[bar].first, kBars[bar].levels, PositionOfValue(bar, *Setting(bar)));
    SetDialogControlState(kLowMemoryControl, General::general->lowMemoryMode ? kControlOn : kControlOff);
    ControlRectangle help;
    GetDialogControlRectangle(kPreferencesHelpControl, &help);
    helpItemX = help.left;
    helpItemY = (help.bottom + help.top) / 2.0;
    for (uint32_t bar = 0; bar < kPreferencesBarCount; ++bar)
        switchBars[bar].SetUpFromControls(kBars[bar].track, kBars[bar].title, kBars[bar].levels);
    SwitchBar::FindSprites(switchBarImages);
    // An immediate update, so the first frame already shows the stored settings rather than
    // starting from an empty bar.
    PreferencesUpdateSwitches();
    LOG_EXIT();
}

void PreferencesUpdateSwitches()
{
    const double now = VideoTimer::GetCurrentTime();
    for (uint32_t bar = 0; bar < kPreferencesBarCount; ++bar)
        switchBars[bar].Update(PositionOfValue(bar, ChosenValue(bar)), now);
}

// UpdateDialogControls leaves in over the control under the pointer, or keeps the -1. The bars
// follow the controls every frame, but General is written only on OK.
void PreferencesScreen()
{
    BeginMenuScreenFrame();
    int16_t over = -1;
    const int16_t activated = UpdateDialogControls(&over, nullptr);
    DrawExplanation(over);
    PreferencesUpdateSwitches();
    for (uint32_t bar = 0; bar < kPreferencesBarCount; ++bar)
        switchBars[bar].DrawTitle(ValueName(bar, ChosenValue(bar)));
    for (const SwitchBar& bar : switchBars)
        bar.Draw(switchBarImages);
    // An activated button takes effect only once HandleMenuScreenLeaving returns true. Cancel
    // leaves General untouched because every change lived only in the dialog controls.
    if (HandleMenuScreenLeaving()) {
        if (activated == kPreferencesOkControl) {
            PreferencesScreenEnd();
            LeaveMenuScreen(kMainMode);
        } else if (activated == kPreferencesCancelControl) {
            LeaveMenuScreen(kMainMode);
        }
    }
    EndMenuScreenFrame();
}

void PreferencesScreenEnd()
{
    LOG_FUNCTION();
    General& settings = *General::general;
    // Kept before the bars overwrite it, so that the change can be detected after the write.
    const uint32_t oldTextureDetail = settings.textureDetail;
    for (uint32_t bar = 0; bar < kPreferencesBarCount; ++bar)
        *Setting(bar) = ChosenValue(bar);
    settings.lowMemoryMode = controls[kLowMemoryControl].state == kControlOn;
    (void)settings.SaveNewSettingsPreferences();
    // On disk at once, not only at the program's end: a crash keeps the accepted settings.
    (void)SavePreferences();
    // The scenario data is freed only when one is loaded and the texture detail really changed.
    // The results of the save calls are ignored.
    if (settings.textureDetail != oldTextureDetail && scenarioLoaded) {
        LOG_MESSAGE("The texture detail changed: the scenario will be loaded again.");
        (void)DestroyScenarioData();
    }
    LOG_EXIT();
}
