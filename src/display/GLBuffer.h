// The program's one OpenGL context: made full screen or on a window, mapped onto the game area, detached and back.
#pragma once

#include "display/GameView.h"
#include "display/ScreenFade.h"
#include "foundation/Transformation.h"
#include "platform/GLDrawable.h"

#include <cstdint>

class MGLProperties;
struct SDL_Window;

// Owns the OpenGL context (and, for a full-screen context, its full-screen window). While `initialized` is set
// and `disabled` clear, the context is current and draws into its drawable; screens clear and swap only then.
// The game area (gameAreaWidth × gameAreaHeight units) is mapped onto the drawable's pixels by the settings'
// projection; mouse positions the input layer reports are converted to game units through the same mapping.
// The veil of the drawn screen fades is painted over each frame by SwapBuffers. One global instance, `glBuffer`;
// GLBuffer::glBuffer points at it. Main thread only.
class GLBuffer {
public:
    // The drawable's attributes the context was made with.
    struct PixelFormat {
        bool sixteenBit = false;
        bool fullScreen = false;
    };

    GLBuffer();
    GLBuffer(const GLBuffer&) = delete;
    GLBuffer& operator=(const GLBuffer&) = delete;

    // `device` is the graphics device of the display (index + 1). With useFullScreen the buffer makes its own
    // full-screen window there in the display mode given and `window` may be null; otherwise the context is made
    // on `window`. A failure leaves the buffer uninitialised so it can be tried again with other settings.
    [[nodiscard]] bool Initialize(uint32_t newDevice, SDL_Window* newWindow, uint32_t newGameAreaWidth,
        uint32_t newGameAreaHeight, uint32_t newDisplayWidth, uint32_t newDisplayHeight, uint32_t newDisplayRefreshRate,
        bool newUse16BitGraphics, bool newScaleGraphics, bool newUseSquarePixels, bool newUseFullScreen,
        bool newRunInWindow, bool newUseCurrentResolution);
    // Viewport, projection and scissor from the drawable's size and the settings; leaves the model-view matrix
    // current and reset.
    void SetViewingParameters();
    // Window pixels (from the top-left corner) to game units.
    void ConvertDisplayToGameCoordinates(int64_t x, int64_t y, int16_t* gameX, int16_t* gameY) const;
    bool EnableVBLSynch();
    bool DisableVBLSynch();
    bool DisableContext();
    bool EnableContext();
    bool SetNewWindow(SDL_Window* newWindow);
    bool GetWindowParameters();
    bool UpdateWindowParameters() { return GetWindowParameters(); }
    // The pending platform error, logged; 0 when there was none, else -1.
    int32_t ReportAGLError();
    bool SetBufferRectangle(int16_t left, int16_t top, int16_t width, int16_t height);
    bool DestroyContext();
    [[nodiscard]] bool IsExtensionSupported(const char* name) const;

    // Shows the frame: paints the fade veil over it (DrawFadeVeil), then swaps. Only while live.
    void SwapBuffers();
    // Paints the black veil of the drawn screen fade over the whole drawable at its opacity now; nothing when clear.
    // Leaves the OpenGL state as it found it.
    void DrawFadeVeil();
    // The drawn stand-in for a gamma fade: the veil moves to `opacity` (0 clear, 1 black) over `seconds`.
    void StartFade(double opacity, double seconds);
    [[nodiscard]] double FadeOpacity() const;
    // The window the context draws into now (the own full-screen window, or the one it was given).
    [[nodiscard]] SDL_Window* DrawableWindow() const { return drawable.Window(); }
    [[nodiscard]] const GameView& View() const { return view; }

    bool initialized = false;
    bool disabled = false;
    MGLProperties* properties = nullptr;
    uint32_t device = 0;
    SDL_Window* window = nullptr;
    GLDrawable drawable;
    PixelFormat pixelFormat;
    uint32_t gameAreaWidth = 0;
    uint32_t gameAreaHeight = 0;
    uint32_t displayWidth = 0;
    uint32_t displayHeight = 0;
    uint32_t displayRefreshRate = 0;
    int16_t windowX = 0;
    int16_t windowY = 0;
    int16_t windowWidth = 0;
    int16_t windowHeight = 0;
    uint32_t windowRefreshRate = 0;
    bool bufferRectangleInUse = false;
    // Left, bottom (from the window's bottom edge), width, height, in window pixels.
    int16_t bufferRectangle[4] = {};
    bool use16BitGraphics = false;
    bool scaleGraphics = false;
    bool useSquarePixels = false;
    bool useFullScreen = false;
    bool runInWindow = false;
    bool useCurrentResolution = false;
    bool multitextureSupported = false;
    int32_t multitextureUnits = 0;
    bool memoryFiguresTaken = false;
    // Megabytes.
    double videoMemory = 0.0;
    double textureMemory = 0.0;
    double viewLeft = 0.0;
    double viewBottom = 0.0;
    double viewRight = 0.0;
    double viewTop = 0.0;
    // Left, bottom, right, top of the game area in window pixels.
    int16_t gameRectangle[4] = {};
    double displayOverGameX = 1.0;
    double displayOverGameY = 1.0;
    double gameOverDisplayX = 1.0;
    double gameOverDisplayY = 1.0;
    Transformation transformation;

    static GLBuffer* glBuffer;

private:
    // True while initialised and not disabled; otherwise logs which.
    [[nodiscard]] bool IsActive() const;
    void WriteRendererReport();
    void WriteContextReport();
    // The input layer's converter: window points of a mouse event to game units of the live buffer.
    static void ConvertMousePosition(int32_t windowX, int32_t windowY, int32_t* x, int32_t* y);

    GameView view;
    ScreenFade fade;
};

extern GLBuffer glBuffer;
