// One wreck piece: thrown on a ballistic arc, slowed, spun, trailing particles, bursting and fading when it lands.
#pragma once

#include "display/BaseSprite.h"
#include "effects/DebrisProperties.h"

#include <cstdint>

class General;
class ParticleList;
class SpriteImage;
class VideoTimer;

// A slot of the debris pool. State 0 idle, 1 flying, 2 fading. Invisible and still until its start time; its
// fade starts when its flight time is over or, earlier, when it lands; it ends after the fade. Times are game-clock
// seconds in double precision. Main thread only.
class Debris {
public:
    enum State : uint32_t { kIdle = 0, kFlying = 1, kFading = 2 };

    Debris() = default;

    [[nodiscard]] bool Initialize();
    // False only when the image cannot be bound (the slot stays idle).
    [[nodiscard]] bool StartDebris(SpriteImage* newImage, SpriteImage* newSourceImage, const DebrisProperties* p,
                                   double x, double y, double heading, double height, double velocityX,
                                   double velocityY);
    void Update();
    void Draw();
    void DrawShadow() const;
    void DrawGlow() const;
    // The game's wind-down: a piece not yet fading starts its fade now.
    void BeginFade();

    BaseSprite sprite;
    General* general = nullptr;
    VideoTimer* videoTimer = nullptr;
    ParticleList* particleList = nullptr;
    SpriteImage* image = nullptr;
    SpriteImage* sourceImage = nullptr;
    bool initialized = false;
    bool active = false;
    uint32_t state = kIdle;
    float startX = 0.0f, startY = 0.0f;
    float x = 0.0f, y = 0.0f;
    float velocityX = 0.0f, velocityY = 0.0f;
    float directionX = 0.0f, directionY = 0.0f;
    float flightTime = 0.0f;
    double startTime = 0.0, fadeStartTime = 0.0, endTime = 0.0;
    float landingTime = 0.0f;
    float heading = 0.0f, elevation = 0.0f, speed = 0.0f;
    float horizontalSpeed = 0.0f, endHorizontalSpeed = 0.0f, endSpeedFraction = 0.0f;
    float acceleration = 0.0f;
    float gravity = 0.0f, verticalVelocity = 0.0f;
    bool inheritVelocity = false;
    float inheritVelocityFraction = 0.0f;
    bool useDrag = false;
    float drag = 0.0f;
    float spinAcceleration = 0.0f, spinRate = 0.0f, angle = 0.0f;
    bool spinPositive = false;
    float fadeTime = 0.0f;
    float fade = 0.0f;
    float height = 0.0f;
    bool usePrimaryParticle = false;
    uint32_t primaryParticleIndex = 0, primaryParticleCount = 0;
    bool useSecondaryParticle = false;
    uint32_t secondaryParticleIndex = 0, secondaryParticleCount = 0;
    bool useFlightParticle = false;
    uint32_t flightParticleIndex = 0;
    float flightParticleRate = 0.0f, flightParticleCredit = 0.0f;
    bool useGlow = false;
    SpriteImage* glowImage = nullptr;
    float glowRed = 1.0f, glowGreen = 1.0f, glowBlue = 1.0f;
    bool tintFromSourceImage = false;
    float tintRed = 1.0f, tintGreen = 1.0f, tintBlue = 1.0f;
    bool additiveBlending = false;

private:
    [[nodiscard]] double Now() const;
    [[nodiscard]] bool Shown() const;
};
