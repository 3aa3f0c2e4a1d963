// Game devices over SDL's joystick support: enumeration, element identities, polled values, calibration.
#include "platform/GameDeviceList.h"

#include "foundation/Logger.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

// Points at the most recently constructed list; the destructor clears it only while it still
// points at that list.
GameDeviceList* GameDeviceList::gameDeviceList = nullptr;
GameDeviceList gameDevices;

namespace {

// FNV-1a over the device node's path: the same port gives the same number run after run.
uint32_t HashPath(const char* path)
{
    // A missing or empty path gives 0, the same value the header gives for a system that reports
    // no location.
    if (path == nullptr || path[0] == '\0')
        return 0;
    // Starts from the FNV-1a offset basis, then for each byte xors it in and multiplies by the FNV
    // prime, wrapping modulo 2^32.
    uint32_t hash = 2166136261u;
    for (const char* at = path; *at != '\0'; ++at) {
        hash ^= static_cast<uint8_t>(*at);
        hash *= 16777619u;
    }
    return hash;
}

void CopyName(char* destination, size_t size, const char* text)
{
    // Routing the text through "%s" with snprintf truncates long names to size - 1 characters and
    // always terminates them; a null name becomes empty.
    snprintf(destination, size, "%s", text != nullptr ? text : "");
}

GameDeviceElement MakeElement(GameDeviceElement::Source source, uint32_t sourceIndex, uint32_t position)
{
    GameDeviceElement element;
    element.source = source;
    element.sourceIndex = sourceIndex;
    // Cookies start at 1, so the first element of a device has cookie 1.
    element.cookie = position + 1;
    switch (source) {
    case GameDeviceElement::Source::Axis:
        element.usagePage = GameDeviceElement::kGenericDesktopPage;
        // The last usage minus the first is 8, so axes 0 to 8 map to usages 0x30 to 0x38 (axis 2
        // gets 0x32); axis 9 and above all share the slider usage 0x36.
        element.usage = sourceIndex <= GameDeviceElement::kLastAxisUsage - GameDeviceElement::kFirstAxisUsage
            ? GameDeviceElement::kFirstAxisUsage + sourceIndex
            : GameDeviceElement::kSliderUsage;
        // The logical range of an axis is the full range of the signed 16-bit value SDL reports.
        element.minimum = -32768;
        element.maximum = 32767;
        snprintf(element.name, sizeof(element.name), "Axis %u", sourceIndex + 1);
        break;
    case GameDeviceElement::Source::Button:
        element.usagePage = GameDeviceElement::kButtonPage;
        element.usage = sourceIndex + 1;
        element.minimum = 0;
        element.maximum = 1;
        snprintf(element.name, sizeof(element.name), "Button %u", sourceIndex + 1);
        break;
    case GameDeviceElement::Source::HatHorizontal:
    case GameDeviceElement::Source::HatVertical:
        element.usagePage = GameDeviceElement::kGenericDesktopPage;
        element.usage = GameDeviceElement::kHatUsage;
        element.minimum = -1;
        element.maximum = 1;
        snprintf(element.name, sizeof(element.name), "Hat %u %s", sourceIndex + 1,
            source == GameDeviceElement::Source::HatHorizontal ? "Horizontal" : "Vertical");
        break;
    }
    // Every other pair starts equal to the logical range, so a later calibration read can only
    // widen it, never narrow it.
    element.scaledMinimum = element.minimum;
    element.scaledMaximum = element.maximum;
    element.calibrationMinimum = element.minimum;
    element.calibrationMaximum = element.maximum;
    element.userMinimum = element.minimum;
    element.userMaximum = element.maximum;
    return element;
}

void AddElements(GameDevice& device, GameDeviceElement::Source source, int count)
{
    // Stops at kMaxElements across all sources, so a device with many axes can leave no room for
    // its buttons.
    for (int index = 0; index < count && device.elements.size() < GameDeviceList::kMaxElements; ++index) {
        const auto position = static_cast<uint32_t>(device.elements.size());
        device.elements.push_back(MakeElement(source, static_cast<uint32_t>(index), position));
    }
}

} // namespace

GameDeviceList::GameDeviceList()
{
    gameDeviceList = this;
}

GameDeviceList::~GameDeviceList()
{
    Release();
    // Quits the joystick subsystem only if this list started it and SDL still has it running.
    if (joystickStarted && SDL_WasInit(SDL_INIT_JOYSTICK) != 0)
        SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
    joystickStarted = false;
    if (gameDeviceList == this)
        gameDeviceList = nullptr;
}

bool GameDeviceList::Build()
{
    LOG_FUNCTION();
    // Closes the previous handles first; any GameDevice pointers handed out before this call no
    // longer point at valid entries afterwards.
    Release();
    // Starts the subsystem again when this list never started it or it has been shut down since.
    if (!joystickStarted || SDL_WasInit(SDL_INIT_JOYSTICK) == 0) {
        if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) != 0) {
            LOG_TEXT("The joystick support could not be started: %s", SDL_GetError());
            return LOG_FAILURE(false);
        }
        joystickStarted = true;
    }
    // Refreshes SDL's joystick state so that SDL_NumJoysticks counts devices plugged in since the
    // last poll.
    SDL_JoystickUpdate();
    const int count = SDL_NumJoysticks();
    for (int index = 0; index < count; ++index) {
        SDL_Joystick* joystick = SDL_JoystickOpen(index);
        if (joystick == nullptr) {
            LOG_TEXT("A game device could not be opened: %s", SDL_GetError());
            // A device that fails to open is skipped, so list indices can differ from SDL's device
            // indices.
            continue;
        }
        GameDevice device;
        // SDL's instance ID is what becomes the run's connection identity.
        device.deviceID = static_cast<uint32_t>(SDL_JoystickInstanceID(joystick));
        device.vendorID = SDL_JoystickGetVendor(joystick);
        device.productID = SDL_JoystickGetProduct(joystick);
        device.locationID = HashPath(SDL_JoystickPath(joystick));
        device.usagePage = GameDeviceElement::kGenericDesktopPage;
        device.usage = SDL_JoystickGetType(joystick) == SDL_JOYSTICK_TYPE_GAMECONTROLLER ? GameDevice::kGamePadUsage
                                                                                         : GameDevice::kJoystickUsage;
        CopyName(device.name, sizeof(device.name), SDL_JoystickName(joystick));
        AddElements(device, GameDeviceElement::Source::Axis, SDL_JoystickNumAxes(joystick));
        AddElements(device, GameDeviceElement::Source::Button, SDL_JoystickNumButtons(joystick));
        const int hats = SDL_JoystickNumHats(joystick);
        // A hat is added only when both halves fit, so no hat is ever left with only its
        // horizontal element.
        for (int hat = 0; hat < hats && device.elements.size() + 2 <= kMaxElements; ++hat) {
            const auto position = static_cast<uint32_t>(device.elements.size());
            device.elements.push_back(MakeElement(GameDeviceElement::Source::HatHorizontal,
                static_cast<uint32_t>(hat), position));
            device.elements.push_back(MakeElement(GameDeviceElement::Source::HatVertical,
                static_cast<uint32_t>(hat), position + 1));
        }
        // devices and handles are pushed together so that the same index names the same device in
        // both vectors.
        devices.push_back(std::move(device));
        handles.push_back(joystick);
    }
    built = true;
    LOG_RETURN(true);
}

void GameDeviceList::Release()
{
    // After SDL has been shut down its joysticks are closed already; closing them again would touch freed memory.
    if (SDL_WasInit(SDL_INIT_JOYSTICK) != 0) {
        for (void* handle : handles)
            SDL_JoystickClose(static_cast<SDL_Joystick*>(handle));
    }
    handles.clear();
    devices.clear();
    built = false;
}

GameDevice* GameDeviceList::GetDevice(uint32_t index)
{
    // Returns null for an index past the end; the pointer stays valid until the next Build or
    // Release.
    return index < devices.size() ? &devices[index] : nullptr;
}

const GameDevice* GameDeviceList::GetDevice(uint32_t index) const
{
    return index < devices.size() ? &devices[index] : nullptr;
}

GameDevice* GameDeviceList::FindDevice(uint32_t deviceID)
{
    for (GameDevice& device : devices) {
        if (device.deviceID == deviceID)
            return &device;
    }
    return nullptr;
}

uint32_t GameDeviceList::MaxElementCount() const
{
    // Gives 0 when the list is empty.
    size_t largest = 0;
    for (const GameDevice& device : devices)
        largest = std::max(largest, device.elements.size());
    return static_cast<uint32_t>(largest);
}

void GameDeviceList::Update()
{
    // This refresh must run before each round of ReadElementValue calls, because the SDL getters
    // return the state from the last update.
    if (built && !handles.empty())
        SDL_JoystickUpdate();
}

int32_t GameDeviceList::ReadElementValue(GameDevice& device, uint32_t element)
{
    size_t position = 0;
    // The device is found by its address, so it must be an entry of this list; a copy of one reads
    // 0.
    while (position < devices.size() && &devices[position] != &device)
        ++position;
    if (position == devices.size() || element >= device.elements.size())
        return 0;
    auto* joystick = static_cast<SDL_Joystick*>(handles[position]);
    GameDeviceElement& item = device.elements[element];
    const int index = static_cast<int>(item.sourceIndex);
    int32_t value = 0;
    switch (item.source) {
    case GameDeviceElement::Source::Axis:
        value = SDL_JoystickGetAxis(joystick, index);
        break;
    case GameDeviceElement::Source::Button:
        value = SDL_JoystickGetButton(joystick, index) != 0 ? 1 : 0;
        break;
    case GameDeviceElement::Source::HatHorizontal: {
        const uint8_t hat = SDL_JoystickGetHat(joystick, index);
        // When both bits are set, right wins over left; the vertical case below likewise lets up
        // win over down.
        value = (hat & SDL_HAT_RIGHT) != 0 ? 1 : ((hat & SDL_HAT_LEFT) != 0 ? -1 : 0);
        break;
    }
    case GameDeviceElement::Source::HatVertical: {
        const uint8_t hat = SDL_JoystickGetHat(joystick, index);
        value = (hat & SDL_HAT_UP) != 0 ? 1 : ((hat & SDL_HAT_DOWN) != 0 ? -1 : 0);
        break;
    }
    }
    // Every read widens the calibration extremes to include the value just read.
    item.calibrationMinimum = std::min(item.calibrationMinimum, value);
    item.calibrationMaximum = std::max(item.calibrationMaximum, value);
    return value;
}

int32_t GameDeviceList::CalibrateValue(int32_t value, const GameDeviceElement& element)
{
    const double readRange = static_cast<double>(element.calibrationMaximum) - element.calibrationMinimum;
    // A calibration range of zero width would divide by zero, so the raw value is returned
    // unchanged.
    if (readRange <= 0.0)
        return value;
    const double deviceRange = static_cast<double>(element.maximum) - element.minimum;
    // Maps the calibration range linearly onto the logical range; with calibration -100 to 100 on
    // an axis, 0 gives (0 + 100) × 65535 / 200 - 32768 = -0.5, which truncates to 0, and 100 gives
    // 32767.
    const double calibrated = (static_cast<double>(value) - element.calibrationMinimum) * deviceRange / readRange
        + element.minimum;
    // Clamping before the cast keeps a value read outside the calibration range from overflowing
    // the int32_t conversion.
    return static_cast<int32_t>(std::clamp(calibrated, -2147483648.0, 2147483647.0));
}
