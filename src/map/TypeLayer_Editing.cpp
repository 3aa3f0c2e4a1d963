// The map editor's operations on the type grid: picking cells, the flag brush, fills, moves, copies and overlays.
#include "map/TypeLayer.h"

#include <GL/gl.h>

#include <algorithm>

bool TypeLayer::ConvertPositionToTileLocation(double x, double y, double viewX, double viewY, uint32_t* column,
                                              uint32_t* row) const
{
    // The view offset is added to the position before the cell is found. The call fails when the
    // layer is uninitialised or has no cell array.
    return initialized && cells != nullptr
        && MapEditing::CellAt(columns, rows, cellWidth, cellHeight, x + viewX, y + viewY, column, row);
}

bool TypeLayer::ConvertPositionToTilePosition(double x, double y, double viewX, double viewY, double, double* cellX,
                                              double* cellY) const
{
    uint32_t column = 0;
    uint32_t row = 0;
    if (!ConvertPositionToTileLocation(x, y, viewX, viewY, &column, &row))
        return false;
    // The result is the cell's top-left corner in view coordinates. For example, column 3 with
    // cellWidth 32 and viewX 40 gives 3 * 32 - 40 = 56.
    if (cellX != nullptr)
        *cellX = column * cellWidth - viewX;
    if (cellY != nullptr)
        *cellY = row * cellHeight - viewY;
    return true;
}

bool TypeLayer::ConvertRectangleToTileLocations(double x1, double y1, double x2, double y2, double dx, double dy,
                                                CellBlock* source, CellBlock* destination, double* snappedDX,
                                                double* snappedDY) const
{
    if (!initialized || cells == nullptr)
        return false;
    return MapEditing::ConvertRectangleToCells(columns, rows, cellWidth, cellHeight, x1, y1, x2, y2, dx, dy, source,
                                               destination, snappedDX, snappedDY);
}

uint16_t TypeLayer::GetTileProperties(uint32_t column, uint32_t row) const
{
    // Out-of-range or uninitialised lookups return 0, which cannot be told apart from a cell with
    // no flags.
    if (!initialized || cells == nullptr || column >= columns || row >= rows)
        return 0;
    // Cells are stored row-major. The index is computed in size_t so that row * columns cannot
    // wrap in 32 bits.
    return cells[static_cast<size_t>(row) * columns + column];
}

void TypeLayer::GetBrushTileLimits(uint32_t column, uint32_t row, uint32_t* firstColumn, uint32_t* columnEnd,
                                   uint32_t* firstRow, uint32_t* rowEnd, uint32_t brushSize) const
{
    // The first index is centre - brushSize + 1, clamped at 0 below and at count - 1 above. With
    // brushSize 2 and centre 5 it is 4.
    const auto first = [&](uint32_t centre, uint32_t count) -> uint32_t {
        const int64_t value = static_cast<int64_t>(centre) - brushSize + 1;
        if (value < 0)
            return 0;
        return value > count ? (count > 0 ? count - 1 : 0) : static_cast<uint32_t>(value);
    };
    // The end index is exclusive: centre + brushSize, clamped to count. With brushSize 2 and
    // centre 5 it is 7, so the brush covers cells 4 to 6. In general that is 2 * brushSize - 1
    // cells, and none when brushSize is 0.
    const auto end = [&](uint32_t centre, uint32_t count) -> uint32_t {
        return static_cast<uint32_t>(std::min<int64_t>(static_cast<int64_t>(centre) + brushSize, count));
    };
    if (firstColumn != nullptr)
        *firstColumn = first(column, columns);
    if (columnEnd != nullptr)
        *columnEnd = end(column, columns);
    if (firstRow != nullptr)
        *firstRow = first(row, rows);
    if (rowEnd != nullptr)
        *rowEnd = end(row, rows);
}

bool TypeLayer::SetTileProperties(uint32_t column, uint32_t row, uint16_t flags, bool set, uint32_t brushSize)
{
    // Only the centre cell must lie on the grid; the brush limits clip the rest of the square.
    if (!initialized || cells == nullptr || column >= columns || row >= rows)
        return false;
    uint32_t firstColumn = 0;
    uint32_t columnEnd = 0;
    uint32_t firstRow = 0;
    uint32_t rowEnd = 0;
    GetBrushTileLimits(column, row, &firstColumn, &columnEnd, &firstRow, &rowEnd, brushSize);
    for (uint32_t r = firstRow; r < rowEnd; ++r) {
        for (uint32_t c = firstColumn; c < columnEnd; ++c) {
            uint16_t& cell = cells[static_cast<size_t>(r) * columns + c];
            // Setting ORs the flags in. Clearing removes them only from a cell that has every flag
            // of the mask, so a cell carrying just some of them is left unchanged.
            if (set)
                cell = static_cast<uint16_t>(cell | flags);
            else if ((cell & flags) == flags)
                cell = static_cast<uint16_t>(cell & ~flags);
        }
    }
    // After the brush is applied, the whole layer is processed again, whatever area was touched.
    ProcessTypeLayer(0, 0, 0, 0);
    return true;
}

void TypeLayer::ProcessBackgroundTile(uint32_t, uint32_t)
{
    // The cell arguments are ignored; the whole layer is processed.
    ProcessTypeLayer(0, 0, 0, 0);
}

bool TypeLayer::FillRectangularArea(uint16_t flags, const CellBlock& block)
{
    if (!initialized || cells == nullptr)
        return false;
    (void)MapEditing::ForEachCellOfBlock(columns, rows, block, [&](uint32_t column, uint32_t row) {
        // The fill replaces each cell's flags outright rather than ORing them in.
        cells[static_cast<size_t>(row) * columns + column] = flags;
    });
    ProcessTypeLayer(0, 0, 0, 0);
    return true;
}

bool TypeLayer::MoveOrCopyRectangularArea(bool move, const CellBlock& source, const CellBlock& destination)
{
    // A source identical to the destination is rejected with false, and nothing is processed.
    if (!initialized || cells == nullptr || source == destination)
        return false;
    // The first callback copies one cell's flags, and the second sets a cell to 0. MapEditing
    // decides which cells each is called for, based on the move flag.
    MapEditing::MoveOrCopyCells(columns, rows, move, source, destination,
        [&](uint32_t fromColumn, uint32_t fromRow, uint32_t toColumn, uint32_t toRow) {
            cells[static_cast<size_t>(toRow) * columns + toColumn] = cells[static_cast<size_t>(fromRow) * columns + fromColumn];
        },
        [&](uint32_t column, uint32_t row) { cells[static_cast<size_t>(row) * columns + column] = 0; });
    ProcessTypeLayer(0, 0, 0, 0);
    return true;
}

void TypeLayer::DrawCellOverlay(double xMinimum, double xMaximum, double yMinimum, double yMaximum, bool edges) const
{
    CellBlock view;
    if (!initialized || cells == nullptr
        || !MapEditing::CellsInView(columns, rows, cellWidth, cellHeight, xMinimum, xMaximum, yMinimum, yMaximum, &view))
        return;
    MapEditing::EditingState();
    // Alpha 63 of 255 for the edge overlay and 47 for the node overlay. This and the edges flag
    // are the only differences between the two.
    const uint8_t alpha = edges ? 63 : 47;
    for (int32_t row = view.firstRow; row <= view.lastRow; ++row) {
        for (int32_t column = view.firstColumn; column <= view.lastColumn; ++column) {
            // Any flag at all shows the cell in blue; a cell with no flags shows in red.
            if (GetCell(static_cast<uint32_t>(column), static_cast<uint32_t>(row)) != 0)
                MapEditing::Colour(0, 0, 255, alpha);
            else
                MapEditing::Colour(255, 0, 0, alpha);
            const double x = column * cellWidth - xMinimum;
            const double y = row * cellHeight - yMinimum;
            MapEditing::CellCorners(x, y, x + cellWidth, y + cellHeight, edges);
        }
    }
}

void TypeLayer::DrawTypeLayerTileEdges(uint16_t, double xMinimum, double xMaximum, double yMinimum,
                                       double yMaximum) const
{
    // The flag argument is ignored; only the edge style differs from DrawTypeLayerTileNodes.
    DrawCellOverlay(xMinimum, xMaximum, yMinimum, yMaximum, true);
}

void TypeLayer::DrawTypeLayerTileNodes(uint16_t, double xMinimum, double xMaximum, double yMinimum, double yMaximum,
                                       double) const
{
    DrawCellOverlay(xMinimum, xMaximum, yMinimum, yMaximum, false);
}

bool TypeLayer::DrawHighlightedTile(uint16_t, uint32_t column, uint32_t row, double viewX, double viewY, double scale,
                                    uint32_t brushSize) const
{
    uint32_t firstColumn = 0;
    uint32_t columnEnd = 0;
    uint32_t firstRow = 0;
    uint32_t rowEnd = 0;
    // The frame spans the whole brush square. Its width of 2 / scale grows as the scale shrinks,
    // for example 4 units at scale 0.5.
    GetBrushTileLimits(column, row, &firstColumn, &columnEnd, &firstRow, &rowEnd, brushSize);
    glDisable(GL_TEXTURE_2D);
    MapEditing::InsideFrame(firstColumn * cellWidth - viewX, firstRow * cellHeight - viewY,
                            columnEnd * cellWidth - viewX, rowEnd * cellHeight - viewY, 2.0 / scale);
    return true;
}

bool TypeLayer::DrawHighlightedTile(uint16_t flag, double x, double y, double viewX, double viewY, uint32_t* column,
                                    uint32_t* row, double scale) const
{
    uint32_t c = 0;
    uint32_t r = 0;
    // The position is stored through StoreCell before the single cell is drawn with a brush size
    // of 1. If the position is off the grid, nothing is drawn.
    return ConvertPositionToTileLocation(x, y, viewX, viewY, &c, &r) && MapEditing::StoreCell(c, r, column, row)
        && DrawHighlightedTile(flag, c, r, viewX, viewY, scale, 1);
}

bool TypeLayer::DrawTypeLayerGrid(uint32_t column, uint32_t row, double viewX, double viewY, double scale) const
{
    if (!initialized || cells == nullptr || column >= columns || row >= rows)
        return false;
    glDisable(GL_TEXTURE_2D);
    // The corner brackets are drawn only at scale 0.25 or above, but the call still returns true
    // below that.
    if (scale >= 0.25) {
        MapEditing::CornerBrackets(column * cellWidth - viewX, row * cellHeight - viewY, halfCellWidth, halfCellHeight,
                                   halfCellWidth / 2, halfCellHeight / 2);
    }
    return true;
}

bool TypeLayer::DrawTypeLayerGrid(double x, double y, double viewX, double viewY, uint32_t* column, uint32_t* row,
                                  double scale) const
{
    uint32_t c = 0;
    uint32_t r = 0;
    // This is the position form of DrawTypeLayerGrid, working the same way as the position form of
    // DrawHighlightedTile.
    return ConvertPositionToTileLocation(x, y, viewX, viewY, &c, &r) && MapEditing::StoreCell(c, r, column, row)
        && DrawTypeLayerGrid(c, r, viewX, viewY, scale);
}

void TypeLayer::DrawRectangleTile(uint32_t column, uint32_t row, double viewX, double viewY, double) const
{
    const double x = column * cellWidth - viewX;
    const double y = row * cellHeight - viewY;
    glBegin(GL_QUADS);
    MapEditing::Quad(x, y, x + cellWidth, y, x + cellWidth, y + cellHeight, x, y + cellHeight);
    glEnd();
}

bool TypeLayer::DrawRectangleOfTiles(const CellBlock& block, double viewX, double viewY, double scale) const
{
    // Texturing is turned off even when the layer is uninitialised and the function returns false.
    glDisable(GL_TEXTURE_2D);
    return initialized && cells != nullptr
        && MapEditing::ForEachCellOfBlock(columns, rows, block, [&](uint32_t column, uint32_t row) {
               DrawRectangleTile(column, row, viewX, viewY, scale);
           });
}

void TypeLayer::DrawTypeLayer(uint16_t flag, double xMinimum, double xMaximum, double yMinimum, double yMaximum) const
{
    if (!initialized || cells == nullptr || !(cellWidth > 0.0) || !(cellHeight > 0.0))
        return;
    // If the view's top-left corner lies off the grid, nothing is drawn. Otherwise the start steps
    // back one cell so that cells partly in view at the edge are also drawn.
    int32_t firstColumn = MapEditing::Quotient(xMinimum, cellWidth);
    int32_t firstRow = MapEditing::Quotient(yMinimum, cellHeight);
    if (firstColumn < 0 || firstRow < 0 || static_cast<uint32_t>(firstColumn) >= columns
        || static_cast<uint32_t>(firstRow) >= rows)
        return;
    if (firstColumn >= 1)
        --firstColumn;
    if (firstRow >= 1)
        --firstRow;
    // The end goes one cell past the view's far edge and is clamped to the last column or row. The
    // sums are done in 64 bits.
    const int64_t lastColumn = std::min<int64_t>(MapEditing::Quotient(xMaximum, cellWidth) + 1ll, columns - 1ll);
    const int64_t lastRow = std::min<int64_t>(MapEditing::Quotient(yMaximum, cellHeight) + 1ll, rows - 1ll);
    glDisable(GL_TEXTURE_2D);
    // Blending is needed for the half-transparent colours chosen in DrawTypeLayerTile.
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    for (int64_t row = firstRow; row <= lastRow; ++row) {
        for (int64_t column = firstColumn; column <= lastColumn; ++column)
            DrawTypeLayerTile(flag, static_cast<uint32_t>(column), static_cast<uint32_t>(row), xMinimum, yMinimum);
    }
    // Texturing is turned back on after the loop, but only on this path, not on the early returns.
    glEnable(GL_TEXTURE_2D);
}

void TypeLayer::DrawTypeLayerTile(uint16_t flag, uint32_t column, uint32_t row, double originX, double originY) const
{
    const uint16_t cell = GetCell(column, row);
    // Red is the default colour for any flag value not matched below.
    glColor4f(1.0f, 0.0f, 0.0f, 0.5f);
    // Flag 0 shows every cell in grey, whatever the cell holds.
    if (flag == 0) {
        glColor4f(0.5f, 0.5f, 0.5f, 0.5f);
    } else if (flag == kWater) {
        // In water mode, cells with the water flag are blue and all others are brown.
        if ((cell & kWater) != 0)
            glColor4f(0.2f, 0.6f, 1.0f, 0.5f);
        else
            glColor4f(0.6f, 0.4f, 0.2f, 0.5f);
    } else if (flag == 2 || flag == 4 || flag == 8 || flag == 16 || flag == 32) {
        if ((cell & flag) != 0)
            glColor4f(1.0f, 0.0f, 0.0f, 0.5f);
        else
            glColor4f(0.0f, 1.0f, 0.0f, 0.5f);
    }
    const double x = column * cellWidth - originX;
    const double y = row * cellHeight - originY;
    glBegin(GL_QUADS);
    // The quad's vertices run from the bottom-left corner to the top-left corner.
    MapEditing::Quad(x, y + cellHeight, x + cellWidth, y + cellHeight, x + cellWidth, y, x, y);
    glEnd();
}
