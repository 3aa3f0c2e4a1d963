// The 'CARR' record: the carrier's hull, layers, turret mounts, collision circles, deck, motion, sounds and voices.
#pragma once

#include "foundation/MResource.h"
#include "foundation/RecordLayout.h"
#include "foundation/ResourceVersionHeader.h"
#include "weapons/RecordLimits.h"

#include <cstddef>
#include <cstdint>

// One sound or pilot voice of the record: its use flag, 'SCAT' category ID and the store index it resolves to.
#pragma pack(push, 1)
struct CarrierSoundEntry {
    // Clamped to 0 or 1. The drone source treats only 1 as in use.
    uint32_t used;
    uint32_t id;
    // Written by the manager's reference step. It defaults to kNone, so an unresolved entry reads
    // as none.
    uint32_t index;
};
#pragma pack(pop)

// Validation rules for the three words of every embedded entry: the flag is clamped, the ID is
// marked as a sound category reference, and both the ID and the index default to kNone.
inline constexpr FieldDescriptor carrierSoundEntryFields[] = {
    RECORD_FIELD(CarrierSoundEntry, used).Clamp(0, 1),
    RECORD_FIELD(CarrierSoundEntry, id).Refers(recordlimits::kSoundCategoryType).Default(recordlimits::kNone),
    RECORD_FIELD(CarrierSoundEntry, index).Default(recordlimits::kNone),
};

// The entry's layout, built from the table above, so that each record member of this type is
// described by the same rules.
template <>
inline constexpr RecordLayout recordLayout<CarrierSoundEntry> =
    RecordLayout::Describe<CarrierSoundEntry>("CarrierSoundEntry", carrierSoundEntryFields);

// 3536 bytes, every field one 32-bit word. Positions are in the carrier's own frame (first coordinate to starboard,
// second forward along the heading); angles and turn rates in degrees in files (the carrier turns its own copy's
// four rates into radians when it starts). The image slots are zero in files; the resolved images live in
// CarrierManager's side table. Sixteen layer, turret and collision-circle slots, four smoke particle slots.
#pragma pack(push, 1)
struct CarrierPropertiesResource {
    static constexpr uint32_t kType = MResource::MakeType("CARR");
    // Must equal sizeof, which the static_assert after the struct enforces.
    static constexpr uint32_t kSize = 3536;
    static constexpr uint32_t kSlots = 16;
    static constexpr uint32_t kParticleSlots = 4;
    // The upper clamp for collisionCircleCount, one below the 16 circle slots.
    static constexpr uint32_t kMaximumCollisionCircles = 15;
    // The upper clamp for ringSpriteCount.
    static constexpr uint32_t kMaximumRingSprites = 16;
    // The largest value accepted for deathDistortionType.
    static constexpr uint32_t kMaximumDistortionType = 43;

    ResourceVersionHeader header;
    uint32_t baseImageUsed;
    uint32_t baseImageID;
    PointerSlot baseImage;
    uint32_t damageScarImageUsed;
    uint32_t damageScarImageID;
    PointerSlot damageScarImage;
    uint32_t captureLightImageUsed;
    uint32_t captureLightImageID;
    PointerSlot captureLightImage;
    // Each explosion is a triple of use flag, record ID and resolved index. The status checks
    // demand both a use flag of 1 and an index other than kNone.
    uint32_t impactExplosionUsed;
    uint32_t impactExplosionID;
    uint32_t impactExplosionIndex;
    uint32_t deathExplosionUsed;
    uint32_t deathExplosionID;
    uint32_t deathExplosionIndex;
    uint32_t hasLayerImages;  // set by the reference step
    uint32_t layerImageCount; // set by the reference step
    uint32_t layerImageUsed[kSlots];
    uint32_t layerImageID[kSlots];
    PointerSlot layerImage[kSlots];
    float layerOffsetX[kSlots];
    float layerOffsetY[kSlots];
    float layerAngle[kSlots];  // added to the carrier heading
    float layerHeight[kSlots]; // 0: flat, no shadow
    uint32_t turretCount;      // set by the reference step
    uint32_t turretUsed[kSlots];
    uint32_t turretID[kSlots];
    // Counted into turretCount when resolved, whether or not turretUsed is set.
    uint32_t turretIndex[kSlots];
    float turretOffsetX[kSlots];
    float turretOffsetY[kSlots];
    float turretAngle[kSlots];
    float turretHeight[kSlots];
    // Defaults to 1 and is clamped to 0 or 1.
    uint32_t turretsFallWithShield;
    uint32_t damageParticleUsed[kParticleSlots];
    uint32_t damageParticleID[kParticleSlots];
    uint32_t damageParticleIndex[kParticleSlots];
    float damageParticleRate; // per second, for every smoking spot
    uint32_t smokeSpotCount;  // spots that smoke once the shield is gone
    float height;
    // Both shield bounds are clamped to at least 1 and default to 1. The manager swaps them when
    // they are out of order, so after validation the minimum is never above the maximum.
    float shieldMinimum;
    float shieldMaximum;
    float shieldPerLevel;
    // Clamped to 0..15. The status check needs a nonzero count with circle 0 used and given a
    // positive radius.
    uint32_t collisionCircleCount;
    uint32_t collisionCircleUsed[kSlots];
    float collisionCircleX[kSlots];
    float collisionCircleY[kSlots];
    // Clamped to zero or more, with a default of 16.
    float collisionCircleRadius[kSlots];
    uint32_t collisionCircleExplodes[kSlots];
    // Defaults to 256, and the status check wants more than 32.
    float awarenessDistance;
    float velocity;        // units per second
    float yawRate;         // degrees per second
    float yawAcceleration; // degrees per second squared
    // Deck coordinates and length in the carrier frame. deckLength is at least 1 and defaults to
    // 128.
    float deckX;
    float deckY;
    float deckLength;
    // The capture width, length and angle are each clamped to at least 1, with defaults 64, 64 and
    // 20.
    float captureWidth;
    float captureLength;
    float captureAngle; // degrees
    // Each sound or voice is a 12-byte entry. The drone entry is what the drone source reports.
    CarrierSoundEntry droneSound;
    CarrierSoundEntry impactSound;
    CarrierSoundEntry deathSound;
    CarrierSoundEntry underAttackVoice;
    // Sits between two voice entries. droneSound starts at 1440, and four entries of 12 bytes end
    // at 1488, where this word is asserted.
    float captureGap; // from a deck end to its capture area
    CarrierSoundEntry halfShieldVoice;
    CarrierSoundEntry criticalShieldVoice;
    CarrierSoundEntry destroyedVoice;
    CarrierSoundEntry takeoffVoice;
    CarrierSoundEntry landingVoice;
    // Defaults are 50, 25, 22.5 and 45. Offset 1552 follows from captureGap at 1488 plus 4 bytes
    // and five 12-byte entries.
    float escortVelocity;
    float escortAcceleration;
    float escortYawRate;
    float escortYawAcceleration;
    // The ring image triple, asserted at 1568, which is escortVelocity's 1552 plus the four escort
    // words.
    uint32_t ringImageUsed;
    uint32_t ringImageID;
    PointerSlot ringImage;
    // Clamped to 0..16.
    uint32_t ringSpriteCount;
    // Each ring radius defaults to 128 and has no clamp.
    float ringRadiusFront;
    float ringRadiusRear;
    float ringRadiusRight;
    float ringRadiusLeft;
    // Clamped to 0.5..16, with a default of 1.
    float ringSpriteScale;
    // Offset 1604 follows from ringImageUsed at 1568 plus nine words.
    uint32_t deathDistortionType;
    // 482 words starting at 1608 take 1928 bytes, ending exactly at 3536.
    uint32_t reserved[482];
};
#pragma pack(pop)

// These asserts pin the packed layout to the file format, so adding, removing or resizing a field
// stops the build.
static_assert(sizeof(CarrierPropertiesResource) == CarrierPropertiesResource::kSize);
static_assert(offsetof(CarrierPropertiesResource, layerImageUsed) == 100);
// 100 plus seven 16-word layer arrays of 64 bytes each gives 548.
static_assert(offsetof(CarrierPropertiesResource, turretCount) == 548);
// 548 plus the count word and seven 16-word turret arrays gives 1000.
static_assert(offsetof(CarrierPropertiesResource, turretsFallWithShield) == 1000);
// 1004 plus three 4-word particle arrays reaches 1052, and six single words follow before 1076.
static_assert(offsetof(CarrierPropertiesResource, collisionCircleCount) == 1076);
// 1080 plus five 16-word circle arrays of 64 bytes each gives 1400.
static_assert(offsetof(CarrierPropertiesResource, awarenessDistance) == 1400);
static_assert(offsetof(CarrierPropertiesResource, droneSound) == 1440);
static_assert(offsetof(CarrierPropertiesResource, captureGap) == 1488);
static_assert(offsetof(CarrierPropertiesResource, escortVelocity) == 1552);
static_assert(offsetof(CarrierPropertiesResource, ringImageUsed) == 1568);
static_assert(offsetof(CarrierPropertiesResource, deathDistortionType) == 1604);
static_assert(offsetof(CarrierPropertiesResource, reserved) == 1608);

// The reserved words are zeroed by the manager's own rule (without counting as a change), and the shield pair is
// put in order there.
inline constexpr FieldDescriptor carrierPropertiesResourceFields[] = {
    RECORD_FIELD(CarrierPropertiesResource, header),
    RECORD_FIELD(CarrierPropertiesResource, baseImageUsed).Clamp(0, 1),
    RECORD_FIELD(CarrierPropertiesResource, baseImageID).Refers(recordlimits::kSpriteType).Default(recordlimits::kNone),
    RECORD_FIELD(CarrierPropertiesResource, baseImage),
    RECORD_FIELD(CarrierPropertiesResource, damageScarImageUsed).Clamp(0, 1),
    RECORD_FIELD(CarrierPropertiesResource, damageScarImageID).Refers(recordlimits::kSpriteType).Default(recordlimits::kNone),
    RECORD_FIELD(CarrierPropertiesResource, damageScarImage),
    RECORD_FIELD(CarrierPropertiesResource, captureLightImageUsed).Clamp(0, 1),
    RECORD_FIELD(CarrierPropertiesResource, captureLightImageID).Refers(recordlimits::kSpriteType).Default(recordlimits::kNone),
    RECORD_FIELD(CarrierPropertiesResource, captureLightImage),
    RECORD_FIELD(CarrierPropertiesResource, impactExplosionUsed).Clamp(0, 1),
    RECORD_FIELD(CarrierPropertiesResource, impactExplosionID).Refers(recordlimits::kExplosionType).Default(recordlimits::kNone),
    RECORD_FIELD(CarrierPropertiesResource, impactExplosionIndex).Default(recordlimits::kNone),
    RECORD_FIELD(CarrierPropertiesResource, deathExplosionUsed).Clamp(0, 1),
    RECORD_FIELD(CarrierPropertiesResource, deathExplosionID).Refers(recordlimits::kExplosionType).Default(recordlimits::kNone),
    RECORD_FIELD(CarrierPropertiesResource, deathExplosionIndex).Default(recordlimits::kNone),
    RECORD_FIELD(CarrierPropertiesResource, hasLayerImages).Clamp(0, 1),
    RECORD_FIELD(CarrierPropertiesResource, layerImageCount),
    RECORD_FIELD(CarrierPropertiesResource, layerImageUsed).Clamp(0, 1),
    RECORD_FIELD(CarrierPropertiesResource, layerImageID).Refers(recordlimits::kSpriteType).Default(recordlimits::kNone),
    RECORD_FIELD(CarrierPropertiesResource, layerImage),
    RECORD_FIELD(CarrierPropertiesResource, layerOffsetX),
    RECORD_FIELD(CarrierPropertiesResource, layerOffsetY),
    RECORD_FIELD(CarrierPropertiesResource, layerAngle),
    RECORD_FIELD(CarrierPropertiesResource, layerHeight),
    RECORD_FIELD(CarrierPropertiesResource, turretCount),
    RECORD_FIELD(CarrierPropertiesResource, turretUsed).Clamp(0, 1),
    RECORD_FIELD(CarrierPropertiesResource, turretID).Refers(recordlimits::kTurretType).Default(recordlimits::kNone),
    RECORD_FIELD(CarrierPropertiesResource, turretIndex).Default(recordlimits::kNone),
    RECORD_FIELD(CarrierPropertiesResource, turretOffsetX),
    RECORD_FIELD(CarrierPropertiesResource, turretOffsetY),
    RECORD_FIELD(CarrierPropertiesResource, turretAngle),
    RECORD_FIELD(CarrierPropertiesResource, turretHeight),
    RECORD_FIELD(CarrierPropertiesResource, turretsFallWithShield).Clamp(0, 1).Default(1),
    RECORD_FIELD(CarrierPropertiesResource, damageParticleUsed).Clamp(0, 1),
    RECORD_FIELD(CarrierPropertiesResource, damageParticleID).Refers(recordlimits::kParticleType).Default(recordlimits::kNone),
    RECORD_FIELD(CarrierPropertiesResource, damageParticleIndex).Default(recordlimits::kNone),
    RECORD_FIELD(CarrierPropertiesResource, damageParticleRate).Clamp(0, recordlimits::kFloatMax).Default(16.0),
    RECORD_FIELD(CarrierPropertiesResource, smokeSpotCount),
    RECORD_FIELD(CarrierPropertiesResource, height),
    RECORD_FIELD(CarrierPropertiesResource, shieldMinimum).Clamp(1, recordlimits::kFloatMax).Default(1.0),
    RECORD_FIELD(CarrierPropertiesResource, shieldMaximum).Clamp(1, recordlimits::kFloatMax).Default(1.0),
    RECORD_FIELD(CarrierPropertiesResource, shieldPerLevel),
    RECORD_FIELD(CarrierPropertiesResource, collisionCircleCount).Clamp(0, CarrierPropertiesResource::kMaximumCollisionCircles),
    RECORD_FIELD(CarrierPropertiesResource, collisionCircleUsed).Clamp(0, 1),
    RECORD_FIELD(CarrierPropertiesResource, collisionCircleX),
    RECORD_FIELD(CarrierPropertiesResource, collisionCircleY),
    RECORD_FIELD(CarrierPropertiesResource, collisionCircleRadius).Clamp(0, recordlimits::kFloatMax).Default(16.0),
    RECORD_FIELD(CarrierPropertiesResource, collisionCircleExplodes).Clamp(0, 1),
    RECORD_FIELD(CarrierPropertiesResource, awarenessDistance).Clamp(0, recordlimits::kFloatMax).Default(256.0),
    RECORD_FIELD(CarrierPropertiesResource, velocity).Clamp(0, recordlimits::kFloatMax).Default(20.0),
    RECORD_FIELD(CarrierPropertiesResource, yawRate).Clamp(0, recordlimits::kFloatMax).Default(10.0),
    RECORD_FIELD(CarrierPropertiesResource, yawAcceleration).Clamp(0, recordlimits::kFloatMax).Default(10.0),
    RECORD_FIELD(CarrierPropertiesResource, deckX),
    RECORD_FIELD(CarrierPropertiesResource, deckY),
    RECORD_FIELD(CarrierPropertiesResource, deckLength).Clamp(1, recordlimits::kFloatMax).Default(128.0),
    RECORD_FIELD(CarrierPropertiesResource, captureWidth).Clamp(1, recordlimits::kFloatMax).Default(64.0),
    RECORD_FIELD(CarrierPropertiesResource, captureLength).Clamp(1, recordlimits::kFloatMax).Default(64.0),
    RECORD_FIELD(CarrierPropertiesResource, captureAngle).Clamp(1, recordlimits::kFloatMax).Default(20.0),
    RECORD_FIELD(CarrierPropertiesResource, droneSound),
    RECORD_FIELD(CarrierPropertiesResource, impactSound),
    RECORD_FIELD(CarrierPropertiesResource, deathSound),
    RECORD_FIELD(CarrierPropertiesResource, underAttackVoice),
    RECORD_FIELD(CarrierPropertiesResource, captureGap),
    RECORD_FIELD(CarrierPropertiesResource, halfShieldVoice),
    RECORD_FIELD(CarrierPropertiesResource, criticalShieldVoice),
    RECORD_FIELD(CarrierPropertiesResource, destroyedVoice),
    RECORD_FIELD(CarrierPropertiesResource, takeoffVoice),
    RECORD_FIELD(CarrierPropertiesResource, landingVoice),
    RECORD_FIELD(CarrierPropertiesResource, escortVelocity).Clamp(0, recordlimits::kFloatMax).Default(50.0),
    RECORD_FIELD(CarrierPropertiesResource, escortAcceleration).Clamp(0, recordlimits::kFloatMax).Default(25.0),
    RECORD_FIELD(CarrierPropertiesResource, escortYawRate).Clamp(0, recordlimits::kFloatMax).Default(22.5),
    RECORD_FIELD(CarrierPropertiesResource, escortYawAcceleration).Clamp(0, recordlimits::kFloatMax).Default(45.0),
    RECORD_FIELD(CarrierPropertiesResource, ringImageUsed).Clamp(0, 1),
    RECORD_FIELD(CarrierPropertiesResource, ringImageID).Refers(recordlimits::kSpriteType).Default(recordlimits::kNone),
    RECORD_FIELD(CarrierPropertiesResource, ringImage),
    RECORD_FIELD(CarrierPropertiesResource, ringSpriteCount).Clamp(0, CarrierPropertiesResource::kMaximumRingSprites),
    RECORD_FIELD(CarrierPropertiesResource, ringRadiusFront).Default(128.0),
    RECORD_FIELD(CarrierPropertiesResource, ringRadiusRear).Default(128.0),
    RECORD_FIELD(CarrierPropertiesResource, ringRadiusRight).Default(128.0),
    RECORD_FIELD(CarrierPropertiesResource, ringRadiusLeft).Default(128.0),
    RECORD_FIELD(CarrierPropertiesResource, ringSpriteScale).Clamp(0.5, 16.0).Default(1.0),
    RECORD_FIELD(CarrierPropertiesResource, deathDistortionType).Range(0, CarrierPropertiesResource::kMaximumDistortionType, 0),
    RECORD_FIELD(CarrierPropertiesResource, reserved),
};

// The record's layout, built from the field table above. The manager's generic reading and
// validation rely on it.
template <>
inline constexpr RecordLayout recordLayout<CarrierPropertiesResource> =
    RecordLayout::Describe<CarrierPropertiesResource>("CarrierPropertiesResource", carrierPropertiesResourceFields);
