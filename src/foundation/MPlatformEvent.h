// A keyboard or mouse event as the platform layer describes it, before the event queue converts it.
#pragma once

#include <array>
#include <cstdint>

// A four-character code as a number whose most significant byte is the first character.
constexpr uint32_t PlatformEventCode(const char (&code)[5])
{
    return static_cast<uint32_t>(static_cast<uint8_t>(code[0])) << 24 | static_cast<uint32_t>(static_cast<uint8_t>(code[1])) << 16 |
        static_cast<uint32_t>(static_cast<uint8_t>(code[2])) << 8 | static_cast<uint32_t>(static_cast<uint8_t>(code[3]));
}

// The platform layer fills one of these per input event in the old event model's terms (class, kind, character
// byte, virtual key code, modifier mask, button and axis numbers), so that the conversion rules of the event
// queue stay free of any platform header.
struct MPlatformEvent {
    static constexpr uint32_t kClassKeyboard = PlatformEventCode("keyb");
    static constexpr uint32_t kClassMouse = PlatformEventCode("mous");
    static constexpr uint32_t kClassWindow = PlatformEventCode("wind");

    // Kinds of the keyboard class.
    static constexpr uint32_t kRawKeyDown = 1;
    static constexpr uint32_t kRawKeyRepeat = 2;
    static constexpr uint32_t kRawKeyUp = 3;
    static constexpr uint32_t kModifiersChanged = 4;
    // Kinds of the mouse class.
    static constexpr uint32_t kMouseDown = 1;
    static constexpr uint32_t kMouseUp = 2;
    static constexpr uint32_t kMouseMoved = 5;
    static constexpr uint32_t kMouseDragged = 6;
    static constexpr uint32_t kMouseWheelMoved = 10;

    // Modifier mask bits; a right-hand key sets only its own bit.
    static constexpr uint32_t kCommandKey = 0x0100;
    static constexpr uint32_t kShiftKey = 0x0200;
    static constexpr uint32_t kAlphaLock = 0x0400;
    static constexpr uint32_t kOptionKey = 0x0800;
    static constexpr uint32_t kControlKey = 0x1000;
    static constexpr uint32_t kRightShiftKey = 0x2000;
    static constexpr uint32_t kRightOptionKey = 0x4000;
    static constexpr uint32_t kRightControlKey = 0x8000;

    // Wheel axes.
    static constexpr uint32_t kWheelAxisX = 0;
    static constexpr uint32_t kWheelAxisY = 1;

    uint32_t eventClass = 0;
    uint32_t kind = 0;
    // The platform window the event belongs to, only for the trace log.
    uint32_t windowID = 0;
    // Keyboard: the character byte the key gives and its virtual key code (0-127).
    uint8_t character = 0;
    uint32_t keyCode = 0;
    uint32_t modifiers = 0;
    // Mouse: window-local position, already through the game's coordinate converter.
    int32_t mouseX = 0;
    int32_t mouseY = 0;
    // 1 primary, 2 secondary, 3 tertiary, higher for other buttons.
    uint32_t mouseButton = 0;
    int32_t wheelDelta = 0;
    uint32_t wheelAxis = 0;
    // Modifiers changed: the keys held down, bit (code mod 8) of byte (code div 8).
    std::array<uint8_t, 16> keyMap {};
};
