// The read procedure every property manager follows: frame check, update, size test, flip, resolve, validate.
#pragma once

#include "foundation/Logger.h"
#include "foundation/PropertyRecordFamily.h"
#include "foundation/ResourceManager.h"
#include "foundation/ResourceVersionHeader.h"

#include <cstdint>
#include <span>

class MResourceFile;

// Runs the fixed order of steps on a family's records. A bad record never fails the read: it is logged and
// deleted from the store (so the same index then holds the next record) and the reader goes on. After the read
// every record still held is in host order, at least as long as its layout, and within its declared limits, so
// managers may view it as its struct (RecordLayout::View) without further length checks.
class PropertyRecordReader {
public:
    // Loads the family's ID range from an open container and processes every record held.
    template <typename Manager>
    static bool ReadRecords(Manager& manager, const PropertyRecordFamily<Manager>& family, MResourceFile* file,
                            ResourceLoadCallback progress)
    {
        LOG_FUNCTION();
        if (!manager.IsInitialized()) {
            LOG_MESSAGE(family.notInitializedMessage);
            return LOG_FAILURE(false);
        }
        if (!manager.AddResourcesFromFile(file, family.firstID, family.lastID, progress)) {
            LOG_MESSAGE(family.loadFailedMessage);
            return LOG_FAILURE(false);
        }
        ProcessRecords(manager, family);
        LOG_RETURN(true);
    }

    // The steps after loading, on the records the store holds, which are in the current byte order of
    // MFile::currentEndianness. Tests and the fuzzer enter here with records made in memory.
    template <typename Manager>
    static void ProcessRecords(Manager& manager, const PropertyRecordFamily<Manager>& family)
    {
        ResourceManager& store = manager;
        const uint32_t minimumSize = family.layout->Size();
        for (uint32_t index = 0; index < store.GetResourceCount();) {
            const ResourceManager::FrameVerdict verdict =
                store.CheckRecordFrame(index, family.type, family.currentVersion);
            if (verdict == ResourceManager::FrameVerdict::Deleted)
                continue;
            if (verdict == ResourceManager::FrameVerdict::Older && family.update != nullptr
                && !(manager.*family.update)(index)) {
                store.DeleteRecordAtIndex(index);
                continue;
            }
            // Also after an update: the later steps read the whole current layout.
            if (!store.CheckRecordSize(index, family.recordSize, minimumSize))
                continue;
            ++index;
        }
        if (family.validatePointers)
            store.ValidateResourcePointers();
        for (uint32_t index = 0; index < store.GetResourceCount(); ++index) {
            (void)family.layout->FlipBytes(Record(store, index), ResourceVersionHeader::kSize);
            if (family.flip != nullptr)
                (void)(manager.*family.flip)(index);
        }
        if (family.validatePointers)
            store.ValidateResourcePointers();
        if (family.resolve != nullptr && !(manager.*family.resolve)())
            LOG_MESSAGE(family.referencesFailedMessage);
        for (uint32_t index = 0; index < store.GetResourceCount(); ++index) {
            (void)family.layout->Validate(Record(store, index));
            if (family.validate != nullptr)
                (manager.*family.validate)(index);
        }
    }

    // The bytes of the record at `index` (empty when there is none).
    static std::span<uint8_t> Record(const ResourceManager& store, uint32_t index)
    {
        uint8_t* data = store.GetResourceDataPointer(index);
        return {data, data != nullptr ? store.GetResourceDataLength(index) : 0};
    }
};
