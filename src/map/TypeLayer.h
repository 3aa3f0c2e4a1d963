// The map's type grid: 16 flag bits per cell telling water and where carriers and bosses may be placed.
#pragma once

#include "map/MapEditing.h"

#include <cstdint>
#include <memory>

class MResource;

// Never drawn. Flag 1 marks water; flags 4, 8, 16 and 32 keep a cell out of the carrier, ground boss, air boss and
// snake boss areas. A kind's area is every cell without its flag, and exists only when some cell carries the flag;
// its table of available cells is rebuilt whenever the layer is processed, so a random pick costs two lookups and
// four draws of the shared generator. The global grid is typeLayer. Main thread only.
class TypeLayer {
public:
    static constexpr uint16_t kWater = 1;
    static constexpr uint16_t kCarrierArea = 4;
    static constexpr uint16_t kGroundBossArea = 8;
    static constexpr uint16_t kAirBossArea = 16;
    static constexpr uint16_t kSnakeBossArea = 32;
    static constexpr uint32_t kMaximumCells = 2000;

    // The cells available to one kind, column by column.
    struct TypeLayerAreaTable {
        uint32_t columnCount = 0;                    // grid columns holding an available cell; 0: no area
        std::unique_ptr<uint32_t[]> columns;         // those columns, ascending
        std::unique_ptr<uint32_t[]> cellsPerColumn;  // available cells per grid column
        std::unique_ptr<uint32_t[]> rows;            // entry k x columns + c: row of column c's k-th available cell
    };

    TypeLayer() = default;
    ~TypeLayer();
    TypeLayer(const TypeLayer&) = delete;
    TypeLayer& operator=(const TypeLayer&) = delete;

    // A grid with every flag clear, processed. Refused arguments (counts 0 or above 2000, a size of 0) leave the
    // layer as it was.
    [[nodiscard]] bool InitializeLayer(uint32_t columns, uint32_t rows, uint32_t cellWidth, uint32_t cellHeight);
    // Builds the grid from an 'LYRW' record, which is not changed; flag words past the grid or the record are not
    // read. A failure after the null and validity checks leaves the layer not initialised.
    [[nodiscard]] bool InitializeLayerFromResource(const MResource* resource);
    [[nodiscard]] MResource* GetTypeLayerResource(uint32_t resourceID, const char* description) const;
    // Rebuilds the four area tables from the whole grid; the arguments are not used.
    void ProcessTypeLayer(uint32_t firstColumn, uint32_t lastColumn, uint32_t firstRow, uint32_t lastRow);
    // Whether the cell holding the point carries flag 1; false outside the grid and while not initialised.
    [[nodiscard]] bool IsWaterLocation(double x, double y) const;
    // A random point in a random cell of the kind's area (4, 8, 16 or 32): true with the point, false with nothing
    // written when the kind has no area or the flag names no kind.
    [[nodiscard]] bool GetRandomAvailableTypeArea(uint16_t areaFlag, double* x, double* y) const;
    void Reset();

    // Editing (TypeLayer_Editing.cpp). A position is a view position; the map point adds the view origin. Out
    // pointers may be null. False (or 0) on a layer that is not initialised or outside the grid.
    using CellBlock = MapEditing::CellBlock;
    bool ConvertPositionToTileLocation(double x, double y, double viewX, double viewY, uint32_t* column,
                                       uint32_t* row) const;
    // The corner of the cell under the position, less the view origin.
    bool ConvertPositionToTilePosition(double x, double y, double viewX, double viewY, double unused, double* cellX,
                                       double* cellY) const;
    bool ConvertRectangleToTileLocations(double x1, double y1, double x2, double y2, double dx, double dy,
                                         CellBlock* source, CellBlock* destination, double* snappedDX,
                                         double* snappedDY) const;
    [[nodiscard]] uint16_t GetTileProperties(uint32_t column, uint32_t row) const;
    // The brush: with `set` the flags are added to every cell of the square of (2n - 1) x (2n - 1) cells around
    // (column, row); without, they are taken from the cells that carry all of them. Then the layer is processed.
    bool SetTileProperties(uint32_t column, uint32_t row, uint16_t flags, bool set, uint32_t brushSize);
    // The brush square: columns first .. columnEnd - 1 and rows first .. rowEnd - 1, cut at the grid's edges.
    void GetBrushTileLimits(uint32_t column, uint32_t row, uint32_t* firstColumn, uint32_t* columnEnd,
                            uint32_t* firstRow, uint32_t* rowEnd, uint32_t brushSize) const;
    void ProcessBackgroundTile(uint32_t column, uint32_t row);
    bool FillRectangularArea(uint16_t flags, const CellBlock& block);
    bool MoveOrCopyRectangularArea(bool move, const CellBlock& source, const CellBlock& destination);
    // Overlays, relative to the view origin.
    void DrawTypeLayerTileEdges(uint16_t flag, double xMinimum, double xMaximum, double yMinimum,
                                double yMaximum) const;
    void DrawTypeLayerTileNodes(uint16_t flag, double xMinimum, double xMaximum, double yMinimum, double yMaximum,
                                double unused) const;
    bool DrawHighlightedTile(uint16_t flag, uint32_t column, uint32_t row, double viewX, double viewY, double scale,
                             uint32_t brushSize) const;
    bool DrawHighlightedTile(uint16_t flag, double x, double y, double viewX, double viewY, uint32_t* column,
                             uint32_t* row, double scale) const;
    bool DrawTypeLayerGrid(uint32_t column, uint32_t row, double viewX, double viewY, double scale) const;
    bool DrawTypeLayerGrid(double x, double y, double viewX, double viewY, uint32_t* column, uint32_t* row,
                           double scale) const;
    void DrawRectangleTile(uint32_t column, uint32_t row, double viewX, double viewY, double scale) const;
    bool DrawRectangleOfTiles(const CellBlock& block, double viewX, double viewY, double scale) const;
    // The view of one flag over the map: water blue or land brown for flag 1, red where a kind's flag is set and
    // green where the kind may go for 2 to 32, grey for 0.
    void DrawTypeLayer(uint16_t flag, double xMinimum, double xMaximum, double yMinimum, double yMaximum) const;
    void DrawTypeLayerTile(uint16_t flag, uint32_t column, uint32_t row, double originX, double originY) const;

    [[nodiscard]] bool IsInitialized() const { return initialized; }
    [[nodiscard]] uint32_t GetColumns() const { return columns; }
    [[nodiscard]] uint32_t GetRows() const { return rows; }
    [[nodiscard]] double GetCellWidth() const { return cellWidth; }
    [[nodiscard]] double GetCellHeight() const { return cellHeight; }
    [[nodiscard]] uint16_t GetCell(uint32_t column, uint32_t row) const;
    // Sets a cell's flags (the generator's and the tests' fixtures); the tables wait for the next processing.
    void SetCell(uint32_t column, uint32_t row, uint16_t flags);

private:
    // Tables in the order air boss, snake boss, ground boss, carrier.
    static constexpr uint32_t kTables = 4;
    static constexpr uint16_t kTableFlags[kTables] = {kAirBossArea, kSnakeBossArea, kGroundBossArea, kCarrierArea};
    [[nodiscard]] const TypeLayerAreaTable* TableFor(uint16_t areaFlag) const;
    // InitializeLayer without the processing: the grid and its tables allocated, the layer initialised.
    [[nodiscard]] bool BuildGrid(uint32_t columns, uint32_t rows, uint32_t cellWidth, uint32_t cellHeight);
    // TypeLayer_Areas.cpp: the area tables filled from every cell of the grid (the processing's work).
    void TallyAreas();
    // The outlines (edges) or corner handles of the cells in the view.
    void DrawCellOverlay(double xMinimum, double xMaximum, double yMinimum, double yMaximum, bool edges) const;

    bool initialized = false;
    uint32_t columns = 0;
    uint32_t rows = 0;
    std::unique_ptr<uint16_t[]> cells;
    TypeLayerAreaTable tables[kTables];
    double cellWidth = 0.0;
    double cellHeight = 0.0;
    double halfCellWidth = 0.0;
    double halfCellHeight = 0.0;
};

extern TypeLayer typeLayer;
