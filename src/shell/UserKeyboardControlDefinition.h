// One command's key in a keyboard control set: 400 bytes of a pilot record.
#pragma once

#include "foundation/RecordLayout.h"

#include <cstdint>

// keyCode is the old virtual key code (0-127) tested in the key map; only its low 16 bits count. keyCharacter is
// the event queue's converted character of the key and keyName the text the control set editor shows.
#pragma pack(push, 1)
struct UserKeyboardControlDefinition {
    static constexpr uint32_t kSize = 400;
    static constexpr uint32_t kKeyNameSize = 256;

    uint32_t active; // 1 when the command has a key
    uint32_t command;
    uint32_t keyCode;
    uint32_t keyCharacter;
    char keyName[kKeyNameSize];
    uint8_t reserved[128];
};
#pragma pack(pop)

inline constexpr FieldDescriptor userKeyboardControlDefinitionFields[] = {
    RECORD_FIELD(UserKeyboardControlDefinition, active),
    RECORD_FIELD(UserKeyboardControlDefinition, command),
    RECORD_FIELD(UserKeyboardControlDefinition, keyCode),
    RECORD_FIELD(UserKeyboardControlDefinition, keyCharacter),
    RECORD_FIELD(UserKeyboardControlDefinition, keyName),
    RECORD_FIELD(UserKeyboardControlDefinition, reserved),
};

template <>
inline constexpr RecordLayout recordLayout<UserKeyboardControlDefinition> =
    RecordLayout::Describe<UserKeyboardControlDefinition>("UserKeyboardControlDefinition",
        userKeyboardControlDefinitionFields);

static_assert(sizeof(UserKeyboardControlDefinition) == UserKeyboardControlDefinition::kSize);
