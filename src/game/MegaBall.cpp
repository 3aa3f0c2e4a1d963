// The mega ball: a glowing ball at the pickup point whose four beams lock onto enemies within its radius, reach
// them in a quarter second, strike once and retract.
#include "game/FrameUpdate.h"
#include "game/PowerUnits.h"
#include "game/GoodyPowers.h"

#include "display/SpriteImage.h"
#include "effects/DistortionList.h"
#include "player/GoodyPropertiesResource.h"
#include "player/PlayerAircraft.h"

#include <cmath>
#include <numbers>

// The one mega ball: StartSpecialMegaBall resets every field, and UpdateSpecialMegaBall advances
// it each frame while goodyMegaBallActive is set.
MegaBallState goodyMegaBall;

namespace {

using namespace specialsupport;

// A beam's fraction grows by 4 per second, so reaching a target takes 0.25 s and retracting takes
// another 0.25 s.
constexpr double kReachRate = 4.0; // a beam's phase lasts a quarter second
// Beam n becomes free to lock n × 0.25 s after the start, so the four beams come online at 0,
// 0.25, 0.5 and 0.75 s.
constexpr double kSlotStagger = 0.25;
// A ball living longer than 1.5 s grows and fades over 0.75 s each; a shorter life splits in half,
// e.g. 1.0 s gives 0.5 s of growth and 0.5 s of fade.
constexpr double kLongLife = 1.5;
constexpr double kGrowTime = 0.75;
constexpr double kTwoPi = 2.0 * std::numbers::pi;

// Slot numbers repeat between the aircraft and helicopter families, so a unit is matched by both
// its family flag and its slot.
bool HeldByBeam(const MegaBallState& ball, double isAircraft, uint16_t slot)
{
    for (uint32_t beam = 0; beam < MegaBallState::kBeams; ++beam) {
        if (ball.beamActive[beam] && ball.isAircraft[beam] == isAircraft && ball.unitIndex[beam] == slot)
            return true;
    }
    return false;
}

// The context handed through a family's forEach to OfferUnit; isAircraft is 1.0 for aircraft and
// 0.0 for helicopters.
struct LockOn {
    MegaBallState* ball = nullptr;
    double isAircraft = 1.0;
    double now = 0.0;
};

// Called once per unit of a family; a beam that takes the unit keeps its active, x and y pointers
// and reads them on later frames.
void OfferUnit(void* context, uint16_t slot, const bool* active, const double* x, const double* y)
{
    const LockOn& lock = *static_cast<const LockOn*>(context);
    MegaBallState& ball = *lock.ball;
    // Units that are null, inactive or already held by a beam are passed over.
    if (active == nullptr || !*active || HeldByBeam(ball, lock.isAircraft, slot))
        return;
    const double dx = *x - ball.x;
    const double dy = *y - ball.y;
    const double reach = ball.maximumRadius;
    // The full radius counts while the ball still grows.
    if (std::abs(dx) > reach || std::abs(dy) > reach || dx * dx + dy * dy > ball.maximumRadiusSquared)
        return;
    // The first beam that is idle and past its available time takes the unit; if none qualifies,
    // the unit waits for a later frame.
    for (uint32_t beam = 0; beam < MegaBallState::kBeams; ++beam) {
        if (ball.beamActive[beam] || lock.now < ball.availableTime[beam])
            continue;
        ball.beamActive[beam] = true;
        ball.phase[beam] = MegaBallState::kReaching;
        ball.phaseTime[beam] = lock.now;
        ball.isAircraft[beam] = lock.isAircraft;
        ball.unitIndex[beam] = slot;
        ball.targetActive[beam] = active;
        ball.targetX[beam] = x;
        ball.targetY[beam] = y;
        // The beam starts drawn from the ball's centre.
        ball.lastX[beam] = ball.x;
        ball.lastY[beam] = ball.y;
        ball.fraction[beam] = 0.0;
        Play(ball.beamSound);
        return;
    }
}

// Helicopters take the strike as aircraft do, as the mega bomb's ring gives it to both.
void Strike(const MegaBallState& ball, uint32_t beam)
{
    // An isAircraft of 1.0 picks the aircraft family; any other value picks helicopters.
    const SpecialUnitFamily* family = PowerUnits::Find(
        ball.isAircraft[beam] == 1.0 ? SpecialUnitKind::aircraft : SpecialUnitKind::helicopter);
    if (family != nullptr)
        StrikeUnit(*family, ball.unitIndex[beam], ball.enemyDamage, ball.x, ball.y, *ball.targetX[beam],
                   *ball.targetY[beam]);
}

// Each beam steps through reaching, striking and retracting; striking lasts a single update, so a
// target is hit once per lock.
void UpdateBeam(MegaBallState& ball, uint32_t beam, double now)
{
    switch (ball.phase[beam]) {
    case MegaBallState::kReaching:
        // For example, 0.1 s after phaseTime the fraction is 0.4.
        ball.fraction[beam] = (now - ball.phaseTime[beam]) * kReachRate;
        if (ball.fraction[beam] > 1.0) {
            ball.fraction[beam] = 1.0;
            ball.phase[beam] = MegaBallState::kStriking;
            ball.phaseTime[beam] = now;
        } else if (!*ball.targetActive[beam]) {
            // The retraction continues from the length reached.
            ball.fraction[beam] = 1.0 - ball.fraction[beam];
            ball.phase[beam] = MegaBallState::kRetracting;
            ball.phaseTime[beam] = now - ball.fraction[beam] / kReachRate;
            // The retraction is drawn from the target's last position.
            ball.lastX[beam] = *ball.targetX[beam];
            ball.lastY[beam] = *ball.targetY[beam];
        }
        break;
    case MegaBallState::kStriking:
        Strike(ball, beam);
        ball.phase[beam] = MegaBallState::kRetracting;
        ball.phaseTime[beam] = now;
        ball.lastX[beam] = *ball.targetX[beam];
        ball.lastY[beam] = *ball.targetY[beam];
        break;
    // Once the fraction passes 1 the beam is freed; its available time has already passed, so it
    // can lock again on the next frame.
    case MegaBallState::kRetracting:
        ball.fraction[beam] = (now - ball.phaseTime[beam]) * kReachRate;
        if (ball.fraction[beam] > 1.0) {
            ball.fraction[beam] = 1.0;
            ball.phase[beam] = MegaBallState::kDone;
            ball.beamActive[beam] = false;
        }
        break;
    // Any other phase frees the beam.
    default:
        ball.beamActive[beam] = false;
        break;
    }
}

} // namespace

// Without a record or a controlled plane nothing changes, not even goodyMegaBallActive.
void StartSpecialMegaBall(const GoodyPropertiesResource* record)
{
    const PlayerAircraft* plane = ControlledPlane();
    if (record == nullptr || plane == nullptr)
        return;
    MegaBallState& ball = goodyMegaBall;
    const double now = Now();
    goodyMegaBallActive = true;
    ball.x = plane->x;
    ball.y = plane->y;
    const double life = record->megaBallTime;
    ball.timeRemaining = ball.activeTime = life;
    ball.image = ImageOf(record->megaBallImageID);
    // A positive drawn width is required before it is divided into imageScale.
    ball.hasImage = ball.image != nullptr && ball.image->drawnWidth > 0.0;
    if (ball.hasImage)
        ball.imageScale = 1.0 / (0.5 * ball.image->drawnWidth);
    ball.maximumRadius = record->megaBallRadius;
    ball.maximumRadiusSquared = ball.maximumRadius * ball.maximumRadius;
    for (uint32_t beam = 0; beam < MegaBallState::kBeams; ++beam) {
        ball.beamActive[beam] = false;
        ball.phase[beam] = MegaBallState::kReaching;
        ball.phaseTime[beam] = 0.0;
        ball.fraction[beam] = 0.0;
        ball.isAircraft[beam] = 1.0;
        ball.unitIndex[beam] = MegaBallState::kNoUnit;
        ball.targetActive[beam] = nullptr;
        ball.targetX[beam] = ball.targetY[beam] = nullptr;
        ball.lastX[beam] = ball.lastY[beam] = 0.0;
        ball.availableTime[beam] = now + kSlotStagger * beam;
    }
    ball.startTime = now;
    ball.endTime = now + life;
    // For example, a life of 3 s grows until 0.75 s and fades from 2.25 s.
    const double grow = life > kLongLife ? kGrowTime : life / 2.0;
    ball.expandTime = now + grow;
    ball.fadeTime = ball.endTime - grow;
    ball.currentRadius = ball.opacity = 0.0;
    ball.enemyDamage = record->megaBallDamage;
    ball.endSound = SoundOf(record->endingSoundUsed, record->endingSoundIndex);
    ball.beamSound = SoundOf(record->beamSoundUsed, record->beamSoundIndex);
    ball.pulsePhase = 0.0;
    // The distortion starts once, at the ball's position, and its result is not kept.
    if (DistortionList::distortionList != nullptr)
        (void)DistortionList::distortionList->StartDistortion(record->megaBallDistortion, ball.x, ball.y, false,
                                                              nullptr, nullptr, nullptr);
}

void UpdateSpecialMegaBall()
{
    MegaBallState& ball = goodyMegaBall;
    const double step = FrameStep();
    const double now = Now();
    ball.timeRemaining -= step;
    // At zero the ball turns off and plays its ending sound, skipping this frame's beams.
    if (ball.timeRemaining <= 0.0) {
        ball.timeRemaining = 0.0;
        goodyMegaBallActive = false;
        Play(ball.endSound);
        return;
    }
    const double reach = ball.maximumRadius;
    if (now > ball.fadeTime) {
        ball.currentRadius = reach;
        const double span = ball.endTime - ball.fadeTime;
        // Opacity falls linearly to 0, e.g. 0.3 s into a 0.75 s fade it is 0.6.
        ball.opacity = span > 0.0 ? 1.0 - (now - ball.fadeTime) / span : 0.0;
    } else if (now > ball.expandTime) {
        ball.currentRadius = reach;
        ball.opacity = 1.0;
    } else {
        const double span = ball.expandTime - ball.startTime;
        const double f = span > 0.0 ? (now - ball.startTime) / span : 1.0;
        // f·(2 − f) eases out: at f = 0.5 the radius is already 0.75 of the maximum.
        ball.currentRadius = f * reach * (2.0 - f);
        ball.opacity = 1.0;
    }

    // Aircraft are offered first, so they claim free beams ahead of helicopters.
    const SpecialUnitKind kinds[] = {SpecialUnitKind::aircraft, SpecialUnitKind::helicopter};
    for (SpecialUnitKind kind : kinds) {
        const SpecialUnitFamily* family = PowerUnits::Find(kind);
        if (family == nullptr)
            continue;
        LockOn lock{&ball, kind == SpecialUnitKind::aircraft ? 1.0 : 0.0, now};
        family->forEach(&lock, OfferUnit);
    }
    // Beams are advanced after the offers, so a beam locked this frame starts at fraction 0.
    for (uint32_t beam = 0; beam < MegaBallState::kBeams; ++beam) {
        if (ball.beamActive[beam])
            UpdateBeam(ball, beam, now);
    }
    // The pulse turns two full cycles per second and is wrapped once per frame.
    ball.pulsePhase += step * 2.0 * kTwoPi;
    if (ball.pulsePhase >= kTwoPi)
        ball.pulsePhase -= kTwoPi;
}
