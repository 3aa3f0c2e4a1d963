// The store of the maps' air barrier placement layer records.
#include "map/AirBarrierLayerManager.h"

#include "foundation/MResource.h"

#include <cstdio>

// The single air barrier layer store lives here, and the class's static pointer below refers to
// this object so callers can reach it through either name.
AirBarrierLayerManager airBarrierLayerManager;
AirBarrierLayerManager* AirBarrierLayerManager::airBarrierLayerManager = &::airBarrierLayerManager;

namespace {

// Describes the store to LayerRecordManager: its names for logs and descriptions, the 'LYRR'
// record type, and the ID range kFirstID to kLastID that the per-map IDs must fall in.
constexpr LayerRecordManager::Kind kKind = {"AirBarrierLayerManager", "air barrier layer", "Air barrier layer", MResource::MakeType("LYRR"),
    AirBarrierLayerManager::kFirstID, AirBarrierLayerManager::kLastID};

} // namespace

AirBarrierLayerManager::AirBarrierLayerManager()
    : LayerRecordManager(kKind)
{
}

AirBarrierLayerManager::~AirBarrierLayerManager() = default;

bool AirBarrierLayerManager::ReadAirBarrierLayerResources(MResourceFile* file, ResourceLoadCallback progress)
{
    return ReadLayerResources(file, progress);
}

bool AirBarrierLayerManager::AirBarrierLayerExists(uint32_t mapIndex) const
{
    // A map's record ID is kFirstID plus its index; map 3, for example, uses record 70003.
    return LayerExists(ComputeAirBarrierLayerResourceID(mapIndex));
}

bool AirBarrierLayerManager::InitializeAirBarrierLayer(AirBarrierLayer* layer, uint32_t mapIndex)
{
    // The store finds the map's record and hands it to this builder, which fills the given layer
    // from it through InitializeLayerFromResource.
    return InitializeLayerFromStore(layer, ComputeAirBarrierLayerResourceID(mapIndex),
                                    [](AirBarrierLayer& built, MResource& record) { return built.InitializeLayerFromResource(&record); });
}

bool AirBarrierLayerManager::StoreAirBarrierLayer(const AirBarrierLayer* layer, uint32_t mapIndex)
{
    char description[64];
    // The description names the map, for example "Air barrier layer: Index 3"; snprintf cuts it to
    // fit the 64-byte buffer.
    snprintf(description, sizeof(description), "Air barrier layer: Index %u", mapIndex);
    // The store asks the layer to write itself out as a record under the map's ID, carrying the
    // description built above.
    return StoreLayer(layer, ComputeAirBarrierLayerResourceID(mapIndex), [&](const AirBarrierLayer& stored, uint32_t resourceID) {
        return stored.GetAirBarrierLayerResource(resourceID, description);
    });
}
