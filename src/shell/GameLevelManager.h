// The scenario's game level records ('GLVL') and its level progression ('LVLS'): reading, resolving and repairing.
#pragma once

#include "shell/GameLevelProgressionResource.h"
#include "shell/GameLevelPropertiesResource.h"

#include "foundation/PropertyRecordFamily.h"
#include "foundation/ResourceManager.h"

#include <cstdint>
#include <memory>

class MFile;
class MPath;
class MResource;
class MResourceFile;
class MString;

// A store of 'GLVL' records (first ID 1000, 50 records) plus the level progression. One object for the run, the
// global `gameLevelManager`; GameLevelManager::gameLevelManager points at it. Item 29 of the scenario load reads
// both; every record held afterwards is 5256 bytes in host order, its IDs resolved into indexes of the stores that
// own them (99999999 where none is found) and its values repaired. The progression is reset to its empty default
// whenever a scenario is read or freed, so one scenario's levels never outlive it. Game control reads the
// progression through GetGameLevelProgression. Main thread only.
class GameLevelManager : public ResourceManager {
public:
    static constexpr uint32_t kFirstID = 1000;
    static constexpr uint32_t kLastID = 1050;
    static constexpr uint32_t kCapacity = 50;

    GameLevelManager();
    ~GameLevelManager();
    GameLevelManager(const GameLevelManager&) = delete;
    GameLevelManager& operator=(const GameLevelManager&) = delete;

    [[nodiscard]] bool Initialize();
    // Item 29: the progression, then every 'GLVL' record from 1000 to 1050.
    bool ReadGameLevelResources(MResourceFile* file, ResourceLoadCallback progress);
    // The steps after loading on every record held, in the current byte order (MFile::currentEndianness): length
    // mending, frame check, flip, resolution, repairs. Tests and the fuzzer enter here with records made in memory.
    void ProcessRecords();
    // Takes a progression record's bytes, in the current byte order, over the progression; a record shorter than
    // the layout is refused (false) and leaves the progression as it was.
    bool LoadProgressionData(const uint8_t* data, uint32_t length);
    // Resolves every held level's IDs and the progression; false when any lookup failed (each is logged).
    bool UpdateExternalReferences();
    // Resolves, then repairs record `index`; true when a repair changed something.
    bool ValidateGameLevelProperties(uint32_t index);
    bool FlipNecessaryBytes(uint32_t index);
    // Records of an older version have no conversion: they are taken as the current layout.
    bool UpdateGameLevelResource(uint32_t index);
    bool FlipProgressionPropertiesBytes();
    void CreateNewDefaultGameLevelProgression();

    // Editor and data generator side.
    // Adds a record with the defaults of a new level under the next free ID from 1000; its index, or kNoIndex.
    uint32_t CreateNewDefaultGameLevel(const MString* name);
    [[nodiscard]] bool SaveGameLevelProgressionPropertiesResource(MResourceFile* file) const;
    // The progression alone in its own container in `folder`; with a manifest open for writing, a heading with
    // `name` and the resource's line are appended to it.
    [[nodiscard]] bool ExportGameLevelProgressionPropertiesResource(const char* name, const MPath* folder,
                                                                    MFile* manifest) const;
    // True, with the held record's index, when a held record has the same length, description and bytes.
    [[nodiscard]] bool DoesResourceAlreadyExist(const MResource* resource, uint32_t* index) const;
    // Takes a whole host-order 'GLVL' record over under the next free ID from 1000 (the store then owns it) and
    // resolves it; false, nothing taken, for anything else.
    [[nodiscard]] bool InitializeFromResource(MResource* resource, uint32_t* id);
    // Rewrites every record ID the level names through the program's resource-ID translator.
    void TranslateResourceIDs(MResource* resource) const;
    // Completeness checks: *count is the number of levels with the item (progression entries for the first two);
    // true when there is at least one level and every one has it.
    bool StatusLevelsHaveLevels(uint32_t* count) const;
    bool StatusLevelsHaveLevelNames(uint32_t* count) const;
    bool StatusLevelsHaveBackgroundMaps(uint32_t* count) const;
    bool StatusLevelsHaveEnemyAircraft(uint32_t* count) const;
    bool StatusLevelsHaveEnemyHelicopters(uint32_t* count) const;
    bool StatusLevelsHaveGoodies(uint32_t* count) const;
    bool StatusLevelsHaveComponents(uint32_t* count) const;
    bool StatusLevelsHaveCarriers(uint32_t* count) const;
    bool StatusLevelsHaveTimeBonus(uint32_t* count) const;

    // The held record at `index` as its struct, or null.
    [[nodiscard]] GameLevelPropertiesResource* GetGameLevel(uint32_t index) const;
    [[nodiscard]] GameLevelProgressionResource* GetGameLevelProgression() const { return progression.get(); }
    [[nodiscard]] uint32_t GetNumberLevels() const { return progression->numberLevels; }

    [[nodiscard]] bool IsInitialized() const { return initialized != 0; }

    // The repairs between fields, after the layout's own limits; counts the changes that report a repair.
    static uint32_t RepairGameLevel(GameLevelPropertiesResource& level);
    // The repair step the shared reader runs on each record.
    void RepairGameLevelAt(uint32_t index);

    static GameLevelManager* gameLevelManager;

private:
    // Resolves one record; false when a lookup failed.
    bool ResolveGameLevel(GameLevelPropertiesResource& level);
    bool ResolveProgression();
    // Reads 'LVLS' 1000 of the file over the (default) progression; a record shorter than the layout is refused.
    void ReadProgression(MResourceFile* file);
    // Brings records that have a frame to the layout's length before the shared reader sees them.
    void MendRecordLengths();
    // The progression as its 'LVLS' resource in host order, or null (logged).
    [[nodiscard]] std::unique_ptr<MResource> CreateProgressionResource() const;
    // Counts the held levels for which `has` is true; true when there are levels and all have it.
    bool CountLevelsWith(bool (*has)(const GameLevelPropertiesResource&), uint32_t* count) const;

    uint8_t initialized = 0;
    std::unique_ptr<GameLevelProgressionResource> progression;
};

inline constexpr PropertyRecordFamily<GameLevelManager> gameLevelFamily{
    .type = GameLevelPropertiesResource::kType,
    .firstID = GameLevelManager::kFirstID,
    .lastID = GameLevelManager::kLastID,
    .recordSize = GameLevelPropertiesResource::kSize,
    .layout = &recordLayout<GameLevelPropertiesResource>,
    .notInitializedMessage = "GameLevelManager object is not initialized.",
    .loadFailedMessage = "Could not load game level resources from the resource file.",
    .referencesFailedMessage = "There were problems finding all the external references for the game level.",
    .update = &GameLevelManager::UpdateGameLevelResource,
    .resolve = &GameLevelManager::UpdateExternalReferences,
    .validate = &GameLevelManager::RepairGameLevelAt,
};

extern GameLevelManager gameLevelManager;
