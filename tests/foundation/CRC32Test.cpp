// The system's CRC-32: known check values, the table's anchors and folding data in pieces.
#include "foundation/CRC32.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

uint32_t CrcOf(const std::string& text)
{
    return CRC32::Compute(reinterpret_cast<const uint8_t*>(text.data()), static_cast<uint32_t>(text.size()));
}

TEST(CRC32Test, KnownCheckValues)
{
    struct Case {
        std::string text;
        uint32_t crc;
    };
    const Case cases[] = {
        {"", 0x00000000u},
        {"a", 0xE8B7BE43u},
        {"abc", 0x352441C2u},
        {"123456789", 0xCBF43926u},
        {"The quick brown fox jumps over the lazy dog", 0x414FA339u},
        {std::string(1, '\0'), 0xD202EF8Du},
        {std::string(4, '\xFF'), 0xFFFFFFFFu},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CrcOf(c.text), c.crc) << "text of " << c.text.size() << " bytes";
}

TEST(CRC32Test, TableIsTheReflectedStandardTable)
{
    const CRC32::Table& table = CRC32::GetTable();
    EXPECT_EQ(table[0], 0x00000000u);
    EXPECT_EQ(table[1], 0x77073096u);
    EXPECT_EQ(table[8], 0x0EDB8832u);
    EXPECT_EQ(table[128], 0xEDB88320u);
    EXPECT_EQ(table[255], 0x2D02EF8Du);
}

TEST(CRC32Test, FoldingInPiecesEqualsTheWhole)
{
    const std::string text = "The quick brown fox jumps over the lazy dog";
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    for (uint32_t split = 0; split <= text.size(); split += 7) {
        const uint32_t first = CRC32::Continue(0, bytes, split);
        EXPECT_EQ(CRC32::Continue(first, bytes + split, static_cast<uint32_t>(text.size()) - split), 0x414FA339u)
            << "split at " << split;
    }
    EXPECT_EQ(CRC32::Compute(nullptr, 10), 0u);
}

// The checksum bit by bit, straight from the polynomial: nothing shared with the tables under test.
uint32_t BitwiseCrc(const uint8_t* data, size_t length)
{
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = 0; i < length; ++i) {
        crc ^= data[i];
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1u) != 0 ? (crc >> 1) ^ CRC32::kPolynomial : crc >> 1;
    }
    return ~crc;
}

TEST(CRC32Test, EveryStartAndLengthAgreesWithTheBitwiseChecksum)
{
    // Bytes of every value, so each entry of every table is reached; starts at every offset within eight bytes and
    // lengths on both sides of every multiple of eight.
    std::vector<uint8_t> bytes(4096 + 16);
    uint32_t seed = 12345;
    for (uint8_t& byte : bytes) {
        seed = seed * 1664525u + 1013904223u;
        byte = static_cast<uint8_t>(seed >> 24);
    }
    for (uint32_t start = 0; start < 8; ++start) {
        for (uint32_t length = 0; length <= 40; ++length)
            EXPECT_EQ(CRC32::Compute(bytes.data() + start, length), BitwiseCrc(bytes.data() + start, length))
                << "start " << start << ", length " << length;
        EXPECT_EQ(CRC32::Compute(bytes.data() + start, 4096), BitwiseCrc(bytes.data() + start, 4096)) << "start " << start;
    }
    const uint32_t first = CRC32::Continue(0, bytes.data(), 13);
    EXPECT_EQ(CRC32::Continue(first, bytes.data() + 13, 3000), BitwiseCrc(bytes.data(), 3013));
}

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
// The fold reads without per-load checks: the range is checked first, and a byte past a block must still end the
// run with the sanitizer's report, wherever it lies in the range.
TEST(CRC32Test, AChecksumRunningPastItsBlockIsStillReported)
{
    struct Case {
        const char* name;
        uint32_t size;
        uint32_t length;
    };
    const Case cases[] = {{"one byte past a short block", 3, 4}, {"one byte past a long block", 4096, 4097},
        {"a block past the end of the range's eight-byte steps", 4099, 4100}};
    for (const Case& c : cases) {
        EXPECT_DEATH(
            {
                auto* block = new uint8_t[c.size]();
                const uint32_t crc = CRC32::Compute(block, c.length);
                delete[] block;
                printf("%u\n", crc);
            },
            "heap-buffer-overflow")
            << c.name;
    }
}
#endif
#endif

} // namespace
