// Helpers the benchmark programs share: a temporary folder removed at exit, and the moving picture of a test movie.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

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
