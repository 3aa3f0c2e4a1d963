// The player's one carrier: it sails, returns from the field edges, is escorted to the warp point, launches and
// recovers the controlled plane, fights with sixteen turret mounts, takes damage and shows it.
#pragma once

#include "display/BaseSprite.h"
#include "player/CarrierManager.h"
#include "player/CarrierPropertiesResource.h"
#include "weapons/Turret.h"

#include <cstdint>

class CarrierPlane;
class SpriteImage;

// The global `carrier`. The game start hands it the level's record and its images (StartCarrier), then
// BeginTakeoffRun; the play step calls Update once per frame, PlayerAttemptingManeuver on every pilot command,
// DamageCarrier and IsColliding from the collision rules, Draw from the back-to-front draw. Other families read
// its pose and the public fields named in the class. Positions in play-field units (x right, y up); headings in
// radians clockwise from +y, kept in [0, 2 pi); the carrier's own frame has its first coordinate to starboard and
// its second forward. Time from the game clock (a fixed 0.01 s step in play), chance from the shared generator.
// The carrier reaches the plane, the enemies, the messages and the HUD only through CarrierConnections.
// No allocation. Main thread only.
class Carrier {
public:
    static constexpr uint32_t kSlots = CarrierPropertiesResource::kSlots;
    static constexpr uint32_t kMaximumSpots = 64;

    // lifeState
    static constexpr uint32_t kInactive = 0;
    static constexpr uint32_t kAlive = 1;
    static constexpr uint32_t kDamaged = 2;
    static constexpr uint32_t kDestroyed = 3;
    static constexpr uint32_t kParked = 4;

    // runState: 0 none; 1 to 3 take-off (appear, roll, climb); 4, 5 approach from astern / ahead; 6, 7 touchdown
    // roll; 8, 9 braking; 10 stopped; 11 parked, the sortie over.
    static constexpr uint32_t kNoRun = 0;
    static constexpr uint32_t kTakeoffAppear = 1;
    static constexpr uint32_t kTakeoffRoll = 2;
    static constexpr uint32_t kTakeoffClimb = 3;
    static constexpr uint32_t kApproachFromAstern = 4;
    static constexpr uint32_t kApproachFromAhead = 5;
    static constexpr uint32_t kTouchdownFromAstern = 6;
    static constexpr uint32_t kTouchdownFromAhead = 7;
    static constexpr uint32_t kBrakingFromAstern = 8;
    static constexpr uint32_t kBrakingFromAhead = 9;
    static constexpr uint32_t kStopped = 10;
    static constexpr uint32_t kSortieOver = 11;

    // The drawn height of a plane rolling on the deck.
    static constexpr double kDeckHeight = 2.0;

    Carrier();
    ~Carrier();
    Carrier(const Carrier&) = delete;
    Carrier& operator=(const Carrier&) = delete;

    // Once at start-up: the turret mounts and the four localized message texts. False without the game clock.
    bool Initialize();
    // Activates the carrier on a copy of the record (host order, resolved); `images` may be null. Always true.
    bool StartCarrier(const CarrierPropertiesResource* record, const CarrierImages* images, double x, double y,
        double heading, uint32_t levelNumber);
    bool ReloadCarrierProperties(const CarrierPropertiesResource* record, const CarrierImages* images);
    void Update();

    bool BeginTakeoffRun();
    bool BeginLandingRun(bool fromRear);
    void PlayerAttemptingManeuver();
    bool GetNextTakeoffLocation(double* outX, double* outY) const;
    void SetNewBearing(double newHeading);
    // The escort's warp point `distance` from the carrier at `angle` (radians from +x, anticlockwise), moved inside
    // the target flight boundary. Where the map marks water and the escort to that point would put the hull over
    // land, other angles are tried; the first that keeps it on water is taken (Carrier_Course.cpp).
    void ChooseWarpPoint(double angle, double distance, double* outX, double* outY);
    static void WarpPointAt(double fromX, double fromY, double angle, double distance, double* outX, double* outY);
    void ComputeMotionParameters();
    void Activate();
    void TestCollision() { lifeState = kParked; }

    // Damage and collisions (Carrier_Damage.cpp). True when this hit destroyed the carrier.
    bool DamageCarrier(double damage, double hitX, double hitY);
    bool IsColliding(double px, double py, double extraRadiusSquared, double* hitX, double* hitY) const;
    bool GetCollisionCircleInformation(uint32_t index, double* outX, double* outY, double* outRadius) const;
    [[nodiscard]] double GetCollisionCircleX(uint32_t index) const;
    [[nodiscard]] double GetCollisionCircleY(uint32_t index) const;
    bool SelectNewTarget(uint32_t mount);
    void StartDeathExplosion();
    void StartImpactExplosion(double atX, double atY);
    void StartImpactExplosion() { StartImpactExplosion(x, y); }
    void Damage();
    void Destroy();

    // The look-ahead (Carrier_Course.cpp). A course is sailed in thought from the carrier's pose and helm: turning
    // to a heading and holding it for the look-ahead distance, returning from the field edge to a point, or the
    // escort to the warp point and the stand over it. Its clearance is the way sailed before the hull's centre,
    // bow or stern first lies over a cell without water, or infinity when the whole course keeps to water. From a
    // hull that touches land it is negative: minus the way sailed until the whole hull lies on water again, lower
    // still when it touches land again after that or never gets back; the greater is the better course.
    enum class CourseKind : uint8_t { Heading, ReturnPoint, Escort };
    struct Course {
        CourseKind kind = CourseKind::Heading;
        double heading = 0.0;
        double pointX = 0.0;
        double pointY = 0.0;
    };
    [[nodiscard]] double CourseClearance(const Course& course) const;
    // The courses are checked only while the map tells water from land. On a map that marks no water no course
    // ever brings the hull onto water, so the one drawn is kept and the carrier sails as it always has.
    [[nodiscard]] bool CourseGuarded() const;
    [[nodiscard]] bool HullOnWater(double atX, double atY, double atHeading) const;
    // The hull on water at every spin heading from `atHeading` all along the straight creep from (fromX, fromY) to
    // the warp point (toX, toY), where the escort's carrier comes to rest.
    [[nodiscard]] bool RestsOnWater(double fromX, double fromY, double atHeading, double toX, double toY) const;
    // How far the carrier looks beyond the end of a turn: room for a full turn to either side and its own length.
    [[nodiscard]] double LookAheadDistance() const;

    // Drawing (Carrier_Drawing.cpp).
    void Draw() const;
    void DrawShadow() const {}
    void DrawGlow() const {}

    // The world point of (a, b) in the carrier's frame, with the table sine and cosine of the heading.
    [[nodiscard]] double WorldX(double a, double b) const { return x + a * cosHeading + b * sinHeading; }
    [[nodiscard]] double WorldY(double a, double b) const { return y - a * sinHeading + b * cosHeading; }

    bool initialized = false;
    bool active = false;
    uint32_t lifeState = kInactive;
    CarrierPropertiesResource properties {};
    CarrierImages images {};

    bool hasBaseSprite = false;
    BaseSprite baseSprite;
    bool hasLayerSprite[kSlots] = {};
    BaseSprite layerSprites[kSlots];
    bool hasScarSprite[kMaximumSpots] = {};
    BaseSprite scarSprites[kMaximumSpots];
    Turret turrets[kSlots];

    double x = 0.0;
    double y = 0.0;
    double heading = 0.0;
    float sinHeading = 0.0f;
    float cosHeading = 1.0f;
    double desiredHeading = 0.0;
    bool returningFromEdge = false;
    double returnPointX = 0.0;
    double returnPointY = 0.0;
    float height = 0.0f;
    float speed = 0.0f;
    float velocityX = 0.0f;
    float velocityY = 0.0f;
    float yawSpeed = 0.0f;
    float escortSpeed = 0.0f;
    float yawRampTime = 0.0f;
    float yawBrakingAngle = 0.0f;
    float escortYawRampTime = 0.0f;
    float escortYawBrakingAngle = 0.0f;
    float shield = 0.0f;
    float maximumShield = 1.0f;
    float maximumShieldInverse = 1.0f;
    float boundingRadius = 0.0f;
    float boundingRadiusSquared = 0.0f;
    float sizeRadius = 0.0f;
    float boundsMinX = 0.0f;
    float boundsMaxX = 0.0f;
    float boundsMinY = 0.0f;
    float boundsMaxY = 0.0f;
    bool explodeAtCentre = true;

    // Turret mounts.
    bool turretStarted[kSlots] = {};
    float turretX[kSlots] = {};
    float turretY[kSlots] = {};
    float turretHeading[kSlots] = {};
    bool targetLocked[kSlots] = {};
    const bool* targetActive[kSlots] = {};
    const double* targetX[kSlots] = {};
    const double* targetY[kSlots] = {};
    double nextTargetTime[kSlots] = {};
    float turretShieldThreshold[kSlots] = {};
    bool turretDestroyed[kSlots] = {};
    float awarenessDistanceSquared = 0.0f;

    // Whether a plane flown into a capture area is taken for a landing; the level start sets it by the game type
    // after the start (a survival carrier takes no plane back).
    bool landingCapture = true;
    // Deck and landing-capture geometry, in the carrier frame.
    float captureReach = 0.0f;
    double lightPhase = 0.0;
    bool frontLightsShown = false;
    bool rearLightsShown = false;
    double chevronPhase = 0.0;
    uint32_t lightsPerRow = 3;
    float lightSpacing = 0.0f;
    float lightPhaseStep = 0.0f;
    float deckX = 0.0f;
    float frontDeckEnd = 0.0f;
    float rearDeckEnd = 0.0f;
    float halfDeckLength = 0.0f;
    float captureHalfWidth = 0.0f;
    float captureHalfLength = 0.0f;
    float captureMinX = 0.0f;
    float captureMaxX = 0.0f;
    float deckReferenceX = 0.0f;
    float deckReferenceY = 0.0f;
    float frontCaptureNear = 0.0f;
    float frontCaptureFar = 0.0f;
    float rearCaptureNear = 0.0f;
    float rearCaptureFar = 0.0f;
    // Port near, starboard near, port far, starboard far; x then y.
    float frontCorners[4][2] = {};
    float rearCorners[4][2] = {};

    // The run the plane is on and its parameters.
    uint32_t runState = kNoRun;
    double planeX = 0.0;
    double planeY = 0.0;
    double planeHeading = 0.0;
    double planeRunSpeed = 0.0;
    double planeRunHeight = 0.0;
    double runStartTime = 0.0;
    double takeoffAcceleration = 0.0;
    double takeoffRollTime = 0.0;
    double takeoffClimbTime = 0.0;
    double takeoffClimbRate = 0.0;
    double planeLocalX = 0.0;
    double planeLocalY = 0.0;
    double approachTime = 0.0;
    double approachDistance = 0.0;
    double approachTurnRate = 0.0;
    double approachBearing = 0.0;
    double approachSinBearing = 0.0;
    double approachCosBearing = 1.0;
    double approachSpeedChange = 0.0;
    double approachHeadingDifference = 0.0;
    double touchdownTime = 0.0;
    double brakingTime = 0.0;
    double brakingDeceleration = 0.0;
    double descentRate = 0.0;
    uint32_t levelNumber = 0;

    // Damage spots, scars and smoke.
    bool damageSpotsEnabled = false;
    uint32_t damageSpotCount = 0;
    double damageSpotLocalX[kMaximumSpots] = {};
    double damageSpotLocalY[kMaximumSpots] = {};
    double damageSpotX[kMaximumSpots] = {};
    double damageSpotY[kMaximumSpots] = {};
    bool damageScarsEnabled = false;
    uint32_t damageScarCount = 0;
    float scarAngle[kMaximumSpots] = {};
    float scarHeading[kMaximumSpots] = {};
    float particleAccumulator = 0.0f;
    bool smokeSpotsEnabled = false;
    uint32_t activeSmokeSpots = 0;
    uint32_t smokeSpotParticle[kMaximumSpots] = {};
    uint32_t damageParticleIndexCount = 0;
    uint32_t damageParticleIndexes[CarrierPropertiesResource::kParticleSlots] = {};
    float damageParticleLevels[CarrierPropertiesResource::kParticleSlots] = {};
    float damageParticleRateScaled = 0.0f;

    // Messages and voices.
    double nextUnderAttackTime = 0.0;
    bool underAttackVoiceAvailable = false;
    bool halfShieldVoiceAvailable = false;
    bool halfShieldShown = false;
    float halfShieldLevel = 0.0f;
    bool criticalShieldVoiceAvailable = false;
    bool criticalShieldShown = false;
    float criticalShieldLevel = 0.0f;
    bool destroyedVoiceAvailable = false;
    bool takeoffVoiceAvailable = false;
    bool landingVoiceAvailable = false;
    char underAttackText[256] = {};
    char halfShieldText[256] = {};
    char criticalShieldText[256] = {};
    char destroyedText[256] = {};

    // Escort and warp, set by the level-stage machine.
    bool escortActive = false;
    double escortTargetX = 0.0;
    double escortTargetY = 0.0;
    bool warping = false;
    float warpSpinRate = 0.0f;
    bool facingEscortTarget = true;
    bool takeoffFromRear = true;
    bool nextTakeoffFromRear = true;
    // The heading difference of the last steered frame, which the escort speed rule uses during a run.
    double lastHeadingDifference = 0.0;
    // The carrier's own generator for the courses it tries again, so that the shared sequence of the rest of the
    // game is the same whether or not a course had to be drawn again; seeded from the shared state at the start.
    uint32_t courseSeed = 0;
    // When the course held is next looked ahead along.
    double nextCourseCheck = 0.0;

    // Ring sprites.
    SpriteImage* ringImage = nullptr;
    double ringX[kSlots] = {};
    double ringY[kSlots] = {};
    double ringAngle[kSlots] = {};
    double ringFrame[kSlots] = {};

    static Carrier* carrier;

private:
    // The bearing from one point to another (radians clockwise from +y), and an angle brought into (-pi, pi].
    static double Bearing(double fromX, double fromY, double toX, double toY);
    static double Difference(double angle);
    // The turn rate the helm aims for with `d` radians left to turn, and the rate `dt` later.
    static double AimedTurnRate(double d, double limit, double brakingAngle, double divisor);
    static float NextTurnRate(float current, double target, double acceleration, double dt);
    // The escorted speed `dt` later, `distanceSquared` from the warp point with `d` left to turn.
    [[nodiscard]] float NextEscortSpeed(float current, double distanceSquared, double d, double dt) const;
    // The escort's limit and acceleration of the turn, `distanceSquared` from the warp point.
    void EscortTurnLimits(double distanceSquared, double* limit, double* acceleration) const;
    void Steer(double distanceSquared, double dt);
    void UpdateSpeed(double distanceSquared, double dt);
    // A course of the same kind as `course` from the carrier's own draws: a heading, a return point, or a warp
    // point `warpDistance` off.
    [[nodiscard]] Course RedrawnCourse(Course course, double warpDistance);
    // `held` (whose clearance is `clearance`) while it keeps to water; else the first redrawn course that does,
    // else the one that keeps to water longer than the held one and the others, or from a hull touching land the
    // one that brings it whole onto water soonest.
    [[nodiscard]] Course BetterCourse(const Course& held, double clearance, double warpDistance);
    // A new cruising heading: `drawn`, or a better one where its course meets land and the water is known.
    double ChooseHeading(double drawn);
    // The same for the point a return from the field edge heads for.
    void ChooseReturnPoint();
    // Every half second of cruising: the course held is looked along again, and chosen anew when it meets land.
    void GuardCourse();
    [[nodiscard]] double CourseAngle();
    [[nodiscard]] double ReturnPointCoordinate(double fraction, bool vertical) const;
    void ReturnFromEdge();
    void PlaceSpritesAndMounts();
    void UpdateTurrets();
    void HoldFire(uint32_t mount);
    void UpdateCaptureAreas(double dt);
    void TestCapture();
    void RunPlane(double moveX, double moveY, double dt);
    void MovePlane(double distance, double direction);
    void WritePlanePose() const;
    void ReleasePlane() const;
    void UpdateDamageDisplay(double dt);
    void SetUpDamageDisplay();
    void SetUpRing();
    void SetUpTurretThresholds();
    void StartTurretMount(uint32_t mount);
    void ShowMessage(const char* text, uint32_t type, double angleOffset, bool voiceAvailable,
        const CarrierSoundEntry& voice) const;
    // The ring sheet's animated pictures (its grid may hold empty cells after the last).
    [[nodiscard]] uint32_t RingFrameCount() const;
    [[nodiscard]] double TakeoffDirection() const { return takeoffFromRear ? 1.0 : -1.0; }

    Carrier* previousInstance = nullptr;
};

extern Carrier carrier;
