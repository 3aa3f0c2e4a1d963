// One game device (joystick, game pad, wheel) with its identity and its elements.
#pragma once

#include "platform/GameDeviceElement.h"

#include <cstdint>
#include <vector>

// Plain data filled by GameDeviceList::Build; the list owns the open device behind it. deviceID is the run's
// identity of the connection: it stays the same while the device stays plugged in, across rebuilds of the list,
// and is never given to another device in the same run, so a control set can keep it as its link. Vendor,
// product and location identify the device across runs (location: a hash of the device node's path, 0 when
// the system gives none).
struct GameDevice {
    static constexpr uint32_t kNameSize = 256;
    static constexpr uint32_t kJoystickUsage = 0x04;
    static constexpr uint32_t kGamePadUsage = 0x05;

    uint32_t deviceID = 0;
    uint32_t vendorID = 0;
    uint32_t productID = 0;
    uint32_t locationID = 0;
    uint32_t usagePage = 0;
    uint32_t usage = 0;
    char name[kNameSize] = {};
    std::vector<GameDeviceElement> elements;
};
