// The store of the maps' ambient sound emitter layer records ('LYRS', 100000 + map index).
#pragma once

#include "map/LayerRecordManager.h"
#include "map/AmbientSoundLayer.h"

#include <cstdint>

// One 'LYRS' record per map; builds and stores the ambient sound layer object (LayerRecordManager). The global store is
// ambientSoundLayerManager. Main thread only.
class AmbientSoundLayerManager : public LayerRecordManager {
public:
    static constexpr uint32_t kFirstID = 100000;
    static constexpr uint32_t kLastID = 100000 + 100;

    AmbientSoundLayerManager();
    ~AmbientSoundLayerManager();

    bool ReadAmbientSoundLayerResources(MResourceFile* file, ResourceLoadCallback progress);
    [[nodiscard]] bool AmbientSoundLayerExists(uint32_t mapIndex) const;
    bool InitializeAmbientSoundLayer(AmbientSoundLayer* layer, uint32_t mapIndex);
    bool StoreAmbientSoundLayer(const AmbientSoundLayer* layer, uint32_t mapIndex);
    [[nodiscard]] static uint32_t ComputeAmbientSoundLayerResourceID(uint32_t mapIndex) { return kFirstID + mapIndex; }

    static AmbientSoundLayerManager* ambientSoundLayerManager;
};

extern AmbientSoundLayerManager ambientSoundLayerManager;
