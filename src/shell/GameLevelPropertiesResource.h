// The 'GLVL' game level record: one level's enemies, pickups, bosses, objectives, billboards and weather.
#pragma once

#include "foundation/MResource.h"
#include "foundation/RecordLayout.h"
#include "foundation/ResourceVersionHeader.h"

#include <cstdint>

// One of the five texts the level-stage machine may show between stage groups.
#pragma pack(push, 1)
struct GameLevelStageMessage {
    // Each message is 68 packed bytes, the flag then 64 of text, so the five in a level fill 340
    // bytes from offset 4432.
    uint32_t show; // 0 or 1
    char text[64]; // always terminated within its 64 bytes after validation
};
#pragma pack(pop)

// The rules the shared layout applies to each message: only the show flag has a limit, 0 or 1.
inline constexpr FieldDescriptor gameLevelStageMessageFields[] = {
    RECORD_FIELD(GameLevelStageMessage, show).Clamp(0, 1),
    RECORD_FIELD(GameLevelStageMessage, text),
};

template <>
inline constexpr RecordLayout recordLayout<GameLevelStageMessage> =
    RecordLayout::Describe<GameLevelStageMessage>("GameLevelStageMessage", gameLevelStageMessageFields);

// 5256 bytes, numbers in the writer's byte order. Lists are parallel arrays: the record IDs, the indexes the
// loader resolves them to in their family's store (99999999 for none), and for counted lists the least and most
// units of each entry; every "number" field is recomputed at load as the entries that have an ID. The boss and
// rogue lists hold eight slots of which only the first five are used. Times are seconds, percentages 0 to 100.
#pragma pack(push, 1)
struct GameLevelPropertiesResource {
    // The family in GameLevelManager.h and InitializeFromResource both match records against this
    // type.
    static constexpr uint32_t kType = MResource::MakeType("GLVL");
    // Equal to the struct's size, as the static_assert at the end pins; InitializeFromResource
    // refuses a record of any other length.
    static constexpr uint32_t kSize = 5256;
    // One marker for an empty ID slot and for an index the loader could not resolve; the layout's
    // defaults put it in both kinds of slot in a new level.
    static constexpr uint32_t kNone = 99999999;
    // Slot counts size the parallel arrays: a counted list of n slots takes 4 * n * 4 + 4 bytes
    // with its number field, 324 for these 20 enemy aircraft slots.
    static constexpr uint32_t kEnemyAircraftSlots = 20;
    static constexpr uint32_t kGoodySlots = 12;
    static constexpr uint32_t kTeleporterSlots = 4;
    static constexpr uint32_t kCloudSlots = 8;
    // The ground boss, rogue, boss, snake boss and extra ground boss lists all have this many
    // slots: three arrays plus a number field, 8 * 3 * 4 + 4 = 100 bytes each.
    static constexpr uint32_t kBossSlots = 8;
    static constexpr uint32_t kUsedBossSlots = 5;
    static constexpr uint32_t kWaveSlots = 8;
    static constexpr uint32_t kHelicopterSlots = 8;
    static constexpr uint32_t kSecondarySlots = 12;
    static constexpr uint32_t kMusicTrackSlots = 8;
    // The six uint32_t billboard arrays of 32 slots span 768 bytes, from billboardDefined at 3256
    // to numberUsableBillboards at 4024.
    static constexpr uint32_t kBillboardSlots = 32;
    static constexpr uint32_t kStageMessages = 5;
    // Counts stay within a signed 16-bit draw range (least and most both at most this).
    static constexpr uint32_t kMostUnitsPerEntry = 32766;

    // The 32-byte version header, so mapID begins at 32; the same header type opens the
    // progression, whose levels also begin at 32.
    ResourceVersionHeader header;
    // A new level gets 99999999 here and in mapIndex; the editor's map check needs both to differ
    // from it.
    uint32_t mapID;    // 'BMAP'
    uint32_t mapIndex; // map ID minus 1000 for IDs of 1000 and above
    // Slot i of the ID, index, least and most arrays describes one entry; the four arrays run back
    // to back from 40, and numberEnemyAircraft follows at 360.
    uint32_t enemyAircraftIDs[kEnemyAircraftSlots];
    uint32_t enemyAircraftIndexes[kEnemyAircraftSlots];
    uint32_t enemyAircraftMinimums[kEnemyAircraftSlots];
    uint32_t enemyAircraftMaximums[kEnemyAircraftSlots];
    uint32_t numberEnemyAircraft;
    // The goody list runs from 364 to 560, the teleporter list from 560 to 628, the cloud list
    // from 628 to 760.
    uint32_t goodyIDs[kGoodySlots];
    uint32_t goodyIndexes[kGoodySlots];
    uint32_t goodyMinimums[kGoodySlots];
    uint32_t goodyMaximums[kGoodySlots];
    uint32_t numberGoodies;
    uint32_t teleporterIDs[kTeleporterSlots];
    uint32_t teleporterIndexes[kTeleporterSlots];
    uint32_t teleporterMinimums[kTeleporterSlots];
    uint32_t teleporterMaximums[kTeleporterSlots];
    uint32_t numberTeleporters;
    uint32_t cloudIDs[kCloudSlots];
    uint32_t cloudIndexes[kCloudSlots];
    uint32_t cloudMinimums[kCloudSlots];
    uint32_t cloudMaximums[kCloudSlots];
    uint32_t numberClouds;
    // A new level takes 3; the editor's components check also reads this field.
    uint32_t completionKind; // 1..4
    // A new level requires 6; the layout sets no range.
    uint32_t componentsRequired;
    // The used flag, ID and index at slot i describe one ground boss; the flag is limited to 0 or
    // 1.
    uint32_t groundBossUsed[kBossSlots];
    uint32_t groundBossIDs[kBossSlots];
    uint32_t groundBossIndexes[kBossSlots];
    uint32_t numberGroundBosses;
    uint32_t rogueUsed[kBossSlots];
    uint32_t rogueIDs[kBossSlots];
    uint32_t rogueIndexes[kBossSlots];
    uint32_t numberRogues;
    uint32_t bossUsed[kBossSlots];
    uint32_t bossIDs[kBossSlots];
    uint32_t bossIndexes[kBossSlots];
    uint32_t numberBosses;
    uint32_t carrierPresent; // recomputed: 1 when the carrier ID is not none
    uint32_t carrierID;
    uint32_t carrierIndex;
    // Only timeBonusOn has a layout limit (0 or 1); timeBonusTime and timeBonusAmount have none,
    // and the editor's time bonus check tests them itself.
    uint32_t timeBonusOn;
    uint32_t timeBonusTime; // seconds
    uint32_t timeBonusAmount;
    uint32_t snakeBossUsed[kBossSlots];
    uint32_t snakeBossIDs[kBossSlots];
    uint32_t snakeBossIndexes[kBossSlots];
    uint32_t numberSnakeBosses;
    // A new level requires 100 percent.
    uint32_t minimumDestructionPercentage; // 1..100
    uint32_t mostEnemyAircraftActive;      // 5..100
    // No single-field limit; the rule that ties it to the other fields belongs to
    // GameLevelManager.
    uint32_t componentsRequiredWithMinimumDestruction;
    // The reinforcement, squadron, enemy aircraft and secondary lists all refer to 'EAIR' records,
    // so one aircraft record may appear in all four.
    uint32_t reinforcementIDs[kWaveSlots];
    uint32_t reinforcementIndexes[kWaveSlots];
    uint32_t reinforcementMinimums[kWaveSlots];
    uint32_t reinforcementMaximums[kWaveSlots];
    uint32_t numberReinforcements;
    // Both wave times are limited from 1 second up to the largest float and default to 300 and 600
    // seconds.
    float shortestWaveTime; // seconds between reinforcement waves
    float longestWaveTime;
    uint32_t mostReinforcementWaves;
    uint32_t squadronIDs[kWaveSlots];
    uint32_t squadronIndexes[kWaveSlots];
    uint32_t squadronMinimums[kWaveSlots];
    uint32_t squadronMaximums[kWaveSlots];
    uint32_t numberSquadron;
    // The two 64-byte movie names run from 1480 to 1608, where the helicopter list begins.
    char startMovieName[64]; // played before the level; a plain file name of the movies folder or empty
    char endMovieName[64];
    uint32_t helicopterIDs[kHelicopterSlots];
    uint32_t helicopterIndexes[kHelicopterSlots];
    uint32_t helicopterMinimums[kHelicopterSlots];
    uint32_t helicopterMaximums[kHelicopterSlots];
    uint32_t numberHelicopters;
    // The briefing and hint are text fields with no layout rule; together they run from 1740 to
    // 3020.
    char briefingText[1024];
    char hintText[256];
    // Eight IDs with no index array beside them; a new level takes 99999999 in each.
    uint32_t musicTrackIDs[kMusicTrackSlots]; // 'MUTR', looked up when the level starts
    // A new level takes 1.
    uint32_t destructionTargetKind;           // 1..3
    uint32_t secondaryIDs[kSecondarySlots];
    uint32_t secondaryIndexes[kSecondarySlots];
    uint32_t secondaryMinimums[kSecondarySlots];
    uint32_t secondaryMaximums[kSecondarySlots];
    uint32_t numberSecondary;
    // Limited to 0..100 with a default of 50; a float, unlike the integer percentage at 1192.
    float secondarySummonPercentage;
    // Slot i of these six arrays describes one billboard; the defined flag is limited to 0 or 1,
    // and a new slot takes 99999999 for its image and sound IDs and indexes.
    uint32_t billboardDefined[kBillboardSlots];
    uint32_t billboardImageIDs[kBillboardSlots];     // 'SPRT'
    uint32_t billboardImageIndexes[kBillboardSlots]; // sprite store indexes
    uint32_t billboardSoundIDs[kBillboardSlots];     // 'SEFF'
    uint32_t billboardSoundIndexes[kBillboardSlots];
    // Kept to 0..5 by the layout's Range.
    uint32_t billboardMoveTypes[kBillboardSlots]; // 0..5
    // A defined billboard with only a sound counts; one with an image and a sound that is not
    // defined does not.
    uint32_t numberUsableBillboards;              // recomputed: defined and with an image or a sound
    uint32_t rogueFallingDeath;
    // Only the default of 3 seconds comes from the layout; the 1..10 limit is among the rules
    // GameLevelManager applies between fields.
    float billboardDisplayTimes[kBillboardSlots]; // seconds, 1..10
    // Limited to 100..400 by the layout, with no default given.
    float billboardSizes[kBillboardSlots];        // percent of the sheet's size, 100..400
    // The weather fields occupy 4288 to 4320; each setting has its own limit, and a new level
    // takes flag 1, intensity 9, variation 3, time 5, scaling 2 and rate 4, while weatherOn and
    // weatherKind get no default.
    uint32_t weatherOn;
    uint32_t weatherKind; // 0..2
    uint32_t weatherFlag;
    uint32_t weatherIntensityLevel;     // 0..10
    uint32_t weatherIntensityVariation; // 0..6
    uint32_t weatherIntensityTime;      // 0..9
    uint32_t weatherImageScaling;       // 0..7
    uint32_t weatherAnimationRate;      // 0..8
    // The briefing audio is a 0-or-1 flag, an ID and its resolved index, from 4320 to 4332; ID and
    // index default to 99999999.
    uint32_t briefingAudioOn;
    uint32_t briefingAudioID; // 'SEFF'
    uint32_t briefingAudioIndex;
    // A second list of 'EGBS' ground bosses in the same 100-byte shape, from 4332 to 4432.
    uint32_t extraGroundBossUsed[kBossSlots];
    uint32_t extraGroundBossIDs[kBossSlots];
    uint32_t extraGroundBossIndexes[kBossSlots];
    uint32_t numberExtraGroundBosses;
    // Each element follows the message's own layout; the five end at 4772.
    GameLevelStageMessage stageMessages[kStageMessages];
    uint32_t fewestReinforcementWaves;
    // reinforcementFlag is limited to 0 or 1 and reinforcementPercentage to 0..100, neither with a
    // default.
    uint32_t reinforcementFlag;
    float reinforcementPercentage;
    // Kept to 5..50 by the layout's Range; the assert below pins it at 4784.
    uint32_t mostEnemyHelicoptersActive; // 5..50
    // Pads the record to its full length: 4788 + 468 = 5256.
    uint8_t reserved[468];
};
#pragma pack(pop)

namespace gamelevelrecord {
// Short names for the limits and defaults in the table below.
constexpr uint32_t kNone = GameLevelPropertiesResource::kNone;
// Held as a double for Clamp; every least and most count is limited to 32766.
constexpr double kCountLimit = GameLevelPropertiesResource::kMostUnitsPerEntry;
// The largest finite single-precision float, the upper bound of both wave times.
constexpr double kLargestFloat = 3.4028234663852886e38;
} // namespace gamelevelrecord

// Single-field limits and a new record's values; the rules between fields (swaps, the weather defaults, the
// billboard display times, the components with minimum destruction) are GameLevelManager's.
inline constexpr FieldDescriptor gameLevelPropertiesResourceFields[] = {
    RECORD_FIELD(GameLevelPropertiesResource, header),
    RECORD_FIELD(GameLevelPropertiesResource, mapID).Refers(MResource::MakeType("BMAP")).Default(gamelevelrecord::kNone),
    RECORD_FIELD(GameLevelPropertiesResource, mapIndex).Default(gamelevelrecord::kNone),
    RECORD_FIELD(GameLevelPropertiesResource, enemyAircraftIDs)
        .Refers(MResource::MakeType("EAIR"))
        .Default(gamelevelrecord::kNone),
    RECORD_FIELD(GameLevelPropertiesResource, enemyAircraftIndexes).Default(gamelevelrecord::kNone),
    RECORD_FIELD(GameLevelPropertiesResource, enemyAircraftMinimums).Clamp(0, gamelevelrecord::kCountLimit),
    RECORD_FIELD(GameLevelPropertiesResource, enemyAircraftMaximums).Clamp(0, gamelevelrecord::kCountLimit),
    RECORD_FIELD(GameLevelPropertiesResource, numberEnemyAircraft),
    RECORD_FIELD(GameLevelPropertiesResource, goodyIDs).Refers(MResource::MakeType("GOOD")).Default(gamelevelrecord::kNone),
    RECORD_FIELD(GameLevelPropertiesResource, goodyIndexes).Default(gamelevelrecord::kNone),
    RECORD_FIELD(GameLevelPropertiesResource, goodyMinimums).Clamp(0, gamelevelrecord::kCountLimit),
    RECORD_FIELD(GameLevelPropertiesResource, goodyMaximums).Clamp(0, gamelevelrecord::kCountLimit),
    RECORD_FIELD(GameLevelPropertiesResource, numberGoodies),
    RECORD_FIELD(GameLevelPropertiesResource, teleporterIDs)
        .Refers(MResource::MakeType("TELE"))
        .Default(gamelevelrecord::kNone),
    RECORD_FIELD(GameLevelPropertiesResource, teleporterIndexes).Default(gamelevelrecord::kNone),
    RECORD_FIELD(GameLevelPropertiesResource, teleporterMinimums).Clamp(0, gamelevelrecord::kCountLimit),
    RECORD_FIELD(GameLevelPropertiesResource, teleporterMaximums).Clamp(0, gamelevelrecord::kCountLimit),
    RECORD_FIELD(GameLevelPropertiesResource, numberTeleporters),
    RECORD_FIELD(GameLevelPropertiesResource, cloudIDs).Refers(MResource::MakeType("MOLN")).Default(gamelevelrecord::kNone),
    RECORD_FIELD(GameLevelPropertiesResource, cloudIndexes).Default(gamelevelrecord::kNone),
    RECORD_FIELD(GameLevelPropertiesResource, cloudMinimums).Clamp(0, gamelevelrecord::kCountLimit),
    RECORD_FIELD(GameLevelPropertiesResource, cloudMaximums).Clamp(0, gamelevelrecord::kCountLimit),
    RECORD_FIELD(GameLevelPropertiesResource, numberClouds),
    RECORD_FIELD(GameLevelPropertiesResource, completionKind).Clamp(1, 4).Default(3),
    RECORD_FIELD(GameLevelPropertiesResource, componentsRequired).Default(6),
    RECORD_FIELD(GameLevelPropertiesResource, groundBossUsed).Clamp(0, 1),
    RECORD_FIELD(GameLevelPropertiesResource, groundBossIDs)
        .Refers(MResource::MakeType("EGBS"))
        .Default(gamelevelrecord::kNone),
    RECORD_FIELD(GameLevelPropertiesResource, groundBossIndexes).Default(gamelevelrecord::kNone),
    RECORD_FIELD(GameLevelPropertiesResource, numberGroundBosses),
    RECORD_FIELD(GameLevelPropertiesResource, rogueUsed).Clamp(0, 1),
    RECORD_FIELD(GameLevelPropertiesResource, rogueIDs).Refers(MResource::MakeType("EROG")).Default(gamelevelrecord::kNone),
    RECORD_FIELD(GameLevelPropertiesResource, rogueIndexes).Default(gamelevelrecord::kNone),
    RECORD_FIELD(GameLevelPropertiesResource, numberRogues),
    RECORD_FIELD(GameLevelPropertiesResource, bossUsed).Clamp(0, 1),
    RECORD_FIELD(GameLevelPropertiesResource, bossIDs).Refers(MResource::MakeType("BOSS")).Default(gamelevelrecord::kNone),
    RECORD_FIELD(GameLevelPropertiesResource, bossIndexes).Default(gamelevelrecord::kNone),
    RECORD_FIELD(GameLevelPropertiesResource, numberBosses),
    RECORD_FIELD(GameLevelPropertiesResource, carrierPresent),
    RECORD_FIELD(GameLevelPropertiesResource, carrierID).Refers(MResource::MakeType("CARR")).Default(gamelevelrecord::kNone),
    RECORD_FIELD(GameLevelPropertiesResource, carrierIndex).Default(gamelevelrecord::kNone),
    RECORD_FIELD(GameLevelPropertiesResource, timeBonusOn).Clamp(0, 1),
    RECORD_FIELD(GameLevelPropertiesResource, timeBonusTime),
    RECORD_FIELD(GameLevelPropertiesResource, timeBonusAmount),
    RECORD_FIELD(GameLevelPropertiesResource, snakeBossUsed).Clamp(0, 1),
    RECORD_FIELD(GameLevelPropertiesResource, snakeBossIDs)
        .Refers(MResource::MakeType("ESBS"))
        .Default(gamelevelrecord::kNone),
    RECORD_FIELD(GameLevelPropertiesResource, snakeBossIndexes).Default(gamelevelrecord::kNone),
    RECORD_FIELD(GameLevelPropertiesResource, numberSnakeBosses),
    RECORD_FIELD(GameLevelPropertiesResource, minimumDestructionPercentage).Clamp(1, 100).Default(100),
    RECORD_FIELD(GameLevelPropertiesResource, mostEnemyAircraftActive).Range(5, 100, 100),
    RECORD_FIELD(GameLevelPropertiesResource, componentsRequiredWithMinimumDestruction),
    RECORD_FIELD(GameLevelPropertiesResource, reinforcementIDs).Refers(MResource::MakeType("EAIR")),
    RECORD_FIELD(GameLevelPropertiesResource, reinforcementIndexes),
    RECORD_FIELD(GameLevelPropertiesResource, reinforcementMinimums).Clamp(0, gamelevelrecord::kCountLimit),
    RECORD_FIELD(GameLevelPropertiesResource, reinforcementMaximums).Clamp(0, gamelevelrecord::kCountLimit),
    RECORD_FIELD(GameLevelPropertiesResource, numberReinforcements),
    RECORD_FIELD(GameLevelPropertiesResource, shortestWaveTime).Clamp(1.0, gamelevelrecord::kLargestFloat).Default(300.0),
    RECORD_FIELD(GameLevelPropertiesResource, longestWaveTime).Clamp(1.0, gamelevelrecord::kLargestFloat).Default(600.0),
    RECORD_FIELD(GameLevelPropertiesResource, mostReinforcementWaves),
    RECORD_FIELD(GameLevelPropertiesResource, squadronIDs).Refers(MResource::MakeType("EAIR")),
    RECORD_FIELD(GameLevelPropertiesResource, squadronIndexes),
    RECORD_FIELD(GameLevelPropertiesResource, squadronMinimums).Clamp(0, gamelevelrecord::kCountLimit),
    RECORD_FIELD(GameLevelPropertiesResource, squadronMaximums).Clamp(0, gamelevelrecord::kCountLimit),
    RECORD_FIELD(GameLevelPropertiesResource, numberSquadron),
    RECORD_FIELD(GameLevelPropertiesResource, startMovieName),
    RECORD_FIELD(GameLevelPropertiesResource, endMovieName),
    RECORD_FIELD(GameLevelPropertiesResource, helicopterIDs)
        .Refers(MResource::MakeType("EHEL"))
        .Default(gamelevelrecord::kNone),
    RECORD_FIELD(GameLevelPropertiesResource, helicopterIndexes).Default(gamelevelrecord::kNone),
    RECORD_FIELD(GameLevelPropertiesResource, helicopterMinimums).Clamp(0, gamelevelrecord::kCountLimit),
    RECORD_FIELD(GameLevelPropertiesResource, helicopterMaximums).Clamp(0, gamelevelrecord::kCountLimit),
    RECORD_FIELD(GameLevelPropertiesResource, numberHelicopters),
    RECORD_FIELD(GameLevelPropertiesResource, briefingText),
    RECORD_FIELD(GameLevelPropertiesResource, hintText),
    RECORD_FIELD(GameLevelPropertiesResource, musicTrackIDs)
        .Refers(MResource::MakeType("MUTR"))
        .Default(gamelevelrecord::kNone),
    RECORD_FIELD(GameLevelPropertiesResource, destructionTargetKind).Clamp(1, 3).Default(1),
    RECORD_FIELD(GameLevelPropertiesResource, secondaryIDs)
        .Refers(MResource::MakeType("EAIR"))
        .Default(gamelevelrecord::kNone),
    RECORD_FIELD(GameLevelPropertiesResource, secondaryIndexes).Default(gamelevelrecord::kNone),
    RECORD_FIELD(GameLevelPropertiesResource, secondaryMinimums).Clamp(0, gamelevelrecord::kCountLimit),
    RECORD_FIELD(GameLevelPropertiesResource, secondaryMaximums).Clamp(0, gamelevelrecord::kCountLimit),
    RECORD_FIELD(GameLevelPropertiesResource, numberSecondary),
    RECORD_FIELD(GameLevelPropertiesResource, secondarySummonPercentage).Clamp(0.0, 100.0).Default(50.0),
    RECORD_FIELD(GameLevelPropertiesResource, billboardDefined).Clamp(0, 1),
    RECORD_FIELD(GameLevelPropertiesResource, billboardImageIDs)
        .Refers(MResource::MakeType("SPRT"))
        .Default(gamelevelrecord::kNone),
    RECORD_FIELD(GameLevelPropertiesResource, billboardImageIndexes).Default(gamelevelrecord::kNone),
    RECORD_FIELD(GameLevelPropertiesResource, billboardSoundIDs)
        .Refers(MResource::MakeType("SEFF"))
        .Default(gamelevelrecord::kNone),
    RECORD_FIELD(GameLevelPropertiesResource, billboardSoundIndexes).Default(gamelevelrecord::kNone),
    RECORD_FIELD(GameLevelPropertiesResource, billboardMoveTypes).Range(0, 5, 0),
    RECORD_FIELD(GameLevelPropertiesResource, numberUsableBillboards),
    RECORD_FIELD(GameLevelPropertiesResource, rogueFallingDeath).Clamp(0, 1),
    RECORD_FIELD(GameLevelPropertiesResource, billboardDisplayTimes).Default(3.0),
    RECORD_FIELD(GameLevelPropertiesResource, billboardSizes).Clamp(100.0, 400.0),
    RECORD_FIELD(GameLevelPropertiesResource, weatherOn).Clamp(0, 1),
    RECORD_FIELD(GameLevelPropertiesResource, weatherKind).Clamp(0, 2),
    RECORD_FIELD(GameLevelPropertiesResource, weatherFlag).Clamp(0, 1).Default(1),
    RECORD_FIELD(GameLevelPropertiesResource, weatherIntensityLevel).Clamp(0, 10).Default(9),
    RECORD_FIELD(GameLevelPropertiesResource, weatherIntensityVariation).Clamp(0, 6).Default(3),
    RECORD_FIELD(GameLevelPropertiesResource, weatherIntensityTime).Clamp(0, 9).Default(5),
    RECORD_FIELD(GameLevelPropertiesResource, weatherImageScaling).Clamp(0, 7).Default(2),
    RECORD_FIELD(GameLevelPropertiesResource, weatherAnimationRate).Clamp(0, 8).Default(4),
    RECORD_FIELD(GameLevelPropertiesResource, briefingAudioOn).Clamp(0, 1),
    RECORD_FIELD(GameLevelPropertiesResource, briefingAudioID)
        .Refers(MResource::MakeType("SEFF"))
        .Default(gamelevelrecord::kNone),
    RECORD_FIELD(GameLevelPropertiesResource, briefingAudioIndex).Default(gamelevelrecord::kNone),
    RECORD_FIELD(GameLevelPropertiesResource, extraGroundBossUsed).Clamp(0, 1),
    RECORD_FIELD(GameLevelPropertiesResource, extraGroundBossIDs)
        .Refers(MResource::MakeType("EGBS"))
        .Default(gamelevelrecord::kNone),
    RECORD_FIELD(GameLevelPropertiesResource, extraGroundBossIndexes).Default(gamelevelrecord::kNone),
    RECORD_FIELD(GameLevelPropertiesResource, numberExtraGroundBosses),
    RECORD_FIELD(GameLevelPropertiesResource, stageMessages),
    RECORD_FIELD(GameLevelPropertiesResource, fewestReinforcementWaves),
    RECORD_FIELD(GameLevelPropertiesResource, reinforcementFlag).Clamp(0, 1),
    RECORD_FIELD(GameLevelPropertiesResource, reinforcementPercentage).Clamp(0.0, 100.0),
    RECORD_FIELD(GameLevelPropertiesResource, mostEnemyHelicoptersActive).Range(5, 50, 50),
    RECORD_FIELD(GameLevelPropertiesResource, reserved),
};

// Binds the table above to the struct; GameLevelManager.h gives it to the family as its layout,
// and the editor passes it to the ID translator.
template <>
inline constexpr RecordLayout recordLayout<GameLevelPropertiesResource> =
    RecordLayout::Describe<GameLevelPropertiesResource>("GameLevelPropertiesResource", gameLevelPropertiesResourceFields);

// Any field added or resized has to come out of reserved to keep the record at 5256 bytes.
static_assert(sizeof(GameLevelPropertiesResource) == GameLevelPropertiesResource::kSize);
// 760 follows from the 32-byte header, 8 bytes of map, and the enemy aircraft, goody, teleporter
// and cloud lists at 324, 196, 68 and 132 bytes.
static_assert(offsetof(GameLevelPropertiesResource, completionKind) == 760);
static_assert(offsetof(GameLevelPropertiesResource, componentsRequired) == 764);
// 1068 is 768 plus the ground boss, rogue and boss lists at 100 bytes each.
static_assert(offsetof(GameLevelPropertiesResource, carrierPresent) == 1068);
static_assert(offsetof(GameLevelPropertiesResource, timeBonusTime) == 1084);
// 1336 follows from timeBonusAmount ending at 1092, the 100-byte snake boss list, three uint32_t
// fields and the 132-byte reinforcement list.
static_assert(offsetof(GameLevelPropertiesResource, shortestWaveTime) == 1336);
static_assert(offsetof(GameLevelPropertiesResource, startMovieName) == 1480);
// 1740 is 1480 plus the two 64-byte movie names and the 132-byte helicopter list.
static_assert(offsetof(GameLevelPropertiesResource, briefingText) == 1740);
static_assert(offsetof(GameLevelPropertiesResource, musicTrackIDs) == 3020);
static_assert(offsetof(GameLevelPropertiesResource, secondarySummonPercentage) == 3252);
// 4024 is 3256 plus the six 32-slot uint32_t billboard arrays, 768 bytes.
static_assert(offsetof(GameLevelPropertiesResource, numberUsableBillboards) == 4024);
static_assert(offsetof(GameLevelPropertiesResource, billboardDisplayTimes) == 4032);
static_assert(offsetof(GameLevelPropertiesResource, weatherOn) == 4288);
// 4432 is 4320 plus 12 bytes of briefing audio and the 100-byte extra ground boss list.
static_assert(offsetof(GameLevelPropertiesResource, stageMessages) == 4432);
static_assert(offsetof(GameLevelPropertiesResource, fewestReinforcementWaves) == 4772);
// 4784 leaves 4788 to 5256 for the 468 reserved bytes.
static_assert(offsetof(GameLevelPropertiesResource, mostEnemyHelicoptersActive) == 4784);
