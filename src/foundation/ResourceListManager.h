// Per-level resource lists ('RESL' 1000): which sprite sheets and sound effects each level loads, and their writer.
#pragma once

#include "foundation/MList.h"
#include "foundation/ResourceListEntry.h"
#include "foundation/ResourceListHead.h"
#include "foundation/ResourceListItem.h"

#include <cstdint>
#include <memory>

class MResourceFile;

// A scenario with a list loads level by level: the loaders query it with GetNumberResourcesForLevel and
// GetResourceInformation and record progress in `levelLoaded`. The list read is kept in host order: the head
// (ResourceListHead) and itemCount entries (ResourceListEntry). A list whose data is shorter than its head or
// whose levels name entries past the end is refused as not available, so every query stays inside the entries.
//
// The editing side collects build records (level, type, ID, owner) in `buildList`, each resource at most once,
// ordered by level, type and ID, and writes them as one 'RESL' resource. The game only reads and queries.
//
// One object for the run, the global `resourceListManager`; ResourceListManager::resourceListManager points at
// it. Another object (a test's or a tool's) stands in for it while it lives and hands the pointer back when it
// goes, so that the run's object is never left unreachable. Main thread only.
class ResourceListManager {
public:
    static constexpr uint32_t kLevelCount = ResourceListHead::kLevelCount;
    static constexpr uint32_t kListID = 1000;
    static constexpr uint32_t kLowestID = 1;
    static constexpr uint32_t kHighestID = 99999998;

    ResourceListManager();
    ~ResourceListManager();
    ResourceListManager(const ResourceListManager&) = delete;
    ResourceListManager& operator=(const ResourceListManager&) = delete;

    // Forgets the previous list and the level flags, then reads 'RESL' 1000 of an open scenario container.
    // False (no list) when the scenario has none, which is the usual case, or when the list is unsound.
    bool ReadResourceListPropertiesResource(MResourceFile* file);
    // The same from the resource's bytes, in the current byte order (MFile::currentEndianness).
    bool LoadListData(const uint8_t* data, uint32_t length);
    // count[level]; 0 without a list or for a level above 49.
    [[nodiscard]] uint32_t GetNumberResourcesForLevel(uint32_t level) const;
    // Type and ID of the level's n-th item through the pointers that are not null; false when there is no such item.
    [[nodiscard]] bool GetResourceInformation(uint32_t level, uint32_t n, uint32_t* type, uint32_t* resourceID) const;

    // Editing side. IDs outside 1 to 99999998 name nothing and are passed over (true).
    bool AddResource(uint32_t level, uint32_t type, uint32_t resourceID, const char* ownerKind, uint32_t ownerID);
    // Builds the list from the build records (levels above 49 are left out), adds it to a container open for
    // writing and keeps it as the loaded list.
    bool SaveResourceListPropertiesResource(MResourceFile* file);
    // True when the loaded list names (type, ID) for a level below `level`.
    [[nodiscard]] bool IsResourceNeeded(uint32_t level, uint32_t type, uint32_t resourceID) const;
    // True when the loaded list names (type, ID) for a level whose resources are not loaded yet: the resource is
    // still to come with that level, not missing.
    [[nodiscard]] bool IsListedForUnloadedLevel(uint32_t type, uint32_t resourceID) const;
    void PrintList() const;
    void ClearList();
    // Converts the counts, first indexes and items to host order; the frame and reserved bytes stay as read.
    bool FlipNecessaryBytes();
    // True when every level's items lie within the items read.
    [[nodiscard]] bool ValidateResourceListProperties() const;

    [[nodiscard]] bool IsListLoaded() const { return listLoaded; }
    [[nodiscard]] uint32_t GetItemCount() const { return itemCount; }
    [[nodiscard]] const MList<ResourceListItem>& GetBuildList() const { return buildList; }

    // Per level, whether its listed resources are loaded; written by the loaders, cleared by each read.
    bool levelLoaded[kLevelCount] = {};

    static ResourceListManager* resourceListManager;

private:
    void ForgetList();
    [[nodiscard]] bool HasList() const { return initialised && listLoaded && head != nullptr; }
    // Whether the held list names (type, ID) for that level (below kLevelCount, with a list held).
    [[nodiscard]] bool LevelLists(uint32_t level, uint32_t type, uint32_t resourceID) const;

    // The object the pointer named before this one took it over.
    ResourceListManager* replaced = nullptr;
    bool initialised = false;
    bool listLoaded = false;
    std::unique_ptr<ResourceListHead> head;
    uint32_t itemCount = 0;
    std::unique_ptr<ResourceListEntry[]> items;
    MList<ResourceListItem> buildList;
};

extern ResourceListManager resourceListManager;
