// Level resource lists: the editing side's writer, the reader in both byte orders, queries and unsound lists.
#include "foundation/MFile.h"
#include "foundation/MPath.h"
#include "foundation/MResourceFile.h"
#include "foundation/ResourceListManager.h"

#include "ContainerBytes.h"
#include "LogCapture.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

// Checks the level resource list from both sides. A ResourceListManager used as writer collects
// items with AddResource and saves them as 'RESL' 1000. Fresh managers then read that resource
// back from a scenario container in host byte order and in swapped byte order. ListBytes builds
// list data directly through the record layouts, so the refusal test can craft heads and items the
// writer would never produce. ReadScenario wraps any such data in a container next to an unrelated
// resource. The queries tested per level are the count, the item at an index, whether an item is
// needed before a level, and whether an item is listed only for levels not yet loaded.
const uint32_t kSprite = MResource::MakeType("SPRT");
const uint32_t kSound = MResource::MakeType("SEFF");

// A plain description of a list for ListBytes. Each pair sets only the level it names, and every
// other count and first stays zero from the zeroed head. Entries are written in order after the
// head, and trailingBytes adds that many filler bytes after the last entry.
struct ListContents {
    std::vector<std::pair<uint32_t, uint32_t>> levelCounts;  // (level, count)
    std::vector<std::pair<uint32_t, uint32_t>> levelFirsts;  // (level, first); unnamed levels start at 0
    std::vector<ResourceListEntry> entries;
    uint32_t trailingBytes = 0;
};

// The data of a 'RESL' resource in the chosen byte order, made through the record layouts.
std::vector<uint8_t> ListBytes(const ListContents& contents, bool bigEndian)
{
    const uint32_t order = bigEndian ? MFile::kBigEndian : MFile::kLittleEndian;
    ResourceListHead head {};
    head.frame = ResourceVersionHeader::Make(MResource::MakeType("RESL"), ResourceVersionHeader::kFirstVersion);
    for (const auto& [level, count] : contents.levelCounts)
        head.count[level] = count;
    for (const auto& [level, first] : contents.levelFirsts)
        head.first[level] = first;
    // The buffer is filled with 0xEE so that bytes no record writes stand out. For example, two
    // entries and five trailing bytes give ResourceListHead::kSize + 16 + 5 bytes, with the last
    // five left as 0xEE.
    std::vector<uint8_t> bytes(ResourceListHead::kSize + contents.entries.size() * 8 + contents.trailingBytes, 0xEE);
    EXPECT_TRUE(recordLayout<ResourceListHead>.WriteRecord(
        {reinterpret_cast<const uint8_t*>(&head), sizeof(head)}, bytes, order));
    // Entry n starts at kSize + n * 8, since each entry record takes 8 bytes in the data.
    for (size_t n = 0; n < contents.entries.size(); ++n)
        EXPECT_TRUE(recordLayout<ResourceListEntry>.WriteRecord(
            {reinterpret_cast<const uint8_t*>(&contents.entries[n]), 8},
            std::span<uint8_t>(bytes).subspan(ResourceListHead::kSize + n * 8), order));
    return bytes;
}

class ResourceListManagerTest : public testing::Test {
protected:
    // MFile::currentEndianness is shared by the whole process. Saving it here and restoring it in
    // TearDown keeps whatever a read leaves there from reaching later tests.
    void SetUp() override
    {
        savedOrder = MFile::currentEndianness;
        ASSERT_TRUE(folder.InitializePathFromDirectoryFSRef(&temp.Path()));
    }
    void TearDown() override { MFile::currentEndianness = savedOrder; }

    // Reads a scenario container, in the chosen order, holding `list` as 'RESL' 1000 (none when null).
    bool ReadScenario(ResourceListManager& manager, const std::vector<uint8_t>* list, bool bigEndian)
    {
        // The 'EAIR' resource is always present. With no list the container therefore still holds
        // something, and only the 'RESL' resource is absent.
        std::vector<containerbytes::Resource> resources = {{"EAIR", 1000, "enemy", {1, 2, 3, 4}}};
        if (list != nullptr)
            resources.push_back({"RESL", 1000, "Resource list", *list});
        EXPECT_TRUE(testsupport::WriteWholeFile(temp.Path() / "scenario.kstv", containerbytes::Build(resources, bigEndian)));
        MResourceFile file;
        EXPECT_TRUE(file.OpenResourceFile(&folder, "scenario.kstv"));
        // The manager reads while the container is open. Closing comes afterwards, and its result
        // is ignored.
        const bool read = manager.ReadResourceListPropertiesResource(&file);
        (void)file.CloseResourceFile();
        return read;
    }

    // Collects a level's items by index, from 0 up to the level's count, in the order the manager
    // holds them. Every lookup below the count must succeed.
    static std::vector<std::pair<uint32_t, uint32_t>> LevelItems(const ResourceListManager& manager, uint32_t level)
    {
        std::vector<std::pair<uint32_t, uint32_t>> items;
        for (uint32_t n = 0; n < manager.GetNumberResourcesForLevel(level); ++n) {
            uint32_t type = 0;
            uint32_t id = 0;
            EXPECT_TRUE(manager.GetResourceInformation(level, n, &type, &id));
            items.emplace_back(type, id);
        }
        return items;
    }

    testsupport::TempFolder temp;
    MPath folder;
    uint32_t savedOrder = 0;
};

TEST_F(ResourceListManagerTest, TheWrittenListReadsBackInEitherByteOrder)
{
    ResourceListManager writer;
    // Each of the nine additions answers true, even the skipped ones. The repeat for level 3 and
    // the two out-of-range IDs are dropped, which leaves six items in the build list: five for
    // real levels plus level 60's.
    const std::vector<std::tuple<uint32_t, uint32_t, uint32_t>> additions = {
        {2, kSprite, 1}, {1, kSprite, 5}, {1, kSound, 9}, {0, kSprite, 1000}, {0, kSound, 1000},
        {3, kSprite, 5},          // already listed for level 1
        {60, kSprite, 77},        // no such level: never written
        {1, kSprite, 0},          // IDs outside 1 to 99999998 name nothing
        {1, kSprite, 99999999}};
    for (const auto& [level, type, id] : additions)
        EXPECT_TRUE(writer.AddResource(level, type, id, "enemy aircraft", 1234));
    EXPECT_EQ(writer.GetBuildList().Count(), 6u);

    MResourceFile out;
    ASSERT_TRUE(out.CreateResourceFile(&folder, "list.kstv"));
    ASSERT_TRUE(writer.SaveResourceListPropertiesResource(&out));
    ASSERT_TRUE(out.CloseResourceFile());

    MResourceFile in;
    ASSERT_TRUE(in.OpenResourceFile(&folder, "list.kstv"));
    MResource* written = in.GetResource(MResource::MakeType("RESL"), 1000);
    (void)in.CloseResourceFile();
    ASSERT_NE(written, nullptr);
    EXPECT_STREQ(written->GetResourceDescription(), "Resource list");
    // The saved data is the head plus one 8-byte item for each of the five real-level items: 1456
    // + 40 = 1496 bytes.
    ASSERT_EQ(written->GetResourceLength(), 1456u + 5 * 8) << "level 60's record is not stored";
    // The data is copied out before the resource is deleted, because the pointer reaches into the
    // resource.
    const std::vector<uint8_t> hostList(written->GetResourceDataPointer(), written->GetResourceDataPointer() + 1496);
    delete written;

    // Items come back per level in the list's own order, not in the order they were added. Level 0
    // was given the sprite first, but it reads the sound first.
    const std::vector<std::pair<uint32_t, uint32_t>> level0 = {{kSound, 1000}, {kSprite, 1000}};
    const std::vector<std::pair<uint32_t, uint32_t>> level1 = {{kSound, 9}, {kSprite, 5}};
    const std::vector<std::pair<uint32_t, uint32_t>> level2 = {{kSprite, 1}};
    EXPECT_EQ(LevelItems(writer, 1), level1) << "the writer keeps what it wrote as its loaded list";

    // The same list as a machine of the other byte order writes it: every number reversed, frame included.
    std::vector<uint8_t> otherList = hostList;
    (void)recordLayout<ResourceListHead>.SwapBytes(otherList);
    for (uint32_t at = 1456; at < otherList.size(); at += 8)
        (void)recordLayout<ResourceListEntry>.SwapBytes(std::span<uint8_t>(otherList).subspan(at, 8));
    // A host-order list goes into a container of the host's order, and the swapped list into a
    // container of the opposite order. Each reader therefore sees container and list in one
    // consistent order.
    const bool hostIsBig = MFile::hostEndianness == MFile::kBigEndian;
    for (const bool otherOrder : {false, true}) {
        SCOPED_TRACE(otherOrder ? "other byte order" : "host byte order");
        ResourceListManager reader;
        ASSERT_TRUE(ReadScenario(reader, otherOrder ? &otherList : &hostList, otherOrder != hostIsBig));
        EXPECT_TRUE(reader.IsListLoaded());
        EXPECT_EQ(LevelItems(reader, 0), level0);
        EXPECT_EQ(LevelItems(reader, 1), level1);
        EXPECT_EQ(LevelItems(reader, 2), level2);
        for (uint32_t level = 3; level <= 50; ++level)
            EXPECT_EQ(reader.GetNumberResourcesForLevel(level), 0u) << level;
        // Index 2 is past level 1's two items, and level 50 lists nothing.
        EXPECT_FALSE(reader.GetResourceInformation(1, 2, nullptr, nullptr));
        EXPECT_FALSE(reader.GetResourceInformation(50, 0, nullptr, nullptr));
        // Only levels below the one asked about count. Sprite 5 is listed for level 1, so it is
        // needed at level 2 but not at level 1, and nothing lies below level 0. Level 1000 is
        // above every level, so sprite 1 from level 2 counts there.
        EXPECT_TRUE(reader.IsResourceNeeded(2, kSprite, 5));
        EXPECT_FALSE(reader.IsResourceNeeded(1, kSprite, 5)) << "only levels below the one asked about count";
        EXPECT_FALSE(reader.IsResourceNeeded(0, kSprite, 1000));
        EXPECT_TRUE(reader.IsResourceNeeded(1000, kSprite, 1));
        EXPECT_FALSE(reader.IsResourceNeeded(1000, kSound, 5));
        // What a level not loaded yet brings is still to come; once its level is loaded it no longer is.
        reader.levelLoaded[0] = true;
        EXPECT_TRUE(reader.IsListedForUnloadedLevel(kSprite, 1));
        EXPECT_TRUE(reader.IsListedForUnloadedLevel(kSound, 9));
        EXPECT_FALSE(reader.IsListedForUnloadedLevel(kSprite, 1000)) << "level 0 is loaded";
        EXPECT_FALSE(reader.IsListedForUnloadedLevel(kSound, 1)) << "the type counts";
        EXPECT_FALSE(reader.IsListedForUnloadedLevel(kSprite, 77)) << "listed nowhere";
        // Once level 2 is also loaded, sprite 1 is listed only for loaded levels.
        reader.levelLoaded[2] = true;
        EXPECT_FALSE(reader.IsListedForUnloadedLevel(kSprite, 1));
    }
}

// One refusal case: the list data each byte order gets, whether the reader must accept it, and how
// many items level 0 must then show.
struct ListCase {
    const char* name;
    std::vector<uint8_t> (*make)(bool bigEndian);
    bool accepted;
    uint32_t level0Count;
};

TEST_F(ResourceListManagerTest, UnsoundListsAreRefusedAsNotAvailable)
{
    // In the run-past case, level 10 starts at item 1 and wants two items, but only items 0 and 1
    // exist. In the wrap case, a first of 0xFFFFFFFF plus a count of 2 comes to 1 in 32 bits,
    // which is under the two items held, and the list must still be refused.
    const std::vector<ListCase> cases = {
        {"no data", [](bool) { return std::vector<uint8_t> {}; }, false, 0},
        {"shorter than its head", [](bool big) { auto bytes = ListBytes({}, big); bytes.resize(1455); return bytes; },
            false, 0},
        {"a head and no items", [](bool big) { return ListBytes({}, big); }, true, 0},
        {"trailing bytes short of an item are ignored",
            [](bool big) { return ListBytes({{{0, 2}}, {}, {{kSprite, 1}, {kSound, 2}}, 5}, big); }, true, 2},
        {"a level naming items when there are none", [](bool big) { return ListBytes({{{3, 1}}, {}, {}}, big); }, false,
            0},
        {"a level running past the last item",
            [](bool big) { return ListBytes({{{10, 2}}, {{10, 1}}, {{kSprite, 1}, {kSprite, 2}}}, big); }, false, 0},
        {"a first index that wraps around",
            [](bool big) { return ListBytes({{{0, 2}}, {{0, 0xFFFFFFFF}}, {{kSprite, 1}, {kSprite, 2}}}, big); }, false,
            0},
        {"a huge count", [](bool big) { return ListBytes({{{49, 0xFFFFFFFF}}, {}, {{kSprite, 1}}}, big); }, false, 0},
        {"a frame holding anything is accepted", [](bool big) {
             // Overwriting the first 32 bytes with arbitrary text still leaves an accepted list
             // holding its one item.
             auto bytes = ListBytes({{{0, 1}}, {}, {{kSprite, 1}}}, big);
             memset(bytes.data(), 'x', 32);
             return bytes;
         },
            true, 1},
    };
    for (const ListCase& testCase : cases) {
        for (const bool bigEndian : {false, true}) {
            SCOPED_TRACE(std::string(testCase.name) + (bigEndian ? ", big-endian" : ", little-endian"));
            LogCapture log;
            ResourceListManager manager;
            const std::vector<uint8_t> list = testCase.make(bigEndian);
            // A refused list is logged exactly once, leaves no list loaded and makes every count
            // zero. Sprite 123456 is listed nowhere, so it is never needed at any level.
            EXPECT_EQ(ReadScenario(manager, &list, bigEndian), testCase.accepted);
            EXPECT_EQ(manager.IsListLoaded(), testCase.accepted);
            EXPECT_EQ(manager.GetNumberResourcesForLevel(0), testCase.level0Count);
            EXPECT_EQ(log.Count("The resource list resource is not available."), testCase.accepted ? 0 : 1);
            for (uint32_t level = 1; level < ResourceListManager::kLevelCount; ++level) {
                if (!testCase.accepted)
                    EXPECT_EQ(manager.GetNumberResourcesForLevel(level), 0u);
                EXPECT_FALSE(manager.IsResourceNeeded(level, kSprite, 123456));
            }
        }
    }
}

TEST_F(ResourceListManagerTest, AScenarioWithoutAListForgetsThePreviousOne)
{
    LogCapture log;
    ResourceListManager manager;
    // Level 0 and level 4 hold one item each. Level 4 starts at item 1, so its item is sound 8.
    const std::vector<uint8_t> list = ListBytes({{{0, 1}, {4, 1}}, {{4, 1}}, {{kSprite, 7}, {kSound, 8}}}, false);
    ASSERT_TRUE(ReadScenario(manager, &list, false));
    manager.levelLoaded[0] = true;
    EXPECT_EQ(manager.GetNumberResourcesForLevel(4), 1u);

    // Reading a scenario without a list returns false and logs the message. It also drops the old
    // list together with the loaded flags set against it.
    EXPECT_FALSE(ReadScenario(manager, nullptr, false));
    EXPECT_TRUE(log.Contains("The resource list resource is not available."));
    EXPECT_FALSE(manager.IsListLoaded());
    EXPECT_FALSE(manager.levelLoaded[0]);
    // The loop also asks about level kLevelCount, one past the last level, which must give 0.
    for (uint32_t level = 0; level <= ResourceListManager::kLevelCount; ++level)
        EXPECT_EQ(manager.GetNumberResourcesForLevel(level), 0u);

    const std::vector<uint8_t> bigList = ListBytes({{{0, 1}, {4, 1}}, {{4, 1}}, {{kSprite, 7}, {kSound, 8}}}, true);
    // After being cleared, the same manager reads a big-endian container normally.
    ASSERT_TRUE(ReadScenario(manager, &bigList, true));
    EXPECT_EQ(LevelItems(manager, 4), (std::vector<std::pair<uint32_t, uint32_t>> {{kSound, 8}}));
}

TEST(ResourceListManagerStandIn, NamesItselfWhileItLivesAndHandsTheRunsObjectBack)
{
    // While no other manager lives, the static pointer names the program's global manager. Each
    // new manager takes the pointer over and hands it back to the one before it when destroyed, so
    // nested managers unwind in order.
    ResourceListManager* const run = ResourceListManager::resourceListManager;
    ASSERT_EQ(run, &::resourceListManager);
    {
        ResourceListManager outer;
        {
            ResourceListManager inner;
            EXPECT_EQ(ResourceListManager::resourceListManager, &inner);
        }
        EXPECT_EQ(ResourceListManager::resourceListManager, &outer);
    }
    EXPECT_EQ(ResourceListManager::resourceListManager, run);
}

} // namespace
