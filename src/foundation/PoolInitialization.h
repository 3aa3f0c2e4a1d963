// The start-up of a list singleton's pool: its slots allocated, the pool initialised, every element initialised.
#pragma once

#include "foundation/LinkedObjectList.h"
#include "foundation/Logger.h"

#include <cstdint>

// The four lines a list logs, with its own nouns: "Could not allocate space for %lld particles.", "Could not
// initialize the particle list object.", "There was an error allocating particle %lld." and "Particle list
// allocation and initialization was successful.".
struct PoolTexts {
    const char* allocationFailed;
    const char* initializationFailed;
    const char* elementFailed;
    const char* succeeded;
};

// `slots` nodes, then T::Initialize() on each in slot order; false at the first failure, logged with the texts
// (the allocation text names `reportedCount`, the count the list promises; a null success text logs nothing).
template <typename T>
[[nodiscard]] bool InitializePoolSlots(LinkedObjectList<T>& pool, uint16_t slots, uint32_t reportedCount,
                                       const PoolTexts& texts)
{
    if (!pool.Allocate(slots)) {
        LOG_VALUE(texts.allocationFailed, reportedCount);
        return false;
    }
    if (!pool.Initialize()) {
        LOG_MESSAGE(texts.initializationFailed);
        return false;
    }
    for (uint16_t slot = 0; slot < pool.Allocated(); ++slot) {
        if (!pool.GetObject(slot)->Initialize()) {
            LOG_VALUE(texts.elementFailed, slot);
            return false;
        }
    }
    if (texts.succeeded != nullptr)
        LOG_MESSAGE(texts.succeeded);
    return true;
}
