// One place of a high-score table: the 228-byte entry of the 'SCOR' record.
#pragma once

#include "foundation/RecordLayout.h"
#include "shell/DateTimeRecord.h"

#include <cstdint>

// Numbers in the writer's byte order inside a file. The pilot name is kept terminated within its 64 bytes.
#pragma pack(push, 1)
struct ScoreTablePlace {
    static constexpr uint32_t kNameSize = 64;

    char pilotName[kNameSize];
    uint32_t score;
    uint32_t levelIndex;   // level reached
    float playTime;        // seconds
    DateTimeRecord date;   // when the entry was made
    uint32_t photographID; // 'THUM' resource ID of the pilot's photograph, 99999999 for none
    uint8_t reserved[124];
};
#pragma pack(pop)

inline constexpr FieldDescriptor scoreTablePlaceFields[] = {
    RECORD_FIELD(ScoreTablePlace, pilotName),
    RECORD_FIELD(ScoreTablePlace, score),
    RECORD_FIELD(ScoreTablePlace, levelIndex),
    RECORD_FIELD(ScoreTablePlace, playTime),
    RECORD_FIELD(ScoreTablePlace, date),
    RECORD_FIELD(ScoreTablePlace, photographID),
    RECORD_FIELD(ScoreTablePlace, reserved),
};

template <>
inline constexpr RecordLayout recordLayout<ScoreTablePlace> =
    RecordLayout::Describe<ScoreTablePlace>("ScoreTablePlace", scoreTablePlaceFields);

static_assert(sizeof(ScoreTablePlace) == 228);
