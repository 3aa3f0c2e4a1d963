// The pool of air barriers: start-up, starts from the air barrier store, the frame's targets and update, drawing.
#pragma once

#include "foundation/LinkedObjectList.h"
#include "foundation/PoolCapacity.h"
#include "ground/AirBarrier.h"

#include <cstdint>

class AirBarrierManager;

// The global `airBarrierList`, of 50 slots. Barriers are started only by the map's air-barrier layer; a destroyed
// barrier is drawn one more frame and then freed. Main thread only.
class AirBarrierList : public LinkedObjectList<AirBarrier> {
public:
    static constexpr uint16_t kCapacity = PoolCapacity::kAirBarrier;

    AirBarrierList();
    ~AirBarrierList();

    [[nodiscard]] bool InitializeAirBarriers();
    // `index` is a store index; `started` may be null and is set to null when the pool is full.
    bool StartAirBarrier(uint32_t index, double x, double y, double angle, AirBarrier** started);
    bool StartAirBarrierWithResourceID(uint32_t resourceID, double x, double y, double angle, AirBarrier** started);

    // Ends one barrier at once (mode 0, inactive); its slot is freed by the next update.
    static void StopAirBarrier(AirBarrier* barrier);
    // The level build: every barrier ended and the slots freed.
    void RemoveAllAirBarriers();
    // When play of a level begins: the placement's activation override is cleared on every barrier.
    void ClearActivationOverrides();

    // The frame: every active barrier learns the player's position and velocity, then the pool updates.
    void UpdateAirBarriers(double playerX, double playerY, double playerVelocityX, double playerVelocityY);
    void DrawAirBarriers();
    // Barriers in mode 1 or 2.
    [[nodiscard]] uint32_t LiveCount() const;

    [[nodiscard]] bool IsReady() const { return initialized; }

    static AirBarrierList* airBarrierList;

private:
    bool initialized = false;
    AirBarrierManager* airBarrierManager = nullptr;
    AirBarrierList* previousInstance = nullptr;
};

extern AirBarrierList airBarrierList;
