// The controlled plane as the drone player hears from it.
#include "player/PlayerAircraftDroneListener.h"

#include "audio/SoundLoops.h"
#include "player/PlayerAircraft.h"
#include "player/PlayerAircraftList.h"

namespace {

const PlayerAircraftDroneListener listener;

} // namespace

void PlayerAircraftDroneListener::Register()
{
    if (SoundLoops::soundLoops != nullptr)
        SoundLoops::soundLoops->SetListenerSource(&listener);
}

bool PlayerAircraftDroneListener::GetCurrentAircraft(Aircraft* aircraft) const
{
    const PlayerAircraftList* list = PlayerAircraftList::playerAircraftList;
    const PlayerAircraft* plane = list != nullptr ? list->GetControlledAircraft() : nullptr;
    if (plane == nullptr || aircraft == nullptr || !plane->active)
        return false;
    aircraft->x = plane->x;
    aircraft->y = plane->y;
    aircraft->heading = plane->heading;
    aircraft->rollAngle = plane->roll;
    aircraft->manoeuvreState = plane->maneuver;
    // The plane's records carry no drone of their own: only the world around it is heard.
    aircraft->droneInUse = false;
    return true;
}
