// The parachute: ejection, wind drift, sinking, shoves, landing and its registration in the collision grid.
#include "effects/Parachute.h"

#include "effects/Collisions.h"
#include "effects/ParticleList.h"

#include "audio/SoundEffects.h"
#include "display/SpriteImage.h"
#include "foundation/RandomNumber.h"
#include "foundation/Trigonometry.h"
#include "foundation/VideoTimer.h"

#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;

} // namespace

// Both flags are cleared first, so a failed lookup of any of the four singletons leaves the
// parachute neither initialised nor active.
bool Parachute::Initialize()
{
    initialized = false;
    active = false;
    videoTimer = VideoTimer::videoTimer;
    particleList = ParticleList::particleList;
    soundEffects = SoundEffects::soundEffects;
    collisions = Collisions::collisions;
    if (videoTimer == nullptr || particleList == nullptr || soundEffects == nullptr || collisions == nullptr)
        return false;
    initialized = true;
    return true;
}

void Parachute::StartParachute(SpriteImage* newImage, bool newStartCluster, uint32_t newStartParticleIndex,
                               uint32_t newStartParticleCount, bool newEndCluster, uint32_t newEndParticleIndex,
                               uint32_t newEndParticleCount, double startX, double startY, double startHeight,
                               bool newCollides, double newCollisionRadius)
{
    // Cleared before anything else so that a failed sprite set-up below leaves the parachute
    // inactive.
    active = false;
    x = startX;
    y = startY;
    image = newImage;
    startCluster = newStartCluster;
    startParticleIndex = newStartParticleIndex;
    startParticleCount = newStartParticleCount;
    endCluster = newEndCluster;
    endParticleIndex = newEndParticleIndex;
    endParticleCount = newEndParticleCount;

    // The heading lies between pi and 1.5 pi, where sine and cosine are both at most zero.
    // Example: a fraction of 0.5 gives 1.25 pi and a drift of about (-176.8, -176.8).
    heading = kPi + RandomNumber::Fraction() * kPi / 2.0;
    driftX = Trigonometry::Sin(heading) * kEjectionSpeed;
    driftY = Trigonometry::Cos(heading) * kEjectionSpeed;
    height = startHeight;
    // ejectionSpeed always comes out as kEjectionSpeed, so the climb rate is about 73.9 (sin 0.3
    // times 250) for a colliding parachute and about 49.7 otherwise.
    ejectionAngle = newCollides ? 0.3 : 0.2;
    ejectionSpeed = std::sqrt(driftX * driftX + driftY * driftY);
    climbRate = std::sin(ejectionAngle) * ejectionSpeed;

    // On failure the parachute stays inactive and the collision and push fields keep their earlier
    // values.
    if (!sprite.Initialize(image, height, -climbRate))
        return;
    active = true;
    sprite.active = true;
    sprite.x = x;
    sprite.y = y;
    sprite.angle = RandomNumber::Fraction() * 2.0 * kPi;
    if (height >= 0.0) {
        sprite.altitude = height;
        // A negative start height leaves the altitude that Initialize set; the sprite is flat only
        // at exactly zero.
        sprite.flat = height == 0.0;
    }
    // The parachute moves the sprite's altitude itself.
    sprite.falling = false;
    sprite.fallSpeed = 0.0;
    sprite.animating = image->lastFrame > image->firstFrame;
    if (startCluster && particleList != nullptr)
        particleList->StartParticleCluster(startParticleIndex, startParticleCount, x, y, driftX, driftY);
    collides = newCollides;
    collisionRadius = newCollisionRadius;
    collisionRadiusSquared = newCollisionRadius * newCollisionRadius;
    pushActive = false;
    pushStrength = pushAngle = pushCos = pushSin = pushDecay = 0.0f;
}

void Parachute::Update()
{
    if (!active || videoTimer == nullptr)
        return;
    const double dt = videoTimer->GetTimeStep();
    // Each frame the drift closes the fraction dt of its gap to the wind. Example: driftX -176.8
    // with dt 0.02 becomes -176.8 + 236.8 * 0.02, about -172.1.
    driftX += (kWind - driftX) * dt;
    driftY += (kWind - driftY) * dt;
    // Gravity lowers the climb rate by 48 per second until it reaches the sink rate; from 73.9
    // that takes about 1.87 seconds.
    climbRate -= kGravity * dt;
    if (climbRate < kSinkRate)
        climbRate = kSinkRate;
    x += driftX * dt;
    y += driftY * dt;
    height += climbRate * dt;
    if (pushActive) {
        // pushDecay is half the starting strength, so the shove fades linearly; the negated test
        // also ends it if the strength is not a number.
        pushStrength = static_cast<float>(pushStrength - dt * pushDecay);
        if (!(pushStrength > 0.0f)) {
            pushActive = false;
        } else {
            // The shove moves only the position, not the drift, with the same sine-for-x,
            // cosine-for-y convention as the heading.
            x += dt * pushStrength * pushSin;
            y += dt * pushStrength * pushCos;
        }
    }
    // Landing returns before the sprite and collision updates, so a landed parachute is neither
    // drawn nor registered again.
    if (height <= 0.0) {
        active = false;
        sprite.active = false;
        if (endCluster && particleList != nullptr)
            particleList->StartParticleCluster(endParticleIndex, endParticleCount, x, y, driftX, driftY);
        return;
    }
    sprite.x = x;
    sprite.y = y;
    sprite.altitude = height;
    // These are reset every frame because the parachute, not the sprite, drives the altitude.
    sprite.fallSpeed = 0.0;
    sprite.flat = false;
    sprite.falling = false;
    sprite.Update();
    if (collides && collisions != nullptr)
        collisions->AddLargeUnit(x, y, collisionRadius, collisionIndex, Collisions::kParachute);
}

void Parachute::Draw() const
{
    if (active)
        sprite.Draw();
}

void Parachute::DrawShadow() const
{
    if (active)
        sprite.DrawShadow();
}

void Parachute::InitiateExtraPush(double strength, double angle)
{
    pushStrength = static_cast<float>(std::fabs(strength));
    pushAngle = static_cast<float>(angle);
    pushCos = static_cast<float>(Trigonometry::Cos(angle));
    pushSin = static_cast<float>(Trigonometry::Sin(angle));
    // Example: a strength of -100 becomes 100 with a decay of 50 per second, so it is 50 after one
    // second and ends after two.
    pushDecay = 0.5f * pushStrength;
    pushActive = true;
}
