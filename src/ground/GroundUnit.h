// One ground unit: its start from a record, its motion along the placed path, turret engagement, launches, strike,
// sweeping beam, damage, destruction and drawing.
#pragma once

#include "display/BaseSprite.h"
#include "ground/GroundUnitPropertiesResource.h"
#include "ground/UnitParts.h"
#include "weapons/Turret.h"

#include <cstdint>

class SpriteImage;
struct GroundUnitImages;

// A slot of the ground unit pool (GroundUnitList), started only by the map's ground-unit layer. It copies its 'EGND'
// record at start and reads it for the rest of its life, its sheets (resolved by the store) beside it. Modes: 0
// stopped (the next update frees the slot), 1 normal, 2 damaged, 3 destroyed (the wreck stays until the level's
// units are cleared), 4 a frozen test pose. Positions in play-field units; headings in radians, 0 along +y, growing
// toward +x; an offset (X, Y) in a frame of heading h lies at X (cos h, -sin h) + Y (sin h, cos h). The services are
// found through their singletons when used, so a unit runs without any of them (tests). Main thread only.
class GroundUnit {
public:
    enum Mode : uint32_t { Stopped = 0, Normal = 1, Damaged = 2, Destroyed = 3, TestPose = 4 };
    static constexpr uint32_t kTurrets = GroundUnitPropertiesResource::kTurrets;
    static constexpr uint32_t kLaunchers = GroundUnitPropertiesResource::kLaunchers;
    // Collision-field flags: the body (struck by the player's bombs) and the strike area (hurting the plane).
    static constexpr uint16_t kBodyFlag = 0x0010;
    static constexpr uint16_t kStrikeFlag = 0x0200;
    // Height at which launched aircraft take off; the preview's shadow slides out to it.
    static constexpr double kLaunchAltitude = 32.0;

    GroundUnit() = default;
    // Back to the constructor's values (the pool's reset); the turrets keep their store link.
    void ResetFields();

    [[nodiscard]] bool Initialize();
    // Always true. `images` may be null (nothing is drawn).
    bool StartGroundUnit(const GroundUnitPropertiesResource* record, const GroundUnitImages* images, double x,
        double y, double rotation, double newPathWidth, double newPathHeight, double newPathAngle);
    // False only for a null record. Random draws in order: health, motion phase, one per launcher in use, strike
    // distance, strike bearing, sweep angle (the turrets may draw more).
    bool ReloadGroundUnitProperties(const GroundUnitPropertiesResource* record);
    // The path's derived figures; after the map layer rewrites the path it calls this again.
    void ComputeMotionParameters();

    // The frame's step (GroundUnit_Update.cpp).
    void Update();
    // Motion along the path (GroundUnit_Motion.cpp), run by Update while not frozen.
    void Move();
    void TurnUpper();

    // Damage and destruction (GroundUnit_Damage.cpp).
    [[nodiscard]] bool IsColliding(double px, double py, double extraRadiusSq) const;
    // True only when this hit destroyed the unit.
    bool DamageGroundUnit(double damage, double px, double py);
    void Destroy();
    void StartDeathExplosion();
    void StartImpactExplosion(double px, double py);

    // Drawing (GroundUnit_Drawing.cpp).
    void Draw() const;
    void DrawGlow() const;

    [[nodiscard]] bool IsLiveMode() const { return mode == Normal || mode == Damaged; }
    // The world position of an offset in the hull frame.
    void HullPoint(double offsetX, double offsetY, double* worldX, double* worldY) const;

    // While the player's time stop runs.
    static inline bool enemyUnitsFrozen = false;

    bool isInitialized = false;
    bool active = false; // the slot is in use
    bool isLive = false; // mode 1 or 2, rewritten by every update
    uint32_t mode = Stopped;
    GroundUnitPropertiesResource properties {};
    const GroundUnitImages* images = nullptr;
    bool baseSpriteValid = false;
    bool upperSpriteValid = false;
    bool baseWreckSpriteValid = false;
    bool upperWreckSpriteValid = false;
    BaseSprite baseSprite;
    BaseSprite upperSprite;
    BaseSprite baseWreckSprite;
    BaseSprite upperWreckSprite;
    Turret turrets[kTurrets];
    double x = 0.0;
    double y = 0.0;
    float startX = 0.0f;
    float startY = 0.0f;
    uint32_t motionType = 1;
    float motionPhase = 0.0f;
    float motionPhaseRate = 0.0f;
    float pathWidth = 0.0f;
    float pathHeight = 0.0f;
    float pathAngle = 0.0f;
    float motionTurnRate = 0.0f;
    float nextMotionTime = 0.0f;
    float driveTime = 0.0f;
    float turnSpeed = 0.0f;
    float cornerRadius = 0.0f;
    float cornerCentres[4][2] = {};
    float cornerTurnRate = 0.0f;
    float segment = 0.0f;
    float straightLengths[2] = {};
    float straightTimes[2] = {};
    float cornerTime = 0.0f;
    float segmentStartTime = 0.0f;
    float upperX = 0.0f;
    float upperY = 0.0f;
    float heading = 0.0f;
    float baseHeading = 0.0f;
    float headingSin = 0.0f;
    float headingCos = 1.0f;
    float upperAngle = 0.0f;
    float upperSin = 0.0f;
    float upperCos = 1.0f;
    float altitude = 0.0f;
    float explosionAltitude = 0.0f;
    float speed = 0.0f;
    float velocityX = 0.0f;
    float velocityY = 0.0f;
    float upperTurnSpeed = 0.0f;
    float upperStoppingAngle = 0.0f;
    float smokeAccumulator = 0.0f;
    float health = 0.0f;
    float startHealth = 0.0f;
    float smokeThreshold[4] = {-1.0f, -1.0f, -1.0f, -1.0f};
    float boundingRadius = 0.0f;
    float boundingRadiusSq = 0.0f;
    bool centralDeathExplosion = true;
    uint32_t slotIndex = 0;
    float upperTargetAngle = 0.0f;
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
    bool strikeEnabled = false;
    float strikeParticleAccumulator = 0.0f;
    bool strikeHasSound = false;
    float strikeX = 0.0f;
    float strikeY = 0.0f;
    float strikeDistance = 0.0f;
    float strikeBearing = 0.0f;
    float strikeRadius = 0.0f;
    float strikeRadiusSq = 0.0f;
    bool strikeActive = false;
    float strikeStartTime = 0.0f;
    float strikeEndTime = 0.0f;
    float strikeNextTime = 0.0f;
    float strikeRangeSq = 0.0f;
    float strikeHoldRangeSq = 0.0f;
    float strikeDamage = 0.0f;
    // The area registered this frame (the flak burst the plane may fly into).
    bool strikeRegistered = false;
    bool sweepEnabled = false;
    bool sweepVisible = false;
    float sweepStrength = 0.0f;
    float sweepLength = 0.0f;
    float sweepAngle = 0.0f;
    float sweepLegLength = 0.0f;
    float sweepLegAngle = 0.0f;
    float sweepLengthChange = 0.0f;
    float sweepAngleChange = 0.0f;
    float sweepLegStart = 0.0f;
    float sweepLegEnd = 0.0f;
    float sweepLegDuration = 1.0f;
    float sweepLegRate = 1.0f;
    float sweepRangeSq = 0.0f;
    float sweepHoldRangeSq = 0.0f;
    float sweepImageLength = 0.0f;
    float sweepImageScale = 0.0f;
    bool sweepHasSound = false;
    float smokeRate = 0.0f;
    float awarenessDistance = 0.0f;
    float awarenessDistanceSq = 0.0f;
    float upperMaxRate = 0.0f;
    float upperAcceleration = 0.0f;
    float pathSpeed = 0.0f;
    double lastUpdateTime = 0.0;

private:
    void StartTurretSlot(uint32_t slot);
    void PlaceParts();
    void EngageTurrets(double distanceSq, bool carrierNear);
    void EmitSmoke(bool carrierNear);
    void UpdateLaunchers();
    void UpdateStrike(double distanceSq);
    [[nodiscard]] unitparts::StrikeFigures Strike() const;
    void UpdateSweep(double distanceSq, bool carrierNear);
    [[nodiscard]] bool CarrierNear() const;
    void MoveWandering(double now, double dt);
    void MoveArcs(double now, double dt);
    void MoveRoundedRectangle(double now, double dt);
    void PathPoint(double u, double v, double* worldX, double* worldY) const;
    void DrawPreviews() const;
};
