// The map's ground unit placements, each started as a unit of the ground unit pool when the layer is built.
#pragma once

#include "map/LayerEntryList.h"

#include <cstdint>

class GroundUnit;
class MResource;

// A placement names an 'EGND' type, a centre, the unit's bearing and its patrol path (angle, length along it,
// height across it). The layer starts each placement in the pool through MapFamilyConnections and keeps only the
// unit's pointer and a box; play reaches the units through the pool. While the ground unit family is not connected
// the placements are kept, written back unchanged and logged as waiting. The global layer is groundUnitLayer.
// Main thread only.
class GroundUnitLayer {
public:
    static constexpr uint32_t kNone = 0xFFFFFFFF;

    struct GroundUnitLayerGroundUnit {
        uint32_t resourceID = kNone; // 'EGND' ID; kNone: dropped by the next drop pass
        uint32_t resourceIndex = kNone;
        GroundUnit* groundUnit = nullptr; // the pool's, never freed here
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
        double bearing = 0.0; // radians
        double pathAngle = 0.0;
        double pathLength = 0.0;
        double pathHeight = 0.0;
        GroundUnitLayerGroundUnit* previous = nullptr;
        GroundUnitLayerGroundUnit* next = nullptr;
    };

    GroundUnitLayer() = default;
    ~GroundUnitLayer();
    GroundUnitLayer(const GroundUnitLayer&) = delete;
    GroundUnitLayer& operator=(const GroundUnitLayer&) = delete;

    // An initialised, empty layer; the units of earlier entries are left to the pool.
    [[nodiscard]] bool InitializeLayer();
    // Builds the layer from an 'LYRG' record (not changed) and starts its units in record order.
    [[nodiscard]] bool InitializeLayerFromResource(const MResource* resource);
    bool AddNewGroundUnitWithProperties(uint32_t resourceID, double x, double y, double bearing, double pathAngle,
                                        double pathLength, double pathHeight);
    void ProcessGroundUnitLayer();
    void ProcessGroundUnitLayerGroundUnit(GroundUnitLayerGroundUnit* entry);
    void TrimGroundUnitList();
    [[nodiscard]] MResource* GetGroundUnitLayerResource(uint32_t resourceID, const char* description) const;
    void Reset();

    [[nodiscard]] bool IsInitialized() const { return initialized; }
    [[nodiscard]] uint32_t GetNumberOfGroundUnits() const { return entries.Count(); }
    [[nodiscard]] GroundUnitLayerGroundUnit* GetHead() const { return entries.Head(); }

private:
    // Resolves the ID (an unknown one flags the entry), starts a unit when there is none, places it and sets the
    // box. `withPath`: the full refresh of a single entry.
    void ProcessEntry(GroundUnitLayerGroundUnit& entry, bool withPath, bool reportFailedStart);
    void DropFlagged();
    void LogWaiting() const;

    bool initialized = false;
    LayerEntryList<GroundUnitLayerGroundUnit> entries;
};

extern GroundUnitLayer groundUnitLayer;
