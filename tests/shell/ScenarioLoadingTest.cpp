// Scenario loading: the descriptor items, the 31 items over the generated scenarios, resource lists, texture
// reduction, and freeing one scenario before loading another.
#include "shell/GameCheckManager.h"
#include "shell/GameLevelManager.h"
#include "shell/General.h"
#include "shell/Scenario.h"
#include "shell/ScenarioConnections.h"
#include "shell/ScenarioLoading.h"
#include "shell/ScoreTableManager.h"

#include "audio/MusicTrackManager.h"
#include "audio/SoundCategoryManager.h"
#include "audio/SoundEffectManager.h"
#include "display/SpriteImage.h"
#include "display/SpriteManager.h"
#include "foundation/MResource.h"
#include "foundation/ResourceListManager.h"

#include "LogCapture.h"
#include "ScenarioContent.h"
#include "ScenarioTestSupport.h"
#include "SpriteTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

namespace {

using namespace scenariotest;
using Store = ScenarioConnections::Store;

// Four-character resource type codes packed into one 32-bit value by MResource::MakeType; each
// descriptor resource below is found by one of these types together with its ID.
constexpr uint32_t kText = MResource::MakeType("TEXT");
constexpr uint32_t kDate = MResource::MakeType("DATE");
constexpr uint32_t kLong = MResource::MakeType("LONG");
constexpr uint32_t kDouble = MResource::MakeType("DOUB");

// ---- Items 0 and 1 ----------------------------------------------------------------------------------------------

struct DescriptorCase {
    // Label shown through SCOPED_TRACE, so a failing expectation names the case it came from.
    const char* name;
    // Resources written into the case's only scenario file, in host byte order.
    std::vector<Resource> resources;
    // Runs after items 0 and 1 and EndScenarioLoad, against the loaded Scenario::scenario.
    std::function<void(const Scenario&)> check;
    std::vector<std::string> messages; // logged because a resource was absent or unusable
};

// Builds a raw ScenarioDate record whose minute is always 7 and second always 54, so the first
// case's formatted dates end in ":07:54", for example 2006/06/12 hour 22 gives "2006/06/12
// 22:07:54".
std::vector<uint8_t> DateBytes(uint16_t year, uint16_t month, uint16_t day, uint16_t hour)
{
    return ValueData(Scenario::ScenarioDate {year, month, day, hour, 7, 54});
}

// Each case writes one file in its own data folder, loads only items 0 and 1, checks the fields
// and the log, and frees the scenario before the next case.
TEST(ScenarioDescription, ItemsZeroAndOneReadTheDescriptorWithDefaultsAndRepairs)
{
    SetUpManagers();
    // TEXT 1000 to 1005, DATE 1000 and 1001 and LONG 1000 make up the descriptor; TEXT 2000 to
    // 2003, DOUB 2001 and LONG 2004 hold the units and the starting money.
    const std::vector<DescriptorCase> cases = {
        {"every resource",
            {{kText, 1000, TextData("Name")}, {kText, 1001, TextData("Author")}, {kText, 1002, TextData("2.1")},
                {kDate, 1000, DateBytes(2006, 6, 12, 22)}, {kDate, 1001, DateBytes(2006, 6, 14, 10)},
                {kLong, 1000, ValueData(int32_t {6})}, {kText, 1003, TextData("Short")},
                {kText, 1004, TextData("Long")}, {kText, 1005, TextData("Changes")},
                {kText, 2000, TextData("nm")}, {kDouble, 2001, ValueData(512.0)},
                {kText, 2002, TextData("mark")}, {kText, 2003, TextData("marks")},
                {kLong, 2004, ValueData(int32_t {750})}},
            [](const Scenario& s) {
                EXPECT_EQ(s.name, "Name");
                EXPECT_EQ(s.author, "Author");
                EXPECT_EQ(s.version, "2.1");
                EXPECT_EQ(Scenario::scenario->GetCreationDate(), "2006/06/12 22:07:54");
                EXPECT_EQ(Scenario::scenario->GetModificationDate(), "2006/06/14 10:07:54");
                // LONG 1000 stores 6, yet the loaded edit count is expected to be 7.
                EXPECT_EQ(s.numberEdits, 7u);
                EXPECT_EQ(s.shortDescription, "Short");
                EXPECT_EQ(s.longDescription, "Long");
                EXPECT_EQ(s.changes, "Changes");
                EXPECT_EQ(s.distanceUnitName, "nm");
                EXPECT_EQ(s.distanceUnitScale, 512.0);
                EXPECT_EQ(s.singleMonetaryUnit, "mark");
                EXPECT_EQ(s.pluralMonetaryUnit, "marks");
                EXPECT_EQ(s.startingMoney, 750u);
            },
            {}},
        {"no resource",
            {{kText, 999, TextData("unrelated")}},
            [](const Scenario& s) {
                EXPECT_EQ(s.name, "Unknown");
                EXPECT_EQ(s.author, "Unknown");
                EXPECT_EQ(s.version, "Unknown");
                EXPECT_EQ(s.shortDescription, "Unknown");
                EXPECT_EQ(s.numberEdits, 0u);
                // With neither date resource present, both dates are byte-for-byte equal and dated
                // 2024 or later.
                EXPECT_EQ(memcmp(&s.creationDate, &s.modificationDate, sizeof(s.creationDate)), 0);
                EXPECT_GE(s.creationDate.year, 2024);
                // Absent unit and money resources fall back to "km", 256.0, "credit", "credits"
                // and 100, and each absence is logged once.
                EXPECT_EQ(s.distanceUnitName, "km");
                EXPECT_EQ(s.distanceUnitScale, 256.0);
                EXPECT_EQ(s.singleMonetaryUnit, "credit");
                EXPECT_EQ(s.pluralMonetaryUnit, "credits");
                EXPECT_EQ(s.startingMoney, 100u);
            },
            {"Could not read the scenario name resource.", "Could not read the scenario author resource.",
                "Could not read the scenario version resource.",
                "Could not read the scenario creation date resource.",
                "Could not read the scenario modification date resource.",
                "Could not read the scenario number of edits resource.",
                "Could not read the scenario short description resource.",
                "Could not read the scenario long description resource.",
                "Could not read the scenario changes resource.",
                "Could not read the scenario distance unit name resource.",
                "Could not read the scenario distance unit scale resource.",
                "Could not read the scenario single monetary unit resource.",
                "Could not read the scenario plural monetary unit resource.",
                "Could not read the scenario starting money resource."}},
        {"negative money and scale",
            {{kLong, 2004, ValueData(int32_t {-5})}, {kDouble, 2001, ValueData(-128.0)}},
            [](const Scenario& s) {
                // A negative starting money is clamped to 0 and a negative scale is taken by its
                // magnitude, so -128.0 becomes 128.0; neither is reported as unreadable.
                EXPECT_EQ(s.startingMoney, 0u);
                EXPECT_EQ(s.distanceUnitScale, 128.0);
            },
            {}},
        {"numbers shorter than their values and a scale that is no number",
            {{kLong, 2004, {1, 2}}, {kLong, 1000, {7}}, {kDate, 1000, std::vector<uint8_t>(10, 1)},
                {kDouble, 2001, ValueData(std::nan(""))}},
            [](const Scenario& s) {
                // Data shorter than the value it should hold is rejected: 2 bytes for the money, 1
                // byte for the edit count, 10 bytes for a 12-byte date. A NaN scale is rejected as
                // well, and each rejection brings back the default and logs its message.
                EXPECT_EQ(s.startingMoney, 100u);
                EXPECT_EQ(s.numberEdits, 0u);
                EXPECT_EQ(s.distanceUnitScale, 256.0);
            },
            {"Could not read the scenario starting money resource.",
                "Could not read the scenario number of edits resource.",
                "Could not read the scenario creation date resource.",
                "Could not read the scenario distance unit scale resource."}},
        {"a text without its terminator ends with the data",
            {{kText, 1000, {'A', 'B', 'C'}}, {kText, 1001, {0}}},
            [](const Scenario& s) {
                // Three bytes with no 0 give "ABC", so the text stops at the end of the data; a
                // lone 0 byte gives an empty author.
                EXPECT_EQ(s.name, "ABC");
                EXPECT_EQ(s.author, "");
            },
            {}},
    };
    for (const DescriptorCase& test : cases) {
        SCOPED_TRACE(test.name);
        // A fresh folder per case means Case.kstv is the only scenario found, so it sits at index
        // 0.
        DataFolder data;
        ASSERT_TRUE(WriteScenario(data.Scenarios() / "Case.kstv", test.resources));
        ASSERT_TRUE(FindAllScenarios());
        // The capture starts after the scan, so the counts below cover only what the load logs.
        LogCapture log;
        ASSERT_TRUE(StartScenarioLoad(0));
        EXPECT_TRUE(ReadScenarioItem(0));
        EXPECT_TRUE(ReadScenarioItem(1));
        EXPECT_TRUE(EndScenarioLoad());
        test.check(*Scenario::scenario);
        // Each expected message must appear exactly once; a duplicate report fails as surely as a
        // missing one.
        for (const std::string& message : test.messages)
            EXPECT_EQ(log.Count(message), 1) << message;
        EXPECT_EQ(Scenario::scenario->fileName, "Case.kstv");
        // A loaded scenario always carries a nonzero fingerprint, even when its only resource is
        // unrelated.
        EXPECT_NE(Scenario::scenario->fingerprint, 0u);
        // Frees the scenario so that the next case starts with no scenario loaded.
        EXPECT_TRUE(DestroyScenarioData());
    }
}

// The item table runs from 0 to 30, and every item needs a scenario file opened by
// StartScenarioLoad.
TEST(ScenarioDescription, ItemsOutsideTheTableOrWithoutAnOpenFileAreRefused)
{
    SetUpManagers();
    EXPECT_FALSE(ReadScenarioItem(0)) << "no scenario file is open";
    DataFolder data;
    ASSERT_TRUE(WriteScenario(data.Scenarios() / "One.kstv", {{kText, 1000, TextData("One")}}));
    ASSERT_TRUE(FindAllScenarios());
    ASSERT_TRUE(StartScenarioLoad(0));
    // -1 and 31 fall just outside the table; 30, the last index, is accepted.
    EXPECT_FALSE(ReadScenarioItem(-1));
    EXPECT_FALSE(ReadScenarioItem(31));
    EXPECT_TRUE(ReadScenarioItem(30));
    EXPECT_TRUE(EndScenarioLoad());
    // EndScenarioLoad marks the scenario loaded even though only item 30 was read.
    EXPECT_TRUE(scenarioLoaded);
    EXPECT_TRUE(DestroyScenarioData());
    EXPECT_FALSE(scenarioLoaded);
}

// ---- Whole loads ------------------------------------------------------------------------------------------------

class ScenarioLoad : public spritetest::GLTest {
protected:
    // Writes the generated scenario files into the fixture's data folder and scans them, so every
    // test starts with them listed.
    void SetUp() override
    {
        GLTest::SetUp();
        SetUpManagers();
        ASSERT_TRUE(WriteScenarioFiles(data.Scenarios()));
        ASSERT_TRUE(FindAllScenarios());
    }
    void TearDown() override
    {
        (void)DestroyScenarioData();
        if (General::general != nullptr)
            General::general->textureDetail = 0;
        GLTest::TearDown();
    }

    // Loads the listed scenario of that file name through all 31 items.
    void Load(const char* fileName)
    {
        // Finds the file's index in the scanned list; when no entry matches, the index stays -1
        // and the assertion ends the test.
        int32_t index = -1;
        for (uint32_t entry = 0; entry < numberScenarios; ++entry) {
            if (availableScenarios[entry].fileName == fileName)
                index = static_cast<int32_t>(entry);
        }
        ASSERT_GE(index, 0) << fileName;
        ASSERT_TRUE(StartScenarioLoad(index));
        // Items 0 to 30, and each one must report success.
        for (int64_t item = 0; item < 31; ++item)
            EXPECT_TRUE(ReadScenarioItem(item)) << item;
        ASSERT_TRUE(EndScenarioLoad());
    }

    // Rewrites a generated scenario with a marked stand-in record at `ids` of every stand-in range (first or last
    // ID of the range) and optionally a resource list.
    void AddStandInRecords(const char* fileName, uint32_t marker, bool bothEnds)
    {
        // The file is read back, extended and written again, so the fixture must rescan before
        // loading it.
        const std::filesystem::path file = data.Scenarios() / fileName;
        std::vector<Resource> resources = ReadScenario(file);
        ASSERT_FALSE(resources.empty());
        for (const StandInFamilies::Range& range : StandInFamilies::Ranges()) {
            const uint32_t type = ScenarioConnections::Describe(range.store).type;
            resources.push_back({type, range.firstID, StandInFamilies::MarkedRecord(type, marker)});
            if (bothEnds)
                resources.push_back({type, range.lastID, StandInFamilies::MarkedRecord(type, marker)});
        }
        ASSERT_TRUE(WriteScenario(file, resources));
    }

    DataFolder data;
};

// Counts the sprites the sprite manager holds with IDs from `firstID` to `lastID`.
uint32_t Sprites(uint32_t firstID, uint32_t lastID)
{
    return spriteManager.GetSpriteCountInRange(firstID, lastID);
}

TEST_F(ScenarioLoad, TheDemoLoadsThroughAllItemsAndLogsTheItemsNothingReadsYet)
{
    // The fixture wrote two playable scenarios and a backup copy; only the two are listed.
    EXPECT_EQ(numberScenarios, 2u) << "the backup copy is not listed";
    EXPECT_EQ(availableScenarios[scenarioDefaultIndex].fileName, kDemoScenarioFileName);
    EXPECT_TRUE(scenarioAvailable);
    LogCapture log;
    Load(kDemoScenarioFileName);

    const Scenario& loaded = *Scenario::scenario;
    EXPECT_EQ(loaded.name, kDemoScenarioName);
    EXPECT_EQ(loaded.startingMoney, 500u);
    EXPECT_EQ(loaded.numberEdits, 1u);
    // The loaded fingerprint must match the one computed for the same file during the scan.
    EXPECT_EQ(loaded.fingerprint, availableScenarios[scenarioDefaultIndex].fingerprint);
    EXPECT_TRUE(gameCheckManager.IsPlayable());
    EXPECT_STREQ(gameCheckManager.GetRecord().fileNameStamp, kDemoScenarioFileName);

    // Levels: three, each with a carrier, their references to the unconnected families logged as missing.
    ASSERT_EQ(gameLevelManager.GetResourceCount(), 3u);
    const GameLevelProgressionResource& progression = *gameLevelManager.GetGameLevelProgression();
    EXPECT_EQ(progression.numberLevels, 3u);
    EXPECT_STREQ(progression.levels[2].name, "Fortress Strait");
    for (uint32_t level = 0; level < 3; ++level) {
        const GameLevelPropertiesResource& record = *gameLevelManager.GetGameLevel(level);
        EXPECT_EQ(progression.levels[level].levelIndex, level);
        // Unary plus promotes the field to an integer, so it can be passed to EXPECT_EQ even if it
        // is a bit-field and prints as a number on failure.
        EXPECT_EQ(+record.carrierPresent, 1u);
        EXPECT_EQ(+record.carrierIndex, GameLevelPropertiesResource::kNone);
        EXPECT_EQ(+record.mapIndex, level);
        // Every slot names a banner and a voice that the generator's art step adds, which is not built here.
        EXPECT_EQ(+record.numberUsableBillboards, 0u);
        EXPECT_NE(+record.briefingAudioIndex, GameLevelPropertiesResource::kNone);
    }
    // Each of the three levels names carrier ID 1000, so the lookup failure is logged at least
    // three times.
    EXPECT_GE(log.Count("Could not get index for carrier ID 1000."), 3);

    // Sprites, sounds and music tracks.
    EXPECT_EQ(Sprites(kScenarioSpriteFirstID, kScenarioSpriteLastID), 1u);
    EXPECT_EQ(Sprites(kTextureSpriteFirstID, kTextureSpriteLastID), 1u);
    EXPECT_EQ(Sprites(kTileSpriteFirstID, kTileSpriteLastID), 1u);
    // The demo keeps per-level resource lists: the first level's map picture comes with the scenario, the others'
    // with their levels' briefings.
    ASSERT_TRUE(resourceListManager.IsListLoaded());
    EXPECT_TRUE(resourceListManager.levelLoaded[0]);
    EXPECT_EQ(Sprites(kMapSpriteFirstID, kMapSpriteLastID), 1u);
    EXPECT_TRUE(spriteManager.SpriteExists(kMapSpriteFirstID));
    EXPECT_EQ(soundCategoryManager.GetResourceCount(), 2u);
    // Five effects in each of the two ID ranges, ten in all, a figure the removal test relies on.
    EXPECT_EQ(soundEffectManager.GetResourceCountInRange(20000, 21000), 5u);
    EXPECT_EQ(soundEffectManager.GetResourceCountInRange(30000, 31000), 5u);
    EXPECT_EQ(musicTrackManager.GetResourceCount(), 3u);

    // Items 7 to 28 and 30 belong to the libraries above the shell, none of which is connected here.
    EXPECT_EQ(log.Count("Error: no reader is connected for the"), 23);
    for (const char* item : {"particles", "enemy aircraft", "carriers", "snake bosses", "background maps",
             "aircraft progression"})
        EXPECT_EQ(log.Count(std::string("Error: no reader is connected for the ") + item + "; they stay unread."), 1)
            << item;

    EXPECT_TRUE(scenarioLoaded);
    // Four game types times five difficulties: all 20 score tables must exist for the demo once it
    // is loaded.
    for (uint32_t gameType = 0; gameType < 4; ++gameType) {
        for (uint32_t difficulty = 0; difficulty < 5; ++difficulty)
            EXPECT_TRUE(ScoreTableManager::scoreTableManager->ScoreTableExists(kDemoScenarioFileName, gameType, difficulty));
    }
}

TEST_F(ScenarioLoad, FreeingAScenarioLeavesNothingOfItForTheNextLoad)
{
    constexpr uint32_t kDemoMarker = 0xD3D3D3D3;
    constexpr uint32_t kTestMarker = 0x7E577E57;
    // The demo gets records at both ends of every range and the test scenario only at the first
    // ID, so a last-ID record still present after the second load could only be left over from the
    // demo.
    AddStandInRecords(kDemoScenarioFileName, kDemoMarker, true);
    AddStandInRecords(kTestScenarioFileName, kTestMarker, false);
    // Rescans because both files were rewritten.
    ASSERT_TRUE(FindAllScenarios());
    StandInFamilies families;

    Load(kDemoScenarioFileName);
    for (const StandInFamilies::Range& range : StandInFamilies::Ranges()) {
        const ResourceManager& store = families.StoreOf(range.store);
        // The last-ID record carries the demo's marker, so every range was read to its end.
        EXPECT_EQ(StandInFamilies::MarkerOf(store, range.lastID), kDemoMarker)
            << ScenarioConnections::Describe(range.store).name << " " << range.lastID;
    }
    EXPECT_EQ(musicTrackManager.GetResourceCount(), 3u);
    EXPECT_EQ(gameLevelManager.GetNumberLevels(), 3u);

    LogCapture log;
    EXPECT_TRUE(DestroyScenarioData());
    EXPECT_FALSE(scenarioLoaded);
    EXPECT_TRUE(log.Contains("All scenario resources successfully deleted."));
    for (const StandInFamilies::Range& range : StandInFamilies::Ranges()) {
        EXPECT_EQ(families.StoreOf(range.store).GetResourceCountInRange(range.firstID, range.lastID), 0u)
            << ScenarioConnections::Describe(range.store).name << " " << range.firstID;
    }
    // Checks 10000 IDs from the start of each sprite range, which covers everything the demo added
    // there.
    for (const uint32_t first : {kScenarioSpriteFirstID, kTextureSpriteFirstID, kTileSpriteFirstID, kMapSpriteFirstID})
        EXPECT_EQ(Sprites(first, first + 9999), 0u) << first;
    EXPECT_EQ(musicTrackManager.GetResourceCount(), 0u);
    EXPECT_EQ(soundEffectManager.GetResourceCount(), 0u);
    EXPECT_EQ(soundCategoryManager.GetResourceCount(), 0u);
    EXPECT_EQ(gameLevelManager.GetResourceCount(), 0u);
    EXPECT_EQ(gameLevelManager.GetNumberLevels(), 0u);

    Load(kTestScenarioFileName);
    // This message would mean a store still held one of the demo's IDs when the test scenario's
    // record with that ID was read.
    EXPECT_EQ(log.Count("Trying to load another"), 0) << "no store still held one of the demo's IDs";
    for (const StandInFamilies::Range& range : StandInFamilies::Ranges()) {
        const ResourceManager& store = families.StoreOf(range.store);
        const char* name = ScenarioConnections::Describe(range.store).name;
        EXPECT_EQ(StandInFamilies::MarkerOf(store, range.firstID), kTestMarker) << name << " " << range.firstID;
        // Only the first ID was written for the test scenario, so a record at the last ID would be
        // a leftover from the demo.
        EXPECT_FALSE(store.ResourceExists(range.lastID)) << name << " " << range.lastID;
    }
    EXPECT_EQ(musicTrackManager.GetResourceCount(), 3u);
    EXPECT_EQ(gameLevelManager.GetNumberLevels(), 5u);
    EXPECT_STREQ(gameLevelManager.GetGameLevelProgression()->levels[0].name, "Range One");
    // The test scenario has five levels, at slots 0 to 4, so slot 5 holds no level ID.
    EXPECT_EQ(+gameLevelManager.GetGameLevelProgression()->levels[5].levelID, GameLevelPropertiesResource::kNone);
    EXPECT_EQ(Sprites(kMapSpriteFirstID, kMapSpriteLastID), 3u);
    uint32_t emblemID = 0;
    EXPECT_TRUE(spriteManager.GetResourceByName("Test emblem", &emblemID, nullptr));
    EXPECT_EQ(emblemID, kScenarioSpriteFirstID);
    EXPECT_EQ(Scenario::scenario->name, kTestScenarioName);
    // Items 7 to 28 now have readers; the one message left belongs to item 30.
    EXPECT_EQ(log.Count("Error: no reader is connected for the"), 1) << "only the plane ladder has no stand-in";
}

// What the connected removal of the objects in play found when the unload ran it.
struct RemovalSeen {
    // Global because the callback is a captureless lambda; it records the store counts at the
    // moment the unload calls it.
    int calls = 0;
    uint32_t scenarioSprites = 0;
    uint32_t tileSprites = 0;
    uint32_t soundEffects = 0;
    uint32_t levels = 0;
};
RemovalSeen removalSeen;

// The objects in play point into the scenario's sprites and records: they are ended while all of it is still there,
// and once per unload.
TEST_F(ScenarioLoad, FreeingAScenarioEndsTheObjectsInPlayBeforeAnythingTheyPointIntoGoes)
{
    Load(kDemoScenarioFileName);
    // Cleared after the load so that only the unload's call is recorded.
    removalSeen = {};
    ScenarioConnections::ConnectPlayObjectRemoval([] {
        ++removalSeen.calls;
        removalSeen.scenarioSprites = Sprites(kScenarioSpriteFirstID, kScenarioSpriteLastID);
        removalSeen.tileSprites = Sprites(kTileSpriteFirstID, kTileSpriteLastID);
        removalSeen.soundEffects = soundEffectManager.GetResourceCount();
        removalSeen.levels = gameLevelManager.GetResourceCount();
    });
    LogCapture log;
    EXPECT_TRUE(DestroyScenarioData());
    // Disconnected before the second load, so the second unload must run with no removal
    // connected.
    ScenarioConnections::ConnectPlayObjectRemoval(nullptr);
    EXPECT_EQ(removalSeen.calls, 1);
    // Sprites, the ten sound effects and the three level records are all still present when
    // removal runs, so it comes before anything it could point into is freed.
    EXPECT_EQ(removalSeen.scenarioSprites, 1u);
    EXPECT_EQ(removalSeen.tileSprites, 1u);
    EXPECT_EQ(removalSeen.soundEffects, 10u);
    EXPECT_EQ(removalSeen.levels, 3u);
    EXPECT_EQ(log.Count("Removing the objects in play."), 1);
    // Without a connection the unload frees the scenario all the same.
    Load(kDemoScenarioFileName);
    EXPECT_TRUE(DestroyScenarioData());
    // Still 1: the disconnected callback was not called again, yet the sprites were freed.
    EXPECT_EQ(removalSeen.calls, 1);
    EXPECT_EQ(Sprites(kScenarioSpriteFirstID, kScenarioSpriteLastID), 0u);
}

TEST_F(ScenarioLoad, WithAResourceListOnlyLevelZerosListedGraphicsAndSoundsLoad)
{
    const std::filesystem::path file = data.Scenarios() / kDemoScenarioFileName;
    std::vector<Resource> resources = ReadScenario(file);
    // The demo's own list gives way to the one built here.
    std::erase_if(resources, [](const Resource& r) { return r.type == MResource::MakeType("RESL"); });
    {
        // Built with the program's list manager (which the load reads into afterwards).
        ResourceListManager& builder = resourceListManager;
        // Starts from an empty list so nothing from the demo's load remains in it.
        builder.ClearList();
        // Level 0 lists sprite 20000 and sound 20010; level 1 lists sprite 20102, which must not
        // load.
        ASSERT_TRUE(builder.AddResource(0, MResource::MakeType("SPRT"), 20000, "emblem", 1000));
        ASSERT_TRUE(builder.AddResource(0, MResource::MakeType("SEFF"), 20010, "billboard", 1000));
        ASSERT_TRUE(builder.AddResource(1, MResource::MakeType("SPRT"), 20102, "billboard", 1001));
        const std::filesystem::path listFile = data.Path() / "list.kstv";
        MPath folder;
        ASSERT_TRUE(folder.InitializePathFromDirectoryFSRef(&data.Path()));
        MResourceFile container;
        // The list is saved into a separate container and its resources are then copied into the
        // demo, since the list manager saves only to an open resource file.
        ASSERT_TRUE(container.CreateResourceFile(&folder, "list.kstv"));
        ASSERT_TRUE(builder.SaveResourceListPropertiesResource(&container));
        ASSERT_TRUE(container.CloseResourceFile());
        // Emptied again so that IsListLoaded afterwards can only reflect what the load read.
        builder.ClearList();
        for (const Resource& list : ReadScenario(listFile))
            resources.push_back(list);
    }
    ASSERT_TRUE(WriteScenario(file, resources));
    ASSERT_TRUE(FindAllScenarios());

    Load(kDemoScenarioFileName);
    EXPECT_TRUE(resourceListManager.IsListLoaded());
    EXPECT_TRUE(resourceListManager.levelLoaded[0]);
    // Of the three listed resources, only the two on level 0 load; the texture, tile and map
    // ranges stay empty because the list names none of their IDs.
    EXPECT_EQ(Sprites(kScenarioSpriteFirstID, kScenarioSpriteLastID), 1u);
    EXPECT_TRUE(spriteManager.SpriteExists(20000));
    EXPECT_EQ(Sprites(kTextureSpriteFirstID, kTextureSpriteLastID), 0u);
    EXPECT_EQ(Sprites(kTileSpriteFirstID, kTileSpriteLastID), 0u);
    EXPECT_EQ(Sprites(kMapSpriteFirstID, kMapSpriteLastID), 0u);
    EXPECT_EQ(soundEffectManager.GetResourceCount(), 1u);
    EXPECT_TRUE(soundEffectManager.ResourceExists(20010));
    // Sound categories still load in full, so the list does not limit them.
    EXPECT_EQ(soundCategoryManager.GetResourceCount(), 2u);
}

TEST_F(ScenarioLoad, TextureDetailReducesEachSpriteRangeByItsColumnAndRestoresTheParser)
{
    ASSERT_NE(General::general, nullptr);
    // Each row is a texture detail and the expected sheet width for one sprite of each range; each
    // range reduces by its own column.
    struct Case {
        uint32_t detail;
        uint16_t emblem;  // scenario sprite, 64 pixels
        uint16_t terrain; // texture sprite, 128 pixels
        uint16_t tiles;   // tile sprite, 128 pixels
        uint16_t radar;   // map sprite, 128 pixels
    };
    // Detail 0 keeps every sheet at full size; detail 9 falls outside 0 to 8 and also leaves them
    // all whole.
    const Case cases[] = {
        {0, 64, 128, 128, 128},
        {1, 64, 64, 128, 128},
        {3, 64, 32, 64, 64},
        {6, 64, 16, 64, 64}, // the scenario column starts at 128 pixels
        {8, 16, 16, 32, 32},
        {9, 64, 128, 128, 128}, // outside 0..8: the resting values
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.detail);
        General::general->textureDetail = test.detail;
        Load(kDemoScenarioFileName);
        // 20000, 30000, 40000 and 60000 are the first IDs of the scenario, texture, tile and map
        // ranges.
        EXPECT_EQ(spriteManager.GetSpriteFromResourceID(20000)->sheetWidth, test.emblem);
        EXPECT_EQ(spriteManager.GetSpriteFromResourceID(30000)->sheetWidth, test.terrain);
        EXPECT_EQ(spriteManager.GetSpriteFromResourceID(40000)->sheetWidth, test.tiles);
        EXPECT_EQ(spriteManager.GetSpriteFromResourceID(60000)->sheetWidth, test.radar);
        // Only the scenario's own sheets, which are only ever drawn, let their pixels go once uploaded.
        EXPECT_EQ(spriteManager.GetSpriteFromResourceID(20000)->pixels, nullptr);
        for (const uint32_t whole : {30000u, 40000u, 60000u})
            EXPECT_NE(spriteManager.GetSpriteFromResourceID(whole)->pixels, nullptr) << whole;
        // After each load the image parser's reduction settings are back at 0, 256 and keeping
        // pixels, so image reads after the load are not reduced.
        EXPECT_EQ(SpriteImage::loadingReductionFactor, 0u);
        EXPECT_EQ(SpriteImage::minimumReductionSize, 256u);
        EXPECT_TRUE(SpriteImage::keepPixelsAfterUpload);
        // Freed each round so the next detail reloads every sprite from the file.
        EXPECT_TRUE(DestroyScenarioData());
    }
}

} // namespace
