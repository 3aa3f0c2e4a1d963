// What the enemy flyers need to know of the player's aircraft and the carrier, installed by the game above them.
#pragma once

#include <cstdint>

// The player's aircraft and the carrier belong to libraries built after this one. The game installs one
// implementation when play is set up (`installed`) and removes it (null) when play ends; tests install a fake.
// Without one, there is no player (every value reads 0) and no carrier. Main thread only.
class EnemyTargets {
public:
    // The controlled player aircraft; every value 0 when there is none.
    struct Player {
        bool present = false;
        double x = 0.0;
        double y = 0.0;
        double heading = 0.0; // radians, clockwise from +y
        double velocityX = 0.0;
        double velocityY = 0.0;
    };
    // The carrier as a flyer's target. The pointers lead into the carrier, which outlives every flyer of a level:
    // its active flag, its position and its heading, read by the flyer every frame. `area` holds the carrier's
    // half size, then its attack rectangle (minimum x, maximum x, minimum y, maximum y) in its own frame.
    struct Carrier {
        const bool* active = nullptr;
        const double* x = nullptr;
        const double* y = nullptr;
        const double* heading = nullptr;
        float area[5] = {};
    };

    virtual ~EnemyTargets() = default;

    [[nodiscard]] virtual Player GetPlayer() const = 0;
    // False when the level has no carrier.
    [[nodiscard]] virtual bool GetCarrier(Carrier* carrier) const = 0;

    [[nodiscard]] static Player CurrentPlayer() { return installed != nullptr ? installed->GetPlayer() : Player {}; }
    // A carrier target with null pointers (never active) when there is none.
    [[nodiscard]] static Carrier CurrentCarrier()
    {
        Carrier carrier;
        if (installed == nullptr || !installed->GetCarrier(&carrier))
            return Carrier {};
        return carrier;
    }

    static inline EnemyTargets* installed = nullptr;
};
