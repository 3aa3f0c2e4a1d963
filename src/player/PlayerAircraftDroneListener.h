// The controlled plane as the drone player's listener: the humming objects and map emitters are heard from it, and
// its own engine drone (the record's engine sound) is placed nearer the faster it flies.
#pragma once

#include "audio/DroneListenerSource.h"

// Reads the controlled plane of the pool every time it is asked; keeps nothing. Main thread only.
class PlayerAircraftDroneListener : public DroneListenerSource {
public:
    // Makes the drone player (when there is one) listen from the controlled plane.
    static void Register();

    [[nodiscard]] bool GetCurrentAircraft(Aircraft* aircraft) const override;
};
