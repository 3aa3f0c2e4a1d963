// The photographs beside the high scores: kept with their places, never ID 0, safe through the file.
#include "foundation/MFile.h"
#include "foundation/MResource.h"
#include "shell/General.h"
#include "shell/Scenario.h"
#include "shell/ScoreTableManager.h"
#include "shell/Thumbnail.h"
#include "shell/ThumbnailManager.h"

#include "../foundation/ContainerBytes.h"
#include "../foundation/LogCapture.h"
#include "PictureContext.h"
#include "PreferencesFolder.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

using Table = ScoreTablePropertiesResource;
// The photograph ID that marks a place with no photograph.
constexpr uint32_t kNone = 99999999;
// The four-character resource type for photographs, built the same way the store builds it.
constexpr uint32_t kThumbnailType = MResource::MakeType("THUM");

// A small picture's 'THUM' data (a 2 x 2 RGBA payload after the frame) in the given byte order.
std::vector<uint8_t> PhotographBytes(uint8_t seed, bool bigEndian)
{
    // A version header followed by a 2 x 2 RGBA payload: 4 pixels x 4 bytes = 16 bytes.
    std::vector<uint8_t> bytes(ResourceVersionHeader::kSize + 16);
    const ResourceVersionHeader frame =
        ResourceVersionHeader::Make(kThumbnailType, ResourceVersionHeader::kFirstVersion);
    // Only the header is converted to the requested order. The payload is single bytes, which read
    // the same in either order.
    EXPECT_TRUE(recordLayout<ResourceVersionHeader>.WriteRecord(
        {reinterpret_cast<const uint8_t*>(&frame), sizeof(frame)}, bytes,
        bigEndian ? MFile::kBigEndian : MFile::kLittleEndian));
    for (uint32_t at = 0; at < 16; ++at)
        bytes[ResourceVersionHeader::kSize + at] = static_cast<uint8_t>(seed + at);
    return bytes;
}

bool HostIsBigEndian()
{
    return MFile::hostEndianness == MFile::kBigEndian;
}

// Puts a photograph straight into the thumbnail store, as reading one would.
void HoldPhotograph(uint32_t id, uint8_t seed)
{
    // The bytes are in host order, as the store would hold them once a reader had converted a
    // file.
    const std::vector<uint8_t> bytes = PhotographBytes(seed, HostIsBigEndian());
    auto* resource = new MResource;
    ASSERT_TRUE(resource->CreateResource(kThumbnailType, id, "Thumbnail Image", static_cast<uint32_t>(bytes.size()),
        bytes.data()));
    ASSERT_TRUE(thumbnailManager.AddResourceSorted(resource)) << id;
}

// A copy of the held bytes, or an empty vector when the ID is not held, so a missing photograph
// fails any comparison with PhotographBytes.
std::vector<uint8_t> HeldPhotograph(uint32_t id)
{
    const MResource* resource = thumbnailManager.GetResourceFromResourceID(id);
    if (resource == nullptr)
        return {};
    const uint8_t* data = resource->GetResourceDataPointer();
    return {data, data + resource->GetResourceLength()};
}

// The 20 photograph IDs in place order, with kNone for places that have none.
std::vector<uint32_t> PlacePhotographs(const Table& table)
{
    std::vector<uint32_t> ids;
    for (const ScoreTablePlace& place : table.places)
        ids.push_back(place.photographID);
    return ids;
}

class ScoreTablePhotographTest : public testing::Test {
protected:
    void SetUp() override
    {
        // thumbnailManager is shared by the whole process. It is initialised at most once, then
        // emptied across the full ID range so each test starts with no photographs.
        if (!thumbnailManager.IsInitialized())
            ASSERT_TRUE(thumbnailManager.Initialize());
        (void)thumbnailManager.DeleteResources(0, 0xFFFFFFFF);
        // AddScoreToTable and GetScoreRank take the scenario, game type and difficulty from these
        // globals. The test later finds the same table with game type 0 and difficulty 1.
        scenario.fileName = "Campaign.kstv";
        scenario.name = "The Campaign";
        general.gameType = General::kCampaign;
        general.difficulty = General::kEasy;
        ASSERT_TRUE(manager.Initialize());
    }
    // Emptying the store again keeps any photographs held here out of later tests.
    void TearDown() override { (void)thumbnailManager.DeleteResources(0, 0xFFFFFFFF); }

    // A manager read from the file as at the next start, with an empty thumbnail store.
    void Restart(ScoreTableManager& restarted)
    {
        (void)thumbnailManager.DeleteResources(0, 0xFFFFFFFF);
        // Because the store is emptied first, every photograph present after this read came from
        // the score file.
        ASSERT_TRUE(restarted.Initialize());
        ASSERT_TRUE(restarted.ReadHighScoreTables());
    }

    PreferencesFolder preferences;
    ScoreTableManager manager;
};

TEST_F(ScoreTablePhotographTest, APhotographJoinsItsNewEntryAndLeavesTheStoreWithThePlace)
{
    ASSERT_TRUE(picturetest::UsePictureContext());
    Thumbnail first;
    Thumbnail second;
    ASSERT_TRUE(picturetest::MakePhotograph(first, 1));
    ASSERT_TRUE(picturetest::MakePhotograph(second, 2));
    std::vector<uint8_t> firstData;
    // The serialised form of the first photograph, used to check that the held copy carries the
    // same pixels.
    ASSERT_TRUE(first.StoreResourceData(&firstData));

    // No tables exist yet. The default best score is 2000, so 5000 ranks first.
    EXPECT_EQ(manager.GetScoreRank(5000, 3, 10.0f), 0u);
    // The default last place holds 100. Only a score above it, such as 101, enters.
    EXPECT_TRUE(manager.PlayerIsTopAce(101, 0, 0.0f));
    EXPECT_FALSE(manager.PlayerIsTopAce(100, 0, 0.0f));
    ASSERT_EQ(manager.AddScoreToTable("Ace", 5000, 3, 100.0f, &first), 0u);
    const Table* table = manager.GetScoreTableResource("Campaign.kstv", "The Campaign", 0, 1);
    ASSERT_NE(table, nullptr);
    // Ranking and adding created the campaign table on demand. Asking for it again reuses it.
    EXPECT_EQ(manager.GetResourceCount(), 1u) << "the current table was made when first asked for";
    EXPECT_STREQ(table->places[0].pilotName, "Ace");
    const uint32_t firstID = table->places[0].photographID;
    // The first photograph takes the first free ID in the score range, 20000.
    EXPECT_EQ(firstID, 20000u);
    const std::vector<uint8_t> held = HeldPhotograph(firstID);
    ASSERT_EQ(held.size(), firstData.size());
    // Only bytes from offset 32 onward are compared; the message on this check places the pixels
    // there.
    EXPECT_TRUE(std::equal(held.begin() + 32, held.end(), firstData.begin() + 32)) << "the pixels are the picture's";

    // A result that does not enter stores nothing.
    EXPECT_EQ(manager.AddScoreToTable("Slow", 50, 0, 0.0f, &second), 20u);
    EXPECT_EQ(thumbnailManager.GetResourceCount(), 1u);

    // The last place with a photograph, then pushed out by a better result: its photograph goes with it.
    ASSERT_EQ(manager.AddScoreToTable("Last", 250, 1, 0.0f, &second), 19u);
    const uint32_t lastID = table->places[19].photographID;
    EXPECT_EQ(lastID, 20001u);
    EXPECT_TRUE(thumbnailManager.ResourceExists(lastID));
    // 260 beats 250 and takes place 19 without a photograph. "Last" drops out and its photograph
    // 20001 is deleted from the store with it.
    ASSERT_EQ(manager.AddScoreToTable("Better", 260, 1, 0.0f, nullptr), 19u);
    EXPECT_EQ(+table->places[19].photographID, kNone) << "an entry without a photograph names none";
    EXPECT_FALSE(thumbnailManager.ResourceExists(lastID));
    EXPECT_TRUE(thumbnailManager.ResourceExists(firstID));

    // Another game type ranks in its own table.
    general.gameType = General::kTimedLevel;
    // Changing the game type picks a different table, which is created on demand, giving two
    // tables.
    EXPECT_EQ(manager.GetScoreRank(0, 0, 42.0f), 0u);
    EXPECT_EQ(manager.GetResourceCount(), 2u);
}

TEST_F(ScoreTablePhotographTest, APhotographThatCannotBeStoredLeavesThePlaceWithoutOneNeverWithID0)
{
    ASSERT_TRUE(picturetest::UsePictureContext());
    Thumbnail picture;
    ASSERT_TRUE(picturetest::MakePhotograph(picture, 3));
    struct Case {
        const char* name;
        // The 17 pilot photographs occupy the IDs from kFirstPilotID to kLastPilotID.
        bool pilots; // the 17 pilot photographs are held
    };
    // Full with pilots: the store refuses (its answer is 0). Without pilots it has room, but only above the
    // IDs the high-score file keeps.
    for (const Case testCase : {Case {"a full store", true}, Case {"no score ID left", false}}) {
        // In both cases every ID in the score photograph range is taken first, so no score ID is
        // free.
        SCOPED_TRACE(testCase.name);
        (void)thumbnailManager.DeleteResources(0, 0xFFFFFFFF);
        if (testCase.pilots) {
            for (uint32_t id = ThumbnailManager::kFirstPilotID; id <= ThumbnailManager::kLastPilotID; ++id)
                HoldPhotograph(id, 1);
        }
        for (uint32_t id = ScoreTableManager::kFirstPhotographID; id <= ScoreTableManager::kLastPhotographID; ++id)
            HoldPhotograph(id, 2);
        const uint32_t held = thumbnailManager.GetResourceCount();
        // The score is above the default best of 2000 in both rounds, so the result always enters.
        const uint32_t place = manager.AddScoreToTable("Unlucky", 9000 + held, 1, 0.0f, &picture);
        ASSERT_LT(place, 20u) << "the result enters all the same";
        const Table* table = manager.GetScoreTableResource("Campaign.kstv", "The Campaign", 0, 1);
        // Storing the photograph fails, so the place gets kNone and never ID 0, and the store's
        // count is unchanged.
        EXPECT_EQ(+table->places[place].photographID, kNone);
        EXPECT_EQ(thumbnailManager.GetResourceCount(), held);
    }
}

TEST_F(ScoreTablePhotographTest, ScoresAndTheirPhotographsTravelThroughTheFile)
{
    // Table 0 is the campaign, easy table and table 19 is timed level, diabolical, which has an ID
    // near the end of the score range.
    ASSERT_TRUE(manager.CreateAllScoreTables("Campaign.kstv", "The Campaign"));
    Table* campaign = manager.GetScoreTable(0);
    Table* timed = manager.GetScoreTable(19);
    campaign->places[0].photographID = 20000;
    campaign->places[19].photographID = 20001;
    timed->places[7].photographID = 21999;
    HoldPhotograph(20000, 10);
    HoldPhotograph(20001, 20);
    HoldPhotograph(21999, 30);
    // 10002 is in the pilot range and is not written with the high scores.
    HoldPhotograph(10002, 40); // a pilot's photograph stays in the preferences
    ASSERT_TRUE(manager.SaveHighScoreTables());
    const std::vector<uint32_t> campaignIDs = PlacePhotographs(*campaign);
    const std::vector<uint32_t> timedIDs = PlacePhotographs(*timed);

    ScoreTableManager restarted;
    // The store is emptied before the read, so the three photographs found afterwards came back
    // from the file.
    Restart(restarted);
    EXPECT_EQ(PlacePhotographs(*restarted.GetScoreTable(0)), campaignIDs);
    EXPECT_EQ(PlacePhotographs(*restarted.GetScoreTable(19)), timedIDs);
    // Three photographs come back: 20000, 20001 and 21999. The pilot photograph does not.
    EXPECT_EQ(thumbnailManager.GetResourceCount(), 3u);
    EXPECT_EQ(HeldPhotograph(20000), PhotographBytes(10, HostIsBigEndian()));
    EXPECT_EQ(HeldPhotograph(20001), PhotographBytes(20, HostIsBigEndian()));
    EXPECT_EQ(HeldPhotograph(21999), PhotographBytes(30, HostIsBigEndian()));
    EXPECT_FALSE(thumbnailManager.ResourceExists(10002));
}

TEST_F(ScoreTablePhotographTest, FilesOfTheOtherByteOrderKeepOnlyTheFirstFivePhotographs)
{
    for (const bool bigEndian : {false, true}) {
        SCOPED_TRACE(bigEndian ? "big-endian file" : "little-endian file");
        (void)thumbnailManager.DeleteResources(0, 0xFFFFFFFF);
        Table table;
        ScoreTableManager::InitializeDefaultScoreTable(&table, "Campaign.kstv", "The Campaign", 0, 1);
        std::vector<containerbytes::Resource> resources;
        std::vector<uint8_t> record(sizeof(table));
        // Each place references its own photograph, 20000 to 20019, all included in the file.
        for (uint32_t k = 0; k < 20; ++k)
            table.places[k].photographID = 20000 + k;
        ASSERT_TRUE(recordLayout<Table>.WriteRecord({reinterpret_cast<const uint8_t*>(&table), sizeof(table)}, record,
            bigEndian ? MFile::kBigEndian : MFile::kLittleEndian));
        resources.push_back({"SCOR", 1000, "Campaign.kstv AB", record});
        for (uint32_t k = 0; k < 20; ++k)
            resources.push_back(
                {"THUM", 20000 + k, "Thumbnail Image", PhotographBytes(static_cast<uint8_t>(k), bigEndian)});
        ASSERT_TRUE(testsupport::WriteWholeFile(preferences.File(ScoreTableManager::kFileName),
            containerbytes::Build(resources, bigEndian)));

        ScoreTableManager reader;
        ASSERT_TRUE(reader.Initialize());
        ASSERT_TRUE(reader.ReadHighScoreTables());
        const Table* read = reader.GetScoreTable(0);
        ASSERT_NE(read, nullptr);
        // The default last score of 100 reads correctly only if the file's order was converted.
        EXPECT_EQ(+read->places[19].score, 100u) << "the scores are converted";
        const bool otherOrder = bigEndian != HostIsBigEndian();
        for (uint32_t k = 0; k < 20; ++k) {
            // From a file in the other order, only places 0 to 4 keep their photographs. Places 5
            // to 19 read as kNone, and their pictures are not added to the store.
            const bool kept = !otherOrder || k < 5;
            EXPECT_EQ(+read->places[k].photographID, kept ? 20000 + k : kNone) << k;
            EXPECT_EQ(thumbnailManager.ResourceExists(20000 + k), kept) << k;
        }
        // The pictures come back in host order whatever order the file had.
        EXPECT_EQ(HeldPhotograph(20003), PhotographBytes(3, HostIsBigEndian()));
    }
}

TEST_F(ScoreTablePhotographTest, PhotographReferencesThatCannotBeHonouredAreDropped)
{
    // A pilot photograph, seed 1, is already held before the file is read.
    HoldPhotograph(10003, 1); // the current pilot's photograph
    Table table;
    ScoreTableManager::InitializeDefaultScoreTable(&table, "Campaign.kstv", "The Campaign", 0, 1);
    // 10003 is a pilot ID, 20001 is valid, the second 20001 repeats it, 20050 is not in the file,
    // 20002 has a damaged frame, 10009 is a pilot ID the file carries, and 20003 has a bad size.
    const uint32_t references[] = {10003, 20001, 20001, 20050, 20002, 10009, 20003};
    for (uint32_t k = 0; k < std::size(references); ++k)
        table.places[k].photographID = references[k];
    std::vector<uint8_t> broken = PhotographBytes(2, HostIsBigEndian());
    broken[28] = 'x'; // the frame's end tag
    std::vector<uint8_t> oddSize = PhotographBytes(3, HostIsBigEndian());
    // Cut to 40 bytes, which is not a valid size for a picture.
    oddSize.resize(40);
    // The table is written raw in host layout into a host-order container, so only the photograph
    // references are under test.
    std::vector<containerbytes::Resource> resources = {
        {"SCOR", 1000, "Campaign.kstv AB",
            std::vector<uint8_t>(reinterpret_cast<const uint8_t*>(&table),
                reinterpret_cast<const uint8_t*>(&table) + sizeof(table))},
        {"THUM", 10009, "Thumbnail Image", PhotographBytes(9, HostIsBigEndian())},
        {"THUM", 20001, "Thumbnail Image", PhotographBytes(1, HostIsBigEndian())},
        {"THUM", 20002, "Thumbnail Image", broken},
        {"THUM", 20003, "Thumbnail Image", oddSize},
    };
    ASSERT_TRUE(testsupport::WriteWholeFile(preferences.File(ScoreTableManager::kFileName),
        containerbytes::Build(resources, HostIsBigEndian())));
    LogCapture log;
    ASSERT_TRUE(manager.ReadHighScoreTables());
    const Table* read = manager.GetScoreTable(0);
    ASSERT_NE(read, nullptr);
    // Only the first 20001 survives. A repeated reference is dropped like the other six.
    const std::vector<uint32_t> expected = {kNone, 20001, kNone, kNone, kNone, kNone, kNone};
    for (uint32_t k = 0; k < expected.size(); ++k)
        EXPECT_EQ(+read->places[k].photographID, expected[k]) << "place " << k;
    // The held pilot photograph keeps its seed-1 bytes, not the file's seed-9 picture.
    EXPECT_EQ(HeldPhotograph(10003), PhotographBytes(1, HostIsBigEndian())) << "a pilot's photograph is never replaced";
    EXPECT_FALSE(thumbnailManager.ResourceExists(10009)) << "a table cannot bring in a pilot's photograph";
    EXPECT_FALSE(thumbnailManager.ResourceExists(20002));
    EXPECT_FALSE(thumbnailManager.ResourceExists(20003)) << "a picture of no valid size";
    EXPECT_TRUE(log.Contains("Some high score photographs could not be read."));
}

TEST_F(ScoreTablePhotographTest, AnInterruptedSaveKeepsThePreviousScoresAndPhotographs)
{
    ASSERT_TRUE(manager.CreateAllScoreTables("Campaign.kstv", "The Campaign"));
    manager.GetScoreTable(0)->places[0].photographID = 20000;
    manager.GetScoreTable(1)->places[3].photographID = 20001;
    HoldPhotograph(20000, 10);
    HoldPhotograph(20001, 20);
    ASSERT_TRUE(manager.SaveHighScoreTables());
    const std::filesystem::path file = preferences.File(ScoreTableManager::kFileName);
    // The file and the folder listing from the last good save. Every failed attempt must leave
    // both exactly like this.
    const std::vector<uint8_t> before = preferences.Contents(ScoreTableManager::kFileName);
    const std::vector<std::string> listing = preferences.Listing();

    // The new state: another entry with its photograph.
    uint32_t dropped = 0;
    // New state to save: table 2 gets a new best score with photograph 20002.
    ASSERT_EQ(ScoreTableManager::InsertResult(manager.GetScoreTable(2), 0, "New", 9999, 4, 0.0f, 20002, &dropped), 0u);
    HoldPhotograph(20002, 30);
    int32_t failures = 0;
    // Each round lets one more write succeed before the next one fails, until a save completes.
    // Every point in the save is interrupted once.
    for (int32_t successfulWrites = 0;; ++successfulWrites) {
        SCOPED_TRACE(successfulWrites);
        // A bound so that a save that never succeeds ends the test instead of looping forever.
        ASSERT_LT(successfulWrites, 1000);
        MFile::FailWriteAfter(successfulWrites);
        const bool saved = manager.SaveHighScoreTables();
        // -1 turns failure injection off, so the checks and later reads run normally.
        MFile::FailWriteAfter(-1);
        if (saved)
            break;
        ++failures;
        EXPECT_EQ(preferences.Contents(ScoreTableManager::kFileName), before);
        EXPECT_EQ(preferences.Listing(), listing) << "no temporary file is left behind";
    }
    // Every write of the container failed once, the photographs' (written last) among them.
    EXPECT_GE(failures, 2 * (20 + 3));

    ScoreTableManager restarted;
    Restart(restarted);
    EXPECT_STREQ(restarted.GetScoreTable(2)->places[0].pilotName, "New");
    EXPECT_EQ(HeldPhotograph(20002), PhotographBytes(30, HostIsBigEndian()));
    // The three photographs come back from the file written by the save that finally succeeded.
    EXPECT_EQ(thumbnailManager.GetResourceCount(), 3u);
}

} // namespace
