// The game's OpenGL context on SDL: pixel format, full-screen windows, attaching to a window, swap and renderer facts.
#include "platform/GLDrawable.h"

#include "foundation/Logger.h"
#include "platform/SDLGLContext.h"

#include <SDL_opengl.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// GLX_MESA_query_renderer's attributes and entry point.
constexpr int kGLXRendererAcceleratedMESA = 0x8186;
constexpr int kGLXRendererVideoMemoryMESA = 0x8187;
using QueryRendererInteger = int (*)(int attribute, unsigned int* value);
// GL_NVX_gpu_memory_info: the dedicated video memory in kilobytes.
constexpr GLenum kGPUMemoryDedicatedNVX = 0x9047;

constexpr uint64_t kDefaultVideoMemoryMB = 256;

uint32_t HashText(const char* text)
{
    uint32_t hash = 2166136261u;
    for (const char* p = text; *p != 0; ++p) {
        hash ^= static_cast<uint8_t>(*p);
        hash *= 16777619u;
    }
    return hash;
}

bool IsSoftwareRenderer(const char* renderer)
{
    return strstr(renderer, "llvmpipe") != nullptr || strstr(renderer, "softpipe") != nullptr
        || strstr(renderer, "Software Rasterizer") != nullptr || strstr(renderer, "swrast") != nullptr;
}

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

bool HasExtension(const char* extensions, const char* name)
{
    const size_t length = strlen(name);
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
    auto current = reinterpret_cast<GetCurrentContext>(SDL_GL_GetProcAddress("glXGetCurrentContext"));
    if (current == nullptr || current() == nullptr)
        return nullptr;
    return reinterpret_cast<QueryRendererInteger>(SDL_GL_GetProcAddress("glXQueryCurrentRendererIntegerMESA"));
}

} // namespace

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
    Destroy();
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0 && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        LOG_TEXT("Could not start the video subsystem: %s", SDL_GetError());
        return LOG_FAILURE(false);
    }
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
    if (refreshRate > 0 && SDL_GetClosestDisplayMode(displayIndex, &wanted, &closest) != nullptr
        && SDL_GetWindowDisplayMode(newWindow, &current) == 0 && closest.refresh_rate != current.refresh_rate)
        SDL_SetWindowDisplayMode(newWindow, &closest);
    window = newWindow;
    ownedWindow = true;
    context = SDLGLContext::CreateContext(newWindow);
    if (context == nullptr) {
        Destroy();
        return LOG_FAILURE(false);
    }
    return true;
}

bool GLDrawable::CreateOnWindow(SDL_Window* newWindow)
{
    LOG_FUNCTION();
    Destroy();
    context = SDLGLContext::CreateContext(newWindow);
    if (context == nullptr)
        return LOG_FAILURE(false);
    window = newWindow;
    return true;
}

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
    if (SDL_GL_GetCurrentContext() == context)
        SDL_GL_MakeCurrent(window, nullptr);
    if (ownedWindow && window != nullptr) {
        // Minimised rather than hidden: a hidden window leaves the task bar, and the player could never bring the
        // game back.
        SDL_SetWindowFullscreen(window, 0);
        SDL_MinimizeWindow(window);
    }
}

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
        if (SDL_GL_GetCurrentContext() == context)
            SDL_GL_MakeCurrent(window, nullptr);
        SDL_GL_DeleteContext(context);
    }
    if (ownedWindow && window != nullptr)
        SDL_DestroyWindow(window);
    context = nullptr;
    window = nullptr;
    ownedWindow = false;
}

void GLDrawable::Swap() const
{
    if (context != nullptr && window != nullptr)
        SDLGLContext::SwapWindow(window);
}

int32_t GLDrawable::SetSwapInterval(int32_t interval) const
{
    return SDL_GL_SetSwapInterval(interval);
}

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

bool GLDrawable::QueryCurrentRenderer(RendererFacts* facts)
{
    if (facts == nullptr || SDL_GL_GetCurrentContext() == nullptr)
        return false;
    *facts = RendererFacts();
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const auto* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    if (renderer == nullptr)
        renderer = "";
    if (extensions == nullptr)
        extensions = "";
    facts->rendererID = HashText(renderer);
    facts->accelerated = !IsSoftwareRenderer(renderer);
    facts->videoMemory = 0;

    if (QueryRendererInteger query = GLXRendererQuery(); query != nullptr) {
        unsigned int values[3] = {};
        if (query(kGLXRendererAcceleratedMESA, values) != 0)
            facts->accelerated = values[0] != 0;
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
    facts->textureMemory = facts->videoMemory;

    int value = 0;
    SDL_GL_GetAttribute(SDL_GL_DOUBLEBUFFER, &value);
    facts->doubleBuffer = value != 0;
    GLint bits = 0;
    glGetIntegerv(GL_DEPTH_BITS, &bits);
    facts->depthBits = bits;
    GLint red = 0;
    GLint green = 0;
    GLint blue = 0;
    GLint alpha = 0;
    glGetIntegerv(GL_RED_BITS, &red);
    glGetIntegerv(GL_GREEN_BITS, &green);
    glGetIntegerv(GL_BLUE_BITS, &blue);
    glGetIntegerv(GL_ALPHA_BITS, &alpha);
    facts->colorBits = red + green + blue + alpha;
    return true;
}

bool GLDrawable::QueryRenderer(RendererFacts* facts)
{
    static bool taken = false;
    static bool known = false;
    static RendererFacts remembered;
    // Without SDL's video nothing can be probed yet; the probe is tried again once it runs.
    if (facts == nullptr || SDL_WasInit(SDL_INIT_VIDEO) == 0)
        return false;
    if (!taken) {
        taken = true;
        SDL_Window* previousWindow = SDL_GL_GetCurrentWindow();
        SDL_GLContext previousContext = SDL_GL_GetCurrentContext();
        SetPixelFormat(false);
        SDL_Window* probe = SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (probe != nullptr) {
            SDL_GLContext probeContext = SDL_GL_CreateContext(probe);
            if (probeContext != nullptr) {
                known = QueryCurrentRenderer(&remembered);
                SDL_GL_MakeCurrent(probe, nullptr);
                SDL_GL_DeleteContext(probeContext);
            }
            SDL_DestroyWindow(probe);
        }
        if (previousContext != nullptr)
            SDL_GL_MakeCurrent(previousWindow, previousContext);
    }
    *facts = remembered;
    return known;
}

const char* GLDrawable::TakeError()
{
    static std::string text;
    text = SDL_GetError();
    SDL_ClearError();
    return text.c_str();
}
