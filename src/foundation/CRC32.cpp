// The system's CRC-32: the tables built at compile time and the fold over them, eight bytes at a step.
#include "foundation/CRC32.h"

#include <bit>
#include <cstring>

// Clang tells of the address sanitizer through __has_feature, GCC through __SANITIZE_ADDRESS__.
#if defined(__SANITIZE_ADDRESS__)
#define KESTROVA_CRC_ADDRESS_CHECKS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KESTROVA_CRC_ADDRESS_CHECKS 1
#endif
#endif
#ifdef KESTROVA_CRC_ADDRESS_CHECKS
#include <sanitizer/asan_interface.h>
#endif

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

// Slice k, entry i: the fold of byte i followed by k zero bytes. Slice 0 is the byte table itself. A plain
// two-dimensional array indexed by byte: through a pointer, each of the eight lookups a step was also checked for
// null and alignment.
constexpr uint32_t kSlices = 8;
struct Slices {
    uint32_t entries[kSlices][256];
};

constexpr Slices MakeSlices()
{
    const CRC32::Table first = MakeTable();
    Slices slices{};
    for (uint32_t i = 0; i < 256; ++i)
        slices.entries[0][i] = first[i];
    for (uint32_t k = 1; k < kSlices; ++k) {
        for (uint32_t i = 0; i < 256; ++i) {
            const uint32_t previous = slices.entries[k - 1][i];
            slices.entries[k][i] = (previous >> 8) ^ first[previous & 0xFFu];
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

namespace {

// The running (uncomplemented) checksum folded over `length` bytes, eight at a step through a plain pointer: the
// records checked run to hundreds of kilobytes. The address sanitizer's check on each of the nine loads a step
// was most of its time, so the caller checks the whole range once instead.
__attribute__((no_sanitize("address"))) uint32_t Fold(uint32_t crc, const uint8_t* data, uint32_t length)
{
    const auto& table = crcSlices.entries;
    for (; length >= 8; data += 8, length -= 8) {
        uint64_t word = 0;
        memcpy(&word, data, sizeof(word));
        if constexpr (std::endian::native == std::endian::big)
            word = __builtin_bswap64(word);
        word ^= crc;
        crc = table[7][word & 0xFFu] ^ table[6][word >> 8 & 0xFFu] ^ table[5][word >> 16 & 0xFFu]
            ^ table[4][word >> 24 & 0xFFu] ^ table[3][word >> 32 & 0xFFu] ^ table[2][word >> 40 & 0xFFu]
            ^ table[1][word >> 48 & 0xFFu] ^ table[0][word >> 56];
    }
    for (uint32_t i = 0; i < length; ++i)
        crc = table[0][(crc ^ data[i]) & 0xFFu] ^ (crc >> 8);
    return crc;
}

} // namespace

uint32_t CRC32::Continue(uint32_t checksum, const uint8_t* data, uint32_t length)
{
    if (data == nullptr || length == 0)
        return checksum;
#ifdef KESTROVA_CRC_ADDRESS_CHECKS
    // Every byte is checked, all at once. The first unreadable one is read here, where reads are checked, for
    // the sanitizer's usual report.
    if (const void* unreadable = __asan_region_is_poisoned(const_cast<uint8_t*>(data), length))
        (void)*static_cast<const volatile uint8_t*>(unreadable);
#endif
    return ~Fold(~checksum, data, length);
}

uint32_t CRC32::Compute(const uint8_t* data, uint32_t length)
{
    return Continue(0, data, length);
}
