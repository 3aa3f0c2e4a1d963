// Dear ImGui on an SDL window with an OpenGL context: the frame, the input it takes, and the dialog surface.
#pragma once

#include <SDL.h>

#include <cstdint>

struct ImGuiContext;

// Owns one ImGui context with its SDL2 and OpenGL2 back ends (they keep global state, so one host at a time).
// The pointer is tracked from the events the host is given, not read from SDL's mouse state, so pushed events
// work and an unfocused window still gets clicks.
class ImGuiDialogHost {
public:
    ImGuiDialogHost() = default;
    ~ImGuiDialogHost() { Shutdown(); }
    ImGuiDialogHost(const ImGuiDialogHost&) = delete;
    ImGuiDialogHost& operator=(const ImGuiDialogHost&) = delete;

    // Needs the window's context to be current. False when another host is running or a back end refuses.
    [[nodiscard]] bool Initialize(SDL_Window* window, SDL_GLContext context);
    void Shutdown();
    [[nodiscard]] bool IsInitialized() const { return imguiContext != nullptr; }

    // Gives one event to ImGui; true when ImGui wants it for itself (a text field has the keyboard, or the
    // pointer is over a dialog).
    bool ProcessEvent(const SDL_Event& event);
    // One frame: BeginFrame, then BeginDialog ... draw controls ... EndDialog, then EndFrame, which renders
    // into the current OpenGL context.
    void BeginFrame();
    // A borderless dialog surface covering the window; control bounds are pixels from its top-left corner.
    void BeginDialog(const char* name);
    void EndDialog();
    void EndFrame();

private:
    SDL_Window* window = nullptr;
    ImGuiContext* imguiContext = nullptr;
    bool backendsReady = false;
    bool havePointer = false;
    float pointerX = 0.0f;
    float pointerY = 0.0f;
    // Buttons 0 left, 1 right, 2 middle: held now, and pressed since the last frame (a press and release within
    // one frame still counts as a click).
    bool held[3] = {};
    bool pressed[3] = {};

    static ImGuiDialogHost* runningHost;
};
