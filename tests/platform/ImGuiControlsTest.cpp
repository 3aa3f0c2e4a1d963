// Dialog controls drawn with Dear ImGui: pushed pointer and text events change the registry's values and texts.
#include "PlatformTestSupport.h"

#include "foundation/MString.h"
#include "platform/ControlMenu.h"
#include "platform/ImGuiControls.h"
#include "platform/ImGuiDialogHost.h"
#include "platform/MWindow.h"
#include "platform/SDLGLContext.h"
#include "platform/WindowControls.h"

#include <SDL_opengl.h>

#include <cstring>
#include <string>

namespace {

using platformtest::ButtonEvent;
using platformtest::MotionEvent;
using platformtest::Push;

// Installed as the name field's text filter, it drops ASCII digits, so typing "Ab1c" keeps "Abc".
bool NoDigits(uint32_t character)
{
    return character < '0' || character > '9';
}

// Control IDs start at 1 because DrawControls and Click return 0 when no control changed.
constexpr uint32_t kCheckbox = 1;
constexpr uint32_t kName = 2;
constexpr uint32_t kButton = 3;
constexpr uint32_t kInactive = 4;

class ImGuiControlsTest : public platformtest::VideoTest {
protected:
    void SetUp() override
    {
        VideoTest::SetUp();
        ASSERT_TRUE(window.Initialize());
        const Rect area { 0, 0, 600, 800 };
        ASSERT_TRUE(window.CreateWindow("Display", 400, 300, &area));
        ASSERT_TRUE(context.Create(window.GetWindow())) << SDL_GetError();
        ASSERT_TRUE(host.Initialize(window.GetWindow(), context.Context()));
        ImGuiDialogHost second;
        // While the first host is initialised, a second is refused.
        EXPECT_FALSE(second.Initialize(window.GetWindow(), context.Context())) << "one dialog toolkit at a time";

        // Each control is 24 pixels tall starting at the given y: the checkbox covers y 10 to 34,
        // OK 110 to 134 and Quit 160 to 184, which the clicks at y 20, 120 and 170 hit.
        Place(controls.AddControl(kCheckbox, ControlWindow::Kind::kCheckbox, "Run in a window", 0, 1), 10, 10, 200);
        Place(controls.AddControl(kName, ControlWindow::Kind::kEditText), 10, 60, 300);
        Place(controls.AddControl(kButton, ControlWindow::Kind::kPushButton, "OK"), 10, 110, 80);
        Place(controls.AddControl(kInactive, ControlWindow::Kind::kPushButton, "Quit"), 10, 160, 80);
        SetControlActive(&controls, kInactive, false);
        SetControlTextFilter(&controls, kName, NoDigits);
        // Events from creating the window are discarded so the first Frame handles only events the
        // test pushes.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    void TearDown() override
    {
        host.Shutdown();
        context.Destroy();
        EXPECT_TRUE(window.DisposeWindow());
        VideoTest::TearDown();
    }

    static void Place(ControlWindow::Control* control, int16_t left, int16_t top, int16_t width)
    {
        // The fields are in top, left, bottom, right order, so the coordinates are swapped from
        // the parameters' order.
        control->bounds = Rect { top, left, static_cast<int16_t>(top + 24), static_cast<int16_t>(left + width) };
    }

    // Hands the pending events to the dialog and draws one frame; the last control the user changed.
    uint32_t Frame()
    {
        SDL_Event event;
        while (SDL_PollEvent(&event) != 0)
            host.ProcessEvent(event);
        host.BeginFrame();
        host.BeginDialog("Display");
        const uint32_t changed = DrawControls(controls);
        host.EndDialog();
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        host.EndFrame();
        return changed;
    }

    // A press and release of the primary button at (x, y), one frame each; the controls changed on the way.
    uint32_t Click(int32_t x, int32_t y)
    {
        const uint32_t id = SDL_GetWindowID(window.GetWindow());
        Push(MotionEvent(x, y, 0, id));
        // The pointer moves in a frame of its own before the press. The press is handled in frame
        // 0, the release is pushed before frame 1, and frame 2 lets a change reported late still
        // be caught, keeping the last nonzero ID.
        uint32_t changed = Frame();
        Push(ButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, x, y, id));
        for (int32_t frame = 0; frame < 3; ++frame) {
            if (frame == 1)
                Push(ButtonEvent(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, x, y, id));
            if (const uint32_t now = Frame(); now != 0)
                changed = now;
        }
        return changed;
    }

    void Type(const char* utf8)
    {
        SDL_Event event {};
        event.type = SDL_TEXTINPUT;
        event.text.windowID = SDL_GetWindowID(window.GetWindow());
        // The copy is cut one byte short of the buffer, so the zeroed last byte always ends the
        // text.
        strncpy(event.text.text, utf8, sizeof(event.text.text) - 1);
        Push(event);
    }

    MWindow window;
    SDLGLContext context;
    ImGuiDialogHost host;
    ControlWindow controls;
};

TEST_F(ImGuiControlsTest, ClicksChangeActiveControlsOnly)
{
    Frame();
    // The first click sets the checkbox to 1 and the second clears it, and each reports the
    // checkbox ID.
    EXPECT_EQ(Click(15, 20), kCheckbox);
    EXPECT_EQ(GetCheckbox(&controls, kCheckbox), 1);
    EXPECT_EQ(Click(15, 20), kCheckbox);
    EXPECT_EQ(GetCheckbox(&controls, kCheckbox), 0);

    EXPECT_EQ(Click(20, 120), kButton);
    EXPECT_EQ(Click(20, 170), 0u) << "an inactive button cannot be pressed";
    SetControlVisible(&controls, kCheckbox, false);
    EXPECT_EQ(Click(15, 20), 0u) << "an invisible control cannot be pressed";
    EXPECT_EQ(GetCheckbox(&controls, kCheckbox), 0);

    // Something was drawn: the dialog surface is not the cleared black.
    uint8_t pixel[4] = {};
    glReadPixels(200, 150, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    EXPECT_GT(pixel[0] + pixel[1] + pixel[2], 0);
}

TEST_F(ImGuiControlsTest, TypedTextPassesTheKeyFilterAndBecomesMacRoman)
{
    // The focus is set and two frames are drawn before any text arrives, so the typed characters
    // go to the name field.
    ASSERT_TRUE(SetControlKeyboardFocus(&controls, kName));
    Frame();
    Frame();
    Type("Ab1c");
    EXPECT_EQ(Frame(), kName);
    // These two bytes are é in UTF-8, which the field stores as MacRoman 0x8E.
    Type("\xC3\xA9");
    Frame();
    MString text;
    ASSERT_EQ(GetControlEditText(&controls, kName, &text), kControlNoErr);
    EXPECT_STREQ(text.Data(), "Abc\x8E");
}

} // namespace
