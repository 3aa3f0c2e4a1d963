// The high-score file: tables in both byte orders, the game's own writes and the reader's repairs.
#include "foundation/MFile.h"
#include "foundation/MResource.h"
#include "shell/SavedGameManager.h"
#include "shell/ScoreTableManager.h"

#include "../foundation/ContainerBytes.h"
#include "../foundation/LogCapture.h"
#include "PreferencesFolder.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace {

using Table = ScoreTablePropertiesResource;
// The conversion description for a whole table: FileBytes uses it to turn a host-layout table into
// the bytes a file of either byte order holds.
const RecordLayout& layout = recordLayout<Table>;
constexpr const char* kFileName = ScoreTableManager::kFileName;

// A table with every place different: scores, levels, times and dates vary with n and the place.
Table SampleTable(uint32_t n)
{
    Table table;
    ScoreTableManager::InitializeDefaultScoreTable(&table, ("Scenario " + std::to_string(n) + ".kstv").c_str(),
        ("Scenario number " + std::to_string(n)).c_str(), n % 4, n % 5);
    // Every one of the 20 places gets values that depend on both n and k, so a field read from the
    // wrong offset or left unconverted shows up as a byte difference.
    for (uint32_t k = 0; k < 20; ++k) {
        ScoreTablePlace& place = table.places[k];
        memset(place.pilotName, 0, sizeof(place.pilotName));
        snprintf(place.pilotName, sizeof(place.pilotName), "Ace %u-%u", n, k);
        // Scores fall down the table. For n = 0 they run from 100000 at k = 0 to 100000 - 997 * 19
        // = 81057 at k = 19, and for n = 1 they start at 200000.
        place.score = 100000 * (n + 1) - 997 * k;
        place.levelIndex = k;
        // A float field whose bytes change with the place: n = 1, k = 3 gives 12.5 * 4 = 50.0.
        place.playTime = 12.5f * static_cast<float>(k + n);
        // The year runs 2020 to 2039 and the month wraps with k % 12 + 1, so k = 12 gives month 1
        // again.
        place.date = {2020 + static_cast<int32_t>(k), static_cast<int32_t>(k % 12 + 1), 3, 4, 5, 6};
    }
    return table;
}

// A raw copy of the table's memory in host layout, so two tables can be compared byte for byte, as
// the restart test does.
std::vector<uint8_t> HostBytes(const Table& table)
{
    const auto* bytes = reinterpret_cast<const uint8_t*>(&table);
    return {bytes, bytes + sizeof(table)};
}

// The offset of the first byte that differs, or -1: a readable failure for 7160-byte records.
int FirstDifference(const Table& a, const Table& b)
{
    const auto* x = reinterpret_cast<const uint8_t*>(&a);
    const auto* y = reinterpret_cast<const uint8_t*>(&b);
    // A linear scan over the whole record. The first unequal byte is returned as an int so the
    // failure message can report it next to -1.
    for (size_t offset = 0; offset < sizeof(Table); ++offset) {
        if (x[offset] != y[offset])
            return static_cast<int>(offset);
    }
    return -1;
}

// The bytes a file of the given order holds for this table. A failed conversion is reported
// through EXPECT_TRUE without stopping the test.
std::vector<uint8_t> FileBytes(const Table& table, bool bigEndian)
{
    std::vector<uint8_t> bytes(sizeof(table));
    EXPECT_TRUE(layout.WriteRecord({reinterpret_cast<const uint8_t*>(&table), sizeof(table)}, bytes,
        bigEndian ? MFile::kBigEndian : MFile::kLittleEndian));
    return bytes;
}

class ScoreTableFileTest : public testing::Test {
protected:
    // ASSERT_TRUE inside this void helper returns only from the helper, so a write failure is
    // recorded but the test body carries on.
    void WriteContainer(const std::vector<containerbytes::Resource>& resources, bool bigEndian)
    {
        ASSERT_TRUE(
            testsupport::WriteWholeFile(preferences.File(kFileName), containerbytes::Build(resources, bigEndian)));
    }
    static containerbytes::Resource TableResource(uint32_t id, const Table& table, bool bigEndian)
    {
        // Each resource has type "SCOR", the caller's ID and the description "table", with the
        // payload already converted to the file's byte order.
        return {"SCOR", id, "table", FileBytes(table, bigEndian)};
    }

    // Files written through preferences.File are the ones each manager opens when it reads the
    // score file.
    PreferencesFolder preferences;
};

TEST_F(ScoreTableFileTest, TablesOfEitherByteOrderReadBackWithEveryField)
{
    // Each round overwrites the same score file and reads it back with a fresh manager, so nothing
    // carries over between the two byte orders.
    for (const bool bigEndian : {false, true}) {
        SCOPED_TRACE(bigEndian ? "big-endian file" : "little-endian file");
        // IDs 1000, 1001 and 1100 are kept and 1101 is not. The kept tables come back in ID order,
        // so index 2 holds the table written as ID 1100, which is SampleTable(2).
        WriteContainer({TableResource(1000, SampleTable(0), bigEndian), TableResource(1001, SampleTable(1), bigEndian),
                           TableResource(1100, SampleTable(2), bigEndian),
                           TableResource(1101, SampleTable(3), bigEndian)},
            bigEndian);
        ScoreTableManager manager;
        ASSERT_TRUE(manager.Initialize());
        ASSERT_TRUE(manager.ReadHighScoreTables());
        ASSERT_EQ(manager.GetResourceCount(), 3u) << "1101 lies beyond the tables' IDs";
        for (uint32_t index = 0; index < 3; ++index)
            EXPECT_EQ(FirstDifference(*manager.GetScoreTable(index), SampleTable(index)), -1) << index;
        // SampleTable(2) was made with game type 2 % 4 = 2 and difficulty 2 % 5 = 2.
        EXPECT_TRUE(manager.ScoreTableExists("Scenario 2.kstv", 2, 2));
        // After reading a file of either order, the process must be back in host byte order for
        // any later reads.
        EXPECT_EQ(MFile::currentEndianness, MFile::hostEndianness);
    }
}

TEST_F(ScoreTableFileTest, WhatTheGameWritesItReadsBackAfterARestart)
{
    // Snapshots of every table as it was saved, taken before the first manager goes out of scope
    // at the end of the block.
    std::vector<std::vector<uint8_t>> written;
    {
        LogCapture log;
        ScoreTableManager manager;
        ASSERT_TRUE(manager.Initialize());
        // Saving fails while the manager holds no tables.
        EXPECT_FALSE(manager.SaveHighScoreTables());
        EXPECT_TRUE(log.Contains("There are no high scores to save."));
        ASSERT_TRUE(manager.CreateAllScoreTables("Campaign.kstv", "The Campaign"));
        uint32_t dropped = 0;
        // Game type 0 ranks by score, so 99999 beats the default best of 2000 and takes place 0.
        // The ID 99999999 is the value the other tests treat as "no photograph".
        ASSERT_EQ(ScoreTableManager::InsertResult(manager.GetScoreTable(3), 0, "Winner", 99999, 7, 812.5f, 99999999,
                      &dropped),
            0u);
        ASSERT_TRUE(manager.SaveHighScoreTables());
        for (uint32_t index = 0; index < manager.GetResourceCount(); ++index)
            written.push_back(HostBytes(*manager.GetScoreTable(index)));
    }
    ScoreTableManager restarted;
    ASSERT_TRUE(restarted.Initialize());
    ASSERT_TRUE(restarted.ReadHighScoreTables());
    // All 20 tables come back, with IDs 1000 to 1019 in index order.
    ASSERT_EQ(restarted.GetResourceCount(), 20u);
    for (uint32_t index = 0; index < 20; ++index) {
        EXPECT_EQ(HostBytes(*restarted.GetScoreTable(index)), written[index]) << index;
        EXPECT_EQ(restarted.GetResourceIDFromIndex(index), 1000 + index);
    }
    // Index 19 is game type 3 and difficulty 4. The description letters are 'A' plus each value,
    // so it reads "DE".
    EXPECT_STREQ(restarted.GetResource(19)->GetResourceDescription(), "Campaign.kstv DE");
    EXPECT_STREQ(restarted.GetScoreTable(3)->places[0].pilotName, "Winner");
}

TEST_F(ScoreTableFileTest, AMissingFileLeavesTheStoreEmpty)
{
    LogCapture log;
    ScoreTableManager manager;
    ASSERT_TRUE(manager.Initialize());
    // Reading fails without a file and logs it, and the store stays empty.
    EXPECT_FALSE(manager.ReadHighScoreTables());
    EXPECT_TRUE(log.Contains("Could not open existing high scores resource file."));
    EXPECT_EQ(manager.GetResourceCount(), 0u);
}

// A container whose header reads in the other byte order and whose table cannot fit in its 58 bytes: the open
// learns the file's order before it refuses the file. Found by the persistence fuzz target.
const std::vector<uint8_t> kRefusedAfterItsOrderWasRead = {
    0x4D, 0x52, 0x73, 0x72, 0x63, 0x30, 0x31, 0x00, 0xFF, 0x34, 0x34, 0x34, 0x20, 0x34, 0x34, 0x34,
    0x34, 0x34, 0x34, 0x34, 0x34, 0x34, 0x34, 0x34, 0x34, 0x34, 0x34, 0x34, 0x34, 0x34, 0x34, 0x38,
    0x32, 0x31, 0x32, 0xFF, 0xFF, 0x7E, 0xFE, 0x05, 0x37, 0xB1, 0x40, 0x35, 0x32, 0x34, 0x35, 0xFF,
    0xFF, 0xFF, 0xFF, 0xFF, 0xEF, 0xA5, 0x51, 0x51, 0x00, 0x00,
};

// Every later read in the process converts with the current byte order, so a refused file must leave the host's.
TEST_F(ScoreTableFileTest, AFileRefusedAfterItsByteOrderWasReadLeavesTheHostOrderForEveryLaterRead)
{
    // Each case names the file to corrupt, the read call to make and the log line that read must
    // produce when it refuses the file.
    struct Case {
        const char* name;
        const char* fileName;
        std::function<bool()> read;
        const char* message;
    };
    ScoreTableManager scores;
    ASSERT_TRUE(scores.Initialize());
    SavedGameManager games;
    ASSERT_TRUE(games.Initialize(SavedGameManager::kDefaultFileName));
    const Case cases[] = {
        {"high scores", kFileName, [&] { return scores.ReadHighScoreTables(); },
         "Could not open existing high scores resource file."},
        {"saved games", SavedGameManager::kDefaultFileName, [&] { return games.ReadSavedGamesFile(); },
         "Could not open saved games file"},
    };
    for (const Case& c : cases) {
        // Both readers are given the same bytes, each under its own file name.
        ASSERT_TRUE(testsupport::WriteWholeFile(preferences.File(c.fileName), kRefusedAfterItsOrderWasRead));
        LogCapture log;
        EXPECT_FALSE(c.read()) << c.name;
        EXPECT_TRUE(log.Contains("does not fit in the file.")) << c.name;
        EXPECT_TRUE(log.Contains(c.message)) << c.name;
        // The refusal happens after the file's order was learned, so this check catches a current
        // byte order left set to the file's order.
        EXPECT_EQ(MFile::currentEndianness, MFile::hostEndianness) << c.name;
    }
    // Neither refused file adds any resources.
    EXPECT_EQ(scores.GetResourceCount(), 0u);
    EXPECT_EQ(games.GetResourceCount(), 0u);
}

// A table as the reader receives it, changed by `damage`.
void AddTable(ScoreTableManager& manager, uint32_t id, const std::function<void(Table&)>& damage,
              uint32_t length = sizeof(Table))
{
    Table table = SampleTable(id - 1000);
    damage(table);
    std::vector<uint8_t> bytes = HostBytes(table);
    // The length argument cuts or pads the record. sizeof(Table) - 1 drops the last byte, and
    // sizeof(Table) + 4 appends four zero bytes.
    bytes.resize(length);
    auto* resource = new MResource;
    // The ASSERTs here return only from AddTable, not from the calling test.
    ASSERT_TRUE(resource->CreateResource(Table::kType, id, "table", length, bytes.data()));
    ASSERT_TRUE(manager.AddResourceSorted(resource));
}

TEST_F(ScoreTableFileTest, TheReaderTerminatesTextsRepairsTimesAndDropsBadRecords)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    ScoreTableManager manager;
    ASSERT_TRUE(manager.Initialize());
    // Table 1000 has text fields with no terminator anywhere and two play times that are not
    // finite. These are all things the reader repairs rather than refuses.
    AddTable(manager, 1000, [&](Table& t) {
        memset(t.scenarioFileName, 'F', sizeof(t.scenarioFileName));
        memset(t.scenarioName, 'N', sizeof(t.scenarioName));
        memset(t.places[0].pilotName, 'P', sizeof(t.places[0].pilotName));
        memset(t.places[19].pilotName, 'Q', sizeof(t.places[19].pilotName));
        t.places[4].playTime = nan;
        t.places[5].playTime = std::numeric_limits<float>::infinity();
    });
    // A zero version tag makes the header invalid, so the reader drops the whole table and logs
    // it.
    AddTable(manager, 1001, [](Table& t) { t.header.versionTag = 0; });
    AddTable(manager, 1002, [](Table&) {}, sizeof(Table) - 1);
    AddTable(manager, 1003, [](Table&) {}, sizeof(Table) + 4);
    AddTable(manager, 1004, [](Table&) {});
    LogCapture log;
    // Five tables go in and two are left: the repaired 1000 and the untouched 1004. 1001, 1002 and
    // 1003 are dropped.
    manager.ProcessScoreTableResources();
    ASSERT_EQ(manager.GetResourceCount(), 2u);
    EXPECT_EQ(manager.GetResourceIDFromIndex(1), 1004u);
    EXPECT_TRUE(log.Contains("The version header information does not exist."));
    EXPECT_TRUE(log.Contains("A size discrepancy was found for resource 1002."));
    EXPECT_TRUE(log.Contains("A size discrepancy was found for resource 1003."));
    const Table& repaired = *manager.GetScoreTable(0);
    // A terminator is placed at index 255 of each scenario text, so the repaired strings are 255
    // characters long.
    EXPECT_EQ(strlen(repaired.scenarioFileName), 255u);
    EXPECT_EQ(strlen(repaired.scenarioName), 255u);
    // Pilot names are cut the same way, at index 63.
    EXPECT_EQ(std::string(repaired.places[0].pilotName), std::string(63, 'P'));
    EXPECT_EQ(std::string(repaired.places[19].pilotName), std::string(63, 'Q'));
    // The unary plus hands gtest a copied float rather than a reference to the field. NaN and
    // infinity both become 0.
    EXPECT_EQ(+repaired.places[4].playTime, 0.0f);
    EXPECT_EQ(+repaired.places[5].playTime, 0.0f);
    EXPECT_EQ(FirstDifference(*manager.GetScoreTable(1), SampleTable(4)), -1);
    // The repaired table is found again by the name it now holds.
    EXPECT_TRUE(manager.ScoreTableExists(std::string(300, 'F').c_str(), 0, 0));
    // A second validation finds nothing more to fix and returns false. Index 2 holds no table and
    // also gives false.
    EXPECT_FALSE(manager.ValidateScoreTableProperties(0)) << "nothing is left to repair";
    EXPECT_FALSE(manager.ValidateScoreTableProperties(2));
}

} // namespace
