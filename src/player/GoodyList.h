// The pool of 100 goodies: starts from the goody store, the carrier's collection of pushed goodies, the draw passes.
#pragma once

#include "player/Goody.h"
#include "player/PickupPool.h"

#include <cstdint>

class GoodyManager;
class VideoTimer;

// The global `goodyList`. A full pool refuses a new goody ("A new goody could not be started.") and the drop is lost.
// Goodies started while the carrier hooks are installed (PickupConnections) may be pushed back to it. Main thread
// only.
class GoodyList : public PickupPool<Goody> {
public:
    static constexpr uint16_t kCapacity = 100;

    GoodyList();
    ~GoodyList();

    [[nodiscard]] bool InitializeGoodies();
    // The record at that store index, at (x, y) and that height; with awayFromPlayer it heads away from the plane.
    bool StartGoody(uint32_t resourceIndex, double x, double y, double height, bool awayFromPlayer, Goody** out);
    bool StartGoodyWithResourceID(uint32_t resourceID, double x, double y, double height, bool awayFromPlayer,
        Goody** out);
    void UpdateGoodies() { Update(); }
    // The carrier's pick-up pass: each goody pushed home is handed to the pick-up rule at the carrier's position.
    void CollectArrivedGoodies();
    static GoodyList* goodyList;

private:
    VideoTimer* videoTimer = nullptr;
    GoodyManager* goodyManager = nullptr;
    GoodyList* previousInstance = nullptr;
};

extern GoodyList goodyList;
