// Builds the audio records (categories, effects, music tracks, library sounds) from their layouts, in either order.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

// For the data generator, which writes the demo scenario's and the sound library's records, and for the tests,
// which also write the other byte order. Each record starts from its layout's defaults with the current frame;
// numbers go out in the order asked for (MFile::kLittleEndian or kBigEndian) through the same layout the readers
// use. Run-time parts (header-ready flag, the old system's header, the information block of a data block) are
// written as a fresh record in host order holds them.
class AudioRecordWriter {
public:
    static constexpr uint32_t kNone = 99999999;

    struct SoundCategory {
        uint32_t playMode = 1;       // 1 random, 2 sequential
        uint32_t secondModeWord = 1;
        uint32_t volumeSelector = 1; // 1 effects, 2 voices, 3 drones
    };

    struct SoundEffect {
        uint32_t categoryIDs[4] = {kNone, kNone, kNone, kNone};
        float level = 1.0f;
        uint32_t cueFlag = 0;
        uint32_t cueFrame = 0;
    };

    struct MusicTrack {
        std::vector<uint32_t> introIDs;  // at most 8
        std::vector<uint32_t> normalIDs; // at most 32
        std::vector<uint32_t> bossIDs;   // at most 16
        std::vector<uint32_t> escortIDs; // at most 16
        float crossfadeTime = 1.0f;
        float leadTime = 0.5f;
    };

    [[nodiscard]] static std::vector<uint8_t> SoundCategoryRecord(const SoundCategory& category, uint32_t endianness);
    // The 644-byte head, then the data block of `waveImage` (a canonical WAVE file).
    [[nodiscard]] static std::vector<uint8_t> SoundEffectRecord(const SoundEffect& effect,
                                                                std::span<const uint8_t> waveImage, uint32_t endianness);
    // Empty when a list holds more IDs than the record has slots.
    [[nodiscard]] static std::vector<uint8_t> MusicTrackRecord(const MusicTrack& track, uint32_t endianness);
    // An 'SDFX' data block: the information block of a canonical WAVE image, then the image.
    [[nodiscard]] static std::vector<uint8_t> AudioResourceData(std::span<const uint8_t> waveImage);
    // A canonical 16-bit WAVE image of interleaved samples.
    [[nodiscard]] static std::vector<uint8_t> Wave16(uint32_t sampleRate, uint16_t channels,
                                                     std::span<const int16_t> samples);
    // A canonical 8-bit WAVE image of offset-binary samples (128 = silence).
    [[nodiscard]] static std::vector<uint8_t> Wave8(uint32_t sampleRate, uint16_t channels,
                                                    std::span<const uint8_t> samples);
};
