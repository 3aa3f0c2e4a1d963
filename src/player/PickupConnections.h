// What goodies and teleporters reach above the player library, or in player classes built apart from them.
#pragma once

#include "foundation/HookSlot.h"

#include <cstdint>

class Goody;

// The message overlay and the HUD's pilot voices live in libraries above this one, and the controlled plane and the
// carrier are built beside the pickups; each is reached through a hook that its owner installs (plain function
// pointers, null until then). Without a hook the pickups go on without that service: no message, no voice, no
// plane (taken as lying at (0, 0)), no carrier to return to, and a collected or arrived goody is only handed to
// the pick-up rule when one is installed. Main thread only.
class PickupConnections {
public:
    PickupConnections() = delete;

    // Message colours.
    static constexpr uint32_t kMessageGreen = 0;
    static constexpr uint32_t kMessageCyan = 1;
    static constexpr uint32_t kMessageYellow = 2;
    static constexpr uint32_t kMessageRed = 3;

    // Starts an in-game text message at (x, y) moving off along angle (radians); false when none could start.
    static inline bool (*startMessage)(const char* text, uint32_t type, double x, double y, double angle) = nullptr;
    // The HUD is idle (ready for a pilot's voice).
    static inline bool (*hudIdle)() = nullptr;
    // Plays the character's voice from that sound category after `delay` seconds and slides its placard in; writes
    // the voice's length to *duration when it plays.
    static inline void (*startVixEntry)(uint32_t character, uint32_t soundCategoryIndex, double* duration,
                                        double delay) = nullptr;
    // The controlled plane's position; false when there is no controlled plane.
    static inline bool (*controlledPlanePosition)(double* x, double* y) = nullptr;
    // The carrier: whether it is in play, and where.
    static inline bool (*carrierActive)() = nullptr;
    static inline void (*carrierPosition)(double* x, double* y) = nullptr;
    // The game's pick-up rule: grants what the goody gives (or pushes it, when the plane touched a pushable one).
    // byPlayer is false for a goody that reached the carrier; (x, y) is where its messages appear.
    static inline void (*pickUpGoody)(bool byPlayer, Goody* goody, double x, double y) = nullptr;
    // The map's fixed place for teleporter slot `slot` (0 to 19); false when the slot is off.
    static inline bool (*teleporterPlacement)(uint32_t slot, double* x, double* y) = nullptr;

    // The services, each harmless without its hook.
    static bool StartMessage(const char* text, uint32_t type, double x, double y, double angle);
    [[nodiscard]] static bool HudIdle();
    static void StartVixEntry(uint32_t character, uint32_t soundCategoryIndex, double* duration, double delay);
    // (0, 0) and false without a controlled plane.
    static bool ControlledPlanePosition(double* x, double* y);
    [[nodiscard]] static bool CarrierActive();
    [[nodiscard]] static bool TeleporterPlacement(uint32_t slot, double* x, double* y);
    static void CarrierPosition(double* x, double* y);

    // Forgets every hook (tests).
    static void DisconnectAll();
};

// The list the connection check walks.
inline constexpr HookSlot kPickupHookList[] = {
    KESTROVA_STATIC_HOOK(PickupConnections, startMessage),
    KESTROVA_STATIC_HOOK(PickupConnections, hudIdle),
    KESTROVA_STATIC_HOOK(PickupConnections, startVixEntry),
    KESTROVA_STATIC_HOOK(PickupConnections, controlledPlanePosition),
    KESTROVA_STATIC_HOOK(PickupConnections, carrierActive),
    KESTROVA_STATIC_HOOK(PickupConnections, carrierPosition),
    KESTROVA_STATIC_HOOK(PickupConnections, pickUpGoody),
    KESTROVA_STATIC_HOOK(PickupConnections, teleporterPlacement),
};
