// One input element of a game device: a joystick axis, a button, or one direction pair of a hat.
#pragma once

#include <cstdint>

// Plain data filled by GameDeviceList::Build. The ranges follow the old device library's element model: a
// logical range (minimum, maximum), a physical range (scaled minimum, maximum), the calibration pair (the
// extremes seen since the element was last reset, widened by every read) and the user pair, which the control
// layer sets and only it reads. A hat is two elements, horizontal (-1 left, +1 right) and vertical (-1 down,
// +1 up), so that every direction reads as an axis that a control set can take like any other.
struct GameDeviceElement {
    enum class Source : uint8_t { Axis, Button, HatHorizontal, HatVertical };

    static constexpr uint32_t kNameSize = 64;
    // Usage pages and usages of the device-description vocabulary, synthesised from the element's source.
    static constexpr uint32_t kGenericDesktopPage = 0x01;
    static constexpr uint32_t kButtonPage = 0x09;
    static constexpr uint32_t kFirstAxisUsage = 0x30; // X; then Y, Z, Rx, Ry, Rz, slider, dial, wheel
    static constexpr uint32_t kLastAxisUsage = 0x38;
    static constexpr uint32_t kSliderUsage = 0x36;
    static constexpr uint32_t kHatUsage = 0x39;

    Source source = Source::Axis;
    // The SDL axis, button or hat number.
    uint32_t sourceIndex = 0;
    uint32_t usagePage = 0;
    uint32_t usage = 0;
    // 1 + the element's position in its device: the same for every device of one model, run after run.
    uint32_t cookie = 0;
    int32_t minimum = 0;
    int32_t maximum = 0;
    int32_t scaledMinimum = 0;
    int32_t scaledMaximum = 0;
    int32_t calibrationMinimum = 0;
    int32_t calibrationMaximum = 0;
    int32_t userMinimum = 0;
    int32_t userMaximum = 0;
    char name[kNameSize] = {};
};
