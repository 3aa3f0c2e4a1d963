// Object sprites: binding, animation by the sheet's loop mode, the fall under gravity, culling and the draws.
#include "display/BaseSprite.h"

#include "display/SpriteImage.h"
#include "display/SpriteSheetHeader.h"

#include "foundation/VideoTimer.h"

#include <cmath>

bool BaseSprite::Initialize(SpriteImage* newImage, double newAltitude, double newFallSpeed)
{
    // Every field is reset before the checks, so a failed call leaves the sprite inactive with no
    // sheet.
    active = false;
    falling = false;
    flat = true;
    clock = nullptr;
    image = nullptr;
    x = y = angle = altitude = fallSpeed = framePosition = 0.0;
    frame = 0;

    clock = VideoTimer::videoTimer;
    if (clock == nullptr || newImage == nullptr)
        return false;

    image = newImage;
    animating = false;
    framePosition = image->firstFrame;
    frame = image->firstFrame;
    frameDirection = 1.0;

    // A negative altitude leaves altitude at 0 and flat set, and 0 also leaves it flat; only a
    // positive value turns on the altitude scale.
    if (newAltitude >= 0.0) {
        altitude = newAltitude;
        flat = newAltitude == 0.0;
    }
    baseAltitude = newAltitude;

    // Any non-zero fall speed starts a fall and turns off flat, even when the altitude is 0.
    if (newFallSpeed == 0.0) {
        fallSpeed = 0.0;
        falling = false;
    } else {
        falling = true;
        flat = false;
        fallSpeed = newFallSpeed;
    }
    active = true;
    return true;
}

void BaseSprite::Animate(double step)
{
    const double rate = image->frameRate;
    const double first = image->firstFrame;
    const double last = image->lastFrame;
    switch (image->loopMode) {
    case SpriteSheetHeader::kLooping:
        // Example: first 2, last 5, rate 10 and step 0.05 add 0.5; 5.8 becomes 6.3, which reaches
        // last + 1, and wraps to 2.
        framePosition += rate * step;
        if (framePosition >= last + 1.0)
            framePosition = first;
        break;
    case SpriteSheetHeader::kBackAndForth:
        framePosition += frameDirection * rate * step;
        // Mirrored about first + 0.5 at the low end as about last + 0.5 at the high end, for any first frame.
        if (first > framePosition) {
            // With first 2 and last 5, 1.7 becomes 4 + 1 - 1.7 = 3.3, its mirror about 2.5; at the
            // high end 6.3 becomes 5 - 0.3 = 4.7.
            framePosition = 2.0 * first + 1.0 - framePosition;
            frameDirection = 1.0;
        } else if (framePosition >= last + 1.0) {
            framePosition = last - (framePosition - (last + 1.0));
            frameDirection = -1.0;
        }
        break;
    case SpriteSheetHeader::kReverseLooping:
        framePosition -= rate * step;
        if (first > framePosition)
            framePosition = last + 0.99;
        break;
    default:
        break;
    }
    // One wrap or reflection per frame: a step longer than the whole range (a long frame, a fast sheet) would
    // otherwise leave the range, and below 0 the frame number would wrap in 16 bits.
    if (first <= last) {
        if (framePosition < first)
            framePosition = first;
        else if (framePosition >= last + 1.0)
            framePosition = last + 0.99;
    }
    // The negated test also sends NaN to 0.
    if (!(framePosition >= 0.0))
        framePosition = 0.0;
    else if (framePosition > 65535.0)
        framePosition = 65535.0;
    // Truncation: 5.99 gives frame 5.
    frame = static_cast<uint16_t>(framePosition);
}

void BaseSprite::Update()
{
    if (clock == nullptr)
        return;
    // The frame advance and the fall share this one step.
    const double step = clock->GetTimeStep();
    if (animating && image != nullptr)
        Animate(step);
    if (falling) {
        // The speed is raised before the altitude drops: speed 10 and step 0.5 give 10 + 48 * 0.5
        // = 34, and the altitude falls by 17.
        fallSpeed += kGravity * step;
        altitude -= step * fallSpeed;
        // The negated test also lands a NaN altitude.
        if (!(altitude > 0.0)) {
            // Landed: the sprite stops drawing until it is initialised again.
            altitude = 0.0;
            falling = false;
            flat = true;
            active = false;
        }
    }
}

bool BaseSprite::IsVisibleAt(double displayX, double displayY) const
{
    // The sheet's radius widens the visible area, so a sprite whose centre is just off screen
    // still draws its edge.
    return Transformation::IsVisible(displayX, displayY, image->radius);
}

bool BaseSprite::IsShown(double* displayX, double* displayY) const
{
    // The outputs are written only past this check; the callers start them at 0.
    if (!active || image == nullptr)
        return false;
    *displayX = DisplayX();
    *displayY = DisplayY();
    return IsVisibleAt(*displayX, *displayY);
}

void BaseSprite::Draw() const
{
    double displayX = 0.0;
    double displayY = 0.0;
    if (!IsShown(&displayX, &displayY))
        return;
    image->Draw(displayX, displayY, frame, angle, AltitudeScale());
}

void BaseSprite::Draw(PlayFieldTransform transform, double strength) const
{
    double displayX = 0.0;
    double displayY = 0.0;
    if (!IsShown(&displayX, &displayY))
        return;
    image->Draw(displayX, displayY, frame, angle, AltitudeScale(), transform, strength);
}

void BaseSprite::DrawScaled(double scaleX, double scaleY) const
{
    double displayX = 0.0;
    double displayY = 0.0;
    if (!IsShown(&displayX, &displayY))
        return;
    const double scale = AltitudeScale();
    image->DrawScaled(displayX, displayY, frame, angle, scaleX * scale, scaleY * scale);
}

void BaseSprite::DrawScaled(double scaleX, double scaleY, PlayFieldTransform transform, double strength) const
{
    double displayX = 0.0;
    double displayY = 0.0;
    if (!IsShown(&displayX, &displayY))
        return;
    const double scale = AltitudeScale();
    image->DrawScaled(displayX, displayY, frame, angle, scaleX * scale, scaleY * scale, transform, strength);
}

void BaseSprite::DrawShadow() const
{
    DrawShadow(1.0);
}

void BaseSprite::DrawShadow(double strength) const
{
    if (!active || image == nullptr || altitude == 0.0)
        return;
    // y grows upward, so subtracting the altitude moves the shadow down while adding it moves the
    // shadow right: altitude 20 puts it 20 units right of and 20 below the sprite.
    const double shadowX = DisplayX() + altitude;
    const double shadowY = DisplayY() - altitude;
    // The shadow is culled at its own position, so it can draw while the sprite itself is off
    // screen.
    if (!IsVisibleAt(shadowX, shadowY))
        return;
    // ShadowScale gives the sprite's size at altitude 0: base altitude 64 gives 1 - 64/128 = 0.5.
    // The strength is halved by kShadowStrength.
    image->Draw(shadowX, shadowY, frame, angle, ShadowScale(), PlayFieldTransform::Shadow, strength * kShadowStrength);
}

void BaseSprite::DrawOnScreen() const
{
    // The screen draws skip the active check and the view conversion: x and y are used as display
    // coordinates.
    if (image != nullptr)
        image->Draw(x, y, frame, angle, AltitudeScale());
}

void BaseSprite::DrawOnScreen(double screenX, double screenY) const
{
    // Scale 1 here: this overload ignores altitude.
    if (image != nullptr)
        image->Draw(screenX, screenY, frame, angle, 1.0);
}

void BaseSprite::DrawOnScreen(PlayFieldTransform transform, double strength) const
{
    if (image != nullptr)
        image->Draw(x, y, frame, angle, AltitudeScale(), transform, strength);
}

void BaseSprite::DrawOnScreenScaled(double scaleX, double scaleY) const
{
    if (image == nullptr)
        return;
    const double scale = AltitudeScale();
    image->DrawScaled(x, y, frame, angle, scaleX * scale, scaleY * scale);
}

void BaseSprite::DrawOnScreenScaled(double scaleX, double scaleY, PlayFieldTransform transform, double strength) const
{
    if (image == nullptr)
        return;
    const double scale = AltitudeScale();
    image->DrawScaled(x, y, frame, angle, scaleX * scale, scaleY * scale, transform, strength);
}
