// The enemy aircraft's start from its record and its per-frame flight: steering, field return, hunting, carrier
// runs, the gun, the knock-back, settling, the time stop, the falls and the damage smoke.
#include "enemies/EnemyAircraft.h"

#include "display/SpriteImage.h"
#include "enemies/EnemyAircraftList.h"
#include "enemies/EnemyAircraftManager.h"
#include "enemies/EnemyFlyerRules.h"
#include "foundation/RandomNumber.h"
#include "foundation/Trigonometry.h"
#include "shell/General.h"
#include "weapons/WeaponsServices.h"

#include <algorithm>
#include <cmath>
#include <cstring>

using namespace enemyflight;

// Runs one enemy aircraft. StartEnemyAircraft places it and copies its record through
// ReloadAircraftProperties, which sets up animation, derived flight values, formation state and
// tint. SetMode(Flying) then picks a speed, refills the shield and arms the gun and bomb. Update
// runs once per frame and acts on the mode: UpdateFlying moves through the manoeuvre, field
// return, behaviour, turn, motion, images, collision entry, gun and carrier attack in a fixed
// order. Exploding fades until the fade time ends, the falls drop the aircraft faster and faster
// until height 0, and Finished unhooks it. ResetFields rebuilds every field from a default
// aircraft except the two weapons, which it keeps.
void EnemyAircraft::ResetFields()
{
    Weapon primary = primaryWeapon;
    Weapon bomb = bombWeapon;
    *this = EnemyAircraft();
    primaryWeapon = primary;
    bombWeapon = bomb;
}

// The aircraft stays uninitialised and inactive unless both weapons initialise. A failing primary
// weapon means the bomb weapon is not tried.
bool EnemyAircraft::Initialize()
{
    isInitialized = false;
    active = false;
    if (!primaryWeapon.Initialize() || !bombWeapon.Initialize())
        return false;
    isEngaged = false;
    isInitialized = true;
    return true;
}

bool EnemyAircraft::StartEnemyAircraft(const EnemyAircraftPropertiesResource* record, const EnemyAircraftImages* sheets,
    uint32_t newResourceIndex, double newX, double newY, double newHeading, double newAltitude,
    const EnemyTargets::Carrier& newTarget)
{
    LOG_FUNCTION();
    active = true;
    // Not targetable at first; UpdateFlying sets this each frame from whether the aircraft is
    // manoeuvring.
    isTargetable = false;
    x = newX;
    y = newY;
    heading = static_cast<float>(newHeading);
    // Height starts at the cruising altitude. Rolls and loops raise it: at 180 degrees it is twice
    // the altitude.
    height = altitude = newAltitude;
    target = newTarget;
    returnPointX = returnPointY = 0.0;
    resourceIndex = newResourceIndex;
    // Stored before the reload, which reads the sheets through this pointer; a null pointer falls
    // back to an empty set.
    images = sheets;
    (void)ReloadAircraftProperties(record);
    SetMode(Flying);
    LOG_RETURN(true);
}

bool EnemyAircraft::ReloadAircraftProperties(const EnemyAircraftPropertiesResource* record)
{
    if (record == nullptr)
        return false;
    properties = *record;
    const EnemyAircraftPropertiesResource& p = properties;
    static const EnemyAircraftImages kNoImages {};
    const EnemyAircraftImages& sheets = images != nullptr ? *images : kNoImages;

    if (p.useNormalImage == 1 && sheets.normal != nullptr) {
        isAnimated = true;
        animationRate = sheets.normal->frameRate;
        animationFrameCount = std::max<uint32_t>(1, sheets.normal->frameCount);
        // A random starting frame keeps aircraft of one type from animating in step.
        animationFrame = static_cast<double>(animationFrameCount) * RandomNumber::Fraction();
    } else {
        isAnimated = false;
        animationFrame = 0.0;
        animationRate = 0.0;
        animationFrameCount = 1;
    }

    // Runs after the animation fields are set and uses the same sheets as the image choice.
    enemyflyer::DeriveFromRecord(*this, sheets);
    enemyflyer::ResetCarrierAttack(*this);

    settling = Settling {};
    // Settling starts timing from now on every reload.
    settling.startTime = weaponsservices::Now();
    isFormationLeader = isInFormation = isFormationFull = false;
    formationIndex = formationSlotCount = 0;
    previousAircraft = nextAircraft = lastAircraft = leadAircraft = nullptr;
    leaderDeltaX = leaderDeltaY = formationSpeed = formationTargetSpeed = 0.0;
    std::fill(std::begin(leaderState), std::end(leaderState), 0.0);
    std::fill(std::begin(formationSteering), std::end(formationSteering), 0.0);
    push = Push {};

    enemyflyer::JoinDisplayName(p.manufacturerName, p.modelName, p.nickname, displayName);

    // The resource index picks one of seven tint patterns, each dimming channels by v or 2v, with
    // v at most 0.05. Index 9 picks pattern 2; with v = 0.04 that gives red 0.96, green 1 and blue
    // 0.92.
    const double v = RandomNumber::Fraction() * 0.05;
    const double tints[7][3] = {{1, 1 - v, 1 - 2 * v}, {1, 1 - 2 * v, 1 - v}, {1 - v, 1, 1 - 2 * v},
        {1 - 2 * v, 1, 1 - v}, {1 - 2 * v, 1 - v, 1}, {1 - v, 1 - 2 * v, 1}, {1 - 2 * v, 1 - 2 * v, 1 - 2 * v}};
    const double* tint = tints[resourceIndex % 7];
    tintRed = tint[0];
    tintGreen = tint[1];
    tintBlue = tint[2];
    return true;
}

void EnemyAircraft::SetMode(EnemyAircraftMode newMode)
{
    // Any mode other than Flying only changes the mode; only a switch to Flying resets the
    // weapons, speed, attitude and shield.
    if (newMode != Flying) {
        mode = newMode;
        return;
    }
    primaryWeapon.Deactivate();
    bombWeapon.Deactivate();
    isEngaged = false;
    // A random speed between the record's minimum and maximum.
    speed = minimumSpeed + (maximumSpeed - minimumSpeed) * RandomNumber::Fraction();
    roll = loopAngle = 0.0;
    shield = initialShield;
    const EnemyTargets::Player player = EnemyTargets::CurrentPlayer();
    // An aircraft whose record does not use the primary weapon passes kNone as the gun ID.
    const uint32_t gunID = properties.usePrimaryWeapon == 1 ? properties.primaryWeaponID : kNone;
    // The gun is started along the current heading at the chosen speed, with the player's position
    // and velocity given to the emitter.
    if (primaryWeapon.StartWeapon(gunID, ProjectileOwner::EnemyFlier, Emitter::EmitterAim::Straight, x, y,
            speed * headingSine, speed * headingCosine, heading, height, player.x, player.y, player.velocityX,
            player.velocityY)) {
        primaryWeapon.Deactivate();
        primaryWeapon.Activate();
    }
    enemyflyer::StartBombWeapon(*this);
    turnRate = 0.0;
    mode = Flying;
    behavior = Cruise;
}

void EnemyAircraft::BeginSettling()
{
    settling.Begin(weaponsservices::Now());
}

void EnemyAircraft::InitiateExtraPush(double strength, double angle)
{
    push.Initiate(strength, angle);
}

void EnemyAircraft::FindNewCarrierAimPoint()
{
    enemyflyer::FindNewCarrierAimPoint(*this);
}

void EnemyAircraft::Update()
{
    if (!active)
        return;
    // A finished aircraft is removed on its next Update. It leaves any formation quietly and the
    // list forgets it; after that, active is false and Update returns at once.
    if (mode == Finished) {
        active = isTargetable = false;
        LeaveFormationQuietly();
        if (EnemyAircraftList::enemyAircraftList != nullptr)
            EnemyAircraftList::enemyAircraftList->ForgetAircraft(this);
        return;
    }
    const double now = weaponsservices::Now();
    const double step = weaponsservices::TimeStep();
    if (mode == Flying) {
        UpdateFlying(now, step);
    } else if (mode == Exploding) {
        // The fade runs for deathFadeTime from fadeStartTime. With a 2 s fade, 0.5 s in gives
        // 0.25. A zero fade time finishes at once, and the knock-back keeps moving the wreck
        // during the fade.
        if (properties.deathFadeTime > 0.0f && now <= fadeStartTime + properties.deathFadeTime) {
            fadeFraction = (now - fadeStartTime) / properties.deathFadeTime;
            double moveX = 0.0;
            double moveY = 0.0;
            push.Step(step, &moveX, &moveY);
            x += moveX;
            y += moveY;
        } else {
            mode = Finished;
        }
    } else {
        // All remaining modes are falls.
        UpdateFalling(now, step);
    }
    // Smoke is tried after every mode; UpdateSmoke itself limits which modes emit it.
    UpdateSmoke(step);
}

void EnemyAircraft::UpdateFlying(double now, double step)
{
    // While units are frozen, the aerobatics, turn sequences, heading, position, banking,
    // animation, gun and carrier attack stand still. The edge loop, field return, behaviour
    // choice, turn-rate slew, images and collision entry still run. The knock-back still steps,
    // but its movement is dropped.
    const bool frozen = enemyUnitsFrozen;
    const EnemyTargets::Player player = EnemyTargets::CurrentPlayer();
    double wanted = 0.0;

    // F1: the running manoeuvre.
    switch (behavior) {
    case RollMinus:
    case RollPlus:
        if (!frozen)
            UpdateRollingManeuver();
        break;
    case Loop:
        if (!frozen)
            UpdateLoopingManeuver();
        break;
    case HalfLoopMinus:
    case HalfLoopPlus:
        if (!frozen)
            UpdateInvertedManeuver();
        break;
    case BankMinus:
    case BankPlus:
        if (!frozen)
            UpdateBankedManeuver();
        break;
    case EdgeLoop:
        UpdateEdgeAvoidanceLoopingManeuver();
        break;
    case TurnSequenceShort:
    case TurnSequenceMedium:
    case TurnSequenceLong:
    case TurnSequenceLongest:
        // A turn sequence supplies its own wanted turn rate, which the slew below follows.
        wanted = frozen ? 0.0 : UpdateSpecialManeuver();
        break;
    default:
        break;
    }

    // F2: put back on the field at once, facing a point of its middle.
    enemyflyer::PutBackOnField(*this);

    // F3 to F5: the behaviour, the wanted turn rate and the slew toward it.
    UpdateBehavior(now, player);
    switch (behavior) {
    case ReturnToField:
    case TailChase:
    case HeadOn:
    case Wander:
    case Retreat:
    case CarrierRun:
        // The steering behaviours turn the bearing error into a wanted rate, limited by the
        // maximum turn rate and braking angle, then fall through to the slew.
        wanted = WantedTurnRate(WrapHalfTurn(targetBearing - heading), maximumTurnRate, turnBrakingAngle);
        [[fallthrough]];
    case Cruise:
    case TurnSequenceShort:
    case TurnSequenceMedium:
    case TurnSequenceLong:
    case TurnSequenceLongest:
        // Cruise slews back to no turn; the turn sequences slew toward the rate set by the
        // manoeuvre above.
        turnRate = SlewTurnRate(turnRate, behavior == Cruise ? 0.0 : wanted, angularAcceleration, step);
        break;
    case FormationMember:
        // A formation member uses the formation's steering values instead of its own: entry 2 as
        // the maximum rate, 5 as the braking angle and 3 as the acceleration.
        wanted = WantedTurnRate(
            WrapHalfTurn(targetBearing - heading), formationSteering[2], formationSteering[5]);
        turnRate = SlewTurnRate(turnRate, wanted, formationSteering[3], step);
        break;
    default:
        break;
    }

    // F6: the heading; a turn sequence's goal follows the wrap.
    if (!frozen)
        enemyflyer::AdvanceHeading(*this, step);
    // F7.
    headingSine = Trigonometry::Sin(heading);
    headingCosine = Trigonometry::Cos(heading);
    rollCosine = Trigonometry::Cos(roll * kDegreesToRadians);
    loopCosine = Trigonometry::Cos(loopAngle * kDegreesToRadians);

    // F8, F9: the knock-back and the forward motion.
    double pushX = 0.0;
    double pushY = 0.0;
    push.Step(step, &pushX, &pushY);
    if (!frozen) {
        const double v = behavior == FormationMember ? formationSpeed : speed;
        // The loop cosine scales forward motion: at 90 degrees of loop the aircraft makes no
        // ground progress, and past it it moves backward.
        x += pushX + step * v * loopCosine * headingSine;
        y += pushY + step * v * loopCosine * headingCosine;
    }

    // F10.
    HandDownFormationState();

    // F11: the wings bank with the turn; the normal image animates.
    if (!frozen) {
        // These range tests depend on the order of the behaviour numbering.
        const bool steering = behavior <= Retreat || (behavior >= TurnSequenceShort && behavior <= FormationMember);
        if (steering)
            roll = maximumTurnRate > 0.0 ? maxRoll * turnRate / maximumTurnRate : 0.0;
        if (isAnimated) {
            animationFrame += step * animationRate;
            // One subtraction wraps a frame that has run just past the end. Anything still out of
            // range, such as after a very large step or a bad rate, restarts at frame 0.
            if (animationFrame >= animationFrameCount)
                animationFrame -= animationFrameCount;
            if (!(animationFrame >= 0.0 && animationFrame < animationFrameCount))
                animationFrame = 0.0;
            imageFrame = static_cast<uint32_t>(animationFrame);
        } else {
            imageFrame = 0;
        }
    }

    // F12.
    rollCosine = Trigonometry::Cos(roll * kDegreesToRadians);
    loopCosine = Trigonometry::Cos(loopAngle * kDegreesToRadians);
    // A loop angle of exactly 0 uses the roll images; any other angle uses the loop sheet.
    if (loopAngle == 0.0)
        SetRollingImage();
    else
        ChooseLoopImage(loopAngle);

    // F13.
    if (settling.isSettled && Collisions::collisions != nullptr)
        Collisions::collisions->AddLargeUnit(x, y, boundingRadius, static_cast<uint16_t>(slotIndex),
            Collisions::kEnemyAircraft);

    // F14, F15.
    if (!frozen)
        enemyflyer::UpdateGun(*this, player);
    flightTime += step;
    if (!frozen)
        enemyflyer::UpdateCarrierAttack(*this, now, step);

    // F16, F17.
    isTargetable = !IsManeuvering();
    settling.Step(now);
}

void EnemyAircraft::UpdateBehavior(double now, const EnemyTargets::Player& player)
{
    switch (behavior) {
    case Cruise:
    case TailChase:
    case HeadOn:
    case Wander:
    case Retreat:
    case CarrierRun: {
        // When the edge or carrier-run check takes over, the rest of the behaviour update is
        // skipped.
        if (enemyflyer::EdgeOrCarrierRun(*this))
            return;
        // The current steering continues until the behaviour's end time. After that, an evasive
        // manoeuvre starts only if the manoeuvre interval has passed, the record allows some
        // aerobatic and one is needed; otherwise a new behaviour is chosen.
        if (now <= behaviorEndTime) {
            enemyflyer::SteerBehavior(*this, now, player);
            return;
        }
        const bool aerobatic = properties.canRoll == 1 || properties.canLoop == 1 || properties.canFlyInverted == 1
            || properties.canBank == 1;
        if (now > maneuverPhaseStartTime + properties.maneuverInterval && aerobatic && EvasiveManeuverNeeded())
            StartEvasiveManeuver();
        else
            enemyflyer::ChooseBehavior(*this, now);
        return;
    }
    case ReturnToField:
        // The field return hands over to FormationMember for a formation member that is not the
        // leader, and to Cruise otherwise.
        enemyflyer::ReturnToField(*this, isInFormation && !isFormationLeader ? FormationMember : Cruise);
        return;
    case FormationMember:
        UpdateFormationMember(now, weaponsservices::TimeStep());
        return;
    default:
        return;
    }
}

void EnemyAircraft::UpdateFalling(double now, double step)
{
    // The fall speed grows by 64 units per second each second, so it reaches 32 after 0.5 s from
    // rest; drop is this frame's share.
    fallSpeed += 64.0 * step;
    const double drop = step * fallSpeed;
    height -= drop;
    // On reaching the ground the death explosion starts, the fade timer begins and the height is
    // held at 0.
    if (height < 0.0) {
        StartDeathExplosion();
        fadeStartTime = now;
        fadeFraction = 0.0;
        height = 0.0;
        mode = Exploding;
        return;
    }
    switch (mode) {
    case SpiralFall:
        // The roll grows with the distance fallen, not with time, so it speeds up as the fall
        // does.
        roll += drop * fallRollRate;
        SetRollingImage();
        // A spiral fall also turns at a quarter turn-half per second, kPi / 4, in the direction of
        // the roll rate's sign.
        heading += step * (fallRollRate > 0.0 ? kPi / 4.0 : -kPi / 4.0);
        heading = WrapFullTurn(heading);
        break;
    case RollingFall:
        roll += drop * fallRollRate;
        SetRollingImage();
        break;
    case TumblingFall:
        loopAngle += drop * fallLoopRate;
        // The loop angle itself keeps growing; only the image choice is taken within one turn.
        ChooseLoopImage(std::fmod(loopAngle, 360.0));
        break;
    case FlickeringFall:
        // Each flicker lasts 0.1 s plus up to another 0.1 s, followed by a gap of 0.03 s plus up
        // to 0.06 s.
        if (now >= nextFlickerTime) {
            flickerEndTime = now + 0.1 + RandomNumber::Fraction() * 0.1;
            nextFlickerTime = flickerEndTime + 0.03 + RandomNumber::Fraction() * 0.06;
        }
        SetRollingImage();
        break;
    case SpinningFall:
        // The spin turns a separate heading, which the smoke uses, while the flight path keeps the
        // ordinary heading.
        fallSpinHeading += step * fallSpinRate;
        SetRollingImage();
        break;
    default:
        break;
    }
    headingSine = Trigonometry::Sin(heading);
    headingCosine = Trigonometry::Cos(heading);
    double pushX = 0.0;
    double pushY = 0.0;
    push.Step(step, &pushX, &pushY);
    // Every fall keeps moving along the heading at the speed it had when flying, plus the
    // knock-back.
    x += pushX + step * speed * headingSine;
    y += pushY + step * speed * headingCosine;
}

void EnemyAircraft::UpdateSmoke(double step)
{
    // Only modes from Flying through SpinningFall, in their numbering order, emit smoke, and
    // frozen units emit none. A spinning fall emits along its spin heading.
    if (enemyUnitsFrozen || mode < Flying || mode > SpinningFall)
        return;
    enemyflyer::EmitDamageSmoke(*this, step, mode == SpinningFall ? fallSpinHeading : heading, rollCosine, loopCosine);
}
