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

    // The handles of a placement: the centre, the ends of its path's length and height, and its corners.
    enum Manipulator : uint32_t {
        kManipulatorNone = 0,
        kManipulatorCenter = 1,
        kManipulatorLengthEnd = 2,
        kManipulatorHeightEnd = 3,
        kManipulatorOppositeLengthEnd = 4,
        kManipulatorOppositeHeightEnd = 5,
        kManipulatorFirstCorner = 6,
        kManipulatorSecondCorner = 7,
        kManipulatorThirdCorner = 8,
        kManipulatorFourthCorner = 9,
    };
    // The shortest and longest side a dragged path takes.
    static constexpr double kShortestPath = 32.0;
    static constexpr double kLongestPath = 2048.0;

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

    // Editing (GroundUnitLayer_Editing.cpp). A position (x, y, viewX, viewY) is the map point (x + viewX, y + viewY).
    // Path handles exist only for a placement whose started unit follows a path (motion type 2 to 9; ends from 2,
    // height ends and corners from 4).
    static bool GetManipulatorLocation(const GroundUnitLayerGroundUnit* entry, Manipulator manipulator, double* x,
                                       double* y);
    bool ConvertPositionToGroundUnit(double x, double y, double viewX, double viewY,
                                     GroundUnitLayerGroundUnit** entry, Manipulator* manipulator) const;
    bool ConvertPositionToGroundUnitPosition(double x, double y, double viewX, double viewY, double unused,
                                             double* entryX, double* entryY) const;
    // The centre moves the placement; an end or corner reshapes and turns the path so that the handle lies on the
    // point, each side held to 32 .. 2048.
    bool SetNewGroundUnitPosition(GroundUnitLayerGroundUnit* entry, double x, double y, Manipulator manipulator);
    bool SetGroundUnitProperties(GroundUnitLayerGroundUnit* entry, uint32_t resourceID);
    bool AddNewGroundUnit(uint32_t resourceID, double x, double y, double viewX, double viewY);
    void DeleteAllGroundUnits();
    [[nodiscard]] bool ConvertRectangleToGroundUnitLocations(double x1, double y1, double x2, double y2) const;
    bool FillRectangularArea(uint32_t resourceID, double x1, double y1, double x2, double y2);
    bool MoveOrCopyRectangularArea(bool move, double x1, double y1, double x2, double y2, double dx, double dy);
    [[nodiscard]] uint32_t GetGroundUnitResourceID(const GroundUnitLayerGroundUnit* entry) const;
    bool IsResourceIDUsed(uint32_t resourceID, uint32_t* count) const;
    [[nodiscard]] GroundUnitLayerGroundUnit* GetTailOfGroundUnitList() const;
    // Runs every placed unit once, aiming at the target (the editor's preview).
    void Update(double targetX, double targetY);
    void DrawGroundUnitLayer(double left, double right, double bottom, double top) const;
    void DrawGroundUnitLayerGroundUnit(const GroundUnitLayerGroundUnit* entry, double unused1, double unused2) const;
    void DrawGroundUnitLayerGroundUnitNodes(double left, double right, double bottom, double top, double unused) const;
    void DrawGroundUnitLayerGroundUnitEdges(double left, double right, double bottom, double top) const;
    bool DrawGroundUnitGrid(const GroundUnitLayerGroundUnit* entry, double viewX, double viewY, double zoom) const;
    bool DrawGroundUnitGrid(double x, double y, double viewX, double viewY, double zoom) const;
    bool DrawHighlightedGroundUnit(const GroundUnitLayerGroundUnit* entry, double viewX, double viewY,
                                   double zoom) const;
    bool DrawHighlightedGroundUnit(double x, double y, double viewX, double viewY, GroundUnitLayerGroundUnit** entry,
                                   double zoom) const;
    void DrawRectangleGroundUnit(const GroundUnitLayerGroundUnit* entry, double viewX, double viewY,
                                 double unused) const;
    bool DrawRectangleOfGroundUnits(double x1, double y1, double x2, double y2, double viewX, double viewY,
                                    double unused) const;
    void DrawRectangleMovedGroundUnit(const GroundUnitLayerGroundUnit* entry, double dx, double dy, double viewX,
                                      double viewY, double unused) const;
    void DrawRectangleOfMovedGroundUnits(double x1, double y1, double x2, double y2, double dx, double dy,
                                         double viewX, double viewY, double unused) const;

    [[nodiscard]] bool IsInitialized() const { return initialized; }
    [[nodiscard]] uint32_t GetNumberOfGroundUnits() const { return entries.Count(); }
    [[nodiscard]] GroundUnitLayerGroundUnit* GetHead() const { return entries.Head(); }

private:
    // Resolves the ID (an unknown one flags the entry), starts a unit when there is none, places it and sets the
    // box. `withPath`: the full refresh of a single entry.
    void ProcessEntry(GroundUnitLayerGroundUnit& entry, bool withPath, bool reportFailedStart);
    void DropFlagged();
    void LogWaiting() const;
    // Stops the unit of a placement about to be dropped by a new ID, so the pool keeps no orphan.
    void StopIfDropped(GroundUnitLayerGroundUnit& entry, uint32_t resourceID) const;
    static void DrawPath(const GroundUnitLayerGroundUnit& entry, double originX, double originY);
    static void DrawHandles(const GroundUnitLayerGroundUnit& entry, double originX, double originY);

    bool initialized = false;
    LayerEntryList<GroundUnitLayerGroundUnit> entries;
};

extern GroundUnitLayer groundUnitLayer;
