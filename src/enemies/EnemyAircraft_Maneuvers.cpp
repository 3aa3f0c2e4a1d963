// The enemy aircraft's manoeuvres: roll, bank, loop, half loop, programmed turns, the edge loop, heading back, the
// evasion test and choice, and the frames of the roll and loop sheets.
#include "enemies/EnemyAircraft.h"

#include "enemies/EnemyAerobatics.h"
#include "enemies/EnemyAircraftManager.h"
#include "enemies/EnemyFlyerRules.h"

#include <cmath>

using namespace enemyflight;

namespace {

// True only for cruise, tail chase, head-on, wander and retreat; any other behaviour value gives
// false, and each aerobatic start below passes this test as its second argument.
bool Steady(const EnemyAircraft& aircraft)
{
    const int32_t b = aircraft.behavior;
    return b == EnemyAircraft::Cruise || b == EnemyAircraft::TailChase || b == EnemyAircraft::HeadOn
        || b == EnemyAircraft::Wander || b == EnemyAircraft::Retreat;
}

const EnemyAircraftImages& Sheets(const EnemyAircraftImages* images)
{
    // Built once on first use and kept for the program's life, so a flyer without image sets still
    // hands the image setters a valid, default-constructed set.
    static const EnemyAircraftImages kNoImages {};
    return images != nullptr ? *images : kNoImages;
}

} // namespace

void EnemyAircraft::StartRollManeuver()
{
    // Each start passes the record's permission flag and the behaviour values for the two
    // directions; roll and bank pass false as the last argument, the half loop and loop true.
    enemyaerobatics::StartAerobatic(*this, Steady(*this), properties.canRoll, RollMinus, RollPlus, false);
}

void EnemyAircraft::StartBankManeuver()
{
    enemyaerobatics::StartAerobatic(*this, Steady(*this), properties.canBank, BankMinus, BankPlus, false);
}

void EnemyAircraft::StartInvertedManeuver()
{
    enemyaerobatics::StartAerobatic(*this, Steady(*this), properties.canFlyInverted, HalfLoopMinus, HalfLoopPlus,
        true);
}

void EnemyAircraft::StartLoopManeuver()
{
    // The loop has one behaviour value, so Loop is passed for both directions.
    enemyaerobatics::StartAerobatic(*this, Steady(*this), properties.canLoop, Loop, Loop, true);
}

void EnemyAircraft::UpdateRollingManeuver()
{
    enemyaerobatics::UpdateRolling(*this);
}

void EnemyAircraft::UpdateBankedManeuver()
{
    enemyaerobatics::UpdateBanked(*this);
}

void EnemyAircraft::UpdateLoopingManeuver()
{
    enemyaerobatics::UpdateLooping(*this);
}

void EnemyAircraft::UpdateInvertedManeuver()
{
    enemyaerobatics::UpdateInverted(*this);
}

void EnemyAircraft::SetUpEdgeAvoidanceLoopingManeuver()
{
    enemyaerobatics::SetUpEdgeLoop(*this);
}

void EnemyAircraft::UpdateEdgeAvoidanceLoopingManeuver()
{
    enemyaerobatics::UpdateEdgeLoop(*this);
}

void EnemyAircraft::BeginCenteringBearingMode()
{
    enemyflyer::BeginCenteringBearingMode(*this);
}

bool EnemyAircraft::EvasiveManeuverNeeded() const
{
    // A window of pi/4 means the aircraft counts as in the player's path when it lies within 45
    // degrees either side of the player's heading and inside the awareness range.
    return enemyflyer::EvasionNeeded(*this, kPi / 4.0);
}

void EnemyAircraft::StartEvasiveManeuver()
{
    enemyaerobatics::StartEvasive(*this);
}

void EnemyAircraft::StartProgrammedManeuver(uint32_t kind)
{
    // Kind 0 or 1 gives one step, 2 gives two, 3 gives three or four, 4 gives five or six, and
    // anything larger gives seven or eight.
    enemyflyer::StartProgrammedTurns(*this, kind);
}

double EnemyAircraft::UpdateSpecialManeuver()
{
    // Besides the rate, this advances the step index and returns the aircraft to cruise once the
    // last step settles.
    return enemyflyer::ProgrammedTurnRate(*this);
}

void EnemyAircraft::SetRollingImage()
{
    // Only animated aircraft take a frame from the animation counter; others always use frame 0.
    enemyaerobatics::SetRollImage(*this, Sheets(images), true,
        isAnimated ? enemyaerobatics::FrameOf(animationFrame) : 0);
}

void EnemyAircraft::ChooseLoopImage(double angle)
{
    enemyaerobatics::SetLoopImage(*this, Sheets(images), angle);
}

void EnemyAircraft::SetLoopingImage()
{
    ChooseLoopImage(loopAngle);
}
