// The map editor's operations on the tile grid: picking, setting, filling, moving and copying tiles, overlays.
#include "map/TileLayer.h"

#include <GL/gl.h>

#include <algorithm>

// The view position plus the view origin gives the map point, which MapEditing::CellAt turns into
// a cell. For example, position (10, 20) with origin (100, 0) looks up map point (110, 20). It
// returns false while the layer is not initialised or has no tile array.
bool TileLayer::ConvertPositionToTileLocation(double x, double y, double viewX, double viewY, uint32_t* column,
                                              uint32_t* row) const
{
    return initialized && tiles != nullptr
        && MapEditing::CellAt(columns, rows, tileWidth, tileHeight, x + viewX, y + viewY, column, row);
}

// The unnamed fifth argument is not used. The result is the tile's current x and y, not its base
// point, less the view origin.
bool TileLayer::ConvertPositionToTilePosition(double x, double y, double viewX, double viewY, double,
                                              double* tileX, double* tileY) const
{
    uint32_t column = 0;
    uint32_t row = 0;
    if (!ConvertPositionToTileLocation(x, y, viewX, viewY, &column, &row))
        return false;
    // This is reached only after the conversion above found a cell inside the grid.
    const TileLayerTile* tile = GetTile(column, row);
    if (tileX != nullptr)
        *tileX = tile->x - viewX;
    if (tileY != nullptr)
        *tileY = tile->y - viewY;
    return true;
}

// Only the layer's state is checked here. Snapping and clipping are left to
// MapEditing::ConvertRectangleToCells, which gets the grid and tile sizes.
bool TileLayer::ConvertRectangleToTileLocations(double x1, double y1, double x2, double y2, double dx, double dy,
                                                CellBlock* source, CellBlock* destination, double* snappedDX,
                                                double* snappedDY) const
{
    if (!initialized || tiles == nullptr)
        return false;
    return MapEditing::ConvertRectangleToCells(columns, rows, tileWidth, tileHeight, x1, y1, x2, y2, dx, dy, source,
                                               destination, snappedDX, snappedDY);
}

// This writes all seven fields of one tile directly. Unlike the SetNew... methods, it does not
// reprocess the neighbouring tiles afterwards.
bool TileLayer::SetTileProperties(uint32_t column, uint32_t row, uint32_t imageID, int16_t offsetX, int16_t offsetY,
                                  uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha)
{
    TileLayerTile* tile = GetTile(column, row);
    if (!initialized || tile == nullptr)
        return false;
    tile->imageID = imageID;
    tile->offsetX = offsetX;
    tile->offsetY = offsetY;
    tile->red = red;
    tile->green = green;
    tile->blue = blue;
    tile->alpha = alpha;
    return true;
}

uint32_t TileLayer::GetTileResourceID(uint32_t column, uint32_t row) const
{
    const TileLayerTile* tile = GetTile(column, row);
    return initialized && tile != nullptr ? tile->imageID : 0;
}

// When the layer is not initialised or the cell is outside the grid, the four out values are left
// untouched.
void TileLayer::GetTileColor(uint32_t column, uint32_t row, uint8_t* red, uint8_t* green, uint8_t* blue,
                             uint8_t* alpha) const
{
    const TileLayerTile* tile = GetTile(column, row);
    if (initialized && tile != nullptr)
        MapEditing::GetColour(*tile, red, green, blue, alpha);
}

// The count runs over the whole flat array of columns x rows tiles. The product is widened to
// size_t before multiplying, so it is not computed in 32 bits.
bool TileLayer::IsResourceIDUsed(uint32_t imageID, uint32_t* count) const
{
    return initialized && tiles != nullptr
        && MapEditing::CountCells(tiles.get(), static_cast<size_t>(columns) * rows, &TileLayerTile::imageID, imageID,
                                  count);
}

// This reprocesses the 3 x 3 block around the cell, cut at the grid's edges. For example, column 0
// gives columns 0 to 1, and the last column c gives c - 1 to c. The same holds for rows.
void TileLayer::ProcessAround(uint32_t column, uint32_t row)
{
    ProcessTileLayer(column > 0 ? column - 1 : 0, std::min(column + 1, columns - 1), row > 0 ? row - 1 : 0,
                     std::min(row + 1, rows - 1));
}

// Cells outside the grid are ignored, so no processing is triggered for them.
void TileLayer::ProcessBackgroundTile(uint32_t column, uint32_t row)
{
    if (GetTile(column, row) != nullptr)
        ProcessAround(column, row);
}

bool TileLayer::SetNewTileImage(uint32_t imageID, double x, double y, double viewX, double viewY)
{
    uint32_t column = 0;
    uint32_t row = 0;
    if (!ConvertPositionToTileLocation(x, y, viewX, viewY, &column, &row))
        return false;
    TileLayerTile* tile = GetTile(column, row);
    // If the image is already there, it returns true without reprocessing. Otherwise the image is
    // set and the neighbourhood is reprocessed.
    if (tile->imageID == imageID)
        return true;
    tile->imageID = imageID;
    ProcessAround(column, row);
    return true;
}

bool TileLayer::SetNewTileColor(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha, double x, double y,
                                double viewX, double viewY)
{
    uint32_t column = 0;
    uint32_t row = 0;
    if (!ConvertPositionToTileLocation(x, y, viewX, viewY, &column, &row))
        return false;
    // The neighbourhood is reprocessed only when MapEditing::SetColour returns true. Either way,
    // the call reports success once the cell was found.
    if (MapEditing::SetColour(*GetTile(column, row), red, green, blue, alpha))
        ProcessAround(column, row);
    return true;
}

bool TileLayer::SetNewTilePosition(double x, double y, double viewX, double viewY, uint32_t column, uint32_t row)
{
    TileLayerTile* tile = GetTile(column, row);
    if (!initialized || tile == nullptr)
        return false;
    // The offset starts from the distance between the map point and the tile's base point, which
    // is then passed with the layer's offset step to MapEditing::OffsetToward.
    tile->offsetX = MapEditing::OffsetToward(x + viewX - tile->baseX, offsetStepX);
    tile->offsetY = MapEditing::OffsetToward(y + viewY - tile->baseY, offsetStepY);
    ProcessAround(column, row);
    return true;
}

void TileLayer::MoveTilePosition(uint32_t column, uint32_t row, int16_t dx, int16_t dy)
{
    TileLayerTile* tile = GetTile(column, row);
    if (!initialized || tile == nullptr)
        return;
    // int16_t + int16_t is computed as int, so LimitOffset sees the unwrapped sum. For example,
    // 32000 + 1000 reaches it as 33000, not a negative value.
    tile->offsetX = MapEditing::LimitOffset(tile->offsetX + dx);
    tile->offsetY = MapEditing::LimitOffset(tile->offsetY + dy);
    ProcessAround(column, row);
}

void TileLayer::ModifyTilePositions(bool random)
{
    if (!initialized || tiles == nullptr)
        return;
    // The accessor hands each tile by reference to the shared helper. The layer is then processed
    // with (0, 0, 0, 0), as after every whole-grid edit in this file.
    MapEditing::ModifyPositions<TileLayerTile>(columns, rows, random,
                                               [&](uint32_t column, uint32_t row) -> auto& { return *GetTile(column, row); });
    ProcessTileLayer(0, 0, 0, 0);
}

void TileLayer::ModifyTileColors(uint8_t range, bool grey)
{
    if (!initialized || tiles == nullptr)
        return;
    MapEditing::ModifyColours<TileLayerTile>(columns, rows, range, grey,
                                             [&](uint32_t column, uint32_t row) -> auto& { return *GetTile(column, row); });
    ProcessTileLayer(0, 0, 0, 0);
}

// This returns true whenever the layer has tiles, whatever ForEachCellOfBlock reports about the
// block.
bool TileLayer::FillRectangularArea(uint32_t imageID, const CellBlock& block)
{
    if (!initialized || tiles == nullptr)
        return false;
    (void)MapEditing::ForEachCellOfBlock(columns, rows, block,
                                         [&](uint32_t column, uint32_t row) { GetTile(column, row)->imageID = imageID; });
    ProcessTileLayer(0, 0, 0, 0);
    return true;
}

// Identical source and destination blocks are refused. The first callback copies the image and
// look from one cell to another. The second empties a cell, setting its image to kNone and
// clearing its look.
bool TileLayer::MoveOrCopyRectangularArea(bool move, const CellBlock& source, const CellBlock& destination)
{
    if (!initialized || tiles == nullptr || source == destination)
        return false;
    MapEditing::MoveOrCopyCells(columns, rows, move, source, destination,
        [&](uint32_t fromColumn, uint32_t fromRow, uint32_t toColumn, uint32_t toRow) {
            const TileLayerTile& from = *GetTile(fromColumn, fromRow);
            TileLayerTile& to = *GetTile(toColumn, toRow);
            to.imageID = from.imageID;
            MapEditing::CopyLook(from, to);
        },
        [&](uint32_t column, uint32_t row) {
            TileLayerTile& tile = *GetTile(column, row);
            tile.imageID = kNone;
            MapEditing::ClearLook(tile);
        });
    ProcessTileLayer(0, 0, 0, 0);
    return true;
}

// Each cell in view gets a square centred on the tile's current x and y, relative to the view
// minimum. Cells with no image are blue and cells with an image are red. Alpha is 63 for edges and
// 47 for nodes.
void TileLayer::DrawTileOverlay(double xMinimum, double xMaximum, double yMinimum, double yMaximum, bool edges) const
{
    CellBlock view;
    if (!initialized || tiles == nullptr
        || !MapEditing::CellsInView(columns, rows, tileWidth, tileHeight, xMinimum, xMaximum, yMinimum, yMaximum, &view))
        return;
    MapEditing::EditingState();
    const uint8_t alpha = edges ? 63 : 47;
    for (int32_t row = view.firstRow; row <= view.lastRow; ++row) {
        for (int32_t column = view.firstColumn; column <= view.lastColumn; ++column) {
            const TileLayerTile& tile = *GetTile(static_cast<uint32_t>(column), static_cast<uint32_t>(row));
            if (tile.imageID == kNone)
                MapEditing::Colour(0, 0, 255, alpha);
            else
                MapEditing::Colour(255, 0, 0, alpha);
            const double x = tile.x - xMinimum;
            const double y = tile.y - yMinimum;
            MapEditing::CellCorners(x - halfTileWidth, y - halfTileHeight, x + halfTileWidth, y + halfTileHeight, edges);
        }
    }
}

void TileLayer::DrawTileLayerTileEdges(double xMinimum, double xMaximum, double yMinimum, double yMaximum) const
{
    DrawTileOverlay(xMinimum, xMaximum, yMinimum, yMaximum, true);
}

void TileLayer::DrawTileLayerTileNodes(double xMinimum, double xMaximum, double yMinimum, double yMaximum,
                                       double) const
{
    DrawTileOverlay(xMinimum, xMaximum, yMinimum, yMaximum, false);
}

// This does not check initialisation. The frame sits on the tile's current position, and its band
// runs inward from halfTileWidth by 2 / scale. At scale 2, a half width of 16 gives an inner edge
// of 15.
bool TileLayer::DrawHighlightedTile(uint32_t column, uint32_t row, double viewX, double viewY, double scale) const
{
    const TileLayerTile* tile = GetTile(column, row);
    if (tile == nullptr)
        return false;
    glDisable(GL_TEXTURE_2D);
    MapEditing::BandFrame(tile->x - viewX, tile->y - viewY, halfTileWidth, halfTileWidth - 2.0 / scale);
    return true;
}

// The chain stops at the first false. The cell is written to the out pointers before drawing, and
// is not written at all if the position misses the grid.
bool TileLayer::DrawHighlightedTile(double x, double y, double viewX, double viewY, uint32_t* column, uint32_t* row,
                                    double scale) const
{
    uint32_t c = 0;
    uint32_t r = 0;
    return ConvertPositionToTileLocation(x, y, viewX, viewY, &c, &r) && MapEditing::StoreCell(c, r, column, row)
        && DrawHighlightedTile(c, r, viewX, viewY, scale);
}

// Below scale 0.25 nothing is drawn, yet the call returns true. Otherwise four sets of corner
// brackets surround the tile's base point, growing by one offset step each time. With half width
// 16 and step 4, they are 16, 20, 24 and 28.
bool TileLayer::DrawTileGrid(uint32_t column, uint32_t row, double viewX, double viewY, double scale) const
{
    const TileLayerTile* tile = GetTile(column, row);
    if (!initialized || tile == nullptr)
        return false;
    glDisable(GL_TEXTURE_2D);
    if (scale < 0.25)
        return true;
    for (uint32_t reach = 0; reach <= 3; ++reach) {
        MapEditing::CornerBrackets(tile->baseX - viewX, tile->baseY - viewY, halfTileWidth + reach * offsetStepX,
                                   halfTileHeight + reach * offsetStepY, halfTileWidth / 2, halfTileHeight / 2);
    }
    return true;
}

bool TileLayer::DrawTileGrid(double x, double y, double viewX, double viewY, uint32_t* column, uint32_t* row,
                             double scale) const
{
    uint32_t c = 0;
    uint32_t r = 0;
    return ConvertPositionToTileLocation(x, y, viewX, viewY, &c, &r) && MapEditing::StoreCell(c, r, column, row)
        && DrawTileGrid(c, r, viewX, viewY, scale);
}

// This draws one untextured quad over the cell around the tile's current position, relative to the
// view origin. The last argument is not used.
void TileLayer::DrawRectangleTile(uint32_t column, uint32_t row, double viewX, double viewY, double) const
{
    const TileLayerTile* tile = GetTile(column, row);
    if (tile == nullptr)
        return;
    const double x = tile->x - viewX;
    const double y = tile->y - viewY;
    glBegin(GL_QUADS);
    MapEditing::Quad(x - halfTileWidth, y - halfTileHeight, x + halfTileWidth, y - halfTileHeight, x + halfTileWidth,
                     y + halfTileHeight, x - halfTileWidth, y + halfTileHeight);
    glEnd();
}

// Texturing is switched off before the check, even when the layer is not initialised and nothing
// is drawn.
bool TileLayer::DrawRectangleOfTiles(const CellBlock& block, double viewX, double viewY, double scale) const
{
    glDisable(GL_TEXTURE_2D);
    return initialized && tiles != nullptr
        && MapEditing::ForEachCellOfBlock(columns, rows, block, [&](uint32_t column, uint32_t row) {
               DrawRectangleTile(column, row, viewX, viewY, scale);
           });
}
