// The store of the maps' boss slot layer records ('LYRO', 90000 + map index).
#pragma once

#include "map/LayerRecordManager.h"
#include "map/BossLayer.h"

#include <cstdint>

// One 'LYRO' record per map; builds and stores the boss layer object (LayerRecordManager). The global store is
// bossLayerManager. Main thread only.
class BossLayerManager : public LayerRecordManager {
public:
    static constexpr uint32_t kFirstID = 90000;
    static constexpr uint32_t kLastID = 90000 + 100;

    BossLayerManager();
    ~BossLayerManager();

    bool ReadBossLayerResources(MResourceFile* file, ResourceLoadCallback progress);
    [[nodiscard]] bool BossLayerExists(uint32_t mapIndex) const;
    bool InitializeBossLayer(BossLayer* layer, uint32_t mapIndex);
    bool StoreBossLayer(const BossLayer* layer, uint32_t mapIndex);
    [[nodiscard]] static uint32_t ComputeBossLayerResourceID(uint32_t mapIndex) { return kFirstID + mapIndex; }

    static BossLayerManager* bossLayerManager;
};

extern BossLayerManager bossLayerManager;
