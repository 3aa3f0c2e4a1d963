// A ground unit's start: the record copied in, its sprites, health, turrets, launchers, strike and beam set up.
#include "ground/GroundUnit.h"

#include "display/SpriteImage.h"
#include "enemies/EnemyAircraftManager.h"
#include "foundation/Logger.h"
#include "foundation/RandomNumber.h"
#include "foundation/Trigonometry.h"
#include "ground/GroundUnitManager.h"
#include "ground/UnitParts.h"
#include "shell/General.h"
#include "weapons/WeaponsServices.h"

#include <algorithm>
#include <cmath>

namespace {

using weaponsservices::kDegreesToRadians;
using Record = GroundUnitPropertiesResource;

// Scales a distance for the difficulty when the general settings exist, and returns it unchanged
// otherwise.
double DifficultyDistance(double value)
{
    return General::general != nullptr ? General::general->ConvertDistanceForDifficulty(value) : value;
}

using unitparts::BindSprite;

} // namespace

// Leaves the properties, turrets and other figures as they are. StartGroundUnit and
// ReloadGroundUnitProperties rewrite them.
void GroundUnit::ResetFields()
{
    isInitialized = false;
    active = false;
    isLive = false;
    mode = Stopped;
    smokeAccumulator = 0.0f;
    boundingRadius = 0.0f;
    boundingRadiusSq = 0.0f;
    ignoreActivationRange = false;
}

// The turrets' own results are ignored. This always returns true.
bool GroundUnit::Initialize()
{
    isInitialized = false;
    active = false;
    isLive = false;
    for (uint32_t slot = 0; slot < kTurrets; ++slot) {
        (void)turrets[slot].Initialize();
        turretStarted[slot] = false;
    }
    turretsEngaged = false;
    isInitialized = true;
    return true;
}

// The offset's Y lies along the heading and its X lies across it. For example, at heading π/2 (cos
// 0, sin 1), the offset (0, 1) lands at (x + 1, y) and (1, 0) lands at (x, y - 1).
void GroundUnit::HullPoint(double offsetX, double offsetY, double* worldX, double* worldY) const
{
    *worldX = x + offsetX * headingCos + offsetY * headingSin;
    *worldY = y - offsetX * headingSin + offsetY * headingCos;
}

bool GroundUnit::StartGroundUnit(const GroundUnitPropertiesResource* record, const GroundUnitImages* sheets, double newX,
    double newY, double rotation, double newPathWidth, double newPathHeight, double newPathAngle)
{
    LOG_FUNCTION();
    active = true;
    isLive = true;
    // The images must be set before the reload, which binds the sprites from them.
    images = sheets;
    x = newX;
    y = newY;
    startX = static_cast<float>(newX);
    startY = static_cast<float>(newY);
    speed = 0.0f;
    // The hull, base and upper headings all start at the placed rotation.
    heading = baseHeading = upperAngle = static_cast<float>(rotation);
    pathWidth = static_cast<float>(newPathWidth);
    pathHeight = static_cast<float>(newPathHeight);
    pathAngle = static_cast<float>(newPathAngle);
    (void)ReloadGroundUnitProperties(record);
    turretsEngaged = true;
    health = startHealth;
    // Turrets restart with the speed still at zero, so they inherit no motion.
    unitparts::RestartTurrets(*this, [this](uint32_t slot) { StartTurretSlot(slot); });
    mode = Normal;
    LOG_RETURN(true);
}

void GroundUnit::StartTurretSlot(uint32_t slot)
{
    // The unit's velocity is handed on as speed * (sin, cos) of the hull heading.
    turretStarted[slot] = turrets[slot].StartTurret(properties.turretID[slot], properties.turretX[slot],
        properties.turretY[slot], speed * headingSin, speed * headingCos,
        properties.turretAngle[slot] * kDegreesToRadians, upperAngle, altitude, ProjectileOwner::EnemyGround);
}

bool GroundUnit::ReloadGroundUnitProperties(const GroundUnitPropertiesResource* record)
{
    if (record == nullptr)
        return false;
    // The whole record is copied. From here on the unit reads only its copy.
    properties = *record;
    altitude = explosionAltitude = properties.baseAltitude;
    static const GroundUnitImages kNoImages {};
    // Null images fall back to an empty set, so every sprite binds with no image.
    const GroundUnitImages& sheets = images != nullptr ? *images : kNoImages;
    baseSpriteValid = BindSprite(baseSprite, properties.baseImageOn, sheets.base, properties.baseAltitude);
    upperSpriteValid = BindSprite(upperSprite, properties.upperImageOn, sheets.upper, properties.upperAltitude);
    baseWreckSpriteValid
        = BindSprite(baseWreckSprite, properties.baseWreckImageOn, sheets.baseWreck, properties.baseAltitude);
    upperWreckSpriteValid
        = BindSprite(upperWreckSprite, properties.upperWreckImageOn, sheets.upperWreck, properties.upperAltitude);

    // Health, and the smoke thresholds the highest emitter in use sets.
    const double drawnHealth = RandomNumber::Range(properties.healthMin, properties.healthMax);
    // The health is drawn between the record's minimum and maximum, then scaled for difficulty.
    startHealth = health = static_cast<float>(weaponsservices::DamageForDifficulty(drawnHealth));
    // Each row belongs to a highest emitter in use and holds health fractions; -1 marks an unused
    // threshold. For example, with start health 120 and highest emitter 1, the thresholds are 80,
    // 40, -1 and -1.
    static constexpr float kThresholds[4][4] = {{0.5f, -1.0f, -1.0f, -1.0f}, {2.0f / 3.0f, 1.0f / 3.0f, -1.0f, -1.0f},
        {0.75f, 0.5f, 0.25f, -1.0f}, {0.8f, 0.6f, 0.4f, 0.2f}};
    // The row is chosen by the index of the highest enabled emitter, not by how many are on.
    // Emitters 0 and 2 on selects row 2.
    int32_t highest = -1;
    for (uint32_t e = 0; e < GroundUnitPropertiesResource::kEmitters; ++e) {
        if (properties.damageEmitterOn[e] == 1)
            highest = static_cast<int32_t>(e);
    }
    for (uint32_t e = 0; e < 4; ++e) {
        const float fraction = highest < 0 ? -1.0f : kThresholds[highest][e];
        smokeThreshold[e] = fraction < 0.0f ? -1.0f : fraction * startHealth;
    }

    headingSin = static_cast<float>(Trigonometry::Sin(heading));
    headingCos = static_cast<float>(Trigonometry::Cos(heading));
    upperSin = static_cast<float>(Trigonometry::Sin(upperAngle));
    upperCos = static_cast<float>(Trigonometry::Cos(upperAngle));

    // The circle around the hull's centre that holds every collision circle below the count, used or not.
    double reach = 0.0;
    centralDeathExplosion = true;
    // Only the circles below the count, capped at kCircles, are read. For example, a circle at (3,
    // 4) with radius 2 reaches 7. Any exploding circle turns off the central death explosion.
    for (uint32_t c = 0; c < properties.circleCount && c < GroundUnitPropertiesResource::kCircles; ++c) {
        const double outer = std::hypot(properties.circleX[c], properties.circleY[c]) + properties.circleRadius[c];
        reach = std::max(reach, outer);
        if (properties.circleExplodes[c] == 1)
            centralDeathExplosion = false;
    }
    boundingRadius = static_cast<float>(reach);
    boundingRadiusSq = boundingRadius * boundingRadius;

    playerX = playerY = 0.0f;
    upperTurnSpeed = 0.0f;
    upperTargetAngle = 0.0f;
    // The record's degree rates are scaled for difficulty and then converted to radians.
    upperMaxRate = static_cast<float>(
        weaponsservices::AngularRateForDifficulty(properties.upperTurnRate) * kDegreesToRadians);
    upperAcceleration = static_cast<float>(
        weaponsservices::AngularRateForDifficulty(properties.upperTurnAcceleration) * kDegreesToRadians);
    // Without acceleration the upper part cannot brake, so it never starts to turn (no stopping angle).
    upperStoppingAngle = upperAcceleration > 0.0f
        ? upperMaxRate * upperMaxRate / (2.0f * upperAcceleration)
        : 0.0f;

    // A random phase keeps units from the same record out of step.
    motionPhase = static_cast<float>(RandomNumber::Fraction());
    speed = 0.0f;
    motionTurnRate = static_cast<float>(properties.motionTurnRate * kDegreesToRadians);
    motionType = properties.motionType;
    // Runs after the motion type, phase and turn rate are set, since the path figures depend on
    // them.
    ComputeMotionParameters();

    double worldX = 0.0;
    double worldY = 0.0;
    // The upper part is placed at its offset in the hull frame.
    HullPoint(properties.upperOffsetX, properties.upperOffsetY, &worldX, &worldY);
    upperX = static_cast<float>(worldX);
    upperY = static_cast<float>(worldY);

    for (uint32_t slot = 0; slot < kTurrets; ++slot) {
        // An unused slot stops a still-active turret by setting its state back to not started.
        if (properties.turretOn[slot] != 1) {
            turretStarted[slot] = false;
            if (turrets[slot].active)
                turrets[slot].state = Turret::kNotStarted;
            continue;
        }
        StartTurretSlot(slot);
        if (!turretStarted[slot])
            continue;
        // The parts are placed before each turret update, so the turret gets its current world
        // pose and heading.
        PlaceParts();
        (void)turrets[slot].UpdateProperties(turretWorldX[slot], turretWorldY[slot], speed * headingSin,
            speed * headingCos, turretHeading[slot], altitude);
        turrets[slot].Activate();
    }
    // The first started turret falls only with the unit, each later one a turretCount-th of the health earlier.
    float fallen = 0.0f;
    // For example, with 90 health, a turret count of 3 and the fall flag set, the started slots
    // get thresholds 0, 30 and 60 in slot order. Without the flag every threshold is 0. The step
    // divides by the record's turret count, not by the number of turrets started.
    for (uint32_t slot = 0; slot < kTurrets; ++slot) {
        if (!turretStarted[slot]) {
            turretDestroyThreshold[slot] = 0.0f;
            turretDestroyed[slot] = true;
            continue;
        }
        turretDestroyThreshold[slot] = fallen;
        turretDestroyed[slot] = false;
        if (properties.turretsFallWithHealth == 1 && properties.turretCount > 0)
            fallen += startHealth / static_cast<float>(properties.turretCount);
    }

    const double now = weaponsservices::Now();
    // First launches are scheduled in the hull frame at the current heading.
    unitparts::ScheduleFirstLaunches(*this, heading, [this](double offsetX, double offsetY, double* x, double* y) {
        HullPoint(offsetX, offsetY, x, y);
    });

    // The live and wreck sprites share one pose.
    baseSprite.x = baseWreckSprite.x = x;
    baseSprite.y = baseWreckSprite.y = y;
    baseSprite.angle = baseWreckSprite.angle = heading;
    upperSprite.x = upperWreckSprite.x = upperX;
    upperSprite.y = upperWreckSprite.y = upperY;
    upperSprite.angle = upperWreckSprite.angle = upperAngle;

    // The strike needs both its flag and a particle index. Its sound is optional.
    strikeEnabled = properties.strikeOn == 1 && properties.strikeParticleIndex != groundrecords::kNone;
    strikeParticleAccumulator = 0.0f;
    strikeHasSound = properties.strikeSoundIndex != groundrecords::kNone;
    strikeX = static_cast<float>(x);
    strikeY = static_cast<float>(y);
    // The distance and bearing are drawn here, in the order the header lists the random draws.
    strikeDistance = static_cast<float>(RandomNumber::Range(properties.strikeDistanceMin, properties.strikeDistanceMax));
    strikeBearing = static_cast<float>(RandomNumber::Angle());
    strikeActive = false;
    strikeRegistered = false;
    strikeStartTime = strikeEndTime = strikeNextTime = 0.0f;
    strikeRangeSq = properties.strikeRange * properties.strikeRange;
    // Four times the squared range is twice the range. For example, a strike range of 50 gives
    // 2500 and a hold of 10000, which is 100 units.
    strikeHoldRangeSq = 4.0f * strikeRangeSq;
    // The radius is scaled for difficulty, but the ranges are not.
    strikeRadius = static_cast<float>(DifficultyDistance(properties.strikeRadius));
    strikeRadiusSq = strikeRadius * strikeRadius;
    strikeDamage = static_cast<float>(weaponsservices::DamageForDifficulty(properties.strikeDamage));

    SpriteImage* sweepImage = sheets.sweep;
    sweepEnabled = properties.sweepOn == 1 && sweepImage != nullptr;
    sweepVisible = false;
    sweepStrength = properties.sweepStrength;
    const float sweepStart = static_cast<float>(RandomNumber::Angle());
    // All leg values start equal, at the strike distance and a random angle.
    sweepLength = sweepLegLength = sweepLengthChange = strikeDistance;
    sweepAngle = sweepLegAngle = sweepAngleChange = sweepStart;
    sweepLegStart = sweepLegEnd = 0.0f;
    sweepLegDuration = sweepLegRate = 1.0f;
    sweepRangeSq = properties.sweepRange * properties.sweepRange;
    sweepHoldRangeSq = 4.0f * sweepRangeSq;
    // The drawn frame's height, so that the stretched beam reaches exactly its length.
    sweepImageLength = sweepImage != nullptr ? static_cast<float>(sweepImage->scaledFrameHeight) : 0.0f;
    // With no image the scale is zero.
    sweepImageScale = sweepImageLength > 0.0f ? 1.0f / sweepImageLength : 0.0f;
    sweepHasSound = sweepEnabled && properties.sweepSoundIndex != groundrecords::kNone;

    // The smoke rate follows the graphical complexity setting, and the awareness distance follows
    // the difficulty.
    smokeRate = static_cast<float>(weaponsservices::RateForGraphicalComplexity(properties.damageEmitterRate));
    awarenessDistance = static_cast<float>(DifficultyDistance(properties.awarenessDistance));
    awarenessDistanceSq = awarenessDistance * awarenessDistance;
    nextMotionTime = driveTime = turnSpeed = 0.0f;
    // The next update measures its time step from this start.
    lastUpdateTime = now;
    return true;
}
