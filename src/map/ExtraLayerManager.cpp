// The store of the maps' decoration layer records.
#include "map/ExtraLayerManager.h"

#include "foundation/MResource.h"

#include <cstdio>

// Stores one 'LYRX' record per map, with IDs from 50000 to 50100, leaving the reading, lookup,
// building and storing to LayerRecordManager through the kind below; a map's record ID is 50000
// plus its index.
ExtraLayerManager extraLayerManager;
ExtraLayerManager* ExtraLayerManager::extraLayerManager = &::extraLayerManager;

namespace {

constexpr LayerRecordManager::Kind kKind = {"ExtraLayerManager", "extra layer", "Extra layer", MResource::MakeType("LYRX"),
    ExtraLayerManager::kFirstID, ExtraLayerManager::kLastID};

} // namespace

ExtraLayerManager::ExtraLayerManager()
    : LayerRecordManager(kKind)
{
}

ExtraLayerManager::~ExtraLayerManager() = default;

bool ExtraLayerManager::ReadExtraLayerResources(MResourceFile* file, ResourceLoadCallback progress)
{
    return ReadLayerResources(file, progress);
}

bool ExtraLayerManager::ExtraLayerExists(uint32_t mapIndex) const
{
    return LayerExists(ComputeExtraLayerResourceID(mapIndex));
}

bool ExtraLayerManager::InitializeExtraLayer(ExtraLayer* layer, uint32_t mapIndex)
{
    // Records keep sprite numbers relative to 20000, so number 5 becomes resource 20005.
    return InitializeLayerFromStore(layer, ComputeExtraLayerResourceID(mapIndex),
                                    [](ExtraLayer& built, MResource& record) { return built.InitializeLayerFromResource(&record, 20000); });
}

bool ExtraLayerManager::StoreExtraLayer(const ExtraLayer* layer, uint32_t mapIndex)
{
    char description[64];
    // snprintf cuts the description at 63 characters.
    snprintf(description, sizeof(description), "Extra layer: Index %u", mapIndex);
    return StoreLayer(layer, ComputeExtraLayerResourceID(mapIndex), [&](const ExtraLayer& stored, uint32_t resourceID) {
        return stored.GetExtraLayerResource(resourceID, description);
    });
}
