// One command for a sound channel: immediate flush, quiet and volume; queued wait, buffer, callback and volume.
#pragma once

#include <cstdint>

struct SoundHeader;

// A plain value, as the players build and send it. The parameters keep the meanings the players are written for:
// - Flush: drops every queued command, a pending callback included; the sound playing goes on.
// - Quiet: stops the sound playing and any wait in progress; the queue goes on at the next sample.
// - Volume: param2 = left | right << 16, 256 = unity gain, values above 1024 play as 1024.
// - Wait: pauses the queue for param1 half-milliseconds (0 or less: no pause).
// - Buffer: plays the sound header at param2 to its end; the queue goes on at the very next sample.
// - CallBack: calls the channel's completion routine with this command; param1 and param2 are the caller's
//   (usually a number and the address of the caller's channel record).
struct SoundCommand {
    enum class Type : uint16_t { None = 0, Flush, Quiet, Volume, Wait, Buffer, CallBack };

    // A volume value is 16 bits per side: the most a side can ask for.
    static constexpr uint32_t kUnityVolume = 256;
    static constexpr uint32_t kMaximumVolume = 1024;

    Type type = Type::None;
    int16_t param1 = 0;
    uintptr_t param2 = 0;

    [[nodiscard]] static constexpr uint32_t PackVolume(uint16_t left, uint16_t right)
    {
        return static_cast<uint32_t>(left) | static_cast<uint32_t>(right) << 16;
    }

    [[nodiscard]] static constexpr SoundCommand FlushCommand() { return {Type::Flush, 0, 0}; }
    [[nodiscard]] static constexpr SoundCommand QuietCommand() { return {Type::Quiet, 0, 0}; }
    [[nodiscard]] static constexpr SoundCommand VolumeCommand(uint32_t packedVolume)
    {
        return {Type::Volume, 0, packedVolume};
    }
    [[nodiscard]] static constexpr SoundCommand WaitCommand(int16_t halfMilliseconds)
    {
        return {Type::Wait, halfMilliseconds, 0};
    }
    [[nodiscard]] static SoundCommand BufferCommand(const SoundHeader* header)
    {
        return {Type::Buffer, 0, reinterpret_cast<uintptr_t>(header)};
    }
    [[nodiscard]] static SoundCommand CallBackCommand(int16_t first, void* second)
    {
        return {Type::CallBack, first, reinterpret_cast<uintptr_t>(second)};
    }

    [[nodiscard]] void* Param2Pointer() const { return reinterpret_cast<void*>(param2); }
};
