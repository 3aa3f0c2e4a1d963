// The store of the maps' boss slot layer records.
#include "map/BossLayerManager.h"

#include "foundation/MResource.h"

#include <cstdio>

// The global store, with a static pointer to it for code that reaches it through the class.
BossLayerManager bossLayerManager;
BossLayerManager* BossLayerManager::bossLayerManager = &::bossLayerManager;

namespace {

// Gives the base its names, the 'LYRO' type and the ID range 90000 to 90100.
constexpr LayerRecordManager::Kind kKind = {"BossLayerManager", "boss layer", "Boss layer", MResource::MakeType("LYRO"),
    BossLayerManager::kFirstID, BossLayerManager::kLastID};

} // namespace

BossLayerManager::BossLayerManager()
    : LayerRecordManager(kKind)
{
}

BossLayerManager::~BossLayerManager() = default;

bool BossLayerManager::ReadBossLayerResources(MResourceFile* file, ResourceLoadCallback progress)
{
    return ReadLayerResources(file, progress);
}

// Map index 7 looks for resource ID 90007.
bool BossLayerManager::BossLayerExists(uint32_t mapIndex) const
{
    return LayerExists(ComputeBossLayerResourceID(mapIndex));
}

bool BossLayerManager::InitializeBossLayer(BossLayer* layer, uint32_t mapIndex)
{
    // The base finds the record; the lambda fills the layer from it, and its result is what this
    // returns.
    return InitializeLayerFromStore(layer, ComputeBossLayerResourceID(mapIndex),
                                    [](BossLayer& built, MResource& record) { return built.InitializeLayerFromResource(&record); });
}

bool BossLayerManager::StoreBossLayer(const BossLayer* layer, uint32_t mapIndex)
{
    char description[64];
    // Even the longest index, 4294967295, fits well within the 64 bytes.
    snprintf(description, sizeof(description), "Boss layer: Index %u", mapIndex);
    // The lambda holds description by reference, which stays valid because StoreLayer runs during
    // this call.
    return StoreLayer(layer, ComputeBossLayerResourceID(mapIndex), [&](const BossLayer& stored, uint32_t resourceID) {
        return stored.GetBossLayerResource(resourceID, description);
    });
}
