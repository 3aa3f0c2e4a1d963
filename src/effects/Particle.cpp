// One particle: start, motion toward its end velocity, drag, gusts, frames, spin, colour and scale curves, drawing.
#include "effects/Particle.h"

#include "display/SpriteImage.h"
#include "display/SpriteQuadBatch.h"
#include "foundation/RandomNumber.h"
#include "foundation/Transformation.h"
#include "foundation/Trigonometry.h"
#include "foundation/VideoTimer.h"

#include <GL/gl.h>

#include <cmath>

namespace {

constexpr double kDegreesToRadians = 3.14159265358979323846 / 180.0;
constexpr double kFullTurn = 6.283185307179586;

} // namespace

// Maps the life fraction f (0 to 1) to a progress value. Example at f = 0.5: code 2 gives 0.5, 3
// gives 0.25, 4 gives 0.125, 5 (1 - (1 - f)^2) gives 0.75, 6 (1 - (1 - f)^3) gives 0.875; any
// other code gives 0, which in Update means no fade, no colour change and the start scale.
double Particle::Curve(uint32_t curve, double f)
{
    switch (curve) {
    case 2:
        return f;
    case 3:
        return f * f;
    case 4:
        return f * f * f;
    case 5:
        return 2.0 * f - f * f;
    case 6:
        return 3.0 * f - 3.0 * f * f + f * f * f;
    default:
        return 0.0;
    }
}

// Without the video timer Now reports 0 and Update takes no time step.
bool Particle::Initialize()
{
    initialized = false;
    active = false;
    videoTimer = VideoTimer::videoTimer;
    if (videoTimer == nullptr)
        return false;
    initialized = true;
    return true;
}

double Particle::Now() const
{
    return videoTimer != nullptr ? videoTimer->gameTime : 0.0;
}

void Particle::DrawGust(double now)
{
    // Strength and heading are drawn uniformly between their limits; the heading limits were
    // turned into radians in StartParticle.
    const double strength = gustStrengthMinimum + (gustStrengthMaximum - gustStrengthMinimum) * RandomNumber::Fraction();
    const double heading = gustDirectionMinimum + (gustDirectionMaximum - gustDirectionMinimum) * RandomNumber::Fraction();
    gustX = static_cast<float>(Trigonometry::Sin(heading) * strength);
    gustY = static_cast<float>(Trigonometry::Cos(heading) * strength);
    // The gust stays constant until this time, counted from the time passed in.
    nextGustTime = now + gustInterval;
}

void Particle::StartParticle(SpriteImage* newImage, const ParticleProperties* p, double emitX, double emitY,
                             double sourceVelocityX, double sourceVelocityY)
{
    image = newImage;
    const double now = Now();
    // The emission point moves `offset` along the record's direction, sine for x and cosine for y,
    // so direction 0 points along +y.
    x = static_cast<float>(emitX + Trigonometry::Sin(p->direction) * p->offset);
    y = static_cast<float>(emitY + Trigonometry::Cos(p->direction) * p->offset);

    double heading = p->direction;
    if (p->relativeToSource != 0) {
        // One zero component is enough to give no direction of travel.
        const double base = sourceVelocityX == 0.0 || sourceVelocityY == 0.0
            ? 0.0
            : 3.14159265358979323846 * 0.5 - std::atan2(sourceVelocityY, sourceVelocityX);
        // With randomSide, a coin flip mirrors the direction to the other side of the source's
        // heading.
        if (p->randomSide == 1 && RandomNumber::CoinFlip())
            heading = base - p->direction;
        else
            heading = base + p->direction;
    }
    double vx = p->speed * Trigonometry::Sin(heading);
    double vy = p->speed * Trigonometry::Cos(heading);
    // A fraction of the source's velocity is added on top of the emission velocity.
    if (p->inheritSourceVelocity == 1) {
        vx += sourceVelocityX * p->inheritFraction;
        vy += sourceVelocityY * p->inheritFraction;
    }
    velocityX = static_cast<float>(vx);
    velocityY = static_cast<float>(vy);
    // The end velocity is built from the record's direction alone, not from the heading above.
    endVelocityX = static_cast<float>(p->endSpeed * Trigonometry::Sin(p->direction));
    endVelocityY = static_cast<float>(p->endSpeed * Trigonometry::Cos(p->direction));

    angle = static_cast<float>(p->initialAngle);
    rotates = p->rotates == 1;
    rotationRate = rotates ? static_cast<float>(p->rotationRate) : 0.0f;

    dragEnabled = p->dragEnabled == 1;
    drag = static_cast<float>(p->drag);
    gustsEnabled = p->gustsEnabled == 1;
    gustStrengthMinimum = static_cast<float>(p->gustStrengthMinimum);
    gustStrengthMaximum = static_cast<float>(p->gustStrengthMaximum);
    gustInterval = static_cast<float>(p->gustInterval);
    gustDirectionMinimum = static_cast<float>(p->gustDirectionMinimum * kDegreesToRadians);
    gustDirectionMaximum = static_cast<float>(p->gustDirectionMaximum * kDegreesToRadians);

    // A life of zero or less (or not a number) ends the particle at its first update.
    inverseLifetime = p->lifetime > 0.0 ? static_cast<float>(1.0 / p->lifetime) : 0.0f;
    // A delay shifts both the start and end times, so the life is measured from when the particle
    // appears.
    startTime = now + p->delay;
    endTime = p->lifetime > 0.0 ? startTime + p->lifetime : -1.0;

    additive = p->additive == 1;
    colorChanges = false;
    for (int channel = 0; channel < 4; ++channel) {
        startColor[channel] = static_cast<float>(p->startColor[channel]);
        color[channel] = startColor[channel];
        endColor[channel] = static_cast<float>(p->endColor[channel]);
        // colorChanges lets Update skip the interpolation when the start and end colours match in
        // all four channels.
        if (startColor[channel] != endColor[channel])
            colorChanges = true;
    }
    colorCurve = static_cast<uint16_t>(p->colorCurve);
    alphaCurve = static_cast<uint16_t>(p->alphaCurve);
    scaleCurve = static_cast<uint16_t>(p->scaleCurve);
    animationMode = static_cast<uint16_t>(p->animationMode);
    scale = static_cast<float>(p->startScale);
    startScale = scale;
    endScale = static_cast<float>(p->endScale);
    scaleChange = endScale - startScale;

    // Frames are kept fractional; Draw truncates them to an index.
    frame = image != nullptr ? image->firstFrame : 0.0f;
    frameDirection = 1.0f;
    gustX = 0.0f;
    gustY = 0.0f;
    // With a delay the first gust waits for the first update after the start, so gusts are timed
    // from when the particle begins to move.
    firstGustPending = p->delay > 0.0;
    if (!firstGustPending)
        DrawGust(now);
    active = true;
    time = now;
}

void Particle::Update()
{
    const double now = Now();
    const double step = videoTimer != nullptr ? videoTimer->GetTimeStep() : 0.0;
    // time advances even while the particle waits, so Draw can tell when the delay has passed.
    time = now;
    if (startTime > now)
        return;
    if (now > endTime) {
        active = false;
        return;
    }
    double ax = 0.0;
    double ay = 0.0;
    const double remaining = endTime - now;
    if (remaining > 0.0) {
        // Dividing the gap by the remaining time gives a pull that would reach the end velocity
        // exactly at the end time. Example: velocity 100, end 0 and 2 seconds left give -50 per
        // second squared.
        ax = (endVelocityX - velocityX) / remaining;
        ay = (endVelocityY - velocityY) / remaining;
    } else {
        // At the end time itself the gap to the end velocity is closed at once.
        velocityX = endVelocityX;
        velocityY = endVelocityY;
    }
    if (dragEnabled) {
        // Drag slows the particle in proportion to its speed.
        ax -= velocityX * static_cast<double>(drag);
        ay -= velocityY * static_cast<double>(drag);
    }
    if (gustsEnabled) {
        if (now > nextGustTime || firstGustPending) {
            firstGustPending = false;
            DrawGust(time);
        }
        // The gust is scaled by drag as well, so with drag enabled the two terms pull the velocity
        // toward the gust vector, and a drag value of 0 leaves gusts without effect.
        ax += static_cast<double>(drag) * gustX;
        ay += static_cast<double>(drag) * gustY;
    }
    // Velocity is updated first and the new velocity then moves the position.
    velocityX = static_cast<float>(velocityX + ax * step);
    velocityY = static_cast<float>(velocityY + ay * step);
    x = static_cast<float>(x + velocityX * step);
    y = static_cast<float>(y + velocityY * step);

    // f is the elapsed fraction of the life: 0 at the start time, 1 at the end time.
    const double f = (now - startTime) * static_cast<double>(inverseLifetime);
    if (image != nullptr) {
        const double first = image->firstFrame;
        const double last = image->lastFrame;
        if (animationMode == 1) {
            const double rate = image->frameRate * step;
            double next = frame;
            switch (image->loopMode) {
            // Loop mode 0 runs forward and wraps to the first frame once past the last.
            case 0:
                next += rate;
                if (next >= last + 1.0)
                    next = first;
                break;
            case 1:
                next += frameDirection * rate;
                // Loop mode 1 swings back and forth; last + 0.999 keeps the last frame showing
                // after truncation at the turn.
                if (frameDirection >= 1.0f) {
                    if (next >= last + 1.0) {
                        next = last + 0.999;
                        frameDirection = -frameDirection;
                    }
                } else if (next < first) {
                    next = first;
                    frameDirection = -frameDirection;
                }
                break;
            case 2:
                // Loop mode 2 runs backward and wraps to the last frame; any other loop mode holds
                // the frame.
                next -= rate;
                if (next < first)
                    next = last + 0.999;
                break;
            default:
                break;
            }
            frame = static_cast<float>(next);
        } else {
            // Without frame-rate animation the frames are spread over the life counting from 0,
            // not from firstFrame. Example: lastFrame 7 at f 0.5 gives frame 4, and f 1 gives 8,
            // clamped to 7.
            double spread = (last + 1.0) * f;
            if (spread >= last + 1.0)
                spread = last;
            frame = static_cast<float>(spread);
        }
    }
    if (rotates) {
        double turned = angle + rotationRate * step;
        // One wrap per frame keeps the angle near 0 to 2 pi in the direction of rotation.
        if (rotationRate >= 0.0f && turned > kFullTurn)
            turned -= kFullTurn;
        if (rotationRate <= 0.0f && turned < 0.0)
            turned += kFullTurn;
        angle = static_cast<float>(turned);
    }
    // Example: alpha curve 2 at f 0.25 leaves 0.75 of the alpha.
    const double fade = 1.0 - Curve(alphaCurve, f);
    if (colorChanges) {
        const double c = Curve(colorCurve, f);
        for (int channel = 0; channel < 3; ++channel)
            color[channel] = static_cast<float>(startColor[channel] * (1.0 - c) + endColor[channel] * c);
        // Alpha is interpolated first, then faded.
        color[3] = static_cast<float>((startColor[3] * (1.0 - c) + endColor[3] * c) * fade);
    } else {
        color[3] = static_cast<float>(startColor[3] * fade);
    }
    // Scale curve 1 keeps the current scale and skips the work.
    if (scaleCurve != 1)
        scale = static_cast<float>(startScale + scaleChange * Curve(scaleCurve, f));
}

void Particle::Draw(SpriteQuadBatch& batch) const
{
    if (startTime > time || image == nullptr)
        return;
    // The world position is shifted by the difference between the ship target's display and world
    // positions.
    const double sx = x + Transformation::shipTargetDisplayX - Transformation::shipTargetX;
    const double sy = y + Transformation::shipTargetDisplayY - Transformation::shipTargetY;
    const double r = image->radius;
    // The particle is culled when the image's radius around the point lies wholly outside the
    // visible area.
    if (!(sx + r > Transformation::visibleAreaLeft && Transformation::visibleAreaRight > sx - r
            && sy + r > Transformation::visibleAreaBottom && Transformation::visibleAreaTop > sy - r))
        return;
    // A frame that is negative or not a number is frame 0; one past the sheet draws frame 0 as well.
    const uint16_t frameIndex = frame > 0.0f && frame < 65535.0f ? static_cast<uint16_t>(frame) : 0;
    // Additive particles add their alpha-weighted colour to what is already drawn; the others
    // blend over it by alpha.
    batch.Add(*image, sx, sy, frameIndex, angle, scale, scale, color, GL_SRC_ALPHA,
        additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
}
