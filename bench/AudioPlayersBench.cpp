// What the game's sound costs: one second of 44.1 kHz stereo with all 57 channels playing through the effect,
// drone and music-track players, their per-frame work included, against copying as many samples in the same run.
#include "audio/AudioRecordWriter.h"
#include "audio/AudioVolumeLevels.h"
#include "audio/MusicTrackManager.h"
#include "audio/MusicTrackPlayer.h"
#include "audio/SoundCategoryManager.h"
#include "audio/SoundEffectManager.h"
#include "audio/SoundEffects.h"
#include "audio/SoundLoops.h"
#include "foundation/MFile.h"
#include "foundation/MResource.h"
#include "foundation/VideoTimer.h"
#include "platform/Mixer.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <ctime>
#include <vector>

namespace {

// 441 samples at the mixer's rate is one tick; Render is asked for this many frames each tick, and
// gameTime is moved on by the matching 0.01 s.
constexpr int32_t kTick = 441; // one 10 ms frame of play
// At the 44.1 kHz rate this is 44100 / 441 = 100 ticks, so the division is exact and a "second" of
// ticks is exactly a second of sound.
constexpr int32_t kTicksPerSecond = Mixer::kSampleRate / kTick;

// CPU time this thread has used, not wall time, so time the thread spends waiting or descheduled
// is not counted; for example 2 s and 500,000,000 ns give 2.5.
double ThreadSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + 1e-9 * static_cast<double>(now.tv_nsec);
}

// Game clock taken from the mixer's current frame, so the game's time moves with the sound that
// has been mixed and not with the wall clock; for example frame 44100 reads as 1.0 s. It reads 0
// while no mixer exists.
double MixerSeconds()
{
    return Mixer::mixer != nullptr ? static_cast<double>(Mixer::mixer->CurrentFrame()) / Mixer::kSampleRate : 0.0;
}

// Interleaved samples in which every channel of a frame gets the same value, because i / channels
// is the integer frame index. cyclesPerFrame 0.01 gives a period of 100 frames, which is 220 Hz at
// a 22000 Hz rate. The amplitude is in sample units and must stay within the int16 range.
std::vector<int16_t> Tone(size_t frames, uint16_t channels, double cyclesPerFrame, double amplitude)
{
    std::vector<int16_t> samples(frames * channels);
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<int16_t>(std::lround(amplitude * std::sin(2.0 * M_PI * cyclesPerFrame * (i / channels))));
    return samples;
}

// Twenty humming objects around the player, all within reach.
class BenchFamily : public DroneSourceFamily {
public:
    // Object i sits 30 units right and 20 units down from the one before, so object 0 is at (100,
    // 100) and object 19 at (670, -280). Each slot equals the object's index in the vector, which
    // lets GetObjectInSlot look objects up by index.
    BenchFamily()
    {
        for (uint32_t i = 0; i < 20; ++i) {
            Object object;
            object.active = true;
            object.mode = 1;
            object.x = 100.0 + 30.0 * i;
            object.y = 100.0 - 20.0 * i;
            object.slot = i;
            object.droneInUse = true;
            object.category = 1;
            objects.push_back(object);
        }
    }
    bool IsSetUp() const override { return true; }
    // Stops at the first object for which the visitor returns false.
    void VisitActiveObjects(Visitor visitor, void* context) const override
    {
        for (const Object& object : objects) {
            if (!visitor(context, object))
                return;
        }
    }
    // A slot past the last object yields the last object, and the lookup never reports a miss.
    bool GetObjectInSlot(uint32_t slot, Object* object) const override
    {
        *object = objects[std::min<size_t>(slot, objects.size() - 1)];
        return true;
    }
    std::vector<Object> objects;
};

class BenchListener : public DroneListenerSource {
public:
    // Always reports an aircraft, with the fixed values below, whatever the time or state.
    bool GetCurrentAircraft(Aircraft* aircraft) const override
    {
        aircraft->droneInUse = true;
        aircraft->category = 1;
        aircraft->speedLevel = 1.5;
        return true;
    }
};

// The game's worst case: 32 effects (16-bit mono at the 22 kHz rate), 16 drones and the player's (8-bit mono at
// the 11 kHz rate) and 8 music chunks (16-bit stereo at 44.1 kHz, each starting a frame after the one before).
class GameSound {
public:
    // The order matters. The mixer is initialized before anything that plays. Each manager is
    // initialized before its records are added, and its records are processed before the players
    // that use them are started. All eleven effect IDs fall inside the 20000 to 21000 range that
    // is passed to CategorizeSoundEffects.
    GameSound()
    {
        Mixer::Settings settings;
        // In manual mode the frames are mixed by the Render call in Tick, on this thread, where
        // ThreadSeconds can measure them.
        settings.manual = true;
        (void)mixer.Initialize(settings);
        VideoTimer::SetClockFunction(&MixerSeconds);
        (void)AudioVolumeLevels::audioVolumeLevels->SetLevels(6, 8, 5, 7);
        (void)categories.Initialize();
        (void)effects.Initialize();
        (void)tracks.Initialize();
        const uint32_t host = MFile::hostEndianness;
        // Effects are put in category 1000 and drones in category 1001.
        Add(categories, "SCAT", 1000, AudioRecordWriter::SoundCategoryRecord({1, 1, 1}, host));
        Add(categories, "SCAT", 1001, AudioRecordWriter::SoundCategoryRecord({1, 1, 3}, host));
        categories.ProcessRecords();
        std::vector<uint32_t> added;
        // Each effect is 44000 frames at 22000 Hz, which is 2 s; its pitch steps from 220 Hz up to
        // 330 Hz.
        for (uint32_t i = 0; i < 6; ++i) {
            AudioRecordWriter::SoundEffect effect;
            effect.categoryIDs[0] = 1000;
            Add(effects, "SEFF", 20000 + i,
                AudioRecordWriter::SoundEffectRecord(effect,
                    AudioRecordWriter::Wave16(22000, 1, Tone(44000, 1, 0.01 + 0.001 * i, 9000)), host));
            added.push_back(20000 + i);
        }
        // Unsigned 8-bit samples centred on 128 with a swing of ±90, so they stay within 38 to
        // 218. Each drone is 11000 bytes at 11000 Hz, which is 1 s.
        for (uint32_t i = 0; i < 3; ++i) {
            AudioRecordWriter::SoundEffect drone;
            drone.categoryIDs[0] = 1001;
            std::vector<uint8_t> bytes(11000);
            for (size_t f = 0; f < bytes.size(); ++f)
                bytes[f] = static_cast<uint8_t>(128 + std::lround(90 * std::sin(0.02 * (i + 1) * f)));
            Add(effects, "SEFF", 20100 + i, AudioRecordWriter::SoundEffectRecord(drone, AudioRecordWriter::Wave8(11000, 1, bytes), host));
            added.push_back(20100 + i);
        }
        // Each chunk is 88200 stereo frames at 44100 Hz, which is 2 s.
        for (uint32_t i = 0; i < 2; ++i) {
            AudioRecordWriter::SoundEffect chunk;
            chunk.cueFlag = 1;
            chunk.cueFrame = 1;
            Add(effects, "SEFF", 20200 + i,
                AudioRecordWriter::SoundEffectRecord(chunk,
                    AudioRecordWriter::Wave16(44100, 2, Tone(88200, 2, 0.005 + 0.001 * i, 8000)), host));
            added.push_back(20200 + i);
        }
        effects.ProcessAddedRecords(added);
        AudioRecordWriter::MusicTrack track;
        track.normalIDs = {20200, 20201};
        Add(tracks, "MUTR", 1000, AudioRecordWriter::MusicTrackRecord(track, host));
        tracks.ProcessRecords();

        (void)player.Initialize();
        (void)player.CategorizeSoundEffects(20000, 21000);
        // The listener is set before the family is registered and before Initialize.
        drones.SetListenerSource(&listener);
        (void)drones.RegisterSourceFamily(SoundLoopsSourceType::EnemyAircraft, &family);
        (void)drones.Initialize();
        drones.StartDroneSounds();
        (void)music.Initialize();
        (void)music.StartMusicTrackPlayer(0);
        music.StartPlayingTrack();
        // Into the steady state: every music channel has taken a chunk.
        for (int32_t i = 0; i < 2 * kTicksPerSecond; ++i)
            Tick();
    }

    // Detaches VideoTimer from MixerSeconds so that it no longer reads this object's mixer.
    ~GameSound() { VideoTimer::SetClockFunction(nullptr); }

    // One frame of play: the players' work, the effects kept busy, then the mixing of the frame's samples.
    void Tick()
    {
        VideoTimer::videoTimer->gameTime += 0.01;
        // Every effect channel found idle is given a new sound at once, which keeps all of them
        // busy. x steps 40 units per channel, from -600 for channel 0.
        for (int32_t c = 0; c < SoundEffects::kChannelCount; ++c) {
            if (player.GetChannel(c).idle.load(std::memory_order_relaxed) == 1)
                (void)player.PlayLocalizedSound(0, 40.0 * c - 600.0, 30.0, SoundEffectsPriority::NeverCutOff, nullptr,
                    0.0, nullptr);
        }
        drones.Update();
        music.Update();
        // out holds 2 * kTick = 882 samples, one tick of interleaved stereo.
        mixer.Render(out.data(), kTick);
        benchmark::DoNotOptimize(out.data());
    }

    void MixOneSecond()
    {
        for (int32_t i = 0; i < kTicksPerSecond; ++i)
            Tick();
        benchmark::ClobberMemory();
    }

    // The same number of samples moved without mixing: each channel's second of stereo copied to an output.
    void CopyOneSecond()
    {
        // Each pass moves 2 * kSampleRate samples, 176,400 bytes at 44.1 kHz. ClobberMemory on
        // every pass keeps the repeated identical copies from being merged into one.
        for (int32_t i = 0; i < Mixer::kDefaultChannelCount; ++i) {
            memcpy(second.data(), source.data(), second.size() * sizeof(int16_t));
            benchmark::DoNotOptimize(second.data());
            benchmark::ClobberMemory();
        }
    }

    // Channels with a sound in their buffer right now.
    [[nodiscard]] int32_t SoundingChannels() const
    {
        int32_t sounding = 0;
        for (int32_t c = 0; c < SoundEffects::kChannelCount; ++c)
            sounding += player.GetChannel(c).idle.load() == 0 ? 1 : 0;
        for (uint32_t c = 0; c < SoundLoops::kDroneChannelCount; ++c)
            sounding += drones.GetDroneChannel(c).state != SoundLoopsChannel::kIdle ? 1 : 0;
        sounding += drones.GetPlayerChannel().state != SoundLoopsChannel::kIdle ? 1 : 0;
        for (uint32_t c = 0; c < MusicTrackPlayer::kChannelCount; ++c) {
            const uint32_t state = music.GetChannel(c).state.load();
            sounding += state == MusicTrackChannel::kPlaying || state == MusicTrackChannel::kFadingIn ? 1 : 0;
        }
        return sounding;
    }

private:
    // When creation or AddResource fails, the resource is deleted here; on success it is left with
    // the store.
    static void Add(ResourceManager& store, const char (&type)[5], uint32_t id, const std::vector<uint8_t>& bytes)
    {
        auto* resource = new MResource();
        if (!resource->CreateResource(MResource::MakeType(type), id, "bench", static_cast<uint32_t>(bytes.size()),
                bytes.data())
            || !store.AddResource(resource))
            delete resource;
    }

    // Members are built in this order and destroyed in reverse, so the mixer comes first and goes
    // last. family and listener are declared before drones, so they outlive the drone player that
    // holds pointers to them.
    Mixer mixer;
    SoundCategoryManager categories;
    SoundEffectManager effects;
    MusicTrackManager tracks;
    SoundEffects player;
    BenchFamily family;
    BenchListener listener;
    SoundLoops drones;
    MusicTrackPlayer music;
    std::vector<int16_t> out = std::vector<int16_t>(2 * kTick);
    std::vector<int16_t> second = std::vector<int16_t>(2 * Mixer::kSampleRate);
    std::vector<int16_t> source = std::vector<int16_t>(2 * Mixer::kSampleRate, 1);
};

// Both in each iteration, in CPU time of this thread: mix_ms and copy_ms per second of sound, their ratio, the
// share of one core the game's sound takes in real time, and how many channels were sounding.
void BM_GameSoundAgainstCopy(benchmark::State& state)
{
    // The construction and its 2 s warm-up happen before the loop, so they are outside the
    // benchmark's own timing and outside both counters.
    GameSound sound;
    double mixSeconds = 0;
    double copySeconds = 0;
    double sounding = 0;
    for (auto _ : state) {
        const double start = ThreadSeconds();
        sound.MixOneSecond();
        const double mixed = ThreadSeconds();
        sound.CopyOneSecond();
        const double copied = ThreadSeconds();
        mixSeconds += mixed - start;
        copySeconds += copied - mixed;
        sounding += sound.SoundingChannels();
    }
    const double iterations = static_cast<double>(state.iterations());
    state.counters["mix_ms"] = 1000.0 * mixSeconds / iterations;
    state.counters["copy_ms"] = 1000.0 * copySeconds / iterations;
    // Reports 0 instead of dividing by zero when no copy time was measured.
    state.counters["mix_over_copy"] = copySeconds > 0 ? mixSeconds / copySeconds : 0.0;
    // Mixing seconds per second of sound, as a percentage; for example 0.012 s per iteration gives
    // 1.2.
    state.counters["core_percent"] = 100.0 * mixSeconds / iterations;
    state.counters["sounding_channels"] = sounding / iterations;
}
BENCHMARK(BM_GameSoundAgainstCopy)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace
