// An air barrier's start: the record copied in, its images, health, stages, wall layout, turrets and launchers.
#include "ground/AirBarrier.h"

#include "display/SpriteImage.h"
#include "enemies/EnemyAircraftManager.h"
#include "foundation/RandomNumber.h"
#include "foundation/Trigonometry.h"
#include "ground/AirBarrierManager.h"
#include "ground/UnitParts.h"
#include "shell/General.h"
#include "weapons/WeaponsServices.h"

#include <algorithm>
#include <cmath>

namespace {

using weaponsservices::kDegreesToRadians;
using Record = AirBarrierPropertiesResource;

using unitparts::BindSprite;

// The extent along the wall of a bound image, 0 for one that did not bind.
float ImageLength(bool valid, const SpriteImage* image)
{
    return valid && image != nullptr ? static_cast<float>(image->scaledFrameHeight) : 0.0f;
}

} // namespace

bool AirBarrier::Initialize()
{
    isInitialized = false;
    active = false;
    for (uint32_t slot = 0; slot < kTurrets; ++slot) {
        (void)turrets[slot].Initialize();
        turretStarted[slot] = false;
    }
    turretsEngaged = false;
    isInitialized = true;
    return true;
}

bool AirBarrier::StartAirBarrier(const AirBarrierPropertiesResource* record, const AirBarrierImages* sheets, double x,
    double y, double angle)
{
    active = true;
    isTargetable = false;
    // The sheets, pivot and angle are stored before the reload, because it binds the sprites from
    // these sheets and lays out the wall from this pivot and angle.
    images = sheets;
    pivotX = static_cast<float>(x);
    pivotY = static_cast<float>(y);
    driftSpeed = 0.0f;
    wallAngle = platformAngle = static_cast<float>(angle);
    (void)ReloadAirBarrierProperties(record);
    // The reload has already set health to the drawn start health, so this keeps them equal. The
    // turrets are then restarted through StartTurretSlot, which reads the record just loaded.
    turretsEngaged = true;
    health = startHealth;
    unitparts::RestartTurrets(*this, [this](uint32_t slot) { StartTurretSlot(slot); });
    // Mode is set last; only Normal and Damaged count as live.
    mode = Normal;
    return true;
}

void AirBarrier::StartTurretSlot(uint32_t slot)
{
    // The record's turret angle is in degrees and is turned into radians. Each turret shares the
    // barrier's velocity, platform angle and altitude. The result is kept so that only started
    // slots get updated and activated.
    turretStarted[slot] = turrets[slot].StartTurret(properties.turretID[slot], properties.turretX[slot],
        properties.turretY[slot], velocityX, velocityY, properties.turretAngle[slot] * kDegreesToRadians,
        platformAngle, altitude, ProjectileOwner::EnemyGround);
}

bool AirBarrier::ReloadAirBarrierProperties(const AirBarrierPropertiesResource* record)
{
    // A null record leaves every field as it was; any other record is fully loaded and the call
    // returns true.
    if (record == nullptr)
        return false;
    properties = *record;
    altitude = properties.altitude;
    // With no sheets, all five bindings are given null images, so a barrier still loads its record
    // without any images.
    static const AirBarrierImages kNoImages {};
    const AirBarrierImages& sheets = images != nullptr ? *images : kNoImages;
    hubSpriteValid = BindSprite(hubSprite, properties.hubImageOn, sheets.hub, altitude);
    // The platform is bound at its own altitude, not at the barrier's.
    platformSpriteValid
        = BindSprite(platformSprite, properties.platformImageOn, sheets.platform, properties.platformAltitude);
    segmentSpriteValid = BindSprite(segmentSprite, properties.segmentImageOn, sheets.segment, altitude);
    endCapSpriteValid = BindSprite(endCapSprite, properties.endCapImageOn, sheets.endCap, altitude);
    startCapSpriteValid = BindSprite(startCapSprite, properties.startCapImageOn, sheets.startCap, altitude);

    // Health is drawn from the record's range and scaled for difficulty when General exists.
    const double drawn = RandomNumber::Range(properties.healthMin, properties.healthMax);
    startHealth = health = static_cast<float>(
        General::general != nullptr ? General::general->ConvertDamageForDifficulty(drawn) : drawn);
    // The highest stage in use spreads the thresholds evenly below the start health.
    static constexpr float kStages[5][4] = {{-1.0f, -1.0f, -1.0f, -1.0f}, {0.5f, -1.0f, -1.0f, -1.0f},
        {2.0f / 3.0f, 1.0f / 3.0f, -1.0f, -1.0f}, {0.75f, 0.5f, 0.25f, -1.0f}, {0.8f, 0.6f, 0.4f, 0.2f}};
    // The loop leaves highest at one past the last emitter whose flag is 1, or 0 when none is on.
    // With emitters 0 and 2 on, highest is 3, giving thresholds 0.75, 0.5 and 0.25 of start
    // health: 150, 100 and 50 for 200 health.
    uint32_t highest = 0;
    for (uint32_t stage = 0; stage < Record::kEmitters; ++stage)
        highest = properties.damageEmitterOn[stage] == 1 ? stage + 1 : highest;
    // A negative entry marks an unused stage and stays -1 whatever the start health.
    for (uint32_t stage = 0; stage < 4; ++stage)
        stageThreshold[stage] = kStages[highest][stage] < 0.0f ? -1.0f : kStages[highest][stage] * startHealth;

    // These sines and cosines are cached for LayOutWall, WallPoint and the wall's direction
    // vector.
    wallSin = static_cast<float>(std::sin(wallAngle));
    wallCos = static_cast<float>(std::cos(wallAngle));
    platformSin = static_cast<float>(std::sin(platformAngle));
    platformCos = static_cast<float>(std::cos(platformAngle));

    // A circle's reach is its centre's distance from the origin plus its radius. Reaches of 30 and
    // 50 give a bounding radius of 50. If any circle is flagged to explode, the central death
    // explosion is turned off.
    const uint32_t circles = std::min(properties.circleCount, Record::kUsedCirclesLimit);
    float circleReach = 0.0f;
    centralDeathExplosion = true;
    for (uint32_t c = 0; c < circles; ++c) {
        const auto reach = static_cast<float>(std::hypot(properties.circleX[c], properties.circleY[c])
            + properties.circleRadius[c]);
        circleReach = std::max(circleReach, reach);
        if (properties.circleExplodes[c] == 1)
            centralDeathExplosion = false;
    }
    boundingRadius = circleReach;
    const SpriteImage* hubImage = properties.hubImageOn == 1 ? sheets.hub : nullptr;
    // The hub's half diagonal applies only when the hub is on and its sheet exists: half sizes 30
    // by 40 give 50. Otherwise the farthest circle's reach is used.
    targetRadius = hubImage != nullptr
        ? static_cast<float>(std::hypot(hubImage->halfScaledFrameWidth, hubImage->halfScaledFrameHeight))
        : circleReach;

    playerX = playerY = 0.0f;
    spinRate = 0.0f;
    platformAngularVelocity = 0.0f;
    const General* general = General::general;
    // This converts degrees to a difficulty-adjusted rate in radians.
    const auto angularRate = [general](double degrees) {
        const double converted = general != nullptr ? general->ConvertAngularRateForDifficulty(degrees) : degrees;
        return static_cast<float>(converted * kDegreesToRadians);
    };
    // The stopping angle is max²/(2·acceleration). A maximum of 2 rad/s and an acceleration of 1
    // rad/s² give 2 rad of turn to brake.
    platformMaxRate = angularRate(properties.platformTurnRate);
    platformAcceleration = angularRate(properties.platformTurnAcceleration);
    // A platform that cannot accelerate (or turn at all) stays at rest instead of braking over a NaN angle.
    platformStoppingAngle = platformAcceleration > 0.0f && platformMaxRate > 0.0f
        ? platformMaxRate * platformMaxRate / (2.0f * platformAcceleration)
        : 0.0f;
    // The drift velocity is set before the turrets start, because each turret is given the
    // barrier's velocity.
    ComputeMotionParameters();

    segmentLength = ImageLength(segmentSpriteValid, sheets.segment);
    endCapLength = ImageLength(endCapSpriteValid, sheets.endCap);
    startCapLength = ImageLength(startCapSpriteValid, sheets.startCap);
    // Four 32-unit segments with two 16-unit caps give a wall 160 long.
    length = static_cast<float>(properties.segmentCount) * segmentLength + endCapLength + startCapLength;
    // The bounding radius is widened so the wall's ends fit: that 160 wall with half thickness 8
    // needs at least 88.
    boundingRadius = std::max(boundingRadius, length / 2.0f + properties.halfThickness);
    boundingRadiusSq = boundingRadius * boundingRadius;
    // Layout needs the final lengths, and must come before turret placement and launchers because
    // WallPoint reads the anchor.
    LayOutWall();

    // Turret world positions must exist before UpdateProperties reads them below.
    PlaceTurrets();
    for (uint32_t slot = 0; slot < kTurrets; ++slot) {
        if (properties.turretOn[slot] == 1) {
            StartTurretSlot(slot);
            if (turretStarted[slot]) {
                (void)turrets[slot].UpdateProperties(turretWorldX[slot], turretWorldY[slot], velocityX, velocityY,
                    turretHeading[slot], altitude);
                turrets[slot].Activate();
            }
        } else {
            // A switched-off slot that still holds an active turret is put back to not started.
            turretStarted[slot] = false;
            if (turrets[slot].active)
                turrets[slot].state = Turret::kNotStarted;
        }
    }
    unitparts::SpreadTurretThresholds(*this, properties.turretsFallWithHealth == 1);

    const double now = weaponsservices::Now();
    const double interval = properties.launchInterval;
    // The first launch falls between one and two intervals from now, after a fade lasting a tenth
    // of the interval. At now 100 with interval 10 and fraction 0.3, the fade starts at 113 and
    // the launch comes at 114.
    launchFadeDuration = static_cast<float>(0.1 * interval);
    for (uint32_t l = 0; l < kLaunchers; ++l) {
        launchImage[l] = nullptr;
        launchFadeStart[l] = launchTime[l] = 0.0f;
        if (properties.launcherOn[l] == 1) {
            launchFadeStart[l] = static_cast<float>(now + interval + interval * RandomNumber::Fraction());
            launchTime[l] = launchFadeStart[l] + launchFadeDuration;
            if (EnemyAircraftManager::enemyAircraftManager != nullptr)
                launchImage[l] = EnemyAircraftManager::enemyAircraftManager
                                     ->GetImages(properties.launcherAircraftIndex[l])
                                     .normal;
        }
        // Positions and headings are computed for every launcher, whether switched on or off.
        double worldX = 0.0;
        double worldY = 0.0;
        WallPoint(properties.launcherX[l], properties.launcherY[l], &worldX, &worldY);
        launchX[l] = static_cast<float>(worldX);
        launchY[l] = static_cast<float>(worldY);
        launchHeading[l] = static_cast<float>(wallAngle + properties.launcherAngle[l] * kDegreesToRadians);
        launchFade[l] = 1.0f;
    }

    const double smoke = properties.damageEmitterRate;
    smokeRate = static_cast<float>(general != nullptr ? general->ConvertRateForGraphicalComplexity(smoke) : smoke);
    const double awareness = general != nullptr ? general->ConvertDistanceForDifficulty(properties.awarenessDistance)
                                                : properties.awarenessDistance;
    // Squared, so it compares directly against squared distances.
    activationDistanceSq = static_cast<float>(awareness * awareness);
    spinRate = angularRate(RandomNumber::Range(properties.rotationRateMin, properties.rotationRateMax));
    // When the flag is set, the direction is reversed half the time.
    if (properties.randomRotationDirection == 1 && RandomNumber::Fraction() < 0.5)
        spinRate = -spinRate;
    halfThickness = properties.halfThickness;
    halfThicknessSq = halfThickness * halfThickness;
    // Contact damage and push strength stay 0 unless their flags are exactly 1.
    shipContactDamage = properties.damagesOnContact == 1 ? properties.contactDamage : 0.0f;
    shipPushFlag = properties.pushesShip == 1;
    shipPushStrength = shipPushFlag ? properties.pushStrength : 0.0f;
    return true;
}

void AirBarrier::ComputeMotionParameters()
{
    const double drawn = RandomNumber::Range(properties.driftSpeedMin, properties.driftSpeedMax);
    driftSpeed = static_cast<float>(
        General::general != nullptr ? General::general->ConvertVelocityForDifficulty(drawn) : drawn);
    driftHeading = static_cast<float>(RandomNumber::Angle());
    // The heading is split as (sin, cos), the same convention as the wall direction u.
    velocityX = static_cast<float>(driftSpeed * Trigonometry::Sin(driftHeading));
    velocityY = static_cast<float>(driftSpeed * Trigonometry::Cos(driftHeading));
}

void AirBarrier::LayOutWall()
{
    const double ux = wallSin;
    const double uy = wallCos;
    const double wall = length;
    // A pivot percentage of 0 puts the pivot at the start end, 100 at the far end and 50 at the
    // centre. For a 160 wall at 25 percent, fromPivot is -40, so the centre lies 40 along u past
    // the pivot.
    const double fromPivot = (properties.pivotPercent * 0.01 - 0.5) * wall;
    const double cx = pivotX - fromPivot * ux;
    const double cy = pivotY - fromPivot * uy;
    centerX = static_cast<float>(cx);
    centerY = static_cast<float>(cy);
    const double toAnchor = (properties.anchorPercent * 0.01 - 0.5) * wall;
    anchorX = cx + toAnchor * ux;
    anchorY = cy + toAnchor * uy;
    segmentStepX = static_cast<float>(segmentLength * ux);
    segmentStepY = static_cast<float>(segmentLength * uy);
    // Each cap's centre lies half its length inside the wall's end.
    const double toEndCap = (wall - endCapLength) / 2.0;
    endCapX = static_cast<float>(cx + toEndCap * ux);
    endCapY = static_cast<float>(cy + toEndCap * uy);
    const double toStartCap = (wall - startCapLength) / 2.0;
    startCapX = static_cast<float>(cx - toStartCap * ux);
    startCapY = static_cast<float>(cy - toStartCap * uy);
    // The first segment starts just past the start cap. With wall 160, caps 16 and segments 32,
    // toFirst is 48, so segments are centred at -48, -16, 16 and 48.
    const double toFirst = wall / 2.0 - startCapLength - segmentLength / 2.0;
    firstSegmentX = static_cast<float>(cx - toFirst * ux);
    firstSegmentY = static_cast<float>(cy - toFirst * uy);
    const auto place = [this](BaseSprite& sprite, double x, double y) {
        sprite.x = x;
        sprite.y = y;
        sprite.angle = wallAngle;
    };
    place(hubSprite, anchorX, anchorY);
    place(startCapSprite, startCapX, startCapY);
    place(endCapSprite, endCapX, endCapY);
    segmentSprite.angle = wallAngle;
    double platformX = 0.0;
    double platformY = 0.0;
    // The platform centre sits at its record offset from the anchor, in the wall's frame.
    WallPoint(properties.platformOffsetX, properties.platformOffsetY, &platformX, &platformY);
    platformCenterX = static_cast<float>(platformX);
    platformCenterY = static_cast<float>(platformY);
    platformSprite.x = platformCenterX;
    platformSprite.y = platformCenterY;
    platformSprite.angle = platformAngle;
}

void AirBarrier::WallPoint(double offsetX, double offsetY, double* worldX, double* worldY) const
{
    *worldX = anchorX + offsetX * wallCos + offsetY * wallSin;
    *worldY = anchorY - offsetX * wallSin + offsetY * wallCos;
}

void AirBarrier::SegmentCentre(uint32_t k, double* worldX, double* worldY) const
{
    *worldX = firstSegmentX + static_cast<double>(k) * segmentStepX;
    *worldY = firstSegmentY + static_cast<double>(k) * segmentStepY;
}

bool AirBarrier::IsDamageable() const
{
    // It is false when the barrier is not solid, or when neither circles nor wall are vulnerable.
    return (properties.circlesVulnerable != 0 || properties.wallVulnerable != 0) && properties.collides != 0;
}
