// Maps a (resource type, old ID) pair to a new ID while records are given new IDs on the editing side.
#include "foundation/MResourceIDTranslator.h"

#include "foundation/MResource.h"
#include "foundation/RecordLayout.h"

#include <cstring>
#include <new>

// Holds the single registered translator. Each constructor overwrites it, so the newest instance
// wins. A destructor clears it only when it still points to that instance.
MResourceIDTranslator* MResourceIDTranslator::resourceIDTranslator = nullptr;

namespace {

// The number of array allocations still set to fail. Each AllocateArray call uses up one, so
// asking for 1 failure makes only the first of the three arrays in a growth fail.
int32_t failAllocations = 0;

uint32_t* AllocateArray(uint32_t entries)
{
    if (failAllocations > 0) {
        --failAllocations;
        return nullptr;
    }
    return new (std::nothrow) uint32_t[entries];
}

} // namespace

void MResourceIDTranslator::TranslateRecordIDs(const RecordLayout& layout, MResource* resource)
{
    // Read once, so the lambda captures the translator that is registered at the time of the call.
    const MResourceIDTranslator* translator = resourceIDTranslator;
    if (resource == nullptr || translator == nullptr || resource->GetResourceDataPointer() == nullptr)
        return;
    (void)layout.VisitReferences({resource->GetResourceDataPointer(), resource->GetResourceLength()},
        [translator](uint32_t type, uint32_t& id) { id = translator->GetTranslatedResourceID(type, id); });
}

void MResourceIDTranslator::FailNextAllocationsForTesting(int32_t count) { failAllocations = count > 0 ? count : 0; }

MResourceIDTranslator::MResourceIDTranslator()
{
    resourceIDTranslator = this;
    initialized = 1;
}

MResourceIDTranslator::~MResourceIDTranslator()
{
    delete[] types;
    delete[] oldIDs;
    delete[] newIDs;
    types = oldIDs = newIDs = nullptr;
    initialized = 0;
    count = 0;
    capacity = 0;
    // Others must not reach a translator that is gone.
    if (resourceIDTranslator == this)
        resourceIDTranslator = nullptr;
}

bool MResourceIDTranslator::AllocateMoreMemory()
{
    if (initialized == 0)
        return false;
    // Answers true without growing while free room remains. Only a full table, or one with no
    // arrays yet, grows.
    if (capacity != 0 && capacity > count)
        return true;
    // Keeps capacity + kGrowthStep from wrapping around past UINT32_MAX.
    if (capacity > UINT32_MAX - kGrowthStep)
        return false;
    const uint32_t newCapacity = capacity + kGrowthStep;
    // All three arrays are allocated before anything changes. If any one fails, the others are
    // freed and the old arrays, count and capacity stay as they were.
    uint32_t* newTypes = AllocateArray(newCapacity);
    uint32_t* newOldIDs = AllocateArray(newCapacity);
    uint32_t* newNewIDs = AllocateArray(newCapacity);
    if (newTypes == nullptr || newOldIDs == nullptr || newNewIDs == nullptr) {
        delete[] newTypes;
        delete[] newOldIDs;
        delete[] newNewIDs;
        return false;
    }
    if (count > 0) {
        memcpy(newTypes, types, count * sizeof(uint32_t));
        memcpy(newOldIDs, oldIDs, count * sizeof(uint32_t));
        memcpy(newNewIDs, newIDs, count * sizeof(uint32_t));
    }
    delete[] types;
    delete[] oldIDs;
    delete[] newIDs;
    types = newTypes;
    oldIDs = newOldIDs;
    newIDs = newNewIDs;
    capacity = newCapacity;
    return true;
}

bool MResourceIDTranslator::AddNewTranslation(uint32_t type, uint32_t oldID, uint32_t newID)
{
    // Grows only when full. The first add grows capacity from 0 to 1024, and the 1025th add grows
    // it to 2048.
    if (count >= capacity && !AllocateMoreMemory())
        return false;
    types[count] = type;
    oldIDs[count] = oldID;
    newIDs[count] = newID;
    ++count;
    return true;
}

uint32_t MResourceIDTranslator::GetTranslatedResourceID(uint32_t type, uint32_t oldID) const
{
    // Scans in insertion order, so when one (type, old ID) pair was added twice, the earliest
    // translation wins.
    for (uint32_t index = 0; index < count; ++index) {
        if (types[index] == type && oldIDs[index] == oldID)
            return newIDs[index];
    }
    return oldID;
}

// Capacity and arrays are kept, so later adds reuse them without allocating.
void MResourceIDTranslator::Clear() { count = 0; }
