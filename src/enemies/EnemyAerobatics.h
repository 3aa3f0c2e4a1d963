// The manoeuvres the enemy aircraft and the rogues fly alike: roll, bank, loop, half loop, the edge loop, the
// evasive pick and the frames of the roll and loop sheets (heading back and programmed turns are flyer rules).
#pragma once

#include "display/SpriteImage.h"
#include "enemies/EnemyFlight.h"
#include "foundation/RandomNumber.h"
#include "foundation/Trigonometry.h"
#include "weapons/WeaponsServices.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

// Each function works on a flyer's own fields by name (roll, loopAngle, maneuverPhase, heading, height, properties
// ...) and on its behaviour names (Flyer::Cruise, Flyer::Loop ...), which the two families number differently.
// Angles of roll and loop in degrees, headings in radians; times are the game clock's. Main thread only.
namespace enemyaerobatics {

// Moves `value` toward `goal` by `amount`; true once it has reached or passed it (the value then is the goal).
inline bool MoveToward(double& value, double goal, double amount)
{
    if (value < goal) {
        value += amount;
        if (value >= goal) {
            value = goal;
            return true;
        }
        return false;
    }
    value -= amount;
    if (value <= goal) {
        value = goal;
        return true;
    }
    return false;
}

template <typename Flyer>
void BeginAerobatic(Flyer& f, int32_t newBehavior, double now, bool loopSound)
{
    f.behavior = newBehavior;
    f.loopAngle = 0.0;
    f.turnRate = 0.0;
    f.height = f.altitude;
    f.maneuverPhaseStartTime = now;
    f.maneuverPhase = 0;
    if (loopSound) {
        if (f.properties.useLoopSound != 0)
            weaponsservices::PlayLocalizedSound(f.properties.loopSoundIndex, f.x, f.y);
    } else if (f.properties.useRollSound != 0) {
        weaponsservices::PlayLocalizedSound(f.properties.rollSoundIndex, f.x, f.y);
    }
}

// The common start rule of the roll, bank, half loop and loop: in a steady behaviour (the family says which),
// allowed by the record, the interval since the last manoeuvre passed, in flight. The direction draw (bit 16)
// picks the plus or minus kind.
template <typename Flyer>
void StartAerobatic(Flyer& f, bool steady, uint32_t allowed, int32_t minus, int32_t plus, bool loopSound)
{
    const double now = weaponsservices::Now();
    if (!steady || allowed != 1 || !(now > f.maneuverPhaseStartTime + f.properties.maneuverInterval)
        || f.mode != Flyer::Flying)
        return;
    BeginAerobatic(f, RandomNumber::CoinFlip() ? plus : minus, now, loopSound);
}

template <typename Flyer>
void SetAttitudeHeight(Flyer& f, double degrees)
{
    f.height = f.altitude * (1.5 - 0.5 * Trigonometry::Cos(degrees * enemyflight::kDegreesToRadians));
}

// The roll and the bank: out to `goal` degrees at 180 degrees per `time` (at once when the time is 0), hold, then
// on (a roll, which jumps from +-180 to -+180 first) or back to level.
template <typename Flyer>
void AdvanceRollPhases(Flyer& f, double goal, double time, double holdTime, bool throughInverted)
{
    const double now = weaponsservices::Now();
    const double amount = time > 0.0 ? weaponsservices::TimeStep() * 180.0 / time : 1.0e9;
    switch (f.maneuverPhase) {
    case 0:
        if (MoveToward(f.roll, goal, amount)) {
            if (throughInverted)
                f.roll = -goal;
            f.maneuverPhase = 1;
            f.maneuverPhaseStartTime = now;
        }
        break;
    case 1:
        if (now >= f.maneuverPhaseStartTime + holdTime) {
            f.maneuverPhase = 2;
            f.maneuverPhaseStartTime = now;
        }
        break;
    case 2:
        if (MoveToward(f.roll, 0.0, amount)) {
            f.maneuverPhase = 3;
            f.maneuverPhaseStartTime = now;
            f.behavior = Flyer::Cruise;
        }
        break;
    default:
        break;
    }
    SetAttitudeHeight(f, f.roll);
}

template <typename Flyer>
void UpdateRolling(Flyer& f)
{
    AdvanceRollPhases(f, f.behavior == Flyer::RollMinus ? -180.0 : 180.0, f.properties.rollTime,
        f.properties.rollHoldTime, true);
}

template <typename Flyer>
void UpdateBanked(Flyer& f)
{
    AdvanceRollPhases(f, f.behavior == Flyer::BankMinus ? -90.0 : 90.0, f.properties.bankTime,
        f.properties.bankHoldTime, false);
}

template <typename Flyer>
void UpdateLooping(Flyer& f)
{
    const double now = weaponsservices::Now();
    const double step = weaponsservices::TimeStep();
    const double rate = f.properties.loopTime > 0.0f ? 180.0 / f.properties.loopTime : 0.0;
    switch (f.maneuverPhase) {
    case 0:
        if (f.roll == 0.0 || MoveToward(f.roll, 0.0, step * f.rollRecoveryRate) || !(f.rollRecoveryRate > 0.0)) {
            f.roll = 0.0;
            f.maneuverPhase = 1;
            f.maneuverPhaseStartTime = now;
        }
        break;
    case 1:
        if (rate <= 0.0 || MoveToward(f.loopAngle, 180.0, step * rate)) {
            f.loopAngle = 180.0;
            f.maneuverPhase = 2;
            f.maneuverPhaseStartTime = now;
        }
        break;
    case 2:
        if (now >= f.maneuverPhaseStartTime + f.properties.loopHoldTime) {
            f.maneuverPhase = 3;
            f.maneuverPhaseStartTime = now;
        }
        break;
    case 3:
        if (rate <= 0.0 || MoveToward(f.loopAngle, 360.0, step * rate)) {
            f.loopAngle = 0.0;
            f.maneuverPhase = 4;
            f.maneuverPhaseStartTime = now;
            f.behavior = Flyer::Cruise;
        }
        break;
    default:
        break;
    }
    SetAttitudeHeight(f, f.loopAngle);
}

// The half loop's phases: level the wings, climb over to inverted, hold, then half-roll upright the other way.
// `rollUp` makes the final half roll run from -180 up to 0 (else from +180 down).
template <typename Flyer>
void AdvanceHalfLoopPhases(Flyer& f, double now, double step, double time, double holdTime, bool rollUp)
{
    const double rate = time > 0.0 ? 180.0 / time : 0.0;
    switch (f.maneuverPhase) {
    case 0:
        if (f.roll == 0.0 || !(f.rollRecoveryRate > 0.0) || MoveToward(f.roll, 0.0, step * f.rollRecoveryRate)) {
            f.roll = 0.0;
            f.maneuverPhase = 1;
            f.maneuverPhaseStartTime = now;
        }
        SetAttitudeHeight(f, f.loopAngle);
        break;
    case 1:
        if (rate <= 0.0 || MoveToward(f.loopAngle, 180.0, step * rate)) {
            f.loopAngle = 180.0;
            f.maneuverPhase = 2;
            f.maneuverPhaseStartTime = now;
        }
        SetAttitudeHeight(f, f.loopAngle);
        break;
    case 2:
        if (now >= f.maneuverPhaseStartTime + holdTime) {
            f.maneuverPhase = 3;
            f.maneuverPhaseStartTime = now;
            f.roll = rollUp ? -180.0 : 180.0;
            f.loopAngle = 0.0;
            f.heading = f.heading < enemyflight::kPi ? f.heading + enemyflight::kPi : f.heading - enemyflight::kPi;
        }
        SetAttitudeHeight(f, 180.0);
        break;
    case 3:
        if (rate <= 0.0 || MoveToward(f.roll, 0.0, step * rate)) {
            f.roll = 0.0;
            f.maneuverPhase = 4;
            f.maneuverPhaseStartTime = now;
            f.behavior = Flyer::Cruise;
        }
        SetAttitudeHeight(f, f.roll);
        break;
    default:
        break;
    }
}

template <typename Flyer>
void UpdateInverted(Flyer& f)
{
    AdvanceHalfLoopPhases(f, weaponsservices::Now(), weaponsservices::TimeStep(), f.properties.invertedTime,
        f.properties.invertedHoldTime, f.behavior == Flyer::HalfLoopPlus);
}

// The looping turn away from the nearest edge of the play field (left, right, bottom, top; strictly nearer wins).
template <typename Flyer>
void SetUpEdgeLoop(Flyer& f)
{
    if (f.mode != Flyer::Flying || f.properties.canFlyInverted == 0)
        return;
    const Collisions* grid = Collisions::collisions;
    if (grid == nullptr)
        return;
    const double distances[4] = {
        f.x - grid->fieldMinX, grid->fieldMaxX - f.x, f.y - grid->fieldMinY, grid->fieldMaxY - f.y};
    const double headings[4] = {-enemyflight::kPi / 2.0, enemyflight::kPi / 2.0, enemyflight::kPi, 0.0};
    uint32_t nearest = 0;
    for (uint32_t edge = 1; edge < 4; ++edge) {
        if (distances[edge] < distances[nearest])
            nearest = edge;
    }
    const double now = weaponsservices::Now();
    const double loopTime = f.properties.loopTime;
    f.edgeLoopHeading = headings[nearest];
    f.edgeLoopTurn = enemyflight::WrapHalfTurn(f.edgeLoopHeading - f.heading);
    f.edgeLoopDuration = loopTime;
    f.edgeLoopTurnRate = loopTime > 0.0 ? f.edgeLoopTurn / loopTime : 0.0;
    f.edgeLoopEndTime = now + loopTime;
    if (!(loopTime > 0.0))
        f.heading = enemyflight::WrapFullTurn(f.heading + f.edgeLoopTurn);
    BeginAerobatic(f, Flyer::EdgeLoop, now, true);
}

template <typename Flyer>
void UpdateEdgeLoop(Flyer& f)
{
    const double now = weaponsservices::Now();
    const double step = weaponsservices::TimeStep();
    if (now < f.edgeLoopEndTime)
        f.heading = enemyflight::WrapFullTurn(f.heading + step * f.edgeLoopTurnRate);
    AdvanceHalfLoopPhases(f, now, step, f.properties.loopTime, f.properties.loopHoldTime, true);
}

// The evasive pick among the record's aerobatics (roll, loop, half loop, bank) and programmed sequences 1 to 5; a
// type without any candidate starts nothing.
template <typename Flyer>
void StartEvasive(Flyer& f)
{
    enum Candidate : uint32_t { Roll, LoopOver, HalfLoop, Bank, Programmed };
    uint32_t kinds[9];
    uint32_t programmed[9] = {};
    uint32_t count = 0;
    const auto& p = f.properties;
    if (p.canRoll == 1)
        kinds[count++] = Roll;
    if (p.canLoop == 1)
        kinds[count++] = LoopOver;
    if (p.canFlyInverted == 1)
        kinds[count++] = HalfLoop;
    if (p.canBank == 1)
        kinds[count++] = Bank;
    for (uint32_t k = 0; k < 5; ++k) {
        if (p.allowProgrammedManeuver[k] == 1) {
            programmed[count] = k + 1;
            kinds[count++] = Programmed;
        }
    }
    const uint32_t pick = enemyflight::PickCandidate(count);
    if (pick == enemyflight::kNone)
        return;
    switch (kinds[pick]) {
    case Roll:
        f.StartRollManeuver();
        break;
    case LoopOver:
        f.StartLoopManeuver();
        break;
    case HalfLoop:
        f.StartInvertedManeuver();
        break;
    case Bank:
        f.StartBankManeuver();
        break;
    default:
        f.StartProgrammedManeuver(programmed[pick]);
        break;
    }
}

// A frame number of a sheet within its frames; none at all (kind 0) without the sheet.
template <typename Flyer>
void SetImage(Flyer& f, uint32_t kind, SpriteImage* sheet, int64_t frame)
{
    if (sheet == nullptr) {
        f.imageKind = Flyer::NoImage;
        f.image = nullptr;
        f.imageFrame = 0;
        return;
    }
    const int64_t last = sheet->frameCount > 0 ? sheet->frameCount - 1 : 0;
    f.imageKind = kind;
    f.image = sheet;
    f.imageFrame = static_cast<uint32_t>(std::clamp<int64_t>(frame, 0, last));
}

inline int64_t FrameOf(double value)
{
    return std::isfinite(value) ? static_cast<int64_t>(std::clamp(value, -1.0e6, 1.0e6)) : 0;
}

// The image for the roll angle: the roll sheet out to the largest bank, the second sheet beyond it, the normal
// image (at `normalFrame`) near level. Without a second sheet the roll is held within the largest bank; with one,
// `wrapsHalfTurn` brings a roll beyond +-180 back by one turn.
template <typename Flyer, typename Images>
void SetRollImage(Flyer& f, const Images& sheets, bool wrapsHalfTurn, int64_t normalFrame)
{
    if (f.properties.useRollImage2 != 1) {
        f.roll = std::clamp(f.roll, -f.maxRoll, f.maxRoll);
    } else if (wrapsHalfTurn) {
        if (f.roll > 180.0)
            f.roll -= 360.0;
        else if (f.roll < -180.0)
            f.roll += 360.0;
    }
    // Without a roll step the sheets cannot be indexed: the normal image stands in.
    if (f.rollStep > 0.0) {
        SpriteImage* second = sheets.roll != nullptr ? sheets.roll2 : nullptr;
        if (f.roll > f.maxRoll) {
            SetImage(f, Flyer::RollImage2, second, FrameOf((f.roll - f.maxRoll) / f.rollStep));
            return;
        }
        if (f.roll > f.rollHalfStep) {
            SetImage(f, Flyer::RollImage, sheets.roll, FrameOf((f.roll + f.rollHalfStep - 0.01) / f.rollStep) - 1);
            return;
        }
        if (f.roll < -f.maxRoll) {
            SetImage(f, Flyer::RollImage2, second, FrameOf((f.roll + 360.0 - f.maxRoll) / f.rollStep));
            return;
        }
        if (f.roll < -f.rollHalfStep) {
            SetImage(f, Flyer::RollImage, sheets.roll,
                f.properties.rollImageFrames / 2 + FrameOf((f.rollHalfStep - f.roll - 0.01) / f.rollStep) - 1);
            return;
        }
    }
    SetImage(f, Flyer::NormalImage, f.properties.useNormalImage == 1 ? sheets.normal : nullptr, normalFrame);
}

// The image for a loop angle: the loop sheet away from level, the normal image near it.
template <typename Flyer, typename Images>
void SetLoopImage(Flyer& f, const Images& sheets, double angle)
{
    if (f.properties.useLoopImage != 1 || f.loopStep <= 0.0 || (angle >= 0.0 && angle <= f.loopHalfStep)
        || (angle > 360.0 - f.loopHalfStep && angle <= 360.0)) {
        SetImage(f, Flyer::NormalImage, f.properties.useNormalImage == 1 ? sheets.normal : nullptr, 0);
        return;
    }
    const double frame = std::max(0.0, (angle - f.loopHalfStep) / f.loopStep);
    SetImage(f, Flyer::LoopImage, sheets.loop, std::isfinite(frame) ? static_cast<int64_t>(std::min(frame, 1.0e6)) : 0);
}

} // namespace enemyaerobatics
