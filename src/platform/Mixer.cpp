// The mixer: channel and stream ownership, the mix of one block, and the outputs (SDL device, null sink, manual).
#include "platform/Mixer.h"

#include "foundation/Logger.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstring>

// The mixer most recently initialised; it is set at the end of Initialize and cleared when that
// mixer shuts down.
Mixer* Mixer::mixer = nullptr;

namespace {

// SDL gives the length in bytes, and a stereo 16-bit frame is 4 bytes, so 4096 bytes are 1024
// frames. OpenDevice fixes this format by allowing SDL no changes.
void AudioCallback(void* userData, Uint8* stream, int length)
{
    static_cast<Mixer*>(userData)->Render(reinterpret_cast<int16_t*>(stream), length / 4);
}

} // namespace

Mixer::Mixer() = default;

Mixer::~Mixer()
{
    ShutDown();
}

bool Mixer::Initialize(const Settings& settings)
{
    LOG_FUNCTION();
    // A second Initialize is refused; ShutDown must come first.
    if (initialised) {
        LOG_MESSAGE("The mixer is already initialized.");
        return LOG_FAILURE(false);
    }
    if (settings.channelCount < 1 || settings.channelCount > kMaximumChannelCount) {
        LOG_VALUE("The number of sound channels, %lld, is out of range.", settings.channelCount);
        return LOG_FAILURE(false);
    }
    // The outputs render blocks of 256 to 4096 frames, which also fits SDL's 16-bit samples field.
    if (settings.deviceFrames < 256 || settings.deviceFrames > 4096) {
        LOG_VALUE("The audio buffer of %lld frames is out of range.", settings.deviceFrames);
        return LOG_FAILURE(false);
    }
    {
        // Channels and streams are rebuilt under the lock. Each knows its owning mixer, and each
        // channel also knows its index.
        const std::lock_guard<std::recursive_mutex> guard(lock);
        channels.clear();
        for (int32_t i = 0; i < settings.channelCount; ++i)
            channels.push_back(std::unique_ptr<SoundChannel>(new SoundChannel(*this, i)));
        streams.clear();
        for (int32_t i = 0; i < kMaximumStreamCount; ++i)
            streams.push_back(std::unique_ptr<SoundStream>(new SoundStream(*this)));
        // Stereo 32-bit sums for one chunk, so totals beyond the 16-bit range survive until Render
        // clamps them.
        accumulator.assign(2 * static_cast<size_t>(kChunkFrames), 0);
        renderedFrames = 0;
        currentFrame.store(0);
        // Set before any output starts, because the device callback and the sink threads call
        // Render at once, and Render writes silence while this is false.
        initialised = true;
    }
    LOG_VALUE("Mixing %lld sound channels.", settings.channelCount);

    // Manual starts neither a device nor a sink thread. A pace clock takes precedence over the
    // device, and the null sink is also the fallback when the device is refused or fails to open.
    Output chosen = Output::Manual;
    if (!settings.manual) {
        if (settings.paceClock != nullptr) {
            LOG_MESSAGE("Sounds play to the null sink at the pace of the game's own clock.");
            StartNullSink(settings.deviceFrames, settings.paceClock);
            chosen = Output::NullSink;
        } else if (!settings.forceNullSink && OpenDevice(settings.deviceFrames)) {
            chosen = Output::Device;
        } else {
            LOG_MESSAGE("No audio device: sounds play to the null sink.");
            StartNullSink(settings.deviceFrames, nullptr);
            chosen = Output::NullSink;
        }
    }
    {
        // ShutDown uses `output` to decide which output to stop.
        const std::lock_guard<std::recursive_mutex> guard(lock);
        output = chosen;
    }
    // Published only after the output is running.
    mixer = this;
    LOG_RETURN(true);
}

void Mixer::ShutDown()
{
    if (!initialised)
        return;
    LOG_FUNCTION();
    // The outputs stop first, outside the lock: closing the device waits for a callback that may be waiting for it.
    if (output == Output::Device)
        CloseDevice();
    else if (output == Output::NullSink)
        StopNullSink();
    // Stream buffers moved out here are destroyed when the function returns, after the lock has
    // been released.
    std::vector<std::unique_ptr<int16_t[]>> released;
    {
        const std::lock_guard<std::recursive_mutex> guard(lock);
        for (const auto& channel : channels)
            channel->Close();
        for (const auto& stream : streams) {
            if (stream->IsOpen())
                released.push_back(stream->Close());
        }
        output = Output::None;
        initialised = false;
    }
    if (mixer == this)
        mixer = nullptr;
    LOG_EXIT();
}

bool Mixer::OpenDevice(int32_t deviceFrames)
{
    LOG_FUNCTION();
    // SDL counts subsystem starts; each successful start here is matched by SDL_QuitSubSystem,
    // either on failure below or in CloseDevice.
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        LOG_TEXT("Could not start the audio subsystem: %s", SDL_GetError());
        return LOG_FAILURE(false);
    }
    SDL_AudioSpec wanted{};
    wanted.freq = kSampleRate;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 2;
    wanted.samples = static_cast<Uint16>(deviceFrames);
    wanted.callback = &AudioCallback;
    wanted.userdata = this;
    SDL_AudioSpec obtained{};
    // No changes allowed: SDL converts to whatever the hardware wants, so Render always mixes the one format.
    device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
    if (device == 0) {
        LOG_TEXT("Could not open the audio device: %s", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return LOG_FAILURE(false);
    }
    LOG_TEXT("Playing through the \"%s\" audio driver.", SDL_GetCurrentAudioDriver());
    LOG_VALUE("The audio device buffer holds %lld frames.", obtained.samples);
    // Devices open paused; unpausing starts the callbacks, which call Render on SDL's audio
    // thread.
    SDL_PauseAudioDevice(device, 0);
    LOG_RETURN(true);
}

void Mixer::CloseDevice()
{
    SDL_CloseAudioDevice(device);
    device = 0;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void Mixer::StartNullSink(int32_t deviceFrames, double (*paceClock)())
{
    // One block of interleaved stereo frames that every Render overwrites and nothing reads.
    sinkBuffer.assign(2 * static_cast<size_t>(deviceFrames), 0);
    // Cleared before the thread starts, so an earlier stop request does not end it at once.
    stopNullSink.store(false);
    if (paceClock != nullptr)
        nullSink = std::thread(&Mixer::RunPacedSink, this, deviceFrames, paceClock);
    else
        nullSink = std::thread(&Mixer::RunNullSink, this, deviceFrames);
}

void Mixer::StopNullSink()
{
    // The release store pairs with the sinks' acquire loads. join waits for the block in progress,
    // which is about one sleep long.
    stopNullSink.store(true, std::memory_order_release);
    if (nullSink.joinable())
        nullSink.join();
}

void Mixer::RunNullSink(int32_t deviceFrames)
{
    // Paced by the frames consumed since a start time rather than by sleeping a block each time, so that the
    // timeline does not drift. After a stall (a suspended process, a debugger) it starts afresh instead of racing
    // through the backlog, as a real device would.
    using Clock = std::chrono::steady_clock;
    Clock::time_point start = Clock::now();
    uint64_t frames = 0;
    while (!stopNullSink.load(std::memory_order_acquire)) {
        Render(sinkBuffer.data(), deviceFrames);
        frames += static_cast<uint64_t>(deviceFrames);
        // The deadline is start plus frames / kSampleRate seconds. At 48000 frames a second, 1024
        // frames fall about 21.3 ms after start and 2048 about 42.7 ms.
        const Clock::time_point deadline =
            start + std::chrono::duration_cast<Clock::duration>(std::chrono::nanoseconds(frames * 1000000000 / kSampleRate));
        const Clock::time_point now = Clock::now();
        // More than 250 ms late counts as a stall: the timeline restarts from now and the next
        // block renders at once.
        if (now > deadline + std::chrono::milliseconds(250)) {
            start = now;
            frames = 0;
            continue;
        }
        std::this_thread::sleep_until(deadline);
    }
}

void Mixer::RunPacedSink(int32_t deviceFrames, double (*paceClock)())
{
    // Waiting for the clock, the sink sleeps a block's length at a time, as a device would between callbacks:
    // shorter naps cost more in wake-ups than the mixing itself once a run is slower than real time.
    const auto block = std::chrono::microseconds(static_cast<int64_t>(deviceFrames) * 1000000 / kSampleRate);
    uint64_t frames = 0;
    while (!stopNullSink.load(std::memory_order_acquire)) {
        // The clock is read in seconds; a value of 0 or less allows no frames.
        const double reached = paceClock();
        const double allowed = reached > 0.0 ? reached * kSampleRate : 0.0;
        // A block renders only when all of it lies within the clock. With 1024-frame blocks and
        // 2500 frames allowed, two blocks (2048 frames) render and the third waits until at least
        // 3072 are allowed. While behind the clock, blocks render back to back without sleeping.
        if (static_cast<double>(frames + static_cast<uint64_t>(deviceFrames)) <= allowed) {
            Render(sinkBuffer.data(), deviceFrames);
            frames += static_cast<uint64_t>(deviceFrames);
            continue;
        }
        std::this_thread::sleep_for(block);
    }
}

// Opens the lowest-indexed free channel under the lock. Returns null when the mixer is not
// initialised or every channel is open, and logs only after the lock is released.
SoundChannel* Mixer::NewChannel(
    SoundChannel::CompletionRoutine routine, SoundChannel::Interpolation interpolation, void* userInfo)
{
    LOG_FUNCTION();
    SoundChannel* opened = nullptr;
    {
        const std::lock_guard<std::recursive_mutex> guard(lock);
        if (initialised) {
            for (const auto& channel : channels) {
                if (!channel->open) {
                    channel->Open(routine, interpolation, userInfo);
                    opened = channel.get();
                    break;
                }
            }
        }
    }
    if (opened == nullptr) {
        LOG_MESSAGE("No sound channel is free.");
        return LOG_FAILURE(nullptr);
    }
    LOG_VALUE("Opened sound channel %lld.", opened->Index());
    LOG_RETURN(opened);
}

void Mixer::DisposeChannel(SoundChannel* channel)
{
    LOG_FUNCTION();
    // Null, or a channel of another mixer, is ignored.
    if (channel == nullptr || &channel->owner != this)
        LOG_RETURN();
    const std::lock_guard<std::recursive_mutex> guard(lock);
    // Closed under the lock, so Render never mixes a channel while it closes.
    channel->Close();
    LOG_EXIT();
}

SoundStream* Mixer::OpenStream(int32_t capacityFrames)
{
    LOG_FUNCTION();
    // From 1 frame up to ten seconds at kSampleRate.
    if (capacityFrames < 1 || capacityFrames > 10 * kSampleRate) {
        LOG_VALUE("A stream of %lld frames is out of range.", capacityFrames);
        return LOG_FAILURE(nullptr);
    }
    // Allocated and zero-filled before the lock is taken. Because it is declared before the guard,
    // a buffer no stream takes is freed after the lock is released.
    auto storage = std::make_unique<int16_t[]>(2 * static_cast<size_t>(capacityFrames));
    const std::lock_guard<std::recursive_mutex> guard(lock);
    if (initialised) {
        for (const auto& stream : streams) {
            if (!stream->IsOpen()) {
                stream->Open(std::move(storage), capacityFrames);
                LOG_RETURN(stream.get());
            }
        }
    }
    LOG_MESSAGE("No sound stream is free.");
    return LOG_FAILURE(nullptr);
}

void Mixer::CloseStream(SoundStream* stream)
{
    LOG_FUNCTION();
    if (stream == nullptr || &stream->owner != this)
        LOG_RETURN();
    // Declared before the guard, so the buffer taken from the stream is freed after the lock is
    // released.
    std::unique_ptr<int16_t[]> released;
    const std::lock_guard<std::recursive_mutex> guard(lock);
    if (stream->IsOpen())
        released = stream->Close();
    LOG_EXIT();
}

void Mixer::SilenceSampleMemory(const void* begin, size_t byteLength)
{
    LOG_FUNCTION();
    if (begin == nullptr || byteLength == 0)
        LOG_RETURN();
    // Each open channel receives the first address and the one just past the range, so 0x1000 with
    // 512 bytes gives 0x1000 and 0x1200. No Render runs while the channels are told.
    const auto first = reinterpret_cast<uintptr_t>(begin);
    const std::lock_guard<std::recursive_mutex> guard(lock);
    for (const auto& channel : channels) {
        if (channel->open)
            channel->SilenceSampleMemory(first, first + byteLength);
    }
    LOG_EXIT();
}

// Fills `frames` interleaved stereo 16-bit frames. Before Initialize or after ShutDown the buffer
// is silence, at 4 bytes a frame.
void Mixer::Render(int16_t* buffer, int32_t frames)
{
    if (buffer == nullptr || frames <= 0)
        return;
    const std::lock_guard<std::recursive_mutex> guard(lock);
    if (!initialised) {
        memset(buffer, 0, 4 * static_cast<size_t>(frames));
        return;
    }
    // True only while the chunk loop runs, with the lock held.
    rendering = true;
    for (int32_t done = 0; done < frames;) {
        // Mixes in chunks no longer than the accumulator: if kChunkFrames were 256, 1000 frames
        // would mix as 256, 256, 256 and 232.
        const int32_t count = std::min(kChunkFrames, frames - done);
        int32_t* sum = accumulator.data();
        std::fill_n(sum, 2 * count, 0);
        for (const auto& channel : channels) {
            // Each channel gets the timeline position of the chunk's first frame; open streams are
            // added after all channels.
            if (channel->open)
                channel->Mix(sum, count, renderedFrames);
        }
        for (const auto& stream : streams) {
            if (stream->IsOpen())
                stream->Mix(sum, count);
        }
        int16_t* out = buffer + 2 * static_cast<size_t>(done);
        for (int32_t i = 0; i < 2 * count; ++i)
            out[i] = static_cast<int16_t>(std::clamp(sum[i], -32768, 32767));
        renderedFrames += static_cast<uint64_t>(count);
        // Release ordering lets an acquire load of currentFrame on another thread see the count of
        // frames mixed so far.
        currentFrame.store(renderedFrames, std::memory_order_release);
        done += count;
    }
    rendering = false;
}
