// The old sound system's compressed sound header: the 64 bytes a sound effect record keeps at its byte 320.
#pragma once

#include "foundation/PointerSlot.h"
#include "foundation/RecordLayout.h"

#include <cstdint>

// Kept for what the records and the editor compare, never played: the mixer plays a SoundHeader built beside it.
// The numbers are in host order (the record keeps this block as run-time bytes, never flipped); the sample
// pointer and the other old pointers stay zero, the samples being found by their place in the record. Offsets
// follow the old two-byte alignment, so `numberFrames` lies at 22.
#pragma pack(push, 1)
struct CompressedSoundHeader {
    static constexpr uint8_t kEncodeStandard = 0x00;
    static constexpr uint8_t kEncodeCompressed = 0xFE;
    static constexpr uint8_t kEncodeExtended = 0xFF;
    static constexpr uint8_t kBaseFrequency = 60;
    static constexpr int16_t kFixedCompression = -1;

    PointerSlot samplePointer;
    uint32_t numberChannels;
    uint32_t sampleRate; // Hz, unsigned 16.16 fixed point
    uint32_t loopStart;
    uint32_t loopEnd;
    uint8_t encode;
    uint8_t baseFrequency;
    uint32_t numberFrames;
    uint8_t aiffSampleRate[10]; // the rate as an 80-bit extended number, most significant byte first
    PointerSlot markerChunk;
    uint32_t format; // 'raw ' 8-bit offset binary, 'sowt' 16-bit little-endian, 'twos' 16-bit big-endian
    uint32_t futureUse2;
    PointerSlot stateVariables;
    PointerSlot leftOverSamples;
    int16_t compressionID;
    uint16_t packetSize;
    uint16_t synthesizerID;
    uint16_t sampleSize; // bits per sample
};
#pragma pack(pop)

static_assert(sizeof(CompressedSoundHeader) == 64);

inline constexpr FieldDescriptor compressedSoundHeaderFields[] = {
    RECORD_FIELD(CompressedSoundHeader, samplePointer),
    RECORD_FIELD(CompressedSoundHeader, numberChannels),
    RECORD_FIELD(CompressedSoundHeader, sampleRate),
    RECORD_FIELD(CompressedSoundHeader, loopStart),
    RECORD_FIELD(CompressedSoundHeader, loopEnd),
    RECORD_FIELD(CompressedSoundHeader, encode),
    RECORD_FIELD(CompressedSoundHeader, baseFrequency),
    RECORD_FIELD(CompressedSoundHeader, numberFrames),
    RECORD_FIELD(CompressedSoundHeader, aiffSampleRate),
    RECORD_FIELD(CompressedSoundHeader, markerChunk),
    RECORD_FIELD(CompressedSoundHeader, format),
    RECORD_FIELD(CompressedSoundHeader, futureUse2),
    RECORD_FIELD(CompressedSoundHeader, stateVariables),
    RECORD_FIELD(CompressedSoundHeader, leftOverSamples),
    RECORD_FIELD(CompressedSoundHeader, compressionID),
    RECORD_FIELD(CompressedSoundHeader, packetSize),
    RECORD_FIELD(CompressedSoundHeader, synthesizerID),
    RECORD_FIELD(CompressedSoundHeader, sampleSize),
};

template <>
inline constexpr RecordLayout recordLayout<CompressedSoundHeader> =
    RecordLayout::Describe<CompressedSoundHeader>("CompressedSoundHeader", compressedSoundHeaderFields);
