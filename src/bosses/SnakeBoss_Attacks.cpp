// A snake boss's arms: its turret and tentacle slots placed on their parts, the groups waking and sleeping by the
// player's distance from their part, the body shielded while a tentacle of its own health lives, damage smoke and
// aircraft launches.
#include "bosses/SnakeBoss.h"

#include "enemies/EnemyAircraftList.h"
#include "enemies/EnemyTargets.h"
#include "weapons/WeaponsServices.h"

#include <cmath>

namespace {

using weaponsservices::kDegreesToRadians;

} // namespace

// True when no carrier position is known, or when the point lies outside the square of half-width
// area[0] around the carrier on either axis. With the carrier at (100, 100) and area[0] of 50, the
// point (140, 170) is clear because 70 > 50, while (140, 130) is not.
bool SnakeBoss::ClearOfCarrier(double px, double py) const
{
    const EnemyTargets::Carrier carrier = EnemyTargets::CurrentCarrier();
    if (carrier.x == nullptr || carrier.y == nullptr)
        return true;
    const double reach = carrier.area[0];
    return std::fabs(*carrier.x - px) > reach || std::fabs(*carrier.y - py) > reach;
}

// Turns every used slot's offset into a world position and angle for this frame, shake included; a
// destroyed turret is skipped and keeps its last position, while tentacle slots are placed
// whatever their state.
void SnakeBoss::PlaceSlots()
{
    // The part's heading is turned once for all its slots.
    const auto placeTurrets = [this](const SnakeBossTurretGroup& group, SnakeBossUnit& part) {
        bool turned = false;
        double s = 0.0;
        double c = 0.0;
        for (uint32_t j = 0; j < kSlots; ++j) {
            if (group.used[j] != 1 || part.turretDestroyed[j])
                continue;
            if (!turned) {
                s = std::sin(part.heading);
                c = std::cos(part.heading);
                turned = true;
            }
            double px = 0.0;
            double py = 0.0;
            TurnedPoint(part, s, c, group.x[j], group.y[j], &px, &py);
            part.turretPosX[j] = static_cast<float>(px + shakeOffsetX);
            part.turretPosY[j] = static_cast<float>(py + shakeOffsetY);
            part.turretPosAngle[j] = static_cast<float>(part.heading + group.angle[j] * kDegreesToRadians);
        }
    };
    placeTurrets(properties.headTurret, head);
    const uint32_t n = UnitCount();
    for (uint32_t u = 0; u < n; ++u)
        placeTurrets(properties.unitTurret, units[u]);
    placeTurrets(properties.tailTurret, tail);
    // Side 0 pairs with the head and side 1 with the tail.
    for (uint32_t side = 0; side < 2; ++side) {
        const SnakeBossTentacleGroup& group = TentacleGroup(side);
        const SnakeBossUnit& part = side == 0 ? head : tail;
        for (uint32_t j = 0; j < kSlots; ++j) {
            if (group.used[j] != 1)
                continue;
            double px = 0.0;
            double py = 0.0;
            PartPoint(part, group.x[j], group.y[j], &px, &py);
            tentaclePosX[side][j] = static_cast<float>(px + shakeOffsetX);
            tentaclePosY[side][j] = static_cast<float>(py + shakeOffsetY);
            tentaclePosAngle[side][j] = static_cast<float>(part.heading + group.angle[j] * kDegreesToRadians);
        }
    }
}

// Distance is measured from the part centre, so every turret of the group gets the same verdict: a
// sleeping group wakes when strictly inside the awareness distance and clear of the carrier, an
// awake one keeps aiming while at or inside it and clear, and otherwise the whole group goes back
// to holding.
void SnakeBoss::EngageTurrets(PartKind kind, SnakeBossUnit& part)
{
    const SnakeBossTurretGroup& group = TurretGroup(kind);
    const double dx = part.centreX - targetX;
    const double dy = part.centreY - targetY;
    const double distanceSq = dx * dx + dy * dy;
    const bool clear = ClearOfCarrier(part.centreX, part.centreY);
    // The flag is read once: a sleeping group wakes all its members together, and aims from the next frame.
    const bool awake = part.turretsAwake;
    // The part's velocity is speed along its heading, with sine for x and cosine for y, the same
    // convention as the launch point rotation.
    const double vx = speed * std::sin(part.heading);
    const double vy = speed * std::cos(part.heading);
    for (uint32_t j = 0; j < kSlots; ++j) {
        if (group.used[j] != 1 || part.turretDestroyed[j])
            continue;
        Turret& turret = part.turrets[j];
        if (!turret.active)
            continue;
        if (!awake) {
            if (distanceSq < awarenessSquared && clear) {
                part.turretsAwake = true;
                turret.Activate();
            }
        } else if (distanceSq <= awarenessSquared && clear) {
            turret.targetX = targetX;
            turret.targetY = targetY;
            turret.targetVelocityX = targetVelocityX;
            turret.targetVelocityY = targetVelocityY;
        } else {
            part.turretsAwake = false;
            turret.state = Turret::kHolding;
            turret.weapon.Deactivate();
        }
        (void)turret.UpdateProperties(part.turretPosX[j], part.turretPosY[j], vx, vy, part.turretPosAngle[j],
            flightHeight);
        turret.Update();
    }
}

// Tentacles use the boss position for the carrier test but each part's centre for distance.
// hitBlocked is rebuilt on each call and ends true if any used, not destroyed tentacle that does
// not die with the boss is still active, awake or asleep.
void SnakeBoss::EngageTentacles()
{
    hitBlocked = false;
    const bool clear = ClearOfCarrier(x, y);
    for (uint32_t side = 0; side < 2; ++side) {
        const SnakeBossTentacleGroup& group = TentacleGroup(side);
        const SnakeBossUnit& part = side == 0 ? head : tail;
        Tentacle* tentacles = Tentacles(side);
        const double dx = part.centreX - targetX;
        const double dy = part.centreY - targetY;
        const double distanceSq = dx * dx + dy * dy;
        const bool awake = tentaclesAwake[side];
        const double vx = speed * std::sin(part.heading);
        const double vy = speed * std::cos(part.heading);
        for (uint32_t j = 0; j < kSlots; ++j) {
            if (group.used[j] != 1)
                continue;
            Tentacle& tentacle = tentacles[j];
            bool& destroyed = tentacleDestroyed[side][j];
            const bool shields = !tentacleDiesWithBoss[side][j];
            if (!awake) {
                // An inactive tentacle is marked destroyed; nothing here ever clears the flag, so
                // from then on it is out of the shield test.
                if (!tentacle.active) {
                    destroyed = true;
                } else if (!destroyed) {
                    if (distanceSq < awarenessSquared && clear) {
                        tentaclesAwake[side] = true;
                        tentacle.Activate();
                    }
                    hitBlocked = hitBlocked || shields;
                }
            } else if (!destroyed) {
                if (!tentacle.active) {
                    destroyed = true;
                } else {
                    if (distanceSq <= awarenessSquared && clear) {
                        tentacle.targetX = targetX;
                        tentacle.targetY = targetY;
                        tentacle.targetVelocityX = targetVelocityX;
                        tentacle.targetVelocityY = targetVelocityY;
                    } else {
                        // Losing the target puts the whole side to sleep; its tip turret, if
                        // active, holds too and has its weapon deactivated.
                        tentaclesAwake[side] = false;
                        tentacle.state = Tentacle::kHolding;
                        if (tentacle.tipTurret.active) {
                            tentacle.tipTurret.state = Turret::kHolding;
                            tentacle.tipTurret.weapon.Deactivate();
                        }
                    }
                    hitBlocked = hitBlocked || shields;
                }
            }
            (void)tentacle.UpdateProperties(tentaclePosX[side][j], tentaclePosY[side][j], vx, vy,
                tentaclePosAngle[side][j], flightHeight);
            tentacle.Update();
        }
    }
}

// Smoke starts only once health has fallen below its starting value, particles are configured and
// the boss is clear of the carrier.
void SnakeBoss::EmitSmoke()
{
    if (!(health < healthAtStart) || damageParticleCount == 0 || !ClearOfCarrier(boundsCentreX, boundsCentreY))
        return;
    // The accumulator gains rate times step and pays 1 per emitting frame: at a rate of 16 and a
    // step of 1/60 it gains about 0.27 a frame, so every fourth frame emits and keeps about 0.07.
    smokeAccumulator = static_cast<float>(smokeAccumulator + weaponsservices::TimeStep() * smokeRate);
    if (smokeAccumulator < 1.0f)
        return;
    // Each smoking part sends one particle from its smoke point, moving with the boss.
    const auto emit = [this](const SnakeBossUnit& part) {
        if (!part.smoking)
            return;
        double sx = 0.0;
        double sy = 0.0;
        PartPoint(part, part.smokeX, part.smokeY, &sx, &sy);
        weaponsservices::StartParticle(part.smokeParticle, sx, sy, speed * std::sin(part.heading),
            speed * std::cos(part.heading));
    };
    emit(head);
    for (uint32_t u = 0; u < UnitCount(); ++u)
        emit(units[u]);
    emit(tail);
    smokeAccumulator -= 1.0f;
}

// For each used launcher while the aircraft list has room, the launch point follows the boss;
// until launch time only the warning fraction moves, and at launch time an aircraft starts.
// Whether it launched or the list was absent or full, the launcher is rescheduled, so a full list
// pushes the next launch a whole interval away.
void SnakeBoss::Launch()
{
    if (properties.launchOn != 1)
        return;
    const double now = weaponsservices::Now();
    EnemyAircraftList* aircraft = EnemyAircraftList::enemyAircraftList;
    for (uint32_t l = 0; l < SnakeBossPropertiesResource::kLaunchers; ++l) {
        if (properties.launchUsed[l] != 1)
            continue;
        if (aircraft != nullptr && aircraft->ActiveCount() < aircraft->GetActiveLimit()) {
            // The offset is turned by the boss heading; with headingSin 0 and headingCos 1 the
            // point is simply (x + launchX, y + launchY).
            launchPointX[l] = static_cast<float>(
                x + headingCos * properties.launchX[l] + headingSin * properties.launchY[l]);
            launchPointY[l] = static_cast<float>(
                y - headingSin * properties.launchX[l] + headingCos * properties.launchY[l]);
            launchPointAngle[l] = static_cast<float>(heading + properties.launchAngle[l] * kDegreesToRadians);
            if (now < launchTime[l]) {
                // The fraction falls from 1 at the warning time to 0 at launch time: with a
                // warning duration of 2 and now half a second past the warning, 1 - 0.5/2 gives
                // 0.75. Before the warning it keeps its old value.
                if (now > launchWarnTime[l])
                    launchFraction[l] = static_cast<float>(1.0 - (now - launchWarnTime[l]) / launchWarnDuration);
                continue;
            }
            launchFraction[l] = 1.0f;
            (void)aircraft->StartEnemyAircraft(properties.launchAircraftIndex[l], launchPointX[l], launchPointY[l],
                launchPointAngle[l], kLaunchAltitude, EnemyTargets::CurrentCarrier(), true, nullptr);
        }
        // The next warning comes one launch interval after now, and the launch comes one warning
        // duration after that.
        launchWarnTime[l] = static_cast<float>(now + properties.launchInterval);
        launchTime[l] = launchWarnTime[l] + launchWarnDuration;
    }
}
