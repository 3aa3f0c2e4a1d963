// One of the player's planes: its copy of the 'SHIP' record, the run-time values it implies, and its modes.
#pragma once

#include "effects/Parachute.h"
#include "foundation/Transformation.h"
#include "foundation/Trigonometry.h"
#include "player/ContrailPoint.h"
#include "player/PlayerAircraftImages.h"
#include "player/PlayerAircraftPropertiesResource.h"
#include "player/SwooshPoint.h"
#include "weapons/Weapon.h"

#include <cstdint>

class Collisions;
class DistortionList;
class ExplosionManager;
class General;
class ParticleList;
class PlayerAircraftOverlays;
class SoundEffects;
class SpriteImage;
class SpriteManager;
class TextRenderer;
class UserInfo;
class VideoTimer;
class WeaponManager;

// A plain object of the pool PlayerAircraftList (32 of them): constructed once per slot, initialised once by the
// pool, started again each time the pool hands the slot out. Times are game seconds stored as 32-bit floats;
// `heading` is radians clockwise from +y (the plane moves along (sin h, cos h), its right side is (cos h, -sin h));
// roll, pitch and the other attitude angles are degrees. A point (side, forward) of the aircraft frame lies at
// (x + side cos h + forward sin h, y - side sin h + forward cos h). Main thread only.
//
// The member functions are grouped by the file that defines them:
//   PlayerAircraft.cpp           data model and lifecycle (start, reload, thresholds, modes, weapon restart)
//   PlayerAircraft_Update.cpp    the per-frame dispatch by mode
//   PlayerAircraft_Flight.cpp    flight and manoeuvres (mode 1)
//   PlayerAircraft_Weapons.cpp   firing and upgrades
//   PlayerAircraft_Damage.cpp    damage, death and theft (modes 3 to 6), invincibility, smoke
//   PlayerAircraft_Escort.cpp    escort and mecha powers
//   PlayerAircraft_Drawing.cpp   image choice and the drawing passes
//   Contrail*.cpp                contrail and swoosh rings
class PlayerAircraft {
public:
    enum PlayerAircraftMode : uint32_t {
        kInactive = 0, // the next Update clears `active`
        kFlying = 1,
        kOnCarrier = 2, // waits; shield and fuel refill
        kCrashed = 3,   // the wreck slides to a stop
        kFalling = 4,   // death fall toward the ground
        kStolen = 5,    // held and pulled by a ground boss
        kLost = 6,      // a pause before removal
        kRemoved = 7,   // `lost` is set; never updated again
    };

    // maneuver
    static constexpr uint32_t kNoManeuver = 0;
    static constexpr uint32_t kRollNegative = 1;
    static constexpr uint32_t kRollPositive = 2;
    static constexpr uint32_t kLoop = 3;
    static constexpr uint32_t kImmelmannRollOut = 4;
    static constexpr uint32_t kKnifeEdgeNegative = 5;
    static constexpr uint32_t kKnifeEdgePositive = 6;
    static constexpr uint32_t kStall = 7;
    static constexpr uint32_t kStrafing = 8;
    static constexpr uint32_t kSpecialLoop = 9;
    static constexpr uint32_t kSpecialLoopRollOut = 10;

    // imageKind
    static constexpr uint32_t kNoImage = 0;
    static constexpr uint32_t kNormalImage = 1;
    static constexpr uint32_t kRollImage = 2;
    static constexpr uint32_t kRollImage2 = 3;
    static constexpr uint32_t kLoopImage = 4;

    // gunMode
    static constexpr uint32_t kNormalGun = 0;
    static constexpr uint32_t kMachineGun = 1;
    static constexpr uint32_t kPowerCharge = 2;

    static constexpr uint32_t kNone = 99999999;
    static constexpr uint32_t kMaximumWeaponLevel = 7;
    static constexpr uint32_t kTextSize = 256;
    static constexpr uint32_t kContrailPoints = 128;
    static constexpr uint32_t kSwooshPoints = 32;
    static constexpr uint32_t kStealTrailPoints = 10;
    static constexpr uint32_t kMechaTiles = 256;
    static constexpr uint32_t kEscortWeapons = 6;

    // ---- Data model and lifecycle (PlayerAircraft.cpp) ----

    PlayerAircraft();
    PlayerAircraft(const PlayerAircraft&) = delete;
    PlayerAircraft& operator=(const PlayerAircraft&) = delete;
    // The pool's reset: every field back to the constructor's values.
    void ResetFields();

    // Once per pool slot: takes the singletons (false at the first missing one), the weapons and the warning texts.
    [[nodiscard]] bool Initialize();
    // Active, owned, not lost, blocked, controlled or stolen, in mode 2 at the origin with heading 0 (the carrier
    // places it at take-off). The record is copied with its resolved images (null: none). Always true.
    bool StartPlayerAircraft(uint32_t newLadderSlot, uint32_t newPropertiesID,
        const PlayerAircraftPropertiesResource* newProperties, const PlayerAircraftImages* newImages, double newX,
        double newY, double newHeading, double newHeight);
    // Copies the record and recomputes everything it implies; levels, gun mode, mode and position are kept. False
    // only for a null record, which changes nothing.
    bool ReloadAircraftProperties(const PlayerAircraftPropertiesResource* newProperties,
        const PlayerAircraftImages* newImages);
    // The values derived from fuel, shield and their capacities, and the warnings re-armed.
    void UpdateFuelAndShield();
    // 1 for the plane the player is to fly, 2 for the others: at the origin, heading 0, level and unhurried.
    void SetMode(PlayerAircraftMode newMode);
    // The three weapons again at their current levels and the gun mode; from SetMode, the upgrades and the
    // resumption of a paused game.
    void RestartWeapons();
    // The scale of the three weapons and their used muzzles (1, or the mecha form's size).
    void SetWeaponScale(double newScale);

    // The highest level a weapon can reach: its record's usable level count less one, at most 7; 0 without levels.
    [[nodiscard]] uint32_t TopPrimaryLevel() const;
    [[nodiscard]] uint32_t TopSecondaryLevel() const;
    [[nodiscard]] uint32_t TopTertiaryLevel() const;

    // ---- Per-frame dispatch (PlayerAircraft_Update.cpp) ----

    // Once per frame for every active plane, from the pool's pass. Modes 0, 2 and 7 are handled there; mode 1
    // calls UpdateFlying, modes 3 to 6 the damage states.
    void Update();

    // ---- Flight and manoeuvres (PlayerAircraft_Flight.cpp) ----

    void ActivateAfterburner(double amount);
    void TurnAircraft(double turn);
    void SetStrafing();
    void StartRollManeuver(bool negative);
    void StartLoopManeuver();
    void StartAerobrakeManeuver();
    void StartSpecialLoopManeuver(double newHeading);
    void InitiateExtraPush(double strength, double direction);
    void ShipWasTeleported();
    // Mode 1's frame.
    void UpdateFlying();

    // ---- Weapons and upgrades (PlayerAircraft_Weapons.cpp) ----

    void FirePrimaryWeapon(bool triggerDown);
    void FireSecondaryWeapon(bool triggerDown);
    void FireTertiaryWeapon(bool triggerDown);
    bool UpgradePrimaryWeapon(uint32_t goodyIndex);
    bool UpgradeSecondaryWeapon(uint32_t goodyIndex);
    bool UpgradeTertiaryWeapon(uint32_t goodyIndex);
    bool UpgradeMachineGunMode(uint32_t goodyIndex);
    bool UpgradePowerChargeMode(uint32_t goodyIndex);

    // ---- Damage, death and theft (PlayerAircraft_Damage.cpp) ----

    bool DamageAircraft(double damage, double impactX, double impactY, bool showImpact);
    [[nodiscard]] bool IsColliding(double pointX, double pointY) const;
    void StartImpactExplosion(double impactX, double impactY);
    void StartImpactExplosion();
    void StartDeathExplosion();
    void InitiateDeathFall();
    bool StealAircraft(double holdX, double holdY, double duration);
    void StartInvincibility(double duration);
    // Modes 3, 4, 5 and 6.
    void UpdateCrashed();
    void UpdateFalling();
    void UpdateStolen();
    void UpdateLost();
    void UpdateHitShake();
    void UpdateDamageSmoke();
    void BailOut();
    // Modes 3 to 6: the pilot's parachute and the trails left behind age on.
    void UpdateAfterDeath();
    // The plane stays within 512 units of the collision field.
    void ClampToPlayField();

    // ---- Escort and mecha (PlayerAircraft_Escort.cpp) ----

    void StartEscortMode(double duration);
    void UpdateEscortMode();
    void EndEscortMode();
    void InitializeMechaMode(double duration);
    void UpdateMechaMode();

    // ---- Drawing (PlayerAircraft_Drawing.cpp) ----

    void SetRollingImage();
    void SetLoopingImage();
    void SetBombSightScaling(double zoom);
    void DrawShadow();
    void DrawGlow();
    void Draw();
    void DrawMechaMode();

    // ---- Contrails and swooshes (Contrail*.cpp) ----

    void ActivateContrail();
    void ActivateSwoosh();
    void UpdateContrail();
    void UpdateSwoosh();
    void DrawContrails();
    void DrawSwooshes();

    // ---- Fields ----

    // Singletons taken by Initialize, in this order. The message list and the HUD are reached through
    // PlayerAircraftOverlays::installed.
    General* general = nullptr;
    VideoTimer* videoTimer = nullptr;
    SpriteManager* spriteManager = nullptr;
    WeaponManager* weaponManager = nullptr;
    ExplosionManager* explosionManager = nullptr;
    ParticleList* particleList = nullptr;
    SoundEffects* soundEffects = nullptr;
    TextRenderer* textRenderer = nullptr;
    Collisions* collisions = nullptr;
    UserInfo* userInfo = nullptr;
    DistortionList* distortionList = nullptr;
    Trigonometry trigonometry;
    Transformation transformation;

    bool initialized = false;
    bool active = false;
    bool lost = false;       // gone for good; Update ignores it
    bool owned = false;      // owned by the player
    bool blocked = false;    // not selectable
    bool controlled = false; // the plane the player flies
    bool targetable = false; // enemy missiles may lock on
    bool stolen = false;     // held by a ground boss
    uint32_t ladderSlot = 0;
    uint32_t propertiesID = 0; // 'SHIP' resource ID
    uint32_t mode = kInactive;
    PlayerAircraftPropertiesResource properties {}; // private copy, references resolved
    PlayerAircraftImages images;                    // what the record's image references resolved to

    Weapon primaryWeapon;
    Weapon secondaryWeapon;
    Weapon tertiaryWeapon;
    uint32_t primaryLevel = 0; // 0 to 7
    uint32_t secondaryLevel = 0;
    uint32_t tertiaryLevel = 0;
    // The goody record index that raised each weapon from level i to i + 1; kNone = none.
    uint32_t primaryLevelGoodies[8] = {};
    uint32_t secondaryLevelGoodies[8] = {};
    uint32_t tertiaryLevelGoodies[8] = {};
    uint32_t gunModeGoody = kNone;
    bool dropGoodies = false; // the game loop drops the plane's goodies and clears it
    uint32_t gunMode = kNormalGun;

    double x = 0.0;
    double y = 0.0;
    float heading = 0.0F; // [0, 2 pi) while flying
    float sinHeading = 0.0F;
    float cosHeading = 1.0F;
    float height = 0.0F;
    float baseHeight = 0.0F;
    float speed = 0.0F; // cruise speed
    float velocityX = 0.0F;
    float velocityY = 0.0F;
    float turnRate = 0.0F; // radians per second
    float thrustFactor = 1.0F;
    float thrustChange = 0.0F;
    float afterburnerFraction = 0.0F; // 0 at cruise .. 1 at full afterburner
    float aerobrakeSpeedFactor = 0.0F;
    float afterburnerBoost = 0.0F;
    float afterburnerRangeInverse = 0.0F;
    float cruiseSpeedInverse = 0.0F;
    float turnInput = 0.0F;
    bool loopRequested = false;
    bool aerobrakeRequested = false;
    float afterburnerInput = 0.0F;
    uint32_t imageKind = kNoImage;
    SpriteImage* image = nullptr;
    uint32_t imageFrame = 0;
    bool animated = false;
    float animationPhase = 0.0F;
    float animationRate = 0.0F;
    uint32_t animationFrames = 1;
    float roll = 0.0F;
    float pitch = 0.0F;
    float cosRoll = 1.0F;
    float cosPitch = 1.0F;
    float maximumRoll = 0.0F;
    float rollFrameAngle = 0.0F;
    float halfRollFrameAngle = 0.0F;
    float loopFrameAngle = 0.0F;
    float halfLoopFrameAngle = 0.0F;
    float aerobrakePitch = 0.0F;
    float smokeAccumulator = 0.0F;
    float exhaustAccumulator = 0.0F;
    float shield = 0.0F;
    float maximumShield = 0.0F;
    float secondSmokeShield = -1.0F; // -1 = never
    float thirdSmokeShield = -1.0F;
    float shieldRechargeRate = 0.0F;
    float maximumShieldInverse = 0.0F;
    float shieldCapacityBonus = 0.0F; // added by goodies; kept in saved games
    float fuel = 0.0F;
    float maximumFuel = 0.0F;
    float fuelBurnRate = 0.0F;
    float afterburnerBurnFactor = 0.0F;
    float refuelRate = 0.0F;
    float maximumFuelInverse = 0.0F;
    float fuelCapacityBonus = 0.0F;
    float rangePerFuel = 0.0F;
    float carrierX = 0.0F; // written each frame by the game loop
    float carrierY = 0.0F;
    float carrierDistance = 0.0F;
    bool invincible = false;
    float invincibleStart = 0.0F;
    float invincibleFadeStart = 0.0F;
    float invincibleEnd = 0.0F;
    float invinciblePulsePhase = 0.0F;
    float invincibleSpin = 0.0F;
    float invinciblePulse = 0.0F;
    float invincibleFade = 0.0F;
    float invinciblePulseDepth = 0.0F;
    float invincibleSpinRate = 0.0F;
    uint32_t maneuver = kNoManeuver;
    uint32_t maneuverPhase = 0;
    float maneuverTime = 0.0F; // the phase's start; after a manoeuvre, its end
    bool strafingRequested = false;
    float lastTurnInput = 0.0F;
    int32_t wiggleDirection = 0;
    int32_t wiggleCount = 0;
    float wiggleTime = 0.0F;
    int32_t wiggleLast = 0;
    float crashTime = 0.0F;
    float crashFraction = 0.0F;
    float fallStart = 0.0F;
    float fallSpeed = 0.0F;
    float fallSpin = 0.0F; // degrees of roll per unit of height lost
    float collisionRadius = 0.0F;
    float collisionRadiusSquared = 0.0F;
    float imageRadius = 0.0F;
    float visibleRadius = 0.0F;
    float glowRadius = 0.0F;
    float imageHalfWidth = 0.0F;
    float imageHalfHeight = 0.0F;
    uint16_t gridCells[4] = {}; // first x, first y, last x, last y, each modulo 128
    float lossTime = 0.0F;
    bool shaking = false;
    float shakeAmplitude = 0.0F;
    float shakeStartAmplitude = 0.0F;
    float shakeDuration = 0.0F;
    float shakeDurationInverse = 0.0F;
    float shakeEnd = 0.0F;
    float shakeX = 0.0F;
    float shakeY = 0.0F;
    bool automaticControl = false; // the carrier flies the plane
    bool smokeSuppressed = false;  // the carrier's deck hides the damage smoke
    float range = 0.0F;
    bool bingoWarned = false;
    bool bingoVoice = false;
    float lowFuel = 0.0F;
    bool lowFuelWarned = false;
    bool lowFuelVoice = false;
    float criticalFuel = 0.0F;
    bool criticalFuelWarned = false;
    bool criticalFuelVoice = false;
    bool outOfFuelVoice = false;
    float lowShield = 0.0F;
    bool lowShieldWarned = false;
    bool lowShieldVoice = false;
    float criticalShield = 0.0F;
    bool criticalShieldWarned = false;
    bool criticalShieldVoice = false;
    bool destroyedVoice = false;
    bool touchdownVoice = false; // read by the carrier when it recovers the plane
    float nextWarningTime = 0.0F;
    char fuelLowText[kTextSize] = {};
    char fuelCriticalText[kTextSize] = {};
    char outOfFuelText[kTextSize] = {};
    char shieldLowText[kTextSize] = {};
    char shieldCriticalText[kTextSize] = {};
    char bingoText[kTextSize] = {};
    char destroyedText[kTextSize] = {};
    float nextImpactTime = 0.0F;
    float strafeForwardFactor = 0.0F;
    float strafeSideFactor = 0.0F;
    float aerobrakeWobblePhase = 0.0F;
    float aerobrakeTurnFactor = 0.0F;
    float smokeRate = 0.0F;
    float exhaustRate = 0.0F;

    // Contrail state.
    ContrailPoint contrailRing[kContrailPoints];
    bool contrailAvailable = false;
    bool contrailActive = false;
    bool contrailIdle = true;
    uint32_t contrailHead = 0;
    float contrailNextPointTime = 0.0F;
    float contrailHoldTime = 0.0F;
    float contrailOffsets[2][2] = {}; // left, right: (side, forward)
    uint32_t contrailImageID = kNone;
    SpriteImage* contrailImage = nullptr;
    // Swoosh state.
    SwooshPoint swooshRing[kSwooshPoints];
    bool swooshAvailable = false;
    bool swooshActive = false;
    bool swooshIdle = true;
    uint32_t swooshHead = 0;
    float swooshNextPointTime = 0.0F;
    float swooshHoldTime = 0.0F;
    float swooshOffsets[2][2] = {};
    float swooshNarrowing = 0.0F;
    uint32_t swooshImageID = kNone;
    SpriteImage* swooshImage = nullptr;

    bool teleported = false;
    bool parachuteReady = false;
    Parachute parachute;
    uint32_t bombSightImageID = kNone; // set by the pool
    SpriteImage* bombSightImage = nullptr;
    float bombSightPhase = 0.0F;
    float bombSightAngle = 0.0F;
    bool bombSightsShown = false;
    bool pushActive = false;
    float pushStrength = 0.0F;
    float pushDirection = 0.0F;
    float pushCos = 0.0F;
    float pushSin = 0.0F;
    float pushDecay = 0.0F;
    float pushHeading = 0.0F;
    float carrierFade = 0.0F; // 0 opaque .. 1 invisible
    char fullName[kTextSize] = {};
    char firstName[kTextSize] = {};
    char secondName[kTextSize] = {};
    float specialLoopHeading = 0.0F;
    float specialLoopTurn = 0.0F;
    float specialLoopTurnRate = 0.0F;
    float specialLoopDuration = 0.0F;
    float specialLoopEnd = 0.0F;

    // Mecha state; tile i = 16 row + column.
    bool mechaAvailable = false;
    bool mechaActive = false;
    float mechaStart = 0.0F;
    float mechaEnd = 0.0F;
    float mechaFormEnd = 0.0F;
    float mechaLeaveStart = 0.0F;
    float mechaBlend = 1.0F; // 1 = plane image, 0 = mecha image
    float mechaTransformTime = 0.5F;
    bool mechaTransforming = false;
    bool mechaLeaveScheduled = false;
    bool tileStarted[kMechaTiles] = {};
    bool tileFinished[kMechaTiles] = {};
    bool tileForming[kMechaTiles] = {};
    bool tileLeaving[kMechaTiles] = {};
    float tileStart[kMechaTiles] = {};
    float tileFormEnd[kMechaTiles] = {};
    float tileLeaveStart[kMechaTiles] = {};
    float tileLeaveEnd[kMechaTiles] = {};
    float tileProgress[kMechaTiles] = {};
    float tileHomeX[kMechaTiles] = {};
    float tileHomeY[kMechaTiles] = {};
    float tileX[kMechaTiles] = {};
    float tileY[kMechaTiles] = {};
    float tileAngle[kMechaTiles] = {};
    float tileVelocityX[kMechaTiles] = {};
    float tileVelocityY[kMechaTiles] = {};
    float tileSpin[kMechaTiles] = {};
    float tileMass[kMechaTiles] = {};
    float tileStiffness[kMechaTiles] = {};
    float tileDamping[kMechaTiles] = {};
    float tileTurnMass[kMechaTiles] = {};
    float tileTurnStiffness[kMechaTiles] = {};
    float tileTurnDamping[kMechaTiles] = {};
    float tileWidth = 0.0F;
    float tileHeight = 0.0F;
    float tileU[kMechaTiles] = {};
    float tileV[kMechaTiles] = {};
    float tileUStep = 0.0625F;
    float tileVStep = 0.0625F;
    uint32_t mechaTexture = 0;
    SpriteImage* mechaImage = nullptr;
    float mechaScale = 1.0F;

    float bombSightScale = 1.0F; // 1 / zoom of the play field
    uint32_t shownIcon = 0;      // the ship-selection icon number, 0 = none

    // Steal state.
    float stealX = 0.0F;
    float stealY = 0.0F;
    float stealJitterX = 0.0F;
    float stealJitterY = 0.0F;
    float stealVelocityX = 0.0F;
    float stealVelocityY = 0.0F;
    float stealSpring = 0.65F;
    float stealDamping = 1.0F;
    float stealStart = 0.0F;
    float stealEnd = 0.0F;
    float stealFraction = 0.0F;
    float stealShown = 0.0F;
    float stealSpin = 0.0F; // radians per second
    bool stealTrailUsed[kStealTrailPoints] = {}; // newest first
    float stealTrailX[kStealTrailPoints] = {};
    float stealTrailY[kStealTrailPoints] = {};

    bool chargeGlowAvailable = false;
    float chargeGlowPhase = 0.0F;
    float chargeFraction = 0.0F;
    bool chargeGlowShown = false;
    float chargeGlowX = 0.0F;
    float chargeGlowY = 0.0F;

    // Escort state.
    bool escortActive = false;
    bool escortEnding = false;
    float escortEnd = 0.0F;
    float escortLeaveEnd = 0.0F;
    float escortLeaveFraction = 0.0F;
    float escortStrength = 0.8F;
    float escortSide = 0.0F;
    float escortBack = 0.0F;
    float escort1X = 0.0F;
    float escort1Y = 0.0F;
    float escort2X = 0.0F;
    float escort2Y = 0.0F;
    float escortTarget1X = 0.0F;
    float escortTarget1Y = 0.0F;
    float escortTarget2X = 0.0F;
    float escortTarget2Y = 0.0F;
    float escort1VelocityX = 0.0F;
    float escort1VelocityY = 0.0F;
    float escort2VelocityX = 0.0F;
    float escort2VelocityY = 0.0F;
    float escortSpring = 10.0F;
    float escortDamping = 5.0F;
    float escort1Heading = 0.0F;
    float escort2Heading = 0.0F;
    float escort1TurnRate = 0.0F;
    float escort2TurnRate = 0.0F;
    float escortTurnSpring = 50.0F;
    float escortTurnDamping = 10.0F;
    Weapon escortWeapons[kEscortWeapons]; // left escort's three, then the right escort's

private:
    // The parts of a reload that belong to the rings, the powers and the theft: all back to rest.
    void ResetTrails();
    void ResetPowers();
    // Cruise speed along the heading, level, no turn, no particles owed.
    void ResetFlight();
    void ClearKnockBack();
    [[nodiscard]] double Now() const;
    [[nodiscard]] double TimeStep() const;
};
