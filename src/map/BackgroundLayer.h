// One background node lattice of the map: staggered textured nodes cut into blended triangles.
#pragma once

#include "map/LayerView.h"

#include <cstdint>
#include <memory>

class MResource;
class SpriteManager;

// Nodes lie in staggered rows (row r at y = r x triangle height; even rows at c x width with the last node pulled
// in half a spacing, odd rows at (c - 0.5) x width with the first at 0), so both side edges are straight and the
// lattice covers 0 .. (across - 1.5) x width by 0 .. (down - 1) x height. Each node may carry a texture (sprite
// 30000 + n, a tiled sheet), a colour and a displacement of up to 3/8 of a spacing. Processing resolves the textures
// and cuts the lattice into triangles sorted by texture, whose passes the draw blends (all but the single pass of an
// opaque triangle, which covers exactly without); the draw walks only the triangles that can meet the view. The
// three global lattices are backgroundLayer0 (bottom), 1 (middle) and 2 (top). Main thread only.
class BackgroundLayer {
public:
    enum BackgroundLayerType : uint32_t { kBottom = 0, kMiddle = 1, kTop = 2 };

    static constexpr uint32_t kNone = 0xFFFFFFFF;
    static constexpr uint32_t kMinimumNodes = 4;
    static constexpr uint32_t kMaximumNodes = 1000;
    static constexpr uint32_t kMinimumTriangleWidth = 16;
    static constexpr uint32_t kLargestTextureNumber = 9999;

    struct BackgroundLayerNode {
        uint32_t textureID = kNone; // sprite resource ID
        uint32_t imageIndex = kNone;
        uint32_t textureName = kNone;
        float baseX = 0.0f;
        float baseY = 0.0f;
        float x = 0.0f; // drawn position: base + offset x offset step
        float y = 0.0f;
        int16_t offsetX = 0; // -3 .. 3
        int16_t offsetY = 0;
        uint8_t red = 255;
        uint8_t green = 255;
        uint8_t blue = 255;
        uint8_t alpha = 255;
    };

    // Triangles are built whole from their nodes by every processing, which follows every building of the
    // lattice; plain data without defaults, so that the array of a large lattice costs no construction.
    struct BackgroundLayerTriangleNode {
        float x;
        float y;
        // (s, t) of this corner's texture at this corner, the next and the one after (cyclic A, B, C).
        float textureCoordinates[6];
        uint32_t imageIndex;
        uint32_t textureName;
        uint8_t red;
        uint8_t green;
        uint8_t blue;
        uint8_t alpha;
    };

    // Kind 0 none textured, 1 A only, 2 A = B, 3 A != B, 4 all alike, 5 A = B != C, 6 A != B = C, 7 all differ.
    struct BackgroundLayerTriangle {
        uint32_t kind;
        // Kind 4 at full alpha on every corner over an opaque texture: its one pass leaves exactly the texture's
        // colour whatever lies below, so it is drawn without blending, which the renderer does for less.
        bool opaque;
        BackgroundLayerTriangleNode corners[3];
    };

    // A block of nodes: even and odd rows have their own column ranges, their nodes lying half a spacing apart.
    struct NodeBlock {
        int32_t evenFirst = 0;
        int32_t evenLast = -1;
        int32_t oddFirst = 0;
        int32_t oddLast = -1;
        int32_t firstRow = 0;
        int32_t lastRow = -1;
        bool operator==(const NodeBlock&) const = default;
    };

    BackgroundLayer() = default;
    ~BackgroundLayer();
    BackgroundLayer(const BackgroundLayer&) = delete;
    BackgroundLayer& operator=(const BackgroundLayer&) = delete;

    // An empty lattice (no textures, white, undisplaced), processed. Refused arguments (no sprite store, counts
    // outside 4 to 1000, width below 16, height 0) leave the layer as it was.
    [[nodiscard]] bool InitializeLayer(uint32_t nodesAcross, uint32_t nodesDown, uint32_t triangleWidth,
                                       uint32_t triangleHeight, uint32_t textureBase);
    // Builds the layer from an 'LYRB' record, which is not changed. Any failure after the null and validity
    // checks leaves the layer not initialised.
    [[nodiscard]] bool InitializeLayerFromResource(const MResource* resource, uint32_t textureBase);
    // A new 'LYRB' resource in host order, the caller's; null when not initialised or out of memory.
    [[nodiscard]] MResource* GetBackgroundLayerResource(uint32_t resourceID, const char* description) const;
    // Resolves the nodes in the rectangle (a last column or row of 0 means the last one) and rebuilds every triangle.
    void ProcessBackgroundLayer(uint32_t firstColumn, uint32_t lastColumn, uint32_t firstRow, uint32_t lastRow);
    // Draws the triangles that may meet the widened view, at positions relative to its lower corner. Leaves
    // blending and texturing on; touches no state when nothing can be drawn.
    void DrawBackgroundLayer(const LayerView& view) const;
    // Forgets the lattice: the layer draws nothing until it is built again.
    void Reset();

    // Editing (BackgroundLayer_Editing.cpp). A position is a view position; the map point adds the view origin.
    // Out pointers may be null. False (or 0) on a layer that is not initialised or outside the lattice.
    bool ConvertPositionToNodeLocation(double x, double y, double viewX, double viewY, uint32_t* column,
                                       uint32_t* row) const;
    bool ConvertNodeLocationToPosition(uint32_t column, uint32_t row, double* x, double* y) const;
    // The block of nodes inside a rectangle and where it lands after a move by (dx, dy), snapped to the lattice
    // (an odd number of rows flips the row parity, so the columns shift by a half spacing more).
    bool ConvertRectangleToNodeLocations(double x1, double y1, double x2, double y2, double dx, double dy,
                                         NodeBlock* source, NodeBlock* destination, double* snappedDX,
                                         double* snappedDY) const;
    bool SetNodeProperties(uint32_t column, uint32_t row, uint32_t textureID, int16_t offsetX, int16_t offsetY,
                           uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha);
    [[nodiscard]] uint32_t GetNodeResourceID(uint32_t column, uint32_t row) const;
    void GetNodeColor(uint32_t column, uint32_t row, uint8_t* red, uint8_t* green, uint8_t* blue,
                      uint8_t* alpha) const;
    bool IsResourceIDUsed(uint32_t textureID, uint32_t* count) const;
    bool SetNewNodeTexture(uint32_t textureID, double x, double y, double viewX, double viewY);
    bool SetNewNodeColor(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha, double x, double y, double viewX,
                         double viewY);
    bool SetNewNodePosition(double x, double y, double viewX, double viewY, uint32_t column, uint32_t row);
    void MoveNodePosition(uint32_t column, uint32_t row, int16_t dx, int16_t dy);
    // Resolves the 3 x 3 nodes around the node again and rebuilds the triangles.
    void ProcessBackgroundNode(uint32_t column, uint32_t row);
    void ModifyNodePositions(bool random);
    void ModifyNodeColors(uint8_t range, bool grey);
    bool FillRectangularArea(uint32_t textureID, const NodeBlock& block);
    bool MoveOrCopyRectangularArea(bool move, const NodeBlock& source, const NodeBlock& destination);
    // Overlays, relative to the view origin; they leave texturing off.
    void DrawBackgroundLayerTriangleEdges(double xMinimum, double xMaximum, double yMinimum, double yMaximum) const;
    void DrawBackgroundLayerTriangleNodes(double xMinimum, double xMaximum, double yMinimum, double yMaximum) const;
    bool DrawHighlightedNode(uint32_t column, uint32_t row, double viewX, double viewY, double scale,
                             double* screenX, double* screenY) const;
    bool DrawHighlightedNode(double x, double y, double viewX, double viewY, uint32_t* column, uint32_t* row,
                             double scale, double* screenX, double* screenY) const;
    bool DrawNodeGrid(uint32_t column, uint32_t row, double viewX, double viewY, double scale) const;
    bool DrawNodeGrid(double x, double y, double viewX, double viewY, uint32_t* column, uint32_t* row,
                      double scale) const;
    void DrawRectangleNode(uint32_t column, uint32_t row, double viewX, double viewY, double scale) const;
    bool DrawRectangleOfNodes(const NodeBlock& block, double viewX, double viewY, double scale) const;

    [[nodiscard]] bool IsInitialized() const { return initialized; }
    [[nodiscard]] uint32_t GetNodesAcross() const { return nodesAcross; }
    [[nodiscard]] uint32_t GetNodesDown() const { return nodesDown; }
    [[nodiscard]] uint32_t GetTrianglesAcross() const { return trianglesAcross; }
    [[nodiscard]] uint32_t GetTriangleRows() const { return triangleRows; }
    [[nodiscard]] double GetTriangleWidth() const { return triangleWidth; }
    [[nodiscard]] double GetTriangleHeight() const { return triangleHeight; }
    [[nodiscard]] double GetExtentRight() const { return extentRight; }
    [[nodiscard]] double GetExtentTop() const { return extentTop; }
    [[nodiscard]] const BackgroundLayerNode* GetNode(uint32_t column, uint32_t row) const;
    [[nodiscard]] BackgroundLayerNode* GetNode(uint32_t column, uint32_t row);
    [[nodiscard]] const BackgroundLayerTriangle* GetTriangle(uint32_t column, uint32_t row) const;
    // The number of textured passes the last draw made, and how many of them went without blending (tests and the
    // benchmark).
    [[nodiscard]] uint32_t GetLastDrawPasses() const { return lastDrawPasses; }
    [[nodiscard]] uint32_t GetLastDrawOpaquePasses() const { return lastDrawOpaquePasses; }

private:
    void ReleaseArrays();
    // Not initialised and no counts, but the arrays kept for the next building: a record read starts with it, and
    // reading the same map again, or one no larger, need not give back and take again hundreds of kilobytes.
    void Forget();
    // Arrays holding at least these counts: the ones held when large enough (a layer keeps the largest it has built
    // until Reset, as much as the largest map it loaded needed at once), else new ones. False when out of memory.
    [[nodiscard]] bool HoldArrays(uint64_t nodeCount, uint64_t triangleCount);
    [[nodiscard]] bool InLattice(int64_t column, int64_t row) const
    {
        return column >= 0 && row >= 0 && column < nodesAcross && row < nodesDown;
    }
    template <typename Draw>
    void ForEachTriangleInView(double xMinimum, double xMaximum, double yMinimum, double yMaximum, Draw&& draw) const;
    // InitializeLayer without the processing: the arrays, the laid nodes, the layer initialised.
    [[nodiscard]] bool BuildLattice(uint32_t nodesAcross, uint32_t nodesDown, uint32_t triangleWidth,
                                    uint32_t triangleHeight, uint32_t textureBase);
    // BackgroundLayer_Lattice.cpp: the loops over every node and triangle of a lattice.
    // Every node back to its defaults, at its place.
    void LayNodes();
    // Every triangle built whole from its resolved nodes.
    void BuildTriangles();
    void BuildTriangle(uint32_t column, uint32_t row);
    // The texture and the blending of the draw's open glBegin run.
    struct DrawRun {
        uint32_t texture = kNone;
        bool blending = true;
    };
    void DrawBackgroundLayerTriangle(uint32_t column, uint32_t row, double originX, double originY,
                                     DrawRun* run) const;

    bool initialized = false;
    SpriteManager* spriteManager = nullptr;
    uint32_t nodesAcross = 0;
    uint32_t nodesDown = 0;
    std::unique_ptr<BackgroundLayerNode[]> nodes;
    uint64_t nodeCapacity = 0;
    uint32_t trianglesAcross = 0;
    uint32_t triangleRows = 0;
    std::unique_ptr<BackgroundLayerTriangle[]> triangles;
    uint64_t triangleCapacity = 0;
    double triangleWidth = 0.0;
    double triangleHeight = 0.0;
    double offsetStepX = 0.0;
    double offsetStepY = 0.0;
    double extentRight = 0.0;
    double extentTop = 0.0;
    uint32_t textureBase = 0;
    mutable uint32_t lastDrawPasses = 0;
    mutable uint32_t lastDrawOpaquePasses = 0;
};

extern BackgroundLayer backgroundLayer0;
extern BackgroundLayer backgroundLayer1;
extern BackgroundLayer backgroundLayer2;
