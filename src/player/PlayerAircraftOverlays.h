// The in-game messages and the HUD's voice placards, as the player's planes reach them.
#pragma once

#include <cstdint>

// The message list and the HUD live in libraries above this one; the game installs one implementation
// (`installed`) when it starts and removes it (null) when it ends. Without one no message or voice is shown, and
// the HUD counts as busy. Main thread only.
class PlayerAircraftOverlays {
public:
    virtual ~PlayerAircraftOverlays() = default;

    // Message colours.
    static constexpr uint32_t kGreen = 0;
    static constexpr uint32_t kCyan = 1;
    static constexpr uint32_t kYellow = 2;
    static constexpr uint32_t kRed = 3;
    // HUD characters.
    static constexpr uint32_t kFlightController = 0;
    static constexpr uint32_t kPlaneVoice = 2;

    // A text message at (x, y) that moves off along angle (radians, like headings); false when no slot is free.
    virtual bool StartMessage(const char* text, uint32_t type, double x, double y, double angle) = 0;
    // True when the HUD can take a placard (idle, and not just started).
    [[nodiscard]] virtual bool IsHudIdle() const = 0;
    // Plays the character's voice from that sound category delay seconds later and slides its placard in; writes
    // the voice's duration when it plays.
    virtual void StartVixEntry(uint32_t character, uint32_t soundCategoryIndex, double* durationOut, double delay) = 0;

    static inline PlayerAircraftOverlays* installed = nullptr;
};
