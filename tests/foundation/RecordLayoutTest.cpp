// Record layouts: every field kind written and read in both byte orders, limits enforced, short records refused.
#include "foundation/MFile.h"
#include "foundation/RecordLayout.h"

#include "LogCapture.h"
#include "TestPropertiesRecord.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

// Pointer slots two records deep, beside a nested record without any.
#pragma pack(push, 1)
struct TestLink {
    // Packed, so the field offsets are exactly the ones the layout describes.
    uint32_t id;
    PointerSlot target;
};
// A group puts a pointer-free TestPoint beside an array of pointer-holding links, so clearing
// pointer slots must reach into arrays of nested records.
struct TestLinkGroup {
    uint16_t count;
    TestPoint point;
    TestLink links[2];
};
// The holder's pointer slots lie two nested records deep: holder, then group, then link.
struct TestLinkHolder {
    uint32_t id;
    TestLinkGroup groups[2];
};
#pragma pack(pop)

inline constexpr FieldDescriptor testLinkFields[] = {
    RECORD_FIELD(TestLink, id),
    RECORD_FIELD(TestLink, target),
};
// These specialisations of recordLayout are what lets the tests below call WriteRecord and
// HoldsPointers for these test types.
template <>
inline constexpr RecordLayout recordLayout<TestLink> = RecordLayout::Describe<TestLink>("TestLink", testLinkFields);
inline constexpr FieldDescriptor testLinkGroupFields[] = {
    RECORD_FIELD(TestLinkGroup, count),
    RECORD_FIELD(TestLinkGroup, point),
    RECORD_FIELD(TestLinkGroup, links),
};
template <>
inline constexpr RecordLayout recordLayout<TestLinkGroup> =
    RecordLayout::Describe<TestLinkGroup>("TestLinkGroup", testLinkGroupFields);
inline constexpr FieldDescriptor testLinkHolderFields[] = {
    RECORD_FIELD(TestLinkHolder, id),
    RECORD_FIELD(TestLinkHolder, groups),
};
template <>
inline constexpr RecordLayout recordLayout<TestLinkHolder> =
    RecordLayout::Describe<TestLinkHolder>("TestLinkHolder", testLinkHolderFields);

namespace {

// A namespace-scope reference, so the captureless lambdas of the short-record test can use it too.
const RecordLayout& layout = recordLayout<TestPropertiesRecord>;

// Puts the process-wide current byte order back when a test changed it.
class CurrentOrderGuard {
public:
    // The order is saved on construction and restored in the destructor, so even an ASSERT that
    // returns early puts it back.
    CurrentOrderGuard() : saved(MFile::currentEndianness) {}
    ~CurrentOrderGuard() { MFile::currentEndianness = saved; }

private:
    uint32_t saved;
};

// A host-order record with a distinct value in every field, all within their limits.
TestPropertiesRecord SampleRecord()
{
    // Value-initialised, so every byte not set below is zero and whole-record comparisons are
    // repeatable.
    TestPropertiesRecord record {};
    record.header = ResourceVersionHeader::Make(TestPropertiesRecord::kType, TestPropertiesRecord::kCurrentVersion);
    record.spriteID = 0x11223344;
    // -2 is stored big-endian as FF FF FF FE in sampleFields.
    record.score = -2;
    record.flags = 0xA1B2;
    // 300 is 0x012C.
    record.hitPoints = 300;
    record.level = 7;
    // -3 as an i8 is 0xFD.
    record.bias = -3;
    record.reserved1[0] = 0xEE;
    record.reserved1[1] = 0xFF;
    // 1.5f is 0x3FC00000, and 2.25 as a double is 0x4002000000000000.
    record.speed = 1.5f;
    record.mass = 2.25;
    // Seven bytes with the terminator; the sampleFields offsets leave 16 bytes for the name.
    strcpy(record.name, "Falcon");
    strcpy(record.tags[0], "ab");
    strcpy(record.tags[1], "cd");
    record.soundIDs[0] = 1;
    record.soundIDs[1] = 2;
    record.soundIDs[2] = 0x01020304;
    // -5, 6 and 0.25f become FF FB, 00 06 and 3E 80 00 00 in the "nested records" entry.
    record.points[0] = {-5, 6, 0.25f};
    record.points[1] = {7, -8, 0.75f};
    record.sprite.unused = 0xDEADBEEF; // a resolved pointer's bits must never reach a file
    return record;
}

// A writable view of the record, for the operations that change it in place.
std::span<uint8_t> Bytes(TestPropertiesRecord& record)
{
    return {reinterpret_cast<uint8_t*>(&record), sizeof(record)};
}

// A byte copy, used as a WriteRecord source and for comparing whole records.
std::vector<uint8_t> Copy(const TestPropertiesRecord& record)
{
    const auto* bytes = reinterpret_cast<const uint8_t*>(&record);
    return {bytes, bytes + sizeof(record)};
}

// `width` is the size of each number to reverse for the little-endian image. A width of 0 marks
// the nested records, whose members differ in size.
struct FieldBytes {
    const char* field;
    uint32_t offset;
    uint32_t width; // bytes of one number; 1 for bytes and texts
    std::vector<uint8_t> bigEndian;
};

// The sample record as a big-endian writer stores it.
const std::vector<FieldBytes> sampleFields = {
    {"record type", 0, 4, {'T', 'S', 'T', 'R'}},
    {"version tag", 4, 4, {'V', 'E', 'R', 'S'}},
    {"version", 8, 4, {0x02, 0x02, 0x02, 0x02}},
    {"reserved words", 12, 4, {'R', 'e', 's', '1', 'R', 'e', 's', '2', 'R', 'e', 's', '3', 'R', 'e', 's', '4'}},
    {"end tag", 28, 4, {'-', '-', '-', '-'}},
    {"u32 reference", 32, 4, {0x11, 0x22, 0x33, 0x44}},
    {"i32", 36, 4, {0xFF, 0xFF, 0xFF, 0xFE}},
    {"u16", 40, 2, {0xA1, 0xB2}},
    {"i16", 42, 2, {0x01, 0x2C}},
    {"u8 and i8", 44, 1, {0x07, 0xFD}},
    {"reserved bytes", 46, 1, {0xEE, 0xFF}},
    {"float", 48, 4, {0x3F, 0xC0, 0x00, 0x00}},
    {"double", 52, 8, {0x40, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}},
    {"text", 60, 1, {'F', 'a', 'l', 'c', 'o', 'n', 0}},
    {"text array", 76, 1, {'a', 'b', 0, 0, 0, 0, 0, 0, 'c', 'd', 0}},
    {"u32 array", 92, 4, {0, 0, 0, 1, 0, 0, 0, 2, 0x01, 0x02, 0x03, 0x04}},
    {"nested records", 104, 0, {0xFF, 0xFB, 0x00, 0x06, 0x3E, 0x80, 0x00, 0x00, 0x00, 0x07, 0xFF, 0xF8, 0x3F, 0x40, 0x00, 0x00}},
    {"pointer slot", 120, 4, {0, 0, 0, 0}},
};

// The little-endian image of a field: each number's bytes reversed. Nested records reverse per member.
std::vector<uint8_t> LittleEndian(const FieldBytes& field)
{
    // The little-endian image is built from the big-endian bytes by reversing each number.
    std::vector<uint8_t> bytes = field.bigEndian;
    if (field.width == 0) {
        // TestPoint's members are two 2-byte integers and a 4-byte float, repeated per point. For
        // 16 bytes the reversals cover offsets 0 (2), 2 (2), 4 (4), 8 (2), 10 (2) and 12 (4).
        const uint32_t widths[] = {2, 2, 4};
        for (size_t at = 0, member = 0; at < bytes.size(); at += widths[member % 3], ++member)
            std::reverse(bytes.begin() + at, bytes.begin() + at + widths[member % 3]);
    } else {
        // With width 1 nothing is reversed, so texts and single bytes read the same in both
        // orders.
        for (size_t at = 0; at < bytes.size(); at += field.width)
            std::reverse(bytes.begin() + at, bytes.begin() + at + field.width);
    }
    return bytes;
}

TEST(RecordLayoutTest, WriteRecordStoresEveryFieldKindInTheChosenByteOrder)
{
    const TestPropertiesRecord record = SampleRecord();
    for (const uint32_t order : {MFile::kBigEndian, MFile::kLittleEndian}) {
        // Filled with 0xAA, so a field WriteRecord did not write fails its comparison. In
        // particular the pointer slot must come out zero even though the source holds 0xDEADBEEF.
        std::vector<uint8_t> out(sizeof(TestPropertiesRecord), 0xAA);
        ASSERT_TRUE(layout.WriteRecord(Copy(record), out, order));
        for (const FieldBytes& field : sampleFields) {
            const std::vector<uint8_t> expected = order == MFile::kBigEndian ? field.bigEndian : LittleEndian(field);
            // Only the listed bytes are compared, so each text is checked through its terminator
            // and not beyond.
            const std::vector<uint8_t> actual(out.begin() + field.offset, out.begin() + field.offset + expected.size());
            EXPECT_EQ(actual, expected) << field.field << (order == MFile::kBigEndian ? " big-endian" : " little-endian");
        }
    }
    // The unary plus passes a copied value rather than a reference to a packed member to the
    // comparison.
    EXPECT_EQ(+record.sprite.unused, 0xDEADBEEF) << "the source record is left as it was";
}

TEST(RecordLayoutTest, WriteRecordClearsPointerSlotsInNestedRecordsAndNothingElse)
{
    // HoldsPointers can be evaluated at compile time. It is true through nested arrays and false
    // for TestPoint, which has no pointer slot.
    static_assert(recordLayout<TestLinkHolder>.HoldsPointers() && recordLayout<TestLinkGroup>.HoldsPointers());
    static_assert(!recordLayout<TestPoint>.HoldsPointers());
    TestLinkHolder holder {};
    holder.id = 9;
    for (uint32_t g = 0; g < 2; ++g) {
        holder.groups[g].count = static_cast<uint16_t>(g + 1);
        holder.groups[g].point = {3, -4, 0.5f};
        for (uint32_t k = 0; k < 2; ++k) {
            holder.groups[g].links[k].id = 10 * g + k;
            // All four pointer slots hold nonzero bits before writing.
            holder.groups[g].links[k].target.unused = 0xDEADBEEF;
        }
    }
    const auto* bytes = reinterpret_cast<const uint8_t*>(&holder);
    std::vector<uint8_t> out(sizeof(holder), 0xAA);
    // In host order the output should be the holder with only its pointer slots zeroed, so one
    // memcmp over the whole struct proves that nothing else changed.
    ASSERT_TRUE(recordLayout<TestLinkHolder>.WriteRecord({bytes, sizeof(holder)}, out, MFile::hostEndianness));
    TestLinkHolder expected = holder;
    for (TestLinkGroup& group : expected.groups) {
        for (TestLink& link : group.links)
            link.target.unused = 0;
    }
    EXPECT_EQ(memcmp(out.data(), &expected, sizeof(expected)), 0);
}

TEST(RecordLayoutTest, FlipBytesReadsEitherOrderBackIntoTheHostRecord)
{
    CurrentOrderGuard guard;
    TestPropertiesRecord expected = SampleRecord();
    // The expected record has its pointer slot zeroed, because writing always stores it as zero.
    expected.sprite.unused = 0;
    for (const uint32_t order : {MFile::kBigEndian, MFile::kLittleEndian}) {
        TestPropertiesRecord read {};
        ASSERT_TRUE(layout.WriteRecord(Copy(SampleRecord()), Bytes(read), order));
        // Setting the current order to the order the bytes were written in is what lets FlipBytes
        // read them back into host order.
        MFile::currentEndianness = order;
        ASSERT_TRUE(layout.FlipBytes(Bytes(read)));
        EXPECT_EQ(Copy(read), Copy(expected)) << "written " << (order == MFile::kBigEndian ? "big" : "little")
                                              << "-endian";
    }
}

TEST(RecordLayoutTest, SwapBytesFromAnOffsetLeavesEarlierFieldsAlone)
{
    TestPropertiesRecord record = SampleRecord();
    const std::vector<uint8_t> before = Copy(record);
    // The offset is the frame's size, 32 bytes ending with the end tag, so only fields after the
    // frame are swapped.
    ASSERT_TRUE(layout.SwapBytes(Bytes(record), ResourceVersionHeader::kSize));
    const std::vector<uint8_t> after = Copy(record);
    EXPECT_TRUE(std::equal(before.begin(), before.begin() + 32, after.begin())) << "the frame is untouched";
    // The swap reverses bytes whatever the host order, so 0x11223344 reads back as 0x44332211.
    EXPECT_EQ(+record.spriteID, 0x44332211u);
    EXPECT_EQ(+record.flags, 0xB2A1);
    ASSERT_TRUE(layout.SwapBytes(Bytes(record), ResourceVersionHeader::kSize));
    EXPECT_EQ(Copy(record), before) << "swapping twice restores the record";
}

// `damage` breaks the sample record, `check` asserts what Validate left, and `corrections` is the
// count Validate should report.
struct ValidationCase {
    const char* name;
    std::function<void(TestPropertiesRecord&)> damage;
    std::function<void(const TestPropertiesRecord&)> check;
    uint32_t corrections;
};

TEST(RecordLayoutTest, ValidateBringsEveryDeclaredFieldBackWithinItsLimits)
{
    // These are captured by copy ([=]) in the lambdas below.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinity = std::numeric_limits<float>::infinity();
    // The limits these cases exercise: score outside its range gets 10, hitPoints is clamped to
    // 1..500, level out of range gets 0, and speed is clamped to 0..400 with 100 for NaN. A mass
    // below its range or NaN gets 1.0. A 16-byte name keeps 15 characters, and each 8-byte tag is
    // cut on its own.
    const std::vector<ValidationCase> cases = {
        {"a record within its limits", [](auto&) {}, [](const auto& r) { EXPECT_EQ(+r.score, -2); }, 0},
        {"i32 above its range takes the default", [](auto& r) { r.score = 5000; },
            [](const auto& r) { EXPECT_EQ(+r.score, 10); }, 1},
        {"i32 below its range takes the default", [](auto& r) { r.score = -1001; },
            [](const auto& r) { EXPECT_EQ(+r.score, 10); }, 1},
        {"i16 below its clamp", [](auto& r) { r.hitPoints = 0; }, [](const auto& r) { EXPECT_EQ(+r.hitPoints, 1); }, 1},
        {"i16 above its clamp", [](auto& r) { r.hitPoints = 32000; },
            [](const auto& r) { EXPECT_EQ(+r.hitPoints, 500); }, 1},
        {"u8 outside its range", [](auto& r) { r.level = 50; }, [](const auto& r) { EXPECT_EQ(+r.level, 0); }, 1},
        {"unchecked fields keep any value", [](auto& r) { r.flags = 0xFFFF; r.bias = -128; },
            [](const auto& r) { EXPECT_EQ(+r.flags, 0xFFFF); EXPECT_EQ(+r.bias, -128); }, 0},
        {"NaN float takes the default", [=](auto& r) { r.speed = nan; },
            [](const auto& r) { EXPECT_EQ(+r.speed, 100.0f); }, 1},
        {"infinite float is clamped", [=](auto& r) { r.speed = infinity; },
            [](const auto& r) { EXPECT_EQ(+r.speed, 400.0f); }, 1},
        {"negative float is clamped", [](auto& r) { r.speed = -0.5f; }, [](const auto& r) { EXPECT_EQ(+r.speed, 0.0f); }, 1},
        {"NaN double takes the default", [](auto& r) { r.mass = std::nan(""); },
            [](const auto& r) { EXPECT_EQ(+r.mass, 1.0); }, 1},
        {"double below its range takes the default", [](auto& r) { r.mass = 0.4; },
            [](const auto& r) { EXPECT_EQ(+r.mass, 1.0); }, 1},
        {"unterminated text is cut within its field", [](auto& r) { memset(r.name, 'A', sizeof(r.name)); },
            [](const auto& r) { EXPECT_EQ(std::string(r.name), std::string(15, 'A')); }, 1},
        {"each text of a text array is terminated on its own", [](auto& r) { memset(r.tags[1], 'Z', 8); },
            [](const auto& r) {
                EXPECT_STREQ(r.tags[0], "ab");
                EXPECT_EQ(std::string(r.tags[1]), "ZZZZZZZ");
            },
            1},
        {"nested record member clamped", [](auto& r) { r.points[1].x = 500; },
            [](const auto& r) { EXPECT_EQ(+r.points[1].x, 100); EXPECT_EQ(+r.points[0].x, -5); }, 1},
        {"nested float outside its range", [=](auto& r) { r.points[0].weight = infinity; },
            [](const auto& r) { EXPECT_EQ(+r.points[0].weight, 0.5f); }, 1},
        {"pointer slot cleared", [](auto& r) { r.sprite.unused = 0x1234; },
            [](const auto& r) { EXPECT_EQ(+r.sprite.unused, 0u); }, 1},
        {"every damaged field counts", [](auto& r) { r.score = 9999; r.hitPoints = -4; r.points[0].y = -101; },
            [](const auto& r) { EXPECT_EQ(+r.score, 10); EXPECT_EQ(+r.hitPoints, 1); EXPECT_EQ(+r.points[0].y, -100); }, 3},
    };
    // Each case starts from the sample with its pointer slot cleared; otherwise clearing that slot
    // would add a correction to every count.
    for (const ValidationCase& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        LogCapture log;
        TestPropertiesRecord record = SampleRecord();
        record.sprite.unused = 0;
        testCase.damage(record);
        // The 99 shows whether Validate really stored a count.
        uint32_t corrections = 99;
        ASSERT_TRUE(layout.Validate(Bytes(record), &corrections));
        EXPECT_EQ(corrections, testCase.corrections);
        testCase.check(record);
        // A second pass must find nothing to correct, or a corrected value would still lie outside
        // its limits.
        uint32_t again = 99;
        ASSERT_TRUE(layout.Validate(Bytes(record), &again));
        EXPECT_EQ(again, 0u) << "a validated record stays valid";
        // LogCapture collects the log for this case, and each correction is expected to write a
        // message containing "has been".
        if (testCase.corrections > 0)
            EXPECT_TRUE(log.Contains("has been")) << "each correction is logged";
    }
}

#pragma pack(push, 1)
// Three packed floats whose limits below are doubles that no float holds exactly.
struct FineLimits {
    float low;
    float high;
    float replaced;
};
#pragma pack(pop)

// Per the case names below, the third argument of Range is the default, set here on the range's
// upper edge.
inline constexpr FieldDescriptor fineLimitsFields[] = {
    RECORD_FIELD(FineLimits, low).Clamp(0.01, 10.0).Default(1.0),
    RECORD_FIELD(FineLimits, high).Clamp(0.0, 0.3).Default(0.1),
    RECORD_FIELD(FineLimits, replaced).Range(0.0, 0.1, 0.1),
};

} // namespace

template <>
inline constexpr RecordLayout recordLayout<FineLimits> = RecordLayout::Describe<FineLimits>("FineLimits", fineLimitsFields);

namespace {

// Limits and defaults a 32-bit float cannot hold exactly: the corrected value must be stored inside the limits, or
// every later validation would correct it again.
TEST(RecordLayoutTest, FloatLimitsAFloatCannotHoldGiveARecordTheNextValidationKeeps)
{
    // In the last case 0.01f is about 0.0099999998 and lies below 0.01. 0.3f (about 0.3000000119)
    // and 0.1f (about 0.1000000015) lie above their limits, so even the nearest floats must be
    // corrected to a float inside.
    const struct {
        const char* name;
        FineLimits damaged;
    } cases[] = {
        {"below a lower limit", {0.001f, 0.2f, 0.05f}},
        {"above an upper limit", {1.0f, 5.0f, 0.05f}},
        {"outside a range whose default is its edge", {1.0f, 0.2f, 2.0f}},
        {"on the float nearest each limit", {0.01f, 0.3f, 0.1f}},
    };
    const RecordLayout& fine = recordLayout<FineLimits>;
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        LogCapture log;
        FineLimits record = testCase.damaged;
        const std::span<uint8_t> bytes {reinterpret_cast<uint8_t*>(&record), sizeof(record)};
        uint32_t corrections = 99;
        ASSERT_TRUE(fine.Validate(bytes, &corrections));
        // The float is widened to double, so these checks are against the exact double limits.
        EXPECT_GE(record.low, 0.01);
        EXPECT_LE(record.high, 0.3);
        EXPECT_LE(record.replaced, 0.1);
        uint32_t again = 99;
        ASSERT_TRUE(fine.Validate(bytes, &again));
        EXPECT_EQ(again, 0u);
    }
}

TEST(RecordLayoutTest, SetDefaultsMakesAFreshRecordThatNeedsNoCorrection)
{
    TestPropertiesRecord record;
    // Filled with 0x5A, so every field SetDefaults leaves alone would show up in the checks below.
    memset(&record, 0x5A, sizeof(record));
    ASSERT_TRUE(layout.SetDefaults(Bytes(record)));
    EXPECT_EQ(+record.hitPoints, 50);
    EXPECT_EQ(+record.speed, 100.0f);
    EXPECT_EQ(+record.mass, 1.0);
    EXPECT_EQ(+record.score, 10);
    EXPECT_EQ(+record.points[0].weight, 0.5f);
    EXPECT_EQ(+record.points[1].weight, 0.5f);
    // Fields without a declared default come out zero, the frame included.
    EXPECT_EQ(+record.flags, 0);
    EXPECT_EQ(+record.name[0], 0);
    EXPECT_EQ(+record.header.recordType, 0u);
    uint32_t corrections = 99;
    // A record of defaults must already be within every limit.
    ASSERT_TRUE(layout.Validate(Bytes(record), &corrections));
    EXPECT_EQ(corrections, 0u);
}

TEST(RecordLayoutTest, EveryOperationRefusesARecordShorterThanItsLayoutAndTouchesNothing)
{
    // The buffer is exactly the short length, so AddressSanitizer reports any access past it.
    const uint32_t shortLength = sizeof(TestPropertiesRecord) - 1;
    // WriteRecord is tried with the short span both as the source and as the destination.
    const std::vector<std::pair<const char*, std::function<bool(std::span<uint8_t>)>>> operations = {
        {"SwapBytes", [](std::span<uint8_t> bytes) { return layout.SwapBytes(bytes); }},
        {"FlipBytes", [](std::span<uint8_t> bytes) { return layout.FlipBytes(bytes); }},
        {"Validate", [](std::span<uint8_t> bytes) { return layout.Validate(bytes); }},
        {"SetDefaults", [](std::span<uint8_t> bytes) { return layout.SetDefaults(bytes); }},
        {"VisitReferences", [](std::span<uint8_t> bytes) { return layout.VisitReferences(bytes, [](uint32_t, uint32_t& id) { id = 0; }); }},
        {"WriteRecord from", [](std::span<uint8_t> bytes) {
             std::vector<uint8_t> out(sizeof(TestPropertiesRecord));
             return layout.WriteRecord(bytes, out, MFile::kBigEndian);
         }},
        {"WriteRecord into", [](std::span<uint8_t> bytes) {
             const std::vector<uint8_t> in(sizeof(TestPropertiesRecord), 0x11);
             return layout.WriteRecord(in, bytes, MFile::kBigEndian);
         }},
    };
    for (const auto& [name, operation] : operations) {
        SCOPED_TRACE(name);
        // A fresh buffer for each operation, so one operation's writes cannot hide another's.
        std::vector<uint8_t> bytes(shortLength, 0xAB);
        EXPECT_FALSE(operation(bytes));
        // A refused record must come back byte for byte unchanged.
        EXPECT_EQ(bytes, std::vector<uint8_t>(shortLength, 0xAB));
    }
}

TEST(RecordLayoutTest, VisitReferencesVisitsEveryMarkedIdAndStoresChanges)
{
    TestPropertiesRecord record = SampleRecord();
    std::vector<std::pair<uint32_t, uint32_t>> visited;
    // The visitor gets each reference's type and its id by reference; a changed id is written back
    // into the record.
    ASSERT_TRUE(layout.VisitReferences(Bytes(record), [&](uint32_t type, uint32_t& id) {
        visited.emplace_back(type, id);
        if (id == 2)
            id = 9;
    }));
    // MakeType builds a resource type from a four-character code.
    const uint32_t sprite = MResource::MakeType("SPRT");
    const uint32_t sound = MResource::MakeType("SEFF");
    // References are visited in field order: the sprite, then the three sound IDs in array order.
    const std::vector<std::pair<uint32_t, uint32_t>> expected = {
        {sprite, 0x11223344}, {sound, 1}, {sound, 2}, {sound, 0x01020304}};
    EXPECT_EQ(visited, expected);
    EXPECT_EQ(+record.soundIDs[1], 9u);
    // score is a plain i32, so it is neither visited nor changed.
    EXPECT_EQ(+record.score, -2) << "fields that are no reference are not visited";
}

} // namespace
