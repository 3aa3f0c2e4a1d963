// The 644-byte head of a 'SEFF' record; the sound's data block (information block and WAVE image) follows it.
#pragma once

#include "foundation/MResource.h"
#include "foundation/RecordLayout.h"
#include "foundation/ResourceVersionHeader.h"

#include <cstdint>

// Stored in the writer's byte order: the frame and the numbers at 32 to 59 and 64 to 75. Run-time values in host
// order, never flipped: the header-ready flag (the reader clears it first), the old system's sound header at 320
// (CompressedSoundHeader and 4 spare bytes, written when the sound is parsed) and the data block's information
// block. The WAVE image's own numbers are little-endian. The samples are played in place, from record byte 708.
#pragma pack(push, 1)
struct SoundEffectPropertiesResourceHeader {
    static constexpr uint32_t kType = MResource::MakeType("SEFF");
    static constexpr uint32_t kSize = 644;
    static constexpr uint32_t kDataBlockOffset = 644;
    static constexpr uint32_t kSamplesOffset = 708; // data block + information block + WAVE header
    static constexpr uint32_t kNoCategory = 99999999;

    ResourceVersionHeader header;
    uint32_t reserved0;
    uint32_t soundCategoryIDs[4]; // 'SCAT' IDs, 99999999 none
    float level;                  // 0 .. 2
    float duration;               // seconds, computed when read
    uint32_t headerReady;         // 1 once the sound is parsed and playable
    uint32_t sampleFrames;        // computed when read
    uint32_t cueFlag;             // 0 or 1
    uint32_t cueFrame;            // with the cue flag: where a music chunk's successor begins
    uint8_t reserved1[244];       // zeroed by validation
    uint8_t soundHeader[68];      // CompressedSoundHeader, host order, no pointers
    uint8_t reserved2[256];
};
#pragma pack(pop)

static_assert(sizeof(SoundEffectPropertiesResourceHeader) == SoundEffectPropertiesResourceHeader::kSize);
static_assert(offsetof(SoundEffectPropertiesResourceHeader, soundHeader) == 320);

inline constexpr FieldDescriptor soundEffectPropertiesResourceHeaderFields[] = {
    RECORD_FIELD(SoundEffectPropertiesResourceHeader, header),
    RECORD_FIELD(SoundEffectPropertiesResourceHeader, reserved0),
    RECORD_FIELD(SoundEffectPropertiesResourceHeader, soundCategoryIDs)
        .Refers(MResource::MakeType("SCAT"))
        .Default(SoundEffectPropertiesResourceHeader::kNoCategory),
    RECORD_FIELD(SoundEffectPropertiesResourceHeader, level).Clamp(0.0, 2.0).Default(1.0),
    RECORD_FIELD(SoundEffectPropertiesResourceHeader, duration),
    RECORD_FIELD(SoundEffectPropertiesResourceHeader, headerReady),
    RECORD_FIELD(SoundEffectPropertiesResourceHeader, sampleFrames),
    RECORD_FIELD(SoundEffectPropertiesResourceHeader, cueFlag).Clamp(0, 1),
    RECORD_FIELD(SoundEffectPropertiesResourceHeader, cueFrame),
    RECORD_FIELD(SoundEffectPropertiesResourceHeader, reserved1),
    RECORD_FIELD(SoundEffectPropertiesResourceHeader, soundHeader),
    RECORD_FIELD(SoundEffectPropertiesResourceHeader, reserved2),
};

template <>
inline constexpr RecordLayout recordLayout<SoundEffectPropertiesResourceHeader> =
    RecordLayout::Describe<SoundEffectPropertiesResourceHeader>("SoundEffectPropertiesResourceHeader",
        soundEffectPropertiesResourceHeaderFields);
