// The resource container: exact bytes, sorting, both byte orders, corrupt files, safe writing, queries, fingerprint.
#include "foundation/MFile.h"
#include "foundation/MPath.h"
#include "foundation/MResource.h"
#include "foundation/MResourceFile.h"

#include "ContainerBytes.h"
#include "LogCapture.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <chrono>

#include <thread>

#include <algorithm>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

using containerbytes::Build;
using containerbytes::Bytes;
using containerbytes::Get32;
using containerbytes::Put32;
using containerbytes::TypeCode;
using testsupport::ReadWholeFile;
using testsupport::TempFolder;
using testsupport::WriteWholeFile;

// Type codes packed from four characters at compile time, so the tables and case lists below can
// use them as constants.
constexpr uint32_t kText = MResource::MakeType("TEXT");
constexpr uint32_t kSvgm = MResource::MakeType("SVGM");
constexpr uint32_t kPref = MResource::MakeType("PREF");

// Each test gets a fresh temporary folder and an MPath naming it. The MFile settings changed here
// are static and shared by the whole process, so TearDown resets them after every test.
class MResourceFileTest : public testing::Test {
protected:
    // ASSERT_TRUE inside SetUp stops the test before its body runs if the folder path cannot be
    // set up.
    void SetUp() override
    {
        const std::filesystem::path path = temp.Path();
        ASSERT_TRUE(folder.InitializePathFromDirectoryFSRef(&path));
    }
    void TearDown() override
    {
        // -1 turns off the injected write failure that some tests arm with FailWriteAfter.
        MFile::FailWriteAfter(-1);
        // Tests set the shared order on purpose, and opening a container sets it to the file's
        // order. Without this reset a later test would begin with a foreign order.
        MFile::currentEndianness = MFile::hostEndianness;
    }

    // Writes the resources, in the order given, through the container writer.
    bool WriteContainer(const char* name, const std::vector<containerbytes::Resource>& resources)
    {
        // Resources are only collected here; nothing reaches the disk until CloseResourceFile.
        MResourceFile container;
        if (!container.CreateResourceFile(&folder, name))
            return false;
        for (const containerbytes::Resource& item : resources) {
            MResource resource;
            const uint8_t none = 0;
            if (!resource.CreateResource(TypeCode(item.type), item.id, item.description.c_str(),
                                         static_cast<uint32_t>(item.data.size()),
                                         item.data.empty() ? &none : item.data.data()) ||
                !container.AddNewResource(&resource))
                return false;
        }
        // The result of closing is the result of the whole write, so the caller sees any write or
        // replace failure.
        return container.CloseResourceFile();
    }
    // Reads the file straight from the filesystem, not through MFile, so the check does not depend
    // on the reader under test.
    std::vector<uint8_t> Content(const char* name) const { return ReadWholeFile(temp.Path() / name); }
    std::vector<std::string> Items() const { return temp.ItemNames(); }
    // Copies exactly GetResourceLength bytes starting at the data pointer, so the data can be
    // compared as a vector.
    static std::vector<uint8_t> DataOf(const MResource& resource)
    {
        const uint8_t* data = resource.GetResourceDataPointer();
        return std::vector<uint8_t>(data, data + resource.GetResourceLength());
    }

    TempFolder temp;
    MPath folder;
};

// The writer's date bytes (8 to 19) are the time of writing; everything else is fixed by the resources.
std::vector<uint8_t> WithoutDate(std::vector<uint8_t> bytes)
{
    // Takes the bytes by value and returns a masked copy. Inputs shorter than 20 bytes are
    // returned unchanged, so comparing truncated files still works.
    if (bytes.size() >= 20)
        std::fill(bytes.begin() + 8, bytes.begin() + 20, uint8_t{0});
    return bytes;
}

TEST_F(MResourceFileTest, TheThreeByteTextContainerIsExact)
{
    // The expected bytes below spell every word in little-endian order. The writer uses the host
    // order (see FilesAreWrittenInHostOrderWhateverOrderWasLastRead), so a big-endian host would
    // not match them.
    if (MFile::hostEndianness != MFile::kLittleEndian)
        GTEST_SKIP() << "the example is written on a little-endian host";
    ASSERT_TRUE(WriteContainer("Text.kstv", {{"TEXT", 1000, "Letters", Bytes("abc")}}));
    const std::vector<uint8_t> bytes = Content("Text.kstv");
    // 115 = 32 header + 16 for the one table entry + 64 for the entry header + 3 data bytes.
    ASSERT_EQ(bytes.size(), 115u);

    // The explicit length keeps the terminating NUL, so the magic takes all 8 bytes.
    std::vector<uint8_t> expected = Bytes(std::string("MRsrc01\0", 8));
    expected.resize(20, 0); // the date, compared apart
    // Word fields are stored in file order, so the type code's characters come out reversed on a
    // little-endian file. The table entry is type, ID 1000 (0xE8, 3), length 3 and offset 48,
    // which is just past the 32-byte header and the 16-byte entry. The entry header starts at 48
    // with its tag, the identity, the type, the ID and the description.
    const std::vector<uint8_t> rest = {
        1, 0, 0, 0, 1, 0, 0, 0, 'R', 'T', 'O', 'C',               // 1 type, 1 resource, "RTOC"
        'T', 'X', 'E', 'T', 0xE8, 3, 0, 0, 3, 0, 0, 0, 48, 0, 0, 0, // {"TEXT", 1000, 3, 48}
        'R', 'S', 'R', 'C', 0xC2, 0x41, 0x24, 0x35, 'T', 'X', 'E', 'T', 0xE8, 3, 0, 0,
        'L', 'e', 't', 't', 'e', 'r', 's'};
    expected.insert(expected.end(), rest.begin(), rest.end());
    // The description starts at offset 64 and is zero-padded up to offset 104, 40 bytes in all.
    expected.resize(48 + 56, 0); // the rest of the description field
    // The entry header ends with the data length and the DATA tag, bringing it to offset 112. The
    // three data bytes follow with no padding.
    const std::vector<uint8_t> tail = {3, 0, 0, 0, 'D', 'A', 'T', 'A', 'a', 'b', 'c'};
    expected.insert(expected.end(), tail.begin(), tail.end());
    EXPECT_EQ(WithoutDate(bytes), expected);
    // The independent test-side layout agrees byte for byte.
    EXPECT_EQ(WithoutDate(bytes), WithoutDate(Build({{"TEXT", 1000, "Letters", Bytes("abc")}}, false)));

    // The date is the local time of creation.
    const std::time_t now = std::time(nullptr);
    std::tm local = {};
    // The year and month are 16-bit values at offsets 8 and 10, stored low byte first.
    localtime_r(&now, &local);
    EXPECT_EQ(bytes[8] | (bytes[9] << 8), local.tm_year + 1900);
    EXPECT_EQ(bytes[10] | (bytes[11] << 8), local.tm_mon + 1);

    MResourceFile container;
    ASSERT_TRUE(container.OpenResourceFile(&folder, "Text.kstv"));
    // The expected value is fixed because the fingerprint depends only on the stored identity
    // bytes of the last entry (see TheFingerprintDependsOnlyOnTheLastStoredIdentityBytes).
    EXPECT_EQ(container.GetFileResourceInfo(), 0x80397365u);
    // GetResource hands back an object the caller owns, or null when the key is absent. unique_ptr
    // frees it at the end of the scope.
    const std::unique_ptr<MResource> resource(container.GetResource(kText, 1000));
    ASSERT_NE(resource, nullptr);
    EXPECT_EQ(DataOf(*resource), Bytes("abc"));
    // This is the identity stored at offset 52 as C2 41 24 35, read back as a little-endian word.
    EXPECT_EQ(resource->GetResourceIdentity(), 0x352441C2u);
    EXPECT_STREQ(resource->GetResourceDescription(), "Letters");
    EXPECT_TRUE(container.CloseResourceFile());
}

TEST_F(MResourceFileTest, APinnedSourceDateGivesTheSameBytesAndItsOwnStamp)
{
    const char* previous = getenv("SOURCE_DATE_EPOCH");
    // The value is copied into a string because a later setenv may invalidate the pointer getenv
    // returned. The pointer itself is still tested below to tell "unset" from "set to empty".
    const std::string saved = previous != nullptr ? previous : "";
    setenv("SOURCE_DATE_EPOCH", "1767225600", 1); // 2026-01-01 00:00:00 UTC
    const std::vector<containerbytes::Resource> resources = {{"TEXT", 128, "one", {'a', 'b'}}};
    ASSERT_TRUE(WriteContainer("first.kstv", resources));
    // The pause lasts more than a second, so two stamps taken from the clock would differ. Equal
    // files therefore show that both writes used the pinned value.
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));
    ASSERT_TRUE(WriteContainer("second.kstv", resources));
    // The variable is put back before the checks below, so the rest of the process sees its
    // earlier environment.
    if (previous != nullptr)
        setenv("SOURCE_DATE_EPOCH", saved.c_str(), 1);
    else
        unsetenv("SOURCE_DATE_EPOCH");
    EXPECT_EQ(Content("first.kstv"), Content("second.kstv"));

    MResourceFile container;
    ASSERT_TRUE(container.OpenResourceFile(&folder, "first.kstv"));
    // These fields come from the pinned value, not from the clock.
    const auto& header = container.GetFileHeader();
    // Unary plus promotes a narrow field to int, so gtest prints a number rather than a character
    // on failure.
    EXPECT_EQ(+header.year, 2026);
    EXPECT_EQ(+header.month, 1);
    EXPECT_EQ(+header.day, 1);
    EXPECT_EQ(+header.hour, 0);
}

TEST_F(MResourceFileTest, ResourcesAreWrittenSortedByTypeThenIDWithEqualKeysInTheOrderAdded)
{
    const std::vector<containerbytes::Resource> added = {
        {"SVGM", 1001, "third", Bytes("33333")},
        {"PREF", 2000, "first", Bytes("1")},
        {"SVGM", 1000, "second", Bytes("22")},
        {"PREF", 2000, "first again", Bytes("11")},
    };
    ASSERT_TRUE(WriteContainer("Sorted.kstv", added));
    // The expected order is a stable sort. Both PREF 2000 entries come first and keep the order
    // they were added in, and SVGM 1000 comes before SVGM 1001.
    const std::vector<containerbytes::Resource> sorted = {added[1], added[3], added[2], added[0]};
    const std::vector<uint8_t> bytes = Content("Sorted.kstv");
    // The second argument asks Build for the host's order, because the writer always uses it.
    EXPECT_EQ(WithoutDate(bytes), WithoutDate(Build(sorted, MFile::hostEndianness == MFile::kBigEndian)));

    MResourceFile container;
    ASSERT_TRUE(container.OpenResourceFile(&folder, "Sorted.kstv"));
    // typeCount counts distinct types (PREF and SVGM), while resourceCount counts every entry.
    EXPECT_EQ(container.GetFileHeader().typeCount, 2u);
    EXPECT_EQ(container.GetFileHeader().resourceCount, 4u);
    struct Row {
        uint32_t type, id, length;
    };
    // The lengths are the data sizes of the sorted entries: "1", "11", "22" and "33333".
    const Row rows[] = {{kPref, 2000, 1}, {kPref, 2000, 2}, {kSvgm, 1000, 2}, {kSvgm, 1001, 5}};
    for (uint32_t index = 0; index < 4; ++index) {
        uint32_t type = 0, id = 0, length = 0;
        ASSERT_TRUE(container.GetResourceInformation(index, &type, &id, &length));
        EXPECT_EQ(type, rows[index].type) << index;
        EXPECT_EQ(id, rows[index].id) << index;
        EXPECT_EQ(length, rows[index].length) << index;
    }
    // The first entry header sits just after the table: 32 + 4 x 16 = 96; the second 64 + 1 bytes later.
    EXPECT_EQ(std::memcmp(bytes.data() + 96, "RSRC", 4), 0);
    EXPECT_EQ(std::memcmp(bytes.data() + 96 + 64 + 1, "RSRC", 4), 0);
    // A lookup finds the first of two equal keys.
    const std::unique_ptr<MResource> first(container.GetResource(kPref, 2000));
    ASSERT_NE(first, nullptr);
    EXPECT_STREQ(first->GetResourceDescription(), "first");
    EXPECT_TRUE(container.CloseResourceFile());
}

// AddNewResource copies the caller's data and key at the time of the call. Edits made before it
// ('x') reach the file; the data edit and ID change made after it do not.
TEST_F(MResourceFileTest, TheWriterKeepsItsOwnCopyAndRecomputesTheCallersIdentity)
{
    MResourceFile container;
    ASSERT_TRUE(container.CreateResourceFile(&folder, "Copy.kstv"));
    MResource resource;
    const uint8_t data[] = {'a', 'b', 'c'};
    ASSERT_TRUE(resource.CreateResource(kText, 1, "copy", 3, data));
    resource.GetResourceDataPointer()[0] = 'x';
    ASSERT_TRUE(container.AddNewResource(&resource));
    // After adding, the caller's own identity has been set to the value of GetResourceCycles for
    // its current data.
    EXPECT_EQ(resource.GetResourceIdentity(), resource.GetResourceCycles());
    resource.GetResourceDataPointer()[1] = 'y';
    resource.SetResourceID(2);
    ASSERT_TRUE(container.CloseResourceFile());

    ASSERT_TRUE(container.OpenResourceFile(&folder, "Copy.kstv"));
    // ID 2 was set after AddNewResource, so only ID 1 was written.
    EXPECT_FALSE(container.ResourceExists(kText, 2));
    const std::unique_ptr<MResource> read(container.GetResource(kText, 1));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(DataOf(*read), Bytes("xbc"));
    // The reader's identity also equals GetResourceCycles of the data read back, so the stored
    // identity matches the stored bytes.
    EXPECT_EQ(read->GetResourceIdentity(), read->GetResourceCycles());
    EXPECT_TRUE(container.CloseResourceFile());
}

TEST_F(MResourceFileTest, AContainerClosedWithNothingAddedIsWrittenButCannotBeOpened)
{
    ASSERT_TRUE(WriteContainer("Empty.kstv", {}));
    const std::vector<uint8_t> bytes = Content("Empty.kstv");
    // With nothing added the writer emits only the 32-byte header.
    ASSERT_EQ(bytes.size(), 32u);
    EXPECT_EQ(WithoutDate(bytes), WithoutDate(Build({}, MFile::hostEndianness == MFile::kBigEndian)));
    MResourceFile container;
    const LogCapture trace;
    // The reader needs more than 48 bytes (see the 48- and 49-byte cases below), so the writer's
    // own empty container is refused.
    EXPECT_FALSE(container.OpenResourceFile(&folder, "Empty.kstv"));
    EXPECT_TRUE(trace.Contains("The resource file is too small and is probably truncated."));
}

TEST_F(MResourceFileTest, ContainersOfEitherByteOrderAreDetectedAndConverted)
{
    // A record word of the data as its writer stored it; readers convert it with Flip4Bytes.
    const std::vector<containerbytes::Resource> resources = {
        {"PREF", 2000, "Preferences", {}},
        {"SVGM", 1000, "Saved game", {}},
        {"TEXT", 5, "Note", Bytes("hello")},
    };
    // The same three resources are built once in each byte order. The reader must detect the order
    // from the file alone.
    for (const bool bigEndian : {false, true}) {
        std::vector<containerbytes::Resource> items = resources;
        items[0].data.resize(8);
        // The data words are stored in the writer's order. The reader hands back data bytes raw,
        // and the checks below convert them.
        Put32(items[0].data, 0, 0x01020304u, bigEndian);
        Put32(items[0].data, 4, 0xCAFEF00Du, bigEndian);
        items[1].data.resize(4);
        Put32(items[1].data, 0, 7, bigEndian);
        // Build writes its own fixed date fields, which the header checks below rely on.
        ASSERT_TRUE(WriteWholeFile(temp.Path() / "Order.kstv", Build(items, bigEndian)));

        MResourceFile container;
        ASSERT_TRUE(container.OpenResourceFile(&folder, "Order.kstv")) << bigEndian;
        const uint32_t order = bigEndian ? MFile::kBigEndian : MFile::kLittleEndian;
        EXPECT_EQ(container.GetFileEndianness(), order);
        // Opening sets the process-wide currentEndianness to the file's order, which is what later
        // conversions use.
        EXPECT_EQ(MFile::currentEndianness, order);
        const MResourceFile::FileHeader& header = container.GetFileHeader();
        EXPECT_EQ(std::memcmp(header.magic, "MRsrc01", 8), 0);
        EXPECT_EQ(std::memcmp(header.tocTag, "RTOC", 4), 0);
        EXPECT_EQ(header.year, 2024);
        EXPECT_EQ(header.month, 5);
        EXPECT_EQ(header.second, 9);
        EXPECT_EQ(header.typeCount, 3u);
        EXPECT_EQ(header.resourceCount, 3u);

        uint32_t type = 0, id = 0, length = 0;
        ASSERT_TRUE(container.GetResourceInformation(2, &type, &id, &length));
        EXPECT_EQ(type, kText);
        EXPECT_EQ(id, 5u);
        EXPECT_EQ(length, 5u);

        // Constructing another file object puts the shared order back to the host's; the container still
        // reads its own data in its own order and leaves that order set for the caller's conversions.
        { const MFile other; }
        const std::unique_ptr<MResource> pref(container.GetResource(kPref, 2000));
        ASSERT_NE(pref, nullptr);
        // GetResource sets the container's order again, so resource fields are decoded correctly
        // even after something else reset the shared order.
        EXPECT_EQ(MFile::currentEndianness, order);
        EXPECT_EQ(pref->GetResourceType(), kPref);
        EXPECT_EQ(pref->GetResourceID(), 2000u);
        EXPECT_EQ(pref->GetResourceLength(), 8u);
        // The identity equals containerbytes::Crc of the raw stored data bytes, in both orders.
        EXPECT_EQ(pref->GetResourceIdentity(), containerbytes::Crc(items[0].data));
        EXPECT_STREQ(pref->GetResourceDescription(), "Preferences");
        EXPECT_EQ(std::memcmp(pref->GetResourceEntryPointer()->resourceTag, "RSRC", 4), 0);
        EXPECT_EQ(std::memcmp(pref->GetResourceEntryPointer()->dataTag, "DATA", 4), 0);
        uint32_t words[2];
        std::memcpy(words, pref->GetResourceDataPointer(), sizeof(words));
        // Both orders yield the original words here, so Flip4Bytes swaps exactly when
        // currentEndianness differs from the host order.
        EXPECT_EQ(MFile::Flip4Bytes(words[0]), 0x01020304u);
        EXPECT_EQ(MFile::Flip4Bytes(words[1]), 0xCAFEF00Du);

        const std::unique_ptr<MResource> text(container.GetResource(kText, 5));
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(DataOf(*text), Bytes("hello"));
        // ResourceExists uses the table only. SVGM 1001 was never stored.
        EXPECT_TRUE(container.ResourceExists(kSvgm, 1000));
        EXPECT_FALSE(container.ResourceExists(kSvgm, 1001));
        EXPECT_TRUE(container.CloseResourceFile());
        // Closing a reader leaves the order for the data already read.
        EXPECT_EQ(MFile::currentEndianness, order);
    }
}

TEST_F(MResourceFileTest, FilesAreWrittenInHostOrderWhateverOrderWasLastRead)
{
    // Selects the order that is not the host's, to show the writer ignores whatever order was read
    // last.
    MFile::currentEndianness = 1 - MFile::hostEndianness;
    const std::vector<containerbytes::Resource> resources = {{"TEXT", 1, "t", Bytes("xyz")}};
    ASSERT_TRUE(WriteContainer("Host.kstv", resources));
    // A successful write leaves the shared order set to the host's.
    EXPECT_EQ(MFile::currentEndianness, MFile::hostEndianness);
    EXPECT_EQ(WithoutDate(Content("Host.kstv")),
              WithoutDate(Build(resources, MFile::hostEndianness == MFile::kBigEndian)));
}

TEST_F(MResourceFileTest, TheFingerprintDependsOnlyOnTheLastStoredIdentityBytes)
{
    // Identity bytes of the last entry as stored (offset 4 of its entry header), and the expected fingerprint.
    struct Case {
        const char* name;
        bool bigEndian;
        std::vector<uint8_t> identityBytes;
        uint32_t fingerprint;
    };
    // The same raw identity bytes give the same fingerprint in a little- and a big-endian file.
    // The fingerprint is therefore taken from the stored bytes without byte-order conversion. An
    // all-zero identity gives 0xFFFFFFFF.
    const Case cases[] = {
        {"abc, little-endian", false, {0xC2, 0x41, 0x24, 0x35}, 0x80397365u},
        {"abc bytes in a big-endian file", true, {0xC2, 0x41, 0x24, 0x35}, 0x80397365u},
        {"zero identity", false, {0, 0, 0, 0}, 0xFFFFFFFFu},
        {"zero identity, big-endian", true, {0, 0, 0, 0}, 0xFFFFFFFFu},
    };
    for (const Case& c : cases) {
        // Different first resources and descriptions do not matter.
        std::vector<uint8_t> bytes = Build({{"AAAA", 1, c.name, Bytes(c.name)}, {"ZZZZ", 9, "last", Bytes("abc")}},
                                           c.bigEndian);
        // 32 + 16 is the second table entry. Its offset field gives where the last entry header
        // begins.
        const uint32_t lastOffset = Get32(bytes, 32 + 16 + containerbytes::kTocOffsetField, c.bigEndian);
        // Overwrites the identity word at offset 4 of the last entry header, leaving every other
        // byte as Build made it.
        std::copy(c.identityBytes.begin(), c.identityBytes.end(), bytes.begin() + lastOffset + 4);
        ASSERT_TRUE(WriteWholeFile(temp.Path() / "Print.kstv", bytes));
        MResourceFile container;
        ASSERT_TRUE(container.OpenResourceFile(&folder, "Print.kstv")) << c.name;
        EXPECT_EQ(container.GetFileResourceInfo(), c.fingerprint) << c.name;
        EXPECT_TRUE(container.CloseResourceFile());
    }

    // Changing the last resource's data changes its identity and so the fingerprint.
    ASSERT_TRUE(WriteContainer("A.kstv", {{"TEXT", 1, "x", Bytes("abc")}, {"TEXT", 2, "y", Bytes("abc")}}));
    // B differs from A only in its first resource and in descriptions, while its last resource has
    // the same data. C changes one byte of the last resource's data.
    ASSERT_TRUE(WriteContainer("B.kstv", {{"TEXT", 1, "other", Bytes("zzzz")}, {"TEXT", 2, "z", Bytes("abc")}}));
    ASSERT_TRUE(WriteContainer("C.kstv", {{"TEXT", 1, "x", Bytes("abc")}, {"TEXT", 2, "y", Bytes("abd")}}));
    uint32_t prints[3] = {};
    const char* names[3] = {"A.kstv", "B.kstv", "C.kstv"};
    for (int32_t i = 0; i < 3; ++i) {
        MResourceFile container;
        ASSERT_TRUE(container.OpenResourceFile(&folder, names[i]));
        prints[i] = container.GetFileResourceInfo();
        EXPECT_TRUE(container.CloseResourceFile());
    }
    // A and B share a fingerprint; C differs because its last identity changed.
    EXPECT_EQ(prints[0], prints[1]);
    EXPECT_NE(prints[0], prints[2]);
}

// Every malformed file is refused, or its bad entry left out, with a message; the sanitizers watch for
// over-reads and huge allocations.
TEST_F(MResourceFileTest, CorruptFilesAreRefusedBeforeAnythingIsAllocatedOrRead)
{
    // There are two resources, so one corruption can target the second entry alone while the first
    // stays readable.
    const std::vector<containerbytes::Resource> resources = {
        {"PREF", 2000, "one", Bytes("first resource")},
        {"TEXT", 1000, "two", Bytes("second")},
    };
    const std::vector<uint8_t> good = Build(resources, false);
    // The first table entry starts right after the 32-byte header, so the second one starts at 48.
    const uint32_t secondToc = 32 + 16;
    // This is the file offset of the second entry header, the target of the entry-length
    // corruptions.
    const uint32_t secondEntry = Get32(good, secondToc + containerbytes::kTocOffsetField, false);

    // Returns a changed copy of the good file, leaving the original intact for the other cases.
    auto with = [&](auto change) {
        std::vector<uint8_t> bytes = good;
        change(bytes);
        return bytes;
    };
    // A valid empty header padded with zeros to 49 bytes. It is the smallest size accepted, since
    // 48 is refused. Its resource count of 0 opens as an empty container.
    std::vector<uint8_t> header49 = Build({}, false);
    header49.resize(49, 0);
    std::vector<uint8_t> header48 = Build({}, false);
    header48.resize(48, 0);

    // kRefused: opening fails. kOpensWithoutSecond: the second entry is dropped from the table at
    // open. kSecondUnreadable: the second entry stays listed and counted, but GetResource returns
    // null. kOpensEmpty: the file opens with nothing in it.
    enum class Outcome { kRefused, kOpensWithoutSecond, kSecondUnreadable, kOpensEmpty };
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        Outcome outcome;
        const char* message;
    };
    const Case cases[] = {
        {"empty file", {}, Outcome::kRefused, "The resource file is too small and is probably truncated."},
        {"48 bytes", header48, Outcome::kRefused, "The resource file is too small and is probably truncated."},
        {"49 bytes and no resources", header49, Outcome::kOpensEmpty, "Resource file resources ... 0"},
        {"the empty container the writer makes", Build({}, false), Outcome::kRefused, "is probably truncated"},
        {"wrong magic character", with([](auto& b) { b[6] = '2'; }), Outcome::kRefused, "This is not a resource file."},
        {"magic without its NUL", with([](auto& b) { b[7] = 'X'; }), Outcome::kRefused, "This is not a resource file."},
        {"text instead of a container", Bytes(std::string(200, 'x')), Outcome::kRefused, "This is not a resource file."},
        {"resource count past the file", with([](auto& b) { Put32(b, containerbytes::kResourceCountOffset, 1000, false); }),
         Outcome::kRefused, "does not fit in the file"},
        {"huge resource count", with([](auto& b) { Put32(b, containerbytes::kResourceCountOffset, 0xFFFFFFFFu, false); }),
         Outcome::kRefused, "does not fit in the file"},
        {"huge count read in the other order",
         with([](auto& b) {
             // The good file is 212 bytes: 32 header + 32 table + (64 + 14) + (64 + 6). The last
             // write replaces the resource count's bytes. Read little-endian that count is
             // 0x10000000; read big-endian it is 16, whose table alone would end at byte 288.
             // Either order therefore fails the size check.
             Put32(b, containerbytes::kTypeCountOffset, 0x00010000u, false);
             Put32(b, containerbytes::kResourceCountOffset, 2, true);
             Put32(b, containerbytes::kResourceCountOffset, 0x10000000u, false);
         }),
         Outcome::kRefused, "does not fit in the file"},
        {"table offset past the end", with([&](auto& b) { Put32(b, secondToc + 12, 0xFFFFFF00u, false); }),
         Outcome::kOpensWithoutSecond, "lies outside the file"},
        {"table offset leaving no room for the entry header",
         with([&](auto& b) { Put32(b, secondToc + 12, static_cast<uint32_t>(b.size()) - 10, false); }),
         Outcome::kOpensWithoutSecond, "lies outside the file"},
        {"table length past the end", with([&](auto& b) { Put32(b, secondToc + 8, 0x7FFFFFFFu, false); }),
         Outcome::kOpensWithoutSecond, "lies outside the file"},
        {"truncated last resource", with([](auto& b) { b.resize(b.size() - 2); }), Outcome::kOpensWithoutSecond,
         "lies outside the file"},
        {"entry header length past the end",
         with([&](auto& b) { Put32(b, secondEntry + containerbytes::kEntryLengthField, 0xFFFFFFF0u, false); }),
         Outcome::kSecondUnreadable, "runs past the end of the file"},
        {"entry header length one byte too long",
         with([&](auto& b) { Put32(b, secondEntry + containerbytes::kEntryLengthField, 7, false); }),
         Outcome::kSecondUnreadable, "runs past the end of the file"},
    };
    for (const Case& c : cases) {
        // Every case overwrites the same file, so each open sees only that case's bytes.
        ASSERT_TRUE(WriteWholeFile(temp.Path() / "Bad.kstv", c.bytes));
        const LogCapture trace;
        MResourceFile container;
        const bool opened = container.OpenResourceFile(&folder, "Bad.kstv");
        if (c.outcome == Outcome::kRefused) {
            EXPECT_TRUE(trace.Contains(c.message)) << c.name;
            EXPECT_FALSE(opened) << c.name;
            EXPECT_FALSE(container.IsOpen()) << c.name;
            // A refused container must also answer queries with nothing.
            EXPECT_EQ(container.GetResource(kPref, 2000), nullptr) << c.name;
            // Readers convert with the process-wide order: a refused file must not leave its own order behind.
            EXPECT_EQ(MFile::currentEndianness, MFile::hostEndianness) << c.name;
            continue;
        }
        ASSERT_TRUE(opened) << c.name;
        if (c.outcome == Outcome::kOpensEmpty) {
            EXPECT_EQ(container.GetFileResourceInfo(), 0u) << c.name;
            EXPECT_FALSE(container.ResourceExists(kPref, 2000)) << c.name;
        } else {
            const std::unique_ptr<MResource> first(container.GetResource(kPref, 2000));
            ASSERT_NE(first, nullptr) << c.name;
            EXPECT_EQ(DataOf(*first), Bytes("first resource")) << c.name;
            // A resource whose entry survived in the table is still reported as existing even
            // though its data cannot be read.
            EXPECT_EQ(container.ResourceExists(kText, 1000), c.outcome == Outcome::kSecondUnreadable) << c.name;
            EXPECT_EQ(container.GetResource(kText, 1000), nullptr) << c.name;
            const uint32_t countedText = c.outcome == Outcome::kSecondUnreadable ? 1u : 0u;
            // The count follows the table in the same way, so a dropped entry is not counted.
            EXPECT_EQ(container.GetResourceTypeCount(kText), countedText) << c.name;
        }
        EXPECT_TRUE(trace.Contains(c.message)) << c.name;
        EXPECT_TRUE(container.CloseResourceFile()) << c.name;
    }
}

TEST_F(MResourceFileTest, AFailedWriteKeepsTheOldContainerAndReportsFailure)
{
    const std::vector<containerbytes::Resource> old = {{"TEXT", 1, "old", Bytes("old data")}};
    ASSERT_TRUE(WriteContainer("Keep.kstv", old));
    const std::vector<uint8_t> oldBytes = Content("Keep.kstv");
    // A directory with a container's name, so the final replace of that name cannot succeed.
    std::filesystem::create_directory(temp.Path() / "Folder.kstv");

    // Writes of a two-resource container: header, two table entries, then header and data of each resource.
    struct Case {
        const char* name;
        int32_t writesBeforeFailure;
        const char* message;
    };
    // Writes are numbered in order: 0 is the header, 1 and 2 the table entries, 3 and 4 the first
    // resource's header and data, 5 and 6 the second's. The failure is injected at the given
    // index. -1 injects nothing, so the Folder.kstv case fails only at the replace.
    const Case cases[] = {
        {"Keep.kstv", 0, "Could not write resource file header."},
        {"Keep.kstv", 1, "Error writing TOC entry 0 to resource file."},
        {"Keep.kstv", 2, "Error writing TOC entry 1 to resource file."},
        {"Keep.kstv", 3, "Error writing resource header 0 to resource file."},
        {"Keep.kstv", 4, "Error writing resource data 0 to resource file."},
        {"Keep.kstv", 6, "Error writing resource data 1 to resource file."},
        {"Folder.kstv", -1, "Could not replace the resource file with the new one."},
    };
    for (const Case& c : cases) {
        const LogCapture trace;
        MResourceFile container;
        ASSERT_TRUE(container.CreateResourceFile(&folder, c.name));
        MResource first;
        MResource second;
        ASSERT_TRUE(first.CreateResource(kText, 1, "new", 3, reinterpret_cast<const uint8_t*>("new")));
        ASSERT_TRUE(second.CreateResource(kText, 2, "new", 3, reinterpret_cast<const uint8_t*>("two")));
        ASSERT_TRUE(container.AddNewResource(&first));
        ASSERT_TRUE(container.AddNewResource(&second));
        // The shared order is set away from the host's so the check below can tell whether the
        // failed close touched it.
        MFile::currentEndianness = 1 - MFile::hostEndianness;
        MFile::FailWriteAfter(c.writesBeforeFailure);
        EXPECT_FALSE(container.CloseResourceFile()) << c.message;
        MFile::FailWriteAfter(-1);
        EXPECT_TRUE(trace.Contains(c.message)) << c.message;
        EXPECT_FALSE(container.IsOpen()) << c.message;
        // A failed write leaves the shared byte order as it was.
        EXPECT_EQ(MFile::currentEndianness, 1 - MFile::hostEndianness) << c.message;
        MFile::currentEndianness = MFile::hostEndianness;
        // The old container is byte for byte intact after every failure.
        EXPECT_EQ(Content("Keep.kstv"), oldBytes) << c.message;
        // The folder holds only the two original items, so no partial or temporary file is left
        // behind.
        EXPECT_EQ(Items(), (std::vector<std::string>{"Folder.kstv", "Keep.kstv"})) << c.message;
    }
    // A container that cannot be created at all (its folder has become a regular file) is refused up front.
    const std::filesystem::path gone = temp.Path() / "Gone";
    std::filesystem::create_directory(gone);
    MPath goneFolder;
    // The path is set up while the directory exists. The directory is then replaced by a regular
    // file, so creating a container inside it must fail.
    ASSERT_TRUE(goneFolder.InitializePathFromDirectoryFSRef(&gone));
    std::filesystem::remove(gone);
    ASSERT_TRUE(WriteWholeFile(gone, Bytes("x")));
    MResourceFile container;
    const LogCapture trace;
    EXPECT_FALSE(container.CreateResourceFile(&goneFolder, "Keep.kstv"));
    EXPECT_TRUE(trace.Contains("Could not open resource file."));
    EXPECT_FALSE(container.IsOpen());
    // The same name in the real folder is untouched.
    EXPECT_EQ(Content("Keep.kstv"), oldBytes);
}

TEST_F(MResourceFileTest, OperationsRefuseTheWrongStateWithTheirMessages)
{
    ASSERT_TRUE(WriteContainer("State.kstv", {{"TEXT", 1, "t", Bytes("x")}}));
    MResource resource;
    ASSERT_TRUE(resource.CreateResource(kText, 2, "r", 1, reinterpret_cast<const uint8_t*>("r")));
    // A default MResource was never given data, so adding it is refused. The const_cast only
    // adapts the pointer type.
    const MResource empty;
    MResourceFile closed;
    MResourceFile reading;
    MResourceFile writing;
    ASSERT_TRUE(reading.OpenResourceFile(&folder, "State.kstv"));
    ASSERT_TRUE(writing.CreateResourceFile(&folder, "Other.kstv"));
    struct Case {
        MResourceFile* container;
        const char* name;
        std::function<bool()> run;
        const char* message;
    };
    // Every lambda returns false on refusal. Queries that return a value are turned into false by
    // comparing with 0, the value they give when refused.
    const Case cases[] = {
        {&closed, "add to closed", [&] { return closed.AddNewResource(&resource); },
         "The resource file has not been initialized."},
        {&reading, "add to reader", [&] { return reading.AddNewResource(&resource); },
         "The resource file was not opened for writing."},
        {&writing, "add null", [&] { return writing.AddNewResource(nullptr); }, "The pointer to the resource was NULL."},
        {&writing, "add empty", [&] { return writing.AddNewResource(const_cast<MResource*>(&empty)); },
         "The new resource was not initialized."},
        {&reading, "open twice", [&] { return reading.OpenResourceFile(&folder, "State.kstv"); },
         "The resource file has already been initialized."},
        {&writing, "create while open", [&] { return writing.CreateResourceFile(&folder, "X.kstv"); },
         "The resource file has already been initialized."},
        {&closed, "null folder", [&] { return closed.OpenResourceFile(nullptr, "State.kstv"); },
         "The new path pointer is NULL."},
        {&closed, "null name", [&] { return closed.CreateResourceFile(&folder, nullptr); },
         "The new file name pointer is NULL."},
        {&closed, "missing file", [&] { return closed.OpenResourceFile(&folder, "Missing.kstv"); },
         "Could not open resource file."},
        {&closed, "close closed", [&] { return closed.CloseResourceFile(); },
         "The resource file has not been initialized."},
        {&writing, "information while writing", [&] { return writing.GetResourceInformation(0, nullptr, nullptr, nullptr); },
         "The resource file was not opened for reading."},
        {&reading, "information out of range", [&] { return reading.GetResourceInformation(1, nullptr, nullptr, nullptr); },
         "There are only 1 resources in the file."},
        {&closed, "fingerprint of closed", [&] { return closed.GetFileResourceInfo() != 0; },
         "The resource file has not been initialized."},
        {&writing, "count while writing", [&] { return writing.GetResourceTypeCount(kText) != 0; },
         "The resource file was not opened for reading."},
        {&reading, "indexed past the end", [&] { return reading.GetIndexedResourceID(kText, 1) != 0; },
         "Resource number 1 of this type was not found."},
    };
    for (const Case& c : cases) {
        const LogCapture trace;
        EXPECT_FALSE(c.run()) << c.name;
        EXPECT_TRUE(trace.Contains(c.message)) << c.name;
    }
    // Only a reader that is open answers lookups.
    EXPECT_EQ(closed.GetResource(kText, 1), nullptr);
    EXPECT_EQ(writing.GetResource(kText, 1), nullptr);
    EXPECT_FALSE(writing.ResourceExists(kText, 1));
    EXPECT_TRUE(reading.ResourceExists(kText, 1));
    EXPECT_TRUE(reading.CloseResourceFile());
    EXPECT_TRUE(writing.CloseResourceFile());
}

TEST_F(MResourceFileTest, RangeAndCountQueries)
{
    // Three SPRT IDs (1000, 1005, 1300) among other types, so range queries must also filter by
    // type.
    ASSERT_TRUE(WriteContainer("Query.kstv", {{"SPRT", 1000, "", Bytes("a")},
                                              {"SPRT", 1005, "", Bytes("b")},
                                              {"SPRT", 1300, "", Bytes("c")},
                                              {"SNDS", 1100, "", Bytes("d")},
                                              {"TEXT", 1, "", Bytes("e")}}));
    MResourceFile container;
    ASSERT_TRUE(container.OpenResourceFile(&folder, "Query.kstv"));
    const uint32_t sprt = MResource::MakeType("SPRT");
    struct Range {
        uint32_t low, high, largest, count;
    };
    // Bounds are inclusive: 1000 to 1000 finds one. When nothing is in range the largest answer
    // differs by case: 0 for 1001-1004, but the low bound for 1500-1500 and for the reversed
    // 2000-1000. So 0 is not the only "none" result. 0 to 0xFFFFFFFF covers all three IDs.
    const Range ranges[] = {
        {1000, 1200, 1005, 2}, {1000, 2000, 1300, 3}, {1001, 1004, 0, 0}, {1000, 1000, 1000, 1},
        {1500, 1500, 1500, 0}, {2000, 1000, 2000, 0}, {0, 0xFFFFFFFFu, 1300, 3},
    };
    for (const Range& r : ranges) {
        EXPECT_EQ(container.GetLargestResourceIDInRange(sprt, r.low, r.high), r.largest) << r.low << "-" << r.high;
        EXPECT_EQ(container.GetResourceTypeCountInRange(sprt, r.low, r.high), r.count) << r.low << "-" << r.high;
    }
    EXPECT_EQ(container.GetResourceTypeCount(sprt), 3u);
    EXPECT_EQ(container.GetResourceTypeCount(MResource::MakeType("NONE")), 0u);
    // IDs are indexed in sorted order within the type, and an index past the last one gives 0.
    EXPECT_EQ(container.GetIndexedResourceID(sprt, 0), 1000u);
    EXPECT_EQ(container.GetIndexedResourceID(sprt, 2), 1300u);
    EXPECT_EQ(container.GetIndexedResourceID(sprt, 3), 0u);
    EXPECT_TRUE(container.CloseResourceFile());
    // The table stays, but a closed container answers nothing.
    EXPECT_EQ(container.GetResourceTypeCount(sprt), 0u);
}

// Many resources of few types, with repeated keys, read back exactly as a stable sort orders them: this checks
// the writer's order, the table, the offsets and the reader's lookup together.
TEST_F(MResourceFileTest, RandomContainersReadBackAsAStableSortOfWhatWasAdded)
{
    // The fixed seed makes every round reproducible from run to run.
    std::mt19937 random(1234);
    for (int32_t round = 0; round < 4; ++round) {
        std::vector<containerbytes::Resource> added;
        // Between 1 and 300 resources per round.
        const int32_t count = 1 + static_cast<int32_t>(random() % 300);
        for (int32_t i = 0; i < count; ++i) {
            // Four types, one of them made of bytes with the high bit set, so the ordering of type
            // codes as unsigned words is exercised.
            const char* types[] = {"AAAA", "SPRT", "TEXT", "\xFF\xFE\x01Z"};
            // The IDs are multiples of 0x5000001 up to 49 times it, so they span most of the
            // 32-bit range. Drawing only 50 values makes repeated keys within a type likely.
            containerbytes::Resource item{types[random() % 4], static_cast<uint32_t>(random() % 50) * 0x5000001u,
                                          "item " + std::to_string(i), {}};
            // Data sizes range from 0 to 199, so empty resources occur.
            item.data.resize(random() % 200);
            for (uint8_t& byte : item.data)
                byte = static_cast<uint8_t>(random());
            added.push_back(item);
        }
        ASSERT_TRUE(WriteContainer("Random.kstv", added));
        std::vector<containerbytes::Resource> sorted = added;
        // std::stable_sort reproduces the writer's rule: order by type code, then by ID, with
        // equal keys kept in the order added.
        std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) {
            const uint32_t ta = TypeCode(a.type), tb = TypeCode(b.type);
            return ta != tb ? ta < tb : a.id < b.id;
        });
        EXPECT_EQ(WithoutDate(Content("Random.kstv")),
                  WithoutDate(Build(sorted, MFile::hostEndianness == MFile::kBigEndian)));

        MResourceFile container;
        ASSERT_TRUE(container.OpenResourceFile(&folder, "Random.kstv"));
        for (size_t i = 0; i < sorted.size(); ++i) {
            // Lookup returns only the first of equal keys, so the later duplicates are checked
            // through the exact file bytes instead.
            const bool firstOfKey = i == 0 || TypeCode(sorted[i - 1].type) != TypeCode(sorted[i].type) ||
                                    sorted[i - 1].id != sorted[i].id;
            if (!firstOfKey)
                continue;
            const std::unique_ptr<MResource> resource(container.GetResource(TypeCode(sorted[i].type), sorted[i].id));
            ASSERT_NE(resource, nullptr);
            EXPECT_STREQ(resource->GetResourceDescription(), sorted[i].description.c_str());
            EXPECT_EQ(DataOf(*resource), sorted[i].data);
        }
        // Every ID is 0 or at least 0x5000001, so TEXT 1 can never have been written.
        EXPECT_FALSE(container.ResourceExists(TypeCode("TEXT"), 1));
        EXPECT_TRUE(container.CloseResourceFile());
    }
}

TEST(MResourceFileNamesTest, FileNamesAndManifestLines)
{
    struct Case {
        uint32_t type;
        uint32_t id;
        const char* description;
        uint32_t length;
        const char* fileName;
        const char* manifest;
    };
    // File names use a five-digit zero-padded ID and keep wider IDs whole (123456). A '/' in the
    // type becomes '_' in the file name but stays in the manifest. The byte count is right-aligned
    // in a fixed-width field, as the 3 and 4000 lines show.
    const Case cases[] = {
        {kText, 1000, "Letters", 3, "TEXT-01000.kstv", "ID 01000  -  TEXT  -        3 bytes  -  Letters"},
        {kSvgm, 7, "", 4000, "SVGM-00007.kstv", "ID 00007  -  SVGM  -     4000 bytes  -  "},
        {MResource::MakeType("a/b."), 123456, "x", 0, "a_b.-123456.kstv", "ID 123456  -  a/b.  -        0 bytes  -  x"},
    };
    for (const Case& c : cases) {
        // One spare byte keeps data() non-null and readable even for a length of 0.
        std::vector<uint8_t> data(c.length + 1, 0);
        MResource resource;
        ASSERT_TRUE(resource.CreateResource(c.type, c.id, c.description, c.length, data.data()));
        EXPECT_STREQ(MResourceFile::CreateResourceFileName(&resource).Data(), c.fileName);
        EXPECT_STREQ(MResourceFile::CreateResourceManifestInfo(&resource).Data(), c.manifest);
    }
    // A null resource gives empty strings rather than a failure.
    EXPECT_STREQ(MResourceFile::CreateResourceFileName(nullptr).Data(), "");
    EXPECT_STREQ(MResourceFile::CreateResourceManifestInfo(nullptr).Data(), "");
}

TEST_F(MResourceFileTest, ExportWritesEachResourceAloneWithAManifestLine)
{
    MFile manifest;
    // The manifest is opened for writing by the caller, and each export with a manifest appends
    // its line to it.
    ASSERT_TRUE(manifest.OpenFile(&folder, "Manifest.txt", MFile::kWriteMode));
    MResource resource;
    ASSERT_TRUE(resource.CreateResource(kText, 1000, "Letters", 3, reinterpret_cast<const uint8_t*>("abc")));
    {
        const LogCapture trace;
        EXPECT_TRUE(MResourceFile::ExportSingleResource(&folder, &resource, &manifest));
        EXPECT_TRUE(trace.Contains("Successfully created resource file \"TEXT-01000.kstv\"."));
        // Refused exports write no manifest line; the file ends up with only the first resource's
        // line.
        EXPECT_FALSE(MResourceFile::ExportSingleResource(nullptr, &resource, &manifest));
        EXPECT_TRUE(trace.Contains("The export path pointer was NULL."));
        EXPECT_FALSE(MResourceFile::ExportSingleResource(&folder, nullptr, nullptr));
        EXPECT_TRUE(trace.Contains("The resource pointer was NULL."));
    }
    ASSERT_TRUE(resource.CreateResource(kPref, 2000, "Prefs", 1, reinterpret_cast<const uint8_t*>("p")));
    // A null manifest still exports the container, just without a line.
    EXPECT_TRUE(MResourceFile::ExportSingleResource(&folder, &resource, nullptr));
    ASSERT_TRUE(manifest.CloseFile());

    // Each manifest line starts with two spaces and ends with a carriage return.
    EXPECT_EQ(testsupport::ReadTextFile(temp.Path() / "Manifest.txt"),
              "  ID 01000  -  TEXT  -        3 bytes  -  Letters\r");
    if (MFile::hostEndianness == MFile::kLittleEndian)
        EXPECT_EQ(Content("TEXT-01000.kstv").size(), 115u);
    MResourceFile container;
    ASSERT_TRUE(container.OpenResourceFile(&folder, "PREF-02000.kstv"));
    const std::unique_ptr<MResource> read(container.GetResource(kPref, 2000));
    ASSERT_NE(read, nullptr);
    EXPECT_STREQ(read->GetResourceDescription(), "Prefs");
    EXPECT_TRUE(container.CloseResourceFile());

    // An export that cannot be written fails.
    ASSERT_TRUE(resource.CreateResource(kPref, 2001, "Prefs", 1, reinterpret_cast<const uint8_t*>("p")));
    // Fails the very first write, the header of the exported container.
    MFile::FailWriteAfter(0);
    EXPECT_FALSE(MResourceFile::ExportSingleResource(&folder, &resource, nullptr));
    MFile::FailWriteAfter(-1);
    // The failed export leaves no file under the name it would have used.
    EXPECT_FALSE(std::filesystem::exists(temp.Path() / "PREF-02001.kstv"));
}

} // namespace
