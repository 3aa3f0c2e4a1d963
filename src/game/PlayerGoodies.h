// What the controlled plane's loss and hits start: the goodies it gives back and the damage flash.
#pragma once

// The damage flash the hits start and the information panel draws: active since the last renewal at `startTime`
// (game time) with a severity of 0 to 1.5, for two seconds.
struct DamageDisplay {
    static constexpr double kDuration = 2.0;
    bool active = false;
    double startTime = 0.0;
    double severity = 0.0;

    // A flash older than its two seconds has ended, whether or not the panel was drawn meanwhile.
    void EndIfOver(double now)
    {
        if (active && now > startTime + kDuration)
            active = false;
    }
};
extern DamageDisplay damageDisplay;

// The plane's goodies dropped where it was lost: for each weapon the goodies of its lowest upgrades (one for level
// 1, else two thirds of the level, truncated), then the goody of its gun mode. A full pool starts fewer.
void EmitPlayerAircraftGoodies();
// After each hit on the controlled plane (its shield already reduced by `damage`): starts or renews the flash.
void PlayerShipDamaged(double damage);
