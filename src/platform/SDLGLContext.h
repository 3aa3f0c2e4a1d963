// The OpenGL context of an SDL window: the attributes the game asks for, creation, current, swap.
#pragma once

#include <SDL.h>

// Owns one SDL OpenGL context. Asks for a 2.1 compatibility context, double-buffered with a 24-bit depth
// buffer and 8-bit colour channels, and never for an accelerated visual, so software renderers are accepted.
class SDLGLContext {
public:
    SDLGLContext() = default;
    ~SDLGLContext() { Destroy(); }
    SDLGLContext(const SDLGLContext&) = delete;
    SDLGLContext& operator=(const SDLGLContext&) = delete;

    // Must run before the window is created: on X11 the window's visual is chosen from these attributes.
    static void SetAttributes();

    // A new context on `window` (made with SDL_WINDOW_OPENGL), made current; the caller owns it. Null, with SDL's
    // error in the trace log, when the window or the context cannot be had.
    [[nodiscard]] static SDL_GLContext CreateContext(SDL_Window* window);

    // Creates the context on `window` as CreateContext does; false when it cannot be had.
    [[nodiscard]] bool Create(SDL_Window* window);
    void Destroy();
    [[nodiscard]] bool MakeCurrent() const;
    // Shows the frame drawn: SwapWindow on the context's window.
    void SwapBuffers() const;
    // Every swap of the game goes through here: the frame is finished before the swap where the driver's swap
    // would leave it queued (SwapLeavesFrameUnfinished), so a frame swapped is a frame drawn on every path.
    static void SwapWindow(SDL_Window* window);
    // Whether the swap of that SDL video driver leaves the frame unfinished: the offscreen driver's does; a window
    // system's swap waits for the frame it shows (and finishing first would only stall a real GPU's pipeline).
    [[nodiscard]] static bool SwapLeavesFrameUnfinished(const char* videoDriver);
    [[nodiscard]] SDL_GLContext Context() const { return context; }
    [[nodiscard]] SDL_Window* Window() const { return window; }

private:
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
};
