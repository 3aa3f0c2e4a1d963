// The pool of ground bosses: start-up, starts from the ground boss store, the frame's target and update, drawing.
#pragma once

#include "bosses/GroundBoss.h"
#include "foundation/LinkedObjectList.h"
#include "foundation/PoolCapacity.h"

#include <cstdint>

class GroundBossManager;

// The global `groundBossList`, of 6 slots. Ground bosses are started only by the level's boss stages; a destroyed
// boss keeps its slot (its wreck stays) until the level's pool is emptied. Main thread only.
class GroundBossList : public LinkedObjectList<GroundBoss> {
public:
    static constexpr uint16_t kCapacity = PoolCapacity::kGroundBoss;

    GroundBossList();
    ~GroundBossList();

    [[nodiscard]] bool InitializeGroundBosses();
    // `index` is a store index; `started` may be null and is set to null when the pool is full.
    bool StartGroundBoss(uint32_t index, double x, double y, double heading, double range, double direction,
        GroundBoss** started);
    bool StartGroundBossWithResourceID(uint32_t resourceID, double x, double y, double heading, double range,
        double direction, GroundBoss** started);

    // The level build: every boss ended and the slots freed.
    void RemoveAllGroundBosses();
    // The frame: every active boss learns the player's position (its velocity counts as 0), then the pool updates.
    void UpdateGroundBosses(double playerX, double playerY);
    void DrawGroundBosses() const;
    void DrawGroundBossGlows() const;
    // Bosses alive or dying (modes 1 to 3): what the boss stage waits for.
    [[nodiscard]] uint32_t LiveCount() const;

    static GroundBossList* groundBossList;

private:
    bool initialized = false;
    GroundBossManager* groundBossManager = nullptr;
    GroundBossList* previousInstance = nullptr;
};

extern GroundBossList groundBossList;
