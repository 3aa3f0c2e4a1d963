// The photo moods: eleven filters on RGBA pixels, and the plain functions the screens call.
#include "shell/CoreImageEffects.h"

#include "foundation/MStringLocalizer.h"

// glWindowPos2i (OpenGL 1.4) is declared with the extension prototypes.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

// The pointer is constant-initialised to null before any constructor runs, so the global's
// constructor, which sets it, is not undone.
CoreImageEffects* CoreImageEffects::coreImageEffects = nullptr;
CoreImageEffects coreImageEffects;

namespace {

constexpr size_t kNameSize = 256;
const char* const kMoodKeys[CoreImageEffects::kMoodCount] = {"normal", "happy", "olden", "gloomy", "blurry", "edgy",
    "artsy", "pixelly", "crystalline", "bloated", "twisted"};
// One localized name per mood, each at most 255 characters plus its terminator; filled once by
// LocalizeMoodNames.
char filterMoodNames[CoreImageEffects::kMoodCount][kNameSize] = {};
bool isInitialized = false;
// The read-back buffer of CoreImageEffectsApplyFilter, kept between calls; at most 4096 x 4096 x 4
// bytes.
std::vector<uint8_t> coreImageTextureData;

struct Picture {
    uint8_t* pixels;
    int32_t width;
    int32_t height;
    // Coordinates outside the picture are clamped, so At(-3, 5) gives pixel (0, 5); this is how
    // every filter repeats the edges outward. It needs a width and height of at least 1, which
    // Render checks.
    [[nodiscard]] uint8_t* At(int32_t x, int32_t y) const
    {
        x = std::clamp(x, 0, width - 1);
        y = std::clamp(y, 0, height - 1);
        return pixels + (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
    }
};

// The picture as it is now, copied into `scratch`, for a filter that reads its input while writing.
Picture CopyOf(const Picture& picture, std::vector<uint8_t>& scratch)
{
    // Four bytes per pixel, rows packed with no padding.
    const size_t bytes = static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height) * 4;
    scratch.assign(picture.pixels, picture.pixels + bytes);
    return {scratch.data(), picture.width, picture.height};
}

uint8_t Byte(double value)
{
    // Clamps, then rounds to nearest: 127.6 gives 128, -5 gives 0 and 300 gives 255.
    return static_cast<uint8_t>(std::clamp(value, 0.0, 255.0) + 0.5);
}

double Luminance(const uint8_t* p)
{
    // The Rec. 709 weights; alpha is not read, and no filter here writes channel 3.
    return 0.2126 * p[0] + 0.7152 * p[1] + 0.0722 * p[2];
}

void Saturate(const Picture& picture, double saturation)
{
    for (int32_t y = 0; y < picture.height; ++y) {
        for (int32_t x = 0; x < picture.width; ++x) {
            uint8_t* p = picture.At(x, y);
            const double grey = Luminance(p);
            // Saturation 1 leaves a colour as it is and 0 makes it grey; with grey 100, a channel
            // of 150 becomes 200 at saturation 2.
            for (int32_t c = 0; c < 3; ++c)
                p[c] = Byte(grey + (p[c] - grey) * saturation);
        }
    }
}

void Sepia(const Picture& picture, double amount)
{
    for (int32_t y = 0; y < picture.height; ++y) {
        for (int32_t x = 0; x < picture.width; ++x) {
            uint8_t* p = picture.At(x, y);
            const double r = p[0], g = p[1], b = p[2];
            const double sepia[3] = {0.393 * r + 0.769 * g + 0.189 * b, 0.349 * r + 0.686 * g + 0.168 * b,
                0.272 * r + 0.534 * g + 0.131 * b};
            // Amount 0 keeps the colour, 1 gives the full sepia mix.
            for (int32_t c = 0; c < 3; ++c)
                p[c] = Byte(p[c] + (sepia[c] - p[c]) * amount);
        }
    }
}

// A separable Gaussian blur with the radius as its deviation; the picture's edges repeat outward.
void Blur(const Picture& picture, double radius, std::vector<uint8_t>& scratch)
{
    if (radius <= 0.0)
        return;
    // Three deviations each way; radius 1 gives a reach of 3 and seven weights.
    const int32_t reach = static_cast<int32_t>(std::ceil(radius * 3.0));
    std::vector<double> weights(static_cast<size_t>(reach) * 2 + 1);
    double total = 0.0;
    for (int32_t k = -reach; k <= reach; ++k)
        total += weights[static_cast<size_t>(k + reach)] = std::exp(-(k * k) / (2.0 * radius * radius));
    // Normalised so the weights sum to 1 and a flat area keeps its brightness.
    for (double& weight : weights)
        weight /= total;
    const size_t bytes = static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height) * 4;
    scratch.resize(bytes);
    for (int32_t pass = 0; pass < 2; ++pass) {
        // Each pass reads a fresh copy of the result before it: pass 0 blurs along rows, pass 1
        // along columns.
        std::memcpy(scratch.data(), picture.pixels, bytes);
        const Picture from {scratch.data(), picture.width, picture.height};
        for (int32_t y = 0; y < picture.height; ++y) {
            for (int32_t x = 0; x < picture.width; ++x) {
                double sum[3] = {0.0, 0.0, 0.0};
                for (int32_t k = -reach; k <= reach; ++k) {
                    const uint8_t* p = pass == 0 ? from.At(x + k, y) : from.At(x, y + k);
                    const double weight = weights[static_cast<size_t>(k + reach)];
                    for (int32_t c = 0; c < 3; ++c)
                        sum[c] += p[c] * weight;
                }
                uint8_t* to = picture.At(x, y);
                for (int32_t c = 0; c < 3; ++c)
                    to[c] = Byte(sum[c]);
            }
        }
    }
}

// Darkens what is bright around each pixel: the picture multiplied by its blurred self, mixed in by `amount`.
void Gloom(const Picture& picture, double radius, double amount, std::vector<uint8_t>& scratch)
{
    const size_t bytes = static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height) * 4;
    // A separate copy is blurred because Blur uses `scratch` for its own working copy.
    std::vector<uint8_t> blurred(picture.pixels, picture.pixels + bytes);
    Blur({blurred.data(), picture.width, picture.height}, radius, scratch);
    for (size_t at = 0; at < bytes; at += 4) {
        for (size_t c = 0; c < 3; ++c) {
            const double original = picture.pixels[at + c];
            // An original 200 under a blurred 128 gives about 100; with amount 0.5 the result
            // lands near 150.
            const double gloomy = original * blurred[at + c] / 255.0;
            picture.pixels[at + c] = Byte(original + (gloomy - original) * amount);
        }
    }
}

// The Sobel gradient of each channel times `gain`, on black.
void Edges(const Picture& picture, double gain, std::vector<uint8_t>& scratch)
{
    const Picture from = CopyOf(picture, scratch);
    for (int32_t y = 0; y < picture.height; ++y) {
        for (int32_t x = 0; x < picture.width; ++x) {
            uint8_t* to = picture.At(x, y);
            for (int32_t c = 0; c < 3; ++c) {
                const double gx = (from.At(x + 1, y - 1)[c] + 2.0 * from.At(x + 1, y)[c] + from.At(x + 1, y + 1)[c])
                    - (from.At(x - 1, y - 1)[c] + 2.0 * from.At(x - 1, y)[c] + from.At(x - 1, y + 1)[c]);
                const double gy = (from.At(x - 1, y + 1)[c] + 2.0 * from.At(x, y + 1)[c] + from.At(x + 1, y + 1)[c])
                    - (from.At(x - 1, y - 1)[c] + 2.0 * from.At(x, y - 1)[c] + from.At(x + 1, y - 1)[c]);
                // A black-to-white step gives gx = 1020; 1020 / 8 = 127.5, which gain 4 pushes
                // past 255, so it clamps to white.
                to[c] = Byte(std::sqrt(gx * gx + gy * gy) / 8.0 * gain);
            }
        }
    }
}

// Stylised strokes: the softened picture's edges as white on black.
void EdgeWork(const Picture& picture, double radius, std::vector<uint8_t>& scratch)
{
    Blur(picture, radius, scratch);
    // Gain 4, then a threshold: a pixel whose brightest channel reaches 48 turns white, any other
    // black.
    Edges(picture, 4.0, scratch);
    for (int32_t y = 0; y < picture.height; ++y) {
        for (int32_t x = 0; x < picture.width; ++x) {
            uint8_t* p = picture.At(x, y);
            const uint8_t value = std::max({p[0], p[1], p[2]}) >= 48 ? 255 : 0;
            p[0] = p[1] = p[2] = value;
        }
    }
}

// Square cells of `size` aligned on the centre, each the colour of its middle pixel.
void Pixellate(const Picture& picture, double centre, double size, std::vector<uint8_t>& scratch)
{
    const Picture from = CopyOf(picture, scratch);
    for (int32_t y = 0; y < picture.height; ++y) {
        for (int32_t x = 0; x < picture.width; ++x) {
            // Worked example with centre 50 and size 10: x 57 lies in cell 0 and takes pixel 55; x
            // 44 lies in cell -1 and takes pixel 45.
            const double cellX = std::floor((x + 0.5 - centre) / size);
            const double cellY = std::floor((y + 0.5 - centre) / size);
            const auto sampleX = static_cast<int32_t>(std::floor(centre + (cellX + 0.5) * size));
            const auto sampleY = static_cast<int32_t>(std::floor(centre + (cellY + 0.5) * size));
            std::memcpy(picture.At(x, y), from.At(sampleX, sampleY), 3);
        }
    }
}

// A fixed pseudo-random value in 0..1 for a cell, the same every run.
double CellJitter(int64_t cellX, int64_t cellY, uint32_t salt)
{
    // The cell coordinates and salt are mixed into one 64-bit value; salts 1 and 2 give the x and
    // y offsets of the same seed.
    uint64_t h = static_cast<uint64_t>(cellX) * 0x9E3779B97F4A7C15ull ^ static_cast<uint64_t>(cellY) * 0xC2B2AE3D27D4EB4Full
        ^ salt * 0x165667B19E3779F9ull;
    h ^= h >> 31;
    h *= 0xBF58476D1CE4E5B9ull;
    h ^= h >> 29;
    // The low 24 bits over 2^24, so the result is at least 0 and below 1.
    return static_cast<double>(h & 0xFFFFFF) / static_cast<double>(0x1000000);
}

// Voronoi cells around one seed per grid square of `radius` (jittered inside it), each the colour at its seed.
void Crystallize(const Picture& picture, double centre, double radius, std::vector<uint8_t>& scratch)
{
    const Picture from = CopyOf(picture, scratch);
    for (int32_t y = 0; y < picture.height; ++y) {
        for (int32_t x = 0; x < picture.width; ++x) {
            const double px = x + 0.5 - centre;
            const double py = y + 0.5 - centre;
            const auto cellX = static_cast<int64_t>(std::floor(px / radius));
            const auto cellY = static_cast<int64_t>(std::floor(py / radius));
            // Starts huge, so the first seed tried always wins.
            double best = 1e300;
            double seedX = 0.0;
            double seedY = 0.0;
            // Only the seeds of the pixel's own square and the eight around it are compared.
            for (int64_t dy = -1; dy <= 1; ++dy) {
                for (int64_t dx = -1; dx <= 1; ++dx) {
                    const double sx = (cellX + dx + CellJitter(cellX + dx, cellY + dy, 1)) * radius;
                    const double sy = (cellY + dy + CellJitter(cellX + dx, cellY + dy, 2)) * radius;
                    const double distance = (sx - px) * (sx - px) + (sy - py) * (sy - py);
                    if (distance < best) {
                        best = distance;
                        seedX = sx;
                        seedY = sy;
                    }
                }
            }
            // The seed is shifted back by the centre into picture coordinates; At clamps a seed
            // beyond the edge.
            std::memcpy(picture.At(x, y),
                from.At(static_cast<int32_t>(std::floor(seedX + centre)), static_cast<int32_t>(std::floor(seedY + centre))),
                3);
        }
    }
}

// Moves pixels within `radius` of the centre: each takes the colour found where `source` maps it.
template <typename Map>
void Distort(const Picture& picture, double centre, double radius, std::vector<uint8_t>& scratch, Map source)
{
    const Picture from = CopyOf(picture, scratch);
    for (int32_t y = 0; y < picture.height; ++y) {
        for (int32_t x = 0; x < picture.width; ++x) {
            const double dx = x + 0.5 - centre;
            const double dy = y + 0.5 - centre;
            const double distance = std::sqrt(dx * dx + dy * dy);
            // Pixels on or past the radius, and every pixel when the radius is not positive, keep
            // their colour.
            if (radius <= 0.0 || distance >= radius)
                continue;
            double sx = dx;
            double sy = dy;
            // t is 0 at the centre and approaches 1 at the rim; the map rewrites the offset from
            // the centre in place.
            source(distance / radius, &sx, &sy);
            std::memcpy(picture.At(x, y),
                from.At(static_cast<int32_t>(std::floor(centre + sx)), static_cast<int32_t>(std::floor(centre + sy))), 3);
        }
    }
}

void Render(uint32_t mood, float intensity, uint8_t* pixels, uint32_t width, uint32_t height, std::vector<uint8_t>& scratch)
{
    // Mood 0 and any index of 11 or more return here without touching the pixels.
    if (pixels == nullptr || width == 0 || height == 0 || mood == 0 || mood >= CoreImageEffects::kMoodCount)
        return;
    const Picture picture {pixels, static_cast<int32_t>(width), static_cast<int32_t>(height)};
    const double i = intensity;
    const double w = width;
    const double centre = w / 2.0;
    switch (mood) {
    case 1: Saturate(picture, 2.0 * i + 1.0); break;
    case 2: Sepia(picture, 0.7 * i + 0.3); break;
    case 3: Gloom(picture, 6.0 * i + 4.0, 0.7 * i + 0.3, scratch); break;
    case 4: Blur(picture, 3.0 * i + 1.0, scratch); break;
    case 5: Edges(picture, 6.0 * i + 4.0, scratch); break;
    case 6: EdgeWork(picture, i + 0.25, scratch); break;
    case 7: Pixellate(picture, centre, 8.0 * i + 2.0, scratch); break;
    case 8: Crystallize(picture, centre, 6.0 * i + 4.0, scratch); break;
    case 9: {
        const double scale = 0.3 * i + 0.3;
        // A bulge: near the centre pixels come from nearer still, so what is there grows.
        Distort(picture, centre, w * (0.3 * i + 0.3), scratch, [scale](double t, double* x, double* y) {
            // The factor is 1 - scale at the centre and 1 at the rim, so the bulge joins the rest;
            // at intensity 0.5 the scale is 0.45 and the centre samples 0.55 of its offset.
            const double factor = 1.0 - scale * (1.0 - t) * (1.0 - t);
            *x *= factor;
            *y *= factor;
        });
        break;
    }
    case 10: {
        const double angle = -1.4 * i + 0.2;
        Distort(picture, centre, w * (0.3 * i + 0.3), scratch, [angle](double t, double* x, double* y) {
            // The turn is the full angle at the centre and 0 at the rim; intensity 0 gives 0.2
            // radians, intensity 1 gives -1.2.
            const double turn = angle * (1.0 - t) * (1.0 - t);
            const double c = std::cos(turn);
            const double s = std::sin(turn);
            const double nx = *x * c - *y * s;
            *y = *x * s + *y * c;
            *x = nx;
        });
        break;
    }
    default: break;
    }
}

} // namespace

CoreImageEffects::CoreImageEffects()
{
    // Registers itself as the instance the plain functions use; only the object still registered
    // clears the pointer when destroyed.
    coreImageEffects = this;
}

CoreImageEffects::~CoreImageEffects()
{
    if (coreImageEffects == this)
        coreImageEffects = nullptr;
}

void CoreImageEffects::SwitchToNextFilter()
{
    // Wraps forward: 10 goes to 0.
    mood = mood >= kMoodCount - 1 ? 0 : mood + 1;
}

void CoreImageEffects::SwitchToPrevFilter()
{
    // Wraps the other way, 0 to 10; an out-of-range mood also goes to 10.
    mood = mood == 0 || mood >= kMoodCount ? kMoodCount - 1 : mood - 1;
}

void CoreImageEffects::SetFilterIntensity(double value)
{
    // NaN becomes 0; anything else is clamped, so 1.7 becomes 1 and -2 becomes 0.
    intensity = std::isnan(value) ? 0.0f : static_cast<float>(std::clamp(value, 0.0, 1.0));
}

void CoreImageEffects::RenderEffect(uint8_t* pixels, uint32_t width, uint32_t height)
{
    // The member scratch is reused, so repeated frames of one size keep its allocation.
    Render(mood, intensity, pixels, width, height, scratch);
}

void CoreImageEffects::ApplyMood(uint32_t mood, float intensity, uint8_t* pixels, uint32_t width, uint32_t height)
{
    // A scratch of its own, so this works without the global instance.
    std::vector<uint8_t> scratch;
    Render(mood, intensity, pixels, width, height, scratch);
}

namespace {

void LocalizeMoodNames()
{
    // Built once; the names are not looked up again afterwards.
    if (isInitialized)
        return;
    for (uint32_t mood = 0; mood < CoreImageEffects::kMoodCount; ++mood) {
        // Without a localizer, or when the lookup fails, the key itself becomes the name.
        if (MStringLocalizer::stringLocalizer == nullptr
            || !MStringLocalizer::stringLocalizer->CopyLocalizedString(kMoodKeys[mood], filterMoodNames[mood],
                kNameSize))
            std::snprintf(filterMoodNames[mood], kNameSize, "%s", kMoodKeys[mood]);
    }
    isInitialized = true;
}

} // namespace

void CoreImageEffectsFilterPicture(uint8_t* pixels, uint32_t width, uint32_t height)
{
    // Called here so the names exist by the time a screen asks for them.
    LocalizeMoodNames();
    if (CoreImageEffects::coreImageEffects != nullptr)
        CoreImageEffects::coreImageEffects->RenderEffect(pixels, width, height);
}

void CoreImageEffectsApplyFilter(int64_t x, int64_t y, int64_t width, int64_t height)
{
    LocalizeMoodNames();
    CoreImageEffects* effects = CoreImageEffects::coreImageEffects;
    // Mood 0 needs no read-back; the 4096 bound caps the buffer at 64 MiB.
    if (effects == nullptr || effects->GetFilterIndex() == 0 || width <= 0 || height <= 0 || width > 4096
        || height > 4096)
        return;
    const auto w = static_cast<GLsizei>(width);
    const auto h = static_cast<GLsizei>(height);
    coreImageTextureData.resize(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    // Alignment 1 and row length 0 pack rows at width x 4 bytes, the layout the filters expect.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    // glReadPixels returns the bottom row first, so in the filters row 0 is the rectangle's bottom
    // edge.
    glReadPixels(static_cast<GLint>(x), static_cast<GLint>(y), w, h, GL_RGBA, GL_UNSIGNED_BYTE,
        coreImageTextureData.data());
    effects->RenderEffect(coreImageTextureData.data(), static_cast<uint32_t>(w), static_cast<uint32_t>(h));
    // Written back opaque, whatever the blending the screen left on.
    GLboolean blending = glIsEnabled(GL_BLEND);
    GLboolean texturing = glIsEnabled(GL_TEXTURE_2D);
    glDisable(GL_BLEND);
    glDisable(GL_TEXTURE_2D);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    // glWindowPos2i places the raster in window coordinates without the current matrices, so the
    // result lands on the rectangle it was read from.
    glWindowPos2i(static_cast<GLint>(x), static_cast<GLint>(y));
    glDrawPixels(w, h, GL_RGBA, GL_UNSIGNED_BYTE, coreImageTextureData.data());
    if (blending)
        glEnable(GL_BLEND);
    if (texturing)
        glEnable(GL_TEXTURE_2D);
}

void CoreImageEffectsSwitchToNextFilter()
{
    if (CoreImageEffects::coreImageEffects != nullptr)
        CoreImageEffects::coreImageEffects->SwitchToNextFilter();
}

void CoreImageEffectsSwitchToPrevFilter()
{
    if (CoreImageEffects::coreImageEffects != nullptr)
        CoreImageEffects::coreImageEffects->SwitchToPrevFilter();
}

void CoreImageEffectsSetFilterIntensity(double intensity)
{
    if (CoreImageEffects::coreImageEffects != nullptr)
        CoreImageEffects::coreImageEffects->SetFilterIntensity(intensity);
}

const char* CoreImageEffectsGetFilterMoodName()
{
    const CoreImageEffects* effects = CoreImageEffects::coreImageEffects;
    // Before the names are built, the empty string.
    if (!isInitialized || effects == nullptr)
        return "";
    // The modulo keeps the index inside the table.
    return filterMoodNames[effects->GetFilterIndex() % CoreImageEffects::kMoodCount];
}
