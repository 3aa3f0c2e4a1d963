// The carrier's engine drone as the drone player gathers it.
#include "player/CarrierDroneSource.h"

#include "audio/SoundLoops.h"
#include "player/Carrier.h"

namespace {

// The single object handed to the drone player. It keeps no state, so each answer it gives is read
// fresh from Carrier::carrier.
const CarrierDroneSource source;

} // namespace

void CarrierDroneSource::Register()
{
    // With no drone player nothing is registered, and the result of registering is discarded.
    if (SoundLoops::soundLoops != nullptr)
        (void)SoundLoops::soundLoops->RegisterSourceFamily(SoundLoopsSourceType::Carrier, &source);
}

bool CarrierDroneSource::IsSetUp() const
{
    return Carrier::carrier != nullptr && Carrier::carrier->initialized;
}

// The slot is always 0 because there is only one carrier. The drone counts as in use only when the
// record's use flag is exactly 1, and the category is the index that the manager's reference step
// resolved.
DroneSourceFamily::Object CarrierDroneSource::Describe(const Carrier& carrier)
{
    Object object;
    object.active = carrier.active;
    object.mode = carrier.lifeState;
    object.x = carrier.x;
    object.y = carrier.y;
    object.slot = 0;
    object.droneInUse = carrier.properties.droneSound.used == 1;
    object.category = carrier.properties.droneSound.index;
    return object;
}

void CarrierDroneSource::VisitActiveObjects(Visitor visitor, void* context) const
{
    if (Carrier::carrier != nullptr && Carrier::carrier->active)
        (void)visitor(context, Describe(*Carrier::carrier));
}

// The slot number is ignored, and an inactive carrier is still described, so the caller must read
// object->active.
bool CarrierDroneSource::GetObjectInSlot(uint32_t, Object* object) const
{
    if (Carrier::carrier == nullptr || object == nullptr)
        return false;
    *object = Describe(*Carrier::carrier);
    return true;
}
