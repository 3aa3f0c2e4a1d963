// A distortion wave: texture set-up, timing, ring geometry and the copy-and-redraw of the frame.
#include "effects/Distortion.h"

#include "display/GLBuffer.h"
#include "display/SpriteManager.h"
#include "foundation/Logger.h"
#include "foundation/SingletonPointer.h"
#include "foundation/Transformation.h"
#include "foundation/Trigonometry.h"
#include "foundation/VideoTimer.h"
#include "platform/MGLProperties.h"

#include <GL/gl.h>

#include <cmath>
#include <cstring>
#include <new>

namespace {

constexpr double kPi = 3.14159265358979323846;

// One row per wave type: rings is how many entries of table the type uses, table holds ring radii
// as fractions of the full radius, and k holds one coefficient per interior ring, read as k[ring -
// 1]. For the two black-hole rows, entries 0 to 4 are fixed radii and entries 5 to 9 are the radii
// that ComputeRings grows the rim toward.
struct TypeTable {
    uint32_t rings;
    double table[Distortion::kRings];
    double k[8]; // inner-ring coefficients of the expanding waves
};

// Indexed by DistortionType. Only ComputeRings' expanding path, used by types 0 to 8, reads k, so
// the zero k of rows 9 to 13 is never used.
constexpr TypeTable kTypes[14] = {
    {4, {0, 0.333, 0.667, 1.0}, {-0.1, -0.05}},
    {4, {0, 0.333, 0.667, 1.0}, {0.1, 0.05}},
    {4, {0.7, 0.8, 0.9, 1.0}, {0.3, -0.3}},
    {6, {0.5, 0.6, 0.7, 0.8, 0.9, 1.0}, {-0.3, 0.3, -0.3, 0.3}},
    {6, {0.5, 0.6, 0.7, 0.8, 0.9, 1.0}, {0.3, -0.3, 0.3, -0.3}},
    {6, {0.5, 0.6, 0.7, 0.8, 0.9, 1.0}, {0.3, -0.15, 0.15, -0.3}},
    {10, {0.28, 0.36, 0.44, 0.52, 0.6, 0.68, 0.76, 0.84, 0.92, 1.0}, {0.25, -0.25, 0.25, -0.25, 0.25, -0.25, 0.25, -0.25}},
    {5, {0, 0.1, 0.3, 0.6, 1.0}, {-0.3, -0.2, -0.1}},
    {10, {0.28, 0.36, 0.44, 0.52, 0.6, 0.68, 0.76, 0.84, 0.92, 1.0}, {0.75, -0.75, 0.75, -0.75, 0.75, -0.75, 0.75, -0.75}},
    {10, {0, 0.25, 0.5, 0.75, 1.0, 0.4, 0.55, 0.7, 0.85, 1.0}, {}},
    {10, {0, 0.25, 0.5, 0.75, 1.0, 0.4, 0.55, 0.7, 0.85, 1.0}, {}},
    {6, {0, 0.2, 0.4, 0.6, 0.8, 1.0}, {}},
    {8, {0, 0.143, 0.286, 0.429, 0.571, 0.714, 0.857, 1.0}, {}},
    {10, {0, 0.111, 0.222, 0.333, 0.444, 0.556, 0.667, 0.778, 0.889, 1.0}, {}},
};

bool IsBlackHole(uint32_t type)
{
    return type == 9 || type == 10;
}

bool IsRipple(uint32_t type)
{
    return type >= 11 && type <= 13;
}

} // namespace

bool Distortion::Initialize()
{
    LOG_FUNCTION();
    // All three flags are cleared before anything can fail. A failed call therefore leaves
    // initialized false, so SetUpDistortion tries again and StartDistortion, Update and Draw do
    // nothing.
    initialized = setUp = active = false;
    if (!CacheSingletonPointer(spriteManager, SpriteManager::spriteManager, "SpriteManager"))
        return LOG_FAILURE(false);
    if (!CacheSingletonPointer(videoTimer, VideoTimer::videoTimer, "VideoTimer"))
        return LOG_FAILURE(false);
    glBuffer = GLBuffer::glBuffer;
    if (glBuffer == nullptr) {
        LOG_ASSERT("The GLBuffer singleton was NULL.");
        return LOG_FAILURE(false);
    }
    glProperties = MGLProperties::mGLProperties;
    if (glProperties == nullptr) {
        LOG_ASSERT("The MGLProperties singleton was NULL.");
        return LOG_FAILURE(false);
    }
    initialized = true;
    LOG_RETURN(true);
}

bool Distortion::SetUpDistortion(DistortionSize newSize)
{
    if (!initialized && !Initialize())
        return false;
    // A second set-up reports failure rather than making another texture.
    if (setUp)
        return false;
    // A size above 2 falls back to 1. The texture side is then 256 << size: 256, 512 or 1024
    // pixels.
    size = newSize <= 2 ? newSize : 1;
    textureWidth = textureHeight = 256 << size;
    halfWidth = halfHeight = textureWidth / 2;
    // This is the drawn extent of ring radius 1.0: half the copied square, scaled by the GLBuffer
    // factor into the coordinates Draw emits vertices in.
    radiusX = halfWidth * glBuffer->gameOverDisplayX;
    radiusY = halfHeight * glBuffer->gameOverDisplayY;
    // The trailing () zero-fills the buffer, at 3 bytes per RGB pixel. The size_t cast keeps 1024
    // * 1024 * 3 out of int arithmetic, and nothrow turns an allocation failure into the null
    // checked below.
    pixelBuffer.reset(new (std::nothrow) uint8_t[static_cast<size_t>(textureWidth) * textureHeight * 3]());
    if (pixelBuffer == nullptr)
        return false;
    GLuint name = 0;
    glGenTextures(1, &name);
    // Zero is never a generated texture name, so it means glGenTextures produced none.
    if (name == 0)
        return false;
    texture = name;
    glBindTexture(GL_TEXTURE_2D, texture);
    // If MGLProperties cannot be initialised, edge clamping is assumed to be absent and GL_CLAMP
    // is used.
    const bool edgeClamp = glProperties->initialized || glProperties->Initialize() ? glProperties->edgeClamp : false;
    const GLint wrap = edgeClamp ? GL_CLAMP_TO_EDGE : GL_CLAMP;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // There is only level 0 and no mipmaps. A mipmapping minification filter, which is GL's
    // default, would leave the texture incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // This allocates level 0 at full size once, so that Draw's glCopyTexSubImage2D has storage to
    // write into.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, textureWidth, textureHeight, 0, GL_RGB, GL_UNSIGNED_BYTE, pixelBuffer.get());
    // The zeroed picture has done its work.
    pixelBuffer.reset();
    setUp = true;
    return true;
}

bool Distortion::StartDistortion(DistortionType newType, double newX, double newY, bool newSecondLayer,
                                 bool* newWatchedFlag, double* newWatchedX, double* newWatchedY)
{
    // Rejected starts still return true, so callers cannot tell an ignored start from an accepted
    // one.
    if (!initialized || !setUp || active || newType > 13)
        return true;
    type = newType;
    x = newX;
    y = newY;
    secondLayer = newSecondLayer;
    startTime = videoTimer->gameTime;
    static constexpr double kDurations[3] = {1.25, 1.75, 2.0};
    // The lifetime grows with the slot's texture size: size 0 lasts 1.25 s, size 1 lasts 1.75 s
    // and size 2 lasts 2.0 s. Ripples do not use this end time until Update begins their fade-out.
    duration = kDurations[size];
    fadeInEndTime = startTime + 1.0;
    fadeOutStartTime = endTime = startTime + duration;
    // Ripples fade in from nothing over their first second. The other types start at full
    // strength.
    intensity = IsRipple(type) ? 0.0 : 1.0;
    fadingOut = false;
    progress = 0.0;
    ringCount = kTypes[type].rings;
    for (uint32_t ring = 0; ring < kRings; ++ring) {
        ringTable[ring] = kTypes[type].table[ring];
        // A ring the type never computes samples the centre of the copied square.
        ringRadius[ring] = textureRadius[ring] = 0.0;
    }
    // Tracking needs all three pointers. With any one missing, the wave stays at (newX, newY).
    tracking = newWatchedFlag != nullptr && newWatchedX != nullptr && newWatchedY != nullptr;
    watchedFlag = tracking ? newWatchedFlag : nullptr;
    watchedX = tracking ? newWatchedX : nullptr;
    watchedY = tracking ? newWatchedY : nullptr;
    // The offset keeps the wave where it started relative to the object. For example, an object at
    // (100, 50) and a wave at (90, 50) give an offset of (10, 0). When the object moves to (120,
    // 60), Draw centres the wave at (110, 60).
    offsetX = tracking ? *watchedX - x : 0.0;
    offsetY = tracking ? *watchedY - y : 0.0;
    active = true;
    // Rings are computed now so that a Draw before the first Update already has geometry.
    ComputeRings();
    return true;
}

void Distortion::Update(double)
{
    if (!initialized || !setUp || !active)
        return;
    const double now = videoTimer->gameTime;
    if (!IsRipple(type)) {
        if (now >= endTime) {
            active = false;
            return;
        }
        // Progress runs linearly from 0 to 1 over the duration. For example, 0.875 s into a 1.75 s
        // wave gives 0.5.
        progress = (now - startTime) / duration;
    } else {
        if (now <= fadeInEndTime) {
            // Intensity rises linearly over the first second. At 0.25 s it is 1 - 0.75 / 1 = 0.25.
            intensity = 1.0 - (fadeInEndTime - now) / (fadeInEndTime - startTime);
        } else if (fadingOut) {
            if (now >= endTime) {
                active = false;
                return;
            }
            if (now >= fadeOutStartTime)
                intensity = 1.0 - (now - fadeOutStartTime) / (endTime - fadeOutStartTime);
        } else {
            intensity = 1.0;
            // Without an object to watch, a ripple counts as one whose object is gone.
            if (watchedFlag == nullptr || !*watchedFlag) {
                fadingOut = true;
                fadeOutStartTime = now;
                endTime = now + 2.0;
            }
        }
        // Progress is a phase that wraps within [0, 1), so ripple crests keep travelling for as
        // long as the wave lives.
        progress += videoTimer->GetTimeStep();
        if (progress >= 1.0)
            progress -= 1.0;
    }
    ComputeRings();
}

// ringRadius is in units of radiusX and radiusY. textureRadius is measured in texture coordinates
// from the centre (0.5, 0.5), so textureRadius = ringRadius / 2 samples the picture where it
// already lies, and any other value displaces it.
void Distortion::ComputeRings()
{
    const uint32_t n = ringCount;
    const double p = progress;
    if (IsBlackHole(type)) {
        // Type 9 pulses: growth goes 0 at p = 0, 1 at p = 0.5 and 0 at p = 1. Type 10 starts at 1
        // and falls as 1 - p².
        growth = type == 9 ? (1.0 - Trigonometry::Cos(2.0 * kPi * p)) / 2.0 : 1.0 - p * p;
        for (uint32_t ring = 0; ring < 5; ++ring) {
            ringRadius[ring] = ringTable[ring];
            textureRadius[ring] = ringTable[ring] / 2.0;
            // Entry 5 becomes the hole's rim, moving from radius 0 toward 0.4 as growth rises. Its
            // texture radius stays 0, so Draw's last band squeezes everything from the copied
            // centre out to ring 4 into the ring between the rim and radius 1.
            ringRadius[5 + ring] = ringTable[ring] + (ringTable[5 + ring] - ringTable[ring]) * growth;
        }
        return;
    }
    if (IsRipple(type)) {
        growth = 1.0;
        fade = intensity;
        // Types 11, 12 and 13 have 3, 4 and 5 crests across the radius.
        const double crests = 3.0 + (type - 11);
        for (uint32_t ring = 0; ring < n; ++ring)
            ringRadius[ring] = ringTable[ring];
        textureRadius[0] = ringRadius[0] / 2.0;
        textureRadius[n - 1] = ringRadius[n - 1] / 2.0;
        for (uint32_t ring = 1; ring + 1 < n; ++ring)
            textureRadius[ring] = (ringRadius[ring] + (ringRadius[ring + 1] - ringRadius[ring - 1]) * 0.1 * intensity
                                      * Trigonometry::Cos(2.0 * kPi * (crests * ringTable[ring] - p)))
                / 2.0;
        return;
    }
    // Growth eases out as p(2 - p): 0, then 0.75 at p = 0.5, then 1. The displacement fades
    // linearly as the ring expands.
    growth = p * (2.0 - p);
    fade = 1.0 - p;
    for (uint32_t ring = 0; ring < n; ++ring)
        ringRadius[ring] = ringTable[ring] * growth;
    textureRadius[0] = ringRadius[0] / 2.0;
    textureRadius[n - 1] = ringRadius[n - 1] / 2.0;
    for (uint32_t ring = 1; ring + 1 < n; ++ring)
        textureRadius[ring] =
            (ringRadius[ring] + kTypes[type].k[ring - 1] * fade * (ringRadius[ring + 1] - ringRadius[ring - 1])) / 2.0;
}

// Draw emits bands from ring i to ring i + 1 for i below this value, so this is the outermost ring
// index it reads. The value need not equal ringCount - 1: type 8 has 10 rings and returns 3.
uint32_t Distortion::LastBandRing() const
{
    switch (type) {
    case 0:
    case 1:
    case 2:
    case 7:
    case 8:
        return 3;
    case 12:
        return 7;
    case 6:
    case 13:
        return 9;
    default:
        return 5;
    }
}

void Distortion::Draw(double screenScale)
{
    if (!initialized || !setUp || !active)
        return;
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, texture);
    glEnable(GL_BLEND);
    // The texture is RGB and the vertex colour is opaque white. Under MODULATE with this blend
    // function, the bands therefore replace the pixels beneath them.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);

    const double px0 = tracking ? *watchedX - offsetX : x;
    const double py0 = tracking ? *watchedY - offsetY : y;
    const double cx = Transformation::shipTargetDisplayX + (px0 - Transformation::shipTargetX) * screenScale;
    const double cy = Transformation::shipTargetDisplayY + (py0 - Transformation::shipTargetY) * screenScale;

    // The viewport being drawn into, in window pixels; the game area's units map onto it.
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    const double pixelsX = glBuffer->displayOverGameX;
    const double pixelsY = glBuffer->displayOverGameY;
    // The centre is truncated to whole pixels so that the copied square lines up with the pixel
    // grid.
    const double centreX = std::trunc(cx * pixelsX);
    const double centreY = std::trunc(cy * pixelsY);
    // Far off the screen (or not a number) there is nothing to copy.
    if (std::fabs(centreX) < 1.0e6 && std::fabs(centreY) < 1.0e6) {
        // This is the lower-left corner of the copied square, in viewport pixels.
        const int32_t px = static_cast<int32_t>(centreX) - halfWidth;
        const int32_t py = static_cast<int32_t>(centreY) - halfHeight;
        // The four margins clip the square to the viewport. For example, a 256-pixel square
        // centred at x = 50 has px = -78, so texture columns 78 onward receive window columns from
        // viewport[0]. Texels outside the copied part keep what they held before.
        const int32_t left = px < 0 ? -px : 0;
        const int32_t bottom = py < 0 ? -py : 0;
        const int32_t right = px + textureWidth - viewport[2] > 0 ? px + textureWidth - viewport[2] : 0;
        const int32_t top = py + textureHeight - viewport[3] > 0 ? py + textureHeight - viewport[3] : 0;
        const int32_t width = textureWidth - left - right;
        const int32_t height = textureHeight - bottom - top;
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
        // A square wholly outside the viewport copies nothing; the bands then show what the texture held.
        if (width > 0 && height > 0)
            glCopyTexSubImage2D(GL_TEXTURE_2D, 0, left, bottom, viewport[0] + px + left, viewport[1] + py + bottom,
                width, height);
    }

    const uint32_t segments = IsBlackHole(type) ? 64 : 32;
    glBindTexture(GL_TEXTURE_2D, texture);
    glBegin(GL_TRIANGLE_STRIP);
    for (uint32_t ring = 0; ring < LastBandRing(); ++ring) {
        // A band is skipped while its outer edge has no positive radius, which also catches NaN.
        // At p = 0, growth is 0 and an expanding wave draws nothing.
        if (!(ringRadius[ring + 1] > 0.0))
            continue;
        // Running k up to segments repeats angle 0, which closes each band.
        for (uint32_t k = 0; k <= segments; ++k) {
            const double a = 2.0 * kPi * k / segments;
            const double c = Trigonometry::Cos(a);
            const double s = Trigonometry::Sin(a);
            // Alternating the inner and outer edge at each angle makes the strip's triangles fill
            // the band.
            for (uint32_t edge = ring; edge <= ring + 1; ++edge) {
                glColor4d(1.0, 1.0, 1.0, 1.0);
                glTexCoord2d(0.5 + textureRadius[edge] * c, 0.5 + textureRadius[edge] * s);
                glVertex2d(cx + ringRadius[edge] * radiusX * c, cy + ringRadius[edge] * radiusY * s);
            }
        }
    }
    glEnd();
    if (IsBlackHole(type)) {
        // Texturing is switched off so that the fan is plain black over the rim's disc. It is
        // switched back on afterwards, leaving the state as Draw set it.
        glDisable(GL_TEXTURE_2D);
        glColor3d(0.0, 0.0, 0.0);
        glBegin(GL_TRIANGLE_FAN);
        glVertex2d(cx, cy);
        for (uint32_t k = 0; k <= segments; ++k) {
            const double a = 2.0 * kPi * k / segments;
            glVertex2d(cx + ringRadius[5] * radiusX * Trigonometry::Cos(a), cy + ringRadius[5] * radiusY * Trigonometry::Sin(a));
        }
        glEnd();
        glEnable(GL_TEXTURE_2D);
    }
}
