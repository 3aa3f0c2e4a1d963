// The 'TURR' record: a rotating gun's four images, its weapon, how it aims, turns and recoils, its smoke and death.
#pragma once

#include "foundation/MResource.h"
#include "foundation/RecordLayout.h"
#include "foundation/ResourceVersionHeader.h"
#include "weapons/RecordLimits.h"

#include <cstdint>

// 1200 bytes, every field one 32-bit word. Angles in degrees; offsets in play-field units, in the mount frame
// (turned by the heading the host gives the mount) or the turret frame (turned by the turret's own heading).
// The four image slots are zero in files; the resolved images live in TurretManager's side table.
#pragma pack(push, 1)
struct TurretPropertiesResource {
    static constexpr uint32_t kType = MResource::MakeType("TURR");
    static constexpr uint32_t kSize = 1200;

    // aimMode
    static constexpr uint32_t kAimSpin = 1;    // keeps the mount heading, or spins at maxTurnRate
    static constexpr uint32_t kAimSweep = 2;   // turns back and forth toward random headings
    static constexpr uint32_t kAimTrack = 3;   // turns toward the host's target point
    static constexpr uint32_t kAimTrackToo = 4;
    static constexpr uint32_t kAimHold = 5;    // held at the absolute heading 0

    ResourceVersionHeader header;
    uint32_t baseImageUsed;
    uint32_t baseImageID; // drawn at the base point with the mount heading
    PointerSlot baseImage;
    uint32_t gunImageUsed;
    uint32_t gunImageID; // drawn at the gun centre with the turret's heading
    PointerSlot gunImage;
    uint32_t barrelImageUsed;
    uint32_t barrelImageID; // drawn once per used weapon emitter
    PointerSlot barrelImage;
    uint32_t destroyedImageUsed;
    uint32_t destroyedImageID;
    PointerSlot destroyedImage;
    uint32_t weaponUsed;
    uint32_t weaponID;
    uint32_t weaponIndex;
    uint32_t deathExplosionUsed;
    uint32_t deathExplosionID;
    uint32_t deathExplosionIndex;
    uint32_t deathSoundUsed;
    uint32_t deathSoundID;
    uint32_t deathSoundIndex;
    uint32_t damageParticleUsed;
    uint32_t damageParticleID;
    uint32_t damageParticleIndex;
    float damageParticleRate; // per second while damaged
    float pivotOffsetX;       // turning point from the base point, mount frame
    float pivotOffsetY;
    float weaponOffsetX; // weapon origin from the gun centre, turret frame
    float weaponOffsetY;
    uint32_t aimMode;
    float maxTurnRate;      // degrees per second
    float turnAcceleration; // degrees per second squared
    uint32_t barrelsRecoil;
    float recoilDistance;
    float recoilKickSpeed;   // units per second
    float recoilReturnSpeed; // units per second
    float baseOffsetX;       // base point from the mount point, mount frame
    float baseOffsetY;
    float gunOffsetX; // gun centre from the turning point, turret frame
    float gunOffsetY;
    uint32_t reserved[252];
};
#pragma pack(pop)

static_assert(sizeof(TurretPropertiesResource) == TurretPropertiesResource::kSize);
static_assert(offsetof(TurretPropertiesResource, aimMode) == 148);
static_assert(offsetof(TurretPropertiesResource, reserved) == 192);

// The reserved words are zeroed by the manager's own rule (without counting as a change), as is aimMode's
// "0 becomes 1, above 5 becomes 4".
inline constexpr FieldDescriptor turretPropertiesResourceFields[] = {
    RECORD_FIELD(TurretPropertiesResource, header),
    RECORD_FIELD(TurretPropertiesResource, baseImageUsed).Clamp(0, 1),
    RECORD_FIELD(TurretPropertiesResource, baseImageID).Refers(recordlimits::kSpriteType).Default(recordlimits::kNone),
    RECORD_FIELD(TurretPropertiesResource, baseImage),
    RECORD_FIELD(TurretPropertiesResource, gunImageUsed).Clamp(0, 1),
    RECORD_FIELD(TurretPropertiesResource, gunImageID).Refers(recordlimits::kSpriteType).Default(recordlimits::kNone),
    RECORD_FIELD(TurretPropertiesResource, gunImage),
    RECORD_FIELD(TurretPropertiesResource, barrelImageUsed).Clamp(0, 1),
    RECORD_FIELD(TurretPropertiesResource, barrelImageID).Refers(recordlimits::kSpriteType).Default(recordlimits::kNone),
    RECORD_FIELD(TurretPropertiesResource, barrelImage),
    RECORD_FIELD(TurretPropertiesResource, destroyedImageUsed).Clamp(0, 1),
    RECORD_FIELD(TurretPropertiesResource, destroyedImageID).Refers(recordlimits::kSpriteType).Default(recordlimits::kNone),
    RECORD_FIELD(TurretPropertiesResource, destroyedImage),
    RECORD_FIELD(TurretPropertiesResource, weaponUsed).Clamp(0, 1),
    RECORD_FIELD(TurretPropertiesResource, weaponID).Refers(recordlimits::kWeaponType).Default(recordlimits::kNone),
    RECORD_FIELD(TurretPropertiesResource, weaponIndex).Default(recordlimits::kNone),
    RECORD_FIELD(TurretPropertiesResource, deathExplosionUsed).Clamp(0, 1),
    RECORD_FIELD(TurretPropertiesResource, deathExplosionID).Refers(recordlimits::kExplosionType).Default(recordlimits::kNone),
    RECORD_FIELD(TurretPropertiesResource, deathExplosionIndex).Default(recordlimits::kNone),
    RECORD_FIELD(TurretPropertiesResource, deathSoundUsed).Clamp(0, 1),
    RECORD_FIELD(TurretPropertiesResource, deathSoundID).Refers(recordlimits::kSoundCategoryType).Default(recordlimits::kNone),
    RECORD_FIELD(TurretPropertiesResource, deathSoundIndex).Default(recordlimits::kNone),
    RECORD_FIELD(TurretPropertiesResource, damageParticleUsed).Clamp(0, 1),
    RECORD_FIELD(TurretPropertiesResource, damageParticleID).Refers(recordlimits::kParticleType).Default(recordlimits::kNone),
    RECORD_FIELD(TurretPropertiesResource, damageParticleIndex).Default(recordlimits::kNone),
    RECORD_FIELD(TurretPropertiesResource, damageParticleRate).Clamp(0, recordlimits::kFloatMax).Default(1.0),
    RECORD_FIELD(TurretPropertiesResource, pivotOffsetX).Clamp(-recordlimits::kImageOffset, recordlimits::kImageOffset),
    RECORD_FIELD(TurretPropertiesResource, pivotOffsetY).Clamp(-recordlimits::kImageOffset, recordlimits::kImageOffset),
    RECORD_FIELD(TurretPropertiesResource, weaponOffsetX).Clamp(-recordlimits::kImageOffset, recordlimits::kImageOffset),
    RECORD_FIELD(TurretPropertiesResource, weaponOffsetY).Clamp(-recordlimits::kImageOffset, recordlimits::kImageOffset),
    RECORD_FIELD(TurretPropertiesResource, aimMode).Default(1),
    RECORD_FIELD(TurretPropertiesResource, maxTurnRate).Clamp(0, recordlimits::kFloatMax).Default(180.0),
    RECORD_FIELD(TurretPropertiesResource, turnAcceleration).Clamp(0, recordlimits::kFloatMax).Default(180.0),
    RECORD_FIELD(TurretPropertiesResource, barrelsRecoil).Clamp(0, 1),
    RECORD_FIELD(TurretPropertiesResource, recoilDistance).Clamp(0, recordlimits::kFloatMax),
    RECORD_FIELD(TurretPropertiesResource, recoilKickSpeed).Clamp(0, recordlimits::kFloatMax).Default(16.0),
    RECORD_FIELD(TurretPropertiesResource, recoilReturnSpeed).Clamp(0, recordlimits::kFloatMax).Default(16.0),
    RECORD_FIELD(TurretPropertiesResource, baseOffsetX).Clamp(-recordlimits::kImageOffset, recordlimits::kImageOffset),
    RECORD_FIELD(TurretPropertiesResource, baseOffsetY).Clamp(-recordlimits::kImageOffset, recordlimits::kImageOffset),
    RECORD_FIELD(TurretPropertiesResource, gunOffsetX).Clamp(-recordlimits::kImageOffset, recordlimits::kImageOffset),
    RECORD_FIELD(TurretPropertiesResource, gunOffsetY).Clamp(-recordlimits::kImageOffset, recordlimits::kImageOffset),
    RECORD_FIELD(TurretPropertiesResource, reserved),
};

template <>
inline constexpr RecordLayout recordLayout<TurretPropertiesResource> =
    RecordLayout::Describe<TurretPropertiesResource>("TurretPropertiesResource", turretPropertiesResourceFields);
