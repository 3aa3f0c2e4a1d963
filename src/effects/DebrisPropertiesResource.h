// The 'DEBR' record: one kind of wreck piece, how it is thrown, flies, spins, trails particles and glows.
#pragma once

#include "effects/EffectRecordTypes.h"
#include "foundation/PointerSlot.h"
#include "foundation/RecordLayout.h"
#include "foundation/ResourceVersionHeader.h"

#include <cstdint>

// 248 bytes, version 0x01010101. Distances and heights in play-field units, times in seconds, angles in degrees
// (heading 0 toward +y, clockwise), rates per second. The three particle indexes are run-time slots the reference
// step fills (99999999 when not found); the two images live in the manager's side table.
#pragma pack(push, 1)
struct DebrisPropertiesResource {
    // The type tag the family store uses to pick out these records.
    static constexpr uint32_t kType = effectrecords::kDebris;

    ResourceVersionHeader header;
    uint32_t imageID;
    // This slot holds the record's place in the 248-byte layout. GetImage reads the side table,
    // not this field.
    PointerSlot image;
    float minimumSpeed;
    float maximumSpeed;
    float minimumElevation; // degrees above the ground plane
    float maximumElevation;
    // The fade may begin before this time runs out, if the piece lands first.
    float flightTime; // from the start to the start of the fade
    float fadeTime;
    float minimumStartDelay;
    float maximumStartDelay;
    // Conversion multiplies this by 0.01, so the default of 25 becomes 0.25.
    float endSpeedPercent;
    float gravity; // units per second squared
    // Each flag is stored as a 32-bit word, clamped to 0 or 1 by the field table. Conversion reads
    // any value other than 1 as false.
    uint32_t inheritVelocity;
    float inheritVelocityPercent;
    uint32_t useDrag;
    float drag;
    uint32_t useSpin;
    float minimumSpinRate; // degrees per second
    float maximumSpinRate;
    float spinAcceleration;
    // When this is 1, each piece has an even draw at flipping both spin rate and spin
    // acceleration.
    uint32_t randomSpinDirection;
    uint32_t tintFromSourceImage;
    uint32_t additiveBlending;
    // NormaliseArc reworks this pair during validation. The cluster spreads its pieces evenly
    // across the range, and the defaults of 0 to 360 cover the full circle.
    float minimumHeading;
    float maximumHeading;
    // Each piece's heading moves by up to this many degrees either way.
    float headingJitter;
    uint32_t usePrimaryParticle;
    uint32_t primaryParticleID;
    // Stored in the file but overwritten when references are resolved. Its default is the none
    // value.
    uint32_t primaryParticleIndex;
    uint32_t primaryParticleCount;
    uint32_t useSecondaryParticle;
    uint32_t secondaryParticleID;
    uint32_t secondaryParticleIndex;
    uint32_t secondaryParticleCount;
    uint32_t useFlightParticle;
    uint32_t flightParticleID;
    uint32_t flightParticleIndex;
    float flightParticleRate; // trail particles per second
    uint32_t useGlow;
    uint32_t glowImageID;
    PointerSlot glowImage;
    float glowRed;
    float glowGreen;
    float glowBlue;
    uint32_t randomFrame;
    float minimumScatter;
    float maximumScatter;
    // Seven spare words bring the record up to the asserted size.
    uint32_t reserved[7];
};
#pragma pack(pop)
// Packing is set to 1, so this assertion breaks the build if any field changes size or a field is
// added without shrinking the reserved words.
static_assert(sizeof(DebrisPropertiesResource) == 248);

// Describes each field to the generic record code. Refers marks the sprite and particle
// references, which the manager forwards to the particle resource list. Clamp bounds values such
// as elevation to -180 to 180 and glow colours to 0 to 1. Default supplies starting values.
inline constexpr FieldDescriptor debrisPropertiesResourceFields[] = {
    RECORD_FIELD(DebrisPropertiesResource, header),
    RECORD_FIELD(DebrisPropertiesResource, imageID).Refers(effectrecords::kSprite),
    RECORD_FIELD(DebrisPropertiesResource, image),
    RECORD_FIELD(DebrisPropertiesResource, minimumSpeed).Default(200.0),
    RECORD_FIELD(DebrisPropertiesResource, maximumSpeed).Default(300.0),
    RECORD_FIELD(DebrisPropertiesResource, minimumElevation).Clamp(-180.0, 180.0).Default(15.0),
    RECORD_FIELD(DebrisPropertiesResource, maximumElevation).Clamp(-180.0, 180.0).Default(45.0),
    RECORD_FIELD(DebrisPropertiesResource, flightTime).Default(10.0),
    RECORD_FIELD(DebrisPropertiesResource, fadeTime).Default(0.1),
    RECORD_FIELD(DebrisPropertiesResource, minimumStartDelay),
    RECORD_FIELD(DebrisPropertiesResource, maximumStartDelay),
    RECORD_FIELD(DebrisPropertiesResource, endSpeedPercent).Default(25.0),
    RECORD_FIELD(DebrisPropertiesResource, gravity).Default(200.0),
    RECORD_FIELD(DebrisPropertiesResource, inheritVelocity).Clamp(0, 1),
    RECORD_FIELD(DebrisPropertiesResource, inheritVelocityPercent),
    RECORD_FIELD(DebrisPropertiesResource, useDrag).Clamp(0, 1),
    RECORD_FIELD(DebrisPropertiesResource, drag).Clamp(0.0, effectrecords::kFloatMaximum).Default(1.0),
    RECORD_FIELD(DebrisPropertiesResource, useSpin).Clamp(0, 1),
    RECORD_FIELD(DebrisPropertiesResource, minimumSpinRate),
    RECORD_FIELD(DebrisPropertiesResource, maximumSpinRate),
    RECORD_FIELD(DebrisPropertiesResource, spinAcceleration),
    RECORD_FIELD(DebrisPropertiesResource, randomSpinDirection).Clamp(0, 1).Default(1),
    RECORD_FIELD(DebrisPropertiesResource, tintFromSourceImage).Clamp(0, 1).Default(1),
    RECORD_FIELD(DebrisPropertiesResource, additiveBlending).Clamp(0, 1),
    RECORD_FIELD(DebrisPropertiesResource, minimumHeading),
    RECORD_FIELD(DebrisPropertiesResource, maximumHeading).Default(360.0),
    RECORD_FIELD(DebrisPropertiesResource, headingJitter).Default(15.0),
    RECORD_FIELD(DebrisPropertiesResource, usePrimaryParticle).Clamp(0, 1),
    RECORD_FIELD(DebrisPropertiesResource, primaryParticleID).Refers(effectrecords::kParticle).Default(effectrecords::kNone),
    RECORD_FIELD(DebrisPropertiesResource, primaryParticleIndex).Default(effectrecords::kNone),
    RECORD_FIELD(DebrisPropertiesResource, primaryParticleCount),
    RECORD_FIELD(DebrisPropertiesResource, useSecondaryParticle).Clamp(0, 1),
    RECORD_FIELD(DebrisPropertiesResource, secondaryParticleID).Refers(effectrecords::kParticle).Default(effectrecords::kNone),
    RECORD_FIELD(DebrisPropertiesResource, secondaryParticleIndex).Default(effectrecords::kNone),
    RECORD_FIELD(DebrisPropertiesResource, secondaryParticleCount),
    RECORD_FIELD(DebrisPropertiesResource, useFlightParticle).Clamp(0, 1),
    RECORD_FIELD(DebrisPropertiesResource, flightParticleID).Refers(effectrecords::kParticle).Default(effectrecords::kNone),
    RECORD_FIELD(DebrisPropertiesResource, flightParticleIndex).Default(effectrecords::kNone),
    RECORD_FIELD(DebrisPropertiesResource, flightParticleRate).Clamp(0.0, effectrecords::kFloatMaximum),
    RECORD_FIELD(DebrisPropertiesResource, useGlow).Clamp(0, 1),
    RECORD_FIELD(DebrisPropertiesResource, glowImageID).Refers(effectrecords::kSprite).Default(effectrecords::kNone),
    RECORD_FIELD(DebrisPropertiesResource, glowImage),
    RECORD_FIELD(DebrisPropertiesResource, glowRed).Clamp(0.0, 1.0).Default(1.0),
    RECORD_FIELD(DebrisPropertiesResource, glowGreen).Clamp(0.0, 1.0).Default(1.0),
    RECORD_FIELD(DebrisPropertiesResource, glowBlue).Clamp(0.0, 1.0).Default(1.0),
    RECORD_FIELD(DebrisPropertiesResource, randomFrame).Clamp(0, 1).Default(1),
    RECORD_FIELD(DebrisPropertiesResource, minimumScatter),
    RECORD_FIELD(DebrisPropertiesResource, maximumScatter),
    RECORD_FIELD(DebrisPropertiesResource, reserved),
};

// Registering the layout lets RecordLayout::View hand ValidateExtra a typed view of a checked
// record.
template <>
inline constexpr RecordLayout recordLayout<DebrisPropertiesResource> =
    RecordLayout::Describe<DebrisPropertiesResource>("DebrisPropertiesResource", debrisPropertiesResourceFields);
