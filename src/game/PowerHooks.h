// What a collected goody and a hit on the controlled plane start in the special powers and the damage flash; the
// owners of those services install the hooks.
#pragma once

#include "foundation/HookSlot.h"

struct GoodyPropertiesResource;

// Plain function pointers, null until their owner connects them; a null hook skips that effect and nothing else.
// The record is the collected goody's own copy and lives at least as long as the call. Main thread only.
struct PowerHooks {
    // The five timed powers, started once for every one the record enables, in this order.
    void (*startSpecialTimeStop)(const GoodyPropertiesResource* record) = nullptr;
    void (*startSpecialMegaWeapon)(const GoodyPropertiesResource* record) = nullptr;
    void (*startSpecialMegaBomb)(const GoodyPropertiesResource* record) = nullptr;
    void (*startSpecialMegaBall)(const GoodyPropertiesResource* record) = nullptr;
    void (*startSpecialMegaEscort)(const GoodyPropertiesResource* record) = nullptr;
    // After every hit the controlled plane took, with the amount dealt (the information panel's damage flash).
    void (*playerShipDamaged)(double damage) = nullptr;
};

extern PowerHooks powerHooks;

// The list the connection check walks.
inline constexpr HookSlot kPowerHookList[] = {
    KESTROVA_HOOK(powerHooks, startSpecialTimeStop),
    KESTROVA_HOOK(powerHooks, startSpecialMegaWeapon),
    KESTROVA_HOOK(powerHooks, startSpecialMegaBomb),
    KESTROVA_HOOK(powerHooks, startSpecialMegaBall),
    KESTROVA_HOOK(powerHooks, startSpecialMegaEscort),
    KESTROVA_HOOK(powerHooks, playerShipDamaged),
};
KESTROVA_HOOKS_COVER(PowerHooks, kPowerHookList);
