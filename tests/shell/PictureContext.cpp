// Test helper: an OpenGL context for the tests that make real photographs (pictures live in textures too).
#include "PictureContext.h"

#include "foundation/Rect.h"
#include "platform/MWindow.h"
#include "platform/SDLGLContext.h"
#include "shell/Thumbnail.h"

#include <SDL.h>
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace picturetest {

namespace {

MWindow glWindow;
SDLGLContext glContext;
bool videoStarted = false;

// Mesa allocates memory it never frees and is unloaded when SDL closes; kept loaded, its allocations stay
// attributable to a loaded library and the leak checker leaves them alone.
void PinLoadedLibraries()
{
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line)) {
        const size_t slash = line.find('/');
        if (slash != std::string::npos && line.find(".so", slash) != std::string::npos)
            dlopen(line.substr(slash).c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
    }
}

class PictureEnvironment : public testing::Environment {
public:
    void TearDown() override
    {
        if (!videoStarted)
            return;
        PinLoadedLibraries();
        glContext.Destroy();
        (void)glWindow.DisposeWindow();
        SDL_GL_UnloadLibrary();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        videoStarted = false;
    }
};

[[maybe_unused]] testing::Environment* const pictureEnvironment =
    testing::AddGlobalTestEnvironment(new PictureEnvironment);

} // namespace

bool UsePictureContext()
{
    if (!videoStarted) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0 || SDL_GL_LoadLibrary(nullptr) != 0)
            return false;
        PinLoadedLibraries();
        videoStarted = true;
        SDLGLContext::SetAttributes();
        const Rect area {0, 0, 600, 800};
        if (!glWindow.Initialize() || !glWindow.CreateWindow("Kestrova tests", 256, 256, &area)
            || !glContext.Create(glWindow.GetWindow()))
            return false;
    }
    return glContext.MakeCurrent();
}

bool MakePhotograph(Thumbnail& picture, unsigned seed)
{
    constexpr uint32_t kSide = 128;
    std::vector<uint8_t> pixels(kSide * kSide * 4);
    for (size_t at = 0; at < pixels.size(); ++at)
        pixels[at] = static_cast<uint8_t>(seed * 31 + at * 7 + (at >> 9));
    return picture.Initialize()
        && picture.InitializeFromImageData(pixels.data(), Thumbnail::kFormatRGBA, kSide, kSide, 0, 1, 2, 3, 4,
            kSide * 4);
}

} // namespace picturetest
