// The 128-key map in the old platform's layout: bit (code mod 8) of byte (code / 8) is set while key code is down.
#pragma once

#include <cstdint>

// Four 32-bit words read byte by byte, so the layout is the same on every host. Key codes outside 0-127 are never
// down and are ignored when set.
constexpr int32_t kKeyMapWords = 4;
constexpr int16_t kKeyCodeCount = 128;

[[nodiscard]] bool CheckKeyDown(const uint32_t* keyMap, int16_t keyCode);
void SetKeyDown(uint32_t* keyMap, int16_t keyCode, bool down);
