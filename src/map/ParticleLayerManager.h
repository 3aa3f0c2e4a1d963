// The store of the maps' particle emitter layer records ('LYRP', 90000 + map index).
#pragma once

#include "map/LayerRecordManager.h"
#include "map/ParticleLayer.h"

#include <cstdint>

// One 'LYRP' record per map; builds and stores the particle layer object (LayerRecordManager). The global store is
// particleLayerManager. Main thread only.
class ParticleLayerManager : public LayerRecordManager {
public:
    static constexpr uint32_t kFirstID = 90000;
    static constexpr uint32_t kLastID = 90000 + 100;

    ParticleLayerManager();
    ~ParticleLayerManager();

    bool ReadParticleLayerResources(MResourceFile* file, ResourceLoadCallback progress);
    [[nodiscard]] bool ParticleLayerExists(uint32_t mapIndex) const;
    bool InitializeParticleLayer(ParticleLayer* layer, uint32_t mapIndex);
    bool StoreParticleLayer(const ParticleLayer* layer, uint32_t mapIndex);
    [[nodiscard]] static uint32_t ComputeParticleLayerResourceID(uint32_t mapIndex) { return kFirstID + mapIndex; }

    static ParticleLayerManager* particleLayerManager;
};

extern ParticleLayerManager particleLayerManager;
