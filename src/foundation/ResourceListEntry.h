// One listed resource of a level resource list: its type and ID.
#pragma once

#include "foundation/RecordLayout.h"

#include <cstdint>

#pragma pack(push, 1)
struct ResourceListEntry {
    static constexpr uint32_t kSize = 8;

    uint32_t type; // four-character code: 'SPRT' or 'SEFF'
    uint32_t resourceID;
};
#pragma pack(pop)

inline constexpr FieldDescriptor resourceListEntryFields[] = {
    RECORD_FIELD(ResourceListEntry, type),
    RECORD_FIELD(ResourceListEntry, resourceID),
};

template <>
inline constexpr RecordLayout recordLayout<ResourceListEntry> =
    RecordLayout::Describe<ResourceListEntry>("ResourceListEntry", resourceListEntryFields);

static_assert(sizeof(ResourceListEntry) == ResourceListEntry::kSize);
