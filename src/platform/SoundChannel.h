// One sound channel of the mixer: a queue of commands played with sample accuracy, a volume and a completion routine.
#pragma once

#include "platform/SoundCommand.h"
#include "platform/SoundHeader.h"

#include <array>
#include <cstdint>

class Mixer;

// Owned by the Mixer, which hands channels out with NewChannel and takes them back with DisposeChannel; the object
// itself lives as long as the mixer, so a pointer to a disposed channel stays safe to call (every command fails).
// Every operation takes the mixer's lock, so commands from the main thread are ordered against the mixing:
// - when DoImmediate returns, the command has taken effect; after a flush no routine of a dropped callback runs;
// - queued commands run in order on the mixer's timeline, each at the sample at which the one before it ended;
// - the completion routine runs on the mixing thread, under the lock. It may send commands to any channel; it
//   must not block, allocate or log, and the game's routines only write std::atomic fields of their records.
class SoundChannel {
public:
    using CompletionRoutine = void (*)(SoundChannel* channel, const SoundCommand* command);

    // Nearest plays each source frame until the next one starts: the music channels ask for it.
    enum class Interpolation : uint8_t { Linear, Nearest };

    // Room for the longest run a player queues (a music chunk 599 s ahead takes 79 commands) with a wide margin.
    static constexpr int32_t kQueueCapacity = 256;

    SoundChannel(const SoundChannel&) = delete;
    SoundChannel& operator=(const SoundChannel&) = delete;

    // Queues Wait, Buffer, CallBack or Volume. A buffer's header is checked and copied now. When the queue is full
    // it waits up to a second for the mixer to make room (never on the mixing thread, never without an output
    // that mixes), then logs an assertion and returns false. False also for a closed channel, another command
    // type or a header that cannot be played.
    bool DoCommand(const SoundCommand& command);
    // Runs Flush, Quiet or Volume now. False for a closed channel or another command type.
    bool DoImmediate(const SoundCommand& command);

    [[nodiscard]] int32_t Index() const { return index; }
    [[nodiscard]] void* UserInfo() const { return userInfo; }
    [[nodiscard]] bool IsOpen() const;
    // A buffer or a wait in progress, or commands queued.
    [[nodiscard]] bool IsBusy() const;
    [[nodiscard]] int32_t QueuedCommandCount() const;
    // The buffer playing, if any, and the buffers queued behind it.
    [[nodiscard]] int32_t QueuedBufferCount() const;
    // The volume in force, left | right << 16.
    [[nodiscard]] uint32_t Volume() const;

private:
    friend class Mixer;

    struct QueuedCommand {
        SoundCommand command;
        SoundHeader header; // the copy a Buffer command plays
    };

    SoundChannel(Mixer& owner, int32_t index);

    // Mixer side, under the lock.
    void Open(CompletionRoutine routine, Interpolation interpolation, void* info);
    void Close();
    // Adds `frames` stereo frames of this channel to `accumulator` and runs the commands reached on the way;
    // `firstFrame` is the mixer's timeline position of the accumulator's first frame.
    void Mix(int32_t* accumulator, int32_t frames, uint64_t firstFrame);
    // Stops the sound playing and drops queued buffers whose samples overlap [begin, end); callbacks stay queued.
    void SilenceSampleMemory(uintptr_t begin, uintptr_t end);

    void StartBuffer(const SoundHeader& header);
    void StopPlaying();
    void Flush();
    void SetVolume(uint32_t packedVolume);
    // Mixes at most `frames` frames of the buffer playing; returns how many it mixed.
    int32_t MixBuffer(int32_t* accumulator, int32_t frames);

    Mixer& owner;
    const int32_t index;
    bool open = false;
    CompletionRoutine routine = nullptr;
    Interpolation interpolation = Interpolation::Linear;
    void* userInfo = nullptr;

    std::array<QueuedCommand, kQueueCapacity> queue{};
    int32_t queueHead = 0;
    int32_t queueCount = 0;

    // The buffer playing: positions are source frames in 32.32 fixed point.
    bool playing = false;
    SoundHeader current{};
    uint64_t position = 0;
    uint64_t step = 0;
    uint64_t endPosition = 0;
    // Device frames left of the wait in progress.
    uint64_t waitFrames = 0;

    int32_t leftVolume = SoundCommand::kUnityVolume;
    int32_t rightVolume = SoundCommand::kUnityVolume;
};
