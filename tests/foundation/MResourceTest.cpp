// Resources: building, descriptions, identity, ordering, copying, resizing, reading entry headers, text resources.
#include "foundation/CRC32.h"
#include "foundation/MFile.h"
#include "foundation/MPath.h"
#include "foundation/MResource.h"
#include "foundation/MString.h"

#include "LogCapture.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using testsupport::TempFolder;
using testsupport::WriteWholeFile;

// MakeType is constexpr, so these four-character type codes are fixed at compile time and can be
// compared against the literal values below.
constexpr uint32_t kText = MResource::MakeType("TEXT");
constexpr uint32_t kSvgm = MResource::MakeType("SVGM");
constexpr uint32_t kPref = MResource::MakeType("PREF");

const uint8_t kAbc[] = {'a', 'b', 'c'};

// N is taken from the array type, so the CRC covers exactly the array's bytes, with no terminator
// added.
template <size_t N>
uint32_t CRC32Of(const uint8_t (&bytes)[N])
{
    return CRC32::Compute(bytes, N);
}

// Builds a resource over a copy of the given bytes; the defaults give description "d" and the
// three bytes of kAbc. EXPECT is used here because gtest's ASSERT macros can only appear in
// functions that return void.
MResource Make(uint32_t type, uint32_t id, const char* description = "d", const uint8_t* data = kAbc,
               uint32_t length = 3)
{
    MResource resource;
    EXPECT_TRUE(resource.CreateResource(type, id, description, length, data));
    return resource;
}

TEST(MResourceTest, TypeCodesPutTheFirstCharacterInTheHighByte)
{
    // Worked example: "SVGM" puts 'S' (0x53) in bits 24 to 31, then 'V' 0x56, 'G' 0x47 and 'M'
    // 0x4D, giving 0x5356474D.
    EXPECT_EQ(kSvgm, 0x5356474Du);
    EXPECT_EQ(kPref, 0x50524546u);
    EXPECT_EQ(kText, 0x54455854u);
}

TEST(MResourceTest, CreateResourceFillsTheEntryHeader)
{
    const std::string fifty(50, 'x');
    struct Case {
        const char* description;
        uint32_t length;
        const char* storedDescription;
        uint32_t identity;
    };
    // A null description is replaced by a default text. The 50-character description is cut to 39
    // characters, leaving room for the terminator in the description field. The zero-length
    // resource has identity 0, while the three bytes "abc" give 0x352441C2 whatever the
    // description.
    const Case cases[] = {
        {"abc text", 3, "abc text", 0x352441C2u},
        {nullptr, 3, "No resource description.", 0x352441C2u},
        {fifty.c_str(), 3, "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx", 0x352441C2u},
        {"", 0, "", 0u},
    };
    for (const Case& c : cases) {
        MResource resource;
        ASSERT_TRUE(resource.CreateResource(kText, 1000, c.description, c.length, kAbc));
        EXPECT_TRUE(resource.IsInitialized());
        EXPECT_STREQ(resource.GetResourceDescription(), c.storedDescription);
        EXPECT_EQ(resource.GetResourceLength(), c.length);
        EXPECT_EQ(resource.GetResourceIdentity(), c.identity);
        // Right after creation the cycles value, computed from the current data, equals the stored
        // identity.
        EXPECT_EQ(resource.GetResourceCycles(), c.identity);
        const MResource::EntryHeader* header = resource.GetResourceEntryPointer();
        ASSERT_NE(header, nullptr);
        // The header carries the fixed "RSRC" and "DATA" tags around the type, ID, description and
        // length.
        EXPECT_EQ(std::memcmp(header->resourceTag, "RSRC", 4), 0);
        EXPECT_EQ(std::memcmp(header->dataTag, "DATA", 4), 0);
        EXPECT_EQ(header->type, kText);
        EXPECT_EQ(header->id, 1000u);
        // The rest of the description field stays zero.
        for (size_t i = std::strlen(c.storedDescription); i < MResource::kDescriptionSize; ++i)
            EXPECT_EQ(header->description[i], 0) << i;
        // The resource keeps its own copy of the data.
        if (c.length > 0)
            EXPECT_NE(resource.GetResourceDataPointer(), kAbc);
    }
}

TEST(MResourceTest, AResourceThatHoldsNothingAnswersZeroEverywhere)
{
    // The resource starts valid, so the failed call shows that a refused CreateResource with null
    // data empties it rather than keeping the old content.
    MResource failed = Make(kText, 5);
    {
        const LogCapture trace;
        EXPECT_FALSE(failed.CreateResource(kText, 6, "x", 3, nullptr));
        EXPECT_TRUE(trace.Contains("The new data pointer is NULL so resource cannot be created."));
    }
    const MResource fresh;
    // A resource emptied by a failed create and a default-constructed one must answer identically:
    // zero, null or false.
    for (const MResource* resource : {static_cast<const MResource*>(&failed), &fresh}) {
        EXPECT_FALSE(resource->IsInitialized());
        EXPECT_EQ(resource->GetResourceType(), 0u);
        EXPECT_EQ(resource->GetResourceID(), 0u);
        EXPECT_EQ(resource->GetResourceLength(), 0u);
        EXPECT_EQ(resource->GetResourceIdentity(), 0u);
        EXPECT_EQ(resource->GetResourceDataPointer(), nullptr);
        EXPECT_EQ(resource->GetResourceEntryPointer(), nullptr);
        EXPECT_EQ(resource->GetResourceCycles(), 0u);
    }
    // Setters on an uninitialized resource are ignored: the ID stays 0 and the description stays
    // empty.
    MResource unset;
    unset.SetResourceID(77);
    const MString name("name");
    unset.SetResourceDescription(&name);
    EXPECT_EQ(unset.GetResourceID(), 0u);
    EXPECT_STREQ(unset.GetResourceDescription(), "");
    {
        const LogCapture trace;
        EXPECT_FALSE(unset.PrepareResourceForWriting());
        EXPECT_TRUE(trace.Contains("Resource is not initialized so could not be prepared for writing."));
    }
}

// Writing through the data pointer and changing the ID leave the stored identity at the "abc"
// value. Only GetResourceCycles reflects the changed bytes, until PrepareResourceForWriting copies
// the recomputed value into the identity.
TEST(MResourceTest, IdentityFollowsOnlyTheOperationsThatRecomputeIt)
{
    MResource resource = Make(kText, 1);
    resource.GetResourceDataPointer()[0] = 'x';
    resource.SetResourceID(2);
    EXPECT_EQ(resource.GetResourceID(), 2u);
    EXPECT_EQ(resource.GetResourceIdentity(), 0x352441C2u);
    EXPECT_NE(resource.GetResourceCycles(), 0x352441C2u);
    EXPECT_TRUE(resource.PrepareResourceForWriting());
    EXPECT_EQ(resource.GetResourceIdentity(), resource.GetResourceCycles());

    // A 45-character name is cut to the same 39-character limit that CreateResource applies.
    const MString longName(std::string(45, 'q').c_str());
    resource.SetResourceDescription(&longName);
    EXPECT_EQ(std::string(resource.GetResourceDescription()), std::string(39, 'q'));
}

TEST(MResourceTest, ComparisonsOrderByTypeThenUnsignedID)
{
    const MResource prefHigh = Make(kPref, 0xFFFFFFF0u);
    const MResource svgmLow = Make(kSvgm, 1);
    const MResource svgmHigh = Make(kSvgm, 0x80000000u);
    // Same type and ID as svgmHigh but a different description and length; the case table shows
    // these count as equal, so equality looks at type and ID only.
    const MResource svgmHighAgain = Make(kSvgm, 0x80000000u, "other", kAbc, 1);
    const MResource empty;
    struct Case {
        const MResource* left;
        const MResource* right;
        bool less, lessEqual, greater, greaterEqual, equal, notEqual;
    };
    // Type is compared first, so PREF with a huge ID sorts before SVGM with ID 1 (0x50... below
    // 0x53...). Within a type IDs compare unsigned, so 0x80000000 is above 1. Every comparison
    // involving an uninitialized resource is false, even != and comparing empty with itself.
    const Case cases[] = {
        {&prefHigh, &svgmLow, true, true, false, false, false, true},
        {&svgmLow, &svgmHigh, true, true, false, false, false, true},
        {&svgmHigh, &svgmLow, false, false, true, true, false, true},
        {&svgmHigh, &svgmHighAgain, false, true, false, true, true, false},
        {&empty, &svgmLow, false, false, false, false, false, false},
        {&svgmLow, &empty, false, false, false, false, false, false},
        {&empty, &empty, false, false, false, false, false, false},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        EXPECT_EQ(*c.left < *c.right, c.less) << i;
        EXPECT_EQ(*c.left <= *c.right, c.lessEqual) << i;
        EXPECT_EQ(*c.left > *c.right, c.greater) << i;
        EXPECT_EQ(*c.left >= *c.right, c.greaterEqual) << i;
        EXPECT_EQ(*c.left == *c.right, c.equal) << i;
        EXPECT_EQ(*c.left != *c.right, c.notEqual) << i;
    }
}

TEST(MResourceTest, BorrowedBytesAreHeldWithoutACopy)
{
    // Bytes on the stack: a resource that released them would fail under the sanitizers.
    uint8_t kept[4] = {'a', 'b', 'c', 'd'};
    {
        MResource borrower;
        // CreateResourceOver keeps the caller's pointer instead of copying, and computes the
        // identity from those bytes just as CreateResource does.
        ASSERT_TRUE(borrower.CreateResourceOver(kPref, 2001, "borrowed", 3, kept));
        EXPECT_EQ(borrower.GetResourceDataPointer(), kept);
        EXPECT_EQ(borrower.GetResourceLength(), 3u);
        EXPECT_EQ(borrower.GetResourceIdentity(), 0x352441C2u);
        // The copy constructor allocates its own buffer even when the source only borrows its
        // bytes.
        const MResource copy(borrower);
        EXPECT_NE(copy.GetResourceDataPointer(), kept) << "a copy owns its bytes";
        // Growing from 3 to 4 bytes moves the data into an owned buffer; the new fourth byte is
        // zero.
        ASSERT_TRUE(borrower.ResizeResource(4));
        EXPECT_NE(borrower.GetResourceDataPointer(), kept) << "a resized resource owns its bytes";
        EXPECT_EQ(std::memcmp(borrower.GetResourceDataPointer(), "abc\0", 4), 0);
    }
    // kept[3] is still 'd', so the zero-filled fourth byte went into the new buffer and nothing
    // was written into the borrowed array.
    EXPECT_EQ(kept[3], 'd');

    const LogCapture trace;
    MResource refused;
    EXPECT_FALSE(refused.CreateResourceOver(kPref, 1, "x", 3, nullptr));
    EXPECT_FALSE(refused.IsInitialized());
    // Exactly one refusal message is logged for the null data pointer.
    EXPECT_EQ(trace.Count("resource cannot be created."), 1);
}

TEST(MResourceTest, CopiesOwnTheirDataAndSelfOrNullAssignmentChangesNothing)
{
    MResource original = Make(kText, 9, "orig");
    const MResource copy(original);
    // Changing the original after copying shows that the copy holds separate bytes.
    original.GetResourceDataPointer()[0] = 'z';
    EXPECT_EQ(copy.GetResourceDataPointer()[0], 'a');
    EXPECT_EQ(copy.GetResourceIdentity(), 0x352441C2u);
    EXPECT_STREQ(copy.GetResourceDescription(), "orig");

    MResource target = Make(kPref, 1);
    target = copy;
    EXPECT_EQ(target.GetResourceType(), kText);
    EXPECT_EQ(target.GetResourceID(), 9u);
    {
        const LogCapture trace;
        // Assigning from itself or from null logs a message and returns without touching the
        // target, which keeps ID 9 and its data.
        target.Assign(&target);
        target.Assign(static_cast<const MResource*>(nullptr));
        EXPECT_TRUE(trace.Contains("Trying to copy one resource to itself."));
        EXPECT_TRUE(trace.Contains("Trying to assign from a null resource pointer."));
    }
    EXPECT_EQ(target.GetResourceID(), 9u);
    EXPECT_EQ(target.GetResourceDataPointer()[2], 'c');

    // Assigning a default-constructed resource leaves the target uninitialized.
    target = MResource();
    EXPECT_FALSE(target.IsInitialized());
}

TEST(MResourceTest, ResizeKeepsBytesZeroFillsAndRecomputesTheIdentity)
{
    MResource resource = Make(kText, 1);
    // Growing from 3 to 6 keeps "abc", zero-fills three new bytes and recomputes the identity over
    // all six bytes.
    ASSERT_TRUE(resource.ResizeResource(6));
    const uint8_t grown[] = {'a', 'b', 'c', 0, 0, 0};
    EXPECT_EQ(std::memcmp(resource.GetResourceDataPointer(), grown, 6), 0);
    EXPECT_EQ(resource.GetResourceIdentity(), CRC32Of(grown));

    resource.GetResourceDataPointer()[5] = 9;
    const uint32_t before = resource.GetResourceIdentity();
    // Resizing to the current length leaves the stored identity as it was, even though byte 5 was
    // changed to 9 beforehand.
    ASSERT_TRUE(resource.ResizeResource(6));
    EXPECT_EQ(resource.GetResourceIdentity(), before);

    // Shrinking to one byte recomputes the identity over the single remaining 'a'.
    ASSERT_TRUE(resource.ResizeResource(1));
    EXPECT_EQ(resource.GetResourceLength(), 1u);
    EXPECT_EQ(resource.GetResourceIdentity(), 0xE8B7BE43u); // "a"
}

// One entry header and its data, laid out byte by byte in the chosen order, as a container stores them.
std::vector<uint8_t> EntryBytes(bool bigEndian, uint32_t identity, uint32_t type, uint32_t id,
                                const std::vector<uint8_t>& description, uint32_t length,
                                const std::vector<uint8_t>& data)
{
    std::vector<uint8_t> bytes;
    // With bigEndian the most significant byte goes first, otherwise the least. For example, ID
    // 1001 (0x3E9) becomes 00 00 03 E9 or E9 03 00 00.
    auto put32 = [&](uint32_t value) {
        for (int32_t i = 0; i < 4; ++i)
            bytes.push_back(static_cast<uint8_t>(bigEndian ? value >> (8 * (3 - i)) : value >> (8 * i)));
    };
    bytes.insert(bytes.end(), {'R', 'S', 'R', 'C'});
    put32(identity);
    put32(type);
    put32(id);
    std::vector<uint8_t> field = description;
    // The description is padded with zeros, or cut, to the 40-byte field. The header is then
    // 4+4+4+4+40+4+4 = 64 bytes before the data.
    field.resize(40, 0);
    bytes.insert(bytes.end(), field.begin(), field.end());
    put32(length);
    bytes.insert(bytes.end(), {'D', 'A', 'T', 'A'});
    bytes.insert(bytes.end(), data.begin(), data.end());
    return bytes;
}

// Each test gets a fresh temporary folder wrapped in an MPath for MFile::OpenFile.
class MResourceReadTest : public testing::Test {
protected:
    void SetUp() override
    {
        const std::filesystem::path path = temp.Path();
        ASSERT_TRUE(folder.InitializePathFromDirectoryFSRef(&path));
    }
    // currentEndianness is process-wide and the tests change it, so it is put back to the host
    // order after each test.
    void TearDown() override { MFile::currentEndianness = MFile::hostEndianness; }

    TempFolder temp;
    MPath folder;
};

TEST_F(MResourceReadTest, EntryHeadersAreReadInEitherOrderWithTagsAndDescriptionAsStored)
{
    const std::vector<uint8_t> description = {'S', 'a', 'v', 'e', 'd', ' ', 'g', 'a', 'm', 'e'};
    const std::vector<uint8_t> data = {1, 2, 3, 4, 5};
    // Each byte order is written out, then read back with currentEndianness set to match, so type
    // 'SVGM' and ID 1001 only come out right if the reader follows that setting.
    for (const bool bigEndian : {false, true}) {
        // The identity is taken as stored, even when it does not match the data.
        std::vector<uint8_t> bytes = EntryBytes(bigEndian, 0x11223344u, kSvgm, 1001, description, 5, data);
        bytes.insert(bytes.end(), {9, 9}); // whatever follows in the file is not read
        ASSERT_TRUE(WriteWholeFile(temp.Path() / "entry", bytes));

        MFile file;
        ASSERT_TRUE(file.OpenFile(&folder, "entry", MFile::kReadMode));
        // The order is set after opening and before ReadResource, which decodes the header fields
        // using it.
        MFile::currentEndianness = bigEndian ? MFile::kBigEndian : MFile::kLittleEndian;
        MResource resource;
        const LogCapture trace;
        ASSERT_TRUE(resource.ReadResource(&file));
        EXPECT_TRUE(trace.Contains("Successfully read resource from file."));
        EXPECT_EQ(resource.GetResourceIdentity(), 0x11223344u);
        EXPECT_EQ(resource.GetResourceType(), kSvgm);
        EXPECT_EQ(resource.GetResourceID(), 1001u);
        EXPECT_EQ(resource.GetResourceLength(), 5u);
        EXPECT_STREQ(resource.GetResourceDescription(), "Saved game");
        EXPECT_EQ(std::memcmp(resource.GetResourceEntryPointer()->resourceTag, "RSRC", 4), 0);
        EXPECT_EQ(std::memcmp(resource.GetResourceEntryPointer()->dataTag, "DATA", 4), 0);
        EXPECT_EQ(std::vector<uint8_t>(resource.GetResourceDataPointer(), resource.GetResourceDataPointer() + 5), data);
        // The read stops after the 64 header bytes plus 5 data bytes, leaving the two trailing
        // bytes unread.
        EXPECT_EQ(file.GetFileLocation(), 64 + 5);
        EXPECT_TRUE(file.CloseFile());
    }
}

TEST_F(MResourceReadTest, BadEntriesAreRefusedWithoutReadingPastTheFile)
{
    const std::vector<uint8_t> fullField(40, 'D'); // no terminator anywhere in the field
    const std::vector<uint8_t> data = {7, 7, 7};
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        bool readable;
        const char* message;
    };
    // One byte short of the 64-byte header.
    std::vector<uint8_t> shortHeader = EntryBytes(false, 0, kText, 1, {}, 0, {});
    shortHeader.resize(63);
    // A 40-byte description with no zero in it is still accepted and comes back as 39 'D's. A
    // header one byte short fails. A length of 4 over 3 data bytes and a length near 2^32 are both
    // refused before any data is taken.
    const Case cases[] = {
        {"unterminated description", EntryBytes(false, 0, kText, 1, fullField, 3, data), true,
         "Successfully read resource from file."},
        {"short header", shortHeader, false, "The resource could not be read from the file successfully."},
        {"length one past the end", EntryBytes(false, 0, kText, 1, {}, 4, data), false, "runs past the end of the file"},
        {"huge length", EntryBytes(false, 0, kText, 1, {}, 0xFFFFFFF0u, data), false, "runs past the end of the file"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(WriteWholeFile(temp.Path() / "entry", c.bytes));
        MFile file;
        ASSERT_TRUE(file.OpenFile(&folder, "entry", MFile::kReadMode));
        // The resource starts valid, so a failed read must leave it uninitialized with a null data
        // pointer.
        MResource resource = Make(kPref, 5);
        const LogCapture trace;
        EXPECT_EQ(resource.ReadResource(&file), c.readable) << c.name;
        EXPECT_TRUE(trace.Contains(c.message)) << c.name;
        EXPECT_EQ(resource.IsInitialized(), c.readable) << c.name;
        if (c.readable)
            EXPECT_EQ(std::string(resource.GetResourceDescription()), std::string(39, 'D')) << c.name;
        else
            EXPECT_EQ(resource.GetResourceDataPointer(), nullptr) << c.name;
        EXPECT_TRUE(file.CloseFile());
    }
    MResource resource;
    const LogCapture trace;
    // A null file is refused with its own log message.
    EXPECT_FALSE(resource.ReadResource(nullptr));
    EXPECT_TRUE(trace.Contains("The pointer to the file was NULL."));
}

TEST(MResourceTextTest, StringsBecomeTextResourcesAndBack)
{
    const MString text("Hello, pilot.");
    // CreateStringResource returns a new TEXT resource, owned here by unique_ptr. Its data
    // includes the terminating zero, so 13 characters give length 14 with byte 13 zero.
    const std::unique_ptr<MResource> resource(text.CreateStringResource(1000, "Greeting"));
    ASSERT_NE(resource, nullptr);
    EXPECT_EQ(resource->GetResourceType(), kText);
    EXPECT_EQ(resource->GetResourceID(), 1000u);
    EXPECT_STREQ(resource->GetResourceDescription(), "Greeting");
    ASSERT_EQ(resource->GetResourceLength(), 14u);
    EXPECT_EQ(resource->GetResourceDataPointer()[13], 0);

    MString back("previous");
    EXPECT_TRUE(back.InitializeFromResource(resource.get()));
    EXPECT_STREQ(back.Data(), "Hello, pilot.");

    // Data without a terminator ends with the data; a NUL inside ends the text there.
    const uint8_t unterminated[] = {'a', 'b', 'c', 'd'};
    const uint8_t early[] = {'a', 0, 'c', 'd'};
    MResource raw;
    ASSERT_TRUE(raw.CreateResource(kText, 1, nullptr, 4, unterminated));
    EXPECT_TRUE(back.InitializeFromResource(&raw));
    EXPECT_STREQ(back.Data(), "abcd");
    ASSERT_TRUE(raw.CreateResource(kText, 1, nullptr, 4, early));
    EXPECT_TRUE(back.InitializeFromResource(&raw));
    EXPECT_STREQ(back.Data(), "a");

    const MResource empty;
    // Failing from null or from an empty resource leaves the previous text "a" in place.
    EXPECT_FALSE(back.InitializeFromResource(nullptr));
    EXPECT_FALSE(back.InitializeFromResource(const_cast<MResource*>(&empty)));
    EXPECT_STREQ(back.Data(), "a");

    // An empty string yields a one-byte resource holding only the terminator, and a null
    // description gets the default text.
    const std::unique_ptr<MResource> blank(MString().CreateStringResource(2, nullptr));
    ASSERT_NE(blank, nullptr);
    EXPECT_EQ(blank->GetResourceLength(), 1u);
    EXPECT_STREQ(blank->GetResourceDescription(), "No resource description.");
}

} // namespace
