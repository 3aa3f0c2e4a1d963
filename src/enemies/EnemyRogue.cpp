// The rogue's start from its record, its modes frame by frame (flying, exploding, falling, escaping), its guns,
// the pilot's voice lines, the damage smoke, and the steering with its rationed carrier runs.
#include "enemies/EnemyRogue.h"

#include "audio/SoundEffects.h"
#include "display/SpriteImage.h"
#include "enemies/EnemyRogueHud.h"
#include "enemies/EnemyFlyerRules.h"
#include "enemies/EnemyRogueManager.h"
#include "foundation/RandomNumber.h"
#include "foundation/Transformation.h"
#include "foundation/Trigonometry.h"
#include "shell/General.h"
#include "weapons/WeaponsServices.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <string_view>

using namespace enemyflight;

namespace {

// Seconds between fresh circling offsets in CircleAround. kLineDelay is handed to the HUD with
// every spoken line.
constexpr double kCirclingChangeInterval = 1.0;
constexpr double kLineDelay = 1.0;

// 0 when there is no General object; the entrance sound plays only when this is non-zero.
uint32_t LevelPhase()
{
    return General::general != nullptr ? General::general->levelPhase : 0;
}

// An offset in [-256, 256) from one draw.
double CirclingOffset()
{
    // Worked value: a draw of 2147483648 gives 2147483648 / 8388608 - 256 = 0.
    return static_cast<double>(RandomNumber::Crank()) / 8388608.0 - 256.0;
}

// A shake in [-16, 16) from one draw.
double Shake()
{
    // Worked value: a draw of 2147483648 gives 2147483648 / 134217728 - 16 = 0.
    return static_cast<double>(RandomNumber::Crank()) / 134217728.0 - 16.0;
}

// A feature counts only when its use flag is exactly 1 and its reference resolved, so a flag of 2
// counts as off.
bool Usable(uint32_t flag, uint32_t index)
{
    return flag == 1 && index != kNone;
}

// A static empty image set stands in when none is attached, so callers read null sheets instead of
// following a null pointer.
const EnemyRogueImages& Sheets(const EnemyRogueImages* images)
{
    static const EnemyRogueImages kNoImages {};
    return images != nullptr ? *images : kNoImages;
}

} // namespace

// Every field returns to its default except the guns, the bomb weapon and the parachute. They are
// copied out before the assignment overwrites them and copied back after it.
void EnemyRogue::ResetFields()
{
    Weapon guns[kGuns] = {weapons[0], weapons[1], weapons[2], weapons[3]};
    Weapon bomb = bombWeapon;
    Parachute pilot = parachute;
    *this = EnemyRogue();
    for (uint32_t gun = 0; gun < kGuns; ++gun)
        weapons[gun] = guns[gun];
    bombWeapon = bomb;
    parachute = pilot;
}

// The weapons' own results are ignored, and so is any failure; only the parachute's result is
// kept, as hasParachute. The call always reports success.
bool EnemyRogue::Initialize()
{
    isInitialized = false;
    active = false;
    for (Weapon& gun : weapons)
        (void)gun.Initialize();
    (void)bombWeapon.Initialize();
    isEngaged = false;
    hasParachute = parachute.Initialize();
    isInitialized = true;
    return true;
}

// `images` must be set before the reload, which reads the sheets through it. SetMode(Flying) must
// come after the reload, because it reads the bomb weapon's use flag and ID from the copied
// record. A null record keeps the old properties, and the start still goes ahead.
bool EnemyRogue::StartEnemyRogue(const EnemyRoguePropertiesResource* record, const EnemyRogueImages* sheets,
    double newX, double newY, double newHeading, double newAltitude, const EnemyTargets::Carrier& newTarget)
{
    LOG_FUNCTION();
    active = true;
    isTargetable = false;
    x = newX;
    y = newY;
    heading = WrapFullTurn(newHeading);
    height = altitude = newAltitude;
    target = newTarget;
    returnPointX = returnPointY = 0.0;
    images = sheets;
    (void)ReloadRogueProperties(record);
    parachute.active = false;
    SetMode(Flying);
    LOG_RETURN(true);
}

// The record is copied, and the copy is corrected: guns whose ID or index is unresolved are
// switched off, and so are smokes and the entrance sound whose index is kNone. Later code only
// checks the use flags.
bool EnemyRogue::ReloadRogueProperties(const EnemyRoguePropertiesResource* record)
{
    if (record == nullptr)
        return false;
    properties = *record;
    EnemyRoguePropertiesResource& p = properties;
    const EnemyRogueImages& sheets = Sheets(images);

    enemyflyer::DeriveFromRecord(*this, sheets);
    // Carrier attacks need a bomb weapon that is in use and resolved, and a positive attack share.
    canAttackCarrier = p.useBombWeapon == 1 && p.bombWeaponIndex != kNone && p.carrierAttackShare > 0.0f;
    for (uint32_t gun = 0; gun < kGuns; ++gun) {
        if (p.primaryWeaponID[gun] == kNone || p.primaryWeaponIndex[gun] == kNone)
            p.usePrimaryWeapon[gun] = 0;
    }

    isOnCarrierRun = false;
    // Starting at 0.1 keeps carrierShare = carrierRunTime / flightTime from dividing by zero on
    // the first frame.
    flightTime = timeNotAttacking = 0.1;
    carrierRunTime = 0.0;
    // The record's share is a percentage; for example, 25 becomes 0.25.
    carrierShareWanted = p.carrierAttackShare * 0.01;
    carrierShare = 0.0;
    carrierAimOffsetX = carrierAimOffsetY = bombReleaseReach = 0.0;

    hasNickname = p.nickname[0] != '\0';

    circlingChangeTime = circlingOffsetX = circlingOffsetY = 0.0;
    settling = Settling {};
    settling.startTime = weaponsservices::Now();

    InitializePilotInteraction();
    enemyflyer::JoinDisplayName(p.firstName, p.lastName, p.nickname, displayName);
    escapesWhenBeaten = alwaysFalls = false;

    if (p.escapeSmoke1Index == kNone)
        p.useEscapeSmoke1 = 0;
    if (p.escapeSmoke2Index == kNone)
        p.useEscapeSmoke2 = 0;
    if (p.entranceSoundIndex == kNone)
        p.useEntranceSound = 0;
    // The entrance sound plays at once, and only when the level phase is non-zero and a sound
    // system exists.
    if (LevelPhase() != 0 && p.useEntranceSound == 1 && SoundEffects::soundEffects != nullptr)
        (void)SoundEffects::soundEffects->PlaySound(
            p.entranceSoundIndex, SoundEffectsPriority::NeverCutOff, nullptr, 0.0, nullptr);

    parachuteHitExplosion = Usable(p.useEscapeUnitExplosion, p.escapeUnitExplosionIndex) && sheets.escapeUnit != nullptr;
    parachuteHitSound = Usable(p.useParachuteHitSound, p.parachuteHitSoundIndex);
    parachuteHitVoice = Usable(p.useParachuteHitVoice, p.parachuteHitVoiceIndex);
    nextParachuteVoiceTime = 0.0;
    // Falls back to a radius of 32 when there is no escape unit sheet.
    parachuteRadius = sheets.escapeUnit != nullptr ? sheets.escapeUnit->radius : 32.0;
    return true;
}

// Each line is enabled only with a placard type inside the HUD's tables and a usable voice.
// Arrival, departure and defeat start pending. The taunt has no pending flag and plays whenever
// the HUD is idle and the interval has passed. isPilotTalking gates the whole voice update.
void EnemyRogue::InitializePilotInteraction()
{
    const EnemyRoguePropertiesResource& p = properties;
    // A placard type beyond the HUD's tables has no placard to speak through.
    const bool placard = p.hudEnemyType < EnemyRoguePropertiesResource::kHudEnemyTypes;
    arrivalLineEnabled = placard && Usable(p.useArrivalVoice, p.arrivalVoiceIndex);
    arrivalLinePending = awaitingFirstArrival = arrivalLineEnabled;
    departureLineEnabled = departureLinePending = placard && Usable(p.useDepartureVoice, p.departureVoiceIndex);
    tauntLineEnabled = placard && Usable(p.useTauntVoice, p.tauntVoiceIndex);
    defeatLineEnabled = defeatLinePending = placard && Usable(p.useDefeatVoice, p.defeatVoiceIndex);
    isPilotTalking = arrivalLineEnabled || departureLineEnabled || tauntLineEnabled || defeatLineEnabled;
    nextLineTime = 0.0;
    tauntRearmsLines = (arrivalLineEnabled || departureLineEnabled) && tauntLineEnabled;
    tauntCount = 0;
}

// Every mode change silences all guns and the bomb weapon and resets the turn rate and behaviour.
// Entering Flying draws a speed uniformly between the minimum and maximum, restores the shield,
// and restarts the bomb weapon at the current position. bombReleaseReach is updated only if that
// weapon starts.
void EnemyRogue::SetMode(EnemyRogueMode newMode)
{
    for (Weapon& gun : weapons)
        gun.Deactivate();
    bombWeapon.Deactivate();
    if (newMode == Flying) {
        isEngaged = false;
        speed = minimumSpeed + (maximumSpeed - minimumSpeed) * RandomNumber::Fraction();
        roll = loopAngle = 0.0;
        shield = initialShield;
        const uint32_t bombID = properties.useBombWeapon == 1 ? properties.bombWeaponID : kNone;
        if (bombWeapon.StartWeapon(bombID, ProjectileOwner::EnemyFlier, Emitter::EmitterAim::Straight, x, y,
                speed * headingSine, speed * headingCosine, heading, height, 0.0, 0.0, 0.0, 0.0)) {
            bombWeapon.Activate();
            bombReleaseReach = bombWeapon.meanBombThrow;
        }
    }
    turnRate = 0.0;
    mode = newMode;
    behavior = Cruise;
}

void EnemyRogue::BeginSettling()
{
    settling.Begin(weaponsservices::Now());
}

void EnemyRogue::FindNewCarrierAimPoint()
{
    CarrierAimOffset(target.area, CarrierHeading(), &carrierAimOffsetX, &carrierAimOffsetY);
}

void EnemyRogue::AimAtCarrier()
{
    enemyflyer::AimAtCarrier(*this);
}

// Inclusive bounds: a rogue exactly half a view width from the ship target still counts as on
// screen.
bool EnemyRogue::IsOnScreen() const
{
    return std::fabs(x - Transformation::shipTargetX) <= Transformation::visibleAreaHalfWidth
        && std::fabs(y - Transformation::shipTargetY) <= Transformation::visibleAreaHalfHeight;
}

// The offset is rotated by the heading. The side offset is shortened by the roll and the forward
// offset by the loop. At heading 0 this gives px = x + ox·rollCosine and py = y + oy·loopCosine.
void EnemyRogue::EmitterPoint(double ox, double oy, double* px, double* py) const
{
    *px = x + ox * headingCosine * rollCosine + oy * headingSine * loopCosine;
    *py = y - ox * headingSine * rollCosine + oy * headingCosine * loopCosine;
}

// Finished is only seen here, on the frame after a mode sets it; it clears active and targetable.
// An escape that finishes this frame returns early and so skips the smoke.
void EnemyRogue::Update()
{
    if (!active)
        return;
    if (mode == Finished) {
        active = isTargetable = false;
        return;
    }
    const double now = weaponsservices::Now();
    const double step = weaponsservices::TimeStep();
    switch (mode) {
    case Flying:
        UpdateFlying(now, step);
        break;
    case Exploding:
        UpdateExploding(now);
        break;
    case SpiralFall:
        UpdateFalling(now, step);
        break;
    case Escaping:
        UpdateEscaping(now, step);
        if (mode == Finished)
            return;
        break;
    default:
        break;
    }
    UpdateSmoke(step);
}

// Order per frame: run the manoeuvre, keep the rogue on the field, choose the behaviour and its
// wanted turn, check for a head-on pass, slew and integrate the heading, move, derive roll and
// image, then collisions, guns, carrier run, targeting, parachute, settling and voice.
void EnemyRogue::UpdateFlying(double now, double step)
{
    const bool frozen = enemyUnitsFrozen;
    const EnemyTargets::Player player = EnemyTargets::CurrentPlayer();
    double wanted = 0.0;

    // The running manoeuvre.
    switch (behavior) {
    case RollMinus:
    case RollPlus:
        UpdateRollingManeuver();
        break;
    case Loop:
        UpdateLoopingManeuver();
        break;
    case HalfLoopMinus:
    case HalfLoopPlus:
        UpdateInvertedManeuver();
        break;
    case BankMinus:
    case BankPlus:
        UpdateBankedManeuver();
        break;
    case EdgeLoop:
        UpdateEdgeAvoidanceLoopingManeuver();
        break;
    case TurnSequenceShort:
    case TurnSequenceMedium:
    case TurnSequenceLong:
    case TurnSequenceLongest:
        wanted = frozen ? 0.0 : UpdateSpecialManeuver();
        break;
    default:
        break;
    }

    // Put back on the field at once, facing a point of its middle.
    enemyflyer::PutBackOnField(*this);

    UpdateBehavior(now, player);
    // Relies on the enumeration order: every behaviour from ReturnToField through CircleAround
    // steers toward targetBearing.
    const bool steering = behavior >= ReturnToField && behavior <= CircleAround;
    if (steering || behavior == CarrierRun)
        wanted = WantedTurnRate(WrapHalfTurn(targetBearing - heading), maximumTurnRate, turnBrakingAngle);

    // The head-on pass: flying at each other inside the awareness distance.
    if (behavior == Cruise || behavior == TailChase || behavior == HeadOn || behavior == Retreat) {
        // fmod keeps the sign, so |d| lies in [0, 2π). The window is within π/16 of exactly
        // opposite: heading π against a player heading of 0 gives d = π, which is inside it.
        const double d = std::fmod(heading - player.heading, kFullTurn);
        const double opposite = std::fabs(d);
        const double dx = player.x - x;
        const double dy = player.y - y;
        if (opposite >= 15.0 * kPi / 16.0 && opposite <= 17.0 * kPi / 16.0
            && dx * dx + dy * dy < awarenessRangeSquared) {
            StartEvasiveManeuver();
            wanted = 0.0;
        }
    }

    // Only these behaviours have their turn rate slewed toward `wanted` and their roll derived
    // from it. The other manoeuvres set both themselves.
    const bool slewing = behavior <= CircleAround || (behavior >= TurnSequenceShort && behavior <= CarrierRun);
    if (slewing)
        turnRate = SlewTurnRate(turnRate, wanted, angularAcceleration, step);

    if (!frozen) {
        const bool sequence = behavior >= TurnSequenceShort && behavior <= TurnSequenceLongest;
        heading += step * turnRate;
        // The heading wraps at most once per frame. During a turn sequence, targetBearing is moved
        // by the same full turn only when it lies past the same bound, so the gap between the two
        // is kept.
        if (heading >= kFullTurn) {
            heading -= kFullTurn;
            if (sequence && targetBearing >= kFullTurn)
                targetBearing -= kFullTurn;
        } else if (heading < 0.0) {
            heading += kFullTurn;
            if (sequence && targetBearing < 0.0)
                targetBearing += kFullTurn;
        }
    }
    headingSine = Trigonometry::Sin(heading);
    headingCosine = Trigonometry::Cos(heading);
    // These are taken before the move, for the motion. They are taken again after the roll
    // changes, so the image, emitters and smoke use the new roll.
    rollCosine = Trigonometry::Cos(roll * kDegreesToRadians);
    loopCosine = Trigonometry::Cos(loopAngle * kDegreesToRadians);
    if (!frozen) {
        x += step * loopCosine * speed * headingSine;
        y += step * loopCosine * speed * headingCosine;
        if (slewing)
            roll = maximumTurnRate > 0.0 ? maxRoll * turnRate / maximumTurnRate : 0.0;
    }
    rollCosine = Trigonometry::Cos(roll * kDegreesToRadians);
    loopCosine = Trigonometry::Cos(loopAngle * kDegreesToRadians);
    if (loopAngle == 0.0)
        SetRollingImage();
    else
        SetLoopingImage();

    // The rogue joins collisions only once settled; its slot index is cut to 16 bits.
    if (settling.isSettled && Collisions::collisions != nullptr)
        Collisions::collisions->AddLargeUnit(x, y, boundingRadius, static_cast<uint16_t>(slotIndex & 0xFFFF),
            Collisions::kEnemyRogue);
    if (!frozen)
        UpdateGuns(player);
    // Flight time runs even while frozen, but carrier run time does not, so a freeze lowers
    // carrierShare.
    flightTime += step;
    if (!frozen)
        UpdateCarrierAttack(now, step);
    // The rogue cannot be targeted during any manoeuvre.
    isTargetable = !IsManeuvering();
    if (hasParachute)
        parachute.Update();
    settling.Step(now);
    UpdatePilotInteraction();
}

// Steady behaviours first give way to the edge or carrier check. Until behaviorEndTime they keep
// steering. After that, an evasive manoeuvre starts only if the interval since the last manoeuvre
// has passed, an aerobatic permission exists and evasion is needed. Otherwise another manoeuvre
// starts and a new end time is drawn: with an interval of 4, it falls 2 to 4 later.
void EnemyRogue::UpdateBehavior(double now, const EnemyTargets::Player& player)
{
    switch (behavior) {
    case Cruise:
    case TailChase:
    case HeadOn:
    case Wander:
    case Retreat:
    case CircleAround:
    case CarrierRun: {
        if (enemyflyer::EdgeOrCarrierRun(*this))
            return;
        if (now <= behaviorEndTime) {
            if (behavior == CircleAround) {
                // Offsets are redrawn at most once per interval, so the circling point drifts in
                // steps.
                if (now > circlingChangeTime + kCirclingChangeInterval) {
                    circlingChangeTime = now;
                    circlingOffsetX = CirclingOffset();
                    circlingOffsetY = CirclingOffset();
                }
                const double c = Trigonometry::Cos(player.heading);
                const double s = Trigonometry::Sin(player.heading);
                // The offset is rotated into the player's frame. At player heading 0 (c = 1, s =
                // 0), the point is the player's position plus (offsetX, offsetY).
                targetPointX = player.x + circlingOffsetX * c + circlingOffsetY * s;
                targetPointY = player.y - circlingOffsetX * s + circlingOffsetY * c;
                targetBearing = Bearing(x, y, targetPointX, targetPointY);
            } else {
                enemyflyer::SteerBehavior(*this, now, player);
            }
            return;
        }
        const bool aerobatic = properties.canRoll == 1 || properties.canLoop == 1 || properties.canFlyInverted == 1
            || properties.canBank == 1;
        if (now <= maneuverPhaseStartTime + properties.maneuverInterval || !aerobatic || !EvasiveManeuverNeeded()) {
            StartOtherManeuver();
            behaviorEndTime = now + properties.maneuverInterval * (0.5 + 0.5 * RandomNumber::Fraction());
        } else {
            StartEvasiveManeuver();
        }
        return;
    }
    case ReturnToField:
        enemyflyer::ReturnToField(*this, Cruise);
        return;
    default:
        return;
    }
}

// Outside range and not engaged, the guns do nothing. Entering range (strictly inside) starts and
// activates each used gun aimed at the player, with no update that frame. Engaged and within range
// (boundary included), they refresh and update. Leaving range disengages and silences every gun.
// The aim mode is clamped to 1 to 3.
void EnemyRogue::UpdateGuns(const EnemyTargets::Player& player)
{
    const double dx = player.x - x;
    const double dy = player.y - y;
    const double distanceSquared = dx * dx + dy * dy;
    const double vx = speed * headingSine;
    const double vy = speed * headingCosine;
    const auto aim = static_cast<Emitter::EmitterAim>(std::clamp<uint32_t>(primaryWeaponAimMode, 1, 3));
    if (!isEngaged) {
        if (!(distanceSquared < awarenessRangeSquared))
            return;
        isEngaged = true;
        for (uint32_t gun = 0; gun < kGuns; ++gun) {
            if (properties.usePrimaryWeapon[gun] != 1)
                continue;
            if (weapons[gun].StartWeapon(properties.primaryWeaponID[gun], ProjectileOwner::EnemyFlier, aim, x, y, vx,
                    vy, heading, height, player.x, player.y, player.velocityX, player.velocityY))
                weapons[gun].Activate();
        }
        return;
    }
    if (distanceSquared <= awarenessRangeSquared) {
        for (uint32_t gun = 0; gun < kGuns; ++gun) {
            if (properties.usePrimaryWeapon[gun] != 1)
                continue;
            (void)weapons[gun].UpdateProperties(x, y, vx, vy, heading, height, player.x, player.y, player.velocityX,
                player.velocityY);
            weapons[gun].Update();
        }
        return;
    }
    isEngaged = false;
    for (Weapon& gun : weapons)
        gun.Deactivate();
}

// The share is run time over flight time. A run is flagged when the carrier is active and the
// share is below the one wanted; time off a run adds to timeNotAttacking. For example, flight 10
// and run 2 give 0.2, which stays under a wanted 0.25.
void EnemyRogue::UpdateCarrierAttack(double, double step)
{
    if (canAttackCarrier) {
        if (!isOnCarrierRun) {
            if (CarrierActive() && carrierShare < carrierShareWanted)
                isOnCarrierRun = true;
            timeNotAttacking += step;
        } else {
            carrierRunTime += step;
        }
        carrierShare = carrierRunTime / flightTime;
    }
    if (behavior != CarrierRun)
        return;
    // Release uses a square box, within the reach on each axis. After a drop, the run keeps a new
    // aim point while the share allows; otherwise it ends and the rogue cruises.
    if (std::fabs(targetPointX - x) <= bombReleaseReach && std::fabs(targetPointY - y) <= bombReleaseReach) {
        (void)bombWeapon.FireWeapon(x, y, speed * headingSine, speed * headingCosine, heading, height);
        if (carrierShare <= carrierShareWanted) {
            FindNewCarrierAimPoint();
            AimAtCarrier();
        } else {
            isOnCarrierRun = false;
            behavior = Cruise;
        }
    }
}

// Finishing waits both for the fade time and for any pilot still under a parachute. Meanwhile the
// fade fraction keeps rising past 1. A zero fade time gives 1 at once.
void EnemyRogue::UpdateExploding(double now)
{
    const bool pilotInAir = hasParachute && parachute.active;
    if (now > fadeStartTime + properties.deathFadeTime && !pilotInAir) {
        mode = Finished;
    } else {
        fadeFraction = properties.deathFadeTime > 0.0f ? (now - fadeStartTime) / properties.deathFadeTime : 1.0;
    }
    if (hasParachute)
        parachute.Update();
}

// Fall speed grows by 64 per second each second; from rest, a step of 0.5 gives speed 32 and a
// drop of 16. Roll grows with the distance dropped. The heading swings π/4 per second toward the
// sign of fallRollRate. Reaching the ground explodes the rogue and starts the fade.
void EnemyRogue::UpdateFalling(double now, double step)
{
    fallSpeed += 64.0 * step;
    const double drop = step * fallSpeed;
    height -= drop;
    if (height >= 0.0) {
        roll += drop * fallRollRate;
        SetRollingImage();
    } else {
        StartDeathExplosion();
        fadeStartTime = now;
        fadeFraction = 0.0;
        height = 0.0;
        mode = Exploding;
    }
    heading += step * (fallRollRate > 0.0 ? kPi / 4.0 : -kPi / 4.0);
    headingSine = Trigonometry::Sin(heading);
    headingCosine = Trigonometry::Cos(heading);
    x += step * speed * headingSine;
    y += step * speed * headingCosine;
    if (hasParachute)
        parachute.Update();
}

// The rogue flies straight while its shake and its chance to flicker grow with the escape
// fraction. Roll levels at 180 degrees per rollTime: a rollTime of 2 and a step of 0.1 give 9
// degrees per frame.
void EnemyRogue::UpdateEscaping(double now, double step)
{
    if (now > escapeStartTime + kEscapeTime) {
        mode = Finished;
        return;
    }
    escapeFraction = (now - escapeStartTime) / kEscapeTime;
    x += step * speed * headingSine;
    y += step * speed * headingCosine;
    settling.shakeX = escapeFraction * Shake();
    settling.shakeY = escapeFraction * Shake();
    const double level = properties.rollTime > 0.0f ? step * 180.0 / properties.rollTime : 1.0e9;
    if (roll > 0.0)
        roll = std::max(0.0, roll - level);
    else if (roll < 0.0)
        roll = std::min(0.0, roll + level);
    SetRollingImage();
    escapeFlicker = RandomNumber::Fraction() <= escapeFraction;

    // Fractional particles carry over in the accumulator; whole ones are emitted, at most 1000 per
    // call. Both smokes come from the first damage emitter.
    const auto smoke = [&](uint32_t use, uint32_t index, float rate, uint32_t byFraction, double& owed) {
        if (use != 1)
            return;
        owed += step * rate * (byFraction == 1 ? escapeFraction : 1.0);
        const double whole = std::floor(owed);
        if (!(whole > 0.0))
            return;
        double px = 0.0;
        double py = 0.0;
        EmitterPoint(properties.damageEmitter1X, properties.damageEmitter1Y, &px, &py);
        weaponsservices::StartParticleCluster(index, whole < 1000.0 ? static_cast<uint32_t>(whole) : 1000, px, py,
            speed * headingSine, speed * headingCosine);
        owed -= whole;
    };
    smoke(properties.useEscapeSmoke1, properties.escapeSmoke1Index, properties.escapeSmoke1Rate,
        properties.escapeSmoke1ByFraction, escapeSmoke1Accumulator);
    smoke(properties.useEscapeSmoke2, properties.escapeSmoke2Index, properties.escapeSmoke2Rate,
        properties.escapeSmoke2ByFraction, escapeSmoke2Accumulator);
}

void EnemyRogue::UpdateSmoke(double step)
{
    // Smoke only once damaged; the negated test also skips a NaN shield.
    if (enemyUnitsFrozen || !(shield < initialShield) || properties.useDamageParticle != 1)
        return;
    enemyflyer::EmitDamageSmoke(*this, step, heading, rollCosine, loopCosine);
}

// The HUD's result is ignored. The next line time is drawn uniformly between the minimum and
// maximum intervals either way.
void EnemyRogue::SpeakLine(uint32_t soundIndex, bool mad, double now)
{
    (void)EnemyRogueHud::StartEnemyEntry(properties.hudEnemyType, soundIndex, kLineDelay, mad);
    nextLineTime = now + properties.voiceIntervalMinimum
        + (properties.voiceIntervalMaximum - properties.voiceIntervalMinimum) * RandomNumber::Fraction();
}

// Once the shield is gone, a pending defeat line takes over. It ignores nextLineTime, waits for an
// idle HUD, and holds back every other line until spoken.
void EnemyRogue::UpdatePilotInteraction()
{
    if (!isPilotTalking)
        return;
    const double now = weaponsservices::Now();
    if (shield <= 0.0 && defeatLinePending) {
        if (EnemyRogueHud::IsIdle()) {
            SpeakLine(properties.defeatVoiceIndex, true, now);
            defeatLinePending = false;
        }
        return;
    }
    if (now < nextLineTime)
        return;
    // Arrival and departure lines come back after two taunts when the pilot taunts at all.
    const auto rearm = [this](bool& pending) {
        if (!tauntRearmsLines) {
            pending = true;
        } else if (tauntCount > 1) {
            pending = true;
            tauntCount = 0;
        }
    };
    const bool onScreen = IsOnScreen();
    if (arrivalLineEnabled) {
        if (arrivalLinePending) {
            if (onScreen && EnemyRogueHud::IsIdle()) {
                SpeakLine(properties.arrivalVoiceIndex, false, now);
                awaitingFirstArrival = arrivalLinePending = false;
            }
        } else if (!onScreen) {
            rearm(arrivalLinePending);
        }
    }
    // The departure line waits until the first arrival has been spoken. Once off screen, its
    // pending flag clears even if the HUD was busy and nothing was said.
    if (departureLineEnabled && !awaitingFirstArrival) {
        if (departureLinePending) {
            if (!onScreen) {
                if (EnemyRogueHud::IsIdle())
                    SpeakLine(properties.departureVoiceIndex, true, now);
                departureLinePending = false;
            }
        } else {
            rearm(departureLinePending);
        }
    }
    // Taunts play whenever the interval has passed and the HUD is idle, and each one counts toward
    // rearming.
    if (tauntLineEnabled && !awaitingFirstArrival && EnemyRogueHud::IsIdle()) {
        SpeakLine(properties.tauntVoiceIndex, false, now);
        ++tauntCount;
    }
}
