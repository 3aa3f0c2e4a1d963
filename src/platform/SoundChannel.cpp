// A sound channel's command queue, its timeline (waits, buffers, callbacks) and the resampling mixer of its sounds.
#include "platform/SoundChannel.h"

#include "foundation/Logger.h"
#include "platform/Mixer.h"

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <thread>

namespace {

using Format = SoundHeader::SampleFormat;

// A source sample widened to the 16-bit range.
template <Format format>
inline int32_t ReadSample(const uint8_t* samples, size_t index)
{
    if constexpr (format == Format::Unsigned8) {
        return (static_cast<int32_t>(samples[index]) - 128) * 256;
    } else if constexpr (format == Format::Signed16Little) {
        const uint8_t* bytes = samples + 2 * index;
        return static_cast<int16_t>(static_cast<uint16_t>(bytes[0] | bytes[1] << 8));
    } else {
        const uint8_t* bytes = samples + 2 * index;
        return static_cast<int16_t>(static_cast<uint16_t>(bytes[0] << 8 | bytes[1]));
    }
}

// Adds `frames` device frames of one sound to the accumulator, starting at source position `position` (32.32
// frames) and advancing by `step` per frame; the caller has made sure no frame reads past the sound's end. Linear
// interpolation blends with the next frame by a 15-bit fraction, so (b − a) × fraction stays within 32 bits; the
// last frame blends with itself.
template <Format format, int channelCount, bool linear>
void MixFrames(const uint8_t* samples, uint32_t frameCount, uint64_t position, uint64_t step, int32_t left,
    int32_t right, int32_t* accumulator, int32_t frames)
{
    const size_t last = frameCount - 1;
    for (int32_t k = 0; k < frames; ++k, position += step) {
        const size_t i = static_cast<size_t>(position >> 32);
        int32_t first = ReadSample<format>(samples, i * channelCount);
        int32_t second = channelCount == 2 ? ReadSample<format>(samples, i * channelCount + 1) : first;
        if constexpr (linear) {
            const size_t j = i < last ? i + 1 : i;
            const int32_t fraction = static_cast<int32_t>((position >> 17) & 0x7FFF);
            const int32_t nextFirst = ReadSample<format>(samples, j * channelCount);
            first += ((nextFirst - first) * fraction) >> 15;
            if constexpr (channelCount == 2) {
                const int32_t nextSecond = ReadSample<format>(samples, j * channelCount + 1);
                second += ((nextSecond - second) * fraction) >> 15;
            } else {
                second = first;
            }
        }
        accumulator[2 * k] += (first * left) >> 8;
        accumulator[2 * k + 1] += (second * right) >> 8;
    }
}

using MixFunction = void (*)(const uint8_t*, uint32_t, uint64_t, uint64_t, int32_t, int32_t, int32_t*, int32_t);

template <Format format>
MixFunction SelectMixFunction(int channelCount, bool linear)
{
    if (channelCount == 2)
        return linear ? &MixFrames<format, 2, true> : &MixFrames<format, 2, false>;
    return linear ? &MixFrames<format, 1, true> : &MixFrames<format, 1, false>;
}

MixFunction SelectMixFunction(Format format, int channelCount, bool linear)
{
    switch (format) {
    case Format::Unsigned8:
        return SelectMixFunction<Format::Unsigned8>(channelCount, linear);
    case Format::Signed16Big:
        return SelectMixFunction<Format::Signed16Big>(channelCount, linear);
    case Format::Signed16Little:
        break;
    }
    return SelectMixFunction<Format::Signed16Little>(channelCount, linear);
}

// Half-milliseconds to device frames, rounded to the nearest frame.
uint64_t WaitFrames(int16_t halfMilliseconds)
{
    if (halfMilliseconds <= 0)
        return 0;
    return (static_cast<uint64_t>(halfMilliseconds) * Mixer::kSampleRate + 1000) / 2000;
}

} // namespace

SoundChannel::SoundChannel(Mixer& mixer, int32_t channelIndex)
    : owner(mixer), index(channelIndex)
{
}

bool SoundChannel::DoCommand(const SoundCommand& command)
{
    QueuedCommand entry{command, {}};
    switch (command.type) {
    case SoundCommand::Type::Wait:
    case SoundCommand::Type::CallBack:
    case SoundCommand::Type::Volume:
        break;
    case SoundCommand::Type::Buffer: {
        const auto* header = reinterpret_cast<const SoundHeader*>(command.param2);
        if (header == nullptr || !header->IsPlayable())
            return false;
        entry.header = *header;
        break;
    }
    default:
        return false;
    }

    // A full queue means a player queues faster than it plays, which it never should; give the mixer a moment
    // to make room rather than block for good, and say so.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    bool onMixingThread = false;
    for (;;) {
        {
            const std::lock_guard<std::recursive_mutex> guard(owner.lock);
            if (!open)
                return false;
            if (queueCount < kQueueCapacity) {
                queue[(queueHead + queueCount) % kQueueCapacity] = entry;
                ++queueCount;
                return true;
            }
            onMixingThread = owner.rendering;
            if (onMixingThread || !owner.HasRunningOutput())
                break;
        }
        if (std::chrono::steady_clock::now() >= giveUp)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (!onMixingThread)
        LOG_ASSERT("A sound channel's command queue is full; the command was dropped.");
    return false;
}

bool SoundChannel::DoImmediate(const SoundCommand& command)
{
    const std::lock_guard<std::recursive_mutex> guard(owner.lock);
    if (!open)
        return false;
    switch (command.type) {
    case SoundCommand::Type::Flush:
        Flush();
        return true;
    case SoundCommand::Type::Quiet:
        StopPlaying();
        waitFrames = 0;
        return true;
    case SoundCommand::Type::Volume:
        SetVolume(static_cast<uint32_t>(command.param2));
        return true;
    default:
        return false;
    }
}

bool SoundChannel::IsOpen() const
{
    const std::lock_guard<std::recursive_mutex> guard(owner.lock);
    return open;
}

bool SoundChannel::IsBusy() const
{
    const std::lock_guard<std::recursive_mutex> guard(owner.lock);
    return playing || waitFrames > 0 || queueCount > 0;
}

int32_t SoundChannel::QueuedCommandCount() const
{
    const std::lock_guard<std::recursive_mutex> guard(owner.lock);
    return queueCount;
}

int32_t SoundChannel::QueuedBufferCount() const
{
    const std::lock_guard<std::recursive_mutex> guard(owner.lock);
    int32_t buffers = playing ? 1 : 0;
    for (int32_t i = 0; i < queueCount; ++i)
        if (queue[(queueHead + i) % kQueueCapacity].command.type == SoundCommand::Type::Buffer)
            ++buffers;
    return buffers;
}

uint32_t SoundChannel::Volume() const
{
    const std::lock_guard<std::recursive_mutex> guard(owner.lock);
    return SoundCommand::PackVolume(static_cast<uint16_t>(leftVolume), static_cast<uint16_t>(rightVolume));
}

void SoundChannel::Open(CompletionRoutine completionRoutine, Interpolation mode, void* info)
{
    Flush();
    StopPlaying();
    waitFrames = 0;
    routine = completionRoutine;
    interpolation = mode;
    userInfo = info;
    leftVolume = rightVolume = SoundCommand::kUnityVolume;
    open = true;
}

void SoundChannel::Close()
{
    open = false;
    Flush();
    StopPlaying();
    waitFrames = 0;
    routine = nullptr;
    userInfo = nullptr;
}

void SoundChannel::Flush()
{
    queueHead = 0;
    queueCount = 0;
}

void SoundChannel::StopPlaying()
{
    playing = false;
    current = {};
}

void SoundChannel::SetVolume(uint32_t packedVolume)
{
    leftVolume = static_cast<int32_t>(std::min(packedVolume & 0xFFFF, SoundCommand::kMaximumVolume));
    rightVolume = static_cast<int32_t>(std::min(packedVolume >> 16, SoundCommand::kMaximumVolume));
}

void SoundChannel::StartBuffer(const SoundHeader& header)
{
    StopPlaying();
    if (header.frameCount == 0)
        return;
    current = header;
    position = 0;
    // Source frames per device frame in 32.32: exact for every rate that divides evenly, and at least one unit
    // so that a sound always ends.
    step = std::max<uint64_t>((static_cast<uint64_t>(header.sampleRate) << 16) / Mixer::kSampleRate, 1);
    endPosition = static_cast<uint64_t>(header.frameCount) << 32;
    playing = true;
}

int32_t SoundChannel::MixBuffer(int32_t* accumulator, int32_t frames)
{
    // Device frames until the position reaches the end; position < endPosition while playing.
    const uint64_t remaining = (endPosition - position - 1) / step + 1;
    const int32_t count = static_cast<int32_t>(std::min<uint64_t>(remaining, static_cast<uint64_t>(frames)));
    if (leftVolume != 0 || rightVolume != 0) {
        const MixFunction mix =
            SelectMixFunction(current.format, current.channelCount, interpolation == Interpolation::Linear);
        mix(current.samples, current.frameCount, position, step, leftVolume, rightVolume, accumulator, count);
    }
    position += static_cast<uint64_t>(count) * step;
    if (static_cast<uint64_t>(count) == remaining)
        StopPlaying();
    return count;
}

void SoundChannel::Mix(int32_t* accumulator, int32_t frames, uint64_t firstFrame)
{
    // Commands that take no time (callbacks, volumes, empty buffers) run as soon as they are reached, also at the
    // block's end, so a callback after a sound runs in the same Render call as the sound's last frame. A routine
    // that keeps queueing commands that take no time is cut off for this block rather than spinning forever.
    int32_t done = 0;
    int32_t commandsRun = 0;
    while (open) {
        if (playing) {
            if (done == frames)
                break;
            done += MixBuffer(accumulator + 2 * done, frames - done);
            continue;
        }
        if (waitFrames > 0) {
            if (done == frames)
                break;
            const uint64_t count = std::min<uint64_t>(waitFrames, static_cast<uint64_t>(frames - done));
            waitFrames -= count;
            done += static_cast<int32_t>(count);
            continue;
        }
        if (queueCount == 0 || commandsRun == 4 * kQueueCapacity)
            break;
        ++commandsRun;
        const QueuedCommand entry = queue[queueHead];
        queueHead = (queueHead + 1) % kQueueCapacity;
        --queueCount;
        switch (entry.command.type) {
        case SoundCommand::Type::Wait:
            waitFrames = WaitFrames(entry.command.param1);
            break;
        case SoundCommand::Type::Buffer:
            StartBuffer(entry.header);
            break;
        case SoundCommand::Type::Volume:
            SetVolume(static_cast<uint32_t>(entry.command.param2));
            break;
        case SoundCommand::Type::CallBack:
            if (routine != nullptr) {
                owner.currentFrame.store(firstFrame + static_cast<uint64_t>(done), std::memory_order_release);
                routine(this, &entry.command);
            }
            break;
        default:
            break; // a buffer dropped by SilenceSampleMemory
        }
    }
}

void SoundChannel::SilenceSampleMemory(uintptr_t begin, uintptr_t end)
{
    const auto overlaps = [begin, end](const SoundHeader& header) {
        if (header.samples == nullptr || header.frameCount == 0)
            return false;
        const auto first = reinterpret_cast<uintptr_t>(header.samples);
        const uintptr_t last = first + static_cast<uintptr_t>(header.ByteLength());
        return first < end && begin < last;
    };
    if (playing && overlaps(current))
        StopPlaying();
    for (int32_t i = 0; i < queueCount; ++i) {
        QueuedCommand& entry = queue[(queueHead + i) % kQueueCapacity];
        if (entry.command.type == SoundCommand::Type::Buffer && overlaps(entry.header)) {
            entry.command.type = SoundCommand::Type::None;
            entry.header = {};
        }
    }
}
