// Four-character codes (resource types, record tags) as the 32-bit numbers the files store.
#pragma once

#include <cstdint>

// The first character is the most significant byte, so "SVGM" is 0x5356474D whatever the host's byte order.
constexpr uint32_t FourCharCode(const char (&code)[5])
{
    return (static_cast<uint32_t>(static_cast<uint8_t>(code[0])) << 24)
        | (static_cast<uint32_t>(static_cast<uint8_t>(code[1])) << 16)
        | (static_cast<uint32_t>(static_cast<uint8_t>(code[2])) << 8)
        | static_cast<uint32_t>(static_cast<uint8_t>(code[3]));
}
