// One floater's start, its states over time and its draw.
#include "interface/Floater.h"

#include "display/SpriteImage.h"
#include "foundation/Logger.h"
#include "foundation/VideoTimer.h"

bool Floater::Initialize()
{
    // Clears initialized first, so a failed call leaves the floater ignored by StartFloater,
    // Update and Draw.
    initialized = false;
    active = false;
    state = kIdle;
    x = y = 0.0;
    fade = 0.0;
    fadeInRate = fadeOutRate = 0.0;
    driftStart = startTime = 0.0;
    videoTimer = VideoTimer::videoTimer;
    if (videoTimer == nullptr) {
        LOG_MESSAGE("The VideoTimer singleton pointer could not be obtained.");
        return false;
    }
    initialized = true;
    return true;
}

void Floater::StartFloater(SpriteImage* newImage, double newX, double newY, double newAccelerationX,
                           double newAccelerationY, double newFadeInTime, double newFadeOutTime, double newDriftTime,
                           double delay)
{
    if (!initialized || newImage == nullptr)
        return;
    image = newImage;
    x = newX;
    y = newY;
    accelerationX = newAccelerationX;
    accelerationY = newAccelerationY;
    fadeInTime = newFadeInTime;
    fadeOutTime = newFadeOutTime;
    driftTime = newDriftTime;
    velocityX = velocityY = 0.0;
    // fade starts at 1 (invisible) and the fade-in rate is negative: a fade-in of 0.5 s gives -2
    // per second, so about 30 steps of 1/60 s bring it to 0.
    fade = 1.0;
    // A zero fade time makes an infinite rate: the fade completes in the first step.
    fadeInRate = -1.0 / fadeInTime;
    fadeOutRate = 1.0 / fadeOutTime;
    if (delay == 0.0) {
        state = kFadingIn;
    } else {
        startTime = videoTimer->gameTime + delay;
        state = kWaiting;
    }
    active = true;
}

void Floater::Update()
{
    if (!initialized || !active)
        return;
    const double now = videoTimer->gameTime;
    const double dt = videoTimer->GetTimeStep();
    switch (state) {
    case kIdle:
        active = false;
        break;
    case kWaiting:
        if (now > startTime)
            state = kFadingIn;
        break;
    case kFadingIn:
        fade += dt * fadeInRate;
        // Written as a negated comparison so that a NaN fade also ends the stage: with an infinite
        // rate, a zero time step makes the product NaN.
        if (!(fade >= 0.0)) {
            fade = 0.0;
            state = kDrifting;
            driftStart = now;
        }
        break;
    case kDrifting:
        // The step that ends the drift does not move the sprite.
        if (now > driftStart + driftTime) {
            state = kFadingOut;
            break;
        }
        velocityX += dt * accelerationX;
        velocityY += dt * accelerationY;
        x += dt * velocityX;
        y += dt * velocityY;
        break;
    case kFadingOut:
        fade += dt * fadeOutRate;
        if (!(fade <= 1.0)) {
            fade = 1.0;
            state = kDone;
            break;
        }
        // During the fade-out the floater keeps moving and speeds up half as fast again as while
        // drifting.
        velocityX += dt * 1.5 * accelerationX;
        velocityY += dt * 1.5 * accelerationY;
        x += dt * velocityX;
        y += dt * velocityY;
        break;
    // kDone lasts one update: the next one returns the floater to idle and inactive.
    case kDone:
    default:
        state = kIdle;
        active = false;
        break;
    }
}

void Floater::Draw() const
{
    if (!initialized || !active || image == nullptr)
        return;
    // A waiting floater is not drawn; a drifting one is drawn plain, without the fade transform.
    if (state == kFadingIn || state == kFadingOut)
        image->Draw(x, y, 0.0, 1.0, PlayFieldTransform::FadeOut, fade);
    else if (state == kDrifting)
        image->Draw(x, y, 0.0);
}
