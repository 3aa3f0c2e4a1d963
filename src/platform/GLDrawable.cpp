// The game's OpenGL context on SDL: pixel format, full-screen windows, attaching to a window, swap and renderer facts.
#include "platform/GLDrawable.h"

#include "foundation/Logger.h"
#include "platform/SDLGLContext.h"

#include <SDL_opengl.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// GLX_MESA_query_renderer's attributes and entry point.
constexpr int kGLXRendererAcceleratedMESA = 0x8186;
constexpr int kGLXRendererVideoMemoryMESA = 0x8187;
using QueryRendererInteger = int (*)(int attribute, unsigned int* value);
// GL_NVX_gpu_memory_info: the dedicated video memory in kilobytes.
constexpr GLenum kGPUMemoryDedicatedNVX = 0x9047;

// Used when neither the GLX query nor GL_NVX_gpu_memory_info reports video memory and the
// environment gives no valid figure.
constexpr uint64_t kDefaultVideoMemoryMB = 256;

// FNV-1a over the renderer name's bytes, with the same constants as DisplayKit::ResolutionID. The
// same renderer name gives the same rendererID in every run.
uint32_t HashText(const char* text)
{
    uint32_t hash = 2166136261u;
    for (const char* p = text; *p != 0; ++p) {
        hash ^= static_cast<uint8_t>(*p);
        hash *= 16777619u;
    }
    return hash;
}

// A renderer name containing any of these substrings is taken as not accelerated. The GLX renderer
// query in QueryCurrentRenderer may override this answer.
bool IsSoftwareRenderer(const char* renderer)
{
    return strstr(renderer, "llvmpipe") != nullptr || strstr(renderer, "softpipe") != nullptr
        || strstr(renderer, "Software Rasterizer") != nullptr || strstr(renderer, "swrast") != nullptr;
}

// The setting is whole megabytes in decimal. Trailing characters, 0, or more than 2^24 fall back
// to the default: "512" gives 512 << 20 = 536,870,912 bytes, while "512MB" gives the 256 MB
// default.
uint64_t VideoMemorySetting()
{
    const char* setting = getenv("KESTROVA_VIDEO_MEMORY_MB");
    if (setting == nullptr || setting[0] == 0)
        return kDefaultVideoMemoryMB << 20;
    char* end = nullptr;
    const unsigned long long megabytes = strtoull(setting, &end, 10);
    if (end == setting || *end != 0 || megabytes == 0 || megabytes > (1ull << 24))
        return kDefaultVideoMemoryMB << 20;
    return static_cast<uint64_t>(megabytes) << 20;
}

// A match must be a whole word of the space-separated list. Searching "GL_X" in "GL_X_two GL_X"
// rejects the first hit (followed by '_') and accepts the second.
bool HasExtension(const char* extensions, const char* name)
{
    const size_t length = strlen(name);
    // After a rejected hit the search resumes just past it, so each occurrence is tested once.
    for (const char* p = extensions; (p = strstr(p, name)) != nullptr; p += length) {
        const bool starts = p == extensions || p[-1] == ' ';
        const bool ends = p[length] == 0 || p[length] == ' ';
        if (starts && ends)
            return true;
    }
    return false;
}

// The GLX query entry point, only for a context that GLX made: under EGL the same name answers nonsense.
QueryRendererInteger GLXRendererQuery()
{
    if (strcmp(SDL_GetCurrentVideoDriver() != nullptr ? SDL_GetCurrentVideoDriver() : "", "x11") != 0)
        return nullptr;
    using GetCurrentContext = void* (*)();
    // A null current GLX context means the context was made some other way or none is current. The
    // MESA query is then not used.
    auto current = reinterpret_cast<GetCurrentContext>(SDL_GL_GetProcAddress("glXGetCurrentContext"));
    if (current == nullptr || current() == nullptr)
        return nullptr;
    return reinterpret_cast<QueryRendererInteger>(SDL_GL_GetProcAddress("glXQueryCurrentRendererIntegerMESA"));
}

// The range of overlay levels over the current display's frame-buffer configurations, through GLX when the
// context is a GLX one and through EGL otherwise; the entry points are looked up, so neither library is linked.
bool QueryLevelRange(int32_t* minimum, int32_t* maximum)
{
    constexpr int kGLXScreen = 0x800C;
    constexpr int kGLXLevel = 3;
    constexpr int32_t kEGLLevel = 0x3029;
    bool found = false;
    // The first level seen sets both ends, and later levels only widen the range. `found` records
    // that at least one configuration answered.
    auto take = [&](int32_t level) {
        *minimum = found ? std::min(*minimum, level) : level;
        *maximum = found ? std::max(*maximum, level) : level;
        found = true;
    };
    const char* driver = SDL_GetCurrentVideoDriver() != nullptr ? SDL_GetCurrentVideoDriver() : "";
    using GetCurrent = void* (*)();
    if (strcmp(driver, "x11") == 0) {
        auto currentDisplay = reinterpret_cast<GetCurrent>(SDL_GL_GetProcAddress("glXGetCurrentDisplay"));
        auto currentContext = reinterpret_cast<GetCurrent>(SDL_GL_GetProcAddress("glXGetCurrentContext"));
        auto queryContext =
            reinterpret_cast<int (*)(void*, void*, int, int*)>(SDL_GL_GetProcAddress("glXQueryContext"));
        auto configs = reinterpret_cast<void** (*)(void*, int, int*)>(SDL_GL_GetProcAddress("glXGetFBConfigs"));
        auto attribute =
            reinterpret_cast<int (*)(void*, void*, int, int*)>(SDL_GL_GetProcAddress("glXGetFBConfigAttrib"));
        void* display = currentDisplay != nullptr ? currentDisplay() : nullptr;
        void* context = currentContext != nullptr ? currentContext() : nullptr;
        if (display == nullptr || context == nullptr || queryContext == nullptr || configs == nullptr ||
            attribute == nullptr)
            return false;
        int screen = 0;
        (void)queryContext(display, context, kGLXScreen, &screen);
        int count = 0;
        void** list = configs(display, screen, &count);
        if (list == nullptr)
            return false;
        for (int i = 0; i < count; ++i) {
            int level = 0;
            // glXGetFBConfigAttrib answers 0 on success, while eglGetConfigAttrib answers non-zero
            // on success, hence the opposite tests here and in the EGL loop.
            if (attribute(display, list[i], kGLXLevel, &level) == 0)
                take(level);
        }
        // The list is Xlib's to free; libX11 is already loaded by SDL's X11 driver.
        if (void* x11 = SDL_LoadObject("libX11.so.6"); x11 != nullptr) {
            if (auto release = reinterpret_cast<int (*)(void*)>(SDL_LoadFunction(x11, "XFree")); release != nullptr)
                release(list);
            // This drops only the reference taken here; the library stays loaded for SDL.
            SDL_UnloadObject(x11);
        }
        return found;
    }
    auto currentDisplay = reinterpret_cast<GetCurrent>(SDL_GL_GetProcAddress("eglGetCurrentDisplay"));
    auto configs =
        reinterpret_cast<unsigned (*)(void*, void**, int32_t, int32_t*)>(SDL_GL_GetProcAddress("eglGetConfigs"));
    auto attribute = reinterpret_cast<unsigned (*)(void*, void*, int32_t, int32_t*)>(
        SDL_GL_GetProcAddress("eglGetConfigAttrib"));
    void* display = currentDisplay != nullptr ? currentDisplay() : nullptr;
    if (display == nullptr || configs == nullptr || attribute == nullptr)
        return false;
    int32_t count = 0;
    // The first call, with no list, asks only for the number of configurations. The second fills a
    // list of that size and may lower the count, so the loop is bounded by both.
    if (configs(display, nullptr, 0, &count) == 0 || count <= 0)
        return false;
    std::vector<void*> list(static_cast<size_t>(count));
    if (configs(display, list.data(), count, &count) == 0)
        return false;
    for (int32_t i = 0; i < count && i < static_cast<int32_t>(list.size()); ++i) {
        int32_t level = 0;
        if (attribute(display, list[static_cast<size_t>(i)], kEGLLevel, &level) != 0)
            take(level);
    }
    return found;
}

// Reads from the current context; 0 when glGetIntegerv writes nothing.
int32_t GLInteger(GLenum name)
{
    GLint value = 0;
    glGetIntegerv(name, &value);
    return value;
}

} // namespace

// The game's usual attributes are set first; sixteenBit then narrows them to 5-6-5 colour and a
// 16-bit depth buffer. SDL reads these when a window or context is created, so this must run
// before that.
void GLDrawable::SetPixelFormat(bool sixteenBit)
{
    SDLGLContext::SetAttributes();
    if (sixteenBit) {
        SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 5);
        SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 6);
        SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 5);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16);
    }
}

bool GLDrawable::CreateFullScreen(int32_t displayIndex, int32_t width, int32_t height, int32_t refreshRate)
{
    LOG_FUNCTION();
    // Any previous context and owned window are released first, so every failure below leaves the
    // drawable empty.
    Destroy();
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0 && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        LOG_TEXT("Could not start the video subsystem: %s", SDL_GetError());
        return LOG_FAILURE(false);
    }
    // Both the display index and a positive size are checked before any window is made.
    if (displayIndex < 0 || displayIndex >= SDL_GetNumVideoDisplays() || width <= 0 || height <= 0) {
        LOG_MESSAGE("There is no such display or mode for a full-screen window.");
        return LOG_FAILURE(false);
    }
    // Made full screen from the start: on X11 each later change of state waits for the window manager's answer.
    SDL_Window* newWindow = SDL_CreateWindow("Kestrova", SDL_WINDOWPOS_CENTERED_DISPLAY(displayIndex),
        SDL_WINDOWPOS_CENTERED_DISPLAY(displayIndex), width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_FULLSCREEN);
    if (newWindow == nullptr) {
        LOG_TEXT("Could not create the full-screen window: %s", SDL_GetError());
        return LOG_FAILURE(false);
    }
    // SDL took the mode nearest the window's size; the refresh rate asked for is honoured when a mode has it.
    SDL_DisplayMode wanted {};
    wanted.w = width;
    wanted.h = height;
    wanted.refresh_rate = refreshRate;
    SDL_DisplayMode closest {};
    SDL_DisplayMode current {};
    // Acts only when a rate was asked for and the closest mode's rate differs from the window's.
    // Asking for 1024×768 at 75 Hz after SDL set 60 Hz moves the window to the closest mode SDL
    // finds.
    if (refreshRate > 0 && SDL_GetClosestDisplayMode(displayIndex, &wanted, &closest) != nullptr
        && SDL_GetWindowDisplayMode(newWindow, &current) == 0 && closest.refresh_rate != current.refresh_rate)
        SDL_SetWindowDisplayMode(newWindow, &closest);
    // The window is recorded as owned before the context is made, so Destroy on a context failure
    // deletes the window too.
    window = newWindow;
    ownedWindow = true;
    context = SDLGLContext::CreateContext(newWindow);
    if (context == nullptr) {
        Destroy();
        return LOG_FAILURE(false);
    }
    LOG_RETURN(true);
}

// The window stays the caller's: ownedWindow remains false, so Destroy and Detach never destroy or
// minimise it. On failure `window` stays null.
bool GLDrawable::CreateOnWindow(SDL_Window* newWindow)
{
    LOG_FUNCTION();
    Destroy();
    context = SDLGLContext::CreateContext(newWindow);
    if (context == nullptr)
        return LOG_FAILURE(false);
    window = newWindow;
    LOG_RETURN(true);
}

// Moves the existing context to another window. An owned window that is replaced is destroyed, and
// from then on the drawable owns no window; attaching the same window keeps ownership.
bool GLDrawable::Attach(SDL_Window* newWindow)
{
    if (context == nullptr || newWindow == nullptr)
        return false;
    if (ownedWindow && newWindow != window) {
        SDL_DestroyWindow(window);
        ownedWindow = false;
    }
    window = newWindow;
    return SDL_GL_MakeCurrent(newWindow, context) == 0;
}

void GLDrawable::Detach()
{
    if (context == nullptr)
        return;
    // The context is released only when it is the current one.
    if (SDL_GL_GetCurrentContext() == context)
        SDL_GL_MakeCurrent(window, nullptr);
    // Only a window this drawable made is taken out of full screen; a caller's window is left as
    // it is.
    if (ownedWindow && window != nullptr) {
        // Minimised rather than hidden: a hidden window leaves the task bar, and the player could never bring the
        // game back.
        SDL_SetWindowFullscreen(window, 0);
        SDL_MinimizeWindow(window);
    }
}

// Undoes Detach for an owned window: it is restored, shown, made exclusive full screen and made
// current again. False when no owned window exists or a step fails.
bool GLDrawable::RestoreFullScreen()
{
    if (!ownedWindow || window == nullptr)
        return false;
    SDL_RestoreWindow(window);
    SDL_ShowWindow(window);
    if (SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN) != 0)
        return false;
    return SDL_GL_MakeCurrent(window, context) == 0;
}

void GLDrawable::Destroy()
{
    if (context != nullptr) {
        // The context is made not current before it is deleted, so SDL does not keep a deleted
        // context as current.
        if (SDL_GL_GetCurrentContext() == context)
            SDL_GL_MakeCurrent(window, nullptr);
        SDL_GL_DeleteContext(context);
    }
    // A window given through CreateOnWindow or Attach outlives the drawable.
    if (ownedWindow && window != nullptr)
        SDL_DestroyWindow(window);
    context = nullptr;
    window = nullptr;
    ownedWindow = false;
}

void GLDrawable::Swap() const
{
    // Does nothing with no context or no window.
    if (context != nullptr && window != nullptr)
        SDLGLContext::SwapWindow(window);
}

int32_t GLDrawable::SetSwapInterval(int32_t interval) const
{
    // Passes SDL's answer through unchanged: 0 on success, negative when the interval is not
    // supported for the current context.
    return SDL_GL_SetSwapInterval(interval);
}

// The size in pixels, which can exceed the window's size in points on high-density displays. 0×0
// with no window.
void GLDrawable::GetDrawableSize(int32_t* width, int32_t* height) const
{
    int w = 0;
    int h = 0;
    if (window != nullptr)
        SDL_GL_GetDrawableSize(window, &w, &h);
    *width = w;
    *height = h;
}

void GLDrawable::GetWindowPosition(int32_t* x, int32_t* y) const
{
    int left = 0;
    int top = 0;
    if (window != nullptr)
        SDL_GetWindowPosition(window, &left, &top);
    *x = left;
    *y = top;
}

// Static, so it works on any window, such as a blanking window. Position comes in screen
// coordinates while the size comes in drawable pixels.
void GLDrawable::WindowGeometry(SDL_Window* target, int32_t* x, int32_t* y, int32_t* width, int32_t* height)
{
    int left = 0;
    int top = 0;
    int w = 0;
    int h = 0;
    if (target != nullptr) {
        SDL_GetWindowPosition(target, &left, &top);
        SDL_GL_GetDrawableSize(target, &w, &h);
    }
    *x = left;
    *y = top;
    *width = w;
    *height = h;
}

double GLDrawable::PointsToPixels() const
{
    if (window == nullptr)
        return 1.0;
    int points = 0;
    int unused = 0;
    int pixels = 0;
    SDL_GetWindowSize(window, &points, &unused);
    SDL_GL_GetDrawableSize(window, &pixels, &unused);
    return points > 0 && pixels > 0 ? static_cast<double>(pixels) / points : 1.0;
}

bool GLDrawable::IsCurrent() const
{
    return context != nullptr && SDL_GL_GetCurrentContext() == context;
}

// Needs a current context. Fields not set below keep RendererFacts' defaults.
bool GLDrawable::QueryCurrentRenderer(RendererFacts* facts)
{
    if (facts == nullptr || SDL_GL_GetCurrentContext() == nullptr)
        return false;
    *facts = RendererFacts();
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const auto* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    // Null answers are read as empty strings, so the hashing and the extension searches below need
    // no further checks.
    if (renderer == nullptr)
        renderer = "";
    if (extensions == nullptr)
        extensions = "";
    facts->rendererID = HashText(renderer);
    facts->accelerated = !IsSoftwareRenderer(renderer);
    facts->videoMemory = 0;

    // Video memory comes from the first source that answers non-zero: the GLX MESA query in
    // megabytes, then NVX dedicated memory in kilobytes, then the environment figure or the 256 MB
    // default.
    if (QueryRendererInteger query = GLXRendererQuery(); query != nullptr) {
        unsigned int values[3] = {};
        if (query(kGLXRendererAcceleratedMESA, values) != 0)
            facts->accelerated = values[0] != 0;
        // Cleared before the memory query, so a failed query cannot leave the accelerated answer
        // in place as a memory figure.
        values[0] = 0;
        if (query(kGLXRendererVideoMemoryMESA, values) != 0 && values[0] != 0)
            facts->videoMemory = static_cast<uint64_t>(values[0]) << 20;
    }
    if (facts->videoMemory == 0 && HasExtension(extensions, "GL_NVX_gpu_memory_info")) {
        GLint kilobytes = 0;
        glGetIntegerv(kGPUMemoryDedicatedNVX, &kilobytes);
        if (kilobytes > 0)
            facts->videoMemory = static_cast<uint64_t>(kilobytes) << 10;
    }
    if (facts->videoMemory == 0)
        facts->videoMemory = VideoMemorySetting();
    // No separate texture figure is read, so texture memory is set equal to video memory.
    facts->textureMemory = facts->videoMemory;

    int value = 0;
    SDL_GL_GetAttribute(SDL_GL_DOUBLEBUFFER, &value);
    facts->doubleBuffer = value != 0;
    // Reset before each read, so a failed attribute query reads as false.
    value = 0;
    SDL_GL_GetAttribute(SDL_GL_STEREO, &value);
    facts->stereo = value != 0;
    // Offscreen drawing is reported whenever either framebuffer-object extension is present.
    facts->offscreen =
        HasExtension(extensions, "GL_ARB_framebuffer_object") || HasExtension(extensions, "GL_EXT_framebuffer_object");
    facts->depthBits = GLInteger(GL_DEPTH_BITS);
    facts->stencilBits = GLInteger(GL_STENCIL_BITS);
    facts->redBits = GLInteger(GL_RED_BITS);
    facts->greenBits = GLInteger(GL_GREEN_BITS);
    facts->blueBits = GLInteger(GL_BLUE_BITS);
    facts->alphaBits = GLInteger(GL_ALPHA_BITS);
    // The total of the four channels: 8 + 8 + 8 + 8 gives 32.
    facts->colorBits = facts->redBits + facts->greenBits + facts->blueBits + facts->alphaBits;
    facts->accumRedBits = GLInteger(GL_ACCUM_RED_BITS);
    facts->accumGreenBits = GLInteger(GL_ACCUM_GREEN_BITS);
    facts->accumBlueBits = GLInteger(GL_ACCUM_BLUE_BITS);
    facts->accumAlphaBits = GLInteger(GL_ACCUM_ALPHA_BITS);
    facts->auxBuffers = GLInteger(GL_AUX_BUFFERS);
    // When no level range can be read, levelsKnown is false and the level fields keep their
    // defaults.
    facts->levelsKnown = QueryLevelRange(&facts->minimumLevel, &facts->maximumLevel);
    return true;
}

bool GLDrawable::QueryRenderer(RendererFacts* facts)
{
    // The probe runs at most once per run: `taken` is set before probing, so a failed probe is not
    // retried and later calls return the remembered answer.
    static bool taken = false;
    static bool known = false;
    static RendererFacts remembered;
    // Without SDL's video nothing can be probed yet; the probe is tried again once it runs.
    if (facts == nullptr || SDL_WasInit(SDL_INIT_VIDEO) == 0)
        return false;
    if (!taken) {
        taken = true;
        // The caller's current window and context are saved and restored afterwards, because
        // creating the probe context makes it current.
        SDL_Window* previousWindow = SDL_GL_GetCurrentWindow();
        SDL_GLContext previousContext = SDL_GL_GetCurrentContext();
        SetPixelFormat(false);
        SDL_Window* probe = SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (probe != nullptr) {
            SDL_GLContext probeContext = SDL_GL_CreateContext(probe);
            if (probeContext != nullptr) {
                known = QueryCurrentRenderer(&remembered);
                // The probe context is released before it is deleted, and the probe window is
                // destroyed after it.
                SDL_GL_MakeCurrent(probe, nullptr);
                SDL_GL_DeleteContext(probeContext);
            }
            SDL_DestroyWindow(probe);
        }
        // When no context was current before the probe, none is current after it.
        if (previousContext != nullptr)
            SDL_GL_MakeCurrent(previousWindow, previousContext);
    }
    *facts = remembered;
    return known;
}

const char* GLDrawable::TakeError()
{
    // Kept in a static string, so the pointer returned stays valid until the next TakeError. SDL's
    // error is then cleared, so the next call reports only later errors.
    static std::string text;
    text = SDL_GetError();
    SDL_ClearError();
    return text.c_str();
}
