// A layer's array that grows to the largest grid it has been given and is kept across rebuilds, so reading grid
// after grid (a scenario's maps, a fuzzer's inputs) does not hand large blocks back and forth with the allocator.
#pragma once

#include <cstdint>
#include <memory>
#include <new>

// Makes `array` hold at least `count` elements, keeping it when it already does; false when memory runs out, with
// the array then gone and `capacity` zero. The elements are not cleared: the callers write every element they use.
template <typename T>
bool HoldLayerArray(std::unique_ptr<T[]>& array, uint64_t& capacity, uint64_t count)
{
    if (array != nullptr && count <= capacity)
        return true;
    array.reset();
    capacity = 0;
    array.reset(new (std::nothrow) T[count]);
    if (array == nullptr)
        return false;
    capacity = count;
    return true;
}
