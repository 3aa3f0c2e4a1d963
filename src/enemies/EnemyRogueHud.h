// The HUD's enemy placard as a rogue's pilot reaches it, installed by the game above the enemies library.
#pragma once

#include "foundation/HookSlot.h"

#include <cstdint>

// Null hooks (nothing installed, as in tests without a HUD) leave the HUD busy: no line is ever started. Main thread
// only.
struct EnemyRogueHud {
    // True while the HUD shows no placard and nothing blocks it.
    static inline bool (*isIdle)() = nullptr;
    // Plays the sound category through the placard of the enemy type after `delay` seconds, with the placard's
    // normal or mad image; false when the HUD refuses.
    static inline bool (*startEnemyEntry)(uint32_t hudEnemyType, uint32_t soundIndex, double delay, bool mad) = nullptr;

    [[nodiscard]] static bool IsIdle() { return isIdle != nullptr && isIdle(); }
    static bool StartEnemyEntry(uint32_t hudEnemyType, uint32_t soundIndex, double delay, bool mad)
    {
        return startEnemyEntry != nullptr && startEnemyEntry(hudEnemyType, soundIndex, delay, mad);
    }
};

// The list the connection check walks.
inline constexpr HookSlot kEnemyRogueHudHookList[] = {
    KESTROVA_STATIC_HOOK(EnemyRogueHud, isIdle),
    KESTROVA_STATIC_HOOK(EnemyRogueHud, startEnemyEntry),
};
