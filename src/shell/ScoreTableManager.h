// The high-score tables: the store of 'SCOR' records, the ranking rules and the high-score file.
#pragma once

#include "foundation/ResourceManager.h"
#include "shell/ScoreTablePropertiesResource.h"

#include <cstdint>

class GameControl;
class General;
class MResourceFile;
class Scenario;
class Thumbnail;
class ThumbnailManager;
template <typename Manager>
struct PropertyRecordFamily;

// Holds up to 100 tables (the 20 of each of five scenarios), each identified by scenario file name, game type
// and difficulty, all in host byte order. The high-score file holds the tables and the photographs their places
// refer to ('THUM' pictures of the thumbnail store, IDs kFirstPhotographID..kLastPhotographID, enough for one in
// every place of every table); it is replaced only by a complete write, photographs included, and a failure
// keeps the old file. A place's photograph leaves the thumbnail store when the place drops out of its table.
// Main thread only.
class ScoreTableManager : public ResourceManager {
public:
    static constexpr uint32_t kFirstID = 1000;
    static constexpr uint32_t kLastID = 1100;
    static constexpr uint32_t kCapacity = 100;
    static constexpr uint32_t kPlaceCount = ScoreTablePropertiesResource::kPlaceCount;
    // The place answered for a result that does not enter a table.
    static constexpr uint32_t kNotRanked = kPlaceCount;
    static constexpr uint32_t kFirstPhotographID = 20000;
    static constexpr uint32_t kLastPhotographID = kFirstPhotographID + kCapacity * kPlaceCount - 1;
    static constexpr uint32_t kGameTypeCount = 4;
    static constexpr uint32_t kDifficultyCount = 5;
    static constexpr uint32_t kDefaultNameCount = 50;
    static constexpr const char* kFileName = "kestrova.scores";
    static const char* const defaultNames[kDefaultNameCount];

    ScoreTableManager();
    ~ScoreTableManager();
    ScoreTableManager(const ScoreTableManager&) = delete;
    ScoreTableManager& operator=(const ScoreTableManager&) = delete;

    // Takes the settings, the running game, the thumbnail store and the scenario descriptor, then sets up the store.
    [[nodiscard]] bool Initialize();

    // Names longer than a table's 255 characters compare by the part a table keeps.
    [[nodiscard]] bool ScoreTableExists(const char* scenarioFileName, uint32_t gameType, uint32_t difficulty) const;
    // Adds a default table; its index in the store, or 0 when it exists already or cannot be made.
    uint32_t CreateNewDefaultScoreTable(const char* scenarioFileName, const char* scenarioName, uint32_t gameType,
                                        uint32_t difficulty);
    // Every game type and difficulty of a scenario; always true.
    bool CreateAllScoreTables(const char* scenarioFileName, const char* scenarioName);
    // The table of that identity, made first when missing; null when the store is full.
    [[nodiscard]] ScoreTablePropertiesResource* GetScoreTableResource(const char* scenarioFileName,
                                                                      const char* scenarioName, uint32_t gameType,
                                                                      uint32_t difficulty);

    // A finished game's result against the table of the loaded scenario and the settings' game type and
    // difficulty: the place it takes (kNotRanked when none, or when there is no such table).
    [[nodiscard]] uint32_t GetScoreRank(uint32_t score, uint32_t level, float time);
    [[nodiscard]] bool PlayerIsTopAce(uint32_t score, uint32_t level, float time);
    // Enters the result with the pilot's name and, when given, photograph; its place, or kNotRanked.
    // A photograph that cannot be stored leaves the place without one.
    uint32_t AddScoreToTable(const char* name, uint32_t score, uint32_t level, float time, const Thumbnail* picture);

    // The rules themselves, on any table. RankResult is the place a result takes by the game type's order.
    [[nodiscard]] static uint32_t RankResult(const ScoreTablePropertiesResource& table, uint32_t gameType,
                                             uint32_t score, float time);
    // Enters a result at the place RankResult gives it (moving the places below down, the last one out) with the
    // date and time now; the place, or kNotRanked with the table unchanged. *droppedPhotographID receives the
    // photograph ID of the place that left the table (99999999 when none left or it had none).
    static uint32_t InsertResult(ScoreTablePropertiesResource* table, uint32_t gameType, const char* name,
                                 uint32_t score, uint32_t level, float time, uint32_t photographID,
                                 uint32_t* droppedPhotographID);
    // A default table: scores 2000 down to 100, names drawn from the shared generator, one draw per place.
    static void InitializeDefaultScoreTable(ScoreTablePropertiesResource* table, const char* scenarioFileName,
                                            const char* scenarioName, uint32_t gameType, uint32_t difficulty);

    // The scenario files that have tables, for the scores screen; collected on demand, in store order.
    void IdentifyScenarios();
    [[nodiscard]] const char* GetFirstScenarioFileName(const char* preferred);
    [[nodiscard]] const char* GetNextScenarioFileName(const char* current);
    [[nodiscard]] uint32_t GetNumberScenarioFileNames() const { return numberScenarioFileNames; }

    [[nodiscard]] bool SaveHighScoreTables();
    [[nodiscard]] bool ReadHighScoreTables();

    // The reader's steps; each checks the index first.
    [[nodiscard]] bool ReadScoreTableResources(MResourceFile* file);
    bool FlipNecessaryBytes(uint32_t index);
    bool UpdateScoreTableResource(uint32_t index);
    bool UpdateExternalReferences();
    // Terminates the texts and replaces values that are no numbers; true when something had to change.
    bool ValidateScoreTableProperties(uint32_t index);
    // Reads the photographs of a table's places; a place whose photograph cannot be had loses it (false then).
    bool LoadScoreTableThumbnails(MResourceFile* file, uint32_t index);
    // The steps after loading, on the records held, in the current byte order (MFile::currentEndianness);
    // tests and the fuzzer enter here.
    void ProcessScoreTableResources();

    // The table at `index`, or null.
    [[nodiscard]] ScoreTablePropertiesResource* GetScoreTable(uint32_t index) const;

    static ScoreTableManager* scoreTableManager;

private:
    static constexpr uint32_t kTextSize = ScoreTablePropertiesResource::kTextSize;

    [[nodiscard]] bool CheckIndex(uint32_t index) const;
    [[nodiscard]] ScoreTablePropertiesResource* GetCurrentScoreTable();
    [[nodiscard]] uint32_t FindScoreTable(const char* scenarioFileName, uint32_t gameType, uint32_t difficulty) const;
    void RemovePhotograph(uint32_t photographID);
    [[nodiscard]] uint32_t StorePhotograph(const Thumbnail* picture);
    [[nodiscard]] static bool IsPhotographID(uint32_t id)
    {
        return id >= kFirstPhotographID && id <= kLastPhotographID;
    }
    [[nodiscard]] bool AddPhotographsToFile(MResourceFile* file) const;
    void FlipPhotographs(uint32_t index) { (void)FlipNecessaryPhotographs(index); }
    [[nodiscard]] bool FlipNecessaryPhotographs(uint32_t index);

    static const PropertyRecordFamily<ScoreTableManager> family;

    General* general = nullptr;
    GameControl* gameControl = nullptr;
    ThumbnailManager* thumbnails = nullptr;
    Scenario* scenario = nullptr;
    uint8_t initialized = 0;
    char scenarioFileNames[kCapacity][kTextSize] = {};
    uint32_t numberScenarioFileNames = 0;
};
