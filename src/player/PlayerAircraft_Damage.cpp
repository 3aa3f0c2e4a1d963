// The player plane hit, falling, crashed, stolen or lost; its collision circles, invincibility, shake and smoke.
#include "player/PlayerAircraft.h"

#include "player/AirframePose.h"
#include "player/PlayerWarnings.h"

#include "audio/SoundEffects.h"
#include "effects/DistortionList.h"
#include "effects/ExplosionManager.h"
#include "effects/ParticleList.h"
#include "foundation/RandomNumber.h"
#include "shell/General.h"
#include "shell/UserInfo.h"
#include "shell/UserStatistic.h"

#include <algorithm>
#include <cmath>

namespace {

using Record = PlayerAircraftPropertiesResource;

constexpr double kPi = 3.141592653589793;
constexpr double kFullTurn = 6.283185307179586;
// A hit shakes the view by 40 units per shield capacity of damage, for a second more than that fraction.
constexpr double kShakePerDamage = 40.0;
// Without an impact sound the next impact effect waits this long.
constexpr double kImpactPause = 0.25;
// The fall speed grows by 64 units per second each second, and the height drops by that speed, so
// a plane at height 32 reaches the ground after about one second.
constexpr double kFallAcceleration = 64.0;
// Falling turns the heading by an eighth of a turn per second, the way the fall spin leans.
constexpr double kFallTurnRate = kPi / 4.0;
// A wreck's lost plane is removed two seconds after it is given up; a stolen one four seconds later again.
constexpr double kRemovalDelay = 2.0;
// Added to the release time as the lost time, so with the two-second removal wait a released plane
// is removed just over six seconds after its parachute is done.
constexpr double kStolenLossDelay = 4.0;
// The pull toward the hold point in units per second squared per unit of distance; the damping
// takes away that fraction of the velocity per second.
constexpr double kStealSpring = 0.65;
constexpr double kStealDamping = 1.0;
// The stolen plane spins a full turn every 16 seconds.
constexpr double kStealSpin = kPi / 8.0;
// The ghost trail of a stolen plane keeps a place every 4 units.
constexpr double kStealTrailSpacing = 4.0;
// Scales the output of RandomNumber::Crank() for the stolen plane's jitter.
constexpr double k2ToMinus30 = 9.313225746154785e-10;

// With no sound effects object nothing plays and *durationOut keeps the caller's value;
// StartImpactExplosion relies on this for its default pause.
void PlayAt(SoundEffects* sounds, uint32_t categoryIndex, double x, double y, double* durationOut = nullptr)
{
    if (sounds != nullptr)
        (void)sounds->PlayLocalizedSound(categoryIndex, x, y, SoundEffectsPriority::NeverCutOff, durationOut, 0.0,
            nullptr);
}

// The thrust decays toward cruise as in flight, never below it.
void DecayThrust(PlayerAircraft& plane, double step)
{
    // For example, thrustFactor 1.2, step 0.5, thrustChange 100 and cruiseSpeedInverse 0.005 give
    // 1.2 - 0.25 = 0.95, which the clamp raises to 1.0.
    plane.thrustFactor =
        static_cast<float>(std::max(1.0, plane.thrustFactor - step * plane.thrustChange * plane.cruiseSpeedInverse));
}

// A heading of 0 moves along +y, and sin gives the x share. The cached sin and cos feed the
// collision circles, explosions and drawing, and the stored velocity is what BailOut hands to the
// parachute particles.
void MoveAlongHeading(PlayerAircraft& plane, double step, double speed)
{
    plane.sinHeading = static_cast<float>(std::sin(plane.heading));
    plane.cosHeading = static_cast<float>(std::cos(plane.heading));
    plane.velocityX = static_cast<float>(speed * plane.sinHeading);
    plane.velocityY = static_cast<float>(speed * plane.cosHeading);
    plane.x += step * plane.velocityX;
    plane.y += step * plane.velocityY;
}

} // namespace

// Returns true only when this hit destroys the plane. It returns false when the hit is ignored,
// when the plane survives, or when showImpact is false, though the shield has then still been
// lowered.
bool PlayerAircraft::DamageAircraft(double damage, double impactX, double impactY, bool showImpact)
{
    // Manoeuvres dodge all damage.
    if (invincible || automaticControl || (maneuver != kNoManeuver && maneuver != kStrafing) || !active
        || mode != kFlying)
        return false;
    const double now = Now();
    // f is the damage as a fraction of the full shield, and a zero maximum gives 0. For example,
    // 25 damage with a maximum of 100 shakes by 10 units for 1.25 seconds. UpdateHitShake brings
    // the shake down in a straight line by way of shakeDurationInverse.
    const double f = maximumShield > 0.0F ? damage / maximumShield : 0.0;
    shakeStartAmplitude = shakeAmplitude = static_cast<float>(kShakePerDamage * f);
    shakeDuration = static_cast<float>(f + 1.0);
    shakeDurationInverse = static_cast<float>(1.0 / (f + 1.0));
    shakeEnd = static_cast<float>(now + f + 1.0);
    shaking = true;
    // With general's shieldCheat at 2 the shield is left unchanged, though the shake above still
    // plays.
    if (general == nullptr || general->shieldCheat != 2)
        shield = static_cast<float>(shield - damage);

    if (shield <= 0.0F) {
        playerwarnings::Message(destroyedText, PlayerAircraftOverlays::kRed, x, y, heading - 3.0 * kPi / 2.0);
        // A coin flip picks the ending: an explosion in place and a slide through kCrashed, or an
        // impact blast and a fall that crashes only on reaching the ground.
        if (!RandomNumber::CoinFlip()) {
            StartDeathExplosion();
            // crashTime and crashFraction drive UpdateCrashed's slide and the wreck's fade in
            // Draw.
            crashTime = static_cast<float>(now);
            crashFraction = 0.0F;
            BailOut();
            mode = kCrashed;
        } else {
            StartImpactExplosion(impactX, impactY);
            InitiateDeathFall();
        }
        (void)playerwarnings::Voice(destroyedVoice, PlayerAircraftOverlays::kPlaneVoice,
            properties.eventSounds[Record::kDestroyedVoice]);
        if (userInfo != nullptr)
            userInfo->IncrementStatistic(kPlanesLostStatistic);
        // The shield is pinned at 0 so a large overkill leaves no negative value behind, and the
        // plane stops being a target.
        targetable = false;
        shield = 0.0F;
        dropGoodies = true;
        if (distortionList != nullptr)
            (void)distortionList->StartDistortion(properties.deathDistortionType, x, y, false, nullptr, nullptr,
                nullptr);
        return true;
    }

    // A hit that is not shown takes its damage quietly, with no explosion and no shield warnings.
    if (!showImpact)
        return false;
    StartImpactExplosion(impactX, impactY);
    // The shield warnings are not held back by the fuel warnings' pause; a goody or a reload re-arms them.
    if (shield < criticalShield && !criticalShieldWarned) {
        playerwarnings::Message(shieldCriticalText, PlayerAircraftOverlays::kRed, x, y, heading + kPi / 4.0);
        criticalShieldWarned = true;
        const double pause = playerwarnings::Voice(criticalShieldVoice, PlayerAircraftOverlays::kPlaneVoice,
            properties.eventSounds[Record::kCriticalShieldVoice]);
        // The next warning waits until the voice line has finished.
        nextWarningTime = static_cast<float>(now + pause);
    } else if (shield < lowShield && !lowShieldWarned) {
        playerwarnings::Message(shieldLowText, PlayerAircraftOverlays::kYellow, x, y, heading + kPi / 2.0);
        lowShieldWarned = true;
        const double pause = playerwarnings::Voice(lowShieldVoice, PlayerAircraftOverlays::kPlaneVoice,
            properties.eventSounds[Record::kLowShieldVoice]);
        nextWarningTime = static_cast<float>(now + pause);
    }
    return false;
}

// Uses the same gate as DamageAircraft, so a plane that cannot be damaged never collides. A point
// on a circle's edge counts as a hit.
bool PlayerAircraft::IsColliding(double pointX, double pointY) const
{
    if (invincible || automaticControl || (maneuver != kNoManeuver && maneuver != kStrafing) || !active
        || mode != kFlying)
        return false;
    // The count is capped at the array size, so a record that claims more circles does not read
    // past the arrays.
    const uint32_t count = std::min(properties.collisionCircleCount, Record::kMaximumCollisionCircles);
    for (uint32_t i = 0; i < count; ++i) {
        if (properties.collisionCircleUsed[i] != 1)
            continue;
        const double side = properties.collisionCircleX[i];
        const double forward = properties.collisionCircleY[i];
        // The circle offsets are in the plane's frame, with side across it and forward along the
        // heading. At heading 0 the circle (3, 5) lies at (x+3, y+5); at heading π/2 it lies at
        // (x+5, y-3).
        const double centreX = x + side * cosHeading + forward * sinHeading;
        const double centreY = y - side * sinHeading + forward * cosHeading;
        const double dx = pointX - centreX;
        const double dy = pointY - centreY;
        const double radius = properties.collisionCircleRadius[i];
        if (dx * dx + dy * dy <= radius * radius)
            return true;
    }
    return false;
}

void PlayerAircraft::StartImpactExplosion(double impactX, double impactY)
{
    const double now = Now();
    if (properties.hasImpactExplosion == 0 || now < nextImpactTime)
        return;
    if (explosionManager != nullptr)
        (void)explosionManager->StartExplosion(properties.impactExplosionIndex, image, impactX, impactY, height,
            speed * sinHeading, speed * cosHeading);
    double duration = kImpactPause;
    if (properties.aircraftSoundUsed[Record::kHitSound] != 0)
        PlayAt(soundEffects, properties.aircraftSoundIndexes[Record::kHitSound], impactX, impactY, &duration);
    nextImpactTime = static_cast<float>(now + duration);
}

void PlayerAircraft::StartImpactExplosion()
{
    StartImpactExplosion(x, y);
}

// Unlike impacts, death explosions have no pause and play on every call.
void PlayerAircraft::StartDeathExplosion()
{
    if (properties.hasDeathExplosion == 0)
        return;
    if (explosionManager != nullptr)
        (void)explosionManager->StartExplosion(properties.deathExplosionIndex, image, x, y, height,
            speed * sinHeading, speed * cosHeading);
    if (properties.aircraftSoundUsed[Record::kDeathSound] != 0)
        PlayAt(soundEffects, properties.aircraftSoundIndexes[Record::kDeathSound], x, y);
}

// The particle burst and the parachute have separate flags, so either can appear without the
// other.
void PlayerAircraft::BailOut()
{
    // The first cluster is started here once, not again by the parachute.
    if (properties.hasParachuteParticles1 == 1 && particleList != nullptr)
        particleList->StartParticleCluster(properties.parachuteParticle1Index, properties.parachuteParticle1Count, x,
            y, velocityX, velocityY);
    if (properties.hasParachute == 1)
        parachute.StartParachute(images.parachuteImage, false, properties.parachuteParticle1Index,
            properties.parachuteParticle1Count, properties.hasParachuteParticles2 == 1,
            properties.parachuteParticle2Index, properties.parachuteParticle2Count, x, y, height, false, 0.0);
}

// The fall spins toward the side the plane already leans. A level plane picks a side by coin flip.
void PlayerAircraft::InitiateDeathFall()
{
    fallStart = static_cast<float>(Now());
    fallSpeed = 0.0F;
    double direction = 1.0;
    if (roll < 0.0F)
        direction = -1.0;
    else if (roll == 0.0F && !RandomNumber::CoinFlip())
        direction = -1.0;
    // With a roll image the plane turns on toward its last roll frame as it reaches the ground.
    fallSpin = 0.0F;
    if (properties.hasRollImage == 1 && baseHeight > 0.0F) {
        const double target = direction * (properties.hasRollImage2 == 1 ? 180.0 : maximumRoll);
        // fallSpin is roll degrees per unit of height lost, since UpdateFalling moves roll and
        // height by the same step times fallSpeed. For example, roll 10, target 60 and baseHeight
        // 50 give 1 degree per unit, reaching 60 at the ground if the fall starts at baseHeight.
        fallSpin = static_cast<float>((target - roll) / baseHeight);
    }
    if (mechaActive)
        mechaEnd = 0.0F;
    mode = kFalling;
    BailOut();
    const AircraftSoundReference& fallSound = properties.eventSounds[Record::kDeathFallEvent];
    if (fallSound.used != 0)
        PlayAt(soundEffects, fallSound.index, x, y);
}

// Refuses a second steal while one is running. The ghost trail restarts with a single point at the
// current place, and the plane keeps its velocity as the spring's starting velocity.
bool PlayerAircraft::StealAircraft(double holdX, double holdY, double duration)
{
    if (stolen)
        return false;
    const double now = Now();
    std::fill(std::begin(stealTrailUsed), std::end(stealTrailUsed), false);
    stealTrailUsed[0] = true;
    stealTrailX[0] = static_cast<float>(x);
    stealTrailY[0] = static_cast<float>(y);
    stealX = static_cast<float>(holdX);
    stealY = static_cast<float>(holdY);
    stealJitterX = stealJitterY = 0.0F;
    stealVelocityX = velocityX;
    stealVelocityY = velocityY;
    stealSpring = static_cast<float>(kStealSpring);
    stealDamping = static_cast<float>(kStealDamping);
    stealStart = static_cast<float>(now);
    stealEnd = static_cast<float>(now + duration);
    stealFraction = stealShown = 0.0F;
    stealSpin = static_cast<float>(kStealSpin);
    BailOut();
    mode = kStolen;
    shield = 0.0F;
    stolen = true;
    return true;
}

// Works only while flying. A request that would end sooner than the running invincibility, fade
// included, is ignored. For example, with 5 s left, a 3 s request changes nothing and an 8 s
// request restarts it. A duration of zero or less uses the record's invincibilityTime.
void PlayerAircraft::StartInvincibility(double duration)
{
    if (mode != kFlying)
        return;
    const double now = Now();
    if (invincible && invincibleEnd - now > duration)
        return;
    invincible = true;
    invincibleStart = static_cast<float>(now);
    invincibleFadeStart = static_cast<float>(duration > 0.0 ? now + duration : now + properties.invincibilityTime);
    invincibleEnd = invincibleFadeStart + properties.invincibilityFadeTime;
    invinciblePulsePhase = invincibleSpin = 0.0F;
    invinciblePulse = 1.0F;
    invincibleFade = 0.0F;
}

// The parachute, contrails and swooshes go on animating after the plane is gone.
void PlayerAircraft::UpdateAfterDeath()
{
    if (parachuteReady && parachute.active)
        parachute.Update();
    if (contrailAvailable)
        UpdateContrail();
    if (swooshAvailable)
        UpdateSwoosh();
}

void PlayerAircraft::UpdateCrashed()
{
    const double now = Now();
    const double step = TimeStep();
    const double slideTime = properties.wreckSlideTime;
    if (now < crashTime + slideTime) {
        DecayThrust(*this, step);
        crashFraction = static_cast<float>((now - crashTime) / slideTime);
        if (crashFraction < 1.0F)
            MoveAlongHeading(*this, step, (1.0 - crashFraction) * thrustFactor * speed);
    } else {
        // lossTime starts UpdateLost's two-second wait before removal.
        lossTime = static_cast<float>(now);
        mode = kLost;
    }
    UpdateAfterDeath();
    ClampToPlayField();
    UpdateDamageSmoke();
}

void PlayerAircraft::UpdateFalling()
{
    const double now = Now();
    const double step = TimeStep();
    fallSpeed = static_cast<float>(fallSpeed + step * kFallAcceleration);
    height = static_cast<float>(height - step * fallSpeed);
    // Reaching the ground ends the fall in a slide from the point of impact. Roll stops changing
    // from then on.
    if (height < 0.0F) {
        height = 0.0F;
        StartDeathExplosion();
        crashTime = static_cast<float>(now);
        crashFraction = 0.0F;
        mode = kCrashed;
    } else {
        roll = static_cast<float>(roll + step * fallSpeed * fallSpin);
        SetRollingImage();
    }
    // A fallSpin of zero, as with no roll image, turns the plane the negative way. The heading is
    // wrapped into [0, full turn).
    double turned = heading + (fallSpin <= 0.0F ? -1.0 : 1.0) * step * kFallTurnRate;
    if (turned >= kFullTurn)
        turned -= kFullTurn;
    else if (turned < 0.0)
        turned += kFullTurn;
    heading = static_cast<float>(turned);
    DecayThrust(*this, step);
    MoveAlongHeading(*this, step, thrustFactor * speed);
    // Cleared every frame so nothing can re-target the falling plane.
    targetable = false;
    UpdateAfterDeath();
    ClampToPlayField();
    UpdateDamageSmoke();
}

void PlayerAircraft::UpdateStolen()
{
    const double now = Now();
    const double step = TimeStep();
    // This uses stolen as left by an earlier frame: after the release frame returns, the plane
    // goes to kLost once its parachute is finished or was never ready.
    if ((!parachuteReady || !parachute.active) && !stolen) {
        lossTime = static_cast<float>(now + kStolenLossDelay);
        mode = kLost;
    }
    UpdateAfterDeath();
    if (!stolen)
        return;
    PlayerAircraftOverlays* overlays = PlayerAircraftOverlays::installed;
    // The boss lets go only when the HUD is free to say so.
    if (now >= stealEnd && overlays != nullptr && overlays->IsHudIdle()) {
        stolen = false;
        stealShown = 1.0F;
        return;
    }
    if (now < stealStart)
        return;
    // A new ghost is recorded only after the plane moves more than 4 units on either axis from the
    // newest one. The older ghosts shift back one place and the oldest drops off.
    if (std::fabs(x - stealTrailX[0]) > kStealTrailSpacing || std::fabs(y - stealTrailY[0]) > kStealTrailSpacing) {
        for (uint32_t k = kStealTrailPoints - 1; k > 0; --k) {
            stealTrailUsed[k] = stealTrailUsed[k - 1];
            stealTrailX[k] = stealTrailX[k - 1];
            stealTrailY[k] = stealTrailY[k - 1];
        }
        stealTrailUsed[0] = true;
        stealTrailX[0] = static_cast<float>(x);
        stealTrailY[0] = static_cast<float>(y);
    }
    const double span = stealEnd - stealStart;
    // The fraction runs from 0 to 1 over the steal and is clamped at 1. A zero-length steal counts
    // as finished.
    stealFraction = span > 0.0 ? static_cast<float>(std::min(1.0, (now - stealStart) / span)) : 1.0F;
    // A damped spring: acceleration is spring times the distance to the hold point minus damping
    // times velocity. For example, 10 units away at rest the plane gains 6.5 units per second each
    // second.
    stealVelocityX = static_cast<float>(stealVelocityX + step * ((stealX - x) * stealSpring - stealVelocityX * stealDamping));
    stealVelocityY = static_cast<float>(stealVelocityY + step * ((stealY - y) * stealSpring - stealVelocityY * stealDamping));
    const double jitterX = static_cast<double>(RandomNumber::Crank()) * k2ToMinus30 - 2.0;
    const double jitterY = static_cast<double>(RandomNumber::Crank()) * k2ToMinus30 - 2.0;
    // The jitter shrinks with 1 - stealFraction, so it vanishes by the end of the steal.
    stealJitterX = static_cast<float>((1.0 - stealFraction) * jitterX);
    stealJitterY = static_cast<float>((1.0 - stealFraction) * jitterY);
    x += step * stealVelocityX;
    y += step * stealVelocityY;
    stealShown = stealFraction;
    // The spin is positive, so only the upper wrap is needed.
    double turned = heading + step * stealSpin;
    if (turned >= kFullTurn)
        turned -= kFullTurn;
    heading = static_cast<float>(turned);
}

void PlayerAircraft::UpdateLost()
{
    UpdateAfterDeath();
    // lost stops every drawing pass, and both control flags are dropped.
    if (Now() - lossTime > kRemovalDelay) {
        lost = true;
        mode = kRemoved;
        controlled = false;
        automaticControl = false;
    }
}

void PlayerAircraft::UpdateHitShake()
{
    const double now = Now();
    if (now < shakeEnd) {
        // The amplitude falls in a straight line to zero at shakeEnd. For example, a start of 10
        // over 1.25 s with 0.5 s left gives 4.
        const double amplitude = shakeStartAmplitude * shakeDurationInverse * (shakeEnd - now);
        shakeAmplitude = static_cast<float>(amplitude);
        const double shakeFractionX = RandomNumber::Fraction();
        const double shakeFractionY = RandomNumber::Fraction();
        // Each axis offset spreads from -amplitude at a fraction of 0 to +amplitude at a fraction
        // of 1.
        shakeX = static_cast<float>(2.0 * amplitude * shakeFractionX - amplitude);
        shakeY = static_cast<float>(2.0 * amplitude * shakeFractionY - amplitude);
    } else {
        shaking = false;
        shakeAmplitude = shakeStartAmplitude = 0.0F;
        shakeX = shakeY = 0.0F;
    }
}

// Smoke comes only from a damaged plane.
void PlayerAircraft::UpdateDamageSmoke()
{
    if (shield >= maximumShield || properties.hasDamageSmoke != 1 || smokeSuppressed)
        return;
    // Particles build up as a fraction over frames, and whole ones are emitted while the remainder
    // is kept. For example, a rate of 10 at 0.05 s steps emits one particle every second frame.
    smokeAccumulator = static_cast<float>(smokeAccumulator + TimeStep() * smokeRate);
    const auto n = static_cast<uint32_t>(std::max(smokeAccumulator, 0.0F));
    if (n == 0)
        return;
    const bool second = properties.damageSmokeSecondPoint == 1 && shield <= secondSmokeShield;
    // The third smoke point needs the second to be on as well, so smoke spreads as the shield
    // drops past each level.
    const bool third = second && properties.damageSmokeThirdPoint == 1 && shield <= thirdSmokeShield;
    EmitAtAirframePoints(PoseOf(*this), properties.damageSmokePoints, second, third,
        properties.damageSmokeParticleIndex, n, speed * sinHeading, speed * cosHeading);
    smokeAccumulator = static_cast<float>(smokeAccumulator - n);
}
