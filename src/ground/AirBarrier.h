// One air barrier: a wall of images between two caps hanging over the field, with a hub, a turning platform,
// turrets, circles, damage stages and launchers, started from an 'EBAR' record by the map's barrier layer.
#pragma once

#include "display/BaseSprite.h"
#include "ground/AirBarrierPropertiesResource.h"
#include "weapons/Turret.h"

#include <cstdint>

class SpriteImage;
struct AirBarrierImages;

// Positions are play-field units; the wall runs along u = (sin wallAngle, cos wallAngle) from its start end to its
// far end, and offsets from the anchor (the hub) are X across the wall and Y along it. Modes: 0 ended (the next
// update frees the slot), 1 normal, 2 damaged, 3 destroyed (drawn one more frame, turrets only), 4 a frozen test
// pose. Only modes 1 and 2 move, collide and take damage. Main thread only.
class AirBarrier {
public:
    enum Mode : uint32_t { Stopped = 0, Normal = 1, Damaged = 2, Destroyed = 3, TestPose = 4 };
    static constexpr uint32_t kTurrets = AirBarrierPropertiesResource::kTurrets;
    static constexpr uint32_t kLaunchers = AirBarrierPropertiesResource::kLaunchers;
    static constexpr uint32_t kCircles = AirBarrierPropertiesResource::kCircles;
    static constexpr uint16_t kCollisionFlag = 0x2000;
    static constexpr double kLaunchAltitude = 32.0;

    AirBarrier() = default;

    [[nodiscard]] bool Initialize();
    // Always succeeds: the pivot at (x, y), the wall at `angle` (radians), everything reloaded from the record.
    bool StartAirBarrier(const AirBarrierPropertiesResource* record, const AirBarrierImages* images, double x,
        double y, double angle);
    bool ReloadAirBarrierProperties(const AirBarrierPropertiesResource* record);
    void ComputeMotionParameters();
    // The wall's centre, anchor, cap and segment positions from the pivot, angle and lengths; the sprites placed.
    void LayOutWall();

    void Update();

    // A shot at (x, y): the first used circle that holds it, else the wall within its half thickness. Every out
    // pointer may be null.
    [[nodiscard]] bool IsColliding(double x, double y, double* hitX, double* hitY, double* distanceSq,
        bool* damages) const;
    // The aircraft's circle against the wall: where its centre must stand to touch the wall's surface, and the
    // heading pointing from the wall to the aircraft's side.
    [[nodiscard]] bool IsShipColliding(double x, double y, double radius, double* contactX, double* contactY,
        double* normalHeading) const;
    // True when this hit destroyed the barrier.
    bool DamageAirBarrier(double damage, double x, double y);
    void StartImpactExplosion(double x, double y);
    // Explosions at the hub (or the flagged circles), at every segment and at both caps, then the death sound.
    void StartDeathExplosion();

    void Draw() const;

    [[nodiscard]] bool IsLiveMode() const { return mode == Normal || mode == Damaged; }
    // Whether hits may cost health: some part vulnerable and the barrier solid.
    [[nodiscard]] bool IsDamageable() const;
    // A point at an offset from the anchor in the wall's frame.
    void WallPoint(double offsetX, double offsetY, double* worldX, double* worldY) const;
    // World centre of segment copy k.
    void SegmentCentre(uint32_t k, double* worldX, double* worldY) const;

    static inline bool enemyUnitsFrozen = false;

    bool isInitialized = false;
    bool active = false; // the slot is in use
    bool isTargetable = false;
    uint32_t mode = Stopped;
    AirBarrierPropertiesResource properties {};
    const AirBarrierImages* images = nullptr;
    bool hubSpriteValid = false;
    BaseSprite hubSprite;
    bool platformSpriteValid = false;
    BaseSprite platformSprite;
    bool segmentSpriteValid = false;
    mutable BaseSprite segmentSprite; // its position is set per copy when drawn
    bool endCapSpriteValid = false;
    BaseSprite endCapSprite;
    bool startCapSpriteValid = false;
    BaseSprite startCapSprite;
    Turret turrets[kTurrets];
    float pivotX = 0.0f;
    float pivotY = 0.0f;
    float centerX = 0.0f;
    float centerY = 0.0f;
    double anchorX = 0.0;
    double anchorY = 0.0;
    float firstSegmentX = 0.0f;
    float firstSegmentY = 0.0f;
    float segmentStepX = 0.0f;
    float segmentStepY = 0.0f;
    float endCapX = 0.0f;
    float endCapY = 0.0f;
    float startCapX = 0.0f;
    float startCapY = 0.0f;
    float segmentLength = 0.0f;
    float endCapLength = 0.0f;
    float startCapLength = 0.0f;
    float length = 0.0f;
    float platformCenterX = 0.0f;
    float platformCenterY = 0.0f;
    float wallAngle = 0.0f;
    float wallSin = 0.0f;
    float wallCos = 1.0f;
    float platformAngle = 0.0f;
    float platformSin = 0.0f;
    float platformCos = 1.0f;
    float altitude = 0.0f;
    float driftSpeed = 0.0f;
    float driftHeading = 0.0f;
    float velocityX = 0.0f;
    float velocityY = 0.0f;
    float spinRate = 0.0f;
    float platformAngularVelocity = 0.0f;
    float platformStoppingAngle = 0.0f;
    float smokeAccumulator = 0.0f;
    float health = 0.0f;
    float startHealth = 0.0f;
    float stageThreshold[4] = {-1.0f, -1.0f, -1.0f, -1.0f};
    float boundingRadius = 0.0f;
    float boundingRadiusSq = 0.0f;
    float targetRadius = 0.0f;
    bool centralDeathExplosion = true;
    uint16_t slotIndex = 0;
    float platformTargetAngle = 0.0f;
    float playerX = 0.0f;
    float playerY = 0.0f;
    float playerVelocityX = 0.0f;
    float playerVelocityY = 0.0f;
    bool turretStarted[kTurrets] = {};
    float turretWorldX[kTurrets] = {};
    float turretWorldY[kTurrets] = {};
    float turretHeading[kTurrets] = {};
    float turretDestroyThreshold[kTurrets] = {};
    bool turretDestroyed[kTurrets] = {};
    bool turretsEngaged = false;
    bool ignoreActivationRange = false;
    float launchTime[kLaunchers] = {};
    float launchFadeStart[kLaunchers] = {};
    SpriteImage* launchImage[kLaunchers] = {};
    float launchFadeDuration = 0.0f;
    float launchX[kLaunchers] = {};
    float launchY[kLaunchers] = {};
    float launchHeading[kLaunchers] = {};
    float launchFade[kLaunchers] = {1.0f, 1.0f, 1.0f, 1.0f};
    float smokeRate = 0.0f;
    float activationDistanceSq = 0.0f;
    float platformMaxRate = 0.0f;
    float platformAcceleration = 0.0f;
    float halfThickness = 0.0f;
    float halfThicknessSq = 0.0f;
    float shipContactDamage = 0.0f;
    bool shipPushFlag = false;
    float shipPushStrength = 0.0f;

private:
    void StartTurretSlot(uint32_t slot);
    void PlaceTurrets();
    void TurnPlatform(double dt);
    void EngageTurrets();
    [[nodiscard]] bool CarrierNear() const;
    // The wall as a segment: its start end and its full extent along u.
    void WallLine(double* startX, double* startY, double* extentX, double* extentY) const;
};
