// The property-record read path: frame checks, update step, size test, flip and validation, in both byte orders.
#include "foundation/MFile.h"
#include "foundation/MPath.h"
#include "foundation/MResourceFile.h"

#include "ContainerBytes.h"
#include "LogCapture.h"
#include "TestRecordManager.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

// The layout converts between TestPropertiesRecord in host order and its bytes in a chosen file
// order.
const RecordLayout& layout = recordLayout<TestPropertiesRecord>;

// Each field is derived from the ID so records differ and can be matched later. For ID 1000:
// spriteID 6000, score -500, flags 3000. hitPoints 200 stays below the limit of 500 that the first
// read test sees applied.
TestPropertiesRecord GoodRecord(uint32_t id)
{
    TestPropertiesRecord record {};
    record.header = ResourceVersionHeader::Make(TestPropertiesRecord::kType, TestPropertiesRecord::kCurrentVersion);
    record.spriteID = id + 5000;
    record.score = static_cast<int32_t>(id) - 1500;
    record.flags = static_cast<uint16_t>(id * 3);
    record.hitPoints = 200;
    record.level = 3;
    record.bias = -7;
    record.speed = 12.5f;
    record.mass = 64.25;
    snprintf(record.name, sizeof(record.name), "Record %u", id);
    strcpy(record.tags[1], "tag");
    record.soundIDs[2] = id;
    record.points[1] = {-9, 10, 0.125f};
    return record;
}

// Uses EXPECT rather than ASSERT because gtest's fatal assertions can only be used in functions
// returning void.
std::vector<uint8_t> Written(const TestPropertiesRecord& record, bool bigEndian)
{
    std::vector<uint8_t> bytes(sizeof(record));
    EXPECT_TRUE(layout.WriteRecord({reinterpret_cast<const uint8_t*>(&record), sizeof(record)}, bytes,
        bigEndian ? MFile::kBigEndian : MFile::kLittleEndian));
    return bytes;
}

// Copies the record's raw bytes so whole records can be compared byte for byte.
std::vector<uint8_t> HostBytes(const TestPropertiesRecord& record)
{
    const auto* bytes = reinterpret_cast<const uint8_t*>(&record);
    return {bytes, bytes + sizeof(record)};
}

// One record of a test file: its ID and its bytes as the file holds them, in the file's byte order.
using RecordMaker = std::function<std::vector<uint8_t>(bool bigEndian)>;

// Defers the byte order, so one case list can be written both little- and big-endian.
RecordMaker Good(uint32_t id)
{
    return [id](bool bigEndian) { return Written(GoodRecord(id), bigEndian); };
}

// Applies the change in host order, writes the record, then cuts or pads it to `length`; resize
// pads with zero bytes. The default of 124 matches the size named in the reader's messages, and 31
// ends one byte inside the 32-byte frame.
RecordMaker Changed(uint32_t id, std::function<void(TestPropertiesRecord&)> change, size_t length = 124)
{
    return [id, change, length](bool bigEndian) {
        TestPropertiesRecord record = GoodRecord(id);
        change(record);
        std::vector<uint8_t> bytes = Written(record, bigEndian);
        bytes.resize(length);
        return bytes;
    };
}

class PropertyRecordReaderTest : public testing::Test {
protected:
    // Saves the global byte-order setting so TearDown can restore it for later tests.
    void SetUp() override
    {
        savedOrder = MFile::currentEndianness;
        ASSERT_TRUE(folder.InitializePathFromDirectoryFSRef(&temp.Path()));
    }
    void TearDown() override
    {
        (void)file.CloseResourceFile();
        MFile::currentEndianness = savedOrder;
    }

    // Writes a container in the chosen order (independently of the container writer) and opens it.
    void OpenContainer(const std::vector<std::pair<uint32_t, RecordMaker>>& records, bool bigEndian)
    {
        std::vector<containerbytes::Resource> resources;
        for (const auto& [id, maker] : records)
            resources.push_back({"TSTR", id, "test record", maker(bigEndian)});
        // Adds a resource of another type, so reading must skip records of other types.
        resources.push_back({"OTHR", 1000, "another type", {1, 2, 3}});
        ASSERT_TRUE(testsupport::WriteWholeFile(temp.Path() / "records.kstv", containerbytes::Build(resources, bigEndian)));
        ASSERT_TRUE(file.OpenResourceFile(&folder, "records.kstv"));
    }

    // Lists the IDs the manager holds, in index order.
    static std::vector<uint32_t> HeldIDs(const ResourceManager& store)
    {
        std::vector<uint32_t> ids;
        for (uint32_t index = 0; index < store.GetResourceCount(); ++index)
            ids.push_back(store.GetResourceIDFromIndex(index));
        return ids;
    }

    testsupport::TempFolder temp;
    MPath folder;
    MResourceFile file;
    uint32_t savedOrder = 0;
};

TEST_F(PropertyRecordReaderTest, RecordsOfEitherByteOrderArriveInHostOrderAndValidated)
{
    for (const bool bigEndian : {false, true}) {
        SCOPED_TRACE(bigEndian ? "big-endian file" : "little-endian file");
        // Record 1001 carries hitPoints 9999, above the limit; it is kept but reads back as 500.
        OpenContainer({{1000, Good(1000)}, {1001, Changed(1001, [](auto& r) { r.hitPoints = 9999; })}, {1500, Good(1500)},
                          {2000, Good(2000)}},
            bigEndian);
        TestRecordManager manager;
        ASSERT_TRUE(manager.Read(&file, nullptr));
        EXPECT_EQ(HeldIDs(manager), (std::vector<uint32_t> {1000, 1001, 1500})) << "2000 is outside the range";
        for (const uint32_t id : {1000u, 1500u}) {
            uint32_t index = 0;
            ASSERT_TRUE(manager.GetResourceIndex(id, &index));
            EXPECT_EQ(HostBytes(*manager.Record(index)), HostBytes(GoodRecord(id))) << id;
        }
        // The limit applies to the value as the host reads it: validation runs after the flip.
        EXPECT_EQ(+manager.Record(1)->hitPoints, 500);
        EXPECT_EQ(manager.validatedIDs, (std::vector<uint32_t> {1000, 1001, 1500}));
        // A full read with three valid records calls the resolve step exactly once.
        EXPECT_EQ(manager.resolveCalls, 1);
        EXPECT_TRUE(manager.updatedIDs.empty());
        (void)file.CloseResourceFile();
    }
}

struct FrameCase {
    const char* name;
    RecordMaker record; // placed as ID 1001 between two good records
    bool kept;
    bool updated;
    // Each pair is a log line and how many times it must appear.
    std::vector<std::pair<std::string, int>> messages;
};

TEST_F(PropertyRecordReaderTest, BadFramesAndSizesAreDeletedWithTheirMessagesWithoutDisturbingNeighbours)
{
    const uint32_t version1 = TestPropertiesRecord::kVersion1;
    const std::string noFrame = "The version header information does not exist.";
    const std::string deleting = "Deleting resource ID 1001 as a result.";
    const std::string discrepancy = "A size discrepancy was found for resource 1001.";
    const std::string shouldBe = "The resource size should be  124 bytes.";
    // Short or bad-tag frames give the missing-header line and a deletion. A wrong size gives the
    // discrepancy lines. An older version goes through the update step and is kept only if the
    // update leaves the right size.
    const std::vector<FrameCase> cases = {
        {"an empty record", [](bool) { return std::vector<uint8_t> {}; }, false, false, {{noFrame, 1}, {deleting, 1}}},
        {"a record shorter than its frame", Changed(1001, [](auto&) {}, 31), false, false, {{noFrame, 1}, {deleting, 1}}},
        {"another family's type code", Changed(1001, [](auto& r) { r.header.recordType = MResource::MakeType("EAIR"); }),
            false, false, {{noFrame, 1}, {deleting, 1}}},
        {"a bad version tag", Changed(1001, [](auto& r) { r.header.versionTag = MResource::MakeType("SREV"); }), false,
            false, {{noFrame, 1}, {deleting, 1}}},
        {"a bad end tag", Changed(1001, [](auto& r) { r.header.endTag = MResource::MakeType("---+"); }), false, false,
            {{noFrame, 1}, {deleting, 1}}},
        {"one byte short", Changed(1001, [](auto&) {}, 123), false, false,
            {{discrepancy, 1}, {"The resource size was        123 bytes.", 1}, {shouldBe, 1}}},
        {"one byte long", Changed(1001, [](auto&) {}, 125), false, false,
            {{discrepancy, 1}, {"The resource size was        125 bytes.", 1}, {shouldBe, 1}}},
        {"an older version goes to the update step",
            Changed(1001, [=](auto& r) { r.header.version = version1; }, TestPropertiesRecord::kVersion1Size), true, true,
            {}},
        {"an older version still of the wrong size after its update",
            Changed(1001, [=](auto& r) { r.header.version = version1; }, 60), false, true,
            {{discrepancy, 1}, {"The resource size was         60 bytes.", 1}, {shouldBe, 1}}},
        {"a later version is read as the current one", Changed(1001, [](auto& r) { r.header.version = 0x03030303; }),
            true, false, {}},
        {"reserved frame words are ignored", Changed(1001, [](auto& r) { r.header.reserved[2] = 0; }), true, false, {}},
    };
    for (const FrameCase& testCase : cases) {
        for (const bool bigEndian : {false, true}) {
            SCOPED_TRACE(std::string(testCase.name) + (bigEndian ? ", big-endian" : ", little-endian"));
            LogCapture log;
            OpenContainer({{1000, Good(1000)}, {1001, testCase.record}, {1002, Good(1002)}}, bigEndian);
            TestRecordManager manager;
            // A bad record only drops that record; the read still succeeds.
            ASSERT_TRUE(manager.Read(&file, nullptr)) << "a bad record never fails the read";
            const std::vector<uint32_t> expected =
                testCase.kept ? std::vector<uint32_t> {1000, 1001, 1002} : std::vector<uint32_t> {1000, 1002};
            EXPECT_EQ(HeldIDs(manager), expected);
            EXPECT_EQ(manager.updatedIDs, testCase.updated ? std::vector<uint32_t> {1001} : std::vector<uint32_t> {});
            for (const auto& [message, times] : testCase.messages)
                EXPECT_EQ(log.Count(message), times) << message;
            // A case with no listed lines must log neither frame nor size complaints.
            if (testCase.messages.empty())
                EXPECT_EQ(log.Count(noFrame) + log.Count("A size discrepancy"), 0);
            // Every kept record must have the full size and its own spriteID (ID + 5000), so
            // removing 1001 shifted or damaged neither neighbour.
            for (uint32_t index = 0; index < manager.GetResourceCount(); ++index) {
                EXPECT_EQ(manager.GetResourceDataLength(index), sizeof(TestPropertiesRecord));
                EXPECT_EQ(+manager.Record(index)->spriteID, manager.GetResourceIDFromIndex(index) + 5000);
            }
            (void)file.CloseResourceFile();
        }
    }
}

TEST_F(PropertyRecordReaderTest, TwoBadRecordsInARowAreBothDeleted)
{
    LogCapture log;
    const auto badEnd = [](auto& r) { r.header.endTag = 0; };
    // Two bad records side by side check that a deletion does not make the reader skip the next
    // record. Record 1003 is 10 bytes, too short for the frame.
    OpenContainer({{1000, Changed(1000, badEnd)}, {1001, Changed(1001, badEnd)}, {1002, Good(1002)},
                      {1003, Changed(1003, [](auto&) {}, 10)}},
        true);
    TestRecordManager manager;
    ASSERT_TRUE(manager.Read(&file, nullptr));
    EXPECT_EQ(HeldIDs(manager), std::vector<uint32_t> {1002});
    // Three missing-header lines: the bad end tags of 1000 and 1001 and the 10-byte 1003.
    EXPECT_EQ(log.Count("The version header information does not exist."), 3);
    for (const char* line : {"Deleting resource ID 1000 as a result.", "Deleting resource ID 1001 as a result.",
             "Deleting resource ID 1003 as a result."})
        EXPECT_TRUE(log.Contains(line)) << line;
}

TEST_F(PropertyRecordReaderTest, AManagerThatIsNotInitializedRefusesToRead)
{
    LogCapture log;
    // A ResourceManager that is never initialised, so ReadRecords must refuse it and log the
    // family's own message.
    class Unready : public ResourceManager {
    } unready;
    const PropertyRecordFamily<Unready> family {.type = TestPropertiesRecord::kType,
        .layout = &layout,
        .notInitializedMessage = "Unready object is not initialized."};
    EXPECT_FALSE(PropertyRecordReader::ReadRecords(unready, family, &file, nullptr));
    EXPECT_TRUE(log.Contains("Unready object is not initialized."));

    TestRecordManager manager;
    // Without a container the read fails and logs the generic load message.
    EXPECT_FALSE(manager.Read(nullptr, nullptr)) << "no container";
    EXPECT_TRUE(log.Contains("Could not load test resources from the resource file."));
}

TEST(PropertyRecordFrameTest, TheFrameIsWrittenInTheWritersByteOrder)
{
    const ResourceVersionHeader frame =
        ResourceVersionHeader::Make(MResource::MakeType("SVGM"), ResourceVersionHeader::kFirstVersion);
    // In the little-endian expectation each four-byte word appears reversed. The literal is split
    // after the \x01 bytes so the following '1' is not read into the hex escape, and the explicit
    // length of 32 takes the whole frame.
    const std::vector<std::pair<uint32_t, std::string>> cases = {
        {MFile::kLittleEndian, std::string("MGVSSREV\x01\x01\x01\x01" "1seR2seR3seR4seR----", 32)},
        {MFile::kBigEndian, std::string("SVGMVERS\x01\x01\x01\x01" "Res1Res2Res3Res4----", 32)},
    };
    for (const auto& [order, expected] : cases) {
        std::vector<uint8_t> out(ResourceVersionHeader::kSize);
        ASSERT_TRUE(recordLayout<ResourceVersionHeader>.WriteRecord(
            {reinterpret_cast<const uint8_t*>(&frame), sizeof(frame)}, out, order));
        EXPECT_EQ(std::string(out.begin(), out.end()), expected);
    }
}

} // namespace
