// One picture as the sprite and tile sheet builders take it: 32-bit pixels in the order alpha, red, green, blue,
// straight (not premultiplied) colour, top row first, no padding between rows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct SpritePicture {
    uint32_t width = 0;
    uint32_t height = 0;
    std::vector<uint8_t> pixels; // width x height x 4 bytes

    [[nodiscard]] bool IsValid() const
    {
        return width > 0 && height > 0 && pixels.size() == static_cast<size_t>(width) * height * 4;
    }
    [[nodiscard]] const uint8_t* Pixel(uint32_t x, uint32_t y) const { return &pixels[(size_t(y) * width + x) * 4]; }
    [[nodiscard]] uint8_t* Pixel(uint32_t x, uint32_t y) { return &pixels[(size_t(y) * width + x) * 4]; }
};
