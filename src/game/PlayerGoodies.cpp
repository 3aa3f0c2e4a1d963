// The goodies a lost plane gives back and the damage flash of its hits.
#include "game/PlayerGoodies.h"

#include "game/PlayConnections.h"

#include "foundation/VideoTimer.h"
#include "player/GoodyList.h"
#include "player/PlayerAircraft.h"
#include "player/PlayerAircraftList.h"

#include <algorithm>

// The single flash that PlayerShipDamaged writes and the information panel reads.
DamageDisplay damageDisplay;

namespace {

constexpr double kGoodyHeight = 32.0;
constexpr uint32_t kUpgradeSlots = 8;
constexpr double kMaximumSeverity = 1.5;
constexpr double kHealthyShield = 0.95;
constexpr uint32_t kLostPlaneBillboard = 2;

PlayerAircraft* ControlledPlane()
{
    return PlayerAircraftList::playerAircraftList != nullptr
        ? PlayerAircraftList::playerAircraftList->GetControlledAircraft()
        : nullptr;
}

// An empty slot (kNone) or a missing list drops nothing, and the started goody is not used
// further.
void Drop(uint32_t goodyIndex, double x, double y)
{
    if (goodyIndex == PlayerAircraft::kNone || GoodyList::goodyList == nullptr)
        return;
    Goody* started = nullptr;
    (void)GoodyList::goodyList->StartGoody(goodyIndex, x, y, kGoodyHeight, false, &started);
}

// How many of a weapon's upgrade goodies come back.
uint32_t ReturnedUpgrades(uint32_t level)
{
    // Level 1 gives 1, 2 gives 1, 3 gives 2, 4 gives 2, 12 gives 8, and every higher level stays
    // at the slot count of 8; level 0 gives 0.
    return std::min(level == 1 ? 1U : 2U * level / 3U, kUpgradeSlots);
}

} // namespace

void EmitPlayerAircraftGoodies()
{
    const PlayerAircraft* plane = ControlledPlane();
    if (plane == nullptr)
        return;
    const uint32_t levels[] = {plane->primaryLevel, plane->secondaryLevel, plane->tertiaryLevel};
    const uint32_t* slots[] = {plane->primaryLevelGoodies, plane->secondaryLevelGoodies, plane->tertiaryLevelGoodies};
    for (uint32_t weapon = 0; weapon < 3; ++weapon) {
        const uint32_t count = ReturnedUpgrades(levels[weapon]);
        for (uint32_t slot = 0; slot < count; ++slot)
            Drop(slots[weapon][slot], plane->x, plane->y);
    }
    // Only the machine gun and power charge modes drop their gun mode goody.
    if (plane->gunMode == PlayerAircraft::kMachineGun || plane->gunMode == PlayerAircraft::kPowerCharge)
        Drop(plane->gunModeGoody, plane->x, plane->y);
}

void PlayerShipDamaged(double damage)
{
    const PlayerAircraft* plane = ControlledPlane();
    if (plane == nullptr)
        return;
    const double now = VideoTimer::videoTimer != nullptr ? VideoTimer::videoTimer->gameTime : 0.0;
    // A lost plane gets the strongest flash and the loss billboard at once, with no shield test.
    if (plane->lost) {
        damageDisplay.severity = kMaximumSeverity;
        if (PlayConnections::overlays.startBillboard != nullptr)
            PlayConnections::overlays.startBillboard(kLostPlaneBillboard, 0.0);
        damageDisplay.startTime = now;
        damageDisplay.active = true;
        return;
    }
    const double maximum = plane->maximumShield;
    const double shield = plane->shield;
    // A plane without a shield capacity has nothing to weigh the hit against: the flash shows at its strongest.
    if (maximum > 0.0 && shield / maximum >= kHealthyShield)
        return;
    damageDisplay.EndIfOver(now);
    // A running flash carries half its severity, less half again each second: severity 1.0 renewed
    // one second in carries 0.5 * 1.0 * 0.5 = 0.25, and with none running the carry is 0.5.
    const double carry = damageDisplay.active
        ? 0.5 * damageDisplay.severity * (1.0 - 0.5 * (now - damageDisplay.startTime))
        : 0.5;
    // The shield as it stood before this hit.
    const double before = shield + damage;
    double severity = kMaximumSeverity;
    if (maximum > 0.0 && before > 0.0)
        severity = std::min(kMaximumSeverity, carry + damage * (10.0 / maximum + 1.5 / before));
    damageDisplay.severity = severity;
    damageDisplay.startTime = now;
    damageDisplay.active = true;
}
