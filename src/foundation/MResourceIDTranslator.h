// Maps a (resource type, old ID) pair to a new ID while records are given new IDs on the editing side.
#pragma once

#include <cstdint>

class MResource;
class RecordLayout;

// Three parallel arrays in insertion order, grown by 1024 entries at a time. The game itself adds no
// translation, so every look-up answers the old ID. The constructor registers the instance in
// resourceIDTranslator; the destructor withdraws it.
class MResourceIDTranslator {
public:
    static constexpr uint32_t kGrowthStep = 1024;

    MResourceIDTranslator();
    ~MResourceIDTranslator();
    MResourceIDTranslator(const MResourceIDTranslator&) = delete;
    MResourceIDTranslator& operator=(const MResourceIDTranslator&) = delete;

    // False (nothing stored) when the arrays cannot grow.
    bool AddNewTranslation(uint32_t type, uint32_t oldID, uint32_t newID);
    // The new ID of the first matching translation, or oldID.
    [[nodiscard]] uint32_t GetTranslatedResourceID(uint32_t type, uint32_t oldID) const;
    [[nodiscard]] bool AllocateMoreMemory();
    // Forgets every translation; the arrays stay for reuse.
    void Clear();

    [[nodiscard]] uint32_t Count() const { return count; }
    [[nodiscard]] uint32_t Capacity() const { return capacity; }

    // Rewrites every ID field the layout marks as naming another record, in the resource's host-order data,
    // through the program's translator; nothing without a translator or data.
    static void TranslateRecordIDs(const RecordLayout& layout, MResource* resource);

    // Test hook: the next `count` array allocations fail (0 turns it off).
    static void FailNextAllocationsForTesting(int32_t count);

    static MResourceIDTranslator* resourceIDTranslator;

private:
    uint8_t initialized = 0;
    uint32_t* types = nullptr;
    uint32_t* oldIDs = nullptr;
    uint32_t* newIDs = nullptr;
    uint32_t count = 0;
    uint32_t capacity = 0;
};
