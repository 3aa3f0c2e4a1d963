// The store of the maps' type grid layer records.
#include "map/TypeLayerManager.h"

#include "foundation/MResource.h"

#include <cstdio>

// The one global store; TypeLayerManager::typeLayerManager below points at this same object.
TypeLayerManager typeLayerManager;
TypeLayerManager* TypeLayerManager::typeLayerManager = &::typeLayerManager;

namespace {

// The record kind handed to LayerRecordManager: 'LYRW' records with IDs from kFirstID to kLastID,
// that is 80000 to 80100.
constexpr LayerRecordManager::Kind kKind = {"TypeLayerManager", "type layer", "Type layer", MResource::MakeType("LYRW"),
    TypeLayerManager::kFirstID, TypeLayerManager::kLastID};

} // namespace

TypeLayerManager::TypeLayerManager()
    : LayerRecordManager(kKind)
{
}

TypeLayerManager::~TypeLayerManager() = default;

bool TypeLayerManager::ReadTypeLayerResources(MResourceFile* file, ResourceLoadCallback progress)
{
    return ReadLayerResources(file, progress);
}

bool TypeLayerManager::TypeLayerExists(uint32_t mapIndex) const
{
    // The record ID is 80000 plus the map index, so map 3 is looked up as record 80003.
    return LayerExists(ComputeTypeLayerResourceID(mapIndex));
}

bool TypeLayerManager::InitializeTypeLayer(TypeLayer* layer, uint32_t mapIndex)
{
    return InitializeLayerFromStore(layer, ComputeTypeLayerResourceID(mapIndex),
                                    [](TypeLayer& built, MResource& record) { return built.InitializeLayerFromResource(&record); });
}

bool TypeLayerManager::StoreTypeLayer(const TypeLayer* layer, uint32_t mapIndex)
{
    char description[64];
    // snprintf truncates at 63 characters; even "Type layer: Index 4294967295" fits well within
    // the buffer.
    snprintf(description, sizeof(description), "Type layer: Index %u", mapIndex);
    // The lambda captures the description by reference, and StoreLayer calls it with the computed
    // record ID to produce the record to write.
    return StoreLayer(layer, ComputeTypeLayerResourceID(mapIndex), [&](const TypeLayer& stored, uint32_t resourceID) {
        return stored.GetTypeLayerResource(resourceID, description);
    });
}
