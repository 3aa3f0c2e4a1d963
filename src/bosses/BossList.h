// The pool of air bosses: start-up, starts from the boss store (by a stage, a ground boss or a split), the frame's
// aim and update, drawing and the live count.
#pragma once

#include "bosses/Boss.h"
#include "foundation/LinkedObjectList.h"
#include "foundation/PoolCapacity.h"

#include <cstdint>

class BossManager;

// The global `bossList`, of 11 slots. A destroyed boss is freed two updates after its destruction. Main thread
// only.
class BossList : public LinkedObjectList<Boss> {
public:
    static constexpr uint16_t kCapacity = PoolCapacity::kBoss;

    BossList();
    ~BossList();

    [[nodiscard]] bool InitializeBosses();
    // `index` is a store index; `parent` the boss it splits from or null; `started` may be null and is set to null
    // when the pool is full.
    bool StartBoss(uint32_t index, double x, double y, double heading, const Boss* parent, Boss** started);
    bool StartBossWithResourceID(uint32_t resourceID, double x, double y, double heading, const Boss* parent,
        Boss** started);

    // The level build: every boss ended and the slots freed.
    void RemoveAllBosses();
    // The frame: every active boss learns where the player's aircraft is, then the pool updates.
    void UpdateBosses(double playerX, double playerY, double playerHeading);
    void DrawBosses();

    [[nodiscard]] bool IsReady() const { return initialized; }

    static BossList* bossList;

private:
    bool initialized = false;
    BossManager* bossManager = nullptr;
    BossList* previousInstance = nullptr;
};

extern BossList bossList;
