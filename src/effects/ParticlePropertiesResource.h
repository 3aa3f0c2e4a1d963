// The 'PART' record: one kind of particle, its ranges, colours, curves and the image it shows.
#pragma once

#include "effects/EffectRecordTypes.h"
#include "foundation/PointerSlot.h"
#include "foundation/RecordLayout.h"
#include "foundation/ResourceVersionHeader.h"

#include <cstdint>

// 376 bytes at version 0x02020202; the first layout (0x01010101) is the first 240 bytes, without the scales and
// the reserved tail. Angles in degrees, times in seconds, speeds in units per second, colours 0 to 1. Each
// minimum/maximum pair is a range a particle draws its own value from. Flags are 1 for on.
#pragma pack(push, 1)
struct ParticlePropertiesResource {
    static constexpr uint32_t kType = effectrecords::kParticle;
    static constexpr uint32_t kCurrentVersion = 0x02020202;
    static constexpr uint32_t kFirstLayoutVersion = 0x01010101;
    static constexpr uint32_t kFirstLayoutSize = 240;

    ResourceVersionHeader header;
    uint32_t imageResourceID;
    PointerSlot image; // the bound image lives in the manager's side table
    float speedMinimum;
    float speedMaximum;
    float endSpeedMinimum;
    float endSpeedMaximum;
    float lifetimeMinimum;
    float lifetimeMaximum;
    float offsetMinimum;
    float offsetMaximum;
    float directionMinimum; // 0 toward +y, 90 toward +x
    float directionMaximum;
    float delayMinimum;
    float delayMaximum;
    uint32_t relativeToSource;
    uint32_t inheritSourceVelocity;
    float inheritFraction;
    uint32_t randomSide;
    uint32_t dragEnabled;
    float drag; // per second; also scales the gust push
    uint32_t gustsEnabled;
    float gustStrengthMinimum;
    float gustStrengthMaximum;
    float gustInterval;
    float gustDirectionMinimum;
    float gustDirectionMaximum;
    uint32_t additive;
    float startColorMinimum[4]; // red, green, blue, alpha
    float startColorMaximum[4];
    float endColorMinimum[4];
    float endColorMaximum[4];
    uint32_t randomChannels;
    uint32_t colorCurve; // 1 constant, 2 linear, 3 quadratic, 4 cubic, 5 and 6 easing out
    uint32_t alphaCurve;
    uint32_t scaleCurve;
    uint32_t animationMode; // 1 the image's own animation, 2 its frames spread over the life
    uint32_t rotates;
    uint32_t randomRotationDirection;
    float rotationRateMinimum; // degrees per second
    float rotationRateMaximum;
    float startScale;
    float endScale;
    uint8_t reserved[128];
};
#pragma pack(pop)
static_assert(sizeof(ParticlePropertiesResource) == 376);
static_assert(offsetof(ParticlePropertiesResource, startScale) == ParticlePropertiesResource::kFirstLayoutSize);

inline constexpr FieldDescriptor particlePropertiesResourceFields[] = {
    RECORD_FIELD(ParticlePropertiesResource, header),
    RECORD_FIELD(ParticlePropertiesResource, imageResourceID).Refers(effectrecords::kSprite),
    RECORD_FIELD(ParticlePropertiesResource, image),
    RECORD_FIELD(ParticlePropertiesResource, speedMinimum).Default(100.0),
    RECORD_FIELD(ParticlePropertiesResource, speedMaximum).Default(100.0),
    RECORD_FIELD(ParticlePropertiesResource, endSpeedMinimum),
    RECORD_FIELD(ParticlePropertiesResource, endSpeedMaximum),
    RECORD_FIELD(ParticlePropertiesResource, lifetimeMinimum).Default(1.0),
    RECORD_FIELD(ParticlePropertiesResource, lifetimeMaximum).Default(1.0),
    RECORD_FIELD(ParticlePropertiesResource, offsetMinimum),
    RECORD_FIELD(ParticlePropertiesResource, offsetMaximum),
    RECORD_FIELD(ParticlePropertiesResource, directionMinimum),
    RECORD_FIELD(ParticlePropertiesResource, directionMaximum).Default(360.0),
    RECORD_FIELD(ParticlePropertiesResource, delayMinimum),
    RECORD_FIELD(ParticlePropertiesResource, delayMaximum),
    RECORD_FIELD(ParticlePropertiesResource, relativeToSource).Clamp(0, 1),
    RECORD_FIELD(ParticlePropertiesResource, inheritSourceVelocity).Clamp(0, 1),
    RECORD_FIELD(ParticlePropertiesResource, inheritFraction),
    RECORD_FIELD(ParticlePropertiesResource, randomSide).Clamp(0, 1),
    RECORD_FIELD(ParticlePropertiesResource, dragEnabled).Clamp(0, 1),
    RECORD_FIELD(ParticlePropertiesResource, drag).Clamp(0.0, effectrecords::kFloatMaximum).Default(1.0),
    RECORD_FIELD(ParticlePropertiesResource, gustsEnabled).Clamp(0, 1),
    RECORD_FIELD(ParticlePropertiesResource, gustStrengthMinimum).Default(100.0),
    RECORD_FIELD(ParticlePropertiesResource, gustStrengthMaximum).Default(100.0),
    RECORD_FIELD(ParticlePropertiesResource, gustInterval).Range(0.0, effectrecords::kFloatMaximum, 1.0),
    RECORD_FIELD(ParticlePropertiesResource, gustDirectionMinimum),
    RECORD_FIELD(ParticlePropertiesResource, gustDirectionMaximum).Default(360.0),
    RECORD_FIELD(ParticlePropertiesResource, additive).Clamp(0, 1),
    RECORD_FIELD(ParticlePropertiesResource, startColorMinimum).Clamp(0.0, 1.0).Default(1.0),
    RECORD_FIELD(ParticlePropertiesResource, startColorMaximum).Clamp(0.0, 1.0).Default(1.0),
    RECORD_FIELD(ParticlePropertiesResource, endColorMinimum).Clamp(0.0, 1.0).Default(1.0),
    RECORD_FIELD(ParticlePropertiesResource, endColorMaximum).Clamp(0.0, 1.0).Default(1.0),
    RECORD_FIELD(ParticlePropertiesResource, randomChannels).Clamp(0, 1),
    RECORD_FIELD(ParticlePropertiesResource, colorCurve).Clamp(1, 6),
    RECORD_FIELD(ParticlePropertiesResource, alphaCurve).Clamp(1, 6),
    RECORD_FIELD(ParticlePropertiesResource, scaleCurve).Clamp(1, 6),
    RECORD_FIELD(ParticlePropertiesResource, animationMode).Clamp(1, 2),
    RECORD_FIELD(ParticlePropertiesResource, rotates).Clamp(0, 1),
    RECORD_FIELD(ParticlePropertiesResource, randomRotationDirection).Clamp(0, 1),
    RECORD_FIELD(ParticlePropertiesResource, rotationRateMinimum).Default(360.0),
    RECORD_FIELD(ParticlePropertiesResource, rotationRateMaximum).Default(360.0),
    RECORD_FIELD(ParticlePropertiesResource, startScale).Default(1.0),
    RECORD_FIELD(ParticlePropertiesResource, endScale),
    RECORD_FIELD(ParticlePropertiesResource, reserved),
};

template <>
inline constexpr RecordLayout recordLayout<ParticlePropertiesResource> =
    RecordLayout::Describe<ParticlePropertiesResource>("ParticlePropertiesResource", particlePropertiesResourceFields);
