// The plane's warnings, the carrier's radio calls and the goodies' calls, spoken through the HUD's placards and
// written into the message list.
#pragma once

#include "player/PlayerAircraftOverlays.h"

#include <cstdint>

// The one overlay the game installs for the player's planes, and the same services as the plain hooks the carrier
// and the pickups call. Each service is harmless while the message list or the HUD is missing. Main thread only.
class PlaneOverlays : public PlayerAircraftOverlays {
public:
    bool StartMessage(const char* text, uint32_t type, double x, double y, double angle) override;
    [[nodiscard]] bool IsHudIdle() const override;
    void StartVixEntry(uint32_t character, uint32_t soundCategoryIndex, double* durationOut, double delay) override;

    // Installs this overlay for the planes and its services as the carrier's and the pickups' hooks.
    static void Connect();

    static bool Message(const char* text, uint32_t type, double x, double y, double angle);
    static bool HudIdle();
    static void Voice(uint32_t character, uint32_t soundCategoryIndex, double* durationOut, double delay);
};
