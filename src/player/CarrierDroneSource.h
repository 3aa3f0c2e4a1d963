// The carrier as a source of the drone player: its engines hum while it is active.
#pragma once

#include "audio/DroneSourceFamily.h"

class Carrier;

// Reads the one carrier through its static pointer every time it is asked; keeps nothing. Main thread only.
class CarrierDroneSource : public DroneSourceFamily {
public:
    // Joins the drone player (when there is one) with the global source.
    static void Register();

    [[nodiscard]] bool IsSetUp() const override;
    void VisitActiveObjects(Visitor visitor, void* context) const override;
    [[nodiscard]] bool GetObjectInSlot(uint32_t slot, Object* object) const override;

private:
    static Object Describe(const Carrier& carrier);
};
