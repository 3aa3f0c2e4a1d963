// One enemy aircraft: its start from a record, the per-frame flight, manoeuvres, formations, damage and drawing.
#pragma once

#include "enemies/EnemyAircraftPropertiesResource.h"
#include "enemies/EnemyFlight.h"
#include "enemies/EnemyTargets.h"
#include "weapons/Weapon.h"

#include <cstdint>

class SpriteImage;
struct EnemyAircraftImages;

// A slot of the enemy aircraft pool (EnemyAircraftList). Started from a copy of its 'EAIR' record, which it reads
// for the rest of its life, with its sheets (resolved by the store) beside it. Flies (mode Flying) until
// DamageAircraft destroys it, then explodes and fades, or falls and explodes on the ground; mode Finished frees the
// slot at the next update. Formation links point into the same pool: an aircraft that ends, or whose slot is
// reused, is unlinked first, so no link outlives its aircraft. Positions in play-field units, headings in radians
// clockwise from +y, roll and loop angles in degrees, times in game seconds. Main thread only.
class EnemyAircraft {
public:
    enum EnemyAircraftMode : int32_t {
        Finished = 0,
        Flying = 1,
        Exploding = 2,
        SpiralFall = 3,
        RollingFall = 4,
        TumblingFall = 5,
        FlickeringFall = 6,
        SpinningFall = 7,
    };
    enum EnemyAircraftBehavior : int32_t {
        Cruise = 0,
        ReturnToField = 1,
        TailChase = 2,
        HeadOn = 3,
        Wander = 4,
        Retreat = 5,
        RollMinus = 6,
        RollPlus = 7,
        Loop = 8,
        HalfLoopMinus = 9,
        HalfLoopPlus = 10,
        BankMinus = 11,
        BankPlus = 12,
        TurnSequenceShort = 13,
        TurnSequenceMedium = 15,
        TurnSequenceLong = 16,
        TurnSequenceLongest = 17,
        CarrierRun = 18,
        FormationMember = 19,
        EdgeLoop = 20,
    };
    // What Draw shows: none, the normal image, the roll sheet, the second roll sheet, the loop sheet.
    enum ImageKind : uint32_t { NoImage = 0, NormalImage = 1, RollImage = 2, RollImage2 = 3, LoopImage = 4 };

    static constexpr uint32_t kMaximumTurnSteps = 16;

    EnemyAircraft() = default;
    // Back to the constructor's values (the pool's reset); the weapons keep their store link.
    void ResetFields();

    [[nodiscard]] bool Initialize();
    // Always true. `images` may be null (nothing is drawn).
    bool StartEnemyAircraft(const EnemyAircraftPropertiesResource* record, const EnemyAircraftImages* images,
        uint32_t resourceIndex, double x, double y, double heading, double altitude,
        const EnemyTargets::Carrier& target);
    // Random draws in order: the animation's start frame (animated images only), the shield, the tint.
    bool ReloadAircraftProperties(const EnemyAircraftPropertiesResource* record);
    // Play only asks for Flying, which draws the speed.
    void SetMode(EnemyAircraftMode newMode);
    // The starter's request after a start: 2 seconds of fading in, shaken and not hit.
    void BeginSettling();

    void Update();
    void InitiateExtraPush(double strength, double angle);
    void FindNewCarrierAimPoint();

    // Manoeuvres (EnemyAircraft_Maneuvers.cpp).
    void StartRollManeuver();
    void StartBankManeuver();
    void StartInvertedManeuver();
    void StartLoopManeuver();
    void StartProgrammedManeuver(uint32_t kind);
    void StartEvasiveManeuver();
    void SetUpEdgeAvoidanceLoopingManeuver();
    void BeginCenteringBearingMode();
    void UpdateRollingManeuver();
    void UpdateLoopingManeuver();
    void UpdateInvertedManeuver();
    void UpdateBankedManeuver();
    void UpdateEdgeAvoidanceLoopingManeuver();
    [[nodiscard]] double UpdateSpecialManeuver();
    [[nodiscard]] bool EvasiveManeuverNeeded() const;
    void SetRollingImage();
    void SetLoopingImage();

    // Formations (EnemyAircraft_Formation.cpp).
    void SetFormationLeader();
    void AddAircraftToFormation(EnemyAircraft* member);
    [[nodiscard]] bool IsFormationLeader() const { return isFormationLeader; }
    [[nodiscard]] bool IsFormationFull() const { return !isFormationLeader || isFormationFull; }
    void BreakFormation();
    void BreakFormationLeader(bool force);
    void SetLeadAircraft(EnemyAircraft* lead);
    void SetLastAircraft(EnemyAircraft* last);
    [[nodiscard]] double GetLeaderDeltaX() const { return leaderDeltaX; }
    [[nodiscard]] double GetLeaderDeltaY() const { return leaderDeltaY; }
    // Unlinks the aircraft from its formation without a break-up's manoeuvres (its slot ends or is reused).
    void LeaveFormationQuietly();

    // Damage and drawing (EnemyAircraft_Drawing.cpp).
    [[nodiscard]] bool IsColliding(double px, double py) const;
    // True when this hit destroyed the aircraft; (px, py) is where it struck.
    bool DamageAircraft(double damage, double px, double py);
    void StartDeathExplosion();
    void StartImpactExplosion();
    void StartImpactExplosion(double px, double py);
    void Draw() const;
    void DrawShadow() const;
    void DrawGlow() const;

    [[nodiscard]] bool IsManeuvering() const { return behavior >= RollMinus && behavior <= BankPlus; }
    [[nodiscard]] const EnemyAircraftPropertiesResource& Properties() const { return properties; }

    // While the player's time stop runs.
    static inline bool enemyUnitsFrozen = false;
    // False while four aircraft hunt the player; the list's update sets it.
    static inline bool canHuntPlayer = true;

    bool isInitialized = false;
    bool active = false;
    bool isTargetable = false;
    int32_t mode = Finished;
    int32_t behavior = Cruise;
    uint32_t maneuverPhase = 0;
    double maneuverPhaseStartTime = 0.0;
    EnemyAircraftPropertiesResource properties {};
    const EnemyAircraftImages* images = nullptr;
    Weapon primaryWeapon;
    Weapon bombWeapon;
    double x = 0.0;
    double y = 0.0;
    double heading = 0.0;
    double headingSine = 0.0;
    double headingCosine = 1.0;
    double height = 0.0;
    double altitude = 0.0;
    double speed = 0.0;
    double turnRate = 0.0;
    double rollRecoveryRate = 0.0;
    double turnRampTime = 0.0;
    double turnBrakingAngle = 0.0;
    uint32_t imageKind = NoImage;
    SpriteImage* image = nullptr;
    uint32_t imageFrame = 0;
    bool isAnimated = false;
    double animationFrame = 0.0;
    double animationRate = 0.0;
    uint32_t animationFrameCount = 1;
    double roll = 0.0;
    double loopAngle = 0.0;
    double rollCosine = 1.0;
    double loopCosine = 1.0;
    double maxRoll = 0.0;
    double rollStep = 0.0;
    double rollHalfStep = 0.0;
    double loopStep = 0.0;
    double loopHalfStep = 0.0;
    double damageParticleCredit = 0.0;
    double shield = 0.0;
    double initialShield = 0.0;
    double secondEmitterShield = -1.0;
    double thirdEmitterShield = -1.0;
    double fadeStartTime = 0.0;
    double fadeFraction = 0.0;
    double fallStartTime = 0.0;
    double fallSpeed = 0.0;
    double fallRollRate = 0.0;
    double fallLoopRate = 0.0;
    double fallSpinHeading = 0.0;
    double fallSpinRate = 0.0;
    double flickerEndTime = 0.0;
    double nextFlickerTime = 0.0;
    double boundingRadius = 0.0;
    double boundingRadiusSquared = 0.0;
    double imageRadius = 0.0;
    double shadowRadius = 0.0;
    double glowRadius = 0.0;
    bool explodesAtCentre = true;
    uint32_t slotIndex = 0;
    double targetBearing = 0.0;
    double targetPointX = 0.0;
    double targetPointY = 0.0;
    double returnPointX = 0.0;
    double returnPointY = 0.0;
    double behaviorEndTime = 0.0;
    double wanderTurnTime = 0.0;
    uint32_t turnStepIndex = 0;
    uint32_t turnStepCount = 0;
    double turnSteps[kMaximumTurnSteps] = {};
    bool isEngaged = false;
    uint32_t primaryWeaponAimMode = 2;
    bool canAttackCarrier = false;
    bool isOnCarrierRun = false;
    double carrierRunTime = 0.0;
    double flightTime = 0.0;
    double carrierShareWanted = 0.0;
    double carrierShare = 0.0;
    uint32_t shareLevelPhase = 0;
    double nextBombTime = 0.0;
    double carrierAimOffsetX = 0.0;
    double carrierAimOffsetY = 0.0;
    EnemyTargets::Carrier target;
    double bombReleaseReach = 0.0;
    double smokeRate = 0.0;
    double awarenessRange = 0.0;
    double awarenessRangeSquared = 0.0;
    double minimumSpeed = 0.0;
    double maximumSpeed = 0.0;
    double maximumTurnRate = 0.0;
    double angularAcceleration = 0.0;
    enemyflight::Settling settling;
    // Formation state.
    bool isFormationLeader = false;
    bool isInFormation = false;
    uint32_t formationIndex = 0;
    uint32_t formationSlotCount = 0;
    bool isFormationFull = false;
    EnemyAircraft* previousAircraft = nullptr;
    EnemyAircraft* nextAircraft = nullptr;
    EnemyAircraft* lastAircraft = nullptr;
    EnemyAircraft* leadAircraft = nullptr;
    double leaderDeltaX = 0.0;
    double leaderDeltaY = 0.0;
    // x, y, speed, heading, maximum turn rate, turn acceleration, turn ramp time, turn braking angle.
    double leaderState[8] = {};
    // speed, heading, maximum turn rate, turn acceleration, turn ramp time, turn braking angle.
    double formationSteering[6] = {};
    double formationSpeed = 0.0;
    double formationTargetSpeed = 0.0;
    enemyflight::Push push;
    char displayName[256] = {};
    double edgeLoopHeading = 0.0;
    double edgeLoopTurn = 0.0;
    double edgeLoopTurnRate = 0.0;
    double edgeLoopDuration = 0.0;
    double edgeLoopEndTime = 0.0;
    double tintRed = 1.0;
    double tintGreen = 1.0;
    double tintBlue = 1.0;
    uint32_t resourceIndex = 0;

private:
    void UpdateFlying(double now, double step);
    void UpdateFalling(double now, double step);
    void UpdateSmoke(double step);
    void UpdateBehavior(double now, const EnemyTargets::Player& player);
    void UpdateFormationMember(double now, double step);
    void HandDownFormationState();
    void ImpactReaction(double px, double py);
    void ChooseLoopImage(double angle);
    [[nodiscard]] bool ScreenPosition(double radius, double* sx, double* sy) const;
};
