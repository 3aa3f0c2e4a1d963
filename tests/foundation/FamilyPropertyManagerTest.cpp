// The shared family-manager shape: start-up with its singletons, the texts made from the family's names, the
// reference walk and the editor-side operations driven by the record layout.
#include "foundation/FamilyPropertyManager.h"
#include "foundation/MFile.h"

#include "LogCapture.h"
#include "TestPropertiesRecord.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

// Stands in for a global singleton. instance stays null until a test points it at the fixture's
// object, and TearDown clears it again.
struct FakeService {
    static FakeService* instance;
};
FakeService* FakeService::instance = nullptr;

struct TestResolved {
    uint32_t spriteSeen = 0;
};

// Supplies the traits, singletons and hooks that the shared family manager calls back into, and
// records how often and for which indices they run.
class FamilyTestManager : public FamilyPropertyManager<FamilyTestManager, TestPropertiesRecord, TestResolved> {
public:
    // Allows IDs 1000 to 1003 and holds three records. The noun and plural noun appear in the log
    // texts that the tests look for.
    static constexpr FamilyTraits kTraits {
        .className = "FamilyTestManager",
        .noun = "gizmo",
        .pluralNoun = "gizmos",
        .type = TestPropertiesRecord::kType,
        .firstID = 1000,
        .lastID = 1003,
        .capacity = 3,
        .recordSize = sizeof(TestPropertiesRecord),
        .currentVersion = TestPropertiesRecord::kCurrentVersion,
    };
    // Initialize copies FakeService::instance into `service` and fails, naming "FakeService",
    // while that pointer is null.
    static constexpr auto Singletons()
    {
        return std::tuple {CacheSingleton(&FamilyTestManager::service, &FakeService::instance, "FakeService")};
    }

    // A sprite ID of 0 stands for one that cannot be found.
    bool UpdateExternalReferences()
    {
        ++resolveCalls;
        // Returning false for a sprite ID of 0 marks the walk as incomplete, which makes the
        // manager log the missing-references message.
        return ForEachHeldRecord([](uint32_t, TestPropertiesRecord& record, TestResolved& out) {
            out.spriteSeen = record.spriteID;
            return record.spriteID != 0;
        });
    }
    // Lets a test check that each held record gets its extra validation once, in index order.
    void ValidateExtra(uint32_t index) { validated.push_back(index); }

    FakeService* service = nullptr;
    int resolveCalls = 0;
    std::vector<uint32_t> validated;
};

// Starts from the layout's defaults, then stamps a current-version header. The second sound slot
// is left empty so that reference handling has a slot to skip.
TestPropertiesRecord HostRecord(uint32_t spriteID)
{
    TestPropertiesRecord record {};
    (void)recordLayout<TestPropertiesRecord>.SetDefaults({reinterpret_cast<uint8_t*>(&record), sizeof(record)});
    record.header = ResourceVersionHeader::Make(TestPropertiesRecord::kType, TestPropertiesRecord::kCurrentVersion);
    record.spriteID = spriteID;
    record.soundIDs[0] = 20001;
    record.soundIDs[1] = ResourceManager::kNoResourceID;
    return record;
}

// Adds a record to the store as a file of the given byte order would hold it.
void AddAsRead(ResourceManager& store, uint32_t id, const TestPropertiesRecord& record, uint32_t order)
{
    // Writing in the requested order means that on the opposite host the stored bytes are swapped,
    // and ProcessRecords must flip them back.
    std::vector<uint8_t> bytes(sizeof(record));
    ASSERT_TRUE(recordLayout<TestPropertiesRecord>.WriteRecord(
        {reinterpret_cast<const uint8_t*>(&record), sizeof(record)}, bytes, order));
    // Ownership passes to the store only after AddResource succeeds. A failed ASSERT returns early
    // and the unique_ptr frees the resource.
    auto resource = std::make_unique<MResource>();
    ASSERT_TRUE(resource->CreateResource(TestPropertiesRecord::kType, id, "gizmo", bytes.size(), bytes.data()));
    ASSERT_TRUE(store.AddResource(resource.get()));
    (void)resource.release();
}

class FamilyPropertyManagerTest : public testing::Test {
protected:
    // The tests change the global byte order, so the fixture puts it back after each one.
    void SetUp() override { savedOrder = MFile::currentEndianness; }
    void TearDown() override
    {
        MFile::currentEndianness = savedOrder;
        FakeService::instance = nullptr;
    }
    uint32_t savedOrder = 0;
    FakeService service;
};

TEST_F(FamilyPropertyManagerTest, InitializeCachesItsSingletonsOnceAndNamesTheMissingOne)
{
    LogCapture log;
    FamilyTestManager manager;
    EXPECT_FALSE(manager.Initialize());
    EXPECT_TRUE(log.Contains("The FakeService singleton pointer could not be obtained."));
    EXPECT_FALSE(manager.IsInitialized());
    EXPECT_FALSE(manager.ReadResources(nullptr, nullptr));
    EXPECT_TRUE(log.Contains("FamilyTestManager object is not initialized."));

    FakeService::instance = &service;
    ASSERT_TRUE(manager.Initialize());
    EXPECT_EQ(manager.service, &service);
    EXPECT_EQ(manager.GetCapacity(), 3u);
    // A second Initialize is refused. ReadResources with null arguments then passes the
    // initialization check and fails at loading instead.
    EXPECT_FALSE(manager.Initialize());
    EXPECT_TRUE(log.Contains("FamilyTestManager object is already initialized."));
    EXPECT_FALSE(manager.ReadResources(nullptr, nullptr));
    EXPECT_TRUE(log.Contains("Could not load gizmo resources from the resource file."));
}

TEST_F(FamilyPropertyManagerTest, RecordsOfEitherOrderAreProcessedResolvedAndValidated)
{
    for (const uint32_t order : {MFile::kLittleEndian, MFile::kBigEndian}) {
        SCOPED_TRACE(order == MFile::kBigEndian ? "big-endian" : "little-endian");
        LogCapture log;
        FakeService::instance = &service;
        FamilyTestManager manager;
        ASSERT_TRUE(manager.Initialize());
        MFile::currentEndianness = order;
        TestPropertiesRecord tooFast = HostRecord(5001);
        // A speed this large can only come back as 400 if validation runs on the flipped value.
        // Checking the raw big-endian bytes would not clamp it to that figure.
        tooFast.speed = 1.0e6f;
        AddAsRead(manager, 1000, HostRecord(5000), order);
        AddAsRead(manager, 1001, tooFast, order);
        AddAsRead(manager, 1002, HostRecord(0), order);
        manager.ProcessRecords();

        ASSERT_EQ(manager.GetResourceCount(), 3u);
        EXPECT_EQ(+manager.GetRecord(0)->spriteID, 5000u);
        EXPECT_EQ(+manager.GetRecord(0)->soundIDs[0], 20001u);
        EXPECT_EQ(+manager.GetRecord(1)->speed, 400.0f) << "validated after the flip";
        EXPECT_EQ(manager.GetResolved(1)->spriteSeen, 5001u);
        // Index 3 is past the three held records, so both lookups return null.
        EXPECT_EQ(manager.GetResolved(3), nullptr);
        EXPECT_EQ(manager.GetRecord(3), nullptr);
        EXPECT_EQ(manager.validated, (std::vector<uint32_t> {0, 1, 2}));
        // The walk reports the unresolved record and the reader says so once more.
        EXPECT_EQ(log.Count("There were problems finding all the external references for the gizmo."), 2);
    }
}

TEST_F(FamilyPropertyManagerTest, PerIndexChecksUseTheFamilyNoun)
{
    LogCapture log;
    FakeService::instance = &service;
    FamilyTestManager manager;
    ASSERT_TRUE(manager.Initialize());
    AddAsRead(manager, 1000, HostRecord(5000), MFile::hostEndianness);
    // All three calls are out of range, so each logs the record count. Only the flip logs "too
    // large", once.
    EXPECT_FALSE(manager.FlipNecessaryBytes(7));
    EXPECT_FALSE(manager.ValidateResource(1));
    EXPECT_FALSE(manager.UpdateResource(99999999));
    EXPECT_EQ(log.Count("The gizmo resource index 7 is too large."), 1);
    EXPECT_EQ(log.Count("There are only 1 gizmo resources."), 3);
    EXPECT_TRUE(manager.UpdateResource(0));
}

TEST_F(FamilyPropertyManagerTest, EditorSideOperationsWorkFromTheLayout)
{
    LogCapture log;
    FakeService::instance = &service;
    FamilyTestManager manager;
    ASSERT_TRUE(manager.Initialize());

    // Indices count up from 0 and IDs from the traits' firstID, so the second record gets 1001.
    EXPECT_EQ(manager.CreateNewDefaultRecord("first"), 0u);
    EXPECT_EQ(manager.CreateNewDefaultRecord("second"), 1u);
    EXPECT_EQ(manager.GetResourceIDFromIndex(1), 1001u);
    EXPECT_TRUE(log.Contains("Number of gizmo resources now 2."));
    EXPECT_EQ(+manager.GetRecord(0)->hitPoints, 50) << "the layout's default";
    EXPECT_TRUE(manager.GetRecord(0)->header.IsValidFor(TestPropertiesRecord::kType));

    // Same length, description and fields, whatever the pointer slot holds.
    TestPropertiesRecord copy = *manager.GetRecord(1);
    // Filling the pointer slot with junk shows that the comparison skips it. Changing level
    // afterwards is a real field difference, so the next check finds no match.
    std::memset(&copy.sprite, 0xAB, sizeof(copy.sprite));
    MResource candidate;
    ASSERT_TRUE(candidate.CreateResource(TestPropertiesRecord::kType, 5, "second", sizeof(copy),
        reinterpret_cast<const uint8_t*>(&copy)));
    uint32_t found = 0;
    EXPECT_TRUE(manager.DoesResourceAlreadyExist(&candidate, &found));
    EXPECT_EQ(found, 1001u);
    copy.level = 7;
    MResource different;
    ASSERT_TRUE(different.CreateResource(TestPropertiesRecord::kType, 5, "second", sizeof(copy),
        reinterpret_cast<const uint8_t*>(&copy)));
    EXPECT_FALSE(manager.DoesResourceAlreadyExist(&different, &found));

    // IDs of every field the layout marks as a reference go through the translator.
    MResourceIDTranslator translator;
    // Translations are keyed by the resource type of the referenced field, so the sprite and sound
    // IDs need separate entries.
    ASSERT_TRUE(translator.AddNewTranslation(MResource::MakeType("SPRT"), 5000, 6000));
    ASSERT_TRUE(translator.AddNewTranslation(MResource::MakeType("SEFF"), 20001, 20002));
    TestPropertiesRecord referring = HostRecord(5000);
    auto resource = std::make_unique<MResource>();
    ASSERT_TRUE(resource->CreateResource(TestPropertiesRecord::kType, 1, "third", sizeof(referring),
        reinterpret_cast<const uint8_t*>(&referring)));
    ASSERT_TRUE(manager.TranslateResourceIDs(resource.get()));
    const auto* translated = RecordLayout::View<TestPropertiesRecord>(
        std::span<const uint8_t>(resource->GetResourceDataPointer(), resource->GetResourceLength()));
    EXPECT_EQ(+translated->spriteID, 6000u);
    EXPECT_EQ(+translated->soundIDs[0], 20002u);

    uint32_t newID = 0;
    // Takes the next free ID after 1000 and 1001. The store now owns the resource, so the
    // unique_ptr lets go of it.
    ASSERT_TRUE(manager.InitializeFromResource(resource.get(), &newID));
    (void)resource.release();
    EXPECT_EQ(newID, 1002u);

    // The resource list gets every named reference of the record, "none" left out.
    ResourceListManager* lists = ResourceListManager::resourceListManager;
    ASSERT_NE(lists, nullptr);
    lists->ClearList();
    // Record 1002 carries the translated sprite and first sound. Its second sound slot holds no
    // resource, which leaves two list items.
    manager.AddResourceListInfo(4, 1002);
    const MList<ResourceListItem>& items = lists->GetBuildList();
    ASSERT_EQ(items.Count(), 2u);
    // The list manager is shared, so it is emptied again before the test ends.
    lists->ClearList();
}

} // namespace
