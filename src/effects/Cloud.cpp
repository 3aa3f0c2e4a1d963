// One cloud: its start from a record, drift, heading changes, edge turns, spin and its two draw passes.
#include "effects/Cloud.h"

#include "effects/Collisions.h"

#include "display/SpriteImage.h"
#include "foundation/RandomNumber.h"
#include "foundation/Transformation.h"
#include "foundation/VideoTimer.h"

#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kFullTurn = 2.0 * kPi;
constexpr double kDegreesToRadians = kPi / 180.0;

// The result is linear in the fraction. For example, minimum 2, maximum 6 and fraction 0.25 give
// 3.
double Between(double minimum, double maximum)
{
    return minimum + (maximum - minimum) * RandomNumber::Fraction();
}

double RandomSign()
{
    // The lower half of the 32-bit range gives −1 and the upper half gives +1.
    return RandomNumber::Crank() < 0x80000000u ? -1.0 : 1.0;
}

// Only one full turn is added or removed. For example, 7.0 becomes about 0.717, while an angle
// more than a turn outside the range stays outside it.
double IntoTurn(double angle)
{
    if (angle >= kFullTurn)
        angle -= kFullTurn;
    else if (angle < 0.0)
        angle += kFullTurn;
    return angle;
}

} // namespace

// Update and the draw passes use the cached timer and collision objects without checking them, so
// this must succeed before they run.
bool Cloud::Initialize()
{
    initialized = false;
    active = false;
    videoTimer = VideoTimer::videoTimer;
    collisions = Collisions::collisions;
    if (videoTimer == nullptr || collisions == nullptr)
        return false;
    initialized = true;
    return true;
}

bool Cloud::StartCloud(const CloudPropertiesResource* record, SpriteImage* newImage, double startX, double startY)
{
    if (record == nullptr)
        return false;
    // The position is set before the reload because the reload copies x and y into the sprite.
    x = static_cast<float>(startX);
    y = static_cast<float>(startY);
    active = true;
    return ReloadCloudProperties(record, newImage);
}

bool Cloud::ReloadCloudProperties(const CloudPropertiesResource* record, SpriteImage* newImage)
{
    // The record is copied, so the caller's record need not outlive the cloud. Reloading a running
    // cloud rerolls its speed, heading and spin but keeps its position.
    properties = *record;
    image = newImage;
    speed = static_cast<float>(Between(properties.minimumSpeed, properties.maximumSpeed));
    heading = static_cast<float>(RandomNumber::Angle());
    // The target equals the heading and the next heading time is 0, so the first Update with
    // heading changes picks a new target at once.
    targetHeading = heading;
    turnRate = 0.0f;
    sinHeading = static_cast<float>(std::sin(heading));
    cosHeading = static_cast<float>(std::cos(heading));
    rotation = static_cast<float>(RandomNumber::Angle());
    spinRate = 0.0f;
    if (properties.useSpin == 1) {
        // Spin rates are given in degrees per second and stored in radians; the spin direction is
        // random only when the record asks for it.
        spinRate = static_cast<float>(Between(properties.minimumSpinRate, properties.maximumSpinRate) * kDegreesToRadians);
        if (properties.randomSpinDirection == 1)
            spinRate = static_cast<float>(spinRate * RandomSign());
    }
    if (image != nullptr && sprite.Initialize(image, 0.0, 0.0)) {
        sprite.active = true;
        sprite.x = x;
        sprite.y = y;
        // A single-frame image does not animate; otherwise the start frame is random within the
        // image's range.
        sprite.animating = image->lastFrame > image->firstFrame;
        sprite.framePosition = Between(image->firstFrame, image->lastFrame);
        sprite.frame = static_cast<uint16_t>(sprite.framePosition);
        switch (image->loopMode) {
        case 1:
            sprite.frameDirection = RandomSign();
            break;
        case 2:
            sprite.frameDirection = -1.0;
            break;
        default:
            sprite.frameDirection = 1.0;
            break;
        }
        sprite.angle = rotation;
    } else {
        // No image: nothing of an earlier cloud in this slot may animate or be drawn.
        sprite = BaseSprite {};
    }
    nextHeadingTime = 0.0;
    scale = static_cast<float>(properties.sizePercent * 0.01);
    const double halfWidth = image != nullptr ? image->drawnWidth * 0.5 : 0.0;
    const double halfHeight = image != nullptr ? image->drawnHeight * 0.5 : 0.0;
    // The radius is the scaled half-diagonal. For example, a 200 x 100 image at 50 % gives
    // √(0.25·(100² + 50²)) ≈ 55.9, which the visibility test uses.
    radius = static_cast<float>(std::sqrt(static_cast<double>(scale) * scale * (halfWidth * halfWidth + halfHeight * halfHeight)));
    for (int channel = 0; channel < 3; ++channel)
        tint[channel] = static_cast<float>(properties.tintPercent[channel] * 0.01);
    shadowStrength = static_cast<float>(properties.shadowPercent * 0.01);
    height = properties.height;
    return true;
}

void Cloud::Update()
{
    const double dt = videoTimer->GetTimeStep();
    const double now = videoTimer->gameTime;
    if (sprite.image != nullptr)
        sprite.Update();
    if (properties.useHeadingChanges == 1) {
        const auto scheduleNext = [&] {
            nextHeadingTime = now + Between(properties.minimumHeadingTime, properties.maximumHeadingTime);
        };
        // The cloud turns toward the target at turnRate. On reaching it, the heading is clamped
        // and the next change is scheduled.
        if (targetHeading > heading) {
            heading = static_cast<float>(heading + dt * turnRate);
            if (heading >= targetHeading) {
                heading = targetHeading;
                scheduleNext();
            }
        } else if (targetHeading < heading) {
            heading = static_cast<float>(heading - dt * turnRate);
            if (heading <= targetHeading) {
                heading = targetHeading;
                scheduleNext();
            }
        } else if (nextHeadingTime <= now) {
            // The heading is wrapped only here, when a new change starts; the target may then lie
            // outside a single turn.
            heading = static_cast<float>(IntoTurn(heading));
            const double sign = RandomSign();
            const double change = Between(properties.minimumHeadingChange, properties.maximumHeadingChange);
            targetHeading = static_cast<float>(heading + sign * change * kDegreesToRadians);
            turnRate = static_cast<float>(Between(properties.minimumTurnRate, properties.maximumTurnRate) * kDegreesToRadians);
            if (properties.turnInstantly == 1) {
                heading = targetHeading;
                scheduleNext();
            }
        }
    }
    sinHeading = static_cast<float>(std::sin(heading));
    cosHeading = static_cast<float>(std::cos(heading));
    // Heading 0 moves along +y, because x uses the sine and y the cosine.
    x = static_cast<float>(x + dt * sinHeading * speed);
    y = static_cast<float>(y + dt * cosHeading * speed);
    const Collisions::Boundary& edge = collisions->outerFlightBoundary;
    // Turning happens only while moving outward, so a cloud past an edge is not flipped back and
    // forth. 2π − heading negates the x motion, π − heading negates the y motion, and setting the
    // target too cancels any turn in progress.
    if ((x > edge.maxX && sinHeading > 0.0f) || (x < edge.minX && sinHeading < 0.0f))
        heading = targetHeading = static_cast<float>(kFullTurn - heading);
    if ((y > edge.maxY && cosHeading > 0.0f) || (y < edge.minY && cosHeading < 0.0f))
        heading = targetHeading = static_cast<float>(kPi - heading);
    if (properties.useSpin == 1)
        rotation = static_cast<float>(IntoTurn(rotation + dt * spinRate));
    sprite.x = x;
    sprite.y = y;
    sprite.angle = rotation;
}

bool Cloud::BoxVisible(double px, double py, double boxRadius)
{
    // A square of half-side boxRadius is tested against the visible area, with bottom taken as
    // below top.
    return px + boxRadius > Transformation::visibleAreaLeft && px - boxRadius < Transformation::visibleAreaRight
        && py + boxRadius > Transformation::visibleAreaBottom && py - boxRadius < Transformation::visibleAreaTop;
}

void Cloud::Draw() const
{
    if (!active || image == nullptr)
        return;
    // World position is shifted by the ship target's display offset to get the draw position.
    const double sx = x + Transformation::shipTargetDisplayX - Transformation::shipTargetX;
    const double sy = y + Transformation::shipTargetDisplayY - Transformation::shipTargetY;
    if (!BoxVisible(sx, sy, radius))
        return;
    // The tint is written onto the image just before drawing, so each cloud sets its own tint even
    // when clouds share an image.
    image->drawRed = tint[0];
    image->drawGreen = tint[1];
    image->drawBlue = tint[2];
    image->DrawScaled(sx, sy, sprite.frame, sprite.angle, scale, scale, PlayFieldTransform::DrawColorFading, 0.0);
}

void Cloud::DrawShadow() const
{
    if (!active || properties.castsShadow == 0 || image == nullptr)
        return;
    // The shadow is moved right and down by the cloud's height.
    const double sx = x + Transformation::shipTargetDisplayX - Transformation::shipTargetX + height;
    const double sy = y + Transformation::shipTargetDisplayY - Transformation::shipTargetY - height;
    if (!BoxVisible(sx, sy, radius))
        return;
    // Above 256 units a shadow would be drawn mirrored: it is not drawn at all.
    const double shadowScale = scale * (1.0 - height * 0.5 / 128.0);
    if (!(shadowScale > 0.0))
        return;
    image->DrawScaled(sx, sy, sprite.frame, sprite.angle, shadowScale, shadowScale, PlayFieldTransform::Shadow,
        shadowStrength);
}
