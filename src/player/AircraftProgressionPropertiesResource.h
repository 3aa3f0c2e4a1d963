// The 'PLPR' record: the plane ladder, which planes a game gives the player and under which conditions.
#pragma once

#include "foundation/MResource.h"
#include "foundation/RecordLayout.h"
#include "foundation/ResourceVersionHeader.h"

#include <cstddef>
#include <cstdint>

// 4132 bytes, every field one 32-bit word in the writer's byte order. 64 slots of storage; the game uses slots 0
// to 29. The only record of a scenario has ID 1000.
#pragma pack(push, 1)
struct AircraftProgressionPropertiesResource {
    static constexpr uint32_t kType = MResource::MakeType("PLPR");
    static constexpr uint32_t kResourceID = 1000;
    static constexpr uint32_t kSize = 4132;
    static constexpr uint32_t kStoredSlots = 64;
    static constexpr uint32_t kUsedSlots = 30;
    static constexpr uint32_t kNone = 99999999;
    static constexpr const char* kDescription = "Player aircraft progression";

    ResourceVersionHeader header;
    uint32_t slotEnabled[kStoredSlots];        // 1: the slot takes part (slot 0 always does)
    uint32_t aircraftID[kStoredSlots];         // 'SHIP' resource ID
    uint32_t aircraftIndex[kStoredSlots];      // resolved PlayerAircraftManager index, filled at load
    uint32_t availableFromStart[kStoredSlots]; // 1: given at the start of a new game
    uint32_t unlockedByScore[kStoredSlots];
    uint32_t unlockScore[kStoredSlots];     // points; never falls along the ladder
    uint32_t unlockedByLevel[kStoredSlots];
    uint32_t unlockLevel[kStoredSlots];     // level number, 1 = the first level; never falls along the ladder
    uint32_t slotCount;                     // leading slots with a plane; recomputed at load
    uint32_t heldInReserve[kStoredSlots];   // 1: held back at a new game until the player has no plane left
    uint32_t lastResort[kStoredSlots];      // 1: from the second level on, only in the last pass
    uint8_t reserved[1536];
};
#pragma pack(pop)

static_assert(sizeof(AircraftProgressionPropertiesResource) == AircraftProgressionPropertiesResource::kSize);
static_assert(offsetof(AircraftProgressionPropertiesResource, aircraftIndex) == 544);
static_assert(offsetof(AircraftProgressionPropertiesResource, slotCount) == 2080);
static_assert(offsetof(AircraftProgressionPropertiesResource, heldInReserve) == 2084);
static_assert(offsetof(AircraftProgressionPropertiesResource, reserved) == 2596);

// Byte order and the 'SHIP' references. The ladder's own rules (thresholds that never fall, slot 0 always in use)
// run across slots and are AircraftProgressionManager's; the resolved indexes are rewritten at every load, so
// converting them with the rest changes nothing.
inline constexpr FieldDescriptor aircraftProgressionPropertiesResourceFields[] = {
    RECORD_FIELD(AircraftProgressionPropertiesResource, header),
    RECORD_FIELD(AircraftProgressionPropertiesResource, slotEnabled),
    RECORD_FIELD(AircraftProgressionPropertiesResource, aircraftID).Refers(MResource::MakeType("SHIP")),
    RECORD_FIELD(AircraftProgressionPropertiesResource, aircraftIndex),
    RECORD_FIELD(AircraftProgressionPropertiesResource, availableFromStart),
    RECORD_FIELD(AircraftProgressionPropertiesResource, unlockedByScore),
    RECORD_FIELD(AircraftProgressionPropertiesResource, unlockScore),
    RECORD_FIELD(AircraftProgressionPropertiesResource, unlockedByLevel),
    RECORD_FIELD(AircraftProgressionPropertiesResource, unlockLevel),
    RECORD_FIELD(AircraftProgressionPropertiesResource, slotCount),
    RECORD_FIELD(AircraftProgressionPropertiesResource, heldInReserve),
    RECORD_FIELD(AircraftProgressionPropertiesResource, lastResort),
    RECORD_FIELD(AircraftProgressionPropertiesResource, reserved),
};

template <>
inline constexpr RecordLayout recordLayout<AircraftProgressionPropertiesResource> =
    RecordLayout::Describe<AircraftProgressionPropertiesResource>("AircraftProgressionPropertiesResource",
        aircraftProgressionPropertiesResourceFields);
