// Emitters: start from the record, the burst state machine and the shots on demand.
#include "weapons/Emitter.h"

#include "foundation/Logger.h"
#include "foundation/RandomNumber.h"
#include "foundation/VideoTimer.h"
#include "weapons/EmitterManager.h"
#include "weapons/Projectile.h"
#include "weapons/ProjectileList.h"
#include "weapons/ProjectileManager.h"
#include "weapons/WeaponsReferences.h"
#include "weapons/WeaponsServices.h"

#include <cstdint>

using namespace weaponsservices;

// Caches the manager singletons that StartEmitter and Update use, so it must run first. Update
// does nothing until initialized is true.
bool Emitter::Initialize()
{
    initialized = false;
    started = false;
    emitterManager = EmitterManager::emitterManager;
    projectileList = ProjectileList::projectileList;
    if (VideoTimer::videoTimer == nullptr || emitterManager == nullptr || projectileList == nullptr)
        return false;
    initialized = true;
    return true;
}

bool Emitter::StartEmitter(uint32_t emitterResourceID, ProjectileOwner newOwner, EmitterAim newAim, double newX,
    double newY, double newVelocityX, double newVelocityY, double newHeading, double newHeight, double newTargetX,
    double newTargetY, double newTargetVelocityX, double newTargetVelocityY)
{
    LOG_FUNCTION();
    // started and the position are set before the record lookup, so they stay in place even when
    // the lookup fails.
    started = true;
    x = static_cast<float>(newX);
    y = static_cast<float>(newY);
    velocityX = static_cast<float>(newVelocityX);
    velocityY = static_cast<float>(newVelocityY);
    heading = static_cast<float>(newHeading);
    height = static_cast<float>(newHeight);
    owner = newOwner;
    aim = newAim;
    targetX = static_cast<float>(newTargetX);
    targetY = static_cast<float>(newTargetY);
    targetVelocityX = static_cast<float>(newTargetVelocityX);
    targetVelocityY = static_cast<float>(newTargetVelocityY);
    resourceID = emitterResourceID;
    // Update returns at once while the state is Idle. Bursts begin only after the state has been
    // moved to Armed.
    state = EmitterState::Idle;
    nextTime = 0.0f;

    uint32_t index = 0;
    if (!weaponsreferences::LookUpRecord(emitterManager, emitterResourceID,
            "Could not get emitter resource index from resource %lld.", &index))
        return LOG_FAILURE(false);
    const EmitterPropertiesResource* record = emitterManager->GetRecord(index);
    resourceIndex = index;
    loaded = true;
    projectileID = record->projectileID;
    projectileIndex = record->projectileIndex;
    burstDelayMin = record->burstDelayMin;
    burstDelayMax = record->burstDelayMax;
    shotDelayMin = record->shotDelayMin;
    shotDelayMax = record->shotDelayMax;
    burstShotsMin = record->burstShotsMin;
    burstShotsMax = record->burstShotsMax;

    const double recordDamage = record->damage;
    // Enemy damage is scaled by difficulty. For the player, cheat 1 doubles the record's damage (5
    // becomes 10) and cheat 2 gives 1.0e30. Any other owner gets the record's value as it is.
    if (IsEnemyOwner(owner)) {
        damage = static_cast<float>(DamageForDifficulty(recordDamage));
    } else if (owner == ProjectileOwner::Player) {
        const uint32_t cheat = PlayerDamageCheat();
        damage = static_cast<float>(cheat == 1 ? recordDamage * 2.0 : (cheat == 2 ? 1.0e30 : recordDamage));
    } else {
        damage = static_cast<float>(recordDamage);
    }

    hasParticle = record->hasParticle == 1;
    particleID = record->particleID;
    particleIndex = record->particleIndex;
    particleCount = record->particleCount;
    hasSound = record->hasSound == 1;
    soundCategoryID = record->soundCategoryID;
    soundCategoryIndex = record->soundCategoryIndex;

    bombThrowDistance = 0.0f;
    firesBombs = false;
    const ProjectileManager* projectiles = ProjectileManager::projectileManager;
    const ProjectilePropertiesResource* projectile
        = projectiles != nullptr ? projectiles->GetRecord(projectileIndex) : nullptr;
    if (projectile != nullptr) {
        // This is the average of the start and end speeds times the fall time. Speeds 10 and 30
        // over 2 give 40. The distance stays 0 when there is no projectile manager or record.
        bombThrowDistance = static_cast<float>(
            (static_cast<double>(projectile->bombStartSpeed) + projectile->bombEndSpeed) * 0.5 * projectile->bombFallTime);
        firesBombs = projectile->kind == ProjectilePropertiesResource::kBomb;
    }
    particleStreak = record->particleStreak == 1;
    // Percentages become fractions, so 50 becomes 0.5.
    streakMin = static_cast<float>(record->streakMinPercent * 0.01);
    streakMax = static_cast<float>(record->streakMaxPercent * 0.01);
    scale = 1.0;
    LOG_RETURN(true);
}

// Only the position and target change. The state, timers and record values are kept, so a moving
// emitter can be updated every frame.
bool Emitter::UpdateProperties(double newX, double newY, double newVelocityX, double newVelocityY,
    double newHeading, double newHeight, double newTargetX, double newTargetY, double newTargetVelocityX,
    double newTargetVelocityY)
{
    x = static_cast<float>(newX);
    y = static_cast<float>(newY);
    velocityX = static_cast<float>(newVelocityX);
    velocityY = static_cast<float>(newVelocityY);
    heading = static_cast<float>(newHeading);
    height = static_cast<float>(newHeight);
    targetX = static_cast<float>(newTargetX);
    targetY = static_cast<float>(newTargetY);
    targetVelocityX = static_cast<float>(newTargetVelocityX);
    targetVelocityY = static_cast<float>(newTargetVelocityY);
    return true;
}

uint32_t Emitter::DrawBurstShots() const
{
    // The record keeps both bounds within 1..32767, so the span is at least 1 and fits the 16-bit draw.
    const int32_t span = static_cast<int16_t>(static_cast<uint16_t>(burstShotsMax - burstShotsMin + 1));
    // For a minimum of 2 and a maximum of 5, the span is 4. A draw of 0.6 gives 2.4, truncated to
    // 2, so the burst has 4 shots. Taking the result modulo span keeps it at or below the maximum.
    const double u = DrawFraction();
    if (span <= 0)
        return burstShotsMin;
    const int32_t drawn = static_cast<int16_t>(static_cast<int32_t>(span * u));
    return burstShotsMin + static_cast<uint32_t>(drawn % span);
}

// Each call advances at most one state and returns true only when a shot starts. The cycle runs
// Armed, WaitingForBurst, Firing, then WaitingForShot and back to Firing until the shots run out,
// then BurstOver and back to Armed. Each transition costs one call.
bool Emitter::Update()
{
    if (!initialized || !started)
        return false;
    const double now = Now();
    switch (state) {
    case EmitterState::Idle:
        return false;
    case EmitterState::Armed: {
        state = EmitterState::WaitingForBurst;
        const double u = DrawFraction();
        // With delays of 1 and 3 and a draw of 0.25, the next burst is due at now + 1.5.
        nextTime = static_cast<float>(now + burstDelayMin + (burstDelayMax - burstDelayMin) * u);
        return false;
    }
    case EmitterState::WaitingForBurst:
        if (now > nextTime) {
            state = EmitterState::Firing;
            shotsLeft = DrawBurstShots();
        }
        return false;
    case EmitterState::Firing: {
        // A burst of zero shots ends without firing.
        if (shotsLeft == 0) {
            state = EmitterState::BurstOver;
            return false;
        }
        const bool fired = FireAutomaticShot();
        // The count drops even when the shot fails to start, so failed shots still use up the
        // burst.
        --shotsLeft;
        if (shotsLeft == 0) {
            state = EmitterState::BurstOver;
        } else {
            state = EmitterState::WaitingForShot;
            const double u = DrawFraction();
            nextTime = static_cast<float>(now + shotDelayMin + (shotDelayMax - shotDelayMin) * u);
        }
        return fired;
    }
    case EmitterState::WaitingForShot:
        if (now > nextTime)
            state = EmitterState::Firing;
        return false;
    case EmitterState::BurstOver:
        state = EmitterState::Armed;
        return false;
    }
    return false;
}

// The projectile list call depends on the aim. Damage is the record damage times scale. Muzzle
// particles and sound follow only when a projectile was actually created.
bool Emitter::FireAutomaticShot()
{
    const double shotDamage = damage * scale;
    Projectile* projectile = nullptr;
    bool fired = false;
    switch (aim) {
    case EmitterAim::Straight:
        fired = projectileList->StartProjectile(projectileIndex, x, y, heading, height, shotDamage, velocityX,
            velocityY, &projectile, owner, false, 1.0);
        break;
    case EmitterAim::Aimed:
        fired = projectileList->StartAimedProjectile(projectileIndex, x, y, targetX, targetY, height, shotDamage,
            velocityX, velocityY, &projectile, owner, false, 1.0);
        break;
    case EmitterAim::Predictive:
        fired = projectileList->StartPredictiveProjectile(projectileIndex, x, y, targetX, targetY, targetVelocityX,
            targetVelocityY, height, shotDamage, velocityX, velocityY, &projectile, owner, false, 1.0);
        break;
    }
    if (!fired || projectile == nullptr)
        return false;
    StartMuzzleParticles(projectile->velocityX, projectile->velocityY);
    if (hasSound)
        PlayLocalizedSound(soundCategoryIndex, x, y);
    return true;
}

void Emitter::StartMuzzleParticles(double projectileVelocityX, double projectileVelocityY) const
{
    if (!hasParticle)
        return;
    if (!particleStreak) {
        StartParticleCluster(particleIndex, particleCount, x, y, velocityX, velocityY);
        return;
    }
    // With streak bounds 0.2 and 0.6 and a draw of 0.5, t is 0.4. Each particle then moves at the
    // emitter's velocity plus 0.4 times the projectile's velocity.
    for (uint32_t i = 0; i < particleCount; ++i) {
        const double u = DrawFraction();
        const double t = streakMin + (streakMax - streakMin) * u;
        StartParticle(particleIndex, x, y, velocityX + t * projectileVelocityX, velocityY + t * projectileVelocityY);
    }
}

// A shot on demand that bypasses the burst state machine and plays no sound. The position is
// updated even when the shot fails.
bool Emitter::FireEmitter(double newX, double newY, double newVelocityX, double newVelocityY, double newHeading,
    double newHeight, bool heldFire, double chargeFactor)
{
    x = static_cast<float>(newX);
    y = static_cast<float>(newY);
    velocityX = static_cast<float>(newVelocityX);
    velocityY = static_cast<float>(newVelocityY);
    heading = static_cast<float>(newHeading);
    height = static_cast<float>(newHeight);
    // Never started from a record: no projectile index or damage to hand over.
    if (!loaded || projectileList == nullptr)
        return false;
    // A charge below 1 is raised to 1, so 0.5 becomes 1.0 while 2.0 passes through unchanged.
    const double factor = chargeFactor > 1.0 ? chargeFactor : 1.0;
    Projectile* projectile = nullptr;
    if (!projectileList->StartProjectile(projectileIndex, x, y, heading, height, damage * scale, velocityX, velocityY,
            &projectile, owner, heldFire, factor)
        || projectile == nullptr)
        return false;
    // The projectile is drawn at the same scale that multiplied its damage.
    projectile->drawScale = scale;
    StartMuzzleParticles(projectile->velocityX, projectile->velocityY);
    return true;
}
