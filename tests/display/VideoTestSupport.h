// Test helper: SDL video for a test whose fixture is something else, pixels read back from the frame, a hand clock.
#pragma once

#include "PlatformTestSupport.h"

#include <cstdint>

namespace displaytest {

// SDL video kept as the platform tests keep it: Up() from the fixture's SetUp, Down() from its TearDown.
class VideoUp : public platformtest::VideoTest {
public:
    void Up() { SetUp(); }
    void Down() { TearDown(); }
    void TestBody() override {}
};

struct Pixel {
    int32_t red;
    int32_t green;
    int32_t blue;
};

// The pixel at (x, y) of the current context's read buffer, counted from the bottom left.
Pixel ReadPixel(int32_t x, int32_t y);

// A clock for VideoTimer::SetClockFunction that reads `fakeNow` seconds; the test moves it by hand.
extern double fakeNow;
double FakeClock();

} // namespace displaytest
