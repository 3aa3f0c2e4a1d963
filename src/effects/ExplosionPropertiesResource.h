// The 'EXPL' record: up to eight particle clusters and eight debris clusters started together.
#pragma once

#include "effects/EffectRecordTypes.h"
#include "foundation/RecordLayout.h"
#include "foundation/ResourceVersionHeader.h"

#include <cstdint>

// 336 bytes, version 0x01010101. Slot i of each array of eight belongs together; the indexes are run-time slots
// the reference step fills, and the use flags are recomputed there from ID, index and count. The two reserved
// words before each group are kept in the file's byte order (nothing reads them).
#pragma pack(push, 1)
struct ExplosionPropertiesResource {
    static constexpr uint32_t kType = effectrecords::kExplosion;
    static constexpr uint32_t kSlots = 8;

    ResourceVersionHeader header;
    uint8_t particleReserved[4];
    uint32_t useParticle[kSlots];
    uint32_t particleID[kSlots];
    uint32_t particleIndex[kSlots];
    uint32_t particleCount[kSlots]; // before the graphical-complexity scaling
    uint8_t debrisReserved[4];
    uint32_t useDebris[kSlots];
    uint32_t debrisID[kSlots];
    uint32_t debrisIndex[kSlots];
    uint32_t debrisCount[kSlots];
    uint32_t reserved[10];
};
#pragma pack(pop)
static_assert(sizeof(ExplosionPropertiesResource) == 336);

inline constexpr FieldDescriptor explosionPropertiesResourceFields[] = {
    RECORD_FIELD(ExplosionPropertiesResource, header),
    RECORD_FIELD(ExplosionPropertiesResource, particleReserved),
    RECORD_FIELD(ExplosionPropertiesResource, useParticle).Clamp(0, 1),
    RECORD_FIELD(ExplosionPropertiesResource, particleID).Refers(effectrecords::kParticle).Default(effectrecords::kNone),
    RECORD_FIELD(ExplosionPropertiesResource, particleIndex).Default(effectrecords::kNone),
    RECORD_FIELD(ExplosionPropertiesResource, particleCount),
    RECORD_FIELD(ExplosionPropertiesResource, debrisReserved),
    RECORD_FIELD(ExplosionPropertiesResource, useDebris).Clamp(0, 1),
    RECORD_FIELD(ExplosionPropertiesResource, debrisID).Refers(effectrecords::kDebris).Default(effectrecords::kNone),
    RECORD_FIELD(ExplosionPropertiesResource, debrisIndex).Default(effectrecords::kNone),
    RECORD_FIELD(ExplosionPropertiesResource, debrisCount),
    RECORD_FIELD(ExplosionPropertiesResource, reserved),
};

template <>
inline constexpr RecordLayout recordLayout<ExplosionPropertiesResource> =
    RecordLayout::Describe<ExplosionPropertiesResource>("ExplosionPropertiesResource", explosionPropertiesResourceFields);
