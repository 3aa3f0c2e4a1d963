// Test helper: pixels read back from the frame and the hand-set clock.
#include "VideoTestSupport.h"

#include <GL/gl.h>

namespace displaytest {

Pixel ReadPixel(int32_t x, int32_t y)
{
    uint8_t bytes[4] = {};
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, bytes);
    return Pixel { bytes[0], bytes[1], bytes[2] };
}

double fakeNow = 0.0;

double FakeClock()
{
    return fakeNow;
}

} // namespace displaytest
