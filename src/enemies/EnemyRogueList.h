// The pool of rogues: start-up, starts from the rogue store, the per-frame update and the three draw passes.
#pragma once

#include "enemies/EnemyRogue.h"
#include "foundation/LinkedObjectList.h"
#include "foundation/PoolCapacity.h"

#include <cstdint>

class EnemyRogueManager;

// The global `enemyRogueList` (six slots, five rogues at once). A start with the pool full ("A new enemy rogue
// could not be started.") starts nothing. Rogues end by being destroyed or by escaping, or all at once at a level
// start. Main thread only.
class EnemyRogueList : public LinkedObjectList<EnemyRogue> {
public:
    static constexpr uint16_t kCapacity = PoolCapacity::kEnemyRogue;
    // Height of the rogues the level starts.
    static constexpr double kStartAltitude = 32.0;

    EnemyRogueList();
    ~EnemyRogueList();

    [[nodiscard]] bool InitializeRogues();
    // `resourceIndex` is a store index. `started` may be null; it is set to null when the pool has no free slot.
    bool StartEnemyRogue(uint32_t resourceIndex, double x, double y, double heading, double altitude,
        const EnemyTargets::Carrier& target, EnemyRogue** started);
    bool StartEnemyRogueWithResourceID(uint32_t resourceID, double x, double y, double heading, double altitude,
        const EnemyTargets::Carrier& target, EnemyRogue** started);

    // Level start: every rogue ends at once, its pilot's parachute with it.
    void RemoveAllRogues();
    void UpdateRogues() { Update(); }
    // Every shadow, then every glow, then every rogue.
    void DrawRogues();

    [[nodiscard]] bool IsReady() const { return initialized; }

    static EnemyRogueList* enemyRogueList;

private:
    bool initialized = false;
    EnemyRogueManager* enemyRogueManager = nullptr;
    EnemyRogueList* previousInstance = nullptr;
};

extern EnemyRogueList enemyRogueList;
