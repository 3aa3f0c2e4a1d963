// Files and byte order: flips, opening rules, short reads, positions, and writes that replace a file only when whole.
#include "foundation/MFile.h"
#include "foundation/MPath.h"

#include "LogCapture.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using testsupport::ReadWholeFile;
using testsupport::TempFolder;
using testsupport::WriteWholeFile;

// Restores the process-wide byte order after a test changes it.
class ByteOrderGuard {
public:
    // Runs when the owning test or fixture ends, even after a failed ASSERT returns early, so a
    // test that switches the byte order cannot leave it switched for the tests after it.
    ~ByteOrderGuard() { MFile::currentEndianness = MFile::hostEndianness; }
};

// Each test gets a fresh temporary folder and an MPath set to it; the guard member puts the byte
// order back after every test.
class MFileTest : public testing::Test {
protected:
    void SetUp() override
    {
        const std::filesystem::path path = temp.Path();
        // Every OpenFile call in these tests goes through this MPath, so a folder that cannot be
        // set up stops the test here.
        ASSERT_TRUE(folder.InitializePathFromDirectoryFSRef(&path));
    }
    // The expectations below compare whole vectors of names, so they depend on the order in which
    // ItemNames gives them.
    std::vector<std::string> Items() const { return temp.ItemNames(); }
    std::vector<uint8_t> Content(const char* name) const { return ReadWholeFile(temp.Path() / name); }

    TempFolder temp;
    MPath folder;
    ByteOrderGuard guard;
};

// Copies the characters without a terminator, so Text("abc") is three bytes and Text("") is empty.
std::vector<uint8_t> Text(const std::string& text)
{
    return std::vector<uint8_t>(text.begin(), text.end());
}

TEST(MFileByteOrderTest, HostOrderIsThisMachinesAndConstructionRestoresIt)
{
    ByteOrderGuard guard;
    // The expected value comes from the compiler's own view of the machine, not from MFile.
    const uint32_t expected = std::endian::native == std::endian::little ? MFile::kLittleEndian : MFile::kBigEndian;
    EXPECT_EQ(MFile::hostEndianness, expected);
    // Using 1 minus the host value as the other order assumes the two order constants are 0 and 1;
    // every test here that switches the order relies on this.
    MFile::currentEndianness = 1 - MFile::hostEndianness;
    // Building an MFile is expected to reset the shared setting to the host order.
    const MFile file;
    EXPECT_EQ(MFile::currentEndianness, MFile::hostEndianness);
    // A default-constructed file carries fixed creator and type codes.
    EXPECT_EQ(file.creator, 0x74747874u);
    EXPECT_EQ(file.fileType, 0x54455854u);
}

TEST(MFileByteOrderTest, ConditionalFlipsSwapOnlyWhenOrdersDifferAndPlainFlipsAlways)
{
    ByteOrderGuard guard;
    const float floatValue = 1.5f;                   // 0x3FC00000
    // Reversing the bytes 3F C0 00 00 of 1.5f gives 00 00 C0 3F.
    const float floatSwapped = std::bit_cast<float>(0x0000C03Fu);
    const double doubleValue = -2.0;                 // 0xC000000000000000
    // Only the top byte of -2.0 is non-zero, so reversing moves the C0 byte to the lowest
    // position.
    const double doubleSwapped = std::bit_cast<double>(0x00000000000000C0ull);
    struct Case {
        bool ordersDiffer;
        uint16_t short2;
        uint32_t long4;
        float float4;
        double double8;
    };
    // With the same orders the conditional flips return their input unchanged; with different
    // orders they reverse the bytes.
    const Case cases[] = {
        {false, 0x1234, 0x01020304u, floatValue, doubleValue},
        {true, 0x3412, 0x04030201u, floatSwapped, doubleSwapped},
    };
    for (const Case& c : cases) {
        // The same flip calls are made once with the orders the same and once with them different.
        MFile::currentEndianness = c.ordersDiffer ? 1 - MFile::hostEndianness : MFile::hostEndianness;
        EXPECT_EQ(MFile::OrdersDiffer(), c.ordersDiffer);
        EXPECT_EQ(MFile::Flip2Bytes(0x1234), c.short2);
        EXPECT_EQ(MFile::Flip4Bytes(0x01020304u), c.long4);
        EXPECT_EQ(std::bit_cast<uint32_t>(MFile::Flip4FloatBytes(floatValue)), std::bit_cast<uint32_t>(c.float4));
        EXPECT_EQ(std::bit_cast<uint64_t>(MFile::Flip8DoubleBytes(doubleValue)), std::bit_cast<uint64_t>(c.double8));
        // The unconditional forms ignore the setting.
        EXPECT_EQ(MFile::FlipShort(0x1234), 0x3412);
        // These expectations are the same in both rounds of the loop.
        EXPECT_EQ(MFile::FlipLong(0x01020304u), 0x04030201u);
        EXPECT_EQ(std::bit_cast<uint32_t>(MFile::FlipFloat(floatValue)), 0x0000C03Fu);
        EXPECT_EQ(std::bit_cast<uint64_t>(MFile::FlipDouble(doubleValue)), 0x00000000000000C0ull);
    }
}

TEST_F(MFileTest, OpeningIsRefusedForBadArgumentsMissingFilesAndNonFiles)
{
    std::filesystem::create_directory(temp.Path() / "Sub");
    ASSERT_TRUE(WriteWholeFile(temp.Path() / "present", Text("x")));
    // A default MPath that was never set to a folder, so opening through it must fail.
    const MPath uninitialised;
    struct Case {
        const MPath* where;
        const char* name;
        MFile::MFileMode mode;
        const char* message;
    };
    // Each case must fail to open and log a message containing the given text; names with a path
    // part, "..", or an empty name are refused in either mode, and mode 7 matches neither mode.
    const Case cases[] = {
        {nullptr, "present", MFile::kReadMode, "Parent directory pointer is NULL."},
        {&folder, nullptr, MFile::kReadMode, "File name pointer is NULL."},
        {&uninitialised, "present", MFile::kReadMode, "Directory is not yet initialized."},
        {&folder, "missing", MFile::kReadMode, "Could not open the file for reading."},
        {&folder, "Sub", MFile::kReadMode, "Could not open the file for reading."},
        {&folder, "../present", MFile::kReadMode, "is not a plain name"},
        {&folder, "..", MFile::kWriteMode, "is not a plain name"},
        {&folder, "", MFile::kWriteMode, "is not a plain name"},
        {&folder, "present", static_cast<MFile::MFileMode>(7), "is neither reading nor writing"},
    };
    for (const Case& c : cases) {
        // Declared inside the loop so each case starts with a fresh capture and checks only its
        // own message.
        const LogCapture trace;
        MFile file;
        // The message is printed with a failure so the failing case can be identified.
        EXPECT_FALSE(file.OpenFile(c.where, c.name, c.mode)) << c.message;
        EXPECT_FALSE(file.IsOpen());
        EXPECT_TRUE(trace.Contains(c.message)) << c.message;
    }
    // None of the refused opens created or removed anything, including the write-mode cases.
    EXPECT_EQ(Items(), (std::vector<std::string>{"Sub", "present"}));
}

// The overload taking a filesystem path splits it into a folder and a plain name.
TEST_F(MFileTest, AFileGivenByItsPathOpensThroughItsFolder)
{
    const std::filesystem::path present = temp.Path() / "present";
    ASSERT_TRUE(WriteWholeFile(present, Text("abc")));
    MFile file;
    ASSERT_TRUE(file.OpenFile(&present, MFile::kReadMode));
    // The stored name is only the last part of the path.
    EXPECT_STREQ(file.GetName().Data(), "present");
    EXPECT_EQ(file.GetFileSize(), 3);
    EXPECT_TRUE(file.CloseFile());

    const std::filesystem::path missing = temp.Path() / "missing";
    const LogCapture trace;
    EXPECT_FALSE(file.OpenFile(&missing, MFile::kReadMode));
    // The cast selects the filesystem-path overload for the null pointer.
    EXPECT_FALSE(file.OpenFile(static_cast<const std::filesystem::path*>(nullptr), MFile::kReadMode));
    // Only checks that at least one of the two failed opens logged this text.
    EXPECT_TRUE(trace.Contains("Could not initialize the path from the file reference."));
}

TEST_F(MFileTest, ShortReadsReportTheCountAndModesGuardReadAndWrite)
{
    // A 40-byte file read with a 100-byte request shows how a short read is reported.
    ASSERT_TRUE(WriteWholeFile(temp.Path() / "forty", std::vector<uint8_t>(40, 0x5A)));
    MFile file;
    ASSERT_TRUE(file.OpenFile(&folder, "forty", MFile::kReadMode));
    std::vector<uint8_t> buffer(100, 0);
    // The count is both in and out: the number of bytes asked for on entry and the number read on
    // return.
    int64_t count = 100;
    EXPECT_TRUE(file.ReadData(buffer.data(), &count));
    EXPECT_EQ(count, 40);
    EXPECT_EQ(buffer[39], 0x5A);
    // Bytes past the 40 that were read keep the buffer's earlier value.
    EXPECT_EQ(buffer[40], 0);
    count = 10;
    EXPECT_TRUE(file.ReadData(buffer.data(), &count));
    // Reading at the end of the file succeeds and reports zero bytes, so end of file is not an
    // error.
    EXPECT_EQ(count, 0);

    // A null buffer or null count pointer is refused.
    EXPECT_FALSE(file.ReadData(nullptr, &count));
    EXPECT_FALSE(file.ReadData(buffer.data(), nullptr));
    count = 1;
    // The file is open for reading, so both forms of writing are refused.
    EXPECT_FALSE(file.WriteData(buffer.data(), &count));
    EXPECT_FALSE(file.WriteText("text"));
    EXPECT_TRUE(file.CloseFile());
    count = 1;
    // Once closed, reads fail and a second close reports failure.
    EXPECT_FALSE(file.ReadData(buffer.data(), &count));
    EXPECT_FALSE(file.CloseFile());
}

TEST_F(MFileTest, PositionsAndSize)
{
    ASSERT_TRUE(WriteWholeFile(temp.Path() / "ten", Text("0123456789")));
    MFile file;
    // A file that was never opened has size 0 and cannot be positioned.
    EXPECT_EQ(file.GetFileSize(), 0);
    EXPECT_FALSE(file.SetFileLocation(0));
    ASSERT_TRUE(file.OpenFile(&folder, "ten", MFile::kReadMode));
    EXPECT_EQ(file.GetFileSize(), 10);
    EXPECT_TRUE(file.SetFileLocation(4));
    EXPECT_EQ(file.GetFileLocation(), 4);
    // Moves relative to the current position: 4 + 3 = 7, so the next byte read is the character
    // '7'.
    EXPECT_TRUE(file.MoveFileLocation(3));
    uint8_t byte = 0;
    int64_t count = 1;
    ASSERT_TRUE(file.ReadData(&byte, &count));
    EXPECT_EQ(byte, '7');
    // Fast-forwarding puts the position at the file size, 10.
    EXPECT_TRUE(file.FastForwardFile());
    EXPECT_EQ(file.GetFileLocation(), 10);
    EXPECT_TRUE(file.RewindFile());
    EXPECT_EQ(file.GetFileLocation(), 0);
    // A negative position is refused.
    EXPECT_FALSE(file.SetFileLocation(-1));
    EXPECT_TRUE(file.CloseFile());
}

// Reads are served through a read-ahead block; every mix of seeks and sizes must still give the file's bytes.
TEST_F(MFileTest, ReadsOfAnySizeAndPositionGiveTheFilesBytes)
{
    // The pattern (i * 7919) >> 3, kept to one byte, varies from byte to byte, so bytes served
    // from a wrong offset would not match.
    std::vector<uint8_t> content(200000);
    for (size_t i = 0; i < content.size(); ++i)
        content[i] = static_cast<uint8_t>((i * 7919u) >> 3);
    ASSERT_TRUE(WriteWholeFile(temp.Path() / "big", content));
    struct Step {
        int64_t seekTo; // -1: go on from where the last read ended
        int64_t count;
    };
    // Offsets cluster around multiples of 65536 and the file end at 200000; the read at 250000
    // starts past the end and must return no bytes.
    const Step steps[] = {
        {0, 64},         {-1, 5000},       {65530, 12},     {-1, 1},      {10, 70000},     {-1, 65536},
        {65536, 65536},  {131000, 1000},   {130000, 500},   {199990, 64}, {200000, 10},    {250000, 10},
        {3, 199997},     {0, 1},           {-1, 0},         {65535, 2},   {64, 131072},
    };
    MFile file;
    ASSERT_TRUE(file.OpenFile(&folder, "big", MFile::kReadMode));
    int64_t position = 0;
    for (const Step& step : steps) {
        // A negative seekTo keeps going from where the last read stopped, which the position
        // variable tracks.
        if (step.seekTo >= 0) {
            ASSERT_TRUE(file.SetFileLocation(step.seekTo));
            position = step.seekTo;
        }
        // One extra byte set to 0xEE sits after the requested span to catch a read that writes
        // past the count it reports.
        std::vector<uint8_t> buffer(static_cast<size_t>(step.count) + 1, 0xEE);
        int64_t count = step.count;
        ASSERT_TRUE(file.ReadData(buffer.data(), &count));
        // The count is clamped to what is left: at 199990 asking for 64 gives min(64, 10) = 10,
        // and at 250000 the remainder is negative, so max gives 0.
        const int64_t expectedCount =
            std::max<int64_t>(0, std::min<int64_t>(step.count, static_cast<int64_t>(content.size()) - position));
        ASSERT_EQ(count, expectedCount) << "at " << position << " reading " << step.count;
        if (count > 0)
            EXPECT_TRUE(std::equal(buffer.begin(), buffer.begin() + count, content.begin() + position))
                << "at " << position << " reading " << step.count;
        // The sentinel right after the bytes read must be untouched.
        EXPECT_EQ(buffer[static_cast<size_t>(count)], 0xEE);
        position += count;
        // After the read from 250000 the position stays at 250000, so a seek past the end succeeds
        // and is kept.
        EXPECT_EQ(file.GetFileLocation(), position);
    }
    EXPECT_TRUE(file.CloseFile());
}

TEST_F(MFileTest, ValuesAreReadAndWrittenInTheCurrentOrder)
{
    for (const bool otherOrder : {false, true}) {
        MFile file;
        // The first round writes in host order, the second in the other order.
        MFile::currentEndianness = otherOrder ? 1 - MFile::hostEndianness : MFile::hostEndianness;
        ASSERT_TRUE(file.OpenFile(&folder, "values", MFile::kWriteMode));
        EXPECT_TRUE(file.Write2Bytes(0x1234));
        EXPECT_TRUE(file.Write4Bytes(0x01020304u));
        ASSERT_TRUE(file.CloseFile());

        const std::vector<uint8_t> bytes = Content("values");
        // The bytes on disk follow the current order setting, not the host's.
        const bool bigOnDisk = (MFile::currentEndianness == MFile::kBigEndian);
        const std::vector<uint8_t> expected = bigOnDisk ? std::vector<uint8_t>{0x12, 0x34, 1, 2, 3, 4}
                                                        : std::vector<uint8_t>{0x34, 0x12, 4, 3, 2, 1};
        EXPECT_EQ(bytes, expected) << "other order " << otherOrder;

        // Reading back with the same setting must undo the ordering and return the original
        // values.
        ASSERT_TRUE(file.OpenFile(&folder, "values", MFile::kReadMode));
        uint16_t value2 = 0;
        uint32_t value4 = 0;
        EXPECT_TRUE(file.Read2Bytes(&value2));
        EXPECT_TRUE(file.Read4Bytes(&value4));
        EXPECT_EQ(value2, 0x1234);
        EXPECT_EQ(value4, 0x01020304u);
        // All six bytes have been read, so a further four-byte read fails.
        EXPECT_FALSE(file.Read4Bytes(&value4));
        EXPECT_TRUE(file.CloseFile());
        // Put back before the next round's MFile and before the checks that follow.
        MFile::currentEndianness = MFile::hostEndianness;
    }
}

// Writing goes to a temporary file, and only a successful close puts it in place of the named
// file.
TEST_F(MFileTest, WritingReplacesTheFileOnlyAtAClosingThatSucceeds)
{
    ASSERT_TRUE(WriteWholeFile(temp.Path() / "data", Text("old contents")));
    MFile file;
    ASSERT_TRUE(file.OpenFile(&folder, "data", MFile::kWriteMode));
    EXPECT_TRUE(file.WriteText("new"));
    // Until the close the old file is whole, and the new text waits in a temporary file beside it.
    EXPECT_EQ(Content("data"), Text("old contents"));
    // The two items are the untouched old file and the temporary file holding the new text.
    EXPECT_EQ(Items().size(), 2u);
    EXPECT_TRUE(file.CloseFile());
    EXPECT_EQ(Content("data"), Text("new"));
    // After the close the temporary file is gone and only the replaced file is left.
    EXPECT_EQ(Items(), (std::vector<std::string>{"data"}));

    // An existing file opened for writing and closed with nothing written ends up empty.
    ASSERT_TRUE(file.OpenFile(&folder, "data", MFile::kWriteMode));
    EXPECT_TRUE(file.CloseFile());
    EXPECT_TRUE(Content("data").empty());

    // A missing file is created, with a name longer than the old platform's 31 characters kept whole.
    const std::string longName(40, 'n');
    // The name is 40 characters and must be created and read back under that exact name.
    ASSERT_TRUE(file.OpenFile(&folder, longName.c_str(), MFile::kWriteMode));
    EXPECT_TRUE(file.WriteText("long"));
    EXPECT_TRUE(file.CloseFile());
    // Reading the file under the full 40-character name shows it was kept whole.
    EXPECT_EQ(Content(longName.c_str()), Text("long"));
}

TEST_F(MFileTest, AFailedWriteKeepsTheOldFileAndReportsFailure)
{
    ASSERT_TRUE(WriteWholeFile(temp.Path() / "data", Text("old contents")));
    std::filesystem::create_directory(temp.Path() / "folder");
    struct Case {
        const char* name;
        int32_t writesBeforeFailure; // -1: the writes succeed and the rename fails
        const char* message;
    };
    // The first two cases inject a write failure after 0 and 2 writes; in the last every write
    // succeeds but replacing the directory named "folder" fails at the close.
    const Case cases[] = {
        {"data", 0, "A write to the file failed"},
        {"data", 2, "A write to the file failed"},
        {"folder", -1, "trying to replace the file"},
    };
    for (const Case& c : cases) {
        const LogCapture trace;
        MFile file;
        ASSERT_TRUE(file.OpenFile(&folder, c.name, MFile::kWriteMode));
        // From here on the given number of writes succeed and later ones fail; -1 injects no
        // failure, which is why it also ends the injection afterwards.
        MFile::FailWriteAfter(c.writesBeforeFailure);
        bool allWritten = true;
        for (int32_t i = 0; i < 4; ++i)
            allWritten = file.WriteText("more text ") && allWritten;
        MFile::FailWriteAfter(-1);
        // All four writes report success only in the case with no injected failure.
        EXPECT_EQ(allWritten, c.writesBeforeFailure < 0) << c.message;
        // A failure during writing or while replacing the file makes the close report failure, and
        // the file is still closed afterwards.
        EXPECT_FALSE(file.CloseFile()) << c.message;
        EXPECT_FALSE(file.IsOpen());
        EXPECT_TRUE(trace.Contains(c.message)) << c.message;
        EXPECT_EQ(Content("data"), Text("old contents"));
        EXPECT_TRUE(std::filesystem::is_directory(temp.Path() / "folder"));
        // No temporary file is left behind in any case.
        EXPECT_EQ(Items(), (std::vector<std::string>{"data", "folder"})) << c.message;
    }
}

// Both giving up with AbandonFile and destroying the object without a close must discard what was
// written.
TEST_F(MFileTest, AnAbandonedOrDestroyedWriteLeavesTheOldFile)
{
    ASSERT_TRUE(WriteWholeFile(temp.Path() / "data", Text("old contents")));
    {
        MFile file;
        ASSERT_TRUE(file.OpenFile(&folder, "data", MFile::kWriteMode));
        EXPECT_TRUE(file.WriteText("lost"));
        file.AbandonFile();
        EXPECT_FALSE(file.IsOpen());
    }
    {
        MFile file;
        ASSERT_TRUE(file.OpenFile(&folder, "data", MFile::kWriteMode));
        EXPECT_TRUE(file.WriteText("lost"));
    }
    EXPECT_EQ(Content("data"), Text("old contents"));
    // Neither of the discarded writes left a temporary file.
    EXPECT_EQ(Items(), (std::vector<std::string>{"data"}));
}

TEST_F(MFileTest, OpeningAnOpenFileClosesItFirstAndCopiesAreClosed)
{
    ASSERT_TRUE(WriteWholeFile(temp.Path() / "first", Text("1")));
    MFile file;
    ASSERT_TRUE(file.OpenFile(&folder, "second", MFile::kWriteMode));
    EXPECT_TRUE(file.WriteText("2"));
    {
        const LogCapture trace;
        // Opening again first closes the pending write, and that close puts "2" in place as the
        // file "second".
        ASSERT_TRUE(file.OpenFile(&folder, "first", MFile::kReadMode));
        EXPECT_TRUE(trace.Contains("The file is already open.  Closing now."));
    }
    EXPECT_EQ(Content("second"), Text("2"));
    EXPECT_STREQ(file.GetName().Data(), "first");

    // A copy takes the name and mode but is not open itself.
    const MFile copy(file);
    EXPECT_FALSE(copy.IsOpen());
    EXPECT_STREQ(copy.GetName().Data(), "first");
    EXPECT_EQ(copy.GetMode(), MFile::kReadMode);
    EXPECT_TRUE(file.CloseFile());
}

} // namespace
