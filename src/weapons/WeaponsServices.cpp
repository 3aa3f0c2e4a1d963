// The weapons' access to the clock, the generator, sounds, particles, explosions and the difficulty conversions.
#include "weapons/WeaponsServices.h"

#include "audio/SoundEffects.h"
#include "effects/ExplosionManager.h"
#include "effects/ParticleList.h"
#include "foundation/RandomNumber.h"
#include "foundation/VideoTimer.h"
#include "shell/General.h"

#include <cmath>

namespace weaponsservices {

// Without a video timer the clock reads 0, so anything timed from Now in a test without a timer
// starts at zero.
double Now()
{
    return VideoTimer::videoTimer != nullptr ? VideoTimer::videoTimer->gameTime : 0.0;
}

double TimeStep()
{
    // Falls back to the fixed step of play rather than zero, so per-frame motion and countdowns
    // still advance when no timer exists.
    return VideoTimer::videoTimer != nullptr ? VideoTimer::videoTimer->GetTimeStep() : VideoTimer::kFixedStep;
}

double DrawFraction()
{
    return RandomNumber::Fraction();
}

void PlayLocalizedSound(uint32_t categoryIndex, double x, double y)
{
    // The player's result is dropped, so callers never learn whether a channel was found; without
    // a player the call does nothing.
    if (SoundEffects::soundEffects != nullptr)
        (void)SoundEffects::soundEffects->PlayLocalizedSound(categoryIndex, x, y, SoundEffectsPriority::NeverCutOff,
            nullptr, 0.0, nullptr);
}

void StartParticle(uint32_t particleIndex, double x, double y, double velocityX, double velocityY)
{
    if (ParticleList::particleList != nullptr)
        ParticleList::particleList->StartParticle(particleIndex, x, y, velocityX, velocityY);
}

void StartParticleCluster(uint32_t particleIndex, uint32_t count, double x, double y, double velocityX,
    double velocityY)
{
    if (ParticleList::particleList != nullptr)
        ParticleList::particleList->StartParticleCluster(particleIndex, count, x, y, velocityX, velocityY);
}

void StartExplosion(uint32_t explosionIndex, SpriteImage* sourceImage, double x, double y, double height,
    double velocityX, double velocityY)
{
    // The explosion's result is dropped the same way; no caller keeps or checks the started
    // explosion.
    if (ExplosionManager::explosionManager != nullptr)
        (void)ExplosionManager::explosionManager->StartExplosion(explosionIndex, sourceImage, x, y, height, velocityX,
            velocityY);
}

double VelocityForDifficulty(double value)
{
    return General::general != nullptr ? General::general->ConvertVelocityForDifficulty(value) : value;
}

double DamageForDifficulty(double value)
{
    return General::general != nullptr ? General::general->ConvertDamageForDifficulty(value) : value;
}

double AngularRateForDifficulty(double value)
{
    return General::general != nullptr ? General::general->ConvertAngularRateForDifficulty(value) : value;
}

uint32_t QuantityForGraphicalComplexity(uint32_t value)
{
    // Without the general settings the quantity passes through unchanged, the same rule as the
    // difficulty conversions above.
    if (General::general == nullptr)
        return value;
    const int64_t converted = General::general->ConvertQuantityForGraphicalComplexity(value);
    // The conversion answers in a signed 64-bit count, so a result of zero or below becomes 0
    // instead of wrapping: -3 gives 0, while 12 stays 12.
    return converted > 0 ? static_cast<uint32_t>(converted) : 0;
}

double RateForGraphicalComplexity(double value)
{
    return General::general != nullptr ? General::general->ConvertRateForGraphicalComplexity(value) : value;
}

uint32_t PlayerDamageCheat()
{
    return General::general != nullptr ? General::general->weaponDamageCheat : 0;
}

bool RapidFireCheat()
{
    return General::general != nullptr && General::general->cheatSwitch1;
}

double WrapAngle(double angle)
{
    // Angles already in range skip fmod entirely, which is the usual case for a heading turned by
    // a small step.
    if (angle >= 0.0 && angle < kFullTurn)
        return angle;
    // fmod keeps the sign of its first operand: -1.0 gives -1.0, and adding a full turn then gives
    // about 5.283.
    double wrapped = std::fmod(angle, kFullTurn);
    if (wrapped < 0.0)
        wrapped += kFullTurn;
    // A tiny negative remainder plus a full turn can round to exactly 2 pi, which would leave the
    // range, so that case becomes 0.
    return wrapped < kFullTurn ? wrapped : 0.0;
}

double FoldAngle(double angle)
{
    // Only one turn is added or removed, so the result lands in [-pi, pi] just for inputs within
    // [-3 pi, 3 pi]. For example, 4.0 becomes 4.0 - 6.283 = -2.283.
    if (angle > kPi)
        angle -= kFullTurn;
    else if (angle < -kPi)
        angle += kFullTurn;
    return angle;
}

float WrapDegrees(float degrees)
{
    if (degrees > 360.0f) {
        degrees = std::fmod(degrees, 360.0f);
        // Exact multiples fold to 360 rather than 0: 720 gives 360, while 370 gives 10.
        if (degrees == 0.0f)
            degrees = 360.0f;
    }
    if (degrees < 0.0f) {
        degrees = std::fmod(degrees, 360.0f);
        // fmod leaves a negative remainder, so -30 gives -30 and then 330, and -400 gives -40 and
        // then 320.
        if (degrees < 0.0f)
            degrees += 360.0f;
    }
    return degrees;
}

} // namespace weaponsservices
