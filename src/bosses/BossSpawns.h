// How a dying ground boss starts its successors, the air and snake bosses, which the game side knows.
#pragma once

#include "foundation/HookSlot.h"

#include <cstdint>

// Filled by the game side from the level's boss start; a null hook starts nothing. Each start begins the new
// boss's arrival (the air boss's fade, the snake boss's emergence) at once. Main thread only.
struct BossSpawns {
    static inline bool (*startAirBoss)(uint32_t recordIndex, double x, double y, double heading) = nullptr;
    static inline bool (*startSnakeBoss)(uint32_t recordIndex, double x, double y, double heading) = nullptr;
};

// The list the connection check walks.
inline constexpr HookSlot kBossSpawnHookList[] = {
    KESTROVA_STATIC_HOOK(BossSpawns, startAirBoss),
    KESTROVA_STATIC_HOOK(BossSpawns, startSnakeBoss),
};
