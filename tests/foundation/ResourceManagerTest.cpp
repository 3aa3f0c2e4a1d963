// The resource store: sorted insertion, the binary search, range queries and loading from containers.
#include "foundation/MFile.h"
#include "foundation/MPath.h"
#include "foundation/MResource.h"
#include "foundation/MResourceFile.h"
#include "foundation/ResourceManager.h"

#include "LogCapture.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

namespace {

// Tests ResourceManager, a sorted resource store that must be initialized with a type, a first ID
// and a capacity before it takes resources. It keeps resources ordered by ID and finds them by a
// binary search, whose answers are checked against std::lower_bound. Helpers build heap resources,
// which the store owns once it accepts them, and list held IDs in index order. Other tests cover
// refusals and who keeps a refused resource, range queries and free-ID searches, deletion with and
// without destroying, and lookup by description. The file tests also move resources between the
// store and containers in a temporary folder, with a progress callback and an export that writes a
// text manifest.
const uint32_t kTest = MResource::MakeType("TEST");
const uint32_t kOther = MResource::MakeType("OTHR");

// The text serves as both description and data, so a default resource is described as "data" and
// holds those 4 bytes. The caller owns the resource until a store accepts it.
MResource* MakeResource(uint32_t type, uint32_t id, const std::string& text = "data")
{
    auto* resource = new MResource;
    EXPECT_TRUE(resource->CreateResource(type, id, text.c_str(), static_cast<uint32_t>(text.size()),
        reinterpret_cast<const uint8_t*>(text.data())));
    return resource;
}

std::vector<uint32_t> HeldIDs(const ResourceManager& store)
{
    std::vector<uint32_t> ids;
    for (uint32_t index = 0; index < store.GetResourceCount(); ++index)
        ids.push_back(store.GetResourceIDFromIndex(index));
    return ids;
}

// Adds the IDs in the order given; every one must be accepted.
void Fill(ResourceManager& store, const std::vector<uint32_t>& ids)
{
    for (const uint32_t id : ids) {
        MResource* resource = MakeResource(kTest, id);
        // An ASSERT inside a void helper returns only from Fill. The calling test goes on unless
        // it checks for the fatal failure itself.
        ASSERT_TRUE(store.AddResourceSorted(resource)) << id;
    }
}

TEST(ResourceManagerTest, InsertionKeepsIdsSortedAndReportsEachSlot)
{
    ResourceManager store;
    ASSERT_TRUE(store.Initialize(kTest, 1000, 10));
    // Each pair is an ID and the slot it must land in. 1003 goes between 1001 and 1005 at slot 1,
    // 1010 goes after the three held IDs at slot 3, and 999 goes before everything at slot 0.
    const std::vector<std::pair<uint32_t, uint32_t>> additions = {{1005, 0}, {1001, 0}, {1003, 1}, {1010, 3}, {999, 0}};
    for (const auto& [id, slot] : additions) {
        // 77 is no valid slot here, so an index left unwritten would show.
        uint32_t index = 77;
        MResource* resource = MakeResource(kTest, id);
        ASSERT_TRUE(store.AddResourceSorted(resource, &index));
        EXPECT_EQ(index, slot) << id;
        EXPECT_EQ(store.GetResourceFromResourceID(id), resource);
    }
    EXPECT_EQ(HeldIDs(store), (std::vector<uint32_t> {999, 1001, 1003, 1005, 1010}));
}

TEST(ResourceManagerTest, RefusalsLeaveTheStoreAndTheCallersResourceAlone)
{
    LogCapture log;
    ResourceManager unready;
    MResource* spare = MakeResource(kTest, 1);
    // A refused resource stays with the caller, which is why spare and duplicate are deleted at
    // the end.
    EXPECT_FALSE(unready.AddResourceSorted(spare));
    EXPECT_TRUE(log.Contains("The resource manager is not initialized yet."));

    ResourceManager store;
    ASSERT_TRUE(store.Initialize(kTest, 1000, 3));
    // A second Initialize is refused and keeps the first capacity.
    EXPECT_FALSE(store.Initialize(kTest, 1000, 3));
    EXPECT_TRUE(log.Contains("The resource manager object is already initialized."));
    EXPECT_EQ(store.GetCapacity(), 3u);

    Fill(store, {1001, 1002, 1003});
    EXPECT_FALSE(store.AddResourceSorted(spare));
    EXPECT_TRUE(log.Contains("Too many resources exist, the limit of 3 has been exceeded."));
    // Deleting 1003 frees a place, so the later refusal of 1002 comes from the duplicate ID and
    // not from the limit.
    ASSERT_TRUE(store.DeleteResource(1003, true));

    MResource* duplicate = MakeResource(kTest, 1002);
    EXPECT_FALSE(store.AddResourceSorted(duplicate));
    EXPECT_TRUE(log.Contains("Trying to load another resource with resource ID 1002."));
    EXPECT_EQ(HeldIDs(store), (std::vector<uint32_t> {1001, 1002}));
    EXPECT_NE(store.GetResourceFromResourceID(1002), duplicate);
    delete duplicate;
    delete spare;
}

// The search must find every held ID at its slot and nothing else, for every store size and gap pattern.
TEST(ResourceManagerTest, BinarySearchAgreesWithLowerBoundForEverySize)
{
    std::vector<uint32_t> sizes;
    for (uint32_t size = 1; size <= 256; ++size)
        sizes.push_back(size);
    // Sizes on either side of powers of two are added, where the number of halvings a search takes
    // steps up.
    for (const uint32_t size : {511u, 512u, 513u, 1000u, 1023u, 1024u, 1025u, 2047u, 2048u, 2049u, 3000u})
        sizes.push_back(size);
    for (const uint32_t size : sizes) {
        ResourceManager store;
        ASSERT_TRUE(store.Initialize(kTest, 0, size));
        std::vector<uint32_t> ids;
        for (uint32_t n = 0; n < size; ++n)
            ids.push_back(10 + n * 8 + (n % 7)); // ascending with uneven gaps
        Fill(store, ids);
        for (uint32_t probe = 0; probe <= ids.back() + 2; ++probe) {
            const auto at = std::lower_bound(ids.begin(), ids.end(), probe);
            const bool held = at != ids.end() && *at == probe;
            // 12345 is past every slot used here, so a found ID must overwrite it.
            uint32_t index = 12345;
            ASSERT_EQ(store.GetResourceIndex(probe, &index), held) << "size " << size << " ID " << probe;
            if (held)
                ASSERT_EQ(index, static_cast<uint32_t>(at - ids.begin())) << "size " << size << " ID " << probe;
        }
    }
}

TEST(ResourceManagerTest, EmptyOrUninitializedStoresAnswerNothing)
{
    ResourceManager unready;
    ResourceManager empty;
    ASSERT_TRUE(empty.Initialize(kTest, 1000, 4));
    for (const ResourceManager* store : {&unready, &empty}) {
        uint32_t index = 0;
        EXPECT_FALSE(store->GetResourceIndex(1000, &index));
        EXPECT_EQ(store->GetResourceFromResourceID(1000), nullptr);
        EXPECT_FALSE(store->ResourceExists(1000));
        EXPECT_EQ(store->GetResource(0), nullptr);
        EXPECT_EQ(store->GetResourceIDFromIndex(0), ResourceManager::kNoResourceID);
        EXPECT_EQ(store->GetResourceDataPointer(0), nullptr);
        EXPECT_EQ(store->GetResourceDataLength(0), 0u);
        EXPECT_EQ(store->GetLargestResourceID(), 0u);
    }
    // An uninitialized store answers 0. An empty store gives back the asked ID itself.
    EXPECT_EQ(unready.GetNextUnusedResourceID(1000), 0u);
    EXPECT_EQ(empty.GetNextUnusedResourceID(1000), 1000u);
}

TEST(ResourceManagerTest, RangeQueriesAndIdSearch)
{
    ResourceManager store;
    ASSERT_TRUE(store.Initialize(kTest, 1000, 20));
    Fill(store, {1000, 1001, 1003, 1100, 1300});
    // The held IDs are 1000, 1001, 1003, 1100 and 1300. The next unused ID from 1000 skips 1000
    // and 1001 to reach 1002, and from 5 it is 5, below every held ID.
    EXPECT_EQ(store.GetNextUnusedResourceID(1000), 1002u);
    EXPECT_EQ(store.GetNextUnusedResourceID(1003), 1004u);
    EXPECT_EQ(store.GetNextUnusedResourceID(5), 5u);
    EXPECT_EQ(store.GetResourceIDFromIndex(2), 1003u);
    EXPECT_EQ(store.GetResourceIDFromIndex(5), ResourceManager::kNoResourceID);
    // Range bounds include both ends: 1000 to 1100 holds 1000, 1001, 1003 and 1100, which is four
    // IDs.
    EXPECT_EQ(store.GetResourceCountInRange(1000, 1100), 4u);
    EXPECT_EQ(store.GetResourceCountInRange(1101, 1299), 0u);
    EXPECT_EQ(store.GetLargestResourceID(), 1300u);
    EXPECT_EQ(store.GetLargestResourceIDInRange(1000, 1200), 1100u);
    EXPECT_EQ(store.GetLargestResourceIDInRange(1101, 1299), 0u);
    EXPECT_EQ(store.GetSmallestResourceID(), 1000u);
    EXPECT_EQ(store.GetResourceIndexInRange(1100, 1000, 1999), 3u);
    EXPECT_EQ(store.GetResourceIndexInRange(1000, 1000, 1999), 0u);
    // The Nth resource is counted from 0 among held IDs in the range: 1001, then 1003, then 1100
    // as number 2. With the range ending at 1099 there is no number 2.
    EXPECT_EQ(store.GetNthResourceFromResourceID(1001, 1200, 2)->GetResourceID(), 1100u);
    EXPECT_EQ(store.GetNthResourceFromResourceID(1001, 1099, 2), nullptr) << "past the range's last ID";
    // The second argument asks for that many free IDs in a row, and 0 gives the first free ID. Two
    // don't fit at 1002 because 1003 is held, so the answer is 1004. 199 fit in 1101 to 1299, but
    // 200 would reach 1300, so that answer moves to 1301.
    EXPECT_EQ(store.GetNextUnusedResourceIDRange(1000, 0), 1002u);
    EXPECT_EQ(store.GetNextUnusedResourceIDRange(1000, 2), 1004u);
    EXPECT_EQ(store.GetNextUnusedResourceIDRange(1000, 50), 1004u);
    EXPECT_EQ(store.GetNextUnusedResourceIDRange(1000, 199), 1101u);
    EXPECT_EQ(store.GetNextUnusedResourceIDRange(1000, 200), 1301u);
}

TEST(ResourceManagerTest, DeletionByIdAndByRange)
{
    ResourceManager store;
    ASSERT_TRUE(store.Initialize(kTest, 1000, 20));
    Fill(store, {1000, 1100, 1300, 1400});

    // The pointer is taken before deleting without destroy, so the test can check the resource and
    // free it itself.
    MResource* kept = store.GetResourceFromResourceID(1400);
    ASSERT_TRUE(store.DeleteResource(1400, false));
    EXPECT_FALSE(store.ResourceExists(1400));
    EXPECT_EQ(kept->GetResourceID(), 1400u) << "without destroy the caller takes the resource back";
    delete kept;
    // A second delete of the same ID finds nothing and fails.
    EXPECT_FALSE(store.DeleteResource(1400, true));

    // The range 1000 to 1200 removes 1000 and 1100, leaving only 1300 at index 0, so index 1 gives
    // null.
    ASSERT_TRUE(store.DeleteResources(1000, 1200));
    EXPECT_EQ(HeldIDs(store), std::vector<uint32_t> {1300});
    EXPECT_EQ(store.GetResource(1), nullptr);
}

TEST(ResourceManagerTest, FindsAResourceByItsDescriptionWithoutTrailingSpaces)
{
    ResourceManager store;
    ASSERT_TRUE(store.Initialize(kTest, 1000, 5));
    // Trailing spaces in a stored description don't stop a lookup by "Falcon". Each lookup reports
    // both the ID and the slot.
    ASSERT_TRUE(store.AddResourceFromMemory("Falcon   ", 3, reinterpret_cast<const uint8_t*>("abc")));
    ASSERT_TRUE(store.AddResourceFromMemory("Hawk", 3, reinterpret_cast<const uint8_t*>("xyz")));
    uint32_t id = 0;
    uint32_t index = 0;
    ASSERT_TRUE(store.GetResourceByName("Hawk", &id, &index));
    EXPECT_EQ(id, 1001u) << "memory resources take the next free ID from the first ID";
    EXPECT_EQ(index, 1u);
    ASSERT_TRUE(store.GetResourceByName("Falcon", &id, &index));
    EXPECT_EQ(id, 1000u);
    EXPECT_FALSE(store.GetResourceByName("Eagle", &id, &index));
}

// Containers written by the container class itself, in a temporary folder.
class ResourceManagerFileTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(folder.InitializePathFromDirectoryFSRef(&temp.Path())); }

    // Writes each resource through the container class with the description "entry".
    // CloseResourceFile finishes the container.
    void WriteContainer(const char* name, const std::vector<std::tuple<uint32_t, uint32_t, std::string>>& resources)
    {
        MResourceFile file;
        ASSERT_TRUE(file.CreateResourceFile(&folder, name));
        for (const auto& [type, id, text] : resources) {
            MResource resource;
            ASSERT_TRUE(resource.CreateResource(type, id, "entry", static_cast<uint32_t>(text.size()),
                reinterpret_cast<const uint8_t*>(text.data())));
            ASSERT_TRUE(file.AddNewResource(&resource));
        }
        ASSERT_TRUE(file.CloseResourceFile());
    }

    testsupport::TempFolder temp;
    MPath folder;
};

// One progress report: the running count from 0, the ID, the loaded flag passed in, and whether
// the store already held the ID when the callback ran.
struct ProgressCall {
    uint32_t count;
    uint32_t id;
    bool loaded;
    bool heldWhenCalled;
    bool operator==(const ProgressCall&) const = default;
};
// RecordProgress is a plain function, so it reaches its store and its record through these
// globals, which each test sets before loading.
std::vector<ProgressCall> progressCalls;
const ResourceManager* progressStore = nullptr;

void RecordProgress(uint32_t count, uint32_t id, bool loaded)
{
    progressCalls.push_back({count, id, loaded, progressStore->ResourceExists(id)});
}

TEST_F(ResourceManagerFileTest, BulkLoadTakesTheTypeInRangeAndReportsEachAfterAddingIt)
{
    // Only 1000 and 1005 are TEST resources inside 1000 to 1200. 1300 is past the range, 999 is
    // below it, and 1001 has type OTHR.
    WriteContainer("bulk.kstv", {{kTest, 1000, "first"}, {kTest, 1005, "second"}, {kTest, 1300, "outside"},
                                    {kOther, 1001, "other type"}, {kTest, 999, "below"}});
    MResourceFile file;
    ASSERT_TRUE(file.OpenResourceFile(&folder, "bulk.kstv"));
    ResourceManager store;
    ASSERT_TRUE(store.Initialize(kTest, 1000, 10));
    progressCalls.clear();
    progressStore = &store;
    ASSERT_TRUE(store.AddResourcesFromFile(&file, 1000, 1200, RecordProgress));
    EXPECT_EQ(HeldIDs(store), (std::vector<uint32_t> {1000, 1005}));
    // heldWhenCalled is true in both reports, which shows each report comes after its resource is
    // added.
    EXPECT_EQ(progressCalls, (std::vector<ProgressCall> {{0, 1000, true, true}, {1, 1005, true, true}}));
    const uint8_t* data = store.GetResourceDataPointer(1);
    ASSERT_EQ(store.GetResourceDataLength(1), 6u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(data), 6), "second");

    // Loading the same range again finds the IDs held: they are reported, refused and not kept twice.
    progressCalls.clear();
    // The reports still number two, but the store keeps two resources, not four.
    ASSERT_TRUE(store.AddResourcesFromFile(&file, 1000, 1200, RecordProgress));
    EXPECT_EQ(store.GetResourceCount(), 2u);
    EXPECT_EQ(progressCalls.size(), 2u);

    // A one-ID range, and a range holding nothing.
    ResourceManager single;
    ASSERT_TRUE(single.Initialize(kTest, 1000, 10));
    // A range of one ID takes 1300, a range with no resources still succeeds, and null is accepted
    // as the callback.
    ASSERT_TRUE(single.AddResourcesFromFile(&file, 1300, 1300, nullptr));
    ASSERT_TRUE(single.AddResourcesFromFile(&file, 2000, 3000, nullptr));
    EXPECT_EQ(HeldIDs(single), std::vector<uint32_t> {1300});
    (void)file.CloseResourceFile();
}

TEST_F(ResourceManagerFileTest, SingleLoadGivesTheSlotOrNoIndex)
{
    WriteContainer("single.kstv", {{kTest, 1002, "x"}, {kTest, 1004, "y"}});
    MResourceFile file;
    ASSERT_TRUE(file.OpenResourceFile(&folder, "single.kstv"));
    ResourceManager store;
    ASSERT_TRUE(store.Initialize(kTest, 1000, 10));
    uint32_t index = 0;
    // 1004 lands at slot 0 in the empty store, then 1002 goes in front of it, also at slot 0.
    ASSERT_TRUE(store.AddResourceFromFile(&file, 1004, &index, nullptr));
    EXPECT_EQ(index, 0u);
    ASSERT_TRUE(store.AddResourceFromFile(&file, 1002, &index, nullptr));
    EXPECT_EQ(index, 0u);
    // 1003 isn't in the container, so the load succeeds with no slot to report.
    ASSERT_TRUE(store.AddResourceFromFile(&file, 1003, &index, nullptr)) << "an absent ID is no failure";
    EXPECT_EQ(index, ResourceManager::kNoIndex);
    EXPECT_EQ(store.GetResource(index), nullptr);
    ASSERT_TRUE(store.AddResourceFromFile(&file, 1004, &index, nullptr));
    EXPECT_EQ(index, ResourceManager::kNoIndex) << "a refused duplicate leaves no stale slot";
    (void)file.CloseResourceFile();
}

TEST_F(ResourceManagerFileTest, LoadingRefusesAMissingOrClosedContainer)
{
    LogCapture log;
    ResourceManager store;
    ASSERT_TRUE(store.Initialize(kTest, 1000, 10));
    // A null container and a container never opened are both refused, each with its own log line.
    // The index is set to kNoIndex even on failure.
    EXPECT_FALSE(store.AddResourcesFromFile(nullptr, 1000, 1100, nullptr));
    EXPECT_TRUE(log.Contains("The resource file pointer is NULL."));
    MResourceFile closed;
    uint32_t index = 5;
    EXPECT_FALSE(store.AddResourceFromFile(&closed, 1000, &index, nullptr));
    EXPECT_TRUE(log.Contains("The resource file is not initialized."));
    EXPECT_EQ(index, ResourceManager::kNoIndex);
}

TEST_F(ResourceManagerFileTest, WritingHandsEveryResourceOrThoseInRangeToTheContainer)
{
    ResourceManager store;
    ASSERT_TRUE(store.Initialize(kTest, 1000, 10));
    // The IDs are added out of order. The range 1000 to 1100 must write only 1001 and 1003,
    // leaving out 1200.
    Fill(store, {1003, 1001, 1200});
    for (const bool ranged : {false, true}) {
        SCOPED_TRACE(ranged ? "range 1000-1100" : "all");
        MResourceFile out;
        ASSERT_TRUE(out.CreateResourceFile(&folder, "written.kstv"));
        ASSERT_TRUE(ranged ? store.AddResourcesToResourceFile(&out, 1000, 1100) : store.AddResourcesToResourceFile(&out));
        ASSERT_TRUE(out.CloseResourceFile());
        MResourceFile in;
        ASSERT_TRUE(in.OpenResourceFile(&folder, "written.kstv"));
        ResourceManager copy;
        ASSERT_TRUE(copy.Initialize(kTest, 1000, 10));
        // A range from 0 to 0xFFFFFFF0 reads back every ID written here.
        ASSERT_TRUE(copy.AddResourcesFromFile(&in, 0, 0xFFFFFFF0, nullptr));
        EXPECT_EQ(HeldIDs(copy), ranged ? (std::vector<uint32_t> {1001, 1003}) : (std::vector<uint32_t> {1001, 1003, 1200}));
        (void)in.CloseResourceFile();
    }
}

TEST_F(ResourceManagerFileTest, ExportWritesEachResourceAloneAndListsItInTheManifest)
{
    ResourceManager store;
    ASSERT_TRUE(store.Initialize(kTest, 1000, 10));
    Fill(store, {1001, 1010});
    MFile manifest;
    ASSERT_TRUE(manifest.OpenFile(&folder, "manifest.txt", MFile::kWriteMode));
    ASSERT_TRUE(store.ExportResourcesToFolder("Tests", &folder, &manifest));
    ASSERT_TRUE(manifest.CloseFile());
    // Every manifest line ends in a carriage return. The heading carries the given name and the
    // count, followed by one numbered line per resource with its five-digit ID, type, size and
    // description.
    EXPECT_EQ(testsupport::ReadTextFile(temp.Path() / "manifest.txt"),
        "\r\rTests - 2 resources\r\r"
        "    1.   ID 01001  -  TEST  -        4 bytes  -  data\r"
        "    2.   ID 01010  -  TEST  -        4 bytes  -  data\r");
    MResourceFile exported;
    // Each resource is exported to its own container, named from its type and five-digit ID.
    ASSERT_TRUE(exported.OpenResourceFile(&folder, "TEST-01010.kstv"));
    MResource* copy = exported.GetResource(kTest, 1010);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(copy->GetResourceDataPointer()), 4), "data");
    delete copy;
    (void)exported.CloseResourceFile();
}

} // namespace
