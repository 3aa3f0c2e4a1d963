// Shared set-up of the screens tests: the preferences folder and one OpenGL context for the whole program.
#include "ScreensTestEnvironment.h"

#include "PlatformTestSupport.h"
#include "TestSupport.h"

#include "foundation/Rect.h"
#include "platform/MWindow.h"
#include "platform/SDLGLContext.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

namespace screenstest {

namespace {

testsupport::TempFolder& ConfigFolder()
{
    // The folder is created on first use and lives until the program ends, so every test shares
    // it.
    static testsupport::TempFolder folder;
    return folder;
}

// A single window and context serve the whole program. videoStarted records that SDL video and the
// OpenGL library are loaded.
MWindow glWindow;
SDLGLContext glContext;
bool videoStarted = false;

class GLEnvironment : public testing::Environment {
public:
    void TearDown() override
    {
        if (!videoStarted)
            return;
        // Undoes UseGLContext's set-up in reverse order: the context goes before its window, then
        // the library and the video subsystem.
        platformtest::PinGraphicsLibraries();
        glContext.Destroy();
        (void)glWindow.DisposeWindow();
        SDL_GL_UnloadLibrary();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        videoStarted = false;
    }
};

[[maybe_unused]] testing::Environment* const glEnvironment = testing::AddGlobalTestEnvironment(new GLEnvironment);

} // namespace

MPreferences& FreshPreferences()
{
    static const bool initialised = [] {
        // XDG_CONFIG_HOME is pointed at the temporary folder before Initialize, so the preferences
        // file lands under PreferencesFolder. The lambda runs once for the program.
        setenv("XDG_CONFIG_HOME", ConfigFolder().Path().c_str(), 1);
        return preferences.Initialize("kestrova.prefs");
    }();
    EXPECT_TRUE(initialised);
    (void)preferences.DeleteResources(0, 0xFFFFFFFF);
    std::error_code ignored;
    std::filesystem::remove(PreferencesFolder() / "kestrova.prefs", ignored);
    return preferences;
}

std::filesystem::path PreferencesFolder()
{
    return ConfigFolder().Path() / "kestrova";
}

bool UseGLContext()
{
    if (!videoStarted) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0 || SDL_GL_LoadLibrary(nullptr) != 0)
            return false;
        platformtest::PinGraphicsLibraries();
        // videoStarted is set before the window is created, so the environment's TearDown still
        // shuts video down if the window or context fails.
        videoStarted = true;
        SDLGLContext::SetAttributes();
        const Rect area {0, 0, 600, 800};
        if (!glWindow.Initialize() || !glWindow.CreateWindow("Kestrova tests", 256, 256, &area)
            || !glContext.Create(glWindow.GetWindow()))
            return false;
    }
    // Called on every use, so the shared context is made current again for each test.
    return glContext.MakeCurrent();
}

} // namespace screenstest
