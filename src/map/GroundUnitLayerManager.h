// The store of the maps' ground unit placement layer records ('LYRG', 60000 + map index).
#pragma once

#include "map/LayerRecordManager.h"
#include "map/GroundUnitLayer.h"

#include <cstdint>

// One 'LYRG' record per map; builds and stores the ground unit layer object (LayerRecordManager). The global store is
// groundUnitLayerManager. Main thread only.
class GroundUnitLayerManager : public LayerRecordManager {
public:
    static constexpr uint32_t kFirstID = 60000;
    static constexpr uint32_t kLastID = 60000 + 100;

    GroundUnitLayerManager();
    ~GroundUnitLayerManager();

    bool ReadGroundUnitLayerResources(MResourceFile* file, ResourceLoadCallback progress);
    [[nodiscard]] bool GroundUnitLayerExists(uint32_t mapIndex) const;
    bool InitializeGroundUnitLayer(GroundUnitLayer* layer, uint32_t mapIndex);
    bool StoreGroundUnitLayer(const GroundUnitLayer* layer, uint32_t mapIndex);
    [[nodiscard]] static uint32_t ComputeGroundUnitLayerResourceID(uint32_t mapIndex) { return kFirstID + mapIndex; }

    static GroundUnitLayerManager* groundUnitLayerManager;
};

extern GroundUnitLayerManager groundUnitLayerManager;
