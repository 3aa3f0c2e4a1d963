// The loops over every node and every triangle of a background lattice, and the arrays they fill.
//
// They run over the whole lattice at each building and processing (a thousand by a thousand nodes make two million
// triangles) and have no branch worth a fuzzer's attention: in fuzzing builds this file is optimised and left
// without coverage hooks, the sanitizers still checking every access (see CMakeLists.txt).
#include "map/BackgroundLayer.h"

#include "display/SpriteImage.h"
#include "display/SpriteManager.h"
#include "map/LayerHeldArray.h"

#include <cstring>
#include <utility>

namespace {

// Corner nodes (column, row) of triangle column c of a triangle row, by the parities of row and column; k = c / 2.
struct CornerPlan {
    uint32_t columnA, rowA, columnB, rowB, columnC, rowC; // column offsets from k, row offsets from r
};
constexpr CornerPlan kCorners[2][2] = {
    {{0, 0, 1, 1, 0, 1}, {0, 0, 1, 0, 1, 1}}, // even row: even column, odd column
    {{0, 0, 1, 0, 0, 1}, {1, 0, 1, 1, 0, 1}}, // odd row
};

} // namespace

bool BackgroundLayer::HoldArrays(uint64_t nodeCount, uint64_t triangleCount)
{
    // Triangles are not cleared either: the processing that follows every building writes every triangle whole.
    return HoldLayerArray(nodes, nodeCapacity, nodeCount)
        && HoldLayerArray(triangles, triangleCapacity, triangleCount);
}

void BackgroundLayer::LayNodes()
{
    BackgroundLayerNode* const lattice = nodes.get();
    for (uint32_t row = 0; row < nodesDown; ++row) {
        const bool even = row % 2 == 0;
        for (uint32_t column = 0; column < nodesAcross; ++column) {
            // The arrays may come from an earlier lattice: every node is written whole.
            BackgroundLayerNode& node = lattice[static_cast<size_t>(row) * nodesAcross + column];
            node = BackgroundLayerNode {};
            double x = column * triangleWidth;
            if (even ? column == nodesAcross - 1 : column != 0)
                x = (column - 0.5) * triangleWidth;
            node.baseX = node.x = static_cast<float>(x);
            node.baseY = node.y = static_cast<float>(row * triangleHeight);
        }
    }
}

void BackgroundLayer::BuildTriangles()
{
    for (uint32_t row = 0; row < triangleRows; ++row) {
        for (uint32_t column = 0; column < trianglesAcross; ++column)
            BuildTriangle(column, row);
    }
}

void BackgroundLayer::BuildTriangle(uint32_t column, uint32_t row)
{
    // Through plain pointers, field by field and with the corners put in order before they are copied: this runs
    // for every triangle of the lattice at each processing.
    BackgroundLayerTriangle& triangle = triangles.get()[static_cast<size_t>(row) * trianglesAcross + column];
    const BackgroundLayerNode* const lattice = nodes.get();
    const CornerPlan& plan = kCorners[row % 2][column % 2];
    const uint32_t k = column / 2;
    const BackgroundLayerNode* source[3] = {
        &lattice[static_cast<size_t>(row + plan.rowA) * nodesAcross + k + plan.columnA],
        &lattice[static_cast<size_t>(row + plan.rowB) * nodesAcross + k + plan.columnB],
        &lattice[static_cast<size_t>(row + plan.rowC) * nodesAcross + k + plan.columnC],
    };
    // Corners without a texture (name 0xFFFFFFFF) sort last.
    if (source[0]->textureName > source[1]->textureName)
        std::swap(source[0], source[1]);
    if (source[1]->textureName > source[2]->textureName)
        std::swap(source[1], source[2]);
    if (source[0]->textureName > source[1]->textureName)
        std::swap(source[0], source[1]);
    // Cleared whole, its padding too: the array may hold an earlier lattice's triangle here, and a triangle built
    // from the same nodes is then the same bytes whatever the array held.
    memset(&triangle, 0, sizeof(triangle));
    BackgroundLayerTriangleNode* const corners = triangle.corners;
    for (uint32_t corner = 0; corner < 3; ++corner) {
        BackgroundLayerTriangleNode& target = corners[corner];
        const BackgroundLayerNode& node = *source[corner];
        target.x = node.x;
        target.y = node.y;
        target.imageIndex = node.imageIndex;
        target.textureName = node.textureName;
        target.red = node.red;
        target.green = node.green;
        target.blue = node.blue;
        target.alpha = node.alpha;
    }
    const uint32_t a = corners[0].textureName;
    const uint32_t b = corners[1].textureName;
    const uint32_t c = corners[2].textureName;
    if (a == kNone)
        triangle.kind = 0;
    else if (b == kNone)
        triangle.kind = 1;
    else if (c == kNone)
        triangle.kind = a == b ? 2 : 3;
    else if (a == b)
        triangle.kind = b == c ? 4 : 5;
    else
        triangle.kind = b == c ? 6 : 7;
    for (uint32_t corner = 0; corner < 3; ++corner) {
        BackgroundLayerTriangleNode& own = corners[corner];
        if (own.imageIndex == kNone)
            continue;
        const SpriteImage* image = spriteManager->GetSpriteImage(own.imageIndex);
        if (image == nullptr || !image->initialized)
            continue;
        if (corner == 0 && triangle.kind == 4)
            triangle.opaque = image->opaque && corners[0].alpha == 255 && corners[1].alpha == 255
                && corners[2].alpha == 255;
        // World-anchored: a texture repeats every drawn sheet size across the map, whatever the node spacing.
        for (uint32_t step = 0; step < 3; ++step) {
            const BackgroundLayerTriangleNode& other = corners[(corner + step) % 3];
            own.textureCoordinates[step * 2] = static_cast<float>(other.x * image->inverseDrawnWidth);
            own.textureCoordinates[step * 2 + 1] = static_cast<float>(-other.y * image->inverseDrawnHeight);
        }
    }
}
