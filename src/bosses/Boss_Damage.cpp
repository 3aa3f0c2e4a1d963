// An air boss struck and killed: the circle tests, damage with its turret losses and damage spots, the kill, the
// dying sequence and the final destruction with its explosions, goodies and distortion.
#include "bosses/Boss.h"

#include "audio/SoundEffects.h"
#include "bosses/BossManager.h"
#include "effects/DistortionList.h"
#include "foundation/RandomNumber.h"
#include "ground/UnitParts.h"
#include "weapons/WeaponsServices.h"

namespace {

// Plays a sound only when its use flag is exactly 1 and a sound player exists. It uses
// NeverCutOff, and unlike the impact sound it is not passed a hit point.
void PlayPlain(uint32_t on, uint32_t soundIndex)
{
    if (on == 1 && SoundEffects::soundEffects != nullptr)
        (void)SoundEffects::soundEffects->PlaySound(soundIndex, SoundEffectsPriority::NeverCutOff, nullptr, 0.0,
            nullptr);
}

// With no distortion list, nothing starts. The type comes straight from the record's Range-checked
// field.
void StartDistortion(uint32_t type, double x, double y)
{
    if (DistortionList::distortionList != nullptr)
        (void)DistortionList::distortionList->StartDistortion(type, x, y, false, nullptr, nullptr, nullptr);
}

// The goody table as the shared drop reads it.
struct GoodyTable {
    static constexpr uint32_t kGoodies = BossPropertiesResource::kGoodies;
    uint32_t dropsGoodies;
    uint32_t goodyOn[kGoodies];
    uint32_t goodyIndex[kGoodies];
    uint32_t goodyCountMin[kGoodies];
    uint32_t goodyCountMax[kGoodies];
};

} // namespace

bool Boss::IsColliding(double px, double py) const
{
    return IsShipColliding(px, py, 0.0);
}

// extra is added to the squared radius, not the radius. For example, radius 16 and extra 100 give
// a reach of sqrt(356), about 18.9. A point on the edge counts as a hit.
bool Boss::IsShipColliding(double px, double py, double extra) const
{
    if (!active || !IsLiveMode() || properties.collisionCircleCount == 0)
        return false;
    // The kCircles bound keeps the loop inside the arrays even if the count was never clamped.
    for (uint32_t c = 0; c < properties.collisionCircleCount && c < kCircles; ++c) {
        double cx = 0.0;
        double cy = 0.0;
        double radius = 0.0;
        if (!GetCollisionCircleInformation(c, &cx, &cy, &radius))
            continue;
        const double dx = px - cx;
        const double dy = py - cy;
        if (dx * dx + dy * dy <= radius * radius + extra)
            return true;
    }
    return false;
}

// FramePoint turns the record's offset into a world point. Any output pointer may be null.
bool Boss::GetCollisionCircleInformation(uint32_t circle, double* cx, double* cy, double* radius) const
{
    if (circle >= properties.collisionCircleCount || circle >= kCircles || properties.collisionCircleOn[circle] != 1)
        return false;
    double wx = 0.0;
    double wy = 0.0;
    FramePoint(properties.collisionCircleX[circle], properties.collisionCircleY[circle], &wx, &wy);
    if (cx != nullptr)
        *cx = wx;
    if (cy != nullptr)
        *cy = wy;
    if (radius != nullptr)
        *radius = properties.collisionCircleRadius[circle];
    return true;
}

// Returns true only for the killing hit. Turret losses are checked first, so every turret whose
// threshold the new health has passed is destroyed once, even on that hit.
bool Boss::DamageBoss(double damage, double hitX, double hitY)
{
    if (!active || !IsLiveMode())
        return false;
    health = static_cast<float>(health - damage);
    for (uint32_t slot = 0; slot < kTurrets; ++slot) {
        if (turretStarted[slot] && !turretDestroyed[slot] && health < turretDestroyThreshold[slot]) {
            turrets[slot].Destroy();
            turretDestroyed[slot] = true;
        }
    }
    if (health <= 0.0f) {
        PreDestroy();
        // When the pilot has a resolved defeat line, that line replaces the plain death sound.
        if (properties.deathSoundIndex != bossrecords::kNone && properties.pilot.defeatIndex == bossrecords::kNone)
            PlayPlain(properties.deathSoundOn, properties.deathSoundIndex);
        isTargetable = false;
        return true;
    }
    mode = Hit;
    StartImpactExplosion(hitX, hitY);
    const double now = weaponsservices::Now();
    // At most one damage spot per second. The timer advances even when spotLimit is already
    // reached.
    if (damageSpotsOn && now > nextSpotTime) {
        if (spotCount < spotLimit) {
            const double dx = hitX - x;
            const double dy = hitY - y;
            // The spot is kept both as the hit's offset, turned by the heading's cosine and sine,
            // and as the world hit point.
            spotLocalX[spotCount] = dx * headingCos - dy * headingSin;
            spotLocalY[spotCount] = dy * headingCos + dx * headingSin;
            spotWorldX[spotCount] = hitX;
            spotWorldY[spotCount] = hitY;
            spotParticleChoice[spotCount] = static_cast<int32_t>(RandomNumber::IntegerBelow(spotParticleCount));
            ++spotCount;
        }
        nextSpotTime = static_cast<float>(now + 1.0);
    }
    return false;
}

void Boss::StartImpactExplosion(double hitX, double hitY)
{
    // The impact sound plays only together with an impact explosion.
    if (properties.impactExplosionOn != 1)
        return;
    Explode(properties.impactExplosionIndex, hitX, hitY);
    if (properties.impactSoundOn == 1)
        weaponsservices::PlayLocalizedSound(properties.impactSoundIndex, hitX, hitY);
}

void Boss::Explode(uint32_t explosionIndex, double atX, double atY) const
{
    weaponsservices::StartExplosion(explosionIndex, HullImage(), atX, atY, baseAltitude, velocityX, velocityY);
}

// The dying state and zero health come first, so the pilot update at the end sees a defeated boss
// and can show the defeat line on this same hit.
void Boss::PreDestroy()
{
    mode = Dying;
    health = 0.0f;
    StartInitialDeathExplosion();
    if (properties.secondDeathExplosionOn == 1) {
        const double now = weaponsservices::Now();
        dyingStartTime = now;
        dyingEndTime = now + properties.deathDuration;
        dyingProgress = 0.0;
        lastDyingExplosionTime = now;
        StartDistortion(properties.dyingDistortion, x, y);
    } else {
        Destroy();
    }
    pilot.Update(PilotScene());
}

void Boss::StartInitialDeathExplosion()
{
    if (properties.preDeathExplosionOn == 1)
        Explode(properties.preDeathExplosionIndex, x, y);
    PlayPlain(properties.preDeathSoundOn, properties.preDeathSoundIndex);
}

void Boss::StepDying(double now)
{
    if (now > dyingEndTime) {
        Destroy();
        return;
    }
    // For example, a start at 10, a duration of 3 and now 11.5 give a progress of 0.5.
    dyingProgress = properties.deathDuration > 0.0f ? (now - dyingStartTime) / properties.deathDuration : 1.0;
    // The gate checks last + 0.2 while last is set to now + 0.2, so explosions come at least 0.4 s
    // apart. For example, after a start at 10 they fire at 10.21, then after 10.61.
    if (!(now > lastDyingExplosionTime + 0.2))
        return;
    lastDyingExplosionTime = now + 0.2;
    double ex = x;
    double ey = y;
    if (properties.collisionCircleCount != 0) {
        // A circle that is off leaves the centre as the explosion point, since the call then
        // writes nothing.
        const uint32_t k = RandomNumber::IntegerBelow(properties.collisionCircleCount);
        (void)GetCollisionCircleInformation(k, &ex, &ey, nullptr);
    }
    Explode(properties.deathExplosionIndex, ex, ey);
}

void Boss::Destroy()
{
    mode = Destroyed;
    StartFinalDeathExplosion();
    // The goodies drop at the boss's centre after the final explosions start.
    GoodyTable table {};
    table.dropsGoodies = properties.goodiesOn;
    for (uint32_t g = 0; g < GoodyTable::kGoodies; ++g) {
        table.goodyOn[g] = properties.goodyOn[g];
        table.goodyIndex[g] = properties.goodyIndex[g];
        table.goodyCountMin[g] = properties.goodyCountMin[g];
        table.goodyCountMax[g] = properties.goodyCountMax[g];
    }
    unitparts::DropGoodies(table, x, y);
    StartDistortion(properties.deathDistortion, x, y);
}

void Boss::StartFinalDeathExplosion()
{
    if (properties.deathExplosionOn == 1) {
        // centralDeathExplosion gives one explosion at the centre. Otherwise there is one per
        // circle flagged to explode.
        if (centralDeathExplosion) {
            Explode(properties.deathExplosionIndex, x, y);
        } else {
            for (uint32_t c = 0; c < kCircles; ++c) {
                if (properties.collisionCircleExplode[c] != 1)
                    continue;
                double cx = 0.0;
                double cy = 0.0;
                FramePoint(properties.collisionCircleX[c], properties.collisionCircleY[c], &cx, &cy);
                Explode(properties.deathExplosionIndex, cx, cy);
            }
        }
    }
    if (properties.secondDeathExplosionOn == 1)
        Explode(properties.secondDeathExplosionIndex, x, y);
    PlayPlain(properties.finalSoundOn, properties.finalSoundIndex);
}
