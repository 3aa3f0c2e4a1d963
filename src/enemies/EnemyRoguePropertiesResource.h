// The 'EROG' record: one rogue, a named enemy pilot with four guns, a bomb, voice lines and a parachute.
#pragma once

#include "enemies/EnemyRecordTypes.h"
#include "foundation/PointerSlot.h"
#include "foundation/RecordLayout.h"
#include "foundation/ResourceVersionHeader.h"

#include <cstdint>

// 3956 bytes, version 0x01010101. The flight, damage and image fields mean what the same-named 'EAIR' fields mean;
// a rogue has four guns, one carrier-attack share, the pilot's names and voice lines, the escape unit (the pilot's
// parachute with its particle clusters and hit effects) and the escape smoke. References are a use flag, an ID
// (99999999 for none) and the resolved store index; image slots stay zero, the images live in the manager's side
// table. The reserved tail is never converted and reads as zeros after loading.
#pragma pack(push, 1)
struct EnemyRoguePropertiesResource {
    // The record type tag; the manager's traits use it as the family type for 'EROG' records.
    static constexpr uint32_t kType = enemyrecords::kEnemyRogue;
    // Each per-circle array (used flag, X, Y, radius, explodes flag) has 32 slots. The layout
    // clamps collisionCircleCount to 0..kUsedCirclesLimit, so a count of 15 names slots 0 to 14.
    static constexpr uint32_t kCircles = 32;
    static constexpr uint32_t kUsedCirclesLimit = 15;
    static constexpr uint32_t kProgrammedManeuvers = 5;
    // Sizes the three parallel gun arrays. The flag, the ID and the index for gun i all sit at
    // position i.
    static constexpr uint32_t kGuns = 4;
    static constexpr uint32_t kHudEnemyTypes = 32;

    // Listed first in the field table as a plain field with no clamp or default.
    ResourceVersionHeader header;
    // The image references follow one pattern: a use flag clamped to 0..1, a sprite ID defaulting
    // to none, and a PointerSlot. The resolved sheet lives in the manager's EnemyRogueImages side
    // table, not in the slot.
    uint32_t useNormalImage;
    uint32_t normalImageID;
    PointerSlot normalImage;
    uint32_t useRollImage;
    uint32_t rollImageID;
    PointerSlot rollImage;
    // The frame counts of the roll, second roll and loop sheets get no clamp or default from the
    // layout.
    uint32_t rollImageFrames;
    uint32_t useRollImage2;
    uint32_t rollImage2ID;
    PointerSlot rollImage2;
    uint32_t rollImage2Frames;
    uint32_t useLoopImage;
    uint32_t loopImageID;
    PointerSlot loopImage;
    uint32_t loopImageFrames;
    // Listed as a plain field. Together with the fields before it, it fixes usePrimaryWeapon at
    // the offset asserted below.
    uint32_t reserved1[4];
    // The field table clamps each of the four gun flags to 0..1 and defaults each gun ID and index
    // to none. These arrays are listed one by one rather than through EROG_REFERENCE.
    uint32_t usePrimaryWeapon[kGuns];
    uint32_t primaryWeaponID[kGuns];
    uint32_t primaryWeaponIndex[kGuns];
    // The explosion and damage-particle references each expand from EROG_REFERENCE into three
    // descriptors: the flag, an ID checked against its family, and an index.
    uint32_t useImpactExplosion;
    uint32_t impactExplosionID;
    uint32_t impactExplosionIndex;
    uint32_t useDeathExplosion;
    uint32_t deathExplosionID;
    uint32_t deathExplosionIndex;
    uint32_t useDamageParticle;
    uint32_t damageParticleID;
    uint32_t damageParticleIndex;
    // Clamped to zero or above; it defaults to 16.
    float damageParticleRate;
    // Only the second and third emitters carry a use flag; the first emitter's position has none.
    uint32_t useSecondDamageEmitter;
    uint32_t useThirdDamageEmitter;
    float damageEmitter1X; // also where the escape smoke leaves
    float damageEmitter1Y;
    float damageEmitter2X;
    float damageEmitter2Y;
    float damageEmitter3X;
    float damageEmitter3Y;
    uint32_t useGlowImage;
    uint32_t glowImageID;
    PointerSlot glowImage;
    // DrawGlow turns this offset with the heading and scales the Y part by the loop cosine.
    float glowOffsetX;
    float glowOffsetY;
    // Each glow channel is clamped to 0..1 and defaults to 1.
    float glowRed;
    float glowGreen;
    float glowBlue;
    // The three names are 256-byte texts; the manager's validation keeps them terminated.
    char firstName[256];
    char lastName[256];
    char nickname[256]; // also named in the level's rogue message
    // Both shield bounds are clamped to at least 1 and default to 1.
    float shieldMinimum;
    float shieldMaximum;
    // Clamped to 0..15, fewer than the 32 stored slots.
    uint32_t collisionCircleCount;
    // Each slot's used flag is clamped to 0..1. Radii are kept at zero or above and default to 16.
    uint32_t collisionCircleUsed[kCircles];
    float collisionCircleX[kCircles];
    float collisionCircleY[kCircles];
    float collisionCircleRadius[kCircles];
    // Speeds default to 100, turn rate and turn acceleration to 180, and awareness to 256, all
    // kept at zero or above.
    float speedMinimum;
    float speedMaximum;
    float turnRateMaximum;  // degrees per second
    float turnAcceleration; // degrees per second squared
    float awarenessDistance;
    // The four behaviour flags are clamped to 0..1.
    uint32_t allowBehaviour2; // tail chase
    uint32_t allowBehaviour3; // head on
    uint32_t allowBehaviour4; // wander
    uint32_t allowBehaviour5; // retreat
    // These four manoeuvre flags get no clamp from the layout. ValidateExtra ties them to their
    // sheets.
    uint32_t canRoll;
    uint32_t canLoop;
    uint32_t canFlyInverted;
    uint32_t canBank;
    uint32_t spareFlag1;
    // Each of the five flags is clamped to 0..1.
    uint32_t allowProgrammedManeuver[kProgrammedManeuvers];
    // The interval defaults to 5 and the four manoeuvre times to 1, all kept at zero or above.
    float maneuverInterval;
    float rollTime;
    float loopTime;
    float invertedTime;
    float bankTime;
    uint32_t joinsFormations; // kept from the aircraft's layout; rogues fly alone
    // Clamped between minus kFloatMaximum and 100, so in practice only the upper bound limits it.
    float formationChance;
    float deathFadeTime;
    // The scores default to 100 and 10, with no clamp.
    uint32_t destructionScore;
    uint32_t destructionScoreLevelBonus;
    // These are stored as three flags, then three IDs, then three indexes rather than as per-sound
    // triples. The table therefore lists them singly instead of through EROG_REFERENCE.
    uint32_t useDroneSound;
    uint32_t useImpactSound;
    uint32_t useDeathSound;
    uint32_t droneSoundID;
    uint32_t impactSoundID;
    uint32_t deathSoundID;
    uint32_t droneSoundIndex;
    uint32_t impactSoundIndex;
    uint32_t deathSoundIndex;
    // A per-circle flag clamped to 0..1. It is parallel by slot to the collision circle arrays
    // above.
    uint32_t collisionCircleExplodes[kCircles];
    // The hold times are kept at zero or above and have no default.
    float rollHoldTime;
    float loopHoldTime;
    float invertedHoldTime;
    float bankHoldTime;
    // The roll, loop and falling sounds use the same split layout as the drone block. DamageRogue
    // plays fallingSoundIndex when a spiral fall begins and the flag equals 1.
    uint32_t useRollSound;
    uint32_t useLoopSound;
    uint32_t useFallingSound;
    uint32_t rollSoundID;
    uint32_t loopSoundID;
    uint32_t fallingSoundID;
    uint32_t rollSoundIndex;
    uint32_t loopSoundIndex;
    uint32_t fallingSoundIndex;
    // Kept at zero or above.
    float collisionDamage;
    // Clamped to 1..3; it defaults to 2.
    uint32_t primaryWeaponAim; // 1 straight, 2 at the target, 3 predictive
    uint32_t useBombWeapon;
    uint32_t bombWeaponID;
    uint32_t bombWeaponIndex;
    // Clamped to 0..100.
    float carrierAttackShare; // percent of flight time
    // DamageRogue starts the parachute only when this flag equals 1 and the rogue has one. It
    // passes the side table's escapeUnit sheet, or null.
    uint32_t useEscapeUnit;
    uint32_t escapeUnitImageID;
    uint32_t spareWord; // 99999999 when the parachute image is not found
    PointerSlot escapeUnitImage;
    // The start and end cluster flags reach StartParachute as flag == 1, together with their index
    // and count. Both counts default to 16.
    uint32_t useEscapeStartCluster;
    uint32_t escapeStartParticleID;
    uint32_t escapeStartParticleIndex;
    uint32_t escapeStartParticleCount;
    uint32_t useEscapeEndCluster;
    uint32_t escapeEndParticleID;
    uint32_t escapeEndParticleIndex;
    uint32_t escapeEndParticleCount;
    // Neither field gets a clamp or default from the layout.
    uint32_t usePilotPlacard;
    uint32_t hudEnemyType; // the HUD placard shown with each voice line
    // Each voice line is a standard flag, ID and index triple in the sound-category family.
    uint32_t useArrivalVoice;
    uint32_t arrivalVoiceID;
    uint32_t arrivalVoiceIndex;
    uint32_t useDepartureVoice;
    uint32_t departureVoiceID;
    uint32_t departureVoiceIndex;
    uint32_t useTauntVoice;
    uint32_t tauntVoiceID;
    uint32_t tauntVoiceIndex;
    uint32_t useDefeatVoice;
    uint32_t defeatVoiceID;
    uint32_t defeatVoiceIndex;
    // Both bounds are clamped to at least 10 and default to 30.
    float voiceIntervalMinimum; // seconds between two lines
    float voiceIntervalMaximum;
    // Each smoke stream has a particle reference, a rate kept at zero or above with default 16,
    // and a by-fraction flag defaulting to 1.
    uint32_t useEscapeSmoke1;
    uint32_t escapeSmoke1ID;
    uint32_t escapeSmoke1Index;
    float escapeSmoke1Rate;
    uint32_t escapeSmoke1ByFraction;
    uint32_t useEscapeSmoke2;
    uint32_t escapeSmoke2ID;
    uint32_t escapeSmoke2Index;
    float escapeSmoke2Rate;
    uint32_t escapeSmoke2ByFraction;
    uint32_t useEntranceSound;
    uint32_t entranceSoundID;
    uint32_t entranceSoundIndex;
    // Clamped to 0..1.
    uint32_t escapeUnitHitEffects;
    // DamageParachute reads escapeUnitExplosionIndex, and uses the escape unit sheet as the
    // explosion's image, when the rogue's parachuteHitExplosion is set.
    uint32_t useEscapeUnitExplosion;
    uint32_t escapeUnitExplosionID;
    uint32_t escapeUnitExplosionIndex;
    // The hit sound and hit voice indexes are read by DamageParachute, each gated by the rogue's
    // own member flag.
    uint32_t useParachuteHitSound;
    uint32_t parachuteHitSoundID;
    uint32_t parachuteHitSoundIndex;
    uint32_t useParachuteHitVoice;
    uint32_t parachuteHitVoiceID;
    uint32_t parachuteHitVoiceIndex;
    uint32_t spareFlag2;
    char spareText[64];
    // Both types are limited by Range(0, 43, 0). StartDistortion skips type 0. The escape
    // distortion is given the rogue's active flag and position, while the death distortion gets
    // null pointers.
    uint32_t escapeDistortionType; // a distortion list type, 0 for none
    uint32_t deathDistortionType;
    // The 1768 bytes fill the record from offset 2188 to 3956.
    uint8_t reserved2[1768];
};
#pragma pack(pop)
// These asserts pin the packed size and the key offsets. Any change to a field's type or order
// fails the build instead of misreading stored records.
static_assert(sizeof(EnemyRoguePropertiesResource) == 3956);
static_assert(offsetof(EnemyRoguePropertiesResource, usePrimaryWeapon) == 108);
static_assert(offsetof(EnemyRoguePropertiesResource, firstName) == 260);
static_assert(offsetof(EnemyRoguePropertiesResource, shieldMinimum) == 1028);
static_assert(offsetof(EnemyRoguePropertiesResource, speedMinimum) == 1552);
static_assert(offsetof(EnemyRoguePropertiesResource, allowProgrammedManeuver) == 1608);
static_assert(offsetof(EnemyRoguePropertiesResource, collisionCircleExplodes) == 1704);
static_assert(offsetof(EnemyRoguePropertiesResource, collisionDamage) == 1884);
static_assert(offsetof(EnemyRoguePropertiesResource, escapeUnitImage) == 1920);
static_assert(offsetof(EnemyRoguePropertiesResource, hudEnemyType) == 1960);
static_assert(offsetof(EnemyRoguePropertiesResource, voiceIntervalMinimum) == 2012);
static_assert(offsetof(EnemyRoguePropertiesResource, useEntranceSound) == 2060);
static_assert(offsetof(EnemyRoguePropertiesResource, spareText) == 2116);
static_assert(offsetof(EnemyRoguePropertiesResource, reserved2) == 2188);

// EROG_FLAG clamps to 0..1. EROG_REFERENCE expands to three descriptors (flag, ID checked against
// a family, index), both ID and index defaulting to none. EROG_AT_LEAST_ZERO clamps to zero up to
// kFloatMaximum. All four macros are undefined right after the table.
#define EROG_FIELD(member) RECORD_FIELD(EnemyRoguePropertiesResource, member)
#define EROG_FLAG(member) EROG_FIELD(member).Clamp(0, 1)
#define EROG_REFERENCE(flag, id, index, type)                                                                         \
    EROG_FLAG(flag), EROG_FIELD(id).Refers(type).Default(enemyrecords::kNone),                                         \
        EROG_FIELD(index).Default(enemyrecords::kNone)
#define EROG_AT_LEAST_ZERO(member) EROG_FIELD(member).Clamp(0.0, enemyrecords::kFloatMaximum)
// The manoeuvre flags tied to their sheets, the ordered pairs and the reserved tail follow rules of their own
// (EnemyRogueManager::ValidateExtra); the layout leaves them alone.
inline constexpr FieldDescriptor enemyRoguePropertiesResourceFields[] = {
    EROG_FIELD(header),
    EROG_FLAG(useNormalImage),
    EROG_FIELD(normalImageID).Refers(enemyrecords::kSprite).Default(enemyrecords::kNone),
    EROG_FIELD(normalImage),
    EROG_FLAG(useRollImage),
    EROG_FIELD(rollImageID).Refers(enemyrecords::kSprite).Default(enemyrecords::kNone),
    EROG_FIELD(rollImage),
    EROG_FIELD(rollImageFrames),
    EROG_FLAG(useRollImage2),
    EROG_FIELD(rollImage2ID).Refers(enemyrecords::kSprite).Default(enemyrecords::kNone),
    EROG_FIELD(rollImage2),
    EROG_FIELD(rollImage2Frames),
    EROG_FLAG(useLoopImage),
    EROG_FIELD(loopImageID).Refers(enemyrecords::kSprite).Default(enemyrecords::kNone),
    EROG_FIELD(loopImage),
    EROG_FIELD(loopImageFrames),
    EROG_FIELD(reserved1),
    EROG_FLAG(usePrimaryWeapon),
    EROG_FIELD(primaryWeaponID).Refers(enemyrecords::kWeapon).Default(enemyrecords::kNone),
    EROG_FIELD(primaryWeaponIndex).Default(enemyrecords::kNone),
    EROG_REFERENCE(useImpactExplosion, impactExplosionID, impactExplosionIndex, enemyrecords::kExplosion),
    EROG_REFERENCE(useDeathExplosion, deathExplosionID, deathExplosionIndex, enemyrecords::kExplosion),
    EROG_REFERENCE(useDamageParticle, damageParticleID, damageParticleIndex, enemyrecords::kParticle),
    EROG_AT_LEAST_ZERO(damageParticleRate).Default(16.0),
    EROG_FLAG(useSecondDamageEmitter),
    EROG_FLAG(useThirdDamageEmitter),
    EROG_FIELD(damageEmitter1X),
    EROG_FIELD(damageEmitter1Y),
    EROG_FIELD(damageEmitter2X),
    EROG_FIELD(damageEmitter2Y),
    EROG_FIELD(damageEmitter3X),
    EROG_FIELD(damageEmitter3Y),
    EROG_FLAG(useGlowImage),
    EROG_FIELD(glowImageID).Refers(enemyrecords::kSprite).Default(enemyrecords::kNone),
    EROG_FIELD(glowImage),
    EROG_FIELD(glowOffsetX),
    EROG_FIELD(glowOffsetY),
    EROG_FIELD(glowRed).Clamp(0.0, 1.0).Default(1.0),
    EROG_FIELD(glowGreen).Clamp(0.0, 1.0).Default(1.0),
    EROG_FIELD(glowBlue).Clamp(0.0, 1.0).Default(1.0),
    EROG_FIELD(firstName),
    EROG_FIELD(lastName),
    EROG_FIELD(nickname),
    EROG_FIELD(shieldMinimum).Clamp(1.0, enemyrecords::kFloatMaximum).Default(1.0),
    EROG_FIELD(shieldMaximum).Clamp(1.0, enemyrecords::kFloatMaximum).Default(1.0),
    EROG_FIELD(collisionCircleCount).Clamp(0, EnemyRoguePropertiesResource::kUsedCirclesLimit),
    EROG_FLAG(collisionCircleUsed),
    EROG_FIELD(collisionCircleX),
    EROG_FIELD(collisionCircleY),
    EROG_AT_LEAST_ZERO(collisionCircleRadius).Default(16.0),
    EROG_AT_LEAST_ZERO(speedMinimum).Default(100.0),
    EROG_AT_LEAST_ZERO(speedMaximum).Default(100.0),
    EROG_AT_LEAST_ZERO(turnRateMaximum).Default(180.0),
    EROG_AT_LEAST_ZERO(turnAcceleration).Default(180.0),
    EROG_AT_LEAST_ZERO(awarenessDistance).Default(256.0),
    EROG_FLAG(allowBehaviour2),
    EROG_FLAG(allowBehaviour3),
    EROG_FLAG(allowBehaviour4),
    EROG_FLAG(allowBehaviour5),
    EROG_FIELD(canRoll),
    EROG_FIELD(canLoop),
    EROG_FIELD(canFlyInverted),
    EROG_FIELD(canBank),
    EROG_FLAG(spareFlag1),
    EROG_FLAG(allowProgrammedManeuver),
    EROG_AT_LEAST_ZERO(maneuverInterval).Default(5.0),
    EROG_AT_LEAST_ZERO(rollTime).Default(1.0),
    EROG_AT_LEAST_ZERO(loopTime).Default(1.0),
    EROG_AT_LEAST_ZERO(invertedTime).Default(1.0),
    EROG_AT_LEAST_ZERO(bankTime).Default(1.0),
    EROG_FLAG(joinsFormations),
    EROG_FIELD(formationChance).Clamp(-enemyrecords::kFloatMaximum, 100.0),
    EROG_AT_LEAST_ZERO(deathFadeTime).Default(0.5),
    EROG_FIELD(destructionScore).Default(100),
    EROG_FIELD(destructionScoreLevelBonus).Default(10),
    EROG_FLAG(useDroneSound),
    EROG_FLAG(useImpactSound),
    EROG_FLAG(useDeathSound),
    EROG_FIELD(droneSoundID).Refers(enemyrecords::kSoundCategory).Default(enemyrecords::kNone),
    EROG_FIELD(impactSoundID).Refers(enemyrecords::kSoundCategory).Default(enemyrecords::kNone),
    EROG_FIELD(deathSoundID).Refers(enemyrecords::kSoundCategory).Default(enemyrecords::kNone),
    EROG_FIELD(droneSoundIndex).Default(enemyrecords::kNone),
    EROG_FIELD(impactSoundIndex).Default(enemyrecords::kNone),
    EROG_FIELD(deathSoundIndex).Default(enemyrecords::kNone),
    EROG_FLAG(collisionCircleExplodes),
    EROG_AT_LEAST_ZERO(rollHoldTime),
    EROG_AT_LEAST_ZERO(loopHoldTime),
    EROG_AT_LEAST_ZERO(invertedHoldTime),
    EROG_AT_LEAST_ZERO(bankHoldTime),
    EROG_FLAG(useRollSound),
    EROG_FLAG(useLoopSound),
    EROG_FLAG(useFallingSound),
    EROG_FIELD(rollSoundID).Refers(enemyrecords::kSoundCategory).Default(enemyrecords::kNone),
    EROG_FIELD(loopSoundID).Refers(enemyrecords::kSoundCategory).Default(enemyrecords::kNone),
    EROG_FIELD(fallingSoundID).Refers(enemyrecords::kSoundCategory).Default(enemyrecords::kNone),
    EROG_FIELD(rollSoundIndex).Default(enemyrecords::kNone),
    EROG_FIELD(loopSoundIndex).Default(enemyrecords::kNone),
    EROG_FIELD(fallingSoundIndex).Default(enemyrecords::kNone),
    EROG_AT_LEAST_ZERO(collisionDamage),
    EROG_FIELD(primaryWeaponAim).Clamp(1, 3).Default(2),
    EROG_REFERENCE(useBombWeapon, bombWeaponID, bombWeaponIndex, enemyrecords::kWeapon),
    EROG_FIELD(carrierAttackShare).Clamp(0.0, 100.0),
    EROG_FLAG(useEscapeUnit),
    EROG_FIELD(escapeUnitImageID).Refers(enemyrecords::kSprite).Default(enemyrecords::kNone),
    EROG_FIELD(spareWord).Default(enemyrecords::kNone),
    EROG_FIELD(escapeUnitImage),
    EROG_REFERENCE(useEscapeStartCluster, escapeStartParticleID, escapeStartParticleIndex, enemyrecords::kParticle),
    EROG_FIELD(escapeStartParticleCount).Default(16),
    EROG_REFERENCE(useEscapeEndCluster, escapeEndParticleID, escapeEndParticleIndex, enemyrecords::kParticle),
    EROG_FIELD(escapeEndParticleCount).Default(16),
    EROG_FIELD(usePilotPlacard),
    EROG_FIELD(hudEnemyType),
    EROG_REFERENCE(useArrivalVoice, arrivalVoiceID, arrivalVoiceIndex, enemyrecords::kSoundCategory),
    EROG_REFERENCE(useDepartureVoice, departureVoiceID, departureVoiceIndex, enemyrecords::kSoundCategory),
    EROG_REFERENCE(useTauntVoice, tauntVoiceID, tauntVoiceIndex, enemyrecords::kSoundCategory),
    EROG_REFERENCE(useDefeatVoice, defeatVoiceID, defeatVoiceIndex, enemyrecords::kSoundCategory),
    EROG_FIELD(voiceIntervalMinimum).Clamp(10.0, enemyrecords::kFloatMaximum).Default(30.0),
    EROG_FIELD(voiceIntervalMaximum).Clamp(10.0, enemyrecords::kFloatMaximum).Default(30.0),
    EROG_REFERENCE(useEscapeSmoke1, escapeSmoke1ID, escapeSmoke1Index, enemyrecords::kParticle),
    EROG_AT_LEAST_ZERO(escapeSmoke1Rate).Default(16.0),
    EROG_FLAG(escapeSmoke1ByFraction).Default(1),
    EROG_REFERENCE(useEscapeSmoke2, escapeSmoke2ID, escapeSmoke2Index, enemyrecords::kParticle),
    EROG_AT_LEAST_ZERO(escapeSmoke2Rate).Default(16.0),
    EROG_FLAG(escapeSmoke2ByFraction).Default(1),
    EROG_REFERENCE(useEntranceSound, entranceSoundID, entranceSoundIndex, enemyrecords::kSoundCategory),
    EROG_FLAG(escapeUnitHitEffects),
    EROG_REFERENCE(useEscapeUnitExplosion, escapeUnitExplosionID, escapeUnitExplosionIndex, enemyrecords::kExplosion),
    EROG_REFERENCE(useParachuteHitSound, parachuteHitSoundID, parachuteHitSoundIndex, enemyrecords::kSoundCategory),
    EROG_REFERENCE(useParachuteHitVoice, parachuteHitVoiceID, parachuteHitVoiceIndex, enemyrecords::kSoundCategory),
    EROG_FLAG(spareFlag2),
    EROG_FIELD(spareText),
    EROG_FIELD(escapeDistortionType).Range(0, 43, 0),
    EROG_FIELD(deathDistortionType).Range(0, 43, 0),
    EROG_FIELD(reserved2),
};
#undef EROG_AT_LEAST_ZERO
#undef EROG_REFERENCE
#undef EROG_FLAG
#undef EROG_FIELD

// Specialises recordLayout for this record, built from the struct and the field table above under
// the record's name.
template <>
inline constexpr RecordLayout recordLayout<EnemyRoguePropertiesResource> =
    RecordLayout::Describe<EnemyRoguePropertiesResource>("EnemyRoguePropertiesResource",
        enemyRoguePropertiesResourceFields);
