// A fixed-capacity first-in first-out queue of plain records, oldest in slot 0.
#pragma once

#include <array>
#include <cstdint>

// Holds at most `Capacity` items; a push into a full queue is refused, never overwrites. Slots from the count up
// are always value-initialised, so a pop of an empty queue returns the empty record.
template <typename T, uint32_t Capacity>
class MQueue {
public:
    static constexpr uint32_t kCapacity = Capacity;

    [[nodiscard]] bool PushItem(const T& item)
    {
        if (count >= Capacity)
            return false;
        slots[count] = item;
        ++count;
        return true;
    }

    // The oldest item, moving the others down one slot; the empty record when nothing is queued.
    T PopItem()
    {
        if (count == 0)
            return T {};
        const T item = slots[0];
        for (uint32_t i = 1; i < count; ++i)
            slots[i - 1] = slots[i];
        slots[count - 1] = T {};
        --count;
        return item;
    }

    [[nodiscard]] T PeekItem() const { return slots[0]; }
    // Any slot, for inspection; the empty record beyond the capacity.
    [[nodiscard]] T Slot(uint32_t index) const { return index < Capacity ? slots[index] : T {}; }
    [[nodiscard]] uint32_t Count() const { return count; }

    void Clear()
    {
        slots.fill(T {});
        count = 0;
    }

private:
    uint32_t count = 0;
    std::array<T, Capacity> slots {};
};
