// Reads and writes canonical WAVE images, and turns a parsed sound into the headers the players use.
#pragma once

#include "audio/CompressedSoundHeader.h"
#include "platform/SoundHeader.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

// The one WAVE parser of the sound library and the sound effect records, so both accept and refuse the same
// images with the same log lines. Beyond the checks every stored sound has always had (canonical layout, PCM,
// 1 or 2 channels, 8 or 16 bits), it refuses what would make the sound unsafe or unplayable: an image shorter
// than its header, a data chunk longer than the bytes that follow the header, and a rate of 0 Hz or one that
// does not fit the 16.16 rate a channel plays (65536 Hz and above).
class WaveImage {
public:
    struct Format {
        uint32_t sampleRate = 0;
        uint16_t channels = 0;
        uint16_t bitsPerSample = 0;
        uint32_t dataLength = 0;            // bytes of samples
        const uint8_t* samples = nullptr;   // inside the parsed image
    };

    // "RIFF" at byte 0 and "WAVE" at byte 8: the image means to be a WAVE file.
    [[nodiscard]] static bool HasWaveTags(const uint8_t* image, size_t length);
    // Checks a canonical image and describes it; false, with the reason logged, when it is refused.
    [[nodiscard]] static bool Parse(const uint8_t* image, size_t length, Format* format);

    // A canonical image around `samples` (8-bit offset binary or 16-bit signed little-endian, interleaved).
    [[nodiscard]] static std::vector<uint8_t> Build(uint32_t sampleRate, uint16_t bitsPerSample, uint16_t channels,
                                                    std::span<const uint8_t> samples);

    // Sample frames of `dataLength` bytes: dataLength × 8 / channels / bits, divided in that order.
    [[nodiscard]] static uint32_t FrameCount(uint32_t dataLength, uint32_t bitsPerSample, uint32_t channels);
    // What a channel plays: the samples in place, at the rate of SoundHeader::FixedSampleRate (the old system's
    // rates for 22000 and 11000 Hz).
    [[nodiscard]] static SoundHeader PlayableHeader(const Format& format);
    // The old system's header for the same sound, host order, no pointers.
    [[nodiscard]] static CompressedSoundHeader SoundManagerHeader(const Format& format);
    // `value` as an 80-bit extended number, most significant byte first.
    static void WriteExtended(double value, uint8_t (&bytes)[10]);
};
