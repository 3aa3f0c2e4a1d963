// The flying player plane: the frame's commands, manoeuvres, thrust, movement, fuel and its warnings, and edges.
#include "player/PlayerAircraft.h"

#include "player/AirframePose.h"
#include "player/PlayerWarnings.h"

#include "audio/SoundEffects.h"
#include "display/SpriteImage.h"
#include "effects/Collisions.h"
#include "shell/General.h"
#include "shell/UserInfo.h"
#include "shell/UserStatistic.h"
#include "weapons/WeaponsServices.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kFullTurn = 6.283185307179586;
constexpr double kDegreesToRadians = 0.017453292519943295;
// The stall's nose wobbles four times a second by 5 degrees.
constexpr double kWobbleRate = 8.0 * kPi;
constexpr double kWobbleAngle = 0.08726646;
// Double tap while strafing: steps of a tap at most this far apart.
constexpr double kTapWindow = 0.25;
// Beyond the collision field's edges a plane may stray this far.
constexpr double kEdgeMargin = 512.0;

// Only one turn is added or removed. For example 7.0 becomes about 0.717, but -7.0 becomes about
// -0.717 and stays negative.
double WrapOnce(double angle)
{
    if (angle >= kFullTurn)
        return angle - kFullTurn;
    if (angle < 0.0)
        return angle + kFullTurn;
    return angle;
}

// Turn commands outside [-1, 1] count as none.
double ValidTurn(double turn)
{
    // NaN fails both comparisons, so it also counts as no turn.
    return turn >= -1.0 && turn <= 1.0 ? turn : 0.0;
}

// Moves by at most change and never overshoots the target. Example: value 0.3, target 0, change
// 0.5 lands exactly on 0, which lets callers test the result with ==.
double Toward(double value, double target, double change)
{
    return value < target ? std::min(value + change, target) : std::max(value - change, target);
}

void Count(UserInfo* userInfo, uint32_t statistic)
{
    if (userInfo != nullptr)
        userInfo->IncrementStatistic(statistic);
}

} // namespace

// ---- The frame's commands ----

void PlayerAircraft::ActivateAfterburner(double amount)
{
    // UpdateFlying clears this input at the end of every frame, so the afterburner must be
    // commanded again each frame.
    if (!automaticControl)
        afterburnerInput = static_cast<float>(amount);
}

// Besides storing the frame's turn, this detects a double tap while strafing. Trace for +1: the
// first press sets the direction, the next frame still pressed counts 1, the release counts 2, and
// a second press counts 3, which starts the roll. Reversing the direction, or a gap longer than
// kTapWindow between counted steps, clears the tap.
void PlayerAircraft::TurnAircraft(double turn)
{
    if (automaticControl)
        return;
    turnInput = static_cast<float>(turn);
    const double now = Now();
    const auto clearTap = [this] {
        wiggleDirection = 0;
        wiggleCount = 0;
        wiggleTime = 0.0F;
        wiggleLast = 0;
    };
    if (maneuver != kStrafing) {
        clearTap();
        return;
    }
    // A turn beyond 0.5 either way counts as pressed; anything else counts as neutral.
    const int32_t d = turn < -0.5 ? -1 : (turn > 0.5 ? 1 : 0);
    if (wiggleDirection == 0) {
        if (d != 0) {
            wiggleDirection = d;
            wiggleCount = 0;
            wiggleLast = 0;
            wiggleTime = static_cast<float>(now);
        }
    } else if (now - wiggleTime > kTapWindow || d == -wiggleDirection) {
        clearTap();
    } else {
        if ((wiggleLast == 0 && d == wiggleDirection) || (wiggleLast == wiggleDirection && d == 0)) {
            ++wiggleCount;
            wiggleTime = static_cast<float>(now);
        }
        wiggleLast = d;
    }
    // The roll goes the tapped way, and strafing is dropped first so the roll can start from no
    // manoeuvre.
    if (wiggleCount > 2) {
        const bool negative = wiggleDirection < 0;
        strafingRequested = false;
        maneuver = kNoManeuver;
        clearTap();
        StartRollManeuver(negative);
    }
}

void PlayerAircraft::SetStrafing()
{
    // This is only a request for this frame; UpdateFlying clears it, so strafing lasts only while
    // it is asked for every frame.
    if (properties.canStrafe != 0 && !automaticControl && (maneuver == kNoManeuver || maneuver == kStrafing))
        strafingRequested = true;
}

namespace {

// The shared rules of a roll, loop or stall start; false when it may not start now.
bool MayStartManeuver(const PlayerAircraft& plane, bool able, double now)
{
    // maneuverTime holds the start of the last manoeuvre or the end of its last phase. Example:
    // time 10 with an interval of 2 refuses any start up to now = 12, unless cheatSwitch2 is set.
    const bool delayed = plane.maneuverTime + plane.properties.maneuverInterval >= now;
    if (delayed && !(General::general != nullptr && General::general->cheatSwitch2))
        return false;
    return plane.mode == PlayerAircraft::kFlying && able && !plane.automaticControl && !plane.mechaActive;
}

void StartSound(const PlayerAircraft& plane, bool used, uint32_t categoryIndex)
{
    if (used && plane.soundEffects != nullptr)
        (void)plane.soundEffects->PlayLocalizedSound(categoryIndex, plane.x, plane.y,
            SoundEffectsPriority::NeverCutOff, nullptr, 0.0, nullptr);
}

// Every manoeuvre starts level: pitch 0, no turn rate, base height, phase 0.
void BeginManeuver(PlayerAircraft& plane, uint32_t maneuver, double now)
{
    plane.maneuver = maneuver;
    plane.pitch = 0.0F;
    plane.turnRate = 0.0F;
    plane.height = plane.baseHeight;
    plane.maneuverTime = static_cast<float>(now);
    plane.maneuverPhase = 0;
}

// A roll, loop or stall from level flight, with its start sound; false when it may not start now.
bool TryManeuver(PlayerAircraft& plane, uint32_t maneuver, bool able, bool soundUsed, uint32_t soundIndex)
{
    // Both a running manoeuvre and the shared rules block the start; when blocked, no sound plays.
    const double now = weaponsservices::Now();
    if (plane.maneuver != PlayerAircraft::kNoManeuver || !MayStartManeuver(plane, able, now))
        return false;
    BeginManeuver(plane, maneuver, now);
    StartSound(plane, soundUsed, soundIndex);
    return true;
}

// The roll (3) or loop (4) entry of the record's aircraft sounds.
bool SoundUsed(const PlayerAircraft& plane, uint32_t sound)
{
    return plane.properties.aircraftSoundUsed[sound] != 0;
}

} // namespace

// A roll may start if the record allows either a full roll or a knife edge; phase 0 of the roll
// picks which one happens.
void PlayerAircraft::StartRollManeuver(bool negative)
{
    constexpr uint32_t kSound = PlayerAircraftPropertiesResource::kRollSound;
    (void)TryManeuver(*this, negative ? kRollNegative : kRollPositive,
        properties.canFullRoll != 0 || properties.canKnifeEdge != 0, SoundUsed(*this, kSound),
        properties.aircraftSoundIndexes[kSound]);
}

void PlayerAircraft::StartLoopManeuver()
{
    // While another manoeuvre runs the command only asks the loop to go on round.
    if (maneuver != kNoManeuver) {
        loopRequested = true;
        return;
    }
    constexpr uint32_t kSound = PlayerAircraftPropertiesResource::kLoopSound;
    (void)TryManeuver(*this, kLoop, properties.canFullLoop != 0 || properties.canImmelmann != 0,
        SoundUsed(*this, kSound), properties.aircraftSoundIndexes[kSound]);
}

void PlayerAircraft::StartAerobrakeManeuver()
{
    // Starting also sets the request flag, so the stall's nose-up phase does not end on its first
    // frame. After that the flag is cleared each frame, and the stall holds only while this
    // command repeats.
    if (maneuver != kNoManeuver) {
        aerobrakeRequested = true;
        return;
    }
    if (TryManeuver(*this, kStall, properties.canAerobrake != 0, properties.hasAerobrakeSound != 0,
            properties.aerobrakeSoundIndex)) {
        aerobrakeRequested = true;
        Count(userInfo, kAerobrakesStatistic);
    }
}

void PlayerAircraft::StartSpecialLoopManeuver(double newHeading)
{
    // Unlike the other starts, this one skips the manoeuvre interval and the mecha check, and it
    // interrupts any running manoeuvre except a special loop.
    if (maneuver == kSpecialLoop || maneuver == kSpecialLoopRollOut || mode != kFlying || automaticControl)
        return;
    if (properties.canFullLoop == 0 && properties.canImmelmann == 0)
        return;
    const double now = Now();
    specialLoopHeading = static_cast<float>(newHeading);
    // Example: heading 0, new heading pi/2, half time 1 s gives a turn rate of pi/2 per second.
    // Loop adds this rate until specialLoopEnd.
    specialLoopTurn = static_cast<float>(weaponsservices::FoldAngle(newHeading - heading));
    specialLoopDuration = properties.loopHalfTime;
    specialLoopTurnRate = specialLoopDuration > 0.0F ? specialLoopTurn / specialLoopDuration : 0.0F;
    specialLoopEnd = static_cast<float>(now + specialLoopDuration);
    BeginManeuver(*this, kSpecialLoop, now);
    StartSound(*this, SoundUsed(*this, PlayerAircraftPropertiesResource::kLoopSound),
        properties.aircraftSoundIndexes[PlayerAircraftPropertiesResource::kLoopSound]);
}

void PlayerAircraft::InitiateExtraPush(double strength, double direction)
{
    // Only the size of the strength is used; the direction alone sets the way of the push.
    pushStrength = static_cast<float>(std::fabs(strength));
    pushDirection = static_cast<float>(direction);
    // A push lasts two seconds.
    pushDecay = 0.5F * pushStrength;
    pushCos = static_cast<float>(Trigonometry::Cos(direction));
    pushSin = static_cast<float>(Trigonometry::Sin(direction));
    pushActive = true;
    pushHeading = heading;
}

void PlayerAircraft::ShipWasTeleported()
{
    // UpdateFlying reads and clears this in the same frame, so trails stay off for one frame only.
    teleported = true;
}

// ---- Manoeuvres ----

namespace {

// The plane climbs with its attitude: 1.5 times its base height at 90 degrees, twice at 180.
void HeightFor(PlayerAircraft& plane, double degrees)
{
    // At 360 degrees the cosine brings the height back to the base height.
    plane.height = static_cast<float>(plane.baseHeight * (1.5 - 0.5 * std::cos(degrees * kDegreesToRadians)));
}

void EndPhase(PlayerAircraft& plane, uint32_t phase, double now)
{
    plane.maneuverPhase = phase;
    plane.maneuverTime = static_cast<float>(now);
}

// The last phase: the manoeuvre is over and its end time starts the interval before the next.
void EndManeuver(PlayerAircraft& plane, uint32_t phase, double now)
{
    EndPhase(plane, phase, now);
    plane.maneuver = PlayerAircraft::kNoManeuver;
}

// A pause of the manoeuvre, counted from the start of its phase.
void PauseThen(PlayerAircraft& plane, double pause, uint32_t next, double now)
{
    // maneuverTime was set when the phase began, so the pause counts from the start of the current
    // phase.
    if (now - plane.maneuverTime >= pause)
        EndPhase(plane, next, now);
}

// Turn and lean from the turn command u; a stall steers with its turn share and does not lean.
void Steer(PlayerAircraft& plane, double u, double step, double turnShare, bool lean)
{
    // The turn rate ramps toward u x share x maximumTurnRate at turnAcceleration. Example: u 0.5,
    // 90 deg/s maximum, 180 deg/s² acceleration, step 0.1 s: the rate rises by 18 degrees per
    // frame up to 45 deg/s. The roll chases 0.99 u x maximumRoll by bank steps and rocks around
    // that value once it gets there.
    const PlayerAircraftPropertiesResource& record = plane.properties;
    const double acceleration = step * record.turnAcceleration * kDegreesToRadians;
    const double limit = u * turnShare * record.maximumTurnRate * kDegreesToRadians;
    const double bank = step * u * record.bankRate;
    const double leanLimit = 0.99 * u * plane.maximumRoll;
    if (u > 0.0) {
        plane.turnRate = static_cast<float>(std::min(plane.turnRate + acceleration, limit));
        if (lean) {
            if (plane.roll < leanLimit)
                plane.roll = static_cast<float>(std::min(plane.roll + bank, 0.99 * plane.maximumRoll));
            else
                plane.roll = static_cast<float>(plane.roll - bank);
        }
    } else if (u < 0.0) {
        plane.turnRate = static_cast<float>(std::max(plane.turnRate - acceleration, limit));
        if (lean) {
            if (plane.roll > leanLimit)
                plane.roll = static_cast<float>(std::max(plane.roll + bank, -0.99 * plane.maximumRoll));
            else
                plane.roll = static_cast<float>(plane.roll - bank);
        }
    } else {
        // With no command, the turn rate and the lean both decay toward zero without passing it.
        plane.turnRate = static_cast<float>(Toward(plane.turnRate, 0.0, acceleration));
        if (lean)
            plane.roll = static_cast<float>(Toward(plane.roll, 0.0, step * record.bankRate));
    }
}

void BarrelRoll(PlayerAircraft& plane, double u, double step, double now, UserInfo* userInfo)
{
    const PlayerAircraftPropertiesResource& record = plane.properties;
    const bool negative = plane.maneuver == PlayerAircraft::kRollNegative;
    const double s = negative ? -1.0 : 1.0;
    // The rate is in degrees per second, for example a half time of 0.5 s gives 360 deg/s.
    const double rate = 180.0 / record.rollHalfTime;
    switch (plane.maneuverPhase) {
    case 0: {
        plane.roll = static_cast<float>(plane.roll + s * step * rate);
        if (s * plane.roll >= 90.0) {
            // At 90 degrees the roll becomes a knife edge when the record allows one and either
            // the stick is not held the roll's way or full rolls are not allowed. Otherwise it
            // goes on round.
            const bool heldOn = negative ? (u >= -1.0 && u < 0.0) : (u > 0.0 && u <= 1.0);
            if (record.canKnifeEdge != 0 && (!heldOn || record.canFullRoll != 1)) {
                plane.maneuver = negative ? PlayerAircraft::kKnifeEdgeNegative : PlayerAircraft::kKnifeEdgePositive;
                EndPhase(plane, 0, now);
                Count(userInfo, kKnifeEdgePassesStatistic);
            } else {
                plane.maneuverPhase = 1;
                Count(userInfo, kBarrelRollsStatistic);
            }
        }
        break;
    }
    case 1:
        plane.roll = static_cast<float>(plane.roll + s * step * rate);
        if (s * plane.roll >= 180.0) {
            // 180 and -180 are the same attitude. Flipping the sign lets phase 3 keep adding the
            // same way until it crosses 0.
            plane.roll = static_cast<float>(-s * 180.0);
            EndPhase(plane, 2, now);
        }
        break;
    case 2:
        PauseThen(plane, record.invertedPauseTime, 3, now);
        break;
    case 3:
        plane.roll = static_cast<float>(plane.roll + s * step * rate);
        if (s * plane.roll >= 0.0) {
            plane.roll = 0.0F;
            EndManeuver(plane, 4, now);
        }
        break;
    default:
        plane.maneuver = PlayerAircraft::kNoManeuver;
        break;
    }
    // The height follows the roll, reaching twice the base height inverted.
    HeightFor(plane, plane.roll);
}

void KnifeEdge(PlayerAircraft& plane, double step, double now)
{
    const PlayerAircraftPropertiesResource& record = plane.properties;
    if (plane.maneuverPhase == 0) {
        // The hold counts from the EndPhase at 90 degrees, then the wings come back level at the
        // roll rate.
        if (now - plane.maneuverTime >= record.knifeEdgeHoldTime)
            plane.maneuverPhase = 1;
    } else if (plane.maneuverPhase == 1) {
        plane.roll = static_cast<float>(Toward(plane.roll, 0.0, step * 180.0 / record.rollHalfTime));
        if (plane.roll == 0.0F) {
            EndManeuver(plane, 2, now);
        }
    } else {
        plane.maneuver = PlayerAircraft::kNoManeuver;
    }
    HeightFor(plane, plane.roll);
}

void Loop(PlayerAircraft& plane, double step, double now, UserInfo* userInfo)
{
    const PlayerAircraftPropertiesResource& record = plane.properties;
    const bool special = plane.maneuver == PlayerAircraft::kSpecialLoop;
    if (special && now < plane.specialLoopEnd)
        plane.heading = static_cast<float>(plane.heading + step * plane.specialLoopTurnRate);
    // A zero half time makes climb jump straight to its top, so each half of the loop takes one
    // frame.
    const double rate = record.loopHalfTime > 0.0F ? 180.0 / record.loopHalfTime : 0.0;
    const auto climb = [&](double top) {
        plane.pitch = rate > 0.0 ? static_cast<float>(std::min(plane.pitch + step * rate, top))
                                 : static_cast<float>(top);
    };
    switch (plane.maneuverPhase) {
    case 0:
        plane.roll = static_cast<float>(Toward(plane.roll, 0.0, step * record.bankRate));
        if (plane.roll == 0.0F)
            EndPhase(plane, 1, now);
        break;
    case 1:
        climb(180.0);
        if (plane.pitch >= 180.0F)
            EndPhase(plane, 2, now);
        HeightFor(plane, plane.pitch);
        break;
    case 2:
        // The check runs in the frame after the top of the loop is reached, using that frame's
        // loop command. The loop goes full circle when it is asked for, allowed, and not special,
        // or whenever an Immelmann is not allowed. Otherwise it rolls out.
        if ((plane.loopRequested && record.canFullLoop == 1 && !special) || record.canImmelmann == 0) {
            plane.maneuverPhase = 3;
            Count(userInfo, kFullLoopsStatistic);
        } else {
            plane.maneuver = special ? PlayerAircraft::kSpecialLoopRollOut : PlayerAircraft::kImmelmannRollOut;
            EndPhase(plane, 0, now);
            Count(userInfo, kHalfLoopsStatistic);
        }
        break;
    case 3:
        PauseThen(plane, record.loopTopPauseTime, 4, now);
        break;
    case 4:
        // The second half climbs from 180 to 360, then the pitch is reset to 0.
        climb(360.0);
        HeightFor(plane, plane.pitch);
        if (plane.pitch >= 360.0F) {
            plane.pitch = 0.0F;
            EndManeuver(plane, 5, now);
        }
        break;
    default:
        plane.maneuver = PlayerAircraft::kNoManeuver;
        break;
    }
}

void RollOut(PlayerAircraft& plane, double step, double now)
{
    const PlayerAircraftPropertiesResource& record = plane.properties;
    if (plane.maneuverPhase == 0) {
        if (now - plane.maneuverTime < record.rollOutPauseTime)
            return;
        // The plane comes out of the half loop upside down and facing the other way. The reverse
        // keeps a heading in [0, 2pi) inside that range. The escort headings are just offset by
        // pi, and their turn springs fold the error.
        plane.roll = 180.0F;
        plane.pitch = 0.0F;
        const auto reverse = [](float angle) { return static_cast<float>(angle < kPi ? angle + kPi : angle - kPi); };
        plane.heading = reverse(plane.heading);
        if (plane.escortActive) {
            plane.escort1Heading = static_cast<float>(plane.escort1Heading + kPi);
            plane.escort2Heading = static_cast<float>(plane.escort2Heading + kPi);
        }
        EndPhase(plane, 1, now);
    } else if (plane.maneuverPhase == 1) {
        // The roll unwinds from 180 to 0 over rollOutTime, and the height falls back with it.
        plane.roll = static_cast<float>(plane.roll - step * 180.0 / record.rollOutTime);
        HeightFor(plane, plane.roll);
        if (plane.roll <= 0.0F) {
            plane.roll = 0.0F;
            // After a special loop the delay must not hold back the next manoeuvre.
            const bool special = plane.maneuver == PlayerAircraft::kSpecialLoopRollOut;
            EndManeuver(plane, 2, special ? 0.0 : now);
        }
    } else {
        plane.maneuver = PlayerAircraft::kNoManeuver;
    }
}

void Stall(PlayerAircraft& plane, double u, double step, double now)
{
    const PlayerAircraftPropertiesResource& record = plane.properties;
    // A nose-up time of 0 completes the pitch change within the frame.
    const double pitchChange = record.aerobrakeNoseUpTime > 0.0F
        ? step * plane.aerobrakePitch / record.aerobrakeNoseUpTime
        : std::numeric_limits<double>::infinity();
    // Phases: level the wings, raise the nose to aerobrakePitch, hold with a wobble, then lower
    // the nose. If the request lapses during the rise or the hold, the stall jumps to lowering.
    switch (plane.maneuverPhase) {
    case 0:
        plane.roll = static_cast<float>(Toward(plane.roll, 0.0, step * record.bankRate));
        if (plane.roll == 0.0F)
            EndPhase(plane, 1, now);
        break;
    case 1:
        plane.pitch = static_cast<float>(std::min(plane.pitch + pitchChange, static_cast<double>(plane.aerobrakePitch)));
        if (!plane.aerobrakeRequested) {
            EndPhase(plane, 3, now);
        } else if (plane.pitch >= plane.aerobrakePitch) {
            plane.pitch = plane.aerobrakePitch;
            EndPhase(plane, 2, now);
            plane.aerobrakeWobblePhase = 0.0F;
        }
        break;
    case 2: {
        double wobble = plane.aerobrakeWobblePhase;
        // Last frame's wobble offset is removed before the new one is added. The heading therefore
        // keeps the player's steering plus a sine offset that does not build up.
        double turned = plane.heading - Trigonometry::Sin(wobble) * kWobbleAngle;
        wobble += step * kWobbleRate;
        if (wobble >= kFullTurn)
            wobble -= kFullTurn;
        turned += Trigonometry::Sin(wobble) * kWobbleAngle;
        plane.aerobrakeWobblePhase = static_cast<float>(wobble);
        plane.heading = static_cast<float>(turned);
        if (!plane.aerobrakeRequested || now - plane.maneuverTime >= record.aerobrakeHoldTime)
            EndPhase(plane, 3, now);
        break;
    }
    case 3:
        plane.pitch = static_cast<float>(std::max(plane.pitch - pitchChange, 0.0));
        if (plane.pitch <= 0.0F) {
            plane.pitch = 0.0F;
            EndManeuver(plane, 4, now);
        }
        break;
    default:
        plane.maneuver = PlayerAircraft::kNoManeuver;
        break;
    }
    // Example: a pitch of 60 is passed as 90 degrees, giving 1.5 times the base height.
    HeightFor(plane, 1.5 * plane.pitch);
    // The stall steers at aerobrakeTurnPercent of the normal turn rate and does not lean.
    Steer(plane, u, step, record.aerobrakeTurnPercent * 0.01, false);
}

// One frame of the running manoeuvre; true when it lays a trail.
bool ManeuverStep(PlayerAircraft& plane, double u, double step, double now, UserInfo* userInfo)
{
    // Every running manoeuvre reports a trail. Level flight and strafing report none here;
    // strafing sets its trail later in UpdateFlying.
    switch (plane.maneuver) {
    case PlayerAircraft::kNoManeuver:
    case PlayerAircraft::kStrafing:
        Steer(plane, u, step, 1.0, true);
        return false;
    case PlayerAircraft::kRollNegative:
    case PlayerAircraft::kRollPositive:
        BarrelRoll(plane, u, step, now, userInfo);
        return true;
    case PlayerAircraft::kKnifeEdgeNegative:
    case PlayerAircraft::kKnifeEdgePositive:
        KnifeEdge(plane, step, now);
        return true;
    case PlayerAircraft::kLoop:
    case PlayerAircraft::kSpecialLoop:
        Loop(plane, step, now, userInfo);
        return true;
    case PlayerAircraft::kImmelmannRollOut:
    case PlayerAircraft::kSpecialLoopRollOut:
        RollOut(plane, step, now);
        return true;
    case PlayerAircraft::kStall:
        Stall(plane, u, step, now);
        return true;
    default:
        plane.maneuver = PlayerAircraft::kNoManeuver;
        return false;
    }
}

// The image's frame counter advanced and wrapped below its frame count.
float AdvanceFrames(float phase, double step, const SpriteImage* image)
{
    // Only one frame count is subtracted, and a zero frame count never wraps. Example: phase 7.8,
    // rate 10, step 0.05 gives 8.3, which wraps to about 0.3 with 8 frames.
    double advanced = phase + step * image->frameRate;
    const double frames = image->frameCount;
    if (frames > 0.0 && advanced >= frames)
        advanced -= frames;
    return static_cast<float>(advanced);
}

} // namespace

// ---- The flying frame ----

void PlayerAircraft::UpdateFlying()
{
    // The order matters. Manoeuvres set the attitude before thrust and heading use it, the
    // commands are spent only after every reader, the escorts follow this frame's pose, and the
    // clamp runs last.
    const double now = Now();
    const double step = TimeStep();
    const double u = ValidTurn(turnInput);

    // 1, 2: manoeuvre and strafing.
    bool trail = ManeuverStep(*this, u, step, now, userInfo);
    // Strafing lasts only while it is requested each frame; a running manoeuvre is replaced when
    // strafing is requested.
    if (strafingRequested && maneuver != kStrafing) {
        maneuver = kStrafing;
        Count(userInfo, kStrafingRunsStatistic);
        trail = true;
    } else if (!strafingRequested && maneuver == kStrafing) {
        maneuver = kNoManeuver;
    }

    // 3, 4: attitude cosines and thrust.
    cosRoll = static_cast<float>(std::cos(roll * kDegreesToRadians));
    cosPitch = static_cast<float>(std::cos(pitch * kDegreesToRadians));
    const double input = afterburnerInput;
    // Example: input 0.5 with a boost of 1 gives a target of 1.5, which also turns the trail on.
    // An input outside (0, 1] targets 1.
    const double thrustTarget = input > 0.0 && input <= 1.0 ? 1.0 + input * afterburnerBoost : 1.0;
    if (properties.accelerationTime > 0.0F)
        thrustFactor = static_cast<float>(Toward(thrustFactor, thrustTarget, step * thrustChange * cruiseSpeedInverse));
    else
        thrustFactor = static_cast<float>(thrustTarget); // no acceleration time: full speed at once
    // The current speed is placed within the record's speed range. A record whose maximum speed
    // does not exceed its minimum gives 0.
    afterburnerFraction = properties.maximumSpeed > properties.minimumSpeed
        ? static_cast<float>((thrustFactor * speed - properties.minimumSpeed) * afterburnerRangeInverse)
        : 0.0F;
    if (thrustFactor >= 1.5F)
        trail = true;

    // 5: heading; the afterburner widens turns.
    if (!automaticControl && maneuver != kStrafing)
        heading = static_cast<float>(WrapOnce(heading + step * turnRate / thrustFactor));
    // These cached values are shared by the velocity, the escort formation and the charge glow
    // below.
    sinHeading = static_cast<float>(std::sin(heading));
    cosHeading = static_cast<float>(std::cos(heading));

    if (!automaticControl) {
        // 6: velocity.
        double forward = 0.0;
        double side = 0.0;
        if (maneuver == kStall) {
            forward = Trigonometry::Cos(pitch * kDegreesToRadians) * aerobrakeSpeedFactor * thrustFactor * speed;
        } else if (maneuver == kStrafing) {
            // The roll maps to a = 0 to pi/2. Level wings give double forward speed times the
            // strafe factor and no slide; full roll gives single forward speed and the full side
            // speed.
            const double a = maximumRoll != 0.0F ? roll * (kPi / 2.0) / maximumRoll : 0.0;
            forward = (Trigonometry::Cos(a) + 1.0) * strafeForwardFactor * thrustFactor * speed;
            side = strafeSideFactor * speed * Trigonometry::Sin(a);
            trail = true;
        } else {
            forward = thrustFactor * cosPitch * speed;
        }
        // (side, forward) is rotated by the heading: at heading 0, forward motion is +y and side
        // motion is +x.
        velocityX = static_cast<float>(forward * sinHeading + side * cosHeading);
        velocityY = static_cast<float>(forward * cosHeading - side * sinHeading);
        x += step * velocityX;
        y += step * velocityY;

        // 7: knock-back, full while the plane keeps the heading it had when pushed.
        if (pushActive) {
            pushStrength = static_cast<float>(pushStrength - step * pushDecay);
            if (pushStrength > 0.0F) {
                // f is 1 while the plane faces the heading it had when pushed, 0.5 after a 90
                // degree turn and 0 when it has turned right round.
                const double f = 0.5 + 0.5 * Trigonometry::Cos(heading - pushHeading);
                x += f * step * pushStrength * pushSin;
                y += f * step * pushStrength * pushCos;
            } else {
                pushActive = false;
            }
        }

        // 9: trails.
        if (now < contrailHoldTime)
            trail = true;
        if (contrailAvailable && trail && !teleported)
            ActivateContrail();
        else
            contrailActive = false;
        if (swooshAvailable && !teleported && (now < swooshHoldTime || thrustFactor > 1.05F))
            ActivateSwoosh();
        else
            swooshActive = false;
        // Cleared here, so a teleport suppresses trails for this frame only.
        teleported = false;
    } else {
        // 8: the carrier moves the plane.
        velocityX = velocityY = 0.0F;
        contrailActive = swooshActive = false;
        teleported = false;
    }

    // 10: exhaust above cruise and in the stall.
    const AirframePose pose = PoseOf(*this);
    if (properties.hasExhaust == 1 && (thrustFactor > 1.0F || maneuver == kStall)) {
        exhaustAccumulator = static_cast<float>(exhaustAccumulator + step * exhaustRate);
        // The whole number of particles is emitted and the fraction is carried over. Example: 30
        // per second at 1/60 s gives 0.5 per frame, one particle every second frame.
        const auto n = static_cast<uint32_t>(std::max(exhaustAccumulator, 0.0F));
        if (exhaustAccumulator > 0.0F)
            EmitAtAirframePoints(pose, properties.exhaustPoints, properties.exhaustSecondPoint == 1,
                properties.exhaustThirdPoint == 1, properties.exhaustParticleIndex, n, velocityX, velocityY);
        exhaustAccumulator = static_cast<float>(exhaustAccumulator - n);
    }

    // 11: invincibility.
    if (invincible) {
        // Once past the fade start, the fade rises from 0 to 1 over the fade time. The pulse runs
        // from invinciblePulseDepth at phase 0 down to 0 at phase pi.
        if (now >= invincibleEnd) {
            invincible = false;
        } else {
            if (now >= invincibleFadeStart)
                invincibleFade = properties.invincibilityFadeTime > 0.0F
                    ? static_cast<float>(std::min(1.0, (now - invincibleFadeStart) / properties.invincibilityFadeTime))
                    : 1.0F;
            invinciblePulsePhase = static_cast<float>(
                WrapOnce(invinciblePulsePhase + step * properties.invincibilityPulseRate * kFullTurn));
            invinciblePulse = static_cast<float>((std::cos(invinciblePulsePhase) + 1.0) * 0.5 * invinciblePulseDepth);
            invincibleSpin = static_cast<float>(WrapOnce(invincibleSpin + step * invincibleSpinRate));
        }
    }

    // 12, 13: animation and image.
    if (animated) {
        // A single subtraction wraps the phase, which holds while one step advances it by less
        // than the frame count.
        animationPhase = static_cast<float>(animationPhase + step * animationRate);
        if (animationPhase >= static_cast<float>(animationFrames))
            animationPhase -= static_cast<float>(animationFrames);
        imageFrame = static_cast<uint32_t>(std::max(animationPhase, 0.0F));
    } else {
        imageFrame = 0;
    }
    // Level flight picks from the roll images; any pitch uses the loop images.
    if (pitch == 0.0F)
        SetRollingImage();
    else
        SetLoopingImage();

    // 14: ageing.
    if (contrailAvailable)
        UpdateContrail();
    if (swooshAvailable)
        UpdateSwoosh();

    // 15, 16, 17: fuel.
    if (!automaticControl)
        fuel = static_cast<float>(fuel - step * fuelBurnRate * ((thrustFactor - 1.0) * afterburnerBurnFactor + 1.0));
    if (fuel < 0.0F) {
        // During a manoeuvre the fall waits until it ends.
        if (maneuver == kNoManeuver || maneuver == kStrafing) {
            InitiateDeathFall();
            playerwarnings::Message(outOfFuelText, PlayerAircraftOverlays::kRed, x, y, heading + 3.0 * kPi / 2.0);
            if (now > nextWarningTime)
                (void)playerwarnings::Voice(outOfFuelVoice, PlayerAircraftOverlays::kPlaneVoice,
                    properties.eventSounds[PlayerAircraftPropertiesResource::kOutOfFuelVoice]);
            dropGoodies = true;
        }
        // The fuel stays clamped at 0, so when a manoeuvre delays the fall it starts on the first
        // frame after the manoeuvre ends.
        fuel = 0.0F;
    }
    range = fuel * rangePerFuel;

    // 18: shield recovery in flight.
    if (General::general != nullptr && shieldRechargeRate > 0.0F) {
        double rate = 0.0;
        if (General::general->difficulty == 0)
            rate = shieldRechargeRate * 0.5;
        else if (General::general->shieldRegenerationCheat)
            rate = shieldRechargeRate;
        shield = static_cast<float>(std::min(shield + step * rate, static_cast<double>(maximumShield)));
    }

    // 19: fuel warnings, no faster than the voice that goes with them.
    if (range > carrierDistance)
        bingoWarned = false;
    if (fuel > lowFuel)
        lowFuelWarned = false;
    if (fuel > criticalFuel)
        criticalFuelWarned = false;
    // Several warnings can fire in one frame. The next warning waits for the pause returned by the
    // last voice.
    if (now > nextWarningTime) {
        const auto warn = [&](const char* text, uint32_t type, double angle, bool voice, uint32_t character,
                              uint32_t entry) {
            playerwarnings::Message(text, type, x, y, angle);
            const double pause = playerwarnings::Voice(voice, character, properties.eventSounds[entry]);
            nextWarningTime = static_cast<float>(now + pause);
        };
        if (range < carrierDistance && !bingoWarned) {
            bingoWarned = true;
            warn(bingoText, PlayerAircraftOverlays::kYellow, heading - kPi / 4.0, bingoVoice,
                PlayerAircraftOverlays::kFlightController, PlayerAircraftPropertiesResource::kBingoVoice);
        }
        if (fuel < lowFuel && !lowFuelWarned) {
            lowFuelWarned = true;
            warn(fuelLowText, PlayerAircraftOverlays::kYellow, heading - kPi / 2.0, lowFuelVoice,
                PlayerAircraftOverlays::kPlaneVoice, PlayerAircraftPropertiesResource::kLowFuelVoice);
        }
        if (fuel < criticalFuel && !criticalFuelWarned) {
            criticalFuelWarned = true;
            warn(fuelCriticalText, PlayerAircraftOverlays::kRed, heading - 3.0 * kPi / 2.0, criticalFuelVoice,
                PlayerAircraftOverlays::kPlaneVoice, PlayerAircraftPropertiesResource::kCriticalFuelVoice);
        }
    }

    // 20, 21: hit shake, grid cells and the sound listener.
    UpdateHitShake();
    if (collisions != nullptr) {
        // gridCells hold the collision circle's bounding box as min column, min row, max column,
        // max row.
        gridCells[0] = collisions->ColumnOf(x - collisionRadius);
        gridCells[1] = collisions->RowOf(y - collisionRadius);
        gridCells[2] = collisions->ColumnOf(x + collisionRadius);
        gridCells[3] = collisions->RowOf(y + collisionRadius);
    }
    if (soundEffects != nullptr)
        soundEffects->SetListenerPosition(x, y);

    // 22, 23: the frame's commands are spent.
    lastTurnInput = turnInput;
    turnInput = 0.0F;
    loopRequested = false;
    afterburnerInput = 0.0F;
    aerobrakeRequested = false;
    strafingRequested = false;
    // A plane that began its fall this frame (out of fuel) is no target any more.
    targetable = mode == kFlying && (maneuver == kNoManeuver || maneuver == kStrafing);

    // 24 to 27: bomb sights, mecha, charge glow, escort.
    if (bombSightImage != nullptr) {
        bombSightPhase = AdvanceFrames(bombSightPhase, step, bombSightImage);
        bombSightAngle = heading;
    }
    if (mechaActive || mechaTransforming)
        UpdateMechaMode();
    chargeGlowShown = false;
    // The glow shows the largest charge of the three guns. It sits at a side offset across the
    // heading and a forward offset along it, shortened by cosPitch.
    if (chargeGlowAvailable && gunMode == kPowerCharge) {
        const double f = std::max({primaryWeapon.GetWeaponChargeFraction(), secondaryWeapon.GetWeaponChargeFraction(),
            tertiaryWeapon.GetWeaponChargeFraction()});
        if (f > 0.0) {
            chargeFraction = static_cast<float>(f);
            chargeGlowPhase = AdvanceFrames(chargeGlowPhase, step, images.chargeImage);
            chargeGlowShown = true;
            const double side = properties.chargeGlowSide;
            const double forward = properties.chargeGlowForward * cosPitch;
            chargeGlowX = static_cast<float>(x + side * cosHeading + forward * sinHeading);
            chargeGlowY = static_cast<float>(y - side * sinHeading + forward * cosHeading);
        }
    }
    if (escortActive)
        UpdateEscortMode();

    // 28: the play field's edges, then the damage smoke.
    ClampToPlayField();
    UpdateDamageSmoke();
}

void PlayerAircraft::ClampToPlayField()
{
    // With no collision field the plane is not clamped. Example: a field starting at x 0 lets x go
    // down to -512.
    if (collisions == nullptr)
        return;
    x = std::clamp(x, collisions->fieldMinX - kEdgeMargin, collisions->fieldMaxX + kEdgeMargin);
    y = std::clamp(y, collisions->fieldMinY - kEdgeMargin, collisions->fieldMaxY + kEdgeMargin);
}
