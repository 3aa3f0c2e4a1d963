// Generator step: the level movies of the "Movies" folder: a flight low over a painted coast, the level's title
// fading in over it.
#include "Canvas.h"
#include "GeneratorStep.h"
#include "LandscapePainter.h"
#include "ScenarioContent.h"
#include "TextStamp.h"

#include "platform/MovieWriter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

constexpr int32_t kWidth = 320;
constexpr int32_t kHeight = 240;
constexpr int32_t kFramesPerSecond = 20;
constexpr int32_t kFrameCount = 60;
constexpr uint32_t kHeightMapSize = 256;
constexpr uint32_t kTerrainSize = 512;

// The camera's view of the terrain, in terrain pixels: it glides from the south-west towards the north-east,
// closing in a little as it goes, so the ground seems to come up to meet the plane.
struct View {
    double centreX;
    double centreY;
    double width;
};

View ViewAt(double t)
{
    return {140.0 + 220.0 * t, 380.0 - 200.0 * t, 280.0 - 60.0 * t};
}

// Straight colour 0..1 of the terrain picture at a point, bilinear, wrapped at the edges.
void SampleTerrain(const SpritePicture& terrain, double x, double y, double rgb[3])
{
    const auto wrap = [](int64_t v, uint32_t size) { return static_cast<uint32_t>(((v % size) + size) % size); };
    const double fx = std::floor(x);
    const double fy = std::floor(y);
    const double ax = x - fx;
    const double ay = y - fy;
    rgb[0] = rgb[1] = rgb[2] = 0.0;
    for (int32_t dy = 0; dy < 2; ++dy) {
        for (int32_t dx = 0; dx < 2; ++dx) {
            const double weight = (dx == 0 ? 1.0 - ax : ax) * (dy == 0 ? 1.0 - ay : ay);
            const uint8_t* p = terrain.Pixel(wrap(static_cast<int64_t>(fx) + dx, terrain.width),
                wrap(static_cast<int64_t>(fy) + dy, terrain.height));
            for (int32_t c = 0; c < 3; ++c)
                rgb[c] += weight * p[1 + c] / 255.0; // alpha, red, green, blue
        }
    }
}

bool WriteMovies(const std::filesystem::path& data)
{
    const std::vector<uint8_t> heights = LandscapePainter::HeightMap(kHeightMapSize);
    const SpritePicture terrain = LandscapePainter::TerrainTexture(heights, kHeightMapSize, kTerrainSize);
    const SpritePicture water = LandscapePainter::Water(128);
    Canvas title(kWidth, kHeight);
    TextStamp::Draw(title, kDemoOpeningMovieTitle, "DejaVu Sans:bold", "DejaVuSans-Bold.ttf", 30.0, kWidth / 2.0,
        kHeight * 0.42, {1.0, 0.92, 0.55, 1.0}, 1.0);
    TextStamp::Draw(title, "Level 1", "DejaVu Sans", "DejaVuSans.ttf", 16.0, kWidth / 2.0, kHeight * 0.42 + 28.0,
        {0.8, 0.95, 1.0, 1.0});
    title.Outline(2.0, {0.0, 0.0, 0.0, 0.8});

    MovieWriter::Settings movie;
    movie.width = kWidth;
    movie.height = kHeight;
    movie.framesPerSecond = kFramesPerSecond;
    movie.frameCount = kFrameCount;
    movie.sound = MovieWriter::Sound::kNone;
    movie.paint = [&](int32_t frame, uint8_t* pixels, int32_t rowBytes) {
        const double t = static_cast<double>(frame) / (kFrameCount - 1);
        const View view = ViewAt(t);
        const double scale = view.width / kWidth;
        // The title fades in over the first second and holds; the picture fades up from black at the start.
        const double titleAlpha = std::clamp((t * kFrameCount / kFramesPerSecond - 0.4) / 1.0, 0.0, 1.0);
        const double light = std::clamp(t * kFrameCount / kFramesPerSecond / 0.5, 0.0, 1.0);
        for (int32_t y = 0; y < kHeight; ++y) {
            uint8_t* row = pixels + static_cast<ptrdiff_t>(y) * rowBytes;
            for (int32_t x = 0; x < kWidth; ++x) {
                double rgb[3];
                const double tx = view.centreX + (x - kWidth / 2.0) * scale;
                const double ty = view.centreY + (y - kHeight / 2.0) * scale;
                SampleTerrain(terrain, tx, ty, rgb);
                // Sea level shows the painted water, moving against the flight.
                const uint32_t hx = static_cast<uint32_t>(tx * kHeightMapSize / kTerrainSize) % kHeightMapSize;
                const uint32_t hy = static_cast<uint32_t>(ty * kHeightMapSize / kTerrainSize) % kHeightMapSize;
                if (heights[static_cast<size_t>(hy) * kHeightMapSize + hx] == 0) {
                    const uint8_t* w = water.Pixel(static_cast<uint32_t>(tx + frame * 0.8) % water.width,
                        static_cast<uint32_t>(ty) % water.height);
                    for (int32_t c = 0; c < 3; ++c)
                        rgb[c] = 0.5 * rgb[c] + 0.5 * w[1 + c] / 255.0;
                }
                // The title is premultiplied.
                const float* stamp = title.Pixel(static_cast<uint32_t>(x), static_cast<uint32_t>(y));
                for (int32_t c = 0; c < 3; ++c) {
                    const double under = rgb[c] * light * (1.0 - stamp[3] * titleAlpha);
                    const double value = under + stamp[c] * titleAlpha;
                    row[x * 4 + c] = static_cast<uint8_t>(std::lround(std::clamp(value, 0.0, 1.0) * 255.0));
                }
                row[x * 4 + 3] = 255;
            }
        }
    };
    const std::filesystem::path file = data / "Movies" / kDemoOpeningMovieName;
    if (!MovieWriter::Write(file, movie)) {
        fprintf(stderr, "kestrova-data: cannot write %s\n", file.c_str());
        return false;
    }
    return true;
}
KESTROVA_GENERATOR_STEP(WriteMovies, 65);

} // namespace
