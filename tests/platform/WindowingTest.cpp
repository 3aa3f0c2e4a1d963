// The window system end to end, run both offscreen and on an X server: a window with an OpenGL 2.1 context
// that reports its renderer and draws, and synthetic input reaching the event queue.
#include "PlatformTestSupport.h"

#include "foundation/MEventQueue.h"
#include "platform/MGLProperties.h"
#include "platform/MWindow.h"
#include "platform/SDLEventTranslator.h"
#include "platform/SDLGLContext.h"

#include <SDL_opengl.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

using platformtest::KeyEvent;
using platformtest::MotionEvent;
using platformtest::Push;

class WindowingTest : public platformtest::WindowContextTest {
protected:
    // Opens a 640 by 480 window inside the given screen rectangle, 768 high and 1024 wide, before
    // each test.
    void SetUp() override { OpenWindow("Kestrova \xA5 Test", 640, 480, Rect { 0, 0, 768, 1024 }, true); }
};

TEST_F(WindowingTest, ContextReportsVendorRendererVersionAndExtensions)
{
    // The title passed in holds a Mac Roman byte above 127; the window system must receive it
    // converted to UTF-8.
    EXPECT_STREQ(SDL_GetWindowTitle(window.GetWindow()), "Kestrova \xE2\x80\xA2 Test") << "titles are Mac Roman";
    // The content is centred: top (768 - 480) / 2 = 144, left (1024 - 640) / 2 = 192, bottom 144 +
    // 480 = 624, right 192 + 640 = 832.
    EXPECT_EQ(window.ContentBounds(), (Rect { 144, 192, 624, 832 }));

    MGLProperties properties;
    ASSERT_TRUE(properties.Initialize());
    EXPECT_GT(properties.vendor.Length(), 0);
    EXPECT_GT(properties.renderer.Length(), 0);
    ASSERT_GT(properties.fullVersion.Length(), 0);
    // The short version must be the leading part of the full version string and contain no space.
    EXPECT_EQ(strncmp(properties.fullVersion.Data(), properties.shortVersion.Data(), properties.shortVersion.Length()), 0);
    EXPECT_EQ(properties.shortVersion.Index(" "), -1);
    int major = 0;
    int minor = 0;
    ASSERT_EQ(sscanf(properties.shortVersion.Data(), "%d.%d", &major, &minor), 2) << properties.fullVersion.Data();
    // Major and minor are folded into one number to demand at least 2.1: version 2.1 gives 21 and
    // 3.3 gives 33.
    EXPECT_GE(major * 10 + minor, 21);
    EXPECT_GT(properties.extensions.Length(), 0);
    EXPECT_TRUE(properties.multitexture);
    EXPECT_GE(properties.textureUnits, 2);
    EXPECT_TRUE(properties.edgeClamp);
    EXPECT_EQ(properties.clientStorage, properties.extensions.Index("GL_APPLE_client_storage") >= 0);
    EXPECT_EQ(properties.textureRectangle, properties.extensions.Index("GL_EXT_texture_rectangle") >= 0);

    GLint depthBits = 0;
    glGetIntegerv(GL_DEPTH_BITS, &depthBits);
    EXPECT_GE(depthBits, 24);
    // The double-buffer check runs only under the x11 driver.
    if (std::string(SDL_GetCurrentVideoDriver()) == "x11") {
        int doubleBuffer = 0;
        SDL_GL_GetAttribute(SDL_GL_DOUBLEBUFFER, &doubleBuffer);
        EXPECT_EQ(doubleBuffer, 1);
    }

    // Clearing to pure green and reading back the centre pixel shows that the context really
    // draws.
    glViewport(0, 0, 640, 480);
    glClearColor(0.0f, 1.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    uint8_t pixel[4] = {};
    glReadPixels(320, 240, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    EXPECT_EQ(pixel[0], 0);
    EXPECT_EQ(pixel[1], 255);
    EXPECT_EQ(pixel[2], 0);
    context.SwapBuffers();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(WindowingTest, PushedInputReachesTheQueueThroughTheWindow)
{
    ASSERT_TRUE(eventQueue.Initialize());
    eventQueue.StartEventQueue();
    // The translator is reset and SDL's queue emptied, so only the pushed events and whatever the
    // server adds remain.
    SDLEventTranslator::eventTranslator->Reset();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    const uint32_t id = SDL_GetWindowID(window.GetWindow());
    Push(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, id));
    Push(MotionEvent(12, 34, SDL_BUTTON_RMASK, id));
    // Pumping moves the SDL events through the translator into the event queue.
    MWindow::PumpEvents(nullptr, nullptr);

    // The X server may add events of its own (focus, pointer entering); the pushed ones keep their order.
    bool sawKey = false;
    bool sawDrag = false;
    while (eventQueue.EventPending()) {
        const MEventStructure record = eventQueue.GetNextEvent();
        if (record.type == MEventStructure::kKeyDown) {
            EXPECT_EQ(record.keyCharacter, 20u);
            EXPECT_EQ(record.keyCode, 53u);
            sawKey = true;
        } else if (record.type == MEventStructure::kMouseDrag) {
            EXPECT_TRUE(sawKey);
            // The right-button mask must arrive as button 2.
            EXPECT_EQ(record.mouseButton, 2u);
            EXPECT_EQ(record.mouseX, 12);
            EXPECT_EQ(record.mouseY, 34);
            sawDrag = true;
        }
    }
    EXPECT_TRUE(sawKey);
    EXPECT_TRUE(sawDrag);
    eventQueue.StopEventQueue();
}

} // namespace
