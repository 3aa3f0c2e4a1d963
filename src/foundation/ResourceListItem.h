// One build record of the per-level resource lists: which resource a level needs and which object asked for it.
#pragma once

#include <cstdint>
#include <cstring>

// Ordered by level, then type, then ID (unsigned); two records name the same resource when type and ID agree,
// whatever their level. The owner kind is always terminated within its field.
struct ResourceListItem {
    static constexpr uint32_t kOwnerKindSize = 64;

    uint32_t level = 0;
    uint32_t type = 0;
    uint32_t resourceID = 0;
    char ownerKind[kOwnerKindSize] = {};
    uint32_t ownerID = 0;

    [[nodiscard]] bool IsSameResource(const ResourceListItem& other) const
    {
        return type == other.type && resourceID == other.resourceID;
    }

    bool operator<(const ResourceListItem& other) const
    {
        if (level != other.level)
            return level < other.level;
        if (type != other.type)
            return type < other.type;
        return resourceID < other.resourceID;
    }
};

// The list's copy: the numbers, and the owner kind up to its terminator or the end of its field.
inline bool MListCopyItem(ResourceListItem& destination, const ResourceListItem& source)
{
    destination.level = source.level;
    destination.type = source.type;
    destination.resourceID = source.resourceID;
    const size_t length = strnlen(source.ownerKind, ResourceListItem::kOwnerKindSize - 1);
    memcpy(destination.ownerKind, source.ownerKind, length);
    memset(destination.ownerKind + length, 0, ResourceListItem::kOwnerKindSize - length);
    destination.ownerID = source.ownerID;
    return true;
}
