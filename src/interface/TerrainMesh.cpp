// The flyover's terrain geometry: sampled height-map pixels in chunks, each at several levels of detail.
#include "interface/TerrainMesh.h"

#include <algorithm>

namespace {

// Where each coarser level starts, in tiles from the eye to the chunk's nearest point.
constexpr double kLevelDistances[TerrainMesh::kLevels - 1] = {0.3, 0.6, 1.0};

// The pixel positions along one side of the height map that the mesh takes: every pixel up to kMaxCells + 1,
// else an even step, always ending with the last pixel (so neighbouring tiles still meet).
std::vector<int32_t> MeshSamples(int32_t size)
{
    // step is (size − 1) / kMaxCells rounded up, so a side never exceeds kMaxCells cells. A size
    // of 10 sampled at step 4 gives 0, 4, 8, 9, with a last cell one pixel wide.
    const int32_t step = (size - 1 + TerrainMesh::kMaxCells - 1) / TerrainMesh::kMaxCells;
    std::vector<int32_t> samples;
    for (int32_t position = 0; position < size - 1; position += step)
        samples.push_back(position);
    samples.push_back(size - 1);
    return samples;
}

} // namespace

// Leaves the mesh empty, so a failed Build reports no chunks and ChunkAt returns null everywhere.
void TerrainMesh::Clear()
{
    vertices.clear();
    indices.clear();
    chunks.clear();
    sea.clear();
    chunksAcross = chunksDown = 0;
    samplesAcross = samplesDown = 0;
}

bool TerrainMesh::Build(const uint8_t* heights, int32_t width, int32_t height, double heightStep)
{
    Clear();
    // With fewer than two pixels on a side there is no cell, and the mesh stays cleared.
    if (heights == nullptr || width < 2 || height < 2)
        return false;
    const std::vector<int32_t> columns = MeshSamples(width);
    const std::vector<int32_t> rows = MeshSamples(height);
    samplesAcross = static_cast<uint32_t>(columns.size());
    samplesDown = static_cast<uint32_t>(rows.size());
    vertices.reserve(2 * columns.size() * rows.size());
    sea.reserve(columns.size() * rows.size());
    const double span = width - 1;
    for (const int32_t j : rows) {
        for (const int32_t x : columns) {
            const uint8_t pixel = heights[static_cast<size_t>(j) * static_cast<size_t>(width) + static_cast<size_t>(x)];
            // Pixel 0 is sea: its vertex sits on kSeaFloor and sea marks it. Land below 2 is
            // lifted by 2: with heightStep 0.5, pixel 1 becomes 2.5 and pixel 3 becomes 3.5, while
            // pixel 4 stays at 2.0.
            double value = pixel * heightStep;
            if (pixel == 0)
                value = kSeaFloor;
            else if (value < 2.0)
                value += 2.0;
            sea.push_back(pixel == 0 ? 1 : 0);
            // Both coordinates are divided by the width less one, as the mesh has always been laid out.
            vertices.push_back({static_cast<float>(static_cast<double>(x) / width),
                static_cast<float>(static_cast<double>(j) / height), static_cast<float>(x / span - 0.5),
                static_cast<float>(value), static_cast<float>(j / span - 0.5)});
        }
    }
    // The skirts' lower edges: every vertex again, on the sea floor.
    const size_t top = vertices.size();
    // Each copy lands at its index + samplesAcross·samplesDown, the offset AddChunk calls bottom;
    // the reserve above already made room for both halves.
    for (size_t index = 0; index < top; ++index) {
        Vertex bottom = vertices[index];
        bottom.y = kSeaFloor;
        vertices.push_back(bottom);
    }
    const uint32_t cellsAcross = samplesAcross - 1;
    const uint32_t cellsDown = samplesDown - 1;
    // Chunks are counted by rounding up, and the min below clips the last one: 10 cells at 4 per
    // chunk give 3 chunks, the last covering cells 8 to 10. They are pushed row by row, matching
    // ChunkAt's row·chunksAcross + column.
    chunksAcross = (cellsAcross + kChunkCells - 1) / kChunkCells;
    chunksDown = (cellsDown + kChunkCells - 1) / kChunkCells;
    for (uint32_t chunkRow = 0; chunkRow < chunksDown; ++chunkRow) {
        for (uint32_t chunkColumn = 0; chunkColumn < chunksAcross; ++chunkColumn) {
            const uint32_t column0 = chunkColumn * kChunkCells;
            const uint32_t row0 = chunkRow * kChunkCells;
            AddChunk(chunkColumn, chunkRow, column0, std::min(column0 + kChunkCells, cellsAcross), row0,
                std::min(row0 + kChunkCells, cellsDown));
        }
    }
    return true;
}

// Positions run from first in steps, and last is always appended: 8 to 10 at step 4 gives 8, 10.
// Equal first and last give only last, so no cell.
std::vector<uint32_t> TerrainMesh::LevelPositions(uint32_t first, uint32_t last, uint32_t step)
{
    std::vector<uint32_t> positions;
    for (uint32_t position = first; position < last; position += step)
        positions.push_back(position);
    positions.push_back(last);
    return positions;
}

// Uses the same row-major layout as the upper half of vertices.
bool TerrainMesh::IsSea(uint32_t column, uint32_t row) const { return sea[row * samplesAcross + column] != 0; }

// The bounds are inclusive, so every full-detail sample inside a coarse cell, its borders
// included, is checked.
bool TerrainMesh::SpanIsSea(uint32_t column0, uint32_t column1, uint32_t row0, uint32_t row1) const
{
    for (uint32_t row = row0; row <= row1; ++row) {
        for (uint32_t column = column0; column <= column1; ++column) {
            if (!IsSea(column, row))
                return false;
        }
    }
    return true;
}

void TerrainMesh::AddChunk(uint32_t chunkColumn, uint32_t chunkRow, uint32_t column0, uint32_t column1,
    uint32_t row0, uint32_t row1)
{
    Chunk chunk;
    chunk.column = chunkColumn;
    chunk.row = chunkRow;
    const uint32_t across = samplesAcross;
    const auto vertexIndex = [across](uint32_t column, uint32_t row) { return row * across + column; };
    // highest starts at the sea floor, so an all-sea chunk gets a flat box at kSeaFloor. The box
    // spans column0 to column1 across, sea floor to highest up, and row0 to row1 deep.
    float highest = kSeaFloor;
    for (uint32_t row = row0; row <= row1; ++row) {
        for (uint32_t column = column0; column <= column1; ++column)
            highest = std::max(highest, vertices[vertexIndex(column, row)].y);
    }
    chunk.low[0] = vertices[vertexIndex(column0, row0)].x;
    chunk.high[0] = vertices[vertexIndex(column1, row0)].x;
    chunk.low[1] = kSeaFloor;
    chunk.high[1] = highest;
    chunk.low[2] = vertices[vertexIndex(column0, row0)].z;
    chunk.high[2] = vertices[vertexIndex(column0, row1)].z;
    const auto bottom = static_cast<uint32_t>(samplesAcross * samplesDown);

    for (uint32_t level = 0; level < kLevels; ++level) {
        // Level n keeps every 2ⁿ-th sample of the chunk plus its last, doubling the step per
        // level.
        const uint32_t step = 1u << level;
        const std::vector<uint32_t> columns = LevelPositions(column0, column1, step);
        const std::vector<uint32_t> rows = LevelPositions(row0, row1, step);
        for (uint32_t order = 0; order < kOrders; ++order) {
            // Bit 0 of order reverses the row walk and bit 1 the column walk. Every order covers
            // the same cells; only their sequence in indices differs.
            const bool rowsDown = (order & 1) != 0;
            const bool columnsDown = (order & 2) != 0;
            Range& range = chunk.cells[level][order];
            range.first = static_cast<uint32_t>(indices.size());
            for (size_t rowStep = 0; rowStep + 1 < rows.size(); ++rowStep) {
                const size_t r = rowsDown ? rows.size() - 2 - rowStep : rowStep;
                for (size_t columnStep = 0; columnStep + 1 < columns.size(); ++columnStep) {
                    const size_t c = columnsDown ? columns.size() - 2 - columnStep : columnStep;
                    // A cell lies under the sea only when every sample it spans does.
                    if (SpanIsSea(columns[c], columns[c + 1], rows[r], rows[r + 1]))
                        continue;
                    const uint32_t a = vertexIndex(columns[c], rows[r]);
                    const uint32_t b = vertexIndex(columns[c + 1], rows[r]);
                    const uint32_t d = vertexIndex(columns[c], rows[r + 1]);
                    const uint32_t e = vertexIndex(columns[c + 1], rows[r + 1]);
                    // Two triangles per cell, split along the a–e diagonal and wound a→b→e and
                    // a→e→d in the same sense.
                    for (const uint32_t index : {a, b, e, a, e, d})
                        indices.push_back(index);
                }
            }
            // Each Range is a first index and a count within the shared indices array.
            range.count = static_cast<uint32_t>(indices.size()) - range.first;
        }
        for (uint32_t edge = 0; edge < kEdgeCount; ++edge) {
            const bool alongRows = edge == kLowColumn || edge == kHighColumn;
            const std::vector<uint32_t>& positions = alongRows ? rows : columns;
            // The column edges hold a column fixed and walk the level's row positions; the row
            // edges do the reverse.
            const uint32_t fixed = edge == kLowColumn ? column0 : edge == kHighColumn ? column1 : edge == kLowRow ? row0 : row1;
            Range& range = chunk.skirts[level][edge];
            range.first = static_cast<uint32_t>(indices.size());
            for (size_t k = 0; k + 1 < positions.size(); ++k) {
                const uint32_t a = alongRows ? vertexIndex(fixed, positions[k]) : vertexIndex(positions[k], fixed);
                const uint32_t b =
                    alongRows ? vertexIndex(fixed, positions[k + 1]) : vertexIndex(positions[k + 1], fixed);
                // Under the sea there is no crack to close.
                if (sea[a] != 0 && sea[b] != 0)
                    continue;
                // A vertical strip from each edge segment down to its sea-floor copy (index +
                // bottom), as two triangles; only segments with both ends in the sea are skipped.
                for (const uint32_t index : {a, b, b + bottom, a, b + bottom, a + bottom})
                    indices.push_back(index);
            }
            range.count = static_cast<uint32_t>(indices.size()) - range.first;
        }
    }
    // The ranges refer into indices, so they hold only until the next Clear or Build.
    chunks.push_back(chunk);
}

uint32_t TerrainMesh::FullDetailIndexCount() const
{
    uint32_t count = 0;
    // Order 0 of level 0 stands for every order, as all orders hold the same cells; skirts are not
    // counted.
    for (const Chunk& chunk : chunks)
        count += chunk.cells[0][0].count;
    return count;
}

const TerrainMesh::Chunk* TerrainMesh::ChunkAt(uint32_t column, uint32_t row) const
{
    if (column >= chunksAcross || row >= chunksDown)
        return nullptr;
    // The pointer lives in chunks and is invalidated by the next Build or Clear.
    return &chunks[static_cast<size_t>(row) * chunksAcross + column];
}

uint32_t TerrainMesh::LevelForDistance(double distance, double tileSize)
{
    uint32_t level = 0;
    for (const double limit : kLevelDistances) {
        // The level counts the thresholds passed. With tileSize 1000, a distance of 700 passes 300
        // and 600 but not 1000, giving level 2. A NaN distance stays at level 0.
        if (!(distance >= limit * tileSize))
            break;
        ++level;
    }
    return level;
}
