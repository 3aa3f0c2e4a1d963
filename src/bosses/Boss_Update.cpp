// An air boss's frame: the five motion modes, the edge rule that brings it back, steering with a limited turn rate,
// collision registration, parts and turrets placed and woken, the repeating sound, damage-spot smoke, the arrival
// fade, the dying sequence and the pilot.
#include "bosses/Boss.h"

#include "audio/SoundEffects.h"
#include "effects/Collisions.h"
#include "foundation/RandomNumber.h"
#include "foundation/Trigonometry.h"
#include "weapons/WeaponsServices.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kFullTurn = 2.0 * kPi;

// The bearing is measured clockwise from the +y axis, matching velocity along (sin, cos). A target
// straight above (dx 0, dy 1) gives pi/2 - pi/2 = 0, and one to the right (dx 1, dy 0) gives pi/2.
double BearingTo(double fromX, double fromY, double toX, double toY)
{
    return kPi / 2.0 - std::atan2(toY - fromY, toX - fromX);
}

// How far a circle sticks out of a boundary on its worst side, 0 when it lies inside.
double Protrusion(const Collisions::Boundary& area, double cx, double cy, double radius)
{
    // Example: with minX 0, a circle at cx 5 of radius 8 reaches x = -3, giving 3.
    return std::max({0.0, area.minX - (cx - radius), (cx + radius) - area.maxX, area.minY - (cy - radius),
        (cy + radius) - area.maxY});
}

bool Inside(const Collisions::Boundary& area, double x, double y)
{
    return x >= area.minX && x <= area.maxX && y >= area.minY && y <= area.maxY;
}

void DrawPointIn(const Collisions::Boundary& area, double* px, double* py)
{
    *px = area.minX + (area.maxX - area.minX) * RandomNumber::Fraction();
    *py = area.minY + (area.maxY - area.minY) * RandomNumber::Fraction();
}

} // namespace

void Boss::Update()
{
    if (!active)
        return;
    switch (mode) {
    // An Idle boss turns itself inactive, while a Destroyed one only becomes Idle, so it goes
    // inactive on the following update.
    case Idle:
        active = false;
        isTargetable = false;
        return;
    case Destroyed:
        mode = Idle;
        isTargetable = false;
        return;
    case TestPose: TestStep(); return;
    case Alive:
    case Hit:
    case Dying: break;
    default: return;
    }
    isTargetable = true;
    const double now = weaponsservices::Now();
    const double dt = weaponsservices::TimeStep();
    // While enemy units are frozen, sprite animations hold still, Steer stops before moving, and
    // smoke and sound are skipped.
    if (!enemyUnitsFrozen) {
        if (hullSpriteValid)
            hullSprite.Update();
        for (uint32_t p = 0; p < kParts; ++p) {
            if (partSpriteValid[p])
                partSprites[p].Update();
        }
    }
    // The motion mode picks a target heading, the edge rule may then override it with Return and
    // clamp the position, and only then does Steer turn and move, so the sprite gets the final
    // pose.
    StepMotionMode(now);
    ApplyEdgeRule();
    Steer(dt);
    hullSprite.x = x;
    hullSprite.y = y;
    hullSprite.angle = heading;
    // While dying, altitude sinks linearly (progress 0.25 with hull altitude 40 gives 30) and no
    // collision is registered; otherwise the boss registers only once its arrival is over.
    if (mode == Dying) {
        altitude = static_cast<float>((1.0 - dyingProgress) * properties.hullAltitude);
    } else if (arrivalFinished && Collisions::collisions != nullptr) {
        Collisions::collisions->AddLargeUnit(x, y, reach, slotIndex, kCollisionFlag);
    }
    // Outside Return, a fresh motion mode is drawn every 5 to 10 seconds. Return is never drawn
    // and is only entered through the edge rule.
    if (motionMode != Return && now > nextMotionChangeTime) {
        nextMotionChangeTime = static_cast<float>(now + 5.0 + 5.0 * RandomNumber::Fraction());
        static constexpr uint32_t kDrawn[4] = {Cruise, Wander, Chase, Trail};
        motionMode = kDrawn[RandomNumber::IntegerBelow(4) % 4];
    }
    if (properties.partsOn == 1)
        PlaceParts();
    PlaceTurrets(arrivalShakeX, arrivalShakeY);
    EngageTurrets();
    if (!enemyUnitsFrozen)
        SmokeAndSound(now, dt);
    StepArrival(now);
    if (mode == Dying)
        StepDying(now);
    pilot.Update(PilotScene());
}

void Boss::StepMotionMode(double now)
{
    (void)now;
    const Collisions* field = Collisions::collisions;
    switch (motionMode) {
    // Return ends once the boss is inside the inner boundary. Until then it re-aims at the return
    // point only while outside the outer boundary on exactly one axis; outside on both axes or
    // neither, the target heading is kept.
    case Return: {
        if (field == nullptr)
            break;
        if (Inside(field->innerFlightBoundary, x, y)) {
            motionMode = Cruise;
            break;
        }
        const Collisions::Boundary& edge = field->outerFlightBoundary;
        const bool outX = x < edge.minX || x > edge.maxX;
        const bool outY = y < edge.minY || y > edge.maxY;
        if (outX != outY)
            targetHeading = static_cast<float>(BearingTo(x, y, returnPointX, returnPointY));
        break;
    }
    case Wander:
        // A new turn is drawn only when the heading equals its target. The heading is wrapped
        // first, so the new target is measured from the wrapped value.
        if (heading == targetHeading) {
            heading = static_cast<float>(weaponsservices::WrapAngle(heading));
            const double side = static_cast<double>(RandomNumber::IntegerBelow(2) % 2) * 2.0 - 1.0;
            const double low = properties.wanderAngleMin;
            const double high = properties.wanderAngleMax;
            // side is -1 or +1. Example: wander angles of 30 to 90 with fraction 0.5 give side *
            // 60 degrees, converted to radians.
            const double angle = side * (low + (high - low) * RandomNumber::Fraction()) * weaponsservices::kDegreesToRadians;
            targetHeading = static_cast<float>(heading + angle);
            // The drawn rate turns the way the turn goes: a rate against it would first swing the boss the other
            // way, toward the very edge the turning-circle check steers it from.
            turnRate = static_cast<float>(side * (turnRateMin + (turnRateMax - turnRateMin) * RandomNumber::Fraction()));
            CheckTurningCircle(side, angle);
        }
        break;
    case Chase:
        aimX = static_cast<float>(playerX);
        aimY = static_cast<float>(playerY);
        targetHeading = static_cast<float>(BearingTo(x, y, aimX, aimY));
        break;
    case Trail:
        // Trail aims kTrailDistance behind the player, against the player's heading, using the
        // same (sin, cos) convention as the boss's velocity.
        aimX = static_cast<float>(playerX - kTrailDistance * std::sin(playerHeading));
        aimY = static_cast<float>(playerY - kTrailDistance * std::cos(playerHeading));
        targetHeading = static_cast<float>(BearingTo(x, y, aimX, aimY));
        break;
    default: break;
    }
}

void Boss::CheckTurningCircle(double side, double angle)
{
    const Collisions* field = Collisions::collisions;
    if (field == nullptr)
        return;
    // A boss that neither turns nor has any reach still needs a finite circle: one unit.
    double rate = std::fabs(turnRate);
    if (rate == 0.0)
        rate = reach > 0.0f ? 1.0 / reach : 1.0;
    const double radius = 1.0 / rate;
    const auto protrusion = [&](double s) {
        const double cx = x + s * radius * headingCos;
        const double cy = y - s * radius * headingSin;
        return Protrusion(field->outerFlightBoundary, cx, cy, radius);
    };
    const double drawn = protrusion(side);
    if (drawn <= 0.0)
        return;
    const bool otherWay = protrusion(-side) < drawn;
    if (otherWay)
        targetHeading = static_cast<float>(heading - angle);
    turnRate = static_cast<float>((otherWay ? -side : side) * turnRateMax);
}

// Past the field grown by reach, the boss is clamped onto that band and snaps its heading toward a
// fresh return point: with fieldMaxX 1000 and reach 50, x 1060 becomes 1050. Merely outside the
// outer flight boundary, it enters Return and turns gradually.
void Boss::ApplyEdgeRule()
{
    const Collisions* field = Collisions::collisions;
    if (field == nullptr)
        return;
    const double r = reach;
    const double left = field->fieldMinX - r;
    const double right = field->fieldMaxX + r;
    const double bottom = field->fieldMinY - r;
    const double top = field->fieldMaxY + r;
    if (x < left || x > right || y < bottom || y > top) {
        x = std::clamp(x, left, right);
        y = std::clamp(y, bottom, top);
        DrawPointIn(field->targetFlightBoundary, &returnPointX, &returnPointY);
        heading = targetHeading = static_cast<float>(BearingTo(x, y, returnPointX, returnPointY));
        motionMode = Return;
    } else if (motionMode != Return && !Inside(field->outerFlightBoundary, x, y)) {
        BeginCenteringBearingMode();
    }
}

void Boss::BeginCenteringBearingMode()
{
    motionMode = Return;
    if (Collisions::collisions != nullptr)
        DrawPointIn(Collisions::collisions->targetFlightBoundary, &returnPointX, &returnPointY);
    aimX = static_cast<float>(returnPointX);
    aimY = static_cast<float>(returnPointY);
    targetHeading = static_cast<float>(BearingTo(x, y, returnPointX, returnPointY));
}

void Boss::Steer(double dt)
{
    double d = static_cast<double>(targetHeading) - heading;
    // One wrap brings the difference into [-pi, pi] for headings less than a turn apart: target
    // 0.1 against heading 6.2 gives -6.1, then about 0.18, the short way round.
    if (d > kPi)
        d -= kFullTurn;
    else if (d < -kPi)
        d += kFullTurn;
    // Inside the braking angle the wanted rate shrinks linearly, so half the braking angle asks
    // for half of turnRateMax. Without a braking angle the wanted rate is full either way and zero
    // only on target.
    if (brakingAngle > 0.0f) {
        if (d >= brakingAngle)
            targetTurnRate = turnRateMax;
        else if (d <= -brakingAngle)
            targetTurnRate = -turnRateMax;
        else
            targetTurnRate = static_cast<float>(d * turnRateMax / brakingAngle);
    } else {
        targetTurnRate = d > 0.0 ? turnRateMax : d < 0.0 ? -turnRateMax : 0.0f;
    }
    // The actual rate moves toward the wanted one by at most turnAccel * dt: an acceleration of 2
    // over 0.05 s allows a change of 0.1.
    const double change = turnAccel * dt;
    turnRate = static_cast<float>(std::clamp<double>(targetTurnRate, turnRate - change, turnRate + change));

    double speedFactor = 1.0;
    double turnFactor = 1.0;
    if (motionMode == Return && Collisions::collisions != nullptr)
        Collisions::collisions->GetEdgeMovementParameters(x, y, heading, &speedFactor, &turnFactor);
    if (enemyUnitsFrozen)
        return;
    // In Return the edge's turn factor scales the turn, and while dying the turn fades out as
    // progress reaches 1; speed below follows the same pattern.
    const double k = motionMode == Return ? turnFactor : mode == Dying ? 1.0 - dyingProgress : 1.0;
    double turned = heading + dt * turnRate * k;
    double target = targetHeading;
    // The heading is kept in [0, 2pi) by one wrap, and the target is shifted by the same full turn
    // so their difference is unchanged.
    if (turned >= kFullTurn) {
        turned -= kFullTurn;
        target -= kFullTurn;
    } else if (turned < 0.0) {
        turned += kFullTurn;
        target += kFullTurn;
    }
    heading = static_cast<float>(turned);
    targetHeading = static_cast<float>(target);
    headingSin = static_cast<float>(Trigonometry::Sin(heading));
    headingCos = static_cast<float>(Trigonometry::Cos(heading));
    const double v = motionMode == Return ? speed * speedFactor : mode == Dying ? speed * (1.0 - dyingProgress) : speed;
    velocityX = static_cast<float>(v * headingSin);
    velocityY = static_cast<float>(v * headingCos);
    x += dt * velocityX;
    y += dt * velocityY;
}

// The engaged flag is read once, so a turret that sets it does not change how later turrets behave
// this frame. Unengaged, a player strictly inside range wakes each live turret. Engaged and in
// range, turrets get the boss's aim; beyond range, the flag clears and active turrets hold.
void Boss::EngageTurrets()
{
    const double dx = playerX - x;
    const double dy = playerY - y;
    const double distanceSq = dx * dx + dy * dy;
    const bool engaged = turretsEngaged;
    for (uint32_t slot = 0; slot < kTurrets; ++slot) {
        if (properties.turretOn[slot] != 1)
            continue;
        Turret& turret = turrets[slot];
        if (!turretDestroyed[slot]) {
            if (!engaged) {
                if (distanceSq < awarenessRangeSq) {
                    turretsEngaged = true;
                    turret.Activate();
                }
            } else if (distanceSq <= awarenessRangeSq) {
                turret.targetX = aimX;
                turret.targetY = aimY;
                turret.targetVelocityX = aimVelocityX;
                turret.targetVelocityY = aimVelocityY;
            } else {
                turretsEngaged = false;
                if (turret.active) {
                    turret.state = Turret::kHolding;
                    turret.weapon.Deactivate();
                }
            }
        }
        (void)turret.UpdateProperties(turretWorldX[slot], turretWorldY[slot], velocityX, velocityY,
            turretWorldHeading[slot], properties.turretAltitude[slot]);
        turret.Update();
    }
}

void Boss::SmokeAndSound(double now, double dt)
{
    // The repeating sound recurs after its own length plus 15 to 45 seconds. With no sound
    // effects, the length counts as 0.
    if (repeatingSoundOn && now > nextRepeatingSoundTime) {
        double duration = 0.0;
        if (SoundEffects::soundEffects != nullptr)
            (void)SoundEffects::soundEffects->PlaySound(properties.repeatingSoundIndex,
                SoundEffectsPriority::NeverCutOff, &duration, 0.0, nullptr);
        nextRepeatingSoundTime = static_cast<float>(now + duration + 15.0 + 30.0 * RandomNumber::Fraction());
    }
    if (!damageSpotsOn)
        return;
    for (uint32_t s = 0; s < spotCount; ++s)
        FramePoint(spotLocalX[s], spotLocalY[s], &spotWorldX[s], &spotWorldY[s]);
    // Particles accrue at spotParticleRate per second, and a burst of one particle per spot leaves
    // whenever a whole unit has built up. Rate 4 at dt 0.1 adds 0.4 a frame, bursting on the third
    // frame with 0.2 kept.
    spotParticleAccumulator = static_cast<float>(spotParticleAccumulator + dt * spotParticleRate);
    if (spotParticleAccumulator < 1.0f)
        return;
    for (uint32_t s = 0; s < spotCount; ++s)
        weaponsservices::StartParticle(spotParticleIndex[spotParticleChoice[s]], spotWorldX[s], spotWorldY[s],
            velocityX, velocityY);
    spotParticleAccumulator -= 1.0f;
}

void Boss::StepArrival(double now)
{
    if (arrivalFinished)
        return;
    // The fade falls from 1 at the start to 0 after kArrivalLength, and scales a shake of up to
    // ±32, so halfway it is ±16. Once the fade goes negative, the arrival ends with fade and shake
    // zeroed.
    const double fade = 1.0 - (now - arrivalStartTime) / kArrivalLength;
    arrivalFade = static_cast<float>(fade);
    if (fade >= 0.0) {
        arrivalShakeX = static_cast<float>(fade * (64.0 * RandomNumber::Fraction() - 32.0));
        arrivalShakeY = static_cast<float>(fade * (64.0 * RandomNumber::Fraction() - 32.0));
        return;
    }
    arrivalFinished = true;
    arrivalFade = arrivalShakeX = arrivalShakeY = 0.0f;
}

// The test pose pins the boss at the origin at heading 0. Its parts are placed without shake by
// saving and restoring the shake around PlaceParts, and its turrets are placed unshaken,
// disengaged and returned to not started.
void Boss::TestStep()
{
    if (hullSpriteValid)
        hullSprite.Update();
    x = y = 0.0;
    heading = 0.0f;
    headingSin = static_cast<float>(Trigonometry::Sin(0.0));
    headingCos = static_cast<float>(Trigonometry::Cos(0.0));
    hullSprite.x = hullSprite.y = 0.0;
    hullSprite.angle = 0.0;
    if (Collisions::collisions != nullptr)
        Collisions::collisions->AddLargeUnit(0.0, 0.0, reach, slotIndex, kCollisionFlag);
    const float shakeX = arrivalShakeX;
    const float shakeY = arrivalShakeY;
    arrivalShakeX = arrivalShakeY = 0.0f;
    if (properties.partsOn == 1)
        PlaceParts();
    arrivalShakeX = shakeX;
    arrivalShakeY = shakeY;
    PlaceTurrets(0.0, 0.0);
    for (uint32_t slot = 0; slot < kTurrets; ++slot) {
        if (properties.turretOn[slot] != 1)
            continue;
        turretsEngaged = false;
        if (turretStarted[slot])
            turrets[slot].state = Turret::kNotStarted;
    }
}
