// The store of one kind of map layer record, shared by the nine layer managers.
#pragma once

#include "foundation/Logger.h"
#include "foundation/MResource.h"
#include "foundation/ResourceManager.h"

#include <cstdint>
#include <cstdio>
#include <memory>

class MResourceFile;

// One record per map and kind, ID = the kind's base + map index, 100 slots, sorted and owned by the store. The
// store only reads, finds and replaces whole records: converting and checking them is the layer class's work when
// a layer is built. Each manager (TileLayerManager ...) is a LayerRecordManager with its kind's names. Main thread
// only.
class LayerRecordManager : public ResourceManager {
public:
    static constexpr uint32_t kCapacity = 100;

    // How one kind names itself in its log lines.
    struct Kind {
        const char* className;   // "TileLayerManager"
        const char* name;        // "tile layer"
        const char* capitalName; // "Tile layer"
        uint32_t type;
        uint32_t firstID;
        uint32_t lastID; // inclusive end of the read range
    };

    explicit LayerRecordManager(const Kind& kind) : kind(kind) {}
    ~LayerRecordManager() { initialized = false; }

    bool Initialize();
    bool ReadLayerResources(MResourceFile* file, ResourceLoadCallback progress);
    [[nodiscard]] bool LayerExists(uint32_t resourceID) const;

    // Builds `layer` from the stored record with `build(layer, record)`; false (logged, layer untouched) when the
    // record is missing, and when the build refuses it.
    template <typename Layer, typename Build>
    bool InitializeLayerFromStore(Layer* layer, uint32_t resourceID, Build&& build)
    {
        if (layer == nullptr) {
            LogKind("The %s pointer provided was NULL.");
            return false;
        }
        if (!LayerExists(resourceID)) {
            LogKindValue("The %s with resource ID %%d does not exist.", resourceID);
            return false;
        }
        MResource* record = GetResourceFromResourceID(resourceID);
        if (record == nullptr) {
            LogKindValue("The %s resource with ID %%d could not be obtained.", resourceID);
            return false;
        }
        if (!build(*layer, *record)) {
            LogKindValue("The %s could not be initialized from resource ID %%d.", resourceID);
            return false;
        }
        LogKindValue("The %s with resource ID %%d was initialized successfully.", resourceID);
        return true;
    }

    // Writes `layer` with `write(layer, resourceID)` and puts the new record in place of the old one. The old
    // record is taken out only once the new one exists, and is put back when the store refuses the new one, so a
    // map never loses its stored layer to a failed replacement.
    template <typename Layer, typename Write>
    bool StoreLayer(const Layer* layer, uint32_t resourceID, Write&& write)
    {
        if (layer == nullptr) {
            LogKind("The %s pointer provided was NULL.");
            return false;
        }
        if (!layer->IsInitialized()) {
            LogKind("The %s provided is not initialized.");
            return false;
        }
        LogKind("Generating a new %s resource for storage.");
        std::unique_ptr<MResource> created(write(*layer, resourceID));
        if (created == nullptr) {
            LogKind("Creating a new resource from the %s failed.");
            return false;
        }
        MResource* old = nullptr;
        if (LayerExists(resourceID)) {
            LogKind("The %s was already found, so deleting the old version.");
            old = GetResourceFromResourceID(resourceID);
            (void)DeleteResource(resourceID, false);
        }
        if (!AddResourceSorted(created.get())) {
            LogKindValue("Adding the new %s resource %%d failed.", resourceID);
            if (old != nullptr && !AddResourceSorted(old))
                delete old;
            return false;
        }
        (void)created.release();
        delete old;
        LogKindValue("Adding the new %s resource %%d was successful.", resourceID);
        LogKindValue("Number of %s resources is now %%d.", GetResourceCount());
        return true;
    }

    // Editing side (LayerRecordManager_Editing.cpp); the game never calls these.
    // Adds the record under the first ID from firstID up that the store does not use; the ID through the pointer.
    bool InitializeFromResource(MResource* record, uint32_t firstID, uint32_t* resourceID);
    // The first stored record (IDs firstID .. lastID) equal to the candidate in length, description, head and
    // entries as the kind compares them. Records are compared in their own byte order, bounded by their lengths,
    // and a record in the other byte order than the candidate's never matches.
    bool DoesResourceAlreadyExist(const MResource* candidate, uint32_t* resourceID, uint32_t firstID = 0,
                                  uint32_t lastID = 0xFFFFFFFF) const;
    // Rewrites the resource ID each entry names through the program's ID translator ('SPRT' numbers above
    // baseResourceID for the lattices, tiles and decorations, 'PART', 'SEFF', 'EGND', 'EBAR' otherwise).
    void TranslateResourceIDs(MResource* record, uint32_t baseResourceID) const;
    // Adds what the stored record's entries need to the level's resource list.
    void AddResourceListInfo(uint32_t level, uint32_t resourceID) const;

    [[nodiscard]] bool IsManagerInitialized() const { return initialized; }
    [[nodiscard]] const Kind& GetKind() const { return kind; }

protected:
    void LogKind(const char* format) const;
    void LogKindValue(const char* format, int64_t value) const;

private:
    Kind kind;
    bool initialized = false;
};
