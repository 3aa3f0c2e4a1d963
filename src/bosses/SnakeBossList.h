// The pool of snake bosses: start-up, starts from the snake boss store, the frame's targets and update, drawing.
#pragma once

#include "bosses/SnakeBoss.h"
#include "foundation/LinkedObjectList.h"
#include "foundation/PoolCapacity.h"

#include <cstdint>

class SnakeBossManager;

// The global `snakeBossList`, of 6 slots. Bosses are started by the level's boss stage (and by a dying ground
// boss); an ended boss is freed by the update after its mode falls to 0. Main thread only.
class SnakeBossList : public LinkedObjectList<SnakeBoss> {
public:
    static constexpr uint16_t kCapacity = PoolCapacity::kSnakeBoss;

    SnakeBossList();
    ~SnakeBossList();

    [[nodiscard]] bool InitializeSnakeBosses();
    // `index` is a store index; `started` may be null and is set to null when the pool is full.
    bool StartSnakeBoss(uint32_t index, double x, double y, double heading, SnakeBoss** started);
    bool StartSnakeBossWithResourceID(uint32_t resourceID, double x, double y, double heading, SnakeBoss** started);

    // The level build: every boss ended, every flag a homing shot may hold cleared, and the slots freed.
    void RemoveAllSnakeBosses();
    // The frame: every active boss learns the player's position (velocity 0), then the pool updates.
    void UpdateSnakeBosses(double playerX, double playerY);
    void DrawSnakeBossShadows();
    void DrawSnakeBosses();
    // Bosses in mode 1, 2 or 3.
    [[nodiscard]] uint32_t LiveCount() const;

    [[nodiscard]] bool IsReady() const { return initialized; }

    static SnakeBossList* snakeBossList;

private:
    void DrawEach(void (SnakeBoss::*draw)());

    bool initialized = false;
    SnakeBossManager* snakeBossManager = nullptr;
    SnakeBossList* previousInstance = nullptr;
};

extern SnakeBossList snakeBossList;
