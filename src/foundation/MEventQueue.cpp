// The input event queue: conversion of platform events into event records, the queue itself, key names.
#include "foundation/MEventQueue.h"

#include "foundation/Logger.h"
#include "foundation/VideoTimer.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace {

// The platform's modifier bits in priority order: the first one present decides the modifier and its character.
struct ModifierRule {
    // The MPlatformEvent mask bit that this rule tests against the event's modifier flags.
    uint32_t platformBit;
    // The single bit stored in MEventStructure::modifier when this rule is the first match.
    uint32_t modifier;
    // The key character reported in a modifiers-changed event; codes 248 to 255 are the ones
    // kKeyNames names as modifier keys.
    uint32_t character;
};
// Order matters because both conversions stop at the first bit present. With command and shift
// held together, only command (modifier 2, character 248) is reported and shift is not seen.
constexpr ModifierRule kModifierRules[] = {
    { MPlatformEvent::kCommandKey, 2, 248 },
    { MPlatformEvent::kShiftKey, 4, 249 },
    { MPlatformEvent::kAlphaLock, 8, 250 },
    { MPlatformEvent::kOptionKey, 16, 251 },
    { MPlatformEvent::kControlKey, 32, 252 },
    { MPlatformEvent::kRightShiftKey, 64, 253 },
    { MPlatformEvent::kRightOptionKey, 128, 254 },
    { MPlatformEvent::kRightControlKey, 256, 255 },
};

// The table is scanned from the start and the first equal `in` wins; a character with no rule
// passes through unchanged.
struct CharacterRule {
    uint8_t in;
    uint8_t out;
};
// Control characters and a few specials become the codes the game's key tables use; everything else passes.
constexpr CharacterRule kCharacterRules[] = {
    { 0, 250 }, { 1, 2 }, { 3, 3 }, { 4, 4 }, { 5, 5 }, { 7, 6 }, { 8, 7 }, { 9, 8 }, { 10, 9 },
    { 11, 11 }, { 12, 13 }, { 13, 14 }, { 16, 15 }, { 17, 16 }, { 18, 17 }, { 19, 18 }, { 20, 19 },
    { 27, 20 }, { 200, 21 }, { 28, 22 }, { 29, 23 }, { 30, 24 }, { 31, 25 }, { 127, 26 }, { 165, 27 },
    { 202, 28 },
};

// Escape, when it arrives with kKeypadClearCode, is replaced by kClearCharacter before the
// character table runs. The table then maps 200 to 21, which kKeyNames names "Num Lock".
constexpr uint8_t kEscapeCharacter = 27;
constexpr uint32_t kKeypadClearCode = 71;
constexpr uint8_t kClearCharacter = 200;

// Looked up by converted key character, first match first; codes not listed here are named by
// ConvertKeyCharacterToName's fallback.
struct KeyName {
    uint32_t code;
    const char* name;
};
// Names follow the legends of Linux keyboards: the modifier keys are Super, Alt and Ctrl, the key in the old
// help key's place is Insert and the one in the keypad clear key's place is Num Lock.
constexpr KeyName kKeyNames[] = {
    { 0, "Unknown" }, { 1, "Alpha Unlock" }, { 2, "Home" }, { 3, "Enter" }, { 4, "End" }, { 5, "Insert" },
    { 6, "Bell" }, { 7, "Backspace" }, { 8, "Tab" }, { 9, "Line Feed" }, { 10, "Vertical Tab" },
    { 11, "Page Up" }, { 12, "Form Feed" }, { 13, "Page Down" }, { 14, "Return" }, { 15, "Function Key" },
    { 16, "Super" }, { 17, "Check" }, { 18, "Diamond" }, { 19, "Apple Logo" }, { 20, "Escape" },
    { 21, "Num Lock" }, { 200, "Num Lock" }, { 22, "Left Arrow" }, { 23, "Right Arrow" }, { 24, "Up Arrow" },
    { 25, "Down Arrow" }, { 26, "Delete" }, { 27, "Bullet" }, { 28, "Non-Breaking Space" }, { 32, "Space" },
    { 248, "Super" }, { 249, "Shift" }, { 250, "Caps Lock" }, { 251, "Alt" }, { 252, "Ctrl" },
    { 253, "Right Shift" }, { 254, "Right Alt" }, { 255, "Right Ctrl" },
};

// The lowest virtual key code whose bit is set, 0 when none is.
uint32_t LowestKeyDown(const std::array<uint8_t, 16>& keyMap)
{
    // keyMap holds 128 bits, eight codes per byte, lowest bit first. For example, keyMap[7] ==
    // 0x04 is code 7 * 8 + 2 = 58.
    for (uint32_t code = 0; code < 128; ++code) {
        if ((keyMap[code / 8] >> (code % 8)) & 1)
            return code;
    }
    // Reached when no bit is set, so a return of 0 cannot be told apart from code 0 held down.
    return 0;
}

int32_t WidenedCoordinate(int32_t value)
{
    // Limits the coordinate to -32768..32767 while keeping it an int32_t, so 40000 becomes 32767
    // and -40000 becomes -32768.
    return std::clamp<int32_t>(value, std::numeric_limits<int16_t>::min(), std::numeric_limits<int16_t>::max());
}

} // namespace

// Set by the constructor, so it points at the most recently constructed MEventQueue, normally the
// global one below.
MEventQueue* MEventQueue::eventQueue = nullptr;
MEventQueue eventQueue;

MEventQueue::MEventQueue()
{
    eventQueue = this;
}

// Initialize must run before StartEventQueue for events to get a game time; a started queue with
// no clock stamps 0.0.
bool MEventQueue::Initialize()
{
    LOG_FUNCTION();
    // Cleared before the check so a failed call leaves the queue stopped and unbound; the queue is
    // emptied only on success.
    clock = nullptr;
    started = false;
    clock = VideoTimer::videoTimer;
    if (clock == nullptr) {
        LOG_MESSAGE("Could not obtain the VideoTimer singleton pointer.");
        return LOG_FAILURE(false);
    }
    queue.ClearQueue();
    LOG_RETURN(true);
}

bool MEventQueue::FlushEvents()
{
    LOG_FUNCTION();
    queue.ClearQueue();
    LOG_RETURN(true);
}

// Returns exactly one bit, or 0 when none of the eight platform bits is set.
uint32_t MEventQueue::ConvertKeyModifiers(uint32_t platformModifiers)
{
    for (const ModifierRule& rule : kModifierRules) {
        if (platformModifiers & rule.platformBit)
            return rule.modifier;
    }
    return 0;
}

uint32_t MEventQueue::ConvertKeyModifiersToCharacter(uint32_t platformModifiers)
{
    for (const ModifierRule& rule : kModifierRules) {
        if (platformModifiers & rule.platformBit)
            return rule.character;
    }
    return 0;
}

// A linear scan over about two dozen rules; printable characters such as 'a' or space come back as
// they are.
uint32_t MEventQueue::ConvertKeyCharacters(uint8_t character)
{
    for (const CharacterRule& rule : kCharacterRules) {
        if (rule.in == character)
            return rule.out;
    }
    return character;
}

uint32_t MEventQueue::ConvertMouseButton(uint32_t platformButton)
{
    // Buttons 1 to 3 keep their number and any other button, for example 4, becomes 0.
    return platformButton >= 1 && platformButton <= 3 ? platformButton : 0;
}

uint32_t MEventQueue::ConvertMouseWheelAxis(uint32_t platformAxis)
{
    if (platformAxis == MPlatformEvent::kWheelAxisX)
        return 1;
    if (platformAxis == MPlatformEvent::kWheelAxisY)
        return 2;
    return 0;
}

bool MEventQueue::AddNewEvent(const MPlatformEvent& event)
{
    LOG_FUNCTION();
    // A stopped queue is reported with a normal exit line and false, not as a failure, because
    // dropping input while stopped is expected.
    if (!started) {
        LOG_MESSAGE("The queue has not been started so this event will be ignored.");
        LOG_RETURN(false);
    }
    LOG_VALUE("Window reference is %d", event.windowID);

    // Starts from the all-zero record, so fields the branches below leave alone stay 0.
    MEventStructure record;
    if (event.eventClass == MPlatformEvent::kClassKeyboard) {
        uint8_t character = 0;
        switch (event.kind) {
        case MPlatformEvent::kRawKeyDown:
        case MPlatformEvent::kRawKeyRepeat:
            record.type = event.kind == MPlatformEvent::kRawKeyDown ? MEventStructure::kKeyDown : MEventStructure::kKeyRepeat;
            character = event.character;
            record.keyCode = event.keyCode;
            record.modifier = ConvertKeyModifiers(event.modifiers);
            break;
        // A key-up record carries no modifier, matching MEventStructure's rule that the field is 0
        // there.
        case MPlatformEvent::kRawKeyUp:
            record.type = MEventStructure::kKeyUp;
            character = event.character;
            record.keyCode = event.keyCode;
            break;
        case MPlatformEvent::kModifiersChanged:
            record.type = MEventStructure::kModifiersChanged;
            record.modifier = ConvertKeyModifiers(event.modifiers);
            character = static_cast<uint8_t>(ConvertKeyModifiersToCharacter(event.modifiers));
            // The held key is read from the event's key map, since a modifiers-changed event has
            // no key code of its own.
            record.keyCode = LowestKeyDown(event.keyMap);
            break;
        default:
            break;
        }
        // Runs before the character table so the keypad clear key gets its own name instead of
        // Escape's.
        if (character == kEscapeCharacter && record.keyCode == kKeypadClearCode)
            character = kClearCharacter;
        record.keyCharacter = ConvertKeyCharacters(character);
    } else if (event.eventClass == MPlatformEvent::kClassMouse) {
        record.modifier = ConvertKeyModifiers(event.modifiers);
        // Both axes are clamped independently before they are logged and stored.
        record.mouseX = WidenedCoordinate(event.mouseX);
        record.mouseY = WidenedCoordinate(event.mouseY);
        LOG_VALUE("Mouse x = %d", record.mouseX);
        LOG_VALUE("Mouse y = %d", record.mouseY);
        switch (event.kind) {
        case MPlatformEvent::kMouseDown:
            record.mouseButton = ConvertMouseButton(event.mouseButton);
            record.type = MEventStructure::kMouseDown;
            LOG_MESSAGE("Mouse down event added.");
            break;
        case MPlatformEvent::kMouseUp:
            record.mouseButton = ConvertMouseButton(event.mouseButton);
            record.type = MEventStructure::kMouseUp;
            LOG_MESSAGE("Mouse up event added.");
            break;
        case MPlatformEvent::kMouseDragged:
            record.mouseButton = ConvertMouseButton(event.mouseButton);
            record.type = MEventStructure::kMouseDrag;
            LOG_MESSAGE("Mouse drag event added.");
            break;
        // Wheel records carry no button; mouseButton stays 0.
        case MPlatformEvent::kMouseWheelMoved:
            record.wheelDelta = event.wheelDelta;
            record.wheelAxis = ConvertMouseWheelAxis(event.wheelAxis);
            record.type = MEventStructure::kMouseWheel;
            LOG_MESSAGE("Mouse wheel event added.");
            break;
        case MPlatformEvent::kMouseMoved:
            record.type = MEventStructure::kMouseMove;
            LOG_MESSAGE("Mouse move event added.");
            break;
        default:
            break;
        }
    } else {
        LOG_MESSAGE("The event class was not keyboard or mouse.");
        // Any other event class logs a failure and queues nothing.
        return LOG_FAILURE(false);
    }

    // Stamped after conversion, just before queuing.
    record.time = clock != nullptr ? clock->gameTime : 0.0;
    // A full queue drops the newest event without a message; the platform event still counts as handled.
    (void)queue.AddItem(record);
    LOG_RETURN(true);
}

bool MEventQueue::ConvertKeyCharacterToName(uint32_t keyCharacter, char* name, uint32_t size)
{
    if (name == nullptr || size == 0)
        return false;
    // Holds a one-character name; the second byte stays zero as its terminator.
    char single[2] = {};
    const char* text = nullptr;
    for (const KeyName& entry : kKeyNames) {
        if (entry.code == keyCharacter) {
            text = entry.name;
            break;
        }
    }
    if (text == nullptr) {
        // Printable ASCII and the upper half of the Mac Roman text encoding (accented letters pass the key
        // conversion unchanged) name themselves; the remaining control codes and anything above 255 are unknown.
        if ((keyCharacter >= 33 && keyCharacter <= 126) || (keyCharacter >= 128 && keyCharacter <= 255)) {
            single[0] = static_cast<char>(keyCharacter);
            text = single;
        } else {
            text = "Unknown";
        }
    }
    // Leaves room for the terminator: with size 4, "Backspace" becomes "Bac" and one zero byte.
    // The memset then zero-fills the rest, so with size 8, "Tab" is followed by five zero bytes.
    const size_t length = std::min<size_t>(strlen(text), size - 1);
    memcpy(name, text, length);
    memset(name + length, 0, size - length);
    return true;
}
