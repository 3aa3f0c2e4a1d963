// The canonical 44-byte header of an uncompressed WAVE file: the only WAVE form the game's sounds may take.
#pragma once

#include "foundation/RecordLayout.h"

#include <cstdint>

// Every number is little-endian in every file. The format chunk follows "WAVE" at once and the data chunk follows
// the 16-byte format chunk at once, so a file with any other chunk ("LIST", "fact") in between is not canonical
// and is refused by the parser. The samples follow the header: 8-bit unsigned or 16-bit signed, interleaved.
#pragma pack(push, 1)
struct WaveFileHeader {
    static constexpr uint32_t kSize = 44;
    static constexpr uint16_t kPcmFormatTag = 1;
    static constexpr uint32_t kFormatChunkLength = 16;

    uint8_t riffID[4];     // "RIFF"
    uint32_t riffLength;   // bytes after this field
    uint8_t waveID[4];     // "WAVE"
    uint8_t formatID[4];   // "fmt "
    uint32_t formatLength; // 16
    uint16_t formatTag;    // 1, uncompressed
    uint16_t channels;     // 1 or 2
    uint32_t sampleRate;   // Hz
    uint32_t byteRate;
    uint16_t blockAlign;
    uint16_t bitsPerSample; // 8 or 16
    uint8_t dataID[4];      // "data"
    uint32_t dataLength;    // bytes of samples
};
#pragma pack(pop)

static_assert(sizeof(WaveFileHeader) == WaveFileHeader::kSize);

inline constexpr FieldDescriptor waveFileHeaderFields[] = {
    RECORD_FIELD(WaveFileHeader, riffID),
    RECORD_FIELD(WaveFileHeader, riffLength),
    RECORD_FIELD(WaveFileHeader, waveID),
    RECORD_FIELD(WaveFileHeader, formatID),
    RECORD_FIELD(WaveFileHeader, formatLength),
    RECORD_FIELD(WaveFileHeader, formatTag),
    RECORD_FIELD(WaveFileHeader, channels),
    RECORD_FIELD(WaveFileHeader, sampleRate),
    RECORD_FIELD(WaveFileHeader, byteRate),
    RECORD_FIELD(WaveFileHeader, blockAlign),
    RECORD_FIELD(WaveFileHeader, bitsPerSample),
    RECORD_FIELD(WaveFileHeader, dataID),
    RECORD_FIELD(WaveFileHeader, dataLength),
};

template <>
inline constexpr RecordLayout recordLayout<WaveFileHeader> =
    RecordLayout::Describe<WaveFileHeader>("WaveFileHeader", waveFileHeaderFields);
