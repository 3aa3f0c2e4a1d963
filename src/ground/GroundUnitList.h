// The pool of ground units: start-up, starts from the ground unit store, the frame's targets and update, and the
// two draw passes.
#pragma once

#include "foundation/LinkedObjectList.h"
#include "foundation/PoolCapacity.h"
#include "ground/GroundUnit.h"

#include <cstdint>

class GroundUnitManager;

// The global `groundUnitList`, of 100 slots (a LinkedObjectList holds one fewer active units than its capacity).
// Units are started only by the map's ground-unit layer; a destroyed unit keeps its slot as a wreck until the level's
// units are cleared. Main thread only.
class GroundUnitList : public LinkedObjectList<GroundUnit> {
public:
    static constexpr uint16_t kCapacity = PoolCapacity::kGroundUnit;

    GroundUnitList();
    ~GroundUnitList();

    [[nodiscard]] bool InitializeGroundUnits();
    // `index` is a store index; `started` may be null and is set to null when the pool is full.
    bool StartGroundUnit(uint32_t index, double x, double y, double rotation, double pathWidth, double pathHeight,
        double pathAngle, GroundUnit** started);
    bool StartGroundUnitWithResourceID(uint32_t resourceID, double x, double y, double rotation, double pathWidth,
        double pathHeight, double pathAngle, GroundUnit** started);

    // Ends one unit at once (mode 0, inactive, not live); its slot is freed by the next update.
    static void StopGroundUnit(GroundUnit* unit);
    // The level build: every unit ended and the slots freed.
    void RemoveAllGroundUnits();
    // When play of a level begins: the placement's "always aware" flag is cleared on every unit.
    void ClearActivationOverrides();

    // The frame: every active unit learns the player's position and velocity, then the pool updates.
    void UpdateGroundUnits(double playerX, double playerY, double playerVelocityX, double playerVelocityY);
    void DrawGroundUnits();
    void DrawGroundUnitGlows();
    // Units in mode 1 or 2.
    [[nodiscard]] uint32_t LiveCount() const;

    [[nodiscard]] bool IsReady() const { return initialized; }

    static GroundUnitList* groundUnitList;

private:
    bool initialized = false;
    GroundUnitManager* groundUnitManager = nullptr;
    GroundUnitList* previousInstance = nullptr;
};

extern GroundUnitList groundUnitList;
