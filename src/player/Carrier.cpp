// The carrier's start, its per-frame step (steering, edge return, escort) and the plane's take-off and landing runs.
#include "player/Carrier.h"

#include "audio/SoundEffects.h"
#include "display/SpriteImage.h"
#include "effects/Collisions.h"
#include "foundation/Logger.h"
#include "foundation/MStringLocalizer.h"
#include "foundation/RandomNumber.h"
#include "foundation/Trigonometry.h"
#include "foundation/VideoTimer.h"
#include "player/CarrierConnections.h"
#include "player/CarrierPlane.h"
#include "shell/General.h"
#include "shell/UserInfo.h"
#include "shell/UserStatistic.h"
#include "weapons/WeaponsServices.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

using weaponsservices::kDegreesToRadians;
using weaponsservices::kFullTurn;
using weaponsservices::kPi;
using weaponsservices::Now;
using weaponsservices::TimeStep;

// Carrier::carrier is a constant-initialised null pointer, so it is already null when this
// global's constructor runs: the global records null as its previous instance and then registers
// itself.
Carrier carrier;
Carrier* Carrier::carrier = nullptr;

namespace {

// A timed state ends on the step whose time reaches its end; the clock's rounding never holds it a frame longer.
constexpr double kTimeTolerance = 1e-6;
// Run lengths and the plane's speed divide; neither may be zero.
constexpr double kLeastSpeed = 1.0;
// Used only as the floor of the approach time in BeginLandingRun, which divides both the
// approach's speed change and its turn rate.
constexpr double kLeastTime = 0.01;
// One light every 16 units along a capture area of up to 1008 units.
constexpr uint32_t kMostLightsPerRow = 64;

// Counts the state as over slightly early. With start 10.0, duration 1.0 and Now() at 10.9999995,
// 0.9999995 ≥ 0.999999 holds, so the step ends on this frame.
bool Elapsed(double start, double duration)
{
    return Now() - start >= duration - kTimeTolerance;
}

// Answers null both when the connection hook is unset and when the hook answers null. Every caller
// below treats the two cases the same.
CarrierPlane* ControlledPlane()
{
    return CarrierConnections::controlledPlane != nullptr ? CarrierConnections::controlledPlane() : nullptr;
}

// Falls back to the untranslated key, cut to size - 1 characters and terminated, when there is no
// localizer or it cannot copy the key. size must be at least 1.
void CopyText(const char* key, char* destination, uint32_t size)
{
    MStringLocalizer* localizer = MStringLocalizer::stringLocalizer;
    if (localizer == nullptr || !localizer->CopyLocalizedString(key, destination, size)) {
        strncpy(destination, key, size - 1);
        destination[size - 1] = '\0';
    }
}

} // namespace

// Instances stack: each new carrier remembers the current Carrier::carrier and takes its place.
Carrier::Carrier()
    : previousInstance(carrier)
{
    carrier = this;
}

// Restores the previous instance only if this one is still current, so destroying an older carrier
// leaves a newer registration in place.
Carrier::~Carrier()
{
    if (carrier == this)
        carrier = previousInstance;
}

// The only failure is a missing video timer. It returns before initialized is set, so a failed
// call leaves the flag unchanged. The results of the turret initialisations are not checked.
bool Carrier::Initialize()
{
    LOG_FUNCTION();
    if (VideoTimer::videoTimer == nullptr) {
        LOG_MESSAGE("VideoTimer object is not available.");
        return LOG_FAILURE(false);
    }
    for (uint32_t mount = 0; mount < kSlots; ++mount) {
        (void)turrets[mount].Initialize();
        turretStarted[mount] = false;
    }
    initialized = true;
    // The four HUD messages are copied once here, localised when a localizer exists and as the key
    // text otherwise.
    CopyText("Carrier is under attack !", underAttackText, sizeof(underAttackText));
    CopyText("Carrier shields at half strength !", halfShieldText, sizeof(halfShieldText));
    CopyText("Carrier shields critical !", criticalShieldText, sizeof(criticalShieldText));
    CopyText("Carrier destroyed !", destroyedText, sizeof(destroyedText));
    LOG_RETURN(true);
}

// Position, wrapped heading and level are set before the reload because the reload reads them: the
// heading for the sine, cosine and turret headings, and the level for the starting shield. The
// reload's result is dropped, so a null record still leads to Activate with the properties already
// held.
bool Carrier::StartCarrier(const CarrierPropertiesResource* record, const CarrierImages* recordImages, double startX,
    double startY, double startHeading, uint32_t level)
{
    LOG_FUNCTION();
    active = true;
    x = startX;
    y = startY;
    heading = weaponsservices::WrapAngle(startHeading);
    levelNumber = level;
    (void)ReloadCarrierProperties(record, recordImages);
    Activate();
    LOG_RETURN(true);
}

// Compass-style bearing, measured from +y and growing towards +x, matching velocity = speed × (sin
// h, cos h). A target straight along +y gives π/2 − π/2 = 0, and one along +x gives π/2 − 0 = π/2.
double Carrier::Bearing(double fromX, double fromY, double toX, double toY)
{
    return kPi / 2.0 - atan2(toY - fromY, toX - fromX);
}

// std::remainder maps the angle into [−π, π], and −π is then moved to π, so the result lies in
// (−π, π]. For example, 3π/2 becomes −π/2 and −π becomes π.
double Carrier::Difference(double angle)
{
    angle = std::remainder(angle, kFullTurn);
    return angle <= -kPi ? angle + kFullTurn : angle;
}

// A turret that is still active is first put back to kNotStarted so StartTurret can start it
// afresh. Only mounts whose start succeeds are marked started and have their retarget time
// cleared. The under-attack timer and both shield warnings are reset with the life state.
void Carrier::Activate()
{
    for (uint32_t mount = 0; mount < kSlots; ++mount) {
        if (properties.turretUsed[mount] != 1)
            continue;
        if (turrets[mount].active)
            turrets[mount].state = Turret::kNotStarted;
        if (turrets[mount].StartTurret(properties.turretID[mount], properties.turretOffsetX[mount],
                properties.turretOffsetY[mount], speed * sinHeading, speed * cosHeading,
                properties.turretAngle[mount] * kDegreesToRadians, heading, properties.turretHeight[mount],
                ProjectileOwner::Carrier)) {
            turretStarted[mount] = true;
            turrets[mount].Activate();
            nextTargetTime[mount] = 0.0;
        }
    }
    nextUnderAttackTime = 0.0;
    halfShieldShown = false;
    criticalShieldShown = false;
    lifeState = kAlive;
}

// A null record changes nothing and answers false. Otherwise the record is copied, and the copy is
// edited below: the yaw rates are converted to radians in it. A fresh copy therefore gets
// converted exactly once per reload.
bool Carrier::ReloadCarrierProperties(const CarrierPropertiesResource* record, const CarrierImages* recordImages)
{
    if (record == nullptr)
        return false;
    properties = *record;
    images = recordImages != nullptr ? *recordImages : CarrierImages {};
    height = properties.height;

    // A base sprite requires both the record's flag and a successful sprite initialisation. It
    // animates only when its image has more than one frame.
    hasBaseSprite = properties.baseImageUsed == 1 && baseSprite.Initialize(images.baseImage, 0.0, 0.0);
    if (hasBaseSprite)
        baseSprite.animating = images.baseImage->frameCount > 1;
    for (uint32_t slot = 0; slot < kSlots; ++slot) {
        // Each layer needs the record-wide layer flag as well as its own slot flag.
        hasLayerSprite[slot] = properties.hasLayerImages == 1 && properties.layerImageUsed[slot] == 1
            && layerSprites[slot].Initialize(images.layerImages[slot], properties.layerHeight[slot], 0.0);
        if (hasLayerSprite[slot])
            layerSprites[slot].animating = images.layerImages[slot]->frameCount > 1;
    }

    // A negative shield per level must not leave the carrier without a shield (it would divide by zero), and a
    // shield past the float's range would be infinite, which no hit could ever bring down.
    const double draw = RandomNumber::Fraction();
    // The starting shield is minimum + (maximum − minimum) × draw + level × perLevel. For example,
    // 100 + 100 × 0.25 + 3 × 10 = 155. The negated test on the next line also catches NaN, which
    // fails every comparison.
    double startingShield = properties.shieldMinimum + (properties.shieldMaximum - properties.shieldMinimum) * draw
        + static_cast<double>(levelNumber) * properties.shieldPerLevel;
    if (!(startingShield >= 1.0))
        startingShield = 1.0;
    startingShield = std::min(startingShield, static_cast<double>(std::numeric_limits<float>::max()));
    maximumShield = static_cast<float>(startingShield);
    shield = maximumShield;
    maximumShieldInverse = 1.0f / maximumShield;

    sinHeading = static_cast<float>(Trigonometry::Sin(heading));
    cosHeading = static_cast<float>(Trigonometry::Cos(heading));
    // With the desired heading equal to the heading, the first Steer sees no difference. The
    // unchanged heading counts as reached, so a new course is drawn at once.
    desiredHeading = heading;

    boundingRadius = 0.0f;
    boundsMinX = boundsMaxX = boundsMinY = boundsMaxY = 0.0f;
    explodeAtCentre = true;
    // The count from the file is capped so it cannot index past the circle arrays. Because the box
    // starts at 0, it always contains the carrier's centre. The bounding radius is the farthest
    // circle edge from the centre: a circle at (3, 4) with radius 2 gives 5 + 2 = 7. Any circle
    // flagged to explode moves the explosion off the centre.
    const uint32_t circles = std::min(properties.collisionCircleCount, CarrierPropertiesResource::kMaximumCollisionCircles);
    for (uint32_t circle = 0; circle < circles; ++circle) {
        const float cx = properties.collisionCircleX[circle];
        const float cy = properties.collisionCircleY[circle];
        const float radius = properties.collisionCircleRadius[circle];
        boundingRadius = std::max(boundingRadius, static_cast<float>(sqrt(cx * cx + cy * cy)) + radius);
        boundsMinX = std::min(boundsMinX, cx - radius);
        boundsMaxX = std::max(boundsMaxX, cx + radius);
        boundsMinY = std::min(boundsMinY, cy - radius);
        boundsMaxY = std::max(boundsMaxY, cy + radius);
        if (properties.collisionCircleExplodes[circle] == 1)
            explodeAtCentre = false;
    }
    // Half the diagonal of the base image's scaled frame, or the collision radius when no base
    // image is used.
    if (properties.baseImageUsed == 1 && images.baseImage != nullptr)
        sizeRadius = static_cast<float>(0.5 * hypot(images.baseImage->scaledFrameWidth, images.baseImage->scaledFrameHeight));
    else
        sizeRadius = boundingRadius;
    boundingRadiusSquared = boundingRadius * boundingRadius;
    // Kept squared so it can be compared with squared distances without a root.
    awarenessDistanceSquared = properties.awarenessDistance * properties.awarenessDistance;

    for (uint32_t mount = 0; mount < kSlots; ++mount) {
        targetLocked[mount] = false;
        targetActive[mount] = nullptr;
        targetX[mount] = nullptr;
        targetY[mount] = nullptr;
        nextTargetTime[mount] = 0.0;
    }
    yawSpeed = 0.0f;

    properties.yawRate = static_cast<float>(properties.yawRate * kDegreesToRadians);
    properties.yawAcceleration = static_cast<float>(properties.yawAcceleration * kDegreesToRadians);
    properties.escortYawRate = static_cast<float>(properties.escortYawRate * kDegreesToRadians);
    properties.escortYawAcceleration = static_cast<float>(properties.escortYawAcceleration * kDegreesToRadians);
    // A carrier that cannot change its turn rate turns at its full rate at once and has no braking band.
    auto ramp = [](float rate, float acceleration, float* rampTime, float* brakingAngle) {
        *rampTime = acceleration > 0.0f ? rate / acceleration : 0.0f;
        *brakingAngle = acceleration > 0.0f ? *rampTime * acceleration * 0.5f * *rampTime : 0.0f;
    };
    // The braking angle is the angle turned while the turn rate ramps up, ½·a·t². For a rate of
    // 0.5 rad/s and an acceleration of 0.25 rad/s², the ramp time is 2 s and the braking angle is
    // 0.5 rad.
    ramp(properties.yawRate, properties.yawAcceleration, &yawRampTime, &yawBrakingAngle);
    ramp(properties.escortYawRate, properties.escortYawAcceleration, &escortYawRampTime, &escortYawBrakingAngle);

    // Speed and the velocity components must be set before the turret mounts start, because
    // StartTurretMount passes speed × sine and cosine to each turret.
    speed = properties.velocity;
    velocityX = speed * sinHeading;
    velocityY = speed * cosHeading;

    for (uint32_t mount = 0; mount < kSlots; ++mount)
        StartTurretMount(mount);
    SetUpTurretThresholds();

    // The deck and capture areas are in carrier-local coordinates, with x across and y along. With
    // deckY 0, deckLength 200, captureGap 20 and captureLength 100, the front area spans y 120 to
    // 220 and the rear area −120 to −220.
    deckX = properties.deckX;
    halfDeckLength = properties.deckLength * 0.5f;
    frontDeckEnd = properties.deckY + halfDeckLength;
    rearDeckEnd = properties.deckY - halfDeckLength;
    captureHalfWidth = properties.captureWidth * 0.5f;
    captureHalfLength = properties.captureLength * 0.5f;
    captureMinX = deckX - captureHalfWidth;
    captureMaxX = deckX + captureHalfWidth;
    deckReferenceX = deckX;
    deckReferenceY = properties.deckY;
    frontCaptureNear = frontDeckEnd + properties.captureGap;
    frontCaptureFar = frontCaptureNear + properties.captureLength;
    rearCaptureNear = rearDeckEnd - properties.captureGap;
    rearCaptureFar = rearCaptureNear - properties.captureLength;
    // The reach is the distance from the centre to the far outer corner of the capture area on the
    // deck's side. TestCapture uses it as the half-size of its square proximity test.
    const double cornerX = deckX < 0.0f ? captureMinX : captureMaxX;
    const double cornerY = properties.deckY > 0.0f ? frontCaptureFar : rearCaptureFar;
    captureReach = static_cast<float>(hypot(cornerX, cornerY));

    PlaceSpritesAndMounts();

    lightPhase = 0.0;
    frontLightsShown = rearLightsShown = false;
    chevronPhase = 0.0;
    // At most kMostLightsPerRow: a capture area of any length from a file must not cost a frame its time.
    lightsPerRow = std::clamp(static_cast<uint32_t>(std::min(properties.captureLength / 16.0f, 1.0e6f)) + 1u, 3u,
        kMostLightsPerRow);
    lightPhaseStep = 1.0f / static_cast<float>(lightsPerRow);
    // A length of 100 gives 100 / 16 = 6 (truncated) + 1 = 7 lights spaced 100 / 6 apart. A length
    // of 0 is raised to the minimum of 3 lights, so lightsPerRow − 1 is never zero.
    lightSpacing = properties.captureLength / static_cast<float>(lightsPerRow - 1);

    returningFromEdge = false;
    // Read, not drawn: the shared sequence goes on as if the carrier had no generator of its own.
    courseSeed = RandomNumber::currentSeed ^ 0x5bd1e995U;
    nextCourseCheck = 0.0;
    returnPointX = returnPointY = 0.0;

    SetUpDamageDisplay();
    // Without the General singleton the record's raw rate is used unscaled.
    damageParticleRateScaled = General::general != nullptr
        ? static_cast<float>(General::general->ConvertRateForGraphicalComplexity(properties.damageParticleRate))
        : properties.damageParticleRate;

    facingEscortTarget = true;
    // A new start takes off from the rear end of the deck.
    takeoffFromRear = true;
    nextTakeoffFromRear = true;
    SetUpRing();
    return true;
}

// For an unused mount, the mount is marked not started and any active turret is reset. When
// StartTurret fails, the method returns with turretStarted left as it was. On success, the mount's
// world position and heading are computed and pushed to the turret before it is activated.
void Carrier::StartTurretMount(uint32_t mount)
{
    Turret& turret = turrets[mount];
    if (properties.turretUsed[mount] != 1) {
        turretStarted[mount] = false;
        if (turret.active)
            turret.state = Turret::kNotStarted;
        return;
    }
    if (!turret.StartTurret(properties.turretID[mount], properties.turretOffsetX[mount], properties.turretOffsetY[mount],
            speed * sinHeading, speed * cosHeading, properties.turretAngle[mount] * kDegreesToRadians, heading,
            properties.turretHeight[mount], ProjectileOwner::Carrier))
        return;
    turretStarted[mount] = true;
    turretX[mount] = static_cast<float>(WorldX(properties.turretOffsetX[mount], properties.turretOffsetY[mount]));
    turretY[mount] = static_cast<float>(WorldY(properties.turretOffsetX[mount], properties.turretOffsetY[mount]));
    turretHeading[mount] = static_cast<float>(properties.turretAngle[mount] * kDegreesToRadians + heading);
    (void)turret.UpdateProperties(turretX[mount], turretY[mount], velocityX, velocityY, turretHeading[mount],
        properties.turretHeight[mount]);
    turret.Activate();
}

// Layer and turret positions come from WorldX and WorldY at the current pose. They must be
// recomputed after every change of x, y or heading, and before UpdateTurrets reads turretX,
// turretY and turretHeading.
void Carrier::PlaceSpritesAndMounts()
{
    baseSprite.x = x;
    baseSprite.y = y;
    baseSprite.angle = heading;
    for (uint32_t slot = 0; slot < kSlots; ++slot) {
        if (hasLayerSprite[slot]) {
            layerSprites[slot].x = WorldX(properties.layerOffsetX[slot], properties.layerOffsetY[slot]);
            layerSprites[slot].y = WorldY(properties.layerOffsetX[slot], properties.layerOffsetY[slot]);
            layerSprites[slot].angle = heading + properties.layerAngle[slot] * kDegreesToRadians;
        }
        if (properties.turretUsed[slot] == 1) {
            turretX[slot] = static_cast<float>(WorldX(properties.turretOffsetX[slot], properties.turretOffsetY[slot]));
            turretY[slot] = static_cast<float>(WorldY(properties.turretOffsetX[slot], properties.turretOffsetY[slot]));
            turretHeading[slot] = static_cast<float>(properties.turretAngle[slot] * kDegreesToRadians + heading);
        }
    }
}

void Carrier::Update()
{
    if (!active)
        return;
    // kDestroyed lasts one call: it becomes kInactive and clears active, so later calls return at
    // the top. A parked carrier is pinned at the origin with heading 0, stays registered for
    // collisions and holds its turrets unstarted. Unknown states do nothing.
    switch (lifeState) {
    case kInactive:
        active = false;
        return;
    case kDestroyed:
        lifeState = kInactive;
        active = false;
        return;
    case kParked:
        if (hasBaseSprite)
            baseSprite.Update();
        x = y = heading = 0.0;
        sinHeading = 0.0f;
        cosHeading = 1.0f;
        PlaceSpritesAndMounts();
        if (Collisions::collisions != nullptr)
            Collisions::collisions->AddLargeUnit(x, y, boundingRadius, 0, Collisions::kCarrier);
        for (uint32_t mount = 0; mount < kSlots; ++mount)
            if (properties.turretUsed[mount] == 1)
                turrets[mount].state = Turret::kNotStarted;
        return;
    case kAlive:
    case kDamaged:
        break;
    default:
        return;
    }

    const double dt = TimeStep();
    double speedFraction = 1.0;
    double turnFactor = 1.0;
    if (hasBaseSprite)
        baseSprite.Update();
    for (uint32_t slot = 0; slot < kSlots; ++slot)
        if (hasLayerSprite[slot])
            layerSprites[slot].Update();

    const Collisions* field = Collisions::collisions;
    auto outsideInner = [field](double px, double py) {
        const Collisions::Boundary& inner = field->innerFlightBoundary;
        return px < inner.minX || px > inner.maxX || py < inner.minY || py > inner.maxY;
    };
    // Outside the inner boundary, the edge reduces speed and turning. Inside it, both factors stay
    // at 1.
    if (field != nullptr && outsideInner(x, y))
        field->GetEdgeMovementParameters(x, y, heading, &speedFraction, &turnFactor);

    const double toTargetX = escortTargetX - x;
    const double toTargetY = escortTargetY - y;
    const double distanceSquared = toTargetX * toTargetX + toTargetY * toTargetY;
    // Heading is held during a take-off or landing run. Only the warp spin in RunPlane turns the
    // carrier then.
    if (runState == kNoRun)
        Steer(distanceSquared, dt * turnFactor);

    // Speed and velocity with the sine and cosine of the frame before.
    if (escortActive) {
        // While escorting, the speed eases towards a distance-based target. Otherwise, the
        // record's speed is scaled only by the edge's speed fraction.
        UpdateSpeed(distanceSquared, dt);
        velocityX = escortSpeed * sinHeading;
        velocityY = escortSpeed * cosHeading;
    } else {
        velocityX = static_cast<float>(speed * speedFraction * sinHeading);
        velocityY = static_cast<float>(speed * speedFraction * cosHeading);
    }
    // The same displacement goes to RunPlane, so a plane on a run moves with the deck.
    const double moveX = velocityX * dt;
    const double moveY = velocityY * dt;
    x += moveX;
    y += moveY;

    if (field != nullptr) {
        // On the first frame past the inner boundary, two fractions are drawn for a return point
        // and the carrier aims at it. It re-aims each frame while still outside and clears the
        // flag once back inside. While the flag is set, Steer does not draw random courses.
        if (!returningFromEdge && outsideInner(x, y)) {
            returningFromEdge = true;
            const double drawX = RandomNumber::Fraction();
            const double drawY = RandomNumber::Fraction();
            returnPointX = ReturnPointCoordinate(drawX, false);
            returnPointY = ReturnPointCoordinate(drawY, true);
            ChooseReturnPoint();
            desiredHeading = Bearing(x, y, returnPointX, returnPointY);
        } else if (returningFromEdge) {
            if (outsideInner(x, y))
                desiredHeading = Bearing(x, y, returnPointX, returnPointY);
            else
                returningFromEdge = false;
        }
        const Collisions::Boundary& outer = field->outerFlightBoundary;
        // Position is clamped to the outer boundary grown by 512 on each side. The std::max keeps
        // the upper limit no lower than the lower one, as std::clamp requires, even for an
        // inverted boundary.
        x = std::clamp(x, outer.minX - 512.0, std::max(outer.minX - 512.0, outer.maxX + 512.0));
        y = std::clamp(y, outer.minY - 512.0, std::max(outer.minY - 512.0, outer.maxY + 512.0));
    }
    if (runState == kNoRun && !escortActive)
        GuardCourse();

    // The new sine and cosine serve the placement below and next frame's velocity.
    sinHeading = static_cast<float>(Trigonometry::Sin(heading));
    cosHeading = static_cast<float>(Trigonometry::Cos(heading));
    PlaceSpritesAndMounts();
    if (Collisions::collisions != nullptr)
        Collisions::collisions->AddLargeUnit(x, y, boundingRadius, 0, Collisions::kCarrier);

    // Turrets update after the mounts are placed. RunPlane needs this frame's displacement, and
    // the capture test sets planeLocalX and planeLocalY before a landing run starts from them.
    UpdateTurrets();
    UpdateCaptureAreas(dt);
    RunPlane(moveX, moveY, dt);
    UpdateDamageDisplay(dt);
}

// The full limit applies outside the braking band; inside it the rate is proportional to the
// difference. With limit 0.5, divisor 0.5 and d 0.25, the answer is 0.25. With no positive
// divisor, only the sign of d is kept.
double Carrier::AimedTurnRate(double d, double limit, double brakingAngle, double divisor)
{
    if (d == 0.0)
        return 0.0;
    if (d >= brakingAngle)
        return limit;
    if (d <= -brakingAngle)
        return -limit;
    if (divisor > 0.0)
        return limit * d / divisor;
    return d > 0.0 ? limit : -limit;
}

// Steps the current rate towards the target by acceleration × dt without passing it. A rate of 0
// towards a target of 0.5 at 0.25 per second over dt 0.1 gives 0.025. A non-positive acceleration
// jumps straight to the target.
float Carrier::NextTurnRate(float current, double target, double acceleration, double dt)
{
    if (acceleration <= 0.0)
        return static_cast<float>(target);
    const double change = acceleration * dt;
    if (current < target)
        return static_cast<float>(std::min(target, current + change));
    if (current > target)
        return static_cast<float>(std::max(target, current - change));
    return current;
}

// q is distance² / radius², and the minimums cap it at 1. Within one bounding radius the limits
// shrink with the square of the distance ratio: at half a radius, q is 0.25 and a quarter of each
// limit is allowed. The squared radius is floored at 1 so it never divides by zero.
void Carrier::EscortTurnLimits(double distanceSquared, double* limit, double* acceleration) const
{
    const double radiusSquared = std::max(static_cast<double>(boundingRadiusSquared), 1.0);
    const double q = distanceSquared / radiusSquared;
    *limit = std::min(static_cast<double>(properties.escortYawRate), q * properties.escortYawRate);
    *acceleration = std::min(static_cast<double>(properties.escortYawAcceleration), q * properties.escortYawAcceleration);
}

// Escorting overrides the desired heading with the bearing to the escort target and uses the
// distance-scaled limits.
void Carrier::Steer(double distanceSquared, double turnStep)
{
    const double radiusSquared = std::max(static_cast<double>(boundingRadiusSquared), 1.0);
    double limit = properties.yawRate;
    double acceleration = properties.yawAcceleration;
    double divisor = yawBrakingAngle;
    if (escortActive) {
        desiredHeading = Bearing(x, y, escortTargetX, escortTargetY);
        EscortTurnLimits(distanceSquared, &limit, &acceleration);
        divisor = escortYawBrakingAngle;
    }
    const double d = Difference(desiredHeading - heading);
    lastHeadingDifference = d;
    // The carrier counts as facing the target when it is not escorting, is within π/16 (11.25°) of
    // its aim, or lies within √2 bounding radii of the target.
    facingEscortTarget = !escortActive || fabs(d) <= kPi / 16.0 || distanceSquared <= 2.0 * radiusSquared;

    // The turn rate changes by the acceleration per second; the frame step is unscaled by the edge's turn factor.
    yawSpeed = NextTurnRate(yawSpeed, AimedTurnRate(d, limit, yawBrakingAngle, divisor), acceleration, TimeStep());

    const double before = heading;
    const double after = heading + yawSpeed * turnStep;
    // The heading counts as reached when the desired heading lies inside the interval this step
    // swept, or ends within π/160 of it.
    const bool passedDesired = (desiredHeading >= std::min(before, after) && desiredHeading <= std::max(before, after))
        || fabs(Difference(desiredHeading - after)) < kPi / 160.0;
    heading = after;
    // Both angles wrap by the same full turn, so their difference is kept while the heading stays
    // in [0, 2π).
    if (heading >= kFullTurn) {
        heading -= kFullTurn;
        desiredHeading -= kFullTurn;
    } else if (heading < 0.0) {
        heading += kFullTurn;
        desiredHeading += kFullTurn;
    }
    if (!returningFromEdge && passedDesired)
        desiredHeading = ChooseHeading(RandomNumber::Angle());
}

// The target speed is escortVelocity × distance² / (2 radius²), capped at escortVelocity. It
// reaches full speed at √2 radii. With radius² 100, distance² 50 and velocity 10, the target is
// 500 / 200 = 2.5. Within √2 radii and more than π/16 off course, the target is 0, so the carrier
// turns on the spot. The final clamp holds the result between 0 and the escort velocity, and at 0
// when that velocity is negative.
float Carrier::NextEscortSpeed(float current, double distanceSquared, double d, double dt) const
{
    const double radiusSquared = std::max(static_cast<double>(boundingRadiusSquared), 1.0);
    double target = distanceSquared * properties.escortVelocity / (2.0 * radiusSquared);
    if (distanceSquared < 2.0 * radiusSquared && fabs(d) > kPi / 16.0)
        target = 0.0;
    target = std::min(target, static_cast<double>(properties.escortVelocity));
    const double change = properties.escortAcceleration * dt;
    if (current < target)
        current = static_cast<float>(current + change);
    else if (current > target)
        current = static_cast<float>(current - change);
    return std::clamp(current, 0.0f, std::max(0.0f, properties.escortVelocity));
}

void Carrier::UpdateSpeed(double distanceSquared, double dt)
{
    // The heading difference is the one stored by the last Steer, which is from an earlier frame
    // during a run.
    escortSpeed = NextEscortSpeed(escortSpeed, distanceSquared, lastHeadingDifference, dt);
}

void Carrier::UpdateCaptureAreas(double dt)
{
    // Corners 0 and 1 lie across the near edge of an area, and corners 2 and 3 lie captureLength
    // further along. They are forward for the front area and backward for the rear area.
    const double acrossX = captureHalfWidth * cosHeading;
    const double acrossY = -captureHalfWidth * sinHeading;
    const double alongX = properties.captureLength * sinHeading;
    const double alongY = properties.captureLength * cosHeading;
    auto place = [&](float corners[4][2], double near, double sign) {
        const double refX = WorldX(deckX, near);
        const double refY = WorldY(deckX, near);
        corners[0][0] = static_cast<float>(refX - acrossX);
        corners[0][1] = static_cast<float>(refY - acrossY);
        corners[1][0] = static_cast<float>(refX + acrossX);
        corners[1][1] = static_cast<float>(refY + acrossY);
        corners[2][0] = static_cast<float>(corners[0][0] + sign * alongX);
        corners[2][1] = static_cast<float>(corners[0][1] + sign * alongY);
        corners[3][0] = static_cast<float>(corners[1][0] + sign * alongX);
        corners[3][1] = static_cast<float>(corners[1][1] + sign * alongY);
    };
    place(frontCorners, frontCaptureNear, 1.0);
    place(rearCorners, rearCaptureNear, -1.0);
    // Two full turns of light phase per second. The chevron phase below cycles twice per second,
    // but only while some lights show.
    lightPhase += dt * 2.0 * kFullTurn;
    if (lightPhase >= kFullTurn)
        lightPhase -= kFullTurn;
    // Capture is tested only with landing capture on, no run under way, and the carrier facing its
    // escort target.
    if (!landingCapture)
        frontLightsShown = rearLightsShown = false;
    else if (runState == kNoRun && facingEscortTarget)
        TestCapture();
    if (frontLightsShown || rearLightsShown) {
        chevronPhase += 2.0 * dt;
        if (chevronPhase >= 1.0)
            chevronPhase -= 1.0;
    }
}

// Without a controlled plane, the test uses the origin and a heading of 0. toLocal rotates the
// plane's offset into carrier coordinates and stores it for BeginLandingRun.
void Carrier::TestCapture()
{
    const CarrierPlane* plane = ControlledPlane();
    const double px = plane != nullptr ? plane->X() : 0.0;
    const double py = plane != nullptr ? plane->Y() : 0.0;
    const double planeHeadingNow = plane != nullptr ? weaponsservices::WrapAngle(plane->Heading()) : 0.0;
    const double tolerance = properties.captureAngle * kDegreesToRadians;
    auto toLocal = [&]() {
        const double dx = px - x;
        const double dy = py - y;
        planeLocalX = dx * cosHeading - dy * sinHeading;
        planeLocalY = dx * sinHeading + dy * cosHeading;
    };
    auto within = [&](double refX, double refY) {
        return fabs(px - refX) <= captureReach && fabs(py - refY) <= captureReach;
    };
    auto headingOff = [&](double wanted) {
        return fabs(Difference(planeHeadingNow - weaponsservices::WrapAngle(wanted)));
    };
    const bool nearFront = within(WorldX(deckX, frontCaptureNear), WorldY(deckX, frontCaptureNear));
    // A plane ahead of the centre lights the front area. It is captured inside the front box when
    // heading against the carrier, within captureAngle of heading + π. A plane near the front
    // reference but behind the centre falls through to the rear test.
    if (nearFront) {
        toLocal();
        if (planeLocalY >= 0.0) {
            frontLightsShown = true;
            rearLightsShown = false;
            if (planeLocalX >= captureMinX && planeLocalX <= captureMaxX && planeLocalY >= frontCaptureNear
                && planeLocalY <= frontCaptureFar && headingOff(heading + kPi) < tolerance)
                (void)BeginLandingRun(false);
            return;
        }
    }
    // The reach is a square on the world's axes: near a diagonal heading the one round the forward area also
    // covers the near part of the rear area, so a plane behind the centre is always offered to the rear area.
    if (within(WorldX(deckX, rearCaptureNear), WorldY(deckX, rearCaptureNear))) {
        toLocal();
        if (planeLocalY > 0.0)
            return;
        // The rear area lights for a plane behind the centre. It captures a plane flying the
        // carrier's own heading within captureAngle. When neither reference is near, both rows go
        // dark.
        frontLightsShown = false;
        rearLightsShown = true;
        if (planeLocalX >= captureMinX && planeLocalX <= captureMaxX && planeLocalY >= rearCaptureFar
            && planeLocalY <= rearCaptureNear && headingOff(heading) < tolerance)
            (void)BeginLandingRun(true);
    } else if (!nearFront) {
        frontLightsShown = rearLightsShown = false;
    }
}

// Answers the rear deck end when taking off from the rear and the front end otherwise. Either
// output may be null, and it answers true in every case.
bool Carrier::GetNextTakeoffLocation(double* outX, double* outY) const
{
    const double along = properties.deckY + (takeoffFromRear ? -halfDeckLength : halfDeckLength);
    if (outX != nullptr)
        *outX = WorldX(deckReferenceX, along);
    if (outY != nullptr)
        *outY = WorldY(deckReferenceX, along);
    return true;
}

// Fails without a carriable controlled plane. From the rear, the plane faces the carrier's
// heading; from the front, it faces the opposite way, kept within [0, 2π).
bool Carrier::BeginTakeoffRun()
{
    CarrierPlane* plane = ControlledPlane();
    if (plane == nullptr || !plane->CanBeCarried())
        return false;
    plane->SetAutomaticControl(true);
    runState = kTakeoffAppear;
    takeoffFromRear = nextTakeoffFromRear;
    (void)GetNextTakeoffLocation(&planeX, &planeY);
    planeHeading = takeoffFromRear ? heading : (heading >= kPi ? heading - kPi : heading + kPi);
    plane->SetPose(planeX, planeY, planeHeading);
    plane->SetCarrierFade(1.0);

    // With deck 200 and speed 50, the roll lasts 4 s at an acceleration of 12.5, reaching 50 after
    // ½ × 12.5 × 16 = 100 units. The climb then covers the other 100 units in 2 s, rising from
    // deck height to the plane's base height.
    const double v = std::max(plane->CruiseSpeed(), kLeastSpeed);
    const double length = properties.deckLength;
    planeRunSpeed = v;
    runStartTime = Now();
    takeoffRollTime = length / v;
    takeoffClimbTime = (length * 0.5) / v;
    takeoffAcceleration = v * v / length;
    planeRunHeight = kDeckHeight;
    takeoffClimbRate = (plane->BaseHeight() - kDeckHeight) / takeoffClimbTime;
    plane->SetHeight(kDeckHeight);
    plane->SetSmokeSuppressed(true);
    // The take-off voice plays only if it is available, both hooks exist and the HUD is idle.
    if (takeoffVoiceAvailable && CarrierConnections::hudIdle != nullptr && CarrierConnections::hudIdle()
        && CarrierConnections::startVixEntry != nullptr)
        CarrierConnections::startVixEntry(0, properties.takeoffVoice.index, 1.0);
    return true;
}

// Relies on planeLocalX and planeLocalY set by TestCapture in the same frame. The next take-off is
// switched to the end opposite the approach.
bool Carrier::BeginLandingRun(bool fromRear)
{
    CarrierPlane* plane = ControlledPlane();
    if (plane == nullptr || !plane->CanBeCarried())
        return false;
    plane->SetAutomaticControl(true);
    nextTakeoffFromRear = !fromRear;
    takeoffFromRear = !fromRear;

    const double endY = fromRear ? rearDeckEnd : frontDeckEnd;
    approachDistance = hypot(deckX - planeLocalX, endY - planeLocalY);
    // The speed changes linearly from thrust × v to v, so approachTime = 2 × distance / (start +
    // end speed). For distance 300, v 50 and a thrust factor of 0.5, that is 600 / 75 = 8 s, with
    // the speed rising by 25 / 8 = 3.125 per second.
    const double v = std::max(plane->CruiseSpeed(), kLeastSpeed);
    planeRunSpeed = plane->ThrustFactor() * v;
    approachTime = std::max(2.0 * approachDistance / std::max(v + planeRunSpeed, kLeastSpeed), kLeastTime);
    approachSpeedChange = (v - planeRunSpeed) / approachTime;

    double wanted = fromRear ? heading : heading + kPi;
    if (heading > kPi)
        wanted -= kFullTurn;
    approachHeadingDifference = Difference(wanted - plane->Heading());
    approachTurnRate = approachHeadingDifference / approachTime;
    // The bearing to the deck end in carrier coordinates, plus the carrier heading, gives the
    // world bearing the plane approaches along.
    approachBearing = Bearing(planeLocalX, planeLocalY, deckX, endY) + heading;
    approachSinBearing = Trigonometry::Sin(approachBearing);
    approachCosBearing = Trigonometry::Cos(approachBearing);

    // With deck 200 and v 50, braking lasts 4 s at 12.5 per second², and touchdown lasts 2 s. The
    // descent rate is negative when the base height is above the deck.
    const double length = properties.deckLength;
    brakingTime = length / v;
    touchdownTime = (length * 0.5) / v;
    brakingDeceleration = v / brakingTime;
    descentRate = (kDeckHeight - plane->BaseHeight()) / touchdownTime;
    planeRunHeight = plane->BaseHeight();

    planeX = plane->X();
    planeY = plane->Y();
    planeHeading = plane->Heading();
    runStartTime = Now();
    plane->SetSmokeSuppressed(false);
    runState = fromRear ? kApproachFromAstern : kApproachFromAhead;
    return true;
}

// Only the approaches can be broken off. Take-off, touchdown and braking runs carry on.
void Carrier::PlayerAttemptingManeuver()
{
    if (runState != kApproachFromAstern && runState != kApproachFromAhead)
        return;
    runState = kNoRun;
    ReleasePlane();
}

// Hands control back only to a plane that can still be carried.
void Carrier::ReleasePlane() const
{
    CarrierPlane* plane = ControlledPlane();
    if (plane != nullptr && plane->CanBeCarried())
        plane->SetAutomaticControl(false);
}

void Carrier::WritePlanePose() const
{
    CarrierPlane* plane = ControlledPlane();
    if (plane != nullptr)
        plane->SetPose(planeX, planeY, planeHeading);
}

// Moves the run position along the carrier's forward axis: +1 forward, −1 backward.
void Carrier::MovePlane(double distance, double direction)
{
    planeX += direction * distance * sinHeading;
    planeY += direction * distance * cosHeading;
}

// The run position first rides along with the carrier's own displacement. The astern and ahead
// cases share code, using the parity of the run state: the astern states must keep even values.
void Carrier::RunPlane(double moveX, double moveY, double dt)
{
    if (runState == kNoRun)
        return;
    CarrierPlane* plane = ControlledPlane();
    planeX += moveX;
    planeY += moveY;
    const double now = Now();
    const double v = std::max(plane != nullptr ? plane->CruiseSpeed() : 0.0, kLeastSpeed);
    const double baseHeight = plane != nullptr ? plane->BaseHeight() : 0.0;
    const bool fromAstern = runState % 2 == 0;
    switch (runState) {
    // The plane fades from 1 to 0 over the first second, and its smoke returns as the roll begins.
    case kTakeoffAppear:
        if (!Elapsed(runStartTime, 1.0)) {
            if (plane != nullptr)
                plane->SetCarrierFade(1.0 - (now - runStartTime));
        } else {
            runState = kTakeoffRoll;
            runStartTime = now;
            if (plane != nullptr) {
                plane->SetSmokeSuppressed(false);
                plane->SetCarrierFade(0.0);
            }
        }
        break;
    case kTakeoffRoll:
        // The roll speed is the acceleration × the time since the roll began, so the speed grows
        // linearly.
        MovePlane(dt * takeoffAcceleration * (now - runStartTime), TakeoffDirection());
        if (Elapsed(runStartTime, takeoffRollTime)) {
            runState = kTakeoffClimb;
            runStartTime = now;
        }
        break;
    case kTakeoffClimb:
        MovePlane(dt * planeRunSpeed, TakeoffDirection());
        // The climb height is capped at the higher of base and deck height. At the end, the plane
        // is set to its base height, released, and its invincibility started.
        planeRunHeight = std::min(planeRunHeight + dt * takeoffClimbRate, std::max(baseHeight, kDeckHeight));
        if (plane != nullptr)
            plane->SetHeight(planeRunHeight);
        if (Elapsed(runStartTime, takeoffClimbTime)) {
            runState = kNoRun;
            runStartTime = now;
            WritePlanePose();
            if (plane != nullptr) {
                plane->SetHeight(baseHeight);
                ReleasePlane();
                plane->StartInvincibility(0.0);
            }
            return;
        }
        break;
    case kApproachFromAstern:
    case kApproachFromAhead:
        planeRunSpeed += dt * approachSpeedChange;
        // The approach flies the fixed world bearing and turns at a constant rate. When it ends,
        // the heading snaps to the deck direction and the speed becomes the cruise speed.
        planeX += dt * planeRunSpeed * approachSinBearing;
        planeY += dt * planeRunSpeed * approachCosBearing;
        planeHeading += dt * approachTurnRate;
        if (Elapsed(runStartTime, approachTime)) {
            planeHeading = fromAstern ? heading : weaponsservices::WrapAngle(heading + kPi);
            runState = fromAstern ? kTouchdownFromAstern : kTouchdownFromAhead;
            runStartTime = now;
            planeRunSpeed = v;
            if (landingVoiceAvailable && CarrierConnections::hudIdle != nullptr && CarrierConnections::hudIdle()
                && CarrierConnections::startVixEntry != nullptr)
                CarrierConnections::startVixEntry(1, properties.landingVoice.index, 1.0);
        }
        break;
    case kTouchdownFromAstern:
    case kTouchdownFromAhead:
        MovePlane(dt * planeRunSpeed, fromAstern ? 1.0 : -1.0);
        planeRunHeight += dt * descentRate;
        if (plane != nullptr)
            plane->SetHeight(planeRunHeight);
        if (Elapsed(runStartTime, touchdownTime)) {
            runState = fromAstern ? kBrakingFromAstern : kBrakingFromAhead;
            runStartTime = now;
            planeRunHeight = kDeckHeight;
            uint32_t voice = 0;
            if (plane != nullptr) {
                plane->SetHeight(kDeckHeight);
                plane->SetSmokeSuppressed(true);
                // The touchdown sound plays when the plane has a voice and the sound system
                // exists. Each touchdown also adds one to the landings statistic.
                if (plane->TouchdownVoice(&voice) && SoundEffects::soundEffects != nullptr)
                    (void)SoundEffects::soundEffects->PlaySound(voice, SoundEffectsPriority::NeverCutOff, nullptr,
                        0.0, nullptr);
            }
            if (UserInfo::userInfo != nullptr)
                UserInfo::userInfo->IncrementStatistic(kCarrierLandingsStatistic);
        }
        break;
    case kBrakingFromAstern:
    case kBrakingFromAhead:
        // The speed never drops below 0 while braking.
        planeRunSpeed = std::max(0.0, planeRunSpeed - dt * brakingDeceleration);
        MovePlane(dt * planeRunSpeed, fromAstern ? 1.0 : -1.0);
        if (Elapsed(runStartTime, brakingTime)) {
            runState = kStopped;
            runStartTime = now;
        }
        break;
    case kStopped:
        if (Elapsed(runStartTime, 2.0))
            runState = kSortieOver;
        break;
    case kSortieOver:
        // The warp spin speeds up by π/2 per second, up to a full turn per second. SetNewBearing
        // turns the carrier and carries the stopped plane round with it. Without warping, the
        // sortie state stays and the pose is rewritten each frame.
        if (warping) {
            warpSpinRate = static_cast<float>(warpSpinRate + dt * kPi / 2.0);
            if (warpSpinRate > kFullTurn)
                warpSpinRate = static_cast<float>(kFullTurn);
            WritePlanePose();
            SetNewBearing(heading + dt * warpSpinRate);
            return;
        }
        break;
    default:
        break;
    }
    WritePlanePose();
}

void Carrier::SetNewBearing(double newHeading)
{
    // After a sortie, the plane's offset is rotated about the carrier's centre by the same turn,
    // and the turn is added to its heading, so the plane keeps its place on the deck.
    if (runState == kSortieOver) {
        const double d = newHeading - heading;
        const double dx = planeX - x;
        const double dy = planeY - y;
        // Exact, not the tables: the turn is small and repeated every frame of the spin, so table steps would add up.
        const double c = cos(d);
        const double s = sin(d);
        planeX = x + dx * c + dy * s;
        planeY = y + dy * c - dx * s;
        planeHeading = weaponsservices::WrapAngle(planeHeading + d);
        WritePlanePose();
    }
    heading = weaponsservices::WrapAngle(newHeading);
}

// Resets the speed to the record's velocity. It takes the direction from the sine and cosine
// tables, leaving the stored sinHeading and cosHeading untouched.
void Carrier::ComputeMotionParameters()
{
    speed = properties.velocity;
    velocityX = static_cast<float>(speed * Trigonometry::Sin(heading));
    velocityY = static_cast<float>(speed * Trigonometry::Cos(heading));
}
