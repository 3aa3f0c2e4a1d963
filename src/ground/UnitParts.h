// What ground units, air barriers, air bosses and ground bosses do alike, written once over any of them: sprites
// bound to their sheets, turrets restarted and given their thresholds, turrets engaging together, damage smoke by
// stage, launches on a schedule with their take-off preview, the area strike, the sweeping beam and the goodies
// dropped at destruction.
#pragma once

#include "audio/SoundEffects.h"
#include "display/BaseSprite.h"
#include "display/SpriteImage.h"
#include "effects/Collisions.h"
#include "enemies/EnemyAircraftList.h"
#include "enemies/EnemyAircraftManager.h"
#include "enemies/EnemyTargets.h"
#include "foundation/RandomNumber.h"
#include "player/GoodyList.h"
#include "weapons/Turret.h"
#include "weapons/WeaponsServices.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace unitparts {

// The single-precision degree factor of the frame's placements.
inline constexpr float kDegrees = 0.017453292f;

// Whether a sprite binds: its use flag set and its sheet loaded; a sheet of several frames animates.
inline bool BindSprite(BaseSprite& sprite, uint32_t used, SpriteImage* image, double spriteAltitude)
{
    if (used != 1 || image == nullptr || !sprite.Initialize(image, spriteAltitude, 0.0))
        return false;
    sprite.animating = image->lastFrame > image->firstFrame;
    return true;
}

// A start: every enabled turret slot started again (`start(slot)` sets its started flag) and woken.
template <typename Unit, typename Start>
void RestartTurrets(Unit& unit, Start start)
{
    for (uint32_t slot = 0; slot < Unit::kTurrets; ++slot) {
        if (unit.properties.turretOn[slot] != 1)
            continue;
        if (unit.turrets[slot].active)
            unit.turrets[slot].state = Turret::kNotStarted;
        start(slot);
        if (unit.turretStarted[slot])
            unit.turrets[slot].Activate();
    }
}

// The first started turret falls only with its unit, each later one an n-th of the start health earlier when the
// turrets fall with health (n the record's turret count); a slot that did not start counts as destroyed.
template <typename Unit>
void SpreadTurretThresholds(Unit& unit, bool fallWithHealth)
{
    float sum = 0.0f;
    for (uint32_t slot = 0; slot < Unit::kTurrets; ++slot) {
        unit.turretDestroyed[slot] = !unit.turretStarted[slot];
        unit.turretDestroyThreshold[slot] = unit.turretStarted[slot] ? sum : 0.0f;
        if (unit.turretStarted[slot] && fallWithHealth && unit.properties.turretCount > 0)
            sum += unit.startHealth / static_cast<float>(unit.properties.turretCount);
    }
}

// The branch is chosen once for the frame: all turrets wake together when the player comes within reach while the
// carrier is away, and fall idle together when it leaves or the carrier comes near. Every enabled turret is then
// handed its place and updated, destroyed or not.
// `turretAltitude` is the height the turrets are given (the unit's own unless its record names one).
template <typename Unit>
void EngageTurrets(Unit& unit, double distanceSq, double reachSq, bool carrierNear, double turretAltitude)
{
    const bool engaged = unit.turretsEngaged;
    for (uint32_t slot = 0; slot < Unit::kTurrets; ++slot) {
        if (unit.properties.turretOn[slot] != 1)
            continue;
        Turret& turret = unit.turrets[slot];
        if (!unit.turretDestroyed[slot]) {
            if (!engaged) {
                if (distanceSq < reachSq && !carrierNear) {
                    unit.turretsEngaged = true;
                    turret.Activate();
                }
            } else if (distanceSq <= reachSq && !carrierNear) {
                turret.targetX = unit.playerX;
                turret.targetY = unit.playerY;
                turret.targetVelocityX = unit.playerVelocityX;
                turret.targetVelocityY = unit.playerVelocityY;
            } else {
                unit.turretsEngaged = false;
                if (turret.active) {
                    turret.state = Turret::kHolding;
                    turret.weapon.Deactivate();
                }
            }
        }
        (void)turret.UpdateProperties(unit.turretWorldX[slot], unit.turretWorldY[slot], unit.velocityX,
            unit.velocityY, unit.turretHeading[slot], turretAltitude);
        turret.Update();
    }
}

// Below the record's lowest health, with stage 1 in use and the carrier away: each stage whose threshold lies above
// the health emits at most one particle a frame at its offset (`place(offsetX, offsetY, &x, &y)`).
template <typename Unit, typename Place>
void EmitSmoke(Unit& unit, const float (&thresholds)[4], bool carrierNear, Place place)
{
    const auto& record = unit.properties;
    if (!(unit.health < record.healthMin) || record.damageEmitterOn[0] != 1 || carrierNear)
        return;
    unit.smokeAccumulator = static_cast<float>(unit.smokeAccumulator + weaponsservices::TimeStep() * unit.smokeRate);
    // Whole particles owed, kept as a float: a record's rate may run the sum past any integer (or make it NaN).
    const float owed = std::floor(unit.smokeAccumulator);
    if (!(owed >= 1.0f))
        return;
    bool started = false;
    for (uint32_t e = 0; e < 4; ++e) {
        if (record.damageEmitterOn[e] != 1 || !(thresholds[e] > unit.health))
            continue;
        double worldX = 0.0;
        double worldY = 0.0;
        place(record.damageEmitterX[e], record.damageEmitterY[e], &worldX, &worldY);
        weaponsservices::StartParticle(record.damageEmitterIndex[e], worldX, worldY, unit.velocityX, unit.velocityY);
        started = true;
    }
    unit.smokeAccumulator -= started ? 1.0f : owed;
}

// Arms each launcher at the unit's start: the first take-off between one and two intervals from now, its preview a
// tenth of an interval before it. A missing aircraft record leaves no image (never the last occupant's). `heading`
// is the carrying part's, in radians.
template <typename Unit, typename Place>
void ScheduleFirstLaunches(Unit& unit, double heading, Place place)
{
    const auto& record = unit.properties;
    const double now = weaponsservices::Now();
    unit.launchFadeDuration = 0.1f * record.launchInterval;
    const EnemyAircraftManager* aircraftStore = EnemyAircraftManager::enemyAircraftManager;
    for (uint32_t l = 0; l < Unit::kLaunchers; ++l) {
        if (record.launcherOn[l] == 1) {
            const double interval = record.launchInterval;
            unit.launchFadeStart[l] = static_cast<float>(now + interval + interval * RandomNumber::Fraction());
            unit.launchTime[l] = unit.launchFadeStart[l] + unit.launchFadeDuration;
            unit.launchImage[l]
                = aircraftStore != nullptr ? aircraftStore->GetImages(record.launcherAircraftIndex[l]).normal : nullptr;
        } else {
            unit.launchFadeStart[l] = unit.launchTime[l] = 0.0f;
            unit.launchImage[l] = nullptr;
        }
        double worldX = 0.0;
        double worldY = 0.0;
        place(record.launcherX[l], record.launcherY[l], &worldX, &worldY);
        unit.launchX[l] = static_cast<float>(worldX);
        unit.launchY[l] = static_cast<float>(worldY);
        unit.launchHeading[l] = static_cast<float>(heading + record.launcherAngle[l] * weaponsservices::kDegreesToRadians);
        unit.launchFade[l] = 1.0f;
    }
}

// Each enabled launcher previews its aircraft in the last tenth of the interval and launches it toward the carrier;
// a full aircraft list pushes the launch one interval on. `heading` is the carrying part's.
template <typename Unit, typename Place>
void UpdateLaunchers(Unit& unit, float heading, Place place)
{
    const auto& record = unit.properties;
    if (record.launchersOn != 1)
        return;
    const double now = weaponsservices::Now();
    EnemyAircraftList* aircraft = EnemyAircraftList::enemyAircraftList;
    for (uint32_t l = 0; l < Unit::kLaunchers; ++l) {
        if (record.launcherOn[l] != 1)
            continue;
        if (aircraft != nullptr && aircraft->ActiveCount() < aircraft->GetActiveLimit()) {
            double worldX = 0.0;
            double worldY = 0.0;
            place(record.launcherX[l], record.launcherY[l], &worldX, &worldY);
            unit.launchX[l] = static_cast<float>(worldX);
            unit.launchY[l] = static_cast<float>(worldY);
            unit.launchHeading[l] = heading + record.launcherAngle[l] * kDegrees;
            if (now < unit.launchTime[l]) {
                if (now > unit.launchFadeStart[l])
                    unit.launchFade[l]
                        = static_cast<float>(1.0 - (now - unit.launchFadeStart[l]) / unit.launchFadeDuration);
                continue;
            }
            unit.launchFade[l] = 1.0f;
            (void)aircraft->StartEnemyAircraft(record.launcherAircraftIndex[l], unit.launchX[l], unit.launchY[l],
                unit.launchHeading[l], Unit::kLaunchAltitude, EnemyTargets::CurrentCarrier(), true, nullptr);
        }
        unit.launchFadeStart[l] = static_cast<float>(now + record.launchInterval);
        unit.launchTime[l] = unit.launchFadeStart[l] + unit.launchFadeDuration;
    }
}

// The record's strike and sweep figures, whatever the family calls them.
struct StrikeFigures {
    uint32_t aim = 1; // 1 a random point, 2 nearest point of the player's path, 3 where it crosses the far reach
    double reachMin = 0.0, reachMax = 0.0;
    double timeMin = 0.0, timeMax = 0.0;
    double pauseMin = 0.0, pauseMax = 0.0;
    double particleRate = 0.0;
    uint32_t particleIndex = 0;
    uint32_t soundIndex = 0;
};
struct SweepFigures {
    double reachMin = 0.0, reachMax = 0.0;
    double stepMin = 0.0, stepMax = 0.0; // degrees
    double legTimeMin = 0.0, legTimeMax = 0.0;
    uint32_t soundIndex = 0;
};

inline void PlayDelayedSound(uint32_t category, double x, double y, double delay)
{
    if (SoundEffects::soundEffects == nullptr)
        return;
    double duration = 0.0;
    (void)SoundEffects::soundEffects->PlayLocalizedSound(category, x, y, SoundEffectsPriority::NeverCutOff,
        &duration, delay, nullptr);
}

template <typename Unit>
void AimStrike(Unit& unit, const StrikeFigures& figures)
{
    constexpr double kHalfPi = std::numbers::pi / 2.0;
    const double now = weaponsservices::Now();
    double delay = 0.0;
    if (figures.aim == 1) {
        unit.strikeDistance = static_cast<float>(RandomNumber::Range(figures.reachMin, figures.reachMax));
        unit.strikeBearing = static_cast<float>(RandomNumber::Angle());
        delay = RandomNumber::Range(figures.timeMin, figures.timeMax);
    } else {
        const double ex = unit.playerX - unit.x;
        const double ey = unit.playerY - unit.y;
        const double vx = unit.playerVelocityX;
        const double vy = unit.playerVelocityY;
        const double a = vx * vx + vy * vy;
        const double b = 2.0 * (vx * ex + vy * ey);
        const double far = figures.reachMax;
        const double discriminant = b * b - 4.0 * a * (ex * ex + ey * ey - far * far);
        double t = 0.0;
        // A player at rest has no path: the strike falls where the player is.
        if (a > 0.0) {
            if (figures.aim == 3 && discriminant >= 0.0) {
                const double t1 = (std::sqrt(discriminant) - b) / (2.0 * a);
                const double t2 = (-b - std::sqrt(discriminant)) / (2.0 * a);
                t = t1 > 0.0 && t2 > 0.0 ? t2 : t1;
            } else {
                t = -b / (2.0 * a);
            }
        }
        const double pointX = unit.playerX + t * vx;
        const double pointY = unit.playerY + t * vy;
        unit.strikeDistance = static_cast<float>(std::hypot(pointX - unit.x, pointY - unit.y));
        unit.strikeBearing = static_cast<float>(kHalfPi - std::atan2(pointY - unit.y, pointX - unit.x));
        if (figures.aim == 3)
            delay = vx != 0.0 ? (pointX - unit.playerX) / vx : (vy != 0.0 ? (pointY - unit.playerY) / vy : 0.0);
        else
            delay = RandomNumber::Range(figures.timeMin, figures.timeMax);
    }
    unit.strikeStartTime = static_cast<float>(now + delay);
    unit.strikeEndTime
        = static_cast<float>(unit.strikeStartTime + RandomNumber::Range(figures.timeMin, figures.timeMax));
    unit.strikeNextTime = 0.0f;
    unit.strikeActive = true;
    // A strike aimed at a point the player has already passed starts at once, and so does its sound.
    if (unit.strikeHasSound)
        PlayDelayedSound(figures.soundIndex, unit.x, unit.y, std::max(delay, 0.0));
}

// Aimed when the player comes within the trigger distance and the pause is over; dropped without a pause when the
// player gets beyond twice that; running, its zone follows the unit, sheds particles and is registered with
// `strikeFlag` under the unit's slot.
template <typename Unit>
void UpdateStrike(Unit& unit, double distanceSq, const StrikeFigures& figures, uint16_t strikeFlag)
{
    if (!unit.strikeEnabled)
        return;
    const double now = weaponsservices::Now();
    if (!unit.strikeActive) {
        if (distanceSq < unit.strikeRangeSq && now > unit.strikeNextTime)
            AimStrike(unit, figures);
        return;
    }
    if (distanceSq > unit.strikeHoldRangeSq) {
        unit.strikeActive = false;
        return;
    }
    if (now > unit.strikeEndTime) {
        unit.strikeActive = false;
        unit.strikeNextTime = static_cast<float>(now + RandomNumber::Range(figures.pauseMin, figures.pauseMax));
        return;
    }
    if (!(now > unit.strikeStartTime))
        return;
    unit.strikeParticleAccumulator
        = static_cast<float>(unit.strikeParticleAccumulator + weaponsservices::TimeStep() * figures.particleRate);
    unit.strikeX = static_cast<float>(unit.x + unit.strikeDistance * std::sin(static_cast<double>(unit.strikeBearing)));
    unit.strikeY = static_cast<float>(unit.y + unit.strikeDistance * std::cos(static_cast<double>(unit.strikeBearing)));
    if (unit.strikeParticleAccumulator >= 1.0f) {
        const double reach = unit.strikeRadius * RandomNumber::Fraction();
        const double angle = RandomNumber::Angle();
        unit.strikeX = static_cast<float>(unit.strikeX + reach * std::sin(angle));
        unit.strikeY = static_cast<float>(unit.strikeY + reach * std::cos(angle));
        weaponsservices::StartParticle(figures.particleIndex, unit.strikeX, unit.strikeY, unit.velocityX,
            unit.velocityY);
        unit.strikeParticleAccumulator -= 1.0f;
    }
    if (Collisions::collisions != nullptr)
        Collisions::collisions->AddLargeUnit(unit.strikeX, unit.strikeY, unit.strikeRadius,
            static_cast<uint16_t>(unit.slotIndex), strikeFlag);
    unit.strikeRegistered = true;
}

// The beam shows while the player is within the trigger distance (and keeps on to twice it) and the carrier is
// away; each leg eases its length and angle along a half cosine, and every later leg swings toward the player the
// short way round.
template <typename Unit>
void UpdateSweep(Unit& unit, double distanceSq, bool carrierNear, const SweepFigures& figures)
{
    constexpr double kPi = std::numbers::pi;
    constexpr double kFullTurn = 2.0 * kPi;
    if (!unit.sweepEnabled)
        return;
    const double now = weaponsservices::Now();
    const auto degrees = weaponsservices::kDegreesToRadians;
    const auto newLeg = [&] {
        unit.sweepLength = unit.sweepLegLength;
        unit.sweepAngle = unit.sweepLegAngle;
        unit.sweepLegStart = static_cast<float>(now);
        unit.sweepLegDuration = static_cast<float>(RandomNumber::Range(figures.legTimeMin, figures.legTimeMax));
        unit.sweepLegEnd = static_cast<float>(now + unit.sweepLegDuration);
        unit.sweepLegRate = 1.0f / unit.sweepLegDuration;
    };
    if (!unit.sweepVisible) {
        if (!(distanceSq < unit.sweepRangeSq) || carrierNear)
            return;
        unit.sweepVisible = true;
        unit.sweepLegLength = static_cast<float>(0.5 * RandomNumber::Range(figures.reachMin, figures.reachMax));
        unit.sweepLegAngle = static_cast<float>(RandomNumber::Angle());
        unit.sweepLengthChange
            = static_cast<float>(RandomNumber::Range(figures.reachMin, figures.reachMax) - unit.sweepLegLength);
        const double sign = RandomNumber::Fraction() < 0.5 ? -1.0 : 1.0;
        unit.sweepAngleChange
            = static_cast<float>(sign * RandomNumber::Range(figures.stepMin, figures.stepMax) * degrees);
        newLeg();
        if (unit.sweepHasSound)
            PlayDelayedSound(figures.soundIndex, unit.x, unit.y, 0.0);
        return;
    }
    if (!(distanceSq <= unit.sweepHoldRangeSq) || carrierNear) {
        unit.sweepVisible = false;
        return;
    }
    if (now > unit.sweepLegEnd) {
        unit.sweepLegLength += unit.sweepLengthChange;
        double legAngle = unit.sweepLegAngle + unit.sweepAngleChange;
        if (legAngle >= kFullTurn)
            legAngle -= kFullTurn;
        else if (legAngle < 0.0)
            legAngle += kFullTurn;
        unit.sweepLegAngle = static_cast<float>(legAngle);
        unit.sweepLengthChange
            = static_cast<float>(RandomNumber::Range(figures.reachMin, figures.reachMax) - unit.sweepLegLength);
        unit.sweepAngleChange = static_cast<float>(RandomNumber::Range(figures.stepMin, figures.stepMax) * degrees);
        // The beam swings toward the player.
        double toward = (kPi / 2.0 - std::atan2(unit.playerY - unit.y, unit.playerX - unit.x)) - unit.sweepLegAngle;
        if (toward > kPi)
            toward -= kFullTurn;
        if (toward < -kPi)
            toward += kFullTurn;
        if (toward < 0.0)
            unit.sweepAngleChange = -unit.sweepAngleChange;
        newLeg();
        return;
    }
    const double eased = 0.5 * (1.0 - std::cos(kPi * (now - unit.sweepLegStart) * unit.sweepLegRate));
    unit.sweepLength = static_cast<float>(unit.sweepLegLength + eased * unit.sweepLengthChange);
    unit.sweepAngle = static_cast<float>(unit.sweepLegAngle + eased * unit.sweepAngleChange);
}

// With the record's drop switch on, each used goody slot drops between its fewest and most goodies at (x, y).
template <typename Record>
void DropGoodies(const Record& record, double x, double y)
{
    GoodyList* goodies = GoodyList::goodyList;
    if (record.dropsGoodies != 1 || goodies == nullptr)
        return;
    for (uint32_t g = 0; g < Record::kGoodies; ++g) {
        if (record.goodyOn[g] != 1)
            continue;
        const uint32_t least = record.goodyCountMin[g];
        const auto span = static_cast<uint16_t>(record.goodyCountMax[g] - least + 1);
        const auto drawn = static_cast<uint32_t>(span * RandomNumber::Fraction());
        const uint32_t count = least + (span != 0 ? drawn % span : 0);
        // A count from the record may be far beyond the pool: stop at the first goody that does not start.
        for (uint32_t n = 0; n < count; ++n) {
            if (!goodies->StartGoody(record.goodyIndex[g], x, y, 32.0, true, nullptr))
                break;
        }
    }
}

} // namespace unitparts
