// Preference record 3001 "Other preferences": difficulty, the detail levels and the low-memory switch.
#pragma once

#include "foundation/RecordLayout.h"

#include <cstdint>

// 132 bytes, u32 fields in the byte order of the machine that wrote them (this program always writes host
// order). Values above their range are read as the range's top; the game type is not saved.
#pragma pack(push, 1)
struct OtherPreferences {
    static constexpr uint32_t kResourceID = 3001;
    static constexpr uint32_t kSize = 132;
    // The bytes a reader needs: a record shorter than its five fields is not used.
    static constexpr uint32_t kFieldBytes = 20;

    uint32_t difficulty;
    uint32_t graphicalComplexity;
    uint32_t backgroundComplexity;
    uint32_t textureDetail;
    uint32_t lowMemoryMode; // 1 on, anything else off
    uint8_t reserved[112];
};
#pragma pack(pop)

inline constexpr FieldDescriptor otherPreferencesFields[] = {
    RECORD_FIELD(OtherPreferences, difficulty).Clamp(0, 4).Default(2),
    RECORD_FIELD(OtherPreferences, graphicalComplexity).Clamp(0, 4),
    RECORD_FIELD(OtherPreferences, backgroundComplexity).Clamp(0, 2),
    RECORD_FIELD(OtherPreferences, textureDetail).Clamp(0, 8),
    RECORD_FIELD(OtherPreferences, lowMemoryMode),
    RECORD_FIELD(OtherPreferences, reserved),
};

template <>
inline constexpr RecordLayout recordLayout<OtherPreferences> =
    RecordLayout::Describe<OtherPreferences>("OtherPreferences", otherPreferencesFields);

static_assert(sizeof(OtherPreferences) == OtherPreferences::kSize);
