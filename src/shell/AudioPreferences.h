// Preference record 3000 "Audio preferences": the four volume steps.
#pragma once

#include "foundation/RecordLayout.h"

#include <cstdint>

// 52 bytes, u32 fields in the byte order of the machine that wrote them (this program always writes host
// order). Each step is 0 to 10; a stored value above 10 is read as 10.
#pragma pack(push, 1)
struct AudioPreferences {
    static constexpr uint32_t kResourceID = 3000;
    static constexpr uint32_t kSize = 52;
    // The bytes a reader needs: a record shorter than its four steps is not used.
    static constexpr uint32_t kFieldBytes = 16;
    static constexpr uint32_t kMaximumStep = 10;

    uint32_t soundEffectsVolumeSetting;
    uint32_t vocalEffectsVolumeSetting;
    uint32_t droneEffectsVolumeSetting;
    uint32_t musicVolumeSetting;
    uint8_t reserved[36];
};
#pragma pack(pop)

inline constexpr FieldDescriptor audioPreferencesFields[] = {
    RECORD_FIELD(AudioPreferences, soundEffectsVolumeSetting).Clamp(0, 10).Default(4),
    RECORD_FIELD(AudioPreferences, vocalEffectsVolumeSetting).Clamp(0, 10).Default(8),
    RECORD_FIELD(AudioPreferences, droneEffectsVolumeSetting).Clamp(0, 10).Default(2),
    RECORD_FIELD(AudioPreferences, musicVolumeSetting).Clamp(0, 10).Default(4),
    RECORD_FIELD(AudioPreferences, reserved),
};

template <>
inline constexpr RecordLayout recordLayout<AudioPreferences> =
    RecordLayout::Describe<AudioPreferences>("AudioPreferences", audioPreferencesFields);

static_assert(sizeof(AudioPreferences) == AudioPreferences::kSize);
