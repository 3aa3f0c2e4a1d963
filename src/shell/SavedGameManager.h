// The saved games: the store of 'SVGM' records, the cached restart point and the saved-games file.
#pragma once

#include "foundation/HookSlot.h"
#include "foundation/ResourceManager.h"
#include "shell/SavedGamePropertiesResource.h"

#include <cstdint>

class GameControl;
class General;
class MResource;
class MResourceFile;
class MString;
class SavedGame;
class Scenario;
class UserInfo;
template <typename Manager>
struct PropertyRecordFamily;

// Holds the automatic save (ID 999) and the named games (1000 upwards, renumbered without gaps whenever the file
// is written), all in host byte order, and the cached record of the running game from which the automatic save
// and named saves are made. Every change is written to the file at once; the file is replaced only by a complete
// write (a failure keeps the old file and answers false), and an empty store removes it, so a game deleted last
// stays deleted. A record whose check value fails stays listed; SavedGame refuses to start it. Main thread only.
class SavedGameManager : public ResourceManager {
public:
    static constexpr uint32_t kAutoSaveID = 999;
    static constexpr uint32_t kFirstID = 1000;
    static constexpr uint32_t kLastID = 2000;
    static constexpr uint32_t kCapacity = 1000;
    static constexpr uint32_t kFileNameSize = 256;
    static constexpr const char* kDefaultFileName = "kestrova.games";
    static constexpr const char* kAutoSaveDescription = "Auto saved game";

    // Supplies the player's planes for the cached record: fills at most `capacity` entries in list order, sets
    // *controlledEntry to the entry number of the plane under control (0 when none) and answers the number of
    // entries filled. The plane list lives in a later layer, which installs its reader at start-up.
    using FleetReader = uint32_t (*)(SavedGameAircraftEntry* entries, uint32_t capacity, uint32_t* controlledEntry);

    SavedGameManager();
    ~SavedGameManager();
    SavedGameManager(const SavedGameManager&) = delete;
    SavedGameManager& operator=(const SavedGameManager&) = delete;

    // Once, with the saved-games file's name (a plain name inside the preferences folder); takes the settings,
    // the pilots, the scenario descriptor and the running game.
    [[nodiscard]] bool Initialize(const char* fileName);

    // The default record: the frame, the date and time now, every plane's 'SHIP' ID 99999999, all else 0.
    bool InitializeSavedGameResource(SavedGamePropertiesResource* properties) const;
    // The running game's record after a completed level, whose index it stores as the last one completed.
    [[nodiscard]] bool CacheGameInformation();
    // The running game's record at the start of its current level, before it was played (a game begun at a
    // level chosen in the level selection): resuming it plays that level.
    [[nodiscard]] bool CacheStartingGameInformation();
    // The cache becomes a copy of the game's record.
    [[nodiscard]] bool CacheGameInformation(const SavedGame* game);
    [[nodiscard]] bool IsCacheValid() const { return cacheValid != 0; }
    // The level start: the cache no longer describes a level about to be played. What it held (when valid) stays
    // as the level's restart point, the game as it stood when the level began, until the next level start.
    void InvalidateCache();
    // A restart of the level: the cache holds the level's restart point again. False when the level has none (a
    // fresh game's first level), and the cache then stays invalid.
    bool RestoreRestartPoint();
    [[nodiscard]] const SavedGamePropertiesResource& GetCachedRecord() const { return cachedRecord; }

    // The game at `index` of the sorted store (the automatic save, when held, is index 0).
    [[nodiscard]] bool GetSavedGame(uint32_t index, SavedGame* game) const;
    [[nodiscard]] bool GetAutoSavedGame(SavedGame* game) const;

    // Store the cached record (a new named game, or the automatic save in place of the old one) and write the
    // file. When the write fails the record stays in the store and the old file on disk.
    [[nodiscard]] bool SaveGameInformation(const char* name);
    [[nodiscard]] bool SaveAutoSaveGameInformation();
    // Deletes the game at `index` and writes the file (removing it when no game is left).
    [[nodiscard]] bool DeleteSavedGame(uint32_t index);

    [[nodiscard]] bool SaveSavedGamesFile();
    [[nodiscard]] bool ReadSavedGamesFile();

    // The reader's steps, also usable on their own; each checks the index first.
    [[nodiscard]] bool ReadSavedGameResources(MResourceFile* file);
    bool FlipNecessaryBytes(uint32_t index);
    // Repairs the record; true when something had to change.
    bool ValidateSavedGameProperties(uint32_t index);
    bool UpdateSavedGameResource(uint32_t index);
    bool UpdateExternalReferences();
    // The reader's steps after loading, on the records the store already holds in the current byte order
    // (MFile::currentEndianness); tests and the fuzzer enter here with records made in memory.
    void ProcessSavedGameResources();

    // Editor side, not used by the game.
    [[nodiscard]] bool CreateNewDefaultSavedGame(const MString* name);
    [[nodiscard]] bool InitializeFromResource(MResource* resource, uint32_t* id);
    [[nodiscard]] static uint32_t ResetSavedGame(const SavedGamePropertiesResource* properties);

    // The CRC-32 of bytes 32..3995 of a host-order record.
    [[nodiscard]] static uint32_t ComputeChecksum(const SavedGamePropertiesResource& properties);
    // The record at `index`, or null.
    [[nodiscard]] const SavedGamePropertiesResource* GetSavedGameRecord(uint32_t index) const;
    [[nodiscard]] const char* GetFileName() const { return fileName; }

    static SavedGameManager* savedGameManager;
    // Installed by the player library; without it a cached record keeps one unused plane entry.
    static inline FleetReader fleetReader = nullptr;

private:
    [[nodiscard]] bool CheckIndex(uint32_t index) const;
    [[nodiscard]] bool BuildCachedRecord(bool levelCompleted);
    [[nodiscard]] bool StoreCachedRecord(uint32_t id, const char* description);
    void RenumberSavedGames();
    // The level limit of the reader on one record; true when it changed the level.
    static bool LimitLevelIndex(SavedGamePropertiesResource& properties);
    [[nodiscard]] bool ApplyLevelLimit(uint32_t index);
    void RepairLevelIndex(uint32_t index) { (void)ApplyLevelLimit(index); }

    static const PropertyRecordFamily<SavedGameManager> family;

    General* general = nullptr;
    UserInfo* userInfo = nullptr;
    Scenario* scenario = nullptr;
    GameControl* gameControl = nullptr;
    uint8_t initialized = 0;
    uint8_t cacheValid = 0;
    char fileName[kFileNameSize] = {};
    SavedGamePropertiesResource cachedRecord {};
    uint8_t restartPointValid = 0;
    SavedGamePropertiesResource restartPoint {};
};

// The list the connection check walks.
inline constexpr HookSlot kSavedGameHookList[] = {
    KESTROVA_STATIC_HOOK(SavedGameManager, fleetReader),
};
