// The pool of 51 enemy helicopters: start-up, starts from the helicopter store, the level's groups and the
// replacements at random points, the per-frame update with the hunting cap, and the three draw passes.
#pragma once

#include "enemies/EnemyHelicopter.h"
#include "foundation/LinkedObjectList.h"
#include "foundation/PoolCapacity.h"

#include <cstdint>

class EnemyHelicopterManager;

// The global `enemyHelicopterList`. A start beyond the level's limit of simultaneous helicopters ("Cannot create
// additional helicopter.") or with the pool full ("A new enemy helicopter could not be started.") starts nothing.
// Helicopters end only by being destroyed, or all at once at a level start. Main thread only.
class EnemyHelicopterList : public LinkedObjectList<EnemyHelicopter> {
public:
    static constexpr uint16_t kCapacity = PoolCapacity::kEnemyHelicopter;
    // Height of the helicopters the level and the damage rules start.
    static constexpr double kStartAltitude = 32.0;
    // While this many hunt the player, no other helicopter may start hunting.
    static constexpr uint32_t kMostHunters = 4;

    EnemyHelicopterList();
    ~EnemyHelicopterList();

    [[nodiscard]] bool InitializeHelicopters();
    // `resourceIndex` is a store index. `started` may be null; it is left alone when the limit refuses the start,
    // and set to null when the pool has no free slot.
    bool StartEnemyHelicopter(uint32_t resourceIndex, double x, double y, double heading, double altitude,
        const EnemyTargets::Carrier& target, EnemyHelicopter** started);
    bool StartEnemyHelicopterWithResourceID(uint32_t resourceID, double x, double y, double heading, double altitude,
        const EnemyTargets::Carrier& target, EnemyHelicopter** started);

    // The level's limit of simultaneous helicopters; 0 and 1 leave the limit it had.
    void SetActiveLimit(uint32_t limit);
    [[nodiscard]] uint32_t GetActiveLimit() const { return maximumHelicopters; }
    // Level start: every helicopter ends at once and the hunting cap is lifted.
    void RemoveAllHelicopters();

    // The frame's update: every helicopter, then the hunting cap for the next frame.
    void UpdateHelicopters();
    // Every shadow, then every glow, then every helicopter.
    void DrawHelicopters();

    [[nodiscard]] bool IsReady() const { return initialized; }

    static EnemyHelicopterList* enemyHelicopterList;

private:
    bool initialized = false;
    EnemyHelicopterManager* enemyHelicopterManager = nullptr;
    uint32_t maximumHelicopters = kCapacity;
    EnemyHelicopterList* previousInstance = nullptr;
};

extern EnemyHelicopterList enemyHelicopterList;
