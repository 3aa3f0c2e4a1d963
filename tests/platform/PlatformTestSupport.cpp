// Helpers for the platform tests: SDL video per test, synthetic SDL events, and the graphics-library pin.
#include "PlatformTestSupport.h"

#include <dlfcn.h>

#include <fstream>
#include <string>

namespace platformtest {

void PinGraphicsLibraries()
{
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line)) {
        const size_t slash = line.find('/');
        if (slash == std::string::npos || line.find(".so", slash) == std::string::npos)
            continue;
        // NOLOAD takes another reference only on a library that is already loaded; NODELETE keeps it.
        dlopen(line.substr(slash).c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
    }
}

namespace {

bool videoStarted = false;

// Stops SDL's video once, after the last test. Starting and stopping it per test would open a new X connection
// each time, and Xvfb resets itself whenever its last client leaves, refusing connections meanwhile.
class VideoEnvironment : public testing::Environment {
public:
    void TearDown() override
    {
        if (!videoStarted)
            return;
        // Everything the tests loaded is in memory now, before SDL closes the driver.
        PinGraphicsLibraries();
        SDL_GL_UnloadLibrary();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        videoStarted = false;
    }
};

[[maybe_unused]] testing::Environment* const videoEnvironment = testing::AddGlobalTestEnvironment(new VideoEnvironment);

} // namespace

void VideoTest::SetUp()
{
    if (!videoStarted) {
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        // Holding a reference of our own keeps the driver loaded while windows come and go.
        ASSERT_EQ(SDL_GL_LoadLibrary(nullptr), 0) << SDL_GetError();
        PinGraphicsLibraries();
        videoStarted = true;
    }
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
}

void WindowContextTest::OpenWindow(const char* title, int32_t width, int32_t height, const Rect& area, bool show)
{
    VideoTest::SetUp();
    ASSERT_TRUE(window.Initialize());
    ASSERT_TRUE(window.CreateWindow(title, width, height, &area)) << SDL_GetError();
    if (show) {
        ASSERT_TRUE(window.ShowWindow());
    }
    ASSERT_TRUE(context.Create(window.GetWindow())) << SDL_GetError();
}

void WindowContextTest::TearDown()
{
    context.Destroy();
    EXPECT_TRUE(window.DisposeWindow());
    MGLProperties::mGLProperties = previousProperties;
    VideoTest::TearDown();
}

void VideoTest::TearDown()
{
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
}

SDL_Event KeyEvent(uint32_t type, SDL_Scancode scancode, SDL_Keycode symbol, uint32_t windowID, uint8_t repeat)
{
    SDL_Event event {};
    event.type = type;
    event.key.windowID = windowID;
    event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.key.repeat = repeat;
    event.key.keysym.scancode = scancode;
    event.key.keysym.sym = symbol;
    return event;
}

SDL_Event MotionEvent(int32_t x, int32_t y, uint32_t state, uint32_t windowID)
{
    SDL_Event event {};
    event.type = SDL_MOUSEMOTION;
    event.motion.windowID = windowID;
    event.motion.state = state;
    event.motion.x = x;
    event.motion.y = y;
    return event;
}

SDL_Event ButtonEvent(uint32_t type, uint8_t button, int32_t x, int32_t y, uint32_t windowID)
{
    SDL_Event event {};
    event.type = type;
    event.button.windowID = windowID;
    event.button.button = button;
    event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.button.clicks = 1;
    event.button.x = x;
    event.button.y = y;
    return event;
}

SDL_Event WheelEvent(int32_t x, int32_t y, int32_t mouseX, int32_t mouseY, uint32_t direction, uint32_t windowID)
{
    SDL_Event event {};
    event.type = SDL_MOUSEWHEEL;
    event.wheel.windowID = windowID;
    event.wheel.x = x;
    event.wheel.y = y;
    event.wheel.preciseX = static_cast<float>(x);
    event.wheel.preciseY = static_cast<float>(y);
    event.wheel.direction = direction;
    event.wheel.mouseX = mouseX;
    event.wheel.mouseY = mouseY;
    return event;
}

void Push(const SDL_Event& event)
{
    SDL_Event copy = event;
    ASSERT_EQ(SDL_PushEvent(&copy), 1) << SDL_GetError();
}

} // namespace platformtest
