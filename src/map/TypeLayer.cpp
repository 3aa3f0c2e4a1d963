// The type grid: building, reading, writing, the area tables, the water test and random area picks.
#include "map/TypeLayer.h"

#include "map/LayerCounts.h"
#include "map/LayerRecordReader.h"
#include "map/LayerRecordWriter.h"

#include "foundation/Logger.h"
#include "foundation/MFile.h"
#include "foundation/RandomNumber.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

// This is the global type grid that the rest of the program reaches.
TypeLayer typeLayer;

TypeLayer::~TypeLayer()
{
    initialized = false;
}

// This frees the cell array and all four tables and zeroes the counts. The cell sizes are kept
// until the next build sets them.
void TypeLayer::Reset()
{
    cells.reset();
    for (TypeLayerAreaTable& table : tables)
        table = TypeLayerAreaTable {};
    initialized = false;
    columns = rows = 0;
}

// The area tables are tallied once, over the fresh grid with every flag clear.
bool TypeLayer::InitializeLayer(uint32_t columnCount, uint32_t rowCount, uint32_t width, uint32_t height)
{
    LOG_FUNCTION();
    if (!BuildGrid(columnCount, rowCount, width, height))
        return LOG_FAILURE(false);
    ProcessTypeLayer(0, 0, 0, 0);
    LOG_RETURN(true);
}

// Both checks run before any Reset, so refused counts or sizes leave the current layer intact.
bool TypeLayer::BuildGrid(uint32_t columnCount, uint32_t rowCount, uint32_t width, uint32_t height)
{
    LOG_FUNCTION();
    if (!LayerCountsAllowed(columnCount, rowCount, 1, kMaximumCells, "tiles"))
        return LOG_FAILURE(false);
    // The water test and the random picks divide and scale by the cell size.
    if (width == 0 || height == 0) {
        LOG_MESSAGE("The cell width and height need to be greater than zero.");
        return LOG_FAILURE(false);
    }
    if (initialized)
        Reset();
    // The flag stays false until every array is allocated, so any failure below leaves the layer
    // not initialised after its Reset.
    initialized = false;
    columns = columnCount;
    rows = rowCount;
    const uint64_t count = static_cast<uint64_t>(columns) * rows;
    // The trailing () value-initialises the array, so every cell starts with flags 0.
    cells.reset(new (std::nothrow) uint16_t[count]());
    if (cells == nullptr) {
        LOG_VALUE("Could not allocate memory for %d nodes.", count);
        LOG_VALUE("Total space requested is %d bytes.", count * sizeof(uint16_t));
        Reset();
        return LOG_FAILURE(false);
    }
    // Each of the four tables gets one entry per column in two arrays and one per cell in the
    // third. A 10 x 5 grid, for example, gives 10, 10 and 50 entries.
    for (TypeLayerAreaTable& table : tables) {
        table.columns.reset(new (std::nothrow) uint32_t[columns]());
        table.cellsPerColumn.reset(new (std::nothrow) uint32_t[columns]());
        table.rows.reset(new (std::nothrow) uint32_t[count]());
        if (table.columns == nullptr || table.cellsPerColumn == nullptr || table.rows == nullptr) {
            LOG_VALUE("Could not allocate memory for %d nodes.", count);
            LOG_VALUE("Total space requested is %d bytes.", count * sizeof(uint32_t));
            Reset();
            return LOG_FAILURE(false);
        }
        table.columnCount = 0;
    }
    // The sizes are stored only after every allocation has succeeded. The halves are kept in
    // double, so a width of 15 gives 7.5.
    cellWidth = width;
    cellHeight = height;
    halfCellWidth = cellWidth / 2.0;
    halfCellHeight = cellHeight / 2.0;
    initialized = true;
    LOG_RETURN(true);
}

bool TypeLayer::InitializeLayerFromResource(const MResource* resource)
{
    LOG_FUNCTION();
    LayerRecordReader reader;
    if (!reader.Open(resource, offsetof(TypeLayerRecordHead, columns)))
        return LOG_FAILURE(false);
    // The old grid is dropped only after the reader has accepted the record.
    if (initialized)
        Reset();
    TypeLayerRecordHead head {};
    if (!reader.Read(0, &head)) {
        LOG_VALUE("The type layer record of %d bytes is too short for its head.", reader.Length());
        Reset();
        return LOG_FAILURE(false);
    }
    // Processed once, with its cells read: processing the empty grid first would be thrown away.
    if (!BuildGrid(head.columns, head.rows, head.cellWidth, head.cellHeight)) {
        LOG_MESSAGE("Could not initialize the new layer.");
        Reset();
        return LOG_FAILURE(false);
    }
    const uint64_t gridCells = static_cast<uint64_t>(columns) * rows;
    // The flag count is capped at the grid size. A record claiming 60 words for a 5 x 10 grid has
    // only its first 50 read, in row-major order.
    uint32_t count = head.cellCount;
    if (count > gridCells) {
        LOG_VALUE("The type layer record holds %d flag words, more than its grid; the rest are ignored.", count);
        count = static_cast<uint32_t>(gridCells);
    }
    // Through a plain pointer: the unoptimised (sanitizer) build pays a call for every smart-pointer access.
    uint16_t* const grid = cells.get();
    uint32_t index = 0;
    (void)reader.ForEachEntry<TypeLayerRecordCell>(sizeof(TypeLayerRecordHead), count,
                                                   [&](const TypeLayerRecordCell& cell) { grid[index++] = cell.flags; });
    ProcessTypeLayer(0, 0, 0, 0);
    LOG_RETURN(true);
}

MResource* TypeLayer::GetTypeLayerResource(uint32_t resourceID, const char* description) const
{
    LOG_FUNCTION();
    if (!initialized) {
        LOG_MESSAGE("The type layer is not initialized.");
        return LOG_FAILURE(nullptr);
    }
    if (cells == nullptr) {
        LOG_MESSAGE("The type array has not yet been initialized.");
        return LOG_FAILURE(nullptr);
    }
    // The cell sizes are rounded to the nearest integer by adding 0.5 and truncating, so 15.6 is
    // written as 16.
    const std::vector<uint16_t> flags(cells.get(), cells.get() + static_cast<size_t>(columns) * rows);
    const std::vector<uint8_t> data = LayerRecordWriter::WriteType(columns, rows, static_cast<uint32_t>(cellWidth + 0.5),
        static_cast<uint32_t>(cellHeight + 0.5), flags, MFile::hostEndianness);
    MResource* resource = LayerRecordWriter::CreateResource(LayerRecordType::kType, resourceID, description, data);
    LOG_RETURN(resource != nullptr ? resource : LOG_FAILURE(nullptr));
}

// Reading outside the grid, or before any grid exists, gives 0 rather than failing.
uint16_t TypeLayer::GetCell(uint32_t column, uint32_t row) const
{
    if (cells == nullptr || column >= columns || row >= rows)
        return 0;
    return cells[static_cast<size_t>(row) * columns + column];
}

void TypeLayer::SetCell(uint32_t column, uint32_t row, uint16_t flags)
{
    if (cells != nullptr && column < columns && row < rows)
        cells[static_cast<size_t>(row) * columns + column] = flags;
}

// The cell range is not used: TallyAreas always rebuilds the tables from every cell.
void TypeLayer::ProcessTypeLayer(uint32_t, uint32_t, uint32_t, uint32_t)
{
    LOG_FUNCTION();
    if (!initialized || cells == nullptr) {
        LOG_MESSAGE("The type layer is not initialized.");
        (void)LOG_FAILURE(0);
        LOG_RETURN();
    }
    TallyAreas();
    LOG_EXIT();
}

// A non-positive cell size or a point outside the grid gives false. Inside, x = 25 with width 10
// falls in column 2. The negated test also rejects NaN.
bool TypeLayer::IsWaterLocation(double x, double y) const
{
    if (!initialized || cells == nullptr || cellWidth <= 0.0 || cellHeight <= 0.0)
        return false;
    const double column = std::trunc(x / cellWidth);
    const double row = std::trunc(y / cellHeight);
    if (!(column >= 0.0 && row >= 0.0 && column < columns && row < rows))
        return false;
    return (cells[static_cast<size_t>(row) * columns + static_cast<size_t>(column)] & kWater) != 0;
}

// Only the exact single flags 16, 32, 8 and 4 find a table. A combined value such as 12 gets null.
const TypeLayer::TypeLayerAreaTable* TypeLayer::TableFor(uint16_t areaFlag) const
{
    for (uint32_t kind = 0; kind < kTables; ++kind) {
        if (kTableFlags[kind] == areaFlag)
            return &tables[kind];
    }
    return nullptr;
}

bool TypeLayer::GetRandomAvailableTypeArea(uint16_t areaFlag, double* x, double* y) const
{
    const TypeLayerAreaTable* table = TableFor(areaFlag);
    if (!initialized || table == nullptr || table->columns == nullptr)
        return false;
    if (table->columnCount == 0) {
        if (areaFlag == kAirBossArea)
            LOG_MESSAGE("Could not find an air boss area defined.");
        else if (areaFlag == kSnakeBossArea)
            LOG_MESSAGE("Could not find a snake boss area defined.");
        else if (areaFlag == kGroundBossArea)
            LOG_MESSAGE("Could not find a ground boss area defined.");
        return false;
    }
    // Each listed column is equally likely, whatever its number of available cells. A row index is
    // then drawn below that column's count, and the row is read at rowIndex x columns + column.
    const uint32_t columnIndex = RandomNumber::IntegerBelow(table->columnCount);
    const uint32_t column = table->columns[columnIndex];
    const uint32_t rowIndex = RandomNumber::IntegerBelow(table->cellsPerColumn[column]);
    const uint32_t row = table->rows[static_cast<size_t>(rowIndex) * columns + column];
    if (areaFlag == kGroundBossArea || areaFlag == kCarrierArea) {
        LOG_MESSAGE(areaFlag == kGroundBossArea ? "Ground boss area found." : "Carrier area found.");
        LOG_VALUE("  Column array index = %d", columnIndex);
        LOG_VALUE("  Tile column found  = %d", column);
        LOG_VALUE("  Row array index    = %d", rowIndex);
        LOG_VALUE("  Tile row found     = %d", row);
    }
    // The point is the cell's corner plus a random fraction of the cell size. Column 3 with width
    // 10 and fraction 0.25 gives x = 32.5.
    const double pickX = column * cellWidth + cellWidth * RandomNumber::Fraction();
    const double pickY = row * cellHeight + cellHeight * RandomNumber::Fraction();
    // Both fractions are drawn even when an out pointer is null. The point is clamped to the map's
    // extent before it is written.
    if (x != nullptr)
        *x = std::clamp(pickX, 0.0, columns * cellWidth);
    if (y != nullptr)
        *y = std::clamp(pickY, 0.0, rows * cellHeight);
    return true;
}
