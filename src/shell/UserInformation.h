// One pilot record: name, character, statistics, control sets and photograph, 87,764 bytes of resource 2000.
#pragma once

#include "shell/UserDeviceControlSet.h"
#include "shell/UserKeyboardControlSet.h"

#include "foundation/RecordLayout.h"

#include <cstdint>

// Stored byte for byte as a slice of preference resource 2000, so the layout is the file format. Numbers are in
// the writer's byte order; a record of the other order is recognised by its character field (see UserInfo).
// The reserved bytes and the element cookies are never converted. Sets 0 .. count - 1 are in use and every
// other slot holds a copy of the matching default set.
#pragma pack(push, 1)
struct UserInformation {
    static constexpr uint32_t kSize = 87764;
    static constexpr uint32_t kNameSize = 256;
    // A name read back keeps at most this many characters.
    static constexpr uint32_t kMaxNameLength = 32;
    static constexpr uint32_t kSetCount = 8;
    static constexpr uint32_t kFirstCounterCount = 23;
    static constexpr uint32_t kLastCounterCount = 5;
    static constexpr uint32_t kCounterCount = kFirstCounterCount + kLastCounterCount;
    static constexpr uint32_t kDateFieldCount = 7;
    static constexpr uint32_t kNoPhotograph = 99999999;

    uint32_t inUse;
    char name[kNameSize];
    uint32_t character; // 0 to 7
    uint32_t counters[kFirstCounterCount]; // statistics counters 1 to 23
    // Year, month, day, hour, minute, second, day of week (1 Sunday).
    int32_t creationDate[kDateFieldCount];
    uint32_t reserved1;
    uint32_t currentKeyboardSet;
    uint32_t numberKeyboardSets; // 1 to 8
    UserKeyboardControlSet keyboardSets[kSetCount];
    uint32_t currentDeviceSet;
    uint32_t numberDeviceSets; // 1 to 8
    UserDeviceControlSet deviceSets[kSetCount];
    uint32_t laterCounters[kLastCounterCount]; // statistics counters 24 to 28
    uint32_t photograph; // 'THUM' resource ID, kNoPhotograph for none
    uint8_t reserved2[232];

    // Counter k (1 to 28); 0 outside that range.
    [[nodiscard]] uint32_t GetCounter(uint32_t k) const
    {
        if (k >= 1 && k <= kFirstCounterCount)
            return counters[k - 1];
        if (k > kFirstCounterCount && k <= kCounterCount)
            return laterCounters[k - kFirstCounterCount - 1];
        return 0;
    }
    void SetCounter(uint32_t k, uint32_t value)
    {
        if (k >= 1 && k <= kFirstCounterCount)
            counters[k - 1] = value;
        else if (k > kFirstCounterCount && k <= kCounterCount)
            laterCounters[k - kFirstCounterCount - 1] = value;
    }
};
#pragma pack(pop)

inline constexpr FieldDescriptor userInformationFields[] = {
    RECORD_FIELD(UserInformation, inUse),
    RECORD_FIELD(UserInformation, name),
    RECORD_FIELD(UserInformation, character),
    RECORD_FIELD(UserInformation, counters),
    RECORD_FIELD(UserInformation, creationDate),
    RECORD_FIELD(UserInformation, reserved1),
    RECORD_FIELD(UserInformation, currentKeyboardSet),
    RECORD_FIELD(UserInformation, numberKeyboardSets).Clamp(1, 8).Default(1),
    RECORD_FIELD(UserInformation, keyboardSets),
    RECORD_FIELD(UserInformation, currentDeviceSet),
    RECORD_FIELD(UserInformation, numberDeviceSets).Clamp(1, 8).Default(1),
    RECORD_FIELD(UserInformation, deviceSets),
    RECORD_FIELD(UserInformation, laterCounters),
    RECORD_FIELD(UserInformation, photograph),
    RECORD_FIELD(UserInformation, reserved2),
};

template <>
inline constexpr RecordLayout recordLayout<UserInformation> =
    RecordLayout::Describe<UserInformation>("UserInformation", userInformationFields);

static_assert(sizeof(UserInformation) == UserInformation::kSize);
static_assert(offsetof(UserInformation, character) == 260);
static_assert(offsetof(UserInformation, creationDate) == 356);
static_assert(offsetof(UserInformation, currentKeyboardSet) == 388);
static_assert(offsetof(UserInformation, keyboardSets) == 396);
static_assert(offsetof(UserInformation, currentDeviceSet) == 40876);
static_assert(offsetof(UserInformation, deviceSets) == 40884);
static_assert(offsetof(UserInformation, laterCounters) == 87508);
static_assert(offsetof(UserInformation, photograph) == 87528);
