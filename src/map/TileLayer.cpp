// The tile grid: building, reading, writing, processing and drawing.
#include "map/TileLayer.h"

#include "map/LayerCounts.h"
#include "map/LayerDrawRange.h"
#include "map/LayerRecordReader.h"
#include "map/LayerRecordWriter.h"
#include "map/MapFamilyConnections.h"

#include "display/SpriteManager.h"
#include "foundation/Logger.h"
#include "foundation/MFile.h"

#include <GL/gl.h>

#include <algorithm>
#include <new>
#include <vector>

// The global tile grid.
TileLayer tileLayer;

TileLayer::~TileLayer()
{
    // The array itself is released by its unique_ptr.
    initialized = false;
}

void TileLayer::Forget()
{
    initialized = false;
    // With zero counts, GetTile refuses every cell while the array and its capacity are kept.
    columns = rows = 0;
}

void TileLayer::Reset()
{
    // Gives the array back; with the capacity at 0, the next HoldTiles has to allocate.
    tiles.reset();
    tileCapacity = 0;
    Forget();
}

bool TileLayer::InitializeLayer(uint32_t columnCount, uint32_t rowCount, uint32_t width, uint32_t height,
                                uint32_t base)
{
    LOG_FUNCTION();
    if (!BuildTiles(columnCount, rowCount, width, height, base))
        return LOG_FAILURE(false);
    // Zeros mean the whole grid, because a last column or row of 0 stands for the last one.
    ProcessTileLayer(0, 0, 0, 0);
    LOG_RETURN(true);
}

bool TileLayer::BuildTiles(uint32_t columnCount, uint32_t rowCount, uint32_t width, uint32_t height, uint32_t base)
{
    LOG_FUNCTION();
    // Every check comes before any member is changed, so a refused call leaves the layer as it
    // was.
    if (SpriteManager::spriteManager == nullptr) {
        LOG_MESSAGE("The SpriteManager singleton pointer could not be obtained.");
        return LOG_FAILURE(false);
    }
    if (!LayerCountsAllowed(columnCount, rowCount, kMinimumTiles, kMaximumTiles, "tiles"))
        return LOG_FAILURE(false);
    // The draw divides by both sizes.
    if (width == 0 || height == 0) {
        LOG_MESSAGE("The tile width and height need to be greater than zero.");
        return LOG_FAILURE(false);
    }
    // The cell count is computed in 64 bits; the largest grid, 1000 x 1000, is 1,000,000 tiles.
    const uint64_t count = static_cast<uint64_t>(columnCount) * rowCount;
    // The layer stays not initialised until the tiles are laid. A failed hold also calls Reset,
    // which gives back the array.
    initialized = false;
    if (!HoldTiles(count)) {
        LOG_VALUE("Could not allocate memory for %d nodes.", count);
        LOG_VALUE("Total space requested is %d bytes.", count * sizeof(TileLayerTile));
        Reset();
        return LOG_FAILURE(false);
    }
    spriteManager = SpriteManager::spriteManager;
    columns = columnCount;
    rows = rowCount;
    imageBase = base;
    tileWidth = width;
    tileHeight = height;
    halfTileWidth = tileWidth / 2.0;
    halfTileHeight = tileHeight / 2.0;
    // Offsets are counted in eighths of a cell; with 64-unit tiles an offset of 3 moves the centre
    // by 24 units.
    offsetStepX = tileWidth / 8.0;
    offsetStepY = tileHeight / 8.0;
    LayTiles();
    MapFamilyConnections::ReseedRandomNumbers();
    initialized = true;
    LOG_RETURN(true);
}

bool TileLayer::InitializeLayerFromResource(const MResource* resource, uint32_t base)
{
    LOG_FUNCTION();
    const bool built = LayerRecordReader::BuildLayer<GridLayerRecordHead, GridLayerRecordEntry, true>(
        resource, offsetof(GridLayerRecordHead, across), &GridLayerRecordHead::entryCount, "tile layer",
        [&] { Forget(); },
        // Processed once, with its tiles read: processing the empty grid first would be thrown away.
        [&](const GridLayerRecordHead& head) {
            // Builds and lays default tiles only; processing waits until every entry has been
            // read.
            return BuildTiles(head.across, head.down, head.cellWidth, head.cellHeight, base);
        },
        [&](const GridLayerRecordEntry& entry, const LayerEntryColour& colour) {
            // Entries naming a cell outside the grid are skipped without a message.
            TileLayerTile* tile = GetTile(entry.column, entry.row);
            if (tile == nullptr)
                return;
            const uint32_t number = entry.image & 0x7FFFu;
            // The low 15 bits hold the image number. The number kNoImage means no image; any other
            // number is added to the base and wrapped to 16 bits. With base 40000, number 12 gives
            // 40012, and 60000 + 9000 wraps to 3464.
            tile->imageID = number == GridLayerRecordHead::kNoImage ? kNone : (base + number) % 65536;
            LayerRecordReader::AssignGridEntry(*tile, entry, colour);
        });
    if (!built)
        return LOG_FAILURE(false);
    ProcessTileLayer(0, 0, 0, 0);
    LOG_RETURN(true);
}

MResource* TileLayer::GetTileLayerResource(uint32_t resourceID, const char* description) const
{
    LOG_FUNCTION();
    if (!initialized) {
        LOG_MESSAGE("The tile layer is not initialized.");
        return LOG_FAILURE(nullptr);
    }
    if (tiles == nullptr) {
        LOG_MESSAGE("The tile array has not yet been initialized.");
        return LOG_FAILURE(nullptr);
    }
    std::vector<LayerRecordWriter::GridEntry> entries;
    // Through a plain pointer: the unoptimised (sanitizer) build pays a call for every smart-pointer access.
    const TileLayerTile* const grid = tiles.get();
    for (uint32_t row = 0; row < rows; ++row) {
        for (uint32_t column = 0; column < columns; ++column) {
            const TileLayerTile& tile = grid[static_cast<size_t>(row) * columns + column];
            // Only tiles whose image lies from the base to the base plus 9999 are written. The
            // test for an ID below the base comes first, so the unsigned subtraction cannot wrap;
            // with base 40000, ID 50000 gives 10000 and is left out.
            if (tile.imageID == kNone || tile.imageID < imageBase || tile.imageID - imageBase > kLargestImageNumber)
                continue;
            LayerRecordWriter::GridEntry entry;
            entry.image = static_cast<uint16_t>(tile.imageID - imageBase);
            entry.column = static_cast<uint16_t>(column);
            entry.row = static_cast<uint16_t>(row);
            // Offsets are narrowed to one byte, which holds the -3 to 3 range.
            entry.offsetX = static_cast<int8_t>(tile.offsetX);
            entry.offsetY = static_cast<int8_t>(tile.offsetY);
            entry.colour = {tile.red, tile.green, tile.blue, tile.alpha};
            entries.push_back(entry);
        }
    }
    // Sizes are rounded to the nearest whole unit.
    const std::vector<uint8_t> data = LayerRecordWriter::WriteGrid(LayerRecordType::kTile, columns, rows,
        static_cast<uint32_t>(tileWidth + 0.5), static_cast<uint32_t>(tileHeight + 0.5), entries, MFile::hostEndianness);
    MResource* resource = LayerRecordWriter::CreateResource(LayerRecordType::kTile, resourceID, description, data);
    LOG_RETURN(resource != nullptr ? resource : LOG_FAILURE(nullptr));
}

const TileLayer::TileLayerTile* TileLayer::GetTile(uint32_t column, uint32_t row) const
{
    if (tiles == nullptr || column >= columns || row >= rows)
        return nullptr;
    // The grid is stored row by row, so cell (c, r) is at index r x columns + c.
    return &tiles[static_cast<size_t>(row) * columns + column];
}

TileLayer::TileLayerTile* TileLayer::GetTile(uint32_t column, uint32_t row)
{
    // The non-const overload reuses the const bounds check.
    return const_cast<TileLayerTile*>(static_cast<const TileLayer*>(this)->GetTile(column, row));
}

void TileLayer::ProcessTileLayer(uint32_t firstColumn, uint32_t lastColumn, uint32_t firstRow, uint32_t lastRow)
{
    LOG_FUNCTION();
    if (!initialized || tiles == nullptr) {
        LOG_MESSAGE("The tile layer is not initialized.");
        (void)LOG_FAILURE(0);
        LOG_RETURN();
    }
    // A last column of 0 is read as the last column, so column 0 cannot be asked for alone; (0, 0,
    // 0, 0) processes the whole grid.
    if (lastColumn == 0 || lastColumn >= columns)
        lastColumn = columns - 1;
    if (lastRow == 0 || lastRow >= rows)
        lastRow = rows - 1;
    // Nothing is processed when the range is empty after clamping.
    if (firstColumn > lastColumn || firstRow > lastRow)
        LOG_RETURN();
    // Through a plain pointer: the unoptimised (sanitizer) build pays a call for every smart-pointer access.
    TileLayerTile* const grid = tiles.get();
    for (uint32_t row = firstRow; row <= lastRow; ++row) {
        for (uint32_t column = firstColumn; column <= lastColumn; ++column) {
            const uint32_t index = row * columns + column;
            TileLayerTile& tile = grid[index];
            if (tile.imageID == kNone) {
                tile.imageIndex = tile.textureName = kNone;
            } else {
                uint32_t imageIndex = 0;
                uint32_t name = 0;
                // An image needs two lookups, one for its index and one for its texture. A failure
                // in either clears imageID as well, so the tile is not drawn, not looked up again
                // and not written back.
                const bool found = spriteManager->GetSpriteImageIndex(tile.imageID, &imageIndex);
                if (!found || !spriteManager->GetSpriteTextureID(imageIndex, &name)) {
                    tile.imageID = tile.imageIndex = tile.textureName = kNone;
                    LOG_MESSAGE(found ? "Image texture ID lookup failure." : "Image index lookup failure.");
                    LOG_VALUE("  Failure at column %d", column);
                    LOG_VALUE("  Failure at row    %d", row);
                    LOG_VALUE("  Failure at index  %d", index);
                } else {
                    tile.imageIndex = imageIndex;
                    tile.textureName = name;
                }
            }
            // The drawn centre is the cell centre moved by the offset in eighths; an offset of -3
            // on a 64-wide tile draws 24 units left of the centre.
            tile.x = static_cast<float>(tile.baseX + tile.offsetX * offsetStepX);
            tile.y = static_cast<float>(tile.baseY + tile.offsetY * offsetStepY);
        }
    }
    LOG_EXIT();
}

void TileLayer::DrawTileLayer(const LayerView& view) const
{
    // The counter is cleared even when nothing is drawn, so it always describes the latest call.
    lastDrawTiles = 0;
    if (!initialized || tiles == nullptr)
        return;
    uint32_t firstColumn = 0;
    uint32_t lastColumn = 0;
    uint32_t firstRow = 0;
    uint32_t lastRow = 0;
    // The view edges, widened by the margins, are given in cell units. If either axis has no cells
    // in range, the draw returns before any GL state is set.
    if (!LayerDrawRange((view.xMinimum - view.marginX) / tileWidth, (view.xMaximum + view.marginX) / tileWidth + 1.0,
                        columns, &firstColumn, &lastColumn)
        || !LayerDrawRange((view.yMinimum - view.marginY) / tileHeight,
                           (view.yMaximum + view.marginY) / tileHeight + 1.0, rows, &firstRow, &lastRow))
        return;
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glEnable(GL_TEXTURE_2D);
    // Tiles of one texture in a row share one glBegin; the drawing order is kept.
    uint32_t boundTexture = kNone;
    for (uint32_t row = firstRow; row <= lastRow; ++row) {
        for (uint32_t column = firstColumn; column <= lastColumn; ++column) {
            const TileLayerTile& tile = tiles[static_cast<size_t>(row) * columns + column];
            if (tile.textureName == kNone)
                continue;
            // The texture can only be bound outside glBegin/glEnd, so a change of texture ends the
            // current batch and starts a new one; cells keep their row-by-row order.
            if (tile.textureName != boundTexture) {
                if (boundTexture != kNone)
                    glEnd();
                glBindTexture(GL_TEXTURE_2D, tile.textureName);
                glBegin(GL_QUADS);
                boundTexture = tile.textureName;
            }
            DrawTileLayerTile(tile, view.xMinimum, view.yMinimum);
            ++lastDrawTiles;
        }
    }
    // Closes the last batch, if one was opened.
    if (boundTexture != kNone)
        glEnd();
}

void TileLayer::DrawTileLayerTile(const TileLayerTile& tile, double originX, double originY) const
{
    const double x = tile.x - originX;
    const double y = tile.y - originY;
    // With GL_MODULATE set by the caller, this colour tints the texture and its alpha scales the
    // blending.
    glColor4ub(tile.red, tile.green, tile.blue, tile.alpha);
    // Texture row 0 goes on the edge with the higher y, and the whole image is stretched over one
    // cell.
    glTexCoord2d(0.0, 0.0);
    glVertex2d(x - halfTileWidth, y + halfTileHeight);
    glTexCoord2d(1.0, 0.0);
    glVertex2d(x + halfTileWidth, y + halfTileHeight);
    glTexCoord2d(1.0, 1.0);
    glVertex2d(x + halfTileWidth, y - halfTileHeight);
    glTexCoord2d(0.0, 1.0);
    glVertex2d(x - halfTileWidth, y - halfTileHeight);
}
