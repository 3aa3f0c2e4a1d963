// The store of the maps' type grid layer records ('LYRW', 80000 + map index).
#pragma once

#include "map/LayerRecordManager.h"
#include "map/TypeLayer.h"

#include <cstdint>

// One 'LYRW' record per map; builds and stores the type layer object (LayerRecordManager). The global store is
// typeLayerManager. Main thread only.
class TypeLayerManager : public LayerRecordManager {
public:
    static constexpr uint32_t kFirstID = 80000;
    static constexpr uint32_t kLastID = 80000 + 100;

    TypeLayerManager();
    ~TypeLayerManager();

    bool ReadTypeLayerResources(MResourceFile* file, ResourceLoadCallback progress);
    [[nodiscard]] bool TypeLayerExists(uint32_t mapIndex) const;
    bool InitializeTypeLayer(TypeLayer* layer, uint32_t mapIndex);
    bool StoreTypeLayer(const TypeLayer* layer, uint32_t mapIndex);
    [[nodiscard]] static uint32_t ComputeTypeLayerResourceID(uint32_t mapIndex) { return kFirstID + mapIndex; }

    static TypeLayerManager* typeLayerManager;
};

extern TypeLayerManager typeLayerManager;
