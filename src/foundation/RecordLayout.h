// The one description of a binary record layout, shared by its reader, byte flipper, validator and writer.
#pragma once

#include "foundation/FieldDescriptor.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>
#include <span>
#include <type_traits>

// Every binary record the game reads or writes (property records, preference blocks, list heads) is declared
// once, as a packed struct plus a constexpr table of its fields; the reader, the byte flipper, the validator,
// the writer and the data generator all work from that table, so they cannot drift apart.
//
// Declaring a record:
//
//   #pragma pack(push, 1)
//   struct TurretMount {
//       int16_t x;                            // game units from the owner's centre
//       int16_t y;
//   };
//   struct TurretRecord {
//       ResourceVersionHeader header;         // every property record opens with the 32-byte frame
//       uint32_t spriteID;                    // 'SPRT' resource ID, 99999999 for none
//       int16_t hitPoints;
//       uint8_t flags;
//       uint8_t reserved1;                    // padding is declared: every byte belongs to a field
//       float turnRate;                       // radians per second
//       char name[32];                        // always terminated within its 32 bytes after validation
//       TurretMount mounts[4];                // nested record with its own layout
//       PointerSlot sprite;                   // zero in files; the sprite lives in the manager's side table
//   };
//   #pragma pack(pop)
//
//   inline constexpr FieldDescriptor turretMountFields[] = {
//       RECORD_FIELD(TurretMount, x),
//       RECORD_FIELD(TurretMount, y),
//   };
//   template <>
//   inline constexpr RecordLayout recordLayout<TurretMount> =
//       RecordLayout::Describe<TurretMount>("TurretMount", turretMountFields);
//
//   inline constexpr FieldDescriptor turretRecordFields[] = {
//       RECORD_FIELD(TurretRecord, header),
//       RECORD_FIELD(TurretRecord, spriteID).Refers(MResource::MakeType("SPRT")),
//       RECORD_FIELD(TurretRecord, hitPoints).Range(1, 30000, 100),
//       RECORD_FIELD(TurretRecord, flags),
//       RECORD_FIELD(TurretRecord, reserved1),
//       RECORD_FIELD(TurretRecord, turnRate).Clamp(0.0, 20.0).Default(2.0),
//       RECORD_FIELD(TurretRecord, name),
//       RECORD_FIELD(TurretRecord, mounts),
//       RECORD_FIELD(TurretRecord, sprite),
//   };
//   template <>
//   inline constexpr RecordLayout recordLayout<TurretRecord> =
//       RecordLayout::Describe<TurretRecord>("TurretRecord", turretRecordFields);
//
// RECORD_FIELD takes offset, size, element type and array extent from the struct. Describe() checks at compile
// time that the struct is packed plain data, that the fields are listed in order and cover every byte exactly
// once, that element sizes match their kinds, that every nested struct has a layout of its size and that the
// limits fit the field's type; a mismatch is a compile error naming the broken rule.
//
// Using it: a reader flips a record it got from a file with FlipBytes (converting only when the file's byte order
// differs from the host's), then calls Validate, which brings every value back into its declared limits,
// terminates texts, clears pointer slots and replaces floats that are not finite. A writer copies the host-order
// struct out with WriteRecord in the byte order it wants (files are written in host order; tests and the data
// generator also make the other order). SetDefaults fills a fresh record; VisitReferences visits every ID field
// that names another record, for resolution and ID translation. Records are plain bytes: view a held record as
// its struct with View<T>(), which answers null when the bytes are too few for it. Property managers do not call
// these steps themselves: PropertyRecordReader runs the frame checks and then the layout for every family, from
// one PropertyRecordFamily constant per manager (see PropertyRecordFamily.h).
//
// Every operation takes the record as a span and refuses (false, record untouched) one shorter than the layout,
// so hostile data can never be read or written past its end. Families whose records end in a variable number of
// items describe the fixed head and the item as two layouts and apply the item layout to each whole item.
//
// Packed members may lie at any address: read and write them by value (record.speed = 2.0f, float s =
// record.speed), never bind a reference or pointer to one (gtest's EXPECT_EQ, std::min and std::swap do): write
// EXPECT_EQ(+record.speed, 2.0f).

class RecordLayout {
public:
    constexpr RecordLayout() = default;

    // The layout of the packed struct Record from its field table; every check named above runs here.
    template <typename Record, size_t FieldCount>
    static constexpr RecordLayout Describe(const char* layoutName, const FieldDescriptor (&fieldTable)[FieldCount]);

    // The descriptor of one member; use it through RECORD_FIELD.
    template <typename Record, typename Member>
    static constexpr FieldDescriptor Field(const char* fieldName, size_t fieldOffset);

    [[nodiscard]] constexpr const char* Name() const { return name; }
    [[nodiscard]] constexpr uint32_t Size() const { return size; }
    [[nodiscard]] constexpr std::span<const FieldDescriptor> Fields() const { return {fields, fieldCount}; }
    // Whether a pointer slot lies anywhere in the record, nested records included.
    [[nodiscard]] constexpr bool HoldsPointers() const { return holdsPointers; }
    // Whether validating can change anything: a text, a pointer slot, a floating-point number or a field with
    // limits lies somewhere in the record, nested records included.
    [[nodiscard]] constexpr bool HasChecks() const { return hasChecks; }

    // Reverses the bytes of every multi-byte number, whatever the byte orders. Fields that begin before
    // `fromOffset` are left alone (a property record's frame is converted before its body).
    bool SwapBytes(std::span<uint8_t> record, uint32_t fromOffset = 0) const;
    // SwapBytes only while the data's byte order (MFile::currentEndianness) differs from the host's.
    bool FlipBytes(std::span<uint8_t> record, uint32_t fromOffset = 0) const;
    // Brings a host-order record within its declared limits; *corrections (when given) counts changed values.
    // Each correction is logged with the field's name.
    bool Validate(std::span<uint8_t> record, uint32_t* corrections = nullptr) const;
    // Zero bytes, then every field's default value: a fresh record in host order.
    bool SetDefaults(std::span<uint8_t> record) const;
    // Copies a host-order record into `destination` in the given order (MFile::kLittleEndian or kBigEndian),
    // with its pointer slots zeroed; the source is unchanged.
    bool WriteRecord(std::span<const uint8_t> record, std::span<uint8_t> destination, uint32_t endianness) const;

    // Calls visitor(referenceType, id) for every element of every field marked with Refers, in a host-order
    // record; the visitor may change the ID (a uint32_t reference), which is stored back.
    template <typename Visitor>
    bool VisitReferences(std::span<uint8_t> record, Visitor&& visitor) const;

    // The record as its struct, or null when the bytes are too few.
    template <typename Record>
    static Record* View(std::span<uint8_t> bytes)
    {
        static_assert(alignof(Record) == 1, "records are packed");
        return bytes.size() >= sizeof(Record) ? std::launder(reinterpret_cast<Record*>(bytes.data())) : nullptr;
    }
    template <typename Record>
    static const Record* View(std::span<const uint8_t> bytes)
    {
        static_assert(alignof(Record) == 1, "records are packed");
        return bytes.size() >= sizeof(Record) ? std::launder(reinterpret_cast<const Record*>(bytes.data())) : nullptr;
    }

private:
    template <typename Visitor>
    void VisitFields(uint8_t* record, Visitor& visitor) const;

    const char* name = "";
    uint32_t size = 0;
    const FieldDescriptor* fields = nullptr;
    uint32_t fieldCount = 0;
    bool holdsPointers = false;
    bool hasChecks = false;
};

// The layout of each record struct; a struct used as a nested member must have one declared before its user.
template <typename Record>
inline constexpr RecordLayout recordLayout {};

#define RECORD_FIELD(Record, member) RecordLayout::Field<Record, decltype(Record::member)>(#member, offsetof(Record, member))

// Called only while a layout is checked at compile time: reaching it makes Describe() not a constant, and the
// compiler's note shows the rule that failed. Never defined.
void RecordLayoutRuleBroken(const char* rule);

namespace recordlayout_detail {

constexpr uint32_t KindSize(FieldKind kind)
{
    switch (kind) {
    case FieldKind::Unsigned8:
    case FieldKind::Signed8:
        return 1;
    case FieldKind::Unsigned16:
    case FieldKind::Signed16:
        return 2;
    case FieldKind::Unsigned32:
    case FieldKind::Signed32:
    case FieldKind::Float32:
    case FieldKind::Pointer:
        return 4;
    case FieldKind::Float64:
        return 8;
    case FieldKind::Text:
    case FieldKind::Struct:
        return 0;
    }
    return 0;
}

constexpr bool IsInteger(FieldKind kind)
{
    return kind == FieldKind::Unsigned8 || kind == FieldKind::Signed8 || kind == FieldKind::Unsigned16
        || kind == FieldKind::Signed16 || kind == FieldKind::Unsigned32 || kind == FieldKind::Signed32;
}

constexpr bool IsNumber(FieldKind kind)
{
    return IsInteger(kind) || kind == FieldKind::Float32 || kind == FieldKind::Float64;
}

// A whole number without limits: every value is valid, so the validator has nothing to look at.
constexpr bool IsPlainField(const FieldDescriptor& field)
{
    return IsInteger(field.kind) && field.check == FieldCheck::None;
}

constexpr double KindLowest(FieldKind kind)
{
    switch (kind) {
    case FieldKind::Signed8:
        return -128.0;
    case FieldKind::Signed16:
        return -32768.0;
    case FieldKind::Signed32:
        return -2147483648.0;
    case FieldKind::Float32:
        return -3.4028234663852886e38;
    case FieldKind::Float64:
        return -1.7976931348623157e308;
    default:
        return 0.0;
    }
}

constexpr double KindHighest(FieldKind kind)
{
    switch (kind) {
    case FieldKind::Unsigned8:
        return 255.0;
    case FieldKind::Signed8:
        return 127.0;
    case FieldKind::Unsigned16:
        return 65535.0;
    case FieldKind::Signed16:
        return 32767.0;
    case FieldKind::Unsigned32:
        return 4294967295.0;
    case FieldKind::Signed32:
        return 2147483647.0;
    case FieldKind::Float32:
        return 3.4028234663852886e38;
    case FieldKind::Float64:
        return 1.7976931348623157e308;
    default:
        return 0.0;
    }
}

constexpr bool IsWhole(double value)
{
    return static_cast<double>(static_cast<int64_t>(value)) == value;
}

constexpr void CheckField(const FieldDescriptor& field)
{
    if (field.count == 0 || field.elementSize == 0)
        RecordLayoutRuleBroken("a field has no bytes");
    if (field.kind == FieldKind::Struct) {
        if (field.nested == nullptr || field.nested->Size() == 0)
            RecordLayoutRuleBroken("a nested struct has no layout: declare recordLayout<T> for it first");
        else if (field.nested->Size() != field.elementSize)
            RecordLayoutRuleBroken("a nested layout's size differs from its struct");
    } else if (field.kind != FieldKind::Text && KindSize(field.kind) != field.elementSize) {
        RecordLayoutRuleBroken("an element's size does not match its kind");
    }
    if (field.check != FieldCheck::None) {
        if (!IsNumber(field.kind))
            RecordLayoutRuleBroken("limits are given to a field that holds no number");
        if (field.minimum > field.maximum)
            RecordLayoutRuleBroken("a minimum lies above its maximum");
        if (field.minimum < KindLowest(field.kind) || field.maximum > KindHighest(field.kind))
            RecordLayoutRuleBroken("limits lie outside what the field's type can hold");
        if (field.defaultValue < field.minimum || field.defaultValue > field.maximum)
            RecordLayoutRuleBroken("a default lies outside its limits");
    }
    if (IsNumber(field.kind)
        && (field.defaultValue < KindLowest(field.kind) || field.defaultValue > KindHighest(field.kind)))
        RecordLayoutRuleBroken("a default lies outside what the field's type can hold");
    if (IsInteger(field.kind) && (!IsWhole(field.minimum) || !IsWhole(field.maximum) || !IsWhole(field.defaultValue)))
        RecordLayoutRuleBroken("an integer field has a fractional limit or default");
    if (!IsNumber(field.kind) && field.defaultValue != 0.0)
        RecordLayoutRuleBroken("a default is given to a field that holds no number");
    if (field.referenceType != 0 && field.kind != FieldKind::Unsigned32 && field.kind != FieldKind::Signed32)
        RecordLayoutRuleBroken("a reference is not a 32-bit ID field");
}

} // namespace recordlayout_detail

template <typename Record, typename Member>
constexpr FieldDescriptor RecordLayout::Field(const char* fieldName, size_t fieldOffset)
{
    using Element = std::remove_all_extents_t<Member>;
    FieldDescriptor field;
    field.name = fieldName;
    field.offset = static_cast<uint32_t>(fieldOffset);
    field.kind = FieldKindOf<Element>();
    if constexpr (std::is_same_v<Element, char>) {
        // One text is the innermost extent: char names[4][32] is four texts of 32 bytes.
        if constexpr (std::rank_v<Member> == 0)
            field.elementSize = 1;
        else
            field.elementSize = static_cast<uint32_t>(std::extent_v<Member, std::rank_v<Member> - 1>);
    } else {
        field.elementSize = static_cast<uint32_t>(sizeof(Element));
    }
    field.count = static_cast<uint32_t>(sizeof(Member) / field.elementSize);
    if constexpr (std::is_class_v<Element> && !std::is_same_v<Element, PointerSlot>)
        field.nested = &recordLayout<Element>;
    return field;
}

template <typename Record, size_t FieldCount>
constexpr RecordLayout RecordLayout::Describe(const char* layoutName, const FieldDescriptor (&fieldTable)[FieldCount])
{
    static_assert(std::is_trivially_copyable_v<Record> && std::is_standard_layout_v<Record>,
        "a record is plain bytes");
    static_assert(alignof(Record) == 1, "declare the record struct inside #pragma pack(push, 1)");
    uint32_t end = 0;
    for (const FieldDescriptor& field : fieldTable) {
        if (field.offset < end)
            RecordLayoutRuleBroken("fields overlap or are not listed in order");
        if (field.offset > end)
            RecordLayoutRuleBroken("bytes between two fields belong to no field: declare the padding");
        recordlayout_detail::CheckField(field);
        end = field.End();
    }
    if (end != sizeof(Record))
        RecordLayoutRuleBroken("the fields do not reach the end of the struct");
    RecordLayout layout;
    layout.name = layoutName;
    layout.size = static_cast<uint32_t>(sizeof(Record));
    layout.fields = fieldTable;
    layout.fieldCount = static_cast<uint32_t>(FieldCount);
    for (const FieldDescriptor& field : fieldTable) {
        if (field.kind == FieldKind::Pointer || (field.kind == FieldKind::Struct && field.nested->holdsPointers))
            layout.holdsPointers = true;
        if (field.kind == FieldKind::Struct ? field.nested->hasChecks : !recordlayout_detail::IsPlainField(field))
            layout.hasChecks = true;
    }
    return layout;
}

template <typename Visitor>
void RecordLayout::VisitFields(uint8_t* record, Visitor& visitor) const
{
    for (const FieldDescriptor& field : Fields()) {
        uint8_t* first = record + field.offset;
        if (field.kind == FieldKind::Struct) {
            for (uint32_t element = 0; element < field.count; ++element)
                field.nested->VisitFields(first + element * field.elementSize, visitor);
        } else if (field.referenceType != 0) {
            for (uint32_t element = 0; element < field.count; ++element) {
                uint32_t id = 0;
                memcpy(&id, first + element * 4, 4);
                visitor(field.referenceType, id);
                memcpy(first + element * 4, &id, 4);
            }
        }
    }
}

template <typename Visitor>
bool RecordLayout::VisitReferences(std::span<uint8_t> record, Visitor&& visitor) const
{
    if (record.size() < size)
        return false;
    VisitFields(record.data(), visitor);
    return true;
}
