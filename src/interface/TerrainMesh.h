// The flyover's terrain geometry: the height map's sampled pixels cut into square chunks, each chunk at several
// levels of detail, with skirts that close the cracks where chunks of different levels meet.
#pragma once

#include <cstdint>
#include <vector>

// Built once from the height map, on the processor; BackgroundDisplay copies the arrays into buffer objects.
// Mesh coordinates run from -0.5 to 0.5 across the map in x and z, with the height in y. The software renderer
// pays for every triangle, and a distant chunk covers a few pixels, so chunks far from the eye are drawn with
// fewer, larger cells.
class TerrainMesh {
public:
    // A height map larger than this many cells (plus one pixel) a side is sampled every few pixels.
    static constexpr int32_t kMaxCells = 32;
    // Cells a side of one chunk at full detail.
    static constexpr int32_t kChunkCells = 8;
    // Level k takes every 2^k-th sample of its chunk (and always the chunk's last one).
    static constexpr uint32_t kLevels = 4;
    // The cells are stored in this many orders (rows and columns each walked up or down), so a chunk can be drawn
    // from the side nearest the eye and the depth test spares the hills hidden behind nearer ones.
    static constexpr uint32_t kOrders = 4;
    // Sea-floor pixels sit here, and the skirts hang down to it: below the water plane.
    static constexpr float kSeaFloor = -2.0f;

    enum Edge : uint32_t { kLowColumn = 0, kHighColumn = 1, kLowRow = 2, kHighRow = 3, kEdgeCount = 4 };

    struct Vertex {
        float s;
        float t;
        float x;
        float y;
        float z;
    };

    // A run of indexes in `indices`.
    struct Range {
        uint32_t first = 0;
        uint32_t count = 0;
    };

    struct Chunk {
        uint32_t column = 0;
        uint32_t row = 0;
        // The box the chunk's triangles (skirts included) lie in, in mesh coordinates.
        float low[3] = {};
        float high[3] = {};
        // The cells of each level in each order (bit 0: rows downward, bit 1: columns downward).
        Range cells[kLevels][kOrders];
        // Each level's skirt along each edge.
        Range skirts[kLevels][kEdgeCount];
    };

    // False (and empty) for a null map or one smaller than 2 x 2 pixels. `heightStep` is the drawn height of
    // one height-map byte.
    [[nodiscard]] bool Build(const uint8_t* heights, int32_t width, int32_t height, double heightStep);
    void Clear();

    // Indexes of the full-detail cells in one order: two triangles for each cell that rises above the sea.
    [[nodiscard]] uint32_t FullDetailIndexCount() const;
    [[nodiscard]] const Chunk* ChunkAt(uint32_t column, uint32_t row) const;

    // The level of detail for a chunk whose nearest point lies `distance` from the eye (horizontally), on tiles
    // `tileSize` across.
    [[nodiscard]] static uint32_t LevelForDistance(double distance, double tileSize);

    std::vector<Vertex> vertices;
    std::vector<uint32_t> indices;
    std::vector<Chunk> chunks;
    uint32_t chunksAcross = 0;
    uint32_t chunksDown = 0;

private:
    // The samples of one level between two sample indexes: every step-th and always the last.
    static std::vector<uint32_t> LevelPositions(uint32_t first, uint32_t last, uint32_t step);
    [[nodiscard]] bool SpanIsSea(uint32_t column0, uint32_t column1, uint32_t row0, uint32_t row1) const;
    [[nodiscard]] bool IsSea(uint32_t column, uint32_t row) const;
    void AddChunk(uint32_t chunkColumn, uint32_t chunkRow, uint32_t column0, uint32_t column1, uint32_t row0,
        uint32_t row1);

    uint32_t samplesAcross = 0;
    uint32_t samplesDown = 0;
    // Whether each sample is sea (a zero byte), samplesAcross per row.
    std::vector<uint8_t> sea;
};
