// The map's ambient sound emitters as the drone player gathers them.
#include "map/AmbientSoundDroneSource.h"

#include "map/AmbientSoundLayer.h"

#include "audio/SoundLoops.h"

#include <cstdint>

namespace {

// The one source object; HandToDronePlayer passes its address. It holds no state, since every call
// reads the global ambient sound layer.
const AmbientSoundDroneSource source;

} // namespace

void AmbientSoundDroneSource::HandToDronePlayer()
{
    // The drone player gets no source while the layer is not initialized, so it never walks an
    // unbuilt layer.
    if (SoundLoops::soundLoops != nullptr)
        SoundLoops::soundLoops->SetAmbientSoundLayer(ambientSoundLayer.IsInitialized() ? &source : nullptr);
}

bool AmbientSoundDroneSource::IsSetUp() const
{
    return ambientSoundLayer.IsInitialized();
}

DroneSourceFamily::Object AmbientSoundDroneSource::Describe(const AmbientSoundLayerEmitter& emitter)
{
    Object object;
    // Only an emitter whose sound effect was found (valid is 1) is reported as active.
    object.active = emitter.valid == 1;
    object.x = emitter.x;
    object.y = emitter.y;
    object.slot = emitter.tableIndex;
    object.soundEffectIndex = emitter.soundEffectIndex;
    object.volumePercent = emitter.emissionVolume;
    object.strengthPercent = emitter.emissionStrength;
    return object;
}

void AmbientSoundDroneSource::VisitActiveObjects(Visitor visitor, void* context) const
{
    // Only the emitters with a table slot can be asked for again, so only they are offered.
    for (const AmbientSoundLayerEmitter* emitter = ambientSoundLayer.GetEmitterListHead(); emitter != nullptr;
         emitter = emitter->next) {
        // Slots are handed out in list order, so once one emitter has none, none of the emitters
        // after it has one either.
        if (emitter->tableIndex == AmbientSoundLayer::kNone)
            break;
        // The visitor returning false ends the walk early.
        if (!visitor(context, Describe(*emitter)))
            return;
    }
}

bool AmbientSoundDroneSource::GetObjectInSlot(uint32_t slot, Object* object) const
{
    // Slots above 65535 are clamped to fit the layer's 16-bit index; the layer then clamps again
    // to its last filled slot.
    const AmbientSoundLayerEmitter* emitter = ambientSoundLayer[static_cast<uint16_t>(slot > UINT16_MAX ? UINT16_MAX : slot)];
    if (emitter == nullptr || object == nullptr)
        return false;
    *object = Describe(*emitter);
    return true;
}
