// The 'WEAP' record: up to eight muzzles (emitters) with their offsets and angles, a firing sound and the timing
// of the trigger.
#pragma once

#include "foundation/MResource.h"
#include "foundation/RecordLayout.h"
#include "foundation/ResourceVersionHeader.h"
#include "weapons/RecordLimits.h"

#include <cstdint>

// 264 bytes; the slot arrays hold slot 0 first. Offsets in play-field units (x to the right of the heading, y
// ahead along it), angles in degrees (brought into 0..360 by the manager), times in seconds.
#pragma pack(push, 1)
struct WeaponPropertiesResource {
    static constexpr uint32_t kType = MResource::MakeType("WEAP");
    static constexpr uint32_t kSize = 264;
    static constexpr uint32_t kSlotCount = 8;

    ResourceVersionHeader header;
    uint32_t emitterUsed[kSlotCount]; // only 1 uses the slot
    uint32_t emitterID[kSlotCount];
    uint32_t emitterIndex[kSlotCount];
    float emitterOffsetX[kSlotCount];
    float emitterOffsetY[kSlotCount];
    float emitterAngle[kSlotCount];
    uint32_t hasSound;
    uint32_t soundCategoryID;
    uint32_t soundCategoryIndex;
    float reloadInterval; // least time between shots fired on demand
    float holdInterval;   // between held shots, and between shots in charge mode
    float chargeTime;     // to full charge
    float maxChargeFactor;
    uint32_t reserved[3];
};
#pragma pack(pop)

static_assert(sizeof(WeaponPropertiesResource) == WeaponPropertiesResource::kSize);

inline constexpr FieldDescriptor weaponPropertiesResourceFields[] = {
    RECORD_FIELD(WeaponPropertiesResource, header),
    RECORD_FIELD(WeaponPropertiesResource, emitterUsed).Clamp(0, 1),
    RECORD_FIELD(WeaponPropertiesResource, emitterID).Refers(recordlimits::kEmitterType).Default(recordlimits::kNone),
    RECORD_FIELD(WeaponPropertiesResource, emitterIndex).Default(recordlimits::kNone),
    RECORD_FIELD(WeaponPropertiesResource, emitterOffsetX),
    RECORD_FIELD(WeaponPropertiesResource, emitterOffsetY),
    RECORD_FIELD(WeaponPropertiesResource, emitterAngle),
    RECORD_FIELD(WeaponPropertiesResource, hasSound).Clamp(0, 1),
    RECORD_FIELD(WeaponPropertiesResource, soundCategoryID).Refers(recordlimits::kSoundCategoryType).Default(recordlimits::kNone),
    RECORD_FIELD(WeaponPropertiesResource, soundCategoryIndex).Default(recordlimits::kNone),
    RECORD_FIELD(WeaponPropertiesResource, reloadInterval).Clamp(0, recordlimits::kFloatMax),
    RECORD_FIELD(WeaponPropertiesResource, holdInterval).Clamp(0.1, recordlimits::kFloatMax),
    RECORD_FIELD(WeaponPropertiesResource, chargeTime).Clamp(0.1, recordlimits::kFloatMax).Default(2.0),
    RECORD_FIELD(WeaponPropertiesResource, maxChargeFactor).Clamp(1, recordlimits::kFloatMax).Default(3.0),
    RECORD_FIELD(WeaponPropertiesResource, reserved),
};

template <>
inline constexpr RecordLayout recordLayout<WeaponPropertiesResource> =
    RecordLayout::Describe<WeaponPropertiesResource>("WeaponPropertiesResource", weaponPropertiesResourceFields);
