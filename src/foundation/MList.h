// A short singly linked list that owns copies of its items: folder listings, pending resources, build records.
#pragma once

#include "foundation/Logger.h"

#include <cstdint>
#include <new>

// Copies an item into a list node; an item type whose copy can fail (allocation) overloads this next to its
// class and answers false on failure, so the list refuses the item.
template <typename T>
bool MListCopyItem(T& destination, const T& source)
{
    destination = source;
    return true;
}

// Items are heap copies made and destroyed by the list; every operation walks from the head. Not copyable.
// AddItemSorted needs T::operator<; AddItemSortedUnique also needs T::IsSameResource(const T&).
template <typename T>
class MList {
public:
    MList() = default;
    ~MList() { ClearList(); }
    MList(const MList&) = delete;
    MList& operator=(const MList&) = delete;

    // Appends a copy at the end; false for a null item or when the copy cannot be made.
    bool AddItem(const T* item)
    {
        if (item == nullptr)
            return false;
        Node* node = MakeNode(*item);
        if (node == nullptr)
            return false;
        Node** link = &head;
        while (*link != nullptr)
            link = &(*link)->next;
        *link = node;
        ++count;
        return true;
    }

    // Inserts a copy before the first item that is greater, so it follows every equal item.
    bool AddItemSorted(const T* item)
    {
        LOG_FUNCTION();
        if (item == nullptr)
            return LOG_FAILURE(false);
        Node* node = MakeNode(*item);
        if (node == nullptr)
            return LOG_FAILURE(false);
        if (head == nullptr)
            LOG_MESSAGE("The list is empty so this is the first item in the list.");
        InsertBeforeFirstGreater(node, false);
        LOG_RETURN(true);
    }

    // Leaves the list unchanged (and answers true) when an item of the same resource is listed at any level;
    // otherwise inserts a copy before the first greater item.
    bool AddItemSortedUnique(const T* item)
    {
        LOG_FUNCTION();
        if (item == nullptr)
            return LOG_FAILURE(false);
        for (Node* node = head; node != nullptr; node = node->next) {
            if (node->item->IsSameResource(*item))
                LOG_RETURN(true);
        }
        Node* node = MakeNode(*item);
        if (node == nullptr)
            return LOG_FAILURE(false);
        if (head == nullptr)
            LOG_MESSAGE("The list is empty so this is the first item in the list.");
        InsertBeforeFirstGreater(node, true);
        LOG_RETURN(true);
    }

    void ClearList()
    {
        Node* node = head;
        while (node != nullptr) {
            Node* next = node->next;
            delete node->item;
            delete node;
            node = next;
        }
        head = nullptr;
        count = 0;
    }

    // The index-th item from 0, or null.
    [[nodiscard]] T* GetItem(uint32_t index) const
    {
        if (count == 0)
            return nullptr;
        if (head == nullptr) {
            LOG_ASSERT("firstItemContainer is unexpectedly NULL.");
            return nullptr;
        }
        Node* node = head;
        for (uint32_t step = 0; step < index && node != nullptr; ++step)
            node = node->next;
        return node != nullptr ? node->item : nullptr;
    }

    [[nodiscard]] uint32_t Count() const { return count; }

private:
    struct Node {
        T* item = nullptr;
        Node* next = nullptr;
    };

    static Node* MakeNode(const T& item)
    {
        T* copy = new (std::nothrow) T();
        if (copy == nullptr)
            return nullptr;
        if (!MListCopyItem(*copy, item)) {
            delete copy;
            return nullptr;
        }
        Node* node = new (std::nothrow) Node;
        if (node == nullptr) {
            delete copy;
            return nullptr;
        }
        node->item = copy;
        return node;
    }

    void InsertBeforeFirstGreater(Node* node, bool traceEnds)
    {
        const T& item = *node->item;
        if (head == nullptr) {
            head = node;
        } else if (item < *head->item) {
            if (traceEnds)
                LOG_MESSAGE("The new item is smaller than the first item in the list.");
            node->next = head;
            head = node;
        } else {
            Node* previous = head;
            while (previous->next != nullptr && !(item < *previous->next->item))
                previous = previous->next;
            if (previous->next != nullptr) {
                LOG_MESSAGE("Adding item somewhere in the middle of the list.");
            } else {
                if (traceEnds && previous == head)
                    LOG_MESSAGE("There is only a single item in the list.");
                LOG_MESSAGE("Adding item to the end of the list.");
            }
            node->next = previous->next;
            previous->next = node;
        }
        ++count;
    }

    uint32_t count = 0;
    Node* head = nullptr;
};
