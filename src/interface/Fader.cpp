// One fade tile: its start, its motion and colour over time, and its drawing.
#include "interface/Fader.h"

#include "display/SpriteImage.h"
#include "display/SpriteQuadBatch.h"
#include "foundation/Logger.h"
#include "foundation/RandomNumber.h"
#include "foundation/VideoTimer.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

namespace {

constexpr double kPi = 3.141592653589793;

} // namespace

bool Fader::Initialize(SpriteImage* tileImage)
{
    LOG_FUNCTION();
    *this = Fader();
    videoTimer = VideoTimer::videoTimer;
    if (videoTimer == nullptr) {
        LOG_MESSAGE("The VideoTimer singleton pointer could not be obtained.");
        return LOG_FAILURE(false);
    }
    if (!sprite.Initialize(tileImage, 0.0, 0.0)) {
        LOG_MESSAGE("Could not successfully initialize the base sprite.");
        return LOG_FAILURE(false);
    }
    image = tileImage;
    initialized = true;
    LOG_RETURN(true);
}

double Fader::Ease(double s)
{
    // A cosine ease from 0 to 1: 0 at s = 0, 0.5 at s = 0.5, 1 at s = 1, flat at both ends.
    return 1.0 - (0.5 * std::cos(kPi * s) + 0.5);
}

void Fader::StartFader(double fromX, double fromY, double toX, double toY, double newScaleX, double newScaleY,
    bool uncover, double minDuration, double maxDuration, double minDelay, double maxDelay, double startRed,
    double startGreen, double startBlue, double endRed, double endGreen, double endBlue)
{
    if (!initialized)
        return;
    startX = fromX;
    startY = fromY;
    endX = toX;
    endY = toY;
    deltaX = endX - startX;
    deltaY = endY - startY;
    currentX = startX;
    currentY = startY;
    scaleX = newScaleX;
    scaleY = newScaleY;
    startColor[0] = startRed;
    startColor[1] = startGreen;
    startColor[2] = startBlue;
    endColor[0] = endRed;
    endColor[1] = endGreen;
    endColor[2] = endBlue;
    for (int32_t channel = 0; channel < 3; ++channel)
        currentColor[channel] = startColor[channel];

    const uint32_t motion = uncover ? kUncovering : kCovering;
    // With no delay the motion starts at once and one random number is drawn, for the duration;
    // otherwise two are drawn, the delay and then the duration.
    if (maxDelay == 0.0) {
        const double duration = minDuration + (maxDuration - minDuration) * RandomNumber::Fraction();
        state = motion;
        startTime = videoTimer->gameTime;
        // Rate is progress per second, signed by direction: a 0.5 s uncover gives 2.0 and a cover
        // -2.0; a zero duration gives a rate large enough to finish on the first step.
        rate = duration > 0.0 ? (uncover ? 1.0 : -1.0) / duration : (uncover ? 1e9 : -1e9);
    } else {
        startTime = videoTimer->gameTime + minDelay + (maxDelay - minDelay) * RandomNumber::Fraction();
        const double duration = minDuration + (maxDuration - minDuration) * RandomNumber::Fraction();
        state = kWaiting;
        rate = duration > 0.0 ? (uncover ? 1.0 : -1.0) / duration : (uncover ? 1e9 : -1e9);
    }
    nextState = motion;
    // Uncovering runs progress from 0 up to 1, covering from 1 down to 0.
    progress = uncover ? 0.0 : 1.0;
    sprite.x = currentX;
    sprite.y = currentY;
    active = true;
}

void Fader::Update()
{
    if (!initialized || !active)
        return;
    const double dt = videoTimer->GetTimeStep();
    switch (state) {
    case kIdle:
        active = false;
        break;
    case kWaiting:
        // A waiting tile switches to its motion once game time passes its drawn start time; no
        // progress is made on that update.
        if (videoTimer->gameTime > startTime)
            state = nextState;
        break;
    case kUncovering:
        progress += rate * dt;
        // In both directions the colour moves from the start colour toward the end colour as the
        // motion proceeds.
        for (int32_t channel = 0; channel < 3; ++channel)
            currentColor[channel] = startColor[channel] + (endColor[channel] - startColor[channel]) * progress;
        // Past 1 the progress is clamped and the tile stops; later updates leave it in place.
        if (progress > 1.0) {
            progress = 1.0;
            state = kArrived;
        }
        currentX = startX + deltaX * Ease(progress);
        currentY = startY + deltaY * Ease(progress);
        break;
    case kCovering:
        progress += rate * dt;
        for (int32_t channel = 0; channel < 3; ++channel)
            currentColor[channel] = startColor[channel] + (endColor[channel] - startColor[channel]) * (1.0 - progress);
        if (progress < 0.0) {
            progress = 0.0;
            state = kArrived;
        }
        // Easing 1 - progress makes a cover travel from start to end, as an uncover does.
        currentX = startX + deltaX * Ease(1.0 - progress);
        currentY = startY + deltaY * Ease(1.0 - progress);
        break;
    default:
        break;
    }
    sprite.x = currentX;
    sprite.y = currentY;
}

bool Fader::IsDrawn(double* strength) const
{
    double drawnStrength = 0.0;
    bool drawn = false;
    if (initialized && active) {
        switch (state) {
        case kWaiting:
            // A waiting tile is drawn, unfaded, only when it will uncover, so the screen stays
            // covered until its motion starts.
            drawn = nextState == kUncovering;
            break;
        case kCovering:
        case kUncovering:
            drawn = true;
            // While moving, the fade strength is the progress, so an uncovering tile fades out and
            // a covering one fades in.
            drawnStrength = progress;
            break;
        case kArrived:
            // An arrived tile stays drawn only after covering, keeping the screen covered.
            drawn = nextState == kCovering;
            break;
        default:
            break;
        }
    }
    if (strength != nullptr)
        *strength = drawnStrength;
    return drawn;
}

bool Fader::PrepareImage(double* strength) const
{
    if (!IsDrawn(strength) || image == nullptr)
        return false;
    // The colour is written into the image itself, so it must be set right before each tile is
    // drawn.
    image->drawRed = currentColor[0];
    image->drawGreen = currentColor[1];
    image->drawBlue = currentColor[2];
    return true;
}

void Fader::Draw() const
{
    double strength = 0.0;
    if (!PrepareImage(&strength))
        return;
    sprite.DrawOnScreenScaled(scaleX, scaleY, PlayFieldTransform::DrawColorFading, strength);
}

void Fader::Draw(SpriteQuadBatch& batch) const
{
    double strength = 0.0;
    if (!PrepareImage(&strength))
        return;
    // The colour of the draw-colour fading transform, clamped to [0, 1] as the fixed pipeline clamps it.
    const auto channel = [](double value) { return static_cast<float>(std::clamp(value, 0.0, 1.0)); };
    // Each channel is darkened by the strength and alpha is 1 - strength: white at strength 0.25
    // gives 0.75 in all four.
    const float rgba[4] = {channel(currentColor[0] - strength), channel(currentColor[1] - strength),
        channel(currentColor[2] - strength), channel(1.0 - strength)};
    const double scale = sprite.AltitudeScale();
    batch.Add(*image, sprite.x, sprite.y, sprite.frame, sprite.angle, scaleX * scale, scaleY * scale, rgba, GL_ONE,
        GL_ONE_MINUS_SRC_ALPHA);
}
