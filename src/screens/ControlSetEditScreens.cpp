// The two control set editors: a row takes the focus and the next key press, or the next element moved on a game
// device, becomes its command's input in the working copy.
#include "screens/ControlSetScreens.h"

#include "screens/MenuScreen.h"

#include "display/TextRenderer.h"
#include "foundation/KeyMap.h"
#include "foundation/Logger.h"
#include "foundation/MEventQueue.h"
#include "foundation/MStringLocalizer.h"
#include "foundation/VideoTimer.h"
#include "game/GameLoop.h"
#include "interface/Interface.h"
#include "platform/KeyboardMap.h"
#include "shell/ControlCommand.h"
#include "shell/Input.h"
#include "shell/InputCommands.h"
#include "shell/UserInfo.h"

#include <GL/gl.h>

#include <cstdio>

namespace {

// Edits a working copy of the current keyboard or device control set. Each Start copies the
// current set into tempKeyboardControlSet or tempDeviceControlSet and fills the rows. Each frame,
// while currentControlFocus names a command, the next key event or detected device action is
// written into that command's definition; the focus is then cleared and the rows refilled. The
// focus lapses after kControlFocusTime. Without a focus, rows whose commands are active now get a
// green box, and the focused row gets a red one. The End functions run on OK and copy the name
// field and the working set over the current set, unless that set is the default.
constexpr size_t kTextSize = 256;

void Localize(const char* key, char* text)
{
    // The key itself is shown when there is no localizer or the lookup fails, so the text is never
    // left unset.
    if (MStringLocalizer::stringLocalizer == nullptr
        || !MStringLocalizer::stringLocalizer->CopyLocalizedString(key, text, kTextSize))
        std::snprintf(text, kTextSize, "%s", key);
}

int16_t RowControl(uint32_t command)
{
    // Rows follow the command order: command 3 is the control kFirstCommandRowControl + 3.
    return static_cast<int16_t>(kFirstCommandRowControl + static_cast<int16_t>(command));
}

bool IsRow(int16_t control)
{
    return control >= kFirstCommandRowControl
        && control < kFirstCommandRowControl + static_cast<int16_t>(kControlCommandCount);
}

// A filled box over a row with its outline; the corners sit half a unit inside the row.
void DrawBox(uint32_t command, double red, double green, double blue, double alpha, double lineRed,
    double lineGreen, double lineBlue)
{
    ControlRectangle row;
    GetDialogControlRectangle(RowControl(command), &row);
    const double left = row.left + 0.5;
    const double right = row.right - 0.5;
    const double bottom = row.bottom + 0.5;
    const double top = row.top - 0.5;
    // Texturing is off for the flat fill and outline, and turned back on afterwards so later text
    // and images draw textured.
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    // The fill takes the caller's alpha, while the outline is drawn fully opaque.
    glColor4d(red, green, blue, alpha);
    glBegin(GL_QUADS);
    glVertex2d(left, bottom);
    glVertex2d(right, bottom);
    glVertex2d(right, top);
    glVertex2d(left, top);
    glEnd();
    glColor4d(lineRed, lineGreen, lineBlue, 1.0);
    glBegin(GL_LINE_LOOP);
    glVertex2d(left, bottom);
    glVertex2d(right, bottom);
    glVertex2d(right, top);
    glVertex2d(left, top);
    glEnd();
    glEnable(GL_TEXTURE_2D);
}

void DrawHighlightBox(uint32_t command)
{
    // Green, for a command that is active now.
    DrawBox(command, 0.0, 0.2, 0.0, 0.1, 0.0, 1.0, 0.0);
}

void DrawFocusBox(uint32_t command)
{
    // Red, for the row waiting for input.
    DrawBox(command, 0.2, 0.0, 0.0, 0.1, 1.0, 0.0, 0.0);
}

bool FocusTimedOut()
{
    // True once more than kControlFocusTime has passed since the row took the focus.
    return VideoTimer::GetCurrentTime() - controlFocusStart > kControlFocusTime;
}

// The editors' shared steps 3 and 4: OK copies the name and the working set over the current one (through
// `accept`), Cancel drops it; switch 36 opens the name; a row takes the focus when `mayFocus` allows.
template <typename Accept, typename MayFocus>
void HandleEditorControls(int16_t activated, GameMode listMode, Accept accept, MayFocus mayFocus)
{
    // Nothing is acted on until the leaving check allows it.
    if (!HandleMenuScreenLeaving())
        return;
    if (activated == kEditOkControl) {
        accept();
        LeaveMenuScreen(listMode);
    } else if (activated == kEditCancelControl) {
        LeaveMenuScreen(listMode);
    } else if (activated == kRenameSetControl) {
        // The name field is editable only while the rename switch is on.
        SetDialogControlActive(kEditSetNameControl, controls[kRenameSetControl].state == kControlOn);
    } else if (IsRow(activated) && mayFocus()) {
        // mayFocus runs only after IsRow succeeds, so the device editor calls
        // InitializeDeviceConfiguration only when a row is chosen. If that call returns false, the
        // focus stays as it was.
        currentControlFocus = static_cast<uint16_t>(activated - kFirstCommandRowControl);
        // The start time lets FocusTimedOut drop a focus nobody answers.
        controlFocusStart = VideoTimer::GetCurrentTime();
    }
}

template <typename Set>
void CopyName(Set* set)
{
    // The name is cut to fit the set's name field and is always terminated.
    std::snprintf(set->name, sizeof(set->name), "%s", controls[kEditSetNameControl].text);
}

void StartEditor()
{
    isFading = false;
    SetDefaultOkayButton(kEditOkControl);
    SetDefaultCancelButton(kEditCancelControl);
    // No row has the focus at the start, and the name field stays locked until the rename switch
    // is turned on.
    currentControlFocus = kNoControlFocus;
    DialogControlOff(kRenameSetControl);
    SetDialogControlActive(kEditSetNameControl, false);
}

// The keyboard editor's step 2: a key press or a change of the modifier keys answers the focused row.
void TakeKeyForFocusedRow()
{
    MEventQueue* queue = MEventQueue::eventQueue;
    // Returns without a change when there is no focused row, no queue or no pending event.
    if (currentControlFocus >= kControlCommandCount || queue == nullptr || !queue->EventPending())
        return;
    // Peeking first leaves any other kind of event in the queue for the rest of the frame.
    const MEventStructure next = queue->PeekNextEvent();
    if (next.type != MEventStructure::kKeyDown && next.type != MEventStructure::kModifiersChanged)
        return;
    const MEventStructure event = queue->GetNextEvent();
    // Only now is the event removed. Its code, character and printable name become the row's key
    // and mark the row as defined.
    UserKeyboardControlDefinition& definition = tempKeyboardControlSet.definitions[currentControlFocus];
    definition.active = 1;
    definition.keyCode = event.keyCode;
    definition.keyCharacter = event.keyCharacter;
    (void)MEventQueue::ConvertKeyCharacterToName(event.keyCharacter, definition.keyName,
        UserKeyboardControlDefinition::kKeyNameSize);
    LOG_TEXT("The key \"%s\" was assigned.", definition.keyName);
    // One press answers one row: the focus is cleared and the rows refilled so the new key name
    // shows.
    currentControlFocus = kNoControlFocus;
    KeyboardEditSetScreenSetInfo();
}

void DrawDeviceRowValue(uint32_t command, const UserDeviceControlDefinition& definition, const InputCommands& commands)
{
    int32_t value = 0;
    // Only linked elements that can be read show a value.
    if (definition.linked != 1 || !ReadDeviceControlValue(definition, &value))
        return;
    char text[kTextSize];
    // Turn and thrust rows show the combined command as a percentage, so a turn of 0.25 reads
    // "Turn 25.0%". Other rows compare the raw value with the threshold: with a threshold of 10, a
    // value of 10 shows ON and 9 shows OFF. %+03d prints a value of 5 as "+05".
    if (command == kTurnLeftCommand || command == kTurnRightCommand)
        std::snprintf(text, kTextSize, "Value %+03d  Turn %0.1f%%", value, 100.0 * commands.turn);
    else if (command == kThrustCommand)
        std::snprintf(text, kTextSize, "Value %+03d  Throttle %0.1f%%", value, 100.0 * commands.thrust);
    else
        std::snprintf(text, kTextSize, value >= definition.threshold ? "Value %+03d  ON" : "Value %+03d  OFF", value);
    ControlRectangle row;
    GetDialogControlRectangle(RowControl(command), &row);
    // The text is drawn 16 units right of the row's centre and centred vertically.
    if (TextRenderer::textRenderer != nullptr)
        TextRenderer::textRenderer->DrawTextString(text, kMachineFont, (row.left + row.right) / 2.0 + 16.0,
            (row.bottom + row.top) / 2.0, kScreenCoordinates, kJustifyCenter, 1.0, 1.0, 0.0, 0.0, 1.0);
}

bool CommandIsOn(uint32_t command, const InputCommands& commands)
{
    switch (command) {
    case kPauseCommand: return commands.pause;
    case kPauseSecondCommand: return commands.pauseSecond;
    // Left and right are the two signs of a single turn value.
    case kTurnLeftCommand: return commands.turn < 0.0;
    case kTurnRightCommand: return commands.turn > 0.0;
    case kThrustCommand: return commands.thrust > 0.0;
    case kFirePrimaryCommand: return commands.firePrimary;
    case kFireSecondaryCommand: return commands.fireSecondary;
    case kFireTertiaryCommand: return commands.fireTertiary;
    case kLoopCommand: return commands.loop;
    case kRollCommand: return commands.roll;
    case kAerobrakeCommand: return commands.aerobrake;
    // Every command not listed above reports the strafe flag.
    default: return commands.strafe;
    }
}

} // namespace

void KeyboardEditSetScreenStart()
{
    LOG_FUNCTION();
    StartEditor();
    // The screen edits the working copy; the current set is untouched until OK.
    tempKeyboardControlSet = *UserInfo::userInfo->GetCurrentKeyboardControlSet();
    KeyboardEditSetScreenSetInfo();
    LOG_EXIT();
}

void KeyboardEditSetScreenSetInfo()
{
    SetEditItemText(kEditPilotNameControl, UserInfo::userInfo->GetUserName());
    SetEditItemText(kEditSetNameControl, tempKeyboardControlSet.name);
    char none[kTextSize];
    Localize("<No key defined>", none);
    for (uint32_t command = 0; command < kControlCommandCount; ++command) {
        const UserKeyboardControlDefinition& definition = tempKeyboardControlSet.definitions[command];
        // A definition counts as assigned only when active is 1.
        SetEditItemText(RowControl(command), definition.active == 1 ? definition.keyName : none);
    }
}

void KeyboardEditSetScreen()
{
    BeginMenuScreenFrame();
    // The focused row takes its key before the dialog controls are updated this frame.
    TakeKeyForFocusedRow();
    const int16_t activated = UpdateDialogControls(nullptr, nullptr);
    HandleEditorControls(activated, kKeyboardSetsMode, KeyboardEditSetScreenEnd, [] { return true; });
    if (currentControlFocus == kNoControlFocus) {
        uint32_t keyMap[kKeyMapWords] = {};
        GetKeys(keyMap);
        for (uint32_t command = 0; command < kControlCommandCount; ++command) {
            const UserKeyboardControlDefinition& definition = tempKeyboardControlSet.definitions[command];
            // Only the low 16 bits of the stored key code are tested against the keys held now.
            if (definition.active == 1 && CheckKeyDown(keyMap, static_cast<int16_t>(definition.keyCode & 0xFFFF)))
                DrawHighlightBox(command);
        }
    } else if (FocusTimedOut()) {
        // A focus nobody answers lapses without changing the row's definition.
        currentControlFocus = kNoControlFocus;
    } else {
        DrawFocusBox(currentControlFocus);
    }
    EndMenuScreenFrame();
}

void KeyboardEditSetScreenEnd()
{
    CopyName(&tempKeyboardControlSet);
    UserKeyboardControlSet* current = UserInfo::userInfo->GetCurrentKeyboardControlSet();
    // The default set is never overwritten, and nothing is written when there is no current set.
    if (current != nullptr && current != UserInfo::userInfo->GetDefaultKeyboardControlSet())
        *current = tempKeyboardControlSet;
}

void DeviceEditSetScreenStart()
{
    LOG_FUNCTION();
    StartEditor();
    // The working copy is copied and then installed, so the live values shown come from the set
    // being edited.
    tempDeviceControlSet = *UserInfo::userInfo->GetCurrentDeviceControlSet();
    (void)InstallDeviceControlSet(&tempDeviceControlSet);
    DeviceEditSetScreenSetInfo();
    LOG_EXIT();
}

void DeviceEditSetScreenSetInfo()
{
    SetEditItemText(kEditPilotNameControl, UserInfo::userInfo->GetUserName());
    SetEditItemText(kEditSetNameControl, tempDeviceControlSet.name);
    char none[kTextSize];
    Localize("<No control defined>", none);
    for (uint32_t command = 0; command < kControlCommandCount; ++command) {
        const UserDeviceControlDefinition& definition = tempDeviceControlSet.definitions[command];
        SetEditItemText(RowControl(command), definition.active == 1 ? definition.elementName : none);
    }
    char text[kTextSize];
    std::snprintf(text, kTextSize, "Devices found: %d", static_cast<int>(GetNumberDevices()));
    SetEditItemText(kDeviceCountControl, text);
}

void DeviceEditSetScreen()
{
    BeginMenuScreenFrame();
    uint32_t device = 0;
    uint32_t element = 0;
    int32_t initialValue = 0;
    int32_t currentValue = 0;
    bool increased = false;
    // A device action is looked for only while a row has the focus.
    if (currentControlFocus < kControlCommandCount
        && DetectDeviceInputAction(&device, &element, &initialValue, &currentValue, &increased)) {
        (void)UserInfo::userInfo->AssignDeviceToControl(&tempDeviceControlSet, currentControlFocus, device, element,
            increased);
        // The focus is cleared, device configuration is shut down and the edited set is installed
        // again, so the new element drives the live values at once.
        currentControlFocus = kNoControlFocus;
        (void)ShutdownDeviceConfiguration();
        (void)InstallDeviceControlSet(&tempDeviceControlSet);
        DeviceEditSetScreenSetInfo();
    }
    const int16_t activated = UpdateDialogControls(nullptr, nullptr);
    // Finding devices is ignored while fading. It rebuilds the device list, reconfigures the
    // stored sets and reloads the working copy from the current set, so any edits not yet
    // confirmed are dropped.
    if (activated == kFindDevicesControl && !isFading) {
        (void)BuildDeviceList();
        UserInfo::userInfo->ReconfigureAllDeviceControls();
        tempDeviceControlSet = *UserInfo::userInfo->GetCurrentDeviceControlSet();
        (void)InstallDeviceControlSet(&tempDeviceControlSet);
        DeviceEditSetScreenSetInfo();
    }
    HandleEditorControls(activated, kDeviceSetsMode, DeviceEditSetScreenEnd, [] { return InitializeDeviceConfiguration(); });
    if (currentControlFocus == kNoControlFocus) {
        InputCommands commands;
        GetDeviceInputCommands(&commands);
        for (uint32_t command = 0; command < kControlCommandCount; ++command) {
            // Live values and highlights are read through deviceControlSet, the installed set,
            // rather than through the working copy.
            DrawDeviceRowValue(command, deviceControlSet.definitions[command], commands);
            if (CommandIsOn(command, commands))
                DrawHighlightBox(command);
        }
    } else if (FocusTimedOut()) {
        // The timeout also shuts down the device configuration that was started when the row took
        // the focus.
        currentControlFocus = kNoControlFocus;
        (void)ShutdownDeviceConfiguration();
    } else {
        DrawFocusBox(currentControlFocus);
    }
    EndMenuScreenFrame();
}

void DeviceEditSetScreenEnd()
{
    CopyName(&tempDeviceControlSet);
    UserDeviceControlSet* current = UserInfo::userInfo->GetCurrentDeviceControlSet();
    // As with the keyboard set, the default device set is never overwritten.
    if (current != nullptr && current != UserInfo::userInfo->GetDefaultDeviceControlSet())
        *current = tempDeviceControlSet;
}
