// The system's CRC-32 (reflected polynomial 0xEDB88320, start 0xFFFFFFFF, result complemented), table-driven.
#pragma once

#include <array>
#include <cstdint>

// Resource identities, the container fingerprint and the saved-game check value all use this one table, so
// the values written to disk agree wherever they are computed. Stateless; safe from any thread.
class CRC32 {
public:
    using Table = std::array<uint32_t, 256>;

    // The checksum of `length` bytes; 0 for no data.
    [[nodiscard]] static uint32_t Compute(const uint8_t* data, uint32_t length);
    // Folds more bytes into a running checksum: Continue(Continue(0, a), b) equals the checksum of a then b.
    [[nodiscard]] static uint32_t Continue(uint32_t checksum, const uint8_t* data, uint32_t length);
    // The 256-entry table: entry i is i run through eight reflected shifts with the polynomial.
    [[nodiscard]] static const Table& GetTable();

    static constexpr uint32_t kPolynomial = 0xEDB88320u;
};
