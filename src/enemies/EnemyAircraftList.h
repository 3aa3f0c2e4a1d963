// The pool of 101 enemy aircraft: start-up, starts from the aircraft store with the formation join, the level's
// waves and extra aircraft, the per-frame update with the hunting cap, and the three draw passes.
#pragma once

#include "enemies/EnemyAircraft.h"
#include "foundation/LinkedObjectList.h"
#include "foundation/PoolCapacity.h"

#include <cstdint>

class EnemyAircraftManager;
class GameLevel;

// The global `enemyAircraftList`. A start beyond the level's limit of simultaneous aircraft ("Cannot create
// additional aircraft.") or with the pool full ("A new enemy aircraft could not be started.") starts nothing and
// changes nothing. Aircraft end only by being destroyed, or all at once at a level start. Main thread only.
class EnemyAircraftList : public LinkedObjectList<EnemyAircraft> {
public:
    static constexpr uint16_t kCapacity = PoolCapacity::kEnemyAircraft;
    // Height of the aircraft the level and the damage rules start.
    static constexpr double kStartAltitude = 3.0;
    // While this many hunt the player, no other aircraft may start hunting.
    static constexpr uint32_t kMostHunters = 4;

    EnemyAircraftList();
    ~EnemyAircraftList();

    [[nodiscard]] bool InitializeAircraft();
    // `resourceIndex` is a store index. `started` may be null; it is left alone when the limit refuses the start,
    // and set to null when the pool has no free slot.
    bool StartEnemyAircraft(uint32_t resourceIndex, double x, double y, double heading, double altitude,
        const EnemyTargets::Carrier& target, bool noFormation, EnemyAircraft** started);
    bool StartEnemyAircraftWithResourceID(uint32_t resourceID, double x, double y, double heading, double altitude,
        const EnemyTargets::Carrier& target, bool noFormation, EnemyAircraft** started);
    // The level's and the replacements' start: a random point of the play field and a random heading (drawn x, y,
    // heading), the start height, the carrier as target, then the settling phase. The started aircraft or null.
    EnemyAircraft* StartAircraftAtRandomPoint(uint32_t resourceIndex, bool noFormation);
    // A wave: every entry's drawn count of its record, each at a random point. The number started.
    uint32_t StartWave(const GameLevel& level);
    // One aircraft from the level's extra queue when the limit leaves room; true when one started.
    bool StartExtraAircraft(GameLevel& level);

    // The level's limit of simultaneous aircraft; 0 and 1 leave the limit it had.
    void SetActiveLimit(uint32_t limit);
    [[nodiscard]] uint32_t GetActiveLimit() const { return maximumAircraft; }
    // Level start: every aircraft ends at once and the hunting cap is lifted.
    void RemoveAllAircraft();

    // The frame's update: every aircraft, then the hunting cap for the next frame.
    void UpdateAircraft();
    // Every shadow, then every glow, then every aircraft.
    void DrawAircraft();

    // An aircraft that ends: no other aircraft keeps a formation link to it.
    void ForgetAircraft(const EnemyAircraft* ended);

    [[nodiscard]] bool IsReady() const { return initialized; }

    static EnemyAircraftList* enemyAircraftList;

private:
    void JoinFormation(EnemyAircraft* aircraft);

    bool initialized = false;
    EnemyAircraftManager* enemyAircraftManager = nullptr;
    uint32_t maximumAircraft = 1;
    EnemyAircraftList* previousInstance = nullptr;
};

extern EnemyAircraftList enemyAircraftList;
