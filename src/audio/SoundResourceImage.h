// The parts of an old sound system sound resource ('snd ' of format 1) that the sound parser reads.
#pragma once

#include "foundation/PointerSlot.h"
#include "foundation/RecordLayout.h"

#include <cstdint>

// A format-1 resource: this 20-byte prefix (one data format, one command), then the sound header at byte 20,
// whose encode byte (header byte 20) tells the header's kind, then the samples. Such resources were made on
// big-endian machines; the parser also takes them in host order, telling the two apart by the format word.
#pragma pack(push, 1)
struct SoundResourcePrefix {
    static constexpr uint32_t kSize = 20;
    static constexpr uint16_t kFormat = 1;
    static constexpr uint8_t kBufferCommand = 81;

    uint16_t format;          // 1
    uint16_t dataFormatCount; // 1
    uint16_t dataFormatID;    // 5, the sampled-sound synthesiser
    uint32_t initOption;
    uint16_t commandCount;    // 1
    uint16_t command;         // low byte 81 (bufferCmd); 0x8000 marks the header's offset in param2
    uint16_t commandParam1;
    uint32_t commandParam2;   // the header's offset, 20
};

// encode 0: 8-bit offset-binary mono samples from byte 22, `length` of them.
struct StandardSoundHeader {
    static constexpr uint32_t kSize = 22;

    PointerSlot samplePointer;
    uint32_t length;     // bytes (= frames) of samples
    uint32_t sampleRate; // Hz, unsigned 16.16
    uint32_t loopStart;
    uint32_t loopEnd;
    uint8_t encode;
    uint8_t baseFrequency;
};

// encode 0xFF: samples from byte 64, `numberFrames` frames of `numberChannels` samples of `sampleSize` bits.
// (encode 0xFE, the compressed header, has the same size; see CompressedSoundHeader.)
struct ExtendedSoundHeader {
    static constexpr uint32_t kSize = 64;

    PointerSlot samplePointer;
    uint32_t numberChannels;
    uint32_t sampleRate;
    uint32_t loopStart;
    uint32_t loopEnd;
    uint8_t encode;
    uint8_t baseFrequency;
    uint32_t numberFrames;
    uint8_t aiffSampleRate[10];
    PointerSlot markerChunk;
    PointerSlot instrumentChunks;
    PointerSlot aesRecording;
    uint16_t sampleSize;
    uint16_t futureUse1;
    uint32_t futureUse2;
    uint32_t futureUse3;
    uint32_t futureUse4;
};
#pragma pack(pop)

static_assert(sizeof(SoundResourcePrefix) == SoundResourcePrefix::kSize);
static_assert(sizeof(StandardSoundHeader) == StandardSoundHeader::kSize);
static_assert(sizeof(ExtendedSoundHeader) == ExtendedSoundHeader::kSize);

inline constexpr FieldDescriptor soundResourcePrefixFields[] = {
    RECORD_FIELD(SoundResourcePrefix, format),
    RECORD_FIELD(SoundResourcePrefix, dataFormatCount),
    RECORD_FIELD(SoundResourcePrefix, dataFormatID),
    RECORD_FIELD(SoundResourcePrefix, initOption),
    RECORD_FIELD(SoundResourcePrefix, commandCount),
    RECORD_FIELD(SoundResourcePrefix, command),
    RECORD_FIELD(SoundResourcePrefix, commandParam1),
    RECORD_FIELD(SoundResourcePrefix, commandParam2),
};
template <>
inline constexpr RecordLayout recordLayout<SoundResourcePrefix> =
    RecordLayout::Describe<SoundResourcePrefix>("SoundResourcePrefix", soundResourcePrefixFields);

inline constexpr FieldDescriptor standardSoundHeaderFields[] = {
    RECORD_FIELD(StandardSoundHeader, samplePointer),
    RECORD_FIELD(StandardSoundHeader, length),
    RECORD_FIELD(StandardSoundHeader, sampleRate),
    RECORD_FIELD(StandardSoundHeader, loopStart),
    RECORD_FIELD(StandardSoundHeader, loopEnd),
    RECORD_FIELD(StandardSoundHeader, encode),
    RECORD_FIELD(StandardSoundHeader, baseFrequency),
};
template <>
inline constexpr RecordLayout recordLayout<StandardSoundHeader> =
    RecordLayout::Describe<StandardSoundHeader>("StandardSoundHeader", standardSoundHeaderFields);

inline constexpr FieldDescriptor extendedSoundHeaderFields[] = {
    RECORD_FIELD(ExtendedSoundHeader, samplePointer),
    RECORD_FIELD(ExtendedSoundHeader, numberChannels),
    RECORD_FIELD(ExtendedSoundHeader, sampleRate),
    RECORD_FIELD(ExtendedSoundHeader, loopStart),
    RECORD_FIELD(ExtendedSoundHeader, loopEnd),
    RECORD_FIELD(ExtendedSoundHeader, encode),
    RECORD_FIELD(ExtendedSoundHeader, baseFrequency),
    RECORD_FIELD(ExtendedSoundHeader, numberFrames),
    RECORD_FIELD(ExtendedSoundHeader, aiffSampleRate),
    RECORD_FIELD(ExtendedSoundHeader, markerChunk),
    RECORD_FIELD(ExtendedSoundHeader, instrumentChunks),
    RECORD_FIELD(ExtendedSoundHeader, aesRecording),
    RECORD_FIELD(ExtendedSoundHeader, sampleSize),
    RECORD_FIELD(ExtendedSoundHeader, futureUse1),
    RECORD_FIELD(ExtendedSoundHeader, futureUse2),
    RECORD_FIELD(ExtendedSoundHeader, futureUse3),
    RECORD_FIELD(ExtendedSoundHeader, futureUse4),
};
template <>
inline constexpr RecordLayout recordLayout<ExtendedSoundHeader> =
    RecordLayout::Describe<ExtendedSoundHeader>("ExtendedSoundHeader", extendedSoundHeaderFields);
