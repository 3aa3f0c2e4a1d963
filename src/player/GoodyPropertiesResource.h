// The 'GOOD' record: how a pickup looks and drifts, what its collection, hits and destruction start, what it grants.
#pragma once

#include "foundation/MResource.h"
#include "foundation/RecordLayout.h"
#include "foundation/ResourceVersionHeader.h"
#include "weapons/RecordLimits.h"

#include <cstdint>

// 1960 bytes, every field one 32-bit word apart from the two texts. Angles and rates in degrees (per second),
// speeds in play-field units per second, times in seconds. An image reference is (ID, index word, pointer slot):
// the index word only says "missing" (99999999) after the reference step; the pointer slots are zero in files and
// the images live in GoodyManager's side table. A sound reference is (use flag, ID, resolved category index).
#pragma pack(push, 1)
struct GoodyPropertiesResource {
    // The four-character type code, the record size the static_assert below checks, and the byte
    // length of each of the two message texts.
    static constexpr uint32_t kType = MResource::MakeType("GOOD");
    static constexpr uint32_t kSize = 1960;
    static constexpr uint32_t kTextSize = 256;

    // The header takes 32 bytes, as the asserts below imply: activationMessage sits at 424, and
    // the 98 one-word fields before it (imageID through loopingSoundIndex) fill 392 bytes.
    ResourceVersionHeader header;
    // The field table marks this as a reference to sprite records. Its index word becomes 99999999
    // in the reference step only when no image came back.
    uint32_t imageID;
    uint32_t imageIndex;
    // One word wide: megaBombImage at 1096 and beamSoundIndex at 1192 leave exactly 4 bytes for
    // each of the two pointer slots between them.
    PointerSlot image;
    // Clamped to ±1e6, with a default of 100 each. GoodyManager::ValidateExtra swaps the pair when
    // the minimum exceeds the maximum, so readers can treat it as an ordered range.
    float speedMinimum;
    float speedMaximum;
    // This and the other flags are clamped to 0 or 1 by the field table.
    uint32_t wanders;
    uint32_t turnsInstantly;
    // The turn rate, angle and interval pairs are ordered the same way. Their defaults are 10 to
    // 20 degrees per second, 10 to 20 degrees, and 1 to 2 seconds.
    float turnRateMinimum;
    float turnRateMaximum;
    float turnAngleMinimum;
    float turnAngleMaximum;
    float turnIntervalMinimum;
    float turnIntervalMaximum;
    uint32_t spins;
    // Both default to 0 and are ordered by ValidateExtra; the halo spin pair below follows the
    // same rules.
    float spinRateMinimum;
    float spinRateMaximum;
    uint32_t spinDirectionRandom;
    uint32_t imageAdditive; // drawn additively, and then without shadow
    uint32_t randomStartFrame;
    uint32_t primaryParticleUsed; // clusters at collection
    uint32_t primaryParticleID;
    uint32_t primaryParticleIndex;
    // Particle counts are clamped to 0 through recordlimits::kMaximumParticleCount.
    uint32_t primaryParticleCount;
    uint32_t secondaryParticleUsed;
    uint32_t secondaryParticleID;
    uint32_t secondaryParticleIndex;
    uint32_t secondaryParticleCount;
    uint32_t flightParticleUsed; // trailed while active
    uint32_t flightParticleID;
    uint32_t flightParticleIndex;
    // Clamped to 0 through 1e6, with a default of 16 per second.
    float flightParticleRate;
    uint32_t glowImageUsed;
    uint32_t glowImageID;
    uint32_t glowImageIndex;
    PointerSlot glowImage;
    // Glow and halo colour channels are clamped to 0 through 1, with a default of 1 each.
    float glowRed;
    float glowGreen;
    float glowBlue;
    uint32_t haloImageUsed; // drawn under the goody image
    uint32_t haloImageID;
    uint32_t haloImageIndex;
    PointerSlot haloImage;
    uint32_t haloAdditive;
    uint32_t haloSpins;
    float haloSpinRateMinimum;
    float haloSpinRateMaximum;
    uint32_t haloSpinDirectionRandom;
    float haloRed;
    float haloGreen;
    float haloBlue;
    uint32_t haloPulses;
    // The pair is ordered by ValidateExtra; the defaults are 0 and 100 percent.
    float haloPulseMinimum; // percent
    float haloPulseMaximum;
    // Clamped to 0 through 1e6, with a default of 1 second.
    float haloPulsePeriod; // 0 holds the pulse still
    uint32_t fadesOut;     // after collection the goody fades instead of vanishing
    // Clamped to 0 through 1e6, with a default of 0.5 seconds.
    float fadeTime;        // also after destruction
    uint32_t shootable;
    // Defaults to 2 and has no clamp in the field table, so any 32-bit count from a file is kept.
    uint32_t hitCount; // hits survived; the next destroys
    uint32_t impactExplosionUsed;
    uint32_t impactExplosionID;
    uint32_t impactExplosionIndex;
    uint32_t destructionExplosionUsed;
    uint32_t destructionExplosionID;
    uint32_t destructionExplosionIndex;
    uint32_t fuelUsed;
    // The InPercent words are clamped to 0 or 1 like the Used flags. The amounts beside them
    // (fuel, shield, time, carrier repair) have no clamp or default in the field table.
    uint32_t fuelInPercent;
    float fuelAmount;
    uint32_t shieldUsed;
    uint32_t shieldInPercent;
    float shieldAmount;
    uint32_t scoreUsed;
    // Score points, money amount and component count are taken from the file unclamped.
    uint32_t scorePoints;
    uint32_t upgradesPrimaryWeapon;
    uint32_t upgradesSecondaryWeapon;
    uint32_t upgradesTertiaryWeapon;
    uint32_t timeMachineComponent;
    uint32_t componentCount;
    uint32_t primaryCollectionSoundUsed;
    uint32_t primaryCollectionSoundID;
    uint32_t primaryCollectionSoundIndex;
    uint32_t secondaryCollectionSoundUsed; // the pilot's voice
    uint32_t secondaryCollectionSoundID;
    uint32_t secondaryCollectionSoundIndex;
    uint32_t primaryDamageSoundUsed;
    uint32_t primaryDamageSoundID;
    uint32_t primaryDamageSoundIndex;
    uint32_t secondaryDamageSoundUsed;
    uint32_t secondaryDamageSoundID;
    uint32_t secondaryDamageSoundIndex;
    uint32_t primaryDestructionSoundUsed;
    uint32_t primaryDestructionSoundID;
    uint32_t primaryDestructionSoundIndex;
    uint32_t secondaryDestructionSoundUsed;
    uint32_t secondaryDestructionSoundID;
    uint32_t secondaryDestructionSoundIndex;
    uint32_t loopingSoundUsed; // the drone that follows the goody
    uint32_t loopingSoundID;
    uint32_t loopingSoundIndex;
    // Fixed 256-byte texts with no checks in the field table. CreateNewDefaultGoody fills
    // collectedMessage with snprintf, so a new default record's text is NUL-terminated.
    char activationMessage[kTextSize];
    char collectedMessage[kTextSize];
    uint32_t timeUsed;
    uint32_t timeInPercent;
    float timeAmount;
    uint32_t carrierRepairUsed;
    uint32_t carrierRepairInPercent;
    float carrierRepairAmount;
    uint32_t revivesPlane;
    // Unlike the neighbouring flags, these two words get no 0-or-1 clamp, so other file values are
    // kept.
    uint32_t grantsMachineGun;  // gun mode 1
    uint32_t grantsPowerCharge; // gun mode 2
    uint32_t pushable;          // pushed by the plane, collected at the carrier
    // Clamped to at least 1 (at most 1e6), with a default of 2.
    float pushFactor;
    // Clamped to ±1e6, with defaults of 256 and 32. ValidateExtra then takes the absolute values,
    // so the stored radii are never negative.
    float returnAttractionRadius;
    float returnArrivalRadius;
    uint32_t maximumFuelRaiseUsed;
    // The two raise percentages and invincibilityTime are held at 0 or above, with a default of 0.
    float maximumFuelRaisePercent;
    uint32_t maximumShieldRaiseUsed;
    float maximumShieldRaisePercent;
    uint32_t invincibilityUsed;
    float invincibilityTime;
    uint32_t extraPlaneUsed;
    // The field table marks this as a reference to 'SHIP' records. GoodyManager resolves it
    // against the player aircraft store that the scenario supplies.
    uint32_t extraPlaneID;
    uint32_t extraPlaneIndex;
    uint32_t moneyUsed;
    uint32_t moneyAmount;
    uint32_t mechaUsed;
    // Power times have a lower bound of 1 second. The defaults are 5 for mecha, 20 for time stop,
    // 2 for mega weapon, 2 for mega bomb, 10 for mega ball and 20 for mega escort.
    float mechaTime;
    uint32_t activationMessageUsed;
    uint32_t timeStopUsed;
    float timeStopTime;
    uint32_t megaWeaponUsed;
    float megaWeaponTime;
    uint32_t megaWeaponID;
    uint32_t megaWeaponIndex;
    uint32_t megaWeaponRandomBearing;
    // At least 0.01, with a default of 0.1.
    float megaWeaponRechargeTime;
    uint32_t megaBombUsed;
    float megaBombTime;
    // Mega bomb and mega ball radii are held at 32 or above, with a default of 512.
    float megaBombRadius;
    uint32_t megaBombImageID;
    uint32_t megaBombImageIndex;
    PointerSlot megaBombImage;
    // Distortion is ranged 0 through kDistortionTypes with a default of 0. Damage is ranged from
    // recordlimits::kPositive upward with a default of 1; the mega ball's fields follow the same
    // rules.
    uint32_t megaBombDistortion;
    float megaBombDamage;
    uint32_t megaBallUsed;
    float megaBallTime;
    float megaBallRadius;
    uint32_t megaBallImageID;
    uint32_t megaBallImageIndex;
    PointerSlot megaBallImage;
    uint32_t megaBallDistortion;
    float megaBallDamage;
    uint32_t megaEscortUsed;
    float megaEscortTime;
    uint32_t activationSoundUsed; // when a special power starts
    uint32_t activationSoundID;
    uint32_t activationSoundIndex;
    uint32_t activationVocalUsed;
    uint32_t activationVocalID;
    uint32_t activationVocalIndex;
    uint32_t endingSoundUsed; // when a special power ends
    uint32_t endingSoundID;
    uint32_t endingSoundIndex;
    uint32_t beamSoundUsed; // the mega ball's beams
    uint32_t beamSoundID;
    uint32_t beamSoundIndex;
    // 191 words are 764 bytes, and 1196 + 764 = 1960, which is kSize. ValidateExtra zeroes them.
    uint32_t reserved[191];
};
#pragma pack(pop)

// These asserts pin the file layout. Inserting, removing or resizing a field ahead of a checked
// offset fails the build instead of shifting how files are read.
static_assert(sizeof(GoodyPropertiesResource) == GoodyPropertiesResource::kSize);
static_assert(offsetof(GoodyPropertiesResource, activationMessage) == 424);
static_assert(offsetof(GoodyPropertiesResource, timeUsed) == 936);
static_assert(offsetof(GoodyPropertiesResource, pushable) == 972);
static_assert(offsetof(GoodyPropertiesResource, extraPlaneIndex) == 1020);
static_assert(offsetof(GoodyPropertiesResource, megaBombImage) == 1096);
static_assert(offsetof(GoodyPropertiesResource, beamSoundIndex) == 1192);
static_assert(offsetof(GoodyPropertiesResource, reserved) == 1196);

namespace goodylimits {
// Motion and radius fields from a file are held within this, so positions stay finite.
inline constexpr double kMotionLimit = 1.0e6;
// The default for every reference ID and every resolved index word in the field table.
inline constexpr double kNone = recordlimits::kNone;
// Upper bound of the two distortion Range entries.
inline constexpr double kDistortionTypes = 43.0;
} // namespace goodylimits

// Swapped pairs, the negated return radii and the zeroed reserved words are GoodyManager's own rules.
#define GOODY_FIELD(member) RECORD_FIELD(GoodyPropertiesResource, member)
// Flags are clamped to 0 or 1.
#define GOODY_FLAG(member) GOODY_FIELD(member).Clamp(0, 1)
// Clamped to ±kMotionLimit with the given default, which keeps positions finite.
#define GOODY_MOTION(member, value) GOODY_FIELD(member).Clamp(-goodylimits::kMotionLimit, goodylimits::kMotionLimit).Default(value)
// Colour channels are clamped to 0 through 1, with a default of 1.
#define GOODY_COLOUR(member) GOODY_FIELD(member).Clamp(0, 1).Default(1.0)
// A reference ID tagged with the record type it names, defaulting to kNone.
#define GOODY_NO_ID(member, type) GOODY_FIELD(member).Refers(type).Default(goodylimits::kNone)
// Resolved index words only get the kNone default; the reference step fills them.
#define GOODY_NONE(member) GOODY_FIELD(member).Default(goodylimits::kNone)
// A lower bound with no real upper limit (kFloatMax), plus a default.
#define GOODY_AT_LEAST(member, low, value) GOODY_FIELD(member).Clamp(low, recordlimits::kFloatMax).Default(value)
// Expands to three descriptors, so the struct must have the members prefixUsed, prefixID and
// prefixIndex in that order of names.
#define GOODY_SOUND(prefix)                                                                                          \
    GOODY_FLAG(prefix##Used), GOODY_NO_ID(prefix##ID, recordlimits::kSoundCategoryType), GOODY_NONE(prefix##Index)
// The same triple for particle references.
#define GOODY_PARTICLE(prefix)                                                                                       \
    GOODY_FLAG(prefix##Used), GOODY_NO_ID(prefix##ID, recordlimits::kParticleType), GOODY_NONE(prefix##Index)
// The same triple for explosion references.
#define GOODY_EXPLOSION(prefix)                                                                                      \
    GOODY_FLAG(prefix##Used), GOODY_NO_ID(prefix##ID, recordlimits::kExplosionType), GOODY_NONE(prefix##Index)

// Lists the members in declaration order. Each SOUND, PARTICLE or EXPLOSION line stands for three
// entries.
inline constexpr FieldDescriptor goodyPropertiesResourceFields[] = {
    GOODY_FIELD(header),
    GOODY_NO_ID(imageID, recordlimits::kSpriteType),
    GOODY_NONE(imageIndex),
    GOODY_FIELD(image),
    GOODY_MOTION(speedMinimum, 100.0),
    GOODY_MOTION(speedMaximum, 100.0),
    GOODY_FLAG(wanders),
    GOODY_FLAG(turnsInstantly),
    GOODY_MOTION(turnRateMinimum, 10.0),
    GOODY_MOTION(turnRateMaximum, 20.0),
    GOODY_MOTION(turnAngleMinimum, 10.0),
    GOODY_MOTION(turnAngleMaximum, 20.0),
    GOODY_MOTION(turnIntervalMinimum, 1.0),
    GOODY_MOTION(turnIntervalMaximum, 2.0),
    GOODY_FLAG(spins),
    GOODY_MOTION(spinRateMinimum, 0.0),
    GOODY_MOTION(spinRateMaximum, 0.0),
    GOODY_FLAG(spinDirectionRandom),
    GOODY_FLAG(imageAdditive),
    GOODY_FLAG(randomStartFrame),
    GOODY_PARTICLE(primaryParticle),
    GOODY_FIELD(primaryParticleCount).Clamp(0, recordlimits::kMaximumParticleCount),
    GOODY_PARTICLE(secondaryParticle),
    GOODY_FIELD(secondaryParticleCount).Clamp(0, recordlimits::kMaximumParticleCount),
    GOODY_PARTICLE(flightParticle),
    GOODY_FIELD(flightParticleRate).Clamp(0, goodylimits::kMotionLimit).Default(16.0),
    GOODY_FLAG(glowImageUsed),
    GOODY_NO_ID(glowImageID, recordlimits::kSpriteType),
    GOODY_NONE(glowImageIndex),
    GOODY_FIELD(glowImage),
    GOODY_COLOUR(glowRed),
    GOODY_COLOUR(glowGreen),
    GOODY_COLOUR(glowBlue),
    GOODY_FLAG(haloImageUsed),
    GOODY_NO_ID(haloImageID, recordlimits::kSpriteType),
    GOODY_NONE(haloImageIndex),
    GOODY_FIELD(haloImage),
    GOODY_FLAG(haloAdditive),
    GOODY_FLAG(haloSpins),
    GOODY_MOTION(haloSpinRateMinimum, 0.0),
    GOODY_MOTION(haloSpinRateMaximum, 0.0),
    GOODY_FLAG(haloSpinDirectionRandom),
    GOODY_COLOUR(haloRed),
    GOODY_COLOUR(haloGreen),
    GOODY_COLOUR(haloBlue),
    GOODY_FLAG(haloPulses),
    GOODY_MOTION(haloPulseMinimum, 0.0),
    GOODY_MOTION(haloPulseMaximum, 100.0),
    GOODY_FIELD(haloPulsePeriod).Clamp(0, goodylimits::kMotionLimit).Default(1.0),
    GOODY_FLAG(fadesOut),
    GOODY_FIELD(fadeTime).Clamp(0, goodylimits::kMotionLimit).Default(0.5),
    GOODY_FLAG(shootable),
    GOODY_FIELD(hitCount).Default(2),
    GOODY_EXPLOSION(impactExplosion),
    GOODY_EXPLOSION(destructionExplosion),
    GOODY_FLAG(fuelUsed),
    GOODY_FLAG(fuelInPercent),
    GOODY_FIELD(fuelAmount),
    GOODY_FLAG(shieldUsed),
    GOODY_FLAG(shieldInPercent),
    GOODY_FIELD(shieldAmount),
    GOODY_FLAG(scoreUsed),
    GOODY_FIELD(scorePoints),
    GOODY_FLAG(upgradesPrimaryWeapon),
    GOODY_FLAG(upgradesSecondaryWeapon),
    GOODY_FLAG(upgradesTertiaryWeapon),
    GOODY_FLAG(timeMachineComponent),
    GOODY_FIELD(componentCount),
    GOODY_SOUND(primaryCollectionSound),
    GOODY_SOUND(secondaryCollectionSound),
    GOODY_SOUND(primaryDamageSound),
    GOODY_SOUND(secondaryDamageSound),
    GOODY_SOUND(primaryDestructionSound),
    GOODY_SOUND(secondaryDestructionSound),
    GOODY_SOUND(loopingSound),
    GOODY_FIELD(activationMessage),
    GOODY_FIELD(collectedMessage),
    GOODY_FLAG(timeUsed),
    GOODY_FLAG(timeInPercent),
    GOODY_FIELD(timeAmount),
    GOODY_FLAG(carrierRepairUsed),
    GOODY_FLAG(carrierRepairInPercent),
    GOODY_FIELD(carrierRepairAmount),
    GOODY_FLAG(revivesPlane),
    GOODY_FIELD(grantsMachineGun),
    GOODY_FIELD(grantsPowerCharge),
    GOODY_FLAG(pushable),
    GOODY_FIELD(pushFactor).Clamp(1, goodylimits::kMotionLimit).Default(2.0),
    GOODY_MOTION(returnAttractionRadius, 256.0),
    GOODY_MOTION(returnArrivalRadius, 32.0),
    GOODY_FLAG(maximumFuelRaiseUsed),
    GOODY_AT_LEAST(maximumFuelRaisePercent, 0, 0.0),
    GOODY_FLAG(maximumShieldRaiseUsed),
    GOODY_AT_LEAST(maximumShieldRaisePercent, 0, 0.0),
    GOODY_FLAG(invincibilityUsed),
    GOODY_AT_LEAST(invincibilityTime, 0, 0.0),
    GOODY_FLAG(extraPlaneUsed),
    GOODY_NO_ID(extraPlaneID, MResource::MakeType("SHIP")),
    GOODY_NONE(extraPlaneIndex),
    GOODY_FLAG(moneyUsed),
    GOODY_FIELD(moneyAmount),
    GOODY_FLAG(mechaUsed),
    GOODY_AT_LEAST(mechaTime, 1, 5.0),
    GOODY_FLAG(activationMessageUsed),
    GOODY_FLAG(timeStopUsed),
    GOODY_AT_LEAST(timeStopTime, 1, 20.0),
    GOODY_FLAG(megaWeaponUsed),
    GOODY_AT_LEAST(megaWeaponTime, 1, 2.0),
    GOODY_NO_ID(megaWeaponID, recordlimits::kWeaponType),
    GOODY_NONE(megaWeaponIndex),
    GOODY_FLAG(megaWeaponRandomBearing),
    GOODY_AT_LEAST(megaWeaponRechargeTime, 0.01, 0.1),
    GOODY_FLAG(megaBombUsed),
    GOODY_AT_LEAST(megaBombTime, 1, 2.0),
    GOODY_AT_LEAST(megaBombRadius, 32, 512.0),
    GOODY_NO_ID(megaBombImageID, recordlimits::kSpriteType),
    GOODY_NONE(megaBombImageIndex),
    GOODY_FIELD(megaBombImage),
    GOODY_FIELD(megaBombDistortion).Range(0, goodylimits::kDistortionTypes, 0),
    GOODY_FIELD(megaBombDamage).Range(recordlimits::kPositive, recordlimits::kFloatMax, 1.0),
    GOODY_FLAG(megaBallUsed),
    GOODY_AT_LEAST(megaBallTime, 1, 10.0),
    GOODY_AT_LEAST(megaBallRadius, 32, 512.0),
    GOODY_NO_ID(megaBallImageID, recordlimits::kSpriteType),
    GOODY_NONE(megaBallImageIndex),
    GOODY_FIELD(megaBallImage),
    GOODY_FIELD(megaBallDistortion).Range(0, goodylimits::kDistortionTypes, 0),
    GOODY_FIELD(megaBallDamage).Range(recordlimits::kPositive, recordlimits::kFloatMax, 1.0),
    GOODY_FLAG(megaEscortUsed),
    GOODY_AT_LEAST(megaEscortTime, 1, 20.0),
    GOODY_SOUND(activationSound),
    GOODY_SOUND(activationVocal),
    GOODY_SOUND(endingSound),
    GOODY_SOUND(beamSound),
    GOODY_FIELD(reserved),
};

#undef GOODY_FIELD
#undef GOODY_FLAG
#undef GOODY_MOTION
#undef GOODY_COLOUR
#undef GOODY_NO_ID
#undef GOODY_NONE
#undef GOODY_AT_LEAST
#undef GOODY_SOUND
#undef GOODY_PARTICLE
#undef GOODY_EXPLOSION

// Binds the struct to its name and field table, which gives RecordLayout its clamps, defaults and
// reference types for this record.
template <>
inline constexpr RecordLayout recordLayout<GoodyPropertiesResource> =
    RecordLayout::Describe<GoodyPropertiesResource>("GoodyPropertiesResource", goodyPropertiesResourceFields);
