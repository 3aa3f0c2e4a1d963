// The store of the maps' air barrier placement layer records ('LYRR', 70000 + map index).
#pragma once

#include "map/LayerRecordManager.h"
#include "map/AirBarrierLayer.h"

#include <cstdint>

// One 'LYRR' record per map; builds and stores the air barrier layer object (LayerRecordManager). The global store is
// airBarrierLayerManager. Main thread only.
class AirBarrierLayerManager : public LayerRecordManager {
public:
    static constexpr uint32_t kFirstID = 70000;
    static constexpr uint32_t kLastID = 70000 + 100;

    AirBarrierLayerManager();
    ~AirBarrierLayerManager();

    bool ReadAirBarrierLayerResources(MResourceFile* file, ResourceLoadCallback progress);
    [[nodiscard]] bool AirBarrierLayerExists(uint32_t mapIndex) const;
    bool InitializeAirBarrierLayer(AirBarrierLayer* layer, uint32_t mapIndex);
    bool StoreAirBarrierLayer(const AirBarrierLayer* layer, uint32_t mapIndex);
    [[nodiscard]] static uint32_t ComputeAirBarrierLayerResourceID(uint32_t mapIndex) { return kFirstID + mapIndex; }

    static AirBarrierLayerManager* airBarrierLayerManager;
};

extern AirBarrierLayerManager airBarrierLayerManager;
