// Keeps sample memory from being freed while a channel or a player may still play from it.
#pragma once

#include <cstddef>
#include <cstdint>

// The sounds play in place, from the records and library sounds that own their samples. Every owner calls
// Release just before it frees or moves sample bytes: the running mixer stops every sound and queued buffer in
// the range, then each registered player forgets what it kept of the range (play lists, a drone's buffer to
// queue again, a music chunk), so nothing can queue those bytes later. Main thread only.
class SampleMemoryGuard {
public:
    // Called with the byte range [begin, end) about to go away.
    using ForgetFunction = void (*)(void* player, uintptr_t begin, uintptr_t end);

    static constexpr int32_t kMaximumPlayers = 16;

    // False when `player` is null or every place is taken; registering again replaces the function.
    static bool Register(void* player, ForgetFunction forget);
    static void Unregister(void* player);
    static void Release(const void* begin, size_t byteLength);

    // True when [first, first + length) and [begin, end) share a byte.
    [[nodiscard]] static bool Overlaps(const void* first, size_t length, uintptr_t begin, uintptr_t end)
    {
        const auto start = reinterpret_cast<uintptr_t>(first);
        return first != nullptr && length > 0 && start < end && begin < start + length;
    }
};
