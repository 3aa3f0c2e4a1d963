// The goodies and teleporters as the drone player sees them: each active one whose record has a looping sound.
#pragma once

#include "audio/DroneSourceFamily.h"

#include <cstdint>

class GoodyList;
class TeleporterList;

// Reads the pools through their global pointers every time it is asked, so a test's own pool is seen as well.
class GoodyDrones : public DroneSourceFamily {
public:
    [[nodiscard]] bool IsSetUp() const override;
    void VisitActiveObjects(Visitor visitor, void* context) const override;
    [[nodiscard]] bool GetObjectInSlot(uint32_t slot, Object* object) const override;
};

class TeleporterDrones : public DroneSourceFamily {
public:
    [[nodiscard]] bool IsSetUp() const override;
    void VisitActiveObjects(Visitor visitor, void* context) const override;
    [[nodiscard]] bool GetObjectInSlot(uint32_t slot, Object* object) const override;
};

// Registers both families with the drone player (nothing without one).
void RegisterPickupDrones();
