// The 'EMIT' record: one muzzle's projectile, damage, muzzle particles and sound, and its automatic bursts.
#pragma once

#include "foundation/MResource.h"
#include "foundation/RecordLayout.h"
#include "foundation/ResourceVersionHeader.h"
#include "weapons/RecordLimits.h"

#include <cstdint>

// 136 bytes, every field one 32-bit word; times in seconds. Reversed (minimum, maximum) pairs are swapped by the
// manager's own rule; the burst sizes are also kept within 1..32767 so that the burst draw never divides by zero.
#pragma pack(push, 1)
struct EmitterPropertiesResource {
    static constexpr uint32_t kType = MResource::MakeType("EMIT");
    static constexpr uint32_t kSize = 136;
    static constexpr uint32_t kMaximumBurstShots = 32767;

    ResourceVersionHeader header;
    uint32_t projectileID; // 'PROJ', always used
    uint32_t projectileIndex;
    float burstDelayMin; // wait before a burst
    float burstDelayMax;
    float shotDelayMin; // between the shots of a burst
    float shotDelayMax;
    uint32_t burstShotsMin;
    uint32_t burstShotsMax;
    float damage; // handed to each projectile
    uint32_t hasParticle; // only 1 switches the muzzle particles on
    uint32_t particleID;
    uint32_t particleIndex;
    uint32_t particleCount;
    uint32_t hasSound; // only 1 switches the firing sound on
    uint32_t soundCategoryID;
    uint32_t soundCategoryIndex;
    uint32_t particleStreak; // 1: the particles spread along the projectile's velocity
    float streakMinPercent;
    float streakMaxPercent;
    uint32_t reserved[7];
};
#pragma pack(pop)

static_assert(sizeof(EmitterPropertiesResource) == EmitterPropertiesResource::kSize);

inline constexpr FieldDescriptor emitterPropertiesResourceFields[] = {
    RECORD_FIELD(EmitterPropertiesResource, header),
    RECORD_FIELD(EmitterPropertiesResource, projectileID).Refers(recordlimits::kProjectileType).Default(recordlimits::kNone),
    RECORD_FIELD(EmitterPropertiesResource, projectileIndex).Default(recordlimits::kNone),
    RECORD_FIELD(EmitterPropertiesResource, burstDelayMin).Default(3.0),
    RECORD_FIELD(EmitterPropertiesResource, burstDelayMax).Default(3.0),
    RECORD_FIELD(EmitterPropertiesResource, shotDelayMin).Default(1.0),
    RECORD_FIELD(EmitterPropertiesResource, shotDelayMax).Default(1.0),
    RECORD_FIELD(EmitterPropertiesResource, burstShotsMin).Clamp(1, EmitterPropertiesResource::kMaximumBurstShots),
    RECORD_FIELD(EmitterPropertiesResource, burstShotsMax).Clamp(1, EmitterPropertiesResource::kMaximumBurstShots),
    RECORD_FIELD(EmitterPropertiesResource, damage).Range(recordlimits::kPositive, recordlimits::kFloatMax, 1.0),
    RECORD_FIELD(EmitterPropertiesResource, hasParticle),
    RECORD_FIELD(EmitterPropertiesResource, particleID).Refers(recordlimits::kParticleType).Default(recordlimits::kNone),
    RECORD_FIELD(EmitterPropertiesResource, particleIndex).Default(recordlimits::kNone),
    RECORD_FIELD(EmitterPropertiesResource, particleCount).Clamp(0, recordlimits::kMaximumParticleCount),
    RECORD_FIELD(EmitterPropertiesResource, hasSound),
    RECORD_FIELD(EmitterPropertiesResource, soundCategoryID).Refers(recordlimits::kSoundCategoryType).Default(recordlimits::kNone),
    RECORD_FIELD(EmitterPropertiesResource, soundCategoryIndex).Default(recordlimits::kNone),
    RECORD_FIELD(EmitterPropertiesResource, particleStreak).Clamp(0, 1),
    RECORD_FIELD(EmitterPropertiesResource, streakMinPercent),
    RECORD_FIELD(EmitterPropertiesResource, streakMaxPercent).Default(100.0),
    RECORD_FIELD(EmitterPropertiesResource, reserved),
};

template <>
inline constexpr RecordLayout recordLayout<EmitterPropertiesResource> =
    RecordLayout::Describe<EmitterPropertiesResource>("EmitterPropertiesResource", emitterPropertiesResourceFields);
