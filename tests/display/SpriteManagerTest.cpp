// The sprite store: lookup at every table size up to its capacity, loads past it refused, range loads with their
// progress calls, failures and duplicates, deletions, and the queries over the table.
#include "SpriteTestSupport.h"

#include "LogCapture.h"

#include "display/SpriteImage.h"
#include "display/SpriteManager.h"

#include "foundation/MResource.h"

#include <GL/gl.h>

#include <algorithm>
#include <set>
#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

namespace {

using spritetest::BuildBlock;
using spritetest::Sheet;
using spritetest::SheetFiles;
using spritetest::WriteSheetContainer;

// Keeps the global store's pointer across the stores a test makes.
class StorePointer {
public:
    // Puts back the pointer saved at construction. Declare it before any store, so it is destroyed
    // after them and the global is restored last.
    ~StorePointer() { SpriteManager::spriteManager = previous; }

private:
    SpriteManager* previous = SpriteManager::spriteManager;
};

SpriteImage* Listed(uint32_t id, uint32_t textureBytes = 0)
{
    auto* image = new SpriteImage;
    image->resourceID = id;
    image->textureBytes = textureBytes;
    return image;
}

// Reads the table by index from 0 to count − 1, so the result is the table's own order. Tests
// compare it with sorted ID lists.
std::vector<uint32_t> TableIDs(const SpriteManager& store)
{
    std::vector<uint32_t> ids;
    for (uint32_t index = 0; index < store.GetSpriteCount(); ++index)
        ids.push_back(store.GetSpriteImage(index)->resourceID);
    return ids;
}

// Sheets listed in a scrambled order: after every insertion each loaded ID is found at its rank and the IDs
// between them are not found, for every table size from 1 to the capacity. A full table refuses every kind of load.
TEST(SpriteManagerTest, LookupFindsEveryIDAtEveryTableSizeAndTheFullTableRefusesLoads)
{
    StorePointer keep;
    SpriteManager store;
    ASSERT_TRUE(store.Initialize());
    std::vector<uint32_t> order;
    // IDs are spaced by 3, so ID ± 1 is never loaded. For example, k = 0 gives 20000, k = 1 gives
    // 20000 + 3·1237 = 23711, and k = 2 gives 20000 + 3·474 = 21422.
    for (uint32_t k = 0; k < SpriteManager::kCapacity; ++k)
        order.push_back(20000 + 3 * ((k * 1237) % SpriteManager::kCapacity));
    // Checks that the formula gives kCapacity distinct IDs, so every insertion is a new ID.
    ASSERT_EQ(std::set<uint32_t>(order.begin(), order.end()).size(), SpriteManager::kCapacity);

    std::vector<uint32_t> sorted;
    for (const uint32_t id : order) {
        ASSERT_TRUE(store.InitializeNewSpriteFromPointer(Listed(id)));
        // A reference copy kept sorted by inserting at lower_bound. The rank of an ID in it is the
        // index the store should report.
        sorted.insert(std::lower_bound(sorted.begin(), sorted.end(), id), id);
        bool allFound = true;
        for (uint32_t rank = 0; rank < sorted.size(); ++rank) {
            uint32_t index = UINT32_MAX;
            // Every loaded ID is checked again after each insertion, about two million checks at
            // full size. They are folded into one flag so a failure gives one assertion naming the
            // table size rather than thousands.
            allFound = allFound && store.GetSpriteImageIndex(sorted[rank], &index) && index == rank
                && store.GetSpriteFromResourceID(sorted[rank])->resourceID == sorted[rank]
                && !store.SpriteExists(sorted[rank] + 1) && !store.SpriteExists(sorted[rank] - 1);
        }
        ASSERT_TRUE(allFound) << "table of " << sorted.size();
        // Probes below the smallest ID and past the largest, the two ends a binary search can
        // miss.
        ASSERT_FALSE(store.SpriteExists(19999));
        ASSERT_FALSE(store.SpriteExists(sorted.back() + 3));
    }
    EXPECT_EQ(store.GetSpriteCount(), SpriteManager::kCapacity);
    EXPECT_EQ(TableIDs(store), sorted);

    LogCapture log;
    SpriteImage* extra = Listed(10);
    EXPECT_FALSE(store.InitializeNewSpriteFromPointer(extra));
    delete extra;
    const std::vector<uint8_t> block = BuildBlock(Sheet {});
    EXPECT_FALSE(store.InitializeNewSpriteFromData(block.data(), static_cast<uint32_t>(block.size()), 11));
    auto* resource = new MResource;
    ASSERT_TRUE(resource->CreateResource(SpriteSheetHeader::kResourceType, 12, "Extra",
        static_cast<uint32_t>(block.size()), block.data()));
    EXPECT_FALSE(store.InitializeNewSpriteFromResource(resource, 12, nullptr));
    SheetFiles files;
    WriteSheetContainer(files.Folder(), "Extra.kstv", {{13, block}});
    const auto file = files.Open("Extra.kstv");
    ASSERT_NE(file, nullptr);
    EXPECT_FALSE(store.InitializeNewSprite(file.get(), 13));
    // The range 0 to 100 holds only sheet 13. The call still returns true, but that one sheet is
    // refused with the full-table line.
    EXPECT_TRUE(store.InitializeNewSprites(file.get(), 0, 100, nullptr));
    EXPECT_EQ(log.Count("The sprite table is full: 2000 sprites are loaded."), 5);
    EXPECT_EQ(store.GetSpriteCount(), SpriteManager::kCapacity);
    EXPECT_EQ(TableIDs(store), sorted);

    // Room again after one deletion.
    ASSERT_TRUE(store.DeleteSprite(sorted[1000], true));
    // ID 10 is below every loaded ID, so it lands at index 0 and the rest shift up.
    EXPECT_TRUE(store.InitializeNewSpriteFromPointer(Listed(10)));
    EXPECT_EQ(store.GetSpriteImage(0)->resourceID, 10u);
}

TEST(SpriteManagerTest, QueriesAnswerOverTheSortedTable)
{
    StorePointer keep;
    SpriteManager store;
    EXPECT_EQ(SpriteManager::spriteManager, &store);
    {
        LogCapture log;
        // Before Initialize, loads, deletions and lookups are all refused. The next-unused query
        // gives 0 rather than the ID asked for.
        EXPECT_FALSE(store.InitializeNewSpriteFromPointer(nullptr));
        SpriteImage* early = Listed(5);
        EXPECT_FALSE(store.InitializeNewSpriteFromPointer(early));
        delete early;
        EXPECT_TRUE(log.Contains("The sprite manager is not initialized yet."));
        EXPECT_FALSE(store.DeleteSprites(0, 100));
        EXPECT_EQ(store.GetSpriteFromResourceID(5), nullptr);
        EXPECT_EQ(store.GetNextUnusedResourceID(5), 0u);
    }
    ASSERT_TRUE(store.Initialize());
    {
        LogCapture log;
        EXPECT_FALSE(store.Initialize());
        EXPECT_TRUE(log.Contains("SpriteManager object is already initialized."));
        EXPECT_FALSE(store.DeleteSprites(0, 100));
        EXPECT_TRUE(log.Contains("There are no sprites in the list."));
    }
    // With no sheets, smallest and largest are 0, and the first free ID is the one asked for.
    EXPECT_EQ(store.GetSmallestResourceID(), 0u);
    EXPECT_EQ(store.GetLargestResourceID(), 0u);
    EXPECT_EQ(store.GetNextUnusedResourceID(20000), 20000u);

    // The byte count is id / 10000. That gives 2 for each 2000x ID, 3 for 30000, 4 for 40000, 6
    // for 60099 and 9999 for the no-image ID.
    for (const uint32_t id : {60099u, 20001u, 40000u, 20000u, 30000u, 20005u, SpriteManager::kNoResourceID})
        ASSERT_TRUE(store.InitializeNewSpriteFromPointer(Listed(id, id / 10000)));
    {
        LogCapture log;
        SpriteImage* twin = Listed(20005);
        EXPECT_FALSE(store.InitializeNewSpriteFromPointer(twin));
        delete twin;
        EXPECT_TRUE(log.Contains("Trying to load another sprite with resource ID 20005."));
    }
    EXPECT_EQ(TableIDs(store), (std::vector<uint32_t> {20000, 20001, 20005, 30000, 40000, 60099, 99999999}));
    // The no-image ID has a table entry, so SpriteExists is true, yet lookup by ID gives no sheet
    // for it.
    EXPECT_EQ(store.GetSpriteFromResourceID(SpriteManager::kNoResourceID), nullptr) << "the no-image ID";
    EXPECT_TRUE(store.SpriteExists(SpriteManager::kNoResourceID));

    // 20000, 20001 and 20005 fall in the first range, and only 30000 in the second.
    EXPECT_EQ(store.GetSpriteCountInRange(20000, 29999), 3u);
    EXPECT_EQ(store.GetSpriteCountInRange(30000, 39999), 1u);
    EXPECT_EQ(store.GetSpriteCountInRange(0, 19999), 0u);
    EXPECT_EQ(store.GetSmallestResourceID(), 20000u);
    EXPECT_EQ(store.GetLargestResourceID(), 99999999u);
    EXPECT_EQ(store.GetLargestResourceIDInRange(20000, 29999), 20005u);
    EXPECT_EQ(store.GetLargestResourceIDInRange(20002, 20004), 0u);
    // The widest range reaches the no-image ID at the top of the table.
    EXPECT_EQ(store.GetLargestResourceIDInRange(0, UINT32_MAX), 99999999u);
    EXPECT_EQ(store.GetTotalVRAMInRange(20000, 39999), 2u + 2u + 2u + 3u);
    EXPECT_EQ(store.GetSpriteIndexInRange(20005, 20000, 29999), 2u);
    EXPECT_EQ(store.GetSpriteIndexInRange(20000, 20000, 29999), 0u);
    EXPECT_EQ(store.GetSpriteIndexInRange(25000, 20000, 29999), 0u) << "nothing loaded from 25000 on";
    // 20000 and 20001 are taken, so the first free ID is 20002. 20003 is free and comes back as it
    // is.
    EXPECT_EQ(store.GetNextUnusedResourceID(20000), 20002u);
    EXPECT_EQ(store.GetNextUnusedResourceID(20003), 20003u);
    // Three free IDs, 20002 to 20004, fit from 20002. Four would reach the loaded 20005, so the
    // run starts at 20006.
    EXPECT_EQ(store.GetNextUnusedResourceIDRange(20000, 3), 20002u);
    EXPECT_EQ(store.GetNextUnusedResourceIDRange(20000, 4), 20006u);
    // 29990 to 30009 contains 30000, so the first free run of 20 starts at 30001.
    EXPECT_EQ(store.GetNextUnusedResourceIDRange(29990, 20), 30001u);

    struct Nth {
        uint32_t id;
        uint32_t lastID;
        uint32_t n;
        uint32_t expected; // 0: none
    };
    // n counts loaded sheets from the first one at or above id, and the answer must not pass
    // lastID. Starting at 12345: 20000 is n 0, 20001 is 1, 20005 is 2 and 30000 is 3. With 20001
    // and n 2, the answer would be 30000, which is past 29999, so none. Index 7 is past the
    // seven-entry table.
    for (const Nth c : {Nth {20001, 29999, 1, 20005}, Nth {20001, 29999, 2, 0}, Nth {12345, 99999999, 3, 30000},
             Nth {20000, UINT32_MAX, 7, 0}, Nth {20000, UINT32_MAX, 0, 20000}}) {
        const SpriteImage* image = store.GetNthSpriteFromResourceID(c.id, c.lastID, c.n);
        EXPECT_EQ(image != nullptr ? image->resourceID : 0u, c.expected) << c.id << " + " << c.n;
    }

    // A texture name is written straight onto index 3 (ID 30000) to check the getter. It is set
    // back to 0 so 77 is not left on the sheet.
    store.GetSpriteImage(3)->texture = 77;
    uint32_t texture = 0;
    EXPECT_TRUE(store.GetSpriteTextureID(3, &texture));
    EXPECT_EQ(texture, 77u);
    store.GetSpriteImage(3)->texture = 0;
    // Index 7 equals the count and is out of range; a null output pointer is refused too.
    EXPECT_FALSE(store.GetSpriteTextureID(7, &texture));
    EXPECT_FALSE(store.GetSpriteTextureID(0, nullptr));
    EXPECT_EQ(store.GetSpriteImage(7), nullptr);

    // Unlisting without deleting hands the sheet back; the IDs above it move down one place.
    SpriteImage* unlisted = store.GetSpriteFromResourceID(20001);
    {
        // An ID that is not loaded is refused without a failure line.
        LogCapture log;
        ASSERT_TRUE(log.IsCapturing());
        EXPECT_FALSE(store.DeleteSprite(20002, true));
        EXPECT_FALSE(log.Contains("ERROR")) << log.Text();
        EXPECT_TRUE(log.Contains("Function Exit:  DeleteSprite()")) << log.Text();
    }
    // false only takes the sheet out of the table. The caller then owns it and deletes it.
    ASSERT_TRUE(store.DeleteSprite(20001, false));
    delete unlisted;
    uint32_t index = 0;
    // With 20001 gone, 20005 moves from index 2 to 1.
    ASSERT_TRUE(store.GetSpriteImageIndex(20005, &index));
    EXPECT_EQ(index, 1u);
    EXPECT_TRUE(store.DeleteSprites(20002, 20004)) << "a range with nothing loaded";
    // Removes 20000, 20005 and 30000 and leaves the three higher IDs.
    ASSERT_TRUE(store.DeleteSprites(20000, 39999));
    EXPECT_EQ(TableIDs(store), (std::vector<uint32_t> {40000, 60099, 99999999}));
}

class SpriteManagerLoadTest : public spritetest::GLTest {
protected:
    // A fixture member is made before, and destroyed after, any store declared in a test body.
    StorePointer keep;
};

// A range load tries every "SPRT" resource of the range in ID order and reports each attempt; a failed sheet
// leaves the table as it was and the loop goes on.
TEST_F(SpriteManagerLoadTest, RangesLoadInIDOrderWithProgressAndSurviveAFailure)
{
    // A big-endian scenario: the sheets' headers in that order too.
    const std::vector<uint8_t> good = BuildBlock(Sheet {}, true);
    // 159 zero bytes make a sheet that fails to load.
    const std::vector<uint8_t> bad(159, 0);
    SheetFiles files;
    // Listed out of ID order, with 30000 outside the range loaded below. The final true writes the
    // container in the same big-endian order as the headers.
    WriteSheetContainer(files.Folder(), "Scenario.kstv",
        {{29999, good}, {20000, good}, {25000, good}, {20001, bad}, {20002, good}, {30000, good}}, true);
    const auto file = files.Open("Scenario.kstv");
    ASSERT_NE(file, nullptr);

    SpriteManager store;
    ASSERT_TRUE(store.Initialize());
    // Static, so the capture-less lambda can reach it.
    static std::vector<std::tuple<uint32_t, uint32_t, bool>> calls;
    calls.clear();
    // The first value counts attempts, failed ones included.
    const auto progress = [](uint32_t count, uint32_t id, bool loaded) { calls.emplace_back(count, id, loaded); };
    {
        LogCapture log;
        EXPECT_TRUE(store.InitializeNewSprites(file.get(), 20000, 29999, progress));
        EXPECT_TRUE(log.Contains("Function Entry: InitializeAllSprites"));
        EXPECT_TRUE(log.Contains("Could not initialize sprite image 1."));
        EXPECT_TRUE(log.Contains("Trying to initialize sprite with resource ID 20001."));
    }
    // Calls come in ascending ID order, whatever the file order. 30000 is out of range and gets no
    // call.
    EXPECT_EQ(calls, (std::vector<std::tuple<uint32_t, uint32_t, bool>> {
                         {0, 20000, true}, {1, 20001, false}, {2, 20002, true}, {3, 25000, true}, {4, 29999, true}}));
    EXPECT_EQ(TableIDs(store), (std::vector<uint32_t> {20000, 20002, 25000, 29999}));
    // Each sheet that loaded got a texture name.
    for (const uint32_t id : TableIDs(store))
        EXPECT_NE(store.GetSpriteFromResourceID(id)->texture, 0u);

    SpriteImage* first = store.GetSpriteFromResourceID(20000);
    {
        LogCapture log;
        EXPECT_FALSE(store.InitializeNewSprite(file.get(), 20000));
        EXPECT_TRUE(log.Contains("Trying to load another sprite with resource ID 20000."));
        // The refused duplicate leaves the first sheet in place.
        EXPECT_EQ(store.GetSpriteFromResourceID(20000), first);
    }
    calls.clear();
    EXPECT_TRUE(store.InitializeNewSprites(file.get(), 40000, 49999, progress));
    EXPECT_TRUE(calls.empty()) << "nothing in the range: no call";

    // Deleting the range releases the textures; loading it again finds no duplicates.
    std::vector<uint32_t> textures;
    for (const uint32_t id : TableIDs(store))
        textures.push_back(store.GetSpriteFromResourceID(id)->texture);
    ASSERT_TRUE(store.DeleteSprites(20000, 29999));
    EXPECT_EQ(store.GetSpriteCount(), 0u);
    for (const uint32_t texture : textures)
        EXPECT_FALSE(glIsTexture(texture));
    {
        LogCapture log;
        EXPECT_TRUE(store.InitializeNewSprites(file.get(), 20000, 29999, nullptr));
        EXPECT_FALSE(log.Contains("Trying to load another sprite"));
    }
    EXPECT_EQ(TableIDs(store), (std::vector<uint32_t> {20000, 20002, 25000, 29999}));

    // Single loads in descending order make the same table.
    SpriteManager descending;
    ASSERT_TRUE(descending.Initialize());
    // 20001 fails, so results are ignored and only the final table is checked.
    for (const uint32_t id : {30000u, 29999u, 25000u, 20002u, 20001u, 20000u})
        (void)descending.InitializeNewSprite(file.get(), id);
    EXPECT_EQ(TableIDs(descending), (std::vector<uint32_t> {20000, 20002, 25000, 29999, 30000}));
    // The widest range empties both tables.
    ASSERT_TRUE(descending.DeleteSprites(0, UINT32_MAX));
    ASSERT_TRUE(store.DeleteSprites(0, UINT32_MAX));
}

// Sheets made from memory or handed in as resources keep an "SPRT" resource; a resource takes the first free ID
// at or above the one asked for. Two builds of a sheet that differ only in their date match; a changed pixel does not.
TEST_F(SpriteManagerLoadTest, SheetsFromMemoryAndResourcesKeepTheirResource)
{
    SpriteManager store;
    ASSERT_TRUE(store.Initialize());
    const std::vector<uint8_t> block = BuildBlock(Sheet {});
    // A load from memory wraps the bytes in a resource that carries the given ID and uses the
    // sheet's name as its description.
    ASSERT_TRUE(store.InitializeNewSpriteFromData(block.data(), static_cast<uint32_t>(block.size()), 20000));
    const SpriteImage* fromData = store.GetSpriteFromResourceID(20000);
    ASSERT_NE(fromData, nullptr);
    EXPECT_EQ(fromData->resourceID, 20000u);
    ASSERT_NE(fromData->resource, nullptr);
    EXPECT_EQ(fromData->resource->GetResourceID(), 20000u);
    EXPECT_STREQ(fromData->resource->GetResourceDescription(), fromData->name.Data());
    {
        LogCapture log;
        EXPECT_FALSE(store.InitializeNewSpriteFromData(block.data(), static_cast<uint32_t>(block.size()), 20000));
        EXPECT_TRUE(log.Contains("Trying to load another sprite with resource ID 20000."));
        // 100 bytes is short of the block, so the load fails and the table is unchanged.
        EXPECT_FALSE(store.InitializeNewSpriteFromData(block.data(), 100, 20003));
        EXPECT_TRUE(log.Contains("Could not initialize sprite image 1."));
    }
    ASSERT_TRUE(store.InitializeNewSpriteFromData(block.data(), static_cast<uint32_t>(block.size()), 20001));

    auto* resource = new MResource;
    ASSERT_TRUE(resource->CreateResource(SpriteSheetHeader::kResourceType, 1, "Handed in",
        static_cast<uint32_t>(block.size()), block.data()));
    uint32_t used = 0;
    // 20000 and 20001 are taken, so the resource takes 20002. Its own ID, created as 1, is
    // rewritten to match.
    ASSERT_TRUE(store.InitializeNewSpriteFromResource(resource, 20000, &used));
    EXPECT_EQ(used, 20002u);
    EXPECT_EQ(resource->GetResourceID(), 20002u);
    EXPECT_EQ(store.GetSpriteFromResourceID(20002)->resource, resource);

    std::vector<uint8_t> rebuilt = block;
    std::fill(rebuilt.begin() + 56, rebuilt.begin() + 84, uint8_t {'9'});
    MResource candidate;
    ASSERT_TRUE(candidate.CreateResource(SpriteSheetHeader::kResourceType, 7, "Rebuilt",
        static_cast<uint32_t>(rebuilt.size()), rebuilt.data()));
    uint32_t match = 0;
    // The range starts at 20001, so 20000 is skipped and 20001, holding the same block, is
    // reported.
    EXPECT_TRUE(store.DoesResourceAlreadyExist(&candidate, 20001, 29999, &match));
    EXPECT_EQ(match, 20001u);
    EXPECT_FALSE(store.DoesResourceAlreadyExist(&candidate, 30000, 39999, &match));
    // One changed bit is enough to miss every loaded sheet, even over the wider range.
    rebuilt[170] ^= 1;
    ASSERT_TRUE(candidate.CreateResource(SpriteSheetHeader::kResourceType, 7, "Changed",
        static_cast<uint32_t>(rebuilt.size()), rebuilt.data()));
    EXPECT_FALSE(store.DoesResourceAlreadyExist(&candidate, 20000, 29999, &match));

    uint32_t id = 0;
    uint32_t index = 9;
    // The first match gives ID 20000 at index 0.
    EXPECT_TRUE(store.GetResourceByName("Test sheet", &id, &index)) << "trailing blanks are ignored";
    EXPECT_EQ(id, 20000u);
    EXPECT_EQ(index, 0u);
    // A prefix of the name does not match. Null outputs are accepted.
    EXPECT_FALSE(store.GetResourceByName("Test", nullptr, nullptr));
    ASSERT_TRUE(store.DeleteSprites(20000, 29999));
}

} // namespace
