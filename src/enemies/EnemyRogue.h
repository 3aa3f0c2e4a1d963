// One rogue: a named enemy pilot's aircraft, started from its record, flying, talking, fighting and ending.
#pragma once

#include "effects/Parachute.h"
#include "enemies/EnemyFlight.h"
#include "enemies/EnemyRoguePropertiesResource.h"
#include "enemies/EnemyTargets.h"
#include "weapons/Weapon.h"

#include <cstdint>

class SpriteImage;
struct EnemyRogueImages;

// A slot of the rogue pool (EnemyRogueList), started from a copy of its 'EROG' record with its sheets beside it.
// Flies (mode Flying) with four guns and a bomb for carrier runs, speaks through the HUD placard, until DamageRogue
// beats it: under the level's escape rule it shakes, smokes and vanishes after 3 s (Escaping); otherwise it
// explodes at once (Exploding) or falls and explodes on the ground (SpiralFall), and the pilot may bail out on a
// parachute that lives on in the slot until it lands. Mode Finished frees the slot at the next update. Positions
// in play-field units, headings in radians clockwise from +y, roll and loop angles in degrees, times in game
// seconds. Main thread only.
class EnemyRogue {
public:
    enum EnemyRogueMode : int32_t { Finished = 0, Flying = 1, Exploding = 2, SpiralFall = 3, Escaping = 4 };
    enum EnemyRogueBehavior : int32_t {
        Cruise = 0,
        ReturnToField = 1,
        TailChase = 2,
        HeadOn = 3,
        Wander = 4,
        Retreat = 5,
        CircleAround = 6,
        RollMinus = 7,
        RollPlus = 8,
        Loop = 9,
        HalfLoopMinus = 10,
        HalfLoopPlus = 11,
        BankMinus = 12,
        BankPlus = 13,
        TurnSequenceShort = 14,
        TurnSequenceMedium = 16,
        TurnSequenceLong = 17,
        TurnSequenceLongest = 18,
        CarrierRun = 19,
        EdgeLoop = 20,
    };
    enum ImageKind : uint32_t { NoImage = 0, NormalImage = 1, RollImage = 2, RollImage2 = 3, LoopImage = 4 };

    static constexpr uint32_t kMaximumTurnSteps = 16;
    static constexpr uint32_t kGuns = EnemyRoguePropertiesResource::kGuns;
    static constexpr double kEscapeTime = 3.0;

    EnemyRogue() = default;
    // Back to the constructor's values (the pool's reset); the weapons keep their store link.
    void ResetFields();

    [[nodiscard]] bool Initialize();
    // Always true. `images` may be null (nothing is drawn).
    bool StartEnemyRogue(const EnemyRoguePropertiesResource* record, const EnemyRogueImages* images, double x,
        double y, double heading, double altitude, const EnemyTargets::Carrier& target);
    // False only for a null record. Random draws in order: the shield.
    bool ReloadRogueProperties(const EnemyRoguePropertiesResource* record);
    // Play only asks for Flying, which draws the speed and starts the bomb weapon.
    void SetMode(EnemyRogueMode newMode);
    void InitializePilotInteraction();
    // The starter's request after a start: 2 seconds of fading in, shaken and not hit.
    void BeginSettling();

    void Update();
    void UpdatePilotInteraction();
    void FindNewCarrierAimPoint();

    // Manoeuvres (EnemyRogue_Maneuvers.cpp).
    void StartRollManeuver();
    void StartBankManeuver();
    void StartInvertedManeuver();
    void StartLoopManeuver();
    void StartProgrammedManeuver(uint32_t kind);
    void StartEvasiveManeuver();
    void StartOtherManeuver();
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

    // Damage and drawing (EnemyRogue_Drawing.cpp).
    [[nodiscard]] bool IsColliding(double px, double py) const;
    // True when this hit destroyed or beat the rogue; (px, py) is where it struck.
    bool DamageRogue(double damage, double px, double py);
    // The effects of a hit on the bailed-out pilot's parachute; the parachute itself takes no damage.
    void DamageParachute(double px, double py);
    void StartDeathExplosion();
    void Draw() const;
    void DrawShadow() const;
    void DrawGlow() const;

    [[nodiscard]] bool IsManeuvering() const { return behavior >= RollMinus && behavior <= BankPlus; }
    [[nodiscard]] bool IsOnScreen() const;

    // While the player's time stop runs.
    static inline bool enemyUnitsFrozen = false;

    bool isInitialized = false;
    bool active = false;
    bool isTargetable = false;
    int32_t mode = Finished;
    int32_t behavior = Cruise;
    uint32_t maneuverPhase = 0;
    double maneuverPhaseStartTime = 0.0;
    EnemyRoguePropertiesResource properties {};
    const EnemyRogueImages* images = nullptr;
    Weapon weapons[kGuns];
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
    double timeNotAttacking = 0.0;
    double carrierRunTime = 0.0;
    double flightTime = 0.0;
    double carrierShareWanted = 0.0;
    double carrierShare = 0.0;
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
    bool hasNickname = false;
    bool hasParachute = false;
    Parachute parachute;
    double circlingChangeTime = 0.0;
    double circlingOffsetX = 0.0;
    double circlingOffsetY = 0.0;
    enemyflight::Settling settling;
    bool isPilotTalking = false;
    bool arrivalLineEnabled = false;
    bool departureLineEnabled = false;
    bool tauntLineEnabled = false;
    bool defeatLineEnabled = false;
    bool arrivalLinePending = false;
    bool awaitingFirstArrival = false;
    bool departureLinePending = false;
    bool defeatLinePending = false;
    double nextLineTime = 0.0;
    bool tauntRearmsLines = false;
    uint32_t tauntCount = 0;
    char displayName[256] = {};
    double edgeLoopHeading = 0.0;
    double edgeLoopTurn = 0.0;
    double edgeLoopTurnRate = 0.0;
    double edgeLoopDuration = 0.0;
    double edgeLoopEndTime = 0.0;
    bool escapesWhenBeaten = false;
    // The level's rule that every beaten rogue takes the falling death.
    bool alwaysFalls = false;
    double escapeStartTime = 0.0;
    double escapeFraction = 0.0;
    bool escapeFlicker = false;
    double escapeSmoke1Accumulator = 0.0;
    double escapeSmoke2Accumulator = 0.0;
    bool parachuteHitExplosion = false;
    bool parachuteHitSound = false;
    bool parachuteHitVoice = false;
    double nextParachuteVoiceTime = 0.0;
    double parachuteRadius = 32.0;

private:
    void UpdateFlying(double now, double step);
    void UpdateExploding(double now);
    void UpdateFalling(double now, double step);
    void UpdateEscaping(double now, double step);
    void UpdateSmoke(double step);
    void UpdateBehavior(double now, const EnemyTargets::Player& player);
    void UpdateGuns(const EnemyTargets::Player& player);
    void UpdateCarrierAttack(double now, double step);
    void AimAtCarrier();
    void SpeakLine(uint32_t soundIndex, bool mad, double now);
    void ImpactEffects(double px, double py);
    void EmitterPoint(double ox, double oy, double* px, double* py) const;
    [[nodiscard]] double CarrierHeading() const { return target.heading != nullptr ? *target.heading : 0.0; }
    [[nodiscard]] bool CarrierActive() const { return target.active != nullptr && *target.active; }
};
