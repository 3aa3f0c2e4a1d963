// The 'SVGM' record: one stored game of 4000 bytes, guarded by a CRC-32 of its body.
#pragma once

#include "foundation/MResource.h"
#include "foundation/RecordLayout.h"
#include "foundation/ResourceVersionHeader.h"
#include "shell/DateTimeRecord.h"
#include "shell/SavedGameAircraftEntry.h"

#include <cfloat>
#include <cstddef>
#include <cstdint>

// A game stored at the start of a level. Numbers are in the writer's byte order inside a file (files are written
// in host order); texts are NUL-terminated within their fields once read. The check value at the end is the
// CRC-32 of bytes 32..3995 exactly as they lay in the writer's memory, so a record read from the other byte order,
// or one the reader had to repair, no longer matches it and is listed but cannot be started.
//
// Level index: normally the last level completed, and a resumed game plays the next one. A game cached at the
// start of a level chosen in the level selection has not completed anything yet; it is stored with
// `resumeAtLevel` set and its level index is the level to play (see SavedGame::GetResumeLevelIndex). Records
// without that word (all zeros there) keep the old meaning.
#pragma pack(push, 1)
struct SavedGamePropertiesResource {
    static constexpr uint32_t kType = MResource::MakeType("SVGM");
    static constexpr uint32_t kSize = 4000;
    static constexpr uint32_t kMaxAircraft = 30;
    static constexpr uint32_t kCheatCount = 13;
    // The checksum covers [kChecksumStart, kChecksumEnd).
    static constexpr uint32_t kChecksumStart = 32;
    static constexpr uint32_t kChecksumEnd = 3996;
    // The level progression holds 50 levels; a completed level below the last one can be resumed from.
    static constexpr uint32_t kLastCompletedLevelLimit = 48;
    static constexpr uint32_t kLastLevel = 49;

    ResourceVersionHeader header;
    char scenarioFileName[256];
    char scenarioName[256];
    uint32_t scenarioFingerprint; // MResourceFile::GetFileResourceInfo of the scenario file when it was loaded
    char pilotName[256];
    DateTimeRecord date;          // when the record was made
    uint32_t gameType;            // 0 campaign, 1 survival, 2 timed score, 3 timed level
    uint32_t difficulty;          // 0..4
    uint32_t levelIndex;          // see above
    uint32_t score;
    float playTime;               // seconds: the finished levels' time plus the current level's
    uint32_t numberAircraft;      // entries in use, 1..30
    SavedGameAircraftEntry aircraft[kMaxAircraft];
    uint8_t cheatUsed;
    // The cheat settings in force, one byte each, in the settings' order; restored only while cheatUsed is set.
    uint8_t shieldCheat;              // 0..2
    uint8_t shieldRegenerationCheat;  // 0/1
    uint8_t fuelCheat;                // 0..2
    uint8_t fastRefuelCheat;          // 0/1
    uint8_t weaponDamageCheat;        // 0..2
    uint8_t cheatValue1;              // 0..2 time allowed
    uint8_t weaponLevelCheat;         // 0..7
    uint8_t cheatValue2;              // 0..2 weapon mode
    uint8_t cheatSwitch1;             // 0/1 unlimited fire rate
    uint8_t unlockAllAircraftCheat;   // 0/1
    uint8_t cheatSwitch2;             // 0/1 special moves always
    uint8_t cheatSwitch3;             // 0/1 goodies cannot be shot down
    uint8_t cheatSwitch4;             // 0/1 goodies yield double
    uint8_t reserved1[2];
    int32_t money;
    uint32_t controlledEntry;     // entry number of the plane under control
    uint32_t resumeAtLevel;       // 0/1, see above; part of the old reserved words
    uint8_t reserved2[236];
    uint32_t checksum;            // CRC-32 of bytes 32..3995
};
#pragma pack(pop)

// The level index has a limit that depends on resumeAtLevel; the manager's validation applies it.
inline constexpr FieldDescriptor savedGamePropertiesResourceFields[] = {
    RECORD_FIELD(SavedGamePropertiesResource, header),
    RECORD_FIELD(SavedGamePropertiesResource, scenarioFileName),
    RECORD_FIELD(SavedGamePropertiesResource, scenarioName),
    RECORD_FIELD(SavedGamePropertiesResource, scenarioFingerprint),
    RECORD_FIELD(SavedGamePropertiesResource, pilotName),
    RECORD_FIELD(SavedGamePropertiesResource, date),
    RECORD_FIELD(SavedGamePropertiesResource, gameType),
    RECORD_FIELD(SavedGamePropertiesResource, difficulty),
    RECORD_FIELD(SavedGamePropertiesResource, levelIndex),
    RECORD_FIELD(SavedGamePropertiesResource, score),
    RECORD_FIELD(SavedGamePropertiesResource, playTime).Clamp(0.0, FLT_MAX),
    RECORD_FIELD(SavedGamePropertiesResource, numberAircraft).Clamp(1, SavedGamePropertiesResource::kMaxAircraft),
    RECORD_FIELD(SavedGamePropertiesResource, aircraft),
    RECORD_FIELD(SavedGamePropertiesResource, cheatUsed),
    RECORD_FIELD(SavedGamePropertiesResource, shieldCheat),
    RECORD_FIELD(SavedGamePropertiesResource, shieldRegenerationCheat),
    RECORD_FIELD(SavedGamePropertiesResource, fuelCheat),
    RECORD_FIELD(SavedGamePropertiesResource, fastRefuelCheat),
    RECORD_FIELD(SavedGamePropertiesResource, weaponDamageCheat),
    RECORD_FIELD(SavedGamePropertiesResource, cheatValue1),
    RECORD_FIELD(SavedGamePropertiesResource, weaponLevelCheat),
    RECORD_FIELD(SavedGamePropertiesResource, cheatValue2),
    RECORD_FIELD(SavedGamePropertiesResource, cheatSwitch1),
    RECORD_FIELD(SavedGamePropertiesResource, unlockAllAircraftCheat),
    RECORD_FIELD(SavedGamePropertiesResource, cheatSwitch2),
    RECORD_FIELD(SavedGamePropertiesResource, cheatSwitch3),
    RECORD_FIELD(SavedGamePropertiesResource, cheatSwitch4),
    RECORD_FIELD(SavedGamePropertiesResource, reserved1),
    RECORD_FIELD(SavedGamePropertiesResource, money),
    RECORD_FIELD(SavedGamePropertiesResource, controlledEntry),
    RECORD_FIELD(SavedGamePropertiesResource, resumeAtLevel).Clamp(0, 1),
    RECORD_FIELD(SavedGamePropertiesResource, reserved2),
    RECORD_FIELD(SavedGamePropertiesResource, checksum),
};

template <>
inline constexpr RecordLayout recordLayout<SavedGamePropertiesResource> =
    RecordLayout::Describe<SavedGamePropertiesResource>("SavedGamePropertiesResource",
                                                        savedGamePropertiesResourceFields);

static_assert(sizeof(SavedGamePropertiesResource) == SavedGamePropertiesResource::kSize);
static_assert(offsetof(SavedGamePropertiesResource, scenarioFingerprint) == 544);
static_assert(offsetof(SavedGamePropertiesResource, pilotName) == 548);
static_assert(offsetof(SavedGamePropertiesResource, date) == 804);
static_assert(offsetof(SavedGamePropertiesResource, gameType) == 828);
static_assert(offsetof(SavedGamePropertiesResource, numberAircraft) == 848);
static_assert(offsetof(SavedGamePropertiesResource, aircraft) == 852);
static_assert(offsetof(SavedGamePropertiesResource, cheatUsed) == 3732);
static_assert(offsetof(SavedGamePropertiesResource, money) == 3748);
static_assert(offsetof(SavedGamePropertiesResource, controlledEntry) == 3752);
static_assert(offsetof(SavedGamePropertiesResource, checksum) == SavedGamePropertiesResource::kChecksumEnd);
