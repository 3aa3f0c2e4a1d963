// The store of the maps' tile grid layer records.
#include "map/TileLayerManager.h"

#include "foundation/MResource.h"

#include <cstdio>

// The global store. The class's static pointer on the next line points at this object, so both
// names reach the same store.
TileLayerManager tileLayerManager;
TileLayerManager* TileLayerManager::tileLayerManager = &::tileLayerManager;

namespace {

// This is the kind handed to the base class: three names, the resource type made from the
// four-character code, and the ID range from the header (40000 to 40100).
constexpr LayerRecordManager::Kind kKind = {"TileLayerManager", "tile layer", "Tile layer", MResource::MakeType("LYRT"),
    TileLayerManager::kFirstID, TileLayerManager::kLastID};

} // namespace

TileLayerManager::TileLayerManager()
    : LayerRecordManager(kKind)
{
}

TileLayerManager::~TileLayerManager() = default;

bool TileLayerManager::ReadTileLayerResources(MResourceFile* file, ResourceLoadCallback progress)
{
    // Reading is left wholly to the base class; nothing specific to tile layers happens here.
    return ReadLayerResources(file, progress);
}

bool TileLayerManager::TileLayerExists(uint32_t mapIndex) const
{
    // The map index becomes a resource ID by adding 40000, so map 3 is looked up as record 40003.
    return LayerExists(ComputeTileLayerResourceID(mapIndex));
}

bool TileLayerManager::InitializeTileLayer(TileLayer* layer, uint32_t mapIndex)
{
    // The base finds the record for the map's ID and hands it, with the layer, to the lambda,
    // which builds the layer through TileLayer::InitializeLayerFromResource.
    return InitializeLayerFromStore(layer, ComputeTileLayerResourceID(mapIndex),
                                    [](TileLayer& built, MResource& record) { return built.InitializeLayerFromResource(&record, 40000); });
}

bool TileLayerManager::StoreTileLayer(const TileLayer* layer, uint32_t mapIndex)
{
    char description[64];
    // snprintf cuts the text to 63 characters. The longest result, "Tile layer: Index 4294967295",
    // is 28 characters, so it always fits.
    snprintf(description, sizeof(description), "Tile layer: Index %u", mapIndex);
    // The record's bytes come from the layer's own GetTileLayerResource, given the map's resource
    // ID and the description built above.
    return StoreLayer(layer, ComputeTileLayerResourceID(mapIndex), [&](const TileLayer& stored, uint32_t resourceID) {
        return stored.GetTileLayerResource(resourceID, description);
    });
}
