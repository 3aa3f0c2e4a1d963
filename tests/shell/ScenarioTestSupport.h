// Helpers of the scenario tests: a private data folder, the run's managers set up once, and scenario files.
#pragma once

#include "shell/ScenarioConnections.h"

#include "TestSupport.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

class ResourceManager;

namespace scenariotest {

// Initialises, once per program, the managers a scenario load fills: the sprite store, the game levels, the
// scenario check, the score tables and the audio stores; and clears the scenario globals.
void SetUpManagers();

// A data folder with an empty "Scenarios" folder, installed as $KESTROVA_DATA while the object lives.
class DataFolder {
public:
    DataFolder();
    ~DataFolder();
    DataFolder(const DataFolder&) = delete;
    DataFolder& operator=(const DataFolder&) = delete;
    [[nodiscard]] std::filesystem::path Scenarios() const { return temp.Path() / "Scenarios"; }
    [[nodiscard]] const std::filesystem::path& Path() const { return temp.Path(); }

private:
    testsupport::TempFolder temp;
    std::string previous;
    bool hadPrevious = false;
};

// One resource of a hand-made scenario file; data in host order.
struct Resource {
    uint32_t type;
    uint32_t id;
    std::vector<uint8_t> data;
};
// Writes a container with the resources through the game's container writer; with `bigEndian`, a container in
// that byte order built byte by byte (the resources' data must then already be in that order).
bool WriteScenario(const std::filesystem::path& file, const std::vector<Resource>& resources, bool bigEndian = false);
// Every resource of a container, in its table order.
std::vector<Resource> ReadScenario(const std::filesystem::path& file);

std::vector<uint8_t> TextData(const char* text);
template <typename Value>
std::vector<uint8_t> ValueData(const Value& value)
{
    std::vector<uint8_t> data(sizeof(Value));
    memcpy(data.data(), &value, sizeof(Value));
    return data;
}

// Record stores standing in for the families above the shell, which these tests leave out: one plain store per
// connectable store, connected with a reader for each load item that reads the raw records of its ranges. The
// connections are undone on destruction.
class StandInFamilies {
public:
    StandInFamilies();
    ~StandInFamilies();
    StandInFamilies(const StandInFamilies&) = delete;
    StandInFamilies& operator=(const StandInFamilies&) = delete;

    [[nodiscard]] ResourceManager& StoreOf(ScenarioConnections::Store store);

    // Every ID range a stand-in store is read and freed over: (store, first ID, last ID).
    struct Range {
        ScenarioConnections::Store store;
        uint32_t firstID;
        uint32_t lastID;
    };
    static const std::vector<Range>& Ranges();
    // A record of the stand-in families: a version frame of the store's type and a marker word.
    static std::vector<uint8_t> MarkedRecord(uint32_t type, uint32_t marker);
    // The marker word of a held record, or 0.
    static uint32_t MarkerOf(const ResourceManager& store, uint32_t resourceID);

private:
    std::unique_ptr<ResourceManager> stores[ScenarioConnections::kStoreCount];
};

} // namespace scenariotest
