// A ground unit's frame: motion, placement, collision registration, turret engagement, smoke, launches, the area
// strike and the sweeping beam.
#include "ground/GroundUnit.h"

#include "ground/UnitParts.h"

#include "audio/SoundEffects.h"
#include "effects/Collisions.h"
#include "enemies/EnemyAircraftList.h"
#include "enemies/EnemyTargets.h"
#include "foundation/RandomNumber.h"
#include "foundation/Trigonometry.h"
#include "weapons/WeaponsServices.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kHalfPi = kPi / 2.0;
constexpr double kFullTurn = 2.0 * kPi;
// The single-precision degree factor of the frame's placements.
constexpr float kDegrees = 0.017453292f;

void Register(double x, double y, double radius, uint32_t slot, uint16_t flag)
{
    if (Collisions::collisions != nullptr)
        Collisions::collisions->AddLargeUnit(x, y, radius, static_cast<uint16_t>(slot), flag);
}

// Steps the animation of a pair of sprites, each when it bound to its sheet.
void Animate(BaseSprite& first, bool firstValid, BaseSprite& second, bool secondValid)
{
    if (firstValid)
        first.Update();
    if (secondValid)
        second.Update();
}

void PlayDelayedSound(uint32_t category, double x, double y, double delay)
{
    if (SoundEffects::soundEffects == nullptr)
        return;
    double duration = 0.0;
    (void)SoundEffects::soundEffects->PlayLocalizedSound(category, x, y, SoundEffectsPriority::NeverCutOff,
        &duration, delay, nullptr);
}

} // namespace

void GroundUnit::Update()
{
    if (!active)
        return;
    isLive = IsLiveMode();
    strikeRegistered = false;
    switch (mode) {
    case Stopped:
        active = false;
        isLive = false;
        return;
    case Destroyed:
        Animate(baseWreckSprite, baseWreckSpriteValid, upperWreckSprite, upperWreckSpriteValid);
        return;
    case TestPose:
        Animate(baseSprite, baseSpriteValid, upperSprite, upperSpriteValid);
        x = startX;
        y = startY;
        heading = upperAngle = 0.0f;
        headingSin = upperSin = 0.0f;
        headingCos = upperCos = 1.0f;
        baseSprite.x = x;
        baseSprite.y = y;
        baseSprite.angle = heading;
        Register(x, y, boundingRadius, slotIndex, kBodyFlag);
        PlaceParts();
        for (uint32_t slot = 0; slot < kTurrets; ++slot) {
            if (properties.turretOn[slot] != 1)
                continue;
            turretsEngaged = false;
            if (turrets[slot].active)
                turrets[slot].state = Turret::kNotStarted;
        }
        return;
    case Normal:
    case Damaged:
        break;
    default:
        return;
    }

    if (!enemyUnitsFrozen) {
        Animate(baseSprite, baseSpriteValid, upperSprite, upperSpriteValid);
        Move();
        TurnUpper();
        lastUpdateTime = weaponsservices::Now();
    }
    upperSin = static_cast<float>(Trigonometry::Sin(upperAngle));
    upperCos = static_cast<float>(Trigonometry::Cos(upperAngle));
    baseSprite.x = x;
    baseSprite.y = y;
    baseSprite.angle = heading;
    Register(x, y, boundingRadius, slotIndex, kBodyFlag);
    headingSin = static_cast<float>(Trigonometry::Sin(heading));
    headingCos = static_cast<float>(Trigonometry::Cos(heading));
    PlaceParts();

    const double dx = x - playerX;
    const double dy = y - playerY;
    const double distanceSq = dx * dx + dy * dy;
    const bool carrierNear = CarrierNear();
    EngageTurrets(ignoreActivationRange ? 0.0 : distanceSq, carrierNear);
    if (enemyUnitsFrozen)
        return;
    EmitSmoke(carrierNear);
    UpdateLaunchers();
    UpdateStrike(distanceSq);
    UpdateSweep(distanceSq, carrierNear);
}

void GroundUnit::PlaceParts()
{
    double worldX = 0.0;
    double worldY = 0.0;
    HullPoint(properties.upperOffsetX, properties.upperOffsetY, &worldX, &worldY);
    upperX = static_cast<float>(worldX);
    upperY = static_cast<float>(worldY);
    upperSprite.x = upperX;
    upperSprite.y = upperY;
    upperSprite.angle = upperAngle;
    for (uint32_t slot = 0; slot < kTurrets; ++slot) {
        if (properties.turretOn[slot] != 1)
            continue;
        const double ox = properties.turretX[slot];
        const double oy = properties.turretY[slot];
        const float angle = properties.turretAngle[slot] * kDegrees;
        if (properties.turretOnBase[slot] == 1) {
            HullPoint(ox, oy, &worldX, &worldY);
            turretHeading[slot] = heading + angle;
        } else {
            worldX = upperX + ox * upperCos + oy * upperSin;
            worldY = upperY - ox * upperSin + oy * upperCos;
            turretHeading[slot] = upperAngle + angle;
        }
        turretWorldX[slot] = static_cast<float>(worldX);
        turretWorldY[slot] = static_cast<float>(worldY);
    }
}

bool GroundUnit::CarrierNear() const
{
    const EnemyTargets::Carrier carrier = EnemyTargets::CurrentCarrier();
    if (carrier.x == nullptr || carrier.y == nullptr)
        return false;
    const double reach = carrier.area[0];
    return std::fabs(*carrier.x - x) <= reach && std::fabs(*carrier.y - y) <= reach;
}

void GroundUnit::EngageTurrets(double distanceSq, bool carrierNear)
{
    unitparts::EngageTurrets(*this, distanceSq, awarenessDistanceSq, carrierNear);
}

void GroundUnit::EmitSmoke(bool carrierNear)
{
    unitparts::EmitSmoke(*this, smokeThreshold, carrierNear,
        [this](double offsetX, double offsetY, double* worldX, double* worldY) {
            HullPoint(offsetX, offsetY, worldX, worldY);
        });
}

void GroundUnit::UpdateLaunchers()
{
    unitparts::UpdateLaunchers(*this, heading, [this](double offsetX, double offsetY, double* worldX, double* worldY) {
        HullPoint(offsetX, offsetY, worldX, worldY);
    });
}

void GroundUnit::AimStrike()
{
    const double now = weaponsservices::Now();
    double delay = 0.0;
    if (properties.strikeAim == 1) {
        strikeDistance = static_cast<float>(RandomNumber::Range(properties.strikeDistanceMin, properties.strikeDistanceMax));
        strikeBearing = static_cast<float>(RandomNumber::Angle());
        delay = RandomNumber::Range(properties.strikeTimeMin, properties.strikeTimeMax);
    } else {
        const double ex = playerX - x;
        const double ey = playerY - y;
        const double vx = playerVelocityX;
        const double vy = playerVelocityY;
        const double a = vx * vx + vy * vy;
        const double b = 2.0 * (vx * ex + vy * ey);
        const double far = properties.strikeDistanceMax;
        const double discriminant = b * b - 4.0 * a * (ex * ex + ey * ey - far * far);
        double t = 0.0;
        // A player at rest has no path: the strike falls where the player is.
        if (a > 0.0) {
            if (properties.strikeAim == 3 && discriminant >= 0.0) {
                const double t1 = (std::sqrt(discriminant) - b) / (2.0 * a);
                const double t2 = (-b - std::sqrt(discriminant)) / (2.0 * a);
                t = t1 > 0.0 && t2 > 0.0 ? t2 : t1;
            } else {
                t = -b / (2.0 * a);
            }
        }
        const double pointX = playerX + t * vx;
        const double pointY = playerY + t * vy;
        strikeDistance = static_cast<float>(std::hypot(pointX - x, pointY - y));
        strikeBearing = static_cast<float>(kHalfPi - std::atan2(pointY - y, pointX - x));
        if (properties.strikeAim == 3)
            delay = vx != 0.0 ? (pointX - playerX) / vx : (vy != 0.0 ? (pointY - playerY) / vy : 0.0);
        else
            delay = RandomNumber::Range(properties.strikeTimeMin, properties.strikeTimeMax);
    }
    strikeStartTime = static_cast<float>(now + delay);
    strikeEndTime = static_cast<float>(strikeStartTime + RandomNumber::Range(properties.strikeTimeMin,
        properties.strikeTimeMax));
    strikeNextTime = 0.0f;
    strikeActive = true;
    // A strike aimed at a point the player has already passed starts at once, and so does its sound.
    if (strikeHasSound)
        PlayDelayedSound(properties.strikeSoundIndex, x, y, std::max(delay, 0.0));
}

void GroundUnit::UpdateStrike(double distanceSq)
{
    if (!strikeEnabled)
        return;
    const double now = weaponsservices::Now();
    if (!strikeActive) {
        if (distanceSq < strikeRangeSq && now > strikeNextTime)
            AimStrike();
        return;
    }
    if (distanceSq > strikeHoldRangeSq) {
        strikeActive = false;
        return;
    }
    if (now > strikeEndTime) {
        strikeActive = false;
        strikeNextTime = static_cast<float>(now + RandomNumber::Range(properties.strikePauseMin,
            properties.strikePauseMax));
        return;
    }
    if (!(now > strikeStartTime))
        return;
    strikeParticleAccumulator = static_cast<float>(strikeParticleAccumulator
        + weaponsservices::TimeStep() * properties.strikeParticleRate);
    strikeX = static_cast<float>(x + strikeDistance * std::sin(static_cast<double>(strikeBearing)));
    strikeY = static_cast<float>(y + strikeDistance * std::cos(static_cast<double>(strikeBearing)));
    if (strikeParticleAccumulator >= 1.0f) {
        const double reach = strikeRadius * RandomNumber::Fraction();
        const double angle = RandomNumber::Angle();
        strikeX = static_cast<float>(strikeX + reach * std::sin(angle));
        strikeY = static_cast<float>(strikeY + reach * std::cos(angle));
        weaponsservices::StartParticle(properties.strikeParticleIndex, strikeX, strikeY, velocityX, velocityY);
        strikeParticleAccumulator -= 1.0f;
    }
    Register(strikeX, strikeY, strikeRadius, slotIndex, kStrikeFlag);
    strikeRegistered = true;
}

void GroundUnit::UpdateSweep(double distanceSq, bool carrierNear)
{
    if (!sweepEnabled)
        return;
    const double now = weaponsservices::Now();
    const auto degrees = weaponsservices::kDegreesToRadians;
    if (!sweepVisible) {
        if (!(distanceSq < sweepRangeSq) || carrierNear)
            return;
        sweepVisible = true;
        sweepLegLength = static_cast<float>(
            0.5 * RandomNumber::Range(properties.strikeDistanceMin, properties.strikeDistanceMax));
        sweepLegAngle = static_cast<float>(RandomNumber::Angle());
        sweepLengthChange = static_cast<float>(
            RandomNumber::Range(properties.strikeDistanceMin, properties.strikeDistanceMax) - sweepLegLength);
        const double sign = RandomNumber::Fraction() < 0.5 ? -1.0 : 1.0;
        sweepAngleChange = static_cast<float>(
            sign * RandomNumber::Range(properties.sweepStepMin, properties.sweepStepMax) * degrees);
        sweepLength = sweepLegLength;
        sweepAngle = sweepLegAngle;
        sweepLegStart = static_cast<float>(now);
        sweepLegDuration = static_cast<float>(RandomNumber::Range(properties.sweepLegTimeMin, properties.sweepLegTimeMax));
        sweepLegEnd = static_cast<float>(now + sweepLegDuration);
        sweepLegRate = 1.0f / sweepLegDuration;
        if (sweepHasSound)
            PlayDelayedSound(properties.sweepSoundIndex, x, y, 0.0);
        return;
    }
    if (!(distanceSq <= sweepHoldRangeSq) || carrierNear) {
        sweepVisible = false;
        return;
    }
    if (now > sweepLegEnd) {
        sweepLegLength += sweepLengthChange;
        double legAngle = sweepLegAngle + sweepAngleChange;
        if (legAngle >= kFullTurn)
            legAngle -= kFullTurn;
        else if (legAngle < 0.0)
            legAngle += kFullTurn;
        sweepLegAngle = static_cast<float>(legAngle);
        sweepLengthChange = static_cast<float>(
            RandomNumber::Range(properties.strikeDistanceMin, properties.strikeDistanceMax) - sweepLegLength);
        sweepAngleChange = static_cast<float>(
            RandomNumber::Range(properties.sweepStepMin, properties.sweepStepMax) * degrees);
        // The beam swings toward the player.
        double toward = (kHalfPi - std::atan2(playerY - y, playerX - x)) - sweepLegAngle;
        if (toward > kPi)
            toward -= kFullTurn;
        if (toward < -kPi)
            toward += kFullTurn;
        if (toward < 0.0)
            sweepAngleChange = -sweepAngleChange;
        sweepLength = sweepLegLength;
        sweepAngle = sweepLegAngle;
        sweepLegStart = static_cast<float>(now);
        sweepLegDuration = static_cast<float>(RandomNumber::Range(properties.sweepLegTimeMin, properties.sweepLegTimeMax));
        sweepLegEnd = static_cast<float>(now + sweepLegDuration);
        sweepLegRate = 1.0f / sweepLegDuration;
        return;
    }
    const double eased = 0.5 * (1.0 - std::cos(kPi * (now - sweepLegStart) * sweepLegRate));
    sweepLength = static_cast<float>(sweepLegLength + eased * sweepLengthChange);
    sweepAngle = static_cast<float>(sweepLegAngle + eased * sweepAngleChange);
}
