// A fixed-capacity pool of game objects with an intrusive list of the elements in use, oldest first.
#pragma once

#include "foundation/Logger.h"
#include "foundation/PoolElement.h"

#include <cstdint>
#include <cstdio>
#include <memory>
#include <new>

// Owns its node array, taken once by Allocate (at start-up) and kept for the run: play never touches the heap.
// AppendNewObject hands out a free, still inactive element linked at the tail of the active list; the owner starts
// it and sets its flag. Update runs every active element's Update once and unlinks the nodes whose elements are no
// longer active. A node is free only when its element is inactive AND it is not linked, so an element left
// inactive after a failed start, or cleared from outside, is never handed out (and linked) a second time before
// Update has unlinked it. The search steps slot by slot from a cursor and wraps before the last slot, so a pool of
// capacity n holds at most n - 1 active elements. Main thread only. Debug builds report a double release and the
// peak use in the trace log.
template <PoolElement T>
class LinkedObjectList {
public:
    class Node {
    public:
        // First field, so an element pointer also designates its node.
        T element{};

        [[nodiscard]] uint16_t SlotIndex() const { return slotIndex; }
        [[nodiscard]] bool IsLinked() const { return linked; }
        // Toward the tail; null at the tail. A node that has been unlinked keeps its old links.
        [[nodiscard]] Node* Next() const { return next; }
        [[nodiscard]] Node* Previous() const { return previous; }

    private:
        friend class LinkedObjectList;
        uint16_t slotIndex = 0;
        bool linked = false;
        Node* next = nullptr;
        Node* previous = nullptr;
    };

    constexpr LinkedObjectList() = default;
    LinkedObjectList(const LinkedObjectList&) = delete;
    LinkedObjectList& operator=(const LinkedObjectList&) = delete;

    // Releases earlier storage and builds n nodes of default-constructed elements, numbered and unlinked. False when
    // the storage cannot be had; nothing is allocated then.
    [[nodiscard]] bool Allocate(uint16_t n)
    {
        LOG_FUNCTION();
        if (allocated > 0 && nodes != nullptr) {
            LOG_VALUE("Deleting %lld previously allocated objects.", allocated);
            ReportPeakUse();
        }
        nodes.reset();
        allocated = 0;
        capacity = 0;
        activeCount = 0;
        peakActiveCount = 0;
        head = nullptr;
        tail = nullptr;
        current = nullptr;

        LOG_VALUE("Allocating space for %lld new objects.", n);
        LOG_VALUE("Each requires space  = %7lld bytes per object.", sizeof(Node));
        LOG_VALUE("Total space required = %7lld bytes.", static_cast<int64_t>(n) * static_cast<int64_t>(sizeof(Node)));
        nodes.reset(new (std::nothrow) Node[n]);
        if (nodes == nullptr) {
            LOG_VALUE("Allocation for %lld objects failed!", n);
            LOG_RETURN(false);
        }
        for (uint16_t slot = 0; slot < n; ++slot)
            nodes[slot].slotIndex = slot;
        allocated = n;
        capacity = n;
        if (searchCursor >= n)
            searchCursor = 0;
        LOG_VALUE("Allocation for %lld objects successful.", n);
        LOG_RETURN(true);
    }

    // Every element back to its constructor's field values, every node unlinked, the active list empty. False when
    // nothing is allocated.
    [[nodiscard]] bool Initialize()
    {
        LOG_FUNCTION();
        LOG_VALUE("Initializing %lld objects.", allocated);
        if (allocated == 0 || nodes == nullptr) {
            LOG_MESSAGE("No objects are allocated, so initialization is impossible!");
            LOG_RETURN(false);
        }
        for (uint16_t slot = 0; slot < allocated; ++slot) {
            Node& node = nodes[slot];
            ResetPoolElement(node.element);
            node.slotIndex = slot;
            node.linked = false;
            node.next = nullptr;
            node.previous = nullptr;
        }
        activeCount = 0;
        head = nullptr;
        tail = nullptr;
        current = nullptr;
        initialised = true;
        LOG_MESSAGE("Initialization of objects successful.");
        LOG_RETURN(true);
    }

    // The particle pool's spread; a step of 0 is refused (the search would divide by it).
    [[nodiscard]] bool SetSearchSteps(uint16_t newProbeStride, uint16_t newAdvance)
    {
        if (newProbeStride == 0 || newAdvance == 0)
            return false;
        probeStride = newProbeStride;
        advance = newAdvance;
        return true;
    }

    // A free element linked at the tail, still inactive, or null when the pool is full or no free node lies on the
    // search's path within capacity probes (with a probe stride above 1 only one class of slots is probed).
    [[nodiscard]] T* AppendNewObject()
    {
        if (activeCount >= capacity)
            return nullptr;
        const uint16_t start = searchCursor < capacity ? searchCursor : 0;
        uint16_t slot = start;
        for (uint32_t probes = 0; probes < capacity; ++probes) {
            Node& node = nodes[slot];
            if (!node.linked && !node.element.active) {
                if (head == nullptr && tail != nullptr) {
                    // A broken list is refused rather than extended.
                    LOG_FUNCTION();
                    return LOG_FAILURE(nullptr);
                }
                return LinkAtTail(node);
            }
            slot = static_cast<uint16_t>(slot + probeStride);
            if (slot >= capacity - 1)
                slot = static_cast<uint16_t>(slot % probeStride);
            if (slot >= capacity)
                slot = 0;
            // The path is a function of the slot alone: back at its start it only repeats the slots it has seen, so
            // a full remainder class fails after its own few hundred probes rather than the pool's ten thousand.
            if (slot == start)
                break;
        }
        return nullptr;
    }

    // Gives back at once an element that was handed out but will not be started, instead of at the next Update.
    // Refused (false) for a pointer that is not an element of this pool, an element that is not linked (released
    // twice), an element still active, and while Update runs (the walk unlinks it itself).
    bool ReleaseObject(T* element)
    {
        Node* const node = NodeOf(element);
        if (node == nullptr) {
            ReportMisuse("An object that is not in this pool was released.");
            return false;
        }
        if (walking) {
            ReportSlotMisuse(node->slotIndex, "was released while the pool was updating.");
            return false;
        }
        if (!node->linked) {
            ReportSlotMisuse(node->slotIndex, "was released twice.");
            return false;
        }
        if (node->element.active) {
            ReportSlotMisuse(node->slotIndex, "was released while still active.");
            return false;
        }
        searchCursor = node->slotIndex;
        Unlink(*node);
        return true;
    }

    // The per-frame pass: updates every active element once, in list order, and unlinks the nodes whose elements
    // are inactive afterwards. An element linked while the pass runs is updated in the same pass.
    void Update()
        requires PoolElementWithUpdate<T>
    {
        if (!initialised)
            return;
        walking = true;
        Node* node = head;
        while (node != nullptr) {
            if (node->element.active)
                node->element.Update();
            if (!node->element.active && node->linked) {
                // The next search then finds a free node with its first probe.
                searchCursor = node->slotIndex;
                Unlink(*node);
            }
            node = node->next;
        }
        walking = false;
    }

    // Every element ended at once, without a last update, and the pool emptied: a pool's outright clearing.
    void DeactivateAll()
        requires PoolElementWithUpdate<T>
    {
        for (uint16_t index = 0; index < allocated; ++index)
            GetObject(index)->active = false;
        Update();
    }

    // The element of a slot, or null when the slot is not allocated.
    [[nodiscard]] T* GetObject(uint16_t index) const
    {
        return index < allocated ? &nodes[index].element : nullptr;
    }
    // The element of a slot, an index beyond the pool taken as the last slot; null when not initialised.
    [[nodiscard]] T* GetObjectClamped(uint16_t index) const
    {
        if (!initialised || allocated == 0)
            return nullptr;
        if (index >= allocated)
            index = static_cast<uint16_t>(allocated - 1);
        return &nodes[index].element;
    }
    // One walk at a time per pool: the walk position is shared.
    [[nodiscard]] T* GetFirstActiveObject()
    {
        if (head == nullptr)
            return nullptr;
        current = head;
        return &current->element;
    }
    [[nodiscard]] T* GetNextActiveObject()
    {
        if (current == nullptr || current->next == nullptr)
            return nullptr;
        current = current->next;
        return &current->element;
    }

    // Whether any allocated slot holds an active element (for which `also` holds, when given); slots are read
    // directly, so an element ended but not yet unlinked counts as inactive.
    template <typename Predicate>
    [[nodiscard]] bool AnyActiveSlot(Predicate also) const
    {
        for (uint16_t slot = 0; slot < allocated; ++slot) {
            if (nodes[slot].element.active && also(nodes[slot].element))
                return true;
        }
        return false;
    }
    [[nodiscard]] bool AnyActiveSlot() const
    {
        return AnyActiveSlot([](const T&) { return true; });
    }

    [[nodiscard]] bool IsInitialized() const { return initialised; }
    [[nodiscard]] uint16_t Allocated() const { return allocated; }
    [[nodiscard]] uint16_t Capacity() const { return capacity; }
    [[nodiscard]] uint16_t ActiveCount() const { return activeCount; }
    [[nodiscard]] Node* Head() const { return head; }
    [[nodiscard]] Node* Tail() const { return tail; }
    [[nodiscard]] uint16_t SearchCursor() const { return searchCursor; }
    [[nodiscard]] uint16_t ProbeStride() const { return probeStride; }
    [[nodiscard]] uint16_t Advance() const { return advance; }
    // The most elements linked at once since Allocate.
    [[nodiscard]] uint16_t PeakActiveCount() const { return peakActiveCount; }

    // Debug builds log the peak use against the capacity; owners call it at shut-down.
    void ReportPeakUse() const
    {
#ifndef NDEBUG
        char text[128];
        snprintf(text, sizeof(text), "Peak use of the pool: %u of %u objects.", static_cast<unsigned>(peakActiveCount),
            static_cast<unsigned>(capacity));
        LOG_MESSAGE(text);
#endif
    }

private:
    T* LinkAtTail(Node& node)
    {
        if (head == nullptr) {
            head = &node;
            node.previous = nullptr;
        } else {
            tail->next = &node;
            node.previous = tail;
        }
        node.next = nullptr;
        tail = &node;
        node.linked = true;
        ++activeCount;
        if (activeCount > peakActiveCount)
            peakActiveCount = activeCount;
        const uint16_t slot = node.slotIndex;
        searchCursor = static_cast<uint16_t>(slot + advance);
        if (searchCursor >= capacity - 1)
            searchCursor = static_cast<uint16_t>(static_cast<uint16_t>(slot + advance) % advance);
        return &node.element;
    }

    // The node keeps its own links, so a walk standing on it goes on with its old successor.
    void Unlink(Node& node)
    {
        if (node.next == nullptr) {
            if (&node == head) {
                head = nullptr;
                tail = nullptr;
                activeCount = 0;
            } else {
                tail = node.previous;
                tail->next = nullptr;
                CountOneUnlinked();
            }
        } else if (node.previous == nullptr) {
            head = node.next;
            head->previous = nullptr;
            CountOneUnlinked();
        } else {
            node.previous->next = node.next;
            node.next->previous = node.previous;
            CountOneUnlinked();
        }
        node.linked = false;
    }

    void CountOneUnlinked()
    {
        if (activeCount > 0)
            --activeCount;
    }

    // The node whose element this is, or null for any pointer that is not exactly an element of this pool.
    Node* NodeOf(const T* element) const
    {
        if (element == nullptr || nodes == nullptr || allocated == 0)
            return nullptr;
        const uintptr_t first = reinterpret_cast<uintptr_t>(&nodes[0].element);
        const uintptr_t address = reinterpret_cast<uintptr_t>(element);
        if (address < first || (address - first) % sizeof(Node) != 0)
            return nullptr;
        const uintptr_t slot = (address - first) / sizeof(Node);
        if (slot >= allocated || &nodes[slot].element != element)
            return nullptr;
        return &nodes[slot];
    }

    static void ReportMisuse([[maybe_unused]] const char* text)
    {
#ifndef NDEBUG
        LOG_ASSERT(text);
#endif
    }
    static void ReportSlotMisuse([[maybe_unused]] uint16_t slot, [[maybe_unused]] const char* what)
    {
#ifndef NDEBUG
        char text[128];
        snprintf(text, sizeof(text), "Pool object %u %s", static_cast<unsigned>(slot), what);
        LOG_ASSERT(text);
#endif
    }

    bool initialised = false;
    bool walking = false;
    uint16_t allocated = 0;
    uint16_t capacity = 0;
    uint16_t activeCount = 0;
    uint16_t peakActiveCount = 0;
    std::unique_ptr<Node[]> nodes;
    Node* head = nullptr;
    Node* tail = nullptr;
    uint16_t searchCursor = 0;
    Node* current = nullptr;
    uint16_t probeStride = 1;
    uint16_t advance = 1;
};
