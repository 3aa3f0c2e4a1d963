// The 'EHEL' record: one enemy helicopter type, its body, roll and pitch sheets, rotors, weapons, effects, sounds,
// flight figures, manoeuvres and carrier attack.
#pragma once

#include "enemies/EnemyRecordTypes.h"
#include "foundation/PointerSlot.h"
#include "foundation/RecordLayout.h"
#include "foundation/ResourceVersionHeader.h"

#include <cstdint>

// 3920 bytes, version 0x01010101. Offsets in the helicopter's own frame (x right, y forward, z up), angles in degrees,
// times in seconds, speeds in units per second. A reference is a use flag, an ID (99999999 for none) and a slot that
// holds the resolved store index (99999999 when not found); image slots stay zero in memory, the images live in the
// manager's side table. `spareFlag2` is the radar's hidden flag (0 shown); `spareFlag3` set keeps the carrier's turrets
// off the flyer. It and the reserved tail are never converted; the tail reads as zeros after loading.
#pragma pack(push, 1)
struct EnemyHelicopterPropertiesResource {
    static constexpr uint32_t kType = enemyrecords::kEnemyHelicopter;
    // The arrays have 32 slots, but the field table clamps collisionCircleCount to 0 through 15,
    // so a count of 20 read from a file becomes 15.
    static constexpr uint32_t kCircles = 32;
    static constexpr uint32_t kUsedCirclesLimit = 15;
    // There are five manoeuvre flags, one uint32 each, at offsets 1628 to 1647.
    static constexpr uint32_t kProgrammedManeuvers = 5;

    // From the asserted offsets, the header takes 32 bytes.
    ResourceVersionHeader header;
    uint32_t useNormalImage;
    uint32_t normalImageID;
    // Each PointerSlot is 4 bytes, as the asserted offsets require. The field table gives it no
    // default or clamp.
    PointerSlot normalImage;
    uint32_t useRollImage;
    uint32_t rollImageID;
    PointerSlot rollImage;
    uint32_t rollImageFrames; // first half positive roll, second half negative
    uint32_t usePitchImage;
    uint32_t pitchImageID;
    PointerSlot pitchImage;
    uint32_t pitchImageFrames; // first half positive pitch, second half negative
    uint32_t useRotor1Image;
    uint32_t rotor1ImageID;
    PointerSlot rotor1Image;
    uint32_t rotor1ImageFrames; // not read
    uint32_t useRotor2Image;
    uint32_t rotor2ImageID;
    PointerSlot rotor2Image;
    uint32_t rotor2ImageFrames; // not read
    // These 16 bytes cover offsets 108 to 123 and carry no rule in the field table.
    uint32_t reserved1[4];
    // The table defaults these to 30 degrees, and ValidateExtra later takes their absolute value.
    float rollAngleMaximum;
    float pitchAngleMaximum;
    uint32_t useRotor1;
    uint32_t useRotor2;
    float rotor1X;
    float rotor1Y;
    float rotor1Z;
    float rotor2X;
    float rotor2Y;
    float rotor2Z;
    // The defaults are 360 and -360, so by default the two rotors each make one turn per second in
    // opposite directions.
    float rotor1Speed; // degrees per second
    float rotor2Speed;
    uint32_t usePrimaryWeapon;
    uint32_t primaryWeaponID;
    // The index fields default to the none value (99999999) until references are resolved.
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
    // The rate is clamped to zero or more and defaults to 16.
    float damageParticleRate; // per second per emitter
    // The first emitter has no use flag of its own; only the second and third can be switched on
    // or off.
    uint32_t useSecondDamageEmitter;
    uint32_t useThirdDamageEmitter;
    float damageEmitter1X;
    float damageEmitter1Y;
    float damageEmitter2X;
    float damageEmitter2Y;
    float damageEmitter3X;
    float damageEmitter3Y;
    uint32_t useGlowImage;
    uint32_t glowImageID;
    PointerSlot glowImage;
    float glowOffsetX;
    float glowOffsetY;
    float glowRed;
    float glowGreen;
    float glowBlue;
    // There are three 256-byte name fields, 768 bytes in all, spanning offsets 288 to 1055, and
    // the field table sets no rule for them.
    char manufacturerName[256];
    char modelName[256];
    char nickname[256];
    // Both shield values are clamped to at least 1, and ValidateExtra then puts the pair in order.
    float shieldMinimum;
    float shieldMaximum;
    uint32_t collisionCircleCount;
    // Each per-circle flag is clamped to 0 or 1.
    uint32_t collisionCircleUsed[kCircles];
    float collisionCircleX[kCircles];
    float collisionCircleY[kCircles];
    // Radii are clamped to zero or more and default to 16.
    float collisionCircleRadius[kCircles];
    // The speed pair also goes through ValidateExtra's ordering, so a minimum of 200 with a
    // maximum of 100 ends up ordered.
    float speedMinimum;
    float speedMaximum;
    float turnRateMaximum;  // degrees per second
    float turnAcceleration; // degrees per second squared
    float maneuverTime;     // a hover, slide turn, backtrack or quick turn; pitch ramps take half of it
    float awarenessDistance;
    // The four behaviour flags, the spare flag and canHover are each clamped to 0 or 1. Only
    // canHover defaults to 1.
    uint32_t allowBehaviour2; // tail chase
    uint32_t allowBehaviour3; // head on
    uint32_t allowBehaviour4; // wander
    uint32_t allowBehaviour5; // retreat
    uint32_t spareFlag1;
    uint32_t canHover;
    uint32_t allowProgrammedManeuver[kProgrammedManeuvers];
    float maneuverInterval;
    // The fade time defaults to half a second.
    float deathFadeTime;
    // The defaults are 100 points and a level bonus of 10.
    uint32_t destructionScore;
    uint32_t destructionScoreLevelBonus;
    uint32_t useDroneSound;
    uint32_t useImpactSound;
    uint32_t useDeathSound;
    uint32_t droneSoundID;
    uint32_t impactSoundID;
    uint32_t deathSoundID;
    uint32_t droneSoundIndex;
    uint32_t impactSoundIndex;
    uint32_t deathSoundIndex;
    // The flags are per circle, sharing their index with the collision circle arrays.
    uint32_t collisionCircleExplodes[kCircles];
    uint32_t useFallingSound;
    uint32_t fallingSoundID;
    uint32_t fallingSoundIndex;
    float collisionDamage;
    // Values outside 1 to 3 are clamped, and the default is 2.
    uint32_t primaryWeaponAim; // 1 straight, 2 at the target, 3 predictive
    uint32_t useBombWeapon;
    uint32_t bombWeaponID;
    uint32_t bombWeaponIndex;
    // Each of the three shares is clamped to 0 through 100 on its own.
    float carrierAttackShare1; // percent of flight time
    float carrierAttackShare2;
    float carrierAttackShare3;
    // The three manoeuvre permissions default to 1.
    uint32_t canSlideTurn;
    uint32_t canBacktrack;
    uint32_t canQuickTurn;
    uint32_t spareFlag2;   // hidden on the radar
    // It is stored as bytes, so no byte-order conversion touches it. ValidateExtra passes it to
    // enemyrecords::ClearForeignSpare.
    uint8_t spareFlag3[4]; // a u32 kept in the file's order
    // The tail runs from offset 1892 to 3919.
    uint8_t reserved2[2028];
};
#pragma pack(pop)
// The size and offsets fix the file layout. Working forward from them, a PointerSlot must be 4
// bytes: the glow fields start at 264 and need 4 bytes before the 20 bytes of floats to reach 288.
static_assert(sizeof(EnemyHelicopterPropertiesResource) == 3920);
static_assert(offsetof(EnemyHelicopterPropertiesResource, reserved1) == 108);
static_assert(offsetof(EnemyHelicopterPropertiesResource, usePrimaryWeapon) == 172);
static_assert(offsetof(EnemyHelicopterPropertiesResource, manufacturerName) == 288);
static_assert(offsetof(EnemyHelicopterPropertiesResource, shieldMinimum) == 1056);
static_assert(offsetof(EnemyHelicopterPropertiesResource, speedMinimum) == 1580);
static_assert(offsetof(EnemyHelicopterPropertiesResource, allowProgrammedManeuver) == 1628);
static_assert(offsetof(EnemyHelicopterPropertiesResource, collisionCircleExplodes) == 1700);
static_assert(offsetof(EnemyHelicopterPropertiesResource, collisionDamage) == 1840);
static_assert(offsetof(EnemyHelicopterPropertiesResource, spareFlag2) == 1884);

// The macro binds each descriptor to this struct and is undefined right after the table.
#define EHEL_FIELD(member) RECORD_FIELD(EnemyHelicopterPropertiesResource, member)
// The two largest angles are turned positive and the ordered pairs put in order by
// EnemyHelicopterManager::ValidateExtra; the manoeuvre time has no limit.
inline constexpr FieldDescriptor enemyHelicopterPropertiesResourceFields[] = {
    EHEL_FIELD(header),
    EHEL_FIELD(useNormalImage).Clamp(0, 1),
    EHEL_FIELD(normalImageID).Refers(enemyrecords::kSprite).Default(enemyrecords::kNone),
    EHEL_FIELD(normalImage),
    EHEL_FIELD(useRollImage).Clamp(0, 1),
    EHEL_FIELD(rollImageID).Refers(enemyrecords::kSprite).Default(enemyrecords::kNone),
    EHEL_FIELD(rollImage),
    EHEL_FIELD(rollImageFrames),
    EHEL_FIELD(usePitchImage).Clamp(0, 1),
    EHEL_FIELD(pitchImageID).Refers(enemyrecords::kSprite).Default(enemyrecords::kNone),
    EHEL_FIELD(pitchImage),
    EHEL_FIELD(pitchImageFrames),
    EHEL_FIELD(useRotor1Image).Clamp(0, 1),
    EHEL_FIELD(rotor1ImageID).Refers(enemyrecords::kSprite).Default(enemyrecords::kNone),
    EHEL_FIELD(rotor1Image),
    EHEL_FIELD(rotor1ImageFrames),
    EHEL_FIELD(useRotor2Image).Clamp(0, 1),
    EHEL_FIELD(rotor2ImageID).Refers(enemyrecords::kSprite).Default(enemyrecords::kNone),
    EHEL_FIELD(rotor2Image),
    EHEL_FIELD(rotor2ImageFrames),
    EHEL_FIELD(reserved1),
    EHEL_FIELD(rollAngleMaximum).Default(30.0),
    EHEL_FIELD(pitchAngleMaximum).Default(30.0),
    EHEL_FIELD(useRotor1).Clamp(0, 1),
    EHEL_FIELD(useRotor2).Clamp(0, 1),
    EHEL_FIELD(rotor1X),
    EHEL_FIELD(rotor1Y),
    EHEL_FIELD(rotor1Z),
    EHEL_FIELD(rotor2X),
    EHEL_FIELD(rotor2Y),
    EHEL_FIELD(rotor2Z),
    EHEL_FIELD(rotor1Speed).Default(360.0),
    EHEL_FIELD(rotor2Speed).Default(-360.0),
    EHEL_FIELD(usePrimaryWeapon).Clamp(0, 1),
    EHEL_FIELD(primaryWeaponID).Refers(enemyrecords::kWeapon).Default(enemyrecords::kNone),
    EHEL_FIELD(primaryWeaponIndex).Default(enemyrecords::kNone),
    EHEL_FIELD(useImpactExplosion).Clamp(0, 1),
    EHEL_FIELD(impactExplosionID).Refers(enemyrecords::kExplosion).Default(enemyrecords::kNone),
    EHEL_FIELD(impactExplosionIndex).Default(enemyrecords::kNone),
    EHEL_FIELD(useDeathExplosion).Clamp(0, 1),
    EHEL_FIELD(deathExplosionID).Refers(enemyrecords::kExplosion).Default(enemyrecords::kNone),
    EHEL_FIELD(deathExplosionIndex).Default(enemyrecords::kNone),
    EHEL_FIELD(useDamageParticle).Clamp(0, 1),
    EHEL_FIELD(damageParticleID).Refers(enemyrecords::kParticle).Default(enemyrecords::kNone),
    EHEL_FIELD(damageParticleIndex).Default(enemyrecords::kNone),
    EHEL_FIELD(damageParticleRate).Clamp(0.0, enemyrecords::kFloatMaximum).Default(16.0),
    EHEL_FIELD(useSecondDamageEmitter).Clamp(0, 1),
    EHEL_FIELD(useThirdDamageEmitter).Clamp(0, 1),
    EHEL_FIELD(damageEmitter1X),
    EHEL_FIELD(damageEmitter1Y),
    EHEL_FIELD(damageEmitter2X),
    EHEL_FIELD(damageEmitter2Y),
    EHEL_FIELD(damageEmitter3X),
    EHEL_FIELD(damageEmitter3Y),
    EHEL_FIELD(useGlowImage).Clamp(0, 1),
    EHEL_FIELD(glowImageID).Refers(enemyrecords::kSprite).Default(enemyrecords::kNone),
    EHEL_FIELD(glowImage),
    EHEL_FIELD(glowOffsetX),
    EHEL_FIELD(glowOffsetY),
    EHEL_FIELD(glowRed).Clamp(0.0, 1.0).Default(1.0),
    EHEL_FIELD(glowGreen).Clamp(0.0, 1.0).Default(1.0),
    EHEL_FIELD(glowBlue).Clamp(0.0, 1.0).Default(1.0),
    EHEL_FIELD(manufacturerName),
    EHEL_FIELD(modelName),
    EHEL_FIELD(nickname),
    EHEL_FIELD(shieldMinimum).Clamp(1.0, enemyrecords::kFloatMaximum).Default(1.0),
    EHEL_FIELD(shieldMaximum).Clamp(1.0, enemyrecords::kFloatMaximum).Default(1.0),
    EHEL_FIELD(collisionCircleCount).Clamp(0, EnemyHelicopterPropertiesResource::kUsedCirclesLimit),
    EHEL_FIELD(collisionCircleUsed).Clamp(0, 1),
    EHEL_FIELD(collisionCircleX),
    EHEL_FIELD(collisionCircleY),
    EHEL_FIELD(collisionCircleRadius).Clamp(0.0, enemyrecords::kFloatMaximum).Default(16.0),
    EHEL_FIELD(speedMinimum).Clamp(0.0, enemyrecords::kFloatMaximum).Default(100.0),
    EHEL_FIELD(speedMaximum).Clamp(0.0, enemyrecords::kFloatMaximum).Default(100.0),
    EHEL_FIELD(turnRateMaximum).Clamp(0.0, enemyrecords::kFloatMaximum).Default(180.0),
    EHEL_FIELD(turnAcceleration).Clamp(0.0, enemyrecords::kFloatMaximum).Default(180.0),
    EHEL_FIELD(maneuverTime).Default(2.0),
    EHEL_FIELD(awarenessDistance).Clamp(0.0, enemyrecords::kFloatMaximum).Default(256.0),
    EHEL_FIELD(allowBehaviour2).Clamp(0, 1),
    EHEL_FIELD(allowBehaviour3).Clamp(0, 1),
    EHEL_FIELD(allowBehaviour4).Clamp(0, 1),
    EHEL_FIELD(allowBehaviour5).Clamp(0, 1),
    EHEL_FIELD(spareFlag1).Clamp(0, 1),
    EHEL_FIELD(canHover).Clamp(0, 1).Default(1),
    EHEL_FIELD(allowProgrammedManeuver).Clamp(0, 1),
    EHEL_FIELD(maneuverInterval).Clamp(0.0, enemyrecords::kFloatMaximum).Default(5.0),
    EHEL_FIELD(deathFadeTime).Clamp(0.0, enemyrecords::kFloatMaximum).Default(0.5),
    EHEL_FIELD(destructionScore).Default(100),
    EHEL_FIELD(destructionScoreLevelBonus).Default(10),
    EHEL_FIELD(useDroneSound).Clamp(0, 1),
    EHEL_FIELD(useImpactSound).Clamp(0, 1),
    EHEL_FIELD(useDeathSound).Clamp(0, 1),
    EHEL_FIELD(droneSoundID).Refers(enemyrecords::kSoundCategory).Default(enemyrecords::kNone),
    EHEL_FIELD(impactSoundID).Refers(enemyrecords::kSoundCategory).Default(enemyrecords::kNone),
    EHEL_FIELD(deathSoundID).Refers(enemyrecords::kSoundCategory).Default(enemyrecords::kNone),
    EHEL_FIELD(droneSoundIndex).Default(enemyrecords::kNone),
    EHEL_FIELD(impactSoundIndex).Default(enemyrecords::kNone),
    EHEL_FIELD(deathSoundIndex).Default(enemyrecords::kNone),
    EHEL_FIELD(collisionCircleExplodes).Clamp(0, 1),
    EHEL_FIELD(useFallingSound).Clamp(0, 1),
    EHEL_FIELD(fallingSoundID).Refers(enemyrecords::kSoundCategory).Default(enemyrecords::kNone),
    EHEL_FIELD(fallingSoundIndex).Default(enemyrecords::kNone),
    EHEL_FIELD(collisionDamage).Clamp(0.0, enemyrecords::kFloatMaximum),
    EHEL_FIELD(primaryWeaponAim).Clamp(1, 3).Default(2),
    EHEL_FIELD(useBombWeapon).Clamp(0, 1),
    EHEL_FIELD(bombWeaponID).Refers(enemyrecords::kWeapon).Default(enemyrecords::kNone),
    EHEL_FIELD(bombWeaponIndex).Default(enemyrecords::kNone),
    EHEL_FIELD(carrierAttackShare1).Clamp(0.0, 100.0),
    EHEL_FIELD(carrierAttackShare2).Clamp(0.0, 100.0),
    EHEL_FIELD(carrierAttackShare3).Clamp(0.0, 100.0),
    EHEL_FIELD(canSlideTurn).Clamp(0, 1).Default(1),
    EHEL_FIELD(canBacktrack).Clamp(0, 1).Default(1),
    EHEL_FIELD(canQuickTurn).Clamp(0, 1).Default(1),
    EHEL_FIELD(spareFlag2).Range(0, 1, 0),
    EHEL_FIELD(spareFlag3),
    EHEL_FIELD(reserved2),
};
#undef EHEL_FIELD

// This specialization gives RecordLayout the field table for this struct, and the entries follow
// the struct's own member order.
template <>
inline constexpr RecordLayout recordLayout<EnemyHelicopterPropertiesResource> = RecordLayout::Describe<
    EnemyHelicopterPropertiesResource>("EnemyHelicopterPropertiesResource", enemyHelicopterPropertiesResourceFields);
