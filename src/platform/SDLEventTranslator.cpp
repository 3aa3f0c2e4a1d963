// SDL keyboard and mouse events to platform events: the scancode table, modifier mask, buttons, wheel, position.
#include "platform/SDLEventTranslator.h"

#include <algorithm>
#include <cstring>
#include <cstdint>
#include <limits>

namespace {

using Entry = SDLEventTranslator::KeyEntry;

// Both characters of every function-key row; the key code, not this shared character, tells those
// keys apart.
constexpr uint8_t kFunctionKey = 16;

// Virtual key codes are the old platform's codes for the key in the same place on the keyboard; the characters
// are those of the US layout (letters follow the active layout, see TranslateKey).
constexpr Entry kKeyTable[] = {
    { SDL_SCANCODE_A, 0, 'a', 'A' }, { SDL_SCANCODE_S, 1, 's', 'S' }, { SDL_SCANCODE_D, 2, 'd', 'D' },
    { SDL_SCANCODE_F, 3, 'f', 'F' }, { SDL_SCANCODE_H, 4, 'h', 'H' }, { SDL_SCANCODE_G, 5, 'g', 'G' },
    { SDL_SCANCODE_Z, 6, 'z', 'Z' }, { SDL_SCANCODE_X, 7, 'x', 'X' }, { SDL_SCANCODE_C, 8, 'c', 'C' },
    { SDL_SCANCODE_V, 9, 'v', 'V' }, { SDL_SCANCODE_NONUSBACKSLASH, 10, '<', '>' },
    { SDL_SCANCODE_B, 11, 'b', 'B' }, { SDL_SCANCODE_Q, 12, 'q', 'Q' }, { SDL_SCANCODE_W, 13, 'w', 'W' },
    { SDL_SCANCODE_E, 14, 'e', 'E' }, { SDL_SCANCODE_R, 15, 'r', 'R' }, { SDL_SCANCODE_Y, 16, 'y', 'Y' },
    { SDL_SCANCODE_T, 17, 't', 'T' }, { SDL_SCANCODE_1, 18, '1', '!' }, { SDL_SCANCODE_2, 19, '2', '@' },
    { SDL_SCANCODE_3, 20, '3', '#' }, { SDL_SCANCODE_4, 21, '4', '$' }, { SDL_SCANCODE_6, 22, '6', '^' },
    { SDL_SCANCODE_5, 23, '5', '%' }, { SDL_SCANCODE_EQUALS, 24, '=', '+' }, { SDL_SCANCODE_9, 25, '9', '(' },
    { SDL_SCANCODE_7, 26, '7', '&' }, { SDL_SCANCODE_MINUS, 27, '-', '_' }, { SDL_SCANCODE_8, 28, '8', '*' },
    { SDL_SCANCODE_0, 29, '0', ')' }, { SDL_SCANCODE_RIGHTBRACKET, 30, ']', '}' },
    { SDL_SCANCODE_O, 31, 'o', 'O' }, { SDL_SCANCODE_U, 32, 'u', 'U' }, { SDL_SCANCODE_LEFTBRACKET, 33, '[', '{' },
    { SDL_SCANCODE_I, 34, 'i', 'I' }, { SDL_SCANCODE_P, 35, 'p', 'P' }, { SDL_SCANCODE_RETURN, 36, 13, 13 },
    { SDL_SCANCODE_L, 37, 'l', 'L' }, { SDL_SCANCODE_J, 38, 'j', 'J' }, { SDL_SCANCODE_APOSTROPHE, 39, '\'', '"' },
    { SDL_SCANCODE_K, 40, 'k', 'K' }, { SDL_SCANCODE_SEMICOLON, 41, ';', ':' },
    { SDL_SCANCODE_BACKSLASH, 42, '\\', '|' }, { SDL_SCANCODE_NONUSHASH, 42, '\\', '|' },
    { SDL_SCANCODE_COMMA, 43, ',', '<' }, { SDL_SCANCODE_SLASH, 44, '/', '?' }, { SDL_SCANCODE_N, 45, 'n', 'N' },
    { SDL_SCANCODE_M, 46, 'm', 'M' }, { SDL_SCANCODE_PERIOD, 47, '.', '>' }, { SDL_SCANCODE_TAB, 48, 9, 9 },
    { SDL_SCANCODE_SPACE, 49, ' ', ' ' }, { SDL_SCANCODE_GRAVE, 50, '`', '~' },
    { SDL_SCANCODE_BACKSPACE, 51, 8, 8 }, { SDL_SCANCODE_ESCAPE, 53, 27, 27 },
    // Modifier keys: they make modifiers-changed events, so their characters are never used.
    { SDL_SCANCODE_RGUI, 54, 0, 0 }, { SDL_SCANCODE_LGUI, 55, 0, 0 }, { SDL_SCANCODE_LSHIFT, 56, 0, 0 },
    { SDL_SCANCODE_CAPSLOCK, 57, 0, 0 }, { SDL_SCANCODE_LALT, 58, 0, 0 }, { SDL_SCANCODE_LCTRL, 59, 0, 0 },
    { SDL_SCANCODE_RSHIFT, 60, 0, 0 }, { SDL_SCANCODE_RALT, 61, 0, 0 }, { SDL_SCANCODE_RCTRL, 62, 0, 0 },
    { SDL_SCANCODE_F17, 64, kFunctionKey, kFunctionKey }, { SDL_SCANCODE_KP_PERIOD, 65, '.', '.' },
    { SDL_SCANCODE_KP_MULTIPLY, 67, '*', '*' }, { SDL_SCANCODE_KP_PLUS, 69, '+', '+' },
    // The keypad clear key's place; the event queue turns its escape character into the clear code.
    { SDL_SCANCODE_NUMLOCKCLEAR, 71, 27, 27 }, { SDL_SCANCODE_KP_DIVIDE, 75, '/', '/' },
    { SDL_SCANCODE_KP_ENTER, 76, 3, 3 }, { SDL_SCANCODE_KP_MINUS, 78, '-', '-' },
    { SDL_SCANCODE_F18, 79, kFunctionKey, kFunctionKey }, { SDL_SCANCODE_F19, 80, kFunctionKey, kFunctionKey },
    { SDL_SCANCODE_KP_EQUALS, 81, '=', '=' }, { SDL_SCANCODE_KP_0, 82, '0', '0' }, { SDL_SCANCODE_KP_1, 83, '1', '1' },
    { SDL_SCANCODE_KP_2, 84, '2', '2' }, { SDL_SCANCODE_KP_3, 85, '3', '3' }, { SDL_SCANCODE_KP_4, 86, '4', '4' },
    { SDL_SCANCODE_KP_5, 87, '5', '5' }, { SDL_SCANCODE_KP_6, 88, '6', '6' }, { SDL_SCANCODE_KP_7, 89, '7', '7' },
    { SDL_SCANCODE_F20, 90, kFunctionKey, kFunctionKey }, { SDL_SCANCODE_KP_8, 91, '8', '8' },
    { SDL_SCANCODE_KP_9, 92, '9', '9' }, { SDL_SCANCODE_F5, 96, kFunctionKey, kFunctionKey },
    { SDL_SCANCODE_F6, 97, kFunctionKey, kFunctionKey }, { SDL_SCANCODE_F7, 98, kFunctionKey, kFunctionKey },
    { SDL_SCANCODE_F3, 99, kFunctionKey, kFunctionKey }, { SDL_SCANCODE_F8, 100, kFunctionKey, kFunctionKey },
    { SDL_SCANCODE_F9, 101, kFunctionKey, kFunctionKey }, { SDL_SCANCODE_F11, 103, kFunctionKey, kFunctionKey },
    // Print Screen, Scroll Lock and Pause sit where the old extended keyboard had F13, F14 and F15.
    { SDL_SCANCODE_F13, 105, kFunctionKey, kFunctionKey }, { SDL_SCANCODE_PRINTSCREEN, 105, kFunctionKey, kFunctionKey },
    { SDL_SCANCODE_F16, 106, kFunctionKey, kFunctionKey }, { SDL_SCANCODE_F14, 107, kFunctionKey, kFunctionKey },
    { SDL_SCANCODE_SCROLLLOCK, 107, kFunctionKey, kFunctionKey }, { SDL_SCANCODE_F10, 109, kFunctionKey, kFunctionKey },
    { SDL_SCANCODE_APPLICATION, 110, kFunctionKey, kFunctionKey }, { SDL_SCANCODE_F12, 111, kFunctionKey, kFunctionKey },
    { SDL_SCANCODE_F15, 113, kFunctionKey, kFunctionKey }, { SDL_SCANCODE_PAUSE, 113, kFunctionKey, kFunctionKey },
    // Insert sits in the old help key's place.
    { SDL_SCANCODE_INSERT, 114, 5, 5 }, { SDL_SCANCODE_HELP, 114, 5, 5 }, { SDL_SCANCODE_HOME, 115, 1, 1 },
    { SDL_SCANCODE_PAGEUP, 116, 11, 11 }, { SDL_SCANCODE_DELETE, 117, 127, 127 },
    { SDL_SCANCODE_F4, 118, kFunctionKey, kFunctionKey }, { SDL_SCANCODE_END, 119, 4, 4 },
    { SDL_SCANCODE_F2, 120, kFunctionKey, kFunctionKey }, { SDL_SCANCODE_PAGEDOWN, 121, 12, 12 },
    { SDL_SCANCODE_F1, 122, kFunctionKey, kFunctionKey }, { SDL_SCANCODE_LEFT, 123, 28, 28 },
    { SDL_SCANCODE_RIGHT, 124, 29, 29 }, { SDL_SCANCODE_DOWN, 125, 31, 31 }, { SDL_SCANCODE_UP, 126, 30, 30 },
};

// Old virtual key codes of the modifier keys and the mask bit each one holds.
struct ModifierKey {
    uint8_t keyCode;
    uint32_t maskBit;
};
// Both command keys (54 and 55) set the one kCommandKey bit, while shift, option and control have
// separate left and right bits. Caps lock is absent because its mask bit follows the toggle, not a
// held key.
constexpr ModifierKey kModifierKeys[] = {
    { 55, MPlatformEvent::kCommandKey }, { 54, MPlatformEvent::kCommandKey },
    { 56, MPlatformEvent::kShiftKey }, { 58, MPlatformEvent::kOptionKey }, { 59, MPlatformEvent::kControlKey },
    { 60, MPlatformEvent::kRightShiftKey }, { 61, MPlatformEvent::kRightOptionKey },
    { 62, MPlatformEvent::kRightControlKey },
};
// Caps lock counts as a modifier key in IsModifierKey, but its mask bit comes from capsLock.
constexpr uint8_t kCapsLockCode = 57;

// True for the eight codes of kModifierKeys and for caps lock; TranslateKey sends these down the
// modifiers-changed path.
bool IsModifierKey(uint8_t keyCode)
{
    if (keyCode == kCapsLockCode)
        return true;
    for (const ModifierKey& key : kModifierKeys) {
        if (key.keyCode == keyCode)
            return true;
    }
    return false;
}

// SDL numbers the middle button 2 and the right one 3; the old platform's secondary button (2) is the right one.
uint32_t PlatformButton(uint8_t sdlButton)
{
    switch (sdlButton) {
    case SDL_BUTTON_LEFT:
        return 1;
    case SDL_BUTTON_RIGHT:
        return 2;
    case SDL_BUTTON_MIDDLE:
        return 3;
    default:
        // Other buttons keep SDL's number, so X1 and X2 come out as 4 and 5, the numbers
        // HeldButton gives them.
        return sdlButton;
    }
}

// The lowest-numbered old button among those held in an SDL button state.
uint32_t HeldButton(uint32_t state)
{
    // Checked in the order left, right, middle, X1, X2, so with left and right both held the
    // result is 1; 0 makes Translate report a move instead of a drag.
    if (state & SDL_BUTTON_LMASK)
        return 1;
    if (state & SDL_BUTTON_RMASK)
        return 2;
    if (state & SDL_BUTTON_MMASK)
        return 3;
    if (state & SDL_BUTTON_X1MASK)
        return 4;
    if (state & SDL_BUTTON_X2MASK)
        return 5;
    return 0;
}

int32_t SignedDelta(int32_t sign, int32_t delta)
{
    // The product is taken in 64 bits because flipping INT32_MIN overflows 32 bits. The clamp is
    // symmetric, so -1 × INT32_MIN gives INT32_MAX and 1 × INT32_MIN gives -INT32_MAX.
    const int64_t value = static_cast<int64_t>(sign) * delta;
    return static_cast<int32_t>(std::clamp<int64_t>(value, -std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::max()));
}

// Passes the window position through unchanged; it is the starting converter and replaces any null
// one.
void IdentityConverter(int32_t windowX, int32_t windowY, int32_t* x, int32_t* y)
{
    *x = windowX;
    *y = windowY;
}

} // namespace

// Mouse events made before any converter is set carry window coordinates.
SDLEventTranslator::MouseCoordinateConverter SDLEventTranslator::mouseConverter = IdentityConverter;
SDLEventTranslator eventTranslator;
// The static pointer refers to the global translator defined just above, named with :: to reach it
// outside the class.
SDLEventTranslator* SDLEventTranslator::eventTranslator = &::eventTranslator;

const SDLEventTranslator::KeyEntry* SDLEventTranslator::FindKey(SDL_Scancode scancode)
{
    // A linear scan where the first row with this scancode wins; several scancodes may share a key
    // code (backslash and the non-US hash key are both 42).
    for (const Entry& entry : kKeyTable) {
        if (entry.scancode == scancode)
            return &entry;
    }
    return nullptr;
}

void SDLEventTranslator::SetMouseCoordinateConverter(MouseCoordinateConverter converter)
{
    // Null is replaced so FillMouse can always call mouseConverter without a check.
    mouseConverter = converter != nullptr ? converter : IdentityConverter;
}

void SDLEventTranslator::Reset()
{
    // Every held key is dropped, modifiers included. Caps lock is a toggle rather than a held key,
    // so it is read from SDL instead of cleared.
    keysDown.fill(0);
    capsLock = (SDL_GetModState() & KMOD_CAPS) != 0;
}

void SDLEventTranslator::GetKeys(uint32_t* keyMap) const
{
    // Copies all 16 bytes, so a non-null `keyMap` must have room for four 32-bit words.
    if (keyMap != nullptr)
        memcpy(keyMap, keysDown.data(), keysDown.size());
}

bool SDLEventTranslator::IsKeyDown(uint32_t keyCode) const
{
    // For example key code 56 (left shift) is bit 0 of byte 7; codes of 128 and above are never
    // held.
    return keyCode < 128 && ((keysDown[keyCode / 8] >> (keyCode % 8)) & 1) != 0;
}

void SDLEventTranslator::SetKey(uint32_t keyCode, bool down)
{
    // Codes of 128 and above have no bit in the 16-byte map.
    if (keyCode >= 128)
        return;
    const uint8_t bit = static_cast<uint8_t>(1u << (keyCode % 8));
    if (down)
        keysDown[keyCode / 8] |= bit;
    else
        keysDown[keyCode / 8] &= static_cast<uint8_t>(~bit);
}

uint32_t SDLEventTranslator::ModifierMask() const
{
    // Each held modifier code ORs in its bit; for example left shift held with caps lock on gives
    // kShiftKey | kAlphaLock.
    uint32_t mask = capsLock ? MPlatformEvent::kAlphaLock : 0;
    for (const ModifierKey& key : kModifierKeys) {
        if (IsKeyDown(key.keyCode))
            mask |= key.maskBit;
    }
    return mask;
}

int32_t SDLEventTranslator::TranslateKey(const SDL_KeyboardEvent& key, MPlatformEvent* out)
{
    // An unknown scancode makes no event and leaves the key state as it was.
    const Entry* entry = FindKey(key.keysym.scancode);
    if (entry == nullptr)
        return 0;
    const bool down = key.type == SDL_KEYDOWN;
    MPlatformEvent& event = out[0];
    // out[0] is cleared and given the window even on paths that then return 0, so callers must go
    // by the count, not the record.
    event = MPlatformEvent {};
    event.eventClass = MPlatformEvent::kClassKeyboard;
    event.windowID = key.windowID;

    // Compares the mask before and after the key change and makes an event only when they differ.
    // With left command held, pressing right command leaves kCommandKey set and returns 0.
    // Releasing caps lock only clears a key bit that is not in the mask, so it returns 0 too.
    if (IsModifierKey(entry->keyCode)) {
        // The old platform reports modifier keys only as a change of the modifier mask, never repeated.
        if (key.repeat != 0)
            return 0;
        const uint32_t before = ModifierMask();
        SetKey(entry->keyCode, down);
        // The toggle flips on presses only, so a press and release of caps lock changes the mask
        // once.
        if (entry->keyCode == kCapsLockCode && down)
            capsLock = !capsLock;
        const uint32_t after = ModifierMask();
        if (after == before)
            return 0;
        event.kind = MPlatformEvent::kModifiersChanged;
        event.modifiers = after;
        // The event carries a copy of the held-key bytes after the change.
        event.keyMap = keysDown;
        return 1;
    }

    // A repeat leaves the held state as it was; a release clears the key's bit.
    if (down && key.repeat == 0)
        SetKey(entry->keyCode, true);
    else if (!down)
        SetKey(entry->keyCode, false);

    // The shift bits read here pick between the row's plain and shifted character.
    const uint32_t mask = ModifierMask();
    const bool shift = (mask & (MPlatformEvent::kShiftKey | MPlatformEvent::kRightShiftKey)) != 0;
    uint8_t character = shift ? entry->shiftedCharacter : entry->character;
    // Letters come from the active layout, so the key marked A types "a" on any keyboard; caps lock inverts
    // the shift for letters only.
    const SDL_Keycode symbol = key.keysym.sym;
    // With shift up and caps lock on, key A gives upper true and so 'A'; with both on they cancel
    // and give 'a'. Digits and punctuation ignore caps lock.
    if (symbol >= 'a' && symbol <= 'z') {
        const bool upper = shift != capsLock;
        character = static_cast<uint8_t>(upper ? symbol - 'a' + 'A' : symbol);
    } else if (entry->character >= 'a' && entry->character <= 'z' && capsLock && !shift) {
        character = entry->shiftedCharacter;
    }

    // A release is kRawKeyUp, an SDL repeat kRawKeyRepeat, anything else kRawKeyDown.
    event.kind = !down ? MPlatformEvent::kRawKeyUp : key.repeat != 0 ? MPlatformEvent::kRawKeyRepeat : MPlatformEvent::kRawKeyDown;
    event.character = character;
    event.keyCode = entry->keyCode;
    event.modifiers = mask;
    return 1;
}

void SDLEventTranslator::FillMouse(MPlatformEvent& out, uint32_t kind, uint32_t windowID, int32_t x, int32_t y) const
{
    // Clearing first leaves unused fields zero. Modifiers come from the tracked key state, and the
    // position goes through the current converter.
    out = MPlatformEvent {};
    out.eventClass = MPlatformEvent::kClassMouse;
    out.kind = kind;
    out.windowID = windowID;
    out.modifiers = ModifierMask();
    mouseConverter(x, y, &out.mouseX, &out.mouseY);
}

int32_t SDLEventTranslator::Translate(const SDL_Event& event, MPlatformEvent* out)
{
    // `out` needs room for kMaxEventsPerSDLEvent records, since a wheel event with both axes
    // writes two.
    if (out == nullptr)
        return 0;
    switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        return TranslateKey(event.key, out);
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        const SDL_MouseButtonEvent& button = event.button;
        FillMouse(out[0], event.type == SDL_MOUSEBUTTONDOWN ? MPlatformEvent::kMouseDown : MPlatformEvent::kMouseUp,
            button.windowID, button.x, button.y);
        out[0].mouseButton = PlatformButton(button.button);
        return 1;
    }
    case SDL_MOUSEMOTION: {
        const SDL_MouseMotionEvent& motion = event.motion;
        // Motion with any button held is a drag naming the lowest-numbered held button; with none
        // it is a move with button 0.
        const uint32_t held = HeldButton(motion.state);
        FillMouse(out[0], held != 0 ? MPlatformEvent::kMouseDragged : MPlatformEvent::kMouseMoved, motion.windowID,
            motion.x, motion.y);
        out[0].mouseButton = held;
        return 1;
    }
    case SDL_MOUSEWHEEL: {
        const SDL_MouseWheelEvent& wheel = event.wheel;
        // Positive deltas scroll up (away from the user) and to the right, whatever the system's direction setting.
        const int32_t sign = wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1 : 1;
        int32_t count = 0;
        // Vertical comes first: with both axes moving, out[0] is the y event and out[1] the x
        // event. With neither, 0 is returned.
        if (wheel.y != 0) {
            FillMouse(out[count], MPlatformEvent::kMouseWheelMoved, wheel.windowID, wheel.mouseX, wheel.mouseY);
            out[count].wheelAxis = MPlatformEvent::kWheelAxisY;
            out[count].wheelDelta = SignedDelta(sign, wheel.y);
            ++count;
        }
        if (wheel.x != 0) {
            FillMouse(out[count], MPlatformEvent::kMouseWheelMoved, wheel.windowID, wheel.mouseX, wheel.mouseY);
            out[count].wheelAxis = MPlatformEvent::kWheelAxisX;
            out[count].wheelDelta = SignedDelta(sign, wheel.x);
            ++count;
        }
        return count;
    }
    default:
        // Window, text-input and all other SDL events make no platform events.
        return 0;
    }
}
