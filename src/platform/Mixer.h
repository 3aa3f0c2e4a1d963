// The game's sound mixer: sound channels with command queues and song or movie streams, mixed to 44.1 kHz stereo.
#pragma once

#include "platform/SoundChannel.h"
#include "platform/SoundStream.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

// Owns every sound channel and stream, the output and the one lock that orders command submission against mixing.
// The output is an SDL audio device; when none opens (or the settings ask for it) a null sink thread consumes the
// mix in real time, or at the pace of a clock the settings give, so sounds still end, waits elapse and completion
// routines run; in manual mode there is no output at all and the caller drives Render (tests). What stays true:
// - Render is the only place that mixes; it runs on one thread at a time under the lock, and so do the channels'
//   completion routines. The lock is recursive so that a routine may send commands; what a routine queues on its
//   own channel follows at once, on another channel at the latest from the next block of 512 frames.
// - Channels mix in 32 bits and the sum saturates to 16 bits; a side's gain is its volume / 256.
// - After DoImmediate(flush), DisposeChannel or SilenceSampleMemory returns, the mixer no longer reads what they
//   dropped: no routine of a flushed callback runs, no sample of silenced memory is read.
// - Nothing on the mixing thread logs or allocates. Initialize, ShutDown, NewChannel, DisposeChannel, OpenStream,
//   CloseStream and SilenceSampleMemory are for the main thread.
class Mixer {
public:
    static constexpr int32_t kSampleRate = 44100;
    static constexpr int32_t kDefaultChannelCount = 57; // 32 effects, 16 drones and the player's drone, 8 music
    static constexpr int32_t kMaximumChannelCount = 256;
    static constexpr int32_t kMaximumStreamCount = 4;
    // The players refuse to start under a sound system older than version 3; ours answers 3.
    static constexpr uint8_t kMajorVersion = 3;

    enum class Output : uint8_t { None, Device, NullSink, Manual };

    struct Settings {
        int32_t channelCount = kDefaultChannelCount;
        // Frames per device buffer, 256 to 4096: small keeps the delay between a command and its sound low.
        int32_t deviceFrames = 512;
        bool forceNullSink = false; // no device even when one would open
        bool manual = false;        // no output and no thread: the caller calls Render
        // Seconds of sound the mix may have reached so far, from any thread; null for real time. When given, no
        // device opens and the null sink mixes only as far as this clock: a run whose steps are not tied to real
        // time (fixed steps, far slower or faster than real time under test) hears exactly its own time.
        double (*paceClock)() = nullptr;
    };

    Mixer();
    ~Mixer();
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    // Makes the channels and starts the output. A missing audio device is not a failure (the null sink takes
    // over); false only for settings out of range or a second call.
    [[nodiscard]] bool Initialize(const Settings& settings);
    // Stops the output and closes every channel and stream; call it before SDL_Quit. The mixer may be initialised again, which makes new
    // channels and streams: pointers handed out before stay valid until then, or until the mixer is destroyed.
    void ShutDown();
    [[nodiscard]] Output GetOutput() const { return output; }
    [[nodiscard]] int32_t ChannelCount() const { return static_cast<int32_t>(channels.size()); }

    // Opens a free channel, stereo, volume unity, queue empty; null when every channel is open.
    [[nodiscard]] SoundChannel* NewChannel(SoundChannel::CompletionRoutine routine,
        SoundChannel::Interpolation interpolation = SoundChannel::Interpolation::Linear, void* userInfo = nullptr);
    // Stops the channel at once and drops its queue; its routine never runs again. Null is ignored.
    void DisposeChannel(SoundChannel* channel);

    // A stream with room for `capacityFrames` frames, stopped, at unity volume; null when all are open or the
    // capacity is not 1 to 10 s of frames.
    [[nodiscard]] SoundStream* OpenStream(int32_t capacityFrames);
    // The stream's producer must have stopped writing. Null is ignored.
    void CloseStream(SoundStream* stream);

    // Before sample memory is freed: every channel stops a sound whose samples overlap the range and drops the
    // queued buffers that do; their callbacks still run, so the players see the sounds end.
    void SilenceSampleMemory(const void* begin, size_t byteLength);

    // Mixes `frames` interleaved stereo frames into `buffer` and advances the timeline by as many. Silence before
    // Initialize. Called by the output; tests call it directly in manual mode, without SDL.
    void Render(int16_t* buffer, int32_t frames);
    // The timeline position, in frames since Initialize: inside a completion routine, the frame at which its
    // command was reached; elsewhere, the frames mixed so far.
    [[nodiscard]] uint64_t CurrentFrame() const { return currentFrame.load(std::memory_order_acquire); }

    // The mixer the game plays through: the last one initialised, until it shuts down.
    static Mixer* mixer;

private:
    friend class SoundChannel;
    friend class SoundStream;

    static constexpr int32_t kChunkFrames = 512;

    [[nodiscard]] bool OpenDevice(int32_t deviceFrames);
    void CloseDevice();
    void StartNullSink(int32_t deviceFrames, double (*paceClock)());
    void StopNullSink();
    void RunNullSink(int32_t deviceFrames);
    void RunPacedSink(int32_t deviceFrames, double (*paceClock)());
    // True when something other than the caller will call Render: a full queue can then drain.
    [[nodiscard]] bool HasRunningOutput() const { return output == Output::Device || output == Output::NullSink; }

    mutable std::recursive_mutex lock;
    bool initialised = false;
    bool rendering = false; // set while Render runs, under the lock
    Output output = Output::None;
    std::vector<std::unique_ptr<SoundChannel>> channels;
    std::vector<std::unique_ptr<SoundStream>> streams;
    std::vector<int32_t> accumulator;
    std::atomic<uint64_t> currentFrame{0};
    uint64_t renderedFrames = 0;

    uint32_t device = 0; // SDL_AudioDeviceID, 0 none
    std::thread nullSink;
    std::vector<int16_t> sinkBuffer; // what the null sink mixes into and throws away
    std::atomic<bool> stopNullSink{false};
};
