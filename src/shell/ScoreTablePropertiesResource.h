// The 'SCOR' record: one high-score table of 20 places for a scenario, game type and difficulty.
#pragma once

#include "foundation/MResource.h"
#include "foundation/RecordLayout.h"
#include "foundation/ResourceVersionHeader.h"
#include "shell/ScoreTablePlace.h"

#include <cstddef>
#include <cstdint>

// A table is identified by (scenario file name, game type, difficulty); places run best first. Numbers are in
// the writer's byte order inside a file, texts terminated within their fields once read.
#pragma pack(push, 1)
struct ScoreTablePropertiesResource {
    static constexpr uint32_t kType = MResource::MakeType("SCOR");
    static constexpr uint32_t kSize = 7160;
    static constexpr uint32_t kPlaceCount = 20;
    static constexpr uint32_t kTextSize = 256;

    ResourceVersionHeader header;
    char scenarioFileName[kTextSize];
    char scenarioName[kTextSize];
    uint32_t gameType;   // 0 campaign, 1 survival, 2 timed score, 3 timed level
    uint32_t difficulty; // 0..4
    ScoreTablePlace places[kPlaceCount];
    uint8_t reserved[2048];
};
#pragma pack(pop)

inline constexpr FieldDescriptor scoreTablePropertiesResourceFields[] = {
    RECORD_FIELD(ScoreTablePropertiesResource, header),
    RECORD_FIELD(ScoreTablePropertiesResource, scenarioFileName),
    RECORD_FIELD(ScoreTablePropertiesResource, scenarioName),
    RECORD_FIELD(ScoreTablePropertiesResource, gameType),
    RECORD_FIELD(ScoreTablePropertiesResource, difficulty),
    RECORD_FIELD(ScoreTablePropertiesResource, places),
    RECORD_FIELD(ScoreTablePropertiesResource, reserved),
};

template <>
inline constexpr RecordLayout recordLayout<ScoreTablePropertiesResource> =
    RecordLayout::Describe<ScoreTablePropertiesResource>("ScoreTablePropertiesResource",
                                                         scoreTablePropertiesResourceFields);

static_assert(sizeof(ScoreTablePropertiesResource) == ScoreTablePropertiesResource::kSize);
static_assert(offsetof(ScoreTablePropertiesResource, gameType) == 544);
static_assert(offsetof(ScoreTablePropertiesResource, places) == 552);
static_assert(offsetof(ScoreTablePropertiesResource, reserved) == 5112);
