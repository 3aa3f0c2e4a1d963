// The enemy helicopter's manoeuvres: hover, slide turn, backtrack and quick turn built from pitch ramps, speed
// ramps and eased turns; programmed turns, the evasion test and choice, heading back, and the body image frames.
#include "enemies/EnemyHelicopter.h"

#include "display/SpriteImage.h"
#include "enemies/EnemyFlyerRules.h"
#include "enemies/EnemyHelicopterManager.h"
#include "foundation/RandomNumber.h"
#include "foundation/Trigonometry.h"
#include "weapons/WeaponsServices.h"

#include <algorithm>
#include <cmath>

using namespace enemyflight;

// The common start: in a steady behaviour, allowed (pitch sheet and record), the interval since the last
// manoeuvre passed, in flight. The turn's amount and sign are drawn by the caller.
bool EnemyHelicopter::BeginManeuver(int32_t newBehavior, bool allowed)
{
    const double now = weaponsservices::Now();
    const bool steady = behavior == Cruise || behavior == TailChase || behavior == HeadOn || behavior == Wander
        || behavior == Retreat;
    if (!steady || !allowed || !(maneuverPhaseStartTime + properties.maneuverInterval < now) || mode != Flying)
        return false;
    behavior = newBehavior;
    pitch = 0.0;
    turnRate = 0.0;
    height = altitude;
    maneuverPhaseStartTime = now;
    maneuverPhase = 0;
    maneuverSpeed = speed;
    maneuverDirection = maneuverStartHeading = heading;
    return true;
}

namespace {

// The sign of a turn: + when trunc(2u) is 1.
double DrawSign()
{
    return RandomNumber::IntegerBelow(2) == 1 ? 1.0 : -1.0;
}

// The time an eased turn of that amount takes at the helicopter's turn acceleration (0 without one: at once).
double EasedTurnDuration(double amount, double acceleration)
{
    return acceleration > 0.0 ? 2.0 * std::sqrt(amount / acceleration) : 0.0;
}

} // namespace

void EnemyHelicopter::StartHoverManeuver()
{
    if (!BeginManeuver(Hover, hoverAllowed))
        return;
    const double amount = kPi / 4.0 + 0.75 * kPi * RandomNumber::Fraction();
    maneuverTurnAmount = DrawSign() * amount;
    maneuverTurnDuration = EasedTurnDuration(amount, angularAcceleration);
}

void EnemyHelicopter::StartSlideTurnManeuver()
{
    if (!BeginManeuver(SlideTurn, slideTurnAllowed))
        return;
    const double amount = kPi / 4.0 + 0.75 * kPi * RandomNumber::Fraction();
    maneuverTurnAmount = DrawSign() * amount;
    maneuverTurnDuration = EasedTurnDuration(amount, angularAcceleration);
}

void EnemyHelicopter::StartBacktrackManeuver()
{
    if (!BeginManeuver(Backtrack, backtrackAllowed))
        return;
    const double amount = 0.5 * kPi * RandomNumber::Fraction();
    maneuverTurnAmount = DrawSign() * amount;
    maneuverTurnDuration = EasedTurnDuration(amount, angularAcceleration);
}

void EnemyHelicopter::StartQuickTurnManeuver()
{
    if (!BeginManeuver(QuickTurn, quickTurnAllowed))
        return;
    maneuverTurnAmount = DrawSign() * kPi;
    maneuverTurnDuration = 0.0;
}

// Time since the phase began over the manoeuvre time; a manoeuvre time of 0 or less counts as over at once.
double EnemyHelicopter::PhaseFraction(double now) const
{
    const double time = properties.maneuverTime;
    return time > 0.0 ? (now - maneuverPhaseStartTime) / time : 1.0;
}

// Pitch toward the goal at the largest pitch per half manoeuvre time; true once there (the pitch is then the goal).
bool EnemyHelicopter::PitchToward(double goal)
{
    const double time = properties.maneuverTime;
    const double amount = time > 0.0 ? weaponsservices::TimeStep() * maxPitch / (time * 0.5) : 1.0e9;
    if (pitch < goal) {
        pitch += amount;
        if (pitch < goal)
            return false;
    } else if (pitch > goal) {
        pitch -= amount;
        if (pitch > goal)
            return false;
    }
    pitch = goal;
    return true;
}

// The heading eased from `base` by the turn amount over the turn's duration; true once the turn is complete.
bool EnemyHelicopter::EaseTurn(double now, double base)
{
    const double t = now - maneuverPhaseStartTime;
    if (t >= maneuverTurnDuration) {
        heading = WrapFullTurn(std::fmod(base + maneuverTurnAmount, kFullTurn));
        return true;
    }
    const double eased = (1.0 - Trigonometry::Cos(kPi * t / maneuverTurnDuration)) * 0.5;
    heading = WrapFullTurn(std::fmod(base + maneuverTurnAmount * eased, kFullTurn));
    return false;
}

// The motion blended from the old velocity (along the start heading) to the new one (along the heading) over the
// manoeuvre time since the phase began.
void EnemyHelicopter::BlendVelocity(double now)
{
    const double f = std::clamp(PhaseFraction(now), 0.0, 1.0);
    const double oldX = speed * std::sin(maneuverStartHeading);
    const double oldY = speed * std::cos(maneuverStartHeading);
    const double vx = oldX * (1.0 - f) + speed * headingSine * f;
    const double vy = oldY * (1.0 - f) + speed * headingCosine * f;
    maneuverDirection = kPi * 0.5 - std::atan2(vy, vx);
    maneuverSpeed = std::sqrt(vx * vx + vy * vy);
}

// The way out of a slide: pitch down while the travel blends into the heading, hold the blend for the manoeuvre
// time, then level out; phases first to first + 2, and first + 3 hands back to cruising.
void EnemyHelicopter::SlideOut(double now, uint32_t first)
{
    switch (maneuverPhase - first) {
    case 0:
        BlendVelocity(now);
        if (PitchToward(-maxPitch))
            maneuverPhase = first + 1;
        break;
    case 1:
        BlendVelocity(now);
        if (PhaseFraction(now) > 1.0) {
            maneuverPhase = first + 2;
            maneuverDirection = heading;
            maneuverPhaseStartTime = now;
        }
        break;
    case 2:
        if (PitchToward(0.0)) {
            maneuverPhase = first + 3;
            behavior = Cruise;
        }
        break;
    default:
        break;
    }
}

void EnemyHelicopter::UpdateHoverManeuver()
{
    if (enemyUnitsFrozen)
        return;
    const double now = weaponsservices::Now();
    const double f = PhaseFraction(now);
    switch (maneuverPhase) {
    case 0:
        maneuverSpeed = speed * (1.0 - f);
        if (PitchToward(maxPitch))
            maneuverPhase = 1;
        break;
    case 1:
        maneuverSpeed = speed * (1.0 - f);
        if (PitchToward(0.0)) {
            // Stopped: the speed ramp may end a step short of or past zero.
            maneuverPhase = 2;
            maneuverPhaseStartTime = now;
            maneuverDirection = heading;
            maneuverSpeed = 0.0;
        }
        break;
    case 2:
        if (EaseTurn(now, maneuverDirection)) {
            maneuverPhase = 3;
            maneuverPhaseStartTime = now;
        }
        break;
    case 3:
        maneuverSpeed = speed * f;
        if (PitchToward(-maxPitch))
            maneuverPhase = 4;
        break;
    case 4:
        maneuverSpeed = speed * f;
        if (PitchToward(0.0)) {
            maneuverPhase = 5;
            behavior = Cruise;
        }
        break;
    default:
        break;
    }
}

void EnemyHelicopter::UpdateSlideTurnManeuver()
{
    if (enemyUnitsFrozen)
        return;
    const double now = weaponsservices::Now();
    switch (maneuverPhase) {
    case 0:
        if (EaseTurn(now, maneuverDirection)) {
            maneuverPhase = 1;
            maneuverPhaseStartTime = now;
        }
        break;
    default:
        SlideOut(now, 1);
        break;
    }
}

void EnemyHelicopter::UpdateBacktrackManeuver()
{
    if (enemyUnitsFrozen)
        return;
    const double now = weaponsservices::Now();
    const double f = PhaseFraction(now);
    switch (maneuverPhase) {
    case 0:
        maneuverSpeed = speed * (1.0 - f);
        if (PitchToward(maxPitch))
            maneuverPhase = 1;
        break;
    case 1:
        maneuverSpeed = speed * (1.0 - f);
        if (maneuverSpeed <= 0.0) {
            maneuverPhase = 2;
            pitch = maxPitch;
            maneuverPhaseStartTime = now;
            maneuverSpeed = 0.0;
        }
        break;
    case 2:
        maneuverSpeed = -speed * f;
        if (maneuverSpeed < -0.5 * speed) {
            maneuverPhase = 3;
            pitch = maxPitch;
            maneuverSpeed = -0.5 * speed;
        }
        break;
    case 3:
        maneuverSpeed = -speed * f;
        if (PitchToward(0.0)) {
            maneuverPhase = 4;
            maneuverPhaseStartTime = now;
        }
        break;
    case 4:
        if (EaseTurn(now, maneuverDirection)) {
            maneuverPhase = 5;
            maneuverPhaseStartTime = now;
            maneuverStartHeading = WrapFullTurn(maneuverStartHeading + kPi);
            maneuverSpeed = speed;
        }
        break;
    default:
        SlideOut(now, 5);
        break;
    }
}

void EnemyHelicopter::UpdateQuickTurnManeuver()
{
    if (enemyUnitsFrozen)
        return;
    const double now = weaponsservices::Now();
    const double time = properties.maneuverTime;
    const double half = time > 0.0 ? (now - maneuverPhaseStartTime) / (time * 0.5) : 1.0;
    switch (maneuverPhase) {
    case 0:
        maneuverSpeed = speed * (1.0 - PhaseFraction(now));
        if (PitchToward(maxPitch)) {
            maneuverPhase = 1;
            maneuverPhaseStartTime = now;
        }
        break;
    case 1:
        if (half < 1.0) {
            pitch = maxPitch * (1.0 - half);
            maneuverSpeed = 0.5 * speed * (1.0 - half);
            heading = WrapFullTurn(maneuverDirection + 0.5 * half * maneuverTurnAmount);
        } else {
            pitch = 0.0;
            maneuverSpeed = 0.0;
            heading = WrapFullTurn(maneuverDirection + 0.5 * maneuverTurnAmount);
            maneuverPhase = 2;
            maneuverDirection = maneuverDirection < kPi ? maneuverDirection + kPi : maneuverDirection - kPi;
            maneuverPhaseStartTime = now;
        }
        break;
    case 2:
        if (half < 1.0) {
            pitch = -maxPitch * half;
            maneuverSpeed = 0.5 * speed * half;
            heading = WrapFullTurn(maneuverDirection - 0.5 * (1.0 - half) * maneuverTurnAmount);
        } else {
            pitch = -maxPitch;
            maneuverSpeed = 0.5 * speed;
            heading = maneuverDirection;
            maneuverPhase = 3;
            maneuverPhaseStartTime = now;
        }
        break;
    case 3:
        maneuverSpeed = speed * (0.5 + 0.5 * PhaseFraction(now));
        if (PitchToward(0.0)) {
            maneuverPhase = 4;
            behavior = Cruise;
        }
        break;
    default:
        break;
    }
}

bool EnemyHelicopter::EvasiveManeuverNeeded() const
{
    return enemyflyer::EvasionNeeded(*this, kPi / 2.0);
}

void EnemyHelicopter::StartEvasiveManeuver()
{
    // Each helicopter manoeuvre is entered twice, each programmed turn once: 0 to 7 name the four manoeuvres,
    // 8 to 12 the programmed turns 1 to 5.
    uint32_t candidates[13];
    uint32_t count = 0;
    const bool allowed[4] = {hoverAllowed, slideTurnAllowed, backtrackAllowed, quickTurnAllowed};
    for (uint32_t kind = 0; kind < 4; ++kind) {
        if (allowed[kind]) {
            candidates[count++] = kind;
            candidates[count++] = kind;
        }
    }
    for (uint32_t k = 0; k < EnemyHelicopterPropertiesResource::kProgrammedManeuvers; ++k) {
        if (properties.allowProgrammedManeuver[k] == 1)
            candidates[count++] = 8 + k;
    }
    const uint32_t pick = PickCandidate(count);
    if (pick == kNone)
        return;
    switch (candidates[pick]) {
    case 0:
        StartHoverManeuver();
        break;
    case 1:
        StartSlideTurnManeuver();
        break;
    case 2:
        StartBacktrackManeuver();
        break;
    case 3:
        StartQuickTurnManeuver();
        break;
    default:
        StartProgrammedManeuver(candidates[pick] - 7);
        break;
    }
}

void EnemyHelicopter::StartProgrammedManeuver(uint32_t kind)
{
    enemyflyer::StartProgrammedTurns(*this, kind);
}

double EnemyHelicopter::UpdateSpecialManeuver()
{
    return enemyUnitsFrozen ? 0.0 : enemyflyer::ProgrammedTurnRate(*this);
}

void EnemyHelicopter::BeginCenteringBearingMode()
{
    enemyflyer::BeginCenteringBearingMode(*this);
}

void EnemyHelicopter::SetImage(uint32_t kind, SpriteImage* sheet, int64_t frame)
{
    if (sheet == nullptr) {
        imageKind = NoImage;
        image = nullptr;
        imageFrame = 0;
        return;
    }
    imageKind = kind;
    image = sheet;
    // A frame beyond the sheet draws its frame 0, as does the -1 an angle just past the half step gives.
    imageFrame = static_cast<uint32_t>(std::clamp<int64_t>(frame, 0, UINT16_MAX));
}

// The sheet's first half shows the positive side, its second half the negative side; within half a step of level
// the normal image shows.
void EnemyHelicopter::ChooseImage(double angle, uint32_t kind, SpriteImage* sheet, double angleStep, double halfStep,
    uint32_t frames)
{
    static const EnemyHelicopterImages kNoImages {};
    const EnemyHelicopterImages& sheets = images != nullptr ? *images : kNoImages;
    const auto frameOf = [](double value) {
        return std::isfinite(value) ? static_cast<int64_t>(std::clamp(value, -1.0e6, 1.0e6)) : 0;
    };
    if (angleStep > 0.0 && angle > halfStep) {
        SetImage(kind, sheet, frameOf((angle + halfStep - 0.01) / angleStep) - 1);
        return;
    }
    if (angleStep > 0.0 && angle < -halfStep) {
        SetImage(kind, sheet, frames / 2 + frameOf((halfStep - angle - 0.01) / angleStep) - 1);
        return;
    }
    SetImage(NormalImage, properties.useNormalImage == 1 ? sheets.normal : nullptr, 0);
}

void EnemyHelicopter::SetRollingImage()
{
    roll = std::clamp(roll, -maxRoll, maxRoll);
    ChooseImage(roll, RollImage, images != nullptr ? images->roll : nullptr, rollStep, rollHalfStep,
        properties.rollImageFrames);
}

void EnemyHelicopter::SetPitchingImage()
{
    pitch = std::clamp(pitch, -maxPitch, maxPitch);
    ChooseImage(pitch, PitchImage, images != nullptr ? images->pitch : nullptr, pitchStep, pitchHalfStep,
        properties.pitchImageFrames);
}
