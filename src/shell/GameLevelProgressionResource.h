// The 'LVLS' level progression record: up to 50 game levels in playing order, each with its name.
#pragma once

#include "foundation/MResource.h"
#include "foundation/RecordLayout.h"
#include "foundation/ResourceVersionHeader.h"

#include <cstdint>

// One place of the progression.
#pragma pack(push, 1)
struct GameLevelProgressionEntry {
    uint32_t levelID;    // 'GLVL' resource ID, 99999999 for no level
    uint32_t levelIndex; // that record's index in GameLevelManager, written at load
    char name[256];      // always terminated within its 256 bytes after validation
};
#pragma pack(pop)

inline constexpr FieldDescriptor gameLevelProgressionEntryFields[] = {
    RECORD_FIELD(GameLevelProgressionEntry, levelID).Refers(MResource::MakeType("GLVL")),
    RECORD_FIELD(GameLevelProgressionEntry, levelIndex),
    RECORD_FIELD(GameLevelProgressionEntry, name),
};

template <>
inline constexpr RecordLayout recordLayout<GameLevelProgressionEntry> =
    RecordLayout::Describe<GameLevelProgressionEntry>("GameLevelProgressionEntry", gameLevelProgressionEntryFields);

// Resource 1000 "Game level progression", 15284 bytes, numbers in the writer's byte order. The number of levels is
// recomputed at load as the leading entries that have a level ID, so a gap ends the progression. The frame is
// written but never examined.
#pragma pack(push, 1)
struct GameLevelProgressionResource {
    static constexpr uint32_t kType = MResource::MakeType("LVLS");
    static constexpr uint32_t kResourceID = 1000;
    static constexpr uint32_t kSize = 15284;
    static constexpr uint32_t kMaximumLevels = 50;
    static constexpr const char* kDescription = "Game level progression";

    ResourceVersionHeader header;
    GameLevelProgressionEntry levels[kMaximumLevels];
    uint32_t numberLevels;
    uint8_t reserved[2048];
};
#pragma pack(pop)

inline constexpr FieldDescriptor gameLevelProgressionResourceFields[] = {
    RECORD_FIELD(GameLevelProgressionResource, header),
    RECORD_FIELD(GameLevelProgressionResource, levels),
    RECORD_FIELD(GameLevelProgressionResource, numberLevels),
    RECORD_FIELD(GameLevelProgressionResource, reserved),
};

template <>
inline constexpr RecordLayout recordLayout<GameLevelProgressionResource> =
    RecordLayout::Describe<GameLevelProgressionResource>("GameLevelProgressionResource",
                                                         gameLevelProgressionResourceFields);

static_assert(sizeof(GameLevelProgressionResource) == GameLevelProgressionResource::kSize);
static_assert(offsetof(GameLevelProgressionResource, levels) == 32);
static_assert(offsetof(GameLevelProgressionResource, numberLevels) == 13232);
