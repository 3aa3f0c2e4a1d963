// The game's OpenGL context on SDL: pixel format, full-screen windows, attaching to a window, swap and renderer facts.
#pragma once

#include <SDL.h>

#include <cstdint>

// Owns one OpenGL context and, for a full-screen context, the full-screen window it draws into; a window handed
// to Attach stays its owner's. The context survives being detached, so it can come back on the same or another
// window made with the same pixel format. Main thread only.
class GLDrawable {
public:
    // What is known of the renderer behind the context. Memory figures are bytes.
    struct RendererFacts {
        uint32_t rendererID = 0;
        bool accelerated = false;
        uint64_t videoMemory = 0;
        uint64_t textureMemory = 0;
        bool doubleBuffer = false;
        bool stereo = false;
        // Rendering into framebuffer objects (GL_ARB_framebuffer_object or GL_EXT_framebuffer_object).
        bool offscreen = false;
        int32_t depthBits = 0;
        int32_t stencilBits = 0;
        int32_t colorBits = 0;
        int32_t redBits = 0;
        int32_t greenBits = 0;
        int32_t blueBits = 0;
        int32_t alphaBits = 0;
        int32_t accumRedBits = 0;
        int32_t accumGreenBits = 0;
        int32_t accumBlueBits = 0;
        int32_t accumAlphaBits = 0;
        int32_t auxBuffers = 0;
        // The lowest and highest overlay level among the display's frame-buffer configurations (0 is the main
        // plane), from GLX or EGL; not known on any other platform.
        bool levelsKnown = false;
        int32_t minimumLevel = 0;
        int32_t maximumLevel = 0;
    };

    GLDrawable() = default;
    ~GLDrawable() { Destroy(); }
    GLDrawable(const GLDrawable&) = delete;
    GLDrawable& operator=(const GLDrawable&) = delete;

    // The attributes the next window and context are made with: double-buffered, a 2.1 compatibility context,
    // 8-bit channels and a 24-bit depth buffer, or 5/6/5 channels and a 16-bit depth buffer (minimums: a deeper
    // format is accepted). Never asks for an accelerated renderer.
    static void SetPixelFormat(bool sixteenBit);

    // A full-screen window on the display (index from 0) switched to the mode nearest width × height at the
    // refresh rate (0 for any); where the mode cannot change, the window covers the display at its own mode.
    // The context is made on it and the window is owned. False, with SDL's error logged, when either fails.
    [[nodiscard]] bool CreateFullScreen(int32_t displayIndex, int32_t width, int32_t height, int32_t refreshRate);
    // Makes the context on `window` (made with SDL_WINDOW_OPENGL) and makes it current.
    [[nodiscard]] bool CreateOnWindow(SDL_Window* window);
    // Makes the context current on another (or the same) window; false when it cannot draw there.
    [[nodiscard]] bool Attach(SDL_Window* window);
    // Leaves the context without a drawable; an owned full-screen window leaves full screen and is minimised, so
    // the display is released and the window stays in the task bar.
    void Detach();
    // Shows the owned full-screen window again, full screen; false when it cannot return to full screen.
    [[nodiscard]] bool RestoreFullScreen();
    void Destroy();

    void Swap() const;
    // 1 synchronises swaps with the vertical blank, 0 does not; the platform's answer, 0 for accepted.
    int32_t SetSwapInterval(int32_t interval) const;
    // Pixels of the drawable, and the window's position on the desktop.
    void GetDrawableSize(int32_t* width, int32_t* height) const;
    void GetWindowPosition(int32_t* x, int32_t* y) const;
    // Any window's position on the desktop and the size of its drawable in pixels.
    static void WindowGeometry(SDL_Window* window, int32_t* x, int32_t* y, int32_t* width, int32_t* height);
    // Window points over drawable pixels (1 except on high-density displays).
    [[nodiscard]] double PointsToPixels() const;

    [[nodiscard]] bool HasContext() const { return context != nullptr; }
    [[nodiscard]] bool IsCurrent() const;
    [[nodiscard]] SDL_Window* Window() const { return window; }
    [[nodiscard]] bool OwnsFullScreenWindow() const { return ownedWindow; }

    // Facts of the renderer of the current context: acceleration from GLX_MESA_query_renderer when the context
    // is a GLX one, else from the renderer's name (Mesa's software renderers are not accelerated); memory from
    // GLX_MESA_query_renderer or GL_NVX_gpu_memory_info, else $KESTROVA_VIDEO_MEMORY_MB (default 256); buffer
    // sizes and modes from SDL's attributes and GL; overlay levels from the GLX or EGL configurations. False
    // without a current context.
    [[nodiscard]] static bool QueryCurrentRenderer(RendererFacts* facts);
    // The same from a short-lived hidden window and context, made once per run and remembered.
    [[nodiscard]] static bool QueryRenderer(RendererFacts* facts);
    // The pending platform error text, then cleared; empty when there is none.
    [[nodiscard]] static const char* TakeError();

private:
    SDL_GLContext context = nullptr;
    SDL_Window* window = nullptr;
    bool ownedWindow = false;
};
