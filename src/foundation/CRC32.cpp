// The system's CRC-32: the tables built at compile time and the fold over them, eight bytes at a step.
#include "foundation/CRC32.h"

#include <bit>
#include <cstring>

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

// Slice k, entry i: the fold of byte i followed by k zero bytes. Slice 0 is the byte table itself.
constexpr uint32_t kSlices = 8;
using Slices = std::array<uint32_t, kSlices * 256>;

constexpr Slices MakeSlices()
{
    const CRC32::Table first = MakeTable();
    Slices slices{};
    for (uint32_t i = 0; i < 256; ++i)
        slices[i] = first[i];
    for (uint32_t k = 1; k < kSlices; ++k) {
        for (uint32_t i = 0; i < 256; ++i) {
            const uint32_t previous = slices[(k - 1) * 256 + i];
            slices[k * 256 + i] = (previous >> 8) ^ first[previous & 0xFFu];
        }
    }
    return slices;
}

constexpr CRC32::Table crcTable = MakeTable();
constexpr Slices crcSlices = MakeSlices();

} // namespace

const CRC32::Table& CRC32::GetTable()
{
    return crcTable;
}

uint32_t CRC32::Continue(uint32_t checksum, const uint8_t* data, uint32_t length)
{
    if (data == nullptr || length == 0)
        return checksum;
    // Eight bytes at a step through a plain pointer: the records checked run to hundreds of kilobytes, and an
    // unoptimised (sanitizer) build pays its checks per step, not per byte.
    const uint32_t* table = crcSlices.data();
    uint32_t crc = ~checksum;
    for (; length >= 8; data += 8, length -= 8) {
        uint64_t word = 0;
        memcpy(&word, data, sizeof(word));
        if constexpr (std::endian::native == std::endian::big)
            word = __builtin_bswap64(word);
        word ^= crc;
        crc = table[7 * 256 + (word & 0xFFu)] ^ table[6 * 256 + (word >> 8 & 0xFFu)]
            ^ table[5 * 256 + (word >> 16 & 0xFFu)] ^ table[4 * 256 + (word >> 24 & 0xFFu)]
            ^ table[3 * 256 + (word >> 32 & 0xFFu)] ^ table[2 * 256 + (word >> 40 & 0xFFu)]
            ^ table[1 * 256 + (word >> 48 & 0xFFu)] ^ table[word >> 56];
    }
    for (uint32_t i = 0; i < length; ++i)
        crc = table[(crc ^ data[i]) & 0xFFu] ^ (crc >> 8);
    return ~crc;
}

uint32_t CRC32::Compute(const uint8_t* data, uint32_t length)
{
    return Continue(0, data, length);
}
