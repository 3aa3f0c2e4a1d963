// One enemy helicopter: its start from a record, the per-frame flight with rotors, manoeuvres, damage and drawing.
#pragma once

#include "display/PlayFieldTransform.h"
#include "enemies/EnemyFlight.h"
#include "enemies/EnemyHelicopterPropertiesResource.h"
#include "enemies/EnemyTargets.h"
#include "weapons/Weapon.h"

#include <cstdint>

class SpriteImage;
struct EnemyHelicopterImages;

// A slot of the helicopter pool (EnemyHelicopterList). Started from a copy of its 'EHEL' record, which it reads for
// the rest of its life, with its sheets (resolved by the store) beside it. Flies (mode Flying) until
// DamageHelicopter destroys it; then it explodes and fades, or, one time in ten, spins down to the ground and
// explodes there. Mode Finished frees the slot at the next update. Unlike an aircraft it can stop in the air, turn
// on the spot, slide and fly backwards; one or two rotors spin over the body. Positions in play-field units,
// headings in radians clockwise from +y, roll and pitch in degrees, times in game seconds. Main thread only.
class EnemyHelicopter {
public:
    enum EnemyHelicopterMode : int32_t {
        Finished = 0,
        Flying = 1,
        Exploding = 2,
        SpiralFall = 3,
    };
    enum EnemyHelicopterBehavior : int32_t {
        Cruise = 0,
        ReturnToField = 1,
        TailChase = 2,
        HeadOn = 3,
        Wander = 4,
        Retreat = 5,
        Hover = 6,
        SlideTurn = 7,
        Backtrack = 8,
        QuickTurn = 9,
        TurnSequenceShort = 10,
        TurnSequenceMedium = 12,
        TurnSequenceLong = 13,
        TurnSequenceLongest = 14,
        CarrierRun = 15,
    };
    // What Draw shows: none, the normal image, the roll sheet, the pitch sheet.
    enum ImageKind : uint32_t { NoImage = 0, NormalImage = 1, RollImage = 2, PitchImage = 3 };

    // One spinning rotor: its hub this frame (play field), its angle and the foreshortening of its disc.
    struct Rotor {
        bool isShown = false;
        SpriteImage* image = nullptr;
        double x = 0.0;
        double y = 0.0;
        double angle = 0.0;
        double spinRate = 0.0; // radians per second
        double scaleX = 1.0;
        double scaleY = 1.0;
    };

    static constexpr uint32_t kMaximumTurnSteps = 16;

    EnemyHelicopter() = default;
    // Back to the constructor's values (the pool's reset); the weapons keep their store link.
    void ResetFields();

    [[nodiscard]] bool Initialize();
    // Always true. `images` may be null (nothing is drawn).
    bool StartEnemyHelicopter(const EnemyHelicopterPropertiesResource* record, const EnemyHelicopterImages* images,
        uint32_t resourceIndex, double x, double y, double heading, double altitude,
        const EnemyTargets::Carrier& target);
    // One random draw: the shield.
    bool ReloadHelicopterProperties(const EnemyHelicopterPropertiesResource* record);
    // Play only asks for Flying, which draws the cruising speed and starts the carrier weapon.
    void SetMode(EnemyHelicopterMode newMode);
    // The starter's request after a start: 2 seconds of fading in, shaken and not hit.
    void BeginSettling();

    void Update();
    void UpdateBlades();
    void InitiateExtraPush(double strength, double angle);
    void FindNewCarrierAimPoint();

    // Manoeuvres (EnemyHelicopter_Maneuvers.cpp).
    void StartHoverManeuver();
    void StartSlideTurnManeuver();
    void StartBacktrackManeuver();
    void StartQuickTurnManeuver();
    void UpdateHoverManeuver();
    void UpdateSlideTurnManeuver();
    void UpdateBacktrackManeuver();
    void UpdateQuickTurnManeuver();
    [[nodiscard]] bool EvasiveManeuverNeeded() const;
    void StartEvasiveManeuver();
    void StartProgrammedManeuver(uint32_t kind);
    [[nodiscard]] double UpdateSpecialManeuver();
    void BeginCenteringBearingMode();
    void SetRollingImage();
    void SetPitchingImage();

    // Damage and drawing (EnemyHelicopter_Drawing.cpp).
    [[nodiscard]] bool IsColliding(double px, double py) const;
    // True when this hit destroyed the helicopter; (px, py) is where it struck.
    bool DamageHelicopter(double damage, double px, double py);
    void StartDeathExplosion();
    void StartImpactExplosion();
    void StartImpactExplosion(double px, double py);
    void Draw() const;
    void DrawShadow() const;
    void DrawGlow() const;

    [[nodiscard]] bool IsManeuvering() const { return behavior >= Hover && behavior <= QuickTurn; }
    [[nodiscard]] const EnemyHelicopterPropertiesResource& Properties() const { return properties; }

    // While the player's time stop runs.
    static inline bool enemyUnitsFrozen = false;
    // False while four helicopters hunt the player; the list's update sets it.
    static inline bool canHuntPlayer = true;

    bool isInitialized = false;
    bool active = false;
    bool isTargetable = false;
    int32_t mode = Finished;
    int32_t behavior = Cruise;
    uint32_t maneuverPhase = 0;
    double maneuverPhaseStartTime = 0.0;
    double maneuverSpeed = 0.0; // may be negative: backwards
    double maneuverDirection = 0.0;
    double maneuverTurnAmount = 0.0;
    double maneuverStartHeading = 0.0;
    double maneuverTurnDuration = 0.0;
    bool hoverAllowed = false;
    bool slideTurnAllowed = false;
    bool backtrackAllowed = false;
    bool quickTurnAllowed = false;
    EnemyHelicopterPropertiesResource properties {};
    const EnemyHelicopterImages* images = nullptr;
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
    uint32_t imageKind = NoImage;
    SpriteImage* image = nullptr;
    uint32_t imageFrame = 0;
    double roll = 0.0;
    double pitch = 0.0;
    double rollSine = 0.0;
    double rollCosine = 1.0;
    double pitchSine = 0.0;
    double pitchCosine = 1.0;
    double maxRoll = 0.0;
    double rollStep = 0.0;
    double rollHalfStep = 0.0;
    double maxPitch = 0.0;
    double pitchStep = 0.0;
    double pitchHalfStep = 0.0;
    Rotor rotor1;
    Rotor rotor2;
    double damageParticleCredit = 0.0;
    double shield = 0.0;
    double initialShield = 0.0;
    double secondEmitterShield = -1.0;
    double thirdEmitterShield = -1.0;
    double fadeStartTime = 0.0;
    double fadeFraction = 0.0;
    double fallStartTime = 0.0;
    double fallSpeed = 0.0;
    double fallRollPerUnit = 0.0;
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
    double awarenessRangeSquared = 0.0;
    double minimumSpeed = 0.0;
    double maximumSpeed = 0.0;
    double maximumTurnRate = 0.0;
    double angularAcceleration = 0.0;
    double turnBrakingAngle = 0.0;
    enemyflight::Settling settling;
    enemyflight::Push push;
    uint32_t resourceIndex = 0;

private:
    void UpdateFlying(double now, double step);
    void UpdateBehavior(double now, const EnemyTargets::Player& player);
    void UpdateFalling(double now, double step);
    void UpdateFading(double now);
    void RefreshAttitude();
    void ChooseImage(double angle, uint32_t kind, SpriteImage* sheet, double angleStep, double halfStep,
        uint32_t frames);
    void SetImage(uint32_t kind, SpriteImage* sheet, int64_t frame);
    // Manoeuvre helpers (EnemyHelicopter_Maneuvers.cpp).
    bool BeginManeuver(int32_t newBehavior, bool allowed);
    bool PitchToward(double goal);
    [[nodiscard]] double PhaseFraction(double now) const;
    bool EaseTurn(double now, double base);
    void BlendVelocity(double now);
    void SlideOut(double now, uint32_t first);
    void DrawBody(double sx, double sy, double scale, bool transformed, PlayFieldTransform transform,
        double strength) const;
};
