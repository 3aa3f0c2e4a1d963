// One crater or splash: its start, its life near the view and its fade.
#include "interface/Doodad.h"

#include "display/SpriteImage.h"
#include "display/SpriteSheetHeader.h"
#include "foundation/RandomNumber.h"
#include "foundation/Transformation.h"
#include "foundation/VideoTimer.h"

#include <cmath>

namespace {

// Loop mode 1 runs either way at random, 2 backwards, every other mode forwards.
double FrameDirectionFor(const SpriteImage& image)
{
    // The value 2 x fraction, truncated and taken modulo 2, is 0 or 1, giving a direction of -1 or
    // +1.
    if (image.loopMode == SpriteSheetHeader::kBackAndForth)
        return 2.0 * static_cast<double>(static_cast<uint32_t>(2.0 * RandomNumber::Fraction()) % 2) - 1.0;
    if (image.loopMode == SpriteSheetHeader::kReverseLooping)
        return -1.0;
    return 1.0;
}

} // namespace

bool Doodad::Initialize()
{
    // Both flags are cleared first so a failure leaves the doodad unusable.
    initialized = false;
    active = false;
    videoTimer = VideoTimer::videoTimer;
    if (videoTimer == nullptr)
        return false;
    // The area is reset to the default here, so InitializeScreenSize must come after Initialize to
    // take effect.
    areaWidth = kDefaultArea;
    areaHeight = kDefaultArea;
    initialized = true;
    return true;
}

void Doodad::InitializeScreenSize(double width, double height)
{
    areaWidth = width;
    areaHeight = height;
}

bool Doodad::StartDoodad(SpriteImage* newImage, double newX, double newY, bool newLasting, double newDuration)
{
    if (newImage == nullptr || videoTimer == nullptr)
        return false;
    doodadX = static_cast<float>(newX);
    doodadY = static_cast<float>(newY);
    lasting = newLasting;
    duration = newDuration;
    doodadAngle = static_cast<float>(RandomNumber::Fraction() * RandomNumber::kFullTurn);

    // The sprite is initialised at the origin; the stored position and angle are copied onto it
    // afterwards.
    if (!BaseSprite::Initialize(newImage, 0.0, 0.0))
        return false;
    x = doodadX;
    y = doodadY;
    angle = doodadAngle;
    // An image with a single frame is not animated.
    animating = newImage->lastFrame > newImage->firstFrame;

    const double now = videoTimer->gameTime;
    if (lasting) {
        const double span = static_cast<double>(newImage->lastFrame) - static_cast<double>(newImage->firstFrame);
        // A crater starts at a random point between its first and last frames.
        framePosition = newImage->firstFrame + span * RandomNumber::Fraction();
        frame = static_cast<uint16_t>(framePosition);
        frameDirection = FrameDirectionFor(*newImage);
        endTime = now + duration;
    } else {
        framePosition = 0.0;
        frame = 0;
        frameDirection = FrameDirectionFor(*newImage);
        endTime = now + duration;
        // A splash shows its whole animation once, even when that outlasts the duration.
        if (newImage->frameCount > 1 && newImage->frameRate > 0.0) {
            // Example: 12 frames at 24 per second take 0.5 s, so a 0.3 s splash ends at now + 0.5.
            const double animation = newImage->frameCount / newImage->frameRate;
            if (animation > duration)
                endTime = now + animation;
        }
    }
    fading = false;
    fadeStrength = 0.0;
    active = true;
    return true;
}

void Doodad::Update()
{
    if (!active || videoTimer == nullptr)
        return;
    const double now = videoTimer->gameTime;
    if (fading) {
        if (now >= fadeEnd) {
            fadeStrength = 1.0;
            active = false;
            return;
        }
        // Strength rises linearly from 0 at the fade start to 1 at its end: 1 s in gives 0.5.
        fadeStrength = (now - fadeStart) * (1.0 / kFadeTime);
        BaseSprite::Update();
        return;
    }
    if (now < endTime) {
        BaseSprite::Update();
        return;
    }
    // A splash ends outright at its end time, with no fade.
    if (!lasting) {
        active = false;
        return;
    }
    // The view is taken as the ship's target; the area is the full visible width and height, so a
    // crater stays while it is within that distance on both axes.
    const bool outOfView = std::abs(Transformation::shipTargetX - doodadX) > areaWidth
        || std::abs(Transformation::shipTargetY - doodadY) > areaHeight;
    if (outOfView || now >= endTime + kLingerLimit) {
        fading = true;
        fadeStart = now;
        fadeEnd = now + kFadeTime;
    }
    BaseSprite::Update();
}

void Doodad::Draw() const
{
    if (!active)
        return;
    if (fading)
        BaseSprite::Draw(PlayFieldTransform::FadeOut, fadeStrength);
    else
        BaseSprite::Draw();
}

void Doodad::DrawShadow() const
{
    if (!active)
        return;
    // The shadow fades with the sprite; when not fading it is drawn at strength 0.
    BaseSprite::Draw(PlayFieldTransform::Shadow, fading ? fadeStrength : 0.0);
}
