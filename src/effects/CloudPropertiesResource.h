// The 'MOLN' record: one kind of cloud, its drift, turns, spin, size, tint and shadow.
#pragma once

#include "effects/EffectRecordTypes.h"
#include "foundation/PointerSlot.h"
#include "foundation/RecordLayout.h"
#include "foundation/ResourceVersionHeader.h"

#include <cstdint>

// 1156 bytes, version 0x01010101. Speeds in units per second, angles in degrees, percentages 0 to 100. The image
// lives in the manager's side table; `imageSlot` becomes 99999999 when it cannot be found. The reserved tail is
// never converted and reads as zeros after loading.
#pragma pack(push, 1)
struct CloudPropertiesResource {
    static constexpr uint32_t kType = effectrecords::kCloud;

    ResourceVersionHeader header;
    uint32_t imageID;
    uint32_t imageSlot;
    PointerSlot image;
    float minimumSpeed;
    float maximumSpeed;
    uint32_t useHeadingChanges;
    uint32_t turnInstantly;
    float minimumTurnRate; // degrees per second
    float maximumTurnRate;
    float minimumHeadingChange; // degrees
    float maximumHeadingChange;
    float minimumHeadingTime; // seconds a reached heading is held
    float maximumHeadingTime;
    uint32_t useSpin;
    float minimumSpinRate;
    float maximumSpinRate;
    uint32_t randomSpinDirection;
    float sizePercent;
    float tintPercent[4]; // red, green, blue; the fourth is not drawn
    uint32_t castsShadow; // any value but 0 is on
    float height;
    float shadowPercent;
    uint8_t reserved[1024];
};
#pragma pack(pop)
static_assert(sizeof(CloudPropertiesResource) == 1156);

inline constexpr FieldDescriptor cloudPropertiesResourceFields[] = {
    RECORD_FIELD(CloudPropertiesResource, header),
    RECORD_FIELD(CloudPropertiesResource, imageID).Refers(effectrecords::kSprite).Default(effectrecords::kNone),
    RECORD_FIELD(CloudPropertiesResource, imageSlot).Default(effectrecords::kNone),
    RECORD_FIELD(CloudPropertiesResource, image),
    RECORD_FIELD(CloudPropertiesResource, minimumSpeed).Default(5.0),
    RECORD_FIELD(CloudPropertiesResource, maximumSpeed).Default(10.0),
    RECORD_FIELD(CloudPropertiesResource, useHeadingChanges).Clamp(0, 1),
    RECORD_FIELD(CloudPropertiesResource, turnInstantly).Clamp(0, 1),
    RECORD_FIELD(CloudPropertiesResource, minimumTurnRate),
    RECORD_FIELD(CloudPropertiesResource, maximumTurnRate).Default(1.0),
    RECORD_FIELD(CloudPropertiesResource, minimumHeadingChange),
    RECORD_FIELD(CloudPropertiesResource, maximumHeadingChange).Default(2.0),
    RECORD_FIELD(CloudPropertiesResource, minimumHeadingTime).Default(10.0),
    RECORD_FIELD(CloudPropertiesResource, maximumHeadingTime).Default(20.0),
    RECORD_FIELD(CloudPropertiesResource, useSpin).Clamp(0, 1),
    RECORD_FIELD(CloudPropertiesResource, minimumSpinRate),
    RECORD_FIELD(CloudPropertiesResource, maximumSpinRate),
    RECORD_FIELD(CloudPropertiesResource, randomSpinDirection).Clamp(0, 1),
    RECORD_FIELD(CloudPropertiesResource, sizePercent).Clamp(1.0, effectrecords::kFloatMaximum).Default(100.0),
    RECORD_FIELD(CloudPropertiesResource, tintPercent).Clamp(0.0, 100.0).Default(100.0),
    RECORD_FIELD(CloudPropertiesResource, castsShadow).Default(1),
    RECORD_FIELD(CloudPropertiesResource, height).Clamp(0.0, effectrecords::kFloatMaximum).Default(64.0),
    RECORD_FIELD(CloudPropertiesResource, shadowPercent).Clamp(0.0, 100.0).Default(50.0),
    RECORD_FIELD(CloudPropertiesResource, reserved),
};

template <>
inline constexpr RecordLayout recordLayout<CloudPropertiesResource> =
    RecordLayout::Describe<CloudPropertiesResource>("CloudPropertiesResource", cloudPropertiesResourceFields);
