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

// The single-precision degree factor of the frame's placements.
constexpr float kDegrees = 0.017453292f;

// Adds a circle of this radius to the collision pass under the unit's slot; with no collision
// system nothing is registered.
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

} // namespace

// Stopped switches the unit off; Destroyed only animates wrecks, so it neither collides nor
// updates turrets; TestPose pins the unit at its start and holds its turrets unstarted. Normal and
// Damaged move only while units are not frozen, but placement, collision and turret engagement run
// regardless, while smoke, launches, strike and sweep stop.
void GroundUnit::Update()
{
    if (!active)
        return;
    isLive = IsLiveMode();
    // Cleared each frame; UpdateStrike sets it only on a frame whose strike zone was registered.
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
    // Refreshed before PlaceParts, which turns upper-mounted turrets with these sines.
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
    // ignoreActivationRange passes a distance of 0, so the reach test passes for any positive
    // awareness distance.
    EngageTurrets(ignoreActivationRange ? 0.0 : distanceSq, carrierNear);
    if (enemyUnitsFrozen)
        return;
    EmitSmoke(carrierNear);
    UpdateLaunchers();
    UpdateStrike(distanceSq);
    UpdateSweep(distanceSq, carrierNear);
}

// Hull-mounted turrets take the hull's place and heading; upper-mounted ones are turned about the
// upper part by its angle, the same rotation as PathPoint, and add the record's angle given in
// degrees.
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

// A square test: with reach 100, a carrier 80 across and 90 along counts as near though it is
// about 120 away.
bool GroundUnit::CarrierNear() const
{
    const EnemyTargets::Carrier carrier = EnemyTargets::CurrentCarrier();
    if (carrier.x == nullptr || carrier.y == nullptr)
        return false;
    const double reach = carrier.area[0];
    return std::fabs(*carrier.x - x) <= reach && std::fabs(*carrier.y - y) <= reach;
}

// The turrets are given the unit's own altitude.
void GroundUnit::EngageTurrets(double distanceSq, bool carrierNear)
{
    unitparts::EngageTurrets(*this, distanceSq, awarenessDistanceSq, carrierNear, altitude);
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

// Copies the record's strike fields into StrikeFigures in its field order.
unitparts::StrikeFigures GroundUnit::Strike() const
{
    const auto& r = properties;
    return {r.strikeAim, r.strikeDistanceMin, r.strikeDistanceMax, r.strikeTimeMin, r.strikeTimeMax,
        r.strikePauseMin, r.strikePauseMax, r.strikeParticleRate, r.strikeParticleIndex, r.strikeSoundIndex};
}

void GroundUnit::UpdateStrike(double distanceSq)
{
    unitparts::UpdateStrike(*this, distanceSq, Strike(), kStrikeFlag);
}

// The sweep takes its reach from the record's strike distances.
void GroundUnit::UpdateSweep(double distanceSq, bool carrierNear)
{
    const auto& r = properties;
    unitparts::UpdateSweep(*this, distanceSq, carrierNear, {r.strikeDistanceMin, r.strikeDistanceMax,
        r.sweepStepMin, r.sweepStepMax, r.sweepLegTimeMin, r.sweepLegTimeMax, r.sweepSoundIndex});
}
