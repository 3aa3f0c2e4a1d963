// The hold on the OpenGL driver: nothing held before SDL's video runs; held, the driver outlives its last window;
// let go twice, it is let go once, so a window that still holds the driver keeps it.
#include "platform/GLLibraryHold.h"

#include "PlatformTestSupport.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace {

// Whether SDL has an OpenGL driver loaded: it finds no function without one.
bool DriverLoaded()
{
    return SDL_GL_GetProcAddress("glGetString") != nullptr;
}

SDL_Window* OpenGLWindow()
{
    return SDL_CreateWindow("hold", 0, 0, 16, 16, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
}

// A suite of its own (one process): no other test holds the driver here.
TEST(GLLibraryHold, KeepsTheDriverLoadedBetweenWindowsAndIsLetGoOnce)
{
    ASSERT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
    {
        GLLibraryHold early;
        EXPECT_FALSE(early.Held()) << "no video, nothing to hold";
    }
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    {
        GLLibraryHold hold;
        ASSERT_TRUE(hold.Held()) << SDL_GetError();
        SDL_Window* probe = OpenGLWindow();
        ASSERT_NE(probe, nullptr) << SDL_GetError();
        // Mesa's allocations stay attributable to the leak checker once the driver goes.
        platformtest::PinGraphicsLibraries();
        SDL_DestroyWindow(probe);
        EXPECT_TRUE(DriverLoaded()) << "the hold kept the driver past its only window";

        SDL_Window* game = OpenGLWindow();
        ASSERT_NE(game, nullptr) << SDL_GetError();
        hold.Release();
        hold.Release();
        EXPECT_FALSE(hold.Held());
        EXPECT_TRUE(DriverLoaded()) << "the game's window still holds the driver";
        SDL_DestroyWindow(game);
        EXPECT_FALSE(DriverLoaded()) << "the driver goes with the last window once nothing holds it";
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

} // namespace
