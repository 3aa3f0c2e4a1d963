// The run-time form of one 'PROJ' record, converted afresh for every shot.
#pragma once

#include "weapons/ProjectileOwner.h"

#include <cstdint>

class SpriteImage;

// Filled by ProjectileList::SetProjectileProperties and read once by Projectile's starters; lives on the starter's
// stack. Numbers are the record's widened to double, switches and use flags turned into bools. Only the block of
// the record's kind is filled. Angles: `wanderAngle`, `turnRate`, `maximumTurnRate` and `spinRate` in radians
// (per second); `wavePhase`, `swayPhase`, `acquireHalfAngle` and `headingSpread` stay in degrees.
struct ProjectileProperties {
    uint32_t kind = 1;

    double bulletLifetime = 0.0;
    double bulletSpeed = 0.0;
    double bulletAcceleration = 0.0;
    double bulletSideAcceleration = 0.0; // with the sign drawn for this shot
    double bulletFadeTime = 0.0;
    double waveFrequency = 0.0;
    double waveAmplitude = 0.0;
    double wavePhase = 0.0;
    double swayFrequency = 0.0;
    double swayAmplitude = 0.0;
    double swayPhase = 0.0;
    double waveRampTime = 0.0;
    bool wanderUsed = false;
    double wanderAngle = 0.0;
    double wanderInterval = 0.0;
    double spinRate = 0.0; // with the sign drawn for this shot

    uint32_t homingMode = 1;
    double missileLifetime = 0.0;
    double missileSpeed = 0.0;
    double missileMaximumSpeed = 0.0;
    double missileAcceleration = 0.0;
    double turnRate = 0.0;
    double maximumTurnRate = 0.0;
    double missileFadeTime = 0.0;
    double acquireHalfAngle = 0.0;
    double acquireRangeSquared = 0.0;
    MissileTargetType targetType = MissileTargetType::None;

    double beamLifetime = 0.0;
    double beamSpeed = 0.0;
    double beamMaximumSpeed = 0.0;
    double beamAcceleration = 0.0;
    double beamMaximumLength = 0.0;
    double beamFadeTime = 0.0;

    bool hasSplashParticle = false;
    uint32_t splashParticleIndex = 0;
    uint32_t splashParticleCount = 0;
    double bombStartSpeed = 0.0;
    double bombEndSpeed = 0.0;
    double bombFallTime = 0.0;
    uint32_t bombFrameMode = 1;
    double blastRadius = 0.0;
    bool hasCrater = false;
    SpriteImage* craterImage = nullptr;
    bool hasSplashImage = false;
    SpriteImage* splashImage = nullptr;
    bool hasSplashSound = false;
    uint32_t splashSoundIndex = 0;

    bool hasPrimaryParticle = false;
    uint32_t primaryParticleIndex = 0;
    uint32_t primaryParticleCount = 0;
    bool hasSecondaryParticle = false;
    uint32_t secondaryParticleIndex = 0;
    uint32_t secondaryParticleCount = 0;
    bool hasFlightParticle = false;
    uint32_t flightParticleIndex = 0;
    double flightParticleRate = 0.0;
    bool hasGlow = false;
    SpriteImage* glowImage = nullptr;
    double glowRed = 1.0;
    double glowGreen = 1.0;
    double glowBlue = 1.0;
    bool additiveBlending = false;
    bool hasDeathSound = false;
    uint32_t deathSoundIndex = 0;
    double lifetimeVariation = 0.0; // percent
    double headingSpread = 0.0;     // degrees
    bool passThrough = false;
    bool framesFollowLife = false;
};
