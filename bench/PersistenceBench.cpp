// Writing and re-reading a full saved-games file (every slot used) and a full high-score file with photographs.
#include "foundation/MResource.h"
#include "foundation/ResourceVersionHeader.h"
#include "shell/SavedGame.h"
#include "shell/SavedGameManager.h"
#include "shell/ScoreTableManager.h"
#include "shell/ThumbnailManager.h"

#include "BenchSupport.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Points the preferences folder at a temporary folder removed at exit.
void UseTemporaryPreferences()
{
    // One folder for the whole process, made on the first call; without it nothing could be saved,
    // so the run stops.
    static const BenchFolder temporary("bench");
    if (temporary.Path().empty())
        std::abort();
    setenv("XDG_CONFIG_HOME", temporary.Path().c_str(), 1);
}

SavedGamePropertiesResource SampleGame(uint32_t n)
{
    SavedGamePropertiesResource game {};
    // Pilot 50, for example, gets level 2 and score 50000, and every aircraft ship 1001.
    game.header = ResourceVersionHeader::Make(SavedGamePropertiesResource::kType, ResourceVersionHeader::kFirstVersion);
    snprintf(game.scenarioFileName, sizeof(game.scenarioFileName), "Campaign.kstv");
    snprintf(game.scenarioName, sizeof(game.scenarioName), "The Campaign");
    snprintf(game.pilotName, sizeof(game.pilotName), "Pilot %u", n);
    game.levelIndex = n % 48;
    game.score = n * 1000;
    game.playTime = static_cast<float>(n);
    game.numberAircraft = 30;
    for (SavedGameAircraftEntry& plane : game.aircraft) {
        plane.active = 1;
        plane.shipID = 1000 + n % 7;
        plane.fuel = 100.0f;
        plane.shield = 100.0f;
    }
    // The checksum is computed last, over the finished fields; a field set after it would not be
    // covered.
    game.checksum = SavedGameManager::ComputeChecksum(game);
    return game;
}

// A manager holding the automatic save and 999 named games, the store's capacity.
void FillSavedGames(SavedGameManager& manager)
{
    if (!manager.Initialize(SavedGameManager::kDefaultFileName))
        std::abort();
    for (uint32_t n = 0; n < SavedGameManager::kCapacity; ++n) {
        const SavedGamePropertiesResource game = SampleGame(n);
        auto* resource = new MResource;
        const std::string name = "Saved game " + std::to_string(n);
        // The first game takes the automatic-save ID; the others take 999 plus their index, so
        // game 1 gets 1000.
        const uint32_t id = n == 0 ? SavedGameManager::kAutoSaveID : 999 + n;
        // The resource copies sizeof(game) bytes of the structure; any failure aborts, since a
        // partly filled store would measure something else.
        if (!resource->CreateResource(SavedGamePropertiesResource::kType, id, name.c_str(), sizeof(game),
                reinterpret_cast<const uint8_t*>(&game))
            || !manager.AddResourceSorted(resource))
            std::abort();
    }
}

void BM_WriteFullSavedGamesFile(benchmark::State& state)
{
    UseTemporaryPreferences();
    SavedGameManager manager;
    // Filled once; each iteration rewrites the same full file.
    FillSavedGames(manager);
    for (auto _ : state) {
        if (!manager.SaveSavedGamesFile())
            state.SkipWithError("the saved-games file could not be written");
    }
    // Bytes counted are the game records alone, not the file's exact size.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * manager.GetResourceCount()
        * static_cast<int64_t>(sizeof(SavedGamePropertiesResource)));
    state.counters["games"] = manager.GetResourceCount();
}
BENCHMARK(BM_WriteFullSavedGamesFile)->Unit(benchmark::kMillisecond);

void BM_ReadFullSavedGamesFile(benchmark::State& state)
{
    UseTemporaryPreferences();
    {
        SavedGameManager manager;
        FillSavedGames(manager);
        if (!manager.SaveSavedGamesFile())
            std::abort();
    }
    uint32_t games = 0;
    for (auto _ : state) {
        SavedGameManager manager;
        if (!manager.Initialize(SavedGameManager::kDefaultFileName) || !manager.ReadSavedGamesFile())
            state.SkipWithError("the saved-games file could not be read");
        games = manager.GetResourceCount();
        benchmark::DoNotOptimize(games);
    }
    // Only the last iteration's count is checked.
    if (games != SavedGameManager::kCapacity)
        state.SkipWithError("not every saved game was read back");
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * games
        * static_cast<int64_t>(sizeof(SavedGamePropertiesResource)));
    state.counters["games"] = games;
}
BENCHMARK(BM_ReadFullSavedGamesFile)->Unit(benchmark::kMillisecond);

// A pilot's photograph as the name-entry screen takes it: 128 x 128 RGBA after the 32-byte frame.
constexpr uint32_t kPhotographBytes = 32 + 128 * 128 * 4;

// Five scenarios' tables (the store's 100) with a photograph in every place (2000 in the thumbnail store).
void FillScoreTables(ScoreTableManager& manager)
{
    // The thumbnail store is shared across benchmarks, so it is only initialized when not yet done
    // and then emptied over the whole ID range.
    if ((!thumbnailManager.IsInitialized() && !thumbnailManager.Initialize()) || !manager.Initialize())
        std::abort();
    (void)thumbnailManager.DeleteResources(0, 0xFFFFFFFF);
    for (const char* name : {"A.kstv", "B.kstv", "C.kstv", "D.kstv", "E.kstv"})
        (void)manager.CreateAllScoreTables(name, name);
    // Five scenarios must fill the table store exactly; otherwise the counts below would not
    // describe a full file.
    if (manager.GetResourceCount() != ScoreTableManager::kCapacity)
        std::abort();
    std::vector<uint8_t> photograph(kPhotographBytes);
    const ResourceVersionHeader frame =
        ResourceVersionHeader::Make(MResource::MakeType("THUM"), ResourceVersionHeader::kFirstVersion);
    // The version frame takes the first bytes of each photograph; the pixels follow from byte 32.
    memcpy(photograph.data(), &frame, sizeof(frame));
    uint32_t id = ScoreTableManager::kFirstPhotographID;
    for (uint32_t index = 0; index < manager.GetResourceCount(); ++index) {
        for (ScoreTablePlace& place : manager.GetScoreTable(index)->places) {
            // One byte changed per photograph makes each differ from the one before; the index
            // stays between 32 and 4127, inside the buffer.
            photograph[32 + id % 4096] = static_cast<uint8_t>(id);
            auto* resource = new MResource;
            if (!resource->CreateResource(MResource::MakeType("THUM"), id, "Thumbnail Image", kPhotographBytes,
                    photograph.data())
                || !thumbnailManager.AddResourceSorted(resource))
                std::abort();
            // Each place points at its own photograph, with IDs rising by one from the first
            // photograph ID.
            place.photographID = id++;
        }
    }
}

int64_t ScoreFileBytes()
{
    // An estimate of the payload: each table's record plus each place's 65568-byte photograph.
    return static_cast<int64_t>(ScoreTableManager::kCapacity) * sizeof(ScoreTablePropertiesResource)
        + static_cast<int64_t>(ScoreTableManager::kCapacity) * ScoreTableManager::kPlaceCount * kPhotographBytes;
}

void BM_WriteFullHighScoreFile(benchmark::State& state)
{
    UseTemporaryPreferences();
    ScoreTableManager manager;
    FillScoreTables(manager);
    for (auto _ : state) {
        if (!manager.SaveHighScoreTables())
            state.SkipWithError("the high-score file could not be written");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * ScoreFileBytes());
    state.counters["tables"] = manager.GetResourceCount();
    state.counters["photographs"] = thumbnailManager.GetResourceCount();
    (void)thumbnailManager.DeleteResources(0, 0xFFFFFFFF);
}
BENCHMARK(BM_WriteFullHighScoreFile)->Unit(benchmark::kMillisecond);

void BM_ReadFullHighScoreFile(benchmark::State& state)
{
    UseTemporaryPreferences();
    {
        ScoreTableManager manager;
        FillScoreTables(manager);
        if (!manager.SaveHighScoreTables())
            std::abort();
    }
    uint32_t tables = 0;
    uint32_t photographs = 0;
    for (auto _ : state) {
        // A fresh start: the photographs are read into an empty store.
        state.PauseTiming();
        (void)thumbnailManager.DeleteResources(0, 0xFFFFFFFF);
        state.ResumeTiming();
        ScoreTableManager manager;
        if (!manager.Initialize() || !manager.ReadHighScoreTables())
            state.SkipWithError("the high-score file could not be read");
        tables = manager.GetResourceCount();
        photographs = thumbnailManager.GetResourceCount();
    }
    // Every table and one photograph per place must come back, or the figures are dropped.
    if (tables != ScoreTableManager::kCapacity
        || photographs != ScoreTableManager::kCapacity * ScoreTableManager::kPlaceCount)
        state.SkipWithError("not every table and photograph was read back");
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * ScoreFileBytes());
    state.counters["tables"] = tables;
    state.counters["photographs"] = photographs;
    (void)thumbnailManager.DeleteResources(0, 0xFFFFFFFF);
}
BENCHMARK(BM_ReadFullHighScoreFile)->Unit(benchmark::kMillisecond);

} // namespace
