// One command's game-device element in a device control set: 464 bytes of a pilot record.
#pragma once

#include "foundation/PointerSlot.h"
#include "foundation/RecordLayout.h"

#include <cstdint>
#include <cstring>

// The stored half names the element across runs: the device's vendor, product, location, usage and usage page
// and the element's usage, usage page and cookie (the cookie is kept in the writer's bytes and never
// converted). The run-time half (linked flag and the two links) says which element of the present device list
// the definition is attached to: the device's run identity (GameDevice::deviceID) and the element's position
// in it. The links are never written to a file (the layout's writer zeroes them, and the pilot store clears the
// linked flag in what it writes) and are cleared whenever a record is read.
//
// Reading a linked definition: v = truncate(scaledMinimum + (scaledMaximum - scaledMinimum) x (calibrated value
// - element minimum) / (element maximum - element minimum)), compared with the threshold.
#pragma pack(push, 1)
struct UserDeviceControlDefinition {
    static constexpr uint32_t kSize = 464;
    static constexpr uint32_t kNameSize = 256;

    uint32_t active; // 1 when the command has a device element
    uint32_t reserved1;
    uint32_t analog;    // 1 for an axis-like element, 0 for a button-like one
    uint32_t direction; // 1 when the element was moved upwards to assign it
    uint32_t vendorID;
    uint32_t productID;
    uint32_t locationID;
    uint32_t deviceUsage;
    uint32_t deviceUsagePage;
    uint32_t elementUsage;
    uint32_t elementUsagePage;
    uint8_t elementCookie[4];
    char elementName[kNameSize];
    uint32_t linked;
    PointerSlot deviceLink;
    PointerSlot elementLink;
    int32_t threshold;
    int32_t scaledMinimum;
    int32_t scaledMaximum;
    int32_t calibrationMinimum;
    int32_t calibrationMaximum;
    uint8_t reserved2[128];

    [[nodiscard]] uint32_t Cookie() const
    {
        uint32_t cookie = 0;
        memcpy(&cookie, elementCookie, sizeof(cookie));
        return cookie;
    }
    void SetCookie(uint32_t cookie) { memcpy(elementCookie, &cookie, sizeof(cookie)); }
    [[nodiscard]] uint32_t LinkedDeviceID() const { return deviceLink.unused; }
    [[nodiscard]] uint32_t LinkedElement() const { return elementLink.unused; }
    void Link(uint32_t deviceID, uint32_t element)
    {
        linked = 1;
        deviceLink.unused = deviceID;
        elementLink.unused = element;
    }
    void Unlink()
    {
        linked = 0;
        deviceLink.unused = 0;
        elementLink.unused = 0;
    }
};
#pragma pack(pop)

inline constexpr FieldDescriptor userDeviceControlDefinitionFields[] = {
    RECORD_FIELD(UserDeviceControlDefinition, active),
    RECORD_FIELD(UserDeviceControlDefinition, reserved1),
    RECORD_FIELD(UserDeviceControlDefinition, analog),
    RECORD_FIELD(UserDeviceControlDefinition, direction),
    RECORD_FIELD(UserDeviceControlDefinition, vendorID),
    RECORD_FIELD(UserDeviceControlDefinition, productID),
    RECORD_FIELD(UserDeviceControlDefinition, locationID),
    RECORD_FIELD(UserDeviceControlDefinition, deviceUsage),
    RECORD_FIELD(UserDeviceControlDefinition, deviceUsagePage),
    RECORD_FIELD(UserDeviceControlDefinition, elementUsage),
    RECORD_FIELD(UserDeviceControlDefinition, elementUsagePage),
    RECORD_FIELD(UserDeviceControlDefinition, elementCookie),
    RECORD_FIELD(UserDeviceControlDefinition, elementName),
    RECORD_FIELD(UserDeviceControlDefinition, linked),
    RECORD_FIELD(UserDeviceControlDefinition, deviceLink),
    RECORD_FIELD(UserDeviceControlDefinition, elementLink),
    RECORD_FIELD(UserDeviceControlDefinition, threshold),
    RECORD_FIELD(UserDeviceControlDefinition, scaledMinimum),
    RECORD_FIELD(UserDeviceControlDefinition, scaledMaximum),
    RECORD_FIELD(UserDeviceControlDefinition, calibrationMinimum),
    RECORD_FIELD(UserDeviceControlDefinition, calibrationMaximum),
    RECORD_FIELD(UserDeviceControlDefinition, reserved2),
};

template <>
inline constexpr RecordLayout recordLayout<UserDeviceControlDefinition> =
    RecordLayout::Describe<UserDeviceControlDefinition>("UserDeviceControlDefinition",
        userDeviceControlDefinitionFields);

static_assert(sizeof(UserDeviceControlDefinition) == UserDeviceControlDefinition::kSize);
static_assert(offsetof(UserDeviceControlDefinition, elementCookie) == 44);
static_assert(offsetof(UserDeviceControlDefinition, linked) == 304);
static_assert(offsetof(UserDeviceControlDefinition, threshold) == 316);
static_assert(offsetof(UserDeviceControlDefinition, reserved2) == 336);
