// One plane of the player's list as a saved game keeps it: the 96-byte aircraft entry of the 'SVGM' record.
#pragma once

#include "foundation/RecordLayout.h"

#include <cfloat>
#include <cstdint>

// Numbers in the writer's byte order inside a file. The limits are the reader's repairs: a damaged entry is
// brought back to values the plane ladder can start from (a negative fuel load becomes a token 1.0).
#pragma pack(push, 1)
struct SavedGameAircraftEntry {
    uint32_t active;                 // 0/1
    uint32_t shipID;                 // 'SHIP' resource ID, 99999999 for none
    uint32_t lost;                   // 0/1
    float shield;
    float fuel;
    uint32_t primaryWeaponLevel;     // 0..7
    uint32_t secondaryWeaponLevel;   // 0..7
    uint32_t tertiaryWeaponLevel;    // 0..7
    uint32_t gunMode;                // 0..2
    uint32_t acquired;               // 0/1: bought or granted
    uint32_t blocked;                // 0/1
    float fuelMaximumBonus;
    float shieldMaximumBonus;
    uint8_t reserved[44];
};
#pragma pack(pop)

inline constexpr FieldDescriptor savedGameAircraftEntryFields[] = {
    RECORD_FIELD(SavedGameAircraftEntry, active).Clamp(0, 1),
    RECORD_FIELD(SavedGameAircraftEntry, shipID),
    RECORD_FIELD(SavedGameAircraftEntry, lost).Clamp(0, 1),
    RECORD_FIELD(SavedGameAircraftEntry, shield).Clamp(0.0, FLT_MAX),
    RECORD_FIELD(SavedGameAircraftEntry, fuel).Range(0.0, FLT_MAX, 1.0),
    RECORD_FIELD(SavedGameAircraftEntry, primaryWeaponLevel).Clamp(0, 7),
    RECORD_FIELD(SavedGameAircraftEntry, secondaryWeaponLevel).Clamp(0, 7),
    RECORD_FIELD(SavedGameAircraftEntry, tertiaryWeaponLevel).Clamp(0, 7),
    RECORD_FIELD(SavedGameAircraftEntry, gunMode).Range(0, 2, 0),
    RECORD_FIELD(SavedGameAircraftEntry, acquired),
    RECORD_FIELD(SavedGameAircraftEntry, blocked),
    RECORD_FIELD(SavedGameAircraftEntry, fuelMaximumBonus),
    RECORD_FIELD(SavedGameAircraftEntry, shieldMaximumBonus),
    RECORD_FIELD(SavedGameAircraftEntry, reserved),
};

template <>
inline constexpr RecordLayout recordLayout<SavedGameAircraftEntry> =
    RecordLayout::Describe<SavedGameAircraftEntry>("SavedGameAircraftEntry", savedGameAircraftEntryFields);

static_assert(sizeof(SavedGameAircraftEntry) == 96);
