// Sounds made up for the mixer tests: sample bytes in each format and the header over them.
#include "TestSound.h"

#include <cmath>

namespace mixertest {

void MakeSound(TestSound& sound, SoundHeader::SampleFormat format, uint8_t channelCount, uint32_t sampleRate,
    const std::vector<int32_t>& values)
{
    // Cleared first, so a repeated call on the same sound builds its bytes afresh instead of
    // appending to the old ones.
    sound.bytes.clear();
    for (const int32_t value : values) {
        // Values outside the 16-bit range wrap through the int16_t cast: 70000 becomes 4464, and
        // -2 becomes 0xFFFE, stored FE FF in little-endian order.
        const auto bits = static_cast<uint16_t>(static_cast<int16_t>(value));
        switch (format) {
        case SoundHeader::SampleFormat::Unsigned8:
            sound.bytes.push_back(static_cast<uint8_t>(value));
            break;
        case SoundHeader::SampleFormat::Signed16Little:
            sound.bytes.push_back(static_cast<uint8_t>(bits & 0xFF));
            sound.bytes.push_back(static_cast<uint8_t>(bits >> 8));
            break;
        case SoundHeader::SampleFormat::Signed16Big:
            sound.bytes.push_back(static_cast<uint8_t>(bits >> 8));
            sound.bytes.push_back(static_cast<uint8_t>(bits & 0xFF));
            break;
        }
    }
    // The header is reset, then pointed at the finished bytes; any later change to bytes would
    // leave samples pointing at old storage.
    sound.header = {};
    sound.header.samples = sound.bytes.data();
    // Leftover values that don't fill a frame are dropped: five values in stereo give two frames.
    sound.header.frameCount = static_cast<uint32_t>(values.size() / channelCount);
    sound.header.channelCount = channelCount;
    sound.header.format = format;
    sound.header.sampleRate = sampleRate;
}

void MakeConstantSound(TestSound& sound, SoundHeader::SampleFormat format, uint8_t channelCount,
    uint32_t sampleRate, const std::vector<int32_t>& frame, uint32_t frames)
{
    std::vector<int32_t> values;
    for (uint32_t i = 0; i < frames; ++i)
        values.insert(values.end(), frame.begin(), frame.end());
    MakeSound(sound, format, channelCount, sampleRate, values);
}

void MakeTone(TestSound& sound, double hertz, double amplitude, uint32_t sampleRateHertz, uint32_t frames)
{
    std::vector<int32_t> values(frames);
    for (uint32_t i = 0; i < frames; ++i)
        values[i] = static_cast<int32_t>(std::lround(amplitude * std::cos(2.0 * M_PI * hertz * i / sampleRateHertz)));
    MakeSound(sound, SoundHeader::SampleFormat::Signed16Little, 1, SoundHeader::FixedSampleRate(sampleRateHertz),
        values);
}

} // namespace mixertest
