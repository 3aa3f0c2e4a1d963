// The store of the maps' particle emitter layer records.
#include "map/ParticleLayerManager.h"

#include "foundation/MResource.h"

#include <cstdio>

// The global particle layer store.
ParticleLayerManager particleLayerManager;
// The static pointer is aimed at the global object, so code reaching the store through the class
// and code naming the global both work on the same records.
ParticleLayerManager* ParticleLayerManager::particleLayerManager = &::particleLayerManager;

namespace {

// The names, the record type 'LYRP' and the ID range 90000 to 90100 that the shared
// LayerRecordManager code is built with.
constexpr LayerRecordManager::Kind kKind = {"ParticleLayerManager", "particle layer", "Particle layer", MResource::MakeType("LYRP"),
    ParticleLayerManager::kFirstID, ParticleLayerManager::kLastID};

} // namespace

ParticleLayerManager::ParticleLayerManager()
    : LayerRecordManager(kKind)
{
}

ParticleLayerManager::~ParticleLayerManager() = default;

bool ParticleLayerManager::ReadParticleLayerResources(MResourceFile* file, ResourceLoadCallback progress)
{
    return ReadLayerResources(file, progress);
}

bool ParticleLayerManager::ParticleLayerExists(uint32_t mapIndex) const
{
    // A map index becomes its record ID by adding 90000; map 3 is record 90003.
    return LayerExists(ComputeParticleLayerResourceID(mapIndex));
}

bool ParticleLayerManager::InitializeParticleLayer(ParticleLayer* layer, uint32_t mapIndex)
{
    // The shared code finds the record and hands it to this lambda, whose result is returned.
    return InitializeLayerFromStore(layer, ComputeParticleLayerResourceID(mapIndex),
                                    [](ParticleLayer& built, MResource& record) { return built.InitializeLayerFromResource(&record); });
}

bool ParticleLayerManager::StoreParticleLayer(const ParticleLayer* layer, uint32_t mapIndex)
{
    char description[64];
    // For map 3 this reads "Particle layer: Index 3"; the lambda captures the buffer by reference
    // and is only used within the StoreLayer call, while the buffer still exists.
    snprintf(description, sizeof(description), "Particle layer: Index %u", mapIndex);
    return StoreLayer(layer, ComputeParticleLayerResourceID(mapIndex), [&](const ParticleLayer& stored, uint32_t resourceID) {
        return stored.GetParticleLayerResource(resourceID, description);
    });
}
