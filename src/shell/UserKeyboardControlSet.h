// A keyboard control set: a name and one key definition per command, 5060 bytes of a pilot record.
#pragma once

#include "shell/ControlCommand.h"
#include "shell/UserKeyboardControlDefinition.h"

#include "foundation/RecordLayout.h"

#include <cstdint>

#pragma pack(push, 1)
struct UserKeyboardControlSet {
    static constexpr uint32_t kSize = 5060;
    static constexpr uint32_t kNameSize = 256;

    uint32_t active; // 1 for a set in use
    char name[kNameSize];
    UserKeyboardControlDefinition definitions[kControlCommandCount];
};
#pragma pack(pop)

inline constexpr FieldDescriptor userKeyboardControlSetFields[] = {
    RECORD_FIELD(UserKeyboardControlSet, active),
    RECORD_FIELD(UserKeyboardControlSet, name),
    RECORD_FIELD(UserKeyboardControlSet, definitions),
};

template <>
inline constexpr RecordLayout recordLayout<UserKeyboardControlSet> =
    RecordLayout::Describe<UserKeyboardControlSet>("UserKeyboardControlSet", userKeyboardControlSetFields);

static_assert(sizeof(UserKeyboardControlSet) == UserKeyboardControlSet::kSize);
