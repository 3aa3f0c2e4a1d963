// The game window on SDL: a centred window or an adopted one, shown, hidden, disposed, and its input handler.
#pragma once

#include "foundation/HookSlot.h"
#include "foundation/Rect.h"

#include <SDL.h>

#include <cstdint>
#include <span>

// Holds one SDL window (created or adopted). Copies share the same SDL window and destroying a copy does
// nothing; the window is destroyed only by DisposeWindow. While the window's event handler is installed, every
// keyboard and mouse event that reaches the window goes through the event translator into the event queue,
// with the "user did something" hook called first.
class MWindow {
public:
    static constexpr int32_t kNoErr = 0;
    static constexpr int32_t kEventNotHandledErr = -9874;
    static constexpr int32_t kParamErr = -50;

    // Called for every window, keyboard and mouse event a window handles; the settings object's hook.
    using EventReceivedHook = void (*)();
    // Receives every pumped event that no window handler consumed.
    using OtherEventProc = void (*)(const SDL_Event& event, void* data);

    MWindow() = default;

    bool Initialize();
    // Creates a hidden OpenGL-capable window whose content is width x height pixels centred in `area` (global
    // pixels) and installs the event handler. SDL's video subsystem is started when it is not yet running.
    bool CreateWindow(const char* title, int32_t width, int32_t height, const Rect* area);
    // Adopts an existing window (the OpenGL context's) and installs the event handler.
    bool InitializeWindow(SDL_Window* window);
    bool ShowWindow();
    bool HideWindow();
    bool DisposeWindow();
    bool SetWindowEventHandler();
    bool RemoveWindowEventHandler();
    bool DisableWindow();

    // The handler for one event of `window`: kNoErr for keyboard events (consumed), kEventNotHandledErr for
    // everything else, so that standard handling goes on.
    static int32_t WindowEventHandler(const SDL_Event& event, SDL_Window* window);
    // Hands one SDL event to the handler of the window it belongs to. Keyboard and mouse events that name no
    // existing window go to the window with the keyboard (or mouse) focus, else to the window whose handler was
    // installed last. Keyboard events no handler takes still update the key state. The handler's result, or
    // kEventNotHandledErr.
    static int32_t DispatchEvent(const SDL_Event& event);
    // Polls every pending SDL event, dispatches it, and passes each one not consumed to `other` (may be null).
    // Returns the number of events polled.
    static int32_t PumpEvents(OtherEventProc other, void* data);
    static void SetEventReceivedHook(EventReceivedHook hook) { eventReceived = hook; }
    // The list the connection check walks.
    [[nodiscard]] static std::span<const HookSlot> HookList();
    // True while `window` has this program's event handler installed.
    static bool HasEventHandler(SDL_Window* window);

    [[nodiscard]] bool IsInitialized() const { return initialised; }
    [[nodiscard]] bool IsCreated() const { return created; }
    [[nodiscard]] bool IsVisible() const { return visible; }
    [[nodiscard]] Rect ContentBounds() const { return contentBounds; }
    [[nodiscard]] SDL_Window* GetWindow() const { return window; }

private:
    // True once initialised and created; otherwise logs which step is missing.
    [[nodiscard]] bool HasWindow() const;

    bool initialised = false;
    bool created = false;
    bool visible = false;
    Rect contentBounds {};
    SDL_Window* window = nullptr;

    static EventReceivedHook eventReceived;
    static uint32_t lastHandlerWindowID;
};

extern MWindow gameWindow;
