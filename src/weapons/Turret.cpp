// Turrets: start from the record, placing the parts, the aim modes, the turn law, recoil, smoke and destruction.
#include "weapons/Turret.h"

#include "display/SpriteImage.h"
#include "foundation/Logger.h"
#include "foundation/RandomNumber.h"
#include "weapons/TurretManager.h"
#include "weapons/WeaponsReferences.h"
#include "weapons/WeaponsServices.h"

#include <cmath>

using namespace weaponsservices;

namespace {

// In sweep mode a new random target is picked once the heading comes within this angle of the
// target on the side it is turning from, so the turret never has to land exactly on a target
// before choosing the next one.
constexpr double kSweepTolerance = 0.19634954084936207; // pi / 16
// Multiplied by RandomNumber::Crank() to make the sweep's next target heading, an absolute heading
// that is not wrapped afterwards.
constexpr double kSweepScale = 1.462918079267162e-9;    // about 2 pi / 2^32
// Inside the braking angle the desired speed rises a quarter steeper than the exact braking curve.
constexpr double kBrakingSteepness = 1.25;

// R(a)(ox, oy) added to (x, y).
void Offset(float x, float y, double sine, double cosine, double ox, double oy, float* outX, float* outY)
{
    *outX = static_cast<float>(x + ox * cosine + oy * sine);
    *outY = static_cast<float>(y - ox * sine + oy * cosine);
}

// False unless the record's flag is exactly 1 and the sprite initializes; callers keep the result
// as their has-sprite flag and skip any sprite it rejects.
bool StartSprite(BaseSprite& sprite, uint32_t used, SpriteImage* image, double height)
{
    if (used != 1 || !sprite.Initialize(image, height, 0.0))
        return false;
    // Animation is turned on only when the image has more than one frame.
    sprite.animating = image->lastFrame > image->firstFrame;
    return true;
}

} // namespace

double DesiredTurnSpeed(double difference, double maximumRate, double brakingAngle)
{
    // A joint that cannot accelerate has no braking angle and never turns (the record allows an acceleration of 0).
    if (!(brakingAngle > 0.0))
        return 0.0;
    // Outside the braking band the joint wants full speed, with the sign of the remaining angle.
    if (difference >= brakingAngle)
        return maximumRate;
    if (difference <= -brakingAngle)
        return -maximumRate;
    // Example: maximumRate π, brakingAngle π/2, difference π/4 gives π · (π/4) · 1.25 / (π/2) =
    // 0.625π rad/s, so the wanted speed shrinks as the joint nears its target.
    return maximumRate * difference * kBrakingSteepness / brakingAngle;
}

// Assumes a non-negative step; the min and max stop at `desired`, so speed 0, desired 2 and step
// 0.5 give 0.5, and speed 1.8 with the same target and step gives 2.
double ApproachTurnSpeed(double speed, double desired, double step)
{
    if (desired > speed)
        return std::min(speed + step, desired);
    if (desired < speed)
        return std::max(speed - step, desired);
    return speed;
}

bool Turret::Initialize()
{
    // Both flags are cleared first so a failed call leaves the turret inactive and uninitialized.
    initialized = false;
    active = false;
    // The global TurretManager's constructor sets this pointer; StartTurret reads records through
    // the cached copy, so Initialize must come first.
    turretManager = TurretManager::turretManager;
    if (turretManager == nullptr || !weapon.Initialize())
        return false;
    initialized = true;
    return true;
}

// Copies one record into the turret, starts its sprites and weapon, and converts its turn rates.
// The turret is left in kNotStarted, so nothing is drawn or fired until the host calls Activate. A
// missing record returns false after the mount fields were already written.
bool Turret::StartTurret(uint32_t turretResourceID, double x, double y, double newVelocityX, double newVelocityY,
    double newMountHeading, double turretHeading, double newHeight, ProjectileOwner newOwner)
{
    LOG_FUNCTION();
    active = true;
    mountX = static_cast<float>(x);
    mountY = static_cast<float>(y);
    state = kNotStarted;
    mountHeading = static_cast<float>(newMountHeading);
    heading = static_cast<float>(turretHeading);
    relativeHeading = heading - mountHeading;
    velocityX = static_cast<float>(newVelocityX);
    velocityY = static_cast<float>(newVelocityY);
    height = static_cast<float>(newHeight);
    resourceID = turretResourceID;
    owner = newOwner;

    uint32_t index = 0;
    if (!weaponsreferences::LookUpRecord(turretManager, turretResourceID,
            "Could not get turret resource index from resource %lld.", &index))
        return LOG_FAILURE(false);
    const TurretPropertiesResource* record = turretManager->GetRecord(index);
    const TurretImages* images = turretManager->GetResolved(index);
    resourceIndex = index;
    hasBaseSprite = StartSprite(baseSprite, record->baseImageUsed, images->baseImage, height);
    // Kept only when the base image is in use; Destroy passes it to the death explosion, so a
    // turret without a base gives it null.
    baseImage = record->baseImageUsed == 1 ? images->baseImage : nullptr;
    hasGunSprite = StartSprite(gunSprite, record->gunImageUsed, images->gunImage, height);
    hasDestroyedSprite = StartSprite(destroyedSprite, record->destroyedImageUsed, images->destroyedImage, height);

    hasWeapon = record->weaponUsed != 0;
    weaponID = record->weaponID;
    barrelImage = images->barrelImage;
    // Barrels get sprites only when the flag is 1 and the image resolved.
    hasBarrelImage = record->barrelImageUsed == 1 && barrelImage != nullptr;
    pivotOffsetX = record->pivotOffsetX;
    pivotOffsetY = record->pivotOffsetY;
    weaponOffsetX = record->weaponOffsetX;
    weaponOffsetY = record->weaponOffsetY;
    baseOffsetX = record->baseOffsetX;
    baseOffsetY = record->baseOffsetY;
    gunOffsetX = record->gunOffsetX;
    gunOffsetY = record->gunOffsetY;
    barrelsRecoil = record->barrelsRecoil != 0;

    if (hasWeapon && weaponID != kNone) {
        // Runs before StartWeapon so weaponX and weaponY hold the weapon origin for this mount.
        ComputeLocations();
        (void)weapon.StartWeapon(weaponID, owner, Emitter::EmitterAim::Straight, weaponX, weaponY, velocityX,
            velocityY, heading, height, 0.0, 0.0, 0.0, 0.0);
        weapon.Activate();
        for (uint32_t slot = 0; slot < Weapon::kSlotCount; ++slot) {
            Barrel& barrel = barrels[slot];
            barrel.recoilOffset = barrel.recoilSpeed = 0.0f;
            // Recoil starts at rest, and only emitters the started weapon uses get a barrel
            // sprite.
            barrel.hasSprite = weapon.emitterUsed[slot] && StartSprite(barrel.sprite, 1, barrelImage, height);
        }
    } else {
        // Positions are still computed so the base, gun and destroyed sprites sit in place without
        // a weapon.
        ComputeLocations();
        weapon.Deactivate();
        for (Barrel& barrel : barrels)
            barrel.hasSprite = false;
    }

    // The aim point starts at the origin until the host writes one.
    targetX = targetY = targetVelocityX = targetVelocityY = 0.0f;
    turnSpeed = targetHeading = 0.0f;
    // Owners whose value is above 1 count as enemies and get their rates scaled by difficulty;
    // both rates are then converted from degrees to radians.
    const bool enemy = static_cast<uint32_t>(owner) > 1;
    maxTurnRate = static_cast<float>(
        (enemy ? AngularRateForDifficulty(record->maxTurnRate) : record->maxTurnRate) * kDegreesToRadians);
    turnAcceleration = static_cast<float>(
        (enemy ? AngularRateForDifficulty(record->turnAcceleration) : record->turnAcceleration) * kDegreesToRadians);
    // Without acceleration the turret cannot turn: no time to full speed and no braking angle (not 0 / 0).
    timeToFullSpeed = turnAcceleration > 0.0f ? maxTurnRate / turnAcceleration : 0.0f;
    // Braking angle = a·t²/2, the angle covered while speeding up from rest to full speed.
    // Example: 180°/s and 180°/s² give π rad/s and π rad/s², t = 1 s and a braking angle of π/2.
    brakingAngle = timeToFullSpeed * (turnAcceleration * 0.5f * timeToFullSpeed);

    damageParticleUsed = record->damageParticleUsed == 1;
    damageParticleIndex = record->damageParticleIndex;
    damageParticleRate = record->damageParticleRate;
    particleAccumulator = 0.0f;
    aimMode = record->aimMode;
    recoilKickSpeed = record->recoilKickSpeed;
    recoilDistance = record->recoilDistance;
    recoilReturnSpeed = record->recoilReturnSpeed;
    deathExplosionUsed = record->deathExplosionUsed == 1;
    deathExplosionIndex = record->deathExplosionIndex;
    deathSoundUsed = record->deathSoundUsed == 1;
    deathSoundIndex = record->deathSoundIndex;
    LOG_RETURN(true);
}

// Called every frame with the host's mount; it moves the parts, turns the turret and hands the new
// weapon origin and heading to the weapon. It always returns true.
bool Turret::UpdateProperties(double x, double y, double newVelocityX, double newVelocityY, double newMountHeading,
    double newHeight)
{
    mountX = static_cast<float>(x);
    mountY = static_cast<float>(y);
    velocityX = static_cast<float>(newVelocityX);
    velocityY = static_cast<float>(newVelocityY);
    mountHeading = static_cast<float>(newMountHeading);
    height = static_cast<float>(newHeight);
    // A spin-mode turret with no turn rate follows its mount rigidly.
    if (aimMode == 1 && maxTurnRate == 0.0f)
        heading = mountHeading;
    ComputeLocations();
    weapon.UpdateProperties(weaponX, weaponY, velocityX, velocityY, heading, height, 0.0, 0.0, 0.0, 0.0);
    return true;
}

// Places the parts through a chain of frames: mount to base and base to pivot in the mount frame,
// then pivot to gun, gun to weapon origin and weapon origin to each barrel in the turret frame.
// Turn runs last, so these positions use the heading from before this step's turn.
void Turret::ComputeLocations()
{
    const double mountSin = std::sin(mountHeading);
    const double mountCos = std::cos(mountHeading);
    const double turretSin = std::sin(heading);
    const double turretCos = std::cos(heading);
    // Example: with mountHeading 0, sine 0 and cosine 1 give base = mount + (ox, oy); with π/2
    // they give (x + oy, y − ox).
    Offset(mountX, mountY, mountSin, mountCos, baseOffsetX, baseOffsetY, &baseX, &baseY);
    float pivotX = 0.0f;
    float pivotY = 0.0f;
    Offset(baseX, baseY, mountSin, mountCos, pivotOffsetX, pivotOffsetY, &pivotX, &pivotY);
    Offset(pivotX, pivotY, turretSin, turretCos, gunOffsetX, gunOffsetY, &gunX, &gunY);
    Offset(gunX, gunY, turretSin, turretCos, weaponOffsetX, weaponOffsetY, &weaponX, &weaponY);
    baseSprite.x = baseX;
    baseSprite.y = baseY;
    baseSprite.angle = mountHeading;
    gunSprite.x = gunX;
    gunSprite.y = gunY;
    gunSprite.angle = heading;
    destroyedSprite.x = baseX;
    destroyedSprite.y = baseY;
    destroyedSprite.angle = mountHeading;
    relativeHeading = heading - mountHeading;
    // barrel.used is refreshed from the weapon's emitters on every call.
    for (uint32_t slot = 0; slot < Weapon::kSlotCount; ++slot) {
        Barrel& barrel = barrels[slot];
        barrel.used = weapon.emitterUsed[slot];
        if (!barrel.used)
            continue;
        barrel.angle = static_cast<float>(weapon.emitterAngle[slot]);
        Offset(weaponX, weaponY, turretSin, turretCos, weapon.emitterOffsetX[slot], weapon.emitterOffsetY[slot],
            &barrel.x, &barrel.y);
        // The firing line is the turret heading plus the emitter's own angle.
        const double line = heading + barrel.angle;
        if (barrelsRecoil) {
            barrel.x += static_cast<float>(barrel.recoilOffset * std::sin(line));
            barrel.y += static_cast<float>(barrel.recoilOffset * std::cos(line));
        }
        if (barrel.hasSprite) {
            barrel.sprite.x = barrel.x;
            barrel.sprite.y = barrel.y;
            barrel.sprite.angle = line;
        }
    }
    // While frozen the parts are still placed, but the heading does not change.
    if (!enemyUnitsFrozen)
        Turn(TimeStep());
}

void Turret::Turn(double dt)
{
    switch (aimMode) {
    case 1:
        // Spin mode advances the target by rate × dt and the heading snaps to it below; with no
        // rate the target stays at the current heading.
        if (maxTurnRate == 0.0f)
            targetHeading = heading;
        else
            targetHeading = static_cast<float>(targetHeading + maxTurnRate * dt);
        break;
    case 2:
        // Turning forward (or at rest), a new target is chosen once the heading is within the
        // tolerance below the target or past it; turning backward, once it is within the tolerance
        // above it or below it.
        if ((turnSpeed >= 0.0f && heading >= targetHeading - kSweepTolerance)
            || (turnSpeed <= 0.0f && heading <= targetHeading + kSweepTolerance))
            targetHeading = static_cast<float>(RandomNumber::Crank() * kSweepScale);
        break;
    case 3:
    case 4:
        // Solves (sin h, cos h) pointing from the gun to the aim point: a target straight along +x
        // gives atan2 = 0 and h = π/2, and one along +y gives h = 0.
        targetHeading = static_cast<float>(kPi / 2.0 - std::atan2(targetY - gunY, targetX - gunX));
        break;
    // Mode 5 lands here: targetHeading keeps the 0 set by StartTurret, and the snap below holds
    // the heading there.
    default:
        break;
    }
    if (aimMode >= 2 && aimMode <= 4) {
        double difference = targetHeading - heading;
        // Sweep headings are never wrapped, so only the tracking modes pass the difference through
        // FoldAngle.
        if (aimMode != 2)
            difference = FoldAngle(difference);
        // Holding fire sets the wanted speed to zero, so the turret slows to a stop at its
        // acceleration instead of halting at once.
        if (state == kHolding)
            difference = 0.0;
        const double desired = DesiredTurnSpeed(difference, maxTurnRate, brakingAngle);
        turnSpeed = static_cast<float>(ApproachTurnSpeed(turnSpeed, desired, turnAcceleration * dt));
        heading = static_cast<float>(heading + turnSpeed * dt);
    } else {
        // Modes outside 2 to 4 skip the turn law and jump straight to the target.
        heading = targetHeading;
    }
    // A single add or subtract keeps the heading in [0, kFullTurn) only while one step moves it
    // less than a full turn.
    if (aimMode != 2) {
        if (heading >= kFullTurn)
            heading = static_cast<float>(heading - kFullTurn);
        else if (heading < 0.0f)
            heading = static_cast<float>(heading + kFullTurn);
    }
}

// Nothing runs before Initialize, before StartTurret or during the time-stop. Live turrets with a
// weapon animate and run the recoil cycle, and a holding turret skips weapon.Update so it does not
// fire. Smoke is emitted only while damaged.
void Turret::Update()
{
    if (!initialized || !active || enemyUnitsFrozen)
        return;
    const double dt = TimeStep();
    if ((state == kActive || state == kDamaged || state == kHolding) && hasWeapon) {
        if (hasBaseSprite)
            baseSprite.Update();
        if (hasGunSprite)
            gunSprite.Update();
        if (state != kHolding)
            weapon.Update();
        for (uint32_t slot = 0; slot < Weapon::kSlotCount; ++slot) {
            Barrel& barrel = barrels[slot];
            if (barrel.hasSprite)
                barrel.sprite.Update();
            if (weapon.emitterFired[slot]) {
                // A shot only sets the kick speed; the barrel starts moving back on the next frame
                // without a shot.
                barrel.recoilSpeed = -recoilKickSpeed;
            } else if (barrel.recoilSpeed < 0.0f) {
                barrel.recoilOffset = static_cast<float>(barrel.recoilOffset + barrel.recoilSpeed * dt);
                // Example: kick 16, distance 4 and dt 1/60 move the barrel back about 0.27 per
                // frame, reaching −4 after 15 frames, after which it returns at the return speed.
                if (barrel.recoilOffset <= -recoilDistance) {
                    barrel.recoilOffset = -recoilDistance;
                    barrel.recoilSpeed = recoilReturnSpeed;
                }
            } else if (barrel.recoilSpeed > 0.0f) {
                barrel.recoilOffset = static_cast<float>(barrel.recoilOffset + barrel.recoilSpeed * dt);
                // The barrel comes to rest exactly at 0 with no speed, ready for the next shot.
                if (barrel.recoilOffset >= 0.0f)
                    barrel.recoilOffset = barrel.recoilSpeed = 0.0f;
            }
        }
    }
    if (state == kDestroyed && hasDestroyedSprite)
        destroyedSprite.Update();
    if (damageParticleUsed && state == kDamaged) {
        // The fractional remainder carries over between frames, so a rate of 1 per second at 60
        // frames per second emits one particle about every 60 frames.
        particleAccumulator = static_cast<float>(particleAccumulator + damageParticleRate * dt);
        const uint32_t count = particleAccumulator > 0.0f ? static_cast<uint32_t>(particleAccumulator) : 0;
        if (count > 0) {
            StartParticleCluster(damageParticleIndex, count, mountX, mountY, velocityX, velocityY);
            particleAccumulator -= static_cast<float>(count);
        }
    }
}

void Turret::Activate()
{
    // Ignored before StartTurret; the weapon is cycled through Deactivate and Activate on each
    // call.
    if (!active)
        return;
    state = kActive;
    if (hasWeapon) {
        weapon.Deactivate();
        weapon.Activate();
    }
}

// Same as Activate but enters the smoking damaged state.
void Turret::Damage()
{
    if (!active)
        return;
    state = kDamaged;
    if (hasWeapon) {
        weapon.Deactivate();
        weapon.Activate();
    }
}

// The weapon is switched off; the explosion and sound are placed at the mount point, not at the
// base.
void Turret::Destroy()
{
    if (!active)
        return;
    state = kDestroyed;
    if (hasWeapon)
        weapon.Deactivate();
    if (deathExplosionUsed)
        StartExplosion(deathExplosionIndex, baseImage, mountX, mountY, height, velocityX, velocityY);
    if (deathSoundUsed)
        PlayLocalizedSound(deathSoundIndex, mountX, mountY);
}

void Turret::DrawWith(bool shadow, bool transformed, PlayFieldTransform transform, double strength) const
{
    if (!active)
        return;
    const auto draw = [&](const BaseSprite& sprite) {
        if (shadow && transformed)
            sprite.DrawShadow(strength);
        else if (shadow)
            sprite.DrawShadow();
        else if (transformed)
            sprite.Draw(transform, strength);
        else
            sprite.Draw();
    };
    // Live states draw the base, the gun and then the barrels; a destroyed turret draws only its
    // wreck, and kNotStarted draws nothing.
    if (state == kActive || state == kDamaged || state == kHolding) {
        if (hasBaseSprite)
            draw(baseSprite);
        if (hasGunSprite)
            draw(gunSprite);
        if (hasBarrelImage) {
            for (const Barrel& barrel : barrels) {
                if (barrel.used && barrel.hasSprite)
                    draw(barrel.sprite);
            }
        }
    } else if (state == kDestroyed && hasDestroyedSprite) {
        draw(destroyedSprite);
    }
}

void Turret::Draw() const
{
    DrawWith(false, false, PlayFieldTransform::Plain, 1.0);
}

void Turret::Draw(PlayFieldTransform transform, double strength) const
{
    DrawWith(false, true, transform, strength);
}

void Turret::DrawShadow() const
{
    DrawWith(true, false, PlayFieldTransform::Plain, 1.0);
}

void Turret::DrawShadow(double strength) const
{
    DrawWith(true, true, PlayFieldTransform::Shadow, strength);
}
