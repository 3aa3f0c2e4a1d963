// The controlled player aircraft's fields as the carrier reads and writes them.
#include "player/PlayerAircraftCarrierPlane.h"

#include "player/CarrierConnections.h"
#include "player/PlayerAircraft.h"
#include "player/PlayerAircraftList.h"

namespace {

// The one view that every ControlledPlane call rebinds and returns. A pointer to it taken earlier
// therefore reads whichever plane is controlled at the time of each later call.
PlayerAircraftCarrierPlane controlledView;

} // namespace

void PlayerAircraftCarrierPlane::Install()
{
    CarrierConnections::controlledPlane = ControlledPlane;
    // Fills the hook that StartInvincibility goes through; until Install runs, that method does
    // nothing.
    startInvincibility = [](PlayerAircraft& plane, double seconds) { plane.StartInvincibility(seconds); };
}

CarrierPlane* PlayerAircraftCarrierPlane::ControlledPlane()
{
    const PlayerAircraftList* pool = PlayerAircraftList::playerAircraftList;
    // With no pool, or a pool with no controlled plane, the view is left unbound and null is
    // returned.
    controlledView.plane = pool != nullptr ? pool->GetControlledAircraft() : nullptr;
    return controlledView.plane != nullptr ? &controlledView : nullptr;
}

bool PlayerAircraftCarrierPlane::CanBeCarried() const
{
    // Only a flying plane that is either not manoeuvring or strafing can be carried; any other
    // mode or manoeuvre keeps the carrier off it.
    return plane->mode == PlayerAircraft::kFlying
        && (plane->maneuver == PlayerAircraft::kNoManeuver || plane->maneuver == PlayerAircraft::kStrafing);
}

double PlayerAircraftCarrierPlane::X() const
{
    return plane->x;
}

double PlayerAircraftCarrierPlane::Y() const
{
    return plane->y;
}

double PlayerAircraftCarrierPlane::Heading() const
{
    return plane->heading;
}

double PlayerAircraftCarrierPlane::CruiseSpeed() const
{
    return plane->speed;
}

double PlayerAircraftCarrierPlane::ThrustFactor() const
{
    return plane->thrustFactor;
}

double PlayerAircraftCarrierPlane::BaseHeight() const
{
    return plane->baseHeight;
}

bool PlayerAircraftCarrierPlane::TouchdownVoice(uint32_t* categoryIndex) const
{
    // Without a touchdown voice, the out value is left as the caller set it.
    if (!plane->touchdownVoice)
        return false;
    *categoryIndex = plane->properties.eventSounds[PlayerAircraftPropertiesResource::kTouchdownEvent].index;
    return true;
}

void PlayerAircraftCarrierPlane::SetPose(double x, double y, double heading)
{
    plane->x = x;
    plane->y = y;
    // The plane keeps its heading as a float, so the double it is given is narrowed, as height and
    // fade are below.
    plane->heading = static_cast<float>(heading);
}

void PlayerAircraftCarrierPlane::SetHeight(double height)
{
    plane->height = static_cast<float>(height);
}

void PlayerAircraftCarrierPlane::SetAutomaticControl(bool automatic)
{
    plane->automaticControl = automatic;
}

void PlayerAircraftCarrierPlane::SetCarrierFade(double fade)
{
    plane->carrierFade = static_cast<float>(fade);
}

void PlayerAircraftCarrierPlane::SetSmokeSuppressed(bool suppressed)
{
    plane->smokeSuppressed = suppressed;
}

void PlayerAircraftCarrierPlane::StartInvincibility(double seconds)
{
    if (startInvincibility != nullptr)
        startInvincibility(*plane, seconds);
}
