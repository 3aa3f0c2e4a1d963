// The rogue's manoeuvres: the aerobatics it shares with the enemy aircraft, its own evasion test and steering
// choice (with circling the player), and the frames of its roll and loop sheets.
#include "enemies/EnemyRogue.h"

#include "enemies/EnemyAerobatics.h"
#include "enemies/EnemyFlyerRules.h"
#include "enemies/EnemyRogueManager.h"

#include <cmath>

using namespace enemyflight;

namespace {

// The behaviours a roll, bank, loop or half loop may start from.
bool Steady(const EnemyRogue& rogue)
{
    // Relies on the order of the behaviour values: anything numerically from Cruise to
    // CircleAround qualifies except ReturnToField, so a value added inside that range becomes a
    // starting point too.
    return rogue.behavior >= EnemyRogue::Cruise && rogue.behavior <= EnemyRogue::CircleAround
        && rogue.behavior != EnemyRogue::ReturnToField;
}

const EnemyRogueImages& Sheets(const EnemyRogueImages* images)
{
    // A null images pointer yields this default-constructed set, so the frame setters below always
    // receive a reference.
    static const EnemyRogueImages kNoImages {};
    return images != nullptr ? *images : kNoImages;
}

} // namespace

void EnemyRogue::StartRollManeuver()
{
    // The two behaviour values are the minus and plus variants of the manoeuvre; the loop passes
    // Loop for both.
    enemyaerobatics::StartAerobatic(*this, Steady(*this), properties.canRoll, RollMinus, RollPlus, false);
}

void EnemyRogue::StartBankManeuver()
{
    enemyaerobatics::StartAerobatic(*this, Steady(*this), properties.canBank, BankMinus, BankPlus, false);
}

void EnemyRogue::StartInvertedManeuver()
{
    enemyaerobatics::StartAerobatic(*this, Steady(*this), properties.canFlyInverted, HalfLoopMinus, HalfLoopPlus,
        true);
}

void EnemyRogue::StartLoopManeuver()
{
    enemyaerobatics::StartAerobatic(*this, Steady(*this), properties.canLoop, Loop, Loop, true);
}

void EnemyRogue::StartProgrammedManeuver(uint32_t kind)
{
    enemyflyer::StartProgrammedTurns(*this, kind);
}

void EnemyRogue::StartEvasiveManeuver()
{
    enemyaerobatics::StartEvasive(*this);
}

void EnemyRogue::StartOtherManeuver()
{
    // Cruise and CircleAround are always added and four optional behaviours can join them, so
    // count runs from 2 to 6 and six slots suffice.
    int32_t candidates[6];
    uint32_t count = 0;
    candidates[count++] = Cruise;
    if (properties.allowBehaviour2 == 1)
        candidates[count++] = TailChase;
    if (properties.allowBehaviour3 == 1)
        candidates[count++] = HeadOn;
    if (properties.allowBehaviour4 == 1)
        candidates[count++] = Wander;
    if (properties.allowBehaviour5 == 1)
        candidates[count++] = Retreat;
    candidates[count++] = CircleAround;
    // With only allowBehaviour3 set, for example, the candidates are Cruise, HeadOn and
    // CircleAround and count is 3.
    behavior = candidates[PickCandidate(count)];
    const double now = weaponsservices::Now();
    if (behavior == CircleAround) {
        circlingChangeTime = now;
        // Dividing by 2^23 and subtracting 256 turns a crank value of 2^31 into 0 and 2^32 into
        // 256.
        circlingOffsetX = static_cast<double>(RandomNumber::Crank()) / 8388608.0 - 256.0;
        circlingOffsetY = static_cast<double>(RandomNumber::Crank()) / 8388608.0 - 256.0;
    }
    // Reset whichever behaviour was picked, not only for Wander.
    wanderTurnTime = now;
}

void EnemyRogue::SetUpEdgeAvoidanceLoopingManeuver()
{
    enemyaerobatics::SetUpEdgeLoop(*this);
}

void EnemyRogue::BeginCenteringBearingMode()
{
    enemyflyer::BeginCenteringBearingMode(*this);
}

void EnemyRogue::UpdateRollingManeuver()
{
    // A frozen rogue keeps its manoeuvre state unchanged; the edge-avoidance loop below updates
    // even while frozen.
    if (!enemyUnitsFrozen)
        enemyaerobatics::UpdateRolling(*this);
}

void EnemyRogue::UpdateLoopingManeuver()
{
    if (!enemyUnitsFrozen)
        enemyaerobatics::UpdateLooping(*this);
}

void EnemyRogue::UpdateInvertedManeuver()
{
    if (!enemyUnitsFrozen)
        enemyaerobatics::UpdateInverted(*this);
}

void EnemyRogue::UpdateBankedManeuver()
{
    if (!enemyUnitsFrozen)
        enemyaerobatics::UpdateBanked(*this);
}

void EnemyRogue::UpdateEdgeAvoidanceLoopingManeuver()
{
    enemyaerobatics::UpdateEdgeLoop(*this);
}

double EnemyRogue::UpdateSpecialManeuver()
{
    // A turn rate of 0 while frozen.
    return enemyUnitsFrozen ? 0.0 : enemyflyer::ProgrammedTurnRate(*this);
}

// Inside the awareness distance and within 30 degrees of the player's nose or tail.
bool EnemyRogue::EvasiveManeuverNeeded() const
{
    const EnemyTargets::Player player = EnemyTargets::CurrentPlayer();
    const double dx = x - player.x;
    const double dy = y - player.y;
    // Squared distances are compared, so no square root is needed.
    if (dx * dx + dy * dy > awarenessRangeSquared)
        return false;
    const double bearing = WrapFullTurn(Bearing(player.x, player.y, x, y));
    // fmod keeps the sign of its first argument, so a heading of -0.5 becomes kFullTurn - 0.5 once
    // kFullTurn is added.
    double playerHeading = std::fmod(player.heading, kFullTurn);
    if (playerHeading < 0.0)
        playerHeading += kFullTurn;
    const double off = std::fabs(WrapHalfTurn(bearing - playerHeading));
    // off lies in 0 to pi: up to pi/6 means within 30 degrees of the nose, from 5pi/6 within 30
    // degrees of the tail. With off = 0.4 the test passes; with off = 1.57 it fails.
    return off <= kPi / 6.0 || off >= 5.0 * kPi / 6.0;
}

void EnemyRogue::SetRollingImage()
{
    enemyaerobatics::SetRollImage(*this, Sheets(images), false, 0);
}

void EnemyRogue::SetLoopingImage()
{
    // loopAngle selects the frame from the loop sheet.
    enemyaerobatics::SetLoopImage(*this, Sheets(images), loopAngle);
}
