// The 'SHIP' record: one kind of plane the player flies, with its images, weapons, flight figures, fuel, shield,
// manoeuvres, sounds, trails, parachute and price.
#pragma once

#include "foundation/MResource.h"
#include "foundation/RecordLayout.h"
#include "foundation/ResourceVersionHeader.h"

#include <cstddef>
#include <cstdint>

// One sound reference of the record's event list: use flag, 'SCAT' ID, resolved SoundCategoryManager index.
#pragma pack(push, 1)
struct AircraftSoundReference {
    uint32_t used;
    uint32_t id;
    uint32_t index;
};
#pragma pack(pop)

// 4160 bytes, every field one 32-bit word except the three names and the reserved tail. Angles in degrees, times
// in seconds, speeds in units per second; offsets are (side, forward) pairs in the aircraft frame. The image
// slots are zero in files: the resolved images live in PlayerAircraftManager's side table (PlayerAircraftImages).
// 99999999 is "none" for every ID and index.
#pragma pack(push, 1)
struct PlayerAircraftPropertiesResource {
    static constexpr uint32_t kType = MResource::MakeType("SHIP");
    static constexpr uint32_t kSize = 4160;
    static constexpr uint32_t kNone = 99999999;
    static constexpr uint32_t kWeaponLevelCount = 8;
    static constexpr uint32_t kCollisionCircleSlots = 32;
    static constexpr uint32_t kMaximumCollisionCircles = 15;
    static constexpr uint32_t kAircraftSoundCount = 5;
    static constexpr uint32_t kEventSoundCount = 9;
    static constexpr uint32_t kNameSize = 256;
    static constexpr uint32_t kMaximumSelectionIcon = 15;
    static constexpr uint32_t kFirstSelectionIconID = 52035;
    static constexpr uint32_t kMaximumDistortionType = 43;

    // aircraftSoundIDs
    static constexpr uint32_t kEngineSound = 0;
    static constexpr uint32_t kHitSound = 1;
    static constexpr uint32_t kDeathSound = 2;
    static constexpr uint32_t kRollSound = 3;
    static constexpr uint32_t kLoopSound = 4;
    // eventSounds
    static constexpr uint32_t kDeathFallEvent = 0;
    static constexpr uint32_t kTouchdownEvent = 1;
    static constexpr uint32_t kLowFuelVoice = 2;
    static constexpr uint32_t kCriticalFuelVoice = 3;
    static constexpr uint32_t kOutOfFuelVoice = 4;
    static constexpr uint32_t kLowShieldVoice = 5;
    static constexpr uint32_t kCriticalShieldVoice = 6;
    static constexpr uint32_t kDestroyedVoice = 7;
    static constexpr uint32_t kBingoVoice = 8;

    ResourceVersionHeader header;

    // Images. The roll frames split the circle of lean angles into 360 / (rollImageFrameCount + 1 + 16) degrees,
    // or 360 / (rollImageFrameCount + 1 + rollImage2FrameCount) with a second roll image; the loop frames into
    // 360 / (loopImageFrameCount + 1).
    uint32_t normalImageAnimated; // 1: the normal image's frames cycle from a random start
    uint32_t normalImageID;
    PointerSlot normalImage;
    uint32_t hasRollImage;
    uint32_t rollImageID;
    PointerSlot rollImage;
    uint32_t rollImageFrameCount;
    uint32_t hasRollImage2;
    uint32_t rollImage2ID; // the rest of a full roll beyond the first image's range
    PointerSlot rollImage2;
    uint32_t rollImage2FrameCount;
    uint32_t hasLoopImage;
    uint32_t loopImageID;
    PointerSlot loopImage;
    uint32_t loopImageFrameCount;
    uint32_t reserved1[4];

    // Three weapons: a use flag, the usable level count (recomputed at every resolution from the leading
    // resolved levels) and one 'WEAP' record per level, level 0 first.
    uint32_t hasPrimaryWeapon;
    uint32_t primaryWeaponLevels;
    uint32_t primaryWeaponIDs[kWeaponLevelCount];
    uint32_t primaryWeaponIndexes[kWeaponLevelCount];
    uint32_t hasSecondaryWeapon;
    uint32_t secondaryWeaponLevels;
    uint32_t secondaryWeaponIDs[kWeaponLevelCount];
    uint32_t secondaryWeaponIndexes[kWeaponLevelCount];
    uint32_t hasTertiaryWeapon;
    uint32_t tertiaryWeaponLevels;
    uint32_t tertiaryWeaponIDs[kWeaponLevelCount];
    uint32_t tertiaryWeaponIndexes[kWeaponLevelCount];

    // Explosions and particle emitters.
    uint32_t hasImpactExplosion;
    uint32_t impactExplosionID;
    uint32_t impactExplosionIndex;
    uint32_t hasDeathExplosion;
    uint32_t deathExplosionID;
    uint32_t deathExplosionIndex;
    uint32_t hasDamageSmoke; // smoke streams while the shield is below its capacity
    uint32_t damageSmokeParticleID;
    uint32_t damageSmokeParticleIndex;
    float damageSmokeRate;           // particles per second at each point
    uint32_t damageSmokeSecondPoint; // smokes at or below 1/2 of the shield (2/3 with the third point)
    uint32_t damageSmokeThirdPoint;  // smokes at or below 1/3
    float damageSmokePoints[3][2];
    uint32_t hasExhaust; // exhaust streams above cruise speed and during a stall
    uint32_t exhaustParticleID;
    uint32_t exhaustParticleIndex;
    float exhaustRate;
    uint32_t exhaustSecondPoint;
    uint32_t exhaustThirdPoint;
    float exhaustPoints[3][2];

    // Glow and names.
    uint32_t hasGlow;
    uint32_t glowImageID;
    PointerSlot glowImage;
    float glowOffsetX;
    float glowOffsetY; // shortened by the cosine of the loop pitch
    float glowColor[3];
    char nameLine1[kNameSize];
    char nameLine2[kNameSize];
    char nameNote[kNameSize]; // shown in parentheses after the name

    // Shield, collision circles and flight.
    float shieldCapacity;
    float shieldRepairTime; // seconds to refill an empty shield on the carrier; 0 = no repair
    uint32_t collisionCircleCount;
    uint32_t collisionCircleUsed[kCollisionCircleSlots];
    float collisionCircleX[kCollisionCircleSlots];
    float collisionCircleY[kCollisionCircleSlots];
    float collisionCircleRadius[kCollisionCircleSlots];
    float minimumSpeed; // cruise
    float maximumSpeed; // full afterburner
    float accelerationTime;
    float maximumTurnRate;  // degrees per second
    float turnAcceleration; // degrees per second squared
    float bankRate;         // degrees per second

    // Invincibility and fuel.
    uint32_t hasInvincibilityImage;
    uint32_t invincibilityImageID;
    PointerSlot invincibilityImage;
    float invincibilityTime;
    float invincibilityFadeTime;
    uint32_t invincibilityAlternateBlend; // 1: drawn with transform 23 instead of 10
    float invincibilityPulseDepth;        // percent
    float invincibilityPulseRate;         // pulses per second
    float invincibilitySpinRate;          // degrees per second
    float fuelCapacity;
    float fuelUsePerSecond;
    float afterburnerFuelFactor; // burn = use x ((thrust factor - 1) x this + 1)
    float refuelTime;            // seconds to fill an empty tank on the carrier; 0 = no refuelling

    // Manoeuvres.
    uint32_t canFullRoll;
    uint32_t canFullLoop;
    uint32_t canImmelmann;
    uint32_t canKnifeEdge;
    float maneuverInterval;
    float rollHalfTime; // seconds per 180 degrees
    float loopHalfTime;
    float rollOutTime;
    float spareManeuverTime;
    float invertedPauseTime;
    float loopTopPauseTime;
    float rollOutPauseTime;
    float knifeEdgeHoldTime;
    float wreckSlideTime;

    // Sounds: engine drone, hit, death explosion, roll, loop; then the nine events.
    uint32_t aircraftSoundUsed[kAircraftSoundCount];
    uint32_t aircraftSoundIDs[kAircraftSoundCount];
    uint32_t aircraftSoundIndexes[kAircraftSoundCount];
    AircraftSoundReference eventSounds[kEventSoundCount];

    // Strafing, stall and trails.
    uint32_t canStrafe;
    float strafeForwardPercent;
    float strafeSidewaysPercent;
    uint32_t canAerobrake;
    float aerobrakeSpeedPercent;
    float aerobrakeTurnPercent;
    float aerobrakeNoseUpTime;
    float aerobrakeHoldTime;
    uint32_t hasAerobrakeSound;
    uint32_t aerobrakeSoundID;
    uint32_t aerobrakeSoundIndex;
    uint32_t hasContrails;
    float contrailPoints[2][2]; // left, right
    uint32_t hasParachute;
    uint32_t parachuteImageID;
    uint32_t parachuteSpare;
    PointerSlot parachuteImage;
    uint32_t hasParachuteParticles1;
    uint32_t parachuteParticle1ID;
    uint32_t parachuteParticle1Index;
    uint32_t parachuteParticle1Count;
    uint32_t hasParachuteParticles2;
    uint32_t parachuteParticle2ID;
    uint32_t parachuteParticle2Index;
    uint32_t parachuteParticle2Count;
    uint32_t hasSwooshes;
    float swooshPoints[2][2];
    float swooshWidth;
    float swooshMinimumWidth;
    float swooshColor[4];
    float swooshFadeTime; // fading time of a point laid at full afterburner
    uint32_t swooshAdditive;

    // Shop, special images and the rest.
    uint32_t price;
    uint32_t resaleValue; // 0: cannot be sold
    uint32_t hasMechaImage;
    uint32_t mechaImageID;
    PointerSlot mechaImage;
    uint32_t hasSelectionIcon;
    uint32_t selectionIcon; // 1..15: the image 'SPRT' 52035 + number
    uint32_t hasChargeImage;
    uint32_t chargeImageID;
    PointerSlot chargeImage;
    float chargeGlowSide;
    float chargeGlowForward;
    uint32_t deathDistortionType;
    uint8_t reserved2[1876];
};
#pragma pack(pop)

static_assert(sizeof(PlayerAircraftPropertiesResource) == PlayerAircraftPropertiesResource::kSize);
static_assert(offsetof(PlayerAircraftPropertiesResource, hasPrimaryWeapon) == 108);
static_assert(offsetof(PlayerAircraftPropertiesResource, hasImpactExplosion) == 324);
static_assert(offsetof(PlayerAircraftPropertiesResource, hasGlow) == 444);
static_assert(offsetof(PlayerAircraftPropertiesResource, nameLine1) == 476);
static_assert(offsetof(PlayerAircraftPropertiesResource, shieldCapacity) == 1244);
static_assert(offsetof(PlayerAircraftPropertiesResource, minimumSpeed) == 1768);
static_assert(offsetof(PlayerAircraftPropertiesResource, hasInvincibilityImage) == 1792);
static_assert(offsetof(PlayerAircraftPropertiesResource, canFullRoll) == 1844);
static_assert(offsetof(PlayerAircraftPropertiesResource, aircraftSoundUsed) == 1900);
static_assert(offsetof(PlayerAircraftPropertiesResource, eventSounds) == 1960);
static_assert(offsetof(PlayerAircraftPropertiesResource, canStrafe) == 2068);
static_assert(offsetof(PlayerAircraftPropertiesResource, hasParachute) == 2132);
static_assert(offsetof(PlayerAircraftPropertiesResource, swooshAdditive) == 2228);
static_assert(offsetof(PlayerAircraftPropertiesResource, price) == 2232);
static_assert(offsetof(PlayerAircraftPropertiesResource, deathDistortionType) == 2280);
static_assert(offsetof(PlayerAircraftPropertiesResource, reserved2) == 2284);

namespace playeraircraftlimits {
inline constexpr double kNone = 99999999.0;
inline constexpr double kFloatMax = 3.4028234663852886e38;
// The least positive single: "0 or less" rules replace everything below it.
inline constexpr double kPositive = 1.1754943508222875e-38;
// Particle counts drive loops; a count from a hostile file must not freeze a frame.
inline constexpr double kMaximumParticleCount = 256.0;
// Cruise speed divides the afterburner figures, the range and the carrier's runs.
inline constexpr double kLeastCruiseSpeed = 1.0;
inline constexpr uint32_t kSpriteType = MResource::MakeType("SPRT");
inline constexpr uint32_t kWeaponType = MResource::MakeType("WEAP");
inline constexpr uint32_t kExplosionType = MResource::MakeType("EXPL");
inline constexpr uint32_t kParticleType = MResource::MakeType("PART");
inline constexpr uint32_t kSoundCategoryType = MResource::MakeType("SCAT");
} // namespace playeraircraftlimits

inline constexpr FieldDescriptor aircraftSoundReferenceFields[] = {
    RECORD_FIELD(AircraftSoundReference, used).Clamp(0, 1),
    RECORD_FIELD(AircraftSoundReference, id).Refers(playeraircraftlimits::kSoundCategoryType)
        .Default(playeraircraftlimits::kNone),
    RECORD_FIELD(AircraftSoundReference, index).Default(playeraircraftlimits::kNone),
};

template <>
inline constexpr RecordLayout recordLayout<AircraftSoundReference> =
    RecordLayout::Describe<AircraftSoundReference>("AircraftSoundReference", aircraftSoundReferenceFields);

// The rules a single field can state. The manager adds the rest: the speed swap and floor, the reserved tail, and
// the defaults that differ from element to element (contrail and swoosh points, swoosh colour).

#define SHIP_FIELD(member) RECORD_FIELD(PlayerAircraftPropertiesResource, member)
#define SHIP_FLAG(member) SHIP_FIELD(member).Clamp(0, 1)
#define SHIP_ID(member, type) SHIP_FIELD(member).Refers(type).Default(playeraircraftlimits::kNone)
#define SHIP_INDEX(member) SHIP_FIELD(member).Default(playeraircraftlimits::kNone)
#define SHIP_NONNEGATIVE(member, fresh) SHIP_FIELD(member).Clamp(0, playeraircraftlimits::kFloatMax).Default(fresh)
// Manoeuvre times divide the roll and loop rates: below 0.01 (compared in double) they become 1.
#define SHIP_TIME(member) SHIP_FIELD(member).Range(0.01, playeraircraftlimits::kFloatMax, 1.0)

inline constexpr FieldDescriptor playerAircraftPropertiesResourceFields[] = {
    SHIP_FIELD(header),
    SHIP_FLAG(normalImageAnimated),
    SHIP_ID(normalImageID, playeraircraftlimits::kSpriteType),
    SHIP_FIELD(normalImage),
    SHIP_FLAG(hasRollImage),
    SHIP_ID(rollImageID, playeraircraftlimits::kSpriteType),
    SHIP_FIELD(rollImage),
    SHIP_FIELD(rollImageFrameCount),
    SHIP_FLAG(hasRollImage2),
    SHIP_ID(rollImage2ID, playeraircraftlimits::kSpriteType),
    SHIP_FIELD(rollImage2),
    SHIP_FIELD(rollImage2FrameCount),
    SHIP_FLAG(hasLoopImage),
    SHIP_ID(loopImageID, playeraircraftlimits::kSpriteType),
    SHIP_FIELD(loopImage),
    SHIP_FIELD(loopImageFrameCount),
    SHIP_FIELD(reserved1),

    SHIP_FLAG(hasPrimaryWeapon),
    SHIP_FIELD(primaryWeaponLevels).Clamp(0, 8),
    SHIP_ID(primaryWeaponIDs, playeraircraftlimits::kWeaponType),
    SHIP_INDEX(primaryWeaponIndexes),
    SHIP_FLAG(hasSecondaryWeapon),
    SHIP_FIELD(secondaryWeaponLevels).Clamp(0, 8),
    SHIP_ID(secondaryWeaponIDs, playeraircraftlimits::kWeaponType),
    SHIP_INDEX(secondaryWeaponIndexes),
    SHIP_FLAG(hasTertiaryWeapon),
    SHIP_FIELD(tertiaryWeaponLevels).Clamp(0, 8),
    SHIP_ID(tertiaryWeaponIDs, playeraircraftlimits::kWeaponType),
    SHIP_INDEX(tertiaryWeaponIndexes),

    SHIP_FLAG(hasImpactExplosion),
    SHIP_ID(impactExplosionID, playeraircraftlimits::kExplosionType),
    SHIP_INDEX(impactExplosionIndex),
    SHIP_FLAG(hasDeathExplosion),
    SHIP_ID(deathExplosionID, playeraircraftlimits::kExplosionType),
    SHIP_INDEX(deathExplosionIndex),
    SHIP_FLAG(hasDamageSmoke),
    SHIP_ID(damageSmokeParticleID, playeraircraftlimits::kParticleType),
    SHIP_INDEX(damageSmokeParticleIndex),
    SHIP_NONNEGATIVE(damageSmokeRate, 16.0),
    SHIP_FLAG(damageSmokeSecondPoint),
    SHIP_FLAG(damageSmokeThirdPoint),
    SHIP_FIELD(damageSmokePoints),
    SHIP_FLAG(hasExhaust),
    SHIP_ID(exhaustParticleID, playeraircraftlimits::kParticleType),
    SHIP_INDEX(exhaustParticleIndex),
    SHIP_NONNEGATIVE(exhaustRate, 16.0),
    SHIP_FLAG(exhaustSecondPoint),
    SHIP_FLAG(exhaustThirdPoint),
    SHIP_FIELD(exhaustPoints),

    SHIP_FLAG(hasGlow),
    SHIP_ID(glowImageID, playeraircraftlimits::kSpriteType),
    SHIP_FIELD(glowImage),
    SHIP_FIELD(glowOffsetX),
    SHIP_FIELD(glowOffsetY),
    SHIP_FIELD(glowColor).Clamp(0, 1).Default(1.0),
    SHIP_FIELD(nameLine1),
    SHIP_FIELD(nameLine2),
    SHIP_FIELD(nameNote),

    SHIP_FIELD(shieldCapacity).Clamp(1, playeraircraftlimits::kFloatMax).Default(1.0),
    SHIP_NONNEGATIVE(shieldRepairTime, 0.0),
    SHIP_FIELD(collisionCircleCount).Clamp(0, PlayerAircraftPropertiesResource::kMaximumCollisionCircles),
    SHIP_FIELD(collisionCircleUsed).Clamp(0, 1),
    SHIP_FIELD(collisionCircleX),
    SHIP_FIELD(collisionCircleY),
    SHIP_NONNEGATIVE(collisionCircleRadius, 16.0),
    SHIP_NONNEGATIVE(minimumSpeed, 100.0),
    SHIP_NONNEGATIVE(maximumSpeed, 200.0),
    SHIP_NONNEGATIVE(accelerationTime, 2.0),
    SHIP_NONNEGATIVE(maximumTurnRate, 180.0),
    SHIP_NONNEGATIVE(turnAcceleration, 1440.0),
    SHIP_NONNEGATIVE(bankRate, 180.0),

    SHIP_FLAG(hasInvincibilityImage),
    SHIP_ID(invincibilityImageID, playeraircraftlimits::kSpriteType),
    SHIP_FIELD(invincibilityImage),
    SHIP_NONNEGATIVE(invincibilityTime, 5.0),
    SHIP_NONNEGATIVE(invincibilityFadeTime, 0.5),
    SHIP_FLAG(invincibilityAlternateBlend),
    SHIP_FIELD(invincibilityPulseDepth).Clamp(0, 100),
    SHIP_NONNEGATIVE(invincibilityPulseRate, 0.0),
    SHIP_FIELD(invincibilitySpinRate),
    // An empty tank (0) is refused like a negative one: it would divide the gauges and ground the plane at once.
    SHIP_FIELD(fuelCapacity).Range(playeraircraftlimits::kPositive, playeraircraftlimits::kFloatMax, 100.0),
    SHIP_NONNEGATIVE(fuelUsePerSecond, 1.0),
    SHIP_FIELD(afterburnerFuelFactor).Clamp(1, playeraircraftlimits::kFloatMax).Default(2.0),
    SHIP_NONNEGATIVE(refuelTime, 0.0),

    SHIP_FLAG(canFullRoll),
    SHIP_FLAG(canFullLoop),
    SHIP_FLAG(canImmelmann),
    SHIP_FLAG(canKnifeEdge),
    SHIP_NONNEGATIVE(maneuverInterval, 5.0),
    SHIP_TIME(rollHalfTime),
    SHIP_TIME(loopHalfTime),
    SHIP_TIME(rollOutTime),
    SHIP_TIME(spareManeuverTime),
    SHIP_NONNEGATIVE(invertedPauseTime, 1.0),
    SHIP_NONNEGATIVE(loopTopPauseTime, 1.0),
    SHIP_NONNEGATIVE(rollOutPauseTime, 1.0),
    SHIP_NONNEGATIVE(knifeEdgeHoldTime, 1.0),
    SHIP_NONNEGATIVE(wreckSlideTime, 0.5),

    SHIP_FLAG(aircraftSoundUsed),
    SHIP_ID(aircraftSoundIDs, playeraircraftlimits::kSoundCategoryType),
    SHIP_INDEX(aircraftSoundIndexes),
    SHIP_FIELD(eventSounds),

    SHIP_FLAG(canStrafe),
    SHIP_FIELD(strafeForwardPercent).Default(50.0),
    SHIP_NONNEGATIVE(strafeSidewaysPercent, 100.0),
    SHIP_FLAG(canAerobrake),
    SHIP_FIELD(aerobrakeSpeedPercent).Default(50.0),
    SHIP_FIELD(aerobrakeTurnPercent).Default(50.0),
    SHIP_NONNEGATIVE(aerobrakeNoseUpTime, 1.0),
    SHIP_NONNEGATIVE(aerobrakeHoldTime, 1.0),
    SHIP_FLAG(hasAerobrakeSound),
    SHIP_ID(aerobrakeSoundID, playeraircraftlimits::kSoundCategoryType),
    SHIP_INDEX(aerobrakeSoundIndex),
    SHIP_FLAG(hasContrails),
    SHIP_FIELD(contrailPoints),
    SHIP_FLAG(hasParachute),
    SHIP_ID(parachuteImageID, playeraircraftlimits::kSpriteType),
    SHIP_INDEX(parachuteSpare),
    SHIP_FIELD(parachuteImage),
    SHIP_FLAG(hasParachuteParticles1),
    SHIP_ID(parachuteParticle1ID, playeraircraftlimits::kParticleType),
    SHIP_INDEX(parachuteParticle1Index),
    SHIP_FIELD(parachuteParticle1Count).Clamp(0, playeraircraftlimits::kMaximumParticleCount).Default(16),
    SHIP_FLAG(hasParachuteParticles2),
    SHIP_ID(parachuteParticle2ID, playeraircraftlimits::kParticleType),
    SHIP_INDEX(parachuteParticle2Index),
    SHIP_FIELD(parachuteParticle2Count).Clamp(0, playeraircraftlimits::kMaximumParticleCount).Default(16),
    SHIP_FLAG(hasSwooshes),
    SHIP_FIELD(swooshPoints),
    SHIP_FIELD(swooshWidth).Default(12.0),
    SHIP_FIELD(swooshMinimumWidth).Default(6.0),
    SHIP_FIELD(swooshColor).Clamp(0, 1),
    SHIP_FIELD(swooshFadeTime).Clamp(0.05, 1.0).Default(0.35),
    SHIP_FIELD(swooshAdditive).Clamp(0, 1).Default(1),

    SHIP_FIELD(price),
    SHIP_FIELD(resaleValue),
    SHIP_FLAG(hasMechaImage),
    SHIP_ID(mechaImageID, playeraircraftlimits::kSpriteType),
    SHIP_FIELD(mechaImage),
    SHIP_FLAG(hasSelectionIcon),
    SHIP_FIELD(selectionIcon).Clamp(0, PlayerAircraftPropertiesResource::kMaximumSelectionIcon),
    SHIP_FLAG(hasChargeImage),
    SHIP_ID(chargeImageID, playeraircraftlimits::kSpriteType),
    SHIP_FIELD(chargeImage),
    SHIP_FIELD(chargeGlowSide),
    SHIP_FIELD(chargeGlowForward),
    SHIP_FIELD(deathDistortionType).Range(0, PlayerAircraftPropertiesResource::kMaximumDistortionType, 0),
    SHIP_FIELD(reserved2),
};

#undef SHIP_FIELD
#undef SHIP_FLAG
#undef SHIP_ID
#undef SHIP_INDEX
#undef SHIP_NONNEGATIVE
#undef SHIP_TIME

template <>
inline constexpr RecordLayout recordLayout<PlayerAircraftPropertiesResource> =
    RecordLayout::Describe<PlayerAircraftPropertiesResource>("PlayerAircraftPropertiesResource",
        playerAircraftPropertiesResourceFields);
