// One snake boss: a head, up to 25 body units and a tail hanging on one moving point like the links of a rope,
// with turret and tentacle groups on its parts, launches, part-by-part damage and a death in bursts.
#pragma once

#include "bosses/BossPilot.h"
#include "bosses/SnakeBossPropertiesResource.h"
#include "display/BaseSprite.h"
#include "weapons/Tentacle.h"
#include "weapons/Turret.h"

#include <cstdint>

class SpriteImage;
struct SnakeBossImages;

// One part of the chain (the head, a body unit or the tail): its rear joint, heading and centre, its health, its
// turret slots and its damage smoke. Headings in radians, 0 along +y, growing toward +x.
struct SnakeBossUnit {
    static constexpr uint32_t kSlots = 4;
    bool alive = false; // the part can be hit; a homing shot locked on the part follows this flag
    float jointX = 0.0f;
    float jointY = 0.0f;
    double heading = 0.0;
    float bendLimit = 0.0f; // largest angle to the part in front, radians
    float spacing = 0.0f;
    double centreX = 0.0;
    double centreY = 0.0;
    float health = 0.0f;
    Turret turrets[kSlots];
    bool turretPresent[kSlots] = {};
    bool turretDestroyed[kSlots] = {};
    float turretPosX[kSlots] = {};
    float turretPosY[kSlots] = {};
    float turretPosAngle[kSlots] = {};
    bool turretsAwake = false;
    bool smoking = false;
    uint32_t smokeParticle = 99999999;
    double smokeX = 0.0;
    double smokeY = 0.0;
};

// Modes: 0 off (the next update frees the slot), 1 alive, 2 hit, 3 dying, 4 destroyed (the next update turns it
// off), 5 the editor's test pose. Only modes 1 and 2 collide and take damage; 1 to 3 move. Main thread only.
class SnakeBoss {
public:
    enum Mode : uint32_t { Off = 0, Alive = 1, Hit = 2, Dying = 3, Destroyed = 4, TestPose = 5 };
    enum Bearing : uint32_t { Hold = 0, Centering = 1, Wander = 2, Chase = 3, Trail = 4 };
    enum class PartKind : uint32_t { Head, Unit, Tail };
    static constexpr uint32_t kMostUnits = snakerecords::kMostUnits;
    static constexpr uint32_t kSlots = SnakeBossUnit::kSlots;
    static constexpr uint16_t kCollisionFlag = 0x1000;
    static constexpr uint32_t kTentacleNumbers = 0x3000;
    static constexpr double kEmergeSeconds = 4.0;
    static constexpr double kLaunchAltitude = 32.0;

    SnakeBoss() = default;

    [[nodiscard]] bool Initialize();
    // Always succeeds: the front of the head at (x, y), the whole body laid out straight along `heading`.
    bool StartSnakeBoss(const SnakeBossPropertiesResource* record, const SnakeBossImages* images, double x, double y,
        double heading);
    bool ReloadSnakeBossProperties(const SnakeBossPropertiesResource* record);
    // Restarts every used turret and tentacle, wakes every group and puts the boss in mode 1.
    void Activate();
    // The starting caller's shake: the boss is drawn shaking and stays off the collision field for four seconds.
    void BeginEmergence();
    void BeginCenteringBearingMode();
    void ComputeMotionParameters();

    void Update();
    // The rope step: every part dragged after the one in front, bends limited.
    void FollowChain();

    // Targets for homing shots: 0 the head, 1 to n the units, n + 1 the tail, n + 2 to n + 5 the head tentacles,
    // n + 6 to n + 9 the tail tentacles.
    [[nodiscard]] bool IsTargetActive(uint32_t target) const;
    [[nodiscard]] const bool* GetIsActivePointer(uint32_t target) const;
    [[nodiscard]] const bool* GetIsAcquireablePointer(uint32_t target) const { return GetIsActivePointer(target); }
    [[nodiscard]] const double* GetXPointer(uint32_t target) const;
    [[nodiscard]] const double* GetYPointer(uint32_t target) const;
    [[nodiscard]] double GetRadius(uint32_t target) const;
    [[nodiscard]] double GetTargetX(uint32_t target) const;
    [[nodiscard]] double GetTargetY(uint32_t target) const;

    // A shot at (x, y): the first enabled circle of a live part that holds it. Out pointers may be null.
    [[nodiscard]] bool IsColliding(double x, double y, double* hitX, double* hitY, double* hitRadiusSquared) const;
    // The plane at (x, y) with its own reach `extra`: as the shot test, protected body or not.
    [[nodiscard]] bool IsShipColliding(double x, double y, double extra, double* hitX, double* hitY, double* hitValue,
        double* sideHeading) const;
    // The part owning the circle nearest (x, y) takes the damage; true when this hit killed the boss.
    bool DamageSnakeBoss(double damage, double x, double y);
    void StartImpactExplosion(double x, double y) const;

    void PreDestroy();
    void StartInitialDeathExplosion() const;
    void Destroy();
    void StartFinalDeathExplosion() const;

    void DrawShadow();
    void Draw();

    // The world place of circle i of a part; false when i is beyond the part's count or the circle is not in use.
    bool CirclePlace(PartKind kind, uint32_t unit, uint32_t i, double* x, double* y) const;
    // A slot or circle offset (X across, Y along) on a part.
    void PartPoint(const SnakeBossUnit& part, double offsetX, double offsetY, double* x, double* y) const;
    // The same with the sine and cosine of the part's heading already taken, for many points on one part.
    static void TurnedPoint(const SnakeBossUnit& part, double sinHeading, double cosHeading, double offsetX,
        double offsetY, double* x, double* y);
    [[nodiscard]] SnakeBossUnit& Part(PartKind kind, uint32_t unit = 0);
    [[nodiscard]] const SnakeBossUnit& Part(PartKind kind, uint32_t unit = 0) const;
    [[nodiscard]] uint32_t UnitCount() const;
    [[nodiscard]] bool IsLiveMode() const { return mode == Alive || mode == Hit; }
    // Clears every flag a homing shot may hold, so that no shot follows a dead or reused snake.
    void ReleaseTargets();
    // A freed slot's tentacles end with it: nothing may keep following an arm of a snake that is gone.
    void EndTentacles();

    static inline bool enemyUnitsFrozen = false;

    bool initialized = false;
    bool active = false;
    uint32_t mode = Off;
    double nextBearingTime = 0.0;
    SnakeBossPropertiesResource properties {};
    const SnakeBossImages* images = nullptr;
    bool headSpriteReady = false;
    BaseSprite headSprite;
    bool tailSpriteReady = false;
    BaseSprite tailSprite;
    bool unitSpriteReady = false;
    BaseSprite unitSprite;
    SnakeBossUnit head;
    SnakeBossUnit tail;
    SnakeBossUnit units[kMostUnits];
    Tentacle headTentacles[kSlots];
    Tentacle tailTentacles[kSlots];
    double x = 0.0;
    double y = 0.0;
    uint32_t bearingMode = Hold;
    float headLength = 0.0f, headSpacing = 0.0f, headCentreOffset = 0.0f;
    float unitLength = 0.0f, unitSpacing = 0.0f, unitCentreOffset = 0.0f;
    float tailLength = 0.0f, tailSpacing = 0.0f, tailCentreOffset = 0.0f;
    float heading = 0.0f;
    float headingSin = 0.0f;
    float headingCos = 1.0f;
    float flightHeight = 0.0f;
    float effectHeight = 0.0f;
    float speed = 0.0f;
    float turnRate = 0.0f;
    float turnRateTarget = 0.0f;
    float turnRampAngle = 0.0f;
    float smokeAccumulator = 0.0f;
    float health = 0.0f;
    float healthAtStart = 0.0f;
    uint16_t partCount = 0;
    float partHealth = 0.0f;
    uint16_t targetCount = 10;
    uint16_t targetFirstUnit = 1;
    uint16_t targetTail = 1;
    uint16_t targetFirstHeadTentacle = 2;
    uint16_t targetFirstTailTentacle = 6;
    float bounds[4] = {};
    float boundsCentreX = 0.0f;
    float boundsCentreY = 0.0f;
    float headRadius = 0.0f, unitRadius = 0.0f, tailRadius = 0.0f;
    float boundsRadius = 0.0f;
    float boundsRadiusSquared = 0.0f;
    float turnRateFallback = 0.0f;
    bool headExplodeAtCentre = true, unitExplodeAtCentre = true, tailExplodeAtCentre = true;
    uint16_t slotIndex = 0;
    float targetX = 0.0f, targetY = 0.0f, targetVelocityX = 0.0f, targetVelocityY = 0.0f;
    float bearingPointX = 0.0f, bearingPointY = 0.0f;
    float desiredHeading = 0.0f;
    float turretThreshold[3][kSlots] = {}; // by part kind: head, units (shared), tail
    bool tentaclePresent[2][kSlots] = {};  // head, tail
    bool tentacleDestroyed[2][kSlots] = {};
    bool tentacleDiesWithBoss[2][kSlots] = {};
    float tentaclePosX[2][kSlots] = {};
    float tentaclePosY[2][kSlots] = {};
    float tentaclePosAngle[2][kSlots] = {};
    bool tentaclesAwake[2] = {};
    bool hitBlocked = true;
    uint16_t damageParticleCount = 0;
    uint32_t damageParticleList[4] = {};
    float smokeRate = 0.0f;
    float awarenessSquared = 0.0f;
    float turnRateMinRad = 0.0f, turnRateMaxRad = 0.0f, turnAccelRad = 0.0f;
    float launchTime[4] = {};
    float launchWarnTime[4] = {};
    SpriteImage* launchImage[4] = {};
    float launchWarnDuration = 0.0f;
    float launchPointX[4] = {}, launchPointY[4] = {}, launchPointAngle[4] = {};
    float launchFraction[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    bool emerged = true;
    float emergeStartTime = 0.0f;
    float shakeFraction = 0.0f, shakeOffsetX = 0.0f, shakeOffsetY = 0.0f;
    double dyingStart = 0.0, dyingEnd = 0.0, dyingFraction = 0.0, nextDyingExplosionTime = 0.0;
    BossPilot pilot;
    bool hasName = false;
    char name[256] = {};

private:
    void ResolveSprite(BaseSprite& sprite, bool& ready, uint32_t used, SpriteImage* image);
    [[nodiscard]] const SnakeBossTurretGroup& TurretGroup(PartKind kind) const;
    // Side 0 is the head's, 1 the tail's.
    [[nodiscard]] const SnakeBossTentacleGroup& TentacleGroup(uint32_t side) const;
    [[nodiscard]] Tentacle* Tentacles(uint32_t side);
    // The head and tail sprites at their parts (the unit sprite is moved to every unit as it is drawn).
    void PlaceEndSprites();
    void AnimateSprites();
    void LayOutBody();
    void StartTurretGroup(PartKind kind, SnakeBossUnit& part, bool place);
    void StartTentacleGroup(uint32_t side, bool place);
    void SetThresholds(PartKind kind, SnakeBossUnit& part);
    void SteerBearing();
    void KeepInField();
    void RampTurnRate(double dt);
    void Move(double dt, double speedFraction, double turnFactor);
    void FitBounds();
    void PickBearingMode();
    void Emerge();
    void PlaceSlots();
    void EngageTurrets(PartKind kind, SnakeBossUnit& part);
    void EngageTentacles();
    void EmitSmoke();
    void Launch();
    void DyingStep();
    void TestPoseStep();
    void UpdatePilotInteraction();
    [[nodiscard]] bool ClearOfCarrier(double px, double py) const;
    [[nodiscard]] SpriteImage* PartImage(PartKind kind) const;
    void DrawPart(PartKind kind, const SnakeBossUnit& part, BaseSprite& sprite, bool ready);
};
