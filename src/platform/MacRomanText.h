// Conversion of the game's single-byte Mac Roman texts into UTF-8 for SDL.
#pragma once

#include <cstdint>
#include <string>

// Every byte maps to one character; a null text gives the empty string.
std::string MacRomanToUTF8(const char* text);

// The Mac Roman byte of a Unicode character, or 0 when the encoding has none.
char MacRomanFromUnicode(uint32_t code);
// UTF-8 back to Mac Roman; characters the encoding lacks, and malformed bytes, become "?".
std::string UTF8ToMacRoman(const char* text);
