// Conversion of the game's single-byte Mac Roman texts into UTF-8 for SDL.
#include "platform/MacRomanText.h"

#include <cstdint>

namespace {

// Unicode code points of Mac Roman 0x80-0xFF; 0x00-0x7F are ASCII.
constexpr uint16_t kUpperHalf[128] = {
    0x00C4, 0x00C5, 0x00C7, 0x00C9, 0x00D1, 0x00D6, 0x00DC, 0x00E1, 0x00E0, 0x00E2, 0x00E4, 0x00E3, 0x00E5, 0x00E7, 0x00E9, 0x00E8,
    0x00EA, 0x00EB, 0x00ED, 0x00EC, 0x00EE, 0x00EF, 0x00F1, 0x00F3, 0x00F2, 0x00F4, 0x00F6, 0x00F5, 0x00FA, 0x00F9, 0x00FB, 0x00FC,
    0x2020, 0x00B0, 0x00A2, 0x00A3, 0x00A7, 0x2022, 0x00B6, 0x00DF, 0x00AE, 0x00A9, 0x2122, 0x00B4, 0x00A8, 0x2260, 0x00C6, 0x00D8,
    0x221E, 0x00B1, 0x2264, 0x2265, 0x00A5, 0x00B5, 0x2202, 0x2211, 0x220F, 0x03C0, 0x222B, 0x00AA, 0x00BA, 0x03A9, 0x00E6, 0x00F8,
    0x00BF, 0x00A1, 0x00AC, 0x221A, 0x0192, 0x2248, 0x2206, 0x00AB, 0x00BB, 0x2026, 0x00A0, 0x00C0, 0x00C3, 0x00D5, 0x0152, 0x0153,
    0x2013, 0x2014, 0x201C, 0x201D, 0x2018, 0x2019, 0x00F7, 0x25CA, 0x00FF, 0x0178, 0x2044, 0x20AC, 0x2039, 0x203A, 0xFB01, 0xFB02,
    0x2021, 0x00B7, 0x201A, 0x201E, 0x2030, 0x00C2, 0x00CA, 0x00C1, 0x00CB, 0x00C8, 0x00CD, 0x00CE, 0x00CF, 0x00CC, 0x00D3, 0x00D4,
    0xF8FF, 0x00D2, 0x00DA, 0x00DB, 0x00D9, 0x0131, 0x02C6, 0x02DC, 0x00AF, 0x02D8, 0x02D9, 0x02DA, 0x00B8, 0x02DD, 0x02DB, 0x02C7,
};

} // namespace

// Bytes below 0x80 are copied unchanged. Every other byte looks up its code point, which is
// written as two UTF-8 bytes when below 0x800 and as three otherwise. Three is enough because
// every entry of the table is below 0x10000.
std::string MacRomanToUTF8(const char* text)
{
    std::string out;
    if (text == nullptr)
        return out;
    for (const char* p = text; *p != 0; ++p) {
        const uint8_t byte = static_cast<uint8_t>(*p);
        if (byte < 0x80) {
            out.push_back(static_cast<char>(byte));
            continue;
        }
        const uint32_t code = kUpperHalf[byte - 0x80];
        if (code < 0x800) {
            // Two-byte form: for code 0x0100, 0xC0 | 0x04 gives 0xC4 and 0x80 | 0x00 gives 0x80.
            out.push_back(static_cast<char>(0xC0 | (code >> 6)));
            out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
        } else {
            // Three-byte form: code 0x1234 gives 0xE1, 0x88 and 0xB4.
            out.push_back(static_cast<char>(0xE0 | (code >> 12)));
            out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
        }
    }
    return out;
}

// A linear search of the 128 upper-half entries; a match returns 0x80 plus the entry's index. Code
// 0 comes back as byte 0, the same value that means "not found".
char MacRomanFromUnicode(uint32_t code)
{
    if (code < 0x80)
        return static_cast<char>(code);
    for (uint32_t i = 0; i < 128; ++i) {
        if (kUpperHalf[i] == code)
            return static_cast<char>(0x80 + i);
    }
    return 0;
}

std::string UTF8ToMacRoman(const char* text)
{
    std::string out;
    if (text == nullptr)
        return out;
    const auto* p = reinterpret_cast<const uint8_t*>(text);
    while (*p != 0) {
        uint32_t code = *p;
        int32_t following = 0;
        // The lead byte's prefix sets how many continuation bytes follow, and only its payload
        // bits are kept. A stray continuation byte (0x80-0xBF) marks the character invalid at
        // once.
        if (code >= 0xF0 && code < 0xF8) {
            code &= 0x07;
            following = 3;
        } else if (code >= 0xE0) {
            code &= 0x0F;
            following = 2;
        } else if (code >= 0xC0) {
            code &= 0x1F;
            following = 1;
        } else if (code >= 0x80) {
            following = -1;
        }
        ++p;
        bool valid = following >= 0;
        // Each continuation byte adds six bits, so C3 A9 gives 0x03 << 6 | 0x29 = 0xE9. A byte
        // without the 10 prefix stops the loop without being consumed, so it is read again as the
        // start of the next character. This includes the terminating 0 of a cut-off sequence, so
        // the outer loop still ends there.
        for (int32_t i = 0; valid && i < following; ++i) {
            if ((*p & 0xC0) != 0x80) {
                valid = false;
                break;
            }
            code = code << 6 | (*p & 0x3F);
            ++p;
        }
        const char byte = valid ? MacRomanFromUnicode(code) : 0;
        // Invalid sequences and unmapped characters each become one '?'.
        out.push_back(byte != 0 ? byte : '?');
    }
    return out;
}
