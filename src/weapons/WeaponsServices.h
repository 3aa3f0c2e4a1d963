// The few lower-library services every weapons class reaches in the same way: clock, generator, sounds, particles.
#pragma once

#include <cstdint>

class SpriteImage;

// Free functions over the global singletons, each harmless when its singleton is missing (tests run without
// some of them): sounds then stay silent, particles are not started, difficulty and detail leave values unchanged.
namespace weaponsservices {

inline constexpr double kDegreesToRadians = 0.017453292519943295;
inline constexpr double kPi = 3.141592653589793;
inline constexpr double kFullTurn = 6.283185307179586;
inline constexpr uint32_t kNone = 99999999;

// The game clock's time and this frame's step (the fixed step of play, or the frame time in real time).
[[nodiscard]] double Now();
[[nodiscard]] double TimeStep();
// One draw of the shared generator in [0, 1).
[[nodiscard]] double DrawFraction();

// At priority 1, without duration, delay or channel.
void PlayLocalizedSound(uint32_t categoryIndex, double x, double y);
void StartParticle(uint32_t particleIndex, double x, double y, double velocityX, double velocityY);
void StartParticleCluster(uint32_t particleIndex, uint32_t count, double x, double y, double velocityX,
    double velocityY);
void StartExplosion(uint32_t explosionIndex, SpriteImage* sourceImage, double x, double y, double height,
    double velocityX, double velocityY);

[[nodiscard]] double VelocityForDifficulty(double value);
[[nodiscard]] double DamageForDifficulty(double value);
[[nodiscard]] double AngularRateForDifficulty(double value);
[[nodiscard]] uint32_t QuantityForGraphicalComplexity(uint32_t value);
[[nodiscard]] double RateForGraphicalComplexity(double value);
// The player-damage cheat setting (0 off, 1 double, 2 overwhelming) and the rapid-fire flag.
[[nodiscard]] uint32_t PlayerDamageCheat();
[[nodiscard]] bool RapidFireCheat();

// Into [0, 2 pi).
[[nodiscard]] double WrapAngle(double angle);
// Into [-pi, pi].
[[nodiscard]] double FoldAngle(double angle);
// Degrees into 0..360 by whole turns: above 360 comes down (360 itself stays), below 0 comes up.
[[nodiscard]] float WrapDegrees(float degrees);

} // namespace weaponsservices
