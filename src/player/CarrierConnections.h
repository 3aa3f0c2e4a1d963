// What the carrier reaches above its own library: the controlled plane, enemy targets, messages and the HUD.
#pragma once

#include "foundation/HookSlot.h"

#include <cstdint>

class CarrierPlane;

// Plain function pointers that the families and the play loop above the player library install at start-up (null
// until then, and in tests that leave them out). A missing entry means what the rules say for an absent service:
// no plane (positions at the origin), no enemies to aim at, no message shown, a HUD that is never idle.
// Main thread only.
struct CarrierConnections {
    // The plane the pilot controls now, or null.
    static inline CarrierPlane* (*controlledPlane)() = nullptr;

    // True while any enemy aircraft, helicopter, rogue or boss is active.
    static inline bool (*anyEnemyActive)() = nullptr;
    // One candidate target: its active flag and position, which stay valid while the object's slot lives.
    using TargetVisitor = void (*)(void* context, const bool* active, const double* x, const double* y);
    // Visits every active enemy aircraft, then every active helicopter, leaving out those whose record keeps them
    // from the carrier's turrets; rogues and bosses are never visited.
    static inline void (*visitTargets)(void* context, TargetVisitor visit) = nullptr;

    // An in-game message at (x, y) moving off along `angle`, colour type 0 green, 1 cyan, 2 yellow, 3 red.
    static inline bool (*startMessage)(const char* text, uint32_t type, double x, double y, double angle) = nullptr;
    // The HUD can take a voice now (state 1 or 7, not suppressed).
    static inline bool (*hudIdle)() = nullptr;
    // Plays the character's voice from the sound category `delay` seconds later with its placard.
    static inline void (*startVixEntry)(uint32_t character, uint32_t categoryIndex, double delay) = nullptr;
    // True when the map cell holding the point is water; null where the map is not known, and then nothing is
    // land to the carrier.
    static inline bool (*isWater)(double x, double y) = nullptr;

    static void DisconnectAll()
    {
        controlledPlane = nullptr;
        anyEnemyActive = nullptr;
        visitTargets = nullptr;
        startMessage = nullptr;
        hudIdle = nullptr;
        startVixEntry = nullptr;
        isWater = nullptr;
    }
};

// The list the connection check walks.
inline constexpr HookSlot kCarrierHookList[] = {
    KESTROVA_STATIC_HOOK(CarrierConnections, controlledPlane),
    KESTROVA_STATIC_HOOK(CarrierConnections, anyEnemyActive),
    KESTROVA_STATIC_HOOK(CarrierConnections, visitTargets),
    KESTROVA_STATIC_HOOK(CarrierConnections, startMessage),
    KESTROVA_STATIC_HOOK(CarrierConnections, hudIdle),
    KESTROVA_STATIC_HOOK(CarrierConnections, startVixEntry),
    KESTROVA_STATIC_HOOK(CarrierConnections, isWater),
};
