// The control set screens: the lists of each pilot's keyboard and device sets, and their editors, which assign a
// key or a game-device element to each of the twelve commands by waiting for it.
#pragma once

#include "shell/UserDeviceControlSet.h"
#include "shell/UserKeyboardControlSet.h"

#include <cstdint>

// Modes 9 and 11 (dialogs 18000 and 20000) list the sets; modes 10 and 12 (dialogs 19000 and 21000) edit the
// current one on a working copy that OK copies back and Cancel drops. A row waits for input for 5 s at most.
// Main thread only.
void KeyboardSetsScreenStart();
void KeyboardSetsScreenSetInfo();
void KeyboardSetsScreen();
void KeyboardSetsScreenEnd();
void DeviceSetsScreenStart();
void DeviceSetsScreenSetInfo();
void DeviceSetsScreen();
void DeviceSetsScreenEnd();

void KeyboardEditSetScreenStart();
void KeyboardEditSetScreenSetInfo();
void KeyboardEditSetScreen();
void KeyboardEditSetScreenEnd();
void DeviceEditSetScreenStart();
void DeviceEditSetScreenSetInfo();
void DeviceEditSetScreen();
void DeviceEditSetScreenEnd();

enum ControlSetsControl : int16_t {
    kSetsOkControl = 0,
    kSetsCancelControl = 1,
    kSetsFirstPilotControl = 5,
    kSetsFirstIndicatorControl = 13,
    kFirstSetControl = 30,
    kFirstEditSetControl = 38,
    kNewSetNameControl = 49,
    kCreateSetControl = 50,
    kDeleteSetControl = 53,
};

enum ControlSetEditControl : int16_t {
    kEditOkControl = 0,
    kEditCancelControl = 1,
    kEditPilotNameControl = 5,
    kEditSetNameControl = 9,
    kFirstCommandRowControl = 23,
    kRenameSetControl = 36,
    kFindDevicesControl = 38,
    kDeviceCountControl = 39,
};

inline constexpr uint16_t kNoControlFocus = 65535;
inline constexpr double kControlFocusTime = 5.0;

extern UserKeyboardControlSet tempKeyboardControlSet;
extern UserDeviceControlSet tempDeviceControlSet;
extern uint16_t currentControlFocus;
extern double controlFocusStart;
