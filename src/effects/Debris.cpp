// One debris piece: its start, ballistic flight, landing, bursts, trail, spin, fade and drawing.
#include "effects/Debris.h"

#include "effects/ParticleList.h"

#include "display/SpriteImage.h"
#include "foundation/RandomNumber.h"
#include "foundation/Transformation.h"
#include "foundation/VideoTimer.h"
#include "shell/General.h"

#include <GL/gl.h>

#include <cmath>

namespace {

// One full turn in radians; the spin angle is kept in [0, kFullTurn).
constexpr double kFullTurn = 6.283185307179586;

} // namespace

// Caches the three singletons. If any is missing, the piece stays uninitialised and the call
// reports false.
bool Debris::Initialize()
{
    initialized = false;
    active = false;
    general = General::general;
    videoTimer = VideoTimer::videoTimer;
    particleList = ParticleList::particleList;
    if (general == nullptr || videoTimer == nullptr || particleList == nullptr)
        return false;
    initialized = true;
    return true;
}

// Without a timer, every time check reads 0.
double Debris::Now() const
{
    return videoTimer != nullptr ? videoTimer->gameTime : 0.0;
}

bool Debris::StartDebris(SpriteImage* newImage, SpriteImage* newSourceImage, const DebrisProperties* p, double startAtX,
                         double startAtY, double newHeading, double startHeight, double sourceVelocityX,
                         double sourceVelocityY)
{
    image = newImage;
    if (!sprite.Initialize(newImage, startHeight, 0.0))
        return false;
    sourceImage = newSourceImage;
    active = true;
    sprite.active = true;

    // The start point is moved a random distance between the two scatter limits, in a random
    // direction. The sine goes to x and the cosine to y, so angle 0 points along +y.
    const double distance = p->minimumScatter + (p->maximumScatter - p->minimumScatter) * RandomNumber::Fraction();
    const double scatterAngle = RandomNumber::Angle();
    startX = x = static_cast<float>(startAtX + std::sin(scatterAngle) * distance);
    startY = y = static_cast<float>(startAtY + std::cos(scatterAngle) * distance);
    sprite.x = x;
    sprite.y = y;
    sprite.angle = 0.0;
    state = kFlying;

    sprite.animating = image->firstFrame < image->lastFrame;
    if (p->randomFrame) {
        sprite.framePosition = image->firstFrame + (static_cast<double>(image->lastFrame) - image->firstFrame) * RandomNumber::Fraction();
        sprite.frame = static_cast<uint16_t>(sprite.framePosition);
        // Loop mode 1 picks a direction at random, mode 2 runs backward, and any other mode runs
        // forward.
        if (image->loopMode == 1)
            sprite.frameDirection = RandomNumber::Crank() * (1.0 / 2147483648.0) >= 1.0 ? 1.0 : -1.0;
        else
            sprite.frameDirection = image->loopMode == 2 ? -1.0 : 1.0;
    }

    fadeTime = static_cast<float>(p->fadeTime);
    fade = 0.0f;
    flightTime = static_cast<float>(p->flightTime);
    // The timeline is start delay, then flight, then fade. For example, delay 0.5, flight 2 and
    // fade 1 started at time 10 give start 10.5, fade 12.5 and end 13.5.
    startTime = Now() + p->startDelay;
    fadeStartTime = startTime + flightTime;
    endTime = fadeStartTime + fadeTime;

    heading = static_cast<float>(newHeading);
    directionX = static_cast<float>(std::sin(newHeading));
    directionY = static_cast<float>(std::cos(newHeading));

    speed = static_cast<float>(p->speed);
    elevation = static_cast<float>(p->elevation);
    const double cosElevation = std::cos(p->elevation);
    horizontalSpeed = static_cast<float>(cosElevation * p->speed);
    verticalVelocity = static_cast<float>(p->speed * std::sin(p->elevation));
    endSpeedFraction = static_cast<float>(p->endSpeedFraction);
    endHorizontalSpeed = endSpeedFraction * horizontalSpeed;

    double vx = horizontalSpeed * directionX * cosElevation;
    double vy = horizontalSpeed * directionY * cosElevation;
    if (p->inheritVelocity) {
        vx += sourceVelocityX * p->inheritVelocityFraction;
        vy += sourceVelocityY * p->inheritVelocityFraction;
    }

    gravity = static_cast<float>(p->gravity);
    height = static_cast<float>(startHeight);
    // The along-heading acceleration takes the horizontal speed to its end fraction over the
    // flight time. When a landing time is found, it does so over landing plus fade instead.
    const double base = endHorizontalSpeed - horizontalSpeed * cosElevation;
    acceleration = static_cast<float>(base / flightTime);
    landingTime = 0.0f;
    if (gravity > 0.0f) {
        // This solves height + v*t - g*t*t/2 = 0. With height 20, g 10 and v 0, the discriminant
        // is 400. The first root gives -2, which is rejected, so t = 2.
        const double discriminant = 2.0 * height * gravity + static_cast<double>(verticalVelocity) * verticalVelocity;
        if (discriminant >= 0.0 && height > 0.0f) {
            double t = (-verticalVelocity + std::sqrt(discriminant)) / -gravity;
            if (!(t > 0.0))
                t = (-verticalVelocity - std::sqrt(discriminant)) / -gravity;
            landingTime = static_cast<float>(t);
            const double until = t + fadeTime;
            if (until > 0.0)
                acceleration = static_cast<float>(base / until);
        }
    }

    spinAcceleration = static_cast<float>(p->spinAcceleration);
    spinRate = static_cast<float>(p->spinRate);
    // The sign is recorded so the spin decay in Update stops at zero instead of reversing.
    spinPositive = spinRate > 0.0f;
    // A spinning piece starts at a random angle; a still one starts at 0.
    angle = spinRate == 0.0f ? 0.0f : static_cast<float>(RandomNumber::Angle());
    sprite.angle = angle;

    inheritVelocity = p->inheritVelocity;
    inheritVelocityFraction = static_cast<float>(p->inheritVelocityFraction);
    if (inheritVelocity) {
        vx += sourceVelocityX * inheritVelocityFraction;
        vy += sourceVelocityY * inheritVelocityFraction;
    }
    velocityX = static_cast<float>(vx);
    velocityY = static_cast<float>(vy);

    useDrag = p->useDrag;
    drag = static_cast<float>(p->drag);
    usePrimaryParticle = p->usePrimaryParticle;
    primaryParticleIndex = p->primaryParticleIndex;
    // Particle counts and rates are scaled by the graphics complexity setting at start and kept
    // for the piece's life.
    primaryParticleCount = static_cast<uint32_t>(general->ConvertQuantityForGraphicalComplexity(p->primaryParticleCount));
    useSecondaryParticle = p->useSecondaryParticle;
    secondaryParticleIndex = p->secondaryParticleIndex;
    secondaryParticleCount = static_cast<uint32_t>(general->ConvertQuantityForGraphicalComplexity(p->secondaryParticleCount));
    useFlightParticle = p->useFlightParticle;
    flightParticleIndex = p->flightParticleIndex;
    flightParticleRate = static_cast<float>(general->ConvertRateForGraphicalComplexity(p->flightParticleRate));
    flightParticleCredit = 0.0f;

    useGlow = p->useGlow;
    glowImage = p->glowImage;
    glowRed = static_cast<float>(p->glowRed);
    glowGreen = static_cast<float>(p->glowGreen);
    glowBlue = static_cast<float>(p->glowBlue);

    tintFromSourceImage = p->tintFromSourceImage;
    tintRed = tintGreen = tintBlue = 1.0f;
    // A tint from the source image uses one of its popular colours picked at random, scaled from
    // 0..255 to 0..1. Otherwise the tint stays white.
    if (tintFromSourceImage && sourceImage != nullptr && sourceImage->initialized) {
        const SpriteImage::PopularColor* popular = sourceImage->GetRandomColor(RandomNumber::Crank());
        if (popular != nullptr) {
            tintRed = popular->red / 255.0f;
            tintGreen = popular->green / 255.0f;
            tintBlue = popular->blue / 255.0f;
        }
    }
    additiveBlending = p->additiveBlending;
    return true;
}

void Debris::BeginFade()
{
    // Does nothing for an inactive piece or one already fading. Otherwise the fade is pulled
    // forward to now and keeps its length.
    if (!active || state == kFading)
        return;
    const double now = Now();
    fadeStartTime = now;
    endTime = now + fadeTime;
}

void Debris::Update()
{
    sprite.Update();
    const double now = Now();
    const double dt = videoTimer->GetTimeStep();
    // Before the start delay has passed, the piece neither moves nor is shown (see Shown).
    if (now < startTime)
        return;
    // Past its end time the piece frees itself; nothing else ends it.
    if (now > endTime) {
        state = kIdle;
        active = false;
        sprite.active = false;
        return;
    }
    // The first step at or past the fade start switches to fading and starts the burst clusters
    // once. Later steps move fade from 0 to 1 across fadeTime.
    if (now >= fadeStartTime) {
        if (state == kFading) {
            // A fade of no length is over as soon as it starts.
            fade = fadeTime > 0.0f ? static_cast<float>((now - fadeStartTime) / fadeTime) : 1.0f;
        } else {
            state = kFading;
            if (usePrimaryParticle)
                particleList->StartParticleCluster(primaryParticleIndex, primaryParticleCount, sprite.x, sprite.y,
                    velocityX, velocityY);
            if (useSecondaryParticle)
                particleList->StartParticleCluster(secondaryParticleIndex, secondaryParticleCount, sprite.x, sprite.y,
                    velocityX, velocityY);
            fade = 0.0f;
        }
    }
    velocityX = static_cast<float>(velocityX + dt * acceleration * directionX);
    velocityY = static_cast<float>(velocityY + dt * acceleration * directionY);
    if (useDrag) {
        velocityX = static_cast<float>(velocityX - dt * velocityX * drag);
        velocityY = static_cast<float>(velocityY - dt * velocityY * drag);
    }
    verticalVelocity = static_cast<float>(verticalVelocity - dt * gravity);
    height = static_cast<float>(height + dt * verticalVelocity);
    // Landing clamps the height to 0. If the piece is still flying before its planned fade, the
    // fade starts now.
    if (height < 0.0f) {
        height = 0.0f;
        if (state == kFlying && now < fadeStartTime) {
            fadeStartTime = now;
            endTime = now + fadeTime;
        }
    }
    // Spin changes only in the air. A decay that would cross zero is clamped to 0, so a landed
    // piece keeps its last spin rate.
    if (height > 0.0f) {
        spinRate = static_cast<float>(spinRate + dt * spinAcceleration);
        if ((spinPositive && spinRate < 0.0f) || (!spinPositive && spinRate > 0.0f))
            spinRate = 0.0f;
    }
    // The wrap assumes one step turns less than a full turn.
    double turned = angle + dt * spinRate;
    if (turned >= kFullTurn)
        turned -= kFullTurn;
    else if (turned < 0.0)
        turned += kFullTurn;
    angle = static_cast<float>(turned);
    // Horizontal position advances only while airborne, so a landed piece stays where it touched
    // down.
    if (height > 0.0f) {
        x = static_cast<float>(x + dt * velocityX);
        y = static_cast<float>(y + dt * velocityY);
    }
    sprite.x = x;
    sprite.y = y;
    sprite.altitude = height;
    sprite.angle = angle;
    // Credit builds at rate times step, and at most one particle starts per step, with the
    // remainder carried over. At 30 per second and 1/60 s steps, one starts every second step.
    if (useFlightParticle && state == kFlying) {
        flightParticleCredit = static_cast<float>(flightParticleCredit + dt * flightParticleRate);
        if (flightParticleCredit >= 1.0f) {
            particleList->StartParticle(flightParticleIndex, x, y, velocityX, velocityY);
            flightParticleCredit -= 1.0f;
        }
    }
}

bool Debris::Shown() const
{
    return active && startTime <= Now();
}

void Debris::Draw()
{
    if (!Shown())
        return;
    // The tint is written onto the image just before each draw, so each piece's own colour is in
    // place when it draws.
    if (tintFromSourceImage) {
        image->drawRed = tintRed;
        image->drawGreen = tintGreen;
        image->drawBlue = tintBlue;
    }
    const bool fading = state == kFading;
    // The mode depends on blending and tint. Plain pieces use FadeOut. Tinted ones use
    // DrawColorFading with the fade, or 0 before fading. Additive ones take 1 - fade as their
    // strength.
    if (!additiveBlending && !tintFromSourceImage) {
        if (fading)
            sprite.Draw(PlayFieldTransform::FadeOut, fade);
        else
            sprite.Draw();
    } else if (!additiveBlending) {
        sprite.Draw(PlayFieldTransform::DrawColorFading, fading ? fade : 0.0);
    } else {
        sprite.Draw(tintFromSourceImage ? PlayFieldTransform::AdditiveDrawColor : PlayFieldTransform::AdditiveGlow,
            fading ? 1.0 - fade : 1.0);
    }
}

void Debris::DrawShadow() const
{
    // Additive pieces cast no shadow; a fading shadow weakens as 1 - fade.
    if (!Shown() || additiveBlending)
        return;
    if (state == kFading)
        sprite.DrawShadow(1.0 - fade);
    else
        sprite.DrawShadow();
}

void Debris::DrawGlow() const
{
    if (!Shown() || !useGlow || glowImage == nullptr || !initialized)
        return;
    // The glow is placed on screen by moving from world to display coordinates around the ship
    // target. It is skipped when its radius box misses the visible area.
    const double sx = x + Transformation::shipTargetDisplayX - Transformation::shipTargetX;
    const double sy = y + Transformation::shipTargetDisplayY - Transformation::shipTargetY;
    const double radius = glowImage->radius;
    if (!(sx + radius > Transformation::visibleAreaLeft && sx - radius < Transformation::visibleAreaRight
            && sy + radius > Transformation::visibleAreaBottom && sy - radius < Transformation::visibleAreaTop))
        return;
    glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    // The glow is drawn additively, with its alpha fading as 1 - fade alongside the piece.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    glColor4f(glowRed, glowGreen, glowBlue, 1.0f - fade);
    glEnable(GL_BLEND);
    glowImage->RenderImage(sx, sy, 0, 0.0, 1.0, 1.0);
}
