// Fuzz target: hostile saved-game and high-score records, and whole files of each, through their readers.
#include "foundation/MFile.h"
#include "foundation/MPath.h"
#include "foundation/MResource.h"
#include "foundation/MResourceFile.h"
#include "foundation/PropertyRecordReader.h"
#include "shell/SavedGame.h"
#include "shell/SavedGameManager.h"
#include "shell/ScoreTableManager.h"
#include "shell/ThumbnailManager.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <unistd.h>
#include <vector>

// Input: a first byte choosing the reader (bits 1-2) and the data's byte order (bit 0), then the reader's data.
//   Records (saved games 0, scores 2): [u16 length][u8 flags][length bytes] repeated; flag bit 0 stamps a valid
//   frame over the first 32 bytes so the deep steps are reached, bit 1 makes the record a whole one's length.
//   Files (saved games 1, scores 3): the bytes are a whole container file in the preferences folder.
// After each run every held record must be whole, valid and usable by the game's own operations.

namespace {

void Require(bool condition)
{
    if (!condition)
        abort();
}

bool Terminated(const char* text, size_t size)
{
    return memchr(text, 0, size) != nullptr;
}

void CheckSavedGames(const SavedGameManager& manager)
{
    const RecordLayout& layout = recordLayout<SavedGamePropertiesResource>;
    for (uint32_t index = 0; index < manager.GetResourceCount(); ++index) {
        std::span<uint8_t> bytes = PropertyRecordReader::Record(manager, index);
        Require(bytes.size() == sizeof(SavedGamePropertiesResource));
        const SavedGamePropertiesResource* record = manager.GetSavedGameRecord(index);
        Require(record != nullptr && record->header.IsValidFor(SavedGamePropertiesResource::kType));
        uint32_t corrections = 1;
        Require(layout.Validate(bytes, &corrections) && corrections == 0);
        Require(Terminated(record->scenarioFileName, 256) && Terminated(record->scenarioName, 256)
            && Terminated(record->pilotName, 256));
        Require(record->numberAircraft >= 1 && record->numberAircraft <= 30);
        Require(record->levelIndex <= SavedGamePropertiesResource::kLastLevel);
        SavedGame game;
        Require(manager.GetSavedGame(index, &game) && game.IsInitialized());
        Require(game.GetNumberAircraftActive() + game.GetNumberAircraftLost() == record->numberAircraft);
        (void)game.CompleteInitialization();
        Require(game.GetResumeLevelIndex() <= SavedGamePropertiesResource::kLastLevel);
    }
}

void CheckScoreTables(ScoreTableManager& manager)
{
    const RecordLayout& layout = recordLayout<ScoreTablePropertiesResource>;
    for (uint32_t index = 0; index < manager.GetResourceCount(); ++index) {
        std::span<uint8_t> bytes = PropertyRecordReader::Record(manager, index);
        Require(bytes.size() == sizeof(ScoreTablePropertiesResource));
        ScoreTablePropertiesResource* table = manager.GetScoreTable(index);
        Require(table != nullptr && table->header.IsValidFor(ScoreTablePropertiesResource::kType));
        uint32_t corrections = 1;
        Require(layout.Validate(bytes, &corrections) && corrections == 0);
        Require(Terminated(table->scenarioFileName, 256) && Terminated(table->scenarioName, 256));
        for (const ScoreTablePlace& place : table->places)
            Require(Terminated(place.pilotName, sizeof(place.pilotName)));
        // The game's own operations on what was read: lookups, the scenario list, ranking and insertion.
        Require(manager.ScoreTableExists(table->scenarioFileName, table->gameType, table->difficulty));
        for (uint32_t gameType = 0; gameType < 5; ++gameType) {
            const uint32_t place = ScoreTableManager::RankResult(*table, gameType, table->places[0].score + 1, 1.5f);
            Require(place <= ScoreTableManager::kNotRanked);
        }
        ScoreTablePropertiesResource copy = *table;
        uint32_t dropped = 0;
        (void)ScoreTableManager::InsertResult(&copy, table->gameType, "Fuzz", 0xFFFFFFFFu, 3, 0.25f, 99999999,
            &dropped);
    }
    manager.IdentifyScenarios();
    Require(manager.GetNumberScenarioFileNames() <= manager.GetResourceCount());
    const char* name = manager.GetFirstScenarioFileName(nullptr);
    for (uint32_t step = 0; name != nullptr && step < manager.GetNumberScenarioFileNames(); ++step)
        name = manager.GetNextScenarioFileName(name);
}

// Records per input: each is read and checked on its own, so more only repeat those checks, and a few bytes of
// input padded to whole records would otherwise make thousands of kilobytes to check.
constexpr uint32_t kRecordsPerInput = 16;

// Turns the input into records of `type` in the store, IDs from `firstID`.
void AddRecords(ResourceManager& store, uint32_t type, uint32_t firstID, uint32_t lastID, uint32_t wholeSize,
                const uint8_t* data, size_t size)
{
    uint32_t id = firstID;
    while (size >= 3 && id <= lastID && id - firstID < kRecordsPerInput) {
        size_t length = std::min<size_t>(size - 3, static_cast<size_t>(data[0]) | (static_cast<size_t>(data[1]) << 8));
        const uint8_t flags = data[2];
        std::vector<uint8_t> bytes(data + 3, data + 3 + length);
        data += 3 + length;
        size -= 3 + length;
        if ((flags & 2) != 0)
            bytes.resize(wholeSize);
        if ((flags & 1) != 0 && bytes.size() >= ResourceVersionHeader::kSize) {
            const ResourceVersionHeader frame = ResourceVersionHeader::Make(type, ResourceVersionHeader::kFirstVersion);
            (void)recordLayout<ResourceVersionHeader>.WriteRecord(
                {reinterpret_cast<const uint8_t*>(&frame), sizeof(frame)}, bytes, MFile::currentEndianness);
        }
        auto* resource = new MResource;
        const uint8_t empty = 0;
        if (!resource->CreateResource(type, id++, "fuzz", static_cast<uint32_t>(bytes.size()),
                bytes.empty() ? &empty : bytes.data())
            || !store.AddResourceSorted(resource))
            delete resource;
    }
}

void FuzzSavedGameRecords(const uint8_t* data, size_t size)
{
    SavedGameManager manager;
    if (!manager.Initialize(SavedGameManager::kDefaultFileName))
        return;
    AddRecords(manager, SavedGamePropertiesResource::kType, SavedGameManager::kAutoSaveID, SavedGameManager::kLastID,
        sizeof(SavedGamePropertiesResource), data, size);
    manager.ProcessSavedGameResources();
    CheckSavedGames(manager);
}

void FuzzScoreTableRecords(const uint8_t* data, size_t size)
{
    ScoreTableManager manager;
    if (!manager.Initialize())
        return;
    AddRecords(manager, ScoreTablePropertiesResource::kType, ScoreTableManager::kFirstID, ScoreTableManager::kLastID,
        sizeof(ScoreTablePropertiesResource), data, size);
    manager.ProcessScoreTableResources();
    CheckScoreTables(manager);
}

// The preferences folder of the whole run, removed when the fuzzer exits.
struct ScratchPreferences {
    ScratchPreferences()
    {
        char pattern[] = "/tmp/kestrova-fuzz-XXXXXX";
        if (mkdtemp(pattern) == nullptr)
            return;
        path = pattern;
        setenv("XDG_CONFIG_HOME", path.c_str(), 1);
        ready = folder.InitializePathToPreferencesDirectory();
    }
    ~ScratchPreferences()
    {
        std::error_code error;
        if (!path.empty())
            std::filesystem::remove_all(path, error);
    }
    bool Write(const char* name, const uint8_t* data, size_t size) const
    {
        FILE* out = fopen((folder.GetFolder() / name).c_str(), "wb");
        if (out == nullptr)
            return false;
        const bool written = fwrite(data, 1, size, out) == size;
        return fclose(out) == 0 && written;
    }
    std::filesystem::path path;
    MPath folder;
    bool ready = false;
};

void FuzzSavedGamesFile(const ScratchPreferences& scratch, const uint8_t* data, size_t size)
{
    if (!scratch.Write(SavedGameManager::kDefaultFileName, data, size))
        return;
    SavedGameManager manager;
    if (!manager.Initialize(SavedGameManager::kDefaultFileName))
        return;
    (void)manager.ReadSavedGamesFile();
    Require(MFile::currentEndianness == MFile::hostEndianness);
    CheckSavedGames(manager);
}

void FuzzScoresFile(const ScratchPreferences& scratch, const uint8_t* data, size_t size)
{
    if (!scratch.Write(ScoreTableManager::kFileName, data, size))
        return;
    // The photographs go to the game's thumbnail store, emptied for every run.
    if (!thumbnailManager.IsInitialized() && !thumbnailManager.Initialize())
        return;
    (void)thumbnailManager.DeleteResources(0, 0xFFFFFFFF);
    ScoreTableManager manager;
    if (!manager.Initialize())
        return;
    (void)manager.ReadHighScoreTables();
    Require(MFile::currentEndianness == MFile::hostEndianness);
    CheckScoreTables(manager);
    // Every photograph a place names is held, by that place alone, and lies in the score range.
    uint32_t named = 0;
    for (uint32_t index = 0; index < manager.GetResourceCount(); ++index) {
        for (const ScoreTablePlace& place : manager.GetScoreTable(index)->places) {
            if (place.photographID == ResourceManager::kNoResourceID)
                continue;
            Require(place.photographID >= ScoreTableManager::kFirstPhotographID
                && place.photographID <= ScoreTableManager::kLastPhotographID);
            Require(thumbnailManager.ResourceExists(place.photographID));
            ++named;
        }
    }
    Require(named == thumbnailManager.GetResourceCount());
    (void)thumbnailManager.DeleteResources(0, 0xFFFFFFFF);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static ScratchPreferences scratch;
    if (size == 0 || !scratch.ready)
        return 0;
    const bool otherOrder = (data[0] & 1) != 0;
    const uint32_t path = (data[0] >> 1) & 3;
    const uint32_t host = MFile::hostEndianness;
    const uint32_t other = host == MFile::kLittleEndian ? MFile::kBigEndian : MFile::kLittleEndian;
    MFile::currentEndianness = otherOrder ? other : host;
    switch (path) {
    case 0:
        FuzzSavedGameRecords(data + 1, size - 1);
        break;
    case 1:
        FuzzSavedGamesFile(scratch, data + 1, size - 1);
        break;
    case 2:
        FuzzScoreTableRecords(data + 1, size - 1);
        break;
    default:
        FuzzScoresFile(scratch, data + 1, size - 1);
        break;
    }
    MFile::currentEndianness = host;
    return 0;
}
