// The ordered list of entries under the decoration, emitter and placement layers.
#pragma once

#include <cstdint>

// A doubly linked list of heap entries in the order they were added (record order), which it owns: Clear and
// RemoveIf free them. Entry has `previous` and `next` pointers. The tail is kept directly, so appending costs the
// same at any length. Main thread only.
template <typename Entry>
class LayerEntryList {
public:
    LayerEntryList() = default;
    ~LayerEntryList() { Clear(); }
    LayerEntryList(const LayerEntryList&) = delete;
    LayerEntryList& operator=(const LayerEntryList&) = delete;

    void Append(Entry* entry)
    {
        entry->next = nullptr;
        entry->previous = tail;
        if (tail != nullptr)
            tail->next = entry;
        else
            head = entry;
        tail = entry;
        ++count;
    }

    // Links `entry` directly after `after`, which is in the list.
    void InsertAfter(Entry* after, Entry* entry)
    {
        entry->previous = after;
        entry->next = after->next;
        if (after->next != nullptr)
            after->next->previous = entry;
        else
            tail = entry;
        after->next = entry;
        ++count;
    }

    // Unlinks and frees every entry for which remove(entry) is true, calling dropped(entry) first; answers how
    // many went.
    template <typename Remove, typename Dropped>
    uint32_t RemoveIf(Remove&& remove, Dropped&& dropped)
    {
        uint32_t removed = 0;
        Entry* entry = head;
        while (entry != nullptr) {
            Entry* following = entry->next;
            if (remove(*entry)) {
                dropped(*entry);
                if (entry->previous != nullptr)
                    entry->previous->next = entry->next;
                else
                    head = entry->next;
                if (entry->next != nullptr)
                    entry->next->previous = entry->previous;
                else
                    tail = entry->previous;
                delete entry;
                --count;
                ++removed;
            }
            entry = following;
        }
        return removed;
    }

    // Unlinks and frees the entries flagged for removal (resourceID 0xFFFFFFFF).
    uint32_t RemoveFlagged()
    {
        return RemoveIf([](const Entry& entry) { return entry.resourceID == 0xFFFFFFFF; }, [](const Entry&) {});
    }

    void Clear()
    {
        Entry* entry = head;
        while (entry != nullptr) {
            Entry* following = entry->next;
            delete entry;
            entry = following;
        }
        head = tail = nullptr;
        count = 0;
    }

    [[nodiscard]] Entry* Head() const { return head; }
    [[nodiscard]] Entry* Tail() const { return tail; }
    [[nodiscard]] uint32_t Count() const { return count; }
    [[nodiscard]] bool Empty() const { return head == nullptr; }

    template <typename Visit>
    void ForEach(Visit&& visit) const
    {
        for (Entry* entry = head; entry != nullptr; entry = entry->next)
            visit(*entry);
    }

private:
    Entry* head = nullptr;
    Entry* tail = nullptr;
    uint32_t count = 0;
};

// The box of an emitter (particle or ambient sound): 16 map units around its position.
template <typename Emitter>
void SetEmitterBox(Emitter& emitter)
{
    emitter.left = emitter.x - 16.0f;
    emitter.right = emitter.x + 16.0f;
    emitter.top = emitter.y - 16.0f;
    emitter.bottom = emitter.y + 16.0f;
}

// The box of a placement: the started object's bounding radius across (half of it each way), 64 units without one.
template <typename Placement>
void SetPlacementBox(Placement& placement, bool started, double radius)
{
    placement.halfWidth = placement.halfHeight = started ? radius * 0.5 : 32.0;
    placement.width = placement.height = started ? radius : 64.0;
    placement.minX = placement.x - placement.halfWidth;
    placement.maxX = placement.x + placement.halfWidth;
    placement.minY = placement.y - placement.halfHeight;
    placement.maxY = placement.y + placement.halfHeight;
}

// Drops the placements flagged for removal; an object one had started is stopped first, and the pool's update pass
// runs once when any was, to unlink them.
template <typename Placement, typename Object>
void DropFlaggedPlacements(LayerEntryList<Placement>& placements, Object* Placement::*object, void (*stop)(Object*),
                           void (*updatePool)())
{
    bool stopped = false;
    (void)placements.RemoveIf([](const Placement& placement) { return placement.resourceID == 0xFFFFFFFF; },
                              [&](Placement& placement) {
                                  if (placement.*object != nullptr && stop != nullptr) {
                                      stop(placement.*object);
                                      stopped = true;
                                  }
                              });
    if (stopped && updatePool != nullptr)
        updatePool();
}
