// Helpers for the platform tests: SDL video per test, synthetic SDL events, and the graphics-library pin.
#pragma once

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

SDL_Event KeyEvent(uint32_t type, SDL_Scancode scancode, SDL_Keycode symbol, uint32_t windowID, uint8_t repeat = 0);
SDL_Event MotionEvent(int32_t x, int32_t y, uint32_t state, uint32_t windowID);
SDL_Event ButtonEvent(uint32_t type, uint8_t button, int32_t x, int32_t y, uint32_t windowID);
SDL_Event WheelEvent(int32_t x, int32_t y, int32_t mouseX, int32_t mouseY, uint32_t direction, uint32_t windowID);
// Pushes the event onto SDL's queue; fails the test when SDL refuses it.
void Push(const SDL_Event& event);

} // namespace platformtest
