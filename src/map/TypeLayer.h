// The map's type grid: 16 flag bits per cell telling water and where carriers and bosses may be placed.
#pragma once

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
