// One short-lived sprite of a particle effect: its start, motion, curves and drawing.
#pragma once

#include "effects/ParticleProperties.h"

#include <cstdint>

class SpriteImage;
class SpriteQuadBatch;
class VideoTimer;

// A slot of the particle pool (or of an owner's own array). Inactive until StartParticle; invisible and still
// until its start time; ended by the first Update after its end time. Times are game-clock seconds held in double
// precision, so they stay exact however long the clock has run. Never allocates. Main thread only.
class Particle {
public:
    // How a quantity moves from its start to its end value over the life; f is the elapsed fraction of the life.
    // 1 (and any unknown value) none, 2 linear, 3 quadratic, 4 cubic, 5 quadratic and 6 cubic easing out.
    [[nodiscard]] static double Curve(uint32_t curve, double f);

    Particle() = default;

    [[nodiscard]] bool Initialize();
    // (x, y) the emission point, the source velocity in units per second; restarts a live particle.
    void StartParticle(SpriteImage* newImage, const ParticleProperties* properties, double x, double y,
                       double sourceVelocityX, double sourceVelocityY);
    void Update();
    // Adds the particle's quad, with its colour and blend function, to the pass's batch when it shows.
    void Draw(SpriteQuadBatch& batch) const;

    VideoTimer* videoTimer = nullptr;
    SpriteImage* image = nullptr;
    bool initialized = false;
    bool active = false;
    double time = 0.0;
    float x = 0.0f;
    float y = 0.0f;
    float velocityX = 0.0f;
    float velocityY = 0.0f;
    float endVelocityX = 0.0f;
    float endVelocityY = 0.0f;
    float angle = 0.0f;
    bool rotates = false;
    float rotationRate = 0.0f;
    uint16_t animationMode = 1;
    float frame = 0.0f;
    float frameDirection = 1.0f;
    double startTime = 0.0;
    double endTime = 0.0;
    float inverseLifetime = 0.0f;
    bool dragEnabled = false;
    float drag = 0.0f;
    bool gustsEnabled = false;
    float gustStrengthMinimum = 0.0f;
    float gustStrengthMaximum = 0.0f;
    float gustX = 0.0f;
    float gustY = 0.0f;
    float gustDirectionMinimum = 0.0f; // radians
    float gustDirectionMaximum = 0.0f;
    float gustInterval = 0.0f;
    double nextGustTime = 0.0;
    // A particle with a delay draws its first gust at its first update from its start time on.
    bool firstGustPending = false;
    bool additive = false;
    uint16_t colorCurve = 1;
    uint16_t alphaCurve = 1;
    uint16_t scaleCurve = 1;
    float scale = 1.0f;
    float startScale = 1.0f;
    float endScale = 0.0f;
    float scaleChange = 0.0f;
    bool colorChanges = false;
    float color[4] = {};
    float startColor[4] = {};
    float endColor[4] = {};

private:
    [[nodiscard]] double Now() const;
    void DrawGust(double now);
};
