// The editing side of the map store: storing a new map with generated layers, its texts, deleting, resource lists,
// ID translation and finding an equal map.
#include "map/MapManager.h"

#include "map/AirBarrierLayerManager.h"
#include "map/AmbientSoundLayerManager.h"
#include "map/BackgroundLayerManager.h"
#include "map/BossLayerManager.h"
#include "map/ExtraLayerManager.h"
#include "map/GroundUnitLayerManager.h"
#include "map/ParticleLayerManager.h"
#include "map/TileLayerManager.h"
#include "map/TypeLayerManager.h"

#include "foundation/Logger.h"
#include "foundation/MResource.h"
#include "foundation/MResourceIDTranslator.h"
#include "foundation/ResourceListManager.h"

#include <cstring>
#include <memory>
#include <utility>

namespace {

// A null text is logged and copied as an empty string, so callers may pass null for any of the
// four texts.
const char* TextOf(const MString* text)
{
    return text != nullptr ? text->Data() : "";
}

// Copies at most 255 characters into a zero-filled text field.
void CopyText(char (&field)[MapPropertiesResource::kTextSize], const MString* text)
{
    // The whole field is zeroed first so that bytes after the text are zero;
    // DoesResourceAlreadyExist compares the full 256-byte fields, so two equal texts must also
    // match in their trailing bytes.
    memset(field, 0, sizeof(field));
    // Copying at most size - 1 characters keeps the last byte zero, so a longer text is cut to 255
    // characters and still terminated.
    strncpy(field, TextOf(text), sizeof(field) - 1);
}


} // namespace

bool MapManager::StoreMapProperties(int64_t* newMapIndex, const MString* name, const MString* description,
                                    const MString* location, const MString* author, uint32_t horizontalNodes,
                                    uint32_t verticalNodes, uint32_t triangleWidth, uint32_t triangleHeight,
                                    const MapLayers& layers)
{
    LOG_FUNCTION();
    LOG_MESSAGE("Storing map properties:");
    LOG_TEXT("  Name:                \"%s\"", TextOf(name));
    LOG_TEXT("  Description:         \"%s\"", TextOf(description));
    LOG_TEXT("  Location:            \"%s\"", TextOf(location));
    LOG_TEXT("  Author:              \"%s\"", TextOf(author));
    LOG_VALUE("  Horizontal nodes:    %d", horizontalNodes);
    LOG_VALUE("  Vertical nodes:      %d", verticalNodes);
    LOG_VALUE("  Triangle width:      %d", triangleWidth);
    LOG_VALUE("  Triangle height:     %d", triangleHeight);
    // The ID is taken as the first free one from 1000, and the map index is its distance from
    // 1000; for example, ID 1003 gives index 3, which also selects the eleven layer IDs below.
    const uint32_t id = GetNextUnusedResourceID(kFirstID);
    if (newMapIndex == nullptr) {
        LOG_MESSAGE("The new layer index pointer was NULL.");
        return LOG_FAILURE(false);
    }
    *newMapIndex = static_cast<int64_t>(id) - kFirstID;
    // Value-initialised so the reserved words and any padding in the stored record are zero.
    MapPropertiesResource record {};
    // The record is written in host order with a first-version header, which matches the order
    // that ReadMapResources leaves stored records in.
    record.header = ResourceVersionHeader::Make(MapPropertiesResource::kType, ResourceVersionHeader::kFirstVersion);
    CopyText(record.name, name);
    CopyText(record.description, description);
    CopyText(record.location, location);
    CopyText(record.author, author);
    record.horizontalNodes = horizontalNodes;
    record.verticalNodes = verticalNodes;
    record.triangleWidth = triangleWidth;
    record.triangleHeight = triangleHeight;
    ComputeLayerIDs(id - kFirstID, record.layerIDs);
    // The unique_ptr owns the new resource until the store accepts it, so each failure return
    // below frees it.
    auto resource = std::make_unique<MResource>();
    // The resource's description is the copied name, the same text that StoreMapTextProperties
    // later sets as description and DoesResourceAlreadyExist compares.
    if (!resource->CreateResource(MapPropertiesResource::kType, id, record.name, MapPropertiesResource::kSize,
                                  reinterpret_cast<const uint8_t*>(&record))) {
        LOG_MESSAGE("Could not create a new map resource.");
        return LOG_FAILURE(false);
    }
    if (resource->GetResourceDataPointer() == nullptr) {
        LOG_MESSAGE("Could not create the resource data for the new map.");
        return LOG_FAILURE(false);
    }
    if (!AddResourceSorted(resource.get())) {
        LOG_MESSAGE("Could not add new map resource to map list.");
        return LOG_FAILURE(false);
    }
    // Ownership passes to the store only after AddResourceSorted succeeds. The layers are then
    // built against the stored resource's data rather than the local record. Their result is
    // ignored, so the map stays stored even when a layer could not be generated.
    MResource* stored = resource.release();
    (void)CreateRequiredLayers(reinterpret_cast<MapPropertiesResource*>(stored->GetResourceDataPointer()),
                               *newMapIndex, layers);
    LOG_VALUE("Number of map resources is now %d.", GetResourceCount());
    LOG_RETURN(true);
}

bool MapManager::StoreMapTextProperties(int64_t mapIndex, const MString* name, const MString* description,
                                        const MString* location, const MString* author)
{
    // FindRecord logs the message and gives null for a missing map, which ends the edit before any
    // text changes.
    MapPropertiesResource* record = FindRecord(mapIndex, "The background map with index %d does not exist.");
    if (record == nullptr)
        return false;
    MResource* resource = GetResourceFromResourceID(ComputeMapLayerResourceID(static_cast<uint32_t>(mapIndex)));
    // The resource description takes the full name, while the record field below keeps at most 255
    // characters of it.
    const MString description39(TextOf(name));
    resource->SetResourceDescription(&description39);
    CopyText(record->name, name);
    CopyText(record->description, description);
    CopyText(record->location, location);
    CopyText(record->author, author);
    return true;
}

bool MapManager::DeleteMapResource(int64_t mapIndex)
{
    // Only indexes 0 to 100 are accepted; for example, 101 would give ID 1101, which is outside
    // the map ID range.
    if (mapIndex < 0 || mapIndex > kHighestMapIndex)
        return false;
    const auto index = static_cast<uint32_t>(mapIndex);
    uint32_t ids[MapPropertiesResource::kLayerCount];
    ComputeLayerIDs(index, ids);
    // The three background lattices share one store, so that store is consulted three times, once
    // with each of the first three layer IDs.
    const LayerRecordManager* stores[MapPropertiesResource::kLayerCount] = {backgroundLayerManager,
        backgroundLayerManager, backgroundLayerManager, tileLayerManager, extraLayerManager, groundUnitLayerManager,
        airBarrierLayerManager, typeLayerManager, particleLayerManager, bossLayerManager, ambientSoundLayerManager};
    for (uint32_t layer = 0; layer < MapPropertiesResource::kLayerCount; ++layer) {
        auto* store = const_cast<LayerRecordManager*>(stores[layer]);
        // Only layer records that exist are deleted, and their results are ignored. The returned
        // value reflects only the deletion of the map record itself.
        if (store != nullptr && store->ResourceExists(ids[layer]))
            (void)store->DeleteResource(ids[layer], true);
    }
    return DeleteResource(ComputeMapLayerResourceID(index), true);
}

void MapManager::AddResourceListInfo(uint32_t level, uint32_t mapResourceID)
{
    ResourceListManager* lists = ResourceListManager::resourceListManager;
    MResource* resource = GetResourceFromResourceID(mapResourceID);
    // An ID below 1000 is rejected here because the subtraction below would otherwise wrap around.
    if (lists == nullptr || resource == nullptr || resource->GetResourceDataPointer() == nullptr
        || resource->GetResourceLength() < MapPropertiesResource::kSize || mapResourceID < kFirstID)
        return;
    auto* record = reinterpret_cast<MapPropertiesResource*>(resource->GetResourceDataPointer());
    // The stored record's layer IDs are recomputed from its ID before use, which overwrites
    // whatever IDs it held.
    ComputeLayerIDs(mapResourceID - kFirstID, record->layerIDs);
    const uint32_t* ids = record->layerIDs;
    if (backgroundLayerManager != nullptr) {
        for (uint32_t lattice = 0; lattice < 3; ++lattice)
            backgroundLayerManager->AddResourceListInfo(level, ids[lattice]);
    }
    // The type layer (index 7) and the boss layer (index 9) are not added to the resource list
    // here.
    for (const auto& [store, layer] : {std::pair<LayerRecordManager*, uint32_t> {tileLayerManager, 3},
             {extraLayerManager, 4}, {groundUnitLayerManager, 5}, {airBarrierLayerManager, 6},
             {particleLayerManager, 8}, {ambientSoundLayerManager, 10}}) {
        if (store != nullptr)
            store->AddResourceListInfo(level, ids[layer]);
    }
    (void)lists->AddResource(level, MResource::MakeType("SPRT"), mapResourceID + 59000, "map", mapResourceID);
}

void MapManager::TranslateResourceIDs(MResource* record) const
{
    const MResourceIDTranslator* translator = MResourceIDTranslator::resourceIDTranslator;
    if (translator == nullptr || record == nullptr || record->GetResourceDataPointer() == nullptr
        || record->GetResourceLength() < MapPropertiesResource::kSize)
        return;
    // All three background lattices translate under the same "LYRB" type.
    constexpr const char* kKeys[MapPropertiesResource::kLayerCount] = {"LYRB", "LYRB", "LYRB", "LYRT", "LYRX", "LYRG",
        "LYRR", "LYRW", "LYRP", "LYRO", "LYRS"};
    auto* map = reinterpret_cast<MapPropertiesResource*>(record->GetResourceDataPointer());
    for (uint32_t layer = 0; layer < MapPropertiesResource::kLayerCount; ++layer) {
        const char* key = kKeys[layer];
        // The four characters are packed with the first one in the highest byte.
        const uint32_t type = (static_cast<uint32_t>(static_cast<uint8_t>(key[0])) << 24)
            | (static_cast<uint32_t>(static_cast<uint8_t>(key[1])) << 16)
            | (static_cast<uint32_t>(static_cast<uint8_t>(key[2])) << 8) | static_cast<uint8_t>(key[3]);
        map->layerIDs[layer] = translator->GetTranslatedResourceID(type, map->layerIDs[layer]);
    }
}

bool MapManager::DoesResourceAlreadyExist(const MResource* candidate, uint32_t* resourceID) const
{
    // An empty store, a null candidate or a candidate shorter than a map record never matches.
    if (candidate == nullptr || candidate->GetResourceDataPointer() == nullptr || GetResourceCount() == 0
        || candidate->GetResourceLength() < MapPropertiesResource::kSize)
        return false;
    // The four texts and the fifteen numbers from offset 1056 (sizes and layer IDs).
    constexpr uint32_t kFrom = offsetof(MapPropertiesResource, name);
    // The compared range runs from the first text up to the reserved words, so the header and the
    // reserved words are ignored. Because the layer IDs fall inside this range, a match also needs
    // equal layer IDs.
    constexpr uint32_t kTo = offsetof(MapPropertiesResource, reserved);
    for (uint32_t index = 0; index < GetResourceCount(); ++index) {
        const MResource* stored = GetResource(index);
        if (stored == nullptr || stored->GetResourceDataPointer() == nullptr
            || stored->GetResourceLength() != candidate->GetResourceLength()
            || strcmp(stored->GetResourceDescription(), candidate->GetResourceDescription()) != 0
            || memcmp(stored->GetResourceDataPointer() + kFrom, candidate->GetResourceDataPointer() + kFrom, kTo - kFrom)
                != 0)
            continue;
        // The ID of the first stored record that matches is reported.
        if (resourceID != nullptr)
            *resourceID = stored->GetResourceID();
        return true;
    }
    return false;
}

bool MapManager::InitializeFromResource(MResource* record, uint32_t* resourceID)
{
    if (record == nullptr)
        return false;
    // The record is renumbered to the first free ID before it is added. If adding fails, the
    // record keeps that ID but resourceID is left unwritten.
    const uint32_t id = GetNextUnusedResourceID(kFirstID);
    record->SetResourceID(id);
    if (!AddResourceSorted(record))
        return false;
    if (resourceID != nullptr)
        *resourceID = id;
    return true;
}
