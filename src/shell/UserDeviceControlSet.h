// A game-device control set: a name and one element definition per command, 5828 bytes of a pilot record.
#pragma once

#include "shell/ControlCommand.h"
#include "shell/UserDeviceControlDefinition.h"

#include "foundation/RecordLayout.h"

#include <cstdint>

#pragma pack(push, 1)
struct UserDeviceControlSet {
    static constexpr uint32_t kSize = 5828;
    static constexpr uint32_t kNameSize = 256;

    uint32_t active; // 1 for a set in use
    char name[kNameSize];
    UserDeviceControlDefinition definitions[kControlCommandCount];
};
#pragma pack(pop)

inline constexpr FieldDescriptor userDeviceControlSetFields[] = {
    RECORD_FIELD(UserDeviceControlSet, active),
    RECORD_FIELD(UserDeviceControlSet, name),
    RECORD_FIELD(UserDeviceControlSet, definitions),
};

template <>
inline constexpr RecordLayout recordLayout<UserDeviceControlSet> =
    RecordLayout::Describe<UserDeviceControlSet>("UserDeviceControlSet", userDeviceControlSetFields);

static_assert(sizeof(UserDeviceControlSet) == UserDeviceControlSet::kSize);
