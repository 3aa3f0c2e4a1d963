// The 'EAIR' record: one enemy aircraft type, its images, weapons, effects, sounds, flight figures and formations.
#pragma once

#include "enemies/EnemyRecordTypes.h"
#include "foundation/PointerSlot.h"
#include "foundation/RecordLayout.h"
#include "foundation/ResourceVersionHeader.h"

#include <cstdint>

// 3680 bytes, version 0x01010101. Offsets in the aircraft's own frame (x right, y forward), angles in degrees, times in
// seconds, speeds in units per second. A reference is a use flag, an ID (99999999 for none) and a slot that holds the
// resolved store index (99999999 when not found); image slots stay zero in memory too, the images live in the manager's
// side table. `spareFlag2` is the radar's hidden flag (0 shown); `spareFlag3` set keeps the carrier's turrets off the
// flyer. It and the reserved tail are never converted; the tail reads as zeros after loading.
#pragma pack(push, 1)
struct EnemyAircraftPropertiesResource {
    // The resource type tag the store reads and writes.
    static constexpr uint32_t kType = enemyrecords::kEnemyAircraft;
    // The length of each of the four collision-circle arrays and of `collisionCircleExplodes`.
    static constexpr uint32_t kCircles = 32;
    // The layout clamps `collisionCircleCount` to this, so at most 15 of the 32 circle entries are
    // counted.
    static constexpr uint32_t kUsedCirclesLimit = 15;
    // The length of `allowProgrammedManeuver`.
    static constexpr uint32_t kProgrammedManeuvers = 5;

    ResourceVersionHeader header;
    // Each sheet reference is a triple: a use flag clamped to 0 or 1, an ID defaulting to none,
    // and a slot. The roll, second roll and loop sheets also carry a frame count, which the layout
    // leaves unclamped.
    uint32_t useNormalImage;
    uint32_t normalImageID;
    PointerSlot normalImage;
    uint32_t useRollImage;
    uint32_t rollImageID;
    PointerSlot rollImage;
    uint32_t rollImageFrames;
    uint32_t useRollImage2;
    uint32_t rollImage2ID;
    PointerSlot rollImage2;
    uint32_t rollImage2Frames;
    uint32_t useLoopImage;
    uint32_t loopImageID;
    PointerSlot loopImage;
    uint32_t loopImageFrames;
    // Listed in the layout with no rule, so it passes through as read.
    uint32_t reserved1[4];
    uint32_t usePrimaryWeapon;
    uint32_t primaryWeaponID;
    // The index fields default to none and are filled by the reference step. For weapons,
    // explosions, particles and sounds the resolved index is kept in the record itself.
    uint32_t primaryWeaponIndex;
    uint32_t useImpactExplosion;
    uint32_t impactExplosionID;
    uint32_t impactExplosionIndex;
    uint32_t useDeathExplosion;
    uint32_t deathExplosionID;
    uint32_t deathExplosionIndex;
    uint32_t useDamageParticle;
    uint32_t damageParticleID;
    uint32_t damageParticleIndex;
    // Clamped to at least zero, default 16.
    float damageParticleRate; // per second per emitter
    uint32_t useSecondDamageEmitter;
    uint32_t useThirdDamageEmitter;
    float damageEmitter1X;
    float damageEmitter1Y;
    float damageEmitter2X;
    float damageEmitter2Y;
    float damageEmitter3X;
    float damageEmitter3Y;
    // The glow's sheet is kept in the side table like the body sheets. Its offset is turned with
    // the heading when drawn.
    uint32_t useGlowImage;
    uint32_t glowImageID;
    PointerSlot glowImage;
    float glowOffsetX;
    float glowOffsetY;
    // Each colour component is clamped to 0..1 and defaults to 1, so a record with no values glows
    // white.
    float glowRed;
    float glowGreen;
    float glowBlue;
    // Three fixed 256-byte name buffers. The layout gives them no rule.
    char manufacturerName[256];
    char modelName[256];
    char nickname[256];
    // Both ends are clamped to at least 1. `ValidateExtra` then puts the pair in order.
    float shieldMinimum;
    float shieldMaximum;
    // Clamped to 0..15 even though the arrays hold 32.
    uint32_t collisionCircleCount;
    // Each flag is clamped to 0 or 1 by the layout, as are the explosion flags further down.
    uint32_t collisionCircleUsed[kCircles];
    float collisionCircleX[kCircles];
    float collisionCircleY[kCircles];
    // Clamped to at least zero, default 16.
    float collisionCircleRadius[kCircles];
    // Defaults to 100 for both ends. `ValidateExtra` orders the pair like the shield pair.
    float speedMinimum;
    float speedMaximum;
    float turnRateMaximum;  // degrees per second
    float turnAcceleration; // degrees per second squared
    float awarenessDistance;
    // Behaviours 2 to 5 each have a flag. The record has none for a behaviour 1.
    uint32_t allowBehaviour2; // tail chase
    uint32_t allowBehaviour3; // head on
    uint32_t allowBehaviour4; // wander
    uint32_t allowBehaviour5; // retreat
    // The layout gives these four no rule. `ValidateExtra` ties them to their sheets.
    uint32_t canRoll;
    uint32_t canLoop;
    uint32_t canFlyInverted;
    uint32_t canBank;
    uint32_t spareFlag1;
    uint32_t allowProgrammedManeuver[kProgrammedManeuvers];
    // Default 5 seconds between manoeuvres. Each manoeuvre time defaults to 1.
    float maneuverInterval;
    float rollTime;
    float loopTime;
    float invertedTime;
    float bankTime;
    uint32_t joinsFormations;
    // The upper clamp is 100. The lower end is the negated float maximum, so negative chances pass
    // through.
    float formationChance; // percent
    float deathFadeTime;
    // Defaults to 100, with a level bonus defaulting to 10.
    uint32_t destructionScore;
    uint32_t destructionScoreLevelBonus;
    // Unlike the sheets, the sounds are grouped by kind: three use flags, then three IDs, then
    // three indexes. The later roll, loop and falling sounds repeat this grouping.
    uint32_t useDroneSound;
    uint32_t useImpactSound;
    uint32_t useDeathSound;
    uint32_t droneSoundID;
    uint32_t impactSoundID;
    uint32_t deathSoundID;
    uint32_t droneSoundIndex;
    uint32_t impactSoundIndex;
    uint32_t deathSoundIndex;
    // One flag per collision circle, parallel to the circle arrays.
    uint32_t collisionCircleExplodes[kCircles];
    // The hold times are clamped to at least zero and have no default.
    float rollHoldTime;
    float loopHoldTime;
    float invertedHoldTime;
    float bankHoldTime;
    uint32_t useRollSound;
    uint32_t useLoopSound;
    uint32_t useFallingSound;
    uint32_t rollSoundID;
    uint32_t loopSoundID;
    uint32_t fallingSoundID;
    uint32_t rollSoundIndex;
    uint32_t loopSoundIndex;
    uint32_t fallingSoundIndex;
    float collisionDamage;
    // Clamped to 1..3, default 2.
    uint32_t primaryWeaponAim; // 1 straight, 2 at the target, 3 predictive
    uint32_t useBombWeapon;
    uint32_t bombWeaponID;
    uint32_t bombWeaponIndex;
    // Each share is clamped to 0..100.
    float carrierAttackShare1; // percent of flight time
    float carrierAttackShare2;
    float carrierAttackShare3;
    uint32_t formationSameTypeOnly;
    uint32_t formationSpeedBand;
    // Clamped to 1..100, default 20.
    float formationSpeedBandPercent;
    // Described with `Range(0, 1, 0)` rather than the `Clamp` used by the other flags.
    uint32_t spareFlag2;     // hidden on the radar
    // Four bytes rather than a `uint32_t`, so the value stays in file order. `ClearForeignSpare`
    // in `ValidateExtra` resets a value that reads above 1.
    uint8_t spareFlag3[4];   // a u32 kept in the file's order
    // `ValidateExtra` zeroes this on every validation.
    uint8_t reserved2[1780];
};
#pragma pack(pop)
// The size and offsets pin the packed layout. With a field added, removed or resized, the later
// offsets shift and the build fails. For example, the three 256-byte names give 224 + 768 = 992
// for `shieldMinimum`. Then 992 + 8 for the shield pair + 4 for the count + 4 × 32 × 4 for the
// circles = 1516 for `speedMinimum`.
static_assert(sizeof(EnemyAircraftPropertiesResource) == 3680);
static_assert(offsetof(EnemyAircraftPropertiesResource, reserved1) == 92);
static_assert(offsetof(EnemyAircraftPropertiesResource, manufacturerName) == 224);
static_assert(offsetof(EnemyAircraftPropertiesResource, shieldMinimum) == 992);
static_assert(offsetof(EnemyAircraftPropertiesResource, speedMinimum) == 1516);
static_assert(offsetof(EnemyAircraftPropertiesResource, allowProgrammedManeuver) == 1572);
// 1572 + 20 for the manoeuvre flags + 20 for the five times + 20 for formation and score + 36 for
// the nine sound fields = 1668.
static_assert(offsetof(EnemyAircraftPropertiesResource, collisionCircleExplodes) == 1668);
static_assert(offsetof(EnemyAircraftPropertiesResource, collisionDamage) == 1848);
// From here, 1892 + 4 + the 4 spare bytes + 1780 reserved bytes = 3680, the full size.
static_assert(offsetof(EnemyAircraftPropertiesResource, spareFlag2) == 1892);

// A shorthand for the table below. It is undefined right after the table.
#define EAIR_FIELD(member) RECORD_FIELD(EnemyAircraftPropertiesResource, member)
// Flags whose rule is "above 1 becomes 1"; the four manoeuvre flags and the spare flags follow rules of their own
// (EnemyAircraftManager::ValidateExtra), so the layout leaves them alone.
inline constexpr FieldDescriptor enemyAircraftPropertiesResourceFields[] = {
    EAIR_FIELD(header),
    EAIR_FIELD(useNormalImage).Clamp(0, 1),
    EAIR_FIELD(normalImageID).Refers(enemyrecords::kSprite).Default(enemyrecords::kNone),
    EAIR_FIELD(normalImage),
    EAIR_FIELD(useRollImage).Clamp(0, 1),
    EAIR_FIELD(rollImageID).Refers(enemyrecords::kSprite).Default(enemyrecords::kNone),
    EAIR_FIELD(rollImage),
    EAIR_FIELD(rollImageFrames),
    EAIR_FIELD(useRollImage2).Clamp(0, 1),
    EAIR_FIELD(rollImage2ID).Refers(enemyrecords::kSprite).Default(enemyrecords::kNone),
    EAIR_FIELD(rollImage2),
    EAIR_FIELD(rollImage2Frames),
    EAIR_FIELD(useLoopImage).Clamp(0, 1),
    EAIR_FIELD(loopImageID).Refers(enemyrecords::kSprite).Default(enemyrecords::kNone),
    EAIR_FIELD(loopImage),
    EAIR_FIELD(loopImageFrames),
    EAIR_FIELD(reserved1),
    EAIR_FIELD(usePrimaryWeapon).Clamp(0, 1),
    EAIR_FIELD(primaryWeaponID).Refers(enemyrecords::kWeapon).Default(enemyrecords::kNone),
    EAIR_FIELD(primaryWeaponIndex).Default(enemyrecords::kNone),
    EAIR_FIELD(useImpactExplosion).Clamp(0, 1),
    EAIR_FIELD(impactExplosionID).Refers(enemyrecords::kExplosion).Default(enemyrecords::kNone),
    EAIR_FIELD(impactExplosionIndex).Default(enemyrecords::kNone),
    EAIR_FIELD(useDeathExplosion).Clamp(0, 1),
    EAIR_FIELD(deathExplosionID).Refers(enemyrecords::kExplosion).Default(enemyrecords::kNone),
    EAIR_FIELD(deathExplosionIndex).Default(enemyrecords::kNone),
    EAIR_FIELD(useDamageParticle).Clamp(0, 1),
    EAIR_FIELD(damageParticleID).Refers(enemyrecords::kParticle).Default(enemyrecords::kNone),
    EAIR_FIELD(damageParticleIndex).Default(enemyrecords::kNone),
    EAIR_FIELD(damageParticleRate).Clamp(0.0, enemyrecords::kFloatMaximum).Default(16.0),
    EAIR_FIELD(useSecondDamageEmitter).Clamp(0, 1),
    EAIR_FIELD(useThirdDamageEmitter).Clamp(0, 1),
    EAIR_FIELD(damageEmitter1X),
    EAIR_FIELD(damageEmitter1Y),
    EAIR_FIELD(damageEmitter2X),
    EAIR_FIELD(damageEmitter2Y),
    EAIR_FIELD(damageEmitter3X),
    EAIR_FIELD(damageEmitter3Y),
    EAIR_FIELD(useGlowImage).Clamp(0, 1),
    EAIR_FIELD(glowImageID).Refers(enemyrecords::kSprite).Default(enemyrecords::kNone),
    EAIR_FIELD(glowImage),
    EAIR_FIELD(glowOffsetX),
    EAIR_FIELD(glowOffsetY),
    EAIR_FIELD(glowRed).Clamp(0.0, 1.0).Default(1.0),
    EAIR_FIELD(glowGreen).Clamp(0.0, 1.0).Default(1.0),
    EAIR_FIELD(glowBlue).Clamp(0.0, 1.0).Default(1.0),
    EAIR_FIELD(manufacturerName),
    EAIR_FIELD(modelName),
    EAIR_FIELD(nickname),
    EAIR_FIELD(shieldMinimum).Clamp(1.0, enemyrecords::kFloatMaximum).Default(1.0),
    EAIR_FIELD(shieldMaximum).Clamp(1.0, enemyrecords::kFloatMaximum).Default(1.0),
    EAIR_FIELD(collisionCircleCount).Clamp(0, EnemyAircraftPropertiesResource::kUsedCirclesLimit),
    EAIR_FIELD(collisionCircleUsed).Clamp(0, 1),
    EAIR_FIELD(collisionCircleX),
    EAIR_FIELD(collisionCircleY),
    EAIR_FIELD(collisionCircleRadius).Clamp(0.0, enemyrecords::kFloatMaximum).Default(16.0),
    EAIR_FIELD(speedMinimum).Clamp(0.0, enemyrecords::kFloatMaximum).Default(100.0),
    EAIR_FIELD(speedMaximum).Clamp(0.0, enemyrecords::kFloatMaximum).Default(100.0),
    EAIR_FIELD(turnRateMaximum).Clamp(0.0, enemyrecords::kFloatMaximum).Default(180.0),
    EAIR_FIELD(turnAcceleration).Clamp(0.0, enemyrecords::kFloatMaximum).Default(180.0),
    EAIR_FIELD(awarenessDistance).Clamp(0.0, enemyrecords::kFloatMaximum).Default(256.0),
    EAIR_FIELD(allowBehaviour2).Clamp(0, 1),
    EAIR_FIELD(allowBehaviour3).Clamp(0, 1),
    EAIR_FIELD(allowBehaviour4).Clamp(0, 1),
    EAIR_FIELD(allowBehaviour5).Clamp(0, 1),
    EAIR_FIELD(canRoll),
    EAIR_FIELD(canLoop),
    EAIR_FIELD(canFlyInverted),
    EAIR_FIELD(canBank),
    EAIR_FIELD(spareFlag1).Clamp(0, 1),
    EAIR_FIELD(allowProgrammedManeuver).Clamp(0, 1),
    EAIR_FIELD(maneuverInterval).Clamp(0.0, enemyrecords::kFloatMaximum).Default(5.0),
    EAIR_FIELD(rollTime).Clamp(0.0, enemyrecords::kFloatMaximum).Default(1.0),
    EAIR_FIELD(loopTime).Clamp(0.0, enemyrecords::kFloatMaximum).Default(1.0),
    EAIR_FIELD(invertedTime).Clamp(0.0, enemyrecords::kFloatMaximum).Default(1.0),
    EAIR_FIELD(bankTime).Clamp(0.0, enemyrecords::kFloatMaximum).Default(1.0),
    EAIR_FIELD(joinsFormations).Clamp(0, 1),
    EAIR_FIELD(formationChance).Clamp(-enemyrecords::kFloatMaximum, 100.0),
    EAIR_FIELD(deathFadeTime).Clamp(0.0, enemyrecords::kFloatMaximum).Default(0.5),
    EAIR_FIELD(destructionScore).Default(100),
    EAIR_FIELD(destructionScoreLevelBonus).Default(10),
    EAIR_FIELD(useDroneSound).Clamp(0, 1),
    EAIR_FIELD(useImpactSound).Clamp(0, 1),
    EAIR_FIELD(useDeathSound).Clamp(0, 1),
    EAIR_FIELD(droneSoundID).Refers(enemyrecords::kSoundCategory).Default(enemyrecords::kNone),
    EAIR_FIELD(impactSoundID).Refers(enemyrecords::kSoundCategory).Default(enemyrecords::kNone),
    EAIR_FIELD(deathSoundID).Refers(enemyrecords::kSoundCategory).Default(enemyrecords::kNone),
    EAIR_FIELD(droneSoundIndex).Default(enemyrecords::kNone),
    EAIR_FIELD(impactSoundIndex).Default(enemyrecords::kNone),
    EAIR_FIELD(deathSoundIndex).Default(enemyrecords::kNone),
    EAIR_FIELD(collisionCircleExplodes).Clamp(0, 1),
    EAIR_FIELD(rollHoldTime).Clamp(0.0, enemyrecords::kFloatMaximum),
    EAIR_FIELD(loopHoldTime).Clamp(0.0, enemyrecords::kFloatMaximum),
    EAIR_FIELD(invertedHoldTime).Clamp(0.0, enemyrecords::kFloatMaximum),
    EAIR_FIELD(bankHoldTime).Clamp(0.0, enemyrecords::kFloatMaximum),
    EAIR_FIELD(useRollSound).Clamp(0, 1),
    EAIR_FIELD(useLoopSound).Clamp(0, 1),
    EAIR_FIELD(useFallingSound).Clamp(0, 1),
    EAIR_FIELD(rollSoundID).Refers(enemyrecords::kSoundCategory).Default(enemyrecords::kNone),
    EAIR_FIELD(loopSoundID).Refers(enemyrecords::kSoundCategory).Default(enemyrecords::kNone),
    EAIR_FIELD(fallingSoundID).Refers(enemyrecords::kSoundCategory).Default(enemyrecords::kNone),
    EAIR_FIELD(rollSoundIndex).Default(enemyrecords::kNone),
    EAIR_FIELD(loopSoundIndex).Default(enemyrecords::kNone),
    EAIR_FIELD(fallingSoundIndex).Default(enemyrecords::kNone),
    EAIR_FIELD(collisionDamage).Clamp(0.0, enemyrecords::kFloatMaximum),
    EAIR_FIELD(primaryWeaponAim).Clamp(1, 3).Default(2),
    EAIR_FIELD(useBombWeapon).Clamp(0, 1),
    EAIR_FIELD(bombWeaponID).Refers(enemyrecords::kWeapon).Default(enemyrecords::kNone),
    EAIR_FIELD(bombWeaponIndex).Default(enemyrecords::kNone),
    EAIR_FIELD(carrierAttackShare1).Clamp(0.0, 100.0),
    EAIR_FIELD(carrierAttackShare2).Clamp(0.0, 100.0),
    EAIR_FIELD(carrierAttackShare3).Clamp(0.0, 100.0),
    EAIR_FIELD(formationSameTypeOnly).Clamp(0, 1),
    EAIR_FIELD(formationSpeedBand).Clamp(0, 1),
    EAIR_FIELD(formationSpeedBandPercent).Clamp(1.0, 100.0).Default(20.0),
    EAIR_FIELD(spareFlag2).Range(0, 1, 0),
    EAIR_FIELD(spareFlag3),
    EAIR_FIELD(reserved2),
};
#undef EAIR_FIELD

// Binds the field table to the record type, so the generic store finds its clamps, defaults and
// references through `recordLayout`.
template <>
inline constexpr RecordLayout recordLayout<EnemyAircraftPropertiesResource> = RecordLayout::Describe<
    EnemyAircraftPropertiesResource>("EnemyAircraftPropertiesResource", enemyAircraftPropertiesResourceFields);
