// The system's CRC-32: the table built at compile time and the byte-at-a-time fold over it.
#include "foundation/CRC32.h"

namespace {

constexpr CRC32::Table MakeTable()
{
    CRC32::Table table{};
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t value = i;
        for (int32_t bit = 0; bit < 8; ++bit)
            value = (value & 1u) ? (value >> 1) ^ CRC32::kPolynomial : value >> 1;
        table[i] = value;
    }
    return table;
}

constexpr CRC32::Table crcTable = MakeTable();

} // namespace

const CRC32::Table& CRC32::GetTable()
{
    return crcTable;
}

uint32_t CRC32::Continue(uint32_t checksum, const uint8_t* data, uint32_t length)
{
    if (data == nullptr || length == 0)
        return checksum;
    // Through a plain pointer: the records checked run to hundreds of kilobytes, and an unoptimised (sanitizer)
    // build would otherwise make two calls per byte.
    const uint32_t* table = crcTable.data();
    uint32_t crc = ~checksum;
    for (uint32_t i = 0; i < length; ++i)
        crc = table[(crc ^ data[i]) & 0xFFu] ^ (crc >> 8);
    return ~crc;
}

uint32_t CRC32::Compute(const uint8_t* data, uint32_t length)
{
    return Continue(0, data, length);
}
