// The store of the maps' background lattice records ('LYRB': bottom 10000, middle 20000, top 30000 + map index).
#pragma once

#include "map/BackgroundLayer.h"
#include "map/LayerRecordManager.h"

#include <cstdint>

// The three lattices of every map share one store of 100 records. The global store is backgroundLayerManager.
// Main thread only.
class BackgroundLayerManager : public LayerRecordManager {
public:
    static constexpr uint32_t kFirstID = 10000;
    static constexpr uint32_t kLastID = 30100;
    static constexpr uint32_t kTextureBase = 30000;

    BackgroundLayerManager();
    ~BackgroundLayerManager();

    bool ReadBackgroundLayerResources(MResourceFile* file, ResourceLoadCallback progress);
    [[nodiscard]] bool BackgroundLayerExists(uint32_t type, uint32_t mapIndex) const;
    bool InitializeBackgroundLayer(BackgroundLayer* layer, uint32_t type, uint32_t mapIndex);
    bool StoreBackgroundLayer(const BackgroundLayer* layer, uint32_t type, uint32_t mapIndex);
    // 20000 + map index for the middle lattice, 30000 + for the top, 10000 + for the bottom and any other type.
    [[nodiscard]] static uint32_t ComputeBackgroundLayerResourceID(uint32_t type, uint32_t mapIndex);

    static BackgroundLayerManager* backgroundLayerManager;
};

extern BackgroundLayerManager backgroundLayerManager;
