// The map's ambient sound emitters as a source of the drone player: surf, wind and machinery placed on the map.
#pragma once

#include "audio/DroneSourceFamily.h"

struct AmbientSoundLayerEmitter;

// Reads the global ambient sound layer every time it is asked; keeps nothing. Main thread only.
class AmbientSoundDroneSource : public DroneSourceFamily {
public:
    // The level start's hand-over: the drone player (when there is one) takes the current map's emitters, or none
    // while the layer is not built.
    static void HandToDronePlayer();

    [[nodiscard]] bool IsSetUp() const override;
    void VisitActiveObjects(Visitor visitor, void* context) const override;
    [[nodiscard]] bool GetObjectInSlot(uint32_t slot, Object* object) const override;

private:
    static Object Describe(const AmbientSoundLayerEmitter& emitter);
};
