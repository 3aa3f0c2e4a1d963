// Turns SDL keyboard and mouse events into the old event model's platform events, and tracks the keys held.
#pragma once

#include "foundation/MPlatformEvent.h"

#include <SDL.h>

#include <array>
#include <cstdint>

// Owns the keyboard state as the events report it: the keys held (by old virtual key code) and the caps-lock
// toggle. SDL's own keyboard state is not used, because events pushed by the program or by tests never reach
// it. One scancode table gives every key its virtual key code (0-127) and the characters it types.
class SDLEventTranslator {
public:
    static constexpr int32_t kMaxEventsPerSDLEvent = 2;

    struct KeyEntry {
        SDL_Scancode scancode;
        uint8_t keyCode;
        uint8_t character;
        uint8_t shiftedCharacter;
    };

    // Turns a window-local mouse position in window pixels into the position the event records carry.
    using MouseCoordinateConverter = void (*)(int32_t windowX, int32_t windowY, int32_t* x, int32_t* y);

    SDLEventTranslator() = default;

    // Translates one SDL event into up to kMaxEventsPerSDLEvent platform events and returns how many it made:
    // 0 for events that are not keyboard or mouse input, for keys outside the table and for key repeats of
    // modifier keys; 2 for a wheel event with both axes.
    int32_t Translate(const SDL_Event& event, MPlatformEvent* out);

    // Forgets every key held; the caps-lock toggle is taken from SDL's modifier state.
    void Reset();
    // The keys held, bit (code mod 8) of byte (code div 8).
    [[nodiscard]] std::array<uint8_t, 16> KeyBytes() const { return keysDown; }
    // The same as the old platform's four-word key map, for CheckKeyDown; nothing for a null map.
    void GetKeys(uint32_t* keyMap) const;
    [[nodiscard]] bool IsKeyDown(uint32_t keyCode) const;
    // The old platform's modifier mask for the keys held now.
    [[nodiscard]] uint32_t ModifierMask() const;

    // The table row for a scancode, or null for a key the game does not know.
    static const KeyEntry* FindKey(SDL_Scancode scancode);
    // The identity converter is used when `converter` is null.
    static void SetMouseCoordinateConverter(MouseCoordinateConverter converter);
    static MouseCoordinateConverter GetMouseCoordinateConverter() { return mouseConverter; }

    static SDLEventTranslator* eventTranslator;

private:
    int32_t TranslateKey(const SDL_KeyboardEvent& key, MPlatformEvent* out);
    void SetKey(uint32_t keyCode, bool down);
    void FillMouse(MPlatformEvent& out, uint32_t kind, uint32_t windowID, int32_t x, int32_t y) const;

    std::array<uint8_t, 16> keysDown {};
    bool capsLock = false;

    static MouseCoordinateConverter mouseConverter;
};

extern SDLEventTranslator eventTranslator;
