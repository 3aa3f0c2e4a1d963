// The map records: reading and checking them, building a map's layers, the map's size and texts.
#include "map/MapManager.h"

#include "map/AirBarrierLayerManager.h"
#include "map/AmbientSoundLayerManager.h"
#include "map/BackgroundLayerManager.h"
#include "map/BossLayerManager.h"
#include "map/ExtraLayerManager.h"
#include "map/GroundUnitLayerManager.h"
#include "map/LayerRecordReader.h"
#include "map/ParticleLayerManager.h"
#include "map/TileLayerManager.h"
#include "map/TypeLayerManager.h"

#include "foundation/Logger.h"
#include "foundation/MFile.h"
#include "foundation/MResource.h"

#include <cstdio>
#include <cstring>
#include <string>

// The global instance; MapManager::mapManager points at it, so code that names the class member
// and code that names this object reach the same manager.
MapManager mapManager;
MapManager* MapManager::mapManager = &::mapManager;

// Brace initialisation fills MapLayers' members in declaration order, so this list must follow the
// struct's order: bottom, middle and top background layers, then tile, extra, ground unit, air
// barrier, type, particle, boss and ambient sound.
MapLayers MapLayers::Globals()
{
    return {&backgroundLayer0, &backgroundLayer1, &backgroundLayer2, &tileLayer, &extraLayer, &groundUnitLayer,
        &airBarrierLayer, &typeLayer, &particleLayer, &bossLayer, &ambientSoundLayer};
}

namespace {

// One layer's part of CreateRequiredLayers: its name in the six log lines and the four things done with it.
struct LayerStep {
    const char* label;        // "bottom layer"
    const char* capitalLabel; // "Bottom layer"
    // Whether a stored layer record exists for the map index; when it does, build loads the layer
    // from it, otherwise generate makes a fresh layer and store saves it.
    bool (*exists)(uint32_t mapIndex);
    bool (*build)(const MapLayers& layers, uint32_t mapIndex);
    // Makes a new layer from the map's node counts h and v and its triangle sizes w and t; some
    // layers ignore all four.
    bool (*generate)(const MapLayers& layers, uint32_t h, uint32_t v, uint32_t w, uint32_t t);
    bool (*store)(const MapLayers& layers, uint32_t mapIndex);
    // Empties the layer after a failed build or generate, so it does not keep another map's
    // contents.
    void (*reset)(const MapLayers& layers);
};

// Any line longer than the 160-byte buffer is cut short by snprintf; the labels used here are far
// shorter.
void LogLabel(const char* format, const char* label)
{
    char line[160];
    snprintf(line, sizeof(line), format, label);
    LOG_MESSAGE(line);
}

// Short names for the background depths, used by the captureless lambdas below, which can only be
// turned into plain function pointers because they capture nothing.
constexpr uint32_t kBottom = BackgroundLayer::kBottom;
constexpr uint32_t kMiddle = BackgroundLayer::kMiddle;
constexpr uint32_t kTop = BackgroundLayer::kTop;

// One step per layer, run in this order by CreateRequiredLayers; the array holds kLayerCount
// entries, the same count as the record's layerIDs and the bases in ComputeLayerIDs.
const LayerStep kSteps[MapPropertiesResource::kLayerCount] = {
    {"bottom layer", "Bottom layer",
        [](uint32_t i) { return backgroundLayerManager.BackgroundLayerExists(kBottom, i); },
        [](const MapLayers& l, uint32_t i) { return backgroundLayerManager.InitializeBackgroundLayer(l.bottom, kBottom, i); },
        [](const MapLayers& l, uint32_t h, uint32_t v, uint32_t w, uint32_t t) {
            // The bottom layer takes the map's sizes as they stand.
            return l.bottom->InitializeLayer(h, v, w, t, BackgroundLayerManager::kTextureBase);
        },
        [](const MapLayers& l, uint32_t i) { return backgroundLayerManager.StoreBackgroundLayer(l.bottom, kBottom, i); },
        [](const MapLayers& l) { l.bottom->Reset(); }},
    {"middle layer", "Middle layer",
        [](uint32_t i) { return backgroundLayerManager.BackgroundLayerExists(kMiddle, i); },
        [](const MapLayers& l, uint32_t i) { return backgroundLayerManager.InitializeBackgroundLayer(l.middle, kMiddle, i); },
        [](const MapLayers& l, uint32_t h, uint32_t v, uint32_t w, uint32_t t) {
            // Twice the nodes at half the cell size: with h 10, v 8, w 256 and t 128, the middle
            // layer gets 18 x 15 nodes of 128 x 64.
            return l.middle->InitializeLayer(2 * h - 2, 2 * v - 1, w / 2, t / 2, BackgroundLayerManager::kTextureBase);
        },
        [](const MapLayers& l, uint32_t i) { return backgroundLayerManager.StoreBackgroundLayer(l.middle, kMiddle, i); },
        [](const MapLayers& l) { l.middle->Reset(); }},
    {"top layer", "Top layer",
        [](uint32_t i) { return backgroundLayerManager.BackgroundLayerExists(kTop, i); },
        [](const MapLayers& l, uint32_t i) { return backgroundLayerManager.InitializeBackgroundLayer(l.top, kTop, i); },
        [](const MapLayers& l, uint32_t h, uint32_t v, uint32_t w, uint32_t t) {
            // Four times the nodes at a quarter of the cell size: the same map gives 35 x 29 nodes
            // of 64 x 32.
            return l.top->InitializeLayer(4 * h - 5, 4 * v - 3, w / 4, t / 4, BackgroundLayerManager::kTextureBase);
        },
        [](const MapLayers& l, uint32_t i) { return backgroundLayerManager.StoreBackgroundLayer(l.top, kTop, i); },
        [](const MapLayers& l) { l.top->Reset(); }},
    {"tile layer", "Tile layer", [](uint32_t i) { return tileLayerManager.TileLayerExists(i); },
        [](const MapLayers& l, uint32_t i) { return tileLayerManager.InitializeTileLayer(l.tile, i); },
        [](const MapLayers& l, uint32_t h, uint32_t v, uint32_t, uint32_t) {
            // The tile grid ignores w and t and always uses 64 x 64 cells; with h 10 and v 8 it
            // has 34 x 28 cells.
            return l.tile->InitializeLayer(4 * h - 6, 4 * v - 4, 64, 64, 40000);
        },
        [](const MapLayers& l, uint32_t i) { return tileLayerManager.StoreTileLayer(l.tile, i); },
        [](const MapLayers& l) { l.tile->Reset(); }},
    {"extra layer", "Extra layer", [](uint32_t i) { return extraLayerManager.ExtraLayerExists(i); },
        [](const MapLayers& l, uint32_t i) { return extraLayerManager.InitializeExtraLayer(l.extra, i); },
        [](const MapLayers& l, uint32_t, uint32_t, uint32_t, uint32_t) { return l.extra->InitializeLayer(20000); },
        [](const MapLayers& l, uint32_t i) { return extraLayerManager.StoreExtraLayer(l.extra, i); },
        [](const MapLayers& l) { l.extra->Reset(); }},
    {"ground unit layer", "Ground unit layer", [](uint32_t i) { return groundUnitLayerManager.GroundUnitLayerExists(i); },
        [](const MapLayers& l, uint32_t i) { return groundUnitLayerManager.InitializeGroundUnitLayer(l.groundUnits, i); },
        [](const MapLayers& l, uint32_t, uint32_t, uint32_t, uint32_t) { return l.groundUnits->InitializeLayer(); },
        [](const MapLayers& l, uint32_t i) { return groundUnitLayerManager.StoreGroundUnitLayer(l.groundUnits, i); },
        [](const MapLayers& l) { l.groundUnits->Reset(); }},
    {"air barrier layer", "Air barrier layer", [](uint32_t i) { return airBarrierLayerManager.AirBarrierLayerExists(i); },
        [](const MapLayers& l, uint32_t i) { return airBarrierLayerManager.InitializeAirBarrierLayer(l.airBarriers, i); },
        [](const MapLayers& l, uint32_t, uint32_t, uint32_t, uint32_t) { return l.airBarriers->InitializeLayer(); },
        [](const MapLayers& l, uint32_t i) { return airBarrierLayerManager.StoreAirBarrierLayer(l.airBarriers, i); },
        [](const MapLayers& l) { l.airBarriers->Reset(); }},
    {"type layer", "Type layer", [](uint32_t i) { return typeLayerManager.TypeLayerExists(i); },
        [](const MapLayers& l, uint32_t i) { return typeLayerManager.InitializeTypeLayer(l.types, i); },
        [](const MapLayers& l, uint32_t h, uint32_t v, uint32_t, uint32_t) {
            // The same grid size and cell size as the tile layer, so each type cell covers one
            // tile cell.
            return l.types->InitializeLayer(4 * h - 6, 4 * v - 4, 64, 64);
        },
        [](const MapLayers& l, uint32_t i) { return typeLayerManager.StoreTypeLayer(l.types, i); },
        [](const MapLayers& l) { l.types->Reset(); }},
    {"particle layer", "Particle layer", [](uint32_t i) { return particleLayerManager.ParticleLayerExists(i); },
        [](const MapLayers& l, uint32_t i) { return particleLayerManager.InitializeParticleLayer(l.particles, i); },
        [](const MapLayers& l, uint32_t, uint32_t, uint32_t, uint32_t) { return l.particles->InitializeLayer(); },
        [](const MapLayers& l, uint32_t i) { return particleLayerManager.StoreParticleLayer(l.particles, i); },
        [](const MapLayers& l) { l.particles->Reset(); }},
    {"boss layer", "Boss layer", [](uint32_t i) { return bossLayerManager.BossLayerExists(i); },
        [](const MapLayers& l, uint32_t i) { return bossLayerManager.InitializeBossLayer(l.bosses, i); },
        [](const MapLayers& l, uint32_t, uint32_t, uint32_t, uint32_t) { return l.bosses->InitializeLayer(); },
        [](const MapLayers& l, uint32_t i) { return bossLayerManager.StoreBossLayer(l.bosses, i); },
        [](const MapLayers& l) { l.bosses->Reset(); }},
    {"ambient sound layer", "Ambient sound layer",
        [](uint32_t i) { return ambientSoundLayerManager.AmbientSoundLayerExists(i); },
        [](const MapLayers& l, uint32_t i) { return ambientSoundLayerManager.InitializeAmbientSoundLayer(l.ambientSounds, i); },
        [](const MapLayers& l, uint32_t, uint32_t, uint32_t, uint32_t) { return l.ambientSounds->InitializeLayer(); },
        [](const MapLayers& l, uint32_t i) { return ambientSoundLayerManager.StoreAmbientSoundLayer(l.ambientSounds, i); },
        [](const MapLayers& l) { l.ambientSounds->Reset(); }},
};

// Byte offsets of the four text fields within the record, read by MapText: index 0 is the name, 1
// the description, 2 the location and 3 the author.
constexpr uint32_t kTextOffsets[4] = {offsetof(MapPropertiesResource, name), offsetof(MapPropertiesResource, description),
    offsetof(MapPropertiesResource, location), offsetof(MapPropertiesResource, author)};

} // namespace

MapManager::~MapManager()
{
    initialized = false;
}

// Each layer's resource ID is its base plus the map index: map 3 gets 10003 for the bottom layer
// and 100003 for the ambient sound layer.
void MapManager::ComputeLayerIDs(uint32_t mapIndex, uint32_t (&ids)[MapPropertiesResource::kLayerCount])
{
    const uint32_t bases[MapPropertiesResource::kLayerCount] = {10000, 20000, 30000, 40000, 50000, 60000, 70000, 80000,
        90000, 90000, 100000};
    for (uint32_t layer = 0; layer < MapPropertiesResource::kLayerCount; ++layer)
        ids[layer] = bases[layer] + mapIndex;
}

// Only the first call succeeds. The resource store is set up only if it is not already, and after
// that the layer managers' pointers are copied in. ReadMapResources refuses to run until this has
// succeeded.
bool MapManager::Initialize()
{
    LOG_FUNCTION();
    if (initialized) {
        LOG_MESSAGE("MapManager object is already initialized.");
        return LOG_FAILURE(false);
    }
    if (!IsInitialized() && !ResourceManager::Initialize(MapPropertiesResource::kType, kFirstID, kCapacity)) {
        LOG_VALUE("Could not initialize resource manager with %d maps.", kCapacity);
        return LOG_FAILURE(false);
    }
    backgroundLayerManager = BackgroundLayerManager::backgroundLayerManager;
    tileLayerManager = TileLayerManager::tileLayerManager;
    extraLayerManager = ExtraLayerManager::extraLayerManager;
    groundUnitLayerManager = GroundUnitLayerManager::groundUnitLayerManager;
    airBarrierLayerManager = AirBarrierLayerManager::airBarrierLayerManager;
    typeLayerManager = TypeLayerManager::typeLayerManager;
    particleLayerManager = ParticleLayerManager::particleLayerManager;
    bossLayerManager = BossLayerManager::bossLayerManager;
    ambientSoundLayerManager = AmbientSoundLayerManager::ambientSoundLayerManager;
    initialized = true;
    LOG_RETURN(true);
}

bool MapManager::ReadMapResources(MResourceFile* file, ResourceLoadCallback progress)
{
    LOG_FUNCTION();
    if (!initialized) {
        LOG_MESSAGE("MapManager object is not initialized.");
        return LOG_FAILURE(false);
    }
    // The records are checked only after a successful load; a failed load returns before any
    // checking.
    if (!AddResourcesFromFile(file, kFirstID, kLastID, progress)) {
        LOG_MESSAGE("Could not load map resources from the resource file.");
        return LOG_FAILURE(false);
    }
    CheckMapRecords();
    LOG_RETURN(true);
}

// Walks every record and deletes the unreadable ones. index goes up only when a record is kept,
// because after DeleteRecordAtIndex the same index is read again to reach the next record.
void MapManager::CheckMapRecords()
{
    LOG_FUNCTION();
    uint32_t index = 0;
    while (index < GetResourceCount()) {
        MResource* resource = GetResource(index);
        uint8_t* data = resource != nullptr ? resource->GetResourceDataPointer() : nullptr;
        const uint32_t length = resource != nullptr ? resource->GetResourceLength() : 0;
        LayerRecordReader order;
        // The reader gets an empty span when the data is missing, so the header read fails instead
        // of reading through a null pointer.
        order.OpenBytes({data, data != nullptr ? length : 0}, offsetof(MapPropertiesResource, horizontalNodes));
        ResourceVersionHeader header {};
        if (data == nullptr || !order.Read(0, &header) || !header.IsValidFor(MapPropertiesResource::kType)) {
            LOG_MESSAGE("The version header information does not exist.");
            DeleteRecordAtIndex(index);
            continue;
        }
        // Every later step reads the whole 1172 bytes, so a shorter record is refused whatever its version.
        if (length < MapPropertiesResource::kSize
            || (header.version >= ResourceVersionHeader::kFirstVersion && length != MapPropertiesResource::kSize)) {
            LOG_VALUE("A size discrepancy was found for resource %d.", resource->GetResourceID());
            LOG_VALUE("The resource size was       %4d bytes.", length);
            LOG_VALUE("The resource size should be %4d bytes.", MapPropertiesResource::kSize);
            DeleteRecordAtIndex(index);
            continue;
        }
        // Exactly kSize bytes are passed on: a longer record is accepted only when the header
        // version is below kFirstVersion, and its extra bytes are left alone.
        const std::span<uint8_t> bytes(data, MapPropertiesResource::kSize);
        // A record stored in the other byte order is swapped in place before Validate, so Validate
        // sees native values. Validate's result is ignored and the record is kept either way.
        if (order.IsForeign())
            (void)recordLayout<MapPropertiesResource>.SwapBytes(bytes);
        (void)recordLayout<MapPropertiesResource>.Validate(bytes);
        ++index;
    }
    ValidateResourcePointers();
    LOG_EXIT();
}

// The ID is computed in 64 bits so that a negative or oversized index cannot wrap into a valid ID.
// For example, mapIndex -1 gives kFirstID - 1, which is refused before the lookup.
MapPropertiesResource* MapManager::FindRecord(int64_t mapIndex, const char* missingMessage) const
{
    const int64_t id = mapIndex + kFirstID;
    MResource* resource = id >= kFirstID && id <= 0xFFFFFFFF ? GetResourceFromResourceID(static_cast<uint32_t>(id)) : nullptr;
    if (resource == nullptr) {
        LOG_VALUE(missingMessage, mapIndex);
        return nullptr;
    }
    std::span<uint8_t> bytes(resource->GetResourceDataPointer(), resource->GetResourceLength());
    // Null data becomes an empty span, and View then gives null, which is logged below.
    if (resource->GetResourceDataPointer() == nullptr)
        bytes = {};
    auto* record = RecordLayout::View<MapPropertiesResource>(bytes);
    if (record == nullptr)
        LOG_VALUE("Unexpectedly found resource data for map resource ID %d was NULL.", id);
    return record;
}

const MapPropertiesResource* MapManager::GetMapRecord(int64_t mapIndex) const
{
    return FindRecord(mapIndex, "The background map with layer index %d does not exist.");
}

// Fails only when the map record is missing; layers that could not be built still count as success
// once they have been reset.
bool MapManager::ExtractMapProperties(int64_t mapIndex, const MapLayers& layers)
{
    LOG_FUNCTION();
    MapPropertiesResource* record = FindRecord(mapIndex, "The background map with layer index %d does not exist.");
    if (record == nullptr)
        return LOG_FAILURE(false);
    if (!CreateRequiredLayers(record, mapIndex, layers))
        LOG_MESSAGE("The map's layers were not all built; the ones that failed are left empty.");
    LOG_RETURN(true);
}

// For each layer in kSteps order, loads it from its stored record if there is one, otherwise
// generates it and stores it. A failure resets that layer and the walk goes on to the rest, so one
// bad layer does not stop the others.
bool MapManager::CreateRequiredLayers(MapPropertiesResource* record, int64_t mapIndex, const MapLayers& layers)
{
    LOG_FUNCTION();
    // The range check makes the uint32_t conversion below exact.
    if (record == nullptr || mapIndex < 0 || mapIndex > kHighestMapIndex)
        return LOG_FAILURE(false);
    const uint32_t index = static_cast<uint32_t>(mapIndex);
    const uint32_t h = record->horizontalNodes;
    const uint32_t v = record->verticalNodes;
    const uint32_t w = record->triangleWidth;
    const uint32_t t = record->triangleHeight;
    bool failed = false;
    for (const LayerStep& step : kSteps) {
        bool done = false;
        if (step.exists(index)) {
            LogLabel("%s already exists.", step.capitalLabel);
            done = step.build(layers, index);
            LogLabel(done ? "%s successfully initialized." : "%s could not be successfully initialized.",
                     step.capitalLabel);
        } else {
            LogLabel("Trying to create new %s.", step.label);
            done = step.generate(layers, h, v, w, t);
            if (done) {
                LogLabel("%s created, now trying to store in layer manager.", step.capitalLabel);
                (void)step.store(layers, index);
            } else {
                LogLabel("%s could not be created properly.", step.capitalLabel);
            }
        }
        if (!done) {
            // Whatever the layer held belongs to another map.
            step.reset(layers);
            failed = true;
        }
    }
    // The layer IDs are written into the record even when some layer failed, so GetMapSize can
    // still find the bottom layer's ID.
    ComputeLayerIDs(index, record->layerIDs);
    if (failed) {
        LOG_MESSAGE("An error occurred creating the required layers.");
        return LOG_FAILURE(false);
    }
    LOG_RETURN(true);
}

// Reads the size from the head of the bottom layer's stored record, found through layerIDs[0];
// each output pointer is optional.
bool MapManager::GetMapSize(int64_t mapIndex, double* width, double* height) const
{
    LOG_FUNCTION();
    const MapPropertiesResource* record =
        FindRecord(mapIndex, "The background map with layer index %d does not exist.");
    if (record == nullptr)
        return LOG_FAILURE(false);
    const uint32_t bottomID = record->layerIDs[0];
    const MResource* bottom = BackgroundLayerManager::backgroundLayerManager->GetResourceFromResourceID(bottomID);
    LayerRecordReader reader;
    GridLayerRecordHead head {};
    if (bottom == nullptr || !reader.Open(bottom, offsetof(GridLayerRecordHead, entryCount)) || !reader.Read(0, &head)) {
        LOG_VALUE("Could not get background layer resource ID %d was NULL.", bottomID);
        return LOG_FAILURE(false);
    }
    if (width != nullptr)
        *width = (head.across - 1.5) * head.cellWidth;
    if (height != nullptr)
        *height = (head.down - 1.0) * head.cellHeight;
    LOG_RETURN(true);
}

// A missing record gives an empty string. strnlen stops at kTextSize, so a field without a
// terminator is cut at that many bytes instead of running into the next field.
MString MapManager::MapText(int64_t mapIndex, uint32_t offset, const char* logFormat) const
{
    MString text;
    const MapPropertiesResource* record =
        FindRecord(mapIndex, "The background map with layer index %d does not exist.");
    if (record == nullptr)
        return text;
    const char* field = reinterpret_cast<const char*>(record) + offset;
    text = std::string(field, strnlen(field, MapPropertiesResource::kTextSize)).c_str();
    if (logFormat != nullptr)
        LOG_TEXT(logFormat, text.Data());
    return text;
}

MString MapManager::GetMapName(int64_t mapIndex) const
{
    return MapText(mapIndex, kTextOffsets[0], "The name of the map was: \"%s\"");
}

MString MapManager::GetMapDescription(int64_t mapIndex) const
{
    return MapText(mapIndex, kTextOffsets[1], nullptr);
}

MString MapManager::GetMapLocation(int64_t mapIndex) const
{
    return MapText(mapIndex, kTextOffsets[2], nullptr);
}

MString MapManager::GetMapAuthor(int64_t mapIndex) const
{
    return MapText(mapIndex, kTextOffsets[3], nullptr);
}

bool MapManager::BackgroundMapExists(int64_t mapIndex) const
{
    // The index is range-checked before it is added to kFirstID, so the conversion to uint32_t
    // cannot wrap.
    return mapIndex >= 0 && mapIndex <= kHighestMapIndex && ResourceExists(static_cast<uint32_t>(kFirstID + mapIndex));
}

bool MapManager::StatusBackgroundMapsExist(uint32_t* count) const
{
    // The count is written even when it is zero.
    if (count != nullptr)
        *count = GetResourceCount();
    return GetResourceCount() > 0;
}

// Turns any resource ID this manager holds back into its map index, resourceID - kFirstID,
// computed in 64 bits. *mapIndex is left untouched when the result is false.
bool MapManager::GetLayerIndexFromResourceID(uint32_t resourceID, int64_t* mapIndex) const
{
    if (mapIndex == nullptr || !ResourceExists(resourceID))
        return false;
    *mapIndex = static_cast<int64_t>(resourceID) - kFirstID;
    return true;
}
