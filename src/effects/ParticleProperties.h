// The values one particle starts with, drawn from a 'PART' record or filled by an owner of its own particles.
#pragma once

#include <cstdint>

// Angles in radians except the gust directions (degrees; the particle converts them), times in seconds, speeds in
// units per second, colours 0 to 1 (red, green, blue, alpha).
struct ParticleProperties {
    double speed = 0.0;
    double endSpeed = 0.0;
    double lifetime = 0.0;
    double offset = 0.0;
    double direction = 0.0;
    double delay = 0.0;
    uint32_t relativeToSource = 0;
    uint32_t inheritSourceVelocity = 0;
    double inheritFraction = 0.0;
    double initialAngle = 0.0;
    uint32_t randomSide = 0;
    uint32_t dragEnabled = 0;
    double drag = 0.0;
    uint32_t gustsEnabled = 0;
    double gustStrengthMinimum = 0.0;
    double gustStrengthMaximum = 0.0;
    double gustInterval = 0.0;
    double gustDirectionMinimum = 0.0;
    double gustDirectionMaximum = 0.0;
    uint32_t additive = 0;
    double startColor[4] = {};
    double endColor[4] = {};
    uint32_t colorCurve = 1;
    uint32_t alphaCurve = 1;
    uint32_t scaleCurve = 1;
    uint32_t animationMode = 1;
    uint32_t rotates = 0;
    double rotationRate = 0.0;
    double startScale = 1.0;
    double endScale = 0.0;
};
