// The keys held down now, as the old platform's 128-bit key map, for code that must not see SDL.
#pragma once

#include <cstdint>

// Fills kKeyMapWords (foundation/KeyMap.h) words from the event translator's key state: bit (code mod 8) of
// byte (code / 8) for each virtual key code held. Nothing for a null map.
void GetKeys(uint32_t* keyMap);
