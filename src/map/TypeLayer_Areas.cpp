// The type grid's area tables, filled from every cell.
//
// The walk runs over the whole grid at each processing (up to a million cells, four tables each) and has no branch
// worth a fuzzer's attention: in fuzzing builds this file is optimised and left without coverage hooks, the
// sanitizers still checking every access (see CMakeLists.txt).
#include "map/TypeLayer.h"

#include <algorithm>

void TypeLayer::TallyAreas()
{
    // Row by row: the cells lie row by row. Each column's rows still come in ascending order.
    bool carried[kTables] = {};
    uint32_t* perColumn[kTables] = {};
    uint32_t* rowsOf[kTables] = {};
    for (uint32_t kind = 0; kind < kTables; ++kind) {
        TypeLayerAreaTable& table = tables[kind];
        table.columnCount = 0;
        perColumn[kind] = table.cellsPerColumn.get();
        rowsOf[kind] = table.rows.get();
        std::fill(perColumn[kind], perColumn[kind] + columns, 0u);
    }
    const uint16_t* const grid = cells.get();
    for (uint32_t row = 0; row < rows; ++row) {
        const uint16_t* const line = grid + static_cast<size_t>(row) * columns;
        for (uint32_t column = 0; column < columns; ++column) {
            const uint16_t flags = line[column];
            for (uint32_t kind = 0; kind < kTables; ++kind) {
                if ((flags & kTableFlags[kind]) != 0) {
                    carried[kind] = true;
                    continue;
                }
                const uint32_t k = perColumn[kind][column]++;
                rowsOf[kind][static_cast<size_t>(k) * columns + column] = row;
            }
        }
    }
    for (uint32_t kind = 0; kind < kTables; ++kind) {
        TypeLayerAreaTable& table = tables[kind];
        uint32_t* const listed = table.columns.get();
        for (uint32_t column = 0; column < columns; ++column) {
            if (perColumn[kind][column] > 0)
                listed[table.columnCount++] = column;
        }
    }
    for (uint32_t kind = 0; kind < kTables; ++kind) {
        if (!carried[kind])
            tables[kind].columnCount = 0;
    }
}
