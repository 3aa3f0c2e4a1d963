// Writing and re-reading a full saved-games file (every slot used) and a full high-score file with photographs.
#include "foundation/MResource.h"
#include "shell/SavedGame.h"
#include "shell/SavedGameManager.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

std::filesystem::path removeAtExit;

void RemoveFolder()
{
    std::error_code error;
    std::filesystem::remove_all(removeAtExit, error);
}

// Points the preferences folder at a temporary folder removed at exit.
void UseTemporaryPreferences()
{
    if (!removeAtExit.empty())
        return;
    std::string pattern = (std::filesystem::temp_directory_path() / "kestrova-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr)
        std::abort();
    removeAtExit = pattern;
    std::atexit(RemoveFolder);
    setenv("XDG_CONFIG_HOME", pattern.c_str(), 1);
}

SavedGamePropertiesResource SampleGame(uint32_t n)
{
    SavedGamePropertiesResource game {};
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
        if (!resource->CreateResource(SavedGamePropertiesResource::kType, n == 0 ? SavedGameManager::kAutoSaveID : 999 + n,
                name.c_str(), sizeof(game), reinterpret_cast<const uint8_t*>(&game))
            || !manager.AddResourceSorted(resource))
            std::abort();
    }
}

void BM_WriteFullSavedGamesFile(benchmark::State& state)
{
    UseTemporaryPreferences();
    SavedGameManager manager;
    FillSavedGames(manager);
    for (auto _ : state) {
        if (!manager.SaveSavedGamesFile())
            state.SkipWithError("the saved-games file could not be written");
    }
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
    if (games != SavedGameManager::kCapacity)
        state.SkipWithError("not every saved game was read back");
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * games
        * static_cast<int64_t>(sizeof(SavedGamePropertiesResource)));
    state.counters["games"] = games;
}
BENCHMARK(BM_ReadFullSavedGamesFile)->Unit(benchmark::kMillisecond);

} // namespace
