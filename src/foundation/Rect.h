// A rectangle in 16-bit pixel coordinates, edges in the order top, left, bottom, right.
#pragma once

#include <cstdint>

// Global or window-local pixels, y growing downward; right and bottom lie just outside the rectangle.
struct Rect {
    int16_t top = 0;
    int16_t left = 0;
    int16_t bottom = 0;
    int16_t right = 0;

    friend bool operator==(const Rect&, const Rect&) = default;
};
