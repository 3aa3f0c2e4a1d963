// Test helper: the element the pool tests keep in their pools.
#pragma once

#include <cstdint>
#include <functional>

// Its Update can be told to end it, or to run any action (such as starting another element). `value` starts at
// kInitialValue, so a test can see that the pool's initialisation gives each element a fresh one.
struct PoolProbe {
    static constexpr int32_t kInitialValue = 7;

    bool active = false;
    int32_t value = kInitialValue;
    int32_t updates = 0;
    bool endOnUpdate = false;
    std::function<void()> onUpdate;

    void Update()
    {
        ++updates;
        if (onUpdate)
            onUpdate();
        if (endOnUpdate)
            active = false;
    }
};
