// A ground boss struck, dying and destroyed: the shot test, the turrets falling with its health, the dying phase
// with the aircraft theft, the wreck, goodies, successors and components.
#include "bosses/GroundBoss.h"

#include "audio/SoundEffects.h"
#include "bosses/BossSpawns.h"
#include "bosses/GroundBossManager.h"
#include "effects/DistortionList.h"
#include "foundation/RandomNumber.h"
#include "player/PlayerAircraft.h"
#include "player/PlayerAircraftList.h"
#include "shell/GameControl.h"
#include "shell/UserInfo.h"
#include "shell/UserStatistic.h"
#include "weapons/WeaponsServices.h"

namespace {

// Plays a sound category with no position at NeverCutOff priority and discards the result. It does
// nothing while the sound effects object is null.
void PlayUnplacedSound(uint32_t category)
{
    if (SoundEffects::soundEffects != nullptr)
        (void)SoundEffects::soundEffects->PlaySound(category, SoundEffectsPriority::NeverCutOff, nullptr, 0.0,
            nullptr);
}

void StartDistortion(uint32_t kind, double x, double y)
{
    // Kind 0 means no distortion, matching the record's distortion fields.
    if (DistortionList::distortionList != nullptr && kind != 0)
        (void)DistortionList::distortionList->StartDistortion(kind, x, y, true, nullptr, nullptr, nullptr);
}

} // namespace

// True when the point lies within any enabled circle. extraRadiusSq is added to the squared
// radius, not to the radius. With radius 16 and extraRadiusSq 64, a point 17 away hits (289 <=
// 320), but radius 24 would need 576.
bool GroundBoss::IsColliding(double px, double py, double extraRadiusSq) const
{
    // Activate sets hitBlocked, so a freshly activated boss cannot be hit until the flag is
    // cleared.
    if (!active || !IsLiveMode() || hitBlocked || properties.circleCount == 0)
        return false;
    // The second bound keeps the index inside the 16-entry arrays whatever circleCount holds.
    for (uint32_t c = 0; c < properties.circleCount && c < Record::kCircles; ++c) {
        double cx = 0.0;
        double cy = 0.0;
        double radius = 0.0;
        if (!GetCollisionCircleInformation(c, &cx, &cy, &radius))
            continue;
        const double dx = px - cx;
        const double dy = py - cy;
        if (dx * dx + dy * dy <= radius * radius + extraRadiusSq)
            return true;
    }
    return false;
}

bool GroundBoss::GetCollisionCircleInformation(uint32_t circle, double* cx, double* cy, double* radius) const
{
    // Checks the same bounds as the caller and also requires circleOn to be exactly 1.
    if (circle >= properties.circleCount || circle >= Record::kCircles || properties.circleOn[circle] != 1)
        return false;
    double worldX = 0.0;
    double worldY = 0.0;
    // Maps the circle's record offset to world coordinates. Each out pointer may be null.
    HullPoint(properties.circleX[circle], properties.circleY[circle], &worldX, &worldY);
    if (cx != nullptr)
        *cx = worldX;
    if (cy != nullptr)
        *cy = worldY;
    if (radius != nullptr)
        *radius = properties.circleRadius[circle];
    return true;
}

// Returns true only for the hit that kills.
bool GroundBoss::DamageGroundBoss(double damage, double px, double py)
{
    if (!active || !IsLiveMode() || hitBlocked)
        return false;
    health -= damage;
    for (uint32_t slot = 0; slot < kTurrets; ++slot) {
        // A started turret is destroyed once health drops below its threshold. With a threshold of
        // 50, health 60 hit for 15 falls to 45, and the turret goes. turretDestroyed stops a
        // repeat.
        if (turretStarted[slot] && !turretDestroyed[slot] && turretThreshold[slot] > health) {
            turrets[slot].Destroy();
            turretDestroyed[slot] = true;
        }
    }
    if (health > 0.0) {
        mode = Hit;
        StartImpactExplosion(px, py);
        return false;
    }
    // Health at or below zero leads here, and PreDestroy then sets it to exactly 0.
    PreDestroy();
    return true;
}

void GroundBoss::StartImpactExplosion(double px, double py)
{
    // The impact sound plays only together with an impact explosion.
    if (properties.impactExplosionOn != 1)
        return;
    weaponsservices::StartExplosion(properties.impactExplosionIndex, images != nullptr ? images->base : nullptr, px,
        py, altitude, velocityX, velocityY);
    if (properties.impactSoundOn == 1)
        weaponsservices::PlayLocalizedSound(properties.impactSoundIndex, px, py);
}

void GroundBoss::PreDestroy()
{
    mode = Dying;
    health = 0.0;
    if (properties.preDeathExplosionOn == 1)
        weaponsservices::StartExplosion(properties.preDeathExplosionIndex, images != nullptr ? images->base : nullptr,
            x, y, altitude, velocityX, velocityY);
    if (properties.dyingSoundOn == 1)
        PlayUnplacedSound(properties.dyingSoundIndex);
    // Without a final explosion there is no dying phase: the boss is destroyed at once, and
    // stealsAircraft and dyingDuration go unused.
    if (properties.finalExplosionOn != 1) {
        Destroy();
        UpdatePilotInteraction();
        return;
    }
    const double now = weaponsservices::Now();
    if (properties.stealsAircraft == 1)
        StealAircraft();
    dyingStartTime = now;
    dyingEndTime = now + properties.dyingDuration;
    dyingFraction = 0.0;
    // The first dying explosion is due at once. With now 100.0 and the default dyingDuration of
    // 3.0, the phase ends at 103.0.
    nextDyingExplosionTime = now;
    StartDistortion(properties.dyingDistortion, x, y);
    UpdatePilotInteraction();
}

// The tractor beam takes the player's aircraft for the dying phase, and the pilot gloats on the placard first.
void GroundBoss::StealAircraft()
{
    PlayerAircraftList* planes = PlayerAircraftList::playerAircraftList;
    PlayerAircraft* plane = planes != nullptr ? planes->GetControlledAircraft() : nullptr;
    // The controlled aircraft, if any, gets the boss position and the dying duration.
    if (plane != nullptr)
        (void)plane->StealAircraft(x, y, properties.dyingDuration);
    if (properties.stealSoundOn == 1 && properties.stealSoundIndex != groundrecords::kNone)
        PlayUnplacedSound(properties.stealSoundIndex);
    // The next placard waits for the gloat's voice to end as well as for the pilot's pause.
    double voice = 0.0;
    if (BossPilotHud::accepts != nullptr && BossPilotHud::accepts() && properties.stealPlacardSoundOn == 1
        && properties.stealPlacardSoundIndex != groundrecords::kNone && BossPilotHud::start != nullptr)
        voice = BossPilotHud::start(properties.pilot.pilotPlacard, properties.stealPlacardSoundIndex,
            BossPilot::kVoiceDelay, true);
    // The voice length comes from BossPilotHud::start, or is 0 when no placard starts. For
    // example, voice 2.5 with intervals 4..6 puts the next placard 6.5 to 8.5 seconds from now.
    pilot.nextPlacardTime = weaponsservices::Now() + voice
        + RandomNumber::Range(properties.pilot.pilotIntervalMin, properties.pilot.pilotIntervalMax);
}

void GroundBoss::StartFinalDeathExplosion()
{
    SpriteImage* source = images != nullptr ? images->base : nullptr;
    if (properties.deathExplosionOn == 1) {
        // Either one explosion at the centre or one at each flagged circle. The loop reads all 16
        // flags regardless of circleCount or circleOn.
        if (explodeAtCentre) {
            weaponsservices::StartExplosion(properties.deathExplosionIndex, source, x, y, altitude, velocityX,
                velocityY);
        } else {
            for (uint32_t c = 0; c < Record::kCircles; ++c) {
                if (properties.circleExplodes[c] != 1)
                    continue;
                double cx = 0.0;
                double cy = 0.0;
                HullPoint(properties.circleX[c], properties.circleY[c], &cx, &cy);
                weaponsservices::StartExplosion(properties.deathExplosionIndex, source, cx, cy, altitude, velocityX,
                    velocityY);
            }
        }
    }
    if (properties.finalExplosionOn == 1)
        weaponsservices::StartExplosion(properties.finalExplosionIndex, source, x, y, altitude, velocityX, velocityY);
    if (properties.finalSoundOn == 1)
        PlayUnplacedSound(properties.finalSoundIndex);
}

void GroundBoss::Destroy()
{
    mode = Destroyed;
    health = 0.0;
    StartFinalDeathExplosion();
    // Only a tentacle that was started in this life goes with the boss (a failed start keeps no stale flag).
    for (uint32_t slot = 0; slot < kTentacles; ++slot) {
        // A tentacle must be enabled, started and have tentacleNoHealth set.
        if (properties.tentacleOn[slot] == 1 && tentacleStarted[slot] && tentacleNoHealth[slot])
            tentacles[slot].Destroy();
    }
    // The wreck sprites take the last hull and upper poses.
    baseWreckSprite.x = x;
    baseWreckSprite.y = y;
    baseWreckSprite.angle = heading;
    upperWreckSprite.x = upperX;
    upperWreckSprite.y = upperY;
    upperWreckSprite.angle = upperHeading;
    unitparts::DropGoodies(properties, x, y);
    StartSuccessors();
    // Components are added only when the game control exists, and the statistic counts only when
    // the user info exists as well.
    if (properties.awardsComponents == 1 && GameControl::gameControl != nullptr) {
        GameControl::gameControl->componentsCollected += properties.componentCount;
        if (UserInfo::userInfo != nullptr)
            UserInfo::userInfo->IncrementStatistic(kComponentsCollectedStatistic);
    }
    UpdatePilotInteraction();
    StartDistortion(properties.destroyDistortion, x, y);
}

// An entry that did not resolve starts nothing and draws no heading.
void GroundBoss::StartSuccessors()
{
    // The air boss slots are started first, then the snake slots. Each start gets its own random
    // heading.
    for (uint32_t s = 0; s < Record::kSpawns; ++s) {
        if (properties.spawnsBosses == 1 && properties.spawnBossIndex[s] != groundrecords::kNone
            && BossSpawns::startAirBoss != nullptr)
            (void)BossSpawns::startAirBoss(properties.spawnBossIndex[s], x, y, RandomNumber::Angle());
    }
    for (uint32_t s = 0; s < Record::kSpawns; ++s) {
        if (properties.spawnsSnakeBosses == 1 && properties.spawnSnakeBossIndex[s] != groundrecords::kNone
            && BossSpawns::startSnakeBoss != nullptr)
            (void)BossSpawns::startSnakeBoss(properties.spawnSnakeBossIndex[s], x, y, RandomNumber::Angle());
    }
}

void GroundBoss::Activate()
{
    turretsEngaged = true;
    tentaclesAwake = true;
    // Keeps the boss out of the collision and damage tests until the flag is cleared.
    hitBlocked = true;
    health = initialHealth;
    for (uint32_t slot = 0; slot < kTurrets; ++slot) {
        if (properties.turretOn[slot] != 1)
            continue;
        // A turret started in an earlier life is put back to kNotStarted before StartTurretSlot.
        // Activate runs only if the start left turretStarted set.
        if (turretStarted[slot])
            turrets[slot].state = Turret::kNotStarted;
        StartTurretSlot(slot);
        if (turretStarted[slot])
            turrets[slot].Activate();
    }
    for (uint32_t slot = 0; slot < kTentacles; ++slot) {
        if (properties.tentacleOn[slot] != 1)
            continue;
        // A still-active tentacle is marked kEnded before its slot is started again.
        if (tentacles[slot].active)
            tentacles[slot].state = Tentacle::kEnded;
        StartTentacleSlot(slot);
        if (tentacleStarted[slot])
            tentacles[slot].Activate();
    }
    // The boss becomes Active only after every slot has been restarted.
    mode = Active;
}
