// The 'PICT' record of the splash picture: its 108-byte header described once, for its writer and its reader.
#pragma once

#include "foundation/MResource.h"

#include <cstddef>
#include <cstdint>
#include <span>

// A picture drawn straight into the frame buffer at start-up, before any texture exists. The three numbers are
// stored in the byte order of the container that holds the record; the unread bytes are zero when written. Pixel
// rows follow the header bottom row first, 4 bytes per pixel (red, green, blue, alpha) for kFormatRGBA or 3 for
// kFormatRGB, each row of an RGB picture padded to a multiple of 4 bytes (the graphics library's default unpack
// alignment, which the drawing keeps).
#pragma pack(push, 1)
struct PictureRecordHeader {
    uint8_t unread[32];
    uint32_t format; // kFormatRGBA or kFormatRGB
    uint32_t width;  // pixels
    uint32_t height; // pixels
    uint8_t unreadTail[64];

    static constexpr uint32_t kHeaderSize = 108;
    static constexpr uint32_t kResourceType = MResource::MakeType("PICT");
    static constexpr uint32_t kFormatRGBA = MResource::MakeType("RGBA");
    static constexpr uint32_t kFormatRGB = MResource::MakeType("RGB ");

    // Bytes of one pixel row (0 for an unknown format).
    [[nodiscard]] static constexpr uint64_t RowBytes(uint32_t format, uint32_t width)
    {
        if (format == kFormatRGBA)
            return uint64_t(width) * 4;
        if (format == kFormatRGB)
            return (uint64_t(width) * 3 + 3) / 4 * 4;
        return 0;
    }
    // Header plus pixels: the length a record of this header must have.
    [[nodiscard]] uint64_t RecordBytes() const { return kHeaderSize + RowBytes(format, width) * height; }

    // Reads the header from the start of a record, converting the numbers from the current byte order
    // (MFile::currentEndianness); false when the record is shorter than a header.
    [[nodiscard]] static bool ReadHeader(std::span<const uint8_t> record, PictureRecordHeader* header);
    // Writes a host-order header in `endianness`; false when `record` is shorter than a header.
    [[nodiscard]] static bool WriteHeader(const PictureRecordHeader& header, std::span<uint8_t> record,
                                          uint32_t endianness);
};
#pragma pack(pop)

static_assert(sizeof(PictureRecordHeader) == PictureRecordHeader::kHeaderSize);
static_assert(offsetof(PictureRecordHeader, format) == 32);
static_assert(offsetof(PictureRecordHeader, width) == 36);
static_assert(offsetof(PictureRecordHeader, height) == 40);
