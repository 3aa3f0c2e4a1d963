// Resolving a record's image references: the one lookup and miss message the weapons managers share.
#pragma once

#include <cstdint>

class SpriteImage;
class SpriteManager;

namespace weaponsreferences {

// The sprite with that ID in the store, or null after logging `missingFormat` with the ID. True when found.
bool ResolveImage(const SpriteManager* sprites, uint32_t imageID, SpriteImage** image, const char* missingFormat);

} // namespace weaponsreferences

namespace weaponsreferences {

// A status check's answer: the passing count into countOut (when given), true when every held record passed.
inline bool ReportStatus(uint32_t passed, uint32_t held, uint32_t* countOut)
{
    if (countOut != nullptr)
        *countOut = passed;
    return passed == held;
}

} // namespace weaponsreferences

#include "foundation/Logger.h"

#include <utility>

namespace weaponsreferences {

// The store index of the record with that ID, for an object starting from it; false after `missingFormat` (with the
// ID) when the ID is not held, or the shared messages when its resource or data is missing.
template <typename Manager>
bool LookUpRecord(const Manager* manager, uint32_t resourceID, const char* missingFormat, uint32_t* index)
{
    if (manager == nullptr || !manager->GetResourceIndex(resourceID, index)) {
        LOG_VALUE(missingFormat, resourceID);
        return false;
    }
    if (manager->GetResource(*index) == nullptr) {
        LOG_MESSAGE("The resource pointer was NULL.");
        return false;
    }
    if (manager->GetRecord(*index) == nullptr) {
        LOG_MESSAGE("The resource data pointer was NULL.");
        return false;
    }
    return true;
}

// A (minimum, maximum) pair of a record put in order; by value, since the record's members are packed.
template <typename Record>
void OrderPair(Record* record, float Record::*low, float Record::*high)
{
    float first = record->*low;
    float second = record->*high;
    if (first > second)
        std::swap(first, second);
    record->*low = first;
    record->*high = second;
}

} // namespace weaponsreferences
