// The enemy helicopter's start from its record and its per-frame flight: steering, field return, hunting, carrier
// runs, the gun, the rotors, the knock-back, settling, the time stop, the fade, the fall and the damage smoke.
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

namespace {

// Degrees per frame of a sheet whose halves show the two sides; 0 (the normal image stands in) without two frames.
double SheetStep(bool used, double maximum, uint32_t frames)
{
    // With 12 frames and a 30-degree maximum each half holds 6 frames, so each frame covers 5
    // degrees. Fewer than two frames, or an unused sheet, give 0.
    return used && frames >= 2 ? maximum / (frames * 0.5) : 0.0;
}

} // namespace

void EnemyHelicopter::ResetFields()
{
    // Assigning a default-constructed helicopter replaces every member, weapons included, so both
    // weapons are copied aside here and put back afterwards.
    Weapon primary = primaryWeapon;
    Weapon bomb = bombWeapon;
    *this = EnemyHelicopter();
    primaryWeapon = primary;
    bombWeapon = bomb;
}

bool EnemyHelicopter::Initialize()
{
    // Both flags are cleared before the weapons start, so a weapon that fails leaves the slot
    // uninitialized and inactive.
    isInitialized = false;
    active = false;
    if (!primaryWeapon.Initialize() || !bombWeapon.Initialize())
        return false;
    isEngaged = false;
    isInitialized = true;
    return true;
}

bool EnemyHelicopter::StartEnemyHelicopter(const EnemyHelicopterPropertiesResource* record,
    const EnemyHelicopterImages* sheets, uint32_t newResourceIndex, double newX, double newY, double newHeading,
    double newAltitude, const EnemyTargets::Carrier& newTarget)
{
    LOG_FUNCTION();
    active = true;
    isTargetable = false;
    x = newX;
    y = newY;
    // A heading that is not finite becomes 0. fmod first brings any finite value below a full turn
    // in size, and WrapFullTurn then maps it into the turn.
    heading = WrapFullTurn(std::isfinite(newHeading) ? std::fmod(newHeading, kFullTurn) : 0.0);
    // Both start at the given altitude; only height is lowered, by the spiral fall.
    height = altitude = newAltitude;
    target = newTarget;
    returnPointX = returnPointY = 0.0;
    resourceIndex = newResourceIndex;
    images = sheets;
    (void)ReloadHelicopterProperties(record);
    // For Flying this draws the speed between minimumSpeed and maximumSpeed and restores
    // initialShield. It also resets the behaviour to Cruise and zeroes the turn rate.
    SetMode(Flying);
    LOG_RETURN(true);
}

bool EnemyHelicopter::ReloadHelicopterProperties(const EnemyHelicopterPropertiesResource* record)
{
    if (record == nullptr)
        return false;
    properties = *record;
    const EnemyHelicopterPropertiesResource& p = properties;
    // When no image set was given, this empty set makes every sheet pointer read null. Rotors are
    // then hidden and all four manoeuvres are refused.
    static const EnemyHelicopterImages kNoImages {};
    const EnemyHelicopterImages& sheets = images != nullptr ? *images : kNoImages;

    rollStep = SheetStep(p.useRollImage == 1, p.rollAngleMaximum, p.rollImageFrames);
    pitchStep = SheetStep(p.usePitchImage == 1, p.pitchAngleMaximum, p.pitchImageFrames);
    rollHalfStep = rollStep * 0.5;
    pitchHalfStep = pitchStep * 0.5;
    maxRoll = p.rollAngleMaximum;
    maxPitch = p.pitchAngleMaximum;

    // The rotor is rebuilt from scratch, so its angle restarts at 0 on every reload. The record's
    // degrees per second become radians per second.
    const auto setUpRotor = [](Rotor& rotor, bool shown, SpriteImage* sheet, double degreesPerSecond) {
        rotor = Rotor {};
        rotor.isShown = shown && sheet != nullptr;
        rotor.image = rotor.isShown ? sheet : nullptr;
        rotor.spinRate = degreesPerSecond * kDegreesToRadians;
    };
    setUpRotor(rotor1, p.useRotor1Image == 1 && p.useRotor1 == 1, sheets.rotor1, p.rotor1Speed);
    setUpRotor(rotor2, p.useRotor2Image == 1 && p.useRotor2 == 1, sheets.rotor2, p.rotor2Speed);

    // Every manoeuvre needs the pitch sheet enabled and present, besides its own record flag.
    const bool pitchSheet = p.usePitchImage == 1 && sheets.pitch != nullptr;
    hoverAllowed = pitchSheet && p.canHover != 0;
    slideTurnAllowed = pitchSheet && p.canSlideTurn != 0;
    backtrackAllowed = pitchSheet && p.canBacktrack != 0;
    quickTurnAllowed = pitchSheet && p.canQuickTurn != 0;

    enemyflyer::DrawShield(*this);
    headingSine = Trigonometry::Sin(heading);
    headingCosine = Trigonometry::Cos(heading);

    enemyflyer::MeasureSizes(*this, sheets.normal, sheets.glow);
    targetBearing = targetPointX = targetPointY = 0.0;

    enemyflyer::ConvertFlightFigures(*this);
    // The braking angle comes from the turn figures converted just above. UpdateFlying passes it
    // to WantedTurnRate each frame.
    turnBrakingAngle = ComputeTurnFigures(maximumTurnRate, angularAcceleration).brakingAngle;

    maneuverPhaseStartTime = behaviorEndTime = wanderTurnTime = 0.0;
    turnStepIndex = turnStepCount = 0;
    primaryWeaponAimMode = p.primaryWeaponAim;
    enemyflyer::ResetCarrierAttack(*this);

    smokeRate = weaponsservices::RateForGraphicalComplexity(p.damageParticleRate);
    const double awareness = enemyflyer::DistanceForDifficulty(p.awarenessDistance);
    // Kept squared so it can be compared with squared distances.
    awarenessRangeSquared = awareness * awareness;

    // The settling restarts from now, and any knock-back still running from an earlier life is
    // dropped.
    settling = Settling {};
    settling.startTime = weaponsservices::Now();
    push = Push {};
    return true;
}

void EnemyHelicopter::SetMode(EnemyHelicopterMode newMode)
{
    // Both weapons stop on every mode change, whatever the new mode.
    primaryWeapon.Deactivate();
    bombWeapon.Deactivate();
    if (newMode == Flying) {
        isEngaged = false;
        speed = minimumSpeed + (maximumSpeed - minimumSpeed) * RandomNumber::Fraction();
        roll = pitch = 0.0;
        shield = initialShield;
        enemyflyer::StartBombWeapon(*this);
    }
    // For modes other than Flying, roll and pitch keep their values, and only their sines and
    // cosines are refreshed.
    RefreshAttitude();
    turnRate = 0.0;
    mode = newMode;
    behavior = Cruise;
}

void EnemyHelicopter::RefreshAttitude()
{
    rollSine = Trigonometry::Sin(roll * kDegreesToRadians);
    rollCosine = Trigonometry::Cos(roll * kDegreesToRadians);
    pitchSine = Trigonometry::Sin(pitch * kDegreesToRadians);
    pitchCosine = Trigonometry::Cos(pitch * kDegreesToRadians);
}

void EnemyHelicopter::BeginSettling()
{
    settling.Begin(weaponsservices::Now());
}

void EnemyHelicopter::InitiateExtraPush(double strength, double angle)
{
    push.Initiate(strength, angle);
}

void EnemyHelicopter::FindNewCarrierAimPoint()
{
    enemyflyer::FindNewCarrierAimPoint(*this);
}

void EnemyHelicopter::Update()
{
    if (!active)
        return;
    // A slot set to Finished by the fade is freed on the next call, not in the frame that finished
    // it.
    if (mode == Finished) {
        active = isTargetable = false;
        return;
    }
    const double now = weaponsservices::Now();
    const double step = weaponsservices::TimeStep();
    if (mode == Flying)
        UpdateFlying(now, step);
    else if (mode == Exploding)
        UpdateFading(now);
    else if (mode == SpiralFall)
        UpdateFalling(now, step);
    // Modes 1 to 3 are Flying, Exploding and SpiralFall. No smoke is emitted during the time stop.
    if (!enemyUnitsFrozen && mode >= Flying && mode <= SpiralFall)
        enemyflyer::EmitDamageSmoke(*this, step, heading, rollCosine, pitchCosine);
}

void EnemyHelicopter::UpdateFlying(double now, double step)
{
    const bool frozen = enemyUnitsFrozen;
    const EnemyTargets::Player player = EnemyTargets::CurrentPlayer();
    double wanted = 0.0;

    // The running manoeuvre or programmed turn.
    switch (behavior) {
    case Hover:
        UpdateHoverManeuver();
        break;
    case SlideTurn:
        UpdateSlideTurnManeuver();
        break;
    case Backtrack:
        UpdateBacktrackManeuver();
        break;
    case QuickTurn:
        UpdateQuickTurnManeuver();
        break;
    case TurnSequenceShort:
    // Value 11 has no name of its own but runs as a programmed turn like its neighbours. While
    // frozen the turn is not advanced, and the wanted rate is 0.
    case TurnSequenceShort + 1:
    case TurnSequenceMedium:
    case TurnSequenceLong:
    case TurnSequenceLongest:
        wanted = frozen ? 0.0 : UpdateSpecialManeuver();
        break;
    default:
        break;
    }

    // The field return runs before the behaviour update, so UpdateBehavior sees the corrected
    // position.
    enemyflyer::PutBackOnField(*this);
    UpdateBehavior(now, player);

    // The turn: steering behaviours ask by their bearing; every behaviour but the four manoeuvres slews its rate.
    switch (behavior) {
    case ReturnToField:
    case TailChase:
    case HeadOn:
    case Wander:
    case Retreat:
    case CarrierRun:
        // The bearing difference is wrapped to a half turn so the shorter way is taken. For
        // example, bearing 0.1 with heading 6.2 gives about +0.18, not -6.1.
        wanted = WantedTurnRate(WrapHalfTurn(targetBearing - heading), maximumTurnRate, turnBrakingAngle);
        break;
    case Cruise:
        wanted = 0.0;
        break;
    default:
        break;
    }
    // Outside the four manoeuvres the rate moves toward the wanted one, limited by the angular
    // acceleration. Programmed turns keep the wanted rate from the first switch.
    if (!IsManeuvering())
        turnRate = SlewTurnRate(turnRate, wanted, angularAcceleration, step);
    if (!frozen)
        enemyflyer::AdvanceHeading(*this, step);
    headingSine = Trigonometry::Sin(heading);
    headingCosine = Trigonometry::Cos(heading);
    RefreshAttitude();

    double pushX = 0.0;
    double pushY = 0.0;
    // The push is stepped every frame, frozen or not, but its offsets are applied only while not
    // frozen.
    push.Step(step, &pushX, &pushY);
    if (!frozen) {
        if (behavior == Hover) {
            x += pushX + step * maneuverSpeed * headingSine;
            y += pushY + step * maneuverSpeed * headingCosine;
        } else if (IsManeuvering()) {
            x += pushX + step * maneuverSpeed * std::sin(maneuverDirection);
            y += pushY + step * maneuverSpeed * std::cos(maneuverDirection);
        } else {
            x += pushX + step * speed * headingSine;
            y += pushY + step * speed * headingCosine;
            // Roll follows the turn rate. Half the maximum rate with a 30-degree maxRoll gives 15
            // degrees.
            roll = maximumTurnRate > 0.0 ? maxRoll * turnRate / maximumTurnRate : 0.0;
        }
    }

    UpdateBlades();
    // Refreshed again because the roll may have changed above.
    RefreshAttitude();
    // A non-zero pitch always selects the pitch sheet; only a level pitch shows the roll sheet.
    if (pitch == 0.0)
        SetRollingImage();
    else
        SetPitchingImage();

    // The helicopter is added to the collision grid only once settling is done.
    if (settling.isSettled && Collisions::collisions != nullptr)
        Collisions::collisions->AddLargeUnit(x, y, boundingRadius, static_cast<uint16_t>(slotIndex),
            Collisions::kEnemyHelicopter);

    if (!frozen)
        enemyflyer::UpdateGun(*this, player);
    flightTime += step;
    if (!frozen)
        enemyflyer::UpdateCarrierAttack(*this, now, step);

    // Set on every flying frame; it stays false from the start until the first one.
    isTargetable = true;
    settling.Step(now);
}

void EnemyHelicopter::UpdateBehavior(double now, const EnemyTargets::Player& player)
{
    const Collisions* grid = Collisions::collisions;
    switch (behavior) {
    case Cruise:
    case TailChase:
    case HeadOn:
    case Wander:
    case Retreat:
    case CarrierRun:
        // Leaving the outer boundary takes precedence over the carrier run and every other
        // steering behaviour.
        if (grid != nullptr && enemyflyer::Outside(grid->outerFlightBoundary, x, y)) {
            BeginCenteringBearingMode();
            return;
        }
        if (isOnCarrierRun && behavior != CarrierRun) {
            behavior = CarrierRun;
            FindNewCarrierAimPoint();
            enemyflyer::AimAtCarrier(*this);
            return;
        }
        if (behavior == CarrierRun) {
            enemyflyer::AimAtCarrier(*this);
            // When the carrier is no longer active, the run ends, the helicopter may not attack
            // the carrier again and it falls back to Cruise.
            if (!enemyflyer::CarrierActive(*this)) {
                canAttackCarrier = isOnCarrierRun = false;
                behavior = Cruise;
            }
            return;
        }
        if (now > behaviorEndTime) {
            // An evasive manoeuvre is tried only once maneuverInterval has passed since the last
            // manoeuvre phase began; otherwise a new behaviour is chosen.
            if (now > maneuverPhaseStartTime + properties.maneuverInterval && EvasiveManeuverNeeded())
                StartEvasiveManeuver();
            else
                enemyflyer::ChooseBehavior(*this, now);
            return;
        }
        enemyflyer::SteerBehavior(*this, now, player);
        return;
    case ReturnToField:
        // The return lasts until the helicopter is back inside the inner boundary, not just the
        // outer one. Without a grid it ends at once.
        if (grid == nullptr || !enemyflyer::Outside(grid->innerFlightBoundary, x, y))
            behavior = Cruise;
        else
            targetBearing = Bearing(x, y, returnPointX, returnPointY);
        return;
    default:
        return;
    }
}

void EnemyHelicopter::UpdateFading(double now)
{
    UpdateBlades();
    const double fadeTime = properties.deathFadeTime;
    // With a 2-second fade, 0.5 s after it starts the fraction is 0.25. A zero fade time gives 1,
    // and the next frame ends it.
    if (now > fadeStartTime + fadeTime)
        mode = Finished;
    else
        fadeFraction = fadeTime > 0.0 ? (now - fadeStartTime) / fadeTime : 1.0;
}

void EnemyHelicopter::UpdateFalling(double now, double step)
{
    // The fall accelerates at 64 units per second squared; at 60 frames per second that adds about
    // 1.07 each frame.
    fallSpeed += 64.0 * step;
    const double drop = step * fallSpeed;
    height -= drop;
    // Roll grows with the distance dropped, clamped to plus or minus maxRoll. Once below the
    // ground the height is set to 0 and the helicopter explodes and fades.
    if (height >= 0.0) {
        roll = std::clamp(roll + drop * fallRollPerUnit, -maxRoll, maxRoll);
        RefreshAttitude();
        SetRollingImage();
    } else {
        StartDeathExplosion();
        fadeStartTime = now;
        fadeFraction = 0.0;
        height = 0.0;
        mode = Exploding;
    }
    UpdateBlades();
    // The wreck spins a quarter turn per second, clockwise when fallRollPerUnit is positive and
    // the other way when it is zero or negative. It keeps moving forward at its speed.
    heading += step * (fallRollPerUnit > 0.0 ? kPi / 4.0 : -kPi / 4.0);
    headingSine = Trigonometry::Sin(heading);
    headingCosine = Trigonometry::Cos(heading);
    double pushX = 0.0;
    double pushY = 0.0;
    push.Step(step, &pushX, &pushY);
    x += pushX + step * speed * headingSine;
    y += pushY + step * speed * headingCosine;
}

void EnemyHelicopter::UpdateBlades()
{
    const double step = weaponsservices::TimeStep();
    const double c = std::cos(heading);
    const double s = std::sin(heading);
    const auto place = [&](Rotor& rotor, double ox, double oy, double oz) {
        if (!rotor.isShown)
            return;
        if (!enemyUnitsFrozen) {
            // The angle is kept within one full turn. A negative spin is lifted back above 0, and
            // a non-finite angle restarts at 0.
            rotor.angle = std::fmod(rotor.angle + rotor.spinRate * step, kFullTurn);
            if (rotor.angle < 0.0)
                rotor.angle += kFullTurn;
            if (!std::isfinite(rotor.angle))
                rotor.angle = 0.0;
        }
        double lx = ox;
        double ly = oy;
        // Only one tilt is applied at a time, pitch before roll, matching the sheet that
        // SetRollingImage or SetPitchingImage chooses.
        if (pitch != 0.0) {
            ly = oy * pitchCosine - oz * pitchSine;
            rotor.scaleX = 1.0;
            rotor.scaleY = pitchCosine;
        } else {
            lx = ox * rollCosine + oz * rollSine;
            rotor.scaleX = rollCosine;
            rotor.scaleY = 1.0;
        }
        // The offset is rotated by the heading. At heading π/2 (c = 0, s = 1) a forward offset ly
        // moves the hub along +x, and lx moves it toward -y.
        rotor.x = x + lx * c + ly * s;
        rotor.y = y + ly * c - lx * s;
    };
    place(rotor1, properties.rotor1X, properties.rotor1Y, properties.rotor1Z);
    place(rotor2, properties.rotor2X, properties.rotor2Y, properties.rotor2Z);
}
