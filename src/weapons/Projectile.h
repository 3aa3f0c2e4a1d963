// One pooled shot: a bullet, missile, beam or bomb from its start until it is free again.
#pragma once

#include "display/BaseSprite.h"
#include "weapons/ProjectileOwner.h"
#include "weapons/ProjectileProperties.h"

#include <cstdint>

class SpriteImage;
class VideoTimer;

// Started by ProjectileList from a record's ProjectileProperties; updated once per frame while `active`; ended by
// its own clock or by the damage rules (Terminate). States: 0 ended, 1 in flight (moves, collides, leaves flight
// particles), 2 landed (bombs, waiting for the damage rules), 3 ending (bullets and missiles fade, beams retract;
// moves but does not collide). Positions are play-field units, y upward; headings radians clockwise from +y (a
// heading h moves along (sin h, cos h)); times are game-clock seconds. The target pointers of a missile point into
// other families' pooled objects, which live for the whole run; their liveness flags guard against recycling.
// No allocation. Main thread only.
class Projectile {
public:
    static constexpr uint32_t kEnded = 0;
    static constexpr uint32_t kInFlight = 1;
    static constexpr uint32_t kLanded = 2;
    static constexpr uint32_t kEnding = 3;
    static constexpr int kTrailLength = 10;

    Projectile() = default;

    // Once per pool slot: caches the clock; false without one.
    [[nodiscard]] bool Initialize();

    // The starters, called by ProjectileList on a free projectile. Heading in radians; the velocity of the firing
    // unit is accepted and not used.
    bool StartProjectile(SpriteImage* newImage, const ProjectileProperties& props, double startX, double startY,
        double heading, double startHeight, double newDamage, double unitVelocityX, double unitVelocityY,
        ProjectileOwner newOwner, bool newHeldFire, double newChargeFactor);
    bool StartAimedProjectile(SpriteImage* newImage, const ProjectileProperties& props, double startX, double startY,
        double targetX, double targetY, double startHeight, double newDamage, double unitVelocityX,
        double unitVelocityY, ProjectileOwner newOwner, bool newHeldFire, double newChargeFactor);
    bool StartPredictiveProjectile(SpriteImage* newImage, const ProjectileProperties& props, double startX,
        double startY, double targetX, double targetY, double targetVelocityX, double targetVelocityY,
        double startHeight, double newDamage, double unitVelocityX, double unitVelocityY, ProjectileOwner newOwner,
        bool newHeldFire, double newChargeFactor);
    // The heading at which a bullet or beam leaving (fromX, fromY) meets the aim target moving with its velocity;
    // false for missiles and bombs and when there is no solution.
    bool ComputePredictiveFiringSolution(const ProjectileProperties& props, double fromX, double fromY,
        double* heading) const;

    void Update();
    // A hit (true) or an end without one (false); see the charged and pass-through rules in the source.
    void Terminate(bool hit);

    // Missile targeting.
    [[nodiscard]] bool IsNewTargetNeeded() const;
    [[nodiscard]] bool IsTargetAcquireable(double targetX, double targetY, double* score) const;
    void NewTargetAcquired(MissileTargetType type, const bool* alive, const bool* targetIsActive,
        const double* targetXPointer, const double* targetYPointer, double radius);

    void DrawShadow() const;
    void DrawGlow() const;
    void Draw() const;

    // The pool's reset: the constructor's state.
    void ResetFields() { *this = Projectile(); }

    BaseSprite sprite;
    VideoTimer* videoTimer = nullptr;
    SpriteImage* image = nullptr;
    bool initialized = false;
    bool active = false;
    uint32_t state = kEnded;
    uint32_t kind = 0;
    double startX = 0.0;
    double startY = 0.0;
    double x = 0.0; // the path position (a beam's head); the collisions use it
    double y = 0.0;
    double velocityX = 0.0;
    double velocityY = 0.0;

    // Bullet.
    double bulletLifetime = 0.0;
    double bulletStartTime = 0.0;
    double bulletEndTime = 0.0;
    double bulletFadeEndTime = 0.0;
    double bulletHeading = 0.0;
    double bulletSin = 0.0;
    double bulletCos = 0.0;
    double bulletSpeed = 0.0;
    double bulletAcceleration = 0.0;
    double bulletSideAcceleration = 0.0;
    double waveFrequency = 0.0;
    double waveAmplitude = 0.0;
    double wavePhase = 0.0; // running, radians
    double swayFrequency = 0.0;
    double swayAmplitude = 0.0;
    double swayPhase = 0.0;
    double waveRampEndTime = 0.0;
    bool wanderUsed = false;
    double wanderAngle = 0.0;
    double wanderInterval = 0.0;
    double nextWanderTime = 0.0;
    double spinRate = 0.0;
    double spinAngle = 0.0; // the drawn angle
    double bulletFadeTime = 0.0;
    double bulletFadeFraction = 0.0;

    // Missile.
    uint32_t homingMode = 1;
    double missileLifetime = 0.0;
    double missileStartTime = 0.0;
    double missileEndTime = 0.0;
    double missileFadeEndTime = 0.0;
    double missileSpeed = 0.0;
    double missileStartSpeed = 0.0;
    double missileMaximumSpeed = 0.0;
    double flightSpeed = 0.0;
    double missileHeading = 0.0;
    double missileAcceleration = 0.0;
    double turnRate = 0.0;
    double maximumTurnRate = 0.0;
    double turnRadiusSpeed = 0.0;
    MissileTargetType targetType = MissileTargetType::None;
    double targetX = 0.0;
    double targetY = 0.0;
    double missileFadeTime = 0.0;
    double missileFadeFraction = 0.0;
    bool locked = false;
    const bool* targetAlive = nullptr;
    const bool* targetActive = nullptr;
    const double* targetXPointer = nullptr;
    const double* targetYPointer = nullptr;
    double acquireHalfAngle = 0.0; // radians
    double acquireRangeSquared = 0.0;

    // Beam (x, y is the head).
    double beamLifetime = 0.0;
    double beamStartTime = 0.0;
    double beamEndTime = 0.0;
    double beamFadeEndTime = 0.0;
    double beamStartSpeed = 0.0;
    double beamMaximumSpeed = 0.0;
    double beamSpeed = 0.0;
    double beamAcceleration = 0.0;
    double beamMaximumLength = 0.0;
    double beamLength = 0.0;
    double beamHeading = 0.0;
    double beamSin = 0.0;
    double beamCos = 0.0;
    double tailX = 0.0;
    double tailY = 0.0;
    double centreX = 0.0;
    double centreY = 0.0;
    double imageLength = 0.0;
    double beamScaleX = 0.0;
    double beamScaleY = 0.0;
    double beamFadeTime = 0.0;
    double beamAlpha = 0.0;

    // Bomb.
    double fallTime = 0.0;
    double bombStartTime = 0.0;
    double impactTime = 0.0;
    double bombStartSpeed = 0.0;
    double bombEndSpeed = 0.0;
    double bombDeceleration = 0.0;
    double bombFallTime = 0.0;
    double fallSpeed = 0.0;
    double fallAcceleration = 0.0;
    uint32_t bombFrameMode = 1;
    double bombHeading = 0.0;
    double bombSin = 0.0;
    double bombCos = 0.0;
    bool autoDeactivate = false;
    double blastRadius = 0.0;
    bool hasCrater = false;
    SpriteImage* craterImage = nullptr;
    bool hasSplashImage = false;
    SpriteImage* splashImage = nullptr;
    bool hasSplashSound = false;
    uint32_t splashSoundIndex = 0;
    bool hasSplashParticle = false;
    uint32_t splashParticleIndex = 0;
    uint32_t splashParticleCount = 0;
    bool struckUnit = false; // set by the damage rules when a landing bomb hit a unit

    double height = 0.0;

    bool hasPrimaryParticle = false;
    uint32_t primaryParticleIndex = 0;
    uint32_t primaryParticleCount = 0;
    bool hasSecondaryParticle = false;
    uint32_t secondaryParticleIndex = 0;
    uint32_t secondaryParticleCount = 0;
    bool hasFlightParticle = false;
    uint32_t flightParticleIndex = 0;
    double flightParticleRate = 0.0;
    double flightParticleDebt = 0.0;

    bool hasGlow = false;
    SpriteImage* glowImage = nullptr;
    double glowRed = 1.0;
    double glowGreen = 1.0;
    double glowBlue = 1.0;
    bool additiveBlending = false;

    ProjectileOwner owner = ProjectileOwner::Player;
    double damage = 0.0;
    double collisionRadius = 0.0;
    uint16_t cellX = 0;
    uint16_t cellY = 0;
    uint32_t slot = 0;

    double aimTargetX = 0.0;
    double aimTargetY = 0.0;
    double aimTargetVelocityX = 0.0;
    double aimTargetVelocityY = 0.0;

    bool hasDeathSound = false;
    uint32_t deathSoundIndex = 0;

    SpriteImage* lockBracketImage = nullptr;
    SpriteImage* impactIndicatorImage = nullptr;
    SpriteImage* lockWarningImage = nullptr;

    double impactX = 0.0; // a bomb's predicted landing point
    double impactY = 0.0;
    double indicatorFrame = 0.0;
    double indicatorAngle = 0.0;

    double lockBracketSize = 0.0;
    double warningX1 = 0.0;
    double warningY1 = 0.0;
    double warningX2 = 0.0;
    double warningY2 = 0.0;
    double warningAngle1 = 0.0;
    double warningAngle2 = 0.0;
    double warningPhase = 0.0;

    bool heldFire = false;
    bool hasTracerImage = false;
    SpriteImage* tracerImage = nullptr;

    bool charged = false;
    double chargeFactor = 1.0;

    bool passThrough = false;
    bool framesFollowLife = false;
    double lifeFraction = 0.0;

    bool spent = false;       // a pass-through shot that has dealt its damage
    bool survivedHit = false; // a charged shot that took its first hit
    bool immune = false;
    double immuneUntil = 0.0;

    double drawScale = 1.0;

    bool trailUsed[kTrailLength] = {};
    double trailX[kTrailLength] = {};
    double trailY[kTrailLength] = {};
    double trailStrength = 0.0;

private:
    void StartBullet(const ProjectileProperties& props, double h, double now);
    void StartMissile(const ProjectileProperties& props, double h, double now);
    void StartBeam(const ProjectileProperties& props, double h, double now);
    void StartBomb(const ProjectileProperties& props, double h, double startHeight, double now);
    // Each returns false when the projectile ended (no common tail).
    bool UpdateBullet(double now, double dt);
    bool UpdateMissile(double now, double dt);
    bool UpdateBeam(double now, double dt);
    bool UpdateBomb(double now, double dt);
    void UpdateTail(double now, double dt);
    void RegisterWithField(bool asUnit);
    void EndWithSound();
    void StartEndClusters(double atX, double atY) const;
    void PlayDeathSound() const;
    double VariedLifetime(double lifetime, double variation) const;
    void StepFramesWithLife();
    void DrawTrail(double angle) const;
    void DrawTracer() const;
    void DrawLockMarks() const;
};
