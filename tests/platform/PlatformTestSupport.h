// Helpers for the platform tests: SDL video per test, a window with a context, synthetic SDL events, and the
// graphics-library pin.
#pragma once

#include "foundation/Rect.h"
#include "platform/MGLProperties.h"
#include "platform/MWindow.h"
#include "platform/SDLGLContext.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>

namespace platformtest {

// Keeps every shared library loaded right now in memory until the process ends. Mesa's driver allocates
// memory it never frees and is unloaded when SDL closes the context, after which the leak checker can no
// longer tell whose memory it was; pinned, the driver's allocations stay attributable (or reachable).
void PinGraphicsLibraries();

// SDL's video subsystem, started by the first test that needs it and stopped after the last test of the program;
// each test starts and ends with an empty SDL event queue.
class VideoTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
};

// A window of the test's own with an OpenGL context made current on it; both go, and the OpenGL properties
// pointer comes back, when the test ends.
class WindowContextTest : public VideoTest {
protected:
    // For SetUp: starts video, then makes the window `title`, `width` x `height` centred in `area` (shown when
    // `show`) and the context.
    void OpenWindow(const char* title, int32_t width, int32_t height, const Rect& area, bool show);
    void TearDown() override;

    MWindow window;
    SDLGLContext context;
    MGLProperties* previousProperties = MGLProperties::mGLProperties;
};

SDL_Event KeyEvent(uint32_t type, SDL_Scancode scancode, SDL_Keycode symbol, uint32_t windowID, uint8_t repeat = 0);
SDL_Event MotionEvent(int32_t x, int32_t y, uint32_t state, uint32_t windowID);
SDL_Event ButtonEvent(uint32_t type, uint8_t button, int32_t x, int32_t y, uint32_t windowID);
SDL_Event WheelEvent(int32_t x, int32_t y, int32_t mouseX, int32_t mouseY, uint32_t direction, uint32_t windowID);
// Pushes the event onto SDL's queue; fails the test when SDL refuses it.
void Push(const SDL_Event& event);

} // namespace platformtest
