// The 'TENT' record: a segmented arm's images, tip turret, chain of segments, health, smoke, explosions and sounds.
#pragma once

#include "foundation/MResource.h"
#include "foundation/RecordLayout.h"
#include "foundation/ResourceVersionHeader.h"
#include "weapons/RecordLimits.h"

#include <cstdint>

// 1248 bytes, every field one 32-bit word; angles in degrees. Turn rates, accelerations and bend limits are
// given for the first and the last segment and interpolated linearly between them. The three image slots are zero
// in files; the resolved images live in TentacleManager's side table.
#pragma pack(push, 1)
struct TentaclePropertiesResource {
    static constexpr uint32_t kType = MResource::MakeType("TENT");
    static constexpr uint32_t kSize = 1248;
    static constexpr uint32_t kMaximumSegments = 100;

    ResourceVersionHeader header;
    uint32_t baseImageUsed;
    uint32_t baseImageID;
    PointerSlot baseImage;
    uint32_t segmentImageUsed;
    uint32_t segmentImageID; // drawn for every segment; its drawn height sets the segment length
    PointerSlot segmentImage;
    uint32_t tipImageUsed;
    uint32_t tipImageID;
    PointerSlot tipImage;
    uint32_t turretUsed;
    uint32_t turretID;
    uint32_t turretIndex;
    uint32_t impactExplosionUsed;
    uint32_t impactExplosionID;
    uint32_t impactExplosionIndex;
    uint32_t deathExplosionUsed;
    uint32_t deathExplosionID;
    uint32_t deathExplosionIndex;
    uint32_t impactSoundUsed;
    uint32_t impactSoundID;
    uint32_t impactSoundIndex;
    uint32_t deathSoundUsed;
    uint32_t deathSoundID;
    uint32_t deathSoundIndex;
    uint32_t damageParticleUsed;
    uint32_t damageParticleID;
    uint32_t damageParticleIndex;
    float damageParticleRate; // per second from each damaged segment
    float baseOffsetX;        // base point from the mount point, mount frame
    float baseOffsetY;
    float turretOffsetX; // tip turret's mount from the end of the last segment, in that segment's frame
    float turretOffsetY;
    uint32_t segmentCount;
    float segmentStartTrim; // overlap at the base end of a segment image
    float segmentEndTrim;
    uint32_t brakingMode; // braking zone: 1 exact, 2 a half, 3 a fifth, 4 a fiftieth of it
    float baseTurnRate;   // degrees per second
    float tipTurnRate;
    float baseTurnAcceleration; // degrees per second squared
    float tipTurnAcceleration;
    uint32_t limitBend;
    float baseMaxBend; // degrees against the previous segment
    float tipMaxBend;
    uint32_t firstSegmentAims;
    uint32_t reservedFlag;
    float health; // 0 or less: never registered with the collision grid
    uint32_t solidToShip;
    float reservedValue;
    float collisionRadius; // of every segment's and the tip's circle
    uint32_t reserved[255];
};
#pragma pack(pop)

static_assert(sizeof(TentaclePropertiesResource) == TentaclePropertiesResource::kSize);
static_assert(offsetof(TentaclePropertiesResource, segmentCount) == 160);
static_assert(offsetof(TentaclePropertiesResource, reserved) == 228);

// brakingMode's "0 becomes 1, above 4 becomes 3", the negative radius becoming 1.0 and the zeroed reserved words
// are the manager's own rules.
inline constexpr FieldDescriptor tentaclePropertiesResourceFields[] = {
    RECORD_FIELD(TentaclePropertiesResource, header),
    RECORD_FIELD(TentaclePropertiesResource, baseImageUsed).Clamp(0, 1),
    RECORD_FIELD(TentaclePropertiesResource, baseImageID).Refers(recordlimits::kSpriteType).Default(recordlimits::kNone),
    RECORD_FIELD(TentaclePropertiesResource, baseImage),
    RECORD_FIELD(TentaclePropertiesResource, segmentImageUsed).Clamp(0, 1),
    RECORD_FIELD(TentaclePropertiesResource, segmentImageID).Refers(recordlimits::kSpriteType).Default(recordlimits::kNone),
    RECORD_FIELD(TentaclePropertiesResource, segmentImage),
    RECORD_FIELD(TentaclePropertiesResource, tipImageUsed).Clamp(0, 1),
    RECORD_FIELD(TentaclePropertiesResource, tipImageID).Refers(recordlimits::kSpriteType).Default(recordlimits::kNone),
    RECORD_FIELD(TentaclePropertiesResource, tipImage),
    RECORD_FIELD(TentaclePropertiesResource, turretUsed).Clamp(0, 1),
    RECORD_FIELD(TentaclePropertiesResource, turretID).Refers(recordlimits::kTurretType).Default(recordlimits::kNone),
    RECORD_FIELD(TentaclePropertiesResource, turretIndex).Default(recordlimits::kNone),
    RECORD_FIELD(TentaclePropertiesResource, impactExplosionUsed).Clamp(0, 1),
    RECORD_FIELD(TentaclePropertiesResource, impactExplosionID).Refers(recordlimits::kExplosionType).Default(recordlimits::kNone),
    RECORD_FIELD(TentaclePropertiesResource, impactExplosionIndex).Default(recordlimits::kNone),
    RECORD_FIELD(TentaclePropertiesResource, deathExplosionUsed).Clamp(0, 1),
    RECORD_FIELD(TentaclePropertiesResource, deathExplosionID).Refers(recordlimits::kExplosionType).Default(recordlimits::kNone),
    RECORD_FIELD(TentaclePropertiesResource, deathExplosionIndex).Default(recordlimits::kNone),
    RECORD_FIELD(TentaclePropertiesResource, impactSoundUsed).Clamp(0, 1),
    RECORD_FIELD(TentaclePropertiesResource, impactSoundID).Refers(recordlimits::kSoundCategoryType).Default(recordlimits::kNone),
    RECORD_FIELD(TentaclePropertiesResource, impactSoundIndex).Default(recordlimits::kNone),
    RECORD_FIELD(TentaclePropertiesResource, deathSoundUsed).Clamp(0, 1),
    RECORD_FIELD(TentaclePropertiesResource, deathSoundID).Refers(recordlimits::kSoundCategoryType).Default(recordlimits::kNone),
    RECORD_FIELD(TentaclePropertiesResource, deathSoundIndex).Default(recordlimits::kNone),
    RECORD_FIELD(TentaclePropertiesResource, damageParticleUsed).Clamp(0, 1),
    RECORD_FIELD(TentaclePropertiesResource, damageParticleID).Refers(recordlimits::kParticleType).Default(recordlimits::kNone),
    RECORD_FIELD(TentaclePropertiesResource, damageParticleIndex).Default(recordlimits::kNone),
    RECORD_FIELD(TentaclePropertiesResource, damageParticleRate).Clamp(0, recordlimits::kFloatMax).Default(1.0),
    RECORD_FIELD(TentaclePropertiesResource, baseOffsetX).Clamp(-recordlimits::kImageOffset, recordlimits::kImageOffset),
    RECORD_FIELD(TentaclePropertiesResource, baseOffsetY).Clamp(-recordlimits::kImageOffset, recordlimits::kImageOffset),
    RECORD_FIELD(TentaclePropertiesResource, turretOffsetX).Clamp(-recordlimits::kImageOffset, recordlimits::kImageOffset),
    RECORD_FIELD(TentaclePropertiesResource, turretOffsetY).Clamp(-recordlimits::kImageOffset, recordlimits::kImageOffset),
    RECORD_FIELD(TentaclePropertiesResource, segmentCount).Clamp(3, TentaclePropertiesResource::kMaximumSegments).Default(10),
    RECORD_FIELD(TentaclePropertiesResource, segmentStartTrim).Clamp(-recordlimits::kImageTrim, recordlimits::kImageTrim),
    RECORD_FIELD(TentaclePropertiesResource, segmentEndTrim).Clamp(-recordlimits::kImageTrim, recordlimits::kImageTrim),
    RECORD_FIELD(TentaclePropertiesResource, brakingMode).Default(1),
    RECORD_FIELD(TentaclePropertiesResource, baseTurnRate).Clamp(0, recordlimits::kFloatMax).Default(22.5),
    RECORD_FIELD(TentaclePropertiesResource, tipTurnRate).Clamp(0, recordlimits::kFloatMax).Default(45.0),
    RECORD_FIELD(TentaclePropertiesResource, baseTurnAcceleration).Clamp(0, recordlimits::kFloatMax).Default(22.5),
    RECORD_FIELD(TentaclePropertiesResource, tipTurnAcceleration).Clamp(0, recordlimits::kFloatMax).Default(45.0),
    RECORD_FIELD(TentaclePropertiesResource, limitBend).Clamp(0, 1).Default(1),
    RECORD_FIELD(TentaclePropertiesResource, baseMaxBend).Clamp(0, recordlimits::kFloatMax).Default(22.5),
    RECORD_FIELD(TentaclePropertiesResource, tipMaxBend).Clamp(0, recordlimits::kFloatMax).Default(45.0),
    RECORD_FIELD(TentaclePropertiesResource, firstSegmentAims).Clamp(0, 1),
    RECORD_FIELD(TentaclePropertiesResource, reservedFlag).Clamp(0, 1),
    RECORD_FIELD(TentaclePropertiesResource, health).Clamp(0, recordlimits::kFloatMax).Default(1.0),
    RECORD_FIELD(TentaclePropertiesResource, solidToShip).Clamp(0, 1),
    RECORD_FIELD(TentaclePropertiesResource, reservedValue).Clamp(0, recordlimits::kFloatMax).Default(1.0),
    RECORD_FIELD(TentaclePropertiesResource, collisionRadius).Default(8.0),
    RECORD_FIELD(TentaclePropertiesResource, reserved),
};

template <>
inline constexpr RecordLayout recordLayout<TentaclePropertiesResource> =
    RecordLayout::Describe<TentaclePropertiesResource>("TentaclePropertiesResource", tentaclePropertiesResourceFields);
