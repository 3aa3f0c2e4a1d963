// Helpers shared by the audio tests.
#include "AudioTestSupport.h"

#include "foundation/MFile.h"
#include "foundation/VideoTimer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

namespace audiotest {

namespace {

double MixerSeconds()
{
    const Mixer* mixer = Mixer::mixer;
    // While a manual mixer lives, this is the video timer's clock: rendered frames over 44100. For
    // example, 22050 frames read as 0.5 s. Without a mixer it reads 0.
    return mixer != nullptr ? static_cast<double>(mixer->CurrentFrame()) / Mixer::kSampleRate : 0.0;
}

} // namespace

std::vector<int16_t> Constant(int16_t value, size_t frames, uint16_t channels)
{
    // The samples are interleaved, so two channels of 441 frames give 882 equal values.
    return std::vector<int16_t>(frames * channels, value);
}

std::vector<int16_t> Tone(double hertz, double amplitude, uint32_t rate, size_t frames)
{
    std::vector<int16_t> samples(frames);
    for (size_t i = 0; i < frames; ++i)
        samples[i] = static_cast<int16_t>(std::lround(amplitude * std::sin(2.0 * M_PI * hertz * i / rate)));
    return samples;
}

std::vector<uint8_t> Wave(uint32_t rate, uint16_t channels, const std::vector<int16_t>& samples)
{
    return AudioRecordWriter::Wave16(rate, channels, samples);
}

std::vector<uint8_t> ConstantEffect(int16_t value, size_t frames, const AudioRecordWriter::SoundEffect& settings,
                                    uint32_t endianness)
{
    // The rate and channel count are fixed at 44100 Hz mono; only the value, the length and the
    // record's settings vary.
    return AudioRecordWriter::SoundEffectRecord(settings, Wave(44100, 1, Constant(value, frames)), endianness);
}

Container::Container(const std::vector<containerbytes::Resource>& resources, bool bigEndian)
    : savedOrder(MFile::currentEndianness)
{
    // Failures are recorded but construction goes on; a test checks IsOpen before relying on the
    // file.
    EXPECT_TRUE(folder.InitializePathFromDirectoryFSRef(&temp.Path()));
    EXPECT_TRUE(testsupport::WriteWholeFile(temp.Path() / "test.kstv", containerbytes::Build(resources, bigEndian)));
    EXPECT_TRUE(file.OpenResourceFile(&folder, "test.kstv"));
}

Container::~Container()
{
    (void)file.CloseResourceFile();
    MFile::currentEndianness = savedOrder;
}

ManualMixer::ManualMixer(int32_t channelCount)
{
    Mixer::Settings settings;
    // A manual mixer opens no output and advances only when Render is called.
    settings.manual = true;
    settings.channelCount = channelCount;
    EXPECT_TRUE(mixer.Initialize(settings));
    // The clock is installed only after the mixer has initialised. The destructor removes it
    // before shutting the mixer down, so the timer never reads a mixer that is gone.
    VideoTimer::SetClockFunction(&MixerSeconds);
}

ManualMixer::~ManualMixer()
{
    VideoTimer::SetClockFunction(nullptr);
    mixer.ShutDown();
}

std::vector<int16_t> ManualMixer::Render(int32_t frames)
{
    // Two values per frame, since the output is stereo interleaved.
    std::vector<int16_t> out(2 * static_cast<size_t>(frames));
    mixer.Render(out.data(), frames);
    return out;
}

// Both singletons must exist. Their values are copied before the levels are changed, so the
// destructor can put back exactly what the test found.
AudioSettings::AudioSettings()
    : savedLevels(*AudioVolumeLevels::audioVolumeLevels),
      savedGameTime(VideoTimer::videoTimer->gameTime)
{
    (void)AudioVolumeLevels::audioVolumeLevels->SetLevels(10, 10, 10, 10);
}

AudioSettings::~AudioSettings()
{
    *AudioVolumeLevels::audioVolumeLevels = savedLevels;
    // The game time is restored as well, since the tests move it with SetGameTime and
    // AdvanceGameTime.
    VideoTimer::videoTimer->gameTime = savedGameTime;
}

void AudioSettings::SetGameTime(double seconds)
{
    VideoTimer::videoTimer->gameTime = seconds;
}

void AudioSettings::AdvanceGameTime(double seconds)
{
    VideoTimer::videoTimer->gameTime += seconds;
}

double AudioSettings::GameTime() const
{
    return VideoTimer::videoTimer->gameTime;
}

const std::filesystem::path& GeneratedDataFolder()
{
    return testsupport::GeneratedData();
}

} // namespace audiotest
