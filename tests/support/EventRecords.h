// Test helper: the event queue's records that a test expects, for a key and for the mouse.
#pragma once

#include "foundation/MEventStructure.h"

#include <cstdint>

namespace testsupport {

inline MEventStructure KeyRecord(uint32_t type, uint32_t character, uint32_t code, uint32_t modifier)
{
    MEventStructure record;
    record.type = type;
    record.keyCharacter = character;
    record.keyCode = code;
    record.modifier = modifier;
    return record;
}

inline MEventStructure MouseRecord(uint32_t type, uint32_t button, int32_t x, int32_t y, uint32_t modifier = 0,
                                   int32_t delta = 0, uint32_t axis = 0)
{
    MEventStructure record;
    record.type = type;
    record.mouseButton = button;
    record.mouseX = x;
    record.mouseY = y;
    record.modifier = modifier;
    record.wheelDelta = delta;
    record.wheelAxis = axis;
    return record;
}

} // namespace testsupport
