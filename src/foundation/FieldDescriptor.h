// One field of a binary record layout: where it lies, what it holds and how a reader checks it.
#pragma once

#include "foundation/PointerSlot.h"

#include <cstdint>
#include <type_traits>

class RecordLayout;

// What the bytes of a field hold. Multi-byte numbers are stored in the writer's byte order and flipped;
// texts, single bytes and pointer slots never are.
enum class FieldKind : uint8_t {
    Unsigned8,
    Signed8,
    Unsigned16,
    Signed16,
    Unsigned32,
    Signed32,
    Float32,
    Float64,
    Text,    // char arrays; each text of elementSize bytes is kept terminated within itself
    Pointer, // PointerSlot: zero in files, cleared by the validator and by the writer
    Struct,  // a nested record with its own layout
};

// How the validator treats a value outside [minimum, maximum].
enum class FieldCheck : uint8_t {
    None,
    Clamp,   // pulled to the nearer limit
    Replace, // replaced by defaultValue
};

// A constexpr description of one member of a packed record struct, made by RECORD_FIELD (RecordLayout.h),
// which takes offset, element size and count from the struct itself so they cannot drift from it. The chained
// builders add what the struct cannot say: limits, the fresh record's value and what an ID field refers to.
// An array of fields is `count` elements of `elementSize` bytes; for texts one element is one whole text.
struct FieldDescriptor {
    const char* name = "";
    uint32_t offset = 0;
    uint32_t count = 0;
    uint32_t elementSize = 0;
    FieldKind kind = FieldKind::Unsigned8;
    FieldCheck check = FieldCheck::None;
    double minimum = 0.0;
    double maximum = 0.0;
    // A fresh record's value, the replacement of FieldCheck::Replace, and what a float that is not finite becomes.
    double defaultValue = 0.0;
    // Four-character type of the records an ID field names (99999999 for none); 0 when the field is no reference.
    uint32_t referenceType = 0;
    const RecordLayout* nested = nullptr;

    [[nodiscard]] constexpr uint32_t ByteSize() const { return count * elementSize; }
    [[nodiscard]] constexpr uint32_t End() const { return offset + ByteSize(); }

    // Values below `low` become `low`, above `high` become `high`; NaN becomes the default, itself kept in range.
    [[nodiscard]] constexpr FieldDescriptor Clamp(double low, double high) const
    {
        FieldDescriptor field = *this;
        field.check = FieldCheck::Clamp;
        field.minimum = low;
        field.maximum = high;
        field.defaultValue = defaultValue < low ? low : (defaultValue > high ? high : defaultValue);
        return field;
    }
    // Values outside [low, high] (and NaN) become `fallback`, which is also a fresh record's value.
    [[nodiscard]] constexpr FieldDescriptor Range(double low, double high, double fallback) const
    {
        FieldDescriptor field = *this;
        field.check = FieldCheck::Replace;
        field.minimum = low;
        field.maximum = high;
        field.defaultValue = fallback;
        return field;
    }
    // A fresh record's value; also what a float that is not finite becomes. Give it after Clamp or Range.
    [[nodiscard]] constexpr FieldDescriptor Default(double value) const
    {
        FieldDescriptor field = *this;
        field.defaultValue = value;
        return field;
    }
    [[nodiscard]] constexpr FieldDescriptor Refers(uint32_t type) const
    {
        FieldDescriptor field = *this;
        field.referenceType = type;
        return field;
    }
};

template <typename>
inline constexpr bool kUnsupportedRecordMember = false;

// The kind a member's element type stands for. Only fixed-width types are allowed: a record never holds `long`,
// `bool` or a real pointer, and a mistake here fails to compile.
template <typename Element>
constexpr FieldKind FieldKindOf()
{
    if constexpr (std::is_same_v<Element, uint8_t>)
        return FieldKind::Unsigned8;
    else if constexpr (std::is_same_v<Element, int8_t>)
        return FieldKind::Signed8;
    else if constexpr (std::is_same_v<Element, uint16_t>)
        return FieldKind::Unsigned16;
    else if constexpr (std::is_same_v<Element, int16_t>)
        return FieldKind::Signed16;
    else if constexpr (std::is_same_v<Element, uint32_t>)
        return FieldKind::Unsigned32;
    else if constexpr (std::is_same_v<Element, int32_t>)
        return FieldKind::Signed32;
    else if constexpr (std::is_same_v<Element, float>)
        return FieldKind::Float32;
    else if constexpr (std::is_same_v<Element, double>)
        return FieldKind::Float64;
    else if constexpr (std::is_same_v<Element, char>)
        return FieldKind::Text;
    else if constexpr (std::is_same_v<Element, PointerSlot>)
        return FieldKind::Pointer;
    else if constexpr (std::is_class_v<Element>)
        return FieldKind::Struct;
    else
        static_assert(kUnsupportedRecordMember<Element>, "record members are fixed-width numbers, char texts, "
                                                         "PointerSlot or nested records");
}
