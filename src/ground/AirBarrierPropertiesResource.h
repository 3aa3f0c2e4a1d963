// The 'EBAR' record: one kind of air barrier, its wall images, turrets, circles, contact, launchers and motion.
#pragma once

#include "enemies/EnemyRecordTypes.h"
#include "foundation/PointerSlot.h"
#include "foundation/RecordLayout.h"
#include "foundation/ResourceVersionHeader.h"
#include "ground/GroundUnitPropertiesResource.h"

#include <cstddef>
#include <cstdint>

namespace groundrecords {
// The four-character record type the manager's traits use to find these records in a resource
// file.
inline constexpr uint32_t kAirBarrier = MResource::MakeType("EBAR");
} // namespace groundrecords

// 3952 bytes, version 0x01010101. The wall runs along the barrier's angle; offsets are taken from the anchor (the
// hub), X across the wall and Y along it; percents run along the wall from its start end (0) to its far end (100).
// Angles in degrees, rates in degrees per second. A reference is a use flag, an ID (99999999 for none) and a slot
// for the resolved store index; image slots stay zero, the images live in the manager's side table. Only the first
// eight of the sixteen circle slots are used: the other eight are kept as raw bytes, never flipped or repaired. The
// reserved tail reads as zeros after loading. Arrays are stored field by field.
#pragma pack(push, 1)
struct AirBarrierPropertiesResource {
    static constexpr uint32_t kType = groundrecords::kAirBarrier;
    // Sizes every turret array below. The reference step and the damage and drawing loops each
    // walk all eight slots.
    static constexpr uint32_t kTurrets = 8;
    static constexpr uint32_t kEmitters = 4;
    // Sizes the used part of each circle array. Each array is followed by 32 raw bytes, the room
    // of eight more 4-byte values, so each circle field pair spans 64 bytes.
    static constexpr uint32_t kCircles = 8;
    // circleCount is clamped to 0..7, and IsColliding tests at most that many circles.
    // StartDeathExplosion walks all eight circleExplodes slots instead.
    static constexpr uint32_t kUsedCirclesLimit = 7;
    static constexpr uint32_t kLaunchers = 4;
    static constexpr uint32_t kGoodies = 4;
    // The upper clamp for segmentCount. It also bounds the per-segment drawing and death-explosion
    // loops.
    static constexpr uint32_t kMostSegments = 100;

    // The version header at offset 0. The offset asserts below pin where it ends.
    ResourceVersionHeader header;
    // Each image is a use flag (clamped 0..1), an ID (defaulting to kNone) and a pointer slot. The
    // slot stays zero because the sheets go to AirBarrierImages.
    uint32_t hubImageOn;
    uint32_t hubImageID;
    PointerSlot hubImage;
    uint32_t platformImageOn;
    uint32_t platformImageID;
    PointerSlot platformImage;
    uint32_t segmentImageOn;
    uint32_t segmentImageID;
    PointerSlot segmentImage;
    uint32_t endCapImageOn;
    uint32_t endCapImageID;
    PointerSlot endCapImage;
    uint32_t startCapImageOn;
    uint32_t startCapImageID;
    PointerSlot startCapImage;
    // Count of wall segments, clamped 0..100 with a default of 3. Drawing and death bursts repeat
    // once per segment.
    uint32_t segmentCount;
    uint32_t piecesGlow;
    uint32_t segmentsGlow;
    // Both percents are clamped to 0..100. The default of 50 puts the point halfway along the
    // wall.
    float anchorPercent;
    float pivotPercent;
    uint32_t turretCount; // written by the reference step
    // Parallel arrays: turret slot t uses turretOn[t], turretID[t], turretIndex[t], its offsets,
    // its angle and turretOnHub[t].
    uint32_t turretOn[kTurrets];
    uint32_t turretID[kTurrets];
    // Filled by the reference step, and kNone where the turret ID did not resolve.
    uint32_t turretIndex[kTurrets];
    float turretX[kTurrets];
    float turretY[kTurrets];
    float turretAngle[kTurrets];
    uint32_t turretOnHub[kTurrets]; // 1 fixed to the wall at the anchor, 0 carried by the platform
    // Explosion references follow the same on, ID and index pattern, resolved against the
    // explosion store.
    uint32_t impactExplosionOn;
    uint32_t impactExplosionID;
    uint32_t impactExplosionIndex;
    uint32_t deathExplosionOn;
    uint32_t deathExplosionID;
    uint32_t deathExplosionIndex;
    // Four particle emitters with parallel on, ID, index and offset arrays, resolved against the
    // particle store.
    uint32_t damageEmitterOn[kEmitters];
    uint32_t damageEmitterID[kEmitters];
    uint32_t damageEmitterIndex[kEmitters];
    float damageEmitterX[kEmitters];
    float damageEmitterY[kEmitters];
    float damageEmitterRate; // particles per second
    float altitude;
    float platformAltitude;
    // Three 256-byte text fields spanning offsets 456 to 1224.
    char nameText1[256];
    char nameText2[256];
    char extraText[256];
    // IsColliding reports a circle hit as damaging only when circlesVulnerable is 1, and a wall
    // hit only when wallVulnerable is 1.
    uint32_t circlesVulnerable;
    uint32_t wallVulnerable;
    // Both ends are clamped to at least 1. ValidateExtra then puts the pair in order.
    float healthMin;
    float healthMax;
    uint32_t circleCount;
    uint32_t circleOn[kCircles];
    // Kept raw and never flipped or clamped. The same holds for every Unused array below.
    uint8_t circleOnUnused[32];
    float circleX[kCircles];
    uint8_t circleXUnused[32];
    float circleY[kCircles];
    uint8_t circleYUnused[32];
    float circleRadius[kCircles];
    uint8_t circleRadiusUnused[32];
    uint32_t circleExplodes[kCircles];
    uint8_t circleExplodesUnused[32];
    // A point hits the wall when its squared distance from the centre line is strictly below
    // halfThicknessSq. The default is 8.
    float halfThickness;
    uint32_t damagesOnContact;
    float contactDamage;
    uint32_t pushesShip;
    float pushStrength;
    float awarenessDistance;
    uint32_t destructionScore;
    uint32_t destructionScorePerLevel;
    uint32_t spareWord1;
    uint32_t spareWord2;
    // The master switch for launchers. Take-off previews are drawn only when it is 1 and that
    // launcher's own flag is 1.
    uint32_t launchersOn;
    uint32_t launcherOn[kLaunchers];
    uint32_t launcherAircraftID[kLaunchers];
    uint32_t launcherAircraftIndex[kLaunchers];
    float launcherX[kLaunchers];
    float launcherY[kLaunchers];
    float launcherAngle[kLaunchers];
    // The field table defaults this to 60. ValidateExtra afterwards replaces zero, negative or NaN
    // values with 10.
    float launchInterval;
    // Five sound references resolved against the sound category store. The impact sound plays only
    // alongside an impact explosion, and the death sound only alongside a death explosion.
    uint32_t droneSoundOn;
    uint32_t droneSoundID;
    uint32_t droneSoundIndex;
    uint32_t impactSoundOn;
    uint32_t impactSoundID;
    uint32_t impactSoundIndex;
    uint32_t deathSoundOn;
    uint32_t deathSoundID;
    uint32_t deathSoundIndex;
    uint32_t sound4On;
    uint32_t sound4ID;
    uint32_t sound4Index;
    uint32_t sound5On;
    uint32_t sound5ID;
    uint32_t sound5Index;
    uint32_t platformRotationMode; // 1 to 6, as a ground unit's upper part
    float platformTurnRate;
    float platformTurnAcceleration;
    // The drift speed and rotation rate pairs are clamped non-negative and then ordered by
    // ValidateExtra.
    uint32_t drifts;
    float driftSpeedMin;
    float driftSpeedMax;
    uint32_t rotates;
    float rotationRateMin;
    float rotationRateMax;
    uint32_t randomRotationDirection;
    float platformOffsetX;
    float platformOffsetY;
    // The goody arrays are parallel per slot. The count pairs are only swapped into order, never
    // clamped.
    uint32_t dropsGoodies;
    uint32_t goodyOn[kGoodies];
    uint32_t goodyID[kGoodies];
    uint32_t goodyIndex[kGoodies];
    uint32_t goodyCountMin[kGoodies];
    uint32_t goodyCountMax[kGoodies];
    uint32_t turretsFallWithHealth;
    uint32_t spareFlag;
    uint32_t collides;
    // Fills the record to 3952 bytes: 1912 plus 2040. ValidateExtra zeroes it.
    uint8_t reserved[2040];
};
#pragma pack(pop)
// The size and offset asserts pin the packed layout to the stored record. Adding, removing or
// resizing a field shifts later offsets and stops the build.
static_assert(sizeof(AirBarrierPropertiesResource) == 3952);
// 92 plus the five 4-byte words segmentCount through pivotPercent gives 112.
static_assert(offsetof(AirBarrierPropertiesResource, segmentCount) == 92);
static_assert(offsetof(AirBarrierPropertiesResource, turretCount) == 112);
// 116 plus seven 32-byte turret arrays gives 340.
static_assert(offsetof(AirBarrierPropertiesResource, impactExplosionOn) == 340);
static_assert(offsetof(AirBarrierPropertiesResource, damageEmitterRate) == 444);
// 456 plus three 256-byte texts gives 1224.
static_assert(offsetof(AirBarrierPropertiesResource, nameText1) == 456);
static_assert(offsetof(AirBarrierPropertiesResource, circlesVulnerable) == 1224);
// 1244 plus four 64-byte circle pairs gives 1500 for circleExplodes, and one more pair gives 1564.
static_assert(offsetof(AirBarrierPropertiesResource, circleOn) == 1244);
static_assert(offsetof(AirBarrierPropertiesResource, circleExplodes) == 1500);
static_assert(offsetof(AirBarrierPropertiesResource, halfThickness) == 1564);
// 1564 plus ten 4-byte fields gives 1604.
static_assert(offsetof(AirBarrierPropertiesResource, launchersOn) == 1604);
// 1608 plus six 16-byte launcher arrays gives 1704.
static_assert(offsetof(AirBarrierPropertiesResource, launchInterval) == 1704);
static_assert(offsetof(AirBarrierPropertiesResource, platformRotationMode) == 1768);
// 1768 plus twelve 4-byte fields gives 1816.
static_assert(offsetof(AirBarrierPropertiesResource, dropsGoodies) == 1816);
// 1820 plus five 16-byte goody arrays gives 1900, then two flags give 1908.
static_assert(offsetof(AirBarrierPropertiesResource, collides) == 1908);
static_assert(offsetof(AirBarrierPropertiesResource, reserved) == 1912);

// Entries follow the struct's order. Clamp bounds a field, Default gives its default, and Refers
// ties an ID to the record type it names. The macro is undefined after the table.
#define EBAR_FIELD(member) RECORD_FIELD(AirBarrierPropertiesResource, member)
// The ordered pairs (health, drift speeds, rotation rates, goody counts), the launch interval and the reserved tail
// are put right by AirBarrierManager::ValidateExtra.
inline constexpr FieldDescriptor airBarrierPropertiesResourceFields[] = {
    EBAR_FIELD(header),
    EBAR_FIELD(hubImageOn).Clamp(0, 1),
    EBAR_FIELD(hubImageID).Refers(enemyrecords::kSprite).Default(groundrecords::kNone),
    EBAR_FIELD(hubImage),
    EBAR_FIELD(platformImageOn).Clamp(0, 1),
    EBAR_FIELD(platformImageID).Refers(enemyrecords::kSprite).Default(groundrecords::kNone),
    EBAR_FIELD(platformImage),
    EBAR_FIELD(segmentImageOn).Clamp(0, 1),
    EBAR_FIELD(segmentImageID).Refers(enemyrecords::kSprite).Default(groundrecords::kNone),
    EBAR_FIELD(segmentImage),
    EBAR_FIELD(endCapImageOn).Clamp(0, 1),
    EBAR_FIELD(endCapImageID).Refers(enemyrecords::kSprite).Default(groundrecords::kNone),
    EBAR_FIELD(endCapImage),
    EBAR_FIELD(startCapImageOn).Clamp(0, 1),
    EBAR_FIELD(startCapImageID).Refers(enemyrecords::kSprite).Default(groundrecords::kNone),
    EBAR_FIELD(startCapImage),
    EBAR_FIELD(segmentCount).Clamp(0, AirBarrierPropertiesResource::kMostSegments).Default(3),
    EBAR_FIELD(piecesGlow).Clamp(0, 1),
    EBAR_FIELD(segmentsGlow).Clamp(0, 1),
    EBAR_FIELD(anchorPercent).Clamp(0.0, 100.0).Default(50.0),
    EBAR_FIELD(pivotPercent).Clamp(0.0, 100.0).Default(50.0),
    EBAR_FIELD(turretCount),
    EBAR_FIELD(turretOn).Clamp(0, 1),
    EBAR_FIELD(turretID).Refers(groundrecords::kTurret).Default(groundrecords::kNone),
    EBAR_FIELD(turretIndex).Default(groundrecords::kNone),
    EBAR_FIELD(turretX),
    EBAR_FIELD(turretY),
    EBAR_FIELD(turretAngle),
    EBAR_FIELD(turretOnHub).Clamp(0, 1),
    EBAR_FIELD(impactExplosionOn).Clamp(0, 1),
    EBAR_FIELD(impactExplosionID).Refers(enemyrecords::kExplosion).Default(groundrecords::kNone),
    EBAR_FIELD(impactExplosionIndex).Default(groundrecords::kNone),
    EBAR_FIELD(deathExplosionOn).Clamp(0, 1),
    EBAR_FIELD(deathExplosionID).Refers(enemyrecords::kExplosion).Default(groundrecords::kNone),
    EBAR_FIELD(deathExplosionIndex).Default(groundrecords::kNone),
    EBAR_FIELD(damageEmitterOn).Clamp(0, 1),
    EBAR_FIELD(damageEmitterID).Refers(enemyrecords::kParticle).Default(groundrecords::kNone),
    EBAR_FIELD(damageEmitterIndex).Default(groundrecords::kNone),
    EBAR_FIELD(damageEmitterX),
    EBAR_FIELD(damageEmitterY),
    EBAR_FIELD(damageEmitterRate).Clamp(0.0, groundrecords::kMost).Default(16.0),
    EBAR_FIELD(altitude).Default(32.0),
    EBAR_FIELD(platformAltitude).Default(4.0),
    EBAR_FIELD(nameText1),
    EBAR_FIELD(nameText2),
    EBAR_FIELD(extraText),
    EBAR_FIELD(circlesVulnerable).Clamp(0, 1),
    EBAR_FIELD(wallVulnerable).Clamp(0, 1),
    EBAR_FIELD(healthMin).Clamp(1.0, groundrecords::kMost),
    EBAR_FIELD(healthMax).Clamp(1.0, groundrecords::kMost),
    EBAR_FIELD(circleCount).Clamp(0, AirBarrierPropertiesResource::kUsedCirclesLimit),
    EBAR_FIELD(circleOn).Clamp(0, 1),
    EBAR_FIELD(circleOnUnused),
    EBAR_FIELD(circleX),
    EBAR_FIELD(circleXUnused),
    EBAR_FIELD(circleY),
    EBAR_FIELD(circleYUnused),
    EBAR_FIELD(circleRadius).Clamp(0.0, groundrecords::kMost).Default(16.0),
    EBAR_FIELD(circleRadiusUnused),
    EBAR_FIELD(circleExplodes).Clamp(0, 1),
    EBAR_FIELD(circleExplodesUnused),
    EBAR_FIELD(halfThickness).Clamp(0.0, groundrecords::kMost).Default(8.0),
    EBAR_FIELD(damagesOnContact).Clamp(0, 1),
    EBAR_FIELD(contactDamage).Clamp(0.0, groundrecords::kMost).Default(1.0),
    EBAR_FIELD(pushesShip).Range(0, 1, 0),
    EBAR_FIELD(pushStrength).Clamp(0.0, groundrecords::kMost).Default(250.0),
    EBAR_FIELD(awarenessDistance).Clamp(0.0, groundrecords::kMost).Default(256.0),
    EBAR_FIELD(destructionScore).Default(100),
    EBAR_FIELD(destructionScorePerLevel).Default(10),
    EBAR_FIELD(spareWord1),
    EBAR_FIELD(spareWord2),
    EBAR_FIELD(launchersOn).Clamp(0, 1),
    EBAR_FIELD(launcherOn).Clamp(0, 1),
    EBAR_FIELD(launcherAircraftID).Refers(enemyrecords::kEnemyAircraft).Default(groundrecords::kNone),
    EBAR_FIELD(launcherAircraftIndex).Default(groundrecords::kNone),
    EBAR_FIELD(launcherX),
    EBAR_FIELD(launcherY),
    EBAR_FIELD(launcherAngle),
    EBAR_FIELD(launchInterval).Default(60.0),
    EBAR_FIELD(droneSoundOn).Clamp(0, 1),
    EBAR_FIELD(droneSoundID).Refers(enemyrecords::kSoundCategory).Default(groundrecords::kNone),
    EBAR_FIELD(droneSoundIndex).Default(groundrecords::kNone),
    EBAR_FIELD(impactSoundOn).Clamp(0, 1),
    EBAR_FIELD(impactSoundID).Refers(enemyrecords::kSoundCategory).Default(groundrecords::kNone),
    EBAR_FIELD(impactSoundIndex).Default(groundrecords::kNone),
    EBAR_FIELD(deathSoundOn).Clamp(0, 1),
    EBAR_FIELD(deathSoundID).Refers(enemyrecords::kSoundCategory).Default(groundrecords::kNone),
    EBAR_FIELD(deathSoundIndex).Default(groundrecords::kNone),
    EBAR_FIELD(sound4On).Clamp(0, 1),
    EBAR_FIELD(sound4ID).Refers(enemyrecords::kSoundCategory).Default(groundrecords::kNone),
    EBAR_FIELD(sound4Index).Default(groundrecords::kNone),
    EBAR_FIELD(sound5On).Clamp(0, 1),
    EBAR_FIELD(sound5ID).Refers(enemyrecords::kSoundCategory).Default(groundrecords::kNone),
    EBAR_FIELD(sound5Index).Default(groundrecords::kNone),
    EBAR_FIELD(platformRotationMode).Clamp(1, 6).Default(1),
    EBAR_FIELD(platformTurnRate).Clamp(0.0, groundrecords::kMost).Default(180.0),
    EBAR_FIELD(platformTurnAcceleration).Clamp(0.0, groundrecords::kMost).Default(180.0),
    EBAR_FIELD(drifts).Clamp(0, 1),
    EBAR_FIELD(driftSpeedMin).Clamp(0.0, groundrecords::kMost),
    EBAR_FIELD(driftSpeedMax).Clamp(0.0, groundrecords::kMost).Default(50.0),
    EBAR_FIELD(rotates).Clamp(0, 1).Default(1),
    EBAR_FIELD(rotationRateMin).Clamp(0.0, groundrecords::kMost).Default(10.0),
    EBAR_FIELD(rotationRateMax).Clamp(0.0, groundrecords::kMost).Default(10.0),
    EBAR_FIELD(randomRotationDirection).Clamp(0, 1).Default(1),
    EBAR_FIELD(platformOffsetX),
    EBAR_FIELD(platformOffsetY),
    EBAR_FIELD(dropsGoodies).Clamp(0, 1),
    EBAR_FIELD(goodyOn).Clamp(0, 1),
    EBAR_FIELD(goodyID).Refers(groundrecords::kGoody).Default(groundrecords::kNone),
    EBAR_FIELD(goodyIndex).Default(groundrecords::kNone),
    EBAR_FIELD(goodyCountMin),
    EBAR_FIELD(goodyCountMax),
    EBAR_FIELD(turretsFallWithHealth).Clamp(0, 1).Default(1),
    EBAR_FIELD(spareFlag).Clamp(0, 1).Default(1),
    EBAR_FIELD(collides).Clamp(0, 1).Default(1),
    EBAR_FIELD(reserved),
};
#undef EBAR_FIELD

// Binds the type name and field table to this record type for RecordLayout.
template <>
inline constexpr RecordLayout recordLayout<AirBarrierPropertiesResource> = RecordLayout::Describe<
    AirBarrierPropertiesResource>("AirBarrierPropertiesResource", airBarrierPropertiesResourceFields);
