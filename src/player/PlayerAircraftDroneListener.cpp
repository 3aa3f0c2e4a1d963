// The controlled plane as the drone player hears from it.
#include "player/PlayerAircraftDroneListener.h"

#include "audio/SoundLoops.h"
#include "player/PlayerAircraft.h"
#include "player/PlayerAircraftList.h"
#include "player/PlayerAircraftPropertiesResource.h"

#include <cmath>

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
    // A fraction that is not a number (speeds from a bad record) would place the drone nowhere: cruise distance.
    aircraft->speedLevel = std::isfinite(plane->afterburnerFraction) ? plane->afterburnerFraction : 0.0;
    aircraft->rollAngle = plane->roll;
    aircraft->loopAngle = plane->pitch;
    aircraft->manoeuvreState = plane->maneuver;
    constexpr uint32_t kEngine = PlayerAircraftPropertiesResource::kEngineSound;
    aircraft->droneInUse = plane->properties.aircraftSoundUsed[kEngine] == 1;
    aircraft->category = plane->properties.aircraftSoundIndexes[kEngine];
    return true;
}
