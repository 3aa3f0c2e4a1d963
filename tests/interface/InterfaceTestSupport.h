// Helpers for the interface tests: dialogs installed from built definitions, synthetic input through the SDL
// translator, the interface sounds recorded, and a live OpenGL context laid out like the display area.
#pragma once

#include "PlatformTestSupport.h"

#include "interface/DialogResourceBuilder.h"
#include "platform/MWindow.h"
#include "platform/SDLGLContext.h"

#include "TestSupport.h"

#include <SDL.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace interfacetest {

// Writes the dialogs into a container file in `folder` (in the byte order given) and adds each to the global
// dialog cache, which is emptied first and given the offsets. False when a dialog could not be added.
bool InstallDialogs(const std::filesystem::path& folder, const std::vector<std::pair<uint32_t, DialogResourceBuilder>>& dialogs,
    double xOffset = 0.0, double yOffset = 0.0, bool bigEndian = false);

// Puts the control table, the interface state and the event queue back to their start-of-program values.
void ResetInterfaceState();

// Interface sounds played since Start, by category.
class SoundRecorder {
public:
    SoundRecorder();
    ~SoundRecorder();
    SoundRecorder(const SoundRecorder&) = delete;
    SoundRecorder& operator=(const SoundRecorder&) = delete;
    [[nodiscard]] const std::vector<uint32_t>& Played() const;
    void Clear();
};

// Input as the player makes it: SDL events turned into queued events by the translator, positions in screen
// coordinates (the identity converter). Modifier keys are held until released.
class Input {
public:
    void KeyDown(SDL_Scancode scancode, SDL_Keycode symbol = SDLK_UNKNOWN);
    void KeyUp(SDL_Scancode scancode, SDL_Keycode symbol = SDLK_UNKNOWN);
    void Key(SDL_Scancode scancode, SDL_Keycode symbol = SDLK_UNKNOWN);
    // Letters, digits and the space bar, with shift for capitals.
    void Type(const std::string& text);
    void Press(int32_t x, int32_t y);
    void Release(int32_t x, int32_t y);
    void Move(int32_t x, int32_t y);
    void Drag(int32_t x, int32_t y);

private:
    void Send(const SDL_Event& event);
};

// Glyph sheets of plain squares for the six sprite fonts (IDs 50000 to 50021) and an initialised text renderer,
// so that texts have their real widths and draw as blocks. Needs a current OpenGL context.
bool LoadTestFonts();
// Unloads the sheets again (before the context goes) and leaves the renderer uninitialised.
void UnloadTestFonts();

// A live OpenGL context on an offscreen window of width x height pixels with one unit per pixel, the origin at
// the bottom left: the drawing coordinates of a display area of that size.
class GLContextTest : public platformtest::VideoTest {
protected:
    void SetUp() override { OpenContext(256, 256); }
    void TearDown() override;

    void OpenContext(int32_t width, int32_t height);
    // The 2D projection of the display area, blending off, texturing on.
    void ResetProjection() const;
    void Clear(double red, double green, double blue) const;
    [[nodiscard]] std::array<int32_t, 4> ReadPixel(int32_t x, int32_t y) const;
    // The whole back buffer as RGBA rows, bottom row first.
    [[nodiscard]] std::vector<uint8_t> ReadBuffer() const;
    // Writes the back buffer as a PNG picture (for looking at by eye); false when it cannot be written.
    bool SavePicture(const std::filesystem::path& file) const;

    MWindow window;
    SDLGLContext context;
    int32_t contextWidth = 0;
    int32_t contextHeight = 0;
};

} // namespace interfacetest
