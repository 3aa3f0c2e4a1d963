// Converts tag texts read from media files (UTF-8) to the game's single-byte Mac Roman text.
#pragma once

#include <cstddef>
#include <cstdint>

class SongTagText {
public:
    // Writes the Mac Roman form of `utf8` into `text` (at most size - 1 bytes, always terminated). A character
    // Mac Roman lacks, and every malformed UTF-8 sequence, becomes '?'. Returns the length written.
    static size_t FromUtf8(const char* utf8, char* text, size_t size);
    // The Mac Roman byte for a Unicode code point, or 0 when there is none.
    [[nodiscard]] static uint8_t MacRomanByte(uint32_t codePoint);
};
