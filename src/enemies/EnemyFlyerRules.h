// The rules of one enemy aircraft or rogue that both families apply alike to their own fields: the values derived
// from the record at a start, the play field's hold, the steering aims, the hit circles, the impact and death
// explosions and the damage smoke.
#pragma once

#include "display/SpriteImage.h"
#include "enemies/EnemyFlight.h"
#include "enemies/EnemyTargets.h"
#include "foundation/RandomNumber.h"
#include "foundation/Trigonometry.h"
#include "shell/General.h"
#include "weapons/WeaponsServices.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

// Each function works on a flyer's own fields by name (x, y, heading, properties, boundingRadius ...) and on its
// behaviour names (Flyer::ReturnToField, Flyer::TailChase ...), which the two families number differently. Headings
// in radians clockwise from +y, angles of roll and loop in degrees. Main thread only.
namespace enemyflyer {

// The play field the flyers keep to; without a collision grid, a field no flyer ever leaves.
inline Collisions::Boundary Field()
{
    const Collisions* grid = Collisions::collisions;
    if (grid == nullptr || !grid->initialized)
        return {-1.0e9, 1.0e9, -1.0e9, 1.0e9};
    return {grid->fieldMinX, grid->fieldMaxX, grid->fieldMinY, grid->fieldMaxY};
}

inline bool Outside(const Collisions::Boundary& area, double x, double y)
{
    return x < area.minX || x > area.maxX || y < area.minY || y > area.maxY;
}

// The three parts of a name, each cut at its field, joined "A B (C)"; C alone stands bare. Cut to fit `name`.
inline void JoinDisplayName(const char (&first)[256], const char (&second)[256], const char (&nickname)[256],
    char (&name)[256])
{
    const auto part = [](const char(&field)[256]) { return std::string_view(field, strnlen(field, sizeof(field))); };
    std::string joined(part(first));
    const std::string_view middle = part(second);
    const std::string_view last = part(nickname);
    if (!middle.empty()) {
        if (!joined.empty())
            joined += ' ';
        joined += middle;
    }
    if (!last.empty()) {
        if (joined.empty()) {
            joined = last;
        } else {
            joined += " (";
            joined += last;
            joined += ')';
        }
    }
    const size_t length = std::min(joined.size(), sizeof(name) - 1);
    memcpy(name, joined.data(), length);
    name[length] = '\0';
}

// From the record at a start, in this order: the sheets' roll and loop steps and the largest bank; the shield (one
// draw) and the shields at which the second and third smoke points start; the heading's table values; the radii;
// the speeds and turn figures through the difficulty; the wings' levelling rate; the damage smoke's rate and the
// awareness range.
template <typename Flyer, typename Images>
void DeriveFromRecord(Flyer& f, const Images& sheets)
{
    const auto& p = f.properties;
    f.rollStep = 0.0;
    if (p.useRollImage == 1) {
        const double frames = p.useRollImage2 == 1 ? p.rollImageFrames + 1.0 + static_cast<double>(p.rollImage2Frames)
                                                   : p.rollImageFrames + 17.0;
        f.rollStep = 360.0 / frames;
    }
    f.rollHalfStep = f.rollStep * 0.5;
    f.loopStep = p.useLoopImage == 1 ? 360.0 / (p.loopImageFrames + 1.0) : 0.0;
    f.loopHalfStep = f.loopStep * 0.5;
    f.maxRoll = 0.5 * f.rollStep * (p.rollImageFrames + 1.0);

    const double drawnShield = p.shieldMinimum + (p.shieldMaximum - p.shieldMinimum) * RandomNumber::Fraction();
    f.shield = f.initialShield = weaponsservices::DamageForDifficulty(drawnShield);
    if (p.useSecondDamageEmitter == 1 && p.useThirdDamageEmitter == 1) {
        f.secondEmitterShield = f.initialShield * 2.0 / 3.0;
        f.thirdEmitterShield = f.initialShield / 3.0;
    } else if (p.useSecondDamageEmitter == 1) {
        f.secondEmitterShield = 0.5 * f.initialShield;
        f.thirdEmitterShield = -1.0;
    } else {
        f.secondEmitterShield = f.thirdEmitterShield = -1.0;
    }
    f.headingSine = Trigonometry::Sin(f.heading);
    f.headingCosine = Trigonometry::Cos(f.heading);

    f.boundingRadius = 0.0;
    f.explodesAtCentre = true;
    const uint32_t circles = std::min<uint32_t>(p.collisionCircleCount, 15);
    for (uint32_t circle = 0; circle < circles; ++circle) {
        const double cx = p.collisionCircleX[circle];
        const double cy = p.collisionCircleY[circle];
        f.boundingRadius = std::max(f.boundingRadius, std::sqrt(cx * cx + cy * cy) + p.collisionCircleRadius[circle]);
        if (p.collisionCircleExplodes[circle] == 1)
            f.explodesAtCentre = false;
    }
    f.boundingRadiusSquared = f.boundingRadius * f.boundingRadius;
    f.imageRadius = p.useNormalImage == 1 && sheets.normal != nullptr ? sheets.normal->radius : f.boundingRadius;
    f.shadowRadius = f.imageRadius + f.altitude;
    f.glowRadius = f.imageRadius;
    if (p.useGlowImage == 1) {
        const double base = sheets.glow != nullptr && sheets.normal != nullptr ? sheets.normal->radius : f.imageRadius;
        f.glowRadius = base + std::sqrt(p.glowOffsetX * p.glowOffsetX + p.glowOffsetY * p.glowOffsetY);
    }
    f.targetBearing = f.targetPointX = f.targetPointY = 0.0;

    f.minimumSpeed = weaponsservices::VelocityForDifficulty(p.speedMinimum);
    f.maximumSpeed = weaponsservices::VelocityForDifficulty(p.speedMaximum);
    f.maximumTurnRate = weaponsservices::VelocityForDifficulty(p.turnRateMaximum) * enemyflight::kDegreesToRadians;
    f.angularAcceleration = weaponsservices::VelocityForDifficulty(p.turnAcceleration) * enemyflight::kDegreesToRadians;
    const enemyflight::TurnFigures figures = enemyflight::ComputeTurnFigures(f.maximumTurnRate, f.angularAcceleration);
    f.turnRampTime = figures.rampTime;
    f.turnBrakingAngle = figures.brakingAngle;
    f.rollRecoveryRate = p.useRollImage != 0 && f.maximumTurnRate > 0.0
        ? f.maxRoll * f.angularAcceleration / f.maximumTurnRate
        : 0.0;
    f.maneuverPhaseStartTime = f.behaviorEndTime = f.wanderTurnTime = 0.0;
    f.turnStepIndex = f.turnStepCount = 0;
    f.primaryWeaponAimMode = p.primaryWeaponAim;

    f.smokeRate = weaponsservices::RateForGraphicalComplexity(p.damageParticleRate);
    const double range = General::general != nullptr ? General::general->ConvertDistanceForDifficulty(p.awarenessDistance)
                                                     : p.awarenessDistance;
    f.awarenessRange = range;
    f.awarenessRangeSquared = range * range;
}

// Pushed past the play field (grown by the flyer's reach): back on its edge at once, facing a random point of the
// target flight area, heading back (the manoeuvre under way is dropped). True when it was put back.
template <typename Flyer>
bool KeepOnField(Flyer& f)
{
    const Collisions::Boundary field = Field();
    const double r = f.boundingRadius;
    if (!(f.x < field.minX - r || f.x > field.maxX + r || f.y < field.minY - r || f.y > field.maxY + r))
        return false;
    f.x = std::clamp(f.x, field.minX - r, field.maxX + r);
    f.y = std::clamp(f.y, field.minY - r, field.maxY + r);
    if (Collisions::collisions != nullptr)
        enemyflight::RandomPointIn(Collisions::collisions->targetFlightBoundary, &f.returnPointX, &f.returnPointY);
    f.heading = f.targetBearing = enemyflight::WrapFullTurn(enemyflight::Bearing(f.x, f.y, f.returnPointX, f.returnPointY));
    f.behavior = Flyer::ReturnToField;
    return true;
}

// The aim point on the moving carrier (its aim offset from the carrier) and the bearing to it.
template <typename Flyer>
void AimAtCarrier(Flyer& f)
{
    const double carrierX = f.target.x != nullptr ? *f.target.x : 0.0;
    const double carrierY = f.target.y != nullptr ? *f.target.y : 0.0;
    f.targetPointX = carrierX + f.carrierAimOffsetX;
    f.targetPointY = carrierY + f.carrierAimOffsetY;
    f.targetBearing = enemyflight::Bearing(f.x, f.y, f.targetPointX, f.targetPointY);
}

// What comes before a steady behaviour's own step: near the field's edge, the edge loop (when the flyer may fly
// upside down) or heading back; a requested carrier run begins (a new aim point); a run under way follows its aim
// point on the moving carrier, and a carrier gone ends the flyer's runs for good. True when one of them decided.
template <typename Flyer>
bool EdgeOrCarrierRun(Flyer& f)
{
    if (Collisions::collisions != nullptr && Outside(Collisions::collisions->outerFlightBoundary, f.x, f.y)) {
        if (f.properties.canFlyInverted == 1)
            f.SetUpEdgeAvoidanceLoopingManeuver();
        else
            f.BeginCenteringBearingMode();
        return true;
    }
    const auto aim = [&f] { AimAtCarrier(f); };
    if (f.isOnCarrierRun && f.behavior != Flyer::CarrierRun) {
        f.behavior = Flyer::CarrierRun;
        f.FindNewCarrierAimPoint();
        aim();
        return true;
    }
    if (f.behavior != Flyer::CarrierRun)
        return false;
    aim();
    if (f.target.active == nullptr || !*f.target.active) {
        f.canAttackCarrier = f.isOnCarrierRun = false;
        f.behavior = Flyer::Cruise;
    }
    return true;
}

// Heading back: done (the behaviour `done`) inside the inner flight area; toward the return point while just one of
// x and y is outside it; the bearing kept while both are.
template <typename Flyer>
void ReturnToField(Flyer& f, int32_t done)
{
    const Collisions* grid = Collisions::collisions;
    if (grid == nullptr) {
        f.behavior = done;
        return;
    }
    const Collisions::Boundary& area = grid->innerFlightBoundary;
    const bool outsideX = f.x < area.minX || f.x > area.maxX;
    const bool outsideY = f.y < area.minY || f.y > area.maxY;
    if (!outsideX && !outsideY)
        f.behavior = done;
    else if (outsideX != outsideY)
        f.targetBearing = enemyflight::Bearing(f.x, f.y, f.returnPointX, f.returnPointY);
}

// The aim of a hunting or roaming behaviour while it lasts: behind the player's tail, at the player, a new random
// bearing now and then, or the target flight area's corner away from the player. False for other behaviours.
template <typename Flyer>
bool AimBehaviour(Flyer& f, double now, const EnemyTargets::Player& player)
{
    if (f.behavior == Flyer::TailChase) {
        f.targetPointX = player.x - 128.0 * Trigonometry::Sin(player.heading);
        f.targetPointY = player.y - 128.0 * Trigonometry::Cos(player.heading);
    } else if (f.behavior == Flyer::HeadOn) {
        f.targetPointX = player.x;
        f.targetPointY = player.y;
    } else if (f.behavior == Flyer::Wander) {
        if (now > f.wanderTurnTime) {
            f.targetBearing = RandomNumber::Angle();
            f.wanderTurnTime = now + f.properties.maneuverInterval * (0.25 + 0.25 * RandomNumber::Fraction());
        }
        return true;
    } else if (f.behavior == Flyer::Retreat) {
        const Collisions* grid = Collisions::collisions;
        if (grid == nullptr)
            return true;
        const Collisions::Boundary& area = grid->targetFlightBoundary;
        f.targetPointX = player.x >= grid->fieldCentreX ? area.minX : area.maxX;
        f.targetPointY = player.y >= grid->fieldCentreY ? area.minY : area.maxY;
    } else {
        return false;
    }
    f.targetBearing = enemyflight::Bearing(f.x, f.y, f.targetPointX, f.targetPointY);
    return true;
}

// The centre of a collision circle, turned with the flyer.
template <typename Flyer>
void CircleCentre(const Flyer& f, uint32_t circle, double* cx, double* cy)
{
    const double ox = f.properties.collisionCircleX[circle];
    const double oy = f.properties.collisionCircleY[circle];
    *cx = f.x + ox * f.headingCosine + oy * f.headingSine;
    *cy = f.y - ox * f.headingSine + oy * f.headingCosine;
}

// The point lies in one of the used circles (the caller has checked the flyer can be hit).
template <typename Flyer>
bool InCircles(const Flyer& f, double px, double py)
{
    const uint32_t circles = std::min<uint32_t>(f.properties.collisionCircleCount, 15);
    for (uint32_t circle = 0; circle < circles; ++circle) {
        if (f.properties.collisionCircleUsed[circle] != 1)
            continue;
        double cx = 0.0;
        double cy = 0.0;
        CircleCentre(f, circle, &cx, &cy);
        const double radius = f.properties.collisionCircleRadius[circle];
        if ((px - cx) * (px - cx) + (py - cy) * (py - cy) <= radius * radius)
            return true;
    }
    return false;
}

// A hit's explosion where it struck and its sound; no sound without the explosion.
template <typename Flyer>
void ImpactEffects(const Flyer& f, double px, double py)
{
    if (f.properties.useImpactExplosion == 0)
        return;
    weaponsservices::StartExplosion(f.properties.impactExplosionIndex, f.image, px, py, f.altitude,
        f.speed * f.headingSine, f.speed * f.headingCosine);
    if (f.properties.useImpactSound != 0)
        weaponsservices::PlayLocalizedSound(f.properties.impactSoundIndex, px, py);
}

// The death explosion at the centre, or one at each circle that carries its own; then the death sound.
template <typename Flyer>
void DeathExplosion(const Flyer& f)
{
    if (f.properties.useDeathExplosion == 0)
        return;
    const double vx = f.speed * f.headingSine;
    const double vy = f.speed * f.headingCosine;
    if (f.explodesAtCentre) {
        weaponsservices::StartExplosion(f.properties.deathExplosionIndex, f.image, f.x, f.y, f.altitude, vx, vy);
    } else {
        for (uint32_t circle = 0; circle < 16; ++circle) {
            if (f.properties.collisionCircleExplodes[circle] != 1)
                continue;
            double cx = 0.0;
            double cy = 0.0;
            CircleCentre(f, circle, &cx, &cy);
            weaponsservices::StartExplosion(f.properties.deathExplosionIndex, f.image, cx, cy, f.altitude, vx, vy);
        }
    }
    if (f.properties.useDeathSound != 0)
        weaponsservices::PlayLocalizedSound(f.properties.deathSoundIndex, f.x, f.y);
}

// The damage smoke of a hurt flyer: the owed particles from point 1, and from points 2 and 3 below their shields,
// with the flyer's velocity along `angle`. The caller decides whether it smokes at all.
template <typename Flyer>
void EmitDamageSmoke(Flyer& f, double step, double angle)
{
    f.damageParticleCredit += step * f.smokeRate;
    const double owed = std::floor(f.damageParticleCredit);
    if (!(owed > 0.0))
        return;
    const uint32_t count = owed < 1000.0 ? static_cast<uint32_t>(owed) : 1000;
    const double s = Trigonometry::Sin(angle);
    const double c = Trigonometry::Cos(angle);
    const auto& p = f.properties;
    const auto emit = [&](double ex, double ey) {
        weaponsservices::StartParticleCluster(p.damageParticleIndex, count,
            f.x + ex * c * f.rollCosine + ey * s * f.loopCosine, f.y - ex * s * f.rollCosine + ey * c * f.loopCosine,
            f.speed * s, f.speed * c);
    };
    emit(p.damageEmitter1X, p.damageEmitter1Y);
    if (p.useSecondDamageEmitter == 1 && f.shield <= f.secondEmitterShield) {
        emit(p.damageEmitter2X, p.damageEmitter2Y);
        if (p.useThirdDamageEmitter == 1 && f.shield <= f.thirdEmitterShield)
            emit(p.damageEmitter3X, p.damageEmitter3Y);
    }
    f.damageParticleCredit -= owed;
}

} // namespace enemyflyer
