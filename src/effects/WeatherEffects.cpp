// The weather overlay: set-up from the level's settings, corner gusts, the animation and the quad.
#include "effects/WeatherEffects.h"

#include "display/SpriteImage.h"
#include "display/SpriteManager.h"
#include "foundation/Logger.h"
#include "foundation/SingletonPointer.h"
#include "foundation/RandomNumber.h"
#include "foundation/VideoTimer.h"

#include <GL/gl.h>

#include <cmath>

// Draws a weather overlay: one textured quad over the play area whose texture cycles through up to
// kMaximumFrames sprite images and whose four corners each fade by their own alpha.
// SetUpWeatherEffect caches each frame's texture and texture-coordinate scales from consecutive
// sprite IDs. StartWeatherEffects clears the gusts and turns the overlay on. Update moves the
// corner alphas and the animation position each frame, and Draw builds the quad from the ship and
// view positions and blends it additively. Initialize must run before set-up, and Draw does
// nothing until a set-up has succeeded and the overlay is on.
WeatherEffects weatherEffects;
WeatherEffects* WeatherEffects::weatherEffects = nullptr;

// Each new instance becomes the static weatherEffects and remembers the one it replaced, so the
// destructor can hand the static back.
WeatherEffects::WeatherEffects()
    : previousInstance(weatherEffects)
{
    weatherEffects = this;
}

WeatherEffects::~WeatherEffects()
{
    // Only an instance that is still current restores its predecessor; one destroyed out of order
    // leaves the static as it is.
    if (weatherEffects == this)
        weatherEffects = previousInstance;
}

bool WeatherEffects::Initialize()
{
    LOG_FUNCTION();
    setUp = false;
    on = 0;
    // If the video timer cannot be cached, the function returns before the sprite manager is
    // cached, so this stays null and SetUpWeatherEffect fails.
    spriteManager = nullptr;
    if (!CacheSingletonPointer(videoTimer, VideoTimer::videoTimer, "VideoTimer"))
        return LOG_FAILURE(false);
    if (!CacheSingletonPointer(spriteManager, SpriteManager::spriteManager, "SpriteManager"))
        return LOG_FAILURE(false);
    LOG_RETURN(true);
}

// With every gust end time at 0, the next Update at a positive game time starts a fresh gust in
// each corner, beginning from alpha 0.
void WeatherEffects::ClearGusts()
{
    for (int corner = 0; corner < 4; ++corner)
        cornerAlpha[corner] = gustStart[corner] = gustEnd[corner] = gustStartAlpha[corner] = gustTargetAlpha[corner] = 0.0;
    position = 0.0;
    currentFrame = 0;
}

bool WeatherEffects::SetUpWeatherEffect(uint32_t firstSpriteID, int32_t count, bool withGusts, double intensity,
                                        double variation, double gustInterval, double newTextureScale,
                                        double newFrameRate, double newAreaWidth, double newAreaHeight)
{
    LOG_FUNCTION();
    on = 0;
    // A failed set-up must not leave an earlier level's frames to be drawn with the new settings.
    setUp = false;
    areaWidth = newAreaWidth;
    areaHeight = newAreaHeight;
    // Clamps the count into 0..kMaximumFrames: -3 gives 0, 20 gives 16, and 5 stays 5.
    frameCount = count < 0 ? 0 : (static_cast<uint32_t>(count) > kMaximumFrames ? kMaximumFrames : static_cast<uint32_t>(count));
    gusts = withGusts;
    maximumAlpha = intensity;
    // With intensity 0.8 and variation 0.25, gust targets lie between 0.6 and 0.8.
    minimumAlpha = (1.0 - variation) * intensity;
    // Each gust's length falls within 25% either side of the interval: an interval of 4 gives 3 to
    // 5.
    minimumGustInterval = 0.75 * gustInterval;
    maximumGustInterval = 1.25 * gustInterval;
    // A zero interval would give gusts of zero length, so the corners hold maximumAlpha steadily
    // instead.
    if (gustInterval == 0.0)
        gusts = false;
    textureScale = newTextureScale;
    frameRate = newFrameRate;
    // The settings are already stored at this point, but setUp stays false, so Draw ignores them.
    if (spriteManager == nullptr)
        return LOG_FAILURE(false);
    for (uint32_t frame = 0; frame < frameCount; ++frame) {
        SpriteImage* image = spriteManager->GetSpriteFromResourceID(firstSpriteID + frame);
        if (image == nullptr) {
            LOG_VALUE("Could not access weather sprite with ID %lld.", firstSpriteID + frame);
            return LOG_FAILURE(false);
        }
        frameImage[frame] = image;
        frameTexture[frame] = image->texture;
        frameWidth[frame] = image->drawnWidth;
        frameHeight[frame] = image->drawnHeight;
        // These are texture coordinates per screen unit, so one repeat covers textureScale times
        // the frame's drawn size. A frame 128 wide at scale 2 gives 1/256. A zero scale or width
        // makes the value infinite, which Draw checks for.
        frameUScale[frame] = 1.0 / (textureScale * frameWidth[frame]);
        frameVScale[frame] = 1.0 / (textureScale * frameHeight[frame]);
    }
    // Gusts and the animation restart from zero for the new settings.
    ClearGusts();
    setUp = true;
    LOG_RETURN(true);
}

void WeatherEffects::StartWeatherEffects()
{
    ClearGusts();
    on = 1;
}

void WeatherEffects::Update()
{
    if (videoTimer == nullptr)
        return;
    const double now = videoTimer->gameTime;
    if (!gusts) {
        for (double& alpha : cornerAlpha)
            alpha = maximumAlpha;
    } else {
        for (int corner = 0; corner < 4; ++corner) {
            // A corner whose gust has ended starts a new one from its current alpha, so its
            // strength drifts without jumps.
            if (now > gustEnd[corner]) {
                gustStart[corner] = now;
                // The new gust ends between minimumGustInterval and maximumGustInterval after now,
                // chosen by the random fraction.
                gustEnd[corner] = now + maximumGustInterval + (minimumGustInterval - maximumGustInterval) * RandomNumber::Fraction();
                gustStartAlpha[corner] = cornerAlpha[corner];
                gustTargetAlpha[corner] = minimumAlpha + (maximumAlpha - minimumAlpha) * RandomNumber::Fraction();
            }
        }
        for (int corner = 0; corner < 4; ++corner) {
            const double span = gustEnd[corner] - gustStart[corner];
            // This is the part of the gust that has elapsed. Start 10, end 14 and now 12 give 0.5,
            // so the alpha lies halfway to its target. A zero span goes straight to the target.
            const double f = span > 0.0 ? (now - gustStart[corner]) / span : 1.0;
            cornerAlpha[corner] = gustStartAlpha[corner] + (gustTargetAlpha[corner] - gustStartAlpha[corner]) * f;
        }
    }
    // With no frames, the animation stays at frame 0 and only the alphas move.
    if (frameCount == 0) {
        position = 0.0;
        currentFrame = 0;
        return;
    }
    // The position counts frames as a real number: 12 frames per second over a 0.05 s step adds
    // 0.6.
    position += videoTimer->GetTimeStep() * frameRate;
    // A non-finite step or rate would spoil the position for good, so it restarts at 0.
    if (!std::isfinite(position))
        position = 0.0;
    // Keeps the position in [0, frameCount). The sign fix covers negative rates: -0.5 over 8
    // frames becomes 7.5.
    position = std::fmod(position, static_cast<double>(frameCount));
    if (position < 0.0)
        position += frameCount;
    currentFrame = static_cast<uint32_t>(position) % frameCount;
}

// The area scaled by 1/screenScale is spread evenly beyond both sides of 0..areaWidth. It then
// grows by the ship's distance from the view on every side. Example: area 640 wide, scale 0.5 and
// ship 10 right of the view give k = 1 and dx = 20. Then left = -320 - 20 = -340 and right = -340
// + 1280 + 40 = 980.
WeatherEffects::Quad WeatherEffects::QuadFor(double shipX, double shipY, double viewX, double viewY,
                                             double screenScale) const
{
    const double s = screenScale;
    const double dx = std::fabs(shipX - viewX) / s;
    const double dy = std::fabs(shipY - viewY) / s;
    const double k = 1.0 / s - 1.0;
    Quad quad {};
    quad.left = -0.5 * k * areaWidth - dx;
    quad.bottom = -0.5 * k * areaHeight - dy;
    quad.right = quad.left + areaWidth / s + 2.0 * dx;
    quad.top = quad.bottom + areaHeight / s + 2.0 * dy;
    return quad;
}

void WeatherEffects::Draw(double shipX, double shipY, double viewX, double viewY, double backgroundXOffset,
                          double backgroundYOffset, double screenScale) const
{
    // A zero or negative zoom or texture scale would make the divisions meaningless, so nothing is
    // drawn; the negated tests also reject NaN.
    if (!setUp || on != 1 || frameCount == 0 || !(screenScale > 0.0) || !(textureScale > 0.0))
        return;
    // Falls back to frame 0 if currentFrame is not below the frame count.
    const uint32_t f = currentFrame < frameCount ? currentFrame : 0;
    if (!std::isfinite(frameUScale[f]) || !std::isfinite(frameVScale[f]))
        return;
    const Quad quad = QuadFor(shipX, shipY, viewX, viewY, screenScale);
    // The texture origin shifts with the background's scroll offsets, so the pattern moves with
    // the background rather than with the quad.
    const double sA = (quad.left + backgroundXOffset) * frameUScale[f];
    const double tA = (quad.bottom - backgroundYOffset) * frameVScale[f];
    const double sB = sA + frameUScale[f] * (quad.right - quad.left);
    const double tB = tA + frameVScale[f] * (quad.top - quad.bottom);
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBindTexture(GL_TEXTURE_2D, frameTexture[f]);
    // The texture repeats across the quad.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    // The blend is additive: the texture, weighted by the vertex alpha, is added to the scene, so
    // alpha 0 leaves the scene unchanged.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    glBegin(GL_QUADS);
    // The corner alphas go top-left, top-right, bottom-right, bottom-left, in the order the
    // vertices are given.
    glColor4d(1.0, 1.0, 1.0, cornerAlpha[0]);
    glTexCoord2d(sA, tA);
    glVertex2d(quad.left, quad.top);
    glColor4d(1.0, 1.0, 1.0, cornerAlpha[1]);
    glTexCoord2d(sB, tA);
    glVertex2d(quad.right, quad.top);
    glColor4d(1.0, 1.0, 1.0, cornerAlpha[2]);
    glTexCoord2d(sB, tB);
    glVertex2d(quad.right, quad.bottom);
    glColor4d(1.0, 1.0, 1.0, cornerAlpha[3]);
    glTexCoord2d(sA, tB);
    glVertex2d(quad.left, quad.bottom);
    glEnd();
}
