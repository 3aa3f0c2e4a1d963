// The 'BOSS' record: one kind of air boss, its hull, parts, turrets, circles, motion, splits, pilot and death.
#pragma once

#include "bosses/BossPilotBlock.h"
#include "enemies/EnemyRecordTypes.h"
#include "foundation/PointerSlot.h"
#include "foundation/RecordLayout.h"
#include "foundation/ResourceVersionHeader.h"
#include "ground/GroundUnitPropertiesResource.h"

#include <cstddef>
#include <cstdint>

namespace bossrecords {
// The four-character type tag, made by MResource::MakeType. bossSplitID refers back to this same
// type.
inline constexpr uint32_t kAirBoss = MResource::MakeType("BOSS");
inline constexpr uint32_t kNone = enemyrecords::kNone;
inline constexpr double kMost = enemyrecords::kFloatMaximum;
// The highest value the three distortion fields accept through their Range descriptors.
inline constexpr uint32_t kLastDistortion = 43;
} // namespace bossrecords

// 5260 bytes, version 0x01010101. A reference is a use flag, an ID (99999999 for none) and the resolved store index
// (99999999 when not found); image slots stay zero, the images live in the manager's side table. Offsets X and Y are
// taken across and along the boss's heading; angles in degrees, rates in degrees per second. Slot i of a group is
// entry i of every array of the group. The texts are read bounded; the reserved tail reads as zeros after loading.
#pragma pack(push, 1)
struct BossPropertiesResource {
    static constexpr uint32_t kType = bossrecords::kAirBoss;
    static constexpr uint32_t kParts = 16;
    static constexpr uint32_t kTurrets = 16;
    static constexpr uint32_t kCircles = 16;
    // One below kCircles: the count is clamped to 15, so the collision tests never reach slot 15.
    // StartFinalDeathExplosion still reads slot 15's explode flag.
    static constexpr uint32_t kCollisionCircleLimit = 15;
    static constexpr uint32_t kSpotParticles = 4;
    static constexpr uint32_t kSplits = 8;
    static constexpr uint32_t kGoodies = 4;

    // From the part offsets, the header is 32 bytes: hullImageOn to partsOn is 36 bytes of fields
    // (PointerSlot is 4 bytes), and 32 + 36 = 68.
    ResourceVersionHeader header;
    uint32_t hullImageOn;
    uint32_t hullImageID;
    // A 4-byte slot, as the asserts show: 204 + 16 × 4 + 4 × 64 = 524 at turretCount.
    PointerSlot hullImage;
    uint32_t impactExplosionOn;
    uint32_t impactExplosionID;
    uint32_t impactExplosionIndex;
    uint32_t deathExplosionOn;
    uint32_t deathExplosionID;
    uint32_t deathExplosionIndex;
    // The manager recounts partsOn, partCount and turretCount after reading, so the stored values
    // are not relied on.
    uint32_t partsOn;
    uint32_t partCount;
    uint32_t partOn[kParts];
    uint32_t partImageID[kParts];
    PointerSlot partImage[kParts];
    float partX[kParts];
    float partY[kParts];
    float partAngle[kParts];
    float partAltitude[kParts];
    // Turret slot i is also matched by slot index with the boss's own turret state arrays in
    // DamageBoss.
    uint32_t turretCount;
    uint32_t turretOn[kTurrets];
    uint32_t turretID[kTurrets];
    uint32_t turretIndex[kTurrets];
    float turretX[kTurrets];
    float turretY[kTurrets];
    float turretAngle[kTurrets];
    float turretAltitude[kTurrets];
    // Clamped to 0 or 1 like a use flag.
    uint32_t turretHealthSteps;
    uint32_t damageSpotParticleOn[kSpotParticles];
    uint32_t damageSpotParticleID[kSpotParticles];
    uint32_t damageSpotParticleIndex[kSpotParticles];
    // Clamped to zero or above. A record with no value gets 16.
    float damageSpotParticleRate;
    uint32_t damageSpotCount;
    float hullAltitude;
    // Both bounds are clamped to at least 1.
    float healthMin;
    float healthMax;
    // Clamped to at most 15. IsShipColliding, GetCollisionCircleInformation and the dying
    // explosions only look at slots below this count.
    uint32_t collisionCircleCount;
    uint32_t collisionCircleOn[kCircles];
    float collisionCircleX[kCircles];
    float collisionCircleY[kCircles];
    float collisionCircleRadius[kCircles];
    // Read for all 16 slots at final destruction, whatever the count or collisionCircleOn say.
    // Each slot with 1 gets a death explosion at its circle.
    uint32_t collisionCircleExplode[kCircles];
    float awarenessDistance;
    // Each Min/Max pair from here down is clamped to zero or above, then put in order by
    // ValidateExtra.
    float speedMin;
    float speedMax;
    float turnRateMin;
    float turnRateMax;
    float turnAccelMin;
    float turnAccelMax;
    float wanderAngleMin;
    float wanderAngleMax;
    float spareRangeMin;
    float spareRangeMax;
    // Five sound references, each a use flag, a category ID and a resolved index. DamageBoss plays
    // deathSound only when the pilot's defeat index is unresolved.
    uint32_t droneSoundOn;
    uint32_t droneSoundID;
    uint32_t droneSoundIndex;
    uint32_t impactSoundOn;
    uint32_t impactSoundID;
    uint32_t impactSoundIndex;
    uint32_t preDeathSoundOn;
    uint32_t preDeathSoundID;
    uint32_t preDeathSoundIndex;
    uint32_t repeatingSoundOn;
    uint32_t repeatingSoundID;
    uint32_t repeatingSoundIndex;
    uint32_t deathSoundOn;
    uint32_t deathSoundID;
    uint32_t deathSoundIndex;
    // Twenty-eight bytes per slot group, seven arrays of 8 words: 1480 + 224 = 1704 and 1704 + 224
    // = 1928.
    uint32_t splitsOn;
    // The splits refer to other records of this same store.
    uint32_t bossSplitOn[kSplits];
    uint32_t bossSplitID[kSplits];
    uint32_t bossSplitIndex[kSplits];
    float bossSplitX[kSplits];
    float bossSplitY[kSplits];
    float bossSplitHeadingMin[kSplits];
    float bossSplitHeadingMax[kSplits];
    uint32_t aircraftSplitOn[kSplits];
    uint32_t aircraftSplitID[kSplits];
    uint32_t aircraftSplitIndex[kSplits];
    float aircraftSplitX[kSplits];
    float aircraftSplitY[kSplits];
    float aircraftSplitHeadingMin[kSplits];
    float aircraftSplitHeadingMax[kSplits];
    uint32_t maximumSplitGeneration;
    // The five texts sit back to back, 256 bytes each: 1932, 2188, 2444, 2700 and 2956, ending at
    // destructionScore 3212.
    char text1[256];
    char text2[256];
    char nameSecond[256];
    char nameFirst[256];
    char text5[256];
    uint32_t destructionScore;
    uint32_t destructionScorePerLevel;
    float collisionDamage;
    // Copied slot by slot into the GoodyTable that DropGoodies reads at destruction. goodyID
    // itself is not passed on.
    uint32_t goodiesOn;
    uint32_t goodyOn[kGoodies];
    uint32_t goodyID[kGoodies];
    uint32_t goodyIndex[kGoodies];
    uint32_t goodyCountMin[kGoodies];
    uint32_t goodyCountMax[kGoodies];
    // The 64-byte pilot block, from 3308 to 3372.
    BossPilotBlock pilot;
    // With this flag at 1, PreDestroy starts a dying phase of deathDuration seconds. Otherwise the
    // boss is destroyed at once. The same explosion also fires at the centre at final destruction.
    uint32_t secondDeathExplosionOn;
    uint32_t secondDeathExplosionID;
    uint32_t secondDeathExplosionIndex;
    // Defaults to 3 seconds. A duration of 0 makes StepDying report full progress instead of
    // dividing by zero.
    float deathDuration;
    // The pre-death sound is played whatever this flag says. The flag only gates the explosion.
    uint32_t preDeathExplosionOn;
    uint32_t preDeathExplosionID;
    uint32_t preDeathExplosionIndex;
    // Played at final destruction, with or without any death explosion.
    uint32_t finalSoundOn;
    uint32_t finalSoundID;
    uint32_t finalSoundIndex;
    uint32_t arrivalSoundOn;
    uint32_t arrivalSoundID;
    uint32_t arrivalSoundIndex;
    // Clamped to 0 or 1.
    uint32_t spareFlag;
    char note[64];
    uint32_t arrivalDistortion;
    uint32_t dyingDistortion;
    uint32_t deathDistortion;
    // The reserved tail fills the record to its size: 3504 + 1756 = 5260.
    uint8_t reserved[1756];
};
#pragma pack(pop)
// These asserts pin every group's offset to the stored layout. Adding, removing or resizing any
// field before the tail breaks them.
static_assert(sizeof(BossPropertiesResource) == 5260);
static_assert(offsetof(BossPropertiesResource, partsOn) == 68);
static_assert(offsetof(BossPropertiesResource, partImage) == 204);
static_assert(offsetof(BossPropertiesResource, turretCount) == 524);
static_assert(offsetof(BossPropertiesResource, turretHealthSteps) == 976);
static_assert(offsetof(BossPropertiesResource, damageSpotParticleRate) == 1028);
static_assert(offsetof(BossPropertiesResource, collisionCircleCount) == 1048);
static_assert(offsetof(BossPropertiesResource, awarenessDistance) == 1372);
static_assert(offsetof(BossPropertiesResource, droneSoundOn) == 1416);
static_assert(offsetof(BossPropertiesResource, splitsOn) == 1476);
static_assert(offsetof(BossPropertiesResource, aircraftSplitOn) == 1704);
static_assert(offsetof(BossPropertiesResource, maximumSplitGeneration) == 1928);
// The 256-byte texts keep their stored order. nameSecond comes before nameFirst.
static_assert(offsetof(BossPropertiesResource, nameSecond) == 2444);
static_assert(offsetof(BossPropertiesResource, nameFirst) == 2700);
static_assert(offsetof(BossPropertiesResource, destructionScore) == 3212);
static_assert(offsetof(BossPropertiesResource, goodyCountMax) == 3292);
// Set by the goodies: 3292 + 16 = 3308 for the pilot block.
static_assert(offsetof(BossPropertiesResource, pilot) == 3308);
static_assert(offsetof(BossPropertiesResource, secondDeathExplosionOn) == 3372);
static_assert(offsetof(BossPropertiesResource, deathDuration) == 3384);
static_assert(offsetof(BossPropertiesResource, arrivalSoundOn) == 3412);
static_assert(offsetof(BossPropertiesResource, note) == 3428);
static_assert(offsetof(BossPropertiesResource, arrivalDistortion) == 3492);
// Everything from here to 5260 is the reserved tail.
static_assert(offsetof(BossPropertiesResource, reserved) == 3504);

// Builds one descriptor per member, tied by name to its offset and size. It is undefined after the
// table.
#define BOSS_FIELD(member) RECORD_FIELD(BossPropertiesResource, member)
// The ordered pairs, the pilot's pause pair and the reserved tail are put right by BossManager::ValidateExtra.
namespace bossrecords {
using groundrecords::kGoody;
using groundrecords::kTurret;
inline constexpr uint32_t kCollisionCircleLimit = BossPropertiesResource::kCollisionCircleLimit;
// One descriptor per member, in struct order. Clamp bounds a value, Default gives the value of a
// fresh record, and Refers marks an ID to resolve against another store.
inline constexpr FieldDescriptor bossPropertiesResourceFields[] = {
    BOSS_FIELD(header),
    BOSS_FIELD(hullImageOn).Clamp(0, 1),
    BOSS_FIELD(hullImageID).Refers(enemyrecords::kSprite).Default(kNone),
    BOSS_FIELD(hullImage),
    BOSS_FIELD(impactExplosionOn).Clamp(0, 1),
    BOSS_FIELD(impactExplosionID).Refers(enemyrecords::kExplosion).Default(kNone),
    BOSS_FIELD(impactExplosionIndex).Default(kNone),
    BOSS_FIELD(deathExplosionOn).Clamp(0, 1),
    BOSS_FIELD(deathExplosionID).Refers(enemyrecords::kExplosion).Default(kNone),
    BOSS_FIELD(deathExplosionIndex).Default(kNone),
    BOSS_FIELD(partsOn).Clamp(0, 1),
    BOSS_FIELD(partCount),
    BOSS_FIELD(partOn).Clamp(0, 1),
    BOSS_FIELD(partImageID).Refers(enemyrecords::kSprite).Default(kNone),
    BOSS_FIELD(partImage),
    BOSS_FIELD(partX),
    BOSS_FIELD(partY),
    BOSS_FIELD(partAngle),
    BOSS_FIELD(partAltitude),
    BOSS_FIELD(turretCount),
    BOSS_FIELD(turretOn).Clamp(0, 1),
    BOSS_FIELD(turretID).Refers(groundrecords::kTurret).Default(kNone),
    BOSS_FIELD(turretIndex).Default(kNone),
    BOSS_FIELD(turretX),
    BOSS_FIELD(turretY),
    BOSS_FIELD(turretAngle),
    BOSS_FIELD(turretAltitude),
    BOSS_FIELD(turretHealthSteps).Clamp(0, 1),
    BOSS_FIELD(damageSpotParticleOn).Clamp(0, 1),
    BOSS_FIELD(damageSpotParticleID).Refers(enemyrecords::kParticle).Default(kNone),
    BOSS_FIELD(damageSpotParticleIndex).Default(kNone),
    BOSS_FIELD(damageSpotParticleRate).Clamp(0.0, kMost).Default(16.0),
    BOSS_FIELD(damageSpotCount),
    BOSS_FIELD(hullAltitude).Default(32.0),
    BOSS_FIELD(healthMin).Clamp(1.0, kMost),
    BOSS_FIELD(healthMax).Clamp(1.0, kMost),
    BOSS_FIELD(collisionCircleCount).Clamp(0, kCollisionCircleLimit),
    BOSS_FIELD(collisionCircleOn).Clamp(0, 1),
    BOSS_FIELD(collisionCircleX),
    BOSS_FIELD(collisionCircleY),
    BOSS_FIELD(collisionCircleRadius).Clamp(0.0, kMost).Default(16.0),
    BOSS_FIELD(collisionCircleExplode).Clamp(0, 1),
    BOSS_FIELD(awarenessDistance).Clamp(0.0, kMost).Default(256.0),
    BOSS_FIELD(speedMin).Clamp(0.0, kMost).Default(20.0),
    BOSS_FIELD(speedMax).Clamp(0.0, kMost).Default(20.0),
    BOSS_FIELD(turnRateMin).Clamp(0.0, kMost).Default(10.0),
    BOSS_FIELD(turnRateMax).Clamp(0.0, kMost).Default(10.0),
    BOSS_FIELD(turnAccelMin).Clamp(0.0, kMost).Default(10.0),
    BOSS_FIELD(turnAccelMax).Clamp(0.0, kMost).Default(10.0),
    BOSS_FIELD(wanderAngleMin).Clamp(0.0, kMost).Default(30.0),
    BOSS_FIELD(wanderAngleMax).Clamp(0.0, kMost).Default(45.0),
    BOSS_FIELD(spareRangeMin).Clamp(0.0, kMost).Default(1.0),
    BOSS_FIELD(spareRangeMax).Clamp(0.0, kMost).Default(2.0),
    BOSS_FIELD(droneSoundOn).Clamp(0, 1),
    BOSS_FIELD(droneSoundID).Refers(enemyrecords::kSoundCategory).Default(kNone),
    BOSS_FIELD(droneSoundIndex).Default(kNone),
    BOSS_FIELD(impactSoundOn).Clamp(0, 1),
    BOSS_FIELD(impactSoundID).Refers(enemyrecords::kSoundCategory).Default(kNone),
    BOSS_FIELD(impactSoundIndex).Default(kNone),
    BOSS_FIELD(preDeathSoundOn).Clamp(0, 1),
    BOSS_FIELD(preDeathSoundID).Refers(enemyrecords::kSoundCategory).Default(kNone),
    BOSS_FIELD(preDeathSoundIndex).Default(kNone),
    BOSS_FIELD(repeatingSoundOn).Clamp(0, 1),
    BOSS_FIELD(repeatingSoundID).Refers(enemyrecords::kSoundCategory).Default(kNone),
    BOSS_FIELD(repeatingSoundIndex).Default(kNone),
    BOSS_FIELD(deathSoundOn).Clamp(0, 1),
    BOSS_FIELD(deathSoundID).Refers(enemyrecords::kSoundCategory).Default(kNone),
    BOSS_FIELD(deathSoundIndex).Default(kNone),
    BOSS_FIELD(splitsOn).Clamp(0, 1),
    BOSS_FIELD(bossSplitOn).Clamp(0, 1),
    BOSS_FIELD(bossSplitID).Refers(kAirBoss).Default(kNone),
    BOSS_FIELD(bossSplitIndex).Default(kNone),
    BOSS_FIELD(bossSplitX),
    BOSS_FIELD(bossSplitY),
    BOSS_FIELD(bossSplitHeadingMin).Clamp(0.0, kMost),
    BOSS_FIELD(bossSplitHeadingMax).Clamp(0.0, kMost),
    BOSS_FIELD(aircraftSplitOn).Clamp(0, 1),
    BOSS_FIELD(aircraftSplitID).Refers(enemyrecords::kEnemyAircraft).Default(kNone),
    BOSS_FIELD(aircraftSplitIndex).Default(kNone),
    BOSS_FIELD(aircraftSplitX),
    BOSS_FIELD(aircraftSplitY),
    BOSS_FIELD(aircraftSplitHeadingMin).Clamp(0.0, kMost),
    BOSS_FIELD(aircraftSplitHeadingMax).Clamp(0.0, kMost),
    BOSS_FIELD(maximumSplitGeneration),
    BOSS_FIELD(text1),
    BOSS_FIELD(text2),
    BOSS_FIELD(nameSecond),
    BOSS_FIELD(nameFirst),
    BOSS_FIELD(text5),
    BOSS_FIELD(destructionScore).Default(1000),
    BOSS_FIELD(destructionScorePerLevel).Default(100),
    BOSS_FIELD(collisionDamage).Clamp(0.0, kMost),
    BOSS_FIELD(goodiesOn).Clamp(0, 1),
    BOSS_FIELD(goodyOn).Clamp(0, 1),
    BOSS_FIELD(goodyID).Refers(groundrecords::kGoody).Default(kNone),
    BOSS_FIELD(goodyIndex).Default(kNone),
    BOSS_FIELD(goodyCountMin),
    BOSS_FIELD(goodyCountMax),
    BOSS_FIELD(pilot),
    BOSS_FIELD(secondDeathExplosionOn).Clamp(0, 1),
    BOSS_FIELD(secondDeathExplosionID).Refers(enemyrecords::kExplosion).Default(kNone),
    BOSS_FIELD(secondDeathExplosionIndex).Default(kNone),
    BOSS_FIELD(deathDuration).Clamp(0.0, kMost).Default(3.0),
    BOSS_FIELD(preDeathExplosionOn).Clamp(0, 1),
    BOSS_FIELD(preDeathExplosionID).Refers(enemyrecords::kExplosion).Default(kNone),
    BOSS_FIELD(preDeathExplosionIndex).Default(kNone),
    BOSS_FIELD(finalSoundOn).Clamp(0, 1),
    BOSS_FIELD(finalSoundID).Refers(enemyrecords::kSoundCategory).Default(kNone),
    BOSS_FIELD(finalSoundIndex).Default(kNone),
    BOSS_FIELD(arrivalSoundOn).Clamp(0, 1),
    BOSS_FIELD(arrivalSoundID).Refers(enemyrecords::kSoundCategory).Default(kNone),
    BOSS_FIELD(arrivalSoundIndex).Default(kNone),
    BOSS_FIELD(spareFlag).Clamp(0, 1),
    BOSS_FIELD(note),
    BOSS_FIELD(arrivalDistortion).Range(0, kLastDistortion, 0),
    BOSS_FIELD(dyingDistortion).Range(0, kLastDistortion, 0),
    BOSS_FIELD(deathDistortion).Range(0, kLastDistortion, 0),
    BOSS_FIELD(reserved),
};
} // namespace bossrecords
#undef BOSS_FIELD

// Ties the struct to its descriptor table, so the generic record code can read, validate and
// resolve it field by field.
template <>
inline constexpr RecordLayout recordLayout<BossPropertiesResource> =
    RecordLayout::Describe<BossPropertiesResource>("BossPropertiesResource", bossrecords::bossPropertiesResourceFields);
