// The 'SCAT' record: how a sound category picks its effects and at which volume setting it plays.
#pragma once

#include "foundation/MResource.h"
#include "foundation/RecordLayout.h"
#include "foundation/ResourceVersionHeader.h"

#include <cstdint>

// 2088 bytes; the resource's description is the category's name. Membership is declared by the effects
// ('SEFF' records name up to four categories). The three words after the frame are stored in the writer's byte
// order; validation pulls each into its range (0 → 1, above the top → the top).
#pragma pack(push, 1)
struct SoundCategoryPropertiesResource {
    static constexpr uint32_t kType = MResource::MakeType("SCAT");
    static constexpr uint32_t kSize = 2088;
    // The three words end here: every version must reach this far.
    static constexpr uint32_t kMinimumSize = 44;

    static constexpr uint32_t kPlayModeRandom = 1;
    static constexpr uint32_t kPlayModeSequential = 2;
    static constexpr uint32_t kSelectorSoundEffects = 1;
    static constexpr uint32_t kSelectorVocal = 2;
    static constexpr uint32_t kSelectorDrone = 3;

    ResourceVersionHeader header;
    uint32_t playMode;       // 1 random, 2 sequential
    uint32_t secondModeWord; // 1 or 2; copied into the play list, read by no rule
    uint32_t volumeSelector; // 1 sound effects, 2 voices, 3 drones
    uint8_t reserved[2044];
};
#pragma pack(pop)

static_assert(sizeof(SoundCategoryPropertiesResource) == SoundCategoryPropertiesResource::kSize);

inline constexpr FieldDescriptor soundCategoryPropertiesResourceFields[] = {
    RECORD_FIELD(SoundCategoryPropertiesResource, header),
    RECORD_FIELD(SoundCategoryPropertiesResource, playMode).Clamp(1, 2).Default(1),
    RECORD_FIELD(SoundCategoryPropertiesResource, secondModeWord).Clamp(1, 2).Default(1),
    RECORD_FIELD(SoundCategoryPropertiesResource, volumeSelector).Clamp(1, 3).Default(1),
    RECORD_FIELD(SoundCategoryPropertiesResource, reserved),
};

template <>
inline constexpr RecordLayout recordLayout<SoundCategoryPropertiesResource> = RecordLayout::Describe<
    SoundCategoryPropertiesResource>("SoundCategoryPropertiesResource", soundCategoryPropertiesResourceFields);
