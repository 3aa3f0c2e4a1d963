// The lock-free ring of a song or movie stream: the producer's writes and the mixer's reads at its own volume.
#include "platform/SoundStream.h"

#include "platform/Mixer.h"
#include "platform/SoundCommand.h"

#include <algorithm>
#include <cstring>

SoundStream::SoundStream(Mixer& mixer)
    : owner(mixer)
{
}

// The acquire load of readIndex pairs with Mix's release store, so slots are overwritten only
// after the mixer has read them.
int32_t SoundStream::Write(const int16_t* frames, int32_t frameCount)
{
    if (frames == nullptr || frameCount <= 0 || !open.load(std::memory_order_acquire))
        return 0;
    const uint64_t written = writeIndex.load(std::memory_order_relaxed);
    const uint64_t read = readIndex.load(std::memory_order_acquire);
    // For example, with capacity 8, written 10 and read 4, the ring holds 6 frames and has room
    // for 2. A write of 5 frames takes 2, starting at slot 10 % 8 = 2.
    const int64_t room = capacity - static_cast<int64_t>(written - read);
    const int32_t count = static_cast<int32_t>(std::min<int64_t>(room, frameCount));
    if (count <= 0)
        return 0;
    const int32_t start = static_cast<int32_t>(written % static_cast<uint64_t>(capacity));
    const int32_t first = std::min(count, capacity - start);
    // Each frame is two int16 values, 4 bytes. The copy is split at the ring's end; the second
    // piece is empty when there is no wrap.
    memcpy(ring.get() + 2 * static_cast<size_t>(start), frames, 4 * static_cast<size_t>(first));
    memcpy(ring.get(), frames + 2 * static_cast<size_t>(first), 4 * static_cast<size_t>(count - first));
    // The release store publishes the copied samples before the mixer's acquire load can see the
    // new index.
    writeIndex.store(written + static_cast<uint64_t>(count), std::memory_order_release);
    return count;
}

int32_t SoundStream::FreeFrames() const
{
    if (!open.load(std::memory_order_acquire))
        return 0;
    return capacity - BufferedFrames();
}

int32_t SoundStream::BufferedFrames() const
{
    const uint64_t read = readIndex.load(std::memory_order_acquire);
    const uint64_t written = writeIndex.load(std::memory_order_acquire);
    // A read index seen ahead of the write index gives 0 rather than a wrapped count.
    return written > read ? static_cast<int32_t>(written - read) : 0;
}

void SoundStream::SetVolume(uint32_t packedVolume)
{
    volume.store(packedVolume, std::memory_order_release);
}

// Clear moves the mixer's own index. Mix runs under the lock and stores read + count, so without
// the lock it could overwrite the cleared position.
void SoundStream::Clear()
{
    const std::lock_guard<std::recursive_mutex> guard(owner.lock);
    readIndex.store(writeIndex.load(std::memory_order_acquire), std::memory_order_release);
}

void SoundStream::Open(std::unique_ptr<int16_t[]> storage, int32_t frameCapacity)
{
    ring = std::move(storage);
    capacity = frameCapacity;
    writeIndex.store(0);
    readIndex.store(0);
    played.store(0);
    missed.store(0);
    volume.store(SoundCommand::PackVolume(SoundCommand::kUnityVolume, SoundCommand::kUnityVolume));
    playing.store(false);
    // Indexes and ring are set before open is released, so a producer that sees the stream open
    // sees them too.
    open.store(true, std::memory_order_release);
}

std::unique_ptr<int16_t[]> SoundStream::Close()
{
    // Clearing open first makes later Writes return 0 before the ring is handed back.
    open.store(false, std::memory_order_release);
    playing.store(false);
    capacity = 0;
    return std::move(ring);
}

void SoundStream::Mix(int32_t* accumulator, int32_t frames)
{
    // A stopped stream consumes nothing and counts no missed frames.
    if (!playing.load(std::memory_order_acquire))
        return;
    const uint64_t read = readIndex.load(std::memory_order_relaxed);
    const uint64_t written = writeIndex.load(std::memory_order_acquire);
    const int32_t count = static_cast<int32_t>(std::min<uint64_t>(written - read, static_cast<uint64_t>(frames)));
    const uint32_t packed = volume.load(std::memory_order_acquire);
    // Each side is clamped to 1024, four times unity.
    const int32_t left = static_cast<int32_t>(std::min(packed & 0xFFFF, SoundCommand::kMaximumVolume));
    const int32_t right = static_cast<int32_t>(std::min(packed >> 16, SoundCommand::kMaximumVolume));
    int32_t start = static_cast<int32_t>(read % static_cast<uint64_t>(capacity));
    for (int32_t k = 0; k < count; ++k) {
        const int16_t* frame = ring.get() + 2 * static_cast<size_t>(start);
        // Unity 256 followed by >> 8 keeps a sample unchanged; e.g. 1000 at volume 128 adds 500.
        accumulator[2 * k] += (frame[0] * left) >> 8;
        accumulator[2 * k + 1] += (frame[1] * right) >> 8;
        if (++start == capacity)
            start = 0;
    }
    readIndex.store(read + static_cast<uint64_t>(count), std::memory_order_release);
    played.fetch_add(static_cast<uint64_t>(count), std::memory_order_acq_rel);
    // For example, wanting 512 frames with 200 buffered counts 200 played and 312 missed.
    missed.fetch_add(static_cast<uint64_t>(frames - count), std::memory_order_acq_rel);
}
