// The store of the maps' tile grid layer records ('LYRT', 40000 + map index).
#pragma once

#include "map/LayerRecordManager.h"
#include "map/TileLayer.h"

#include <cstdint>

// One 'LYRT' record per map; builds and stores the tile layer object (LayerRecordManager). The global store is
// tileLayerManager. Main thread only.
class TileLayerManager : public LayerRecordManager {
public:
    static constexpr uint32_t kFirstID = 40000;
    static constexpr uint32_t kLastID = 40000 + 100;

    TileLayerManager();
    ~TileLayerManager();

    bool ReadTileLayerResources(MResourceFile* file, ResourceLoadCallback progress);
    [[nodiscard]] bool TileLayerExists(uint32_t mapIndex) const;
    bool InitializeTileLayer(TileLayer* layer, uint32_t mapIndex);
    bool StoreTileLayer(const TileLayer* layer, uint32_t mapIndex);
    [[nodiscard]] static uint32_t ComputeTileLayerResourceID(uint32_t mapIndex) { return kFirstID + mapIndex; }

    static TileLayerManager* tileLayerManager;
};

extern TileLayerManager tileLayerManager;
