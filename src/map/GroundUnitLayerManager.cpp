// The store of the maps' ground unit placement layer records.
#include "map/GroundUnitLayerManager.h"

#include "foundation/MResource.h"

#include <cstdio>

// The global store; the class's static pointer below points at it.
GroundUnitLayerManager groundUnitLayerManager;
GroundUnitLayerManager* GroundUnitLayerManager::groundUnitLayerManager = &::groundUnitLayerManager;

namespace {

// The kind gives the names used for logs, the 'LYRG' type and the ID range 60000 to 60100 for the
// base store.
constexpr LayerRecordManager::Kind kKind = {"GroundUnitLayerManager", "ground unit layer", "Ground unit layer", MResource::MakeType("LYRG"),
    GroundUnitLayerManager::kFirstID, GroundUnitLayerManager::kLastID};

} // namespace

GroundUnitLayerManager::GroundUnitLayerManager()
    : LayerRecordManager(kKind)
{
}

GroundUnitLayerManager::~GroundUnitLayerManager() = default;

bool GroundUnitLayerManager::ReadGroundUnitLayerResources(MResourceFile* file, ResourceLoadCallback progress)
{
    return ReadLayerResources(file, progress);
}

bool GroundUnitLayerManager::GroundUnitLayerExists(uint32_t mapIndex) const
{
    // The map index becomes its record ID, for example map 3 becomes 60003. Nothing here checks
    // the index against kLastID.
    return LayerExists(ComputeGroundUnitLayerResourceID(mapIndex));
}

bool GroundUnitLayerManager::InitializeGroundUnitLayer(GroundUnitLayer* layer, uint32_t mapIndex)
{
    // The base class finds the record and hands it to this lambda to build the layer.
    return InitializeLayerFromStore(layer, ComputeGroundUnitLayerResourceID(mapIndex),
                                    [](GroundUnitLayer& built, MResource& record) { return built.InitializeLayerFromResource(&record); });
}

bool GroundUnitLayerManager::StoreGroundUnitLayer(const GroundUnitLayer* layer, uint32_t mapIndex)
{
    char description[64];
    // snprintf cuts the description off at 63 characters plus the terminator.
    snprintf(description, sizeof(description), "Ground unit layer: Index %u", mapIndex);
    return StoreLayer(layer, ComputeGroundUnitLayerResourceID(mapIndex), [&](const GroundUnitLayer& stored, uint32_t resourceID) {
        return stored.GetGroundUnitLayerResource(resourceID, description);
    });
}
