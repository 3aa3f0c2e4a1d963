// Generator step: the movies of the "Movies" folder: the start-up movie, the carrier steaming across the painted
// sea under the game's title, and the demo's level movie, a flight low over a painted coast with the level's title
// fading in over it.
#include "Canvas.h"
#include "CarrierPainter.h"
#include "GeneratorStep.h"
#include "LandscapePainter.h"
#include "ScenarioContent.h"
#include "TextStamp.h"

#include "game/GameLoop.h"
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

// A painted pixel lit by `light`, with the premultiplied title over it at `titleAlpha`.
void PutTitledPixel(uint8_t* pixel, const double rgb[3], double light, const float* stamp, double titleAlpha)
{
    for (int32_t c = 0; c < 3; ++c) {
        const double under = rgb[c] * light * (1.0 - stamp[3] * titleAlpha);
        const double value = under + stamp[c] * titleAlpha;
        pixel[c] = static_cast<uint8_t>(std::lround(std::clamp(value, 0.0, 1.0) * 255.0));
    }
    pixel[3] = 255;
}

// The generated movies' shape: small, silent, at one frame rate.
MovieWriter::Settings SilentMovie(int32_t frameCount)
{
    MovieWriter::Settings movie;
    movie.width = kWidth;
    movie.height = kHeight;
    movie.framesPerSecond = kFramesPerSecond;
    movie.frameCount = frameCount;
    movie.sound = MovieWriter::Sound::kNone;
    return movie;
}

bool WriteMovieFile(const std::filesystem::path& file, const MovieWriter::Settings& movie)
{
    if (MovieWriter::Write(file, movie))
        return true;
    fprintf(stderr, "kestrova-data: cannot write %s\n", file.c_str());
    return false;
}

bool WriteLevelMovie(const std::filesystem::path& data)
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

    MovieWriter::Settings movie = SilentMovie(kFrameCount);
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
                PutTitledPixel(row + x * 4, rgb, light, title.Pixel(static_cast<uint32_t>(x), static_cast<uint32_t>(y)),
                    titleAlpha);
            }
        }
    };
    return WriteMovieFile(data / "Movies" / kDemoOpeningMovieName, movie);
}

// The carrier as the start-up movie shows it: the hull with its island, premultiplied, bow at the top.
Canvas CarrierPicture()
{
    const SpritePicture hull = CarrierPainter::Hull();
    const SpritePicture island = CarrierPainter::Island();
    Canvas carrier(hull.width, hull.height);
    const auto lay = [&carrier](const SpritePicture& picture, int32_t left, int32_t top) {
        for (uint32_t y = 0; y < picture.height; ++y) {
            for (uint32_t x = 0; x < picture.width; ++x) {
                const int32_t cx = left + static_cast<int32_t>(x);
                const int32_t cy = top + static_cast<int32_t>(y);
                if (cx < 0 || cy < 0 || cx >= static_cast<int32_t>(carrier.Width())
                    || cy >= static_cast<int32_t>(carrier.Height()))
                    continue;
                const uint8_t* p = picture.Pixel(x, y); // alpha, red, green, blue, straight
                const float alpha = p[0] / 255.0f;
                float* c = carrier.Pixel(static_cast<uint32_t>(cx), static_cast<uint32_t>(cy));
                for (int32_t k = 0; k < 3; ++k)
                    c[k] = p[1 + k] / 255.0f * alpha + c[k] * (1.0f - alpha);
                c[3] = alpha + c[3] * (1.0f - alpha);
            }
        }
    };
    lay(hull, 0, 0);
    // To starboard amidships, where the level's carrier carries it.
    lay(island, static_cast<int32_t>(hull.width / 2 + 34 - island.width / 2),
        static_cast<int32_t>(hull.height / 2 + 8 - island.height / 2));
    return carrier;
}

// Premultiplied colour of a canvas at a point, bilinear; transparent outside.
void SampleCanvas(const Canvas& canvas, double x, double y, double out[4])
{
    out[0] = out[1] = out[2] = out[3] = 0.0;
    const double fx = std::floor(x);
    const double fy = std::floor(y);
    for (int32_t dy = 0; dy < 2; ++dy) {
        for (int32_t dx = 0; dx < 2; ++dx) {
            const int64_t px = static_cast<int64_t>(fx) + dx;
            const int64_t py = static_cast<int64_t>(fy) + dy;
            if (px < 0 || py < 0 || px >= canvas.Width() || py >= canvas.Height())
                continue;
            const double weight = (dx == 0 ? 1.0 - (x - fx) : x - fx) * (dy == 0 ? 1.0 - (y - fy) : y - fy);
            const float* p = canvas.Pixel(static_cast<uint32_t>(px), static_cast<uint32_t>(py));
            for (int32_t c = 0; c < 4; ++c)
                out[c] += weight * p[c];
        }
    }
}

// The start-up movie: the carrier steams from left to right across the open sea, seen from above, its wake
// trailing astern; the picture fades up from black and the game's title fades in over it.
bool WriteStartupMovie(const std::filesystem::path& data)
{
    constexpr int32_t kStartupFrames = 60;
    constexpr double kScale = 0.6; // frame pixels per carrier pixel
    const SpritePicture water = LandscapePainter::Water(128);
    const Canvas carrier = CarrierPicture();
    Canvas title(kWidth, kHeight);
    TextStamp::Draw(title, "Kestrova", "DejaVu Sans:bold", "DejaVuSans-Bold.ttf", 44.0, kWidth / 2.0, kHeight * 0.24,
        {1.0, 0.92, 0.55, 1.0}, 1.0);
    title.Outline(2.0, {0.0, 0.0, 0.0, 0.8});
    const double halfLength = carrier.Height() * kScale / 2.0;

    MovieWriter::Settings movie = SilentMovie(kStartupFrames);
    movie.paint = [&](int32_t frame, uint8_t* pixels, int32_t rowBytes) {
        const double seconds = static_cast<double>(frame) / kFramesPerSecond;
        const double light = std::clamp(seconds / 0.6, 0.0, 1.0);
        const double titleAlpha = std::clamp(seconds - 0.6, 0.0, 1.0);
        // The ship closes on the middle of the picture while the sea streams past it.
        const double shipX = kWidth * 0.42 + 12.0 * seconds;
        const double shipY = kHeight * 0.62;
        const double seaShift = 14.0 * seconds * kFramesPerSecond / 4.0;
        for (int32_t y = 0; y < kHeight; ++y) {
            uint8_t* row = pixels + static_cast<ptrdiff_t>(y) * rowBytes;
            for (int32_t x = 0; x < kWidth; ++x) {
                const uint8_t* w = water.Pixel(static_cast<uint32_t>(x + seaShift) % water.width,
                    static_cast<uint32_t>(y) % water.height);
                double rgb[3] = {w[1] / 255.0, w[2] / 255.0, w[3] / 255.0};
                // The wake: churned white water widening astern.
                const double astern = shipX - halfLength - x;
                const double across = std::fabs(y - shipY);
                if (astern > -halfLength && astern < 150.0) {
                    const double width = 16.0 + 0.25 * std::max(0.0, astern);
                    const double foam = std::clamp(1.0 - across / width, 0.0, 1.0)
                        * std::clamp(1.0 - std::max(0.0, astern) / 150.0, 0.0, 1.0) * 0.55;
                    for (double& c : rgb)
                        c += (0.92 - c) * foam;
                }
                // The carrier, its bow to the right, with a soft shadow to the lower right.
                double ship[4];
                double shade[4];
                const auto carrierPoint = [&](double px, double py, double out[4]) {
                    SampleCanvas(carrier, carrier.Width() / 2.0 + (py - shipY) / kScale,
                        carrier.Height() / 2.0 - (px - shipX) / kScale, out);
                };
                carrierPoint(x - 5.0, y - 6.0, shade);
                carrierPoint(x, y, ship);
                for (int32_t c = 0; c < 3; ++c) {
                    rgb[c] *= 1.0 - 0.45 * shade[3];
                    rgb[c] = ship[c] + rgb[c] * (1.0 - ship[3]);
                }
                PutTitledPixel(row + x * 4, rgb, light, title.Pixel(static_cast<uint32_t>(x), static_cast<uint32_t>(y)),
                    titleAlpha);
            }
        }
    };
    return WriteMovieFile(data / "Movies" / kStartupMovieName, movie);
}

bool WriteMovies(const std::filesystem::path& data)
{
    return WriteStartupMovie(data) && WriteLevelMovie(data);
}
KESTROVA_GENERATOR_STEP(WriteMovies, 65);

} // namespace
