// The byte flipper, validator, default filler and writer that every record layout shares.
#include "foundation/RecordLayout.h"

#include "foundation/Logger.h"
#include "foundation/MFile.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// The whole-number kinds come first in FieldKind, so one comparison tells them.
constexpr FieldKind kLastWholeNumber = FieldKind::Signed32;
static_assert([] {
    for (uint8_t kind = 0; kind <= static_cast<uint8_t>(FieldKind::Struct); ++kind) {
        if (recordlayout_detail::IsInteger(static_cast<FieldKind>(kind)) != (kind <= static_cast<uint8_t>(kLastWholeNumber)))
            return false;
    }
    return true;
}());

template <typename Value>
Value Load(const uint8_t* bytes)
{
    Value value;
    memcpy(&value, bytes, sizeof(Value));
    return value;
}

template <typename Value>
void Store(uint8_t* bytes, Value value)
{
    memcpy(bytes, &value, sizeof(Value));
}

void Swap2(uint8_t* bytes)
{
    Store(bytes, __builtin_bswap16(Load<uint16_t>(bytes)));
}

void Swap4(uint8_t* bytes)
{
    Store(bytes, __builtin_bswap32(Load<uint32_t>(bytes)));
}

void Swap8(uint8_t* bytes)
{
    Store(bytes, __builtin_bswap64(Load<uint64_t>(bytes)));
}

void SwapField(const FieldDescriptor& field, uint8_t* first)
{
    switch (field.kind) {
    case FieldKind::Unsigned16:
    case FieldKind::Signed16:
        for (uint32_t element = 0; element < field.count; ++element)
            Swap2(first + element * 2);
        break;
    case FieldKind::Unsigned32:
    case FieldKind::Signed32:
    case FieldKind::Float32:
        for (uint32_t element = 0; element < field.count; ++element)
            Swap4(first + element * 4);
        break;
    case FieldKind::Float64:
        for (uint32_t element = 0; element < field.count; ++element)
            Swap8(first + element * 8);
        break;
    case FieldKind::Struct:
        for (uint32_t element = 0; element < field.count; ++element)
            field.nested->SwapBytes({first + element * field.elementSize, field.elementSize});
        break;
    case FieldKind::Unsigned8:
    case FieldKind::Signed8:
    case FieldKind::Text:
    case FieldKind::Pointer:
        break;
    }
}

double LoadNumber(FieldKind kind, const uint8_t* bytes)
{
    switch (kind) {
    case FieldKind::Unsigned8:
        return Load<uint8_t>(bytes);
    case FieldKind::Signed8:
        return Load<int8_t>(bytes);
    case FieldKind::Unsigned16:
        return Load<uint16_t>(bytes);
    case FieldKind::Signed16:
        return Load<int16_t>(bytes);
    case FieldKind::Unsigned32:
        return Load<uint32_t>(bytes);
    case FieldKind::Signed32:
        return Load<int32_t>(bytes);
    case FieldKind::Float32:
        return Load<float>(bytes);
    case FieldKind::Float64:
        return Load<double>(bytes);
    default:
        return 0.0;
    }
}

// `value` is within the kind's range: the layout's limits and defaults are checked against it at compile time.
void StoreNumber(FieldKind kind, uint8_t* bytes, double value)
{
    switch (kind) {
    case FieldKind::Unsigned8:
        Store(bytes, static_cast<uint8_t>(value));
        break;
    case FieldKind::Signed8:
        Store(bytes, static_cast<int8_t>(value));
        break;
    case FieldKind::Unsigned16:
        Store(bytes, static_cast<uint16_t>(value));
        break;
    case FieldKind::Signed16:
        Store(bytes, static_cast<int16_t>(value));
        break;
    case FieldKind::Unsigned32:
        Store(bytes, static_cast<uint32_t>(value));
        break;
    case FieldKind::Signed32:
        Store(bytes, static_cast<int32_t>(value));
        break;
    case FieldKind::Float32:
        Store(bytes, static_cast<float>(value));
        break;
    case FieldKind::Float64:
        Store(bytes, value);
        break;
    default:
        break;
    }
}

// `value` as the field's kind stores it and reads it back.
double LoadStored(FieldKind kind, double value)
{
    uint8_t bytes[8] = {};
    StoreNumber(kind, bytes, value);
    return LoadNumber(kind, bytes);
}

// The nearest value the field's kind holds on the inner side of a limit. A limit a 32-bit float cannot hold (0.01,
// 0.3) would otherwise be stored rounded outside itself, and the next validation would correct it again.
double StoredLimit(FieldKind kind, double limit, bool lower)
{
    if (kind == FieldKind::Float32) {
        float stored = static_cast<float>(limit);
        if (lower && stored < limit)
            stored = std::nextafter(stored, std::numeric_limits<float>::infinity());
        else if (!lower && stored > limit)
            stored = std::nextafter(stored, -std::numeric_limits<float>::infinity());
        return stored;
    }
    if (kind == FieldKind::Float64)
        return limit;
    return lower ? std::ceil(limit) : std::floor(limit);
}

// The value the validator leaves in place of `value`, which is returned unchanged when it is acceptable. Limits and
// defaults are taken as the field stores them, so a corrected record passes the next validation unchanged.
double CorrectedNumber(const FieldDescriptor& field, double value)
{
    double minimum = field.minimum;
    double maximum = field.maximum;
    double fallback = field.defaultValue;
    if (field.check != FieldCheck::None) {
        const double low = StoredLimit(field.kind, field.minimum, true);
        const double high = StoredLimit(field.kind, field.maximum, false);
        if (low <= high) {
            minimum = low;
            maximum = high;
            fallback = std::clamp(LoadStored(field.kind, fallback), low, high);
        }
    }
    if (std::isnan(value))
        return fallback;
    if (field.check == FieldCheck::Clamp) {
        if (value < minimum)
            return minimum;
        if (value > maximum)
            return maximum;
    } else if (field.check == FieldCheck::Replace) {
        if (value < minimum || value > maximum)
            return fallback;
    }
    if (std::isinf(value))
        return fallback;
    return value;
}

uint32_t ValidateField(const FieldDescriptor& field, uint8_t* first)
{
    uint32_t corrections = 0;
    switch (field.kind) {
    case FieldKind::Text:
        for (uint32_t element = 0; element < field.count; ++element) {
            uint8_t* text = first + element * field.elementSize;
            if (memchr(text, 0, field.elementSize) == nullptr) {
                text[field.elementSize - 1] = 0;
                ++corrections;
                LOG_TEXT("The text field \"%s\" was not terminated; it has been cut.", field.name);
            }
        }
        break;
    case FieldKind::Pointer:
        for (uint32_t element = 0; element < field.count; ++element) {
            if (Load<uint32_t>(first + element * 4) != 0) {
                Store<uint32_t>(first + element * 4, 0);
                ++corrections;
                LOG_TEXT("The pointer slot \"%s\" was not zero; it has been cleared.", field.name);
            }
        }
        break;
    case FieldKind::Struct:
        for (uint32_t element = 0; element < field.count; ++element) {
            uint32_t nestedCorrections = 0;
            (void)field.nested->Validate({first + element * field.elementSize, field.elementSize}, &nestedCorrections);
            corrections += nestedCorrections;
        }
        break;
    default: {
        const bool floating = field.kind == FieldKind::Float32 || field.kind == FieldKind::Float64;
        if (field.check == FieldCheck::None && !floating)
            break;
        for (uint32_t element = 0; element < field.count; ++element) {
            uint8_t* bytes = first + element * field.elementSize;
            const double value = LoadNumber(field.kind, bytes);
            const double corrected = CorrectedNumber(field, value);
            // NaN never equals itself, so a NaN that stays NaN is impossible: the default is always a number.
            if (corrected != value) {
                StoreNumber(field.kind, bytes, corrected);
                ++corrections;
                LOG_TEXT("The field \"%s\" was out of range; it has been corrected.", field.name);
            }
        }
        break;
    }
    }
    return corrections;
}

void DefaultField(const FieldDescriptor& field, uint8_t* first)
{
    if (field.kind == FieldKind::Struct) {
        for (uint32_t element = 0; element < field.count; ++element)
            (void)field.nested->SetDefaults({first + element * field.elementSize, field.elementSize});
    } else if (field.defaultValue != 0.0) {
        for (uint32_t element = 0; element < field.count; ++element)
            StoreNumber(field.kind, first + element * field.elementSize, field.defaultValue);
    }
}

// Only the records that hold pointer slots are walked: a pilot record alone nests thousands of fields.
void ClearPointerSlots(const RecordLayout& layout, uint8_t* record)
{
    if (!layout.HoldsPointers())
        return;
    const std::span<const FieldDescriptor> fields = layout.Fields();
    const FieldDescriptor* const end = fields.data() + fields.size();
    for (const FieldDescriptor* field = fields.data(); field != end; ++field) {
        if (field->kind == FieldKind::Pointer) {
            memset(record + field->offset, 0, field->ByteSize());
        } else if (field->kind == FieldKind::Struct && field->nested->HoldsPointers()) {
            for (uint32_t element = 0; element < field->count; ++element)
                ClearPointerSlots(*field->nested, record + field->offset + element * field->elementSize);
        }
    }
}

} // namespace

void RecordLayoutRuleBroken(const char* rule)
{
    LOG_ASSERT(rule);
}

bool RecordLayout::SwapBytes(std::span<uint8_t> record, uint32_t fromOffset) const
{
    if (record.size() < size)
        return false;
    const FieldDescriptor* const end = fields + fieldCount;
    for (const FieldDescriptor* field = fields; field != end; ++field) {
        if (field->offset >= fromOffset)
            SwapField(*field, record.data() + field->offset);
    }
    return true;
}

bool RecordLayout::FlipBytes(std::span<uint8_t> record, uint32_t fromOffset) const
{
    if (record.size() < size)
        return false;
    return !MFile::OrdersDiffer() || SwapBytes(record, fromOffset);
}

bool RecordLayout::Validate(std::span<uint8_t> record, uint32_t* corrections) const
{
    if (record.size() < size)
        return false;
    uint32_t total = 0;
    // Through plain pointers: the unoptimised (sanitizer) build would make several calls per field for the span's
    // iterators, and a pilot record nests thousands of fields.
    const FieldDescriptor* const end = fields + fieldCount;
    for (const FieldDescriptor* field = fields; field != end; ++field) {
        // Whole numbers without limits, and nested records made only of them, have nothing to correct. Tested in
        // line: most fields of the large records are such numbers.
        const FieldKind kind = field->kind;
        if (kind == FieldKind::Struct ? !field->nested->HasChecks()
                                      : kind <= kLastWholeNumber && field->check == FieldCheck::None)
            continue;
        total += ValidateField(*field, record.data() + field->offset);
    }
    if (corrections != nullptr)
        *corrections = total;
    return true;
}

bool RecordLayout::SetDefaults(std::span<uint8_t> record) const
{
    if (record.size() < size)
        return false;
    memset(record.data(), 0, size);
    for (const FieldDescriptor& field : Fields())
        DefaultField(field, record.data() + field.offset);
    return true;
}

bool RecordLayout::WriteRecord(std::span<const uint8_t> record, std::span<uint8_t> destination, uint32_t endianness) const
{
    if (record.size() < size || destination.size() < size)
        return false;
    // Copied by memmove only when the two overlap: the sanitizers' memmove goes a byte at a time, and records run
    // to 87 kilobytes.
    const auto from = reinterpret_cast<uintptr_t>(record.data());
    const auto to = reinterpret_cast<uintptr_t>(destination.data());
    if (to + size <= from || from + size <= to)
        memcpy(destination.data(), record.data(), size);
    else if (to != from)
        memmove(destination.data(), record.data(), size);
    ClearPointerSlots(*this, destination.data());
    if (endianness != MFile::hostEndianness)
        (void)SwapBytes(destination);
    return true;
}
