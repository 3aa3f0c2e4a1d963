// The store of the maps' background lattice records.
#include "map/BackgroundLayerManager.h"

#include "foundation/MResource.h"

#include <cstdio>

// The global store; the class's static pointer on the next line holds its address.
BackgroundLayerManager backgroundLayerManager;
BackgroundLayerManager* BackgroundLayerManager::backgroundLayerManager = &::backgroundLayerManager;

namespace {

// The ID bounds cover all three lattice bases: kLastID 30100 sits 100 above the top lattice's base
// of 30000.
constexpr LayerRecordManager::Kind kKind = {"BackgroundLayerManager", "background layer", "Background layer",
    MResource::MakeType("LYRB"), BackgroundLayerManager::kFirstID, BackgroundLayerManager::kLastID};

} // namespace

BackgroundLayerManager::BackgroundLayerManager()
    : LayerRecordManager(kKind)
{
}

BackgroundLayerManager::~BackgroundLayerManager() = default;

// A type that is neither middle nor top falls to the bottom base. For example, middle with map
// index 7 gives 20007, and an unknown type 99 with index 7 gives 10007, the same ID as the bottom
// lattice.
uint32_t BackgroundLayerManager::ComputeBackgroundLayerResourceID(uint32_t type, uint32_t mapIndex)
{
    if (type == BackgroundLayer::kMiddle)
        return 20000 + mapIndex;
    if (type == BackgroundLayer::kTop)
        return 30000 + mapIndex;
    return 10000 + mapIndex;
}

bool BackgroundLayerManager::ReadBackgroundLayerResources(MResourceFile* file, ResourceLoadCallback progress)
{
    return ReadLayerResources(file, progress);
}

bool BackgroundLayerManager::BackgroundLayerExists(uint32_t type, uint32_t mapIndex) const
{
    return LayerExists(ComputeBackgroundLayerResourceID(type, mapIndex));
}

bool BackgroundLayerManager::InitializeBackgroundLayer(BackgroundLayer* layer, uint32_t type, uint32_t mapIndex)
{
    // The lambda gets the layer being built and the stored record, and builds the layer from that
    // record with kTextureBase.
    return InitializeLayerFromStore(layer, ComputeBackgroundLayerResourceID(type, mapIndex),
        [](BackgroundLayer& built, MResource& record) { return built.InitializeLayerFromResource(&record, kTextureBase); });
}

bool BackgroundLayerManager::StoreBackgroundLayer(const BackgroundLayer* layer, uint32_t type, uint32_t mapIndex)
{
    // 64 bytes hold the longest of these texts with a ten-digit index, and snprintf truncates
    // anything longer.
    char description[64];
    if (type == BackgroundLayer::kBottom)
        snprintf(description, sizeof(description), "Bottom layer: Index %u", mapIndex);
    else if (type == BackgroundLayer::kMiddle)
        snprintf(description, sizeof(description), "Middile layer: Index %u", mapIndex);
    else if (type == BackgroundLayer::kTop)
        snprintf(description, sizeof(description), "Top layer: Index %u", mapIndex);
    else
        snprintf(description, sizeof(description), "Background: Index level %u", mapIndex);
    // The lambda captures description by reference, so the record is made with the text written
    // above.
    return StoreLayer(layer, ComputeBackgroundLayerResourceID(type, mapIndex),
        [&](const BackgroundLayer& stored, uint32_t resourceID) {
            return stored.GetBackgroundLayerResource(resourceID, description);
        });
}
