// A property record used only by the tests and the fuzzer: one field of every kind the record layouts know.
#pragma once

#include "foundation/MResource.h"
#include "foundation/PointerSlot.h"
#include "foundation/RecordLayout.h"
#include "foundation/ResourceVersionHeader.h"

#include <cstdint>

#pragma pack(push, 1)
// Packed to 8 bytes: two 16-bit coordinates and a float.
struct TestPoint {
    int16_t x;
    int16_t y;
    float weight;
};

// Version 2 of the family; version 1 records end before `points` (kVersion1Size bytes).
struct TestPropertiesRecord {
    // The four-character code is packed into a word by MakeType at compile time.
    static constexpr uint32_t kType = MResource::MakeType("TSTR");
    static constexpr uint32_t kCurrentVersion = 0x02020202;
    static constexpr uint32_t kVersion1 = 0x01010101;
    // This is the byte offset of points, checked by the static_assert at the end.
    // TestRecordManager grows records of exactly this size to the full size.
    static constexpr uint32_t kVersion1Size = 104;

    ResourceVersionHeader header;
    uint32_t spriteID;
    int32_t score;
    uint16_t flags;
    int16_t hitPoints;
    uint8_t level;
    int8_t bias;
    uint8_t reserved1[2];
    float speed;
    double mass;
    char name[16];
    char tags[2][8];
    uint32_t soundIDs[3];
    // With packing, the two 8-byte points fill bytes 104 to 119. The sprite slot takes the last 4
    // of the 124 bytes.
    TestPoint points[2];
    PointerSlot sprite;
};
#pragma pack(pop)

// One descriptor per TestPoint member, in declaration order, each carrying its limits.
inline constexpr FieldDescriptor testPointFields[] = {
    RECORD_FIELD(TestPoint, x).Clamp(-100, 100),
    RECORD_FIELD(TestPoint, y).Clamp(-100, 100),
    RECORD_FIELD(TestPoint, weight).Range(0.0, 1.0, 0.5),
};

// Gives TestPoint its own recordLayout specialization, described like the record below.
template <>
inline constexpr RecordLayout recordLayout<TestPoint> = RecordLayout::Describe<TestPoint>("TestPoint", testPointFields);

// Every member of the record is listed in declaration order, reserved bytes and header included.
// spriteID and soundIDs carry the type codes they refer to.
inline constexpr FieldDescriptor testPropertiesRecordFields[] = {
    RECORD_FIELD(TestPropertiesRecord, header),
    RECORD_FIELD(TestPropertiesRecord, spriteID).Refers(MResource::MakeType("SPRT")),
    RECORD_FIELD(TestPropertiesRecord, score).Range(-1000, 1000, 10),
    RECORD_FIELD(TestPropertiesRecord, flags),
    RECORD_FIELD(TestPropertiesRecord, hitPoints).Clamp(1, 500).Default(50),
    RECORD_FIELD(TestPropertiesRecord, level).Range(0, 49, 0),
    RECORD_FIELD(TestPropertiesRecord, bias),
    RECORD_FIELD(TestPropertiesRecord, reserved1),
    RECORD_FIELD(TestPropertiesRecord, speed).Clamp(0.0, 400.0).Default(100.0),
    RECORD_FIELD(TestPropertiesRecord, mass).Range(0.5, 1000.0, 1.0),
    RECORD_FIELD(TestPropertiesRecord, name),
    RECORD_FIELD(TestPropertiesRecord, tags),
    RECORD_FIELD(TestPropertiesRecord, soundIDs).Refers(MResource::MakeType("SEFF")),
    RECORD_FIELD(TestPropertiesRecord, points),
    RECORD_FIELD(TestPropertiesRecord, sprite),
};

template <>
inline constexpr RecordLayout recordLayout<TestPropertiesRecord> =
    RecordLayout::Describe<TestPropertiesRecord>("TestPropertiesRecord", testPropertiesRecordFields);

// These pin the packed size and the version 1 end. The family's recordSize and the version 1
// growth then agree with the struct.
static_assert(sizeof(TestPropertiesRecord) == 124);
static_assert(offsetof(TestPropertiesRecord, points) == TestPropertiesRecord::kVersion1Size);
