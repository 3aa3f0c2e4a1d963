// The input event queue: conversion of platform events, capacity and order, modifier and character tables, names.
#include "foundation/MEventQueue.h"
#include "foundation/VideoTimer.h"

#include "EventRecords.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using testsupport::KeyRecord;
using testsupport::MouseRecord;

// A private started queue on the frame clock; the process-wide pointers and the game time are put back afterwards.
class EventQueueTest : public testing::Test {
protected:
    // The game time is set before any event is added, so every converted record carries 12.5; the
    // queue is started because a stopped queue refuses events.
    void SetUp() override
    {
        videoTimer.gameTime = 12.5;
        ASSERT_TRUE(queue.Initialize());
        queue.StartEventQueue();
    }
    void TearDown() override
    {
        videoTimer.gameTime = previousGameTime;
        VideoTimer::videoTimer = previousTimer;
        MEventQueue::eventQueue = previousQueue;
    }

    // Builds a keyboard event; the fields not set here keep the event type's defaults.
    static MPlatformEvent Key(uint32_t kind, uint8_t character, uint32_t code, uint32_t modifiers = 0)
    {
        MPlatformEvent event;
        event.eventClass = MPlatformEvent::kClassKeyboard;
        event.kind = kind;
        event.character = character;
        event.keyCode = code;
        event.modifiers = modifiers;
        return event;
    }
    static MPlatformEvent Mouse(uint32_t kind, int32_t x, int32_t y, uint32_t button = 0, uint32_t modifiers = 0)
    {
        MPlatformEvent event;
        event.eventClass = MPlatformEvent::kClassMouse;
        event.kind = kind;
        event.mouseX = x;
        event.mouseY = y;
        event.mouseButton = button;
        event.modifiers = modifiers;
        return event;
    }

    // These initialisers run when the fixture is built, before SetUp changes the game time, so
    // TearDown can restore the original values.
    double previousGameTime = videoTimer.gameTime;
    VideoTimer* previousTimer = VideoTimer::videoTimer;
    MEventQueue* previousQueue = MEventQueue::eventQueue;
    MEventQueue queue;
};

// Marks each code as held in the key map as bit code % 8 of byte code / 8; code 60, for example,
// sets bit 4 of byte 7.
MPlatformEvent WithKeys(MPlatformEvent event, std::initializer_list<uint32_t> codes)
{
    for (const uint32_t code : codes)
        event.keyMap[code / 8] |= static_cast<uint8_t>(1 << (code % 8));
    return event;
}

MPlatformEvent WithWheel(MPlatformEvent event, int32_t delta, uint32_t axis)
{
    event.wheelDelta = delta;
    event.wheelAxis = axis;
    return event;
}

TEST_F(EventQueueTest, PlatformEventsBecomeTheseRecords)
{
    using P = MPlatformEvent;
    using E = MEventStructure;
    struct Case {
        const char* what;
        MPlatformEvent in;
        MEventStructure out;
    };
    // Notable rows: in a modifier change the key code comes from the lowest held key in the map
    // (61, 58, 100 give 58, and the event's own code 99 is ignored), command outranks shift, key
    // up drops modifiers, and positions are clamped to the signed 16-bit range, so 40000 gives
    // 32767 and -40000 gives -32768.
    const std::vector<Case> cases = {
        { "key down, command wins over shift", Key(P::kRawKeyDown, 'a', 0, P::kShiftKey | P::kCommandKey),
            KeyRecord(E::kKeyDown, 'a', 0, 2) },
        { "escape repeats as 20", Key(P::kRawKeyRepeat, 27, 53), KeyRecord(E::kKeyRepeat, 20, 53, 0) },
        { "key up never carries a modifier", Key(P::kRawKeyUp, 'Z', 6, P::kShiftKey), KeyRecord(E::kKeyUp, 'Z', 6, 0) },
        { "keypad clear is 21", Key(P::kRawKeyDown, 27, 71), KeyRecord(E::kKeyDown, 21, 71, 0) },
        { "character 200 typed directly is 21", Key(P::kRawKeyDown, 200, 5), KeyRecord(E::kKeyDown, 21, 5, 0) },
        { "return", Key(P::kRawKeyDown, 13, 36), KeyRecord(E::kKeyDown, 14, 36, 0) },
        { "right shift alone", WithKeys(Key(P::kModifiersChanged, 0, 99, P::kRightShiftKey), { 60 }),
            KeyRecord(E::kModifiersChanged, 253, 60, 64) },
        { "modifier change takes the lowest key held", WithKeys(Key(P::kModifiersChanged, 0, 0, P::kOptionKey | P::kRightOptionKey), { 61, 58, 100 }),
            KeyRecord(E::kModifiersChanged, 251, 58, 16) },
        { "all modifiers released", Key(P::kModifiersChanged, 0, 0), KeyRecord(E::kModifiersChanged, 250, 0, 0) },
        { "an unlisted keyboard kind is a type-0 record", Key(7, 'q', 12, P::kShiftKey), KeyRecord(E::kNone, 250, 0, 0) },
        { "secondary button down with control", Mouse(P::kMouseDown, 5, -7, 2, P::kControlKey),
            MouseRecord(E::kMouseDown, 2, 5, -7, 32) },
        { "a fifth button is button 0", Mouse(P::kMouseUp, 1, 2, 5), MouseRecord(E::kMouseUp, 0, 1, 2) },
        { "tertiary drag", Mouse(P::kMouseDragged, 300, 200, 3), MouseRecord(E::kMouseDrag, 3, 300, 200) },
        { "a move has no button", Mouse(P::kMouseMoved, 0, 0, 1), MouseRecord(E::kMouseMove, 0, 0, 0) },
        { "vertical wheel", WithWheel(Mouse(P::kMouseWheelMoved, 4, 4, 1), -3, P::kWheelAxisY),
            MouseRecord(E::kMouseWheel, 0, 4, 4, 0, -3, 2) },
        { "horizontal wheel", WithWheel(Mouse(P::kMouseWheelMoved, 4, 4), 2, P::kWheelAxisX),
            MouseRecord(E::kMouseWheel, 0, 4, 4, 0, 2, 1) },
        { "an unknown wheel axis is 0", WithWheel(Mouse(P::kMouseWheelMoved, 4, 4), 1, 9),
            MouseRecord(E::kMouseWheel, 0, 4, 4, 0, 1, 0) },
        { "an unlisted mouse kind keeps only the position", Mouse(99, 8, 9, 1, P::kShiftKey),
            MouseRecord(E::kNone, 0, 8, 9, 4) },
        { "positions are limited to 16 bits", Mouse(P::kMouseMoved, 40000, -40000), MouseRecord(E::kMouseMove, 0, 32767, -32768) },
    };
    // Each event is read back on its own, so a record left behind would show up in EventPending.
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        ASSERT_TRUE(queue.AddNewEvent(test.in));
        MEventStructure record = queue.GetNextEvent();
        EXPECT_EQ(record.time, 12.5);
        // The time is checked and then cleared, so the whole-record comparison ignores it.
        record.time = 0.0;
        EXPECT_EQ(record, test.out);
        EXPECT_FALSE(queue.EventPending());
    }
}

// Each add reads the game time at that moment, so the records keep 0.25, 0.5 and 0.75 in arrival
// order.
TEST_F(EventQueueTest, EventsAreStampedWithTheGameTimeAndKeptInOrder)
{
    for (uint8_t i = 0; i < 3; ++i) {
        videoTimer.gameTime = 0.25 * (i + 1);
        ASSERT_TRUE(queue.AddNewEvent(Key(MPlatformEvent::kRawKeyDown, static_cast<uint8_t>('a' + i), i)));
    }
    EXPECT_EQ(queue.NumberEventsPending(), 3u);
    // Peek returns the front record without removing it, so the first GetNextEvent below still
    // sees 'a'.
    EXPECT_EQ(queue.PeekNextEvent().keyCharacter, static_cast<uint32_t>('a'));
    for (uint32_t i = 0; i < 3; ++i) {
        const MEventStructure record = queue.GetNextEvent();
        EXPECT_EQ(record.keyCharacter, 'a' + i);
        EXPECT_DOUBLE_EQ(record.time, 0.25 * (i + 1));
    }
}

// The queue holds 256 records; a 257th is dropped although AddNewEvent reports success.
TEST_F(EventQueueTest, TheEventAfterTheTwoHundredFiftySixthIsDroppedUntilOneIsRead)
{
    for (uint32_t i = 0; i < 256; ++i)
        ASSERT_TRUE(queue.AddNewEvent(Mouse(MPlatformEvent::kMouseMoved, static_cast<int32_t>(i), 0)));
    EXPECT_TRUE(queue.AddNewEvent(Mouse(MPlatformEvent::kMouseMoved, 1000, 0))) << "a full queue still reports the event handled";
    EXPECT_EQ(queue.NumberEventsPending(), 256u);
    EXPECT_EQ(queue.EventInSlot(255).mouseX, 255);

    // A read shifts every remaining record down one slot and clears slot 255.
    EXPECT_EQ(queue.GetNextEvent().mouseX, 0);
    EXPECT_EQ(queue.EventInSlot(0).mouseX, 1) << "the former slot 1 moves to slot 0";
    EXPECT_EQ(queue.EventInSlot(255), MEventStructure {}) << "the vacated slot is cleared";
    // After one read there is room for one more: 2000 takes slot 255 and 3000 is dropped.
    ASSERT_TRUE(queue.AddNewEvent(Mouse(MPlatformEvent::kMouseMoved, 2000, 0)));
    ASSERT_TRUE(queue.AddNewEvent(Mouse(MPlatformEvent::kMouseMoved, 3000, 0)));
    EXPECT_EQ(queue.NumberEventsPending(), 256u);
    EXPECT_EQ(queue.EventInSlot(255).mouseX, 2000);

    // Order survives the drops: 1 to 255 come out, then 2000.
    for (uint32_t i = 1; i < 256; ++i)
        ASSERT_EQ(queue.GetNextEvent().mouseX, static_cast<int32_t>(i));
    EXPECT_EQ(queue.GetNextEvent().mouseX, 2000);
    EXPECT_FALSE(queue.EventPending());
}

// Reading an empty queue gives an all-zero record; FlushEvents both empties the queue and clears
// its slots.
TEST_F(EventQueueTest, EmptyQueueGivesAllZeroRecords)
{
    EXPECT_EQ(queue.PeekNextEvent(), MEventStructure {});
    EXPECT_EQ(queue.GetNextEvent(), MEventStructure {});
    ASSERT_TRUE(queue.AddNewEvent(Key(MPlatformEvent::kRawKeyDown, 'x', 7)));
    EXPECT_TRUE(queue.FlushEvents());
    EXPECT_FALSE(queue.EventPending());
    EXPECT_EQ(queue.EventInSlot(0), MEventStructure {});
}

// A window event, a stopped queue and an Initialize with no timer are each refused without
// changing the queue.
TEST_F(EventQueueTest, RefusedEventsLeaveTheQueueAlone)
{
    MPlatformEvent window;
    window.eventClass = MPlatformEvent::kClassWindow;
    EXPECT_FALSE(queue.AddNewEvent(window));
    EXPECT_FALSE(queue.EventPending());

    queue.StopEventQueue();
    EXPECT_FALSE(queue.AddNewEvent(Key(MPlatformEvent::kRawKeyDown, 'x', 7)));
    EXPECT_FALSE(queue.EventPending());

    // Events queued before a stop stay for the next reader; Initialize empties and leaves the queue stopped.
    queue.StartEventQueue();
    // An event added while the queue runs stays queued across a stop.
    ASSERT_TRUE(queue.AddNewEvent(Key(MPlatformEvent::kRawKeyDown, 'x', 7)));
    queue.StopEventQueue();
    EXPECT_TRUE(queue.EventPending());
    queue.StartEventQueue();
    // Initialize empties the queue and leaves it stopped, even right after a start.
    ASSERT_TRUE(queue.Initialize());
    EXPECT_FALSE(queue.EventPending());
    EXPECT_FALSE(queue.IsStarted());

    // Initialize needs the global timer pointer, and with it null it fails.
    VideoTimer::videoTimer = nullptr;
    EXPECT_FALSE(queue.Initialize());
}

// ConvertKeyModifiers returns the flag of the first set bit in the order command, shift, alpha
// lock, option, control, right shift, right option, right control; the character form maps the
// same order onto 248 to 255.
TEST(EventQueueTables, ModifierMaskGivesTheFirstBitInPriorityOrder)
{
    using P = MPlatformEvent;
    struct Case {
        uint32_t mask;
        uint32_t modifier;
        uint32_t character;
    };
    // The combination rows show the order at work: right shift beats right control, alpha lock
    // beats control, and bits only in the low byte or at 0x10000 give 0.
    const Case cases[] = {
        { 0, 0, 0 },
        { P::kCommandKey, 2, 248 },
        { P::kShiftKey, 4, 249 },
        { P::kAlphaLock, 8, 250 },
        { P::kOptionKey, 16, 251 },
        { P::kControlKey, 32, 252 },
        { P::kRightShiftKey, 64, 253 },
        { P::kRightOptionKey, 128, 254 },
        { P::kRightControlKey, 256, 255 },
        { P::kCommandKey | P::kShiftKey, 2, 248 },
        { P::kRightControlKey | P::kRightShiftKey, 64, 253 },
        { P::kControlKey | P::kAlphaLock | 0x00FF, 8, 250 },
        { 0xFFFF, 2, 248 },
        { 0x10000 | 0x00FF, 0, 0 },
    };
    for (const Case& test : cases) {
        EXPECT_EQ(MEventQueue::ConvertKeyModifiers(test.mask), test.modifier) << std::hex << test.mask;
        EXPECT_EQ(MEventQueue::ConvertKeyModifiersToCharacter(test.mask), test.character) << std::hex << test.mask;
    }
}

TEST(EventQueueTables, KeyCharactersAreMappedAndTheRestPass)
{
    // Each listed character is remapped; the second list shows that characters not listed pass
    // through unchanged.
    const std::pair<uint8_t, uint32_t> mapped[] = {
        { 0, 250 }, { 1, 2 }, { 3, 3 }, { 4, 4 }, { 5, 5 }, { 7, 6 }, { 8, 7 }, { 9, 8 }, { 10, 9 },
        { 11, 11 }, { 12, 13 }, { 13, 14 }, { 16, 15 }, { 17, 16 }, { 18, 17 }, { 19, 18 }, { 20, 19 },
        { 27, 20 }, { 200, 21 }, { 28, 22 }, { 29, 23 }, { 30, 24 }, { 31, 25 }, { 127, 26 }, { 165, 27 },
        { 202, 28 },
    };
    for (const auto& [in, out] : mapped)
        EXPECT_EQ(MEventQueue::ConvertKeyCharacters(in), out) << int(in);
    for (const uint8_t in : { 2, 6, 14, 15, 21, 26, 32, 65, 126, 128, 201, 248, 250, 255 })
        EXPECT_EQ(MEventQueue::ConvertKeyCharacters(in), in) << int(in);

    // Buttons 0 to 3 keep their number, while 4 gives 0, as does 5 in the conversion table.
    EXPECT_EQ(MEventQueue::ConvertMouseButton(0), 0u);
    EXPECT_EQ(MEventQueue::ConvertMouseButton(3), 3u);
    EXPECT_EQ(MEventQueue::ConvertMouseButton(4), 0u);
}

// The buffer is filled with a non-zero byte first, so a name left without a terminator would carry
// filler into the returned string.
std::string Name(uint32_t keyCharacter)
{
    char buffer[256];
    memset(buffer, 0x55, sizeof(buffer));
    EXPECT_TRUE(MEventQueue::ConvertKeyCharacterToName(keyCharacter, buffer, sizeof(buffer)));
    return buffer;
}

// Names are looked up by converted code: 200 and 21 both give "Num Lock", codes with no name give
// "Unknown", and bytes 0x8E and 201 come back as a one-byte name of themselves.
TEST(EventQueueKeyNames, NamesFollowLinuxLegends)
{
    const std::pair<uint32_t, const char*> cases[] = {
        { 65, "A" }, { 96, "`" }, { 126, "~" }, { 33, "!" }, { 32, "Space" }, { 0, "Unknown" },
        { 14, "Return" }, { 20, "Escape" }, { 22, "Left Arrow" }, { 25, "Down Arrow" }, { 26, "Delete" },
        { 5, "Insert" }, { 21, "Num Lock" }, { 200, "Num Lock" }, { 15, "Function Key" },
        { 16, "Super" }, { 248, "Super" }, { 249, "Shift" }, { 250, "Caps Lock" }, { 251, "Alt" },
        { 252, "Ctrl" }, { 253, "Right Shift" }, { 254, "Right Alt" }, { 255, "Right Ctrl" },
        { 29, "Unknown" }, { 31, "Unknown" }, { 127, "Unknown" }, { 256, "Unknown" }, { 0xFFFFFFFF, "Unknown" },
        { 0x8E, "\x8E" }, { 201, "\xC9" },
    };
    for (const auto& [code, name] : cases)
        EXPECT_EQ(Name(code), name) << code;
}

// The size counts the terminator: size 3 holds "Es" plus the zero, the bytes from the end of the
// name up to the size are zeroed, and nothing past the size is written.
TEST(EventQueueKeyNames, NameIsAlwaysTerminatedAndPaddedWithinSize)
{
    struct Case {
        uint32_t size;
        const char* expected;
    };
    const Case cases[] = { { 1, "" }, { 3, "Es" }, { 6, "Escap" }, { 7, "Escape" }, { 12, "Escape" } };
    for (const Case& test : cases) {
        char buffer[16];
        memset(buffer, 0x7F, sizeof(buffer));
        ASSERT_TRUE(MEventQueue::ConvertKeyCharacterToName(20, buffer, test.size));
        EXPECT_STREQ(buffer, test.expected) << test.size;
        for (uint32_t i = static_cast<uint32_t>(strlen(test.expected)); i < test.size; ++i)
            EXPECT_EQ(buffer[i], 0) << "padding at " << i << " of " << test.size;
        for (uint32_t i = test.size; i < sizeof(buffer); ++i)
            EXPECT_EQ(buffer[i], 0x7F) << "written past size " << test.size;
    }

    char untouched[4] = { 'a', 'b', 'c', 'd' };
    // A size of 0 fails and leaves the buffer untouched; a null buffer fails as well.
    EXPECT_FALSE(MEventQueue::ConvertKeyCharacterToName(65, untouched, 0));
    EXPECT_EQ(untouched[0], 'a');
    EXPECT_FALSE(MEventQueue::ConvertKeyCharacterToName(65, nullptr, 255));
}

} // namespace
