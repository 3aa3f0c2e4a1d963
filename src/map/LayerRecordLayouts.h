// The map layer records ('LYRB', 'LYRT', 'LYRW', 'LYRX', 'LYRG', 'LYRR', 'LYRO', 'LYRP', 'LYRS'): heads and entries.
#pragma once

#include "foundation/MResource.h"
#include "foundation/RecordLayout.h"
#include "foundation/ResourceVersionHeader.h"

#include <cstdint>

// Every layer record is a fixed head followed by a counted list of entries (the boss layer is one fixed block).
// All numbers are in the writer's byte order; the reader decides that order per record from the record's own
// header (LayerRecordReader) and converts each head and entry through the layouts below, so the stored record is
// never changed. Writers write host order; the data generator and the tests may write the other order through the
// same layouts. Four-character tags are numbers like every other word.

namespace LayerRecordType {
inline constexpr uint32_t kBackground = MResource::MakeType("LYRB");
inline constexpr uint32_t kTile = MResource::MakeType("LYRT");
inline constexpr uint32_t kType = MResource::MakeType("LYRW");
inline constexpr uint32_t kExtra = MResource::MakeType("LYRX");
inline constexpr uint32_t kGroundUnit = MResource::MakeType("LYRG");
inline constexpr uint32_t kAirBarrier = MResource::MakeType("LYRR");
inline constexpr uint32_t kBoss = MResource::MakeType("LYRO");
inline constexpr uint32_t kParticle = MResource::MakeType("LYRP");
inline constexpr uint32_t kAmbientSound = MResource::MakeType("LYRS");
} // namespace LayerRecordType

#pragma pack(push, 1)

// The optional colour after a grid or decoration entry whose first word has bit 15 set.
struct LayerEntryColour {
    uint8_t red;
    uint8_t green;
    uint8_t blue;
    uint8_t alpha;
};

// Head of the node lattice ('LYRB', tags "NODE" "DATA") and tile grid ('LYRT', tags "TILE" "DATA") records, 96 bytes.
struct GridLayerRecordHead {
    static constexpr uint32_t kNoImage = 0x7FFF;
    static constexpr uint16_t kColourFollows = 0x8000;
    ResourceVersionHeader header;
    uint32_t across;      // nodes or tiles per row, 4 to 1000
    uint32_t down;        // rows, 4 to 1000
    uint32_t cellWidth;   // world units
    uint32_t cellHeight;  // world units
    uint32_t entryCount;  // entries that follow, 8 or 12 bytes each
    uint32_t firstColumn; // bounds of the stored entries: written, never read
    uint32_t lastColumn;
    uint32_t firstRow;
    uint32_t lastRow;
    uint8_t reserved[20];
    uint32_t sectionTag;
    uint32_t dataTag;
};

// One node or tile: image number relative to the layer's base (bits 0-14, 0x7FFF none; bit 15: a colour follows),
// its place, and its displacement in eighths of a cell (-3 to 3).
struct GridLayerRecordEntry {
    uint16_t image;
    uint16_t column;
    uint16_t row;
    int8_t offsetX;
    int8_t offsetY;
};

// Head of the type grid ('LYRW', tags "TILE" "DATA"), 104 bytes; cellCount flag words of 16 bits follow.
struct TypeLayerRecordHead {
    ResourceVersionHeader header;
    uint32_t columns; // 1 to 2000
    uint32_t rows;    // 1 to 2000
    uint32_t cellWidth;
    uint32_t cellHeight;
    uint32_t cellCount;
    uint32_t firstColumn; // written, never read
    uint32_t lastColumn;
    uint32_t firstRow;
    uint32_t lastRow;
    uint8_t reserved[28];
    uint32_t sectionTag;
    uint32_t dataTag;
};

// One type cell's flags.
struct TypeLayerRecordCell {
    uint16_t flags;
};

// Head of the decoration ('LYRX') and emitter ('LYRP', 'LYRS') records, tags "XTRA" "DATA", 96 bytes.
struct ListLayerRecordHead {
    ResourceVersionHeader header;
    uint32_t count;
    int32_t minimumX; // bounds of the written entries, truncated; 1000000000 / -1000000000 with none
    int32_t maximumX;
    int32_t minimumY;
    int32_t maximumY;
    uint8_t reserved[36];
    uint32_t sectionTag;
    uint32_t dataTag;
};

// One decoration, 12 bytes (16 with a colour): sprite number relative to the base (32767 none, bit 15 colour),
// map position, angle in radians x 3600, shadow offset in map units.
struct ExtraLayerRecordEntry {
    uint16_t sprite;
    int16_t x;
    int16_t y;
    int16_t angle;
    int16_t shadowOffsetX;
    int16_t shadowOffsetY;
};

// One particle emitter, 24 bytes: 'PART' ID, position, particles per second.
struct ParticleLayerRecordEntry {
    uint16_t particleID;
    int16_t x;
    int16_t y;
    int16_t rate;
    uint8_t reserved[16];
};

// One ambient sound emitter, 26 bytes: 'SEFF' ID, position, volume in percent, reach in percent of 128 units.
struct AmbientSoundLayerRecordEntry {
    uint16_t soundEffectID;
    int16_t x;
    int16_t y;
    int16_t volume;
    int16_t strength;
    uint8_t reserved[16];
};

// Head of the ground unit ('LYRG', tags "GRND" "DATA") and air barrier ('LYRR', "AIRB" "DATA") records, 564 bytes.
struct PlacementLayerRecordHead {
    ResourceVersionHeader header;
    uint32_t count;
    int32_t minimumX;
    int32_t maximumX;
    int32_t minimumY;
    int32_t maximumY;
    uint8_t reserved[504];
    uint32_t sectionTag;
    uint32_t dataTag;
};

// One ground unit placement, 152 bytes: 'EGND' ID, centre, heading and patrol path (radians, map units).
struct GroundUnitLayerRecordEntry {
    uint32_t groundUnitID;
    float x;
    float y;
    float bearing;
    float pathAngle;
    float pathLength;
    float pathHeight;
    uint8_t reserved[124];
};

// One air barrier placement, 144 bytes: 'EBAR' ID, centre and axis angle in radians.
struct AirBarrierLayerRecordEntry {
    uint32_t airBarrierID;
    float x;
    float y;
    float angle;
    uint8_t reserved[128];
};

// The slots of one boss or rogue kind: a slot is on when its word is exactly 1.
struct BossPlacementBlock {
    static constexpr uint32_t kSlots = 8;
    uint32_t inUse;
    uint32_t on[kSlots];
    float x[kSlots];
    float y[kSlots];
};

struct TeleporterPlacementBlock {
    static constexpr uint32_t kSlots = 32;
    uint32_t inUse;
    uint32_t on[kSlots];
    float x[kSlots];
    float y[kSlots];
};

// The whole boss layer record ('LYRO'), 1456 bytes: ground boss, air boss, snake boss, rogue and extra ground
// boss blocks, the teleporter block and a tail carried unchanged from read to write.
struct BossLayerPropertiesResource {
    static constexpr uint32_t kSize = 1456;
    static constexpr uint32_t kBossKinds = 5;
    ResourceVersionHeader header;
    BossPlacementBlock bosses[kBossKinds];
    TeleporterPlacementBlock teleporters;
    uint8_t reserved[536];
};

#pragma pack(pop)

static_assert(sizeof(GridLayerRecordHead) == 96);
static_assert(sizeof(GridLayerRecordEntry) == 8);
static_assert(sizeof(TypeLayerRecordHead) == 104);
static_assert(sizeof(ListLayerRecordHead) == 96);
static_assert(sizeof(ExtraLayerRecordEntry) == 12);
static_assert(sizeof(ParticleLayerRecordEntry) == 24);
static_assert(sizeof(AmbientSoundLayerRecordEntry) == 26);
static_assert(sizeof(PlacementLayerRecordHead) == 564);
static_assert(sizeof(GroundUnitLayerRecordEntry) == 152);
static_assert(sizeof(AirBarrierLayerRecordEntry) == 144);
static_assert(sizeof(BossLayerPropertiesResource) == BossLayerPropertiesResource::kSize);

inline constexpr FieldDescriptor layerEntryColourFields[] = {
    RECORD_FIELD(LayerEntryColour, red),
    RECORD_FIELD(LayerEntryColour, green),
    RECORD_FIELD(LayerEntryColour, blue),
    RECORD_FIELD(LayerEntryColour, alpha),
};
template <>
inline constexpr RecordLayout recordLayout<LayerEntryColour> =
    RecordLayout::Describe<LayerEntryColour>("LayerEntryColour", layerEntryColourFields);

inline constexpr FieldDescriptor gridLayerRecordHeadFields[] = {
    RECORD_FIELD(GridLayerRecordHead, header),
    RECORD_FIELD(GridLayerRecordHead, across),
    RECORD_FIELD(GridLayerRecordHead, down),
    RECORD_FIELD(GridLayerRecordHead, cellWidth),
    RECORD_FIELD(GridLayerRecordHead, cellHeight),
    RECORD_FIELD(GridLayerRecordHead, entryCount),
    RECORD_FIELD(GridLayerRecordHead, firstColumn),
    RECORD_FIELD(GridLayerRecordHead, lastColumn),
    RECORD_FIELD(GridLayerRecordHead, firstRow),
    RECORD_FIELD(GridLayerRecordHead, lastRow),
    RECORD_FIELD(GridLayerRecordHead, reserved),
    RECORD_FIELD(GridLayerRecordHead, sectionTag),
    RECORD_FIELD(GridLayerRecordHead, dataTag),
};
template <>
inline constexpr RecordLayout recordLayout<GridLayerRecordHead> =
    RecordLayout::Describe<GridLayerRecordHead>("GridLayerRecordHead", gridLayerRecordHeadFields);

inline constexpr FieldDescriptor gridLayerRecordEntryFields[] = {
    RECORD_FIELD(GridLayerRecordEntry, image),
    RECORD_FIELD(GridLayerRecordEntry, column),
    RECORD_FIELD(GridLayerRecordEntry, row),
    RECORD_FIELD(GridLayerRecordEntry, offsetX),
    RECORD_FIELD(GridLayerRecordEntry, offsetY),
};
template <>
inline constexpr RecordLayout recordLayout<GridLayerRecordEntry> =
    RecordLayout::Describe<GridLayerRecordEntry>("GridLayerRecordEntry", gridLayerRecordEntryFields);

inline constexpr FieldDescriptor typeLayerRecordHeadFields[] = {
    RECORD_FIELD(TypeLayerRecordHead, header),
    RECORD_FIELD(TypeLayerRecordHead, columns),
    RECORD_FIELD(TypeLayerRecordHead, rows),
    RECORD_FIELD(TypeLayerRecordHead, cellWidth),
    RECORD_FIELD(TypeLayerRecordHead, cellHeight),
    RECORD_FIELD(TypeLayerRecordHead, cellCount),
    RECORD_FIELD(TypeLayerRecordHead, firstColumn),
    RECORD_FIELD(TypeLayerRecordHead, lastColumn),
    RECORD_FIELD(TypeLayerRecordHead, firstRow),
    RECORD_FIELD(TypeLayerRecordHead, lastRow),
    RECORD_FIELD(TypeLayerRecordHead, reserved),
    RECORD_FIELD(TypeLayerRecordHead, sectionTag),
    RECORD_FIELD(TypeLayerRecordHead, dataTag),
};
template <>
inline constexpr RecordLayout recordLayout<TypeLayerRecordHead> =
    RecordLayout::Describe<TypeLayerRecordHead>("TypeLayerRecordHead", typeLayerRecordHeadFields);

inline constexpr FieldDescriptor typeLayerRecordCellFields[] = {
    RECORD_FIELD(TypeLayerRecordCell, flags),
};
template <>
inline constexpr RecordLayout recordLayout<TypeLayerRecordCell> =
    RecordLayout::Describe<TypeLayerRecordCell>("TypeLayerRecordCell", typeLayerRecordCellFields);

inline constexpr FieldDescriptor listLayerRecordHeadFields[] = {
    RECORD_FIELD(ListLayerRecordHead, header),
    RECORD_FIELD(ListLayerRecordHead, count),
    RECORD_FIELD(ListLayerRecordHead, minimumX),
    RECORD_FIELD(ListLayerRecordHead, maximumX),
    RECORD_FIELD(ListLayerRecordHead, minimumY),
    RECORD_FIELD(ListLayerRecordHead, maximumY),
    RECORD_FIELD(ListLayerRecordHead, reserved),
    RECORD_FIELD(ListLayerRecordHead, sectionTag),
    RECORD_FIELD(ListLayerRecordHead, dataTag),
};
template <>
inline constexpr RecordLayout recordLayout<ListLayerRecordHead> =
    RecordLayout::Describe<ListLayerRecordHead>("ListLayerRecordHead", listLayerRecordHeadFields);

inline constexpr FieldDescriptor extraLayerRecordEntryFields[] = {
    RECORD_FIELD(ExtraLayerRecordEntry, sprite),
    RECORD_FIELD(ExtraLayerRecordEntry, x),
    RECORD_FIELD(ExtraLayerRecordEntry, y),
    RECORD_FIELD(ExtraLayerRecordEntry, angle),
    RECORD_FIELD(ExtraLayerRecordEntry, shadowOffsetX),
    RECORD_FIELD(ExtraLayerRecordEntry, shadowOffsetY),
};
template <>
inline constexpr RecordLayout recordLayout<ExtraLayerRecordEntry> =
    RecordLayout::Describe<ExtraLayerRecordEntry>("ExtraLayerRecordEntry", extraLayerRecordEntryFields);

inline constexpr FieldDescriptor particleLayerRecordEntryFields[] = {
    RECORD_FIELD(ParticleLayerRecordEntry, particleID),
    RECORD_FIELD(ParticleLayerRecordEntry, x),
    RECORD_FIELD(ParticleLayerRecordEntry, y),
    RECORD_FIELD(ParticleLayerRecordEntry, rate),
    RECORD_FIELD(ParticleLayerRecordEntry, reserved),
};
template <>
inline constexpr RecordLayout recordLayout<ParticleLayerRecordEntry> =
    RecordLayout::Describe<ParticleLayerRecordEntry>("ParticleLayerRecordEntry", particleLayerRecordEntryFields);

inline constexpr FieldDescriptor ambientSoundLayerRecordEntryFields[] = {
    RECORD_FIELD(AmbientSoundLayerRecordEntry, soundEffectID),
    RECORD_FIELD(AmbientSoundLayerRecordEntry, x),
    RECORD_FIELD(AmbientSoundLayerRecordEntry, y),
    RECORD_FIELD(AmbientSoundLayerRecordEntry, volume),
    RECORD_FIELD(AmbientSoundLayerRecordEntry, strength),
    RECORD_FIELD(AmbientSoundLayerRecordEntry, reserved),
};
template <>
inline constexpr RecordLayout recordLayout<AmbientSoundLayerRecordEntry> = RecordLayout::Describe<
    AmbientSoundLayerRecordEntry>("AmbientSoundLayerRecordEntry", ambientSoundLayerRecordEntryFields);

inline constexpr FieldDescriptor placementLayerRecordHeadFields[] = {
    RECORD_FIELD(PlacementLayerRecordHead, header),
    RECORD_FIELD(PlacementLayerRecordHead, count),
    RECORD_FIELD(PlacementLayerRecordHead, minimumX),
    RECORD_FIELD(PlacementLayerRecordHead, maximumX),
    RECORD_FIELD(PlacementLayerRecordHead, minimumY),
    RECORD_FIELD(PlacementLayerRecordHead, maximumY),
    RECORD_FIELD(PlacementLayerRecordHead, reserved),
    RECORD_FIELD(PlacementLayerRecordHead, sectionTag),
    RECORD_FIELD(PlacementLayerRecordHead, dataTag),
};
template <>
inline constexpr RecordLayout recordLayout<PlacementLayerRecordHead> =
    RecordLayout::Describe<PlacementLayerRecordHead>("PlacementLayerRecordHead", placementLayerRecordHeadFields);

inline constexpr FieldDescriptor groundUnitLayerRecordEntryFields[] = {
    RECORD_FIELD(GroundUnitLayerRecordEntry, groundUnitID),
    RECORD_FIELD(GroundUnitLayerRecordEntry, x),
    RECORD_FIELD(GroundUnitLayerRecordEntry, y),
    RECORD_FIELD(GroundUnitLayerRecordEntry, bearing),
    RECORD_FIELD(GroundUnitLayerRecordEntry, pathAngle),
    RECORD_FIELD(GroundUnitLayerRecordEntry, pathLength),
    RECORD_FIELD(GroundUnitLayerRecordEntry, pathHeight),
    RECORD_FIELD(GroundUnitLayerRecordEntry, reserved),
};
template <>
inline constexpr RecordLayout recordLayout<GroundUnitLayerRecordEntry> =
    RecordLayout::Describe<GroundUnitLayerRecordEntry>("GroundUnitLayerRecordEntry", groundUnitLayerRecordEntryFields);

inline constexpr FieldDescriptor airBarrierLayerRecordEntryFields[] = {
    RECORD_FIELD(AirBarrierLayerRecordEntry, airBarrierID),
    RECORD_FIELD(AirBarrierLayerRecordEntry, x),
    RECORD_FIELD(AirBarrierLayerRecordEntry, y),
    RECORD_FIELD(AirBarrierLayerRecordEntry, angle),
    RECORD_FIELD(AirBarrierLayerRecordEntry, reserved),
};
template <>
inline constexpr RecordLayout recordLayout<AirBarrierLayerRecordEntry> =
    RecordLayout::Describe<AirBarrierLayerRecordEntry>("AirBarrierLayerRecordEntry", airBarrierLayerRecordEntryFields);

inline constexpr FieldDescriptor bossPlacementBlockFields[] = {
    RECORD_FIELD(BossPlacementBlock, inUse),
    RECORD_FIELD(BossPlacementBlock, on),
    RECORD_FIELD(BossPlacementBlock, x),
    RECORD_FIELD(BossPlacementBlock, y),
};
template <>
inline constexpr RecordLayout recordLayout<BossPlacementBlock> =
    RecordLayout::Describe<BossPlacementBlock>("BossPlacementBlock", bossPlacementBlockFields);

inline constexpr FieldDescriptor teleporterPlacementBlockFields[] = {
    RECORD_FIELD(TeleporterPlacementBlock, inUse),
    RECORD_FIELD(TeleporterPlacementBlock, on),
    RECORD_FIELD(TeleporterPlacementBlock, x),
    RECORD_FIELD(TeleporterPlacementBlock, y),
};
template <>
inline constexpr RecordLayout recordLayout<TeleporterPlacementBlock> =
    RecordLayout::Describe<TeleporterPlacementBlock>("TeleporterPlacementBlock", teleporterPlacementBlockFields);

inline constexpr FieldDescriptor bossLayerPropertiesResourceFields[] = {
    RECORD_FIELD(BossLayerPropertiesResource, header),
    RECORD_FIELD(BossLayerPropertiesResource, bosses),
    RECORD_FIELD(BossLayerPropertiesResource, teleporters),
    RECORD_FIELD(BossLayerPropertiesResource, reserved),
};
template <>
inline constexpr RecordLayout recordLayout<BossLayerPropertiesResource> = RecordLayout::Describe<
    BossLayerPropertiesResource>("BossLayerPropertiesResource", bossLayerPropertiesResourceFields);
