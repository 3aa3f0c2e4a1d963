// The background lattice: building, reading, writing and processing.
#include "map/BackgroundLayer.h"

#include "map/LayerCounts.h"
#include "map/LayerRecordReader.h"
#include "map/LayerRecordWriter.h"
#include "map/MapFamilyConnections.h"

#include "display/SpriteImage.h"
#include "display/SpriteManager.h"
#include "foundation/Logger.h"
#include "foundation/MFile.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

BackgroundLayer backgroundLayer0;
BackgroundLayer backgroundLayer1;
BackgroundLayer backgroundLayer2;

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

BackgroundLayer::~BackgroundLayer()
{
    initialized = false;
}

void BackgroundLayer::ReleaseArrays()
{
    nodes.reset();
    triangles.reset();
}

void BackgroundLayer::Reset()
{
    ReleaseArrays();
    initialized = false;
    nodesAcross = nodesDown = trianglesAcross = triangleRows = 0;
}

bool BackgroundLayer::InitializeLayer(uint32_t across, uint32_t down, uint32_t width, uint32_t height, uint32_t base)
{
    LOG_FUNCTION();
    if (!BuildLattice(across, down, width, height, base))
        return LOG_FAILURE(false);
    ProcessBackgroundLayer(0, 0, 0, 0);
    LOG_RETURN(true);
}

bool BackgroundLayer::BuildLattice(uint32_t across, uint32_t down, uint32_t width, uint32_t height, uint32_t base)
{
    LOG_FUNCTION();
    if (SpriteManager::spriteManager == nullptr) {
        LOG_MESSAGE("The SpriteManager singleton pointer could not be obtained.");
        return LOG_FAILURE(false);
    }
    if (!LayerCountsAllowed(across, down, kMinimumNodes, kMaximumNodes, "nodes"))
        return LOG_FAILURE(false);
    if (width < kMinimumTriangleWidth) {
        LOG_VALUE("Minimum triangle width:   %d", kMinimumTriangleWidth);
        LOG_VALUE("Triangle width requested: %d", width);
        LOG_MESSAGE("Triangle width needs to be bigger.");
        return LOG_FAILURE(false);
    }
    // The draw divides by the height: a lattice without height has no rows to find.
    if (height == 0) {
        LOG_MESSAGE("Triangle height needs to be greater than zero.");
        return LOG_FAILURE(false);
    }
    // A lattice of the same counts keeps its arrays, its nodes back to their defaults: loading the same map again
    // need not give back and take again hundreds of kilobytes.
    const bool sameCounts = initialized && nodes != nullptr && triangles != nullptr && across == nodesAcross
        && down == nodesDown;
    if (initialized && !sameCounts)
        ReleaseArrays();
    initialized = false;
    spriteManager = SpriteManager::spriteManager;
    nodesAcross = across;
    nodesDown = down;
    textureBase = base;

    const uint64_t nodeCount = static_cast<uint64_t>(across) * down;
    if (sameCounts)
        std::fill(nodes.get(), nodes.get() + nodeCount, BackgroundLayerNode {});
    else
        nodes.reset(new (std::nothrow) BackgroundLayerNode[nodeCount]);
    if (nodes == nullptr) {
        LOG_VALUE("Could not allocate memory for %d nodes.", nodeCount);
        LOG_VALUE("Total space requested is %d bytes.", nodeCount * sizeof(BackgroundLayerNode));
        Reset();
        return LOG_FAILURE(false);
    }
    trianglesAcross = 2 * across - 2;
    triangleRows = down - 1;
    triangleWidth = width;
    triangleHeight = height;
    offsetStepX = triangleWidth / 8.0;
    offsetStepY = triangleHeight / 8.0;
    const uint64_t triangleCount = static_cast<uint64_t>(trianglesAcross) * triangleRows;
    // Not cleared: the processing that follows every building writes every triangle whole.
    if (!sameCounts)
        triangles.reset(new (std::nothrow) BackgroundLayerTriangle[triangleCount]);
    if (triangles == nullptr) {
        LOG_VALUE("Could not allocate memory for %d triangles.", triangleCount);
        LOG_VALUE("Total space requested is %d bytes.", triangleCount * sizeof(BackgroundLayerTriangle));
        Reset();
        return LOG_FAILURE(false);
    }
    extentRight = (across - 1.5) * triangleWidth;
    extentTop = (down - 1.0) * triangleHeight;
    LayNodes();
    MapFamilyConnections::ReseedRandomNumbers();
    initialized = true;
    LOG_RETURN(true);
}

void BackgroundLayer::LayNodes()
{
    BackgroundLayerNode* const lattice = nodes.get();
    for (uint32_t row = 0; row < nodesDown; ++row) {
        const bool even = row % 2 == 0;
        for (uint32_t column = 0; column < nodesAcross; ++column) {
            // Every node holds its defaults: only the places are laid.
            BackgroundLayerNode& node = lattice[static_cast<size_t>(row) * nodesAcross + column];
            double x = column * triangleWidth;
            if (even ? column == nodesAcross - 1 : column != 0)
                x = (column - 0.5) * triangleWidth;
            node.baseX = node.x = static_cast<float>(x);
            node.baseY = node.y = static_cast<float>(row * triangleHeight);
        }
    }
}

bool BackgroundLayer::InitializeLayerFromResource(const MResource* resource, uint32_t base)
{
    LOG_FUNCTION();
    const bool built = LayerRecordReader::BuildLayer<GridLayerRecordHead, GridLayerRecordEntry, true>(
        resource, offsetof(GridLayerRecordHead, entryCount), &GridLayerRecordHead::entryCount, "background layer",
        [&] { Reset(); },
        // Processed once, with its nodes read: processing the empty lattice first would be thrown away.
        [&](const GridLayerRecordHead& head) {
            return BuildLattice(head.across, head.down, head.cellWidth, head.cellHeight, base);
        },
        [&](const GridLayerRecordEntry& entry, const LayerEntryColour& colour) {
            BackgroundLayerNode* node = GetNode(entry.column, entry.row);
            if (node == nullptr)
                return;
            const uint32_t number = entry.image & 0x7FFFu;
            node->textureID = number == GridLayerRecordHead::kNoImage ? kNone : base + number;
            LayerRecordReader::AssignGridEntry(*node, entry, colour);
        });
    if (!built)
        return LOG_FAILURE(false);
    ProcessBackgroundLayer(0, 0, 0, 0);
    LOG_RETURN(true);
}

MResource* BackgroundLayer::GetBackgroundLayerResource(uint32_t resourceID, const char* description) const
{
    LOG_FUNCTION();
    if (!initialized || nodes == nullptr) {
        LOG_MESSAGE("The background layer is not initialized.");
        return LOG_FAILURE(nullptr);
    }
    std::vector<LayerRecordWriter::GridEntry> entries;
    for (uint32_t row = 0; row < nodesDown; ++row) {
        for (uint32_t column = 0; column < nodesAcross; ++column) {
            const BackgroundLayerNode& node = nodes[static_cast<size_t>(row) * nodesAcross + column];
            const bool textured = node.textureID != kNone && node.textureID >= textureBase
                && node.textureID - textureBase <= kLargestTextureNumber;
            if (!textured && node.offsetX == 0 && node.offsetY == 0)
                continue;
            LayerRecordWriter::GridEntry entry;
            entry.image = textured ? static_cast<uint16_t>(node.textureID - textureBase) : GridLayerRecordHead::kNoImage;
            entry.column = static_cast<uint16_t>(column);
            entry.row = static_cast<uint16_t>(row);
            entry.offsetX = static_cast<int8_t>(node.offsetX);
            entry.offsetY = static_cast<int8_t>(node.offsetY);
            entry.colour = {node.red, node.green, node.blue, node.alpha};
            entries.push_back(entry);
        }
    }
    const std::vector<uint8_t> data = LayerRecordWriter::WriteGrid(LayerRecordType::kBackground, nodesAcross, nodesDown,
        static_cast<uint32_t>(triangleWidth + 0.5), static_cast<uint32_t>(triangleHeight + 0.5), entries,
        MFile::hostEndianness);
    MResource* resource = LayerRecordWriter::CreateResource(LayerRecordType::kBackground, resourceID, description, data);
    LOG_RETURN(resource != nullptr ? resource : LOG_FAILURE(nullptr));
}

const BackgroundLayer::BackgroundLayerNode* BackgroundLayer::GetNode(uint32_t column, uint32_t row) const
{
    if (nodes == nullptr || column >= nodesAcross || row >= nodesDown)
        return nullptr;
    return &nodes[static_cast<size_t>(row) * nodesAcross + column];
}

BackgroundLayer::BackgroundLayerNode* BackgroundLayer::GetNode(uint32_t column, uint32_t row)
{
    return const_cast<BackgroundLayerNode*>(static_cast<const BackgroundLayer*>(this)->GetNode(column, row));
}

const BackgroundLayer::BackgroundLayerTriangle* BackgroundLayer::GetTriangle(uint32_t column, uint32_t row) const
{
    if (triangles == nullptr || column >= trianglesAcross || row >= triangleRows)
        return nullptr;
    return &triangles[static_cast<size_t>(row) * trianglesAcross + column];
}

void BackgroundLayer::ProcessBackgroundLayer(uint32_t firstColumn, uint32_t lastColumn, uint32_t firstRow,
                                             uint32_t lastRow)
{
    LOG_FUNCTION();
    if (!initialized || nodes == nullptr || triangles == nullptr) {
        LOG_MESSAGE("The background layer is not initialized.");
        (void)LOG_FAILURE(0);
        LOG_RETURN();
    }
    if (lastColumn == 0 || lastColumn >= nodesAcross)
        lastColumn = nodesAcross - 1;
    if (lastRow == 0 || lastRow >= nodesDown)
        lastRow = nodesDown - 1;
    uint32_t previousTexture = kNone;
    uint32_t previousIndex = kNone;
    uint32_t previousName = kNone;
    BackgroundLayerNode* const lattice = nodes.get();
    for (uint32_t row = firstRow; row <= lastRow && firstColumn <= lastColumn; ++row) {
        for (uint32_t column = firstColumn; column <= lastColumn; ++column) {
            BackgroundLayerNode& node = lattice[static_cast<size_t>(row) * nodesAcross + column];
            if (node.textureID == kNone) {
                node.imageIndex = node.textureName = kNone;
            } else if (node.textureID == previousTexture) {
                node.imageIndex = previousIndex;
                node.textureName = previousName;
            } else {
                uint32_t index = 0;
                uint32_t name = 0;
                if (spriteManager->GetSpriteImageIndex(node.textureID, &index)
                    && spriteManager->GetSpriteTextureID(index, &name)) {
                    node.imageIndex = index;
                    node.textureName = name;
                    previousTexture = node.textureID;
                    previousIndex = index;
                    previousName = name;
                } else {
                    node.textureID = node.imageIndex = node.textureName = kNone;
                }
            }
            node.x = static_cast<float>(node.baseX + node.offsetX * offsetStepX);
            node.y = static_cast<float>(node.baseY + node.offsetY * offsetStepY);
        }
    }
    for (uint32_t row = 0; row < triangleRows; ++row) {
        for (uint32_t column = 0; column < trianglesAcross; ++column)
            BuildTriangle(column, row);
    }
    LOG_EXIT();
}

void BackgroundLayer::BuildTriangle(uint32_t column, uint32_t row)
{
    // Through plain pointers, field by field and with the corners put in order before they are copied: this runs
    // for every triangle of the lattice at each processing, and the unoptimised (sanitizer) build pays a call for
    // every smart-pointer access, temporary and swap.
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
    BackgroundLayerTriangleNode* const corners = triangle.corners;
    for (uint32_t corner = 0; corner < 3; ++corner) {
        BackgroundLayerTriangleNode& target = corners[corner];
        const BackgroundLayerNode& node = *source[corner];
        target.x = node.x;
        target.y = node.y;
        memset(target.textureCoordinates, 0, sizeof(target.textureCoordinates));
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
    triangle.opaque = false;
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
