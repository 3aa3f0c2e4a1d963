// One ground boss: a hull that moves over the map and an upper part turning on it, with turrets, tentacles, parts,
// launchers, a strike, a sweeping beam, a pilot, an arrival quake, a dying phase that may steal the player's
// aircraft, and successors started at its destruction.
#pragma once

#include "bosses/BossPilot.h"
#include "bosses/GroundBossPropertiesResource.h"
#include "display/BaseSprite.h"
#include "ground/UnitParts.h"
#include "weapons/Tentacle.h"
#include "weapons/Turret.h"

#include <cstdint>

class SpriteImage;
struct GroundBossImages;

// A slot of the ground boss pool (GroundBossList), started only by the level's boss stages. It copies its 'EGBS'
// record at start and reads it for the rest of its life, its sheets (resolved by the store) beside it. Modes: 0 to
// be released, 1 active, 2 hit, 3 dying, 4 destroyed (the wreck stays), 5 a frozen test pose. Positions in
// play-field units, y upward; headings in radians, 0 along +y, growing toward +x; an offset (X, Y) in a frame of
// heading h lies at X (cos h, -sin h) + Y (sin h, cos h). The services are found through their singletons when
// used, so a boss runs without any of them (tests). Main thread only.
class GroundBoss {
public:
    enum Mode : uint32_t { Released = 0, Active = 1, Hit = 2, Dying = 3, Destroyed = 4, TestPose = 5 };
    using Record = GroundBossPropertiesResource;
    static constexpr uint32_t kTurrets = Record::kTurrets;
    static constexpr uint32_t kTentacles = Record::kTentacles;
    static constexpr uint32_t kLaunchers = Record::kLaunchers;
    static constexpr uint32_t kParts = Record::kParts;
    // Collision-field flags: the body, and the strike zone (read as flak by the ship's test).
    static constexpr uint16_t kBodyFlag = 0x0400;
    static constexpr uint16_t kStrikeFlag = 0x0200;
    // A tentacle's collision number: this base + the boss's slot x 16 + the tentacle's slot.
    static constexpr uint32_t kTentacleNumbers = 0x2000;
    static constexpr double kLaunchAltitude = 32.0;
    // The arrival quake fades over four seconds.
    static constexpr double kQuakeFadeRate = 0.25;
    static constexpr double kQuakeReach = 32.0;
    static constexpr double kDyingBlastInterval = 0.2;

    GroundBoss() = default;

    [[nodiscard]] bool Initialize();
    // Always true. `images` may be null (nothing is drawn). The range argument is kept only until the reload
    // replaces it with the record's.
    bool StartGroundBoss(const Record* record, const GroundBossImages* images, double x, double y, double heading,
        double range, double direction);
    // False only for a null record. Random draws in order: health, motion phase, one per launcher in use, strike
    // distance, strike bearing, beam angle (the turrets and tentacles may draw more).
    bool ReloadGroundBossProperties(const Record* record);
    void ComputeMotionParameters();
    // The level's arrival: the boss shakes and fades in for four seconds, out of the collision field.
    void BeginArrivalQuake();

    // The frame (GroundBoss_Update.cpp).
    void Update();
    void TestCollision() { mode = TestPose; }
    // Motion and the upper part's turning (GroundBoss_Motion.cpp), run by Update while not frozen.
    void Move(double dt);
    void TurnUpper(double dt);

    // Damage, death and successors (GroundBoss_Damage.cpp).
    [[nodiscard]] bool IsColliding(double px, double py, double extraRadiusSq) const;
    bool GetCollisionCircleInformation(uint32_t circle, double* cx, double* cy, double* radius) const;
    // True only when this hit killed the boss.
    bool DamageGroundBoss(double damage, double px, double py);
    void PreDestroy();
    void Destroy();
    void StartFinalDeathExplosion();
    void StartImpactExplosion(double px, double py);
    void Activate();

    // Drawing (GroundBoss_Drawing.cpp); the shadows are drawn with the bodies.
    void Draw() const;
    void DrawGlow() const;
    void DrawShadow() const {}

    [[nodiscard]] bool IsLiveMode() const { return mode == Active || mode == Hit; }
    [[nodiscard]] bool HasTentacles() const { return properties.tentacleCount > 0; }
    // Health left as a fraction of the start's.
    [[nodiscard]] double HealthFraction() const { return initialHealth > 0.0 ? health / initialHealth : 0.0; }
    // World positions of offsets in the hull's and the upper part's frames.
    void HullPoint(double offsetX, double offsetY, double* worldX, double* worldY) const;
    void UpperPoint(double offsetX, double offsetY, double* worldX, double* worldY) const;
    void UpdatePilotInteraction();

    // While the player's time stop runs.
    static inline bool enemyUnitsFrozen = false;

    bool initialized = false;
    bool active = false; // the slot is in use
    bool alive = false;  // mode 1, 2 or 3, rewritten by every update
    bool targetable = false; // live, settled and not shielded by its tentacles: homing missiles may lock on
    uint32_t mode = Released;
    Record properties {};
    const GroundBossImages* images = nullptr;
    bool baseSpriteValid = false;
    BaseSprite baseSprite;
    bool upperSpriteValid = false;
    BaseSprite upperSprite;
    bool baseWreckSpriteValid = false;
    BaseSprite baseWreckSprite;
    bool upperWreckSpriteValid = false;
    BaseSprite upperWreckSprite;
    bool partSpriteOn[kParts] = {};
    BaseSprite partSprite[kParts];
    Turret turrets[kTurrets];
    Tentacle tentacles[kTentacles];
    double x = 0.0;
    double y = 0.0;
    double homeX = 0.0;
    double homeY = 0.0;
    uint32_t motionType = 1;
    double motionPhase = 0.0;
    double motionPhaseRate = 0.0;
    double motionRange = 0.0;
    double motionDirection = 0.0;
    double motionTurnRateRad = 0.0;
    double wanderPhaseEndTime = 0.0;
    double wanderRunTime = 0.0;
    double wanderTurnRate = 0.0;
    double upperX = 0.0;
    double upperY = 0.0;
    double heading = 0.0;
    double headingReference = 0.0;
    double sinHeading = 0.0;
    double cosHeading = 1.0;
    double upperHeading = 0.0;
    double sinUpperHeading = 0.0;
    double cosUpperHeading = 1.0;
    double altitude = 0.0;
    double currentSpeed = 0.0;
    double velocityX = 0.0;
    double velocityY = 0.0;
    double upperTurnSpeed = 0.0;
    double turnAccelAngle = 0.0;
    double smokeAccumulator = 0.0; // damage-emitter particles owed
    double smokeRate = 0.0;        // damage-emitter rate scaled for the graphics
    double health = 0.0;
    double initialHealth = 0.0;
    float damageThreshold[4] = {-1.0f, -1.0f, -1.0f, -1.0f};
    double collisionExtent = 0.0;
    double collisionExtentSq = 0.0;
    bool explodeAtCentre = true;
    uint32_t slotIndex = 0; // the pool slot: collision number, drone and tentacle numbers
    double upperTargetAngle = 0.0;
    // The target: the player's aircraft, written every frame before the update (its velocity is given as 0).
    double playerX = 0.0;
    double playerY = 0.0;
    double playerVelocityX = 0.0;
    double playerVelocityY = 0.0;
    bool turretStarted[kTurrets] = {};
    float turretWorldX[kTurrets] = {};
    float turretWorldY[kTurrets] = {};
    float turretHeading[kTurrets] = {};
    double turretThreshold[kTurrets] = {};
    bool turretDestroyed[kTurrets] = {};
    bool tentacleStarted[kTentacles] = {};
    float tentacleWorldX[kTentacles] = {};
    float tentacleWorldY[kTentacles] = {};
    float tentacleHeading[kTentacles] = {};
    double tentacleThreshold[kTentacles] = {};
    bool tentacleDestroyed[kTentacles] = {};
    bool tentacleNoHealth[kTentacles] = {};
    bool turretsEngaged = false;
    bool tentaclesAwake = false;
    bool hitBlocked = true;
    float launchTime[kLaunchers] = {};
    float launchFadeStart[kLaunchers] = {};
    SpriteImage* launchImage[kLaunchers] = {};
    float launchFadeDuration = 0.0f;
    float launchX[kLaunchers] = {};
    float launchY[kLaunchers] = {};
    float launchHeading[kLaunchers] = {};
    float launchFade[kLaunchers] = {1.0f, 1.0f, 1.0f, 1.0f};
    // The strike (shared with the ground units' strike).
    bool strikeEnabled = false;
    bool strikeHasSound = false;
    float strikeParticleAccumulator = 0.0f;
    float strikeX = 0.0f;
    float strikeY = 0.0f;
    float strikeDistance = 0.0f;
    float strikeBearing = 0.0f;
    float strikeRadius = 0.0f;
    bool strikeActive = false;
    bool strikeRegistered = false;
    float strikeStartTime = 0.0f;
    float strikeEndTime = 0.0f;
    float strikeNextTime = 0.0f;
    float strikeRangeSq = 0.0f;
    float strikeHoldRangeSq = 0.0f;
    float strikeDamage = 0.0f; // scaled by difficulty; what a zone would cost the plane
    // The beam (shared with the ground units' sweep).
    bool sweepEnabled = false;
    bool sweepVisible = false;
    bool sweepHasSound = false;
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
    float sweepImageScale = 0.0f;
    double awarenessDistanceSq = 0.0;
    double upperTurnRateRad = 0.0;
    double upperTurnAccelerationRad = 0.0;
    double speedScaled = 0.0;
    bool settled = true;
    double arrivalStartTime = 0.0;
    double arrivalShake = 0.0;
    double shakeOffsetX = 0.0;
    double shakeOffsetY = 0.0;
    BossPilot pilot;
    double dyingStartTime = 0.0;
    double dyingEndTime = 0.0;
    double dyingFraction = 0.0;
    double nextDyingExplosionTime = 0.0;
    bool hasName = false;
    char name[256] = {};

private:
    void StartTurretSlot(uint32_t slot);
    void StartTentacleSlot(uint32_t slot);
    void PlaceParts();
    void UpdateTurrets(double distanceSq, bool carrierNear);
    void UpdateTentacles(double distanceSq, bool carrierNear);
    void UpdateQuake();
    void UpdateDying();
    void PlaceTestPose();
    [[nodiscard]] bool CarrierNear() const;
    [[nodiscard]] unitparts::StrikeFigures Strike() const;
    [[nodiscard]] unitparts::SweepFigures Sweep() const;
    void StealAircraft();
    void StartSuccessors();
};
