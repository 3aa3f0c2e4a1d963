// Projectiles: starting each kind, flight, homing, ending, hits and missile targeting.
#include "weapons/Projectile.h"

#include "display/SpriteImage.h"
#include "foundation/Logger.h"
#include "foundation/RandomNumber.h"
#include "foundation/Trigonometry.h"
#include "foundation/VideoTimer.h"
#include "weapons/WeaponsField.h"
#include "weapons/WeaponsServices.h"

#include <algorithm>
#include <cmath>

using namespace weaponsservices;

namespace {

// A charged shot that survived its first hit ignores hits while it flies this far.
constexpr double kChargedImmunityDistance = 64.0;
// Immunity of a charged shot that stands still when it is hit, seconds (64 units at no speed would never end).
constexpr double kStillImmunity = 0.5;
// Below this speed a charged shot counts as standing still in Terminate.
constexpr double kLeastSpeed = 1e-6;
// Closer than this to its target a missile does not measure the off-angle.
constexpr double kSteeringNearDistance = 0.1;
// The starting distance of an enemy missile's two warning markers from the missile.
constexpr double kWarningRadius = 32.0;

} // namespace

// Without a video timer the projectile stays uninitialized, and IsNewTargetNeeded never offers it
// a target.
bool Projectile::Initialize()
{
    initialized = false;
    active = false;
    videoTimer = VideoTimer::videoTimer;
    if (videoTimer == nullptr)
        return false;
    initialized = true;
    slot = 0;
    hasTracerImage = false;
    drawScale = 1.0;
    return true;
}

double Projectile::VariedLifetime(double lifetime, double variation) const
{
    // `u` spreads the lifetime by up to ±variation percent: a lifetime of 2 s at 25 percent gives
    // 1.5 s for u = 0 and 2.5 s for u = 1.
    const double u = DrawFraction();
    // At 100 percent the draw can come out as 0, which the life fraction and the frame steps divide by.
    return std::max(lifetime * (1.0 + (2.0 * u - 1.0) * variation / 100.0), VideoTimer::kFixedStep);
}

bool Projectile::StartProjectile(SpriteImage* newImage, const ProjectileProperties& props, double startAtX,
    double startAtY, double heading, double startHeight, double newDamage, double unitVelocityX,
    double unitVelocityY, ProjectileOwner newOwner, bool newHeldFire, double newChargeFactor)
{
    LOG_FUNCTION();
    (void)unitVelocityX;
    (void)unitVelocityY;
    image = newImage;
    if (!sprite.Initialize(image, startHeight, 0.0)) {
        LOG_MESSAGE("Could not initialize base sprite.");
        return LOG_FAILURE(false);
    }
    const double now = Now();
    active = true;
    startX = x = startAtX;
    startY = y = startAtY;
    damage = newDamage;
    owner = newOwner;
    // Any factor above 1 marks a charged shot; the trail strength grows by a third per unit of
    // factor, so a factor of 4 gives 1.0 and a factor of 2.5 gives 0.5.
    if (newChargeFactor > 1.0) {
        charged = true;
        chargeFactor = newChargeFactor;
        trailStrength = (newChargeFactor - 1.0) / 3.0;
    } else {
        charged = false;
        chargeFactor = 1.0;
        trailStrength = 0.0;
    }
    // The larger half of the scaled frame; StartBomb later adds the blast radius on top.
    collisionRadius = std::max(image->halfScaledFrameWidth, image->halfScaledFrameHeight);
    autoDeactivate = false;
    // The first registration comes before the kind is known: an enemy bomb counts as a unit for this one frame.
    RegisterWithField(IsEnemyOwner(owner));
    LOG_VALUE("Projectile starting at x = %lld", static_cast<int64_t>(startAtX));
    LOG_VALUE("           starting at y = %lld", static_cast<int64_t>(startAtY));
    LOG_VALUE("           starting at b = %lld", static_cast<int64_t>(heading * 57.29577951308232));

    const double u = DrawFraction();
    // The heading is spread at random within ±headingSpread degrees: a spread of 10 with u = 0.75
    // turns the shot 5 degrees clockwise.
    const double h = WrapAngle(heading + (2.0 * u - 1.0) * props.headingSpread * kDegreesToRadians);
    sprite.x = x;
    sprite.y = y;
    sprite.angle = h;

    kind = props.kind;
    state = kInFlight;
    sprite.animating = image->firstFrame < image->lastFrame;
    locked = false;
    targetAlive = targetActive = nullptr;
    targetXPointer = targetYPointer = nullptr;

    // Each kind sets its own timers and velocity. Any kind other than 2, 3 or 4 is rewritten to 1
    // and flies as a bullet, so Update's default branch matches.
    switch (kind) {
    case 2:
        StartMissile(props, h, now);
        break;
    case 3:
        StartBeam(props, h, now);
        break;
    case 4:
        StartBomb(props, h, startHeight, now);
        break;
    default:
        kind = 1;
        StartBullet(props, h, now);
        break;
    }

    height = startHeight;
    hasPrimaryParticle = props.hasPrimaryParticle;
    primaryParticleIndex = props.primaryParticleIndex;
    // The particle counts and the flight rate are scaled by the graphics complexity setting, not
    // copied raw.
    primaryParticleCount = QuantityForGraphicalComplexity(props.primaryParticleCount);
    hasSecondaryParticle = props.hasSecondaryParticle;
    secondaryParticleIndex = props.secondaryParticleIndex;
    secondaryParticleCount = QuantityForGraphicalComplexity(props.secondaryParticleCount);
    hasFlightParticle = props.hasFlightParticle;
    flightParticleIndex = props.flightParticleIndex;
    flightParticleRate = RateForGraphicalComplexity(props.flightParticleRate);
    flightParticleDebt = 0.0;

    hasGlow = props.hasGlow;
    glowImage = props.glowImage;
    glowRed = props.glowRed;
    glowGreen = props.glowGreen;
    glowBlue = props.glowBlue;
    additiveBlending = props.additiveBlending;

    deathSoundIndex = props.deathSoundIndex;
    // The death sound plays only when its index was resolved and the record's flag is set.
    hasDeathSound = deathSoundIndex != kNone && props.hasDeathSound;

    warningX1 = warningY1 = warningX2 = warningY2 = 0.0;
    warningAngle1 = warningAngle2 = warningPhase = 0.0;
    passThrough = props.passThrough;
    framesFollowLife = props.framesFollowLife;
    spent = survivedHit = immune = false;
    immuneUntil = 0.0;
    lifeFraction = 0.0;
    heldFire = newHeldFire;
    drawScale = 1.0;
    // The charged trail starts empty; UpdateTail fills it from slot 0.
    for (int i = 0; i < kTrailLength; ++i) {
        trailUsed[i] = false;
        trailX[i] = trailY[i] = 0.0;
    }
    LOG_RETURN(true);
}

void Projectile::StartBullet(const ProjectileProperties& props, double h, double now)
{
    bulletFadeTime = props.bulletFadeTime;
    bulletFadeFraction = 0.0;
    bulletLifetime = VariedLifetime(props.bulletLifetime, props.lifetimeVariation);
    bulletStartTime = now;
    bulletEndTime = now + bulletLifetime;
    bulletFadeEndTime = bulletEndTime + bulletFadeTime;
    bulletHeading = h;
    bulletSin = Trigonometry::Sin(h);
    bulletCos = Trigonometry::Cos(h);
    // Enemy shots have their speed scaled by difficulty; the player's shots use the record's speed
    // unchanged.
    bulletSpeed = IsEnemyOwner(owner) ? VelocityForDifficulty(props.bulletSpeed) : props.bulletSpeed;
    // Headings run clockwise from +y, so sin gives the x part and cos the y part: a heading of π/2
    // flies along +x.
    velocityX = bulletSpeed * bulletSin;
    velocityY = bulletSpeed * bulletCos;
    bulletAcceleration = props.bulletAcceleration;
    bulletSideAcceleration = props.bulletSideAcceleration;
    waveFrequency = props.waveFrequency;
    waveAmplitude = props.waveAmplitude;
    swayFrequency = props.swayFrequency;
    swayAmplitude = props.swayAmplitude;
    wavePhase = props.wavePhase * kDegreesToRadians;
    swayPhase = props.swayPhase * kDegreesToRadians;
    waveRampEndTime = now + props.waveRampTime;
    wanderUsed = props.wanderUsed;
    wanderAngle = props.wanderAngle;
    wanderInterval = props.wanderInterval;
    nextWanderTime = now + wanderInterval;
    spinRate = props.spinRate;
    // Without spin the sprite points along the heading; with spin it starts at a random angle, so
    // shots fired together do not turn in step.
    if (spinRate == 0.0) {
        spinAngle = h;
    } else {
        const double u = DrawFraction();
        spinAngle = h + kFullTurn * u;
    }
    sprite.angle = spinAngle;
}

void Projectile::StartMissile(const ProjectileProperties& props, double h, double now)
{
    const bool enemy = IsEnemyOwner(owner);
    homingMode = props.homingMode;
    missileFadeTime = props.missileFadeTime;
    missileFadeFraction = 0.0;
    missileLifetime = VariedLifetime(props.missileLifetime, props.lifetimeVariation);
    missileStartTime = now;
    missileEndTime = now + missileLifetime;
    missileFadeEndTime = missileEndTime + missileFadeTime;
    missileStartSpeed = enemy ? VelocityForDifficulty(props.missileSpeed) : props.missileSpeed;
    missileMaximumSpeed = enemy ? VelocityForDifficulty(props.missileMaximumSpeed) : props.missileMaximumSpeed;
    missileSpeed = flightSpeed = missileStartSpeed;
    missileHeading = h;
    missileAcceleration = props.missileAcceleration;
    turnRate = enemy ? AngularRateForDifficulty(props.turnRate) : props.turnRate;
    maximumTurnRate = enemy ? AngularRateForDifficulty(props.maximumTurnRate) : props.maximumTurnRate;
    // Speed times rate is held fixed so that homing mode 2 slows the missile as it turns harder
    // and keeps the same turn radius: 200 units/s at a rate of 2 gives 400, so at a rate of 4 the
    // missile flies at 100.
    turnRadiusSpeed = missileStartSpeed * turnRate;
    targetType = props.targetType;
    locked = false;
    // The half angle is scaled by difficulty for enemies and then converted from degrees;
    // IsTargetAcquireable compares it with the off-angle.
    acquireHalfAngle = (enemy ? AngularRateForDifficulty(props.acquireHalfAngle) : props.acquireHalfAngle)
        * kDegreesToRadians;
    acquireRangeSquared = props.acquireRangeSquared;
    velocityX = flightSpeed * std::sin(h);
    velocityY = flightSpeed * std::cos(h);
    sprite.angle = missileHeading;
}

void Projectile::StartBeam(const ProjectileProperties& props, double h, double now)
{
    const bool enemy = IsEnemyOwner(owner);
    beamFadeTime = props.beamFadeTime;
    beamAlpha = 1.0;
    beamLifetime = VariedLifetime(props.beamLifetime, props.lifetimeVariation);
    beamStartTime = now;
    beamEndTime = now + beamLifetime;
    beamFadeEndTime = beamEndTime + beamFadeTime;
    beamStartSpeed = enemy ? VelocityForDifficulty(props.beamSpeed) : props.beamSpeed;
    beamMaximumSpeed = enemy ? VelocityForDifficulty(props.beamMaximumSpeed) : props.beamMaximumSpeed;
    beamSpeed = beamStartSpeed;
    beamAcceleration = props.beamAcceleration;
    beamMaximumLength = props.beamMaximumLength;
    beamLength = 0.0;
    beamHeading = h;
    beamSin = std::sin(h);
    beamCos = std::cos(h);
    // Head and tail start at the same point, so the beam has zero length and grows as the head
    // moves.
    tailX = centreX = x;
    tailY = centreY = y;
    velocityX = beamSpeed * beamSin;
    velocityY = beamSpeed * beamCos;
    // UpdateBeam divides the beam length by this length to stretch the sprite.
    imageLength = image->scaledFrameHeight;
    beamScaleX = beamScaleY = 0.0;
    sprite.angle = beamHeading;
}

void Projectile::StartBomb(const ProjectileProperties& props, double h, double startHeight, double now)
{
    fallTime = VariedLifetime(props.bombFallTime, props.lifetimeVariation);
    bombStartTime = now;
    impactTime = now + fallTime;
    bombHeading = h;
    bombSin = std::sin(h);
    bombCos = std::cos(h);
    bombStartSpeed = props.bombStartSpeed;
    bombEndSpeed = props.bombEndSpeed;
    velocityX = bombStartSpeed * bombSin;
    velocityY = bombStartSpeed * bombCos;
    // The record's fall time is at least one frame step after validation.
    bombFallTime = std::max(props.bombFallTime, VideoTimer::kFixedStep);
    // The horizontal speed changes linearly from the start speed to the end speed over the fall
    // time.
    bombDeceleration = (bombEndSpeed - bombStartSpeed) / bombFallTime;
    fallSpeed = 0.0;
    // A constant acceleration of 2h/T² brings the height from h to zero in exactly T: a height of
    // 50 with a fall of 1 s gives 100. The value is kept negative because UpdateBomb subtracts it.
    fallAcceleration = -std::fabs(2.0 * startHeight / (bombFallTime * bombFallTime));
    bombFrameMode = props.bombFrameMode;
    if (bombFrameMode == 1)
        sprite.animating = false;
    sprite.angle = bombHeading;
    // The average speed times the fall time is exact for a linear change of speed: a start of 100
    // and an end of 20 over 2 s lands 120 units ahead.
    const double distance = (bombStartSpeed + bombEndSpeed) / 2.0 * bombFallTime;
    impactX = x + distance * bombSin;
    impactY = y + distance * bombCos;
    indicatorFrame = indicatorAngle = 0.0;
    blastRadius = props.blastRadius;
    // A bomb's hit area includes its blast radius.
    collisionRadius += blastRadius;
    hasCrater = props.hasCrater;
    craterImage = props.craterImage;
    hasSplashImage = props.hasSplashImage;
    splashImage = props.splashImage;
    hasSplashSound = props.hasSplashSound;
    splashSoundIndex = props.splashSoundIndex;
    hasSplashParticle = props.hasSplashParticle;
    splashParticleIndex = props.splashParticleIndex;
    splashParticleCount = props.splashParticleCount;
    struckUnit = false;
}

bool Projectile::StartAimedProjectile(SpriteImage* newImage, const ProjectileProperties& props, double startAtX,
    double startAtY, double aimX, double aimY, double startHeight, double newDamage, double unitVelocityX,
    double unitVelocityY, ProjectileOwner newOwner, bool newHeldFire, double newChargeFactor)
{
    aimTargetX = aimX;
    aimTargetY = aimY;
    aimTargetVelocityX = aimTargetVelocityY = 0.0;
    // Converts the atan2 angle (counter-clockwise from +x) to a heading clockwise from +y: a
    // target straight up gives 0, and a target to the right gives π/2.
    const double heading = kPi / 2.0 - std::atan2(aimY - startAtY, aimX - startAtX);
    return StartProjectile(newImage, props, startAtX, startAtY, heading, startHeight, newDamage, unitVelocityX,
        unitVelocityY, newOwner, newHeldFire, newChargeFactor);
}

bool Projectile::StartPredictiveProjectile(SpriteImage* newImage, const ProjectileProperties& props,
    double startAtX, double startAtY, double aimX, double aimY, double aimVelocityX, double aimVelocityY,
    double startHeight, double newDamage, double unitVelocityX, double unitVelocityY, ProjectileOwner newOwner,
    bool newHeldFire, double newChargeFactor)
{
    aimTargetX = aimX;
    aimTargetY = aimY;
    aimTargetVelocityX = aimVelocityX;
    aimTargetVelocityY = aimVelocityY;
    double heading = 0.0;
    // With no intercept the shot is aimed at the target's present position.
    if (!ComputePredictiveFiringSolution(props, startAtX, startAtY, &heading))
        heading = kPi / 2.0 - std::atan2(aimY - startAtY, aimX - startAtX);
    return StartProjectile(newImage, props, startAtX, startAtY, heading, startHeight, newDamage, unitVelocityX,
        unitVelocityY, newOwner, newHeldFire, newChargeFactor);
}

bool Projectile::ComputePredictiveFiringSolution(const ProjectileProperties& props, double fromX, double fromY,
    double* heading) const
{
    double s = 0.0;
    // Only bullets (kinds 0 and 1) and beams fly straight at a fixed record speed; missiles and
    // bombs get no solution.
    if (props.kind == 1 || props.kind == 0)
        s = props.bulletSpeed;
    else if (props.kind == 3)
        s = props.beamSpeed;
    else
        return false;
    const double dx = aimTargetX - fromX;
    const double dy = aimTargetY - fromY;
    const double vx = aimTargetVelocityX;
    const double vy = aimTargetVelocityY;
    // Solves |D + V·t| = s·t, which is (s² − |V|²)t² − 2(D·V)t − |D|² = 0, for the root below. A
    // target still at (100, 0) with s = 50 gives b = 0, a = 2500 and t = 2, so the shot aims at
    // (100, 0).
    const double b = -(dx * vx + dy * vy);
    const double a = s * s - (vx * vx + vy * vy);
    const double disc = b * b + (dx * dx + dy * dy) * a;
    // A target exactly as fast as the shot has no finite solution by this formula: aim at the point.
    if (disc < 0.0 || a == 0.0)
        return false;
    const double t = (std::sqrt(disc) - b) / a;
    const double aimX = aimTargetX + vx * t;
    const double aimY = aimTargetY + vy * t;
    *heading = WrapAngle(kPi / 2.0 - std::atan2(aimY - fromY, aimX - fromX));
    return true;
}

void Projectile::RegisterWithField(bool asUnit)
{
    if (asUnit) {
        // Enemy projectiles go into the field as large units, with a flag that marks them as enemy
        // projectiles.
        if (WeaponsField::installed != nullptr)
            WeaponsField::installed->AddLargeUnit(x, y, collisionRadius, static_cast<uint16_t>(slot), WeaponsField::kEnemyProjectileFlag);
        return;
    }
    // Other projectiles only cache their cell; with no field or a non-finite position the cell is
    // (0, 0).
    if (WeaponsField::installed != nullptr && std::isfinite(x) && std::isfinite(y)) {
        WeaponsField::installed->GetCell(x, y, &cellX, &cellY);
    } else {
        cellX = 0;
        cellY = 0;
    }
}

void Projectile::PlayDeathSound() const
{
    if (hasDeathSound)
        PlayLocalizedSound(deathSoundIndex, x, y);
}

// Marks the projectile ended and inactive, then plays its death sound if it has one.
void Projectile::EndWithSound()
{
    state = kEnded;
    active = false;
    PlayDeathSound();
}

void Projectile::StartEndClusters(double atX, double atY) const
{
    if (hasPrimaryParticle)
        StartParticleCluster(primaryParticleIndex, primaryParticleCount, atX, atY, velocityX, velocityY);
    if (hasSecondaryParticle)
        StartParticleCluster(secondaryParticleIndex, secondaryParticleCount, atX, atY, velocityX, velocityY);
}

void Projectile::StepFramesWithLife()
{
    if (!framesFollowLife)
        return;
    // Spreads the frames over the life: with a last frame of 3, a life fraction of 0.6 gives
    // position 2.4 and frame 2, and fractions of 1 or more hold frame 3.
    const double last = image->lastFrame;
    sprite.framePosition = std::min(lifeFraction * (last + 1.0), last);
    sprite.frame = static_cast<uint16_t>(std::max(sprite.framePosition, 0.0));
}

void Projectile::Update()
{
    if (!active)
        return;
    // The sprite animates before the kind's step runs; the tail work runs only when that step
    // reports that the projectile is still flying.
    sprite.Update();
    const double now = Now();
    const double dt = TimeStep();
    bool goesOn = true;
    switch (kind) {
    case 2:
        goesOn = UpdateMissile(now, dt);
        break;
    case 3:
        goesOn = UpdateBeam(now, dt);
        break;
    case 4:
        goesOn = UpdateBomb(now, dt);
        break;
    default:
        goesOn = UpdateBullet(now, dt);
        break;
    }
    if (goesOn)
        UpdateTail(now, dt);
}

bool Projectile::UpdateBullet(double now, double dt)
{
    if (now < bulletStartTime)
        return false;
    // A bullet goes from in flight to ending at its end time, which starts its end clusters once,
    // and is removed with its sound after the fade.
    if (now > bulletFadeEndTime && state == kEnding) {
        EndWithSound();
        return false;
    }
    if (now > bulletEndTime) {
        if (state == kEnding) {
            bulletFadeFraction = (now - bulletEndTime) / bulletFadeTime;
        } else {
            state = kEnding;
            StartEndClusters(sprite.x, sprite.y);
            bulletFadeFraction = 0.0;
        }
    }
    // The heading is read back from the velocity each frame, so turns made by the accelerations
    // below carry into later frames.
    bulletHeading = kPi / 2.0 - std::atan2(velocityY, velocityX);
    if (wanderUsed && now >= nextWanderTime) {
        // The next wander time advances by the interval rather than from now, which keeps the
        // schedule from drifting; each wander turns the bullet by up to ±wanderAngle without
        // changing its speed.
        nextWanderTime += wanderInterval;
        const double u = DrawFraction();
        bulletHeading += -wanderAngle + 2.0 * wanderAngle * u;
        bulletSin = Trigonometry::Sin(bulletHeading);
        bulletCos = Trigonometry::Cos(bulletHeading);
        const double speed = std::hypot(velocityX, velocityY);
        velocityX = speed * bulletSin;
        velocityY = speed * bulletCos;
    } else {
        bulletSin = Trigonometry::Sin(bulletHeading);
        bulletCos = Trigonometry::Cos(bulletHeading);
    }
    if (bulletAcceleration != 0.0) {
        velocityX += dt * bulletAcceleration * bulletSin;
        velocityY += dt * bulletAcceleration * bulletCos;
    }
    if (bulletSideAcceleration != 0.0) {
        // (cos, −sin) is the heading turned 90° clockwise, so a positive side acceleration pushes
        // to the right of travel.
        velocityX += dt * bulletSideAcceleration * bulletCos;
        velocityY -= dt * bulletSideAcceleration * bulletSin;
    }
    // The wave and sway grow linearly from nothing at the start to full at the ramp end: 0.25 s
    // into a 1 s ramp gives 0.25. With no ramp time the factor is 1 from the first frame.
    const double ramp = now < waveRampEndTime
        ? 1.0 - (waveRampEndTime - now) / (waveRampEndTime - bulletStartTime)
        : 1.0;
    double offsetX = 0.0;
    double offsetY = 0.0;
    // The wave swings along the heading and the sway across it. Both move only the drawn sprite;
    // `x` and `y` stay on the unswayed path.
    if (waveAmplitude != 0.0) {
        wavePhase += dt * waveFrequency * kFullTurn;
        if (wavePhase >= kFullTurn)
            wavePhase -= kFullTurn;
        const double swing = std::sin(wavePhase) * ramp * waveAmplitude;
        offsetX = swing * bulletSin;
        offsetY = swing * bulletCos;
    }
    if (swayAmplitude != 0.0) {
        swayPhase += dt * swayFrequency * kFullTurn;
        if (swayPhase >= kFullTurn)
            swayPhase -= kFullTurn;
        const double swing = std::sin(swayPhase) * swayAmplitude * ramp;
        offsetX += swing * bulletCos;
        offsetY -= swing * bulletSin;
    }
    x += dt * velocityX;
    y += dt * velocityY;
    spinAngle = WrapAngle(spinAngle + dt * spinRate);
    sprite.x = x + offsetX;
    sprite.y = y + offsetY;
    sprite.angle = spinAngle;
    lifeFraction = (now - bulletStartTime) / bulletLifetime;
    StepFramesWithLife();
    return true;
}

bool Projectile::UpdateMissile(double now, double dt)
{
    if (now < missileStartTime)
        return false;
    if (now > missileFadeEndTime && state == kEnding) {
        EndWithSound();
        return false;
    }
    if (now > missileEndTime) {
        if (state == kEnding) {
            missileFadeFraction = (now - missileEndTime) / missileFadeTime;
        } else {
            state = kEnding;
            StartEndClusters(sprite.x, sprite.y);
            missileFadeFraction = 0.0;
        }
    }
    if (missileAcceleration != 0.0)
        missileSpeed = std::min(missileSpeed + dt * missileAcceleration, missileMaximumSpeed);

    // The target is dropped when any pointer is null or the target is no longer alive or active;
    // the pointers are cleared together so that none is left dangling.
    if (targetType != MissileTargetType::None) {
        if (targetAlive == nullptr || targetActive == nullptr || targetXPointer == nullptr
            || targetYPointer == nullptr || !*targetAlive || !*targetActive) {
            // A lost enemy may be replaced by the targeting step; a lost player stays lost.
            if (targetType == MissileTargetType::Enemy)
                locked = false;
            targetType = MissileTargetType::None;
            targetAlive = targetActive = nullptr;
            targetXPointer = targetYPointer = nullptr;
        } else {
            targetX = *targetXPointer;
            targetY = *targetYPointer;
        }
    }
    if (targetType != MissileTargetType::None) {
        const double m = missileSpeed;
        const double h = missileHeading;
        const double dx = targetX - x;
        const double dy = targetY - y;
        const double distance = std::hypot(dx, dy);
        double offAngle = 0.0;
        double sign = 1.0;
        // The off-angle comes from the dot product and the turning side from the cross product.
        // With a heading of 0 and the target at +x, the cross product is −1, `side` is π and the
        // sign is +1, so the heading grows toward π/2. Within the near distance the side is chosen
        // at random.
        if (distance >= kSteeringNearDistance) {
            // Measured against the heading's unit vector when the missile stands still (m = 0).
            const double vx = m != 0.0 ? m * std::sin(h) : std::sin(h);
            const double vy = m != 0.0 ? m * std::cos(h) : std::cos(h);
            const double scale = distance * (m != 0.0 ? m : 1.0);
            offAngle = std::acos(std::clamp((vx * dx + vy * dy) / scale, -1.0, 1.0));
            const double side = std::acos(std::clamp((vx * dy - vy * dx) / scale, -1.0, 1.0));
            sign = side >= kPi / 2.0 ? 1.0 : -1.0;
        } else {
            sign = RandomNumber::CoinFlip() ? -1.0 : 1.0;
        }
        double turn = 0.0;
        // In mode 2 the rate runs from turnRate with the target dead ahead to maximumTurnRate with
        // it behind: rates of 1 and 3 at an off-angle of π/2 give 2. The speed then drops to keep
        // the turn radius. Other modes turn at a fixed rate and fly at missileSpeed.
        if (homingMode == 2) {
            const double f = distance >= kSteeringNearDistance ? offAngle / kPi : 0.0;
            const double rate = turnRate + f * (maximumTurnRate - turnRate);
            flightSpeed = rate != 0.0 ? turnRadiusSpeed / rate : m;
            turn = dt * rate * sign;
        } else {
            flightSpeed = m;
            turn = dt * turnRate * sign;
        }
        missileHeading = WrapAngle(missileHeading + turn);
    }
    // The velocity uses flightSpeed, so a missile without a target keeps the speed it last had.
    velocityX = flightSpeed * std::sin(missileHeading);
    velocityY = flightSpeed * std::cos(missileHeading);
    x += dt * velocityX;
    y += dt * velocityY;
    sprite.x = x;
    sprite.y = y;
    sprite.angle = missileHeading;

    // An enemy missile carries two markers on either side of it. Their phase runs only while the
    // missile is locked on the player. They swing ±45°, and their radius shrinks from 32 toward 16
    // over one turn.
    if (IsEnemyOwner(owner)) {
        if (locked && targetType == MissileTargetType::PlayerAircraft) {
            warningPhase += dt * kFullTurn;
            if (warningPhase >= kFullTurn)
                warningPhase -= kFullTurn;
        } else {
            warningPhase = 0.0;
        }
        const double swing = std::sin(warningPhase) * kPi / 4.0;
        warningAngle1 = missileHeading + kPi / 2.0 + swing;
        warningAngle2 = missileHeading - kPi / 2.0 + swing;
        const double radius = (1.0 - warningPhase / (2.0 * kFullTurn)) * kWarningRadius;
        warningX1 = x + radius * Trigonometry::Sin(warningAngle1);
        warningY1 = y + radius * Trigonometry::Cos(warningAngle1);
        warningX2 = x + radius * Trigonometry::Sin(warningAngle2);
        warningY2 = y + radius * Trigonometry::Cos(warningAngle2);
    }
    lifeFraction = (now - missileStartTime) / missileLifetime;
    StepFramesWithLife();
    return true;
}

bool Projectile::UpdateBeam(double now, double dt)
{
    if (now < beamStartTime)
        return false;
    if (now > beamFadeEndTime && state == kEnding) {
        EndWithSound();
        return false;
    }
    if (now > beamEndTime) {
        if (state == kEnding) {
            // The beam's alpha falls linearly from 1 to 0 over the fade time.
            beamAlpha = 1.0 - (now - beamEndTime) / beamFadeTime;
        } else {
            state = kEnding;
            StartEndClusters(x, y);
            beamAlpha = 1.0;
        }
    }
    if (beamAcceleration != 0.0 && beamSpeed < beamMaximumSpeed) {
        beamSpeed = std::min(beamSpeed + dt * beamAcceleration, beamMaximumSpeed);
        velocityX = beamSpeed * beamSin;
        velocityY = beamSpeed * beamCos;
    }
    double length = 0.0;
    // In flight the head advances, and the tail is pulled along once the beam passes its maximum
    // length. While ending, the head stops and the tail catches up.
    if (state == kInFlight) {
        x += dt * velocityX;
        y += dt * velocityY;
        length = std::hypot(x - tailX, y - tailY);
        beamLength = length;
        if (length > beamMaximumLength) {
            tailX = x - beamMaximumLength * beamSin;
            tailY = y - beamMaximumLength * beamCos;
            length = beamMaximumLength;
        }
    } else if (state == kEnding) {
        tailX += dt * velocityX;
        tailY += dt * velocityY;
        length = std::hypot(x - tailX, y - tailY);
        // `beamLength` still holds the previous frame's length, so a longer gap means the tail has
        // passed the head.
        if (length > beamLength) {
            // The tail has run past the head.
            state = kEnded;
            active = false;
            return false;
        }
        beamLength = length;
    }
    centreX = (x + tailX) / 2.0;
    centreY = (y + tailY) / 2.0;
    beamScaleX = 1.0;
    // The sprite is stretched along its length to span head to tail: a length of 120 over a
    // 40-unit image gives 3.
    beamScaleY = imageLength > 0.0 ? length / imageLength : 0.0;
    sprite.x = centreX;
    sprite.y = centreY;
    lifeFraction = (now - beamStartTime) / beamLifetime;
    StepFramesWithLife();
    return true;
}

bool Projectile::UpdateBomb(double now, double dt)
{
    if (now < bombStartTime)
        return false;
    // At its impact time a bomb lands and registers its landing cell. It then returns false on
    // every frame until `autoDeactivate` ends it.
    if (now >= impactTime && state == kInFlight) {
        state = kLanded;
        RegisterWithField(false);
        return false;
    }
    if (state == kLanded) {
        if (autoDeactivate) {
            state = kEnded;
            active = false;
        }
        return false;
    }
    velocityX += dt * bombDeceleration * bombSin;
    velocityY += dt * bombDeceleration * bombCos;
    fallSpeed -= dt * fallAcceleration;
    height -= dt * fallSpeed;
    // Reaching the ground early moves the impact time to now, so the bomb lands on the next
    // update.
    if (height < 0.0) {
        height = 0.0;
        impactTime = now;
    }
    x += dt * velocityX;
    y += dt * velocityY;
    sprite.x = x;
    sprite.y = y;
    sprite.altitude = height;
    // In frame mode 1 the frames follow the progress of the fall instead of animating.
    if (bombFrameMode == 1) {
        const double last = image->lastFrame;
        sprite.framePosition = std::min((now - bombStartTime) / fallTime * (last + 1.0), last);
        sprite.frame = static_cast<uint16_t>(std::max(sprite.framePosition, 0.0));
    }
    // The impact indicator loops its frames and spins half a turn per second.
    if (impactIndicatorImage != nullptr) {
        indicatorFrame += dt * impactIndicatorImage->frameRate;
        if (indicatorFrame > impactIndicatorImage->frameCount)
            indicatorFrame -= impactIndicatorImage->frameCount;
        indicatorAngle += dt * kPi;
        if (indicatorAngle >= kFullTurn)
            indicatorAngle -= kFullTurn;
    }
    return true;
}

void Projectile::UpdateTail(double now, double dt)
{
    if (hasFlightParticle && state == kInFlight) {
        flightParticleDebt += dt * flightParticleRate;
        // Flight particles accrue as a debt and fire at most one per frame: a rate of 30 per
        // second at 60 frames gives one every other frame. Beams emit at the head, other kinds at
        // the swayed sprite.
        if (flightParticleDebt >= 1.0) {
            if (kind == 3)
                StartParticle(flightParticleIndex, x, y, velocityX, velocityY);
            else
                StartParticle(flightParticleIndex, sprite.x, sprite.y, velocityX, velocityY);
            flightParticleDebt -= 1.0;
        }
    }
    if (state == kInFlight)
        RegisterWithField(IsEnemyOwner(owner) && kind != 4);
    if (immune && now >= immuneUntil)
        immune = false;
    if (charged) {
        // A trail point is pushed whenever the sprite has moved more than 4 × chargeFactor along
        // either axis from the newest point, and the oldest point drops off the end.
        const double step = 4.0 * chargeFactor;
        if (std::fabs(sprite.x - trailX[0]) > step || std::fabs(sprite.y - trailY[0]) > step) {
            for (int i = kTrailLength - 1; i > 0; --i) {
                trailUsed[i] = trailUsed[i - 1];
                trailX[i] = trailX[i - 1];
                trailY[i] = trailY[i - 1];
            }
            trailUsed[0] = true;
            trailX[0] = sprite.x;
            trailY[0] = sprite.y;
        }
    }
}

void Projectile::Terminate(bool hit)
{
    // A shot charged to 1.5 or more survives its first hit, becoming immune for the time it takes
    // to fly 64 units (0.2 s at 320 units/s). Hits during the immunity are ignored, and the next
    // hit after it ends the shot without clusters or sound.
    if (hit && chargeFactor >= 1.5) {
        if (immune)
            return;
        if (survivedHit) {
            active = false;
            return;
        }
        survivedHit = true;
        const double speed = std::hypot(velocityX, velocityY);
        immuneUntil = Now() + (speed > kLeastSpeed ? kChargedImmunityDistance / speed : kStillImmunity);
        immune = true;
        return;
    }
    // A pass-through shot is only marked spent and stays active.
    if (passThrough) {
        spent = true;
        return;
    }
    active = false;
    // Non-bombs simply go inactive; only bombs produce landing effects here.
    if (kind != 4)
        return;
    // A bomb that struck a unit never counts as landing in water.
    const bool water = !struckUnit && WeaponsField::installed != nullptr && WeaponsField::installed->IsWaterLocation(x, y);
    if (!water) {
        StartEndClusters(sprite.x, sprite.y);
        PlayDeathSound();
        // A crater is left only by a bomb that reached the ground rather than a unit.
        if (!struckUnit && hasCrater && WeaponsField::installed != nullptr)
            WeaponsField::installed->StartDoodad(craterImage, x, y, true, 30.0);
        return;
    }
    if (hasSplashParticle)
        StartParticleCluster(splashParticleIndex, splashParticleCount, sprite.x, sprite.y, velocityX, velocityY);
    else
        StartEndClusters(sprite.x, sprite.y);
    if (hasSplashSound)
        PlayLocalizedSound(splashSoundIndex, x, y);
    else
        PlayDeathSound();
    if (hasSplashImage && WeaponsField::installed != nullptr)
        WeaponsField::installed->StartDoodad(splashImage, x, y, false, 0.5);
}

bool Projectile::IsNewTargetNeeded() const
{
    // Only a live, in-flight missile without a lock asks for a target.
    return initialized && active && kind == 2 && state == kInFlight && !locked;
}

bool Projectile::IsTargetAcquireable(double candidateX, double candidateY, double* score) const
{
    if (!active || kind != 2 || state != kInFlight)
        return false;
    // Squared distances are compared so that no square root is needed; the same squared distance
    // is returned as the score that FindNearest minimizes.
    const double d2 = (x - candidateX) * (x - candidateX) + (y - candidateY) * (y - candidateY);
    if (d2 > acquireRangeSquared)
        return false;
    // The target must also lie within acquireHalfAngle of the heading, measured between the
    // missile's heading and its bearing to the candidate.
    const double bearing = WrapAngle(kPi / 2.0 - std::atan2(candidateY - y, candidateX - x));
    const double difference = std::fabs(FoldAngle(WrapAngle(missileHeading) - bearing));
    if (difference > acquireHalfAngle)
        return false;
    if (score != nullptr)
        *score = d2;
    return true;
}

void Projectile::NewTargetAcquired(MissileTargetType type, const bool* alive, const bool* targetIsActive,
    const double* newTargetX, const double* newTargetY, double radius)
{
    // A candidate with any null pointer is ignored, and whatever target the missile already had is
    // kept.
    if (alive == nullptr || targetIsActive == nullptr || newTargetX == nullptr || newTargetY == nullptr)
        return;
    targetAlive = alive;
    targetActive = targetIsActive;
    targetXPointer = newTargetX;
    targetYPointer = newTargetY;
    locked = true;
    targetType = type;
    // The lock bracket is 0.7 of the target's radius: a radius of 20 gives 14, and the player,
    // passed with radius 0, gets none.
    lockBracketSize = 0.7 * radius;
}
