// The 'EGND' record: one kind of ground unit, its images, turrets, collision circles, launchers, strike and beam.
#pragma once

#include "enemies/EnemyRecordTypes.h"
#include "foundation/PointerSlot.h"
#include "foundation/RecordLayout.h"
#include "foundation/ResourceVersionHeader.h"

#include <cstddef>
#include <cstdint>

namespace groundrecords {
// Four-character type codes: the record's own type and the two types its turret and goody
// references point at. The other reference types come from enemyrecords.
inline constexpr uint32_t kGroundUnit = MResource::MakeType("EGND");
inline constexpr uint32_t kTurret = MResource::MakeType("TURR");
inline constexpr uint32_t kGoody = MResource::MakeType("GOOD");
} // namespace groundrecords

// 3772 bytes, version 0x01010101. Mounted things sit at an offset (X across the carrying part's heading, Y along it)
// in pixels; angles in degrees, turn rates in degrees per second, times in seconds. A reference is a use flag, an ID
// (99999999 for none) and a slot for the resolved store index; image slots stay zero, the images live in the
// manager's side table. `spareWord1` is the radar's hidden flag (0 shown). The reserved tail reads as zeros after
// loading. Arrays are stored field by field (all the first fields, then all the next).
#pragma pack(push, 1)
struct GroundUnitPropertiesResource {
    // The type the store reads records of, used as GroundUnitManager's trait type.
    static constexpr uint32_t kType = groundrecords::kGroundUnit;
    static constexpr uint32_t kTurrets = 8;
    static constexpr uint32_t kEmitters = 4;
    static constexpr uint32_t kCircles = 16;
    // The field table clamps circleCount to this, so IsColliding, which walks the first
    // circleCount slots, can test at most 15 of the 16 circles.
    static constexpr uint32_t kUsedCirclesLimit = 15;
    static constexpr uint32_t kLaunchers = 4;
    static constexpr uint32_t kGoodies = 4;

    ResourceVersionHeader header;
    // Clamped to 0 or 1 on validation, as is every other On flag and 0/1 switch in the table. The
    // ID below defaults to kNone.
    uint32_t baseImageOn;
    uint32_t baseImageID;
    // Left zero in the stored record; the resolved sheet goes to GroundUnitImages::base instead.
    PointerSlot baseImage;
    uint32_t upperImageOn;
    uint32_t upperImageID;
    PointerSlot upperImage;
    // When the unit is destroyed, Destroy places the base wreck sprite at the unit's position and
    // heading, and the upper wreck sprite at the upper part's position and angle.
    uint32_t baseWreckImageOn;
    uint32_t baseWreckImageID;
    PointerSlot baseWreckImage;
    uint32_t upperWreckImageOn;
    uint32_t upperWreckImageID;
    PointerSlot upperWreckImage;
    // Counts resolved turret IDs whatever turretOn says, so it can be nonzero with every turret
    // switched off.
    uint32_t turretCount; // written by the reference step
    uint32_t turretOn[kTurrets];
    uint32_t turretID[kTurrets];
    // Defaults to kNone; the reference step overwrites it with the turret's store index, or with
    // kNone.
    uint32_t turretIndex[kTurrets];
    float turretX[kTurrets];
    float turretY[kTurrets];
    float turretAngle[kTurrets];
    uint32_t turretOnBase[kTurrets]; // 1 carried by the base, 0 by the upper part
    // When this is not 1, neither the impact explosion nor the impact sound plays, whatever
    // impactSoundOn says.
    uint32_t impactExplosionOn;
    uint32_t impactExplosionID;
    uint32_t impactExplosionIndex;
    // The unit's centralDeathExplosion decides whether this explosion starts once at the unit's
    // position or once per exploding circle.
    uint32_t deathExplosionOn;
    uint32_t deathExplosionID;
    uint32_t deathExplosionIndex;
    uint32_t damageEmitterOn[kEmitters];
    uint32_t damageEmitterID[kEmitters];
    uint32_t damageEmitterIndex[kEmitters];
    float damageEmitterX[kEmitters];
    float damageEmitterY[kEmitters];
    // Clamped to zero or more; defaults to 16.
    float damageEmitterRate; // particles per second
    float baseAltitude;
    char nameText1[256];
    char nameText2[256];
    char extraText[256];
    // Both ends are clamped to at least 1, then ValidateExtra puts the pair in order. For example,
    // 0 and 50 become 1 and 50, and 80 and 20 become 20 and 80.
    float healthMin;
    float healthMax;
    // Clamped to 0..kUsedCirclesLimit; 0 makes IsColliding return false for the unit at once.
    uint32_t circleCount;
    // Only the exact value 1 puts a circle in the collision test.
    uint32_t circleOn[kCircles];
    float circleX[kCircles];
    float circleY[kCircles];
    // Clamped to zero or more; defaults to 16 pixels.
    float circleRadius[kCircles];
    // Used only when the death explosion is spread: each of the 16 slots set to 1 here gets its
    // own explosion at its hull point, whether or not the slot is within circleCount or switched
    // on.
    uint32_t circleExplodes[kCircles];
    // Clamped to zero or more; defaults to 256.
    float awarenessDistance;
    // Defaults to 100, and the per-level score to 10; neither is clamped.
    uint32_t destructionScore;
    uint32_t destructionScorePerLevel;
    uint32_t spareWord1; // hidden on the radar
    uint32_t spareWord2;
    uint32_t launchersOn;
    uint32_t launcherOn[kLaunchers];
    uint32_t launcherAircraftID[kLaunchers];
    // Resolved against the enemy aircraft store by the reference step.
    uint32_t launcherAircraftIndex[kLaunchers];
    float launcherX[kLaunchers];
    float launcherY[kLaunchers];
    float launcherAngle[kLaunchers];
    // The field default is 60, but ValidateExtra replaces any value that is not above zero with
    // 10.
    float launchInterval;
    uint32_t droneSoundOn;
    uint32_t droneSoundID;
    uint32_t droneSoundIndex;
    uint32_t impactSoundOn;
    uint32_t impactSoundID;
    uint32_t impactSoundIndex;
    uint32_t deathSoundOn;
    uint32_t deathSoundID;
    uint32_t deathSoundIndex;
    // A fourth sound category, resolved like the drone, impact and death sounds.
    uint32_t sound4On;
    uint32_t sound4ID;
    uint32_t sound4Index;
    // Defaults to 1.
    uint32_t upperRotationMode; // 1 to 6
    // Both clamped to zero or more; each defaults to 180.
    float upperTurnRate;
    float upperTurnAcceleration;
    // Defaults to 1.
    uint32_t motionType; // 1 to 9
    // Clamped to zero or more; defaults to 32.
    float speed;
    float motionTurnRate;
    // Clamped to zero or more like the turn rates; defaults to 180.
    float unusedAngle;
    float motionRange;
    float upperOffsetX;
    float upperOffsetY;
    float upperAltitude;
    uint32_t dropsGoodies;
    uint32_t goodyOn[kGoodies];
    uint32_t goodyID[kGoodies];
    uint32_t goodyIndex[kGoodies];
    // Not clamped; ValidateExtra only swaps a pair whose min exceeds its max.
    uint32_t goodyCountMin[kGoodies];
    uint32_t goodyCountMax[kGoodies];
    // Clamped to 0 or 1; defaults to 1.
    uint32_t turretsFallWithHealth;
    uint32_t strikeOn;
    uint32_t strikeParticleID;
    uint32_t strikeParticleIndex;
    float strikeParticleRate;
    float strikeRadius;
    // Both times are clamped to at least kShortestTime, with defaults 1 and 2, then put in order
    // by ValidateExtra.
    float strikeTimeMin;
    float strikeTimeMax;
    float strikeDamage; // per second inside the area
    uint32_t strikeSoundID;
    uint32_t strikeSoundIndex;
    // All four are clamped to zero or more. The pause defaults to 0.5 and 1, the distance to 128
    // and 192, and ValidateExtra puts each pair in order.
    float strikePauseMin;
    float strikePauseMax;
    float strikeDistanceMin;
    float strikeDistanceMax;
    uint32_t sweepOn;
    uint32_t sweepImageID;
    // Defaults to kNone but is not declared as a reference, so the reference step never resolves
    // it.
    uint32_t sweepImageSpare;
    // Left zero; the reference step puts the sweep sheet in GroundUnitImages::sweep.
    PointerSlot sweepImage;
    // Clamped to 0..1; defaults to 1.
    float sweepStrength;
    // The step defaults to 15 and 90, and the leg time to 0.5 and 1 with the kShortestTime floor.
    // ValidateExtra puts both pairs in order.
    float sweepStepMin;
    float sweepStepMax;
    float sweepLegTimeMin;
    float sweepLegTimeMax;
    // Clamped to 1..3; defaults to 1.
    uint32_t strikeAim; // 1 a random point, 2 nearest point of the target's path, 3 where it reaches the far distance
    // Both ranges are clamped to zero or more; each defaults to 256.
    float strikeRange;
    float sweepRange;
    uint32_t sweepSoundID;
    uint32_t sweepSoundIndex;
    uint32_t spareFlag;
    // Checked against 0..43 by Range; Destroy passes it to StartDistortion.
    uint32_t destroyDistortion; // 0 none
    // Pads the record to its full size; ValidateExtra zeroes it on every validation.
    uint8_t reserved[1828];
};
#pragma pack(pop)
// Pins the packed layout to the stored one. A new field has to be taken out of reserved, shrinking
// it by the same number of bytes, or the size check fails.
static_assert(sizeof(GroundUnitPropertiesResource) == 3772);
static_assert(offsetof(GroundUnitPropertiesResource, turretCount) == 80);
static_assert(offsetof(GroundUnitPropertiesResource, impactExplosionOn) == 308);
static_assert(offsetof(GroundUnitPropertiesResource, damageEmitterRate) == 412);
static_assert(offsetof(GroundUnitPropertiesResource, healthMin) == 1188);
static_assert(offsetof(GroundUnitPropertiesResource, awarenessDistance) == 1520);
static_assert(offsetof(GroundUnitPropertiesResource, launchInterval) == 1640);
static_assert(offsetof(GroundUnitPropertiesResource, upperRotationMode) == 1692);
static_assert(offsetof(GroundUnitPropertiesResource, dropsGoodies) == 1736);
static_assert(offsetof(GroundUnitPropertiesResource, turretsFallWithHealth) == 1820);
static_assert(offsetof(GroundUnitPropertiesResource, sweepImage) == 1892);
static_assert(offsetof(GroundUnitPropertiesResource, strikeAim) == 1916);
static_assert(offsetof(GroundUnitPropertiesResource, destroyDistortion) == 1940);
static_assert(offsetof(GroundUnitPropertiesResource, reserved) == 1944);

// Names one member for the descriptor table; undefined again after the table.
#define EGND_FIELD(member) RECORD_FIELD(GroundUnitPropertiesResource, member)
namespace groundrecords {
// The upper bound for the float clamps, shared with the enemy records.
inline constexpr double kMost = enemyrecords::kFloatMaximum;
// The ID that means no reference and the value of an unresolved index, shared with the enemy
// records.
inline constexpr uint32_t kNone = enemyrecords::kNone;
// The floor of the strike and sweep times as the f32 field holds it, so that a repaired value stays repaired.
inline constexpr double kShortestTime = static_cast<double>(0.01f);
} // namespace groundrecords
// The ordered pairs (health, strike times, pauses and distances, sweep steps and leg times, goody counts) are put in
// order by GroundUnitManager::ValidateExtra, as are the launch interval and the reserved tail.
inline constexpr FieldDescriptor groundUnitPropertiesResourceFields[] = {
    EGND_FIELD(header),
    EGND_FIELD(baseImageOn).Clamp(0, 1),
    EGND_FIELD(baseImageID).Refers(enemyrecords::kSprite).Default(groundrecords::kNone),
    EGND_FIELD(baseImage),
    EGND_FIELD(upperImageOn).Clamp(0, 1),
    EGND_FIELD(upperImageID).Refers(enemyrecords::kSprite).Default(groundrecords::kNone),
    EGND_FIELD(upperImage),
    EGND_FIELD(baseWreckImageOn).Clamp(0, 1),
    EGND_FIELD(baseWreckImageID).Refers(enemyrecords::kSprite).Default(groundrecords::kNone),
    EGND_FIELD(baseWreckImage),
    EGND_FIELD(upperWreckImageOn).Clamp(0, 1),
    EGND_FIELD(upperWreckImageID).Refers(enemyrecords::kSprite).Default(groundrecords::kNone),
    EGND_FIELD(upperWreckImage),
    EGND_FIELD(turretCount),
    EGND_FIELD(turretOn).Clamp(0, 1),
    EGND_FIELD(turretID).Refers(groundrecords::kTurret).Default(groundrecords::kNone),
    EGND_FIELD(turretIndex).Default(groundrecords::kNone),
    EGND_FIELD(turretX),
    EGND_FIELD(turretY),
    EGND_FIELD(turretAngle),
    EGND_FIELD(turretOnBase).Clamp(0, 1),
    EGND_FIELD(impactExplosionOn).Clamp(0, 1),
    EGND_FIELD(impactExplosionID).Refers(enemyrecords::kExplosion).Default(groundrecords::kNone),
    EGND_FIELD(impactExplosionIndex).Default(groundrecords::kNone),
    EGND_FIELD(deathExplosionOn).Clamp(0, 1),
    EGND_FIELD(deathExplosionID).Refers(enemyrecords::kExplosion).Default(groundrecords::kNone),
    EGND_FIELD(deathExplosionIndex).Default(groundrecords::kNone),
    EGND_FIELD(damageEmitterOn).Clamp(0, 1),
    EGND_FIELD(damageEmitterID).Refers(enemyrecords::kParticle).Default(groundrecords::kNone),
    EGND_FIELD(damageEmitterIndex).Default(groundrecords::kNone),
    EGND_FIELD(damageEmitterX),
    EGND_FIELD(damageEmitterY),
    EGND_FIELD(damageEmitterRate).Clamp(0.0, groundrecords::kMost).Default(16.0),
    EGND_FIELD(baseAltitude),
    EGND_FIELD(nameText1),
    EGND_FIELD(nameText2),
    EGND_FIELD(extraText),
    EGND_FIELD(healthMin).Clamp(1.0, groundrecords::kMost),
    EGND_FIELD(healthMax).Clamp(1.0, groundrecords::kMost),
    EGND_FIELD(circleCount).Clamp(0, GroundUnitPropertiesResource::kUsedCirclesLimit),
    EGND_FIELD(circleOn).Clamp(0, 1),
    EGND_FIELD(circleX),
    EGND_FIELD(circleY),
    EGND_FIELD(circleRadius).Clamp(0.0, groundrecords::kMost).Default(16.0),
    EGND_FIELD(circleExplodes).Clamp(0, 1),
    EGND_FIELD(awarenessDistance).Clamp(0.0, groundrecords::kMost).Default(256.0),
    EGND_FIELD(destructionScore).Default(100),
    EGND_FIELD(destructionScorePerLevel).Default(10),
    EGND_FIELD(spareWord1),
    EGND_FIELD(spareWord2),
    EGND_FIELD(launchersOn).Clamp(0, 1),
    EGND_FIELD(launcherOn).Clamp(0, 1),
    EGND_FIELD(launcherAircraftID).Refers(enemyrecords::kEnemyAircraft).Default(groundrecords::kNone),
    EGND_FIELD(launcherAircraftIndex).Default(groundrecords::kNone),
    EGND_FIELD(launcherX),
    EGND_FIELD(launcherY),
    EGND_FIELD(launcherAngle),
    EGND_FIELD(launchInterval).Default(60.0),
    EGND_FIELD(droneSoundOn).Clamp(0, 1),
    EGND_FIELD(droneSoundID).Refers(enemyrecords::kSoundCategory).Default(groundrecords::kNone),
    EGND_FIELD(droneSoundIndex).Default(groundrecords::kNone),
    EGND_FIELD(impactSoundOn).Clamp(0, 1),
    EGND_FIELD(impactSoundID).Refers(enemyrecords::kSoundCategory).Default(groundrecords::kNone),
    EGND_FIELD(impactSoundIndex).Default(groundrecords::kNone),
    EGND_FIELD(deathSoundOn).Clamp(0, 1),
    EGND_FIELD(deathSoundID).Refers(enemyrecords::kSoundCategory).Default(groundrecords::kNone),
    EGND_FIELD(deathSoundIndex).Default(groundrecords::kNone),
    EGND_FIELD(sound4On).Clamp(0, 1),
    EGND_FIELD(sound4ID).Refers(enemyrecords::kSoundCategory).Default(groundrecords::kNone),
    EGND_FIELD(sound4Index).Default(groundrecords::kNone),
    EGND_FIELD(upperRotationMode).Clamp(1, 6).Default(1),
    EGND_FIELD(upperTurnRate).Clamp(0.0, groundrecords::kMost).Default(180.0),
    EGND_FIELD(upperTurnAcceleration).Clamp(0.0, groundrecords::kMost).Default(180.0),
    EGND_FIELD(motionType).Clamp(1, 9).Default(1),
    EGND_FIELD(speed).Clamp(0.0, groundrecords::kMost).Default(32.0),
    EGND_FIELD(motionTurnRate).Clamp(0.0, groundrecords::kMost).Default(180.0),
    EGND_FIELD(unusedAngle).Clamp(0.0, groundrecords::kMost).Default(180.0),
    EGND_FIELD(motionRange).Clamp(0.0, groundrecords::kMost).Default(256.0),
    EGND_FIELD(upperOffsetX),
    EGND_FIELD(upperOffsetY),
    EGND_FIELD(upperAltitude),
    EGND_FIELD(dropsGoodies).Clamp(0, 1),
    EGND_FIELD(goodyOn).Clamp(0, 1),
    EGND_FIELD(goodyID).Refers(groundrecords::kGoody).Default(groundrecords::kNone),
    EGND_FIELD(goodyIndex).Default(groundrecords::kNone),
    EGND_FIELD(goodyCountMin),
    EGND_FIELD(goodyCountMax),
    EGND_FIELD(turretsFallWithHealth).Clamp(0, 1).Default(1),
    EGND_FIELD(strikeOn).Clamp(0, 1),
    EGND_FIELD(strikeParticleID).Refers(enemyrecords::kParticle).Default(groundrecords::kNone),
    EGND_FIELD(strikeParticleIndex).Default(groundrecords::kNone),
    EGND_FIELD(strikeParticleRate).Clamp(0.0, groundrecords::kMost).Default(16.0),
    EGND_FIELD(strikeRadius).Clamp(0.0, groundrecords::kMost).Default(16.0),
    EGND_FIELD(strikeTimeMin).Clamp(groundrecords::kShortestTime, groundrecords::kMost).Default(1.0),
    EGND_FIELD(strikeTimeMax).Clamp(groundrecords::kShortestTime, groundrecords::kMost).Default(2.0),
    EGND_FIELD(strikeDamage).Clamp(0.0, groundrecords::kMost).Default(1.0),
    EGND_FIELD(strikeSoundID).Refers(enemyrecords::kSoundCategory).Default(groundrecords::kNone),
    EGND_FIELD(strikeSoundIndex).Default(groundrecords::kNone),
    EGND_FIELD(strikePauseMin).Clamp(0.0, groundrecords::kMost).Default(0.5),
    EGND_FIELD(strikePauseMax).Clamp(0.0, groundrecords::kMost).Default(1.0),
    EGND_FIELD(strikeDistanceMin).Clamp(0.0, groundrecords::kMost).Default(128.0),
    EGND_FIELD(strikeDistanceMax).Clamp(0.0, groundrecords::kMost).Default(192.0),
    EGND_FIELD(sweepOn).Clamp(0, 1),
    EGND_FIELD(sweepImageID).Refers(enemyrecords::kSprite).Default(groundrecords::kNone),
    EGND_FIELD(sweepImageSpare).Default(groundrecords::kNone),
    EGND_FIELD(sweepImage),
    EGND_FIELD(sweepStrength).Clamp(0.0, 1.0).Default(1.0),
    EGND_FIELD(sweepStepMin).Clamp(0.0, groundrecords::kMost).Default(15.0),
    EGND_FIELD(sweepStepMax).Clamp(0.0, groundrecords::kMost).Default(90.0),
    EGND_FIELD(sweepLegTimeMin).Clamp(groundrecords::kShortestTime, groundrecords::kMost).Default(0.5),
    EGND_FIELD(sweepLegTimeMax).Clamp(groundrecords::kShortestTime, groundrecords::kMost).Default(1.0),
    EGND_FIELD(strikeAim).Clamp(1, 3).Default(1),
    EGND_FIELD(strikeRange).Clamp(0.0, groundrecords::kMost).Default(256.0),
    EGND_FIELD(sweepRange).Clamp(0.0, groundrecords::kMost).Default(256.0),
    EGND_FIELD(sweepSoundID).Refers(enemyrecords::kSoundCategory).Default(groundrecords::kNone),
    EGND_FIELD(sweepSoundIndex).Default(groundrecords::kNone),
    EGND_FIELD(spareFlag).Range(0, 1, 0),
    EGND_FIELD(destroyDistortion).Range(0, 43, 0),
    EGND_FIELD(reserved),
};
#undef EGND_FIELD

// Makes the field table below the record layout for GroundUnitPropertiesResource.
template <>
inline constexpr RecordLayout recordLayout<GroundUnitPropertiesResource> = RecordLayout::Describe<
    GroundUnitPropertiesResource>("GroundUnitPropertiesResource", groundUnitPropertiesResourceFields);
