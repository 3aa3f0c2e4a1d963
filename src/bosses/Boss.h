// One air boss: a hull with parts and turrets flying over the whole field in five motion modes, smoking from its
// damage spots, splitting into smaller bosses and aircraft when it dies, and a pilot who talks through the HUD.
#pragma once

#include "bosses/BossPilot.h"
#include "bosses/BossPropertiesResource.h"
#include "display/BaseSprite.h"
#include "weapons/Turret.h"

#include <cstdint>

struct BossImages;

// Positions are play-field units; heading 0 points along +y and grows toward +x. Offsets (X, Y) of a slot lie X
// across and Y along the heading. Main thread only.
class Boss {
public:
    // 0 idle (the next update frees the slot), 1 alive and not yet hit, 2 alive and hit, 3 dying, 4 destroyed (the
    // next update sets 0), 5 a collision test held at the origin.
    enum Mode : uint32_t { Idle = 0, Alive = 1, Hit = 2, Dying = 3, Destroyed = 4, TestPose = 5 };
    enum MotionMode : uint32_t { Cruise = 0, Return = 1, Wander = 2, Chase = 3, Trail = 4 };
    static constexpr uint32_t kParts = BossPropertiesResource::kParts;
    static constexpr uint32_t kTurrets = BossPropertiesResource::kTurrets;
    static constexpr uint32_t kCircles = BossPropertiesResource::kCircles;
    static constexpr uint32_t kSplits = BossPropertiesResource::kSplits;
    static constexpr uint32_t kMostSpots = 32;
    static constexpr uint16_t kCollisionFlag = 0x0100;
    static constexpr double kArrivalLength = 4.0;
    static constexpr double kTrailDistance = 256.0;

    struct Split {
        bool on = false;
        uint32_t index = bossrecords::kNone;
        float x = 0.0f, y = 0.0f;
        float heading = 0.0f; // degrees, relative to the parent's heading
    };

    Boss() = default;

    [[nodiscard]] bool Initialize();
    // False only when a split's generation is beyond what its record allows (the slot then frees itself on the next
    // update). `parentGeneration` is -1 for a boss started without a parent.
    bool StartBoss(const BossPropertiesResource* record, const BossImages* images, double x, double y,
        double heading, int32_t parentGeneration);
    bool ReloadBossProperties(const BossPropertiesResource* record);
    void ComputeMotionParameters();
    // The arrival: the boss fades in and shakes its parts for four seconds, out of the collision grid meanwhile.
    void BeginArrival();

    void Update();
    void BeginCenteringBearingMode();
    void TestCollision() { mode = TestPose; }

    [[nodiscard]] bool IsColliding(double x, double y) const;
    [[nodiscard]] bool IsShipColliding(double x, double y, double extra) const;
    [[nodiscard]] bool GetCollisionCircleInformation(uint32_t circle, double* x, double* y, double* radius) const;
    // True when this hit killed the boss.
    bool DamageBoss(double damage, double x, double y);
    void PreDestroy();
    void Destroy();
    void StartImpactExplosion(double x, double y);
    void StartInitialDeathExplosion();
    void StartFinalDeathExplosion();

    void Draw() const;

    [[nodiscard]] bool IsLiveMode() const { return mode == Alive || mode == Hit; }
    // A point at an offset in the boss's frame.
    void FramePoint(double offsetX, double offsetY, double* worldX, double* worldY) const;
    [[nodiscard]] BossPilotScene PilotScene() const;

    static inline bool enemyUnitsFrozen = false;

    bool isInitialized = false;
    bool active = false; // the slot is in use
    bool isTargetable = false;
    uint32_t mode = Idle;
    BossPropertiesResource properties {};
    const BossImages* images = nullptr;
    bool hullSpriteValid = false;
    mutable BaseSprite hullSprite; // moved for the shadow and back while drawn
    bool partSpriteValid[kParts] = {};
    BaseSprite partSprites[kParts];
    Turret turrets[kTurrets];
    double x = 0.0, y = 0.0;
    float heading = 0.0f, headingSin = 0.0f, headingCos = 1.0f;
    uint32_t motionMode = Cruise;
    float nextMotionChangeTime = 0.0f;
    float targetHeading = 0.0f;
    double returnPointX = 0.0, returnPointY = 0.0;
    float altitude = 0.0f, baseAltitude = 0.0f;
    float speed = 0.0f;
    float velocityX = 0.0f, velocityY = 0.0f;
    float turnRate = 0.0f, targetTurnRate = 0.0f;
    float brakingAngle = 0.0f;
    float spotParticleAccumulator = 0.0f;
    float health = 0.0f, startHealth = 0.0f;
    float stageThreshold[4] = {-1.0f, -1.0f, -1.0f, -1.0f};
    float reach = 0.0f, reachSquared = 0.0f;
    bool centralDeathExplosion = true;
    uint16_t slotIndex = 0;
    bool turretStarted[kTurrets] = {};
    float turretWorldX[kTurrets] = {}, turretWorldY[kTurrets] = {}, turretWorldHeading[kTurrets] = {};
    // The turrets' aim: the player's aircraft, written in before every update; chase and trail move the point.
    float aimX = 0.0f, aimY = 0.0f, aimVelocityX = 0.0f, aimVelocityY = 0.0f;
    // Where the player's aircraft is and heads (for the chase and trail modes and the turrets' wake).
    double playerX = 0.0, playerY = 0.0, playerHeading = 0.0;
    float turretDestroyThreshold[kTurrets] = {};
    bool turretDestroyed[kTurrets] = {};
    bool turretsEngaged = false;
    float awarenessRangeSq = 0.0f;
    int32_t generation = 0;
    bool damageSpotsOn = false;
    uint32_t spotCount = 0, spotLimit = 0;
    double spotLocalX[kMostSpots] = {}, spotLocalY[kMostSpots] = {};
    double spotWorldX[kMostSpots] = {}, spotWorldY[kMostSpots] = {};
    float nextSpotTime = 0.0f;
    int32_t spotParticleChoice[kMostSpots] = {};
    uint32_t spotParticleCount = 0;
    uint32_t spotParticleIndex[BossPropertiesResource::kSpotParticles] = {};
    bool splitsOn = false;
    Split bossSplits[kSplits];
    Split aircraftSplits[kSplits];
    bool repeatingSoundOn = false;
    float nextRepeatingSoundTime = 0.0f;
    float awarenessRange = 0.0f;
    float turnRateMin = 0.0f, turnRateMax = 0.0f, turnAccelMin = 0.0f, turnAccel = 0.0f;
    float spotParticleRate = 0.0f;
    bool arrivalFinished = true;
    float arrivalStartTime = 0.0f, arrivalFade = 0.0f, arrivalShakeX = 0.0f, arrivalShakeY = 0.0f;
    BossPilot pilot;
    double dyingStartTime = 0.0, dyingEndTime = 0.0, dyingProgress = 0.0, lastDyingExplosionTime = 0.0;
    bool hasName = false;
    char name[256] = {};

private:
    void StartTurretSlot(uint32_t slot);
    void PlaceParts();
    void PlaceTurrets(double shakeX, double shakeY);
    void StepMotionMode(double now);
    void ApplyEdgeRule();
    void CheckTurningCircle(double side, double angle);
    void Steer(double dt);
    void EngageTurrets();
    void SmokeAndSound(double now, double dt);
    void StepArrival(double now);
    void StepDying(double now);
    void TestStep();
    void BuildName();
    [[nodiscard]] SpriteImage* HullImage() const;
    void Explode(uint32_t explosionIndex, double atX, double atY) const;
};
