// Picture files (PNG, JPEG, BMP, TGA and the other formats SDL_image reads) as 32-bit pixels for the builders.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Pixels are four bytes each in the order alpha, red, green, blue, straight colour, top row first. A picture
// without an alpha channel reads as opaque.
struct PictureFileData {
    uint32_t width = 0;
    uint32_t height = 0;
    std::vector<uint8_t> pixels;
};

class PictureFile {
public:
    // The largest side accepted; a bigger picture is refused before its pixels are converted.
    static constexpr uint32_t kMaximumSide = 16384;

    // False (data cleared) when the file is missing, not a picture, empty or too large.
    [[nodiscard]] static bool Read(const std::string& path, PictureFileData* data);
    // Only the size; false as Read.
    [[nodiscard]] static bool ReadSize(const std::string& path, uint32_t* width, uint32_t* height);
    // Writes a PNG through a temporary file in the same folder; false (old file kept) on failure.
    [[nodiscard]] static bool WritePNG(const std::string& path, const PictureFileData& data);
};
