// The program's one OpenGL context: made full screen or on a window, mapped onto the game area, detached and back.
#include "display/GLBuffer.h"

#include "display/OpenGLUtilities.h"
#include "foundation/Logger.h"
#include "foundation/VideoTimer.h"
#include "platform/MGLProperties.h"
#include "platform/SDLEventTranslator.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Dividing by 1,048,576 turns 268,435,456 bytes into 256.0 MB.
constexpr double kBytesToMegabytes = 1.0 / 1024.0 / 1024.0;

// Every report line ends here, in the shared logger's log file.
void WriteRaw(const char* text)
{
    Logger::logger->WriteToLogFile(text);
}

template <typename... Arguments>
void WriteFormatted(const char* format, Arguments... arguments)
{
    // snprintf cuts text longer than Logger::kTextSize minus one character, so a long line is
    // shortened rather than overflowing the buffer.
    char text[Logger::kTextSize];
    snprintf(text, sizeof(text), format, arguments...);
    WriteRaw(text);
}

void WriteRule(int32_t length)
{
    // The rule is length dashes plus a newline, so WriteRule(128) writes 129 characters.
    std::string rule(static_cast<size_t>(length), '-');
    rule += '\n';
    WriteRaw(rule.c_str());
}

void WriteFlag(const char* head, bool value)
{
    std::string line = head;
    line += value ? "YES\n" : "NO\n";
    WriteRaw(line.c_str());
}

// The depth-mode bit of a depth buffer size, as the old renderer description numbered them.
uint32_t DepthModeBit(int32_t bits)
{
    // The index into this table is the bit number: 24 bits sits at index 11, so the result is
    // 0x800. A size that is not listed, such as 7, gives 0.
    static constexpr int32_t kSizes[] = { 0, 1, 2, 3, 4, 5, 6, 8, 10, 12, 16, 24, 32, 48, 64, 96, 128 };
    for (uint32_t bit = 0; bit < std::size(kSizes); ++bit) {
        if (kSizes[bit] == bits)
            return 1u << bit;
    }
    return 0;
}

// One line per set bit of a depth or stencil mode mask, the largest size first.
void WriteSizeModes(const char* head, const char* kind, int32_t bits)
{
    static constexpr int32_t kSizes[] = { 0, 1, 2, 3, 4, 5, 6, 8, 10, 12, 16, 24, 32, 48, 64, 96, 128 };
    // DepthModeBit sets at most one bit, so at most one capability line follows the mask; for 24
    // bits that line is "Has 24 bit depth capability." Stencil sizes use the same table.
    const uint32_t modes = DepthModeBit(bits);
    WriteFormatted(head, modes);
    for (int32_t bit = static_cast<int32_t>(std::size(kSizes)) - 1; bit >= 0; --bit) {
        if ((modes & (1u << bit)) != 0)
            WriteFormatted("                                  Has %d bit %s capability.\n", kSizes[bit], kind);
    }
}

// The colour-mode bit of a buffer's channel sizes (red, green, blue, alpha); 0 for sizes no mode describes,
// among them a buffer that is not there.
uint32_t ColorModeBit(int32_t red, int32_t green, int32_t blue, int32_t alpha)
{
    struct Mode {
        int32_t red, green, blue, alpha;
        uint32_t bit;
    };
    // Each entry holds red, green, blue, alpha and a bit number. 8,8,8,8 matches bit 15 and
    // returns 0x8000. Only exact matches count, so 8,8,8 with 1 alpha bit gives 0.
    static constexpr Mode kModes[] = {
        {3, 3, 2, 0, 4}, {3, 3, 2, 8, 5}, {4, 4, 4, 0, 6}, {4, 4, 4, 4, 7}, {4, 4, 4, 8, 8},
        {5, 5, 5, 0, 9}, {5, 5, 5, 1, 10}, {5, 5, 5, 8, 11}, {5, 6, 5, 0, 12}, {5, 6, 5, 8, 13},
        {8, 8, 8, 0, 14}, {8, 8, 8, 8, 15}, {10, 10, 10, 0, 17}, {10, 10, 10, 2, 18}, {10, 10, 10, 8, 19},
        {12, 12, 12, 0, 20}, {12, 12, 12, 12, 21}, {16, 16, 16, 0, 22}, {16, 16, 16, 16, 23},
    };
    for (const Mode& mode : kModes) {
        if (mode.red == red && mode.green == green && mode.blue == blue && mode.alpha == alpha)
            return 1u << mode.bit;
    }
    return 0;
}

// The mask line, then the text of each set bit in the order of the mode table.
void WriteColorModes(const char* head, uint32_t modes)
{
    static constexpr struct {
        uint32_t bit;
        const char* text;
    } kLines[] = {
        {0, "AGL_RGB8_BIT ........... 8 rgb bit/pixel,     RGB=7:0, inverse colormap"},
        {1, "AGL_RGB8_A8_BIT ........ 8-8 argb bit/pixel,  A=7:0, RGB=7:0, inverse colormap"},
        {2, "AGL_BGR233_BIT ......... 8 rgb bit/pixel,     B=7:6, G=5:3, R=2:0"},
        {3, "AGL_BGR233_A8_BIT ...... 8-8 argb bit/pixel,  A=7:0, B=7:6, G=5:3, R=2:0"},
        {4, "AGL_RGB332_BIT ......... 8 rgb bit/pixel,     R=7:5, G=4:2, B=1:0"},
        {5, "AGL_RGB332_A8_BIT ...... 8-8 argb bit/pixel,  A=7:0, R=7:5, G=4:2, B=1:0"},
        {6, "AGL_RGB444_BIT ......... 16 rgb bit/pixel,    R=11:8, G=7:4, B=3:0"},
        {7, "AGL_ARGB4444_BIT ....... 16 argb bit/pixel,   A=15:12, R=11:8, G=7:4, B=3:0"},
        {8, "AGL_RGB444_A8_BIT ...... 8-16 argb bit/pixel, A=7:0, R=11:8, G=7:4, B=3:0"},
        {9, "AGL_RGB555_BIT ......... 16 rgb bit/pixel,    R=14:10, G=9:5, B=4:0"},
        {10, "AGL_ARGB1555_BIT ....... 16 argb bit/pixel,   A=15, R=14:10, G=9:5, B=4:0"},
        {11, "AGL_RGB555_A8_BIT ...... 8-16 argb bit/pixel, A=7:0, R=14:10, G=9:5, B=4:0"},
        {12, "AGL_RGB565_BIT ......... 16 rgb bit/pixel,    R=15:11, G=10:5, B=4:0"},
        {13, "AGL_RGB565_A8_BIT ...... 8-16 argb bit/pixel, A=7:0, R=15:11, G=10:5, B=4:0"},
        {14, "AGL_RGB888_BIT ......... 32 rgb bit/pixel,    R=23:16, G=15:8, B=7:0"},
        {15, "AGL_ARGB8888_BIT ....... 32 argb bit/pixel,   A=31:24, R=23:16, G=15:8, B=7:0"},
        {16, "AGL_RGB888_A8_BIT ...... 8-32 argb bit/pixel, A=7:0, R=23:16, G=15:8, B=7:0"},
        {17, "AGL_RGB101010_BIT ...... 32 rgb bit/pixel,    R=29:20, G=19:10, B=9:0"},
        {18, "AGL_ARGB2101010_BIT .... 32 argb bit/pixel,   A=31:30  R=29:20, G=19:10, B=9:0"},
        {19, "AGL_RGB101010_A8_BIT ... 8-32 argb bit/pixel, A=7:0  R=29:20, G=19:10, B=9:0"},
        {20, "AGL_RGB121212_BIT ...... 48 rgb bit/pixel,    R=35:24, G=23:12, B=11:0"},
        {21, "AGL_ARGB12121212_BIT ... 48 argb bit/pixel,   A=47:36, R=35:24, G=23:12, B=11:0"},
        {22, "AGL_RGB161616_BIT ...... 64 rgb bit/pixel,    R=47:32, G=31:16, B=15:0"},
        {23, "AGL_ARGB16161616_BIT ... 64 argb bit/pixel,   A=63:48, R=47:32, G=31:16, B=15:0"},
        {29, "AGL_INDEX8_BIT ......... 8 bit color look up table"},
        {30, "AGL_INDEX16_BIT ........ 16 bit color look up table"},
    };
    WriteFormatted(head, modes);
    // Entries are tested in table order, and a mask bit with no entry prints nothing.
    for (const auto& line : kLines) {
        if ((modes & (1u << line.bit)) != 0)
            WriteFormatted("                                  %s\n", line.text);
    }
}

// True only when word appears in text as a whole token between spaces or at either end. A null
// text, an empty word or a word containing a space is never found.
bool ContainsWord(const char* text, const char* word)
{
    if (text == nullptr || word == nullptr || word[0] == 0 || strchr(word, ' ') != nullptr)
        return false;
    const size_t length = strlen(word);
    // The search resumes past each partial hit. In "GL_ARB_multitexture_x GL_ARB_multitexture" the
    // first occurrence, followed by '_', is skipped and the second one matches.
    for (const char* p = text; (p = strstr(p, word)) != nullptr; p += length) {
        if ((p == text || p[-1] == ' ') && (p[length] == 0 || p[length] == ' '))
            return true;
    }
    return false;
}

} // namespace

// The single global buffer. Its constructor publishes it through the static glBuffer pointer that
// ConvertMousePosition reads.
GLBuffer glBuffer;
GLBuffer* GLBuffer::glBuffer = nullptr;

GLBuffer::GLBuffer()
{
    // A GLBuffer constructed later would replace this pointer, so the mouse converter follows the
    // last one made.
    glBuffer = this;
}

// Stores the settings, logs them, writes the renderer report and chooses the pixel format. It then
// makes the context, full screen on a window the drawable creates or on the given window, attaches
// it, sets the projection and the mapping factors, and installs the mouse converter. It refuses a
// second call while initialized, a zero device, and a null window outside full screen. Failures
// after the context is made destroy it again.
bool GLBuffer::Initialize(uint32_t newDevice, SDL_Window* newWindow, uint32_t newGameAreaWidth, uint32_t newGameAreaHeight,
    uint32_t newDisplayWidth, uint32_t newDisplayHeight, uint32_t newDisplayRefreshRate, bool newUse16BitGraphics,
    bool newScaleGraphics, bool newUseSquarePixels, bool newUseFullScreen, bool newRunInWindow, bool newUseCurrentResolution)
{
    LOG_FUNCTION();
    gameAreaWidth = newGameAreaWidth;
    gameAreaHeight = newGameAreaHeight;
    displayWidth = newDisplayWidth;
    displayHeight = newDisplayHeight;
    displayRefreshRate = newDisplayRefreshRate;
    use16BitGraphics = newUse16BitGraphics;
    scaleGraphics = newScaleGraphics;
    useSquarePixels = newUseSquarePixels;
    useFullScreen = newUseFullScreen;
    runInWindow = newRunInWindow;
    useCurrentResolution = newUseCurrentResolution;
    // Reset so that the first renderer query of this call records the memory figures.
    memoryFiguresTaken = false;

    LOG_VALUE("New graphics device handle ... %d.", newDevice);
    LOG_VALUE("New window reference ......... %d.", static_cast<int32_t>(reinterpret_cast<intptr_t>(newWindow)));
    LOG_VALUE("New game area width .......... %d.", newGameAreaWidth);
    LOG_VALUE("New game area height ......... %d.", newGameAreaHeight);
    LOG_VALUE("New display width ............ %d.", newDisplayWidth);
    LOG_VALUE("New display height ........... %d.", newDisplayHeight);
    LOG_VALUE("New display refresh rate ..... %d.", newDisplayRefreshRate);
    LOG_VALUE("New use 16 bit graphics ...... %d.", newUse16BitGraphics);
    LOG_VALUE("New scale graphics ........... %d.", newScaleGraphics);
    LOG_VALUE("New use square pixels ........ %d.", newUseSquarePixels);
    LOG_VALUE("New use full screen .......... %d.", newUseFullScreen);
    LOG_VALUE("New run in window ............ %d.", newRunInWindow);
    LOG_VALUE("New use current resolution ... %d.", newUseCurrentResolution);

    if (initialized) {
        LOG_MESSAGE("The OpenGL buffer has already been initialized.");
        LOG_RETURN(false);
    }
    if (newDevice == 0) {
        LOG_MESSAGE("The graphics device handle submitted was NULL.");
        return LOG_FAILURE(false);
    }
    device = newDevice;
    // A null window is allowed in full screen because the drawable makes its own window there.
    if (newWindow == nullptr && !newUseFullScreen) {
        LOG_MESSAGE("The window reference submitted was NULL.");
        return LOG_FAILURE(false);
    }
    window = newWindow;
    properties = MGLProperties::mGLProperties;

    WriteRendererReport();

    // The pixel format: double-buffered, 24-bit depth (the stand-in for 32) or 16-bit; software renderers are
    // accepted, so there is nothing to refuse here and no second attempt.
    pixelFormat.sixteenBit = newUse16BitGraphics;
    pixelFormat.fullScreen = newUseFullScreen;
    // The format is chosen before either creation path, since both build the context from it.
    GLDrawable::SetPixelFormat(newUse16BitGraphics);
    LOG_MESSAGE("Reporting error for aglChoosePixelFormat call.");
    ReportAGLError();

    // The device handle less one is passed on, so handle 1 becomes 0; a zero handle was refused
    // above.
    if (newUseFullScreen) {
        // SDL needs the full-screen window before the context can be made on it.
        if (!drawable.CreateFullScreen(static_cast<int32_t>(newDevice) - 1, static_cast<int32_t>(newDisplayWidth),
                static_cast<int32_t>(newDisplayHeight), static_cast<int32_t>(newDisplayRefreshRate))) {
            ReportAGLError();
            LOG_MESSAGE("The call to aglSetFullScreen failed.");
            return LOG_FAILURE(false);
        }
        LOG_MESSAGE("Reporting error for aglCreateContext call.");
        ReportAGLError();
        LOG_MESSAGE("The call to aglSetFullScreen() was successful.");
        int32_t drawableWidth = 0;
        int32_t drawableHeight = 0;
        // The window size comes from the drawable's pixel size, not from the requested display
        // size, and is narrowed to 16 bits.
        drawable.GetDrawableSize(&drawableWidth, &drawableHeight);
        windowX = 0;
        windowY = 0;
        windowWidth = static_cast<int16_t>(drawableWidth);
        windowHeight = static_cast<int16_t>(drawableHeight);
        windowRefreshRate = newDisplayRefreshRate;
        // In full screen the context attaches to the drawable's own window, since window may be
        // null.
        if (!drawable.Attach(drawable.Window())) {
            drawable.Destroy();
            LOG_MESSAGE("The current context could not be set.");
            ReportAGLError();
            return LOG_FAILURE(false);
        }
        LOG_MESSAGE("Set the current context to the created OpenGL context.");
    } else {
        if (!drawable.CreateOnWindow(newWindow)) {
            LOG_MESSAGE("Reporting error for aglCreateContext call.");
            ReportAGLError();
            LOG_MESSAGE("Could not create context.");
            return LOG_FAILURE(false);
        }
        LOG_MESSAGE("Reporting error for aglCreateContext call.");
        ReportAGLError();
        LOG_MESSAGE("Set the current context to the created OpenGL context.");
        if (!drawable.Attach(newWindow)) {
            drawable.Destroy();
            LOG_MESSAGE("The new drawable could not be set.");
            ReportAGLError();
            return LOG_FAILURE(false);
        }
        LOG_VALUE("Set the current drawable to the window port of window %d.", static_cast<int32_t>(reinterpret_cast<intptr_t>(newWindow)));
        // Window geometry is read only on this path; full screen sets it from the drawable above.
        if (!GetWindowParameters()) {
            drawable.Destroy();
            LOG_MESSAGE("Could not obtain the window parameters.");
            return LOG_FAILURE(false);
        }
        LOG_MESSAGE("Got the window parameters successfully.");
    }

    // Uses windowWidth and windowHeight from either path whenever the drawable has no window.
    SetViewingParameters();
    // Run after the context is current, since glGetString and glGetIntegerv need a current
    // context.
    WriteContextReport();

    initialized = true;
    disabled = false;
    // In a window the mapping is one to one. Otherwise the factors relate display and game area: a
    // 1600x1200 display over an 800x600 game gives 2.0 and 0.5. A zero game size divides by 1 and
    // a zero display size gives 1.0, so no factor is infinite.
    if (runInWindow) {
        displayOverGameX = 1.0;
        displayOverGameY = 1.0;
        gameOverDisplayX = 1.0;
        gameOverDisplayY = 1.0;
    } else {
        displayOverGameX = static_cast<double>(displayWidth) / static_cast<double>(gameAreaWidth > 0 ? gameAreaWidth : 1);
        displayOverGameY = static_cast<double>(displayHeight) / static_cast<double>(gameAreaHeight > 0 ? gameAreaHeight : 1);
        gameOverDisplayX = displayWidth > 0 ? static_cast<double>(gameAreaWidth) / displayWidth : 1.0;
        gameOverDisplayY = displayHeight > 0 ? static_cast<double>(gameAreaHeight) / displayHeight : 1.0;
    }
    // From here on, SDL mouse positions pass through ConvertMousePosition. DestroyContext removes
    // it only while it is still the installed converter.
    SDLEventTranslator::SetMouseCoordinateConverter(ConvertMousePosition);
    if (properties != nullptr)
        properties->Initialize();
    LOG_RETURN(true);
}

// Writes the renderer's capabilities to the log between 128-dash rules; if the query fails, only a
// blank line is written. It also records video and texture memory in megabytes, once per
// Initialize.
void GLBuffer::WriteRendererReport()
{
    LOG_MESSAGE("Reporting error for aglQueryRendererInfo call.");
    ReportAGLError();
    GLDrawable::RendererFacts facts;
    if (GLDrawable::QueryRenderer(&facts)) {
        WriteRule(128);
        WriteRaw("\n");
        WriteFormatted("OpenGL renderer %d\n", 1);
        WriteFormatted("OpenGL Renderer ID .............. 0x%08X\n", facts.rendererID);
        WriteRaw("                                  Other Renderer\n");
        WriteFlag("OpenGL hardware acceleration .... ", facts.accelerated);
        WriteFormatted("OpenGL video memory ............. %llu\n", static_cast<unsigned long long>(facts.videoMemory));
        WriteFormatted("                                  %0.1f MB\n", facts.videoMemory * kBytesToMegabytes);
        WriteFormatted("OpenGL texture memory ........... %llu\n", static_cast<unsigned long long>(facts.textureMemory));
        WriteFormatted("                                  %0.1f MB\n", facts.textureMemory * kBytesToMegabytes);
        // Only the first query after Initialize sets the figures; WriteContextReport later
        // overwrites them with the current renderer's values.
        if (!memoryFiguresTaken) {
            videoMemory = facts.videoMemory * kBytesToMegabytes;
            textureMemory = facts.textureMemory * kBytesToMegabytes;
            memoryFiguresTaken = true;
        }
        // SDL and GL have no word on conformance; the rest is what the probe's context was made with.
        WriteRaw("OpenGL full compliance .......... not available\n");
        WriteFlag("OpenGL window capability ........ ", true);
        WriteFlag("OpenGL full screen capability ... ", true);
        WriteFlag("OpenGL offscreen rendering ...... ", facts.offscreen);
        WriteSizeModes("Depth mode support .............. 0x%08X\n", "depth", facts.depthBits);
        WriteSizeModes("Stencil mode support ............ 0x%08X\n", "stencil", facts.stencilBits);
        WriteColorModes("Color mode support .............. 0x%08X\n",
                        ColorModeBit(facts.redBits, facts.greenBits, facts.blueBits, facts.alphaBits));
        WriteColorModes("Accumulation mode support ....... 0x%08X\n",
                        ColorModeBit(facts.accumRedBits, facts.accumGreenBits, facts.accumBlueBits, facts.accumAlphaBits));
        // Bit 0 means mono and bit 1 stereo; bit 2 means single-buffered and bit 3
        // double-buffered. Exactly two bits are set, so a mono double-buffered context gives 0x9.
        const uint32_t bufferModes = (facts.stereo ? 2u : 1u) | (facts.doubleBuffer ? 8u : 4u);
        WriteFormatted("Buffer mode support ............. 0x%08X\n", bufferModes);
        static constexpr const char* kBufferModeLines[] = {"Has monoscopic capability.\n", "Has stereoscopic capability.\n",
                                                           "Has single buffer capability.\n",
                                                           "Has double buffer capability.\n"};
        for (uint32_t bit = 0; bit < std::size(kBufferModeLines); ++bit) {
            if ((bufferModes & (1u << bit)) != 0)
                WriteFormatted("                                  %s", kBufferModeLines[bit]);
        }
        WriteFormatted("Maximum aux buffers ............. %d\n", facts.auxBuffers);
        // The levels are printed only when the query reported them.
        if (facts.levelsKnown) {
            WriteFormatted("Minimum level ................... %d\n", facts.minimumLevel);
            WriteFormatted("Maximum level ................... %d\n", facts.maximumLevel);
        } else {
            WriteRaw("Minimum level ................... not available\n");
            WriteRaw("Maximum level ................... not available\n");
        }
        WriteRaw("\n");
        WriteRule(128);
        LOG_MESSAGE("Reporting error for aglDestroyRendererInfo call.");
        ReportAGLError();
    }
    WriteRaw("\n");
}

// Logs the vendor, renderer, version and extensions of the current context. It sets
// multitextureSupported and multitextureUnits and replaces the memory figures with those of the
// current renderer.
void GLBuffer::WriteContextReport()
{
    const auto* vendor = reinterpret_cast<const char*>(glGetString(GL_VENDOR));
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const auto* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    if (vendor != nullptr)
        WriteFormatted("OpenGL vendor ........... %s\n", vendor);
    if (renderer != nullptr)
        WriteFormatted("OpenGL renderer ......... %s\n", renderer);
    if (version != nullptr)
        WriteFormatted("OpenGL version .......... %s\n", version);
    // Tested before the null check below, since ContainsWord already returns false for a null
    // list.
    multitextureSupported = ContainsWord(extensions, "GL_ARB_multitexture");
    if (extensions != nullptr) {
        std::string text = "OpenGL extensions ....... ";
        // Each space starts a new line indented under the first, so every extension gets a line of
        // its own.
        for (const char* p = extensions; *p != 0; ++p) {
            if (*p == ' ')
                text += "\n                          ";
            else
                text += *p;
        }
        text += '\n';
        WriteRaw(text.c_str());
    }

    GLDrawable::RendererFacts facts;
    if (GLDrawable::QueryCurrentRenderer(&facts)) {
        WriteFlag("OpenGL pixel format accelerated .............. ", facts.accelerated);
        WriteFlag("OpenGL pixel format double buffer ............ ", facts.doubleBuffer);
        WriteFlag("OpenGL pixel format full screen .............. ", pixelFormat.fullScreen);
        WriteFormatted("OpenGL pixel format video memory ............. %llu\n", static_cast<unsigned long long>(facts.videoMemory));
        videoMemory = facts.videoMemory * kBytesToMegabytes;
        WriteFormatted("OpenGL pixel format texture memory ........... %llu\n", static_cast<unsigned long long>(facts.textureMemory));
        textureMemory = facts.textureMemory * kBytesToMegabytes;
    }
    WriteFormatted("Number of devices for this pixel format ...... %d\n", 1);
    // The unit count is queried only when the extension is listed; otherwise it is 0.
    if (multitextureSupported) {
        GLint units = 0;
        glGetIntegerv(GL_MAX_TEXTURE_UNITS_ARB, &units);
        multitextureUnits = units;
        WriteFormatted("Number of multitexture units ................. %d\n", multitextureUnits);
    } else {
        multitextureUnits = 0;
        WriteRaw("This video card does not have multitexture capability.\n");
    }
    WriteRaw("\n");
    LOG_MESSAGE("Reporting error for aglDevicesOfPixelFormat call.");
    ReportAGLError();
    WriteRaw("\n");
    WriteRule(64);
}

// Computes the view and game rectangle through GameView from the game area and the drawable's
// pixel size, or the stored window size when there is no drawable window. The results are copied
// into the view and gameRectangle fields. GL state is set only while the context is current;
// EnableContext runs this again after reattaching.
void GLBuffer::SetViewingParameters()
{
    int32_t width = windowWidth;
    int32_t height = windowHeight;
    if (drawable.Window() != nullptr)
        drawable.GetDrawableSize(&width, &height);
    view = GameView::Compute(width, height, gameAreaWidth, gameAreaHeight, scaleGraphics, useSquarePixels, runInWindow);
    viewLeft = view.viewLeft;
    viewBottom = view.viewBottom;
    viewRight = view.viewRight;
    viewTop = view.viewTop;
    gameRectangle[0] = view.gameLeft;
    gameRectangle[1] = view.gameBottom;
    gameRectangle[2] = view.gameRight;
    gameRectangle[3] = view.gameTop;
    if (!drawable.IsCurrent())
        return;

    // A zero or negative size falls back to the game area size, so the viewport is not empty while
    // the game area has a size.
    glViewport(0, 0, width > 0 ? width : static_cast<GLsizei>(gameAreaWidth), height > 0 ? height : static_cast<GLsizei>(gameAreaHeight));
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(viewLeft, viewRight, viewBottom, viewTop, -1.0, 1.0);
    if (view.scissor) {
        glEnable(GL_SCISSOR_TEST);
        glScissor(view.scissorX, view.scissorY, view.scissorWidth, view.scissorHeight);
    }
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

void GLBuffer::ConvertDisplayToGameCoordinates(int64_t x, int64_t y, int16_t* gameX, int16_t* gameY) const
{
    view.ConvertDisplayToGameCoordinates(x, y, gameAreaWidth, gameAreaHeight, gameX, gameY);
}

// Static so that it can serve as a plain function pointer; it reaches the buffer through glBuffer.
// Until a buffer is initialized, window coordinates pass through unchanged.
void GLBuffer::ConvertMousePosition(int32_t windowX, int32_t windowY, int32_t* x, int32_t* y)
{
    const GLBuffer* buffer = glBuffer;
    if (buffer == nullptr || !buffer->initialized) {
        *x = windowX;
        *y = windowY;
        return;
    }
    // Window positions are in points. With 2 pixels per point, (100, 50) becomes (200, 100) before
    // the game mapping, and the casts drop fractions.
    const double scale = buffer->drawable.PointsToPixels();
    int16_t gameX = 0;
    int16_t gameY = 0;
    buffer->ConvertDisplayToGameCoordinates(static_cast<int64_t>(windowX * scale), static_cast<int64_t>(windowY * scale), &gameX, &gameY);
    *x = gameX;
    *y = gameY;
}

// Active means initialized and not disabled; the swap-interval calls refuse to act otherwise.
bool GLBuffer::IsActive() const
{
    if (!initialized) {
        LOG_MESSAGE("The OpenGL buffer object is not initialized.");
        return false;
    }
    if (disabled) {
        LOG_MESSAGE("The OpenGL buffer object is disabled.");
        return false;
    }
    return true;
}

bool GLBuffer::EnableVBLSynch()
{
    LOG_FUNCTION();
    if (!IsActive())
        return LOG_FAILURE(false);
    // Refused under a virtual X server and meaningless offscreen; the game paces itself then.
    (void)drawable.SetSwapInterval(1);
    LOG_RETURN(true);
}

// Interval 0 swaps without waiting for the vertical blank. As with EnableVBLSynch, the result is
// ignored.
bool GLBuffer::DisableVBLSynch()
{
    LOG_FUNCTION();
    if (!IsActive())
        return LOG_FAILURE(false);
    (void)drawable.SetSwapInterval(0);
    LOG_RETURN(true);
}

// Detaches the context and marks it disabled. It fails when uninitialized or already disabled, so
// calls must alternate with EnableContext.
bool GLBuffer::DisableContext()
{
    LOG_FUNCTION();
    if (!initialized) {
        LOG_MESSAGE("The OpenGL buffer object is not initialized.");
        return LOG_FAILURE(false);
    }
    if (disabled) {
        LOG_MESSAGE("The OpenGL buffer object was already disabled.");
        return LOG_FAILURE(false);
    }
    disabled = true;
    drawable.Detach();
    LOG_RETURN(true);
}

// Reattaches after DisableContext. A full-screen drawable restores its own full-screen window;
// otherwise the context goes back onto window, which SetNewWindow may have replaced. The viewing
// parameters are then recomputed for the attached surface.
bool GLBuffer::EnableContext()
{
    LOG_FUNCTION();
    if (!initialized) {
        LOG_MESSAGE("The OpenGL buffer object is not initialized.");
        return LOG_FAILURE(false);
    }
    if (!disabled) {
        LOG_MESSAGE("The OpenGL buffer object was never disabled.");
        return LOG_FAILURE(false);
    }
    if (drawable.OwnsFullScreenWindow()) {
        LOG_MESSAGE("Re-enabling original fullscreen context with aglSetFullScreen().");
        if (!drawable.RestoreFullScreen()) {
            LOG_MESSAGE("Could not restart full screen mode.");
            return LOG_FAILURE(false);
        }
    } else {
        LOG_MESSAGE("Re-enable original context.");
        (void)drawable.Attach(window);
    }
    disabled = false;
    SetViewingParameters();
    LOG_RETURN(true);
}

// While detached and initialized, the new window's geometry is read and the context reattached
// onto it at once. Otherwise only the pointer is kept, for later use. The results of both inner
// calls are ignored.
bool GLBuffer::SetNewWindow(SDL_Window* newWindow)
{
    LOG_FUNCTION();
    if (disabled && initialized) {
        window = newWindow;
        GetWindowParameters();
        EnableContext();
    } else {
        window = newWindow;
    }
    LOG_RETURN(true);
}

// Prefers window and falls back to the drawable's own window. A non-positive width or height
// counts as failure and leaves the stored fields unchanged; accepted values are narrowed to 16
// bits.
bool GLBuffer::GetWindowParameters()
{
    LOG_FUNCTION();
    SDL_Window* target = window != nullptr ? window : drawable.Window();
    if (target == nullptr) {
        LOG_MESSAGE("The window reference is still NULL.");
        return LOG_FAILURE(false);
    }
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
    GLDrawable::WindowGeometry(target, &x, &y, &width, &height);
    if (width <= 0 || height <= 0) {
        LOG_MESSAGE("The window bounds could not be obtained.");
        return LOG_FAILURE(false);
    }
    windowX = static_cast<int16_t>(x);
    windowY = static_cast<int16_t>(y);
    windowWidth = static_cast<int16_t>(width);
    windowHeight = static_cast<int16_t>(height);
    LOG_VALUE("Obtained window x ........ %d.", windowX);
    LOG_VALUE("Obtained window y ........ %d.", windowY);
    LOG_VALUE("Obtained window width .... %d.", windowWidth);
    LOG_VALUE("Obtained window height ... %d.", windowHeight);
    LOG_RETURN(true);
}

// The leading :: calls the free function of the same name; without it the member would call
// itself.
int32_t GLBuffer::ReportAGLError() { return ::ReportAGLError(); }

// Limits drawing to a rectangle given with a top-left origin in window coordinates. It sets a
// viewport, a scissor box and an orthographic projection in that rectangle's pixels, and needs a
// current context.
bool GLBuffer::SetBufferRectangle(int16_t left, int16_t top, int16_t width, int16_t height)
{
    LOG_FUNCTION();
    bufferRectangleInUse = true;
    if (width < 1 || height < 1) {
        LOG_MESSAGE("Buffer width or height are less than 1.");
        return LOG_FAILURE(false);
    }
    bufferRectangle[0] = left;
    // GL counts rows from the bottom, so the top edge is flipped: in a 600-high window, top 100
    // and height 200 give a bottom of 300.
    bufferRectangle[1] = static_cast<int16_t>(windowHeight - top - height);
    bufferRectangle[2] = width;
    bufferRectangle[3] = height;
    if (!drawable.IsCurrent()) {
        LOG_MESSAGE("Could not enable the AGL_BUFFER_RECT mode.");
        ReportAGLError();
        return LOG_FAILURE(false);
    }
    // The old buffer rectangle becomes a viewport and scissor box over that part of the window.
    glViewport(bufferRectangle[0], bufferRectangle[1], width, height);
    glEnable(GL_SCISSOR_TEST);
    glScissor(bufferRectangle[0], bufferRectangle[1], width, height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0.0, width, 0.0, height, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    Transformation::SetVisibleArea(width, height);
    LOG_RETURN(true);
}

// Destroys the context even when it could not be disabled first, then clears the state. The return
// value reports only whether the disabling worked.
bool GLBuffer::DestroyContext()
{
    LOG_FUNCTION();
    // DisableContext fails when uninitialized or already disabled, so destroying an already
    // disabled context returns false, though the teardown still runs.
    const bool wasDisabled = DisableContext();
    drawable.Destroy();
    initialized = false;
    disabled = true;
    // Removes the mouse converter only if it is still this class's, leaving any other installed
    // converter in place.
    if (SDLEventTranslator::GetMouseCoordinateConverter() == ConvertMousePosition)
        SDLEventTranslator::SetMouseCoordinateConverter(nullptr);
    if (!wasDisabled) {
        LOG_MESSAGE("Could not first disable the OpenGL context.");
        return LOG_FAILURE(false);
    }
    LOG_RETURN(true);
}

bool GLBuffer::IsExtensionSupported(const char* name) const
{
    // glGetString needs a current context; without one the answer is false.
    if (!drawable.IsCurrent())
        return false;
    return ContainsWord(reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS)), name);
}

// The fade is timed by VideoTimer, and FadeOpacity asks it for the opacity at the current time.
void GLBuffer::StartFade(double opacity, double seconds)
{
    fade.Start(opacity, seconds, VideoTimer::GetCurrentTime());
}

double GLBuffer::FadeOpacity() const
{
    return fade.Opacity(VideoTimer::GetCurrentTime());
}

// Does nothing while uninitialized or disabled. The fade veil is drawn just before the swap, so it
// covers everything drawn in the frame.
void GLBuffer::SwapBuffers()
{
    if (!initialized || disabled)
        return;
    DrawFadeVeil();
    drawable.Swap();
}

void GLBuffer::DrawFadeVeil()
{
    const double opacity = FadeOpacity();
    if (opacity > 0.0 && drawable.IsCurrent()) {
        // The saved attributes and both matrices are restored afterwards, so the veil leaves the
        // game's projection, blending and scissor state as they were. Scissoring is off while the
        // veil is drawn, so it covers the whole viewport.
        glPushAttrib(GL_ENABLE_BIT | GL_COLOR_BUFFER_BIT | GL_CURRENT_BIT | GL_SCISSOR_BIT);
        glDisable(GL_SCISSOR_TEST);
        glDisable(GL_TEXTURE_2D);
        glDisable(GL_DEPTH_TEST);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glMatrixMode(GL_PROJECTION);
        glPushMatrix();
        glLoadIdentity();
        // A unit projection makes the quad from 0 to 1 fill the viewport whatever its pixel size.
        glOrtho(0.0, 1.0, 0.0, 1.0, -1.0, 1.0);
        glMatrixMode(GL_MODELVIEW);
        glPushMatrix();
        glLoadIdentity();
        // The colour is black with alpha equal to the opacity. Through the blend function set
        // above, 0.5 halves each pixel's colour.
        glColor4d(0.0, 0.0, 0.0, opacity);
        glBegin(GL_QUADS);
        glVertex2f(0.0f, 0.0f);
        glVertex2f(1.0f, 0.0f);
        glVertex2f(1.0f, 1.0f);
        glVertex2f(0.0f, 1.0f);
        glEnd();
        glPopMatrix();
        glMatrixMode(GL_PROJECTION);
        glPopMatrix();
        glMatrixMode(GL_MODELVIEW);
        glPopAttrib();
    }
}
