// The run-time values of one debris piece, converted from a 'DEBR' record with its own random draws.
#pragma once

#include <cstdint>

class SpriteImage;

// Angles in radians, times in seconds, fractions 0 to 1.
struct DebrisProperties {
    // Drawn between the record's minimum and maximum speed, in play-field units per second.
    double speed = 0.0;
    double elevation = 0.0;
    double flightTime = 0.0;
    double fadeTime = 0.0;
    double startDelay = 0.0;
    // For example, a record's 25 percent becomes 0.25 here.
    double endSpeedFraction = 0.0;
    double gravity = 0.0;
    bool inheritVelocity = false;
    double inheritVelocityFraction = 0.0;
    bool useDrag = false;
    double drag = 0.0;
    bool useSpin = false;
    // This may be negative after a random spin direction, in which case spinAcceleration is
    // negative too.
    double spinRate = 0.0;
    double spinAcceleration = 0.0;
    bool tintFromSourceImage = false;
    bool additiveBlending = false;
    bool usePrimaryParticle = false;
    uint32_t primaryParticleID = 0;
    // A particle store index filled by the manager's reference step, kept next to the ID it came
    // from.
    uint32_t primaryParticleIndex = 0;
    uint32_t primaryParticleCount = 0;
    bool useSecondaryParticle = false;
    uint32_t secondaryParticleID = 0;
    uint32_t secondaryParticleIndex = 0;
    uint32_t secondaryParticleCount = 0;
    bool useFlightParticle = false;
    uint32_t flightParticleID = 0;
    uint32_t flightParticleIndex = 0;
    double flightParticleRate = 0.0;
    bool useGlow = false;
    uint32_t glowImageID = 0;
    // Taken from the manager's side table; it may be null when the record names no glow.
    SpriteImage* glowImage = nullptr;
    double glowRed = 1.0;
    double glowGreen = 1.0;
    double glowBlue = 1.0;
    bool randomFrame = false;
    double minimumScatter = 0.0;
    double maximumScatter = 0.0;
};
