// The 'ESBS' record: one kind of snake boss, its head, body units and tail, their turret, tentacle and circle
// groups, explosions, motion, launches, goodies and pilot.
#pragma once

#include "bosses/BossPilotBlock.h"
#include "enemies/EnemyRecordTypes.h"
#include "foundation/PointerSlot.h"
#include "foundation/RecordLayout.h"
#include "foundation/ResourceVersionHeader.h"
#include "weapons/RecordLimits.h"
#include "ground/GroundUnitPropertiesResource.h"
#include "weapons/TentaclePropertiesResource.h"

#include <cstddef>
#include <cstdint>

namespace snakerecords {
// The four-character record type, built by MResource::MakeType; the record's kType takes it from
// here.
inline constexpr uint32_t kSnakeBoss = MResource::MakeType("ESBS");
// Shared with the enemy records, so every ID and index default in this file uses the same none
// value.
inline constexpr uint32_t kNone = enemyrecords::kNone;
// The upper bound for each float Clamp below that has no tighter limit.
inline constexpr double kMost = enemyrecords::kFloatMaximum;
// The upper clamp on unitCount, so a record can ask for at most 25 body units.
inline constexpr uint32_t kMostUnits = 25;
// The top of the allowed range for the three distortion fields.
inline constexpr uint32_t kMostDistortion = 43;
} // namespace snakerecords

#pragma pack(push, 1)
// Four turret ('TURR') or tentacle ('TENT') slots on one part: offsets X across and Y along the part's heading
// from its centre, rest angle in degrees. `count` is recounted by the reference step at every load.
template <uint32_t Target>
struct SnakeBossSlotGroup {
    // Four slots per group; the size check below follows from it: a 4-byte count plus six arrays
    // of four 4-byte values makes 100 bytes.
    static constexpr uint32_t kSlots = 4;
    // Counts resolved slots, not used ones, so it may include slots whose use flag is 0.
    uint32_t count;
    // The attack code treats a slot as used only when its flag is exactly 1.
    uint32_t used[kSlots];
    uint32_t id[kSlots];
    // Index into the store for this group's target type; kNone when the ID did not resolve.
    uint32_t index[kSlots];
    float x[kSlots];
    float y[kSlots];
    // Converted to radians and added to the part heading when the slots are placed.
    float angle[kSlots];
};
using SnakeBossTurretGroup = SnakeBossSlotGroup<groundrecords::kTurret>;
using SnakeBossTentacleGroup = SnakeBossSlotGroup<TentaclePropertiesResource::kType>;

// A part's collision circles: the first `count` slots are looked at, each when enabled; offsets as for slots.
// `explode` places the part's death explosion at the circle instead of the part centre.
template <uint32_t Slots>
struct SnakeBossCircleGroup {
    static constexpr uint32_t kSlots = Slots;
    // The upper clamp on count, one below the slot total: 7 for the head's eight circles and 3 for
    // a part's four.
    static constexpr uint32_t kMostCounted = Slots - 1;
    uint32_t count;
    uint32_t used[Slots];
    float x[Slots];
    float y[Slots];
    float radius[Slots];
    uint32_t explode[Slots];
};
using SnakeBossHeadCircles = SnakeBossCircleGroup<8>;
using SnakeBossPartCircles = SnakeBossCircleGroup<4>;

// 4068 bytes, version 0x01010101. Angles in degrees, rates in degrees per second, lengths in pixels. A reference
// is a use flag, an ID (99999999 for none) and its resolved store index; the image slots stay zero, the sheets
// live in the manager's side table. The reserved tail reads as zeros after loading.
struct SnakeBossPropertiesResource {
    static constexpr uint32_t kType = snakerecords::kSnakeBoss;
    // Array lengths for the particle, launcher and goody reference sets; the reference step loops
    // over exactly this many of each.
    static constexpr uint32_t kParticles = 4;
    static constexpr uint32_t kLaunchers = 4;
    static constexpr uint32_t kGoodies = 4;

    ResourceVersionHeader header;
    uint32_t headImageOn;
    uint32_t headImageID;
    PointerSlot headImage;
    uint32_t tailImageOn;
    uint32_t tailImageID;
    PointerSlot tailImage;
    uint32_t unitImageOn;
    uint32_t unitImageID;
    PointerSlot unitImage;
    // One unit group serves every body unit: each unit's turrets are placed from the same slots.
    SnakeBossTurretGroup headTurret;
    SnakeBossTurretGroup tailTurret;
    SnakeBossTurretGroup unitTurret;
    // Only the head and the tail carry tentacles; there is no unit tentacle group.
    SnakeBossTentacleGroup headTentacle;
    SnakeBossTentacleGroup tailTentacle;
    uint32_t impactExplosionOn;
    uint32_t impactExplosionID;
    uint32_t impactExplosionIndex;
    uint32_t headDeathExplosionOn;
    uint32_t headDeathExplosionID;
    uint32_t headDeathExplosionIndex;
    uint32_t tailDeathExplosionOn;
    uint32_t tailDeathExplosionID;
    uint32_t tailDeathExplosionIndex;
    uint32_t unitDeathExplosionOn;
    uint32_t unitDeathExplosionID;
    uint32_t unitDeathExplosionIndex;
    uint32_t damageParticleOn[kParticles];
    uint32_t damageParticleID[kParticles];
    uint32_t damageParticleIndex[kParticles];
    float damageParticleRate; // emissions per second
    float height;
    char nameFirst[256];
    char nameSecond[256];
    char nameThird[256];
    // Both ends of the health range are clamped to at least 1.
    float healthMin;
    float healthMax;
    // Eight circles for the head, four each for the tail and for the units.
    SnakeBossHeadCircles headCircle;
    SnakeBossPartCircles tailCircle;
    SnakeBossPartCircles unitCircle;
    float awarenessDistance;
    // Base score and per-level score, with defaults of 100 and 10.
    uint32_t destructionScore;
    uint32_t destructionScorePerLevel;
    float speedMin;
    float speedMax;
    float turnRateMin;
    float turnRateMax;
    float turnAccelMin; // kept in order with its partner, not used
    float turnAccelMax;
    float wanderAngleMin;
    float wanderAngleMax;
    float spareRangeMin;
    float spareRangeMax;
    float spareFloat;
    uint32_t unitCount;
    float unitFrontTrim;
    float unitBackTrim;
    uint32_t bendLimitOn;
    float unitBendFirst;
    float unitBendLast;
    // Clamped to 0 or 1 with a default of 1, as is the tentacle entry below it.
    uint32_t turretHealthSteps;
    uint32_t tentacleHealthSteps;
    // Launch does nothing for the whole boss unless this is exactly 1, whatever the per-launcher
    // flags say.
    uint32_t launchOn;
    uint32_t launchUsed[kLaunchers];
    uint32_t launchAircraftID[kLaunchers];
    uint32_t launchAircraftIndex[kLaunchers];
    // Launch offsets are turned by the boss heading, not a part heading, and placed from the boss
    // position.
    float launchX[kLaunchers];
    float launchY[kLaunchers];
    float launchAngle[kLaunchers];
    // Declared default 60; ValidateExtra then replaces any value that is not above zero, including
    // NaN, with 10. Launch adds it to the current time to set each launcher's next warning.
    float launchInterval;
    uint32_t droneSoundOn;
    uint32_t droneSoundID;
    uint32_t droneSoundIndex;
    uint32_t impactSoundOn;
    uint32_t impactSoundID;
    uint32_t impactSoundIndex;
    uint32_t initialExplosionSoundOn;
    uint32_t initialExplosionSoundID;
    uint32_t initialExplosionSoundIndex;
    uint32_t spareSoundOn;
    uint32_t spareSoundID;
    uint32_t spareSoundIndex;
    float headFrontTrim;
    float headBackTrim;
    float tailFrontTrim;
    float tailBackTrim;
    uint32_t goodiesOn;
    uint32_t goodyUsed[kGoodies];
    uint32_t goodyID[kGoodies];
    uint32_t goodyIndex[kGoodies];
    // Minimum and maximum per goody slot; ValidateExtra swaps a pair given the wrong way round.
    uint32_t goodyCountMin[kGoodies];
    uint32_t goodyCountMax[kGoodies];
    // 64 bytes, as the offsets show: pilot at 2120, three 12-byte explosion references (36 bytes)
    // after it, and dyingDuration at 2220.
    BossPilotBlock pilot;
    uint32_t headFinalExplosionOn;
    uint32_t headFinalExplosionID;
    uint32_t headFinalExplosionIndex;
    uint32_t tailFinalExplosionOn;
    uint32_t tailFinalExplosionID;
    uint32_t tailFinalExplosionIndex;
    uint32_t unitFinalExplosionOn;
    uint32_t unitFinalExplosionID;
    uint32_t unitFinalExplosionIndex;
    // Clamped to zero or more, with a default of 3.
    float dyingDuration;
    uint32_t headInitialExplosionOn;
    uint32_t headInitialExplosionID;
    uint32_t headInitialExplosionIndex;
    uint32_t tailInitialExplosionOn;
    uint32_t tailInitialExplosionID;
    uint32_t tailInitialExplosionIndex;
    uint32_t unitInitialExplosionOn;
    uint32_t unitInitialExplosionID;
    uint32_t unitInitialExplosionIndex;
    uint32_t finalExplosionSoundOn;
    uint32_t finalExplosionSoundID;
    uint32_t finalExplosionSoundIndex;
    uint32_t startSoundOn;
    uint32_t startSoundID;
    uint32_t startSoundIndex;
    uint32_t spareFlag;
    // Its last byte is forced to zero by ValidateExtra.
    char note[64];
    uint32_t startDistortion; // DistortionListType
    uint32_t dyingDistortion;
    uint32_t deathDistortion;
    float spareValue;
    // The rest of the 4068 bytes: 2368 plus 1700.
    uint8_t reserved[1700];
};
#pragma pack(pop)
// Byte-packed layout pins: adding, removing or resizing a field moves one of these checks and
// fails the build. For example, damageParticleOn at 616 plus three four-entry arrays (48 bytes)
// and two floats reaches nameFirst at 672.
static_assert(sizeof(SnakeBossTurretGroup) == 100);
static_assert(sizeof(SnakeBossHeadCircles) == 164);
static_assert(sizeof(SnakeBossPartCircles) == 84);
static_assert(sizeof(SnakeBossPropertiesResource) == 4068);
static_assert(offsetof(SnakeBossPropertiesResource, headTurret) == 68);
static_assert(offsetof(SnakeBossPropertiesResource, tailTentacle) == 468);
static_assert(offsetof(SnakeBossPropertiesResource, impactExplosionOn) == 568);
static_assert(offsetof(SnakeBossPropertiesResource, damageParticleOn) == 616);
static_assert(offsetof(SnakeBossPropertiesResource, nameFirst) == 672);
// Three 256-byte names after 672 give 1440; two health floats then put the head circles at 1448,
// and 164 plus 84 bytes later the unit circles sit at 1696.
static_assert(offsetof(SnakeBossPropertiesResource, healthMin) == 1440);
static_assert(offsetof(SnakeBossPropertiesResource, headCircle) == 1448);
static_assert(offsetof(SnakeBossPropertiesResource, unitCircle) == 1696);
static_assert(offsetof(SnakeBossPropertiesResource, awarenessDistance) == 1780);
static_assert(offsetof(SnakeBossPropertiesResource, unitCount) == 1836);
// From unitCount at 1836, nine 4-byte fields and six four-entry launcher arrays (96 bytes) reach
// launchInterval at 1968.
static_assert(offsetof(SnakeBossPropertiesResource, launchInterval) == 1968);
static_assert(offsetof(SnakeBossPropertiesResource, headFrontTrim) == 2020);
static_assert(offsetof(SnakeBossPropertiesResource, pilot) == 2120);
static_assert(offsetof(SnakeBossPropertiesResource, dyingDuration) == 2220);
static_assert(offsetof(SnakeBossPropertiesResource, note) == 2288);
// After the note at 2288 plus 64 bytes, the three distortions and spareValue take 16 bytes, so
// reserved starts at 2368.
static_assert(offsetof(SnakeBossPropertiesResource, startDistortion) == 2352);
static_assert(offsetof(SnakeBossPropertiesResource, reserved) == 2368);

// Describes one member of a group; it stays defined until the circle tables are built, because
// ESBS_CIRCLE_FIELDS uses it too.
#define ESBS_GROUP_FIELD(Group, member) RECORD_FIELD(Group, member)
// Group##Target pastes the group alias into a constant name, so each group alias needs a matching
// Target constant declared before its table is built.
#define ESBS_GROUP_FIELDS(Group)                                                                                     \
    ESBS_GROUP_FIELD(Group, count), ESBS_GROUP_FIELD(Group, used).Clamp(0, 1),                                     \
        ESBS_GROUP_FIELD(Group, id).Refers(Group##Target).Default(snakerecords::kNone),                            \
        ESBS_GROUP_FIELD(Group, index).Default(snakerecords::kNone), ESBS_GROUP_FIELD(Group, x),                   \
        ESBS_GROUP_FIELD(Group, y), ESBS_GROUP_FIELD(Group, angle)
// The reference targets for the two slot group aliases, named to match the paste in
// ESBS_GROUP_FIELDS.
inline constexpr uint32_t SnakeBossTurretGroupTarget = groundrecords::kTurret;
inline constexpr uint32_t SnakeBossTentacleGroupTarget = TentaclePropertiesResource::kType;
// Each group's count is listed with no bound here, since the reference step rewrites it.
inline constexpr FieldDescriptor snakeBossTurretGroupFields[] = {ESBS_GROUP_FIELDS(SnakeBossTurretGroup)};
inline constexpr FieldDescriptor snakeBossTentacleGroupFields[] = {ESBS_GROUP_FIELDS(SnakeBossTentacleGroup)};
#undef ESBS_GROUP_FIELDS
// Registers the turret and tentacle group layouts under recordLayout, built from the tables above.
template <>
inline constexpr RecordLayout recordLayout<SnakeBossTurretGroup>
    = RecordLayout::Describe<SnakeBossTurretGroup>("SnakeBossTurretGroup", snakeBossTurretGroupFields);
template <>
inline constexpr RecordLayout recordLayout<SnakeBossTentacleGroup>
    = RecordLayout::Describe<SnakeBossTentacleGroup>("SnakeBossTentacleGroup", snakeBossTentacleGroupFields);

// Circles declare count bounded by kMostCounted, flags clamped to 0 or 1, and radius clamped from
// 0 to kMost with a default of 16; the x and y offsets take no bound.
#define ESBS_CIRCLE_FIELDS(Group)                                                                                    \
    ESBS_GROUP_FIELD(Group, count).Clamp(0, Group::kMostCounted), ESBS_GROUP_FIELD(Group, used).Clamp(0, 1),       \
        ESBS_GROUP_FIELD(Group, x), ESBS_GROUP_FIELD(Group, y),                                                    \
        ESBS_GROUP_FIELD(Group, radius).Clamp(0.0, snakerecords::kMost).Default(16.0),                             \
        ESBS_GROUP_FIELD(Group, explode).Clamp(0, 1)
inline constexpr FieldDescriptor snakeBossHeadCircleFields[] = {ESBS_CIRCLE_FIELDS(SnakeBossHeadCircles)};
inline constexpr FieldDescriptor snakeBossPartCircleFields[] = {ESBS_CIRCLE_FIELDS(SnakeBossPartCircles)};
#undef ESBS_CIRCLE_FIELDS
#undef ESBS_GROUP_FIELD
template <>
inline constexpr RecordLayout recordLayout<SnakeBossHeadCircles>
    = RecordLayout::Describe<SnakeBossHeadCircles>("SnakeBossHeadCircles", snakeBossHeadCircleFields);
template <>
inline constexpr RecordLayout recordLayout<SnakeBossPartCircles>
    = RecordLayout::Describe<SnakeBossPartCircles>("SnakeBossPartCircles", snakeBossPartCircleFields);

// ESBS_REFERENCE expands one name into its On, ID and Index fields, and ESBS_IMAGE into On, ID and
// the plain pointer slot, so any new reference in the struct must follow that naming to be
// described.
#define ESBS_FIELD(member) RECORD_FIELD(SnakeBossPropertiesResource, member)
#define ESBS_REFERENCE(name, target)                                                                                 \
    ESBS_FIELD(name##On).Clamp(0, 1), ESBS_FIELD(name##ID).Refers(target).Default(snakerecords::kNone),            \
        ESBS_FIELD(name##Index).Default(snakerecords::kNone)
#define ESBS_IMAGE(name)                                                                                             \
    ESBS_FIELD(name##On).Clamp(0, 1), ESBS_FIELD(name##ID).Refers(enemyrecords::kSprite).Default(snakerecords::kNone), \
        ESBS_FIELD(name)
// The ordered pairs, the launch interval, the goody counts, the pilot intervals' order and the reserved tail are put
// right by SnakeBossManager::ValidateExtra.
inline constexpr FieldDescriptor snakeBossPropertiesResourceFields[] = {
    ESBS_FIELD(header),
    ESBS_IMAGE(headImage),
    ESBS_IMAGE(tailImage),
    ESBS_IMAGE(unitImage),
    ESBS_FIELD(headTurret),
    ESBS_FIELD(tailTurret),
    ESBS_FIELD(unitTurret),
    ESBS_FIELD(headTentacle),
    ESBS_FIELD(tailTentacle),
    ESBS_REFERENCE(impactExplosion, enemyrecords::kExplosion),
    ESBS_REFERENCE(headDeathExplosion, enemyrecords::kExplosion),
    ESBS_REFERENCE(tailDeathExplosion, enemyrecords::kExplosion),
    ESBS_REFERENCE(unitDeathExplosion, enemyrecords::kExplosion),
    ESBS_FIELD(damageParticleOn).Clamp(0, 1),
    ESBS_FIELD(damageParticleID).Refers(enemyrecords::kParticle).Default(snakerecords::kNone),
    ESBS_FIELD(damageParticleIndex).Default(snakerecords::kNone),
    ESBS_FIELD(damageParticleRate).Clamp(0.0, snakerecords::kMost).Default(16.0),
    ESBS_FIELD(height).Clamp(0.0, snakerecords::kMost),
    ESBS_FIELD(nameFirst),
    ESBS_FIELD(nameSecond),
    ESBS_FIELD(nameThird),
    ESBS_FIELD(healthMin).Clamp(1.0, snakerecords::kMost),
    ESBS_FIELD(healthMax).Clamp(1.0, snakerecords::kMost),
    ESBS_FIELD(headCircle),
    ESBS_FIELD(tailCircle),
    ESBS_FIELD(unitCircle),
    ESBS_FIELD(awarenessDistance).Clamp(0.0, snakerecords::kMost).Default(256.0),
    ESBS_FIELD(destructionScore).Default(100),
    ESBS_FIELD(destructionScorePerLevel).Default(10),
    ESBS_FIELD(speedMin).Clamp(0.0, snakerecords::kMost).Default(100.0),
    ESBS_FIELD(speedMax).Clamp(0.0, snakerecords::kMost).Default(150.0),
    ESBS_FIELD(turnRateMin).Clamp(0.0, snakerecords::kMost).Default(15.0),
    ESBS_FIELD(turnRateMax).Clamp(0.0, snakerecords::kMost).Default(45.0),
    ESBS_FIELD(turnAccelMin).Clamp(0.0, snakerecords::kMost).Default(15.0),
    ESBS_FIELD(turnAccelMax).Clamp(0.0, snakerecords::kMost).Default(45.0),
    ESBS_FIELD(wanderAngleMin).Clamp(0.0, snakerecords::kMost).Default(30.0),
    ESBS_FIELD(wanderAngleMax).Clamp(0.0, snakerecords::kMost).Default(45.0),
    ESBS_FIELD(spareRangeMin).Clamp(0.0, snakerecords::kMost).Default(1.0),
    ESBS_FIELD(spareRangeMax).Clamp(0.0, snakerecords::kMost).Default(2.0),
    ESBS_FIELD(spareFloat),
    ESBS_FIELD(unitCount).Clamp(0, snakerecords::kMostUnits).Default(10),
    ESBS_FIELD(unitFrontTrim).Clamp(-recordlimits::kImageTrim, recordlimits::kImageTrim),
    ESBS_FIELD(unitBackTrim).Clamp(-recordlimits::kImageTrim, recordlimits::kImageTrim),
    ESBS_FIELD(bendLimitOn).Clamp(0, 1).Default(1),
    ESBS_FIELD(unitBendFirst).Clamp(0.0, snakerecords::kMost).Default(45.0),
    ESBS_FIELD(unitBendLast).Clamp(0.0, snakerecords::kMost).Default(45.0),
    ESBS_FIELD(turretHealthSteps).Clamp(0, 1).Default(1),
    ESBS_FIELD(tentacleHealthSteps).Clamp(0, 1).Default(1),
    ESBS_FIELD(launchOn).Clamp(0, 1),
    ESBS_FIELD(launchUsed).Clamp(0, 1),
    ESBS_FIELD(launchAircraftID).Refers(enemyrecords::kEnemyAircraft).Default(snakerecords::kNone),
    ESBS_FIELD(launchAircraftIndex).Default(snakerecords::kNone),
    ESBS_FIELD(launchX),
    ESBS_FIELD(launchY),
    ESBS_FIELD(launchAngle),
    ESBS_FIELD(launchInterval).Default(60.0),
    ESBS_REFERENCE(droneSound, enemyrecords::kSoundCategory),
    ESBS_REFERENCE(impactSound, enemyrecords::kSoundCategory),
    ESBS_REFERENCE(initialExplosionSound, enemyrecords::kSoundCategory),
    ESBS_REFERENCE(spareSound, enemyrecords::kSoundCategory),
    ESBS_FIELD(headFrontTrim).Clamp(-recordlimits::kImageTrim, recordlimits::kImageTrim),
    ESBS_FIELD(headBackTrim).Clamp(-recordlimits::kImageTrim, recordlimits::kImageTrim),
    ESBS_FIELD(tailFrontTrim).Clamp(-recordlimits::kImageTrim, recordlimits::kImageTrim),
    ESBS_FIELD(tailBackTrim).Clamp(-recordlimits::kImageTrim, recordlimits::kImageTrim),
    ESBS_FIELD(goodiesOn).Clamp(0, 1),
    ESBS_FIELD(goodyUsed).Clamp(0, 1),
    ESBS_FIELD(goodyID).Refers(groundrecords::kGoody).Default(snakerecords::kNone),
    ESBS_FIELD(goodyIndex).Default(snakerecords::kNone),
    ESBS_FIELD(goodyCountMin),
    ESBS_FIELD(goodyCountMax),
    ESBS_FIELD(pilot),
    ESBS_REFERENCE(headFinalExplosion, enemyrecords::kExplosion),
    ESBS_REFERENCE(tailFinalExplosion, enemyrecords::kExplosion),
    ESBS_REFERENCE(unitFinalExplosion, enemyrecords::kExplosion),
    ESBS_FIELD(dyingDuration).Clamp(0.0, snakerecords::kMost).Default(3.0),
    ESBS_REFERENCE(headInitialExplosion, enemyrecords::kExplosion),
    ESBS_REFERENCE(tailInitialExplosion, enemyrecords::kExplosion),
    ESBS_REFERENCE(unitInitialExplosion, enemyrecords::kExplosion),
    ESBS_REFERENCE(finalExplosionSound, enemyrecords::kSoundCategory),
    ESBS_REFERENCE(startSound, enemyrecords::kSoundCategory),
    ESBS_FIELD(spareFlag).Clamp(0, 1),
    ESBS_FIELD(note),
    ESBS_FIELD(startDistortion).Range(0, snakerecords::kMostDistortion, 0),
    ESBS_FIELD(dyingDistortion).Range(0, snakerecords::kMostDistortion, 0),
    ESBS_FIELD(deathDistortion).Range(0, snakerecords::kMostDistortion, 0),
    ESBS_FIELD(spareValue).Clamp(0.0, snakerecords::kMost),
    ESBS_FIELD(reserved),
};
#undef ESBS_IMAGE
#undef ESBS_REFERENCE
#undef ESBS_FIELD

// The record's layout, from the table above, whose entries follow the struct's member order.
template <>
inline constexpr RecordLayout recordLayout<SnakeBossPropertiesResource> = RecordLayout::Describe<
    SnakeBossPropertiesResource>("SnakeBossPropertiesResource", snakeBossPropertiesResourceFields);
