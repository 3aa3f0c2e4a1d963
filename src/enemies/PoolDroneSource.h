// A drone player source over any enemy pool: the family says how one of its objects reads as a drone source.
#pragma once

#include "audio/DroneSourceFamily.h"
#include "foundation/LinkedObjectList.h"

#include <cstdint>

// `Pool` is a LinkedObjectList<T> singleton reached through `*pool` (its static pointer, read at each call so a
// test's pool can stand in). `Describe(const T&, Object*)` fills in the mode, position and drone sound of one
// object; activity and slot come from the pool. Helicopters, rogues, ground units and bosses register the same way.
template <typename T, typename Pool, void (*Describe)(const T&, DroneSourceFamily::Object*)>
class PoolDroneSource : public DroneSourceFamily {
public:
    explicit PoolDroneSource(Pool* const* poolPointer)
        : pool(poolPointer)
    {
    }

    [[nodiscard]] bool IsSetUp() const override { return *pool != nullptr && (*pool)->IsInitialized(); }

    void VisitActiveObjects(Visitor visitor, void* context) const override
    {
        if (!IsSetUp())
            return;
        for (auto* node = (*pool)->Head(); node != nullptr; node = node->Next()) {
            Object object;
            Fill(node->element, node->SlotIndex(), &object);
            if (!visitor(context, object))
                return;
        }
    }

    [[nodiscard]] bool GetObjectInSlot(uint32_t slot, Object* object) const override
    {
        if (!IsSetUp() || (*pool)->Allocated() == 0)
            return false;
        const uint16_t last = static_cast<uint16_t>((*pool)->Allocated() - 1);
        const uint16_t index = slot > last ? last : static_cast<uint16_t>(slot);
        Fill(*(*pool)->GetObject(index), index, object);
        return true;
    }

private:
    static void Fill(const T& element, uint32_t slot, Object* object)
    {
        *object = Object {};
        object->active = element.active;
        object->slot = slot;
        Describe(element, object);
    }

    Pool* const* pool;
};
