// One application-level event of the desktop as the program shell sees it, free of any SDL type.
#pragma once

#include <cstdint>

#include "foundation/MPlatformEvent.h"

// A plain record filled by ApplicationEvents::PumpEvents. Keyboard and mouse events carry a copy of the platform's
// own event, which ApplicationEvents::QueueInputEvent can still put into the input queue (full-screen drawing has
// no window handler that would do it).
struct ApplicationEvent {
    enum class Kind : uint32_t {
        kNone = 0,
        // The program's window gained or lost the keyboard focus: the old application activation.
        kActivated,
        kDeactivated,
        // A menu command by its key equivalent: `command` is 'quit' (Ctrl+Q) or 'hide' (Ctrl+H).
        kCommand,
        // Keyboard or mouse input that no window handler consumed.
        kKeyboard,
        kMouse,
        // The desktop asks the program to quit (the window's close button, a session end).
        kQuitApplication,
        // Files were dropped on the program; `documentCount` of them.
        kOpenDocuments,
    };

    static constexpr uint32_t kCommandQuit = PlatformEventCode("quit");
    static constexpr uint32_t kCommandHide = PlatformEventCode("hide");
    static constexpr uint32_t kCommandPreferences = PlatformEventCode("pref");
    static constexpr uint32_t kCommandAbout = PlatformEventCode("abou");

    Kind kind = Kind::kNone;
    uint32_t command = 0;
    uint32_t documentCount = 0;
    // The window the event belongs to (ApplicationEvents::WindowID); 0 for none.
    uint32_t windowID = 0;
    // Keyboard and mouse: the pointer in window pixels when the event was taken.
    int32_t mouseX = 0;
    int32_t mouseY = 0;
    // The platform event itself, opaque here.
    alignas(8) uint8_t platformEvent[64] = {};
};
