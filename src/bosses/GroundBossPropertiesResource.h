// The 'EGBS' record: one kind of ground boss, its hull and upper part, turrets, tentacles, parts, circles,
// launchers, strike, beam, pilot, dying phase, successors and the aircraft theft.
#pragma once

#include "bosses/BossPilotBlock.h"
#include "bosses/BossPropertiesResource.h"
#include "bosses/SnakeBossPropertiesResource.h"
#include "enemies/EnemyRecordTypes.h"
#include "foundation/PointerSlot.h"
#include "foundation/RecordLayout.h"
#include "foundation/ResourceVersionHeader.h"
#include "ground/GroundUnitPropertiesResource.h"

#include <cstddef>
#include <cstdint>

namespace bossrecords {
// Type code of the ground boss record; kType below repeats it, so the store traits and the record
// layout name the same record type.
inline constexpr uint32_t kGroundBoss = MResource::MakeType("EGBS");
// Type code the field table gives each tentacleID entry, so every tentacle slot is looked up among
// records of this type.
inline constexpr uint32_t kTentacle = MResource::MakeType("TENT");
// Distortion kinds the record may name; anything above is no distortion.
inline constexpr uint32_t kMostDistortion = 43;
} // namespace bossrecords

// 4004 bytes, version 0x01010101. Mounted things sit at an offset (X across the carrying part's heading, Y along
// it) in pixels; angles in degrees, rates in degrees per second, times in seconds. A reference is a use flag, an ID
// (99999999 for none) and a slot for the resolved store index; image slots stay zero, the images live in the
// manager's side table. Spawn slots have no use flag: an ID that resolves is a spawn. The reserved tail reads as
// zeros after loading. Arrays are stored field by field.
#pragma pack(push, 1)
struct GroundBossPropertiesResource {
    static constexpr uint32_t kType = bossrecords::kGroundBoss;
    // Eight turret slots; each per-turret array below has this length, so each turret array takes
    // 32 bytes of the record.
    static constexpr uint32_t kTurrets = 8;
    static constexpr uint32_t kTentacles = 8;
    static constexpr uint32_t kEmitters = 4;
    // Sixteen circle entries are stored, but the table holds circleCount to kUsedCirclesLimit
    // (15). The collision test in GroundBoss_Damage therefore reaches at most the first 15
    // circles, while the death explosion loop there reads all 16 circleExplodes flags.
    static constexpr uint32_t kCircles = 16;
    static constexpr uint32_t kUsedCirclesLimit = 15;
    static constexpr uint32_t kLaunchers = 4;
    static constexpr uint32_t kGoodies = 4;
    // Same length as GroundBossImages::parts, so part slot n and its side-table sheet share an
    // index.
    static constexpr uint32_t kParts = 16;
    // Eight air boss slots and eight snake boss slots; GroundBoss::StartSuccessors tries each slot
    // whose index resolved.
    static constexpr uint32_t kSpawns = 8;

    // The asserts leave 32 bytes for the header. Four images of 12 bytes each (flag, ID and a
    // 4-byte slot) then end at 80, where turretCount begins.
    ResourceVersionHeader header;
    uint32_t baseImageOn;
    uint32_t baseImageID;
    PointerSlot baseImage;
    uint32_t upperImageOn;
    uint32_t upperImageID;
    PointerSlot upperImage;
    uint32_t baseWreckImageOn;
    uint32_t baseWreckImageID;
    PointerSlot baseWreckImage;
    uint32_t upperWreckImageOn;
    uint32_t upperWreckImageID;
    PointerSlot upperWreckImage;
    uint32_t turretCount; // written by the reference step
    // The damage code tests these flags against 1, which the table's Clamp(0, 1) keeps them to.
    uint32_t turretOn[kTurrets];
    uint32_t turretID[kTurrets];
    uint32_t turretIndex[kTurrets];
    float turretX[kTurrets];
    float turretY[kTurrets];
    float turretAngle[kTurrets];
    uint32_t turretOnBase[kTurrets]; // 1 carried by the hull, 0 by the upper part
    uint32_t tentacleCount; // written by the reference step
    uint32_t tentacleOn[kTentacles];
    uint32_t tentacleID[kTentacles];
    uint32_t tentacleIndex[kTentacles];
    float tentacleX[kTentacles];
    float tentacleY[kTentacles];
    float tentacleAngle[kTentacles];
    uint32_t tentacleOnBase[kTentacles];
    uint32_t impactExplosionOn;
    uint32_t impactExplosionID;
    uint32_t impactExplosionIndex;
    uint32_t deathExplosionOn;
    uint32_t deathExplosionID;
    uint32_t deathExplosionIndex;
    uint32_t damageEmitterOn[kEmitters];
    uint32_t damageEmitterID[kEmitters];
    uint32_t damageEmitterIndex[kEmitters];
    float damageEmitterX[kEmitters];
    float damageEmitterY[kEmitters];
    // A single rate shared by all four emitters; the table gives it Clamp(0, kMost) and a default
    // of 16.
    float damageEmitterRate; // particles per second
    float baseAltitude;
    // Three 256-byte texts: 648 + 768 = 1416, where healthMin begins.
    char nameText1[256];
    char nameText2[256];
    char extraText[256];
    // The table holds both health bounds to at least 1.
    float healthMin;
    float healthMax;
    // IsColliding treats a count of 0 as never hit.
    uint32_t circleCount;
    uint32_t circleOn[kCircles];
    float circleX[kCircles];
    float circleY[kCircles];
    // Default radius 16. IsColliding adds its extra term to the squared radius, so with 16 a point
    // 16 pixels away is inside (256 <= 256).
    float circleRadius[kCircles];
    // Used only when the boss does not explode at its centre. Each entry set to 1 gets its own
    // death explosion at its circle's world point, whatever circleOn or circleCount say.
    uint32_t circleExplodes[kCircles];
    float awarenessDistance;
    uint32_t destructionScore;
    uint32_t destructionScorePerLevel;
    // Not clamped by the table. Destroy compares it with 1, and only then adds componentCount to
    // GameControl::componentsCollected.
    uint32_t awardsComponents;
    uint32_t componentCount;
    uint32_t launchersOn;
    uint32_t launcherOn[kLaunchers];
    uint32_t launcherAircraftID[kLaunchers];
    uint32_t launcherAircraftIndex[kLaunchers];
    float launcherX[kLaunchers];
    float launcherY[kLaunchers];
    float launcherAngle[kLaunchers];
    // The table gives a 60-second default but no clamp.
    float launchInterval;
    uint32_t droneSoundOn;
    uint32_t droneSoundID;
    uint32_t droneSoundIndex;
    uint32_t impactSoundOn;
    uint32_t impactSoundID;
    uint32_t impactSoundIndex;
    uint32_t dyingSoundOn;
    uint32_t dyingSoundID;
    uint32_t dyingSoundIndex;
    uint32_t spareSoundOn;
    uint32_t spareSoundID;
    uint32_t spareSoundIndex;
    uint32_t upperTurnMode; // 1 to 6
    float upperTurnRate;
    float upperTurnAcceleration;
    uint32_t motionType; // 1 to 7
    float speed;
    float motionTurnRate;
    float spareAngle;
    float motionRange;
    float upperOffsetX;
    float upperOffsetY;
    float upperAltitude;
    // Destroy hands the whole record and the hull position to unitparts::DropGoodies.
    uint32_t dropsGoodies;
    uint32_t goodyOn[kGoodies];
    uint32_t goodyID[kGoodies];
    uint32_t goodyIndex[kGoodies];
    uint32_t goodyCountMin[kGoodies];
    uint32_t goodyCountMax[kGoodies];
    uint32_t turretsFallWithHealth;
    uint32_t tentaclesFallWithHealth;
    uint32_t strikeParticleOn;
    uint32_t strikeParticleID;
    uint32_t strikeParticleIndex;
    float strikeParticleRate;
    float strikeRadius;
    // Both held to at least kShortestTime, with defaults of 1 and 2 seconds.
    float strikeTimeMin;
    float strikeTimeMax;
    float strikeDamage;
    // Unlike the references built with EGBS_REFERENCE, the strike and beam sounds have no use flag
    // field beside their ID.
    uint32_t strikeSoundID;
    uint32_t strikeSoundIndex;
    float strikePauseMin;
    float strikePauseMax;
    float reachMin;
    float reachMax;
    // The beam image has three words before its slot (flag, ID and beamImageMissing) where the
    // other images have two, so its slot sits at 2112 + 12 = 2124.
    uint32_t beamImageOn;
    uint32_t beamImageID;
    uint32_t beamImageMissing; // 99999999 when the image was not found
    PointerSlot beamImage;
    // The table holds it to 0..1 with a default of 1.
    float beamStrength;
    // Defaults sweep between 15 and 90 degrees over 0.25 to 0.5 seconds; both times are held to at
    // least kShortestTime.
    float beamSweepAngleMin;
    float beamSweepAngleMax;
    float beamSweepTimeMin;
    float beamSweepTimeMax;
    uint32_t strikeMode; // 1 random point, 2 nearest point of the player's path, 3 crossing of the reach circle
    float strikeTriggerDistance;
    float beamTriggerDistance;
    uint32_t beamSoundID;
    uint32_t beamSoundIndex;
    // The asserts give this block 64 bytes (2168 to 2232). GroundBoss::StealAircraft reads its
    // placard and its interval pair.
    BossPilotBlock pilot;
    uint32_t upperImageOnTop;
    float turretAltitude;
    uint32_t partsPresent; // written by the reference step
    uint32_t partCount;    // written by the reference step
    uint32_t partOn[kParts];
    uint32_t partImageID[kParts];
    // Four bytes per slot: 2376 + 16 × 4 = 2440, where partX begins.
    PointerSlot partImage[kParts];
    float partX[kParts];
    float partY[kParts];
    float partAngle[kParts];
    float partAltitude[kParts];
    uint32_t finalExplosionOn; // also: the boss has a dying phase
    uint32_t finalExplosionID;
    uint32_t finalExplosionIndex;
    // The table holds it at or above 0, with a default of 3. PreDestroy sets the dying end to now
    // plus this only when finalExplosionOn is 1; for example, now 100.0 gives 103.0.
    float dyingDuration;
    // Started by PreDestroy at the hull centre before it chooses between a dying phase and
    // immediate destruction, so it plays in both cases.
    uint32_t preDeathExplosionOn;
    uint32_t preDeathExplosionID;
    uint32_t preDeathExplosionIndex;
    uint32_t finalSoundOn;
    uint32_t finalSoundID;
    uint32_t finalSoundIndex;
    // Gates all eight air boss slots at once in StartSuccessors; a slot whose index is 99999999 is
    // skipped even with this set.
    uint32_t spawnsBosses;
    // These IDs refer to air boss records, and the snake slots below refer to snake boss records.
    // That is why the manager resolves them again after those stores are read.
    uint32_t spawnBossID[kSpawns];
    uint32_t spawnBossIndex[kSpawns];
    uint32_t spawnsSnakeBosses;
    uint32_t spawnSnakeBossID[kSpawns];
    uint32_t spawnSnakeBossIndex[kSpawns];
    uint32_t startSoundOn;
    uint32_t startSoundID;
    uint32_t startSoundIndex;
    // Read only on PreDestroy's dying branch, so it has no effect unless finalExplosionOn is 1.
    uint32_t stealsAircraft;
    // The table does not clamp the two steal sound flags. StealAircraft plays each only when its
    // flag is exactly 1 and its index is not 99999999.
    uint32_t stealSoundOn;
    uint32_t stealSoundID;
    uint32_t stealSoundIndex;
    uint32_t stealPlacardSoundOn;
    uint32_t stealPlacardSoundID;
    uint32_t stealPlacardSoundIndex;
    uint32_t spareFlag;
    char shortText[64];
    // The table holds each kind to 0..43. StartDistortion in GroundBoss_Damage starts nothing for
    // kind 0, which is also the third Range argument.
    uint32_t startDistortion;
    uint32_t dyingDistortion;
    uint32_t destroyDistortion;
    // 1012 bytes running from 2992 to the record's end at 4004.
    uint8_t reserved[1012];
};
#pragma pack(pop)
// Packing at 1 leaves no padding. These asserts pin the record's size and offsets, so any change
// that shifts a later field fails to compile.
static_assert(sizeof(GroundBossPropertiesResource) == 4004);
static_assert(offsetof(GroundBossPropertiesResource, turretCount) == 80);
// 308 = 80 + 4 (turretCount) + 7 arrays × 8 slots × 4 bytes.
static_assert(offsetof(GroundBossPropertiesResource, tentacleCount) == 308);
static_assert(offsetof(GroundBossPropertiesResource, impactExplosionOn) == 536);
static_assert(offsetof(GroundBossPropertiesResource, damageEmitterRate) == 640);
static_assert(offsetof(GroundBossPropertiesResource, nameText1) == 648);
static_assert(offsetof(GroundBossPropertiesResource, healthMin) == 1416);
static_assert(offsetof(GroundBossPropertiesResource, circleExplodes) == 1684);
static_assert(offsetof(GroundBossPropertiesResource, awarenessDistance) == 1748);
static_assert(offsetof(GroundBossPropertiesResource, launchersOn) == 1768);
static_assert(offsetof(GroundBossPropertiesResource, launchInterval) == 1868);
static_assert(offsetof(GroundBossPropertiesResource, droneSoundOn) == 1872);
static_assert(offsetof(GroundBossPropertiesResource, upperTurnMode) == 1920);
static_assert(offsetof(GroundBossPropertiesResource, motionType) == 1932);
static_assert(offsetof(GroundBossPropertiesResource, dropsGoodies) == 1964);
static_assert(offsetof(GroundBossPropertiesResource, turretsFallWithHealth) == 2048);
static_assert(offsetof(GroundBossPropertiesResource, strikeParticleOn) == 2056);
static_assert(offsetof(GroundBossPropertiesResource, strikeSoundID) == 2088);
static_assert(offsetof(GroundBossPropertiesResource, beamImageOn) == 2112);
static_assert(offsetof(GroundBossPropertiesResource, beamImage) == 2124);
// 2148 = 2124 + 4 (the beam slot) + 5 floats of strength, sweep angles and sweep times.
static_assert(offsetof(GroundBossPropertiesResource, strikeMode) == 2148);
static_assert(offsetof(GroundBossPropertiesResource, beamSoundID) == 2160);
static_assert(offsetof(GroundBossPropertiesResource, pilot) == 2168);
static_assert(offsetof(GroundBossPropertiesResource, upperImageOnTop) == 2232);
static_assert(offsetof(GroundBossPropertiesResource, partOn) == 2248);
static_assert(offsetof(GroundBossPropertiesResource, partImage) == 2376);
static_assert(offsetof(GroundBossPropertiesResource, partAltitude) == 2632);
static_assert(offsetof(GroundBossPropertiesResource, finalExplosionOn) == 2696);
static_assert(offsetof(GroundBossPropertiesResource, spawnsBosses) == 2736);
// 2840 = 2736 + 4 + 32 (air IDs) + 32 (air indexes) + 4 (flag) + 32 (snake IDs).
static_assert(offsetof(GroundBossPropertiesResource, spawnSnakeBossIndex) == 2840);
static_assert(offsetof(GroundBossPropertiesResource, startSoundOn) == 2872);
static_assert(offsetof(GroundBossPropertiesResource, stealsAircraft) == 2884);
static_assert(offsetof(GroundBossPropertiesResource, shortText) == 2916);
static_assert(offsetof(GroundBossPropertiesResource, startDistortion) == 2980);
static_assert(offsetof(GroundBossPropertiesResource, reserved) == 2992);

// Binds a member name to this record type for the descriptor table.
#define EGBS_FIELD(member) RECORD_FIELD(GroundBossPropertiesResource, member)
// Expands one reference into three descriptors: the flag held to 0..1, the ID that refers to the
// given type with a default of 99999999, and the index slot with the same default.
#define EGBS_REFERENCE(stem, type)                                                                                     \
    EGBS_FIELD(stem##On).Clamp(0, 1), EGBS_FIELD(stem##ID).Refers(type).Default(groundrecords::kNone),                 \
        EGBS_FIELD(stem##Index).Default(groundrecords::kNone)
// Like EGBS_REFERENCE, but the ID refers to sprite records and the third descriptor is the pointer
// slot itself, with no rule.
#define EGBS_IMAGE(stem)                                                                                               \
    EGBS_FIELD(stem##On).Clamp(0, 1), EGBS_FIELD(stem##ID).Refers(enemyrecords::kSprite).Default(groundrecords::kNone), \
        EGBS_FIELD(stem)
// The ordered pairs (health, strike times, pauses, reach, sweep angles and times, goody counts), the launch interval
// and the reserved tail are put right by GroundBossManager::ValidateExtra.
inline constexpr FieldDescriptor groundBossPropertiesResourceFields[] = {
    EGBS_FIELD(header),
    EGBS_IMAGE(baseImage),
    EGBS_IMAGE(upperImage),
    EGBS_IMAGE(baseWreckImage),
    EGBS_IMAGE(upperWreckImage),
    EGBS_FIELD(turretCount),
    EGBS_FIELD(turretOn).Clamp(0, 1),
    EGBS_FIELD(turretID).Refers(groundrecords::kTurret).Default(groundrecords::kNone),
    EGBS_FIELD(turretIndex).Default(groundrecords::kNone),
    EGBS_FIELD(turretX),
    EGBS_FIELD(turretY),
    EGBS_FIELD(turretAngle),
    EGBS_FIELD(turretOnBase).Clamp(0, 1),
    EGBS_FIELD(tentacleCount),
    EGBS_FIELD(tentacleOn).Clamp(0, 1),
    EGBS_FIELD(tentacleID).Refers(bossrecords::kTentacle).Default(groundrecords::kNone),
    EGBS_FIELD(tentacleIndex).Default(groundrecords::kNone),
    EGBS_FIELD(tentacleX),
    EGBS_FIELD(tentacleY),
    EGBS_FIELD(tentacleAngle),
    EGBS_FIELD(tentacleOnBase).Clamp(0, 1),
    EGBS_REFERENCE(impactExplosion, enemyrecords::kExplosion),
    EGBS_REFERENCE(deathExplosion, enemyrecords::kExplosion),
    EGBS_FIELD(damageEmitterOn).Clamp(0, 1),
    EGBS_FIELD(damageEmitterID).Refers(enemyrecords::kParticle).Default(groundrecords::kNone),
    EGBS_FIELD(damageEmitterIndex).Default(groundrecords::kNone),
    EGBS_FIELD(damageEmitterX),
    EGBS_FIELD(damageEmitterY),
    EGBS_FIELD(damageEmitterRate).Clamp(0.0, groundrecords::kMost).Default(16.0),
    EGBS_FIELD(baseAltitude),
    EGBS_FIELD(nameText1),
    EGBS_FIELD(nameText2),
    EGBS_FIELD(extraText),
    EGBS_FIELD(healthMin).Clamp(1.0, groundrecords::kMost),
    EGBS_FIELD(healthMax).Clamp(1.0, groundrecords::kMost),
    EGBS_FIELD(circleCount).Clamp(0, GroundBossPropertiesResource::kUsedCirclesLimit),
    EGBS_FIELD(circleOn).Clamp(0, 1),
    EGBS_FIELD(circleX),
    EGBS_FIELD(circleY),
    EGBS_FIELD(circleRadius).Clamp(0.0, groundrecords::kMost).Default(16.0),
    EGBS_FIELD(circleExplodes).Clamp(0, 1),
    EGBS_FIELD(awarenessDistance).Clamp(0.0, groundrecords::kMost).Default(256.0),
    EGBS_FIELD(destructionScore).Default(100),
    EGBS_FIELD(destructionScorePerLevel).Default(10),
    EGBS_FIELD(awardsComponents),
    EGBS_FIELD(componentCount),
    EGBS_FIELD(launchersOn).Clamp(0, 1),
    EGBS_FIELD(launcherOn).Clamp(0, 1),
    EGBS_FIELD(launcherAircraftID).Refers(enemyrecords::kEnemyAircraft).Default(groundrecords::kNone),
    EGBS_FIELD(launcherAircraftIndex).Default(groundrecords::kNone),
    EGBS_FIELD(launcherX),
    EGBS_FIELD(launcherY),
    EGBS_FIELD(launcherAngle),
    EGBS_FIELD(launchInterval).Default(60.0),
    EGBS_REFERENCE(droneSound, enemyrecords::kSoundCategory),
    EGBS_REFERENCE(impactSound, enemyrecords::kSoundCategory),
    EGBS_REFERENCE(dyingSound, enemyrecords::kSoundCategory),
    EGBS_REFERENCE(spareSound, enemyrecords::kSoundCategory),
    EGBS_FIELD(upperTurnMode).Clamp(1, 6).Default(1),
    EGBS_FIELD(upperTurnRate).Clamp(0.0, groundrecords::kMost).Default(180.0),
    EGBS_FIELD(upperTurnAcceleration).Clamp(0.0, groundrecords::kMost).Default(180.0),
    EGBS_FIELD(motionType).Clamp(1, 7).Default(1),
    EGBS_FIELD(speed).Clamp(0.0, groundrecords::kMost).Default(32.0),
    EGBS_FIELD(motionTurnRate).Clamp(0.0, groundrecords::kMost).Default(180.0),
    EGBS_FIELD(spareAngle).Clamp(0.0, groundrecords::kMost).Default(180.0),
    EGBS_FIELD(motionRange).Clamp(0.0, groundrecords::kMost).Default(256.0),
    EGBS_FIELD(upperOffsetX),
    EGBS_FIELD(upperOffsetY),
    EGBS_FIELD(upperAltitude),
    EGBS_FIELD(dropsGoodies).Clamp(0, 1),
    EGBS_FIELD(goodyOn).Clamp(0, 1),
    EGBS_FIELD(goodyID).Refers(groundrecords::kGoody).Default(groundrecords::kNone),
    EGBS_FIELD(goodyIndex).Default(groundrecords::kNone),
    EGBS_FIELD(goodyCountMin),
    EGBS_FIELD(goodyCountMax),
    EGBS_FIELD(turretsFallWithHealth).Clamp(0, 1).Default(1),
    EGBS_FIELD(tentaclesFallWithHealth).Clamp(0, 1).Default(1),
    EGBS_REFERENCE(strikeParticle, enemyrecords::kParticle),
    EGBS_FIELD(strikeParticleRate).Clamp(0.0, groundrecords::kMost).Default(16.0),
    EGBS_FIELD(strikeRadius).Clamp(0.0, groundrecords::kMost).Default(16.0),
    EGBS_FIELD(strikeTimeMin).Clamp(groundrecords::kShortestTime, groundrecords::kMost).Default(1.0),
    EGBS_FIELD(strikeTimeMax).Clamp(groundrecords::kShortestTime, groundrecords::kMost).Default(2.0),
    EGBS_FIELD(strikeDamage).Clamp(0.0, groundrecords::kMost).Default(1.0),
    EGBS_FIELD(strikeSoundID).Refers(enemyrecords::kSoundCategory).Default(groundrecords::kNone),
    EGBS_FIELD(strikeSoundIndex).Default(groundrecords::kNone),
    EGBS_FIELD(strikePauseMin).Clamp(0.0, groundrecords::kMost).Default(0.5),
    EGBS_FIELD(strikePauseMax).Clamp(0.0, groundrecords::kMost).Default(1.0),
    EGBS_FIELD(reachMin).Clamp(0.0, groundrecords::kMost).Default(128.0),
    EGBS_FIELD(reachMax).Clamp(0.0, groundrecords::kMost).Default(192.0),
    EGBS_FIELD(beamImageOn).Clamp(0, 1),
    EGBS_FIELD(beamImageID).Refers(enemyrecords::kSprite).Default(groundrecords::kNone),
    EGBS_FIELD(beamImageMissing).Default(groundrecords::kNone),
    EGBS_FIELD(beamImage),
    EGBS_FIELD(beamStrength).Clamp(0.0, 1.0).Default(1.0),
    EGBS_FIELD(beamSweepAngleMin).Clamp(0.0, groundrecords::kMost).Default(15.0),
    EGBS_FIELD(beamSweepAngleMax).Clamp(0.0, groundrecords::kMost).Default(90.0),
    EGBS_FIELD(beamSweepTimeMin).Clamp(groundrecords::kShortestTime, groundrecords::kMost).Default(0.25),
    EGBS_FIELD(beamSweepTimeMax).Clamp(groundrecords::kShortestTime, groundrecords::kMost).Default(0.5),
    EGBS_FIELD(strikeMode).Clamp(1, 3).Default(1),
    EGBS_FIELD(strikeTriggerDistance).Clamp(0.0, groundrecords::kMost).Default(256.0),
    EGBS_FIELD(beamTriggerDistance).Clamp(0.0, groundrecords::kMost).Default(256.0),
    EGBS_FIELD(beamSoundID).Refers(enemyrecords::kSoundCategory).Default(groundrecords::kNone),
    EGBS_FIELD(beamSoundIndex).Default(groundrecords::kNone),
    EGBS_FIELD(pilot),
    EGBS_FIELD(upperImageOnTop).Range(0, 1, 0),
    EGBS_FIELD(turretAltitude),
    EGBS_FIELD(partsPresent).Clamp(0, 1),
    EGBS_FIELD(partCount),
    EGBS_FIELD(partOn).Clamp(0, 1),
    EGBS_FIELD(partImageID).Refers(enemyrecords::kSprite).Default(groundrecords::kNone),
    EGBS_FIELD(partImage),
    EGBS_FIELD(partX),
    EGBS_FIELD(partY),
    EGBS_FIELD(partAngle),
    EGBS_FIELD(partAltitude),
    EGBS_REFERENCE(finalExplosion, enemyrecords::kExplosion),
    EGBS_FIELD(dyingDuration).Clamp(0.0, groundrecords::kMost).Default(3.0),
    EGBS_REFERENCE(preDeathExplosion, enemyrecords::kExplosion),
    EGBS_REFERENCE(finalSound, enemyrecords::kSoundCategory),
    EGBS_FIELD(spawnsBosses).Clamp(0, 1),
    EGBS_FIELD(spawnBossID).Refers(bossrecords::kAirBoss).Default(groundrecords::kNone),
    EGBS_FIELD(spawnBossIndex).Default(groundrecords::kNone),
    EGBS_FIELD(spawnsSnakeBosses).Clamp(0, 1),
    EGBS_FIELD(spawnSnakeBossID).Refers(snakerecords::kSnakeBoss).Default(groundrecords::kNone),
    EGBS_FIELD(spawnSnakeBossIndex).Default(groundrecords::kNone),
    EGBS_REFERENCE(startSound, enemyrecords::kSoundCategory),
    EGBS_FIELD(stealsAircraft).Clamp(0, 1),
    EGBS_FIELD(stealSoundOn),
    EGBS_FIELD(stealSoundID).Refers(enemyrecords::kSoundCategory).Default(groundrecords::kNone),
    EGBS_FIELD(stealSoundIndex).Default(groundrecords::kNone),
    EGBS_FIELD(stealPlacardSoundOn),
    EGBS_FIELD(stealPlacardSoundID).Refers(enemyrecords::kSoundCategory).Default(groundrecords::kNone),
    EGBS_FIELD(stealPlacardSoundIndex).Default(groundrecords::kNone),
    EGBS_FIELD(spareFlag).Clamp(0, 1),
    EGBS_FIELD(shortText),
    EGBS_FIELD(startDistortion).Range(0, bossrecords::kMostDistortion, 0),
    EGBS_FIELD(dyingDistortion).Range(0, bossrecords::kMostDistortion, 0),
    EGBS_FIELD(destroyDistortion).Range(0, bossrecords::kMostDistortion, 0),
    EGBS_FIELD(reserved),
};
#undef EGBS_IMAGE
#undef EGBS_REFERENCE
#undef EGBS_FIELD

// Registers the table, which lists one entry per member in the struct's declaration order, as this
// record's layout under its type name.
template <>
inline constexpr RecordLayout recordLayout<GroundBossPropertiesResource> = RecordLayout::Describe<
    GroundBossPropertiesResource>("GroundBossPropertiesResource", groundBossPropertiesResourceFields);
