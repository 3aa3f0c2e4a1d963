// The column of eight pilot buttons shared by the pilots and control set screens.
#pragma once

#include <cstdint>

// Buttons first .. first + 7: each off, active while its pilot exists and is in use, labelled with the pilot's
// name or the localized "Undefined"; then the current pilot's button on. The current pilot's slot.
uint32_t FillPilotButtons(int16_t first);
