// The sorted resource store under every data manager: one type, one ID range, lookups by ID and by index.
#pragma once

#include "foundation/MString.h"

#include <cstdint>

class MFile;
class MPath;
class MResource;
class MResourceFile;

// The loaders' progress report: (resources reported so far, ID just handled, whether it was read). The scenario
// loader passes one that redraws the loading screen; the store calls it once per resource found in the range,
// after the resource was read and added.
using ResourceLoadCallback = void (*)(uint32_t count, uint32_t resourceID, bool loaded);

// Holds the resources of one four-character type in an array of `capacity` slots, sorted by strictly ascending
// ID; slots below count are in use and never null. IDs are unique; 99999999 (kNoResourceID) stands for "none".
// The store owns every resource it holds: those handed to AddResourceSorted (on success) and those it reads,
// and destroys them in DeleteResource (when asked), DeleteResources and its destructor. A refused resource stays
// with the caller. Initialize fixes type, first ID and capacity once. Queries on a store that is not initialized
// or empty answer 0, false, null or kNoResourceID. Main thread only.
//
// Property managers also read their records here through the frame steps (CheckRecordFrame, CheckRecordSize)
// that PropertyRecordReader runs for them.
class ResourceManager {
public:
    static constexpr uint32_t kNoResourceID = 99999999;
    // The index handed out when nothing was stored; always at or above the count, so GetResource answers null.
    static constexpr uint32_t kNoIndex = 0xFFFFFFFF;
    static constexpr uint32_t kUnsetType = 0x20202020;

    enum class FrameVerdict {
        Deleted, // the record had no valid frame and is gone: the same index now holds the next one
        Older,   // a valid frame of an older layout version
        Current, // a valid frame of the family's current (or a later) version
    };

    ResourceManager() = default;
    ~ResourceManager();
    ResourceManager(const ResourceManager&) = delete;
    ResourceManager& operator=(const ResourceManager&) = delete;

    [[nodiscard]] bool Initialize(uint32_t type, uint32_t newFirstID, uint32_t maxCount);

    // Inserts in ID order and stores the slot in *index when given. Refused when not initialized, full, or the ID
    // is already held.
    [[nodiscard]] bool AddResourceSorted(MResource* resource, uint32_t* index = nullptr);
    [[nodiscard]] bool AddResource(MResource* resource, uint32_t* index = nullptr);

    // Binary search by ID.
    [[nodiscard]] bool GetResourceIndex(uint32_t resourceID, uint32_t* index) const;
    [[nodiscard]] MResource* GetResourceFromResourceID(uint32_t resourceID) const;
    [[nodiscard]] bool ResourceExists(uint32_t resourceID) const;
    [[nodiscard]] MResource* GetResource(uint32_t index) const;
    [[nodiscard]] uint32_t GetResourceIDFromIndex(uint32_t index) const;
    [[nodiscard]] uint8_t* GetResourceDataPointer(uint32_t index) const;
    [[nodiscard]] uint32_t GetResourceDataLength(uint32_t index) const;
    [[nodiscard]] uint32_t GetResourceCountInRange(uint32_t low, uint32_t high) const;
    [[nodiscard]] uint32_t GetLargestResourceID() const;
    // 0 when no held ID lies in [low, high].
    [[nodiscard]] uint32_t GetLargestResourceIDInRange(uint32_t low, uint32_t high) const;
    // The first ID at or after startID that no held resource has; startID itself for an empty store.
    [[nodiscard]] uint32_t GetNextUnusedResourceID(uint32_t startID) const;

    // Removes the resource with that ID; destroys it when `destroy`, otherwise the caller takes it back.
    bool DeleteResource(uint32_t resourceID, bool destroy);
    // Destroys every held resource with low <= ID <= high.
    bool DeleteResources(uint32_t low, uint32_t high);

    // Reads every resource of the store's type with an ID in [low, high] from an open container, in ascending ID
    // order, calling progress(n, ID, read) after each one found. Missing IDs, failed reads and refused resources
    // do not make the result false.
    [[nodiscard]] bool AddResourcesFromFile(MResourceFile* file, uint32_t low, uint32_t high,
                                            ResourceLoadCallback progress);
    // Reads one resource; *index becomes its slot, or kNoIndex when nothing was stored. True also when the
    // container lacks the ID.
    [[nodiscard]] bool AddResourceFromFile(MResourceFile* file, uint32_t resourceID, uint32_t* index,
                                           ResourceLoadCallback progress);
    // Hands every held resource (or those in [low, high]) in ID order to a container open for writing.
    [[nodiscard]] bool AddResourcesToResourceFile(MResourceFile* file) const;
    [[nodiscard]] bool AddResourcesToResourceFile(MResourceFile* file, uint32_t low, uint32_t high) const;
    // Diagnostic pass between the frame steps: logs every used slot and touches its data pointer.
    void ValidateResourcePointers() const;

    // Property-record frame, first steps. Converts the 32-byte frame of the record at `index` to host order and
    // checks its type and tags; a record too short for a frame or with a bad one is logged and deleted.
    [[nodiscard]] FrameVerdict CheckRecordFrame(uint32_t index, uint32_t type, uint32_t currentVersion);
    // A record whose length differs from recordSize (or, with recordSize 0, is below minimumSize) is logged with
    // the three size messages and deleted; false then, and the same index holds the next record.
    [[nodiscard]] bool CheckRecordSize(uint32_t index, uint32_t recordSize, uint32_t minimumSize);
    // Deletes the record at `index` with "Deleting resource ID %d as a result.".
    void DeleteRecordAtIndex(uint32_t index);

    // Editor and diagnostic side.
    [[nodiscard]] uint32_t GetSmallestResourceID() const;
    [[nodiscard]] bool GetResourceByName(const char* name, uint32_t* resourceID, uint32_t* index) const;
    [[nodiscard]] MResource* GetNthResourceFromResourceID(uint32_t low, uint32_t high, uint32_t n) const;
    [[nodiscard]] uint32_t GetResourceIndexInRange(uint32_t resourceID, uint32_t low, uint32_t high) const;
    [[nodiscard]] uint32_t GetNextUnusedResourceIDRange(uint32_t startID, uint32_t length) const;
    [[nodiscard]] bool AddResourceFromMemory(const char* description, uint32_t length, const uint8_t* data);
    [[nodiscard]] bool AddResourceTypesFromFile(MResourceFile* file, uint32_t type, uint32_t low, uint32_t high,
                                                ResourceLoadCallback progress);
    [[nodiscard]] static MString CreateResourceFileName(const MResource* resource);
    [[nodiscard]] static MString CreateResourceManifestInfo(const MResource* resource);
    [[nodiscard]] bool ExportResourcesToFolder(const char* title, const MPath* folder, MFile* manifest) const;
    void PrintResourceList() const;

    [[nodiscard]] bool IsInitialized() const { return initialized; }
    [[nodiscard]] uint32_t GetResourceType() const { return resourceType; }
    [[nodiscard]] uint32_t GetResourceCount() const { return count; }
    [[nodiscard]] uint32_t GetCapacity() const { return capacity; }
    [[nodiscard]] uint32_t GetFirstID() const { return firstID; }

private:
    [[nodiscard]] bool Usable() const { return initialized && resources != nullptr; }
    [[nodiscard]] bool HasResources() const { return Usable() && count > 0; }
    // The resource in a used slot, or null after the assertion report for a slot that is unexpectedly empty.
    [[nodiscard]] MResource* SlotResource(uint32_t index, bool reportIndex) const;
    [[nodiscard]] bool RefuseLoading(const MResourceFile* file) const;

    bool initialized = false;
    uint32_t resourceType = kUnsetType;
    uint32_t count = 0;
    uint32_t capacity = 0;
    uint32_t firstID = 0;
    MResource** resources = nullptr;
};
