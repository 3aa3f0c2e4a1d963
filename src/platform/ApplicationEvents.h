// The desktop's side of the program's event loop: polling and routing events, waiting, the command keys, the
// hide command and the question whether there is a display at all.
#pragma once

#include "platform/ApplicationEvent.h"

#include <cstdint>

struct SDL_Window;

// Static operations over SDL's event queue; main thread only. Every polled event first meets the command keys
// (Ctrl+Q for quit, Ctrl+H for hide while that shortcut is on), then the window handlers of MWindow; what they
// leave is handed to the application handler as an ApplicationEvent. There is no menu bar: the command keys
// stand in for it.
class ApplicationEvents {
public:
    static constexpr int32_t kHandled = 0;
    static constexpr int32_t kNotHandled = -9874;

    // Returns kHandled or kNotHandled. A 'hide' command it does not handle minimises the program's window, as the
    // platform's default handling did.
    using Handler = int32_t (*)(const ApplicationEvent& event, void* data);

    ApplicationEvents() = delete;

    // Polls and routes every pending event; the number polled.
    static int32_t PumpEvents(Handler handler, void* data);
    // Waits at most `milliseconds` for an event to arrive (none are taken); true when one is pending.
    static bool WaitForEvent(int32_t milliseconds);
    // Puts the desktop's quit request into the queue, as the window's close button does.
    static bool PushQuitRequest();
    // The keyboard shortcut of the hide command; on until a caller turns it off.
    static void SetHideShortcutEnabled(bool on) { hideShortcutEnabled = on; }
    [[nodiscard]] static bool IsHideShortcutEnabled() { return hideShortcutEnabled; }
    // Minimises the window with the keyboard focus, else the last one that had an event handler.
    static bool HideProgramWindow();
    // Translates the platform event copied into `event` and appends it to the input queue; false for an event
    // that is not keyboard or mouse input.
    static bool QueueInputEvent(const ApplicationEvent& event);
    // True when windows can be shown to a person: a video driver other than the offscreen and dummy ones, or, before
    // video starts, an X display named in the environment.
    [[nodiscard]] static bool HasDisplay();
    // True when a buffer swap of the current context waits for the display's refresh; false headless, under a
    // virtual X server (which refuses swap intervals) and when the interval is 0.
    [[nodiscard]] static bool SwapIsSynchronised();
    // The identity events give for `window`; 0 for none.
    [[nodiscard]] static uint32_t WindowID(SDL_Window* window);
    // Sleeps the calling thread.
    static void Sleep(uint32_t milliseconds);

private:
    static bool hideShortcutEnabled;
};
