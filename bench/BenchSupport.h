// Helpers the benchmark programs share: a temporary folder removed at exit, the moving picture of a test movie,
// painted sprite sheets and the pixel projection of the drawing benchmarks.
#pragma once

#include "display/SpriteSheetHeader.h"
#include "foundation/MFile.h"

#include <GL/gl.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

// A private folder "kestrova-<name>-XXXXXX" in the system's temporary folder, removed with all it holds when the
// object goes (a function's static one at exit). Path() is empty when no folder could be made.
class BenchFolder {
public:
    explicit BenchFolder(const char* name)
    {
        std::string pattern = (std::filesystem::temp_directory_path() / ("kestrova-" + std::string(name) + "-XXXXXX")).string();
        if (mkdtemp(pattern.data()) != nullptr)
            folder = pattern;
    }
    ~BenchFolder()
    {
        std::error_code error;
        if (!folder.empty())
            std::filesystem::remove_all(folder, error);
    }
    BenchFolder(const BenchFolder&) = delete;
    BenchFolder& operator=(const BenchFolder&) = delete;

    [[nodiscard]] const std::filesystem::path& Path() const { return folder; }

private:
    std::filesystem::path folder;
};

// Picture `frame` of a test movie, RGBA rows of `width` pixels: a diagonal gradient that moves, with a white square
// drifting right by `squareStep` pixels a picture, so every picture differs, like a real movie.
inline void PaintMoviePicture(int32_t frame, uint8_t* pixels, int32_t rowBytes, int32_t width, int32_t height,
                              int32_t squareStep)
{
    for (int32_t y = 0; y < height; ++y) {
        uint8_t* row = pixels + static_cast<ptrdiff_t>(y) * rowBytes;
        for (int32_t x = 0; x < width; ++x) {
            const bool square = std::abs(x - 100 - frame * squareStep) < 60 && std::abs(y - 240) < 60;
            row[x * 4 + 0] = static_cast<uint8_t>(square ? 255 : (x + frame * 3) & 0xFF);
            row[x * 4 + 1] = static_cast<uint8_t>(square ? 255 : (y + frame * 2) & 0xFF);
            row[x * 4 + 2] = static_cast<uint8_t>((x + y) / 5);
            row[x * 4 + 3] = 255;
        }
    }
}

// A premultiplied RGBA "SPRT" block of size x size pixels; paint(u, v, rgba) gives each pixel's straight colour and
// alpha (0 to 1) at u, v in [-1, 1] (pixel centres, v growing with the row).
template <typename Paint>
std::vector<uint8_t> PaintedSheet(uint32_t size, Paint paint)
{
    SpriteSheetHeader header = SpriteSheetHeader::Blank();
    header.format = SpriteSheetHeader::kFormatRGBA;
    header.layoutTag = SpriteSheetHeader::LayoutTagFor(header.format);
    header.width = header.height = size;
    std::vector<uint8_t> block(SpriteSheetHeader::kHeaderSize);
    (void)SpriteSheetHeader::WriteHeader(header, block, MFile::hostEndianness);
    for (uint32_t y = 0; y < size; ++y) {
        for (uint32_t x = 0; x < size; ++x) {
            double rgba[4] = {};
            paint((x + 0.5) / size * 2.0 - 1.0, (y + 0.5) / size * 2.0 - 1.0, rgba);
            for (int channel = 0; channel < 3; ++channel)
                block.push_back(static_cast<uint8_t>(rgba[channel] * rgba[3] * 255.0));
            block.push_back(static_cast<uint8_t>(rgba[3] * 255.0));
        }
    }
    return block;
}

// One unit a pixel, the origin at the lower left, no depth test, texturing on.
inline void SetPixelProjection(int32_t width, int32_t height)
{
    glViewport(0, 0, width, height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0.0, width, 0.0, height, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_TEXTURE_2D);
}
