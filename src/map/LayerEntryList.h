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
