// The scenario's map records ('BMAP' 1000 + map index) and the building of a map's eleven layers at level start.
#pragma once

#include "map/MapPropertiesResource.h"

#include "foundation/MString.h"
#include "foundation/ResourceManager.h"

#include <cstdint>

class AirBarrierLayer;
class AmbientSoundLayer;
class AirBarrierLayerManager;
class AmbientSoundLayerManager;
class BackgroundLayer;
class BackgroundLayerManager;
class BossLayer;
class BossLayerManager;
class ExtraLayer;
class ExtraLayerManager;
class GroundUnitLayer;
class GroundUnitLayerManager;
class MResourceFile;
class ParticleLayer;
class ParticleLayerManager;
class TileLayer;
class TileLayerManager;
class TypeLayer;
class TypeLayerManager;

// The eleven layer objects of one map, in the order they are built: bottom, middle, top, tile, extra, ground unit,
// air barrier, type, particle, boss, ambient sound.
struct MapLayers {
    BackgroundLayer* bottom;
    BackgroundLayer* middle;
    BackgroundLayer* top;
    TileLayer* tile;
    ExtraLayer* extra;
    GroundUnitLayer* groundUnits;
    AirBarrierLayer* airBarriers;
    TypeLayer* types;
    ParticleLayer* particles;
    BossLayer* bosses;
    AmbientSoundLayer* ambientSounds;

    // The global layer objects.
    static MapLayers Globals();
};

// Holds up to 100 map records, converted to host order and checked when the scenario is read. At every level start
// ExtractMapProperties builds the level map's eleven layers: each layer the map has is built from its record, each
// one it lacks is generated from the map record's lattice size and stored as a new record. A layer that can be
// neither built nor generated is emptied, so nothing of the previous map is drawn or played. The global store is
// mapManager. Main thread only.
class MapManager : public ResourceManager {
public:
    static constexpr uint32_t kFirstID = 1000;
    static constexpr uint32_t kLastID = 1100;
    static constexpr uint32_t kCapacity = 100;
    // Map indexes run over the whole ID range (records 1000 to 1100), though the store holds 100 of them.
    static constexpr int64_t kHighestMapIndex = kLastID - kFirstID;

    MapManager() = default;
    ~MapManager();
    MapManager(const MapManager&) = delete;
    MapManager& operator=(const MapManager&) = delete;

    bool Initialize();
    // Reads the 'BMAP' records 1000 to 1100, deletes those with a bad frame or size, converts the rest to host
    // order (each by the byte order its own header shows) and terminates their texts.
    bool ReadMapResources(MResourceFile* file, ResourceLoadCallback progress);
    // The checks and conversion of ReadMapResources over every stored record not yet converted.
    void CheckMapRecords();
    // False only when the map record is missing; a layer that failed is logged and left empty.
    bool ExtractMapProperties(int64_t mapIndex, const MapLayers& layers);
    bool CreateRequiredLayers(MapPropertiesResource* record, int64_t mapIndex, const MapLayers& layers);
    // The bottom lattice's extent; each value written only when its pointer is given.
    bool GetMapSize(int64_t mapIndex, double* width, double* height) const;

    [[nodiscard]] MString GetMapName(int64_t mapIndex) const;
    [[nodiscard]] MString GetMapDescription(int64_t mapIndex) const;
    [[nodiscard]] MString GetMapLocation(int64_t mapIndex) const;
    [[nodiscard]] MString GetMapAuthor(int64_t mapIndex) const;
    [[nodiscard]] bool BackgroundMapExists(int64_t mapIndex) const;
    [[nodiscard]] bool StatusBackgroundMapsExist(uint32_t* count) const;
    [[nodiscard]] static uint32_t ComputeMapLayerResourceID(uint32_t mapIndex) { return kFirstID + mapIndex; }
    [[nodiscard]] bool GetLayerIndexFromResourceID(uint32_t resourceID, int64_t* mapIndex) const;
    // The stored map record in host order, or null.
    [[nodiscard]] const MapPropertiesResource* GetMapRecord(int64_t mapIndex) const;
    // The eleven layer IDs of a map index: bottom, middle, top, tile, extra, ground unit, air barrier, type,
    // particle, boss, ambient sound.
    static void ComputeLayerIDs(uint32_t mapIndex, uint32_t (&ids)[MapPropertiesResource::kLayerCount]);

    // Editing side (MapManager_Editing.cpp); the game never calls these.
    // Stores a new map under the first free ID from 1000 and generates and stores every layer it lacks.
    bool StoreMapProperties(int64_t* newMapIndex, const MString* name, const MString* description,
                            const MString* location, const MString* author, uint32_t horizontalNodes,
                            uint32_t verticalNodes, uint32_t triangleWidth, uint32_t triangleHeight,
                            const MapLayers& layers);
    bool StoreMapTextProperties(int64_t mapIndex, const MString* name, const MString* description,
                                const MString* location, const MString* author);
    // Deletes the map record and its eleven layer records; false when the map record was not stored.
    bool DeleteMapResource(int64_t mapIndex);
    void AddResourceListInfo(uint32_t level, uint32_t mapResourceID);
    void TranslateResourceIDs(MResource* record) const;
    bool DoesResourceAlreadyExist(const MResource* candidate, uint32_t* resourceID) const;
    bool InitializeFromResource(MResource* record, uint32_t* resourceID);

    [[nodiscard]] bool IsManagerInitialized() const { return initialized; }

    static MapManager* mapManager;

private:
    [[nodiscard]] MapPropertiesResource* FindRecord(int64_t mapIndex, const char* missingMessage) const;
    [[nodiscard]] MString MapText(int64_t mapIndex, uint32_t offset, const char* logFormat) const;

    bool initialized = false;
    BackgroundLayerManager* backgroundLayerManager = nullptr;
    TileLayerManager* tileLayerManager = nullptr;
    ExtraLayerManager* extraLayerManager = nullptr;
    GroundUnitLayerManager* groundUnitLayerManager = nullptr;
    AirBarrierLayerManager* airBarrierLayerManager = nullptr;
    TypeLayerManager* typeLayerManager = nullptr;
    ParticleLayerManager* particleLayerManager = nullptr;
    BossLayerManager* bossLayerManager = nullptr;
    AmbientSoundLayerManager* ambientSoundLayerManager = nullptr;
};

extern MapManager mapManager;
