// A player plane's frame: what each mode does, from the pool's per-frame pass.
#include "player/PlayerAircraft.h"

#include "foundation/VideoTimer.h"
#include "shell/General.h"

#include <algorithm>

void PlayerAircraft::Update()
{
    // Planes the pool has deactivated or marked lost are skipped, so the kLost case below runs
    // only while the lost flag is clear.
    if (!active || lost)
        return;
    switch (mode) {
    case kInactive:
        // Clearing active here makes every later frame stop at the guard above.
        active = false;
        targetable = false;
        break;
    case kOnCarrier: {
        const float step = static_cast<float>(TimeStep());
        // On the carrier, shield and fuel grow by step times rate and are capped at their maxima;
        // for example, rate 10 with a 0.5 step adds 5.
        if (shieldRechargeRate > 0.0F && shield < maximumShield)
            shield = std::min(maximumShield, shield + step * shieldRechargeRate);
        if (refuelRate > 0.0F && fuel < maximumFuel) {
            // The fast refuel cheat doubles the rate; without a general, the normal rate applies.
            const float rate = general != nullptr && general->fastRefuelCheat ? 2.0F * refuelRate : refuelRate;
            fuel = std::min(maximumFuel, fuel + step * rate);
        }
        break;
    }
    case kFlying:
        UpdateFlying();
        break;
    case kCrashed:
        UpdateCrashed();
        break;
    case kFalling:
        UpdateFalling();
        break;
    case kStolen:
        UpdateStolen();
        break;
    case kLost:
        UpdateLost();
        break;
    default:
        break;
    }
}
