// The 'PICT' record of the splash picture: reading and writing its header in either byte order.
#include "display/PictureRecordHeader.h"

#include "foundation/MFile.h"

#include <cstring>

namespace {

// Reverses the four bytes of a word, so 0x11223344 becomes 0x44332211.
uint32_t Swap(uint32_t v) { return (v >> 24) | ((v >> 8) & 0xFF00) | ((v << 8) & 0xFF0000) | (v << 24); }

} // namespace

bool PictureRecordHeader::ReadHeader(std::span<const uint8_t> record, PictureRecordHeader* header)
{
    // The header pointer is checked as well, so a null destination fails the same way a short
    // record does.
    if (header == nullptr || record.size() < kHeaderSize)
        return false;
    // The packed struct matches the record byte for byte, so one copy fills all 108 bytes, unread
    // ones included; only the three numbers then need converting.
    std::memcpy(header, record.data(), kHeaderSize);
    header->format = MFile::Flip4Bytes(header->format);
    header->width = MFile::Flip4Bytes(header->width);
    header->height = MFile::Flip4Bytes(header->height);
    return true;
}

bool PictureRecordHeader::WriteHeader(const PictureRecordHeader& header, std::span<uint8_t> record, uint32_t endianness)
{
    if (record.size() < kHeaderSize)
        return false;
    PictureRecordHeader stored = header;
    // Only a target order other than the host's needs swapping, and only the local copy is
    // changed, never the caller's header.
    if (endianness != MFile::hostEndianness) {
        stored.format = Swap(stored.format);
        stored.width = Swap(stored.width);
        stored.height = Swap(stored.height);
    }
    std::memcpy(record.data(), &stored, kHeaderSize);
    return true;
}
