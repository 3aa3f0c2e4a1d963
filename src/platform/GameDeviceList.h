// The game devices attached to the computer, their elements and their present values, over SDL's joysticks.
#pragma once

#include "platform/GameDevice.h"

#include <cstdint>
#include <vector>

// Owns the open joysticks of the last Build. Devices are numbered from 0 in SDL's order, their elements from 0:
// the axes, then the buttons, then two elements per hat. Values are polled: Update takes the devices' newest
// state (the main loop's event pump does the same), the reads return it. Everything the rest of the game needs
// is in GameDevice and GameDeviceElement; no SDL type crosses this interface. One object for the run, the
// global `gameDevices`; main thread only.
class GameDeviceList {
public:
    // Elements beyond this many per device are left out.
    static constexpr uint32_t kMaxElements = 512;

    GameDeviceList();
    ~GameDeviceList();
    GameDeviceList(const GameDeviceList&) = delete;
    GameDeviceList& operator=(const GameDeviceList&) = delete;

    // Releases the old list, starts SDL's joystick support when needed (it then stays up until this object
    // dies, so device identities survive a rebuild) and opens every attached device. False only when the
    // joystick support cannot start; a computer without devices gives an empty list and true.
    [[nodiscard]] bool Build();
    // Closes every device and forgets the list.
    void Release();
    [[nodiscard]] bool IsBuilt() const { return built; }

    [[nodiscard]] uint32_t CountDevices() const { return static_cast<uint32_t>(devices.size()); }
    // The device at a list position, or null.
    [[nodiscard]] GameDevice* GetDevice(uint32_t index);
    [[nodiscard]] const GameDevice* GetDevice(uint32_t index) const;
    // The device with that run identity, or null when it is not in the list.
    [[nodiscard]] GameDevice* FindDevice(uint32_t deviceID);
    // The largest number of elements any device has.
    [[nodiscard]] uint32_t MaxElementCount() const;

    // Takes the newest state of every open device.
    void Update();
    // The element's present value in its logical range; widens the element's calibration pair to include it.
    // 0 for a device or element that does not exist or a device that was unplugged.
    int32_t ReadElementValue(GameDevice& device, uint32_t element);
    // The value mapped from the calibration pair onto the logical range; the value itself when the pair is
    // empty.
    [[nodiscard]] static int32_t CalibrateValue(int32_t value, const GameDeviceElement& element);

    static GameDeviceList* gameDeviceList;

private:
    bool built = false;
    bool joystickStarted = false;
    std::vector<GameDevice> devices;
    // The open SDL joystick of each device, in the same order.
    std::vector<void*> handles;
};

extern GameDeviceList gameDevices;
