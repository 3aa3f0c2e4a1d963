// The map layers' hooks to the families they start, and the reseeding clock.
#include "map/MapFamilyConnections.h"

#include "foundation/RandomNumber.h"

#include <chrono>

MapFamilyConnections::GroundUnitFamily MapFamilyConnections::groundUnits;
MapFamilyConnections::AirBarrierFamily MapFamilyConnections::airBarriers;
MapFamilyConnections::ParticleFamily MapFamilyConnections::particles;

uint32_t MapFamilyConnections::TickCount()
{
    if (tickCount != nullptr)
        return tickCount();
    // The monotonic clock counts from the system's start, as the old tick count did.
    const auto sinceStart = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(sinceStart).count() * 60 / 1000);
}

void MapFamilyConnections::ReseedRandomNumbers()
{
    RandomNumber::Seed(TickCount());
}

void MapFamilyConnections::DisconnectAll()
{
    groundUnits = {};
    airBarriers = {};
    particles = {};
    tickCount = nullptr;
}
