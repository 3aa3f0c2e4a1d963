// Helpers shared by the audio tests: sounds, records, containers, a manual mixer and the clocks driven by it.
#pragma once

#include "audio/AudioRecordWriter.h"
#include "audio/AudioVolumeLevels.h"
#include "foundation/MPath.h"
#include "foundation/MResourceFile.h"
#include "platform/Mixer.h"

#include "ContainerBytes.h"
#include "MixCapture.h"
#include "TestSupport.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace audiotest {

// `frames` frames of one value on every channel.
std::vector<int16_t> Constant(int16_t value, size_t frames, uint16_t channels = 1);
// A mono sine of the given amplitude.
std::vector<int16_t> Tone(double hertz, double amplitude, uint32_t rate, size_t frames);
// A 16-bit canonical WAVE image.
std::vector<uint8_t> Wave(uint32_t rate, uint16_t channels, const std::vector<int16_t>& samples);

// A sound effect record of a constant 16-bit mono sound at 44100 Hz lasting `frames` frames.
std::vector<uint8_t> ConstantEffect(int16_t value, size_t frames, const AudioRecordWriter::SoundEffect& settings,
                                    uint32_t endianness);

// Writes a container of `resources` in the chosen byte order into `folder` and opens it.
class Container {
public:
    Container(const std::vector<containerbytes::Resource>& resources, bool bigEndian);
    ~Container();
    [[nodiscard]] MResourceFile* File() { return &file; }
    [[nodiscard]] bool IsOpen() const { return file.IsOpen(); }

private:
    testsupport::TempFolder temp;
    MPath folder;
    MResourceFile file;
    uint32_t savedOrder = 0;
};

// A mixer without output for one test, driven by Render, with the platform clock following its timeline
// (frames / 44100 s) while it lives, so the players' real-time clock advances exactly with the rendered sound.
class ManualMixer {
public:
    explicit ManualMixer(int32_t channelCount = Mixer::kDefaultChannelCount);
    ~ManualMixer();
    ManualMixer(const ManualMixer&) = delete;
    ManualMixer& operator=(const ManualMixer&) = delete;

    // Renders `frames` stereo frames and returns them interleaved.
    std::vector<int16_t> Render(int32_t frames);
    [[nodiscard]] Mixer& Get() { return mixer; }
    [[nodiscard]] double Seconds() const { return static_cast<double>(mixer.CurrentFrame()) / Mixer::kSampleRate; }

private:
    Mixer mixer;
};

// Sets the volume levels for one test (by default every setting 10, fractions 1.0) and the game clock's time,
// and puts both back afterwards.
class AudioSettings {
public:
    AudioSettings();
    ~AudioSettings();
    void SetGameTime(double seconds);
    void AdvanceGameTime(double seconds);
    [[nodiscard]] double GameTime() const;

private:
    AudioVolumeLevels savedLevels;
    double savedGameTime = 0.0;
};

// The test run's generated data folder (testsupport::GeneratedData(): read only); empty when there is none.
const std::filesystem::path& GeneratedDataFolder();

// Left and right RMS of interleaved frames [first, last), as the mixer tests measure it.
using mixertest::SideRms;

} // namespace audiotest
