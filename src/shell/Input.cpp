// Keyboard and game-device input: control sets into player commands, device list and moved-element detection.
#include "shell/Input.h"

#include "shell/UserInfo.h"

#include "interface/BackgroundDisplay.h"
#include "foundation/KeyMap.h"
#include "foundation/Logger.h"
#include "platform/GameDeviceList.h"
#include "platform/KeyboardMap.h"

#include <cmath>

// Turns keyboard keys and game-device elements into per-frame player commands, using control sets
// copied from the current pilot, and finds which device element the player moves while binding a
// control. The globals below are shared by every function here. InitializeDevices marks the device
// system as set up and builds the list, and InstallGameControlSets copies the pilot's sets, which
// the Get functions then read on each frame. For binding, InitializeDeviceConfiguration takes a
// snapshot of every element value, DetectDeviceInputAction compares live values with it, and
// ShutdownDeviceConfiguration discards it.
UserKeyboardControlSet keyboardControlSet = {};
UserDeviceControlSet deviceControlSet = {};
// hidSystemSetUp runs true from InitializeDevices until ShutdownInput and guards every device
// read. deviceListBuilt records that a Release is owed.
bool hidSystemSetUp = false;
bool deviceListBuilt = false;
// Counts devices from the last successful build, and falls back to 0 after a failed one.
uint32_t numberDevices = 0;
// Holds one row per device with savedMaxNumberElements columns each, so element e of device d sits
// at d * savedMaxNumberElements + e. Devices with fewer elements leave trailing zeros.
std::vector<int32_t> hidSaveValueArray;
uint32_t savedMaxNumberElements = 0;

namespace {

// Written to the element output when no moved element is found.
constexpr uint32_t kNoElement = 0xFFFFFFFF;

// The scaled value of a linked definition's element, or false when the definition leads nowhere or its element's
// range is empty (nothing can be scaled from it).
bool ReadScaledValue(GameDeviceList& list, const UserDeviceControlDefinition& definition, int32_t* scaled)
{
    // Maps the calibrated value linearly from the element's minimum..maximum onto the definition's
    // scaled range and truncates. With an element range of 0..1023 and a scaled range of
    // -127..127, a calibrated 512 gives -127 + 254 * 512 / 1023 = 0.12, which becomes 0.
    GameDevice* device = list.FindDevice(definition.LinkedDeviceID());
    const uint32_t element = definition.LinkedElement();
    if (device == nullptr || element >= device->elements.size())
        return false;
    const int32_t raw = list.ReadElementValue(*device, element);
    const GameDeviceElement& item = device->elements[element];
    // A zero range would divide by zero below.
    if (item.maximum == item.minimum)
        return false;
    const int32_t calibrated = GameDeviceList::CalibrateValue(raw, item);
    const float scaledMinimum = static_cast<float>(definition.scaledMinimum);
    const float scaledRange = static_cast<float>(definition.scaledMaximum) - scaledMinimum;
    const float position = static_cast<float>(static_cast<double>(calibrated) - item.minimum);
    const float range = static_cast<float>(static_cast<double>(item.maximum) - item.minimum);
    const float value = std::trunc(scaledMinimum + scaledRange * position / range);
    // Ranges from a file can be anything: keep the value where an int32 can hold it.
    *scaled = value >= 2147483520.0f ? 2147483520 : (value <= -2147483648.0f ? INT32_MIN : static_cast<int32_t>(value));
    return true;
}

// A command's key as the flyover tests it; a command without a key gets one that is never down.
uint32_t FlightKey(const UserKeyboardControlSet& set, uint32_t command)
{
    // Only the low 16 bits of the key code are passed on; inactive definitions give kNoKey.
    constexpr uint32_t kNoKey = 0xFFFF;
    const UserKeyboardControlDefinition& definition = set.definitions[command];
    return definition.active == 1 ? (definition.keyCode & 0xFFFF) : kNoKey;
}

} // namespace

// Device trouble is only logged; the result is true so that start-up continues with the keyboard.
bool InitializeInput()
{
    LOG_FUNCTION();
    if (InitializeDevices())
        LOG_MESSAGE("Initialization of the devices was successful.");
    else
        LOG_MESSAGE("Initialization of the devices was unsuccessful.");
    LOG_RETURN(true);
}

// Sets the flag before building and ignores the build result, so the device system counts as set
// up even when no devices are found.
bool InitializeDevices()
{
    hidSystemSetUp = true;
    (void)BuildDeviceList();
    return true;
}

// Each rebuild discards the binding snapshot, because its rows follow the old list. It releases
// the previous list first, and it returns true only when at least one device was found.
bool BuildDeviceList()
{
    LOG_FUNCTION();
    GameDeviceList* list = GameDeviceList::gameDeviceList;
    hidSaveValueArray.clear();
    savedMaxNumberElements = 0;
    if (deviceListBuilt && list != nullptr)
        list->Release();
    deviceListBuilt = false;
    numberDevices = 0;
    if (list == nullptr || !list->Build()) {
        LOG_VALUE("Got error %d trying to build the device list.", -1);
        return LOG_FAILURE(false);
    }
    deviceListBuilt = true;
    numberDevices = list->CountDevices();
    LOG_VALUE("Number of devices found: %d", numberDevices);
    for (uint32_t index = 0; index < numberDevices; ++index) {
        LOG_VALUE("Found device %d.", index + 1);
        const GameDevice* device = list->GetDevice(index);
        LOG_TEXT("  Device name: %s", device->name);
        for (uint32_t element = 0; element < device->elements.size(); ++element)
            LOG_VALUE("  Found element %d.", element + 1);
    }
    LOG_MESSAGE("Device list set up.");
    LOG_RETURN(numberDevices != 0);
}

// Does nothing when devices were never set up. Otherwise it releases the list and clears the
// snapshot and flags, so that InitializeDevices can run again.
void ShutdownInput()
{
    LOG_FUNCTION();
    if (!hidSystemSetUp)
        LOG_RETURN();
    if (deviceListBuilt && GameDeviceList::gameDeviceList != nullptr)
        GameDeviceList::gameDeviceList->Release();
    hidSaveValueArray.clear();
    savedMaxNumberElements = 0;
    deviceListBuilt = false;
    hidSystemSetUp = false;
    LOG_EXIT();
}

bool DevicesExist()
{
    return numberDevices != 0;
}

int64_t GetNumberDevices()
{
    return numberDevices;
}

// With no pilot data the current sets stay in place; null sets are skipped by the install
// functions.
bool InstallGameControlSets()
{
    LOG_FUNCTION();
    UserInfo* pilots = UserInfo::userInfo;
    if (pilots == nullptr)
        LOG_RETURN(true);
    (void)InstallKeyboardControlSet(pilots->GetCurrentKeyboardControlSet());
    (void)InstallDeviceControlSet(pilots->GetCurrentDeviceControlSet());
    LOG_RETURN(true);
}

bool InstallKeyboardControlSet(const UserKeyboardControlSet* set)
{
    if (set == nullptr)
        return true;
    // The set is held by value, so later edits to the pilot's set take effect only after another
    // install.
    keyboardControlSet = *set;
    // The menu flyover steers with the same keys as the plane: turn left, turn right, thrust and strafe.
    if (BackgroundDisplay::backgroundDisplay != nullptr)
        BackgroundDisplay::backgroundDisplay->InstallFlightKeys(FlightKey(*set, kTurnLeftCommand),
            FlightKey(*set, kTurnRightCommand), FlightKey(*set, kThrustCommand), FlightKey(*set, kStrafeCommand));
    return true;
}

bool InstallDeviceControlSet(const UserDeviceControlSet* set)
{
    if (set != nullptr)
        deviceControlSet = *set;
    return true;
}

// commands is reset first, so every command whose key is up keeps its default. When both turn keys
// are down, the turn command later in command order sets the value.
void FillKeyboardInputCommands(const uint32_t* keyMap, const UserKeyboardControlSet& set, InputCommands* commands)
{
    if (commands == nullptr)
        return;
    *commands = {};
    for (uint32_t command = 0; command < kControlCommandCount; ++command) {
        const UserKeyboardControlDefinition& definition = set.definitions[command];
        if (definition.active != 1)
            continue;
        const uint32_t keyCode = definition.keyCode;
        // CheckKeyDown takes the low 16 bits of the key code as an int16_t.
        if (!CheckKeyDown(keyMap, static_cast<int16_t>(keyCode & 0xFFFF)))
            continue;
        switch (command) {
        case kPauseCommand:
            commands->pause = true;
            break;
        case kPauseSecondCommand:
            commands->pauseSecond = true;
            break;
        case kTurnLeftCommand:
            commands->turn = -1.0;
            break;
        case kTurnRightCommand:
            commands->turn = 1.0;
            break;
        case kThrustCommand:
            commands->thrust = 1.0;
            break;
        case kFirePrimaryCommand:
            commands->firePrimary = true;
            break;
        case kFireSecondaryCommand:
            commands->fireSecondary = true;
            break;
        case kFireTertiaryCommand:
            commands->fireTertiary = true;
            break;
        case kLoopCommand:
            commands->loop = true;
            break;
        case kRollCommand:
            commands->roll = true;
            break;
        case kAerobrakeCommand:
            commands->aerobrake = true;
            break;
        case kStrafeCommand:
            commands->strafe = true;
            break;
        default:
            break;
        }
    }
}

void GetKeyboardInputCommands(InputCommands* commands)
{
    // The whole key state is read once, so all commands in a frame see the same snapshot.
    uint32_t keyMap[kKeyMapWords] = {};
    GetKeys(keyMap);
    FillKeyboardInputCommands(keyMap, keyboardControlSet, commands);
}

// Values are refreshed by one Update before any definition is read; only definitions that are both
// active and linked contribute.
void FillDeviceInputCommands(const UserDeviceControlSet& set, InputCommands* commands)
{
    if (commands == nullptr)
        return;
    *commands = {};
    GameDeviceList* list = GameDeviceList::gameDeviceList;
    if (!hidSystemSetUp || list == nullptr)
        return;
    list->Update();
    bool turnDecided = false;
    for (uint32_t command = 0; command < kControlCommandCount; ++command) {
        const UserDeviceControlDefinition& definition = set.definitions[command];
        if (definition.active != 1 || definition.linked != 1)
            continue;
        // Once an earlier turn command has decided the turn, the right-turn definition is skipped
        // so it cannot overwrite it.
        if (command == kTurnRightCommand && turnDecided)
            continue;
        int32_t value = 0;
        if (!ReadScaledValue(*list, definition, &value))
            continue;
        const int32_t threshold = definition.threshold;
        const bool analog = definition.analog == 1;
        const bool over = value > threshold;
        switch (command) {
        case kTurnLeftCommand:
        case kTurnRightCommand:
            if (analog) {
                // The analog dead zone is symmetric and open: with threshold 20, a value of 10
                // gives 0, while 64 gives 64 / 127 = 0.50, and scaled values of ±127 reach ±1.
                const bool inDeadZone = -static_cast<int64_t>(threshold) < value && value < threshold;
                commands->turn = inDeadZone ? 0.0 : value / 127.0;
                turnDecided = true;
            } else if (over) {
                commands->turn = command == kTurnLeftCommand ? -1.0 : 1.0;
                turnDecided = true;
            }
            break;
        case kThrustCommand:
            if (analog)
                commands->thrust = value < threshold ? 0.0 : value / 255.0;
            else
                commands->thrust = over ? 1.0 : 0.0;
            break;
        case kPauseCommand:
            // The digital commands are true only when the value is strictly above the threshold.
            commands->pause = over;
            break;
        case kPauseSecondCommand:
            commands->pauseSecond = over;
            break;
        case kFirePrimaryCommand:
            commands->firePrimary = over;
            break;
        case kFireSecondaryCommand:
            commands->fireSecondary = over;
            break;
        case kFireTertiaryCommand:
            commands->fireTertiary = over;
            break;
        case kLoopCommand:
            commands->loop = over;
            break;
        case kRollCommand:
            commands->roll = over;
            break;
        case kAerobrakeCommand:
            commands->aerobrake = over;
            break;
        case kStrafeCommand:
            commands->strafe = over;
            break;
        default:
            break;
        }
    }
}

void GetDeviceInputCommands(InputCommands* commands)
{
    FillDeviceInputCommands(deviceControlSet, commands);
}

// Fails when devices are not set up, when no device exists, or when no device has any element. It
// sizes the snapshot as devices times the largest element count, zero-filled.
bool InitializeDeviceConfiguration()
{
    LOG_FUNCTION();
    GameDeviceList* list = GameDeviceList::gameDeviceList;
    if (!hidSystemSetUp || list == nullptr) {
        LOG_MESSAGE("HID is not available.");
        return LOG_FAILURE(false);
    }
    const uint32_t devices = list->CountDevices();
    if (devices == 0) {
        LOG_MESSAGE("No devices were found.");
        return LOG_FAILURE(false);
    }
    const uint32_t elements = list->MaxElementCount();
    if (elements == 0) {
        LOG_MESSAGE("There were no elements found for any device.");
        return LOG_FAILURE(false);
    }
    // The rows follow the list as it is now, even when it was rebuilt since the last recording.
    savedMaxNumberElements = elements;
    hidSaveValueArray.assign(static_cast<size_t>(devices) * elements, 0);
    // Update runs before the values are read, so the snapshot holds current positions.
    list->Update();
    for (uint32_t index = 0; index < devices; ++index) {
        GameDevice* device = list->GetDevice(index);
        for (uint32_t element = 0; element < device->elements.size(); ++element)
            hidSaveValueArray[static_cast<size_t>(index) * elements + element] = list->ReadElementValue(*device, element);
    }
    LOG_RETURN(true);
}

// Discarding the snapshot makes DetectDeviceInputAction report nothing until the next
// InitializeDeviceConfiguration; the result is false on either path.
bool ShutdownDeviceConfiguration()
{
    LOG_FUNCTION();
    if (hidSystemSetUp) {
        hidSaveValueArray.clear();
        savedMaxNumberElements = 0;
    } else {
        LOG_MESSAGE("HID is not available.");
    }
    LOG_RETURN(false);
}

// deviceID and element are reset first, so a false return leaves 0 and kNoElement while the other
// outputs stay untouched. Elements are scanned device by device, and the first one outside its
// band is reported.
bool DetectDeviceInputAction(uint32_t* deviceID, uint32_t* element, int32_t* initialValue, int32_t* currentValue,
                             bool* increased)
{
    GameDeviceList* list = GameDeviceList::gameDeviceList;
    if (deviceID != nullptr)
        *deviceID = 0;
    if (element != nullptr)
        *element = kNoElement;
    if (!hidSystemSetUp || list == nullptr) {
        LOG_MESSAGE("HID is not available.");
        return false;
    }
    if (hidSaveValueArray.empty() || savedMaxNumberElements == 0)
        return false;
    list->Update();
    const uint32_t rows = static_cast<uint32_t>(hidSaveValueArray.size() / savedMaxNumberElements);
    // Only devices covered by both the live list and the snapshot rows are compared.
    const uint32_t devices = list->CountDevices() < rows ? list->CountDevices() : rows;
    for (uint32_t index = 0; index < devices; ++index) {
        GameDevice* device = list->GetDevice(index);
        const auto count = static_cast<uint32_t>(device->elements.size());
        const uint32_t elements = count < savedMaxNumberElements ? count : savedMaxNumberElements;
        for (uint32_t at = 0; at < elements; ++at) {
            const int64_t saved = hidSaveValueArray[static_cast<size_t>(index) * savedMaxNumberElements + at];
            const int64_t value = list->ReadElementValue(*device, at);
            const GameDeviceElement& item = device->elements[at];
            // The band is a tenth of the element's range: for 0..255 it is 25.5, truncated to 25,
            // so with a saved 128 the values 103..153 count as still.
            const auto band = static_cast<int64_t>((static_cast<double>(item.maximum) - item.minimum) * 0.01 * 10.0);
            if (value <= saved + band && value >= saved - band)
                continue;
            LOG_VALUE("Found input for device .... %d", index);
            LOG_VALUE("Found input for element ... %d", at);
            LOG_VALUE("Initial value was ......... %d", saved);
            LOG_VALUE("Current value is .......... %d", value);
            // increased is true when the value left the band upward and false when it moved below.
            if (increased != nullptr)
                *increased = value >= saved + band;
            if (initialValue != nullptr)
                *initialValue = static_cast<int32_t>(saved);
            if (currentValue != nullptr)
                *currentValue = static_cast<int32_t>(value);
            LOG_MESSAGE("Found some actual input fromn the user.");
            if (deviceID != nullptr)
                *deviceID = device->deviceID;
            if (element != nullptr)
                *element = at;
            return true;
        }
    }
    return false;
}

// Uses the same scaling as the command path; it returns false when devices are not set up, the
// definition is inactive or unlinked, or its element cannot be read.
bool ReadDeviceControlValue(const UserDeviceControlDefinition& definition, int32_t* value)
{
    GameDeviceList* list = GameDeviceList::gameDeviceList;
    if (value == nullptr || !hidSystemSetUp || list == nullptr || definition.active != 1 || definition.linked != 1)
        return false;
    return ReadScaledValue(*list, definition, value);
}
