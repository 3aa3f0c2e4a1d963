// The display-selection dialog window: its controls and screen map drawn with Dear ImGui in a modal loop.
#pragma once

#include <cstdint>

class ControlWindow;
class ScreenMap;

// Runs one modal dialog window over a set of controls and a screen map that its owner keeps up to date. The
// window is sized to hold every control, centred on the main display, and drawn only while the dialog runs;
// the owner reacts through the callbacks and ends the dialog by answering false.
class SelectionDialog {
public:
    struct Callbacks {
        void* data = nullptr;
        // The user pressed or changed the control; false ends the dialog after this frame.
        bool (*controlChanged)(void* data, uint32_t controlID) = nullptr;
        // The primary button went down at (x, y), pixels from the dialog's top-left corner; false ends it.
        bool (*mouseDown)(void* data, int16_t x, int16_t y) = nullptr;
        // The window's close button or the program's quit request: the dialog ends after this call.
        void (*closeRequested)(void* data) = nullptr;
    };

    // False when no window can be shown here (offscreen or dummy video, no display).
    [[nodiscard]] static bool CanShowDialogs();
    // Shows the window and runs until a callback ends the dialog. False when the window, its OpenGL context or
    // the dialog toolkit cannot be had (nothing was shown then).
    // Runs wherever a window can be made (offscreen too, which is how tests drive it with pushed events).
    [[nodiscard]] static bool Run(const char* title, ControlWindow* controls, const ScreenMap* map, const Callbacks* callbacks);
};
