// The two control set lists (keyboard and device), twins told once with the operations that differ.
#include "screens/ControlSetScreens.h"

#include "screens/MenuScreen.h"
#include "screens/PilotButtons.h"

#include "foundation/Logger.h"
#include "foundation/MStringLocalizer.h"
#include "game/GameLoop.h"
#include "interface/Interface.h"
#include "shell/UserInfo.h"
#include "shell/Preferences.h"

#include <cstdio>
#include <cstring>

// Drives the two screens that list a pilot's control sets, one for keyboard sets and one for
// device sets, with a single body of code. Each screen's entry points pass a SetKind whose member
// pointers pick the UserInfo calls for that kind, so Start, SetInfo and Frame never test which
// list they show. Start presets the proposed set name and then fills the dialog. Each frame then
// acts on the activated control and refills the dialog after every change it makes. The working
// sets and focus state defined here are shared through the header.
UserKeyboardControlSet tempKeyboardControlSet = {};
UserDeviceControlSet tempDeviceControlSet = {};
uint16_t currentControlFocus = kNoControlFocus;
double controlFocusStart = 0.0;

namespace {

constexpr size_t kTextSize = 256;

// What differs between the two lists.
struct SetKind {
    // Each pointer is called on UserInfo::userInfo; the set indices they take and return are the
    // dialog rows, counted from kFirstSetControl.
    uint32_t (UserInfo::*count)();
    uint32_t (UserInfo::*current)();
    void (UserInfo::*setCurrent)(uint32_t);
    const char* (UserInfo::*name)(uint32_t);
    bool (UserInfo::*isActive)(uint32_t);
    bool (UserInfo::*create)(const char*);
    bool (UserInfo::*remove)(uint32_t);
    // The mode left to when a row's edit button is chosen.
    GameMode editMode;
};
// The aggregate is filled by position, so the pointers must stay in SetKind's field order.
constexpr SetKind kKeyboardSets = {&UserInfo::GetNumberKeyboardControlSets, &UserInfo::GetCurrentKeyboardControlSetIndex,
    &UserInfo::SetCurrentKeyboardControlSetIndex, &UserInfo::GetKeyboardControlSetName,
    &UserInfo::IsKeyboardControlSetActive, &UserInfo::CreateKeyboardControlSet, &UserInfo::DeleteKeyboardControlSet,
    kKeyboardEditSetMode};
constexpr SetKind kDeviceSets = {&UserInfo::GetNumberDeviceControlSets, &UserInfo::GetCurrentDeviceControlSetIndex,
    &UserInfo::SetCurrentDeviceControlSetIndex, &UserInfo::GetDeviceControlSetName, &UserInfo::IsDeviceControlSetActive,
    &UserInfo::CreateDeviceControlSet, &UserInfo::DeleteDeviceControlSet, kDeviceEditSetMode};

// A format from the localization file is used only when its one conversion is a single %d.
bool IsSingleIntegerFormat(const char* format)
{
    // Only the first '%' is looked at: "Set %d" passes, while "%s %d" and "100%% %d" fail, the
    // latter because its first '%' is followed by another '%'. PresetName hands snprintf a single
    // int, so any other conversion would lack its argument.
    const char* percent = std::strchr(format, '%');
    return percent != nullptr && percent[1] == 'd' && std::strchr(percent + 2, '%') == nullptr;
}

void PresetName(const SetKind& kind)
{
    const char* const key = "Control set %d";
    char format[kTextSize];
    // Falls back to the key itself, which holds one %d, when there is no localizer, the copy fails
    // or the localized format is unfit.
    if (MStringLocalizer::stringLocalizer == nullptr
        || !MStringLocalizer::stringLocalizer->CopyLocalizedString(key, format, kTextSize) || !IsSingleIntegerFormat(format))
        std::snprintf(format, kTextSize, "%s", key);
    char text[kTextSize];
    // The proposed number is one past the set count: with three sets and the unlocalized key, the
    // field reads "Control set 4".
    std::snprintf(text, kTextSize, format, static_cast<int>((UserInfo::userInfo->*kind.count)() + 1));
    SetEditItemText(kNewSetNameControl, text);
}

void SetInfo(const SetKind& kind)
{
    UserInfo& pilots = *UserInfo::userInfo;
    // Only the indicator of the slot equal to the value FillPilotButtons returns is shown.
    const auto current = static_cast<int16_t>(FillPilotButtons(kSetsFirstPilotControl));
    for (int16_t slot = 0; slot < static_cast<int16_t>(UserInfo::kMaxUsers); ++slot)
        SetDialogControlVisible(static_cast<int16_t>(kSetsFirstIndicatorControl + slot), slot == current);
    for (uint32_t set = 0; set < 8; ++set) {
        const auto setControl = static_cast<int16_t>(kFirstSetControl + static_cast<int16_t>(set));
        const auto editControl = static_cast<int16_t>(kFirstEditSetControl + static_cast<int16_t>(set));
        // Each of the eight rows is switched off and made inactive, then given its name (empty
        // when there is none), and is made active again only when that set is active.
        DialogControlOff(setControl);
        SetDialogControlActive(setControl, false);
        SetDialogControlActive(editControl, false);
        const char* name = (pilots.*kind.name)(set);
        SetEditItemText(setControl, name != nullptr ? name : "");
        if ((pilots.*kind.isActive)(set)) {
            SetDialogControlActive(setControl, true);
            SetDialogControlActive(editControl, true);
        }
    }
    // The current set's row is switched on after the loop, which switched every row off.
    DialogControlOn(static_cast<int16_t>(kFirstSetControl + static_cast<int16_t>((pilots.*kind.current)())));
    // With eight sets the list is full, which disables the name field and Create; Create also
    // needs a non-empty name. Delete needs two sets, so the last set cannot be removed here.
    const bool full = (pilots.*kind.count)() >= 8;
    SetDialogControlActive(kNewSetNameControl, !full);
    SetDialogControlActive(kCreateSetControl, !full && controls[kNewSetNameControl].text[0] != 0);
    SetDialogControlActive(kDeleteSetControl, (pilots.*kind.count)() >= 2);
}

void Start(const SetKind& kind)
{
    LOG_FUNCTION();
    isFading = false;
    SetDefaultOkayButton(kSetsOkControl);
    SetDefaultCancelButton(kSetsCancelControl);
    // The name is preset before SetInfo, which reads the name field to decide whether Create is
    // enabled.
    PresetName(kind);
    SetInfo(kind);
    LOG_EXIT();
}

void Frame(const SetKind& kind)
{
    BeginMenuScreenFrame();
    const int16_t activated = UpdateDialogControls(nullptr, nullptr);
    UserInfo& pilots = *UserInfo::userInfo;
    // Activated controls are acted on only when HandleMenuScreenLeaving returns true.
    if (HandleMenuScreenLeaving()) {
        if (activated == kSetsOkControl) {
            // On disk at once (the pilots' sets with them), not only at the program's end.
            (void)SavePreferences();
            LeaveMenuScreen(kMainMode);
        } else if (activated == kSetsCancelControl) {
            LeaveMenuScreen(kMainMode);
        } else if (activated == kCreateSetControl) {
            (void)(pilots.*kind.create)(controls[kNewSetNameControl].text);
            // The name field is preset again so that the next proposal counts the new set.
            PresetName(kind);
            SetInfo(kind);
        } else if (activated == kDeleteSetControl) {
            (void)(pilots.*kind.remove)((pilots.*kind.current)());
            SetInfo(kind);
        } else if (activated >= kSetsFirstPilotControl && activated < kSetsFirstPilotControl + 8) {
            (void)pilots.SetCurrentUserIndex(static_cast<uint32_t>(activated - kSetsFirstPilotControl));
            SetInfo(kind);
        } else if (activated >= kFirstSetControl && activated < kFirstSetControl + 8) {
            (pilots.*kind.setCurrent)(static_cast<uint32_t>(activated - kFirstSetControl));
            SetInfo(kind);
        } else if (activated >= kFirstEditSetControl && activated < kFirstEditSetControl + 8) {
            (pilots.*kind.setCurrent)(static_cast<uint32_t>(activated - kFirstEditSetControl));
            SetInfo(kind);
            LeaveMenuScreen(kind.editMode);
        }
    }
    // Recomputed every frame and not only in SetInfo, because typing in the name field changes its
    // text between refills.
    SetDialogControlActive(kCreateSetControl,
        (pilots.*kind.count)() < 8 && controls[kNewSetNameControl].text[0] != 0);
    EndMenuScreenFrame();
}

} // namespace

// Each kind's entry points only pass its SetKind to the shared code.
void KeyboardSetsScreenStart()
{
    Start(kKeyboardSets);
}

void KeyboardSetsScreenSetInfo()
{
    SetInfo(kKeyboardSets);
}

void KeyboardSetsScreen()
{
    Frame(kKeyboardSets);
}

// Leaving either list copies the pilots' information into the preferences; the result is ignored.
void KeyboardSetsScreenEnd()
{
    (void)UserInfo::userInfo->SetPreferencesFromUserInformation();
}

void DeviceSetsScreenStart()
{
    Start(kDeviceSets);
}

void DeviceSetsScreenSetInfo()
{
    SetInfo(kDeviceSets);
}

void DeviceSetsScreen()
{
    Frame(kDeviceSets);
}

void DeviceSetsScreenEnd()
{
    (void)UserInfo::userInfo->SetPreferencesFromUserInformation();
}
