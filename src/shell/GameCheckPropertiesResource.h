// The 'SFOK' scenario check record: the stamp a scenario was released under, its playable flag and its kind.
#pragma once

#include "foundation/MResource.h"
#include "foundation/RecordLayout.h"
#include "foundation/ResourceVersionHeader.h"

#include <cstdint>

// Resource 1000 "Scenario File Check", 848 bytes, numbers in the writer's byte order. At most one of the eight
// kind flags is 1 in a record the program writes; a reader takes the first flag equal to 1 in kind order and
// kind 4 when none is. The stamps are cut to 255 characters by validation.
#pragma pack(push, 1)
struct GameCheckPropertiesResource {
    static constexpr uint32_t kType = MResource::MakeType("SFOK");
    static constexpr uint32_t kResourceID = 1000;
    static constexpr uint32_t kSize = 848;
    static constexpr const char* kDescription = "Scenario File Check";

    ResourceVersionHeader header;
    char fileNameStamp[256];
    char nameStamp[256];
    uint32_t reserved1;
    uint32_t playable; // 1 playable, anything else not
    uint32_t kindFlags1To4[4];
    uint32_t year;
    uint32_t month;
    uint32_t day;
    uint32_t hour;
    uint32_t minute;
    uint32_t second;
    uint32_t kindFlags5To8[4];
    uint8_t reserved2[240];
};
#pragma pack(pop)

inline constexpr FieldDescriptor gameCheckPropertiesResourceFields[] = {
    RECORD_FIELD(GameCheckPropertiesResource, header),
    RECORD_FIELD(GameCheckPropertiesResource, fileNameStamp),
    RECORD_FIELD(GameCheckPropertiesResource, nameStamp),
    RECORD_FIELD(GameCheckPropertiesResource, reserved1),
    RECORD_FIELD(GameCheckPropertiesResource, playable),
    RECORD_FIELD(GameCheckPropertiesResource, kindFlags1To4),
    RECORD_FIELD(GameCheckPropertiesResource, year),
    RECORD_FIELD(GameCheckPropertiesResource, month),
    RECORD_FIELD(GameCheckPropertiesResource, day),
    RECORD_FIELD(GameCheckPropertiesResource, hour),
    RECORD_FIELD(GameCheckPropertiesResource, minute),
    RECORD_FIELD(GameCheckPropertiesResource, second),
    RECORD_FIELD(GameCheckPropertiesResource, kindFlags5To8),
    RECORD_FIELD(GameCheckPropertiesResource, reserved2),
};

template <>
inline constexpr RecordLayout recordLayout<GameCheckPropertiesResource> =
    RecordLayout::Describe<GameCheckPropertiesResource>("GameCheckPropertiesResource", gameCheckPropertiesResourceFields);

static_assert(sizeof(GameCheckPropertiesResource) == GameCheckPropertiesResource::kSize);
static_assert(offsetof(GameCheckPropertiesResource, playable) == 548);
static_assert(offsetof(GameCheckPropertiesResource, year) == 568);
static_assert(offsetof(GameCheckPropertiesResource, kindFlags5To8) == 592);
