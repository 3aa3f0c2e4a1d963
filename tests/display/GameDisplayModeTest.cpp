// The game display mode on the real display kit (offscreen and on an X server): entering and leaving it in a window
// and full screen, where the game area lands in the drawn frame, pausing, mouse conversion, and the context's rules.
#include "DisplayTestFixture.h"
#include "LogCapture.h"
#include "VideoTestSupport.h"

#include "display/OpenGLUtilities.h"
#include "foundation/VideoTimer.h"
#include "platform/MGLProperties.h"
#include "platform/SDLEventTranslator.h"

#include <GL/gl.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace displaytest {
namespace {

// The real kit, except that no dialog is ever shown and no key counts as held.
DisplayKit QuietKit()
{
    // This copies the real SDL table and replaces two entries. The lambdas capture nothing, so
    // they convert to the table's function pointers.
    DisplayKit kit = DisplayKit::sdl;
    kit.canShowDialogs = [] { return false; };
    kit.currentKeyModifiers = [] { return 0u; };
    return kit;
}

class GameDisplayModeTest : public DisplaySelectionTest {
protected:
    void SetUp() override
    {
        // The base fixture runs first, so video comes up after the fresh singletons and
        // environment exist and goes down before they are restored.
        DisplaySelectionTest::SetUp();
        video.Up();
        // The properties global is saved and restored the same way as the base fixture's globals.
        previousProperties = MGLProperties::mGLProperties;
        properties = std::make_unique<MGLProperties>();
        // These tests never call Start, so the control runs on the real kit and `kit` stays null.
        control->SetDisplayKit(&quietKit);
    }
    void TearDown() override
    {
        // The context is torn down while video is still up. The result is ignored because
        // DestroyContext answers false when nothing is left to destroy.
        buffer->DestroyContext();
        // Both hooks are cleared so the next test starts without a fake clock or mouse converter.
        VideoTimer::SetClockFunction(nullptr);
        SDLEventTranslator::SetMouseCoordinateConverter(nullptr);
        properties.reset();
        MGLProperties::mGLProperties = previousProperties;
        video.Down();
        DisplaySelectionTest::TearDown();
    }

    // Display 0 at its preselected mode with the given settings and game area, finalised.
    void Select(uint32_t gameWidth, uint32_t gameHeight, bool runInWindow, bool useFullScreen, bool scale, bool current = false)
    {
        // Select runs Initialize on every call, so a loop can select again on the same control
        // after destroying the buffer's context.
        ASSERT_TRUE(control->Initialize(800, 600));
        ASSERT_TRUE(control->CollectDisplayInformation());
        // A negative chosenMode means no mode was preselected. The assertion stops the test before
        // -1 would be cast to an unsigned index.
        ASSERT_GE(control->displays[0].chosenMode, 0);
        control->selectedDisplay = 0;
        control->selectedMode = static_cast<uint32_t>(control->displays[0].chosenMode);
        control->gameWidth = gameWidth;
        control->gameHeight = gameHeight;
        control->use16BitGraphics = false;
        control->scaleGraphics = scale;
        control->useSquarePixels = true;
        control->useFullScreen = useFullScreen;
        control->runInWindow = runInWindow;
        // With remembering off, the selection is not meant to be kept for a later run.
        control->rememberSelection = false;
        control->useCurrentResolution = current;
        ASSERT_TRUE(control->FinalizeSettings());
    }

    // Clears the whole drawable black and fills far beyond the game area green: what shows green is the game area.
    void DrawFrame()
    {
        // glClear honours the scissor box, so the scissor test is switched off to clear the whole
        // drawable. The state is pushed first so whatever scissoring the buffer had is put back.
        glPushAttrib(GL_SCISSOR_BIT);
        glDisable(GL_SCISSOR_TEST);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        glPopAttrib();
        // The fill covers far more than any display, so only the buffer's clipping to the game
        // area limits it. Alpha 0 draws opaque.
        FillRectangle(-2000.0, -2000.0, 4000.0, 4000.0, 0.0, 1.0, 0.0, 0.0);
    }

    VideoUp video;
    DisplayKit quietKit = QuietKit();
    std::unique_ptr<MGLProperties> properties;
    MGLProperties* previousProperties = nullptr;
};

TEST_F(GameDisplayModeTest, EntersAndLeavesInAWindow)
{
    Select(800, 600, true, false, false);
    ASSERT_TRUE(control->EnterGameDisplayMode());
    ASSERT_TRUE(buffer->initialized);
    ASSERT_NE(control->gameWindow.GetWindow(), nullptr);
    EXPECT_EQ(buffer->DrawableWindow(), control->gameWindow.GetWindow());
    EXPECT_EQ(buffer->windowWidth, 800);
    EXPECT_EQ(buffer->windowHeight, 600);
    // Since use16BitGraphics is off, the selected mode carries a depth of 32.
    EXPECT_EQ(control->SelectedMode()->depth, 32u);

    // The game area is the whole window, its origin at the bottom-left corner.
    glClearColor(0.0f, 0.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    // This fills the bottom-left 400x300 quarter. In GL's bottom-up coordinates, (10, 10) lies
    // inside it, and (790, 590) near the top-right keeps the blue clear colour.
    FillRectangle(0.0, 0.0, 400.0, 300.0, 1.0, 0.0, 0.0, 0.0);
    const Pixel inside = ReadPixel(10, 10);
    const Pixel outside = ReadPixel(790, 590);
    EXPECT_EQ(inside.red, 255);
    EXPECT_EQ(inside.blue, 0);
    EXPECT_EQ(outside.red, 0);
    EXPECT_EQ(outside.blue, 255);
    buffer->SwapBuffers();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    ASSERT_TRUE(control->ExitGameDisplayMode());
    EXPECT_TRUE(buffer->disabled);
    EXPECT_FALSE(control->gameWindow.IsCreated());
}

struct FullScreenCase {
    const char* name;
    bool useFullScreen;
    bool scale;
    bool current;
};

TEST_F(GameDisplayModeTest, EntersAndLeavesFullScreenWithTheGameAreaInPlace)
{
    // Each case runs on the same control and buffer, one after the other.
    const FullScreenCase cases[] = {
        { "own full-screen context, unscaled", true, false, false },
        { "own full-screen context, scaled", true, true, false },
        { "captured display, unscaled", false, false, false },
        { "captured display at the current resolution, scaled", false, true, true },
    };
    for (const FullScreenCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The previous case's context is destroyed first; otherwise Initialize would refuse with
        // "already initialized".
        buffer->DestroyContext();
        Select(800, 600, false, c.useFullScreen, c.scale, c.current);
        ASSERT_TRUE(control->EnterGameDisplayMode());
        ASSERT_TRUE(buffer->initialized);
        // Entering may give up the full-screen context. Comparing with the requested setting
        // checks that it was kept.
        EXPECT_EQ(control->useFullScreen, c.useFullScreen) << "the full-screen context was had";
        EXPECT_EQ(control->displayCaptured, !c.useFullScreen);
        // The resolution is changed only when the display is captured and the current resolution
        // is not wanted.
        EXPECT_EQ(control->resolutionChanged, !c.useFullScreen && !c.current);
        EXPECT_TRUE(control->screenFaded);
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

        const DisplayControl::Mode& mode = *control->SelectedMode();
        ASSERT_EQ(buffer->windowWidth, static_cast<int16_t>(mode.width));
        ASSERT_EQ(buffer->windowHeight, static_cast<int16_t>(mode.height));
        DrawFrame();
        const int32_t middle = static_cast<int32_t>(mode.height / 2);
        if (c.scale) {
            // Scaled with square pixels: the game area fills as much of the display as its proportions allow.
            EXPECT_EQ(ReadPixel(buffer->gameRectangle[0] + 1, middle).green, 255);
            EXPECT_EQ(ReadPixel(buffer->gameRectangle[2] - 2, middle).green, 255);
        } else {
            // One unit per pixel, centred; nothing is drawn in the margins.
            const int32_t left = static_cast<int32_t>(mode.width - 800) / 2;
            EXPECT_EQ(ReadPixel(left - 1, middle).green, 0);
            EXPECT_EQ(ReadPixel(left, middle).green, 255);
            EXPECT_EQ(ReadPixel(left + 799, middle).green, 255);
            EXPECT_EQ(ReadPixel(left + 800, middle).green, 0);
        }
        buffer->SwapBuffers();

        ASSERT_TRUE(control->ExitGameDisplayMode());
        EXPECT_TRUE(buffer->disabled);
        EXPECT_FALSE(control->displayCaptured);
        EXPECT_FALSE(control->resolutionChanged);
        EXPECT_FALSE(control->screenFaded);
    }
}

TEST_F(GameDisplayModeTest, PauseAndRestartMoveTheContextToANewBlankingWindow)
{
    Select(1024, 768, false, false, true);
    ASSERT_TRUE(control->EnterGameDisplayMode());
    // Window IDs are compared rather than pointers, because a new window could be given the
    // address of the freed one.
    const uint32_t firstWindow = SDL_GetWindowID(control->gameWindowRef);
    ASSERT_TRUE(control->PauseGameDisplayMode());
    // Pausing gives the display back: the buffer is detached, and nothing stays captured or
    // changed.
    EXPECT_TRUE(buffer->disabled);
    EXPECT_FALSE(control->displayCaptured);
    EXPECT_FALSE(control->resolutionChanged);

    ASSERT_TRUE(control->RestartGameDisplayMode());
    EXPECT_FALSE(buffer->disabled);
    EXPECT_TRUE(control->displayCaptured);
    ASSERT_NE(control->gameWindowRef, nullptr);
    EXPECT_NE(SDL_GetWindowID(control->gameWindowRef), firstWindow);
    EXPECT_EQ(buffer->DrawableWindow(), control->gameWindowRef);
    DrawFrame();
    // (512, 384) is the centre of the 1024x768 game area on the new window.
    EXPECT_EQ(ReadPixel(512, 384).green, 255);

    LogCapture log;
    // The second restart succeeds but logs one refusal per step that was already done.
    ASSERT_TRUE(control->RestartGameDisplayMode()) << "a restart without a pause only logs its refusals";
    EXPECT_TRUE(log.Contains("The resolution of the screen has already been changed."));
    EXPECT_TRUE(log.Contains("The screen has already been captured."));
    EXPECT_TRUE(log.Contains("The OpenGL buffer object was never disabled."));
    ASSERT_TRUE(control->ExitGameDisplayMode());
}

TEST_F(GameDisplayModeTest, PauseAndRestartKeepTheFullScreenContextOnItsOwnWindow)
{
    // No blanking window may come over the context's own window: it would hide the game and take its focus, and
    // losing the focus pauses the game again.
    Select(1024, 768, false, true, true);
    ASSERT_TRUE(control->EnterGameDisplayMode());
    ASSERT_TRUE(control->DrawsWithOwnFullScreenWindow());
    SDL_Window* own = buffer->DrawableWindow();
    ASSERT_NE(own, nullptr);
    // This restart follows EnterGameDisplayMode directly, with no pause in between.
    ASSERT_TRUE(control->RestartGameDisplayMode()) << "the first activation comes before any pause";
    EXPECT_FALSE(control->displayCaptured);
    EXPECT_EQ(buffer->DrawableWindow(), own);

    ASSERT_TRUE(control->PauseGameDisplayMode());
    EXPECT_TRUE(buffer->disabled);
    // A full-screen context's window stays shown while paused.
    EXPECT_EQ(SDL_GetWindowFlags(own) & SDL_WINDOW_HIDDEN, 0u) << "the player must be able to bring it back";
    ASSERT_TRUE(control->RestartGameDisplayMode());
    EXPECT_FALSE(buffer->disabled);
    EXPECT_FALSE(control->displayCaptured);
    EXPECT_EQ(buffer->DrawableWindow(), own);
    DrawFrame();
    EXPECT_EQ(ReadPixel(512, 384).green, 255);
    ASSERT_TRUE(control->ExitGameDisplayMode());
}

TEST_F(GameDisplayModeTest, MousePositionsReachTheInputLayerInGameUnits)
{
    Select(800, 600, false, true, false);
    ASSERT_TRUE(control->EnterGameDisplayMode());
    struct Case {
        int32_t x;
        int32_t y;
        int32_t gameX;
        int32_t gameY;
    };
    // For a 1024x768 full-screen window, the margins are 112 and 84, so a mouse at (112, 84) maps
    // to game (0, 0).
    const int32_t marginX = (buffer->windowWidth - 800) / 2;
    const int32_t marginY = (buffer->windowHeight - 600) / 2;
    const Case cases[] = {
        { marginX, marginY, 0, 0 },
        { marginX + 400, marginY + 300, 400, 300 },
        { marginX + 799, marginY + 599, 799, 599 },
        { marginX - 10, marginY - 4, -10, -4 },
    };
    for (const Case& c : cases) {
        SDL_Event event {};
        event.type = SDL_MOUSEMOTION;
        event.motion.x = c.x;
        event.motion.y = c.y;
        // A mouse motion event translates into exactly one platform event.
        MPlatformEvent translated[SDLEventTranslator::kMaxEventsPerSDLEvent];
        ASSERT_EQ(SDLEventTranslator::eventTranslator->Translate(event, translated), 1);
        EXPECT_EQ(translated[0].mouseX, c.gameX);
        EXPECT_EQ(translated[0].mouseY, c.gameY);
    }
    ASSERT_TRUE(control->ExitGameDisplayMode());
}

TEST_F(GameDisplayModeTest, DrawnFadesVeilTheFrameAndNeverTouchTheGamma)
{
    // The fake clock drives VideoTimer through `fakeNow`, so fade progress can be set exactly.
    VideoTimer::SetClockFunction(FakeClock);
    fakeNow = 10.0;
    Select(1024, 768, false, true, true);
    ASSERT_TRUE(control->EnterGameDisplayMode());
    EXPECT_TRUE(control->fadesEnabled);
    // Entering starts a fade to black at 10.0 that rises linearly over 0.75 s. At 10.375 it is
    // 0.375 / 0.75 = 0.5 opaque, and by 11.0 it is fully opaque.
    EXPECT_DOUBLE_EQ(buffer->FadeOpacity(), 0.0);
    fakeNow = 10.375;
    EXPECT_DOUBLE_EQ(buffer->FadeOpacity(), 0.5);
    fakeNow = 11.0;
    EXPECT_DOUBLE_EQ(buffer->FadeOpacity(), 1.0);
    // The fade back starts at 11.0. At 11.375 the veil is half-way, so green reads about 255 * 0.5
    // ≈ 128.
    control->FadeScreenIn();
    fakeNow = 11.375;
    DrawFrame();
    // The veil is drawn over a finished frame, which is how the fade shows without changing the
    // gamma.
    buffer->DrawFadeVeil();
    EXPECT_NEAR(ReadPixel(512, 384).green, 128, 2) << "half-way back from black";
    fakeNow = 12.0;
    DrawFrame();
    buffer->DrawFadeVeil();
    EXPECT_EQ(ReadPixel(512, 384).green, 255);
    ASSERT_TRUE(control->ExitGameDisplayMode());

    // A screen without a gamma table is never faded; entering and leaving still work.
    buffer->DestroyContext();
    DisplayKit noGamma = quietKit;
    // Here a gamma query answering -1 counts as a display without a gamma table.
    noGamma.getGamma = [](uint32_t) { return -1; };
    control->SetDisplayKit(&noGamma);
    Select(1024, 768, false, true, true);
    ASSERT_TRUE(control->EnterGameDisplayMode());
    EXPECT_FALSE(control->fadesEnabled);
    EXPECT_FALSE(control->screenFaded);
    fakeNow = 20.0;
    // Without fades, the opacity stays at 0 whatever the clock says.
    EXPECT_DOUBLE_EQ(buffer->FadeOpacity(), 0.0);
    ASSERT_TRUE(control->ExitGameDisplayMode());
}

TEST_F(GameDisplayModeTest, TheDefaultSelectionIsEnteredWhereNoDialogCanBeShown)
{
    // The quiet kit cannot show dialogs, and the temporary preferences folder holds no saved
    // selection. The default selection is therefore used.
    ASSERT_TRUE(control->Initialize(800, 600));
    ASSERT_TRUE(control->HandleDisplaySelection(false));
    EXPECT_FALSE(control->usedSavedSelection);
    EXPECT_TRUE(control->useFullScreen);
    ASSERT_TRUE(control->EnterGameDisplayMode());
    DrawFrame();
    EXPECT_EQ(ReadPixel(buffer->windowWidth / 2, buffer->windowHeight / 2).green, 255);
    ASSERT_TRUE(control->ExitGameDisplayMode());
}

TEST_F(GameDisplayModeTest, TheKitListsTheDisplaysModesAsSafeUnstretchedAndHashed)
{
    // This uses the real SDL table directly, not the quiet copy.
    const DisplayKit& kit = DisplayKit::sdl;
    Rect bounds[16] {};
    const uint32_t count = kit.getDisplayList(bounds, 16);
    ASSERT_GE(count, 1u);
    int32_t error = 0;
    const uint32_t screen = kit.newScreenRef(&bounds[0], &error);
    // The real kit numbers its screens from 1, like the fake.
    ASSERT_EQ(screen, 1u);
    EXPECT_EQ(error, 0);
    DisplayKit::Resolution current;
    ASSERT_EQ(kit.getCurrentSetting(screen, &current), 0);
    // A Rect's width is right minus left.
    EXPECT_EQ(current.width, static_cast<uint32_t>(bounds[0].right - bounds[0].left));
    std::vector<DisplayKit::Resolution> modes;
    ASSERT_EQ(kit.getResolutionList(screen, &modes), 0);
    ASSERT_FALSE(modes.empty());
    bool currentListed = false;
    for (const DisplayKit::Resolution& mode : modes) {
        EXPECT_EQ(mode.safe, 1);
        EXPECT_EQ(mode.flags, 0);
        // Each mode offers at least one depth from the mask 48, the fake's default.
        EXPECT_NE(mode.depthMask & 48, 0u);
        // The ID is recomputed from the size and the whole-Hz rate, which is refreshRate >> 16 in
        // 16.16 fixed point.
        EXPECT_EQ(mode.resolutionID, DisplayKit::ResolutionID(mode.width, mode.height, mode.refreshRate >> 16));
        currentListed = currentListed || mode.resolutionID == current.resolutionID;
    }
    EXPECT_TRUE(currentListed);
    EXPECT_EQ(kit.getMaxDevice(&bounds[0]), 1u);
    // A rectangle far off every display matches no device and yields 0.
    const Rect nowhere { -30000, -30000, -29000, -29000 };
    EXPECT_EQ(kit.getMaxDevice(&nowhere), 0u);
    // Dialogs are available on every video driver except the offscreen one.
    EXPECT_EQ(kit.canShowDialogs(), std::string(SDL_GetCurrentVideoDriver()) != "offscreen");
    EXPECT_NE(DisplayKit::ResolutionID(1024, 768, 60), DisplayKit::ResolutionID(1024, 768, 75));
    EXPECT_EQ(DisplayKit::ResolutionID(1024, 768, 60), DisplayKit::ResolutionID(1024, 768, 60));
}

class GLContextTest : public GameDisplayModeTest {};

TEST_F(GLContextTest, InitializeEnableAndDisableKeepTheirRules)
{
    // This sets the video memory size in MB. Offscreen there is no renderer query, so this setting
    // becomes the buffer's video memory.
    setenv("KESTROVA_VIDEO_MEMORY_MB", "64", 1);
    MWindow window;
    ASSERT_TRUE(window.Initialize());
    // Rect runs top, left, bottom, right, so this is a 1024x768 area.
    const Rect area { 0, 0, 768, 1024 };
    ASSERT_TRUE(window.CreateWindow("Context", 640, 480, &area));
    {
        LogCapture log;
        // The device handle comes first and the window second. A null window is refused, then a
        // device of 0, and the buffer stays uninitialised after both.
        EXPECT_FALSE(buffer->Initialize(1, nullptr, 640, 480, 640, 480, 60, false, false, false, false, true, false));
        EXPECT_TRUE(log.Contains("The window reference submitted was NULL."));
        EXPECT_FALSE(buffer->Initialize(0, window.GetWindow(), 640, 480, 640, 480, 60, false, false, false, false, true, false));
        EXPECT_TRUE(log.Contains("The graphics device handle submitted was NULL."));
        EXPECT_FALSE(buffer->initialized);
    }
    {
        LogCapture log;
        ASSERT_TRUE(buffer->Initialize(1, window.GetWindow(), 640, 480, 640, 480, 60, false, false, false, false, true, false));
        EXPECT_TRUE(log.Contains("OpenGL vendor ........... "));
        EXPECT_TRUE(log.Contains("OpenGL hardware acceleration .... "));
        EXPECT_TRUE(log.Contains("Number of devices for this pixel format ...... 1"));
        // The renderer report tells what SDL and GL know and says so where they know nothing.
        const std::string text = log.Text();
        EXPECT_TRUE(log.Contains("OpenGL full compliance .......... not available\n"));
        EXPECT_TRUE(log.Contains("OpenGL offscreen rendering ...... YES\n")) << "Mesa renders into framebuffer objects";
        // The probe context is made with the same attributes as the game's, which is current now.
        GLint depthBits = 0;
        // The depth reported for the probe context must match that of the game's context, which is
        // current.
        glGetIntegerv(GL_DEPTH_BITS, &depthBits);
        EXPECT_TRUE(log.Contains("                                  Has " + std::to_string(depthBits) +
                                 " bit depth capability.\n"))
            << text;
        EXPECT_TRUE(log.Contains("Stencil mode support ............ 0x")) << text;
        EXPECT_TRUE(log.Contains("Accumulation mode support ....... 0x")) << text;
        EXPECT_TRUE(log.Contains("                                  AGL_")) << "a colour mode named from the channel sizes";
        EXPECT_TRUE(log.Contains("Has monoscopic capability.\n")) << text;
        // The offscreen driver's surfaces have one buffer, a window's two.
        EXPECT_NE(log.Contains("Has double buffer capability.\n"), log.Contains("Has single buffer capability.\n"))
            << text;
        EXPECT_TRUE(log.Contains("Maximum aux buffers ............. ")) << text;
        EXPECT_TRUE(log.Contains("Minimum level ................... 0\n")) << text;
        EXPECT_TRUE(log.Contains("Maximum level ................... ")) << text;
        EXPECT_FALSE(log.Contains("level ................... not available")) << "GLX and EGL both list their levels";
    }
    EXPECT_TRUE(buffer->multitextureSupported);
    EXPECT_GE(buffer->multitextureUnits, 2);
    EXPECT_GT(buffer->videoMemory, 0.0);
    if (std::string(SDL_GetCurrentVideoDriver()) == "offscreen")
        EXPECT_DOUBLE_EQ(buffer->videoMemory, 64.0) << "no renderer query offscreen: the setting";
    // The window and the game area are both 640 wide, so the display-to-game ratio is 1.
    EXPECT_DOUBLE_EQ(buffer->displayOverGameX, 1.0);
    unsetenv("KESTROVA_VIDEO_MEMORY_MB");

    LogCapture log;
    // A second Initialize is refused even with a different size, and the buffer stays initialised.
    EXPECT_FALSE(buffer->Initialize(1, window.GetWindow(), 800, 600, 640, 480, 60, false, false, false, false, true, false));
    EXPECT_TRUE(log.Contains("The OpenGL buffer has already been initialized."));
    EXPECT_TRUE(buffer->initialized);

    // Enabling an enabled buffer is refused. VBL synchronisation can be switched only while the
    // buffer is enabled.
    EXPECT_FALSE(buffer->EnableContext());
    EXPECT_TRUE(log.Contains("The OpenGL buffer object was never disabled."));
    EXPECT_TRUE(buffer->EnableVBLSynch());
    ASSERT_TRUE(buffer->DisableContext());
    EXPECT_FALSE(buffer->DisableContext());
    EXPECT_TRUE(log.Contains("The OpenGL buffer object was already disabled."));
    EXPECT_FALSE(buffer->DisableVBLSynch());
    EXPECT_TRUE(log.Contains("The OpenGL buffer object is disabled."));

    // A detached buffer comes back live on a new window; a live one only records the window.
    MWindow second;
    ASSERT_TRUE(second.Initialize());
    ASSERT_TRUE(second.CreateWindow("Second", 320, 240, &area));
    // The buffer was disabled above, so the new window re-enables it and takes its 320-pixel
    // width.
    ASSERT_TRUE(buffer->SetNewWindow(second.GetWindow()));
    EXPECT_FALSE(buffer->disabled);
    EXPECT_EQ(buffer->DrawableWindow(), second.GetWindow());
    EXPECT_EQ(buffer->windowWidth, 320);
    // The buffer is live now, so it keeps drawing into the second window and only records the new
    // one.
    ASSERT_TRUE(buffer->SetNewWindow(window.GetWindow()));
    EXPECT_EQ(buffer->DrawableWindow(), second.GetWindow());
    EXPECT_EQ(buffer->window, window.GetWindow());

    EXPECT_TRUE(buffer->IsExtensionSupported("GL_ARB_multitexture"));
    // Only whole extension names match: a prefix, an empty name and two names joined by a space
    // all fail.
    EXPECT_FALSE(buffer->IsExtensionSupported("GL_ARB_multi"));
    EXPECT_FALSE(buffer->IsExtensionSupported(""));
    EXPECT_FALSE(buffer->IsExtensionSupported("GL_ARB_multitexture GL_ARB_imaging"));

    EXPECT_TRUE(buffer->DestroyContext());
    EXPECT_FALSE(buffer->initialized);
    // After DestroyContext the buffer is uninitialised, so a second call answers false.
    EXPECT_FALSE(buffer->DestroyContext()) << "nothing left to disable";
    EXPECT_TRUE(second.DisposeWindow());
    EXPECT_TRUE(window.DisposeWindow());
}

TEST_F(GLContextTest, FilledRectanglesAreOpaqueOrPremultipliedOverWhatLiesBelow)
{
    Select(800, 600, true, false, false);
    ASSERT_TRUE(control->EnterGameDisplayMode());
    struct Case {
        double red;
        double alpha;
        int32_t expectedRed;
        int32_t expectedGreen;
    };
    // Over a green of 200: alpha 0 or less is opaque; alpha 0.5 halves what lies below and adds the colour in full.
    const Case cases[] = { { 0.5, 0.0, 128, 0 }, { 0.5, -1.0, 128, 0 }, { 0.5, 0.5, 128, 100 }, { 0.0, 1.0, 0, 0 } };
    // Each case clears to green 200 first, so the rectangles never stack on one another.
    for (const Case& c : cases) {
        glClearColor(0.0f, 200.0f / 255.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        FillRectangle(100.0, 100.0, 300.0, 200.0, c.red, 0.0, 0.0, c.alpha);
        const Pixel inside = ReadPixel(200, 150);
        EXPECT_NEAR(inside.red, c.expectedRed, 1) << c.alpha;
        EXPECT_NEAR(inside.green, c.expectedGreen, 1) << c.alpha;
        EXPECT_EQ(ReadPixel(50, 150).green, 200) << "only the rectangle";
        // FillRectangle leaves blending off and 2D texturing on afterwards.
        EXPECT_FALSE(glIsEnabled(GL_BLEND));
        EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
    }
    // Erasing draws transparent black with the blending in force: opaque black here.
    EraseRectangle(100.0, 100.0, 50.0, 50.0);
    EXPECT_EQ(ReadPixel(120, 120).green, 0);
    // BuildFontGL answers 0 here.
    EXPECT_EQ(BuildFontGL(nullptr, 0, 0, 12), 0u) << "no platform bitmap fonts";
    ASSERT_TRUE(control->ExitGameDisplayMode());
}

} // namespace
} // namespace displaytest
