// Finding the scenario files: name filters, order, the limit of 15, unreadable files, the default scenario, and
// the clamping of the scenario to load.
#include "shell/GameCheckManager.h"
#include "shell/GameCheckPropertiesResource.h"
#include "shell/Scenario.h"
#include "shell/ScenarioLoading.h"

#include "foundation/MFile.h"
#include "foundation/MResource.h"

#include "LogCapture.h"
#include "ScenarioTestSupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

using namespace scenariotest;
using Kind = GameCheckManager::GameCheckScenarioType;

// Resource type for the scenario's name (ID 1000) and author (ID 1001).
constexpr uint32_t kText = MResource::MakeType("TEXT");

// The record keeps the manager's defaults except for the playable word and the kind flags, and is
// returned as raw bytes through ValueData.
std::vector<uint8_t> CheckRecord(uint32_t playable, Kind kind)
{
    GameCheckPropertiesResource record {};
    GameCheckManager::MakeDefaultRecord(record);
    record.playable = playable;
    GameCheckManager::SetKindFlags(record, kind);
    return ValueData(record);
}

// A scenario file with a name, an author and a check record.
void WriteListedScenario(const std::filesystem::path& file, const char* name, uint32_t playable = 1,
                         Kind kind = Kind::kKind8)
{
    // Each listed file holds three resources: its name as TEXT 1000, "Author" as TEXT 1001, and a
    // check record at ID 1000.
    ASSERT_TRUE(WriteScenario(file, {{kText, 1000, TextData(name)}, {kText, 1001, TextData("Author")},
                                        {GameCheckPropertiesResource::kType, 1000, CheckRecord(playable, kind)}}));
}

// Collects the file names of the first numberScenarios entries in list order.
std::vector<std::string> ListedNames()
{
    std::vector<std::string> names;
    for (uint32_t entry = 0; entry < numberScenarios; ++entry)
        names.emplace_back(availableScenarios[entry].fileName.Data());
    return names;
}

class ScenarioDiscovery : public testing::Test {
protected:
    void SetUp() override { SetUpManagers(); }
    DataFolder data;
};

// Only names ending in lower-case ".kstv" are expected to be listed. A stem ending in "~" and one
// digit marks a backup, so Campaign~3 and ~1 are skipped while Campaign~34 and A~x are kept. The
// listed order is by bytes: '.' (0x2E) sorts before '3' (0x33), which sorts before '~' (0x7E).
TEST_F(ScenarioDiscovery, OnlyScenarioFilesThatAreNotBackupsAreListedInNameOrder)
{
    struct Entry {
        const char* fileName;
        bool listed;
        const char* message; // what the listing logs for it, if anything
    };
    const Entry entries[] = {
        {"Campaign.kstv", true, nullptr},
        {"Campaign3.kstv", true, nullptr},
        {"Campaign~3.kstv", false, "Entry Campaign~3.kstv a scenario backup file and should not be loaded."},
        {"Campaign~34.kstv", true, nullptr},
        {"Campaign.KSTV", false, "Entry Campaign.KSTV not a scenario file."},
        {"Notes.kstv.txt", false, "Entry Notes.kstv.txt not a scenario file and does not end in \".kstv\"."},
        {"readme", false, "Entry readme not a scenario file."},
        {"~1.kstv", false, "Entry ~1.kstv a scenario backup file and should not be loaded."},
        {"A~x.kstv", true, nullptr},
    };
    for (const Entry& entry : entries)
        WriteListedScenario(data.Scenarios() / entry.fileName, entry.fileName);
    // A directory whose name ends in ".kstv" is logged as a directory and is not listed.
    std::filesystem::create_directory(data.Scenarios() / "Folder.kstv");

    LogCapture log;
    ASSERT_TRUE(FindAllScenarios());
    EXPECT_EQ(ListedNames(), (std::vector<std::string> {"A~x.kstv", "Campaign.kstv", "Campaign3.kstv",
                                 "Campaign~34.kstv"}));
    for (const Entry& entry : entries) {
        if (entry.message != nullptr)
            EXPECT_TRUE(log.Contains(entry.message)) << entry.fileName;
    }
    EXPECT_TRUE(log.Contains("was a directory."));
    // Index 1 is Campaign.kstv. Its name reads as the file name because WriteListedScenario stores
    // the file name as the name text.
    EXPECT_EQ(availableScenarios[1].name, "Campaign.kstv");
    EXPECT_EQ(availableScenarios[1].author, "Author");
    // All four listed files carry a playable kind-8 record, and all four are counted as available.
    EXPECT_EQ(numberAvailableScenarios, 4u);
}

TEST_F(ScenarioDiscovery, AtMostFifteenAreListedAndTheRestPassedOverSilently)
{
    // Twenty files are written, but only the first 15 by name are expected in the list, and the
    // later ones leave no log entry.
    for (uint32_t file = 0; file < 20; ++file) {
        // The zero padding makes name order match number order, so "Scenario 09" sorts before
        // "Scenario 10".
        const std::string name = "Scenario " + std::string(file < 10 ? "0" : "") + std::to_string(file) + ".kstv";
        WriteListedScenario(data.Scenarios() / name, name.c_str());
    }
    LogCapture log;
    ASSERT_TRUE(FindAllScenarios());
    ASSERT_EQ(numberScenarios, 15u);
    EXPECT_EQ(availableScenarios[0].fileName, "Scenario 00.kstv");
    EXPECT_EQ(availableScenarios[14].fileName, "Scenario 14.kstv");
    EXPECT_FALSE(log.Contains("Entry Scenario 15.kstv"));
}

TEST_F(ScenarioDiscovery, AnEmptyOrMissingFolderListsNothingAndNothingCanBeLoaded)
{
    ASSERT_TRUE(FindAllScenarios());
    EXPECT_EQ(numberScenarios, 0u);
    // With nothing listed there is no default (-1). Every requested index is expected to fail
    // without leaving the resource file open.
    EXPECT_EQ(scenarioDefaultIndex, -1);
    EXPECT_FALSE(scenarioAvailable);
    for (const int64_t index : {int64_t {-1}, int64_t {0}, int64_t {3}})
        EXPECT_FALSE(StartScenarioLoad(index)) << index;
    EXPECT_FALSE(scenarioResourceFile.IsOpen());

    // std::filesystem::remove deletes a directory only when it is empty, which it is here. The
    // search must then return false and log the missing folder.
    std::filesystem::remove(data.Scenarios());
    LogCapture log;
    EXPECT_FALSE(FindAllScenarios());
    EXPECT_TRUE(log.Contains("Could not find the Scenarios directory."));
    EXPECT_EQ(numberScenarios, 0u);
}

TEST_F(ScenarioDiscovery, AFileThatDoesNotOpenIsListedAsUnknownAndUnplayable)
{
    // Broken.kstv sorts first. It is still listed, but with "Unknown" texts and zero fingerprint,
    // playable and allowed, and only Good.kstv counts as available.
    std::ofstream(data.Scenarios() / "Broken.kstv") << "not a container at all";
    WriteListedScenario(data.Scenarios() / "Good.kstv", "Good");
    ASSERT_TRUE(FindAllScenarios());
    ASSERT_EQ(numberScenarios, 2u);
    const AvailableScenario& broken = availableScenarios[0];
    EXPECT_EQ(broken.fileName, "Broken.kstv");
    EXPECT_EQ(broken.name, "Unknown");
    EXPECT_EQ(broken.author, "Unknown");
    EXPECT_EQ(broken.fingerprint, 0u);
    EXPECT_EQ(broken.playable, 0);
    EXPECT_EQ(broken.allowed, 0);
    EXPECT_NE(availableScenarios[1].fingerprint, 0u);
    EXPECT_EQ(numberAvailableScenarios, 1u);
}

TEST_F(ScenarioDiscovery, TheDefaultScenarioIsTheNamedFileOrElseTheFirst)
{
    struct Case {
        const char* name;
        bool withDefaultFile;
        uint32_t defaultPlayable;
        Kind defaultKind;
        uint32_t firstPlayable;
        Kind firstKind;
        int32_t expectedIndex;
        bool expectedAvailable;
    };
    // When the named default file exists, the test expects it at index 1, after Alpha.kstv. It is
    // available only with playable word 1 and kind 8, and kind 4 makes it unavailable. Without it,
    // index 0 is chosen and its kind is ignored: kind 2 with playable 1 is available.
    const Case cases[] = {
        {"named file, playable and allowed", true, 1, Kind::kKind8, 1, Kind::kKind8, 1, true},
        {"named file, not allowed", true, 1, Kind::kKind4, 1, Kind::kKind8, 1, false},
        {"named file, not playable", true, 0, Kind::kKind8, 1, Kind::kKind8, 1, false},
        {"no named file: the first, by its playable flag alone", false, 0, Kind::kKind8, 1, Kind::kKind2, 0, true},
        {"no named file, the first unplayable", false, 0, Kind::kKind8, 2, Kind::kKind8, 0, false},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // Each case gets its own data folder, so the default file from one case does not carry
        // into the next.
        DataFolder folder;
        WriteListedScenario(folder.Scenarios() / "Alpha.kstv", "Alpha", test.firstPlayable, test.firstKind);
        if (test.withDefaultFile)
            WriteListedScenario(folder.Scenarios() / kDefaultScenarioFileName, "Default", test.defaultPlayable,
                                test.defaultKind);
        ASSERT_TRUE(FindAllScenarios());
        EXPECT_EQ(scenarioDefaultIndex, test.expectedIndex);
        EXPECT_EQ(scenarioAvailable, test.expectedAvailable);
    }
}

TEST_F(ScenarioDiscovery, TheScenarioToLoadIsClampedToTheList)
{
    for (const char* name : {"A.kstv", "B.kstv", "C.kstv"})
        WriteListedScenario(data.Scenarios() / name, name);
    ASSERT_TRUE(FindAllScenarios());
    struct Case {
        int64_t requested;
        int32_t index;
    };
    // Requests are clamped to the three entries, so -3 loads index 0 and 40 loads index 2. Each
    // load is ended before the next starts.
    for (const Case test : {Case {-3, 0}, Case {1, 1}, Case {40, 2}}) {
        ASSERT_TRUE(StartScenarioLoad(test.requested)) << test.requested;
        EXPECT_EQ(scenarioIndex, test.index);
        EXPECT_EQ(scenarioName, availableScenarios[test.index].fileName);
        EXPECT_EQ(Scenario::scenario->fileName, availableScenarios[test.index].fileName);
        EXPECT_EQ(Scenario::scenario->fingerprint, availableScenarios[test.index].fingerprint);
        EXPECT_TRUE(EndScenarioLoad());
    }
    // The list is not searched again, so index 2 still names C.kstv. Opening it fails, is logged,
    // and leaves scenarioLoaded false.
    std::filesystem::remove(data.Scenarios() / "C.kstv");
    LogCapture log;
    EXPECT_FALSE(StartScenarioLoad(2));
    EXPECT_TRUE(log.Contains("Could not open the scenario resource file \"C.kstv\"."));
    EXPECT_FALSE(scenarioLoaded);
}

} // namespace
