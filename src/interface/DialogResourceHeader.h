// The 100-byte head of a "DLOG" dialog definition resource.
#pragma once

#include "foundation/RecordLayout.h"

#include <cstdint>

// The control records follow at byte 100. Only the count is read: its low 16 bits, as a signed number, give
// the number of 596-byte control records, and the resource is exactly 100 + 596 x count bytes long. The rest is
// reserved; writers fill it with zeros. The count is stored in the writer's byte order.
#pragma pack(push, 1)
struct DialogResourceHeader {
    static constexpr uint32_t kSize = 100;

    uint8_t reserved1[32];
    uint32_t controlCount;
    uint8_t reserved2[64];

    // The count as the game takes it.
    [[nodiscard]] int16_t ControlCount() const { return static_cast<int16_t>(controlCount & 0xFFFF); }
};
#pragma pack(pop)

inline constexpr FieldDescriptor dialogResourceHeaderFields[] = {
    RECORD_FIELD(DialogResourceHeader, reserved1),
    RECORD_FIELD(DialogResourceHeader, controlCount),
    RECORD_FIELD(DialogResourceHeader, reserved2),
};

template <>
inline constexpr RecordLayout recordLayout<DialogResourceHeader> =
    RecordLayout::Describe<DialogResourceHeader>("DialogResourceHeader", dialogResourceHeaderFields);
static_assert(sizeof(DialogResourceHeader) == DialogResourceHeader::kSize);
