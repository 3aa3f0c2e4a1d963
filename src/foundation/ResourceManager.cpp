// The sorted resource store: insertion, lookups, range queries, loading from and writing to containers.
#include "foundation/ResourceManager.h"

#include "foundation/Logger.h"
#include "foundation/MFile.h"
#include "foundation/MPath.h"
#include "foundation/MResource.h"
#include "foundation/MResourceFile.h"
#include "foundation/RecordLayout.h"
#include "foundation/ResourceVersionHeader.h"

#include <cstdio>
#include <cstring>
#include <new>

// Deletes every resource held in the used slots, then the slot array, and leaves the object in the
// uninitialized state so later queries answer empty.
ResourceManager::~ResourceManager()
{
    // The game's stores live until exit; releasing here keeps every other owner (tests, tools) free of leaks.
    if (resources != nullptr) {
        // Only slots below count hold resources; the slots above it are null and are skipped.
        for (uint32_t index = 0; index < count; ++index)
            delete resources[index];
        delete[] resources;
    }
    resources = nullptr;
    count = 0;
    initialized = false;
}

bool ResourceManager::Initialize(uint32_t type, uint32_t newFirstID, uint32_t maxCount)
{
    LOG_FUNCTION();
    // A second Initialize is refused, and the existing array, type and contents stay as they were.
    if (initialized) {
        LOG_MESSAGE("The resource manager object is already initialized.");
        return LOG_FAILURE(false);
    }
    // The trailing () zero-fills the slots, so unused slots read as null. A capacity of 0 still
    // gets one slot so the array pointer is non-null, but AddResourceSorted then refuses
    // everything because count >= capacity. std::nothrow turns an allocation failure into a null
    // result instead of an exception.
    MResource** slots = new (std::nothrow) MResource*[maxCount == 0 ? 1 : maxCount]();
    if (slots == nullptr) {
        LOG_VALUE("Could not allocate space for %d pointers to MResource objects.", maxCount);
        return LOG_FAILURE(false);
    }
    resources = slots;
    resourceType = type;
    firstID = newFirstID;
    capacity = maxCount;
    count = 0;
    initialized = true;
    LOG_RETURN(true);
}

// There is no bounds check here; every caller passes an index below count.
MResource* ResourceManager::SlotResource(uint32_t index, bool reportIndex) const
{
    MResource* resource = resources[index];
    if (resource == nullptr) {
        LOG_ASSERT("Resource was unexpectedly undefined.");
        if (reportIndex)
            LOG_VALUE("Resource index was %d.", index);
    }
    return resource;
}

bool ResourceManager::AddResourceSorted(MResource* resource, uint32_t* index)
{
    LOG_FUNCTION();
    if (!initialized) {
        LOG_MESSAGE("The resource manager is not initialized yet.");
        return LOG_FAILURE(false);
    }
    if (resources == nullptr) {
        LOG_MESSAGE("The resource array has not been allocated yet.");
        return LOG_FAILURE(false);
    }
    if (resource == nullptr)
        return LOG_FAILURE(false);
    // A refused resource is not deleted: ownership passes to the store only when this returns
    // true.
    if (count >= capacity) {
        LOG_VALUE("Too many resources exist, the limit of %d has been exceeded.", capacity);
        return LOG_FAILURE(false);
    }
    const uint32_t id = resource->GetResourceID();
    // The slot defaults to count, which appends the resource when every held ID is smaller. The
    // scan stops at the first larger ID. Because the IDs ascend, a duplicate is always met before
    // that point.
    uint32_t slot = count;
    for (uint32_t scan = 0; scan < count; ++scan) {
        const uint32_t heldID = resources[scan]->GetResourceID();
        if (heldID == id) {
            LOG_VALUE("Trying to load another resource with resource ID %d.", id);
            return LOG_FAILURE(false);
        }
        if (heldID > id) {
            slot = scan;
            break;
        }
    }
    // memmove is used because the source and destination overlap. It shifts the count - slot
    // pointers from the slot upward by one; the capacity check guarantees room. Example: with 3,
    // 7, 9 held, adding 8 gives slot 2, 9 moves to index 3, and the result is 3, 7, 8, 9.
    memmove(resources + slot + 1, resources + slot, (count - slot) * sizeof(MResource*));
    resources[slot] = resource;
    ++count;
    if (index != nullptr)
        *index = slot;
    LOG_RETURN(true);
}

bool ResourceManager::AddResource(MResource* resource, uint32_t* index)
{
    return AddResourceSorted(resource, index);
}

bool ResourceManager::GetResourceIndex(uint32_t resourceID, uint32_t* index) const
{
    if (!HasResources())
        return false;
    // A single resource is checked directly. The probe start (count + 1) / 2 would be 1 here, past
    // the only used slot.
    if (count == 1) {
        const MResource* only = SlotResource(0, true);
        if (only == nullptr || only->GetResourceID() != resourceID)
            return false;
        if (index != nullptr)
            *index = 0;
        return true;
    }
    // Probe, halving the step; once the step is down to one, two more probes settle an absent ID.
    int64_t position = (static_cast<int64_t>(count) + 1) / 2;
    int64_t step = position;
    int32_t tries = 0;
    const int64_t last = static_cast<int64_t>(count) - 1;
    for (;;) {
        if (step == 1) {
            ++tries;
            if (tries > 2)
                return false;
        }
        step = (step + 1) / 2;
        const MResource* probe = SlotResource(static_cast<uint32_t>(position), true);
        if (probe == nullptr)
            return false;
        const uint32_t probeID = probe->GetResourceID();
        if (probeID == resourceID) {
            if (index != nullptr)
                *index = static_cast<uint32_t>(position);
            return true;
        }
        if (probeID < resourceID)
            position = position + step > last ? last : position + step;
        else
            position = position - step < 0 ? 0 : position - step;
    }
}

MResource* ResourceManager::GetResourceFromResourceID(uint32_t resourceID) const
{
    uint32_t index = 0;
    if (!GetResourceIndex(resourceID, &index))
        return nullptr;
    return resources[index];
}

bool ResourceManager::ResourceExists(uint32_t resourceID) const
{
    if (!HasResources())
        return false;
    // Scans every used slot linearly instead of using the binary search, so the answer does not
    // depend on the ordering.
    for (uint32_t index = 0; index < count; ++index) {
        const MResource* resource = SlotResource(index, true);
        if (resource != nullptr && resource->GetResourceID() == resourceID)
            return true;
    }
    return false;
}

MResource* ResourceManager::GetResource(uint32_t index) const
{
    // An index at or above count, such as kNoIndex, answers null without touching the array.
    if (!HasResources() || index >= count)
        return nullptr;
    return SlotResource(index, true);
}

uint32_t ResourceManager::GetResourceIDFromIndex(uint32_t index) const
{
    const MResource* resource = GetResource(index);
    return resource != nullptr ? resource->GetResourceID() : kNoResourceID;
}

uint8_t* ResourceManager::GetResourceDataPointer(uint32_t index) const
{
    if (!HasResources())
        return nullptr;
    const MResource* resource = GetResource(index);
    if (resource == nullptr) {
        LOG_VALUE("Resource pointer for index %d could not be found.", index);
        return nullptr;
    }
    return resource->GetResourceDataPointer();
}

uint32_t ResourceManager::GetResourceDataLength(uint32_t index) const
{
    if (!HasResources())
        return 0;
    const MResource* resource = GetResource(index);
    if (resource == nullptr) {
        LOG_VALUE("Resource pointer for index %d could not be found.", index);
        return 0;
    }
    return resource->GetResourceLength();
}

uint32_t ResourceManager::GetResourceCountInRange(uint32_t low, uint32_t high) const
{
    if (!HasResources())
        return 0;
    uint32_t inRange = 0;
    for (uint32_t index = 0; index < count; ++index) {
        const MResource* resource = SlotResource(index, true);
        if (resource == nullptr)
            continue;
        const uint32_t id = resource->GetResourceID();
        // Both bounds are inclusive. When low is greater than high, nothing matches and the result
        // is 0.
        if (id >= low && id <= high)
            ++inRange;
    }
    return inRange;
}

uint32_t ResourceManager::GetLargestResourceID() const
{
    // Covers the whole 32-bit range. The result is 0 both for an empty store and when only ID 0 is
    // held, because the running maximum starts at 0.
    return GetLargestResourceIDInRange(0, 0xFFFFFFFF);
}

uint32_t ResourceManager::GetLargestResourceIDInRange(uint32_t low, uint32_t high) const
{
    if (!HasResources())
        return 0;
    uint32_t largest = 0;
    for (uint32_t index = 0; index < count; ++index) {
        const MResource* resource = SlotResource(index, true);
        if (resource == nullptr)
            continue;
        const uint32_t id = resource->GetResourceID();
        if (id >= low && id <= high && id > largest)
            largest = id;
    }
    return largest;
}

uint32_t ResourceManager::GetNextUnusedResourceID(uint32_t startID) const
{
    if (!Usable())
        return 0;
    if (count == 0)
        return startID;
    // Among count + 1 candidates at least one is free.
    uint64_t candidate = startID;
    // The candidate is 64-bit, so passing 0xFFFFFFFF ends the loop instead of wrapping to 0; 0 is
    // then returned. Example: with 5, 6, 7 held and start 5, the candidates 5, 6 and 7 are held,
    // so 8 is returned.
    for (uint32_t tried = 0; tried <= count && candidate <= 0xFFFFFFFF; ++tried, ++candidate) {
        if (!GetResourceIndex(static_cast<uint32_t>(candidate), nullptr))
            return static_cast<uint32_t>(candidate);
    }
    return 0;
}

bool ResourceManager::DeleteResource(uint32_t resourceID, bool destroy)
{
    LOG_FUNCTION();
    if (!HasResources())
        return LOG_FAILURE(false);
    // Leaving slot at count marks "not found" after the linear scan.
    uint32_t slot = count;
    for (uint32_t index = 0; index < count; ++index) {
        if (resources[index] != nullptr && resources[index]->GetResourceID() == resourceID) {
            slot = index;
            break;
        }
    }
    if (slot == count)
        return LOG_FAILURE(false);
    // Without destroy, the removed pointer goes back to the caller, who then owns it.
    if (destroy)
        delete resources[slot];
    // Shifts the tail down one slot and nulls the freed last slot, which keeps every slot from
    // count upward null. Example: deleting 7 from 3, 7, 9 leaves 3, 9 with slot 2 cleared.
    memmove(resources + slot, resources + slot + 1, (count - slot - 1) * sizeof(MResource*));
    --count;
    resources[count] = nullptr;
    LOG_RETURN(true);
}

bool ResourceManager::DeleteResources(uint32_t low, uint32_t high)
{
    LOG_FUNCTION();
    if (!HasResources())
        return LOG_FAILURE(false);
    // Same outcome as deleting each ID from low up to the largest held one in range, without walking empty IDs.
    uint32_t kept = 0;
    // Compacts in place. kept never passes index, so a write never overtakes an unread slot, and
    // the kept resources keep their ascending order. Example: deleting [3, 6] from 1, 4, 6, 9
    // keeps 1 and 9, and slots 2 and 3 are nulled.
    for (uint32_t index = 0; index < count; ++index) {
        MResource* resource = resources[index];
        const uint32_t id = resource != nullptr ? resource->GetResourceID() : 0;
        if (resource != nullptr && id >= low && id <= high) {
            delete resource;
        } else if (resource != nullptr) {
            resources[kept++] = resource;
        }
    }
    for (uint32_t index = kept; index < count; ++index)
        resources[index] = nullptr;
    count = kept;
    LOG_RETURN(true);
}

// True means "refuse"; each reason is logged before returning.
bool ResourceManager::RefuseLoading(const MResourceFile* file) const
{
    if (!initialized) {
        LOG_MESSAGE("The resource manager is not initialized yet.");
        return true;
    }
    if (resources == nullptr) {
        LOG_MESSAGE("The resource array has not been allocated yet.");
        return true;
    }
    if (file == nullptr) {
        LOG_MESSAGE("The resource file pointer is NULL.");
        return true;
    }
    if (!file->IsOpen()) {
        LOG_MESSAGE("The resource file is not initialized.");
        return true;
    }
    return false;
}

bool ResourceManager::AddResourcesFromFile(MResourceFile* file, uint32_t low, uint32_t high,
                                           ResourceLoadCallback progress)
{
    LOG_FUNCTION();
    if (RefuseLoading(file))
        return LOG_FAILURE(false);
    // The loop walks every ID from low up to the container's largest ID in the range. The 64-bit
    // counter stops a top of 0xFFFFFFFF from wrapping the loop.
    const uint32_t top = file->GetLargestResourceIDInRange(resourceType, low, high);
    uint32_t found = 0;
    for (uint64_t id = low; id <= top; ++id) {
        const uint32_t resourceID = static_cast<uint32_t>(id);
        if (!file->ResourceExists(resourceType, resourceID))
            continue;
        MResource* resource = file->GetResource(resourceType, resourceID);
        const bool read = resource != nullptr;
        // A resource the store refuses was read here, so it is deleted here; nothing else holds
        // it.
        if (read && !AddResourceSorted(resource))
            delete resource;
        // The first report carries 0. found counts IDs that exist in the container, including
        // failed reads, which are reported with read false.
        if (progress != nullptr)
            progress(found, resourceID, read);
        ++found;
    }
    LOG_RETURN(true);
}

bool ResourceManager::AddResourceFromFile(MResourceFile* file, uint32_t resourceID, uint32_t* index,
                                          ResourceLoadCallback progress)
{
    LOG_FUNCTION();
    // *index is set to kNoIndex first, so every early return leaves it meaning "nothing stored".
    if (index != nullptr)
        *index = kNoIndex;
    if (RefuseLoading(file))
        return LOG_FAILURE(false);
    // A container without the ID is not a failure, and in that case progress is not called.
    if (!file->ResourceExists(resourceType, resourceID))
        LOG_RETURN(true);
    MResource* resource = file->GetResource(resourceType, resourceID);
    const bool read = resource != nullptr;
    if (read && !AddResourceSorted(resource, index)) {
        delete resource;
        if (index != nullptr)
            *index = kNoIndex;
    }
    if (progress != nullptr)
        progress(0, resourceID, read);
    LOG_RETURN(true);
}

bool ResourceManager::AddResourcesToResourceFile(MResourceFile* file) const
{
    return AddResourcesToResourceFile(file, 0, 0xFFFFFFFF);
}

bool ResourceManager::AddResourcesToResourceFile(MResourceFile* file, uint32_t low, uint32_t high) const
{
    LOG_FUNCTION();
    if (!Usable() || file == nullptr)
        return LOG_FAILURE(false);
    // The sorted array hands resources to the container in ascending ID order. The first refusal
    // stops the pass, and the resources already handed over stay in the container.
    for (uint32_t index = 0; index < count; ++index) {
        MResource* resource = SlotResource(index, true);
        if (resource == nullptr)
            continue;
        const uint32_t id = resource->GetResourceID();
        if (id < low || id > high)
            continue;
        if (!file->AddNewResource(resource))
            return LOG_FAILURE(false);
    }
    LOG_RETURN(true);
}

void ResourceManager::ValidateResourcePointers() const
{
    if (!Usable())
        return;
    for (uint32_t index = 0; index < count; ++index) {
        LOG_VALUE("DebugNew: Validating pointer for resource %d.", index);
        const MResource* resource = SlotResource(index, true);
        if (resource != nullptr)
            (void)resource->GetResourceDataPointer();
    }
}

ResourceManager::FrameVerdict ResourceManager::CheckRecordFrame(uint32_t index, uint32_t type,
                                                                uint32_t currentVersion)
{
    MResource* resource = GetResource(index);
    // An index past count answers Deleted without deleting anything.
    if (resource == nullptr)
        return FrameVerdict::Deleted;
    uint8_t* data = resource->GetResourceDataPointer();
    const uint32_t length = resource->GetResourceLength();
    // A null data pointer becomes an empty span, so FlipBytes sees a record too short for the
    // frame.
    const std::span<uint8_t> record(data, data != nullptr ? length : 0);
    const RecordLayout& frameLayout = recordLayout<ResourceVersionHeader>;
    // A record too short to hold the frame is never converted in place: that would write past its end.
    if (frameLayout.FlipBytes(record)) {
        const ResourceVersionHeader* frame = RecordLayout::View<ResourceVersionHeader>(record);
        if (frame->IsValidFor(type))
            return frame->version < currentVersion ? FrameVerdict::Older : FrameVerdict::Current;
    }
    LOG_MESSAGE("The version header information does not exist.");
    DeleteRecordAtIndex(index);
    return FrameVerdict::Deleted;
}

bool ResourceManager::CheckRecordSize(uint32_t index, uint32_t recordSize, uint32_t minimumSize)
{
    const MResource* resource = GetResource(index);
    if (resource == nullptr)
        return false;
    const uint32_t length = resource->GetResourceLength();
    // A recordSize of 0 selects the minimum-length test. Example: with recordSize 64, a 60-byte
    // record logs 60 and 64 and is deleted. With recordSize 0 and a minimum of 32, a 40-byte
    // record passes.
    const bool fits = recordSize != 0 ? length == recordSize : length >= minimumSize;
    if (fits)
        return true;
    const uint32_t id = resource->GetResourceID();
    LOG_VALUE("A size discrepancy was found for resource %d.", id);
    LOG_VALUE("The resource size was       %4d bytes.", length);
    LOG_VALUE("The resource size should be %4d bytes.", recordSize != 0 ? recordSize : minimumSize);
    (void)DeleteResource(id, true);
    return false;
}

void ResourceManager::DeleteRecordAtIndex(uint32_t index)
{
    // An index past count yields kNoResourceID, which DeleteResource then looks up like any other
    // ID.
    const uint32_t id = GetResourceIDFromIndex(index);
    LOG_VALUE("Deleting resource ID %d as a result.", id);
    (void)DeleteResource(id, true);
}

uint32_t ResourceManager::GetSmallestResourceID() const
{
    if (!HasResources())
        return 0;
    uint32_t smallest = 1000000000;
    // Scans every used slot rather than reading slot 0.
    for (uint32_t index = 0; index < count; ++index) {
        const MResource* resource = SlotResource(index, true);
        if (resource != nullptr && resource->GetResourceID() < smallest)
            smallest = resource->GetResourceID();
    }
    return smallest;
}

bool ResourceManager::GetResourceByName(const char* name, uint32_t* resourceID, uint32_t* index) const
{
    if (!HasResources() || name == nullptr)
        return false;
    for (uint32_t slot = 0; slot < count; ++slot) {
        const MResource* resource = SlotResource(slot, true);
        if (resource == nullptr)
            continue;
        MString description(resource->GetResourceDescription());
        // Only the description has its trailing spaces stripped, so "Boss   " matches the name
        // "Boss"; the name passed in is used as given. The first match in ID order wins.
        description.Strip(' ', MString::kStripEnd);
        if (description == name) {
            if (resourceID != nullptr)
                *resourceID = resource->GetResourceID();
            if (index != nullptr)
                *index = slot;
            return true;
        }
    }
    return false;
}

MResource* ResourceManager::GetNthResourceFromResourceID(uint32_t low, uint32_t high, uint32_t n) const
{
    if (!HasResources())
        return nullptr;
    uint32_t start = 0;
    // When low is not held, counting starts at slot 0 rather than at the first ID above low.
    // Example: with 10, 20, 30, 40 held, low 20 and n 1 give 30, but low 15 and n 1 give 20.
    if (!GetResourceIndex(low, &start))
        start = 0;
    const uint64_t target = static_cast<uint64_t>(start) + n;
    if (target >= count)
        return nullptr;
    MResource* resource = SlotResource(static_cast<uint32_t>(target), true);
    // Only the chosen resource's ID is compared with high.
    if (resource == nullptr || resource->GetResourceID() > high)
        return nullptr;
    return resource;
}

uint32_t ResourceManager::GetResourceIndexInRange(uint32_t resourceID, uint32_t low, uint32_t high) const
{
    // The result is 0 when resourceID is not above low or when nothing is held in [resourceID,
    // high]. The check resourceID > low also guarantees that resourceID - 1 cannot underflow.
    if (!HasResources() || resourceID <= low || GetResourceCountInRange(resourceID, high) == 0)
        return 0;
    // Counts the held IDs in [low, resourceID - 1]. Example: with 10, 20, 30 held, low 5 and
    // resourceID 30 give 2.
    return GetResourceCountInRange(low, resourceID - 1);
}

uint32_t ResourceManager::GetNextUnusedResourceIDRange(uint32_t startID, uint32_t length) const
{
    const uint32_t firstFree = GetNextUnusedResourceID(startID);
    if (length == 0)
        return firstFree;
    uint64_t candidate = firstFree;
    // Looks for length consecutive free IDs, trying at most length + 1 starting points. Example:
    // with 5, 6, 8 held, start 5 and length 2, the search tries 7..8 (8 is held), then jumps past
    // the last held ID to 9 and returns 9.
    for (uint64_t attempt = 0; attempt <= length; ++attempt) {
        const uint64_t end = candidate + length - 1;
        // A block that would end past 0xFFFFFFFF cannot fit, so the search gives up with 0.
        if (end > 0xFFFFFFFF)
            return 0;
        const uint32_t lastHeld = GetLargestResourceIDInRange(static_cast<uint32_t>(candidate), static_cast<uint32_t>(end));
        const bool clear = GetResourceCountInRange(static_cast<uint32_t>(candidate), static_cast<uint32_t>(end)) == 0;
        if (clear)
            return static_cast<uint32_t>(candidate);
        candidate = GetNextUnusedResourceID(lastHeld);
        if (candidate == 0)
            return 0;
    }
    return 0;
}

bool ResourceManager::AddResourceFromMemory(const char* description, uint32_t length, const uint8_t* data)
{
    LOG_FUNCTION();
    if (!initialized) {
        LOG_MESSAGE("The resource manager is not initialized yet.");
        return LOG_FAILURE(false);
    }
    if (resources == nullptr) {
        LOG_MESSAGE("The resource array has not been allocated yet.");
        return LOG_FAILURE(false);
    }
    MResource* resource = new (std::nothrow) MResource;
    if (resource == nullptr) {
        LOG_MESSAGE("Could not allocate a new resource.");
        return LOG_FAILURE(false);
    }
    // The new resource takes the first free ID at or after the store's first ID.
    const uint32_t id = GetNextUnusedResourceID(firstID);
    if (!resource->CreateResource(resourceType, id, description, length, data)) {
        delete resource;
        LOG_VALUE("Could not create a new resource %d bytes long.", length);
        return LOG_FAILURE(false);
    }
    // A full store is refused here rather than up front. The new resource is then deleted, because
    // the store never took it.
    if (!AddResourceSorted(resource)) {
        delete resource;
        LOG_VALUE("Could not add new resource with ID %d.", id);
        return LOG_FAILURE(false);
    }
    LOG_RETURN(true);
}

bool ResourceManager::AddResourceTypesFromFile(MResourceFile* file, uint32_t type, uint32_t low, uint32_t high,
                                               ResourceLoadCallback progress)
{
    LOG_FUNCTION();
    const uint32_t ownType = resourceType;
    // The store's type is swapped only for the read and restored before the result is checked, so
    // a failure cannot leave it changed. The foreign-type resources share the store's ID ordering,
    // so their IDs must not clash with IDs already held.
    resourceType = type;
    const bool added = AddResourcesFromFile(file, low, high, progress);
    resourceType = ownType;
    if (!added) {
        LOG_MESSAGE("The specific resource types could not be added from the resource file.");
        return LOG_FAILURE(false);
    }
    LOG_MESSAGE("The specific resource types were added from the resource file.");
    LOG_RETURN(true);
}

MString ResourceManager::CreateResourceFileName(const MResource* resource)
{
    return MResourceFile::CreateResourceFileName(resource);
}

MString ResourceManager::CreateResourceManifestInfo(const MResource* resource)
{
    return MResourceFile::CreateResourceManifestInfo(resource);
}

bool ResourceManager::ExportResourcesToFolder(const char* title, const MPath* folder, MFile* manifest) const
{
    LOG_FUNCTION();
    if (!initialized) {
        LOG_MESSAGE("The resource manager is not initialized yet.");
        return LOG_FAILURE(false);
    }
    if (resources == nullptr) {
        LOG_MESSAGE("The resource array has not been allocated yet.");
        return LOG_FAILURE(false);
    }
    if (folder == nullptr) {
        LOG_MESSAGE("The resource path pointer is NULL.");
        return LOG_FAILURE(false);
    }
    char line[512];
    // The manifest uses carriage returns as line breaks. The header counts every held resource,
    // including any that later fail to export.
    if (manifest != nullptr && count > 0) {
        if (count == 1)
            snprintf(line, sizeof(line), "\r\r%s - one resource\r\r", title != nullptr ? title : "");
        else
            snprintf(line, sizeof(line), "\r\r%s - %u resources\r\r", title != nullptr ? title : "", count);
        (void)manifest->WriteText(line);
    }
    uint32_t position = 0;
    for (uint32_t index = 0; index < count; ++index) {
        MResource* resource = SlotResource(index, true);
        if (resource == nullptr)
            continue;
        const MString fileName = CreateResourceFileName(resource);
        // Each resource gets its own container in the folder. A resource whose create, add or
        // close fails is skipped, and the result stays true.
        MResourceFile container;
        if (!container.CreateResourceFile(folder, fileName.Data()))
            continue;
        if (!container.AddNewResource(resource) || !container.CloseResourceFile())
            continue;
        // position counts only the resources actually written, so the manifest numbering has no
        // gaps for skipped ones.
        ++position;
        if (manifest != nullptr) {
            const MString info = CreateResourceManifestInfo(resource);
            snprintf(line, sizeof(line), "  %3u.   %s\r", position, info.Data());
            (void)manifest->WriteText(line);
        }
    }
    LOG_RETURN(true);
}

void ResourceManager::PrintResourceList() const
{
    printf("Resource list:\n");
    uint32_t outOfOrder = 0;
    uint32_t previousID = 0;
    // Usable() sits in the loop condition, so a store that is not set up prints only the heading.
    for (uint32_t index = 0; Usable() && index < count; ++index) {
        const MResource* resource = SlotResource(index, true);
        if (resource == nullptr)
            continue;
        const uint32_t type = resource->GetResourceType();
        const uint32_t id = resource->GetResourceID();
        char sign = ' ';
        if (index > 0) {
            // '+' marks an ID above the previous one. In a correctly sorted store every mark after
            // the first is '+', and outOfOrder stays 0.
            sign = previousID < id ? '+' : (previousID == id ? '=' : '-');
            if (id < previousID)
                ++outOfOrder;
        }
        // The four type characters are printed from the lowest byte to the highest.
        printf("%4u. Type %c%c%c%c  -  Resource ID %5u %c  -  Length %8u  -  %s\n", index,
            static_cast<char>(type & 0xFF), static_cast<char>((type >> 8) & 0xFF),
            static_cast<char>((type >> 16) & 0xFF), static_cast<char>(type >> 24), id, sign,
            resource->GetResourceLength(), resource->GetResourceDescription());
        previousID = id;
    }
    printf("\n");
    if (outOfOrder > 0)
        printf("%u resources out of order.\n", outOfOrder);
}
