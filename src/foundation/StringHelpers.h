// Free text helpers: length-prefixed (Pascal) strings, four-character codes as text, the hour of the day.
#pragma once

#include <cstdint>

// Writes the text as a length byte of at most 255 and that many characters, without a terminator (256 bytes at
// most). A null text writes the empty string; a null out writes nothing.
void CToPStr(const char* text, uint8_t* out);
// Copies the characters of a length-prefixed string and a terminator (256 bytes at most).
void PToCStr(const uint8_t* text, char* out);
// Writes the four bytes of the value in host memory order and a terminator (5 bytes); nothing for a null out.
void ConvertTypeToText(uint32_t type, char* out);
// Local time as hours + minutes / 60 + seconds / 3600.
double GetCurrentHourFraction();
