// UTF-8 to Mac Roman conversion for song captions.
#include "platform/SongTagText.h"

namespace {

// Unicode code points of the Mac Roman bytes 0x80 to 0xFF (0xDB is the euro sign, as in current Mac Roman).
constexpr uint16_t kUpperHalf[128] = {
    0x00C4, 0x00C5, 0x00C7, 0x00C9, 0x00D1, 0x00D6, 0x00DC, 0x00E1,
    0x00E0, 0x00E2, 0x00E4, 0x00E3, 0x00E5, 0x00E7, 0x00E9, 0x00E8,
    0x00EA, 0x00EB, 0x00ED, 0x00EC, 0x00EE, 0x00EF, 0x00F1, 0x00F3,
    0x00F2, 0x00F4, 0x00F6, 0x00F5, 0x00FA, 0x00F9, 0x00FB, 0x00FC,
    0x2020, 0x00B0, 0x00A2, 0x00A3, 0x00A7, 0x2022, 0x00B6, 0x00DF,
    0x00AE, 0x00A9, 0x2122, 0x00B4, 0x00A8, 0x2260, 0x00C6, 0x00D8,
    0x221E, 0x00B1, 0x2264, 0x2265, 0x00A5, 0x00B5, 0x2202, 0x2211,
    0x220F, 0x03C0, 0x222B, 0x00AA, 0x00BA, 0x03A9, 0x00E6, 0x00F8,
    0x00BF, 0x00A1, 0x00AC, 0x221A, 0x0192, 0x2248, 0x2206, 0x00AB,
    0x00BB, 0x2026, 0x00A0, 0x00C0, 0x00C3, 0x00D5, 0x0152, 0x0153,
    0x2013, 0x2014, 0x201C, 0x201D, 0x2018, 0x2019, 0x00F7, 0x25CA,
    0x00FF, 0x0178, 0x2044, 0x20AC, 0x2039, 0x203A, 0xFB01, 0xFB02,
    0x2021, 0x00B7, 0x201A, 0x201E, 0x2030, 0x00C2, 0x00CA, 0x00C1,
    0x00CB, 0x00C8, 0x00CD, 0x00CE, 0x00CF, 0x00CC, 0x00D3, 0x00D4,
    0xF8FF, 0x00D2, 0x00DA, 0x00DB, 0x00D9, 0x0131, 0x02C6, 0x02DC,
    0x00AF, 0x02D8, 0x02D9, 0x02DA, 0x00B8, 0x02DD, 0x02DB, 0x02C7,
};

// Decodes one UTF-8 sequence at `text`; returns its length in bytes (at least 1) and the code point, or
// 0xFFFFFFFF for a malformed sequence (overlong forms, surrogates and values past U+10FFFF included).
size_t DecodeOne(const unsigned char* text, uint32_t& codePoint)
{
    const unsigned char lead = text[0];
    codePoint = 0xFFFFFFFFu;
    if (lead < 0x80) {
        codePoint = lead;
        return 1;
    }
    size_t length = 0;
    uint32_t value = 0;
    uint32_t minimum = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        value = lead & 0x1F;
        minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        value = lead & 0x0F;
        minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        value = lead & 0x07;
        minimum = 0x10000;
    } else {
        return 1;
    }
    for (size_t index = 1; index < length; ++index) {
        // A missing continuation (the terminator included) ends the bad sequence before that byte.
        if ((text[index] & 0xC0) != 0x80)
            return index;
        value = (value << 6) | (text[index] & 0x3F);
    }
    if (value >= minimum && value <= 0x10FFFF && (value < 0xD800 || value > 0xDFFF))
        codePoint = value;
    return length;
}

} // namespace

uint8_t SongTagText::MacRomanByte(uint32_t codePoint)
{
    if (codePoint < 0x80)
        return static_cast<uint8_t>(codePoint);
    for (uint32_t index = 0; index < 128; ++index) {
        if (kUpperHalf[index] == codePoint)
            return static_cast<uint8_t>(0x80 + index);
    }
    return 0;
}

size_t SongTagText::FromUtf8(const char* utf8, char* text, size_t size)
{
    if (text == nullptr || size == 0)
        return 0;
    size_t written = 0;
    const unsigned char* source = reinterpret_cast<const unsigned char*>(utf8 != nullptr ? utf8 : "");
    while (*source != 0 && written + 1 < size) {
        uint32_t codePoint = 0;
        source += DecodeOne(source, codePoint);
        const uint8_t byte = codePoint == 0xFFFFFFFFu ? 0 : MacRomanByte(codePoint);
        text[written++] = byte != 0 ? static_cast<char>(byte) : '?';
    }
    text[written] = 0;
    return written;
}
