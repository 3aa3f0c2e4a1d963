// Preferences: the first run, the PREF and THUM round trip, replacement rules, and the safe replacing save.
#include "foundation/MFile.h"
#include "foundation/MPreferences.h"
#include "foundation/MResource.h"

#include "LogCapture.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

const uint32_t kThumbnail = MResource::MakeType("THUM");

// The byte at index at is (seed + 7 * at + at / 256), truncated to 8 bits. Without the last term
// the pattern would repeat every 256 bytes, because 7 * 256 is a multiple of 256. For example,
// with seed 1, index 0 gives 1 and index 256 gives 1794, which truncates to 2.
std::vector<uint8_t> Pattern(size_t length, uint8_t seed)
{
    std::vector<uint8_t> bytes(length);
    for (size_t at = 0; at < length; ++at)
        bytes[at] = static_cast<uint8_t>(seed + at * 7 + (at >> 8));
    return bytes;
}

// Copies the record's bytes out of the store; a missing record gives an empty vector.
std::vector<uint8_t> Held(MPreferences& store, uint32_t id)
{
    uint32_t size = 0;
    const uint8_t* data = store.GetPreferenceResource(id, &size);
    if (data == nullptr)
        return {};
    return {data, data + size};
}

// Allocated with new, then handed to AddCustomResource; the tests never delete these objects.
MResource* Thumbnail(uint32_t id, const std::vector<uint8_t>& pixels)
{
    auto* resource = new MResource;
    EXPECT_TRUE(resource->CreateResource(kThumbnail, id, "Pilot thumbnail", static_cast<uint32_t>(pixels.size()),
        pixels.data()));
    return resource;
}

// Each test gets its own preferences folder through XDG_CONFIG_HOME.
class MPreferencesTest : public testing::Test {
protected:
    void SetUp() override
    {
        const char* previous = getenv("XDG_CONFIG_HOME");
        hadConfigHome = previous != nullptr;
        if (hadConfigHome)
            savedConfigHome = previous;
        setenv("XDG_CONFIG_HOME", temp.Path().c_str(), 1);
    }
    // Resets the write-failure counter here as well, so an assertion that leaves a test early
    // cannot leave MFile writes failing for the tests that follow.
    void TearDown() override
    {
        MFile::FailWriteAfter(-1);
        if (hadConfigHome)
            setenv("XDG_CONFIG_HOME", savedConfigHome.c_str(), 1);
        else
            unsetenv("XDG_CONFIG_HOME");
    }

    [[nodiscard]] std::filesystem::path Folder() const { return temp.Path() / "kestrova"; }
    [[nodiscard]] std::filesystem::path PreferencesFile() const { return Folder() / "kestrova.prefs"; }
    [[nodiscard]] std::vector<std::string> FolderNames() const
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(Folder()))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    // Stores two records of 52 and 132 bytes, the second with seed + 1, and then saves.
    void SaveSample(MPreferences& store, uint8_t seed)
    {
        ASSERT_TRUE(store.AddPreferenceResource(3000, "Audio preferences", 52, Pattern(52, seed).data()));
        ASSERT_TRUE(store.AddPreferenceResource(3001, "Other preferences", 132, Pattern(132, seed + 1).data()));
        ASSERT_TRUE(store.SavePreferencesFile());
    }

    testsupport::TempFolder temp;
    bool hadConfigHome = false;
    std::string savedConfigHome;
};

// Initialize creates the preferences folder even though no file exists yet. The read then fails,
// and every lookup returns null.
TEST_F(MPreferencesTest, AFirstRunFindsNoFileAndNoRecords)
{
    LogCapture log;
    MPreferences store;
    ASSERT_TRUE(store.Initialize(MPreferences::kFileName));
    EXPECT_TRUE(std::filesystem::is_directory(Folder())) << "the preferences folder is created";
    EXPECT_FALSE(store.ReadPreferencesFile());
    EXPECT_TRUE(log.Contains("Could not open existing preferences resource file."));
    uint32_t size = 99;
    EXPECT_EQ(store.GetPreferenceResource(4000, &size), nullptr);
    EXPECT_TRUE(log.Contains("The preference resource with ID 4000 does not exist."));
    EXPECT_EQ(store.GetCustomResource(kThumbnail, 10000), nullptr);
}

// The records range from 52 to 175528 bytes. The first thumbnail holds 64 * 48 * 4 = 12288 bytes.
TEST_F(MPreferencesTest, PreferenceRecordsAndThumbnailsSurviveASaveAndANewRun)
{
    const std::vector<std::pair<uint32_t, std::vector<uint8_t>>> records = {
        {2000, Pattern(87764 * 2, 1)}, {2001, Pattern(348, 2)}, {3000, Pattern(52, 3)}, {3001, Pattern(132, 4)},
        {4000, Pattern(147572, 5)}};
    const std::vector<uint8_t> firstThumbnail = Pattern(64 * 48 * 4, 6);
    const std::vector<uint8_t> lastThumbnail = Pattern(100, 7);
    {
        MPreferences store;
        ASSERT_TRUE(store.Initialize(MPreferences::kFileName));
        for (const auto& [id, bytes] : records)
            ASSERT_TRUE(store.AddPreferenceResource(id, "record", static_cast<uint32_t>(bytes.size()), bytes.data()));
        ASSERT_TRUE(store.AddCustomResource(Thumbnail(10000, firstThumbnail)));
        ASSERT_TRUE(store.AddCustomResource(Thumbnail(10016, lastThumbnail)));
        ASSERT_TRUE(store.SavePreferencesFile());
    }
    const std::vector<uint8_t> file = testsupport::ReadWholeFile(PreferencesFile());
    ASSERT_GE(file.size(), 8u);
    // The saved file begins with the eight bytes "MRsrc01" followed by a zero byte.
    EXPECT_EQ(std::string(file.begin(), file.begin() + 8), std::string("MRsrc01\0", 8));

    MPreferences store;
    ASSERT_TRUE(store.Initialize(MPreferences::kFileName));
    ASSERT_TRUE(store.ReadPreferencesFile());
    for (const auto& [id, bytes] : records)
        EXPECT_EQ(Held(store, id), bytes) << id;
    // A read loads only the preference records. Each GetCustomResource call reads one thumbnail
    // from the file and returns a new object, which the caller deletes.
    EXPECT_FALSE(store.ResourceExists(10000)) << "thumbnails are read from the file one at a time, not loaded";
    for (const auto& [id, pixels] : {std::pair {10000u, firstThumbnail}, std::pair {10016u, lastThumbnail}}) {
        MResource* read = store.GetCustomResource(kThumbnail, id);
        ASSERT_NE(read, nullptr) << id;
        EXPECT_EQ(read->GetResourceType(), kThumbnail);
        EXPECT_EQ(std::vector<uint8_t>(read->GetResourceDataPointer(), read->GetResourceDataPointer() + read->GetResourceLength()),
            pixels);
        delete read;
    }
    EXPECT_EQ(store.GetCustomResource(kThumbnail, 10005), nullptr);
    EXPECT_EQ(store.GetCustomResource(MResource::MakeType("PREF"), 10000), nullptr) << "the type must match too";
}

// Adding a record first deletes any record with the same ID. Only the first add logs that nothing
// could be deleted. A custom resource with the same ID replaces a preference record too, so the
// count stays 1.
TEST_F(MPreferencesTest, ARecordStoredAgainReplacesTheFirstWhateverItsType)
{
    LogCapture log;
    MPreferences store;
    ASSERT_TRUE(store.Initialize(MPreferences::kFileName));
    EXPECT_TRUE(store.AddPreferenceResource(3000, "Audio preferences", 52, Pattern(52, 10).data()));
    EXPECT_TRUE(store.AddPreferenceResource(3000, "Audio preferences", 52, Pattern(52, 20).data()));
    EXPECT_EQ(log.Count("The preference resource with ID 3000 could not be deleted."), 1) << "only the first had none";
    EXPECT_EQ(store.GetResourceCount(), 1u);
    EXPECT_EQ(Held(store, 3000), Pattern(52, 20));

    const std::vector<uint8_t> pixels = Pattern(16, 30);
    ASSERT_TRUE(store.AddCustomResource(Thumbnail(3000, pixels)));
    EXPECT_EQ(store.GetResourceCount(), 1u);
    EXPECT_EQ(store.GetResourceFromResourceID(3000)->GetResourceType(), kThumbnail);
    EXPECT_EQ(Held(store, 3000), pixels);
    // Handing back the object the store already holds keeps its bytes intact; the old record is
    // not freed before the new one is added.
    EXPECT_TRUE(store.AddCustomResource(store.GetResourceFromResourceID(3000))) << "handing back a held resource";
    EXPECT_EQ(Held(store, 3000), pixels);
}

TEST_F(MPreferencesTest, ABlockIsTakenOverWholeAndOnlyAMatchingRecordIsOfferedForRewriting)
{
    MPreferences store;
    ASSERT_TRUE(store.Initialize(MPreferences::kFileName));
    const std::vector<uint8_t> bytes = Pattern(300, 40);
    std::vector<uint8_t> block = bytes;
    const uint8_t* given = block.data();
    // Lending keeps the caller's pointer without copying the bytes. A null block is refused and no
    // record is created.
    ASSERT_TRUE(store.LendPreferenceResource(3000, "Pilots", 300, block.data()));
    EXPECT_EQ(Held(store, 3000), bytes);
    EXPECT_EQ(store.GetPreferenceResource(3000, nullptr), given) << "kept without a copy";
    EXPECT_FALSE(store.LendPreferenceResource(3001, "Pilots", 300, nullptr));
    EXPECT_FALSE(store.ResourceExists(3001));

    ASSERT_TRUE(store.AddCustomResource(Thumbnail(3002, Pattern(300, 50))));
    struct Case {
        const char* name;
        uint32_t id;
        const char* description;
        uint32_t size;
        bool offered;
    };
    // A block is offered for rewriting only when the ID, the exact description and the size all
    // match a preference record. A thumbnail with the same size is not offered.
    const Case cases[] = {
        {"the same record", 3000, "Pilots", 300, true},
        {"another size", 3000, "Pilots", 299, false},
        {"another description", 3000, "Pilot", 300, false},
        {"no description", 3000, nullptr, 300, false},
        {"no such record", 3001, "Pilots", 300, false},
        {"not a preference record", 3002, "Pilot thumbnail", 300, false},
    };
    for (const Case& c : cases) {
        uint8_t* offered = store.RewritablePreferenceResource(c.id, c.description, c.size);
        EXPECT_EQ(offered != nullptr, c.offered) << c.name;
        if (offered != nullptr)
            EXPECT_EQ(offered, store.GetPreferenceResource(c.id, nullptr)) << c.name;
    }
}

TEST_F(MPreferencesTest, ALentBlockIsHeldWithoutACopyAndNeverReleased)
{
    // On the stack, and outliving the store: releasing it with the record would be a bad free the sanitizers report.
    uint8_t lent[300];
    MPreferences store;
    ASSERT_TRUE(store.Initialize(MPreferences::kFileName));
    const std::vector<uint8_t> bytes = Pattern(300, 60);
    memcpy(lent, bytes.data(), bytes.size());
    ASSERT_TRUE(store.LendPreferenceResource(3000, "Pilots", 300, lent));
    EXPECT_EQ(store.GetPreferenceResource(3000, nullptr), lent) << "held without a copy";
    EXPECT_EQ(Held(store, 3000), bytes);
    EXPECT_EQ(store.RewritablePreferenceResource(3000, "Pilots", 300), lent);
    EXPECT_FALSE(store.LendPreferenceResource(3001, "Pilots", 300, nullptr));
    EXPECT_FALSE(store.ResourceExists(3001));

    // Replaced by a record of its own, then dropped with every other: the lent bytes are left as they were.
    ASSERT_TRUE(store.LendPreferenceResource(3000, "Pilots", 200, lent));
    EXPECT_EQ(Held(store, 3000), std::vector<uint8_t>(bytes.begin(), bytes.begin() + 200));
    ASSERT_TRUE(store.AddPreferenceResource(3000, "Pilots", 4, bytes.data()));
    ASSERT_TRUE(store.LendPreferenceResource(3002, "Pilots", 300, lent));
    (void)store.DeleteResources(0, 0xFFFFFFFF);
    EXPECT_EQ(std::vector<uint8_t>(lent, lent + 300), bytes);
}

TEST_F(MPreferencesTest, OperationsBeforeInitializeAndASecondInitialize)
{
    LogCapture log;
    MPreferences store;
    EXPECT_FALSE(store.AddPreferenceResource(3000, "x", 1, Pattern(1, 0).data()));
    EXPECT_EQ(store.GetPreferenceResource(3000, nullptr), nullptr);
    // Both calls made before Initialize log this message once each, which makes two.
    EXPECT_EQ(log.Count("The preferences object has not been initialized."), 2);
    EXPECT_FALSE(store.Initialize(nullptr));
    EXPECT_TRUE(log.Contains("The preferences file name was NULL."));

    ASSERT_TRUE(store.Initialize(MPreferences::kFileName));
    // A second Initialize returns true but keeps the first name, so the save still writes
    // kestrova.prefs.
    EXPECT_TRUE(store.Initialize("other.prefs"));
    EXPECT_TRUE(log.Contains("The preferences file is already initialized."));
    SaveSample(store, 1);
    EXPECT_EQ(FolderNames(), std::vector<std::string> {"kestrova.prefs"});
}

// A save never rewrites the old file in place: a second name for the old file still shows the old bytes,
// and no temporary file is left beside the new one.
TEST_F(MPreferencesTest, ASaveWritesANewFileAndRenamesItOverTheOld)
{
    MPreferences store;
    ASSERT_TRUE(store.Initialize(MPreferences::kFileName));
    SaveSample(store, 1);
    const std::vector<uint8_t> before = testsupport::ReadWholeFile(PreferencesFile());
    // The hard link shares the old file's data. If the save rewrote the file in place, the link
    // would show the new bytes; a rename over the old name leaves the link holding the old ones.
    std::filesystem::create_hard_link(PreferencesFile(), Folder() / "old.link");

    SaveSample(store, 50);
    EXPECT_EQ(testsupport::ReadWholeFile(Folder() / "old.link"), before);
    EXPECT_NE(testsupport::ReadWholeFile(PreferencesFile()), before);
    EXPECT_EQ(FolderNames(), (std::vector<std::string> {"kestrova.prefs", "old.link"}));

    MPreferences reader;
    ASSERT_TRUE(reader.Initialize(MPreferences::kFileName));
    ASSERT_TRUE(reader.ReadPreferencesFile());
    EXPECT_EQ(Held(reader, 3001), Pattern(132, 51));
}

TEST_F(MPreferencesTest, AFailedWriteKeepsTheOldFileAndReportsFailure)
{
    MPreferences store;
    ASSERT_TRUE(store.Initialize(MPreferences::kFileName));
    SaveSample(store, 1);
    const std::vector<uint8_t> before = testsupport::ReadWholeFile(PreferencesFile());
    ASSERT_TRUE(store.AddPreferenceResource(4000, "Display preferences", 5000, Pattern(5000, 9).data()));
    // The header, the first table entry, a later entry header, and data: the write fails at each in turn.
    for (const int32_t successfulWrites : {0, 1, 3, 4, 5, 6}) {
        SCOPED_TRACE(successfulWrites);
        LogCapture log;
        // FailWriteAfter(n) lets n writes succeed and fails the next one. The counter is reset
        // straight after the save, so the checks and later saves write normally.
        MFile::FailWriteAfter(successfulWrites);
        EXPECT_FALSE(store.SavePreferencesFile());
        MFile::FailWriteAfter(-1);
        EXPECT_TRUE(log.Contains("ERROR: Function ended unsuccessfully."));
        EXPECT_EQ(testsupport::ReadWholeFile(PreferencesFile()), before);
        EXPECT_EQ(FolderNames(), std::vector<std::string> {"kestrova.prefs"}) << "no temporary file is left";
    }
    EXPECT_TRUE(store.SavePreferencesFile()) << "the next save works again";
    EXPECT_NE(testsupport::ReadWholeFile(PreferencesFile()), before);
}

TEST_F(MPreferencesTest, ASaveIntoAFolderThatBecameAFileFails)
{
    LogCapture log;
    MPreferences store;
    ASSERT_TRUE(store.Initialize(MPreferences::kFileName));
    ASSERT_TRUE(store.AddPreferenceResource(3000, "Audio preferences", 52, Pattern(52, 1).data()));
    // Replaces the preferences folder with a plain file of three bytes. The save then cannot
    // create its new file, and the plain file is left unchanged.
    std::filesystem::remove_all(Folder());
    ASSERT_TRUE(testsupport::WriteWholeFile(Folder(), {1, 2, 3}));
    EXPECT_FALSE(store.SavePreferencesFile());
    EXPECT_TRUE(log.Contains("Could not create new preferences resource file."));
    EXPECT_EQ(testsupport::ReadWholeFile(Folder()), (std::vector<uint8_t> {1, 2, 3}));
}

} // namespace
