// Test helper: a display kit over made-up hardware, so the display code can be tried on any displays and modes.
#pragma once

#include "platform/DisplayKit.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace displaytest {

struct FakeDisplay {
    Rect bounds {};
    DisplayKit::Resolution current {};
    // In the kit's order.
    std::vector<DisplayKit::Resolution> modes;
    bool screenRefFails = false;
    bool currentSettingFails = false;
    bool hasDevice = true;
    bool hasRenderer = true;
    DisplayKit::Renderer renderer {};
};

// What the fake kit answers and what it was asked.
struct FakeHardware {
    std::vector<FakeDisplay> displays;
    uint32_t modifiers = 0;
    bool canShowDialogs = false;
    int32_t gammaResult = DisplayKit::kNoError;
    int32_t setResolutionResult = DisplayKit::kNoError;
    int32_t acquireResult = DisplayKit::kNoError;
    // The scripted user of the selection dialog; without one the dialog cannot be shown.
    std::function<bool(const char*, ControlWindow*, const ScreenMap*, const SelectionDialog::Callbacks*)> dialog;

    std::vector<uint32_t> resolutionChanges;
    int32_t acquired = 0;
    int32_t released = 0;
    int32_t dialogsRun = 0;
    int32_t windowLevel = 0;
};

// While alive, its table answers from `hardware`.
class FakeDisplayKit {
public:
    explicit FakeDisplayKit(FakeHardware& hardware);
    ~FakeDisplayKit();
    FakeDisplayKit(const FakeDisplayKit&) = delete;
    FakeDisplayKit& operator=(const FakeDisplayKit&) = delete;
    [[nodiscard]] const DisplayKit* Kit() const { return &kit; }

private:
    DisplayKit kit;
};

// A mode of the given size and rate (Hz), offering the depths in `depthMask`.
DisplayKit::Resolution Mode(uint32_t width, uint32_t height, uint32_t rate = 60, uint32_t depthMask = 48, bool safe = true,
    bool stretched = false);
// A display at (left, top) whose current setting is its first mode.
FakeDisplay Display(int16_t left, int16_t top, std::vector<DisplayKit::Resolution> modes, bool accelerated = true);

} // namespace displaytest
