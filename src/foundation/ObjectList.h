// A fixed-capacity pool of game objects without links: the lowest free element is handed out, and an object count
// bounds the front of the array in use.
#pragma once

#include "foundation/Logger.h"
#include "foundation/PoolElement.h"

#include <cstdint>
#include <cstdio>
#include <memory>
#include <new>

// Owns its element array, taken once by Allocate (at start-up) and kept for the run. Every element at or above the
// object count is inactive; the per-frame loops visit indexes 0 to object count - 1, active or not, and every
// element can be in use at once. Main thread only. Debug builds report the peak object count in the trace log.
template <PoolElement T>
class ObjectList {
public:
    constexpr ObjectList() = default;
    ObjectList(const ObjectList&) = delete;
    ObjectList& operator=(const ObjectList&) = delete;

    // Releases earlier storage and builds n default-constructed elements. False when the storage cannot be had;
    // nothing is allocated then.
    [[nodiscard]] bool Allocate(uint16_t n)
    {
        LOG_FUNCTION();
        if (allocated > 0 && elements != nullptr) {
            LOG_VALUE("Deleting %lld previously allocated objects.", allocated);
            ReportPeakUse();
        }
        elements.reset();
        allocated = 0;
        capacity = 0;
        objectCount = 0;
        peakObjectCount = 0;

        LOG_VALUE("Allocating space for %lld new objects.", n);
        LOG_VALUE("Total space required = %lld bytes.", static_cast<int64_t>(n) * static_cast<int64_t>(sizeof(T)));
        elements.reset(new (std::nothrow) T[n]);
        if (elements == nullptr) {
            LOG_VALUE("Allocation for %lld objects failed!", n);
            LOG_RETURN(false);
        }
        allocated = n;
        capacity = n;
        LOG_VALUE("Allocation for %lld objects successful.", n);
        LOG_RETURN(true);
    }

    // Every element back to its constructor's field values and the object count 0. False when nothing is allocated.
    [[nodiscard]] bool Initialize()
    {
        LOG_FUNCTION();
        LOG_VALUE("Initializing %lld objects.", allocated);
        if (allocated == 0 || elements == nullptr) {
            LOG_MESSAGE("No objects are allocated, so initialization is impossible!");
            LOG_RETURN(false);
        }
        for (uint16_t index = 0; index < allocated; ++index)
            ResetPoolElement(elements[index]);
        objectCount = 0;
        initialised = true;
        LOG_MESSAGE("Objects initialized successfully.");
        LOG_RETURN(true);
    }

    // The inactive element with the lowest index, or null when every element is active; the caller starts it.
    [[nodiscard]] T* GetNextObject()
    {
        for (uint16_t index = 0; index < capacity; ++index) {
            if (elements[index].active)
                continue;
            if (index + 1 > objectCount) {
                objectCount = static_cast<uint16_t>(index + 1);
                if (objectCount > peakObjectCount)
                    peakObjectCount = objectCount;
                LOG_FUNCTION();
                LOG_VALUE("Number objects increased to %lld", objectCount);
                LOG_EXIT();
            }
            return &elements[index];
        }
        return nullptr;
    }

    // The per-frame pass: updates the active elements below the object count (read again at every step), then lowers
    // the count to one past the last element that was active when the pass reached it.
    void Update()
        requires PoolElementWithUpdate<T>
    {
        if (!initialised)
            return;
        uint16_t last = 0;
        for (uint16_t index = 0; index < objectCount; ++index) {
            if (elements[index].active) {
                elements[index].Update();
                last = static_cast<uint16_t>(index + 1);
            }
        }
        objectCount = last;
    }

    // Every element ended at once, without a last update, and the pool emptied: a pool's outright clearing.
    void DeactivateAll()
        requires PoolElementWithUpdate<T>
    {
        for (uint16_t index = 0; index < allocated; ++index)
            GetObject(index)->active = false;
        Update();
    }

    // The element at an index, or null when the index is not allocated.
    [[nodiscard]] T* GetObject(uint16_t index) const { return index < allocated ? &elements[index] : nullptr; }
    // An index beyond the pool is taken as the last element; null when not initialised or when the index lies at or
    // above the object count.
    [[nodiscard]] T* GetObjectClamped(uint16_t index) const
    {
        if (!initialised || allocated == 0)
            return nullptr;
        if (index >= allocated)
            index = static_cast<uint16_t>(allocated - 1);
        if (index >= objectCount)
            return nullptr;
        return &elements[index];
    }

    [[nodiscard]] bool IsInitialized() const { return initialised; }
    [[nodiscard]] uint16_t Allocated() const { return allocated; }
    [[nodiscard]] uint16_t Capacity() const { return capacity; }
    [[nodiscard]] uint16_t ObjectCount() const { return objectCount; }
    // The highest object count since Allocate.
    [[nodiscard]] uint16_t PeakObjectCount() const { return peakObjectCount; }

    // Debug builds log the peak object count against the capacity; owners call it at shut-down.
    void ReportPeakUse() const
    {
#ifndef NDEBUG
        char text[128];
        snprintf(text, sizeof(text), "Peak use of the pool: %u of %u objects.", static_cast<unsigned>(peakObjectCount),
            static_cast<unsigned>(capacity));
        LOG_MESSAGE(text);
#endif
    }

private:
    bool initialised = false;
    uint16_t allocated = 0;
    uint16_t capacity = 0;
    uint16_t objectCount = 0;
    uint16_t peakObjectCount = 0;
    std::unique_ptr<T[]> elements;
};
