// Conversion of the game's single-byte Mac Roman texts into UTF-8 for SDL.
#pragma once

#include <string>

// Every byte maps to one character; a null text gives the empty string.
std::string MacRomanToUTF8(const char* text);
