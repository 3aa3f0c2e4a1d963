// The cheat screen.
#include "screens/CheatScreen.h"

#include "screens/MenuScreen.h"

#include "display/TextRenderer.h"
#include "foundation/Logger.h"
#include "game/GameLoop.h"
#include "interface/Interface.h"
#include "shell/General.h"

namespace {

// Shows the cheat switches of the game settings as dialog controls and writes them back into those
// settings. CheatScreenStart localizes the descriptions, measures the information area and calls
// CheatScreenSetControls, which sets every control from General::general. Each frame CheatScreen
// draws the description of the control under the pointer. Once leaving is allowed, it either
// confirms through CheatScreenEnd and enters nextDesiredMode, or resets the settings and shows
// them again. Each three-way group and check box pairs a control with a pointer to the General
// member it mirrors, so showing and reading use the same table.
constexpr int16_t kConfirmControl = 0;
constexpr int16_t kResetControl = 1;
constexpr int16_t kInformationControl = 41;
constexpr int16_t kFirstWeaponLevelControl = 24;
// Weapon levels use controls 24 to 31, one for each starting level. They are read like a three-way
// group that is eight wide.
constexpr uint32_t kWeaponLevels = 8;

// A group of three radio buttons showing a setting of 0, 1 or 2.
struct ThreeWayGroup {
    // The group's buttons are firstControl, firstControl + 1 and firstControl + 2; shields, for
    // example, use 6, 7 and 8.
    int16_t firstControl;
    uint32_t General::*setting;
};
constexpr ThreeWayGroup kShields {6, &General::shieldCheat};
constexpr ThreeWayGroup kFuel {11, &General::fuelCheat};
constexpr ThreeWayGroup kDamage {16, &General::weaponDamageCheat};
constexpr ThreeWayGroup kLevelTime {20, &General::cheatValue1};
constexpr ThreeWayGroup kFireMode {33, &General::cheatValue2};

struct CheckBox {
    int16_t control;
    bool General::*setting;
};
constexpr CheckBox kShieldRegeneration {9, &General::shieldRegenerationCheat};
constexpr CheckBox kFuelRegeneration {14, &General::fastRefuelCheat};
constexpr CheckBox kSingleSwitches[] = {
    {36, &General::cheatSwitch1},
    {37, &General::unlockAllAircraftCheat},
    {38, &General::cheatSwitch2},
    {39, &General::cheatSwitch3},
    {40, &General::cheatSwitch4},
};

// The left edge and vertical middle of the information control, set by CheatScreenStart and read
// by DrawInformation.
double cheatInfoAreaX = 0.0;
double cheatInfoAreaY = 0.0;

void ShowThreeWay(const General& general, const ThreeWayGroup& group)
{
    const uint32_t value = general.*group.setting;
    // A stored value above 2 has no button, so the group keeps whatever states it already shows.
    if (value > 2)
        return;
    // Exactly one button is turned on: a value of 1 turns on firstControl + 1 and the other two
    // off.
    for (uint32_t choice = 0; choice < 3; ++choice)
        SetDialogControlState(static_cast<int16_t>(group.firstControl + choice), choice == value ? kControlOn : kControlOff);
}

void ShowCheckBox(const General& general, const CheckBox& box)
{
    SetDialogControlState(box.control, general.*box.setting ? kControlOn : kControlOff);
}

// The first of `count` controls from `first` that is on; -1 when none is.
int32_t FirstOn(int16_t first, uint32_t count)
{
    // Only the first lit control counts if more than one is on.
    for (uint32_t choice = 0; choice < count; ++choice) {
        if (GetDialogControlState(static_cast<int16_t>(first + choice)) == kControlOn)
            return static_cast<int32_t>(choice);
    }
    return -1;
}

void ReadThreeWay(General& general, const ThreeWayGroup& group)
{
    const int32_t choice = FirstOn(group.firstControl, 3);
    // With no button on, the setting keeps its previous value instead of taking -1.
    if (choice >= 0)
        general.*group.setting = static_cast<uint32_t>(choice);
}

void ReadCheckBox(General& general, const CheckBox& box)
{
    general.*box.setting = GetDialogControlState(box.control) == kControlOn;
}

// The description of the switch under the pointer, in the information area.
void DrawInformation(int16_t itemOver)
{
    TextRenderer* renderer = TextRenderer::textRenderer;
    if (renderer == nullptr || !renderer->IsInitialized())
        return;
    // A linear search by control number. An itemOver of -1, or a control without an entry such as
    // the confirm button, draws nothing.
    for (const CheatInformation& information : cheatInformation) {
        if (information.control == itemOver) {
            renderer->DrawTextString(information.localizedDescription, kMediumFont, cheatInfoAreaX, cheatInfoAreaY,
                kScreenCoordinates, kJustifyLeft, 1.0, 1.0, 0.4, 0.0, 1.0);
            return;
        }
    }
}

} // namespace

// Each entry's control number is matched against the control under the pointer.
// localizedDescription starts empty and is filled by CheatScreenStart.
CheatInformation cheatInformation[kCheatSwitchCount] = {
    {6, "Shields operate normally", {}},
    {7, "Shield strength is double normal", {}},
    {8, "Shields are infinite, so you are invincible", {}},
    {9, "Shields regenerate during flight", {}},
    {11, "Fuel load is normal", {}},
    {12, "Fuel load is double normal", {}},
    {13, "Fuel load is infinite so you can fly forever", {}},
    {14, "Fuel regenerates during flight", {}},
    {16, "Weapon damage is normal", {}},
    {17, "Weapon damage is double normal", {}},
    {18, "Weapon damage is infinite", {}},
    {20, "Time allowed for level is normal", {}},
    {21, "Time allowed for level is double normal", {}},
    {22, "Time allowed for level is at maximum", {}},
    {24, "Weapon level begins at the normal level", {}},
    {25, "Weapon level begins one level up", {}},
    {26, "Weapon level begins two levels up", {}},
    {27, "Weapon level begins three levels up", {}},
    {28, "Weapon level begins four levels up", {}},
    {29, "Weapon level begins five levels up", {}},
    {30, "Weapon level begins six levels up", {}},
    {31, "Weapon level is set at maximum", {}},
    {33, "Weapons operate in their normal mode all the time", {}},
    {34, "Weapons operate in machine gun mode all the time", {}},
    {35, "Weapons operate in power charge mode all the time", {}},
    {36, "Weapon fire rate is unlimited", {}},
    {37, "All available aircraft are given at the beginning", {}},
    {38, "The special moves can be performed all the time", {}},
    {39, "Goodies cannot be shot down and are invincible", {}},
    {40, "Goodies yield double the normal amount of whatever it is they have", {}},
};

void CheatScreenNextMode(GameMode mode)
{
    // The mode is only stored here; CheatScreen passes it to LeaveMenuScreen when the player
    // confirms.
    nextDesiredMode = mode;
}

void CheatScreenStart()
{
    LOG_FUNCTION();
    // The descriptions are localized once per visit, so DrawInformation only draws the stored
    // text.
    for (CheatInformation& information : cheatInformation)
        CopyScreenText(information.description, information.localizedDescription,
            sizeof(information.localizedDescription));
    isFading = false;
    StartMenuBackground(kBackgroundPlainColor, 0);
    ControlRectangle area;
    GetDialogControlRectangle(kInformationControl, &area);
    cheatInfoAreaX = area.left;
    // The text is drawn at the rectangle's vertical centre: a top of 100 and a bottom of 120 give
    // 110.
    cheatInfoAreaY = (area.bottom + area.top) / 2.0;
    SetDefaultOkayButton(kConfirmControl);
    CheatScreenSetControls();
    LOG_EXIT();
}

void CheatScreenSetControls()
{
    const General* general = General::general;
    // Without the settings object no control is touched, and the dialog keeps its own states.
    if (general == nullptr)
        return;
    ShowThreeWay(*general, kShields);
    ShowCheckBox(*general, kShieldRegeneration);
    ShowThreeWay(*general, kFuel);
    ShowCheckBox(*general, kFuelRegeneration);
    ShowThreeWay(*general, kDamage);
    ShowThreeWay(*general, kLevelTime);
    ShowThreeWay(*general, kFireMode);
    SetDefaultCancelButton(kResetControl);
    // Every weapon level control is turned off before the stored one is turned on. A
    // weaponLevelCheat of 3 lights control 27, and a value of 8 or more leaves all eight off.
    for (uint32_t level = 0; level < kWeaponLevels; ++level)
        DialogControlOff(static_cast<int16_t>(kFirstWeaponLevelControl + level));
    if (general->weaponLevelCheat < kWeaponLevels)
        DialogControlOn(static_cast<int16_t>(kFirstWeaponLevelControl + general->weaponLevelCheat));
    for (const CheckBox& box : kSingleSwitches)
        ShowCheckBox(*general, box);
}

void CheatScreenEnd()
{
    LOG_FUNCTION();
    General* general = General::general;
    if (general == nullptr)
        LOG_RETURN();
    ReadThreeWay(*general, kShields);
    ReadCheckBox(*general, kShieldRegeneration);
    ReadThreeWay(*general, kFuel);
    ReadCheckBox(*general, kFuelRegeneration);
    ReadThreeWay(*general, kDamage);
    ReadThreeWay(*general, kLevelTime);
    // The first lit weapon level control becomes weaponLevelCheat; if none is lit, the old level
    // stays.
    const int32_t level = FirstOn(kFirstWeaponLevelControl, kWeaponLevels);
    if (level >= 0)
        general->weaponLevelCheat = static_cast<uint32_t>(level);
    ReadThreeWay(*general, kFireMode);
    for (const CheckBox& box : kSingleSwitches)
        ReadCheckBox(*general, box);
    // Only settings that bend a rule mark the game as played with cheats: confirming normal play leaves the
    // high-score table and the saved games' note as they are.
    general->CheckCheats();
    LOG_EXIT();
}

void CheatScreen()
{
    BeginMenuScreenFrame();
    int16_t itemOver = -1;
    // itemOver receives the control under the pointer (-1 when there is none), and activated
    // receives the control chosen this frame.
    const int16_t activated = UpdateDialogControls(&itemOver, nullptr);
    DrawInformation(itemOver);
    // Choices are acted on only when the leaving check allows it, while the description is drawn
    // every frame.
    if (HandleMenuScreenLeaving()) {
        if (activated == kConfirmControl) {
            CheatScreenEnd();
            LeaveMenuScreen(nextDesiredMode);
        } else if (activated == kResetControl) {
            // After the reset, the controls are shown again from the settings so the dialog
            // matches them, and the screen stays.
            if (General::general != nullptr)
                General::general->ResetCheats();
            CheatScreenSetControls();
        }
    }
    EndMenuScreenFrame();
}
