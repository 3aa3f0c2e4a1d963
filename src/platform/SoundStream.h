// A song's or a movie's sound on its way to the mixer: a ring of 16-bit stereo frames at the mixer's rate.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

class Mixer;

// Owned by the Mixer (OpenStream, CloseStream). One producer at a time (a decoder thread or the main thread)
// writes frames; the mixer consumes them while the stream is started, mixed at the stream's own volume. Writing
// never blocks and takes no lock: the producer and the mixer each move only their own index. A stopped stream
// keeps what it holds, so a song can be primed before it starts and paused without losing its place.
class SoundStream {
public:
    SoundStream(const SoundStream&) = delete;
    SoundStream& operator=(const SoundStream&) = delete;

    // Producer side. Copies as many of `frameCount` interleaved left/right frames as there is room for and
    // returns how many it took (0 on a closed stream).
    int32_t Write(const int16_t* frames, int32_t frameCount);
    [[nodiscard]] int32_t FreeFrames() const;

    // Any thread.
    [[nodiscard]] int32_t BufferedFrames() const;
    [[nodiscard]] int32_t Capacity() const { return capacity; }
    [[nodiscard]] bool IsOpen() const { return open.load(std::memory_order_acquire); }
    // left | right << 16, 256 = unity, at most 1024 per side; unity after OpenStream.
    void SetVolume(uint32_t packedVolume);
    void Start() { playing.store(true, std::memory_order_release); }
    void Stop() { playing.store(false, std::memory_order_release); }
    [[nodiscard]] bool IsPlaying() const { return playing.load(std::memory_order_acquire); }
    // Drops every frame written so far (a seek, a loop back to the start, a new song), under the mixer's lock.
    void Clear();
    // Frames the mixer has consumed since OpenStream: the clock a movie keeps its pictures in step with.
    [[nodiscard]] uint64_t PlayedFrames() const { return played.load(std::memory_order_acquire); }
    // Frames the mixer wanted while the stream was started but empty.
    [[nodiscard]] uint64_t MissedFrames() const { return missed.load(std::memory_order_acquire); }

private:
    friend class Mixer;

    explicit SoundStream(Mixer& owner);
    // Mixer side, under the lock.
    void Open(std::unique_ptr<int16_t[]> storage, int32_t frameCapacity);
    std::unique_ptr<int16_t[]> Close();
    void Mix(int32_t* accumulator, int32_t frames);

    Mixer& owner;
    std::unique_ptr<int16_t[]> ring;
    int32_t capacity = 0;
    std::atomic<bool> open{false};
    std::atomic<bool> playing{false};
    std::atomic<uint32_t> volume{0};
    // Frames written and frames read since OpenStream; their difference is what the ring holds.
    std::atomic<uint64_t> writeIndex{0};
    std::atomic<uint64_t> readIndex{0};
    std::atomic<uint64_t> played{0};
    std::atomic<uint64_t> missed{0};
};
