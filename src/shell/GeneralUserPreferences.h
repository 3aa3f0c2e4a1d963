// The general user preferences, resource 2001: the current pilot and the all-pilots statistics.
#pragma once

#include "foundation/RecordLayout.h"

#include <cstdint>

// 348 bytes, stored and read back in host order without conversion. counters[k - 1] is the twin of pilot
// statistics counter k.
#pragma pack(push, 1)
struct GeneralUserPreferences {
    static constexpr uint32_t kResourceID = 2001;
    static constexpr uint32_t kSize = 348;
    static constexpr uint32_t kCounterCount = 28;

    uint32_t currentUser;
    uint32_t counters[kCounterCount];
    uint8_t reserved[232];
};
#pragma pack(pop)

inline constexpr FieldDescriptor generalUserPreferencesFields[] = {
    RECORD_FIELD(GeneralUserPreferences, currentUser),
    RECORD_FIELD(GeneralUserPreferences, counters),
    RECORD_FIELD(GeneralUserPreferences, reserved),
};

template <>
inline constexpr RecordLayout recordLayout<GeneralUserPreferences> =
    RecordLayout::Describe<GeneralUserPreferences>("GeneralUserPreferences", generalUserPreferencesFields);

static_assert(sizeof(GeneralUserPreferences) == GeneralUserPreferences::kSize);
