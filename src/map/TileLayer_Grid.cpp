// The tile grid's array and the loop that lays every tile of it.
//
// The loop runs over the whole grid at each building (up to a million tiles) and has no branch worth a fuzzer's
// attention: in fuzzing builds this file is optimised and left without coverage hooks, the sanitizers still checking
// every access (see CMakeLists.txt).
#include "map/TileLayer.h"

#include "map/LayerHeldArray.h"

bool TileLayer::HoldTiles(uint64_t count)
{
    return HoldLayerArray(tiles, tileCapacity, count);
}

void TileLayer::LayTiles()
{
    TileLayerTile* const grid = tiles.get();
    for (uint32_t row = 0; row < rows; ++row) {
        for (uint32_t column = 0; column < columns; ++column) {
            // The array may come from an earlier grid: every tile is written whole.
            TileLayerTile& tile = grid[static_cast<size_t>(row) * columns + column];
            tile = TileLayerTile {};
            tile.baseX = tile.x = static_cast<float>((column + 0.5) * tileWidth);
            tile.baseY = tile.y = static_cast<float>((row + 0.5) * tileHeight);
        }
    }
}
