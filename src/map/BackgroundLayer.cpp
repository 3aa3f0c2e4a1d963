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

// The bottom, middle and top lattices.
BackgroundLayer backgroundLayer0;
BackgroundLayer backgroundLayer1;
BackgroundLayer backgroundLayer2;

BackgroundLayer::~BackgroundLayer()
{
    initialized = false;
}

void BackgroundLayer::ReleaseArrays()
{
    // Gives back both arrays and their capacities, so the next build allocates again; Forget alone
    // keeps them.
    nodes.reset();
    triangles.reset();
    nodeCapacity = triangleCapacity = 0;
}

void BackgroundLayer::Forget()
{
    initialized = false;
    // Leaves the arrays and capacities in place for HoldArrays to reuse.
    nodesAcross = nodesDown = trianglesAcross = triangleRows = 0;
}

void BackgroundLayer::Reset()
{
    ReleaseArrays();
    Forget();
}

bool BackgroundLayer::InitializeLayer(uint32_t across, uint32_t down, uint32_t width, uint32_t height, uint32_t base)
{
    LOG_FUNCTION();
    if (!BuildLattice(across, down, width, height, base))
        return LOG_FAILURE(false);
    // Processes the whole lattice: a last column or row of 0 means the last one.
    ProcessBackgroundLayer(0, 0, 0, 0);
    LOG_RETURN(true);
}

bool BackgroundLayer::BuildLattice(uint32_t across, uint32_t down, uint32_t width, uint32_t height, uint32_t base)
{
    LOG_FUNCTION();
    // Every check below runs before initialized is cleared, so refused arguments leave the layer
    // as it was.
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
    // The counts are computed in 64 bits, so 1000 × 1000 nodes and (2 × 1000 − 2) × 999 = 1996002
    // triangles cannot overflow; a 4 × 4 lattice has 16 nodes and 6 × 3 = 18 triangles.
    const uint64_t nodeCount = static_cast<uint64_t>(across) * down;
    const uint64_t triangleCount = static_cast<uint64_t>(2 * across - 2) * (down - 1);
    // Cleared before the arrays change, so a failed allocation never leaves a layer that claims to
    // be initialised.
    initialized = false;
    if (!HoldArrays(nodeCount, triangleCount)) {
        LOG_VALUE("Could not allocate memory for %d nodes.", nodeCount);
        LOG_VALUE("Or for %d triangles.", triangleCount);
        LOG_VALUE("Total space requested is %d bytes.",
            nodeCount * sizeof(BackgroundLayerNode) + triangleCount * sizeof(BackgroundLayerTriangle));
        // After a failed allocation, Reset frees whatever arrays are held and leaves the layer not
        // initialised.
        Reset();
        return LOG_FAILURE(false);
    }
    spriteManager = SpriteManager::spriteManager;
    nodesAcross = across;
    nodesDown = down;
    textureBase = base;
    trianglesAcross = 2 * across - 2;
    triangleRows = down - 1;
    triangleWidth = width;
    triangleHeight = height;
    // An offset step is an eighth of a spacing, so an offset of ±3 moves a node by up to 3/8 of a
    // spacing.
    offsetStepX = triangleWidth / 8.0;
    offsetStepY = triangleHeight / 8.0;
    // With 4 nodes across at width 32, the right extent is (4 − 1.5) × 32 = 80; with 4 nodes down
    // at height 16, the top extent is 48.
    extentRight = (across - 1.5) * triangleWidth;
    extentTop = (down - 1.0) * triangleHeight;
    LayNodes();
    MapFamilyConnections::ReseedRandomNumbers();
    initialized = true;
    LOG_RETURN(true);
}

bool BackgroundLayer::InitializeLayerFromResource(const MResource* resource, uint32_t base)
{
    LOG_FUNCTION();
    // The lambdas, in order, forget the layer, build the lattice from the record head, and fill
    // one node from each entry.
    const bool built = LayerRecordReader::BuildLayer<GridLayerRecordHead, GridLayerRecordEntry, true>(
        resource, offsetof(GridLayerRecordHead, entryCount), &GridLayerRecordHead::entryCount, "background layer",
        [&] { Forget(); },
        // Processed once, with its nodes read: processing the empty lattice first would be thrown away.
        [&](const GridLayerRecordHead& head) {
            return BuildLattice(head.across, head.down, head.cellWidth, head.cellHeight, base);
        },
        [&](const GridLayerRecordEntry& entry, const LayerEntryColour& colour) {
            BackgroundLayerNode* node = GetNode(entry.column, entry.row);
            // Entries that fall outside the lattice are ignored.
            if (node == nullptr)
                return;
            // The top bit of the image field is dropped. kNoImage means untextured; any other
            // number n becomes texture base + n, so base 30000 with 12 gives 30012.
            const uint32_t number = entry.image & 0x7FFFu;
            node->textureID = number == GridLayerRecordHead::kNoImage ? kNone : base + number;
            LayerRecordReader::AssignGridEntry(*node, entry, colour);
        });
    if (!built)
        return LOG_FAILURE(false);
    // All of the read nodes are resolved and the triangles are built in a single pass.
    ProcessBackgroundLayer(0, 0, 0, 0);
    LOG_RETURN(true);
}

MResource* BackgroundLayer::GetBackgroundLayerResource(uint32_t resourceID, const char* description) const
{
    LOG_FUNCTION();
    // A layer that is not initialised has nothing to write.
    if (!initialized || nodes == nullptr) {
        LOG_MESSAGE("The background layer is not initialized.");
        return LOG_FAILURE(nullptr);
    }
    std::vector<LayerRecordWriter::GridEntry> entries;
    // Through a plain pointer: the unoptimised (sanitizer) build pays a call for every smart-pointer access.
    const BackgroundLayerNode* const lattice = nodes.get();
    for (uint32_t row = 0; row < nodesDown; ++row) {
        for (uint32_t column = 0; column < nodesAcross; ++column) {
            const BackgroundLayerNode& node = lattice[static_cast<size_t>(row) * nodesAcross + column];
            // Only IDs from textureBase to textureBase + 9999 count as textured, and any other ID
            // is written as no image; the >= test comes first so the subtraction cannot wrap.
            const bool textured = node.textureID != kNone && node.textureID >= textureBase
                && node.textureID - textureBase <= kLargestTextureNumber;
            // Nodes that are both untextured and undisplaced are left out of the record.
            if (!textured && node.offsetX == 0 && node.offsetY == 0)
                continue;
            LayerRecordWriter::GridEntry entry;
            entry.image = textured ? static_cast<uint16_t>(node.textureID - textureBase) : GridLayerRecordHead::kNoImage;
            entry.column = static_cast<uint16_t>(column);
            entry.row = static_cast<uint16_t>(row);
            // Offsets lie between −3 and 3, so they fit in int8_t.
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
    // Returns null outside the lattice or when there are no arrays; otherwise indexes the array
    // row by row.
    if (nodes == nullptr || column >= nodesAcross || row >= nodesDown)
        return nullptr;
    return &nodes[static_cast<size_t>(row) * nodesAcross + column];
}

BackgroundLayer::BackgroundLayerNode* BackgroundLayer::GetNode(uint32_t column, uint32_t row)
{
    // The non-const overload reuses the bounds check of the const one.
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
    // For example, with 10 nodes across, a last column of 0 or of 12 becomes 9.
    if (lastColumn == 0 || lastColumn >= nodesAcross)
        lastColumn = nodesAcross - 1;
    if (lastRow == 0 || lastRow >= nodesDown)
        lastRow = nodesDown - 1;
    // These remember the last texture that was resolved, so a run of equal IDs skips the sprite
    // lookups; the memory carries from one row to the next.
    uint32_t previousTexture = kNone;
    uint32_t previousIndex = kNone;
    uint32_t previousName = kNone;
    BackgroundLayerNode* const lattice = nodes.get();
    // When firstColumn is past lastColumn no nodes are resolved, but the triangles are still
    // rebuilt.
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
                    // A texture that cannot be resolved is cleared from the node itself, so the
                    // node stays untextured from then on.
                    node.textureID = node.imageIndex = node.textureName = kNone;
                }
            }
            // The drawn position is base + offset × step: an offset of 2 at width 32 (step 4)
            // moves the node by 8.
            node.x = static_cast<float>(node.baseX + node.offsetX * offsetStepX);
            node.y = static_cast<float>(node.baseY + node.offsetY * offsetStepY);
        }
    }
    // Every triangle is rebuilt, not only the ones inside the rectangle.
    BuildTriangles();
    LOG_EXIT();
}
