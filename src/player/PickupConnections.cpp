// The pickups' hooks into the libraries above them and the classes built beside them.
#include "player/PickupConnections.h"

bool PickupConnections::StartMessage(const char* text, uint32_t type, double x, double y, double angle)
{
    // A null text counts as "no message started", and the hook is not called for it.
    return startMessage != nullptr && text != nullptr && startMessage(text, type, x, y, angle);
}

bool PickupConnections::HudIdle()
{
    return hudIdle != nullptr && hudIdle();
}

void PickupConnections::StartVixEntry(uint32_t character, uint32_t soundCategoryIndex, double* duration, double delay)
{
    if (startVixEntry != nullptr)
        startVixEntry(character, soundCategoryIndex, duration, delay);
}

// Both outputs are zeroed first, so a caller reads (0, 0) when the hook is missing or does not
// write them.
bool PickupConnections::ControlledPlanePosition(double* x, double* y)
{
    *x = 0.0;
    *y = 0.0;
    return controlledPlanePosition != nullptr && controlledPlanePosition(x, y);
}

bool PickupConnections::CarrierActive()
{
    // It reports an active carrier only when the position hook is also installed, so a caller that
    // sees true can always ask where the carrier is.
    return carrierActive != nullptr && carrierPosition != nullptr && carrierActive();
}

void PickupConnections::CarrierPosition(double* x, double* y)
{
    *x = 0.0;
    *y = 0.0;
    if (carrierPosition != nullptr)
        carrierPosition(x, y);
}

bool PickupConnections::TeleporterPlacement(uint32_t slot, double* x, double* y)
{
    return teleporterPlacement != nullptr && teleporterPlacement(slot, x, y);
}

// pickUpGoody is cleared too, although no wrapper here calls it.
void PickupConnections::DisconnectAll()
{
    teleporterPlacement = nullptr;
    startMessage = nullptr;
    hudIdle = nullptr;
    startVixEntry = nullptr;
    controlledPlanePosition = nullptr;
    carrierActive = nullptr;
    carrierPosition = nullptr;
    pickUpGoody = nullptr;
}
