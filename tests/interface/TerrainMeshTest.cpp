// The flyover's terrain geometry: every level of detail covers its chunk without holes, small islands survive the
// coarse levels, skirts hang from land edges to the sea floor, and every index stays inside the vertices.
#include "interface/TerrainMesh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

constexpr double kStep = 0.29296875;

std::vector<uint8_t> Map(int32_t width, int32_t height, uint8_t fill)
{
    return std::vector<uint8_t>(static_cast<size_t>(width) * static_cast<size_t>(height), fill);
}

// Area in x and z covered by the triangles of a range.
double Area(const TerrainMesh& mesh, const TerrainMesh::Range& range)
{
    double area = 0.0;
    for (uint32_t k = range.first; k + 3 <= range.first + range.count; k += 3) {
        const TerrainMesh::Vertex& a = mesh.vertices[mesh.indices[k]];
        const TerrainMesh::Vertex& b = mesh.vertices[mesh.indices[k + 1]];
        const TerrainMesh::Vertex& c = mesh.vertices[mesh.indices[k + 2]];
        area += 0.5 * std::fabs((b.x - a.x) * (c.z - a.z) - (c.x - a.x) * (b.z - a.z));
    }
    return area;
}

TEST(TerrainMeshTest, EveryLevelAndOrderCoversTheWholeLandWithoutHoles)
{
    struct Case {
        int32_t width;
        int32_t height;
        uint32_t chunksAcross;
    };
    // Every pixel (32 cells, four chunks a side), sampled every fourth pixel, and a map smaller than one chunk.
    for (const Case& test : {Case {33, 33, 4}, Case {128, 128, 4}, Case {5, 5, 1}, Case {20, 9, 3}}) {
        const std::vector<uint8_t> heights = Map(test.width, test.height, 90);
        TerrainMesh mesh;
        ASSERT_TRUE(mesh.Build(heights.data(), test.width, test.height, kStep));
        EXPECT_EQ(mesh.chunksAcross, test.chunksAcross) << test.width;
        for (const uint32_t index : mesh.indices)
            ASSERT_LT(index, mesh.vertices.size());
        for (const TerrainMesh::Chunk& chunk : mesh.chunks) {
            const double chunkArea = (chunk.high[0] - chunk.low[0]) * (chunk.high[2] - chunk.low[2]);
            for (uint32_t level = 0; level < TerrainMesh::kLevels; ++level) {
                for (uint32_t order = 0; order < TerrainMesh::kOrders; ++order)
                    EXPECT_NEAR(Area(mesh, chunk.cells[level][order]), chunkArea, 1e-5)
                        << test.width << " level " << level << " order " << order;
            }
        }
    }
}

TEST(TerrainMeshTest, ACoarseCellKeepsAnIslandSmallerThanItself)
{
    // One land pixel inside the first chunk of an otherwise empty sea: every level still draws a cell over it, and
    // the other chunks draw nothing at all.
    std::vector<uint8_t> heights = Map(33, 33, 0);
    heights[3 * 33 + 3] = 200;
    TerrainMesh mesh;
    ASSERT_TRUE(mesh.Build(heights.data(), 33, 33, kStep));
    const TerrainMesh::Chunk* first = mesh.ChunkAt(0, 0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->cells[0][0].count, 6u * 4u); // the four cells around the pixel
    EXPECT_EQ(first->cells[TerrainMesh::kLevels - 1][0].count, 6u);
    for (const TerrainMesh::Chunk& chunk : mesh.chunks) {
        if (&chunk == first)
            continue;
        for (uint32_t level = 0; level < TerrainMesh::kLevels; ++level) {
            EXPECT_EQ(chunk.cells[level][0].count, 0u);
            for (uint32_t edge = 0; edge < TerrainMesh::kEdgeCount; ++edge)
                EXPECT_EQ(chunk.skirts[level][edge].count, 0u) << "a skirt under the sea";
        }
    }
    EXPECT_GT(first->high[1], 50.0f);
    EXPECT_FLOAT_EQ(first->low[1], TerrainMesh::kSeaFloor);
}

TEST(TerrainMeshTest, SkirtsHangFromTheEdgeToTheSeaFloor)
{
    const std::vector<uint8_t> heights = Map(17, 17, 120);
    TerrainMesh mesh;
    ASSERT_TRUE(mesh.Build(heights.data(), 17, 17, kStep));
    const TerrainMesh::Chunk& chunk = mesh.chunks[0];
    for (uint32_t level = 0; level < TerrainMesh::kLevels; ++level) {
        const uint32_t segments = TerrainMesh::kChunkCells >> level;
        for (uint32_t edge = 0; edge < TerrainMesh::kEdgeCount; ++edge) {
            const TerrainMesh::Range& skirt = chunk.skirts[level][edge];
            ASSERT_EQ(skirt.count, 6 * segments) << "level " << level << " edge " << edge;
            for (uint32_t k = skirt.first; k < skirt.first + skirt.count; ++k) {
                const TerrainMesh::Vertex& v = mesh.vertices[mesh.indices[k]];
                EXPECT_TRUE(v.y == TerrainMesh::kSeaFloor || std::fabs(v.y - 120 * kStep) < 1e-4);
                // The skirt stays on its edge of the chunk.
                const float fixed = edge < 2 ? v.x : v.z;
                const float edgeAt = (edge % 2 == 0) ? (edge < 2 ? chunk.low[0] : chunk.low[2])
                                                     : (edge < 2 ? chunk.high[0] : chunk.high[2]);
                EXPECT_FLOAT_EQ(fixed, edgeAt);
            }
        }
    }
}

TEST(TerrainMeshTest, LevelsGrowWithDistanceAndUnusableMapsBuildNothing)
{
    EXPECT_EQ(TerrainMesh::LevelForDistance(0.0, 3200.0), 0u);
    EXPECT_EQ(TerrainMesh::LevelForDistance(NAN, 3200.0), 0u);
    uint32_t previous = 0;
    for (double distance = 0.0; distance < 10000.0; distance += 100.0) {
        const uint32_t level = TerrainMesh::LevelForDistance(distance, 3200.0);
        EXPECT_GE(level, previous);
        EXPECT_LT(level, TerrainMesh::kLevels);
        previous = level;
    }
    EXPECT_EQ(previous, TerrainMesh::kLevels - 1);

    const std::vector<uint8_t> heights = Map(4, 4, 10);
    TerrainMesh mesh;
    EXPECT_FALSE(mesh.Build(nullptr, 4, 4, kStep));
    EXPECT_FALSE(mesh.Build(heights.data(), 1, 4, kStep));
    EXPECT_TRUE(mesh.chunks.empty());
    EXPECT_EQ(mesh.ChunkAt(0, 0), nullptr);
}

} // namespace
