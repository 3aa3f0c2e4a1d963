// The display-selection dialog in a real window drawn with Dear ImGui: pushed clicks press OK, the window's close
// request quits, and the dialog picture shows the screen map.
#include "DisplayTestFixture.h"
#include "PlatformTestSupport.h"
#include "VideoTestSupport.h"

#include "platform/ScreenMap.h"

#include <SDL.h>

#include <atomic>

namespace displaytest {
namespace {

// The user at the mouse, on a timer thread: every cycle moves to the target, presses and releases the primary
// button, until told to stop (the dialog may need a frame or two before it takes a click). Or asks to quit.
struct RemoteUser {
    std::atomic<bool> stop { false };
    bool quit = false;
    int32_t x = 0;
    int32_t y = 0;
    int32_t step = 0;
};

uint32_t Act(uint32_t interval, void* data)
{
    auto* user = static_cast<RemoteUser*>(data);
    if (user->stop.load())
        return 0;
    SDL_Event event {};
    if (user->quit) {
        event.type = SDL_QUIT;
        SDL_PushEvent(&event);
        return interval;
    }
    switch (user->step++ % 3) {
    case 0:
        event = platformtest::MotionEvent(user->x, user->y, 0, 0);
        break;
    case 1:
        event = platformtest::ButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, user->x, user->y, 0);
        break;
    default:
        event = platformtest::ButtonEvent(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, user->x, user->y, 0);
        break;
    }
    SDL_PushEvent(&event);
    return interval;
}

class SelectionDialogWindowTest : public DisplaySelectionTest {
protected:
    void SetUp() override
    {
        DisplaySelectionTest::SetUp();
        video.Up();
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_TIMER), 0);
        kitWithDialog = DisplayKit::sdl;
        kitWithDialog.canShowDialogs = [] { return true; };
        kitWithDialog.currentKeyModifiers = [] { return 0u; };
        control->SetDisplayKit(&kitWithDialog);
        ASSERT_TRUE(control->Initialize(800, 600));
    }
    void TearDown() override
    {
        SDL_QuitSubSystem(SDL_INIT_TIMER);
        video.Down();
        DisplaySelectionTest::TearDown();
    }

    // Runs the whole selection with the dialog while the user acts.
    bool RunWith(RemoteUser& user)
    {
        const SDL_TimerID timer = SDL_AddTimer(150, Act, &user);
        const bool result = control->HandleDisplaySelection(true);
        user.stop = true;
        SDL_RemoveTimer(timer);
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        return result;
    }

    VideoUp video;
    DisplayKit kitWithDialog;
};

TEST_F(SelectionDialogWindowTest, ClickingOKAcceptsThePreselectedModeAndStoresIt)
{
    RemoteUser user;
    const Rect ok { 420, 632, 446, 704 };
    user.x = ok.left + 10;
    user.y = ok.top + 8;
    ASSERT_TRUE(RunWith(user));
    EXPECT_FALSE(DisplayControl::userSelectedQuit);
    EXPECT_EQ(control->selectedDisplay, control->mainDisplay);
    ASSERT_NE(control->SelectedMode(), nullptr);
    EXPECT_GE(control->gameWidth, 800u);
    EXPECT_NE(control->selectedDevice, 0u);
    EXPECT_TRUE(store->ResourceExists(DisplayControl::kPreferenceID));
    EXPECT_EQ(DisplayControl::displayControlWindow, nullptr);

    // The map pictured the displays while the dialog was up.
    const auto& shapes = control->GetScreenMap().Shapes();
    ASSERT_FALSE(shapes.empty());
    EXPECT_EQ(shapes.front().bounds, control->mapBounds);
}

TEST_F(SelectionDialogWindowTest, AQuitRequestEndsTheSelection)
{
    RemoteUser user;
    user.quit = true;
    EXPECT_FALSE(RunWith(user));
    EXPECT_TRUE(DisplayControl::userSelectedQuit);
    EXPECT_FALSE(store->ResourceExists(DisplayControl::kPreferenceID));
}

} // namespace
} // namespace displaytest
