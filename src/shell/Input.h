// Keyboard and game-device input: the installed control sets turned into the commands of one step, and the
// detection of a moved device element for the device set editor.
#pragma once

#include "shell/InputCommands.h"
#include "shell/UserDeviceControlSet.h"
#include "shell/UserKeyboardControlSet.h"

#include <cstdint>
#include <vector>

// The active copies of the current pilot's sets; InstallGameControlSets refreshes them at start-up and when a
// game begins, the device set editor installs the set it edits. Device definitions carry their links (device
// identity and element position in the game-device list) with them; a definition whose device has gone, whose
// element does not exist or whose element has an empty range gives nothing. Main thread only; the two fill
// operations allocate nothing.
extern UserKeyboardControlSet keyboardControlSet;
extern UserDeviceControlSet deviceControlSet;
// Device input is set up (InitializeDevices; cleared by ShutdownInput).
extern bool hidSystemSetUp;
// The game-device list exists.
extern bool deviceListBuilt;
// Devices found by the last list build.
extern uint32_t numberDevices;
// The recorded element values, one row of savedMaxNumberElements values per device; empty when none are kept.
extern std::vector<int32_t> hidSaveValueArray;
extern uint32_t savedMaxNumberElements;

// Start-up: sets device input up and builds the device list; always true.
bool InitializeInput();
bool InitializeDevices();
// (Re)builds the device list and logs it; true when at least one device exists.
bool BuildDeviceList();
void ShutdownInput();
[[nodiscard]] bool DevicesExist();
[[nodiscard]] int64_t GetNumberDevices();

// The current pilot's current keyboard and device sets become the active ones. Always true.
bool InstallGameControlSets();
// A null set changes nothing; always true.
bool InstallKeyboardControlSet(const UserKeyboardControlSet* set);
bool InstallDeviceControlSet(const UserDeviceControlSet* set);

void GetKeyboardInputCommands(InputCommands* commands);
void GetDeviceInputCommands(InputCommands* commands);
// The same rules on a key map and a device set given by the caller.
void FillKeyboardInputCommands(const uint32_t* keyMap, const UserKeyboardControlSet& set, InputCommands* commands);
void FillDeviceInputCommands(const UserDeviceControlSet& set, InputCommands* commands);

// Records the present value of every element of every device.
[[nodiscard]] bool InitializeDeviceConfiguration();
// Forgets the recorded values; always false.
bool ShutdownDeviceConfiguration();
// The first element whose value has left a band of a tenth of its range around its recorded value: its device
// identity and element position (for UserInfo::AssignDeviceToControl), the two values and the direction.
[[nodiscard]] bool DetectDeviceInputAction(uint32_t* deviceID, uint32_t* element, int32_t* initialValue,
                                           int32_t* currentValue, bool* increased);

// The value of one linked definition's element on the scaled range, as the commands read it; false when the
// definition leads to no element or its element has an empty range.
[[nodiscard]] bool ReadDeviceControlValue(const UserDeviceControlDefinition& definition, int32_t* value);
