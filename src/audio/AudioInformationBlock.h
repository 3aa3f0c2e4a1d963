// The 20-byte information block that opens every stored sound's data block, before the sound file image.
#pragma once

#include "foundation/RecordLayout.h"

#include <cstdint>

// Run-time values in host order, rewritten from the image whenever the sound is parsed: what a file holds here
// matters only for an old-system sound resource whose header kind the parser does not know.
#pragma pack(push, 1)
struct AudioInformationBlock {
    static constexpr uint32_t kSize = 20;
    static constexpr uint32_t kFormatWave = 0;
    static constexpr uint32_t kFormatSoundResource = 1;

    uint32_t format;         // kFormatWave or kFormatSoundResource
    uint32_t sampleRate;     // Hz
    uint32_t bitsPerSample;  // 8 or 16
    uint32_t channels;       // 1 or 2
    uint32_t dataLength;     // bytes of samples
};
#pragma pack(pop)

static_assert(sizeof(AudioInformationBlock) == AudioInformationBlock::kSize);

inline constexpr FieldDescriptor audioInformationBlockFields[] = {
    RECORD_FIELD(AudioInformationBlock, format),
    RECORD_FIELD(AudioInformationBlock, sampleRate),
    RECORD_FIELD(AudioInformationBlock, bitsPerSample),
    RECORD_FIELD(AudioInformationBlock, channels),
    RECORD_FIELD(AudioInformationBlock, dataLength),
};

template <>
inline constexpr RecordLayout recordLayout<AudioInformationBlock> =
    RecordLayout::Describe<AudioInformationBlock>("AudioInformationBlock", audioInformationBlockFields);
