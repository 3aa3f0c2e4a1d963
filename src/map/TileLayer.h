// The map's tile grid: one tinted, optionally displaced image per cell, drawn over the background lattices.
#pragma once

#include "map/LayerView.h"
#include "map/MapEditing.h"

#include <cstdint>
#include <memory>

class MResource;
class SpriteManager;

// Cell (c, r) covers [c w, (c + 1) w) x [r h, (r + 1) h); its tile shows a whole sprite (40000 + n) stretched over
// one cell, centred on the cell's centre moved by up to 3/8 of a cell, tinted by its colour. Processing resolves the
// images; the draw walks only the cells that can meet the view. The global grid is tileLayer. Main thread only.
class TileLayer {
public:
    static constexpr uint32_t kNone = 0xFFFFFFFF;
    static constexpr uint32_t kMinimumTiles = 4;
    static constexpr uint32_t kMaximumTiles = 1000;
    static constexpr uint32_t kLargestImageNumber = 9999;

    struct TileLayerTile {
        uint32_t imageID = kNone; // sprite resource ID
        uint32_t imageIndex = kNone;
        uint32_t textureName = kNone;
        float baseX = 0.0f; // the cell's centre
        float baseY = 0.0f;
        float x = 0.0f; // drawn centre
        float y = 0.0f;
        int16_t offsetX = 0; // -3 .. 3 eighths of a cell
        int16_t offsetY = 0;
        uint8_t red = 255;
        uint8_t green = 255;
        uint8_t blue = 255;
        uint8_t alpha = 255;
    };

    TileLayer() = default;
    ~TileLayer();
    TileLayer(const TileLayer&) = delete;
    TileLayer& operator=(const TileLayer&) = delete;

    // An empty grid, processed. Refused arguments (no sprite store, counts outside 4 to 1000, a size of 0) leave the
    // layer as it was.
    [[nodiscard]] bool InitializeLayer(uint32_t columns, uint32_t rows, uint32_t tileWidth, uint32_t tileHeight,
                                       uint32_t imageBase);
    // Builds the grid from an 'LYRT' record, which is not changed; a failure after the null and validity checks
    // leaves the layer not initialised.
    [[nodiscard]] bool InitializeLayerFromResource(const MResource* resource, uint32_t imageBase);
    [[nodiscard]] MResource* GetTileLayerResource(uint32_t resourceID, const char* description) const;
    // Resolves the images and drawn centres of the rectangle; a last column or row of 0 means the last one.
    void ProcessTileLayer(uint32_t firstColumn, uint32_t lastColumn, uint32_t firstRow, uint32_t lastRow);
    // Draws the tiles that may meet the widened view, relative to its lower corner. Leaves blending and texturing
    // on; touches no state when nothing can be drawn.
    void DrawTileLayer(const LayerView& view) const;
    void Reset();

    // Editing (TileLayer_Editing.cpp). A position is a view position; the map point adds the view origin. Out
    // pointers may be null. False (or 0) on a layer that is not initialised or outside the grid.
    using CellBlock = MapEditing::CellBlock;
    bool ConvertPositionToTileLocation(double x, double y, double viewX, double viewY, uint32_t* column,
                                       uint32_t* row) const;
    // The drawn centre of the tile under the position, less the view origin.
    bool ConvertPositionToTilePosition(double x, double y, double viewX, double viewY, double unused, double* tileX,
                                       double* tileY) const;
    bool ConvertRectangleToTileLocations(double x1, double y1, double x2, double y2, double dx, double dy,
                                         CellBlock* source, CellBlock* destination, double* snappedDX,
                                         double* snappedDY) const;
    bool SetTileProperties(uint32_t column, uint32_t row, uint32_t imageID, int16_t offsetX, int16_t offsetY,
                           uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha);
    [[nodiscard]] uint32_t GetTileResourceID(uint32_t column, uint32_t row) const;
    void GetTileColor(uint32_t column, uint32_t row, uint8_t* red, uint8_t* green, uint8_t* blue,
                      uint8_t* alpha) const;
    bool IsResourceIDUsed(uint32_t imageID, uint32_t* count) const;
    bool SetNewTileImage(uint32_t imageID, double x, double y, double viewX, double viewY);
    bool SetNewTileColor(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha, double x, double y, double viewX,
                         double viewY);
    bool SetNewTilePosition(double x, double y, double viewX, double viewY, uint32_t column, uint32_t row);
    void MoveTilePosition(uint32_t column, uint32_t row, int16_t dx, int16_t dy);
    // Resolves the 3 x 3 tiles around the tile again.
    void ProcessBackgroundTile(uint32_t column, uint32_t row);
    void ModifyTilePositions(bool random);
    void ModifyTileColors(uint8_t range, bool grey);
    bool FillRectangularArea(uint32_t imageID, const CellBlock& block);
    bool MoveOrCopyRectangularArea(bool move, const CellBlock& source, const CellBlock& destination);
    // Overlays, relative to the view origin.
    void DrawTileLayerTileEdges(double xMinimum, double xMaximum, double yMinimum, double yMaximum) const;
    void DrawTileLayerTileNodes(double xMinimum, double xMaximum, double yMinimum, double yMaximum,
                                double unused) const;
    // A tile outside the grid draws nothing (false).
    bool DrawHighlightedTile(uint32_t column, uint32_t row, double viewX, double viewY, double scale) const;
    bool DrawHighlightedTile(double x, double y, double viewX, double viewY, uint32_t* column, uint32_t* row,
                             double scale) const;
    bool DrawTileGrid(uint32_t column, uint32_t row, double viewX, double viewY, double scale) const;
    bool DrawTileGrid(double x, double y, double viewX, double viewY, uint32_t* column, uint32_t* row,
                      double scale) const;
    void DrawRectangleTile(uint32_t column, uint32_t row, double viewX, double viewY, double scale) const;
    bool DrawRectangleOfTiles(const CellBlock& block, double viewX, double viewY, double scale) const;

    [[nodiscard]] bool IsInitialized() const { return initialized; }
    [[nodiscard]] uint32_t GetColumns() const { return columns; }
    [[nodiscard]] uint32_t GetRows() const { return rows; }
    [[nodiscard]] double GetTileWidth() const { return tileWidth; }
    [[nodiscard]] double GetTileHeight() const { return tileHeight; }
    [[nodiscard]] const TileLayerTile* GetTile(uint32_t column, uint32_t row) const;
    [[nodiscard]] TileLayerTile* GetTile(uint32_t column, uint32_t row);
    [[nodiscard]] uint32_t GetLastDrawTiles() const { return lastDrawTiles; }

private:
    // InitializeLayer without the processing: the tiles laid out, the layer initialised.
    [[nodiscard]] bool BuildTiles(uint32_t columns, uint32_t rows, uint32_t tileWidth, uint32_t tileHeight,
                                  uint32_t imageBase);
    void ProcessAround(uint32_t column, uint32_t row);
    // Not initialised and no counts, but the array kept for the next building: a record read starts with it, and
    // reading the same map again, or one no larger, need not give back and take again hundreds of kilobytes.
    void Forget();
    // TileLayer_Grid.cpp: an array holding at least `count` tiles, the one held when large enough (a layer keeps the
    // largest it has built until Reset, as much as the largest map it loaded needed at once), else a new one. False
    // when out of memory.
    [[nodiscard]] bool HoldTiles(uint64_t count);
    // Every tile back to its defaults, at the centre of its cell.
    void LayTiles();
    // The outlines (edges) or corner handles of the tiles in the view.
    void DrawTileOverlay(double xMinimum, double xMaximum, double yMinimum, double yMaximum, bool edges) const;
    void DrawTileLayerTile(const TileLayerTile& tile, double originX, double originY) const;

    bool initialized = false;
    SpriteManager* spriteManager = nullptr;
    uint32_t columns = 0;
    uint32_t rows = 0;
    std::unique_ptr<TileLayerTile[]> tiles;
    uint64_t tileCapacity = 0;
    double tileWidth = 0.0;
    double tileHeight = 0.0;
    double halfTileWidth = 0.0;
    double halfTileHeight = 0.0;
    double offsetStepX = 0.0;
    double offsetStepY = 0.0;
    uint32_t imageBase = 0;
    mutable uint32_t lastDrawTiles = 0;
};

extern TileLayer tileLayer;
