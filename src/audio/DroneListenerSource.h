// Where the drone player hears from: the player's current aircraft, and its own drone.
#pragma once

#include <cstdint>

// The player aircraft list implements this and registers it with SoundLoops. Main thread only.
class DroneListenerSource {
public:
    static constexpr uint32_t kNoCategory = 99999999;

    struct Aircraft {
        double x = 0.0;
        double y = 0.0;
        double heading = 0.0;       // radians
        double speedLevel = 0.0;    // recomputed by the aircraft's update from its speed
        double rollAngle = 0.0;     // degrees
        double loopAngle = 0.0;     // degrees
        uint32_t manoeuvreState = 0; // 3 and 4 during a loop
        bool droneInUse = false;    // the record's drone sound use flag is 1
        uint32_t category = kNoCategory;
    };

    virtual ~DroneListenerSource() = default;

    // The current (controlled) aircraft; false when there is none.
    [[nodiscard]] virtual bool GetCurrentAircraft(Aircraft* aircraft) const = 0;
};
