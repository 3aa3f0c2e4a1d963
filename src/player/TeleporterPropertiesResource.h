// The 'TELE' record: a teleporter's four images, drift and spin, health and smoke, and where it sends the plane.
#pragma once

#include "foundation/MResource.h"
#include "foundation/RecordLayout.h"
#include "foundation/ResourceVersionHeader.h"
#include "player/GoodyPropertiesResource.h"
#include "weapons/RecordLimits.h"

#include <cstdint>

// 2444 bytes, every field one 32-bit word. An image reference is (use flag, 'SPRT' ID, pointer slot); the slots are
// zero in files and the images live in TeleporterManager's side table. Angles and rates in degrees (per second).
#pragma pack(push, 1)
struct TeleporterPropertiesResource {
    // The four-character type tag shared by every teleporter record.
    static constexpr uint32_t kType = MResource::MakeType("TELE");
    // Checked against `sizeof` below: 408 bytes of fields plus 509 reserved words × 4 = 2444.
    static constexpr uint32_t kSize = 2444;
    // Sizes each per-point smoke array. The manager resolves each point's particle separately.
    static constexpr uint32_t kSmokePoints = 4;

    // teleportMode: where the plane is sent.
    static constexpr uint32_t kRandomPoint = 1;
    static constexpr uint32_t kRandomTeleporter = 2;
    static constexpr uint32_t kJump = 3;
    static constexpr uint32_t kRandomMode = 4; // one of 1 to 5, drawn at each use
    static constexpr uint32_t kSameKind = 5;
    static constexpr uint32_t kNextOfKind = 6;

    // Comes first, before any field the table clamps.
    ResourceVersionHeader header;
    uint32_t baseImageUsed;
    uint32_t baseImageID;
    // Zero in files. The resolved image lives in the manager's side table, not here.
    PointerSlot baseImage;
    uint32_t overlayImageUsed;
    uint32_t overlayImageID;
    PointerSlot overlayImage;
    uint32_t glowImageUsed;
    uint32_t glowImageID;
    PointerSlot glowImage;
    uint32_t rechargeImageUsed; // shown while disarmed
    uint32_t rechargeImageID;
    PointerSlot rechargeImage;
    uint32_t impactExplosionUsed;
    uint32_t impactExplosionID;
    // Filled by the manager from the ID. Its default before resolving is `kNone`.
    uint32_t impactExplosionIndex;
    uint32_t deathExplosionUsed;
    uint32_t deathExplosionID;
    uint32_t deathExplosionIndex;
    // The four arrays are parallel: index i across all of them describes smoke point i.
    uint32_t damageParticleUsed[kSmokePoints];
    uint32_t damageParticleID[kSmokePoints];
    uint32_t damageParticleIndex[kSmokePoints];
    float damageParticleOffsetX[kSmokePoints]; // across the heading
    float damageParticleOffsetY[kSmokePoints]; // along the heading
    // Clamped to 0 through the motion limit; defaults to 16.
    float damageParticleRate;
    uint32_t baseAdditive;
    uint32_t overlayAdditive;
    uint32_t rechargeAdditive;
    uint32_t baseShadow;
    uint32_t overlayShadow;
    uint32_t rechargeShadow;
    // Clamped to 0 through 6 with a default of 1. `Teleport` treats 0 like 1.
    uint32_t teleportMode;
    float teleportDistance; // mode 3's jump
    // Defaults to 1, which keeps the plane's heading. Only a 0 draws a new one.
    uint32_t keepsHeading;
    uint32_t rearmDelayUsed;
    // May be negative after the table's clamp. The manager then replaces it with 1.
    float rearmDelay;
    uint32_t unusedFlag; // kept for the layout; nothing reads it
    uint32_t damageable;
    // Both bounds are clamped to at least 1, and the manager orders the pair.
    float healthMinimum;
    float healthMaximum;
    float collisionRadius; // the collision grid and shots
    float teleportRadius;  // the plane
    uint32_t loopingSoundUsed;
    uint32_t loopingSoundID;
    uint32_t loopingSoundIndex;
    uint32_t impactSoundUsed;
    uint32_t impactSoundID;
    uint32_t impactSoundIndex;
    uint32_t deathSoundUsed;
    uint32_t deathSoundID;
    uint32_t deathSoundIndex;
    uint32_t firstActivationSoundUsed;
    uint32_t firstActivationSoundID;
    uint32_t firstActivationSoundIndex;
    uint32_t secondActivationSoundUsed;
    uint32_t secondActivationSoundID;
    uint32_t secondActivationSoundIndex;
    uint32_t wanders; // otherwise it stays put
    float turnRateMinimum;
    float turnRateMaximum;
    float speedMinimum;
    float speedMaximum;
    float turnAngleMinimum;
    float turnAngleMaximum;
    float turnIntervalMinimum;
    float turnIntervalMaximum;
    uint32_t baseSpins;
    float baseSpinRateMinimum;
    float baseSpinRateMaximum;
    uint32_t baseSpinDirectionRandom;
    uint32_t overlaySpins;
    float overlaySpinRateMinimum;
    float overlaySpinRateMaximum;
    uint32_t overlaySpinDirectionRandom;
    float glowRed;
    float glowGreen;
    float glowBlue;
    // Clamped to 10 through the motion limit; 100 by default.
    float overlayScalePercent;
    uint32_t overlayFirst; // the overlay under the base image
    uint32_t activationDistortion;
    // 509 words fill the record from offset 408 up to 2444.
    uint32_t reserved[509];
};
#pragma pack(pop)

// These asserts fail the build if any field is inserted, removed or resized. Example: seven words
// after `damageParticleRate` at 184 put `teleportMode` at 184 + 28 = 212.
static_assert(sizeof(TeleporterPropertiesResource) == TeleporterPropertiesResource::kSize);
static_assert(offsetof(TeleporterPropertiesResource, damageParticleRate) == 184);
static_assert(offsetof(TeleporterPropertiesResource, teleportMode) == 212);
static_assert(offsetof(TeleporterPropertiesResource, wanders) == 316);
static_assert(offsetof(TeleporterPropertiesResource, reserved) == 408);

// Swapped pairs, the "below 0 becomes 1" rules and the zeroed reserved words are TeleporterManager's own rules.
#define TELE_FIELD(member) RECORD_FIELD(TeleporterPropertiesResource, member)
// A flag is clamped to 0 or 1.
#define TELE_FLAG(member) TELE_FIELD(member).Clamp(0, 1)
// Rates and distances are clamped to 0 through the motion limit, with the given default.
#define TELE_RATE(member, value) TELE_FIELD(member).Clamp(0, goodylimits::kMotionLimit).Default(value)
// The same limit on both sides of zero, so negatives are allowed. Both radii use this, which is
// why the manager turns a negative radius into 1.
#define TELE_SPIN(member, value) TELE_FIELD(member).Clamp(-goodylimits::kMotionLimit, goodylimits::kMotionLimit).Default(value)
// Colour channels are clamped to 0 through 1 and default to full.
#define TELE_COLOUR(member) TELE_FIELD(member).Clamp(0, 1).Default(1.0)
#define TELE_NONE(member) TELE_FIELD(member).Default(goodylimits::kNone)
// Expands to three descriptors: the use flag, the sprite ID defaulting to `kNone`, and the pointer
// slot.
#define TELE_IMAGE(prefix)                                                                                           \
    TELE_FLAG(prefix##Used), TELE_FIELD(prefix##ID).Refers(recordlimits::kSpriteType).Default(goodylimits::kNone),  \
        TELE_FIELD(prefix)
// Expands to three descriptors: the use flag, the ID that must refer to `type`, and the index
// defaulting to `kNone` until resolved.
#define TELE_REFERENCE(prefix, type)                                                                                 \
    TELE_FLAG(prefix##Used), TELE_FIELD(prefix##ID).Refers(type).Default(goodylimits::kNone), TELE_NONE(prefix##Index)

// One entry per member, array members included, in the struct's member order.
inline constexpr FieldDescriptor teleporterPropertiesResourceFields[] = {
    TELE_FIELD(header),
    TELE_IMAGE(baseImage),
    TELE_IMAGE(overlayImage),
    TELE_IMAGE(glowImage),
    TELE_IMAGE(rechargeImage),
    TELE_REFERENCE(impactExplosion, recordlimits::kExplosionType),
    TELE_REFERENCE(deathExplosion, recordlimits::kExplosionType),
    TELE_FLAG(damageParticleUsed),
    TELE_FIELD(damageParticleID).Refers(recordlimits::kParticleType).Default(goodylimits::kNone),
    TELE_NONE(damageParticleIndex),
    TELE_SPIN(damageParticleOffsetX, 0.0),
    TELE_SPIN(damageParticleOffsetY, 0.0),
    TELE_RATE(damageParticleRate, 16.0),
    TELE_FLAG(baseAdditive),
    TELE_FLAG(overlayAdditive),
    TELE_FLAG(rechargeAdditive),
    TELE_FLAG(baseShadow),
    TELE_FLAG(overlayShadow),
    TELE_FLAG(rechargeShadow),
    TELE_FIELD(teleportMode).Clamp(0, TeleporterPropertiesResource::kNextOfKind).Default(1),
    TELE_RATE(teleportDistance, 256.0),
    TELE_FLAG(keepsHeading).Default(1),
    TELE_FLAG(rearmDelayUsed),
    TELE_FIELD(rearmDelay).Clamp(-goodylimits::kMotionLimit, goodylimits::kMotionLimit).Default(5.0),
    TELE_FLAG(unusedFlag),
    TELE_FLAG(damageable),
    TELE_FIELD(healthMinimum).Clamp(1, recordlimits::kFloatMax),
    TELE_FIELD(healthMaximum).Clamp(1, recordlimits::kFloatMax),
    TELE_SPIN(collisionRadius, 32.0),
    TELE_SPIN(teleportRadius, 32.0),
    TELE_REFERENCE(loopingSound, recordlimits::kSoundCategoryType),
    TELE_REFERENCE(impactSound, recordlimits::kSoundCategoryType),
    TELE_REFERENCE(deathSound, recordlimits::kSoundCategoryType),
    TELE_REFERENCE(firstActivationSound, recordlimits::kSoundCategoryType),
    TELE_REFERENCE(secondActivationSound, recordlimits::kSoundCategoryType),
    TELE_FLAG(wanders),
    TELE_RATE(turnRateMinimum, 90.0),
    TELE_RATE(turnRateMaximum, 90.0),
    TELE_RATE(speedMinimum, 10.0),
    TELE_RATE(speedMaximum, 10.0),
    TELE_RATE(turnAngleMinimum, 0.0),
    TELE_RATE(turnAngleMaximum, 10.0),
    TELE_RATE(turnIntervalMinimum, 2.0),
    TELE_RATE(turnIntervalMaximum, 2.0),
    TELE_FLAG(baseSpins),
    TELE_SPIN(baseSpinRateMinimum, 90.0),
    TELE_SPIN(baseSpinRateMaximum, 180.0),
    TELE_FLAG(baseSpinDirectionRandom),
    TELE_FLAG(overlaySpins),
    TELE_SPIN(overlaySpinRateMinimum, 90.0),
    TELE_SPIN(overlaySpinRateMaximum, 180.0),
    TELE_FLAG(overlaySpinDirectionRandom),
    TELE_COLOUR(glowRed),
    TELE_COLOUR(glowGreen),
    TELE_COLOUR(glowBlue),
    TELE_FIELD(overlayScalePercent).Clamp(10, goodylimits::kMotionLimit).Default(100.0),
    TELE_FLAG(overlayFirst),
    TELE_FIELD(activationDistortion).Range(0, goodylimits::kDistortionTypes, 0),
    TELE_FIELD(reserved),
};

#undef TELE_FIELD
#undef TELE_FLAG
#undef TELE_RATE
#undef TELE_SPIN
#undef TELE_COLOUR
#undef TELE_NONE
#undef TELE_IMAGE
#undef TELE_REFERENCE

// Ties the struct to its name and field table under `recordLayout`.
template <>
inline constexpr RecordLayout recordLayout<TeleporterPropertiesResource> =
    RecordLayout::Describe<TeleporterPropertiesResource>("TeleporterPropertiesResource", teleporterPropertiesResourceFields);
