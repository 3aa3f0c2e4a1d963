// The 4-byte place a record keeps where its old layout held a pointer.
#pragma once

#include <cstdint>

// Files always hold zero here and readers clear it; the object a reference resolves to lives in its manager's
// side table, indexed like the record, never in the record bytes. Declaring the member with this type (instead
// of a plain u32) tells the record layout to leave it unflipped and to zero it.
struct PointerSlot {
    uint32_t unused;
};
static_assert(sizeof(PointerSlot) == 4);
