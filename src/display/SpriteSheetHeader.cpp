// The "SPRT" header's conversions: fixed point, text fields, and the header in and out of a block.
#include "display/SpriteSheetHeader.h"

#include "foundation/MFile.h"

#include <cmath>
#include <cstring>

double SpriteSheetHeader::DecodeFixed(uint32_t word)
{
    return static_cast<double>(word >> 16) + static_cast<double>(word & 0xFFFF) / 65536.0;
}

uint32_t SpriteSheetHeader::EncodeFixed(double value)
{
    if (!(value > 0.0))
        return 0;
    if (value >= 65536.0)
        return 0xFFFFFFFF;
    return static_cast<uint32_t>(value * 65536.0);
}

double SpriteSheetHeader::DecodeScale(uint32_t word)
{
    // A writer truncates the fraction to whole 65536ths, so a tenth arrives up to 0.8 / 65536 below itself (a
    // tenth is 6553.6 65536ths: the lost part is 0, 0.2, 0.4, 0.6 or 0.8 of one). The allowance of 0.9 / 65536
    // brings every written tenth back to itself and leaves every other value cut toward zero as before
    // (65535 / 65536 still reads 0.9).
    return std::trunc((DecodeFixed(word) + 0.9 / 65536.0) * 10.0) / 10.0;
}

uint64_t SpriteSheetHeader::PixelBytes() const
{
    return static_cast<uint64_t>(Low16(width)) * Low16(height) * BytesPerPixel(format);
}

SpriteSheetHeader SpriteSheetHeader::Blank()
{
    SpriteSheetHeader header {};
    memcpy(header.magic, kMagic, sizeof(header.magic));
    memcpy(header.version, kVersionText, sizeof(header.version));
    SetText(header.name, "", ' ');
    SetText(header.created, "", ' ');
    SetText(header.idText, "", ' ');
    header.framesAcross = 1;
    header.framesDown = 1;
    header.horizontalScale = EncodeFixed(1.0);
    header.verticalScale = EncodeFixed(1.0);
    header.layoutTag = LayoutTagFor(header.format);
    for (size_t code = 0; code < 5; ++code)
        header.reserved[code] = kReservedCodes[code];
    header.dataTag = kDataCode;
    return header;
}

void SpriteSheetHeader::SetTextBytes(uint8_t* field, size_t size, const char* text, char pad)
{
    const size_t length = text != nullptr ? strnlen(text, size) : 0;
    if (length > 0)
        memcpy(field, text, length);
    memset(field + length, static_cast<uint8_t>(pad), size - length);
}

bool SpriteSheetHeader::ReadHeader(std::span<const uint8_t> block, SpriteSheetHeader* header)
{
    if (header == nullptr || block.size() < kHeaderSize)
        return false;
    SpriteSheetHeader copy;
    memcpy(&copy, block.data(), kHeaderSize);
    if (!recordLayout<SpriteSheetHeader>.FlipBytes({reinterpret_cast<uint8_t*>(&copy), kHeaderSize}))
        return false;
    *header = copy;
    return true;
}

bool SpriteSheetHeader::WriteHeader(const SpriteSheetHeader& header, std::span<uint8_t> block, uint32_t endianness)
{
    if (block.size() < kHeaderSize)
        return false;
    return recordLayout<SpriteSheetHeader>.WriteRecord(
        {reinterpret_cast<const uint8_t*>(&header), kHeaderSize}, block.first(kHeaderSize), endianness);
}
