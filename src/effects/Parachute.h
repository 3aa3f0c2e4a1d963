// The ejected pilot's parachute, embedded in every player aircraft and every rogue.
#pragma once

#include "display/BaseSprite.h"

#include <cstdint>

class Collisions;
class ParticleList;
class SoundEffects;
class SpriteImage;
class VideoTimer;

// No pool of its own: the owner starts it at the bail-out, updates it each frame while `active` and draws it in
// its own passes. The pilot is thrown toward smaller x and y at 250 units per second, rises, then sinks at 16
// units per second while the wind eases the drift toward (60, 60); a hit shoves it for two seconds; it ends on
// reaching the ground. A rogue's parachute (`collides`) registers with the collision grid every frame under its
// owner's slot (`collisionIndex`). Main thread only.
class Parachute {
public:
    static constexpr double kEjectionSpeed = 250.0;
    static constexpr double kWind = 60.0;
    static constexpr double kGravity = 48.0;
    static constexpr double kSinkRate = -16.0;

    Parachute() = default;

    [[nodiscard]] bool Initialize();
    // Counts and indexes are of 'PART' records; height in sprite altitude units; a radius for the grid.
    void StartParachute(SpriteImage* newImage, bool newStartCluster, uint32_t newStartParticleIndex,
                        uint32_t newStartParticleCount, bool newEndCluster, uint32_t newEndParticleIndex,
                        uint32_t newEndParticleCount, double startX, double startY, double startHeight,
                        bool newCollides, double newCollisionRadius);
    void Update();
    void Draw() const;
    void DrawShadow() const;
    // A shove along `angle` (radians) at |strength| units per second, fading to nothing in two seconds; replaces
    // one under way.
    void InitiateExtraPush(double strength, double angle);

    BaseSprite sprite;
    VideoTimer* videoTimer = nullptr;
    ParticleList* particleList = nullptr;
    SoundEffects* soundEffects = nullptr;
    Collisions* collisions = nullptr;
    bool initialized = false;
    bool active = false;
    SpriteImage* image = nullptr;
    bool startCluster = false;
    uint32_t startParticleIndex = 0;
    uint32_t startParticleCount = 0;
    bool endCluster = false;
    uint32_t endParticleIndex = 0;
    uint32_t endParticleCount = 0;
    double x = 0.0, y = 0.0;
    double driftX = 0.0, driftY = 0.0;
    double climbRate = 0.0;
    double ejectionSpeed = 0.0;
    double height = 0.0;
    double ejectionAngle = 0.0;
    double heading = 0.0;
    double collisionRadius = 0.0;
    double collisionRadiusSquared = 0.0;
    uint16_t collisionIndex = 0;
    bool collides = false;
    bool pushActive = false;
    float pushStrength = 0.0f;
    float pushAngle = 0.0f;
    float pushCos = 0.0f;
    float pushSin = 0.0f;
    float pushDecay = 0.0f;
};
