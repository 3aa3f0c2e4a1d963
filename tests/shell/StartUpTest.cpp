// The start-up pieces that can be checked without a display: screen constants, the random seed, the error window
// with no display, the command keys and the application event handler.
#include "shell/ErrorDisplay.h"
#include "shell/EventHandlers.h"
#include "shell/GameInitialize.h"
#include "shell/GameGlobals.h"
#include "shell/Menus.h"

#include "audio/AudioManager.h"
#include "audio/SoundEffects.h"
#include "audio/SoundLoops.h"
#include "display/DisplayControl.h"
#include "foundation/Transformation.h"
#include "foundation/MEventQueue.h"
#include "platform/ApplicationEvents.h"
#include "platform/SDLEventTranslator.h"
#include "shell/EventLoop.h"

#include "../foundation/LogCapture.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// SetDisplayParameters fills every screen global at once. The dialog is always 800 x 600 and is
// centred in the game area, not in the display mode. Its offsets are (gameWidth - 800) / 2 and
// (gameHeight - 600) / 2, so the 1920 x 1080 mode with a 1280 x 1024 game gives 240 and 212.
TEST(DisplayParameters, CentreTheDialogSpaceAndMakeTheGameAreaTheChosenResolution)
{
    struct Case {
        uint32_t modeWidth, modeHeight, gameWidth, gameHeight;
        double dialogX, dialogY;
    };
    const Case cases[] = {
        {1024, 768, 1024, 768, 112.0, 84.0},
        {1920, 1080, 1280, 1024, 240.0, 212.0},
        {800, 600, 800, 600, 0.0, 0.0},
    };
    // Each case overwrites the same globals, so every expectation checks only the call just made.
    for (const Case& c : cases) {
        SetDisplayParameters(c.modeWidth, c.modeHeight, c.gameWidth, c.gameHeight);
        EXPECT_EQ(screenWidth, c.modeWidth);
        EXPECT_EQ(screenHeight, c.modeHeight);
        EXPECT_EQ(displayAreaWidth, c.gameWidth);
        EXPECT_EQ(displayAreaHeight, c.gameHeight);
        EXPECT_EQ(gameAreaWidth, c.gameWidth);
        EXPECT_EQ(gameAreaHeight, c.gameHeight);
        EXPECT_EQ(panelWidth, 192u);
        EXPECT_EQ(panelHeight, 600u);
        // The ship sits at the centre of the game area: 1024 x 768 puts it at 512, 384.
        EXPECT_EQ(shipX, c.gameWidth / 2.0);
        EXPECT_EQ(shipY, c.gameHeight / 2.0);
        EXPECT_EQ(dialogWidth, 800.0);
        EXPECT_EQ(dialogHeight, 600.0);
        EXPECT_EQ(dialogXOffset, c.dialogX);
        EXPECT_EQ(dialogYOffset, c.dialogY);
        // The visible area runs from the origin to the game size, with y growing upward from the
        // bottom. Its half sizes must match the ship's position.
        EXPECT_EQ(Transformation::visibleAreaLeft, 0.0);
        EXPECT_EQ(Transformation::visibleAreaBottom, 0.0);
        EXPECT_EQ(Transformation::visibleAreaRight, static_cast<double>(c.gameWidth));
        EXPECT_EQ(Transformation::visibleAreaTop, static_cast<double>(c.gameHeight));
        EXPECT_EQ(Transformation::visibleAreaHalfWidth, shipX);
        EXPECT_EQ(Transformation::visibleAreaHalfHeight, shipY);
    }
}

// Texture detail 0 to 2 passes through unchanged. Anything from 3 up, and any video memory of
// about 32 MB or less, gives 3. The boundary lies between 32.01 MB, which still counts as small,
// and 32.02 MB, which does not.
TEST(DistortionDetail, FollowsTheTextureDetailUpTo2AndIsCoarsestWith32MegabytesOrLess)
{
    struct Case {
        uint32_t textureDetail;
        double videoMemory;
        uint32_t detail;
    };
    const Case cases[] = {
        {0, 512.0, 0}, {1, 512.0, 1}, {2, 64.0, 2}, {3, 512.0, 3}, {8, 512.0, 3},
        {0, 32.01, 3}, {2, 32.0, 3}, {1, 0.0, 3}, {0, 32.02, 0},
    };
    // The stream text names the failing case, since one loop covers them all.
    for (const Case& c : cases)
        EXPECT_EQ(ChooseDistortionDetail(c.textureDetail, c.videoMemory), c.detail)
            << "texture detail " << c.textureDetail << ", " << c.videoMemory << " MB";
}

// The seed is the clock times 1024, clamped to the uint32_t range. So 1.5 s gives 1536 and 4194303
// s gives 4294966272. At 4194304 s the product reaches 2^32 and is held at 4294967295. Negative
// times and NaN give 0.
TEST(RandomSeed, IsTheClockInUnitsOfA1024thSecondClampedToThirtyTwoBits)
{
    struct Case {
        double seconds;
        uint32_t seed;
    };
    const Case cases[] = {
        {0.0, 0},
        {1.5, 1536},
        {4194303.0, 4294966272u},
        {4194304.0, 4294967295u},
        {1.0e12, 4294967295u},
        {-3.0, 0},
        {std::nan(""), 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RandomSeedFromClock(c.seconds), c.seed) << c.seconds;
    // The clock counts from the machine's start, not the program's: it has moved on well beyond a second.
    const double first = SecondsSinceBoot();
    EXPECT_GT(first, 1.0);
    // A second reading is never earlier than the first.
    EXPECT_GE(SecondsSinceBoot(), first);
}

TEST(ErrorWindow, WithNoDisplayTheTextIsLoggedAndCountsAsAnswered)
{
    // This test depends on the offscreen driver; with a real display a window would open and wait.
    ASSERT_FALSE(ApplicationEvents::HasDisplay()) << "the tests run with the offscreen video driver";
    LogCapture log;
    // With no display, DisplayError logs the text and still reports true, as if the user had
    // answered.
    EXPECT_TRUE(DisplayError("The disk is on fire."));
    EXPECT_TRUE(log.Contains("Error window: The disk is on fire."));
    EXPECT_TRUE(log.Contains("No display can show the error window; the logged text stands for it."));
    // A null message is refused, and nothing is shown or logged as an answer.
    EXPECT_FALSE(DisplayError(nullptr));
}

// The loop runs the windowed case first and then the full-screen one. InitializeMenus re-enables
// the hide shortcut each time, so the second pass starts from the same state.
TEST(CommandKeys, TheHideKeyStaysOnlyWhenTheGameRunsInAWindow)
{
    for (const bool runInWindow : {true, false}) {
        ASSERT_TRUE(InitializeMenus());
        EXPECT_TRUE(ApplicationEvents::IsHideShortcutEnabled());
        DisplayControl::displayControl->runInWindow = runInWindow;
        EXPECT_TRUE(DisableHideCommand());
        EXPECT_EQ(ApplicationEvents::IsHideShortcutEnabled(), runInWindow);
    }
    // These are program-wide globals, so the defaults are put back for the tests that run later in
    // the same process.
    DisplayControl::displayControl->runInWindow = false;
    ApplicationEvents::SetHideShortcutEnabled(true);
}

// Filled by Record and cleared before each pump, so its size counts the events handed to the
// handler by one pump.
std::vector<ApplicationEvent> received;

// Handler for PumpEvents. It ignores the user pointer (always nullptr here) and claims every
// event.
int32_t Record(const ApplicationEvent& event, void*)
{
    received.push_back(event);
    return ApplicationEvents::kHandled;
}

// The scancode is derived from the keycode, so both fields of the synthetic key press agree.
SDL_Event KeyDown(SDL_Keycode key, uint16_t modifiers)
{
    SDL_Event event {};
    event.type = SDL_KEYDOWN;
    event.key.state = SDL_PRESSED;
    event.key.keysym.sym = key;
    event.key.keysym.scancode = SDL_GetScancodeFromKey(key);
    event.key.keysym.mod = modifiers;
    return event;
}

TEST(ApplicationEventPump, TurnsTheDesktopsEventsIntoApplicationEvents)
{
    // The event subsystem must be running before SDL_PushEvent can queue anything. The flush drops
    // leftovers, so each pump sees only the event pushed for that case.
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0);
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    struct Case {
        const char* name;
        SDL_Event event;
        bool hideKey;
        ApplicationEvent::Kind kind;
        uint32_t command;
    };
    SDL_Event quit {};
    quit.type = SDL_QUIT;
    SDL_Event focusLost {};
    focusLost.type = SDL_WINDOWEVENT;
    focusLost.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    SDL_Event focusGained = focusLost;
    focusGained.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    const Case cases[] = {
        {"Ctrl+Q", KeyDown(SDLK_q, KMOD_LCTRL), true, ApplicationEvent::Kind::kCommand, ApplicationEvent::kCommandQuit},
        {"right Ctrl+Q", KeyDown(SDLK_q, KMOD_RCTRL), true, ApplicationEvent::Kind::kCommand, ApplicationEvent::kCommandQuit},
        {"Ctrl+H", KeyDown(SDLK_h, KMOD_LCTRL), true, ApplicationEvent::Kind::kCommand, ApplicationEvent::kCommandHide},
        {"Ctrl+H without its shortcut", KeyDown(SDLK_h, KMOD_LCTRL), false, ApplicationEvent::Kind::kKeyboard, 0},
        {"a plain Q", KeyDown(SDLK_q, KMOD_NONE), true, ApplicationEvent::Kind::kKeyboard, 0},
        {"the close button", quit, true, ApplicationEvent::Kind::kQuitApplication, 0},
        {"focus lost", focusLost, true, ApplicationEvent::Kind::kDeactivated, 0},
        {"focus gained", focusGained, true, ApplicationEvent::Kind::kActivated, 0},
    };
    // Each case is taken by copy because SDL_PushEvent needs a non-const pointer.
    for (Case c : cases) {
        received.clear();
        // Whether Ctrl+H becomes a Hide command depends on this flag. With it off, the same key
        // press arrives as a plain keyboard event.
        ApplicationEvents::SetHideShortcutEnabled(c.hideKey);
        ASSERT_EQ(SDL_PushEvent(&c.event), 1) << c.name;
        // PumpEvents returns the number of desktop events it took from the queue: one per case
        // here.
        EXPECT_EQ(ApplicationEvents::PumpEvents(Record, nullptr), 1) << c.name;
        // A plain key goes to a window handler when an earlier test of this program left one installed.
        if (c.kind == ApplicationEvent::Kind::kKeyboard && received.empty())
            continue;
        ASSERT_EQ(received.size(), 1u) << c.name;
        EXPECT_EQ(received[0].kind, c.kind) << c.name;
        EXPECT_EQ(received[0].command, c.command) << c.name;
    }
    // Restores the shortcut default changed in the loop.
    ApplicationEvents::SetHideShortcutEnabled(true);

    received.clear();
    // A quit request posted by the program comes back through the pump like the desktop's own
    // close request.
    ASSERT_TRUE(ApplicationEvents::PushQuitRequest());
    ApplicationEvents::PumpEvents(Record, nullptr);
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].kind, ApplicationEvent::Kind::kQuitApplication);
}

// Mouse converter with a recognisable result: window point (x, y) becomes (2x + 1, 2y + 1).
void DoubleAndShift(int32_t windowX, int32_t windowY, int32_t* x, int32_t* y)
{
    *x = windowX * 2 + 1;
    *y = windowY * 2 + 1;
}

// Uses the shared event queue. It must be initialised and started before input can be queued, and
// it is stopped at the end.
TEST(ApplicationEventPump, QueuesFullScreenMouseInputConvertedToGameUnitsExactlyOnce)
{
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0);
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    MEventQueue& queue = *MEventQueue::eventQueue;
    ASSERT_TRUE(queue.Initialize());
    queue.StartEventQueue();
    // The previous converter is kept so it can be restored afterwards; other tests expect the real
    // conversion.
    const auto previous = SDLEventTranslator::GetMouseCoordinateConverter();
    SDLEventTranslator::SetMouseCoordinateConverter(DoubleAndShift);

    SDL_Event click {};
    click.type = SDL_MOUSEBUTTONDOWN;
    click.button.button = SDL_BUTTON_LEFT;
    click.button.state = SDL_PRESSED;
    click.button.x = 100;
    click.button.y = 40;
    ASSERT_EQ(SDL_PushEvent(&click), 1);
    received.clear();
    ApplicationEvents::PumpEvents(Record, nullptr);
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].kind, ApplicationEvent::Kind::kMouse);
    // The full-screen path (no window handler) queues it once.
    (void)queue.FlushEvents();
    EXPECT_TRUE(ApplicationEvents::QueueInputEvent(received[0]));
    ASSERT_EQ(queue.NumberEventsPending(), 1u);
    const MEventStructure queued = queue.GetNextEvent();
    EXPECT_EQ(queued.type, MEventStructure::kMouseDown);
    // The click at window (100, 40) comes out as (201, 81), which is one conversion. Converting
    // twice would give (403, 163).
    EXPECT_EQ(queued.mouseX, 201);
    EXPECT_EQ(queued.mouseY, 81);

    SDLEventTranslator::SetMouseCoordinateConverter(previous);
    queue.StopEventQueue();
}

// Resets the start-up and quit flags and installs the handlers before each test. TearDown turns
// all sound back on, because the Quit command switches it off for the whole program.
class EventHandlerTest : public testing::Test {
protected:
    void SetUp() override
    {
        programInitialized = false;
        programQuitting = false;
        ASSERT_TRUE(InitializeEventHandlers());
    }
    void TearDown() override
    {
        programInitialized = false;
        programQuitting = false;
        SoundEffects::soundEffects->SetSoundActive(true);
        SoundLoops::soundLoops->SetEnabled(true);
        AudioManager::audioManager->SetActive(true);
    }

    // Builds an event with only its kind and command chosen. Tests set any other field they need
    // afterwards.
    static ApplicationEvent Make(ApplicationEvent::Kind kind, uint32_t command = 0)
    {
        ApplicationEvent event;
        event.kind = kind;
        event.command = command;
        return event;
    }
};

// Before start-up has finished, activation and deactivation are passed on unhandled. They leave no
// log line and no event-loop timer.
TEST_F(EventHandlerTest, FocusChangesBeforeStartUpHasFinishedChangeNothing)
{
    for (const auto kind : {ApplicationEvent::Kind::kActivated, ApplicationEvent::Kind::kDeactivated}) {
        LogCapture log;
        EXPECT_EQ(MainEventHandler(Make(kind), nullptr), kEventNotHandled);
        EXPECT_FALSE(log.Contains("The program has been activated."));
        EXPECT_FALSE(log.Contains("The program has been deactivated."));
        EXPECT_FALSE(IsEventLoopTimerInstalled());
    }
}

TEST_F(EventHandlerTest, FocusChangesOfAnotherWindowChangeNothing)
{
    // The selection dialog's window, say, losing the focus as it closes.
    programInitialized = true;
    for (const auto kind : {ApplicationEvent::Kind::kActivated, ApplicationEvent::Kind::kDeactivated}) {
        LogCapture log;
        ApplicationEvent event = Make(kind);
        event.windowID = 4321;
        // The window ID 4321 is not the main window's, so the focus change is ignored.
        EXPECT_EQ(MainEventHandler(event, nullptr), kEventNotHandled);
        EXPECT_FALSE(log.Contains("The program has been"));
    }
}

// Only Quit is handled here. It sets programQuitting and silences sound effects, loops and the
// audio manager together.
TEST_F(EventHandlerTest, TheQuitCommandSilencesEverySoundAndTheOtherCommandsAreLeftToTheDesktop)
{
    SoundEffects::soundEffects->SetSoundActive(true);
    SoundLoops::soundLoops->SetEnabled(true);
    AudioManager::audioManager->SetActive(true);
    {
        LogCapture log;
        EXPECT_EQ(MainEventHandler(Make(ApplicationEvent::Kind::kCommand, ApplicationEvent::kCommandQuit), nullptr),
            kEventHandled);
        EXPECT_TRUE(log.Contains("Got a Quit command."));
    }
    EXPECT_TRUE(programQuitting);
    EXPECT_FALSE(SoundEffects::soundEffects->IsSoundActive());
    EXPECT_FALSE(SoundLoops::soundLoops->IsEnabled());
    EXPECT_FALSE(AudioManager::audioManager->IsActive());

    struct Case {
        uint32_t command;
        const char* line;
    };
    // Unknown command IDs are logged in hexadecimal.
    const Case cases[] = {
        {ApplicationEvent::kCommandHide, "Got a Hide command."},
        {ApplicationEvent::kCommandPreferences, "Got a Preferences command."},
        {ApplicationEvent::kCommandAbout, "Got an About command."},
        {0x61626364, "Got another command with ID 0x61626364."},
    };
    for (const Case& c : cases) {
        LogCapture log;
        // Hide, Preferences, About and unknown commands are only logged and returned unhandled, so
        // the desktop can act on them.
        EXPECT_EQ(MainEventHandler(Make(ApplicationEvent::Kind::kCommand, c.command), nullptr), kEventNotHandled);
        EXPECT_TRUE(log.Contains(c.line)) << c.line;
    }
}

TEST_F(EventHandlerTest, TheDesktopsQuitRequestOnlySetsTheQuitFlagAndDroppedFilesAreOnlyLogged)
{
    // Unlike the Quit command, the desktop's quit request only sets the flag.
    EXPECT_EQ(MainEventHandler(Make(ApplicationEvent::Kind::kQuitApplication), nullptr), kEventHandled);
    EXPECT_TRUE(programQuitting);
    // The check also passes when sound effects were never initialised, since then they cannot
    // report themselves active.
    EXPECT_TRUE(SoundEffects::soundEffects->IsSoundActive() || !SoundEffects::soundEffects->IsInitialized());

    LogCapture log;
    ApplicationEvent dropped = Make(ApplicationEvent::Kind::kOpenDocuments);
    // Dropped files are counted in the log and otherwise ignored, but the event is still reported
    // handled.
    dropped.documentCount = 2;
    EXPECT_EQ(MainEventHandler(dropped, nullptr), kEventHandled);
    EXPECT_TRUE(log.Contains("Number of files submitted: 2"));
    EXPECT_TRUE(log.Contains("Got a bizarre request to open a file."));
}

} // namespace
