// The enemy aircraft's manoeuvres: roll, bank, loop, half loop, programmed turns, the edge loop, heading back, the
// evasion test and choice, and the frames of the roll and loop sheets.
#include "enemies/EnemyAircraft.h"

#include "display/SpriteImage.h"
#include "enemies/EnemyAircraftManager.h"
#include "enemies/EnemyFlyerRules.h"
#include "foundation/RandomNumber.h"
#include "foundation/Trigonometry.h"
#include "weapons/WeaponsServices.h"

#include <algorithm>
#include <cmath>

using namespace enemyflight;

namespace {

// Moves `value` toward `goal` by `amount`; true once it has reached or passed it (the value then is the goal).
bool MoveToward(double& value, double goal, double amount)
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

} // namespace

// The common start rule of the roll, bank, half loop and loop: in a steady behaviour, allowed by the record, the
// interval since the last manoeuvre passed, in flight. The direction draw (bit 16) picks the plus or minus kind.
void EnemyAircraft::StartAerobatic(uint32_t allowed, int32_t minus, int32_t plus, bool loopSound)
{
    const double now = weaponsservices::Now();
    const bool steady = behavior == Cruise || behavior == TailChase || behavior == HeadOn || behavior == Wander
        || behavior == Retreat;
    if (!steady || allowed != 1 || !(now > maneuverPhaseStartTime + properties.maneuverInterval) || mode != Flying)
        return;
    BeginAerobatic(RandomNumber::CoinFlip() ? plus : minus, now, loopSound);
}

void EnemyAircraft::BeginAerobatic(int32_t newBehavior, double now, bool loopSound)
{
    behavior = newBehavior;
    loopAngle = 0.0;
    turnRate = 0.0;
    height = altitude;
    maneuverPhaseStartTime = now;
    maneuverPhase = 0;
    if (loopSound) {
        if (properties.useLoopSound != 0)
            weaponsservices::PlayLocalizedSound(properties.loopSoundIndex, x, y);
    } else if (properties.useRollSound != 0) {
        weaponsservices::PlayLocalizedSound(properties.rollSoundIndex, x, y);
    }
}

void EnemyAircraft::SetAttitudeHeight(double degrees)
{
    height = altitude * (1.5 - 0.5 * Trigonometry::Cos(degrees * kDegreesToRadians));
}

void EnemyAircraft::StartRollManeuver()
{
    StartAerobatic(properties.canRoll, RollMinus, RollPlus, false);
}

void EnemyAircraft::StartBankManeuver()
{
    StartAerobatic(properties.canBank, BankMinus, BankPlus, false);
}

void EnemyAircraft::StartInvertedManeuver()
{
    StartAerobatic(properties.canFlyInverted, HalfLoopMinus, HalfLoopPlus, true);
}

void EnemyAircraft::StartLoopManeuver()
{
    StartAerobatic(properties.canLoop, Loop, Loop, true);
}

// The roll and the bank: out to `goal` degrees at 180 degrees per `time` (at once when the time is 0), hold, then
// on (a roll, which jumps from +-180 to -+180 first) or back to level.
void EnemyAircraft::AdvanceRollPhases(double goal, double time, double holdTime, bool throughInverted)
{
    const double now = weaponsservices::Now();
    const double amount = time > 0.0 ? weaponsservices::TimeStep() * 180.0 / time : 1.0e9;
    switch (maneuverPhase) {
    case 0:
        if (MoveToward(roll, goal, amount)) {
            if (throughInverted)
                roll = -goal;
            maneuverPhase = 1;
            maneuverPhaseStartTime = now;
        }
        break;
    case 1:
        if (now >= maneuverPhaseStartTime + holdTime) {
            maneuverPhase = 2;
            maneuverPhaseStartTime = now;
        }
        break;
    case 2:
        if (MoveToward(roll, 0.0, amount)) {
            maneuverPhase = 3;
            maneuverPhaseStartTime = now;
            behavior = Cruise;
        }
        break;
    default:
        break;
    }
    SetAttitudeHeight(roll);
}

void EnemyAircraft::UpdateRollingManeuver()
{
    AdvanceRollPhases(behavior == RollMinus ? -180.0 : 180.0, properties.rollTime, properties.rollHoldTime, true);
}

void EnemyAircraft::UpdateBankedManeuver()
{
    AdvanceRollPhases(behavior == BankMinus ? -90.0 : 90.0, properties.bankTime, properties.bankHoldTime, false);
}

void EnemyAircraft::UpdateLoopingManeuver()
{
    const double now = weaponsservices::Now();
    const double step = weaponsservices::TimeStep();
    const double rate = properties.loopTime > 0.0f ? 180.0 / properties.loopTime : 0.0;
    switch (maneuverPhase) {
    case 0:
        if (roll == 0.0 || MoveToward(roll, 0.0, step * rollRecoveryRate) || !(rollRecoveryRate > 0.0)) {
            roll = 0.0;
            maneuverPhase = 1;
            maneuverPhaseStartTime = now;
        }
        break;
    case 1:
        if (rate <= 0.0 || MoveToward(loopAngle, 180.0, step * rate)) {
            loopAngle = 180.0;
            maneuverPhase = 2;
            maneuverPhaseStartTime = now;
        }
        break;
    case 2:
        if (now >= maneuverPhaseStartTime + properties.loopHoldTime) {
            maneuverPhase = 3;
            maneuverPhaseStartTime = now;
        }
        break;
    case 3:
        if (rate <= 0.0 || MoveToward(loopAngle, 360.0, step * rate)) {
            loopAngle = 0.0;
            maneuverPhase = 4;
            maneuverPhaseStartTime = now;
            behavior = Cruise;
        }
        break;
    default:
        break;
    }
    SetAttitudeHeight(loopAngle);
}

// The half loop's phases: level the wings, climb over to inverted, hold, then half-roll upright the other way.
// `rollUp` makes the final half roll run from -180 up to 0 (else from +180 down).
void EnemyAircraft::AdvanceHalfLoopPhases(double now, double step, double time, double holdTime, bool rollUp)
{
    const double rate = time > 0.0 ? 180.0 / time : 0.0;
    switch (maneuverPhase) {
    case 0:
        if (roll == 0.0 || !(rollRecoveryRate > 0.0) || MoveToward(roll, 0.0, step * rollRecoveryRate)) {
            roll = 0.0;
            maneuverPhase = 1;
            maneuverPhaseStartTime = now;
        }
        SetAttitudeHeight(loopAngle);
        break;
    case 1:
        if (rate <= 0.0 || MoveToward(loopAngle, 180.0, step * rate)) {
            loopAngle = 180.0;
            maneuverPhase = 2;
            maneuverPhaseStartTime = now;
        }
        SetAttitudeHeight(loopAngle);
        break;
    case 2:
        if (now >= maneuverPhaseStartTime + holdTime) {
            maneuverPhase = 3;
            maneuverPhaseStartTime = now;
            roll = rollUp ? -180.0 : 180.0;
            loopAngle = 0.0;
            heading = heading < kPi ? heading + kPi : heading - kPi;
        }
        SetAttitudeHeight(180.0);
        break;
    case 3:
        if (rate <= 0.0 || MoveToward(roll, 0.0, step * rate)) {
            roll = 0.0;
            maneuverPhase = 4;
            maneuverPhaseStartTime = now;
            behavior = Cruise;
        }
        SetAttitudeHeight(roll);
        break;
    default:
        break;
    }
}

void EnemyAircraft::UpdateInvertedManeuver()
{
    AdvanceHalfLoopPhases(weaponsservices::Now(), weaponsservices::TimeStep(), properties.invertedTime,
        properties.invertedHoldTime, behavior == HalfLoopPlus);
}

void EnemyAircraft::SetUpEdgeAvoidanceLoopingManeuver()
{
    if (mode != Flying || properties.canFlyInverted == 0)
        return;
    const Collisions* grid = Collisions::collisions;
    if (grid == nullptr)
        return;
    const double distances[4] = {x - grid->fieldMinX, grid->fieldMaxX - x, y - grid->fieldMinY, grid->fieldMaxY - y};
    const double headings[4] = {-kPi / 2.0, kPi / 2.0, kPi, 0.0};
    uint32_t nearest = 0;
    for (uint32_t edge = 1; edge < 4; ++edge) {
        if (distances[edge] < distances[nearest])
            nearest = edge;
    }
    const double now = weaponsservices::Now();
    edgeLoopHeading = headings[nearest];
    edgeLoopTurn = WrapHalfTurn(edgeLoopHeading - heading);
    edgeLoopDuration = properties.loopTime;
    edgeLoopTurnRate = properties.loopTime > 0.0f ? edgeLoopTurn / properties.loopTime : 0.0;
    edgeLoopEndTime = now + properties.loopTime;
    if (!(properties.loopTime > 0.0f))
        heading = WrapFullTurn(heading + edgeLoopTurn);
    BeginAerobatic(EdgeLoop, now, true);
}

void EnemyAircraft::UpdateEdgeAvoidanceLoopingManeuver()
{
    const double now = weaponsservices::Now();
    const double step = weaponsservices::TimeStep();
    if (now < edgeLoopEndTime)
        heading = WrapFullTurn(heading + step * edgeLoopTurnRate);
    AdvanceHalfLoopPhases(now, step, properties.loopTime, properties.loopHoldTime, true);
}

void EnemyAircraft::BeginCenteringBearingMode()
{
    enemyflyer::BeginCenteringBearingMode(*this);
}

bool EnemyAircraft::EvasiveManeuverNeeded() const
{
    return enemyflyer::EvasionNeeded(*this, kPi / 4.0);
}

void EnemyAircraft::StartEvasiveManeuver()
{
    enum Candidate : uint32_t { Roll, LoopOver, HalfLoop, Bank, Programmed };
    uint32_t kinds[9];
    uint32_t programmed[9] = {};
    uint32_t count = 0;
    if (properties.canRoll == 1)
        kinds[count++] = Roll;
    if (properties.canLoop == 1)
        kinds[count++] = LoopOver;
    if (properties.canFlyInverted == 1)
        kinds[count++] = HalfLoop;
    if (properties.canBank == 1)
        kinds[count++] = Bank;
    for (uint32_t k = 0; k < EnemyAircraftPropertiesResource::kProgrammedManeuvers; ++k) {
        if (properties.allowProgrammedManeuver[k] == 1) {
            programmed[count] = k + 1;
            kinds[count++] = Programmed;
        }
    }
    const uint32_t pick = PickCandidate(count);
    if (pick == kNone)
        return;
    switch (kinds[pick]) {
    case Roll:
        StartRollManeuver();
        break;
    case LoopOver:
        StartLoopManeuver();
        break;
    case HalfLoop:
        StartInvertedManeuver();
        break;
    case Bank:
        StartBankManeuver();
        break;
    default:
        StartProgrammedManeuver(programmed[pick]);
        break;
    }
}

void EnemyAircraft::StartProgrammedManeuver(uint32_t kind)
{
    enemyflyer::StartProgrammedTurns(*this, kind);
}

double EnemyAircraft::UpdateSpecialManeuver()
{
    return enemyflyer::ProgrammedTurnRate(*this);
}

void EnemyAircraft::SetImage(uint32_t kind, SpriteImage* sheet, int64_t frame)
{
    if (sheet == nullptr) {
        imageKind = NoImage;
        image = nullptr;
        imageFrame = 0;
        return;
    }
    const int64_t last = sheet->frameCount > 0 ? sheet->frameCount - 1 : 0;
    imageKind = kind;
    image = sheet;
    imageFrame = static_cast<uint32_t>(std::clamp<int64_t>(frame, 0, last));
}

void EnemyAircraft::SetRollingImage()
{
    static const EnemyAircraftImages kNoImages {};
    const EnemyAircraftImages& sheets = images != nullptr ? *images : kNoImages;
    if (properties.useRollImage2 != 1) {
        roll = std::clamp(roll, -maxRoll, maxRoll);
    } else if (roll > 180.0) {
        roll -= 360.0;
    } else if (roll < -180.0) {
        roll += 360.0;
    }
    const auto frameOf = [](double value) {
        return std::isfinite(value) ? static_cast<int64_t>(std::clamp(value, -1.0e6, 1.0e6)) : 0;
    };
    // Without a roll step the sheets cannot be indexed: the normal image stands in.
    if (rollStep > 0.0) {
        if (roll > maxRoll) {
            SetImage(RollImage2, sheets.roll != nullptr ? sheets.roll2 : nullptr, frameOf((roll - maxRoll) / rollStep));
            return;
        }
        if (roll > rollHalfStep) {
            SetImage(RollImage, sheets.roll, frameOf((roll + rollHalfStep - 0.01) / rollStep) - 1);
            return;
        }
        if (roll < -maxRoll) {
            SetImage(
                RollImage2, sheets.roll != nullptr ? sheets.roll2 : nullptr, frameOf((roll + 360.0 - maxRoll) / rollStep));
            return;
        }
        if (roll < -rollHalfStep) {
            SetImage(RollImage, sheets.roll,
                properties.rollImageFrames / 2 + frameOf((rollHalfStep - roll - 0.01) / rollStep) - 1);
            return;
        }
    }
    SetImage(NormalImage, properties.useNormalImage == 1 ? sheets.normal : nullptr,
        isAnimated ? frameOf(animationFrame) : 0);
}

void EnemyAircraft::ChooseLoopImage(double angle)
{
    static const EnemyAircraftImages kNoImages {};
    const EnemyAircraftImages& sheets = images != nullptr ? *images : kNoImages;
    if (properties.useLoopImage != 1 || loopStep <= 0.0 || (angle >= 0.0 && angle <= loopHalfStep)
        || (angle > 360.0 - loopHalfStep && angle <= 360.0)) {
        SetImage(NormalImage, properties.useNormalImage == 1 ? sheets.normal : nullptr, 0);
        return;
    }
    const double frame = std::max(0.0, (angle - loopHalfStep) / loopStep);
    SetImage(LoopImage, sheets.loop, std::isfinite(frame) ? static_cast<int64_t>(std::min(frame, 1.0e6)) : 0);
}

void EnemyAircraft::SetLoopingImage()
{
    ChooseLoopImage(loopAngle);
}
