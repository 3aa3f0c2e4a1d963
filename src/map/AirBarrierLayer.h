// The map's air barrier placements, each started as a barrier of the air barrier pool when the layer is built.
#pragma once

#include "map/LayerEntryList.h"

#include <cstdint>

class AirBarrier;
class MResource;

// A placement names an 'EBAR' type, a centre and the angle of the barrier's axis. Built, started and kept like the
// ground unit placements (GroundUnitLayer), through MapFamilyConnections. The global layer is airBarrierLayer.
// Main thread only.
class AirBarrierLayer {
public:
    static constexpr uint32_t kNone = 0xFFFFFFFF;

    struct AirBarrierLayerAirBarrier {
        uint32_t resourceID = kNone;
        uint32_t resourceIndex = kNone;
        AirBarrier* airBarrier = nullptr;
        double x = 0.0;
        double y = 0.0;
        double halfWidth = 32.0;
        double halfHeight = 32.0;
        double width = 64.0;
        double height = 64.0;
        double minX = 0.0;
        double maxX = 0.0;
        double minY = 0.0;
        double maxY = 0.0;
        double angle = 0.0; // the axis runs along (sin angle, cos angle)
        AirBarrierLayerAirBarrier* previous = nullptr;
        AirBarrierLayerAirBarrier* next = nullptr;
    };

    AirBarrierLayer() = default;
    ~AirBarrierLayer();
    AirBarrierLayer(const AirBarrierLayer&) = delete;
    AirBarrierLayer& operator=(const AirBarrierLayer&) = delete;

    [[nodiscard]] bool InitializeLayer();
    [[nodiscard]] bool InitializeLayerFromResource(const MResource* resource);
    bool AddNewAirBarrierWithProperties(uint32_t resourceID, double x, double y, double angle);
    void ProcessAirBarrierLayer();
    void ProcessAirBarrierLayerAirBarrier(AirBarrierLayerAirBarrier* entry);
    [[nodiscard]] MResource* GetAirBarrierLayerResource(uint32_t resourceID, const char* description) const;
    void Reset();

    [[nodiscard]] bool IsInitialized() const { return initialized; }
    [[nodiscard]] uint32_t GetNumberOfAirBarriers() const { return entries.Count(); }
    [[nodiscard]] AirBarrierLayerAirBarrier* GetHead() const { return entries.Head(); }

private:
    void ProcessEntry(AirBarrierLayerAirBarrier& entry, bool reportFailedStart);
    void DropFlagged();
    void LogWaiting() const;

    bool initialized = false;
    LayerEntryList<AirBarrierLayerAirBarrier> entries;
};

extern AirBarrierLayer airBarrierLayer;
