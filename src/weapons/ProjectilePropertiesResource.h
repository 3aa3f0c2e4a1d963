// The 'PROJ' record: one kind of shot (bullet, missile, beam or bomb), its motion, effects and sounds.
#pragma once

#include "foundation/MResource.h"
#include "foundation/RecordLayout.h"
#include "foundation/ResourceVersionHeader.h"
#include "weapons/RecordLimits.h"

#include <cstdint>

// 464 bytes, every field one 32-bit word. Times in seconds, distances in play-field units, speeds in units per
// second, angles in degrees, rates in degrees per second. Only the block of the record's own kind is read at a
// shot; the four image slots are zero in files (the resolved images live in ProjectileManager's side table).
// A heading is measured clockwise from +y, so heading h moves along (sin h, cos h).
#pragma pack(push, 1)
struct ProjectilePropertiesResource {
    static constexpr uint32_t kType = MResource::MakeType("PROJ");
    static constexpr uint32_t kSize = 464;

    static constexpr uint32_t kBullet = 1;
    static constexpr uint32_t kMissile = 2;
    static constexpr uint32_t kBeam = 3;
    static constexpr uint32_t kBomb = 4;

    ResourceVersionHeader header;
    uint32_t imageID; // 'SPRT', always used
    PointerSlot image;
    uint32_t kind;

    // Bullet block.
    float bulletLifetime;
    float bulletSpeed;
    float bulletAcceleration;     // along the heading
    float bulletSideAcceleration; // across the heading, towards its right
    uint32_t bulletRandomSide;
    float bulletFadeTime;
    float waveFrequency; // cycles per second of the drawn offset along the heading
    float waveAmplitude;
    float wavePhase;
    float swayFrequency; // the same across the heading
    float swayAmplitude;
    float swayPhase;
    float waveRampTime;
    uint32_t wanderUsed;
    float wanderAngle; // largest change of heading per step
    float wanderInterval;
    float spinRate; // of the drawn image
    uint32_t spinRandomDirection;
    uint32_t bulletReserved[10];

    // Missile block.
    uint32_t homingMode; // 1 constant rate; 2 faster the farther off the heading, keeping the turning radius
    float missileLifetime;
    float missileSpeed;
    float missileMaximumSpeed;
    float missileAcceleration;
    float turnRate;        // mode 2: with the target dead ahead
    float maximumTurnRate; // mode 2: with the target straight behind
    float missileFadeTime;
    float acquireHalfAngle;
    float acquireRange;
    uint32_t missileReserved[8];

    // Beam block.
    float beamLifetime;
    float beamSpeed; // of the head at the start
    float beamMaximumSpeed;
    float beamAcceleration;
    float beamMaximumLength;
    float beamFadeTime;

    // Bomb block.
    uint32_t splashParticleUsed; // particles where the bomb lands on water
    uint32_t splashParticleID;
    uint32_t splashParticleIndex;
    uint32_t splashParticleCount;
    uint32_t bombReserved[6];
    float bombStartSpeed; // forward speed when dropped
    float bombEndSpeed;   // forward speed on landing
    float bombFallTime;
    uint32_t bombFrameMode; // 1 frames stepped over the fall; 2 the image animates at its own rate
    float blastRadius;      // added to the collision radius
    uint32_t craterImageUsed;
    uint32_t craterImageID;
    PointerSlot craterImage;
    uint32_t splashImageUsed;
    uint32_t splashImageID;
    PointerSlot splashImage;
    uint32_t splashSoundUsed;
    uint32_t splashSoundID;
    uint32_t splashSoundIndex;

    // Common tail.
    uint32_t primaryParticleUsed; // a cluster when the flight ends and when a bomb lands
    uint32_t primaryParticleID;
    uint32_t primaryParticleIndex;
    uint32_t primaryParticleCount;
    uint32_t secondaryParticleUsed;
    uint32_t secondaryParticleID;
    uint32_t secondaryParticleIndex;
    uint32_t secondaryParticleCount;
    uint32_t flightParticleUsed; // single particles left behind during flight
    uint32_t flightParticleID;
    uint32_t flightParticleIndex;
    float flightParticleRate; // per second
    uint32_t glowImageUsed;
    uint32_t glowImageID;
    PointerSlot glowImage;
    float glowRed;
    float glowGreen;
    float glowBlue;
    uint32_t additiveBlending;
    uint32_t deathSoundUsed;
    uint32_t deathSoundID;
    uint32_t deathSoundIndex;
    float lifetimeVariation; // percent either way (a bomb: its fall time)
    float headingSpread;     // degrees either way
    uint32_t passThrough;    // a hit flags the shot as spent and it flies on
    uint32_t framesFollowLife;
    uint32_t tailReserved[3];
};
#pragma pack(pop)

static_assert(sizeof(ProjectilePropertiesResource) == ProjectilePropertiesResource::kSize);
static_assert(offsetof(ProjectilePropertiesResource, homingMode) == 156);
static_assert(offsetof(ProjectilePropertiesResource, beamLifetime) == 228);
static_assert(offsetof(ProjectilePropertiesResource, splashParticleUsed) == 252);
static_assert(offsetof(ProjectilePropertiesResource, bombStartSpeed) == 292);
static_assert(offsetof(ProjectilePropertiesResource, primaryParticleUsed) == 348);
static_assert(offsetof(ProjectilePropertiesResource, framesFollowLife) == 448);

// Angles brought into 0..360 and reversed pairs are the manager's own rules. Only the references that the editor
// translates are marked: the crater, splash image, splash sound and splash particle IDs are left as they are.
inline constexpr FieldDescriptor projectilePropertiesResourceFields[] = {
    RECORD_FIELD(ProjectilePropertiesResource, header),
    RECORD_FIELD(ProjectilePropertiesResource, imageID).Refers(recordlimits::kSpriteType),
    RECORD_FIELD(ProjectilePropertiesResource, image),
    RECORD_FIELD(ProjectilePropertiesResource, kind).Range(1, 4, 1),
    RECORD_FIELD(ProjectilePropertiesResource, bulletLifetime).Range(recordlimits::kPositive, recordlimits::kFloatMax, 1.0),
    RECORD_FIELD(ProjectilePropertiesResource, bulletSpeed).Default(100.0),
    RECORD_FIELD(ProjectilePropertiesResource, bulletAcceleration),
    RECORD_FIELD(ProjectilePropertiesResource, bulletSideAcceleration),
    RECORD_FIELD(ProjectilePropertiesResource, bulletRandomSide).Clamp(0, 1).Default(1),
    RECORD_FIELD(ProjectilePropertiesResource, bulletFadeTime).Range(0, recordlimits::kFloatMax, 0.5),
    RECORD_FIELD(ProjectilePropertiesResource, waveFrequency).Default(1.0),
    RECORD_FIELD(ProjectilePropertiesResource, waveAmplitude),
    RECORD_FIELD(ProjectilePropertiesResource, wavePhase),
    RECORD_FIELD(ProjectilePropertiesResource, swayFrequency).Default(1.0),
    RECORD_FIELD(ProjectilePropertiesResource, swayAmplitude),
    RECORD_FIELD(ProjectilePropertiesResource, swayPhase),
    RECORD_FIELD(ProjectilePropertiesResource, waveRampTime).Clamp(0, recordlimits::kFloatMax),
    RECORD_FIELD(ProjectilePropertiesResource, wanderUsed).Clamp(0, 1),
    RECORD_FIELD(ProjectilePropertiesResource, wanderAngle),
    RECORD_FIELD(ProjectilePropertiesResource, wanderInterval),
    RECORD_FIELD(ProjectilePropertiesResource, spinRate),
    RECORD_FIELD(ProjectilePropertiesResource, spinRandomDirection).Clamp(0, 1),
    RECORD_FIELD(ProjectilePropertiesResource, bulletReserved),
    RECORD_FIELD(ProjectilePropertiesResource, homingMode).Range(1, 2, 1),
    RECORD_FIELD(ProjectilePropertiesResource, missileLifetime).Range(recordlimits::kPositive, recordlimits::kFloatMax, 1.0),
    RECORD_FIELD(ProjectilePropertiesResource, missileSpeed).Default(100.0),
    RECORD_FIELD(ProjectilePropertiesResource, missileMaximumSpeed).Default(100.0),
    RECORD_FIELD(ProjectilePropertiesResource, missileAcceleration),
    RECORD_FIELD(ProjectilePropertiesResource, turnRate).Default(180.0),
    RECORD_FIELD(ProjectilePropertiesResource, maximumTurnRate).Default(180.0),
    RECORD_FIELD(ProjectilePropertiesResource, missileFadeTime).Range(0, recordlimits::kFloatMax, 0.5),
    RECORD_FIELD(ProjectilePropertiesResource, acquireHalfAngle).Clamp(1, 180).Default(90.0),
    RECORD_FIELD(ProjectilePropertiesResource, acquireRange).Clamp(1, recordlimits::kFloatMax).Default(300.0),
    RECORD_FIELD(ProjectilePropertiesResource, missileReserved),
    RECORD_FIELD(ProjectilePropertiesResource, beamLifetime).Range(recordlimits::kPositive, recordlimits::kFloatMax, 1.0),
    RECORD_FIELD(ProjectilePropertiesResource, beamSpeed).Default(100.0),
    RECORD_FIELD(ProjectilePropertiesResource, beamMaximumSpeed).Default(100.0),
    RECORD_FIELD(ProjectilePropertiesResource, beamAcceleration),
    RECORD_FIELD(ProjectilePropertiesResource, beamMaximumLength).Range(0, recordlimits::kFloatMax, 100.0),
    RECORD_FIELD(ProjectilePropertiesResource, beamFadeTime).Range(0, recordlimits::kFloatMax, 0.5),
    RECORD_FIELD(ProjectilePropertiesResource, splashParticleUsed).Clamp(0, 1),
    RECORD_FIELD(ProjectilePropertiesResource, splashParticleID).Default(recordlimits::kNone),
    RECORD_FIELD(ProjectilePropertiesResource, splashParticleIndex).Default(recordlimits::kNone),
    RECORD_FIELD(ProjectilePropertiesResource, splashParticleCount).Clamp(0, recordlimits::kMaximumParticleCount),
    RECORD_FIELD(ProjectilePropertiesResource, bombReserved),
    RECORD_FIELD(ProjectilePropertiesResource, bombStartSpeed).Default(100.0),
    RECORD_FIELD(ProjectilePropertiesResource, bombEndSpeed).Default(25.0),
    // A fall time of 0 would divide by zero in the fall; below one frame step it becomes the default.
    RECORD_FIELD(ProjectilePropertiesResource, bombFallTime).Range(recordlimits::kFrameStep, recordlimits::kFloatMax, 1.0),
    RECORD_FIELD(ProjectilePropertiesResource, bombFrameMode).Default(1),
    RECORD_FIELD(ProjectilePropertiesResource, blastRadius).Clamp(0, recordlimits::kFloatMax),
    RECORD_FIELD(ProjectilePropertiesResource, craterImageUsed).Clamp(0, 1),
    RECORD_FIELD(ProjectilePropertiesResource, craterImageID).Default(recordlimits::kNone),
    RECORD_FIELD(ProjectilePropertiesResource, craterImage),
    RECORD_FIELD(ProjectilePropertiesResource, splashImageUsed).Clamp(0, 1),
    RECORD_FIELD(ProjectilePropertiesResource, splashImageID).Default(recordlimits::kNone),
    RECORD_FIELD(ProjectilePropertiesResource, splashImage),
    RECORD_FIELD(ProjectilePropertiesResource, splashSoundUsed).Clamp(0, 1),
    RECORD_FIELD(ProjectilePropertiesResource, splashSoundID).Default(recordlimits::kNone),
    RECORD_FIELD(ProjectilePropertiesResource, splashSoundIndex).Default(recordlimits::kNone),
    RECORD_FIELD(ProjectilePropertiesResource, primaryParticleUsed).Clamp(0, 1),
    RECORD_FIELD(ProjectilePropertiesResource, primaryParticleID).Refers(recordlimits::kParticleType).Default(recordlimits::kNone),
    RECORD_FIELD(ProjectilePropertiesResource, primaryParticleIndex).Default(recordlimits::kNone),
    RECORD_FIELD(ProjectilePropertiesResource, primaryParticleCount).Clamp(0, recordlimits::kMaximumParticleCount),
    RECORD_FIELD(ProjectilePropertiesResource, secondaryParticleUsed).Clamp(0, 1),
    RECORD_FIELD(ProjectilePropertiesResource, secondaryParticleID).Refers(recordlimits::kParticleType).Default(recordlimits::kNone),
    RECORD_FIELD(ProjectilePropertiesResource, secondaryParticleIndex).Default(recordlimits::kNone),
    RECORD_FIELD(ProjectilePropertiesResource, secondaryParticleCount).Clamp(0, recordlimits::kMaximumParticleCount),
    RECORD_FIELD(ProjectilePropertiesResource, flightParticleUsed).Clamp(0, 1),
    RECORD_FIELD(ProjectilePropertiesResource, flightParticleID).Refers(recordlimits::kParticleType).Default(recordlimits::kNone),
    RECORD_FIELD(ProjectilePropertiesResource, flightParticleIndex).Default(recordlimits::kNone),
    RECORD_FIELD(ProjectilePropertiesResource, flightParticleRate).Clamp(0, recordlimits::kFloatMax),
    RECORD_FIELD(ProjectilePropertiesResource, glowImageUsed).Clamp(0, 1),
    RECORD_FIELD(ProjectilePropertiesResource, glowImageID).Refers(recordlimits::kSpriteType).Default(recordlimits::kNone),
    RECORD_FIELD(ProjectilePropertiesResource, glowImage),
    RECORD_FIELD(ProjectilePropertiesResource, glowRed).Clamp(0, 1).Default(1.0),
    RECORD_FIELD(ProjectilePropertiesResource, glowGreen).Clamp(0, 1).Default(1.0),
    RECORD_FIELD(ProjectilePropertiesResource, glowBlue).Clamp(0, 1).Default(1.0),
    RECORD_FIELD(ProjectilePropertiesResource, additiveBlending).Clamp(0, 1),
    RECORD_FIELD(ProjectilePropertiesResource, deathSoundUsed).Clamp(0, 1),
    RECORD_FIELD(ProjectilePropertiesResource, deathSoundID).Refers(recordlimits::kSoundCategoryType),
    RECORD_FIELD(ProjectilePropertiesResource, deathSoundIndex),
    RECORD_FIELD(ProjectilePropertiesResource, lifetimeVariation).Clamp(0, 100),
    RECORD_FIELD(ProjectilePropertiesResource, headingSpread).Clamp(0, 180),
    RECORD_FIELD(ProjectilePropertiesResource, passThrough).Clamp(0, 1),
    RECORD_FIELD(ProjectilePropertiesResource, framesFollowLife).Clamp(0, 1),
    RECORD_FIELD(ProjectilePropertiesResource, tailReserved),
};

template <>
inline constexpr RecordLayout recordLayout<ProjectilePropertiesResource> = RecordLayout::Describe<
    ProjectilePropertiesResource>("ProjectilePropertiesResource", projectilePropertiesResourceFields);
