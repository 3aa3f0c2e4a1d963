// The 'MUTR' record: a music track's chunk sound effects by type, and its cross-fade and lead times.
#pragma once

#include "foundation/MResource.h"
#include "foundation/RecordLayout.h"
#include "foundation/ResourceVersionHeader.h"

#include <cstdint>

// 1472 bytes, every field 32 bits wide in the writer's byte order. Each chunk list holds 'SEFF' IDs (99999999 an
// empty slot) and, beside them, the store indexes the reader resolves them to (files hold 99999999 there). Only
// the first 4 intro, 16 normal, 8 boss and 8 escort entries are ever played.
#pragma pack(push, 1)
struct MusicTrackPropertiesResource {
    static constexpr uint32_t kType = MResource::MakeType("MUTR");
    static constexpr uint32_t kSize = 1472;
    static constexpr uint32_t kNone = 99999999;
    static constexpr uint32_t kIntroCount = 8;
    static constexpr uint32_t kNormalCount = 32;
    static constexpr uint32_t kBossCount = 16;
    static constexpr uint32_t kEscortCount = 16;

    ResourceVersionHeader header;
    uint32_t introIDs[kIntroCount];
    uint32_t introIndexes[kIntroCount];
    uint32_t normalIDs[kNormalCount];
    uint32_t normalIndexes[kNormalCount];
    uint32_t bossIDs[kBossCount];
    uint32_t bossIndexes[kBossCount];
    uint32_t escortIDs[kEscortCount];
    uint32_t escortIndexes[kEscortCount];
    float crossfadeTime; // seconds, at least 0.1
    float leadTime;      // seconds, not negative
    uint32_t reserved[214];
};
#pragma pack(pop)

static_assert(sizeof(MusicTrackPropertiesResource) == MusicTrackPropertiesResource::kSize);
static_assert(offsetof(MusicTrackPropertiesResource, crossfadeTime) == 608);

inline constexpr FieldDescriptor musicTrackPropertiesResourceFields[] = {
    RECORD_FIELD(MusicTrackPropertiesResource, header),
    RECORD_FIELD(MusicTrackPropertiesResource, introIDs)
        .Refers(MResource::MakeType("SEFF")).Default(MusicTrackPropertiesResource::kNone),
    RECORD_FIELD(MusicTrackPropertiesResource, introIndexes).Default(MusicTrackPropertiesResource::kNone),
    RECORD_FIELD(MusicTrackPropertiesResource, normalIDs)
        .Refers(MResource::MakeType("SEFF")).Default(MusicTrackPropertiesResource::kNone),
    RECORD_FIELD(MusicTrackPropertiesResource, normalIndexes).Default(MusicTrackPropertiesResource::kNone),
    RECORD_FIELD(MusicTrackPropertiesResource, bossIDs)
        .Refers(MResource::MakeType("SEFF")).Default(MusicTrackPropertiesResource::kNone),
    RECORD_FIELD(MusicTrackPropertiesResource, bossIndexes).Default(MusicTrackPropertiesResource::kNone),
    RECORD_FIELD(MusicTrackPropertiesResource, escortIDs)
        .Refers(MResource::MakeType("SEFF")).Default(MusicTrackPropertiesResource::kNone),
    RECORD_FIELD(MusicTrackPropertiesResource, escortIndexes).Default(MusicTrackPropertiesResource::kNone),
    RECORD_FIELD(MusicTrackPropertiesResource, crossfadeTime).Clamp(0.1, 3.4e38).Default(1.0),
    RECORD_FIELD(MusicTrackPropertiesResource, leadTime).Clamp(0.0, 3.4e38).Default(0.5),
    RECORD_FIELD(MusicTrackPropertiesResource, reserved),
};

template <>
inline constexpr RecordLayout recordLayout<MusicTrackPropertiesResource> = RecordLayout::Describe<
    MusicTrackPropertiesResource>("MusicTrackPropertiesResource", musicTrackPropertiesResourceFields);
