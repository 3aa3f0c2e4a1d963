// What mixing costs: one second of 44.1 kHz stereo with every one of the game's 57 channels playing, against
// copying as many samples in the same run.
#include "platform/Mixer.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

constexpr int32_t kDeviceFrames = 512;

// Keeps a channel playing for good, as the drones do: each finished buffer queues itself again.
void Requeue(SoundChannel* channel, const SoundCommand* command)
{
    channel->DoCommand(SoundCommand::BufferCommand(static_cast<const SoundHeader*>(command->Param2Pointer())));
    channel->DoCommand(*command);
}

std::vector<uint8_t> ToneBytes(uint32_t frames, uint8_t channelCount, bool eightBit, double cyclesPerFrame)
{
    std::vector<uint8_t> bytes;
    for (uint32_t i = 0; i < frames * channelCount; ++i) {
        const double value = std::sin(2.0 * M_PI * cyclesPerFrame * (i / channelCount));
        if (eightBit) {
            bytes.push_back(static_cast<uint8_t>(128 + std::lround(100 * value)));
        } else {
            const auto sample = static_cast<uint16_t>(static_cast<int16_t>(std::lround(12000 * value)));
            bytes.push_back(static_cast<uint8_t>(sample & 0xFF));
            bytes.push_back(static_cast<uint8_t>(sample >> 8));
        }
    }
    return bytes;
}

// The game's worst case: 32 effects (16-bit mono at the 22 kHz quirk rate), 17 drones (8-bit mono at the 11 kHz
// quirk rate), all interpolated, and 8 music chunks (16-bit stereo at 44.1 kHz, nearest sample).
class FullMix {
public:
    FullMix()
        : effectBytes(ToneBytes(22000, 1, false, 0.01)),
          droneBytes(ToneBytes(11000, 1, true, 0.02)),
          musicBytes(ToneBytes(44100, 2, false, 0.005))
    {
        effect = {effectBytes.data(), 22000, 1, SoundHeader::SampleFormat::Signed16Little, SoundHeader::kRate22kHz};
        drone = {droneBytes.data(), 11000, 1, SoundHeader::SampleFormat::Unsigned8, SoundHeader::kRate11kHz};
        music = {musicBytes.data(), 44100, 2, SoundHeader::SampleFormat::Signed16Little, 44100u << 16};
        Mixer::Settings settings;
        settings.manual = true;
        if (!mixer.Initialize(settings))
            return;
        for (int32_t i = 0; i < Mixer::kDefaultChannelCount; ++i) {
            const bool isMusic = i >= 49;
            SoundChannel* channel = mixer.NewChannel(&Requeue,
                isMusic ? SoundChannel::Interpolation::Nearest : SoundChannel::Interpolation::Linear);
            const SoundHeader* header = i < 32 ? &effect : isMusic ? &music : &drone;
            const auto left = static_cast<uint16_t>(40 + 3 * i);
            channel->DoImmediate(SoundCommand::VolumeCommand(SoundCommand::PackVolume(left, 200 - left / 2)));
            channel->DoCommand(SoundCommand::BufferCommand(header));
            channel->DoCommand(SoundCommand::CallBackCommand(0, const_cast<SoundHeader*>(header)));
        }
    }

    // One second in device-sized blocks, as the audio callback asks for it.
    void MixOneSecond()
    {
        for (int32_t done = 0; done < Mixer::kSampleRate; done += kDeviceFrames) {
            const int32_t frames = std::min(kDeviceFrames, Mixer::kSampleRate - done);
            mixer.Render(out.data() + 2 * done, frames);
        }
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }

    // The same number of samples moved without mixing: each channel's second of stereo copied to the output.
    void CopyOneSecond()
    {
        for (int32_t i = 0; i < Mixer::kDefaultChannelCount; ++i) {
            memcpy(out.data(), source.data(), out.size() * sizeof(int16_t));
            benchmark::DoNotOptimize(out.data());
            benchmark::ClobberMemory();
        }
    }

private:
    std::vector<uint8_t> effectBytes;
    std::vector<uint8_t> droneBytes;
    std::vector<uint8_t> musicBytes;
    SoundHeader effect;
    SoundHeader drone;
    SoundHeader music;
    Mixer mixer;
    std::vector<int16_t> out = std::vector<int16_t>(2 * Mixer::kSampleRate);
    std::vector<int16_t> source = std::vector<int16_t>(2 * Mixer::kSampleRate, 1);
};

void BM_MixOneSecondOf57Channels(benchmark::State& state)
{
    FullMix mix;
    for (auto _ : state)
        mix.MixOneSecond();
    state.SetItemsProcessed(state.iterations() * Mixer::kSampleRate);
}
BENCHMARK(BM_MixOneSecondOf57Channels)->Unit(benchmark::kMillisecond);

void BM_CopyOneSecondOf57Channels(benchmark::State& state)
{
    FullMix mix;
    for (auto _ : state)
        mix.CopyOneSecond();
    state.SetItemsProcessed(state.iterations() * Mixer::kSampleRate);
}
BENCHMARK(BM_CopyOneSecondOf57Channels)->Unit(benchmark::kMillisecond);

// Both in each iteration, so the ratio compares like with like: mix_ms and copy_ms per second of sound, their
// ratio, and the share of one core that mixing in real time takes (the goal is under 2 %).
void BM_MixAgainstCopy(benchmark::State& state)
{
    using Clock = std::chrono::steady_clock;
    FullMix mix;
    double mixSeconds = 0;
    double copySeconds = 0;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        mix.MixOneSecond();
        const Clock::time_point mixed = Clock::now();
        mix.CopyOneSecond();
        const Clock::time_point copied = Clock::now();
        mixSeconds += std::chrono::duration<double>(mixed - start).count();
        copySeconds += std::chrono::duration<double>(copied - mixed).count();
    }
    const double iterations = static_cast<double>(state.iterations());
    state.counters["mix_ms"] = 1000.0 * mixSeconds / iterations;
    state.counters["copy_ms"] = 1000.0 * copySeconds / iterations;
    state.counters["mix_over_copy"] = copySeconds > 0 ? mixSeconds / copySeconds : 0.0;
    state.counters["core_percent"] = 100.0 * mixSeconds / iterations;
}
BENCHMARK(BM_MixAgainstCopy)->Unit(benchmark::kMillisecond);

} // namespace
