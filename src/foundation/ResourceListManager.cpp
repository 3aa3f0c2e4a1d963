// Level resource lists: reading and checking 'RESL' 1000, the loaders' queries, and the editing side's writer.
#include "foundation/ResourceListManager.h"

#include "foundation/Logger.h"
#include "foundation/MResource.h"
#include "foundation/MResourceFile.h"

#include <cstdio>
#include <cstring>
#include <new>

// The current manager, which the constructor installs and the destructor restores.
ResourceListManager* ResourceListManager::resourceListManager = nullptr;
ResourceListManager resourceListManager;

namespace {

constexpr uint32_t kListType = MResource::MakeType("RESL");

} // namespace

// Remembers whichever manager was current in `replaced` and makes this one current, so a second
// instance shadows the first until it is destroyed.
ResourceListManager::ResourceListManager()
    : replaced(resourceListManager)
{
    resourceListManager = this;
    initialised = true;
}

// The previous manager is restored only if this one is still current, so destroying a manager that
// was itself shadowed leaves the newer one in place.
ResourceListManager::~ResourceListManager()
{
    initialised = false;
    buildList.ClearList();
    ForgetList();
    if (resourceListManager == this)
        resourceListManager = replaced;
}

// Drops the loaded list and every level's loaded flag; the build list used for saving is left as
// it is.
void ResourceListManager::ForgetList()
{
    listLoaded = false;
    memset(levelLoaded, 0, sizeof(levelLoaded));
    head.reset();
    items.reset();
    itemCount = 0;
}

// Refuses to load before the constructor has run. Any earlier list is forgotten first, so every
// failure below leaves no list at all.
bool ResourceListManager::ReadResourceListPropertiesResource(MResourceFile* file)
{
    LOG_FUNCTION();
    if (!initialised) {
        LOG_MESSAGE("ResourceListManager object is not initialized.");
        return LOG_FAILURE(false);
    }
    ForgetList();
    MResource* resource = nullptr;
    if (file != nullptr && file->ResourceExists(kListType, kListID))
        resource = file->GetResource(kListType, kListID);
    if (resource == nullptr) {
        LOG_MESSAGE("The resource list resource is not available.");
        return LOG_FAILURE(false);
    }
    // LoadListData copies the bytes into its own buffers, which is why the resource can be deleted
    // straight after.
    const bool loaded = LoadListData(resource->GetResourceDataPointer(), resource->GetResourceLength());
    delete resource;
    if (!loaded)
        return LOG_FAILURE(false);
    LOG_RETURN(true);
}

// Takes the raw bytes of 'RESL' 1000: the head, then as many whole entries as fit. The list counts
// as loaded only after the bytes are flipped and the level ranges pass validation.
bool ResourceListManager::LoadListData(const uint8_t* data, uint32_t length)
{
    LOG_FUNCTION();
    ForgetList();
    if (data == nullptr || length < ResourceListHead::kSize) {
        LOG_VALUE("The resource list is only %d bytes long, shorter than its head.", data != nullptr ? length : 0);
        LOG_MESSAGE("The resource list resource is not available.");
        return LOG_FAILURE(false);
    }
    // Whole items only: trailing bytes that do not fill an item are ignored.
    const uint32_t entries = (length - ResourceListHead::kSize) / ResourceListEntry::kSize;
    head.reset(new (std::nothrow) ResourceListHead);
    // At least one element is allocated even for an empty list; itemCount stays 0, so none of them
    // is ever read.
    items.reset(new (std::nothrow) ResourceListEntry[entries == 0 ? 1 : entries]);
    if (head == nullptr || items == nullptr) {
        ForgetList();
        LOG_MESSAGE("The resource list resource is not available.");
        return LOG_FAILURE(false);
    }
    memcpy(head.get(), data, ResourceListHead::kSize);
    memcpy(items.get(), data + ResourceListHead::kSize, static_cast<size_t>(entries) * ResourceListEntry::kSize);
    itemCount = entries;
    (void)FlipNecessaryBytes();
    if (!ValidateResourceListProperties()) {
        ForgetList();
        LOG_MESSAGE("The resource list resource is not available.");
        return LOG_FAILURE(false);
    }
    listLoaded = true;
    LOG_RETURN(true);
}

// The head is flipped from the end of its frame onward, so the frame keeps its bytes; each entry
// is flipped on its own as a whole record.
bool ResourceListManager::FlipNecessaryBytes()
{
    if (head == nullptr)
        return true;
    (void)recordLayout<ResourceListHead>.FlipBytes({reinterpret_cast<uint8_t*>(head.get()), ResourceListHead::kSize},
        ResourceVersionHeader::kSize);
    for (uint32_t index = 0; index < itemCount; ++index)
        (void)recordLayout<ResourceListEntry>.FlipBytes(
            {reinterpret_cast<uint8_t*>(&items[index]), ResourceListEntry::kSize});
    return true;
}

// Checks that each level's run first..first+count lies inside the entries. GetResourceInformation
// and LevelLists rely on this check to index items without testing bounds themselves.
bool ResourceListManager::ValidateResourceListProperties() const
{
    if (head == nullptr)
        return false;
    for (uint32_t level = 0; level < kLevelCount; ++level) {
        // The sum is taken in 64 bits so it cannot wrap: with first = 4294967295 and count = 2, a
        // 32-bit sum would give 1 and pass a 5-item list, while 4294967297 fails it.
        const uint64_t end = static_cast<uint64_t>(head->first[level]) + head->count[level];
        if (end > itemCount) {
            LOG_VALUE("The resource list of level %d names items past the end of the list.", level);
            return false;
        }
    }
    return true;
}

uint32_t ResourceListManager::GetNumberResourcesForLevel(uint32_t level) const
{
    if (!HasList() || level >= kLevelCount)
        return 0;
    return head->count[level];
}

bool ResourceListManager::GetResourceInformation(uint32_t level, uint32_t n, uint32_t* type,
                                                 uint32_t* resourceID) const
{
    if (!HasList() || level >= kLevelCount || n >= head->count[level])
        return false;
    // This index is in range because n < count and validation showed first + count <= itemCount.
    const ResourceListEntry& entry = items[head->first[level] + n];
    if (type != nullptr)
        *type = entry.type;
    if (resourceID != nullptr)
        *resourceID = entry.resourceID;
    return true;
}

bool ResourceListManager::AddResource(uint32_t level, uint32_t type, uint32_t resourceID, const char* ownerKind,
                                      uint32_t ownerID)
{
    // An ID outside kLowestID..kHighestID is skipped without error and still reports success.
    if (resourceID < kLowestID || resourceID > kHighestID)
        return true;
    ResourceListItem item;
    item.level = level;
    item.type = type;
    item.resourceID = resourceID;
    if (ownerKind != nullptr) {
        // Keeps at most 63 bytes. The item's zeroed owner kind then stays terminated.
        const size_t length = strnlen(ownerKind, ResourceListItem::kOwnerKindSize - 1);
        memcpy(item.ownerKind, ownerKind, length);
    }
    item.ownerID = ownerID;
    return buildList.AddItemSortedUnique(&item);
}

// Builds 'RESL' 1000 from the build list in host byte order and adds it to the file. It then makes
// the written list the loaded one.
bool ResourceListManager::SaveResourceListPropertiesResource(MResourceFile* file)
{
    LOG_FUNCTION();
    if (!initialised) {
        LOG_MESSAGE("ResourceListManager object is not initialized.");
        return LOG_FAILURE(false);
    }
    std::unique_ptr<MResource> resource(new (std::nothrow) MResource);
    if (resource == nullptr) {
        LOG_MESSAGE("Could not create a new resource list resource.");
        return LOG_FAILURE(false);
    }
    // The block is sized by a first pass; items whose level is 50 or above are left out of both
    // passes.
    uint32_t listed = 0;
    for (uint32_t index = 0; index < buildList.Count(); ++index) {
        const ResourceListItem* item = buildList.GetItem(index);
        if (item != nullptr && item->level < kLevelCount)
            ++listed;
    }
    const uint32_t size = ResourceListHead::kSize + listed * ResourceListEntry::kSize;
    // The trailing () zeroes the block, so every level count starts at 0 and the reserved bytes
    // are written as zeros.
    std::unique_ptr<uint8_t[]> block(new (std::nothrow) uint8_t[size]());
    if (block == nullptr) {
        LOG_VALUE("Could not allocate %d bytes for resource list.", size);
        return LOG_FAILURE(false);
    }
    ResourceListHead* listHead = RecordLayout::View<ResourceListHead>(std::span<uint8_t>(block.get(), size));
    listHead->frame = ResourceVersionHeader::Make(kListType, ResourceVersionHeader::kFirstVersion);
    ResourceListEntry* entries = reinterpret_cast<ResourceListEntry*>(block.get() + ResourceListHead::kSize);
    uint32_t stored = 0;
    for (uint32_t index = 0; index < buildList.Count(); ++index) {
        const ResourceListItem* item = buildList.GetItem(index);
        if (item == nullptr || item->level >= kLevelCount)
            continue;
        ++listHead->count[item->level];
        entries[stored].type = item->type;
        entries[stored].resourceID = item->resourceID;
        ++stored;
    }
    // The first indexes are running totals of the counts: counts 2, 0, 3 give first 0, 2, 2, 5.
    // Entries were stored in build-list order, so each run is a level's items only while that
    // order is by level.
    listHead->first[0] = 0;
    for (uint32_t level = 1; level < kLevelCount; ++level)
        listHead->first[level] = listHead->first[level - 1] + listHead->count[level - 1];
    if (!resource->CreateResource(kListType, kListID, "Resource list", size, block.get())) {
        LOG_MESSAGE("Could not create the resource data for the resource list.");
        return LOG_FAILURE(false);
    }
    if (file == nullptr || !file->AddNewResource(resource.get())) {
        LOG_MESSAGE("Could not add the resource list resource to the resource file.");
        return LOG_FAILURE(false);
    }
    // The written list also becomes the loaded one, so queries match the file. If copying fails,
    // the list is dropped, but the call still succeeds because the file already holds the
    // resource.
    head.reset(new (std::nothrow) ResourceListHead);
    items.reset(new (std::nothrow) ResourceListEntry[stored == 0 ? 1 : stored]);
    if (head == nullptr || items == nullptr) {
        head.reset();
        items.reset();
        itemCount = 0;
        listLoaded = false;
        LOG_RETURN(true);
    }
    memcpy(head.get(), listHead, ResourceListHead::kSize);
    memcpy(items.get(), entries, static_cast<size_t>(stored) * ResourceListEntry::kSize);
    itemCount = stored;
    listLoaded = true;
    LOG_RETURN(true);
}

// Does no checks of its own: callers must first make sure a list is loaded and that level is below
// kLevelCount.
bool ResourceListManager::LevelLists(uint32_t level, uint32_t type, uint32_t resourceID) const
{
    const uint32_t first = head->first[level];
    for (uint32_t n = 0; n < head->count[level]; ++n) {
        const ResourceListEntry& entry = items[first + n];
        if (entry.type == type && entry.resourceID == resourceID)
            return true;
    }
    return false;
}

// Looks only at levels before `level`, at most the 50 that exist: level 3 checks levels 0, 1 and
// 2, and level 0 has none to check.
bool ResourceListManager::IsResourceNeeded(uint32_t level, uint32_t type, uint32_t resourceID) const
{
    if (!HasList() || level == 0)
        return false;
    const uint32_t levels = level < kLevelCount ? level : kLevelCount;
    for (uint32_t earlier = 0; earlier < levels; ++earlier) {
        if (LevelLists(earlier, type, resourceID))
            return true;
    }
    return false;
}

// True when any level not marked in levelLoaded lists this type and ID.
bool ResourceListManager::IsListedForUnloadedLevel(uint32_t type, uint32_t resourceID) const
{
    if (!HasList())
        return false;
    for (uint32_t level = 0; level < kLevelCount; ++level) {
        if (!levelLoaded[level] && LevelLists(level, type, resourceID))
            return true;
    }
    return false;
}

void ResourceListManager::PrintList() const
{
    for (uint32_t index = 0; index < buildList.Count(); ++index) {
        const ResourceListItem* item = buildList.GetItem(index);
        // Printing stops at the first missing item rather than skipping it.
        if (item == nullptr)
            return;
        // The type's four bytes in the order they lie in memory.
        char type[4];
        memcpy(type, &item->type, sizeof(type));
        printf("%3u:  Level %2u  Type %c%c%c%c  ID %5u  From %20s ID %5u\n", index, item->level, type[0], type[1],
            type[2], type[3], item->resourceID, item->ownerKind, item->ownerID);
    }
}

// Empties only the build list; the loaded list and its queries are unaffected.
void ResourceListManager::ClearList()
{
    buildList.ClearList();
}
