// Sprite sheets: the popular colours of a sheet and the colour conversions they are counted with.
#include "display/SpriteImage.h"

#include "foundation/Logger.h"

#include <GL/gl.h>

#include <cmath>

namespace {

// 12 hue bins of about 30 degrees each, with 5 saturation and 5 value slots per hue.
constexpr int32_t kHueBins = 12;
constexpr int32_t kSaturationBins = 5;
constexpr int32_t kValueBins = 5;

// Above 256 pixels every 8th, down to every pixel at 64 or less: a load's cost stays bounded for large frames.
uint32_t SamplingStep(uint32_t size)
{
    // For example, a frame 300 pixels wide is sampled at x = 0, 8, …, 296, which is 38 columns.
    if (size > 256)
        return 8;
    if (size > 128)
        return 4;
    if (size > 64)
        return 2;
    return 1;
}

} // namespace

// Gives hue in degrees from 0 up to below 360, saturation as (max − min) × 255 / max in integers,
// and value as the largest channel. For example, 255, 128, 0 gives saturation 255 and hue 128 /
// 255 × 60 ≈ 30.1.
void SpriteImage::RGBtoHSV(uint8_t r, uint8_t g, uint8_t b, double* h, uint8_t* s, uint8_t* v)
{
    if (h == nullptr || s == nullptr || v == nullptr)
        return;
    const int32_t maximum = r > g ? (r > b ? r : b) : (g > b ? g : b);
    const int32_t minimum = r < g ? (r < b ? r : b) : (g < b ? g : b);
    const int32_t saturation = maximum == 0 ? 0 : (maximum - minimum) * 255 / maximum;
    double hue = 0.0;
    // A gray has no hue and keeps 0, which also avoids dividing by a zero range.
    if (saturation != 0) {
        const double range = maximum - minimum;
        if (maximum == r)
            hue = (g - b) / range;
        else if (maximum == g)
            hue = (b - r) / range + 2.0;
        else
            hue = (r - g) / range + 4.0;
        hue *= 60.0;
        // For example, 255, 0, 128 gives −30.1, which wraps to 329.9.
        if (hue < 0.0)
            hue += 360.0;
    }
    *h = hue;
    *s = static_cast<uint8_t>(saturation);
    *v = static_cast<uint8_t>(maximum);
}

// Works on 60-degree sectors, and the outputs are truncated rather than rounded. For example, h =
// 90, s = 255, v = 255 falls in sector 1 with fraction 0.5, so q = 127 and the result is 127, 255,
// 0.
void SpriteImage::HSVtoRGB(double h, uint8_t s, uint8_t v, uint8_t* r, uint8_t* g, uint8_t* b)
{
    if (r == nullptr || g == nullptr || b == nullptr)
        return;
    if (s == 0) {
        *r = *g = *b = v;
        return;
    }
    // A hue that is no number has no sector: nothing is written, as for any sector outside 0 to 5.
    if (!std::isfinite(h))
        return;
    // fmod keeps the sign, so −30 becomes 330 after the add. The second check catches a tiny
    // negative value that rounds up to exactly 360 once 360 is added.
    double hue = std::fmod(h, 360.0);
    if (hue < 0.0)
        hue += 360.0;
    if (hue >= 360.0)
        hue = 0.0;
    hue /= 60.0;
    const int32_t sector = static_cast<int32_t>(hue);
    const double fraction = hue - sector;
    const double saturation = s / 255.0;
    const double value = v / 255.0;
    const auto p = static_cast<uint8_t>((1.0 - saturation) * value * 255.0);
    const auto q = static_cast<uint8_t>((1.0 - saturation * fraction) * value * 255.0);
    const auto t = static_cast<uint8_t>((1.0 - saturation * (1.0 - fraction)) * value * 255.0);
    const auto w = static_cast<uint8_t>(value * 255.0);
    switch (sector) {
    case 0:
        *r = w, *g = t, *b = p;
        break;
    case 1:
        *r = q, *g = w, *b = p;
        break;
    case 2:
        *r = p, *g = w, *b = t;
        break;
    case 3:
        *r = p, *g = q, *b = w;
        break;
    case 4:
        *r = t, *g = p, *b = w;
        break;
    case 5:
        *r = w, *g = p, *b = q;
        break;
    default:
        break;
    }
}

// Counts sampled pixels of frames firstFrame to lastFrame into hue, saturation and value bins. It
// keeps the fullest kPopularColorCount bins in descending order and turns them into RGB records
// with cumulative per-thousand thresholds for GetRandomColor.
void SpriteImage::ComputePopularColors()
{
    LOG_FUNCTION();
    if (format != GL_RGB && format != GL_RGBA)
        LOG_RETURN();
    if (pixels == nullptr)
        LOG_RETURN();

    struct Candidate {
        double hue;
        uint8_t saturation;
        uint8_t value;
        uint32_t count;
    };
    uint32_t histogram[kHueBins][kSaturationBins][kValueBins] = {};
    Candidate candidates[kPopularColorCount] = {};

    const uint32_t bytesPerPixel = format == GL_RGBA ? 4 : 3;
    const uint32_t stepX = SamplingStep(frameWidth);
    const uint32_t stepY = SamplingStep(frameHeight);
    for (uint32_t row = 0; row < framesDown; ++row) {
        for (uint32_t column = 0; column < framesAcross; ++column) {
            const auto frame = static_cast<int16_t>(row * framesAcross + column);
            if (frame < firstFrame || frame > lastFrame)
                continue;
            for (uint32_t y = 0; y < frameHeight; y += stepY) {
                const size_t sheetRow = static_cast<size_t>(row) * frameHeight + y;
                for (uint32_t x = 0; x < frameWidth; x += stepX) {
                    const size_t sheetColumn = static_cast<size_t>(column) * frameWidth + x;
                    const uint8_t* pixel = pixels + (sheetRow * sheetWidth + sheetColumn) * bytesPerPixel;
                    // Pixels with alpha below 128 are left out of the count.
                    if (bytesPerPixel == 4 && pixel[3] < 128)
                        continue;
                    double h = 0.0;
                    uint8_t s = 0;
                    uint8_t v = 0;
                    RGBtoHSV(pixel[0], pixel[1], pixel[2], &h, &s, &v);
                    const auto saturationBin = static_cast<int32_t>(s * 3.0 * 0.003921568627);
                    const auto valueBin = static_cast<int32_t>(v * 4.0 * 0.003921568627);
                    // h = 0 gives 0.5 and so bin 0, and h = 20 gives about 1.17 and so bin 1. h =
                    // 350 gives about 12.17, which the modulo wraps to bin 0.
                    const int32_t hueBin = static_cast<int32_t>((h + 14.99999999994) * 12.0 * 0.002777777778) % kHueBins;
                    if (hueBin <= 11 && saturationBin <= 4 && valueBin <= 4)
                        ++histogram[hueBin][saturationBin][valueBin];
                }
            }
        }
    }

    int32_t insertions = 0;
    for (int32_t hueBin = 0; hueBin < kHueBins; ++hueBin) {
        for (int32_t saturationBin = 0; saturationBin < kSaturationBins; ++saturationBin) {
            for (int32_t valueBin = 0; valueBin < kValueBins; ++valueBin) {
                const uint32_t count = histogram[hueBin][saturationBin][valueBin];
                // A bin enters only if it is fuller than the last kept record. Since all records
                // start at 0, empty bins never enter, and the smallest kept count drops out when a
                // fuller bin arrives.
                if (count <= candidates[kPopularColorCount - 1].count)
                    continue;
                // Before the first record that is not fuller: among equal counts the later bin comes first.
                int32_t place = 0;
                while (candidates[place].count > count)
                    ++place;
                for (int32_t moved = kPopularColorCount - 1; moved > place; --moved)
                    candidates[moved] = candidates[moved - 1];
                // Hue bin 1 gives about 30 degrees, saturation bin 2 gives 127 and value bin 3
                // gives 191.
                candidates[place].hue = hueBin * 29.99999999988;
                candidates[place].saturation = static_cast<uint8_t>(saturationBin * 255.0 * 0.25);
                candidates[place].value = static_cast<uint8_t>(valueBin * 255.0 * 0.25);
                candidates[place].count = count;
                ++insertions;
            }
        }
    }

    // Every insertion adds a non-empty record, so the number of filled records is the insertion
    // count capped at kPopularColorCount.
    popularColorCount = insertions < kPopularColorCount ? insertions : kPopularColorCount;
    popularColorTotal = 0;
    for (int32_t place = 0; place < kPopularColorCount; ++place) {
        PopularColor& record = popularColors[place];
        // Records past the filled ones end up black, with count 0 and threshold 0.
        record.red = record.green = record.blue = 0;
        if (place < popularColorCount)
            HSVtoRGB(candidates[place].hue, candidates[place].saturation, candidates[place].value, &record.red,
                &record.green, &record.blue);
        record.count = candidates[place].count;
        record.threshold = 0;
        if (place < popularColorCount)
            popularColorTotal += record.count;
    }
    // Counts 50, 30 and 20 give thresholds 500, 800 and 1000, and the last filled record always
    // reaches 1000. The loop runs only when some colour was counted, so the total is never zero
    // here.
    uint64_t running = 0;
    for (int32_t place = 0; place < popularColorCount; ++place) {
        running += popularColors[place].count;
        popularColors[place].threshold = static_cast<uint32_t>(running * 1000.0 / popularColorTotal);
    }
    LOG_EXIT();
}
