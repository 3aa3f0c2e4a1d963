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

    enum Manipulator : uint32_t {
        kManipulatorNone = 0,
        kManipulatorCenter = 1,
        kManipulatorFirstEnd = 2,  // centre + L/2 (sin angle, cos angle)
        kManipulatorSecondEnd = 3, // centre - L/2 (sin angle, cos angle)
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

    // Editing (AirBarrierLayer_Editing.cpp). A position (x, y, viewX, viewY) is the map point (x + viewX, y + viewY).
    // The end handles exist only for a placement whose barrier is started (its length is the barrier type's).
    static bool GetManipulatorLocation(const AirBarrierLayerAirBarrier* entry, Manipulator manipulator, double* x,
                                       double* y);
    bool ConvertPositionToAirBarrier(double x, double y, double viewX, double viewY,
                                     AirBarrierLayerAirBarrier** entry, Manipulator* manipulator) const;
    bool ConvertPositionToAirBarrierPosition(double x, double y, double viewX, double viewY, double unused,
                                             double* entryX, double* entryY) const;
    // The centre moves the placement; an end turns the barrier so that the end points at the point.
    bool SetNewAirBarrierPosition(AirBarrierLayerAirBarrier* entry, double x, double y, Manipulator manipulator);
    bool SetAirBarrierProperties(AirBarrierLayerAirBarrier* entry, uint32_t resourceID);
    bool AddNewAirBarrier(uint32_t resourceID, double x, double y, double viewX, double viewY);
    void DeleteAllAirBarriers();
    void TrimAirBarrierList();
    [[nodiscard]] bool ConvertRectangleToAirBarrierLocations(double x1, double y1, double x2, double y2) const;
    bool FillRectangularArea(uint32_t resourceID, double x1, double y1, double x2, double y2);
    bool MoveOrCopyRectangularArea(bool move, double x1, double y1, double x2, double y2, double dx, double dy);
    [[nodiscard]] uint32_t GetAirBarrierResourceID(const AirBarrierLayerAirBarrier* entry) const;
    bool IsResourceIDUsed(uint32_t resourceID, uint32_t* count) const;
    [[nodiscard]] AirBarrierLayerAirBarrier* GetTailOfAirBarrierList() const;
    void Update(double targetX, double targetY);
    void DrawAirBarrierLayer(double left, double right, double bottom, double top) const;
    void DrawAirBarrierLayerAirBarrier(const AirBarrierLayerAirBarrier* entry, double unused1, double unused2) const;
    void DrawAirBarrierLayerAirBarrierNodes(double left, double right, double bottom, double top, double unused) const;
    void DrawAirBarrierLayerAirBarrierEdges(double left, double right, double bottom, double top) const;
    bool DrawAirBarrierGrid(const AirBarrierLayerAirBarrier* entry, double viewX, double viewY, double zoom) const;
    bool DrawAirBarrierGrid(double x, double y, double viewX, double viewY, double zoom) const;
    bool DrawHighlightedAirBarrier(const AirBarrierLayerAirBarrier* entry, double viewX, double viewY,
                                   double zoom) const;
    bool DrawHighlightedAirBarrier(double x, double y, double viewX, double viewY, AirBarrierLayerAirBarrier** entry,
                                   double zoom) const;
    void DrawRectangleAirBarrier(const AirBarrierLayerAirBarrier* entry, double viewX, double viewY,
                                 double unused) const;
    bool DrawRectangleOfAirBarriers(double x1, double y1, double x2, double y2, double viewX, double viewY,
                                    double unused) const;
    void DrawRectangleMovedAirBarrier(const AirBarrierLayerAirBarrier* entry, double dx, double dy, double viewX,
                                      double viewY, double unused) const;
    void DrawRectangleOfMovedAirBarriers(double x1, double y1, double x2, double y2, double dx, double dy,
                                         double viewX, double viewY, double unused) const;

    [[nodiscard]] bool IsInitialized() const { return initialized; }
    [[nodiscard]] uint32_t GetNumberOfAirBarriers() const { return entries.Count(); }
    [[nodiscard]] AirBarrierLayerAirBarrier* GetHead() const { return entries.Head(); }

private:
    void ProcessEntry(AirBarrierLayerAirBarrier& entry, bool reportFailedStart);
    void DropFlagged();
    void LogWaiting() const;
    void StopIfDropped(AirBarrierLayerAirBarrier& entry, uint32_t resourceID) const;
    static void DrawEnds(const AirBarrierLayerAirBarrier& entry, double originX, double originY, bool outlines);

    bool initialized = false;
    LayerEntryList<AirBarrierLayerAirBarrier> entries;
};

extern AirBarrierLayer airBarrierLayer;
