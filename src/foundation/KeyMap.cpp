// The 128-key map in the old platform's layout: bit (code mod 8) of byte (code / 8) is set while key code is down.
#include "foundation/KeyMap.h"

#include <cstring>

bool CheckKeyDown(const uint32_t* keyMap, int16_t keyCode)
{
    if (keyMap == nullptr || keyCode < 0 || keyCode >= kKeyCodeCount)
        return false;
    uint8_t bytes[kKeyMapWords * 4];
    memcpy(bytes, keyMap, sizeof(bytes));
    return ((bytes[keyCode / 8] >> (keyCode % 8)) & 1) != 0;
}

void SetKeyDown(uint32_t* keyMap, int16_t keyCode, bool down)
{
    if (keyMap == nullptr || keyCode < 0 || keyCode >= kKeyCodeCount)
        return;
    uint8_t bytes[kKeyMapWords * 4];
    memcpy(bytes, keyMap, sizeof(bytes));
    const uint8_t bit = static_cast<uint8_t>(1u << (keyCode % 8));
    if (down)
        bytes[keyCode / 8] = static_cast<uint8_t>(bytes[keyCode / 8] | bit);
    else
        bytes[keyCode / 8] = static_cast<uint8_t>(bytes[keyCode / 8] & ~bit);
    memcpy(keyMap, bytes, sizeof(bytes));
}
