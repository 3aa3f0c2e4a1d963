// Random draws, sprite starts, wandering, edge turns and the glow shared by goodies and teleporters.
#include "player/PickupMotion.h"

#include "display/BaseSprite.h"
#include "display/SpriteImage.h"
#include "effects/Collisions.h"
#include "foundation/RandomNumber.h"
#include "foundation/Transformation.h"

#include <GL/gl.h>

namespace pickupmotion {

double Between(double low, double high)
{
    // It scales one generator fraction onto the span. Equal bounds give low, and a low above high
    // is still accepted, drawing downward from low.
    return low + (high - low) * RandomNumber::Fraction();
}

double RandomSign()
{
    // Half of the 32-bit range, the values with the top bit set, gives +1.
    return RandomNumber::Crank() >= 0x80000000u ? 1.0 : -1.0;
}

// Only one turn is added or removed. For example, 7.0 becomes about 0.717 and -1.0 becomes about
// 5.283, but an angle beyond two turns stays outside the range.
double IntoTurn(double angle)
{
    if (angle >= kFullTurn)
        angle -= kFullTurn;
    else if (angle < 0.0)
        angle += kFullTurn;
    return angle;
}

void DrawSpin(uint32_t spins, double low, double high, uint32_t randomDirection, float* angle, float* rate)
{
    *angle = 0.0f;
    *rate = 0.0f;
    // Only a value of exactly 1 means "spins"; any other value leaves both outputs at 0.
    if (spins != 1)
        return;
    *angle = static_cast<float>(RandomNumber::Angle());
    // For example, a range of 30 to 90 degrees with a fraction of 0.5 gives 60 degrees, which is
    // about 1.047 radians per second.
    double value = Between(low, high) * kDegreesToRadians;
    if (randomDirection == 1)
        value *= RandomSign();
    *rate = static_cast<float>(value);
}

bool StartSprite(BaseSprite& sprite, SpriteImage* image, double altitude, double x, double y, bool randomFrame)
{
    // On failure the sprite is reset to its default state, so no half-bound sprite remains.
    if (image == nullptr || !sprite.Initialize(image, altitude, 0.0)) {
        sprite = BaseSprite {};
        return false;
    }
    sprite.active = true;
    sprite.x = x;
    sprite.y = y;
    sprite.angle = 0.0;
    sprite.animating = image->firstFrame < image->lastFrame;
    if (randomFrame) {
        // The frame is the truncated position, so a draw of 3.7 shows frame 3. Without
        // randomFrame, the frame fields keep whatever Initialize set.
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
    }
    return true;
}

// It has three cases: turning up toward the target, turning down toward it, or sitting on the
// target until nextTurnTime. When a turn overshoots, the heading is clamped onto the target and
// the next turn is scheduled.
void WanderStep(const Wander& wander, double now, double dt)
{
    float& heading = *wander.heading;
    float& target = *wander.targetHeading;
    const auto scheduleNext = [&] {
        *wander.nextTurnTime = static_cast<float>(now + Between(wander.intervalMinimum, wander.intervalMaximum));
    };
    if (heading < target) {
        heading = static_cast<float>(heading + dt * *wander.turnRate);
        if (heading >= target) {
            heading = target;
            scheduleNext();
        }
    } else if (heading > target) {
        heading = static_cast<float>(heading - dt * *wander.turnRate);
        if (heading <= target) {
            heading = target;
            scheduleNext();
        }
    } else if (now >= *wander.nextTurnTime) {
        // The heading is wrapped only when a new target is drawn. The target is built from the
        // wrapped heading and may itself lie outside [0, 2 pi), and the heading follows it there.
        heading = static_cast<float>(IntoTurn(heading));
        const double sign = RandomSign();
        // The draws always come in the order sign, angle, rate and interval from the shared
        // generator. For example, heading 1.0 with sign -1 and 45 degrees gives a target of about
        // 0.215.
        target = static_cast<float>(heading + sign * Between(wander.angleMinimum, wander.angleMaximum) * kDegreesToRadians);
        *wander.turnRate = static_cast<float>(Between(wander.rateMinimum, wander.rateMaximum) * kDegreesToRadians);
        // With instant, the heading jumps to the target and the next turn is scheduled at once.
        // The rate is still drawn, so the generator sequence stays the same.
        if (wander.instant) {
            heading = target;
            scheduleNext();
        }
    }
}

uint32_t TurnAtEdges(double x, double y, float sinHeading, float cosHeading, float* heading, float* targetHeading)
{
    const Collisions* field = Collisions::collisions;
    // Without a collision field it returns 0 and leaves the heading as it was.
    if (field == nullptr)
        return 0;
    const Collisions::Boundary& edge = field->outerFlightBoundary;
    uint32_t beyond = 0;
    // The "beyond" bit is set whatever the heading, but the heading is mirrored only when it
    // carries the point further out. For example, past maxX with heading 1.0 it becomes about
    // 5.283. That mirror keeps the cosine, so the vertical test below still holds with the old
    // cosHeading.
    if (x > edge.maxX || x < edge.minX) {
        beyond |= 1;
        if ((x > edge.maxX && sinHeading > 0.0f) || (x < edge.minX && sinHeading < 0.0f))
            *heading = *targetHeading = static_cast<float>(kFullTurn - *heading);
    }
    if (y > edge.maxY || y < edge.minY) {
        beyond |= 2;
        // Mirroring to pi - heading keeps the sine and flips the cosine. For example, 0.5 becomes
        // about 2.642.
        if ((y > edge.maxY && cosHeading > 0.0f) || (y < edge.minY && cosHeading < 0.0f))
            *heading = *targetHeading = static_cast<float>(kPi - *heading);
    }
    return beyond;
}

void DrawGlow(const SpriteImage* glow, double x, double y, double red, double green, double blue, double alpha)
{
    if (glow == nullptr)
        return;
    const double sx = Transformation::DisplayX(x);
    const double sy = Transformation::DisplayY(y);
    // The play-field point is converted to display coordinates, and the glow is skipped when its
    // radius circle misses the screen.
    if (!Transformation::IsVisible(sx, sy, glow->radius))
        return;
    // The texture is modulated by the colour and blended with source alpha onto the destination,
    // which adds it. These GL states stay set after the function returns.
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    glColor4d(red, green, blue, alpha);
    glEnable(GL_BLEND);
    glow->RenderImage(sx, sy, 0, 0.0, 1.0, 1.0);
}

} // namespace pickupmotion
