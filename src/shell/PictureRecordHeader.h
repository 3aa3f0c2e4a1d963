// The 108-byte head of a 'PICT' picture record: pixel format and size; the pixels follow.
#pragma once

#include "foundation/MResource.h"
#include "foundation/RecordLayout.h"

#include <cstdint>

// u32 fields in the container's byte order. The pixels start at kSize, bottom row first; 'RGB ' rows are padded
// to a multiple of 4 bytes (the drawing's unpack alignment), 'RGBA' rows are width x 4 bytes.
#pragma pack(push, 1)
struct PictureRecordHeader {
    static constexpr uint32_t kSize = 108;
    static constexpr uint32_t kFormatRGBA = MResource::MakeType("RGBA");
    static constexpr uint32_t kFormatRGB = MResource::MakeType("RGB ");

    uint8_t unread1[32];
    uint32_t format;
    uint32_t width;
    uint32_t height;
    uint8_t unread2[64];
};
#pragma pack(pop)

inline constexpr FieldDescriptor pictureRecordHeaderFields[] = {
    RECORD_FIELD(PictureRecordHeader, unread1),
    RECORD_FIELD(PictureRecordHeader, format),
    RECORD_FIELD(PictureRecordHeader, width),
    RECORD_FIELD(PictureRecordHeader, height),
    RECORD_FIELD(PictureRecordHeader, unread2),
};

template <>
inline constexpr RecordLayout recordLayout<PictureRecordHeader> =
    RecordLayout::Describe<PictureRecordHeader>("PictureRecordHeader", pictureRecordHeaderFields);

static_assert(sizeof(PictureRecordHeader) == PictureRecordHeader::kSize);
