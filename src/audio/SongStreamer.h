// Feeds one song from its decoder into a mixer stream on a worker thread, looping it: the song player's movie.
#pragma once

#include "platform/SongDecoder.h"

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <thread>
#include <vector>

class Mixer;
class SoundStream;

// Open and Close belong to the main thread (they log); between them one worker thread owns the decoder, decodes
// ahead into the stream and starts the song over at its end, as the old players' loop hint did. The stream is
// primed before the song may start: the worker then clears the caller's pre-roll flag, the only thing it writes
// outside this object. Pausing stops the stream, which keeps its place.
class SongStreamer {
public:
    // A second of sound in the ring; about a fifth of one before the song may start.
    static constexpr int32_t kStreamFrames = 44100;
    static constexpr int32_t kPrimeFrames = 8820;
    static constexpr int32_t kDecodeFrames = 4096;
    // The stream's volume for a song at its own full volume.
    static constexpr uint32_t kFullVolume = 256;

    SongStreamer() = default;
    ~SongStreamer();
    SongStreamer(const SongStreamer&) = delete;
    SongStreamer& operator=(const SongStreamer&) = delete;

    // Opens `name` in `folder` and a stream on the running mixer; false when either fails.
    [[nodiscard]] bool Open(const std::filesystem::path& folder, const char* name);
    [[nodiscard]] bool IsOpen() const { return stream != nullptr; }
    // The tags; valid while open.
    [[nodiscard]] const SongDecoder& Decoder() const { return decoder; }
    // Called on the worker thread once the stream is primed (or the song has ended); it may only write atomics.
    using PrerollComplete = void (*)(std::atomic<uint32_t>* flag);

    // Starts the worker, which calls `complete` with `prerolling` once the stream is primed.
    [[nodiscard]] bool StartFeeding(PrerollComplete complete, std::atomic<uint32_t>* prerolling);
    void Play();
    void Stop();
    // left | right << 16, 256 = the song's own full volume.
    void SetVolume(uint32_t packedVolume);
    // The song can play no further: it ended without starting over and its sound has been played.
    [[nodiscard]] bool IsDone() const;
    void Close();

private:
    void Feed(PrerollComplete complete, std::atomic<uint32_t>* prerolling);

    SongDecoder decoder;
    Mixer* mixer = nullptr;
    SoundStream* stream = nullptr;
    std::thread worker;
    std::atomic<bool> stopping{false};
    std::atomic<bool> ended{false};
    std::atomic<bool> drained{false}; // ended, and every decoded frame is in the stream
    std::vector<int16_t> pending; // decoded frames not yet in the stream; the worker's alone
};
