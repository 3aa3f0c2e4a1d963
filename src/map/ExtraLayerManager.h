// The store of the maps' decoration layer records ('LYRX', 50000 + map index).
#pragma once

#include "map/LayerRecordManager.h"
#include "map/ExtraLayer.h"

#include <cstdint>

// One 'LYRX' record per map; builds and stores the extra layer object (LayerRecordManager). The global store is
// extraLayerManager. Main thread only.
class ExtraLayerManager : public LayerRecordManager {
public:
    static constexpr uint32_t kFirstID = 50000;
    static constexpr uint32_t kLastID = 50000 + 100;

    ExtraLayerManager();
    ~ExtraLayerManager();

    bool ReadExtraLayerResources(MResourceFile* file, ResourceLoadCallback progress);
    [[nodiscard]] bool ExtraLayerExists(uint32_t mapIndex) const;
    bool InitializeExtraLayer(ExtraLayer* layer, uint32_t mapIndex);
    bool StoreExtraLayer(const ExtraLayer* layer, uint32_t mapIndex);
    [[nodiscard]] static uint32_t ComputeExtraLayerResourceID(uint32_t mapIndex) { return kFirstID + mapIndex; }

    static ExtraLayerManager* extraLayerManager;
};

extern ExtraLayerManager extraLayerManager;
