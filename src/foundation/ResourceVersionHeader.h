// The 32-byte version frame that opens every property record.
#pragma once

#include "foundation/MResource.h"
#include "foundation/RecordLayout.h"

#include <cstdint>

// Eight u32 words in the writer's byte order: the family's type code (equal to the resource type), "VERS", the
// layout version, "Res1" to "Res4" and "----". Readers check words 0, 1 and 7, send records older than their
// family's current version to its update step, and ignore the reserved words. The record body starts at kSize.
#pragma pack(push, 1)
struct ResourceVersionHeader {
    static constexpr uint32_t kSize = 32;
    static constexpr uint32_t kVersionTag = MResource::MakeType("VERS");
    static constexpr uint32_t kEndTag = MResource::MakeType("----");
    // The first layout of every family; a family whose layout changed counts up (the particles are at 0x02020202).
    static constexpr uint32_t kFirstVersion = 0x01010101;

    uint32_t recordType;
    uint32_t versionTag;
    uint32_t version;
    uint32_t reserved[4];
    uint32_t endTag;

    // The frame the system writes, in host order.
    static constexpr ResourceVersionHeader Make(uint32_t type, uint32_t layoutVersion)
    {
        return {type, kVersionTag, layoutVersion,
            {MResource::MakeType("Res1"), MResource::MakeType("Res2"), MResource::MakeType("Res3"),
                MResource::MakeType("Res4")},
            kEndTag};
    }
    // True when a host-order frame belongs to `type` and carries both tags.
    [[nodiscard]] constexpr bool IsValidFor(uint32_t type) const
    {
        return recordType == type && versionTag == kVersionTag && endTag == kEndTag;
    }
};
#pragma pack(pop)

inline constexpr FieldDescriptor resourceVersionHeaderFields[] = {
    RECORD_FIELD(ResourceVersionHeader, recordType),
    RECORD_FIELD(ResourceVersionHeader, versionTag),
    RECORD_FIELD(ResourceVersionHeader, version),
    RECORD_FIELD(ResourceVersionHeader, reserved),
    RECORD_FIELD(ResourceVersionHeader, endTag),
};

template <>
inline constexpr RecordLayout recordLayout<ResourceVersionHeader> =
    RecordLayout::Describe<ResourceVersionHeader>("ResourceVersionHeader", resourceVersionHeaderFields);

static_assert(sizeof(ResourceVersionHeader) == ResourceVersionHeader::kSize);
