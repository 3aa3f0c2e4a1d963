// A game device made in software (SDL's virtual joystick), for tests and demonstrations of the device controls.
#pragma once

#include <cstdint>

// While attached it appears to GameDeviceList like a plugged-in device with the given axes, buttons, hats and
// identity; values set here reach the list at its next Update. Detached on destruction. Main thread only.
class VirtualGameDevice {
public:
    // Hat directions, combinable (up and right is a diagonal).
    static constexpr uint8_t kHatCentred = 0;
    static constexpr uint8_t kHatUp = 1;
    static constexpr uint8_t kHatRight = 2;
    static constexpr uint8_t kHatDown = 4;
    static constexpr uint8_t kHatLeft = 8;

    VirtualGameDevice() = default;
    ~VirtualGameDevice();
    VirtualGameDevice(const VirtualGameDevice&) = delete;
    VirtualGameDevice& operator=(const VirtualGameDevice&) = delete;

    // Starts SDL's joystick support when needed (held until Detach) and attaches the device. A vendor and
    // product of 0 leave the device without a make; a game pad reports the game-pad usage.
    [[nodiscard]] bool Attach(int32_t axes, int32_t buttons, int32_t hats, uint16_t vendorID = 0,
                              uint16_t productID = 0, bool gamePad = false);
    void Detach();
    [[nodiscard]] bool IsAttached() const { return deviceIndex >= 0; }

    bool SetAxis(int32_t axis, int16_t value);
    bool SetButton(int32_t button, bool pressed);
    bool SetHat(int32_t hat, uint8_t directions);

private:
    int32_t deviceIndex = -1;
    // The joystick opened to feed values: SDL keeps a virtual device's values only on an open joystick.
    void* joystick = nullptr;
};
