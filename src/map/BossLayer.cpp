// The boss, rogue and teleporter slots: reading, writing and the placement query.
#include "map/BossLayer.h"

#include "map/LayerRecordReader.h"
#include "map/LayerRecordWriter.h"

#include "display/TextRenderer.h"
#include "foundation/Logger.h"
#include "foundation/MFile.h"

#include <algorithm>
#include <vector>

// The one layer object the rest of the program shares; it starts uninitialised, so every query and
// edit refuses until InitializeLayer or InitializeLayerFromResource succeeds.
BossLayer bossLayer;

namespace {

// Switches every slot of a block off and puts it at (0, 0), and marks the block unused. It works
// on every element of the arrays, not only the queried ones, and fits both the boss blocks and the
// teleporter block.
template <typename Block>
void ClearBlock(Block& block)
{
    block.inUse = 0;
    std::fill(std::begin(block.on), std::end(block.on), 0u);
    std::fill(std::begin(block.x), std::end(block.x), 0.0f);
    std::fill(std::begin(block.y), std::end(block.y), 0.0f);
}

// A block is in use when any on word is exactly 1; a word of 2 counts as off. All elements are
// scanned, so a block whose only on word is slot 6 is in use although no query reaches that slot.
template <typename Block>
void MarkInUse(Block& block)
{
    block.inUse = std::any_of(std::begin(block.on), std::end(block.on), [](uint32_t on) { return on == 1; }) ? 1 : 0;
}

} // namespace

BossLayer::~BossLayer()
{
    initialized = false;
}

// Only the flag is cleared; the record image stays until the next initialisation clears or
// replaces it.
void BossLayer::Reset()
{
    initialized = false;
}

bool BossLayer::InitializeLayer()
{
    LOG_FUNCTION();
    // Cleared first so that a missing text renderer leaves the layer refused rather than half
    // built.
    initialized = false;
    textRenderer = TextRenderer::textRenderer;
    if (textRenderer == nullptr) {
        LOG_MESSAGE("The TextRenderer singleton pointer could not be obtained.");
        return LOG_FAILURE(false);
    }
    for (BossPlacementBlock& block : record.bosses)
        ClearBlock(block);
    ClearBlock(record.teleporters);
    // A layer made before any record was read still writes a proper header.
    if (!record.header.IsValidFor(LayerRecordType::kBoss))
        record.header = ResourceVersionHeader::Make(LayerRecordType::kBoss, ResourceVersionHeader::kFirstVersion);
    // Must be set before ProcessBossLayer, which otherwise logs a failure and recomputes nothing.
    initialized = true;
    ProcessBossLayer();
    LOG_RETURN(true);
}

bool BossLayer::InitializeLayerFromResource(const MResource* resource)
{
    LOG_FUNCTION();
    LayerRecordReader reader;
    if (!reader.Open(resource, offsetof(BossLayerPropertiesResource, bosses)))
        return LOG_FAILURE(false);
    // InitializeLayer runs before the record is read, so a missing text renderer fails the load
    // before any of the resource is used.
    initialized = false;
    if (!InitializeLayer()) {
        LOG_MESSAGE("Could not initialize the new layer.");
        return LOG_FAILURE(false);
    }
    BossLayerPropertiesResource read {};
    if (!reader.Read(0, &read)) {
        LOG_VALUE("The boss layer record of %d bytes is shorter than the 1456 bytes of its layout; it is refused.",
                  reader.Length());
        // InitializeLayer has already set the flag, so a short record must clear it again.
        initialized = false;
        return LOG_FAILURE(false);
    }
    // The stored header replaces the one InitializeLayer put in, and the stored in-use words
    // arrive with the blocks.
    record = read;
    if (reader.IsForeign() && !record.header.IsValidFor(LayerRecordType::kBoss)
        && record.header.versionTag != ResourceVersionHeader::kVersionTag) {
        // The body is converted; a header that does not match either way is kept as it was stored. One whose
        // "VERS" word read in the other order stays converted: the writer puts this header before blocks in host
        // order, and a reversed "VERS" there would make the written record read as the other order.
        (void)recordLayout<ResourceVersionHeader>.SwapBytes(
            {reinterpret_cast<uint8_t*>(&record.header), sizeof(record.header)});
    }
    // Recomputes the in-use words from the on flags just read, so the stored in-use words have no
    // effect.
    ProcessBossLayer();
    LOG_RETURN(true);
}

MResource* BossLayer::GetBossLayerResource(uint32_t resourceID, const char* description) const
{
    LOG_FUNCTION();
    if (!initialized) {
        LOG_MESSAGE("The boss layer is not initialized.");
        return LOG_FAILURE(nullptr);
    }
    // The record is always written in host order; the layer itself is not changed.
    const std::vector<uint8_t> data = LayerRecordWriter::WriteBoss(record, MFile::hostEndianness);
    MResource* resource = LayerRecordWriter::CreateResource(LayerRecordType::kBoss, resourceID, description, data);
    LOG_RETURN(resource != nullptr ? resource : LOG_FAILURE(nullptr));
}

void BossLayer::ProcessBossLayer()
{
    LOG_FUNCTION();
    if (!initialized) {
        LOG_MESSAGE("The boss layer is not initialized.");
        (void)LOG_FAILURE(0);
        LOG_RETURN();
    }
    for (BossPlacementBlock& block : record.bosses)
        MarkInUse(block);
    MarkInUse(record.teleporters);
    LOG_EXIT();
}

// Kinds 1 to 5 use record.bosses[type - 1], so kSnakeBoss (3) reads bosses[2]; only the on word is
// checked, not the block's in-use word. The float place is widened to double.
bool BossLayer::GetBossPlacementLocation(BossType type, uint32_t index, double* x, double* y) const
{
    if (!initialized || type == kNoBoss || type > kTeleporter)
        return false;
    float slotX = 0.0f;
    float slotY = 0.0f;
    if (type == kTeleporter) {
        if (index >= kQueriedTeleporterSlots || record.teleporters.on[index] != 1)
            return false;
        slotX = record.teleporters.x[index];
        slotY = record.teleporters.y[index];
    } else {
        const BossPlacementBlock& block = record.bosses[type - 1];
        if (index >= kQueriedBossSlots || block.on[index] != 1)
            return false;
        slotX = block.x[index];
        slotY = block.y[index];
    }
    if (x != nullptr)
        *x = slotX;
    if (y != nullptr)
        *y = slotY;
    return true;
}
