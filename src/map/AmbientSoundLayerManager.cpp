// The store of the maps' ambient sound emitter layer records.
#include "map/AmbientSoundLayerManager.h"

#include "foundation/MResource.h"

#include <cstdio>

// The global store; the static member on the next line points at it, so callers can reach the
// store through the class as well as by name.
AmbientSoundLayerManager ambientSoundLayerManager;
AmbientSoundLayerManager* AmbientSoundLayerManager::ambientSoundLayerManager = &::ambientSoundLayerManager;

namespace {

// The kind given to LayerRecordManager: the names used in its messages, the 'LYRS' record type and
// the ID range kFirstID to kLastID that ComputeAmbientSoundLayerResourceID maps map indexes into.
constexpr LayerRecordManager::Kind kKind = {"AmbientSoundLayerManager", "ambient sound layer", "Ambient sound layer", MResource::MakeType("LYRS"),
    AmbientSoundLayerManager::kFirstID, AmbientSoundLayerManager::kLastID};

} // namespace

AmbientSoundLayerManager::AmbientSoundLayerManager()
    : LayerRecordManager(kKind)
{
}

AmbientSoundLayerManager::~AmbientSoundLayerManager() = default;

bool AmbientSoundLayerManager::ReadAmbientSoundLayerResources(MResourceFile* file, ResourceLoadCallback progress)
{
    return ReadLayerResources(file, progress);
}

bool AmbientSoundLayerManager::AmbientSoundLayerExists(uint32_t mapIndex) const
{
    // Map index 3 asks for record 100003.
    return LayerExists(ComputeAmbientSoundLayerResourceID(mapIndex));
}

bool AmbientSoundLayerManager::InitializeAmbientSoundLayer(AmbientSoundLayer* layer, uint32_t mapIndex)
{
    // The store hands the lambda the layer and the map's record, and the layer fills itself from
    // that record; the lambda's result is InitializeLayerFromResource's.
    return InitializeLayerFromStore(layer, ComputeAmbientSoundLayerResourceID(mapIndex),
                                    [](AmbientSoundLayer& built, MResource& record) { return built.InitializeLayerFromResource(&record); });
}

bool AmbientSoundLayerManager::StoreAmbientSoundLayer(const AmbientSoundLayer* layer, uint32_t mapIndex)
{
    char description[64];
    // The longest text, with index 4294967295, is 37 characters, so the 64-byte buffer never
    // truncates it.
    snprintf(description, sizeof(description), "Ambient sound layer: Index %u", mapIndex);
    return StoreLayer(layer, ComputeAmbientSoundLayerResourceID(mapIndex), [&](const AmbientSoundLayer& stored, uint32_t resourceID) {
        // The description is captured by reference, so the lambda is only valid while
        // StoreAmbientSoundLayer is running; the layer writes a new resource under the ID that
        // StoreLayer passes in.
        return stored.GetAmbientSoundLayerResource(resourceID, description);
    });
}
