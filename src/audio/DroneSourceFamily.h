// What an object family tells the drone player about its objects that may hum: the joining interface.
#pragma once

#include <cstdint>

// Each family whose records carry a drone sound (enemy aircraft, helicopters, goodies, teleporters, ground units,
// the carrier, rogues, bosses, ground bosses, snake bosses, air barriers) and the map's ambient sound layer
// implement this over their own pool and register it with SoundLoops. The drone player never keeps an object's
// address: it keeps the slot number and asks again every frame. Main thread only.
class DroneSourceFamily {
public:
    static constexpr uint32_t kNoCategory = 99999999;

    // One object as the drone player reads it.
    struct Object {
        // Pooled objects and the carrier: the active flag. Ambient emitters: the valid flag (the emitter's
        // sound effect was found).
        bool active = false;
        // The object's own mode or state word (the drone player knows which values mean alive and dying).
        uint32_t mode = 0;
        double x = 0.0; // map position
        double y = 0.0;
        // The object's own slot number in its pool; 0 for the carrier; an emitter's index in its layer's table.
        uint32_t slot = 0;
        // The record's drone sound: the use flag is 1, and the resolved sound category index.
        bool droneInUse = false;
        uint32_t category = kNoCategory;
        // Ambient emitters only: the resolved sound effect index, the emission volume (percent) and the emission
        // strength (percent of a 128-unit full-volume radius).
        uint32_t soundEffectIndex = kNoCategory;
        double volumePercent = 100.0;
        double strengthPercent = 100.0;
    };

    // Called for each object; false stops the walk.
    using Visitor = bool (*)(void* context, const Object& object);

    virtual ~DroneSourceFamily() = default;

    // The pool is allocated (the layer initialised, the carrier exists).
    [[nodiscard]] virtual bool IsSetUp() const = 0;
    // Every object of the family's active list from head to tail (an ambient layer: every emitter in list order).
    virtual void VisitActiveObjects(Visitor visitor, void* context) const = 0;
    // The object in `slot`, active or not; a slot beyond the pool's last means the last slot (the carrier
    // ignores it). False when the slot holds no object.
    [[nodiscard]] virtual bool GetObjectInSlot(uint32_t slot, Object* object) const = 0;
};
