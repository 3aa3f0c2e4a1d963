// The rules enemy aircraft, rogues and helicopters share over their own state: the values derived from the record,
// collision circles, hits and death explosions, the damage smoke, the gun, carrier runs, the behaviour choice and its
// steering points, programmed turns, the evasion test, the field's edge and the return to the field.
#pragma once

#include "display/SpriteImage.h"
#include "effects/Collisions.h"
#include "enemies/EnemyFlight.h"
#include "enemies/EnemyTargets.h"
#include "foundation/RandomNumber.h"
#include "foundation/Trigonometry.h"
#include "shell/General.h"
#include "weapons/Weapon.h"
#include "weapons/WeaponsServices.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

class SpriteImage;

// Each template takes the flyer (or its record) and reads the members both families name alike: `properties` (the
// record copy with the shared fields of 'EAIR' and 'EHEL'), position, heading and its sine and cosine, speed,
// height, the two weapons, the carrier-run and behaviour state, the turn figures and the programmed turn steps.
// Headings in radians clockwise from +y, angles of roll and loop in degrees.
// A family's behaviour enum supplies Cruise, ReturnToField, TailChase, HeadOn, Wander, Retreat, CarrierRun and the
// four TurnSequence values. Random draws follow the order stated. Main thread only.
namespace enemyflyer {

inline constexpr uint32_t kCirclesConsulted = 15;
inline constexpr uint32_t kExplodingCircles = 16;
inline constexpr double kSequenceTolerance = 0.08726646259971647; // 5 degrees

// The collision field, or a field too large to leave when there is none.
[[nodiscard]] const Collisions::Boundary& PlayField();
[[nodiscard]] inline bool Outside(const Collisions::Boundary& area, double x, double y)
{
    return x < area.minX || x > area.maxX || y < area.minY || y > area.maxY;
}
// The level phase General holds (1 without it).
[[nodiscard]] uint32_t LevelPhase();
// A play-field distance through the difficulty.
[[nodiscard]] double DistanceForDifficulty(double value);

// An offset of the flyer's own frame (x right, y forward) on the play field.
inline void OwnPoint(double x, double y, double sine, double cosine, double offsetX, double offsetY, double* px,
    double* py)
{
    *px = x + offsetX * cosine + offsetY * sine;
    *py = y - offsetX * sine + offsetY * cosine;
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

template <typename Record>
[[nodiscard]] double ShareForPhase(const Record& record, uint32_t phase)
{
    if (phase == 2)
        return record.carrierAttackShare2 * 0.01;
    if (phase == 3)
        return record.carrierAttackShare3 * 0.01;
    return record.carrierAttackShare1 * 0.01;
}

// The reach of the circles in use and whether the death explosion starts at the centre (no circle explodes).
template <typename Record>
void MeasureCircles(const Record& record, double* boundingRadius, bool* explodesAtCentre)
{
    *boundingRadius = 0.0;
    *explodesAtCentre = true;
    const uint32_t circles = std::min(record.collisionCircleCount, kCirclesConsulted);
    for (uint32_t circle = 0; circle < circles; ++circle) {
        const double cx = record.collisionCircleX[circle];
        const double cy = record.collisionCircleY[circle];
        *boundingRadius = std::max(*boundingRadius, std::sqrt(cx * cx + cy * cy) + record.collisionCircleRadius[circle]);
        if (record.collisionCircleExplodes[circle] == 1)
            *explodesAtCentre = false;
    }
}

// The collision reach and the cull radii of the three draw passes, from the circles and the normal and glow sheets.
template <typename Flyer>
void MeasureSizes(Flyer& f, const SpriteImage* normal, const SpriteImage* glow)
{
    const auto& p = f.properties;
    MeasureCircles(p, &f.boundingRadius, &f.explodesAtCentre);
    f.boundingRadiusSquared = f.boundingRadius * f.boundingRadius;
    f.imageRadius = p.useNormalImage == 1 && normal != nullptr ? normal->radius : f.boundingRadius;
    f.shadowRadius = f.imageRadius + f.altitude;
    f.glowRadius = f.imageRadius;
    if (p.useGlowImage == 1) {
        const double base = glow != nullptr && normal != nullptr ? normal->radius : f.imageRadius;
        f.glowRadius = base + std::sqrt(p.glowOffsetX * p.glowOffsetX + p.glowOffsetY * p.glowOffsetY);
    }
}

// The speeds and turn figures through the difficulty (turns in radians).
template <typename Flyer>
void ConvertFlightFigures(Flyer& f)
{
    const auto& p = f.properties;
    f.minimumSpeed = weaponsservices::VelocityForDifficulty(p.speedMinimum);
    f.maximumSpeed = weaponsservices::VelocityForDifficulty(p.speedMaximum);
    f.maximumTurnRate = weaponsservices::VelocityForDifficulty(p.turnRateMaximum) * enemyflight::kDegreesToRadians;
    f.angularAcceleration = weaponsservices::VelocityForDifficulty(p.turnAcceleration) * enemyflight::kDegreesToRadians;
}

// A used circle holds the point (its rim included).
template <typename Flyer>
[[nodiscard]] bool HitsCircle(const Flyer& f, double px, double py)
{
    const auto& p = f.properties;
    const uint32_t circles = std::min(p.collisionCircleCount, kCirclesConsulted);
    for (uint32_t circle = 0; circle < circles; ++circle) {
        if (p.collisionCircleUsed[circle] != 1)
            continue;
        double cx = 0.0;
        double cy = 0.0;
        OwnPoint(f.x, f.y, f.headingSine, f.headingCosine, p.collisionCircleX[circle], p.collisionCircleY[circle], &cx,
            &cy);
        const double radius = p.collisionCircleRadius[circle];
        if ((px - cx) * (px - cx) + (py - cy) * (py - cy) <= radius * radius)
            return true;
    }
    return false;
}

// The impact explosion at a point and, with it only, the impact sound.
template <typename Flyer>
void ImpactReaction(const Flyer& f, double px, double py)
{
    const auto& p = f.properties;
    if (p.useImpactExplosion == 0)
        return;
    weaponsservices::StartExplosion(p.impactExplosionIndex, f.image, px, py, f.altitude, f.speed * f.headingSine,
        f.speed * f.headingCosine);
    if (p.useImpactSound != 0)
        weaponsservices::PlayLocalizedSound(p.impactSoundIndex, px, py);
}

// The death explosion at the centre, or at each of the first 16 circles flagged to explode; then its sound.
template <typename Flyer>
void DeathExplosion(const Flyer& f)
{
    const auto& p = f.properties;
    if (p.useDeathExplosion == 0)
        return;
    const double vx = f.speed * f.headingSine;
    const double vy = f.speed * f.headingCosine;
    if (f.explodesAtCentre) {
        weaponsservices::StartExplosion(p.deathExplosionIndex, f.image, f.x, f.y, f.altitude, vx, vy);
    } else {
        for (uint32_t circle = 0; circle < kExplodingCircles; ++circle) {
            if (p.collisionCircleExplodes[circle] != 1)
                continue;
            double cx = 0.0;
            double cy = 0.0;
            OwnPoint(f.x, f.y, f.headingSine, f.headingCosine, p.collisionCircleX[circle], p.collisionCircleY[circle],
                &cx, &cy);
            weaponsservices::StartExplosion(p.deathExplosionIndex, f.image, cx, cy, f.altitude, vx, vy);
        }
    }
    if (p.useDeathSound != 0)
        weaponsservices::PlayLocalizedSound(p.deathSoundIndex, f.x, f.y);
}

// The shield drawn between the record's bounds (one draw) through the difficulty, and the shield levels at which
// the second and third smoke emitters join (-1: never).
template <typename Flyer>
void DrawShield(Flyer& f)
{
    const auto& p = f.properties;
    const double drawn = p.shieldMinimum + (p.shieldMaximum - p.shieldMinimum) * RandomNumber::Fraction();
    f.shield = f.initialShield = weaponsservices::DamageForDifficulty(drawn);
    if (p.useSecondDamageEmitter != 1) {
        f.secondEmitterShield = f.thirdEmitterShield = -1.0;
    } else if (p.useThirdDamageEmitter != 1) {
        f.secondEmitterShield = 0.5 * f.shield;
        f.thirdEmitterShield = -1.0;
    } else {
        f.secondEmitterShield = f.shield * 2.0 / 3.0;
        f.thirdEmitterShield = f.shield / 3.0;
    }
}

// From the record at a start, in this order: the sheets' roll and loop steps and the largest bank; the shield (one
// draw) and its smoke levels; the heading's table values; the radii; the speeds and turn figures through the
// difficulty; the wings' levelling rate; the damage smoke's rate and the awareness range.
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

    DrawShield(f);
    f.headingSine = Trigonometry::Sin(f.heading);
    f.headingCosine = Trigonometry::Cos(f.heading);
    MeasureSizes(f, sheets.normal, sheets.glow);
    f.targetBearing = f.targetPointX = f.targetPointY = 0.0;

    ConvertFlightFigures(f);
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
    const double range = DistanceForDifficulty(p.awarenessDistance);
    f.awarenessRange = range;
    f.awarenessRangeSquared = range * range;
}

// The smoke a damaged flyer owes this frame, from one to three emitters. An emitter's offset is foreshortened
// across by `acrossCosine` (roll) and along by `alongCosine`; `angle` is the heading the smoke is placed by.
template <typename Flyer>
void EmitDamageSmoke(Flyer& f, double step, double angle, double acrossCosine, double alongCosine)
{
    const auto& p = f.properties;
    if (!(f.shield < f.initialShield) || p.useDamageParticle != 1)
        return;
    f.damageParticleCredit += step * f.smokeRate;
    const double owed = std::floor(f.damageParticleCredit);
    if (!(owed > 0.0))
        return;
    const uint32_t count = owed < 1000.0 ? static_cast<uint32_t>(owed) : 1000;
    const double s = Trigonometry::Sin(angle);
    const double c = Trigonometry::Cos(angle);
    const auto emit = [&](double ex, double ey) {
        weaponsservices::StartParticleCluster(p.damageParticleIndex, count,
            f.x + ex * c * acrossCosine + ey * s * alongCosine, f.y - ex * s * acrossCosine + ey * c * alongCosine,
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

// The gun against the player: started when the player comes within the awareness range, fed and fired while
// there, stopped when the player leaves it (exactly at the range nothing changes).
template <typename Flyer>
void UpdateGun(Flyer& f, const EnemyTargets::Player& player)
{
    const auto& p = f.properties;
    const double dx = player.x - f.x;
    const double dy = player.y - f.y;
    const double distanceSquared = dx * dx + dy * dy;
    const double vx = f.speed * f.headingSine;
    const double vy = f.speed * f.headingCosine;
    if (!f.isEngaged && distanceSquared < f.awarenessRangeSquared) {
        f.isEngaged = true;
        const uint32_t gunID = p.usePrimaryWeapon == 1 ? p.primaryWeaponID : weaponsservices::kNone;
        (void)f.primaryWeapon.StartWeapon(gunID, ProjectileOwner::EnemyFlier,
            static_cast<Emitter::EmitterAim>(std::clamp<uint32_t>(f.primaryWeaponAimMode, 1, 3)), f.x, f.y, vx, vy,
            f.heading, f.height, player.x, player.y, player.velocityX, player.velocityY);
        f.primaryWeapon.Activate();
    } else if (f.isEngaged) {
        if (distanceSquared > f.awarenessRangeSquared) {
            f.isEngaged = false;
            f.primaryWeapon.Deactivate();
        } else {
            (void)f.primaryWeapon.UpdateProperties(f.x, f.y, vx, vy, f.heading, f.height, player.x, player.y,
                player.velocityX, player.velocityY);
            f.primaryWeapon.Update();
        }
    }
}

// The bomb weapon started for carrier runs; its throw gives the release reach.
template <typename Flyer>
void StartBombWeapon(Flyer& f)
{
    const auto& p = f.properties;
    const uint32_t bombID = p.useBombWeapon == 1 ? p.bombWeaponID : weaponsservices::kNone;
    if (f.bombWeapon.StartWeapon(bombID, ProjectileOwner::EnemyFlier, Emitter::EmitterAim::Straight, f.x, f.y,
            f.speed * f.headingSine, f.speed * f.headingCosine, f.heading, f.height, 0.0, 0.0, 0.0, 0.0)) {
        f.bombWeapon.Deactivate();
        f.bombWeapon.Activate();
        f.bombReleaseReach = f.bombWeapon.meanBombThrow;
    }
}

// The carrier-run figures a fresh start begins with.
template <typename Flyer>
void ResetCarrierAttack(Flyer& f)
{
    const auto& p = f.properties;
    f.canAttackCarrier = p.useBombWeapon == 1 && p.bombWeaponIndex != weaponsservices::kNone
        && (p.carrierAttackShare1 > 0.0f || p.carrierAttackShare2 > 0.0f || p.carrierAttackShare3 > 0.0f);
    f.isOnCarrierRun = false;
    f.flightTime = 0.1;
    f.carrierRunTime = f.carrierShare = f.nextBombTime = 0.0;
    f.shareLevelPhase = LevelPhase();
    f.carrierShareWanted = ShareForPhase(p, f.shareLevelPhase);
    f.carrierAimOffsetX = f.carrierAimOffsetY = f.bombReleaseReach = 0.0;
}

template <typename Flyer>
void FindNewCarrierAimPoint(Flyer& f)
{
    const double heading = f.target.heading != nullptr ? *f.target.heading : 0.0;
    enemyflight::CarrierAimOffset(f.target.area, heading, &f.carrierAimOffsetX, &f.carrierAimOffsetY);
}

template <typename Flyer>
void AimAtCarrier(Flyer& f)
{
    f.targetPointX = (f.target.x != nullptr ? *f.target.x : 0.0) + f.carrierAimOffsetX;
    f.targetPointY = (f.target.y != nullptr ? *f.target.y : 0.0) + f.carrierAimOffsetY;
    f.targetBearing = enemyflight::Bearing(f.x, f.y, f.targetPointX, f.targetPointY);
}

template <typename Flyer>
[[nodiscard]] bool CarrierActive(const Flyer& f)
{
    return f.target.active != nullptr && *f.target.active;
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
    if (f.isOnCarrierRun && f.behavior != Flyer::CarrierRun) {
        f.behavior = Flyer::CarrierRun;
        f.FindNewCarrierAimPoint();
        AimAtCarrier(f);
        return true;
    }
    if (f.behavior != Flyer::CarrierRun)
        return false;
    AimAtCarrier(f);
    if (!CarrierActive(f)) {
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

// The share of flight time spent on carrier runs, a run begun while below the wanted share, and a bomb whenever
// the aim point is within reach (a second apart); a bomb dropped above the share ends the run.
template <typename Flyer>
void UpdateCarrierAttack(Flyer& f, double now, double step)
{
    if (f.canAttackCarrier) {
        const uint32_t phase = LevelPhase();
        if (phase != f.shareLevelPhase) {
            f.shareLevelPhase = phase;
            f.carrierShareWanted = ShareForPhase(f.properties, phase);
        }
        if (!f.isOnCarrierRun) {
            if (CarrierActive(f) && f.carrierShareWanted > f.carrierShare)
                f.isOnCarrierRun = true;
        } else {
            f.carrierRunTime += step;
        }
        f.carrierShare = f.carrierRunTime / f.flightTime;
    }
    if (f.behavior != Flyer::CarrierRun || now < f.nextBombTime)
        return;
    if (std::fabs(f.targetPointX - f.x) <= f.bombReleaseReach && std::fabs(f.targetPointY - f.y) <= f.bombReleaseReach) {
        (void)f.bombWeapon.FireWeapon(f.x, f.y, f.speed * f.headingSine, f.speed * f.headingCosine, f.heading, f.height);
        f.nextBombTime = now + 1.0;
        FindNewCarrierAimPoint(f);
        AimAtCarrier(f);
        if (f.carrierShare > f.carrierShareWanted) {
            f.isOnCarrierRun = false;
            f.behavior = Flyer::Cruise;
        }
    }
}

// Behaviour 1 toward a uniform point of the centre area (x drawn first).
template <typename Flyer>
void BeginCenteringBearingMode(Flyer& f)
{
    f.behavior = Flyer::ReturnToField;
    if (Collisions::collisions != nullptr)
        enemyflight::RandomPointIn(Collisions::collisions->targetFlightBoundary, &f.targetPointX, &f.targetPointY);
    f.returnPointX = f.targetPointX;
    f.returnPointY = f.targetPointY;
    f.targetBearing = enemyflight::Bearing(f.x, f.y, f.targetPointX, f.targetPointY);
}

// Beyond the field grown by the bounding radius: put back on that edge at once, facing a point of the centre area.
template <typename Flyer>
void PutBackOnField(Flyer& f)
{
    const Collisions::Boundary& field = PlayField();
    const double r = f.boundingRadius;
    if (!(f.x < field.minX - r || f.x > field.maxX + r || f.y < field.minY - r || f.y > field.maxY + r))
        return;
    f.x = std::clamp(f.x, field.minX - r, field.maxX + r);
    f.y = std::clamp(f.y, field.minY - r, field.maxY + r);
    if (Collisions::collisions != nullptr)
        enemyflight::RandomPointIn(Collisions::collisions->targetFlightBoundary, &f.returnPointX, &f.returnPointY);
    f.heading = f.targetBearing = enemyflight::WrapFullTurn(enemyflight::Bearing(f.x, f.y, f.returnPointX, f.returnPointY));
    f.behavior = Flyer::ReturnToField;
}

// A uniform pick of cruise and the allowed behaviours (the hunting ones only while hunting is open), held for one
// to two manoeuvre intervals; two draws.
template <typename Flyer>
void ChooseBehavior(Flyer& f, double now)
{
    const auto& p = f.properties;
    int32_t candidates[5];
    uint32_t count = 0;
    candidates[count++] = Flyer::Cruise;
    if (p.allowBehaviour2 == 1 && Flyer::canHuntPlayer)
        candidates[count++] = Flyer::TailChase;
    if (p.allowBehaviour3 == 1 && Flyer::canHuntPlayer)
        candidates[count++] = Flyer::HeadOn;
    if (p.allowBehaviour4 == 1)
        candidates[count++] = Flyer::Wander;
    if (p.allowBehaviour5 == 1)
        candidates[count++] = Flyer::Retreat;
    f.behavior = candidates[enemyflight::PickCandidate(count)];
    f.wanderTurnTime = now;
    f.behaviorEndTime = now + p.maneuverInterval * (1.0 + RandomNumber::Fraction());
}

// The steering point of a held behaviour: behind the player, at the player, a fresh random bearing now and then,
// or the centre-area corner away from the player. Cruise keeps its course.
template <typename Flyer>
void SteerBehavior(Flyer& f, double now, const EnemyTargets::Player& player)
{
    switch (f.behavior) {
    case Flyer::TailChase:
        f.targetPointX = player.x - 128.0 * Trigonometry::Sin(player.heading);
        f.targetPointY = player.y - 128.0 * Trigonometry::Cos(player.heading);
        f.targetBearing = enemyflight::Bearing(f.x, f.y, f.targetPointX, f.targetPointY);
        break;
    case Flyer::HeadOn:
        f.targetPointX = player.x;
        f.targetPointY = player.y;
        f.targetBearing = enemyflight::Bearing(f.x, f.y, f.targetPointX, f.targetPointY);
        break;
    case Flyer::Wander:
        if (now > f.wanderTurnTime) {
            f.targetBearing = RandomNumber::Angle();
            f.wanderTurnTime = now + f.properties.maneuverInterval * (0.25 + 0.25 * RandomNumber::Fraction());
        }
        break;
    case Flyer::Retreat: {
        const Collisions* grid = Collisions::collisions;
        if (grid == nullptr)
            break;
        const Collisions::Boundary& area = grid->targetFlightBoundary;
        f.targetPointX = player.x >= grid->fieldCentreX ? area.minX : area.maxX;
        f.targetPointY = player.y >= grid->fieldCentreY ? area.minY : area.maxY;
        f.targetBearing = enemyflight::Bearing(f.x, f.y, f.targetPointX, f.targetPointY);
        break;
    }
    default:
        break;
    }
}

// Within the awareness range and within `window` of the player's heading, seen from the player.
template <typename Flyer>
[[nodiscard]] bool EvasionNeeded(const Flyer& f, double window)
{
    const EnemyTargets::Player player = EnemyTargets::CurrentPlayer();
    const double dx = f.x - player.x;
    const double dy = f.y - player.y;
    if (dx * dx + dy * dy > f.awarenessRangeSquared)
        return false;
    const double bearing = enemyflight::WrapFullTurn(enemyflight::Bearing(player.x, player.y, f.x, f.y));
    double playerHeading = std::fmod(player.heading, enemyflight::kFullTurn);
    if (playerHeading < 0.0)
        playerHeading += enemyflight::kFullTurn;
    return std::fabs(enemyflight::WrapHalfTurn(bearing - playerHeading)) <= window;
}

// A programmed turn of 1 to 8 steps of 45-degree multiples, alternating in sign: the step count's coin (kinds 3 to
// 5), the first sign's coin, then one draw per step.
template <typename Flyer>
void StartProgrammedTurns(Flyer& f, uint32_t kind)
{
    f.turnStepIndex = 0;
    if (kind <= 1) {
        f.behavior = Flyer::TurnSequenceShort;
        f.turnStepCount = 1;
    } else if (kind == 2) {
        f.behavior = Flyer::TurnSequenceShort;
        f.turnStepCount = 2;
    } else if (kind == 3) {
        f.behavior = Flyer::TurnSequenceMedium;
        f.turnStepCount = RandomNumber::CoinFlip() ? 4 : 3;
    } else if (kind == 4) {
        f.behavior = Flyer::TurnSequenceLong;
        f.turnStepCount = RandomNumber::CoinFlip() ? 6 : 5;
    } else {
        f.behavior = Flyer::TurnSequenceLongest;
        f.turnStepCount = RandomNumber::CoinFlip() ? 8 : 7;
    }
    double sign = RandomNumber::CoinFlip() ? -1.0 : 1.0;
    for (uint32_t i = 0; i < f.turnStepCount; ++i) {
        f.turnSteps[i] = sign * static_cast<double>(RandomNumber::IntegerBelow(9) % 9) * 45.0
            * enemyflight::kDegreesToRadians;
        sign = -sign;
    }
    f.targetBearing = f.heading + f.turnSteps[0];
}

// The turn rate a programmed turn wants; a step within 5 degrees of its goal is done and the next goal is taken
// from the heading reached. Full rate is asked only outside the tolerance, so a braking angle smaller than the
// tolerance still settles. The last step ends the behaviour and marks the manoeuvre time.
template <typename Flyer>
[[nodiscard]] double ProgrammedTurnRate(Flyer& f)
{
    const double error = f.targetBearing - f.heading;
    if (error >= f.turnBrakingAngle && error > kSequenceTolerance)
        return f.maximumTurnRate;
    if (error <= -f.turnBrakingAngle && error < -kSequenceTolerance)
        return -f.maximumTurnRate;
    if (std::fabs(error) > kSequenceTolerance)
        return f.turnBrakingAngle > 0.0 ? f.maximumTurnRate * error / f.turnBrakingAngle : 0.0;
    ++f.turnStepIndex;
    if (f.turnStepIndex < f.turnStepCount) {
        f.targetBearing = f.heading + f.turnSteps[f.turnStepIndex];
    } else {
        f.targetBearing = 0.0;
        f.behavior = Flyer::Cruise;
        f.maneuverPhaseStartTime = weaponsservices::Now();
    }
    return 0.0;
}

// The heading advanced by the turn rate and kept in [0, 2 pi); a programmed turn's goal follows the wrap.
template <typename Flyer>
void AdvanceHeading(Flyer& f, double step)
{
    const bool sequence = f.behavior >= Flyer::TurnSequenceShort && f.behavior <= Flyer::TurnSequenceLongest;
    f.heading += step * f.turnRate;
    if (f.heading < 0.0) {
        f.heading += enemyflight::kFullTurn;
        if (sequence && f.targetBearing < 0.0)
            f.targetBearing += enemyflight::kFullTurn;
    } else if (f.heading >= enemyflight::kFullTurn) {
        f.heading -= enemyflight::kFullTurn;
        if (sequence && f.targetBearing >= enemyflight::kFullTurn)
            f.targetBearing -= enemyflight::kFullTurn;
    }
}

} // namespace enemyflyer
