// A fixed first-in, first-out queue of plain records held in place: the input event queue's storage.
#pragma once

#include <cstdint>

// Slots 0 to count - 1 hold the queued items, the oldest in slot 0; every slot from count up is a
// value-initialised (all-zero) record. Nothing is taken from the heap. T must be a plain record.
template <typename T, uint32_t kCapacity = 256>
class MQueue {
public:
    static constexpr uint32_t kSlotCount = kCapacity;

    // Appends at the end; false (and nothing changed) when the queue is full.
    bool AddItem(const T& item)
    {
        if (count >= kCapacity)
            return false;
        slots[count] = item;
        ++count;
        return true;
    }

    // Removes and returns the oldest item; the all-zero record when empty.
    T PopItem()
    {
        if (count == 0)
            return T{};
        const T oldest = slots[0];
        for (uint32_t slot = 1; slot < count; ++slot)
            slots[slot - 1] = slots[slot];
        slots[count - 1] = T{};
        --count;
        return oldest;
    }

    // A copy of the oldest item (the all-zero record when empty); the queue is unchanged.
    [[nodiscard]] T PeekItem() const { return slots[0]; }

    // Clears every slot.
    void ClearQueue()
    {
        for (uint32_t slot = 0; slot < kCapacity; ++slot)
            slots[slot] = T{};
        count = 0;
    }

    [[nodiscard]] uint32_t Count() const { return count; }
    [[nodiscard]] bool IsFull() const { return count >= kCapacity; }
    // Slot index from 0 (the oldest); the all-zero record for a slot at or beyond the count.
    [[nodiscard]] T GetItem(uint32_t index) const { return index < count ? slots[index] : T{}; }

private:
    uint32_t count = 0;
    T slots[kCapacity] = {};
};
