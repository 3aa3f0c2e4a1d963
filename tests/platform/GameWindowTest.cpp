// The game window: centring, the flags each operation requires, disposal, and the event handler's results.
#include "PlatformTestSupport.h"

#include "foundation/MEventQueue.h"
#include "platform/MWindow.h"
#include "platform/SDLEventTranslator.h"

#include <string>
#include <vector>

namespace {

using platformtest::ButtonEvent;
using platformtest::KeyEvent;
using platformtest::MotionEvent;
using platformtest::WheelEvent;

// Counts the calls MWindow makes to the event hook; SetUp and each handler case reset it to 0.
int32_t hookCalls = 0;
void CountHook()
{
    ++hookCalls;
}

// SetUp starts the event queue, resets the translator and installs the counting hook. TearDown
// removes the hook and restores the global queue pointer before stopping and flushing the queue,
// because one test sets that pointer to null.
class GameWindowTest : public platformtest::VideoTest {
protected:
    void SetUp() override
    {
        VideoTest::SetUp();
        ASSERT_TRUE(eventQueue.Initialize());
        eventQueue.StartEventQueue();
        SDLEventTranslator::eventTranslator->Reset();
        hookCalls = 0;
        MWindow::SetEventReceivedHook(CountHook);
    }
    void TearDown() override
    {
        MWindow::SetEventReceivedHook(nullptr);
        MEventQueue::eventQueue = &eventQueue;
        eventQueue.StopEventQueue();
        eventQueue.FlushEvents();
        VideoTest::TearDown();
    }
};

// Rects are top, left, bottom, right. For a 1024 × 768 area and an 800 × 600 window the left is
// (1024 − 800) / 2 = 112 and the top is (768 − 600) / 2 = 84. An odd gap such as 1025 − 800 = 225
// gives 112, so the half is truncated.
TEST_F(GameWindowTest, ContentIsCentredInTheAreaWithTruncatedOffsets)
{
    struct Case {
        Rect area;
        int32_t width;
        int32_t height;
        Rect expected;
    };
    // In the last case the area starts at top 50, left 100, so the offsets 150 and 200 are added
    // to give 200 and 300.
    const Case cases[] = {
        { { 0, 0, 768, 1024 }, 800, 600, { 84, 112, 684, 912 } },
        { { 0, 0, 768, 1025 }, 800, 600, { 84, 112, 684, 912 } },
        { { 0, 0, 769, 1024 }, 800, 601, { 84, 112, 685, 912 } },
        // Larger than the area: negative offsets, the window reaches past both sides.
        { { 0, 0, 768, 1024 }, 1200, 900, { -66, -88, 834, 1112 } },
        { { 50, 100, 650, 900 }, 400, 300, { 200, 300, 500, 700 } },
    };
    for (const Case& test : cases) {
        MWindow window;
        ASSERT_TRUE(window.Initialize());
        ASSERT_TRUE(window.CreateWindow("Kestrova", test.width, test.height, &test.area));
        EXPECT_EQ(window.ContentBounds(), test.expected) << test.width << " x " << test.height;
        int x = 0;
        int y = 0;
        int w = 0;
        int h = 0;
        // The SDL window itself must sit at the content's top-left and keep the requested size.
        SDL_GetWindowPosition(window.GetWindow(), &x, &y);
        SDL_GetWindowSize(window.GetWindow(), &w, &h);
        EXPECT_EQ(x, test.expected.left);
        EXPECT_EQ(y, test.expected.top);
        EXPECT_EQ(w, test.width);
        EXPECT_EQ(h, test.height);
        EXPECT_TRUE(SDL_GetWindowFlags(window.GetWindow()) & SDL_WINDOW_OPENGL);
        EXPECT_TRUE(window.IsCreated());
        // A created window starts hidden until ShowWindow is called.
        EXPECT_FALSE(window.IsVisible());
        EXPECT_TRUE(window.DisposeWindow());
    }
}

// A null title, a null area and a zero width are each refused and leave nothing behind, so a later
// dispose has nothing to dispose and fails.
TEST_F(GameWindowTest, RefusedCreationsHoldNoWindow)
{
    const Rect area { 0, 0, 768, 1024 };
    MWindow window;
    ASSERT_TRUE(window.Initialize());
    EXPECT_FALSE(window.CreateWindow(nullptr, 800, 600, &area));
    EXPECT_FALSE(window.CreateWindow("Kestrova", 800, 600, nullptr));
    EXPECT_FALSE(window.CreateWindow("Kestrova", 0, 600, &area));
    EXPECT_FALSE(window.IsCreated());
    EXPECT_EQ(window.GetWindow(), nullptr);
    EXPECT_FALSE(window.DisposeWindow());
}

TEST_F(GameWindowTest, OperationsRequireInitialisationAndAWindow)
{
    // Created at x 30, y 40 with size 200 × 100, so the adopted content bounds are top 40, left
    // 30, bottom 140, right 230.
    SDL_Window* adopted = SDL_CreateWindow("adopted", 30, 40, 200, 100, SDL_WINDOW_HIDDEN);
    ASSERT_NE(adopted, nullptr) << SDL_GetError();

    MWindow window;
    EXPECT_FALSE(window.ShowWindow());
    EXPECT_FALSE(window.HideWindow());
    EXPECT_FALSE(window.DisposeWindow());
    // Adopting takes the window's bounds, but showing still needs Initialize, and Initialize drops
    // the adopted window, so it must be adopted a second time.
    ASSERT_TRUE(window.InitializeWindow(adopted));
    EXPECT_EQ(window.ContentBounds(), (Rect { 40, 30, 140, 230 }));
    EXPECT_FALSE(window.ShowWindow()) << "an adopted window does not make the object initialised";

    ASSERT_TRUE(window.Initialize());
    EXPECT_FALSE(window.ShowWindow()) << "Initialize forgets the window";
    ASSERT_TRUE(window.InitializeWindow(adopted));
    ASSERT_TRUE(window.ShowWindow());
    EXPECT_TRUE(window.IsVisible());
    EXPECT_TRUE(SDL_GetWindowFlags(adopted) & SDL_WINDOW_SHOWN);

    // A copy shares the window; disposing hides a shown window first.
    MWindow copy = window;
    // The ID is taken before disposal; a null lookup afterwards shows that the SDL window shared
    // with the original object was destroyed.
    const uint32_t id = SDL_GetWindowID(adopted);
    ASSERT_TRUE(copy.DisposeWindow());
    EXPECT_FALSE(copy.IsVisible());
    EXPECT_FALSE(copy.IsCreated());
    EXPECT_EQ(SDL_GetWindowFromID(id), nullptr);
    EXPECT_FALSE(copy.ShowWindow());
    // A null window cannot be adopted.
    EXPECT_FALSE(window.InitializeWindow(nullptr));
}

// Keys return kNoErr, meaning consumed, and every other event is passed on. The hook runs for each
// event bound to the window but not for the user event. Known keys and pointer events each queue
// one game event, while an unknown key and a window move queue none.
TEST_F(GameWindowTest, HandlerConsumesKeysAndPassesEverythingElseOn)
{
    MWindow window;
    const Rect area { 0, 0, 768, 1024 };
    ASSERT_TRUE(window.Initialize());
    ASSERT_TRUE(window.CreateWindow("Kestrova", 320, 240, &area));
    SDL_Window* sdlWindow = window.GetWindow();
    const uint32_t id = SDL_GetWindowID(sdlWindow);

    SDL_Event windowEvent {};
    windowEvent.type = SDL_WINDOWEVENT;
    windowEvent.window.windowID = id;
    windowEvent.window.event = SDL_WINDOWEVENT_MOVED;
    SDL_Event userEvent {};
    userEvent.type = SDL_USEREVENT;

    struct Case {
        const char* what;
        SDL_Event event;
        int32_t result;
        int32_t hooks;
        uint32_t queued;
    };
    const Case cases[] = {
        { "key down", KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_X, SDLK_x, id), MWindow::kNoErr, 1, 1 },
        { "key up", KeyEvent(SDL_KEYUP, SDL_SCANCODE_X, SDLK_x, id), MWindow::kNoErr, 1, 1 },
        { "unknown key", KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_AUDIOPLAY, SDLK_AUDIOPLAY, id), MWindow::kNoErr, 1, 0 },
        { "mouse move", MotionEvent(1, 2, 0, id), MWindow::kEventNotHandledErr, 1, 1 },
        { "mouse button", ButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 1, 2, id), MWindow::kEventNotHandledErr, 1, 1 },
        { "wheel", WheelEvent(0, 1, 1, 2, SDL_MOUSEWHEEL_NORMAL, id), MWindow::kEventNotHandledErr, 1, 1 },
        { "window", windowEvent, MWindow::kEventNotHandledErr, 1, 0 },
        { "other", userEvent, MWindow::kEventNotHandledErr, 0, 0 },
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        hookCalls = 0;
        // Flushing before each case makes the pending count that case's events alone.
        eventQueue.FlushEvents();
        EXPECT_EQ(MWindow::WindowEventHandler(test.event, sdlWindow), test.result);
        EXPECT_EQ(hookCalls, test.hooks);
        EXPECT_EQ(eventQueue.NumberEventsPending(), test.queued);
    }

    // The key is consumed even when the queue is stopped or missing.
    eventQueue.StopEventQueue();
    EXPECT_EQ(MWindow::WindowEventHandler(cases[0].event, sdlWindow), MWindow::kNoErr);
    // With no global queue a key is still consumed and a mouse move is still passed on. The
    // pointer is restored before disposal so later code finds the queue.
    MEventQueue::eventQueue = nullptr;
    EXPECT_EQ(MWindow::WindowEventHandler(cases[0].event, sdlWindow), MWindow::kNoErr);
    EXPECT_EQ(MWindow::WindowEventHandler(cases[3].event, sdlWindow), MWindow::kEventNotHandledErr);
    MEventQueue::eventQueue = &eventQueue;
    EXPECT_TRUE(window.DisposeWindow());
}

// DispatchEvent reaches the window only while its handler is registered. DisableWindow removes the
// handler and re-adopting the window adds it back, and the pending count shows which keys were
// queued.
TEST_F(GameWindowTest, DisabledWindowTakesNoEventsUntilAdoptedAgain)
{
    MWindow window;
    const Rect area { 0, 0, 768, 1024 };
    ASSERT_TRUE(window.Initialize());
    ASSERT_TRUE(window.CreateWindow("Kestrova", 320, 240, &area));
    const uint32_t id = SDL_GetWindowID(window.GetWindow());
    const SDL_Event key = KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_P, SDLK_p, id);

    EXPECT_EQ(MWindow::DispatchEvent(key), MWindow::kNoErr);
    ASSERT_TRUE(window.DisableWindow());
    EXPECT_FALSE(MWindow::HasEventHandler(window.GetWindow()));
    EXPECT_FALSE(window.DisableWindow()) << "no handler left to remove";
    EXPECT_EQ(MWindow::DispatchEvent(key), MWindow::kEventNotHandledErr);
    // The key sent while disabled queued nothing; the one event is from the first dispatch.
    EXPECT_EQ(eventQueue.NumberEventsPending(), 1u);

    ASSERT_TRUE(window.InitializeWindow(window.GetWindow()));
    EXPECT_EQ(MWindow::DispatchEvent(key), MWindow::kNoErr);
    EXPECT_EQ(eventQueue.NumberEventsPending(), 2u);

    // Keys of another window without a handler are not taken by the game window; keys of no window are.
    SDL_Window* dialog = SDL_CreateWindow("dialog", 0, 0, 100, 100, SDL_WINDOW_HIDDEN);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(MWindow::DispatchEvent(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_P, SDLK_p, SDL_GetWindowID(dialog))), MWindow::kEventNotHandledErr);
    // A key with window ID 0 goes to the game window and is queued, which brings the count to 3.
    EXPECT_EQ(MWindow::DispatchEvent(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_P, SDLK_p, 0)), MWindow::kNoErr);
    EXPECT_EQ(eventQueue.NumberEventsPending(), 3u);
    SDL_DestroyWindow(dialog);
    EXPECT_TRUE(window.DisposeWindow());
    // Disposal removes the handler, so the same key is passed on.
    EXPECT_EQ(MWindow::DispatchEvent(key), MWindow::kEventNotHandledErr) << "a disposed window is not reached";
}

} // namespace
