// The fixed head of a level resource list ('RESL' 1000): frame, per-level counts and first indexes.
#pragma once

#include "foundation/RecordLayout.h"
#include "foundation/ResourceVersionHeader.h"

#include <cstdint>

// Levels 0 to 49. The items of level l are items first[l] to first[l] + count[l] - 1 of the entries that follow
// the head (ResourceListEntry). Numbers are in the container's byte order; the frame and the reserved bytes are
// neither converted nor examined by the reader.
#pragma pack(push, 1)
struct ResourceListHead {
    static constexpr uint32_t kLevelCount = 50;
    static constexpr uint32_t kSize = 1456;

    ResourceVersionHeader frame;
    uint32_t count[kLevelCount];
    uint32_t first[kLevelCount];
    uint8_t reserved[1024];
};
#pragma pack(pop)

inline constexpr FieldDescriptor resourceListHeadFields[] = {
    RECORD_FIELD(ResourceListHead, frame),
    RECORD_FIELD(ResourceListHead, count),
    RECORD_FIELD(ResourceListHead, first),
    RECORD_FIELD(ResourceListHead, reserved),
};

template <>
inline constexpr RecordLayout recordLayout<ResourceListHead> =
    RecordLayout::Describe<ResourceListHead>("ResourceListHead", resourceListHeadFields);

static_assert(sizeof(ResourceListHead) == ResourceListHead::kSize);
