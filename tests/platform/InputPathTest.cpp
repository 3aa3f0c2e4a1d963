// Synthetic SDL events through the window's event pump into the event queue: types, characters, codes,
// modifiers, buttons, wheel, positions, key state and the queue's limit.
#include "EventRecords.h"
#include "PlatformTestSupport.h"

#include "foundation/KeyMap.h"
#include "foundation/MEventQueue.h"
#include "foundation/VideoTimer.h"
#include "platform/MWindow.h"
#include "platform/SDLEventTranslator.h"

#include <string>
#include <vector>

namespace {

using platformtest::ButtonEvent;
using platformtest::KeyEvent;
using platformtest::MotionEvent;
using platformtest::Push;
using platformtest::WheelEvent;
using testsupport::KeyRecord;
using testsupport::MouseRecord;

// Formats every field except the time into one line, so a failed comparison in ExpectRecords shows
// both records in full. The time is left out because Pump clears it before any comparison.
std::string Describe(const MEventStructure& r)
{
    return "type " + std::to_string(r.type) + " button " + std::to_string(r.mouseButton) + " x " + std::to_string(r.mouseX) +
        " y " + std::to_string(r.mouseY) + " delta " + std::to_string(r.wheelDelta) + " axis " + std::to_string(r.wheelAxis) +
        " character " + std::to_string(r.keyCharacter) + " code " + std::to_string(r.keyCode) + " modifier " +
        std::to_string(r.modifier);
}

// Callback for the events the window's pump passes on instead of consuming. data must point at a
// std::vector<uint32_t>, and only the SDL event type is kept, since that is all the tests compare.
void CollectOther(const SDL_Event& event, void* data)
{
    static_cast<std::vector<uint32_t>*>(data)->push_back(event.type);
}

// A game window with its handler installed over the process-wide queue, started, on the frame clock.
class InputPathTest : public platformtest::VideoTest {
protected:
    // The queue is initialised and started before the window installs its handler. The translator
    // is reset and the converter cleared so that keys or a converter left by an earlier test
    // cannot leak in. The SDL queue is flushed last, so events raised by creating the window never
    // reach the first Pump.
    void SetUp() override
    {
        VideoTest::SetUp();
        // Every record queued in this fixture should carry this stamp, and Pump checks each one
        // against 7.25.
        videoTimer.gameTime = 7.25;
        ASSERT_TRUE(eventQueue.Initialize());
        eventQueue.StartEventQueue();
        SDLEventTranslator::eventTranslator->Reset();
        SDLEventTranslator::SetMouseCoordinateConverter(nullptr);
        ASSERT_TRUE(window.Initialize());
        const Rect area { 0, 0, 768, 1024 };
        ASSERT_TRUE(window.CreateWindow("Kestrova", 320, 240, &area));
        // Pushed events carry this ID so the pump treats them as addressed to the game window.
        windowID = SDL_GetWindowID(window.GetWindow());
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    // The window is disposed of before the queue stops. Then the process-wide queue is emptied and
    // the game time saved at construction is restored, so the next test starts with no records and
    // with the clock it had before.
    void TearDown() override
    {
        EXPECT_TRUE(window.DisposeWindow());
        eventQueue.StopEventQueue();
        eventQueue.FlushEvents();
        videoTimer.gameTime = previousGameTime;
        SDLEventTranslator::SetMouseCoordinateConverter(nullptr);
        VideoTest::TearDown();
    }

    // Pumps the pushed events and returns the queued records with their times cleared.
    std::vector<MEventStructure> Pump()
    {
        // Events the window does not consume reach CollectOther and land in others; keyboard
        // events do not while the handler is installed.
        MWindow::PumpEvents(CollectOther, &others);
        std::vector<MEventStructure> records;
        while (eventQueue.EventPending()) {
            // Each record's stamp is checked here and then zeroed, so expected records built
            // without a time still compare equal.
            MEventStructure record = eventQueue.GetNextEvent();
            EXPECT_EQ(record.time, 7.25);
            record.time = 0.0;
            records.push_back(record);
        }
        return records;
    }

    void ExpectRecords(const std::vector<MEventStructure>& actual, const std::vector<MEventStructure>& expected)
    {
        // An ASSERT in this void helper only returns from the helper. A size mismatch therefore
        // skips the per-record loop, which would otherwise read past the shorter vector, but the
        // calling test goes on.
        ASSERT_EQ(actual.size(), expected.size());
        for (size_t i = 0; i < actual.size(); ++i)
            EXPECT_EQ(actual[i], expected[i]) << "record " << i << ": " << Describe(actual[i]) << " expected " << Describe(expected[i]);
    }

    // Read when the fixture is constructed, before SetUp sets 7.25, so it holds the clock's value
    // from before the test.
    double previousGameTime = videoTimer.gameTime;
    MWindow window;
    uint32_t windowID = 0;
    std::vector<uint32_t> others;
};

// Each key is pushed as a press, a repeat and a release, and must give three records with the same
// character and code and modifier 0. The code follows the scancode and the character follows the
// keycode: the Q scancode gives code 12 here with symbol a, and code 12 again with symbol q in the
// caps-lock steps. F1 and F12 share character 15 but keep distinct codes.
TEST_F(InputPathTest, KeysGiveTheirOldCodesAndConvertedCharacters)
{
    struct Case {
        SDL_Scancode scancode;
        SDL_Keycode symbol;
        uint32_t character;
        uint32_t code;
    };
    const Case cases[] = {
        { SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, 20, 53 }, { SDL_SCANCODE_GRAVE, SDLK_BACKQUOTE, '`', 50 },
        { SDL_SCANCODE_LEFT, SDLK_LEFT, 22, 123 }, { SDL_SCANCODE_RIGHT, SDLK_RIGHT, 23, 124 },
        { SDL_SCANCODE_UP, SDLK_UP, 24, 126 }, { SDL_SCANCODE_DOWN, SDLK_DOWN, 25, 125 },
        { SDL_SCANCODE_SPACE, SDLK_SPACE, 32, 49 }, { SDL_SCANCODE_Z, SDLK_z, 'z', 6 }, { SDL_SCANCODE_X, SDLK_x, 'x', 7 },
        { SDL_SCANCODE_RETURN, SDLK_RETURN, 14, 36 }, { SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, 3, 76 },
        { SDL_SCANCODE_NUMLOCKCLEAR, SDLK_NUMLOCKCLEAR, 21, 71 }, { SDL_SCANCODE_DELETE, SDLK_DELETE, 26, 117 },
        { SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, 7, 51 }, { SDL_SCANCODE_TAB, SDLK_TAB, 8, 48 },
        { SDL_SCANCODE_HOME, SDLK_HOME, 2, 115 }, { SDL_SCANCODE_END, SDLK_END, 4, 119 },
        { SDL_SCANCODE_PAGEUP, SDLK_PAGEUP, 11, 116 }, { SDL_SCANCODE_PAGEDOWN, SDLK_PAGEDOWN, 13, 121 },
        { SDL_SCANCODE_INSERT, SDLK_INSERT, 5, 114 }, { SDL_SCANCODE_F1, SDLK_F1, 15, 122 },
        { SDL_SCANCODE_F12, SDLK_F12, 15, 111 }, { SDL_SCANCODE_1, SDLK_1, '1', 18 }, { SDL_SCANCODE_0, SDLK_0, '0', 29 },
        { SDL_SCANCODE_KP_7, SDLK_KP_7, '7', 89 }, { SDL_SCANCODE_SLASH, SDLK_SLASH, '/', 44 },
        // The key in the Q place of an AZERTY keyboard types its own letter and keeps the Q place's code.
        { SDL_SCANCODE_Q, SDLK_a, 'a', 12 },
    };
    for (const Case& test : cases) {
        // Names the key in any failure inside this iteration.
        SCOPED_TRACE(SDL_GetScancodeName(test.scancode));
        Push(KeyEvent(SDL_KEYDOWN, test.scancode, test.symbol, windowID));
        // The last argument is the repeat count, and a nonzero count must come out as kKeyRepeat
        // rather than a second kKeyDown.
        Push(KeyEvent(SDL_KEYDOWN, test.scancode, test.symbol, windowID, 1));
        Push(KeyEvent(SDL_KEYUP, test.scancode, test.symbol, windowID));
        ExpectRecords(Pump(), {
                                  KeyRecord(MEventStructure::kKeyDown, test.character, test.code, 0),
                                  KeyRecord(MEventStructure::kKeyRepeat, test.character, test.code, 0),
                                  KeyRecord(MEventStructure::kKeyUp, test.character, test.code, 0),
                              });
    }
    EXPECT_TRUE(others.empty()) << "keyboard events are consumed by the window";

    Push(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_AUDIONEXT, SDLK_AUDIONEXT, windowID));
    EXPECT_TRUE(Pump().empty()) << "a key outside the table makes no record";
}

// One key event per step, each compared with the records it makes. Left Shift down gives code 56
// and modifier 4. With Shift held, 2 gives '@' with code 19, but its release carries modifier 0.
// Releasing Left Shift while Right Shift is held reports the right-hand variant (code 60, modifier
// 64). With Alt and Ctrl both held only Alt is reported, so Right Ctrl after Right Alt repeats the
// same record. Pressing a key whose bit is already set, as at step 7, makes nothing.
TEST_F(InputPathTest, ModifierKeysMakeModifierChangesWithRightHandVariants)
{
    using E = MEventStructure;
    struct Step {
        uint32_t type;
        SDL_Scancode scancode;
        SDL_Keycode symbol;
        std::vector<MEventStructure> expected;
    };
    // The last Caps Lock press reports code 12 because Q (12) and 1 (18) were pressed after it and
    // never released, and the lowest held code is the one given.
    const std::vector<Step> steps = {
        { SDL_KEYDOWN, SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, { KeyRecord(E::kModifiersChanged, 249, 56, 4) } },
        { SDL_KEYDOWN, SDL_SCANCODE_A, SDLK_a, { KeyRecord(E::kKeyDown, 'A', 0, 4) } },
        { SDL_KEYDOWN, SDL_SCANCODE_2, SDLK_2, { KeyRecord(E::kKeyDown, '@', 19, 4) } },
        { SDL_KEYUP, SDL_SCANCODE_2, SDLK_2, { KeyRecord(E::kKeyUp, '@', 19, 0) } },
        // The lowest code held is the letter A's 0.
        { SDL_KEYDOWN, SDL_SCANCODE_RSHIFT, SDLK_RSHIFT, { KeyRecord(E::kModifiersChanged, 249, 0, 4) } },
        { SDL_KEYUP, SDL_SCANCODE_A, SDLK_a, { KeyRecord(E::kKeyUp, 'A', 0, 0) } },
        { SDL_KEYUP, SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, { KeyRecord(E::kModifiersChanged, 253, 60, 64) } },
        { SDL_KEYDOWN, SDL_SCANCODE_RSHIFT, SDLK_RSHIFT, {} },
        { SDL_KEYUP, SDL_SCANCODE_RSHIFT, SDLK_RSHIFT, { KeyRecord(E::kModifiersChanged, 250, 0, 0) } },
        { SDL_KEYDOWN, SDL_SCANCODE_RALT, SDLK_RALT, { KeyRecord(E::kModifiersChanged, 254, 61, 128) } },
        { SDL_KEYDOWN, SDL_SCANCODE_RCTRL, SDLK_RCTRL, { KeyRecord(E::kModifiersChanged, 254, 61, 128) } },
        { SDL_KEYUP, SDL_SCANCODE_RALT, SDLK_RALT, { KeyRecord(E::kModifiersChanged, 255, 62, 256) } },
        { SDL_KEYUP, SDL_SCANCODE_RCTRL, SDLK_RCTRL, { KeyRecord(E::kModifiersChanged, 250, 0, 0) } },
        { SDL_KEYDOWN, SDL_SCANCODE_LALT, SDLK_LALT, { KeyRecord(E::kModifiersChanged, 251, 58, 16) } },
        { SDL_KEYDOWN, SDL_SCANCODE_LCTRL, SDLK_LCTRL, { KeyRecord(E::kModifiersChanged, 251, 58, 16) } },
        { SDL_KEYDOWN, SDL_SCANCODE_LGUI, SDLK_LGUI, { KeyRecord(E::kModifiersChanged, 248, 55, 2) } },
        // The second Super key changes nothing in the mask, and modifier keys never repeat.
        { SDL_KEYDOWN, SDL_SCANCODE_RGUI, SDLK_RGUI, {} },
        { SDL_KEYDOWN, SDL_SCANCODE_LCTRL, SDLK_LCTRL, {} },
        { SDL_KEYUP, SDL_SCANCODE_LGUI, SDLK_LGUI, {} },
        { SDL_KEYUP, SDL_SCANCODE_RGUI, SDLK_RGUI, { KeyRecord(E::kModifiersChanged, 251, 58, 16) } },
        { SDL_KEYUP, SDL_SCANCODE_LALT, SDLK_LALT, { KeyRecord(E::kModifiersChanged, 252, 59, 32) } },
        { SDL_KEYDOWN, SDL_SCANCODE_C, SDLK_c, { KeyRecord(E::kKeyDown, 'c', 8, 32) } },
        { SDL_KEYUP, SDL_SCANCODE_C, SDLK_c, { KeyRecord(E::kKeyUp, 'c', 8, 0) } },
        { SDL_KEYUP, SDL_SCANCODE_LCTRL, SDLK_LCTRL, { KeyRecord(E::kModifiersChanged, 250, 0, 0) } },
        // Caps lock toggles on its press: letters go upper case, digits stay.
        { SDL_KEYDOWN, SDL_SCANCODE_CAPSLOCK, SDLK_CAPSLOCK, { KeyRecord(E::kModifiersChanged, 250, 57, 8) } },
        { SDL_KEYUP, SDL_SCANCODE_CAPSLOCK, SDLK_CAPSLOCK, {} },
        { SDL_KEYDOWN, SDL_SCANCODE_Q, SDLK_q, { KeyRecord(E::kKeyDown, 'Q', 12, 8) } },
        { SDL_KEYDOWN, SDL_SCANCODE_1, SDLK_1, { KeyRecord(E::kKeyDown, '1', 18, 8) } },
        { SDL_KEYDOWN, SDL_SCANCODE_CAPSLOCK, SDLK_CAPSLOCK, { KeyRecord(E::kModifiersChanged, 250, 12, 0) } },
    };
    for (size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE("step " + std::to_string(i) + " " + SDL_GetScancodeName(steps[i].scancode));
        // Step 17 is the Left Ctrl press sent as a repeat while Left Ctrl is already down, which
        // must give no record.
        const uint8_t repeat = i == 17 ? 1 : 0;
        Push(KeyEvent(steps[i].type, steps[i].scancode, steps[i].symbol, windowID, repeat));
        ExpectRecords(Pump(), steps[i].expected);
    }
}

// Shift and Up stay held while Space is pressed and released. The translator's key map must
// therefore show codes 56 and 126 down and 49 up, while SDL's own keyboard state, which pushed
// events do not update, shows nothing.
TEST_F(InputPathTest, KeyStateFollowsTheEventsNotSDL)
{
    Push(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, windowID));
    Push(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_UP, SDLK_UP, windowID));
    Push(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_SPACE, SDLK_SPACE, windowID));
    Push(KeyEvent(SDL_KEYUP, SDL_SCANCODE_SPACE, SDLK_SPACE, windowID));
    Pump();
    uint32_t keyMap[kKeyMapWords] = {};
    SDLEventTranslator::eventTranslator->GetKeys(keyMap);
    EXPECT_TRUE(CheckKeyDown(keyMap, 56));
    EXPECT_TRUE(CheckKeyDown(keyMap, 126));
    EXPECT_FALSE(CheckKeyDown(keyMap, 49));
    EXPECT_FALSE(SDL_GetKeyboardState(nullptr)[SDL_SCANCODE_UP]) << "SDL's own state never sees pushed keys";

    // A key released while no window handler is installed is still seen.
    ASSERT_TRUE(window.DisableWindow());
    // With the handler removed, this release reaches CollectOther as the only entry in others and
    // makes no record. It still clears code 126 in the key map.
    Push(KeyEvent(SDL_KEYUP, SDL_SCANCODE_UP, SDLK_UP, windowID));
    EXPECT_TRUE(Pump().empty());
    SDLEventTranslator::eventTranslator->GetKeys(keyMap);
    EXPECT_FALSE(CheckKeyDown(keyMap, 126));
    EXPECT_EQ(others, std::vector<uint32_t> { SDL_KEYUP });
}

// Each case is pushed and pumped on its own. Buttons map left to 1, right to 2, middle to 3 and
// any other to 0. Motion with a button held becomes a drag naming that button, and left wins when
// both are held. WheelEvent's second amount becomes an axis 2 record, queued before the first
// amount's axis 1 record, and a flipped wheel negates the delta. A held modifier (256 for Right
// Ctrl) is copied into the mouse record.
TEST_F(InputPathTest, MouseEventsGiveButtonsWheelAndGamePositions)
{
    using E = MEventStructure;
    struct Case {
        const char* what;
        std::vector<SDL_Event> in;
        std::vector<MEventStructure> out;
    };
    const std::vector<Case> cases = {
        { "move", { MotionEvent(10, 20, 0, windowID) }, { MouseRecord(E::kMouseMove, 0, 10, 20) } },
        { "top-left corner", { MotionEvent(0, 0, 0, windowID) }, { MouseRecord(E::kMouseMove, 0, 0, 0) } },
        { "primary", { ButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 5, 6, windowID) }, { MouseRecord(E::kMouseDown, 1, 5, 6) } },
        { "secondary is SDL's right button", { ButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 30, 40, windowID) },
            { MouseRecord(E::kMouseDown, 2, 30, 40) } },
        { "tertiary is SDL's middle button", { ButtonEvent(SDL_MOUSEBUTTONUP, SDL_BUTTON_MIDDLE, 1, 2, windowID) },
            { MouseRecord(E::kMouseUp, 3, 1, 2) } },
        { "other buttons are 0", { ButtonEvent(SDL_MOUSEBUTTONUP, SDL_BUTTON_X1, 1, 2, windowID) }, { MouseRecord(E::kMouseUp, 0, 1, 2) } },
        { "drag with the right button", { MotionEvent(7, 8, SDL_BUTTON_RMASK, windowID) }, { MouseRecord(E::kMouseDrag, 2, 7, 8) } },
        { "drag with both takes the primary", { MotionEvent(7, 8, SDL_BUTTON_RMASK | SDL_BUTTON_LMASK, windowID) },
            { MouseRecord(E::kMouseDrag, 1, 7, 8) } },
        { "wheel up", { WheelEvent(0, 1, 50, 60, SDL_MOUSEWHEEL_NORMAL, windowID) }, { MouseRecord(E::kMouseWheel, 0, 50, 60, 0, 1, 2) } },
        { "flipped wheel", { WheelEvent(0, 1, 50, 60, SDL_MOUSEWHEEL_FLIPPED, windowID) },
            { MouseRecord(E::kMouseWheel, 0, 50, 60, 0, -1, 2) } },
        { "both axes make two records", { WheelEvent(3, -2, 5, 5, SDL_MOUSEWHEEL_NORMAL, windowID) },
            { MouseRecord(E::kMouseWheel, 0, 5, 5, 0, -2, 2), MouseRecord(E::kMouseWheel, 0, 5, 5, 0, 3, 1) } },
        { "with a modifier held",
            { KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_RCTRL, SDLK_RCTRL, windowID), ButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 9, 9, windowID),
                KeyEvent(SDL_KEYUP, SDL_SCANCODE_RCTRL, SDLK_RCTRL, windowID) },
            { KeyRecord(E::kModifiersChanged, 255, 62, 256), MouseRecord(E::kMouseDown, 1, 9, 9, 256),
                KeyRecord(E::kModifiersChanged, 250, 0, 0) } },
        { "no window given goes to the game window", { MotionEvent(3, 4, 0, 0) }, { MouseRecord(E::kMouseMove, 0, 3, 4) } },
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        // Cleared per case, so the check after the loop sees only what the last case passed on:
        // its motion event with window ID 0.
        others.clear();
        for (const SDL_Event& event : test.in)
            Push(event);
        ExpectRecords(Pump(), test.out);
    }
    EXPECT_FALSE(others.empty()) << "mouse events go on to standard handling";
}

// Converter used below: halve, then shift, with integer division truncating toward zero. For (640,
// 480) it gives 320 - 100 = 220 and 240 + 8 = 248.
void HalfScaleWithOffset(int32_t windowX, int32_t windowY, int32_t* x, int32_t* y)
{
    *x = windowX / 2 - 100;
    *y = windowY / 2 + 8;
}

// Motion, button and wheel positions all go through the converter: (10, 0) gives (5 - 100, 0 + 8)
// = (-95, 8) and (200, 100) gives (0, 58). Once the converter is cleared again, window coordinates
// pass through untouched.
TEST_F(InputPathTest, MousePositionsGoThroughTheGameCoordinateConverter)
{
    SDLEventTranslator::SetMouseCoordinateConverter(HalfScaleWithOffset);
    Push(MotionEvent(640, 480, 0, windowID));
    Push(ButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 0, windowID));
    Push(WheelEvent(0, 2, 200, 100, SDL_MOUSEWHEEL_NORMAL, windowID));
    ExpectRecords(Pump(), {
                              MouseRecord(MEventStructure::kMouseMove, 0, 220, 248),
                              MouseRecord(MEventStructure::kMouseDown, 1, -95, 8),
                              MouseRecord(MEventStructure::kMouseWheel, 0, 0, 58, 0, 2, 2),
                          });
    SDLEventTranslator::SetMouseCoordinateConverter(nullptr);
    Push(MotionEvent(640, 480, 0, windowID));
    ExpectRecords(Pump(), { MouseRecord(MEventStructure::kMouseMove, 0, 640, 480) });
}

// Motion events with x from 0 to 256 go in, but the queue holds 256. Slot 255 holding x 255 shows
// that the newest event (x 256) was dropped rather than the oldest being overwritten.
TEST_F(InputPathTest, TheTwoHundredFiftySeventhEventIsDropped)
{
    for (int32_t i = 0; i < 257; ++i)
        Push(MotionEvent(i, 0, 0, windowID));
    // No callback is given, since only the queue's contents are checked.
    MWindow::PumpEvents(nullptr, nullptr);
    ASSERT_EQ(eventQueue.NumberEventsPending(), 256u);
    EXPECT_EQ(eventQueue.EventInSlot(255).mouseX, 255);
    // Reading the oldest record frees one slot, which the next pumped event fills.
    EXPECT_EQ(eventQueue.GetNextEvent().mouseX, 0);
    Push(MotionEvent(999, 0, 0, windowID));
    MWindow::PumpEvents(nullptr, nullptr);
    EXPECT_EQ(eventQueue.EventInSlot(255).mouseX, 999) << "reading one makes room for exactly one";
}

TEST_F(InputPathTest, EventsAreStampedWithTheGameTimeWhenPumped)
{
    Push(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_S, SDLK_s, windowID));
    MWindow::PumpEvents(nullptr, nullptr);
    videoTimer.gameTime = 8.0;
    Push(MotionEvent(1, 1, 0, windowID));
    MWindow::PumpEvents(nullptr, nullptr);
    EXPECT_DOUBLE_EQ(eventQueue.GetNextEvent().time, 7.25);
    EXPECT_DOUBLE_EQ(eventQueue.GetNextEvent().time, 8.0);
}

} // namespace
