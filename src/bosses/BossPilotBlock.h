// The 64-byte pilot block every boss record carries: the placard portrait pair, four voice references and the
// pause between lines.
#pragma once

#include "enemies/EnemyRecordTypes.h"
#include "foundation/RecordLayout.h"

#include <cstddef>
#include <cstdint>

// Stored like every other field of its record (32-bit words in the record's byte order). A reference is a use flag,
// a 'SCAT' sound category ID (99999999 for none) and the resolved category index (99999999 when unresolved).
#pragma pack(push, 1)
struct BossPilotBlock {
    static constexpr float kShortestInterval = 10.0f;
    static constexpr float kDefaultInterval = 30.0f;

    uint32_t pilotInteractionFlag; // read by nothing: the placards depend only on the four references
    uint32_t pilotPlacard;         // HudEnemyType: the portrait pair
    uint32_t arrivalOn;
    uint32_t arrivalID;
    uint32_t arrivalIndex;
    uint32_t awayOn;
    uint32_t awayID;
    uint32_t awayIndex;
    uint32_t tauntOn;
    uint32_t tauntID;
    uint32_t tauntIndex;
    uint32_t defeatOn;
    uint32_t defeatID;
    uint32_t defeatIndex;
    float pilotIntervalMin; // seconds
    float pilotIntervalMax;
};
#pragma pack(pop)
static_assert(sizeof(BossPilotBlock) == 64);
static_assert(offsetof(BossPilotBlock, arrivalOn) == 8);
static_assert(offsetof(BossPilotBlock, awayOn) == 20);
static_assert(offsetof(BossPilotBlock, tauntOn) == 32);
static_assert(offsetof(BossPilotBlock, defeatOn) == 44);
static_assert(offsetof(BossPilotBlock, pilotIntervalMin) == 56);

// The interval pair is put in order by OrderPilotIntervals after the field limits have raised both to the floor.
#define BOSS_PILOT_FIELD(member) RECORD_FIELD(BossPilotBlock, member)
inline constexpr FieldDescriptor bossPilotBlockFields[] = {
    BOSS_PILOT_FIELD(pilotInteractionFlag).Clamp(0, 1),
    BOSS_PILOT_FIELD(pilotPlacard),
    BOSS_PILOT_FIELD(arrivalOn).Clamp(0, 1),
    BOSS_PILOT_FIELD(arrivalID).Refers(enemyrecords::kSoundCategory).Default(enemyrecords::kNone),
    BOSS_PILOT_FIELD(arrivalIndex).Default(enemyrecords::kNone),
    BOSS_PILOT_FIELD(awayOn).Clamp(0, 1),
    BOSS_PILOT_FIELD(awayID).Refers(enemyrecords::kSoundCategory).Default(enemyrecords::kNone),
    BOSS_PILOT_FIELD(awayIndex).Default(enemyrecords::kNone),
    BOSS_PILOT_FIELD(tauntOn).Clamp(0, 1),
    BOSS_PILOT_FIELD(tauntID).Refers(enemyrecords::kSoundCategory).Default(enemyrecords::kNone),
    BOSS_PILOT_FIELD(tauntIndex).Default(enemyrecords::kNone),
    BOSS_PILOT_FIELD(defeatOn).Clamp(0, 1),
    BOSS_PILOT_FIELD(defeatID).Refers(enemyrecords::kSoundCategory).Default(enemyrecords::kNone),
    BOSS_PILOT_FIELD(defeatIndex).Default(enemyrecords::kNone),
    BOSS_PILOT_FIELD(pilotIntervalMin).Clamp(BossPilotBlock::kShortestInterval, enemyrecords::kFloatMaximum).Default(BossPilotBlock::kDefaultInterval),
    BOSS_PILOT_FIELD(pilotIntervalMax).Clamp(BossPilotBlock::kShortestInterval, enemyrecords::kFloatMaximum).Default(BossPilotBlock::kDefaultInterval),
};
#undef BOSS_PILOT_FIELD
template <>
inline constexpr RecordLayout recordLayout<BossPilotBlock> =
    RecordLayout::Describe<BossPilotBlock>("BossPilotBlock", bossPilotBlockFields);

// Swaps the pause bounds when the shortest is the longer; true when it did.
inline bool OrderPilotIntervals(BossPilotBlock& block)
{
    const float low = block.pilotIntervalMin;
    const float high = block.pilotIntervalMax;
    if (low <= high)
        return false;
    block.pilotIntervalMin = high;
    block.pilotIntervalMax = low;
    return true;
}
