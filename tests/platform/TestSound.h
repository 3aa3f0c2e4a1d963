// Sounds made up for the mixer tests: constant levels, ramps and tones in every sample format the mixer plays.
#pragma once

#include "platform/SoundHeader.h"

#include <cstdint>
#include <vector>

namespace mixertest {

// Owns its sample bytes; the header points into them, so the object must not be copied once playing.
struct TestSound {
    std::vector<uint8_t> bytes;
    SoundHeader header;

    TestSound() = default;
    TestSound(const TestSound&) = delete;
    TestSound& operator=(const TestSound&) = delete;
};

// `values` holds the samples interleaved; for 8-bit sounds they are the stored bytes (128 = silence), for 16-bit
// sounds signed values stored in the header's byte order.
void MakeSound(TestSound& sound, SoundHeader::SampleFormat format, uint8_t channelCount, uint32_t sampleRate,
    const std::vector<int32_t>& values);
// `frames` frames of one constant frame.
void MakeConstantSound(TestSound& sound, SoundHeader::SampleFormat format, uint8_t channelCount,
    uint32_t sampleRate, const std::vector<int32_t>& frame, uint32_t frames);
// A 16-bit mono cosine tone.
void MakeTone(TestSound& sound, double hertz, double amplitude, uint32_t sampleRateHertz, uint32_t frames);

} // namespace mixertest
