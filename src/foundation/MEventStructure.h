// One input event as the game reads it from the event queue.
#pragma once

#include <cstdint>

// A plain record; the all-zero record (type 0) stands for "no event". Mouse fields are 0 in keyboard events and
// keyboard fields are 0 in mouse events.
struct MEventStructure {
    enum Type : uint32_t {
        kNone = 0,
        kMouseDown = 1,
        kMouseUp = 2,
        kMouseDrag = 3,
        kMouseMove = 4,
        kMouseWheel = 5,
        kKeyDown = 6,
        kKeyUp = 7,
        kKeyRepeat = 8,
        kModifiersChanged = 9,
    };

    uint32_t type = kNone;
    // 1 primary, 2 secondary, 3 tertiary, 0 any other button; only in mouse down, up and drag events.
    uint32_t mouseButton = 0;
    // Position in game coordinates as the window's coordinate converter gives it (window pixels by default).
    int32_t mouseX = 0;
    int32_t mouseY = 0;
    int32_t wheelDelta = 0;
    // 1 horizontal, 2 vertical, 0 any other axis.
    uint32_t wheelAxis = 0;
    // The converted key character (see MEventQueue::ConvertKeyCharacters).
    uint32_t keyCharacter = 0;
    // The old virtual key code (0-127); in a modifiers-changed event the lowest code held down, 0 when none.
    uint32_t keyCode = 0;
    // One modifier bit (2 command, 4 shift, 8 caps lock, 16 option, 32 control, 64 right shift, 128 right option,
    // 256 right control); 0 in key-up events.
    uint32_t modifier = 0;
    // The frame clock's game time when the event was queued, in seconds.
    double time = 0.0;

    friend bool operator==(const MEventStructure&, const MEventStructure&) = default;
};
