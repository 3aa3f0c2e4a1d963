// Generated scenario content: the shots, emitters, weapons, turrets and tentacle of both scenarios, their painted
// sprites and their sounds.
#include "ContentFile.h"
#include "ScenarioContent.h"
#include "ScenarioSounds.h"
#include "WeaponPainter.h"

#include "audio/AudioRecordWriter.h"
#include "foundation/MFile.h"
#include "foundation/ResourceVersionHeader.h"
#include "weapons/EmitterPropertiesResource.h"
#include "weapons/ProjectilePropertiesResource.h"
#include "weapons/TentaclePropertiesResource.h"
#include "weapons/TurretPropertiesResource.h"
#include "weapons/WeaponPropertiesResource.h"

#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace {

using scenariosounds::AddEffect;
using scenariosounds::Clip;
using scenariosounds::kRate;

constexpr double kPi = 3.14159265358979323846;
// kNone marks an absent ID. Arm leaves a weapon without its own sound when given it, and Mount
// leaves out the barrel and its recoil. Shot stores it as the death sound until a record turns
// deathSoundUsed on and replaces it.
constexpr uint32_t kNone = 99999999;

// ---- IDs ---------------------------------------------------------------------------------------------------------
// Sprites 22000-22099 of the scenario range.
enum Sprite : uint32_t {
    // Each unnamed value counts up by one from the last explicit one. The shots and effects are
    // 22000 to 22012, the turret parts 22020 to 22026 and the tentacle parts 22030 to 22032. A
    // name inserted inside a block renumbers every sprite after it up to the next explicit value.
    kShellSprite = 22000,
    kTracerSprite,
    kPelletSprite,
    kMissileSprite,
    kBeamSprite,
    kBombSprite,
    kFlakSprite,
    kRedBulletSprite,
    kVioletBulletSprite,
    kGlowSprite,
    kCraterSprite,
    kSplashSprite,
    kEnemyMissileSprite,
    kGunBaseSprite = 22020,
    kGunHeadSprite,
    kGunBarrelSprite,
    kWreckSprite,
    kFlakHeadSprite,
    kFlakBarrelSprite,
    kMissilePodSprite,
    kTentacleBaseSprite = 22030,
    kTentacleSegmentSprite,
    kTentacleTipSprite,
};
// Sound categories and their effects (20000-21000 is the range the game sorts into categories).
constexpr uint32_t kExplosionCategory = 1000; // the scenario's own explosions (ScenarioSoundsContent.cpp)
// Counting up from 1010 gives Gun 1010, Cannon 1011, Missile 1012, Beam 1013, Splash 1014, Impact
// 1015 and EnemyGun 1016. The records below store these category numbers directly in their sound
// fields.
enum SoundCategory : uint32_t {
    kGunCategory = 1010,
    kCannonCategory,
    kMissileCategory,
    kBeamCategory,
    kSplashCategory,
    kImpactCategory,
    kEnemyGunCategory,
};
constexpr uint32_t kFirstWeaponSoundID = 20100;
// Effects records of the generated scenarios (EffectsContent.cpp) that the shots, turrets and tentacle name.
constexpr uint32_t kSparkParticleID = 1000;
constexpr uint32_t kSmokeParticleID = 1001;
constexpr uint32_t kFlakParticleID = 1003;
constexpr uint32_t kWaterParticleID = 1004;
constexpr uint32_t kMuzzleFlashParticleID = 1007;
// Explosion IDs are numbered apart from particle IDs. kSmallExplosionID repeats the 1000 of
// kSparkParticleID, but it is only stored in explosion fields and the spark only in particle
// fields.
constexpr uint32_t kSmallExplosionID = 1000;
constexpr uint32_t kLargeExplosionID = 1002;

// Projectiles, emitters and weapons by number.
enum Shot : uint32_t {
    // These numbers are both the projectile record IDs given to AddRecord and the projectileID
    // each emitter fires, so a change here moves both together.
    kShell = 1000, kTracer, kPellet, kMissile, kBeam, kBomb, kFlak, kRedBullet, kVioletBullet, kEnemyMissile,
};
// The emitter record IDs, 1000 to 1010. Weapons reach emitters through Slot::emitter, so the order
// here must stay in step with the AddRecord calls in AddEmitters.
enum Muzzle : uint32_t {
    kShellMuzzle = 1000, kTracerMuzzle, kPelletMuzzle, kMissileMuzzle, kBeamMuzzle, kBombMuzzle, kFlakMuzzle,
    kRedMuzzle, kVioletMuzzle, kEnemyMissileMuzzle, kTurretGunMuzzle,
};

// ---- Sprites -----------------------------------------------------------------------------------------------------

bool AddSprites(ContentFile& file)
{
    // One default-settings object is shared by every single-picture sheet. The bomb gets its own
    // settings so that its frame rate touches no other sheet.
    SheetSettings settings;
    // Wraps one picture in a one-element list, the form AddSheet takes for a sheet.
    const auto one = [&](uint32_t id, const char* name, const SpritePicture& picture) {
        return file.AddSheet(id, name, {picture}, settings);
    };
    // The && chain stops at the first AddSheet that fails. The sheets after it are not added, and
    // the function returns false.
    bool ok = one(kShellSprite, "Cannon shell", WeaponPainter::CannonShell())
        && one(kTracerSprite, "Tracer round", WeaponPainter::Tracer())
        && one(kPelletSprite, "Spread pellet", WeaponPainter::EnergyPellet(Rgb(0xFFFFFF), Rgb(0x3080FF, 0.3), 8))
        && one(kMissileSprite, "Homing missile", WeaponPainter::Missile(Rgb(0xB8BCC0), Rgb(0xD03020)))
        && one(kBeamSprite, "Beam", WeaponPainter::Beam())
        && one(kFlakSprite, "Flak shell", WeaponPainter::FlakShell())
        && one(kRedBulletSprite, "Enemy bullet, red", WeaponPainter::EnergyPellet(Rgb(0xFFF0E0), Rgb(0xE02010, 0.5), 8))
        && one(kVioletBulletSprite, "Enemy bullet, violet ring", WeaponPainter::EnemyRing(Rgb(0xB040F0)))
        && one(kGlowSprite, "Shot glow", WeaponPainter::Glow(32)) && one(kCraterSprite, "Bomb crater", WeaponPainter::Crater())
        && one(kSplashSprite, "Bomb splash", WeaponPainter::Splash())
        && one(kEnemyMissileSprite, "Enemy missile", WeaponPainter::Missile(Rgb(0x505850), Rgb(0xF0C020)))
        && one(kGunBaseSprite, "Turret base", WeaponPainter::TurretBase(Rgb(0x6A7060)))
        && one(kGunHeadSprite, "Gun turret", WeaponPainter::GunHead(Rgb(0x7A8070), 18, false))
        && one(kGunBarrelSprite, "Gun barrel", WeaponPainter::Barrel(4, 14))
        && one(kWreckSprite, "Turret wreck", WeaponPainter::TurretWreck())
        && one(kFlakHeadSprite, "Flak turret", WeaponPainter::GunHead(Rgb(0x80705A), 20, true))
        && one(kFlakBarrelSprite, "Flak barrel", WeaponPainter::Barrel(3, 16))
        && one(kMissilePodSprite, "Missile turret", WeaponPainter::MissilePods(Rgb(0x606A78)))
        && one(kTentacleBaseSprite, "Tentacle root", WeaponPainter::TentacleBase())
        && one(kTentacleSegmentSprite, "Tentacle segment", WeaponPainter::TentacleSegment())
        && one(kTentacleTipSprite, "Tentacle claw", WeaponPainter::TentacleTip());
    SheetSettings falling;
    falling.frameRate = 6.0;
    // The four-frame bomb sheet is added only if every single sheet went in.
    return ok && file.AddSheet(kBombSprite, "Bomb", WeaponPainter::Bomb(4), falling);
}

// ---- Sounds ------------------------------------------------------------------------------------------------------

// A noise burst through a one-pole low-pass with a decay; `tone` adds a falling sine body.
std::vector<int16_t> Burst(double seconds, double smoothing, double decay, double tone, uint32_t seed)
{
    // A fixed seed per call makes each clip the same on every run. The two gun clips use seeds 21
    // and 22 (with slightly different settings) so their noise differs.
    std::minstd_rand noise(seed);
    std::uniform_real_distribution<double> spread(-1.0, 1.0);
    // The length is truncated to whole samples, so a 0.12 s clip has floor(0.12 × kRate) frames.
    const auto frames = static_cast<size_t>(seconds * kRate);
    std::vector<int16_t> samples(frames);
    double low = 0.0;
    for (size_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double noiseSample = spread(noise);
        // A one-pole low-pass moves low a fraction `smoothing` of the way toward each new noise
        // value. At 1.0 the noise passes unchanged; smaller values give a duller sound. For
        // example, with smoothing 0.5, low 0 and noise 0.8, low becomes 0.4.
        low += smoothing * (noiseSample - low);
        // The sine's argument tone·(t − 0.5t²/seconds) has a frequency that falls linearly from
        // `tone` to zero at the clip's end. For the cannon (tone 70, 0.3 s) it is 35 Hz at t =
        // 0.15 s. A tone of 0 leaves the body out.
        const double body = tone > 0.0 ? 0.5 * std::sin(2 * kPi * tone * t * (1.0 - 0.5 * t / seconds)) : 0.0;
        // The exponential decay sets how fast the burst dies. For the guns (decay 30) it reaches
        // exp(−3.6) ≈ 0.027 of full level by the end at 0.12 s.
        samples[i] = Clip(std::exp(-t * decay) * (1.6 * low + body));
    }
    return samples;
}

// A rising rush of filtered noise (a launch) or a steady hum with vibrato (a beam).
std::vector<int16_t> Sweep(double seconds, double from, double to, bool hum)
{
    // Unlike Burst, the seed is fixed, so the launch and the beam draw the same noise sequence.
    std::minstd_rand noise(11);
    std::uniform_real_distribution<double> spread(-1.0, 1.0);
    const auto frames = static_cast<size_t>(seconds * kRate);
    std::vector<int16_t> samples(frames);
    double phase = 0.0;
    double low = 0.0;
    for (size_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / kRate;
        // The pitch moves linearly from `from` to `to` over the clip, for example 200 to 900 Hz
        // over the 0.6 s launch.
        const double pitch = from + (to - from) * t / seconds;
        // The phase is accumulated per sample rather than computed from t, so the changing pitch
        // stays continuous. With hum it adds a 6 Hz vibrato of ±2%, which is ±6.6 Hz at 330 Hz.
        phase += 2 * kPi * pitch * (1.0 + (hum ? 0.02 * std::sin(2 * kPi * 6.0 * t) : 0.0)) / kRate;
        // The envelope is the smallest of three limits: it ramps in over the first 25 ms (t·40
        // reaches 1) and out over the last 125 ms ((seconds − t)·8 falls below 1). The 0.4 s beam
        // is at full level from 0.025 s to 0.275 s.
        const double envelope = std::min({1.0, t * 40.0, (seconds - t) * 8.0});
        const double noiseSample = spread(noise);
        low += 0.15 * (noiseSample - low);
        // The fractional part of the completed cycles, mapped from 0..1 to −1..1, gives a sawtooth
        // at the current pitch.
        const double saw = 2.0 * (phase / (2 * kPi) - std::floor(phase / (2 * kPi))) - 1.0;
        // Hum mixes the sawtooth with a sine at half the pitch (phase × 0.5). A launch is mostly
        // the filtered noise, plus a quiet sine at the pitch.
        samples[i] = Clip(envelope * (hum ? 0.35 * saw + 0.15 * std::sin(phase * 0.5) : 0.8 * low + 0.2 * std::sin(phase)));
    }
    return samples;
}

// A metallic ping: a few inharmonic partials ringing down.
std::vector<int16_t> Ping(double pitch)
{
    const auto frames = static_cast<size_t>(0.35 * kRate);
    std::vector<int16_t> samples(frames);
    // The ratios 2.76 and 5.4 are not whole multiples, which keeps the ring from sounding like a
    // plain tone. Ping(620) rings at 620, 1711.2 and 3348 Hz.
    const double partials[3] = {1.0, 2.76, 5.4};
    for (size_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / kRate;
        double sum = 0.0;
        for (int p = 0; p < 3; ++p)
            sum += std::exp(-t * (8.0 + 6.0 * p)) * std::sin(2 * kPi * pitch * partials[p] * t) / (p + 1);
        samples[i] = Clip(0.6 * sum);
    }
    return samples;
}

// Each plan pairs a category number with a name and its clips. The gun and armour-impact
// categories get two variants each; the others get one.
bool AddSounds(ContentFile& file)
{
    const std::vector<scenariosounds::CategoryPlan> categories = {
        {kGunCategory, "Guns", {Burst(0.12, 0.5, 30.0, 0.0, 21), Burst(0.12, 0.45, 28.0, 0.0, 22)}},
        {kCannonCategory, "Cannon and flak", {Burst(0.3, 0.12, 12.0, 70.0, 23)}},
        {kMissileCategory, "Missile launch", {Sweep(0.6, 200.0, 900.0, false)}},
        {kBeamCategory, "Beam", {Sweep(0.4, 330.0, 300.0, true)}},
        {kSplashCategory, "Water splash", {Burst(0.5, 0.3, 6.0, 0.0, 24)}},
        {kImpactCategory, "Armour impact", {Ping(620.0), Ping(540.0)}},
        {kEnemyGunCategory, "Enemy guns", {Burst(0.15, 0.25, 22.0, 180.0, 25)}},
    };
    return scenariosounds::AddCategories(file, categories, kFirstWeaponSoundID);
}

// ---- Records -----------------------------------------------------------------------------------------------------

ProjectilePropertiesResource Shot(uint32_t image, uint32_t kind)
{
    // Only the fields common to every shot are set here. Each kind then fills the fields of its
    // own family (bullet, missile, beam or bomb).
    auto record = FreshRecord<ProjectilePropertiesResource>();
    record.imageID = image;
    record.kind = kind;
    record.bulletRandomSide = 0;
    // Only the missile and the bomb below turn deathSoundUsed on, and they replace this ID.
    record.deathSoundID = kNone;
    return record;
}

// Splits a 0xRRGGBB colour into three 0..1 components. For example, 0xFFA040 gives red 1.0, green
// 160/255 ≈ 0.627 and blue 64/255 ≈ 0.251.
void Glowing(ProjectilePropertiesResource& record, uint32_t colour)
{
    record.glowImageUsed = 1;
    record.glowImageID = kGlowSprite;
    record.glowRed = static_cast<float>(((colour >> 16) & 0xFF) / 255.0);
    record.glowGreen = static_cast<float>(((colour >> 8) & 0xFF) / 255.0);
    record.glowBlue = static_cast<float>((colour & 0xFF) / 255.0);
}

void EndsWith(ProjectilePropertiesResource& record, uint32_t particleID, uint32_t count)
{
    // Turns on the primary particle with the given effects record and count. Shell, missile, bomb
    // and flak call it; the other shots have none.
    record.primaryParticleUsed = 1;
    record.primaryParticleID = particleID;
    record.primaryParticleCount = count;
}

bool AddProjectiles(ContentFile& file)
{
    auto shell = Shot(kShellSprite, ProjectilePropertiesResource::kBullet);
    shell.bulletSpeed = 420.0f;
    shell.bulletLifetime = 0.8f;
    shell.bulletFadeTime = 0.1f;
    EndsWith(shell, kSparkParticleID, 3);
    auto tracer = Shot(kTracerSprite, ProjectilePropertiesResource::kBullet);
    tracer.bulletSpeed = 520.0f;
    tracer.bulletLifetime = 0.7f;
    tracer.bulletFadeTime = 0.15f;
    tracer.additiveBlending = 1;
    Glowing(tracer, 0xFFA040);
    auto pellet = Shot(kPelletSprite, ProjectilePropertiesResource::kBullet);
    pellet.bulletSpeed = 300.0f;
    pellet.bulletLifetime = 0.9f;
    pellet.bulletFadeTime = 0.2f;
    pellet.headingSpread = 3.0f;
    pellet.waveAmplitude = 3.0f;
    pellet.waveFrequency = 4.0f;
    pellet.waveRampTime = 0.2f;
    pellet.additiveBlending = 1;
    Glowing(pellet, 0x60A0FF);
    auto missile = Shot(kMissileSprite, ProjectilePropertiesResource::kMissile);
    missile.missileLifetime = 3.0f;
    missile.missileSpeed = 120.0f;
    missile.missileMaximumSpeed = 280.0f;
    missile.missileAcceleration = 220.0f;
    missile.turnRate = 150.0f;
    missile.maximumTurnRate = 150.0f;
    missile.acquireHalfAngle = 70.0f;
    missile.acquireRange = 420.0f;
    missile.flightParticleUsed = 1;
    missile.flightParticleID = kSmokeParticleID;
    missile.flightParticleRate = 40.0f;
    missile.deathSoundUsed = 1;
    missile.deathSoundID = kExplosionCategory;
    EndsWith(missile, kSparkParticleID, 10);
    Glowing(missile, 0xFF9030);
    auto beam = Shot(kBeamSprite, ProjectilePropertiesResource::kBeam);
    beam.beamLifetime = 0.35f;
    // Speed and maximum speed are set equal in one chained assignment, as the enemy missile does
    // with 150.
    beam.beamSpeed = beam.beamMaximumSpeed = 900.0f;
    beam.beamMaximumLength = 140.0f;
    beam.beamFadeTime = 0.2f;
    Glowing(beam, 0x40E0FF);
    // kBombSprite is the four-frame sheet added last in AddSprites.
    auto bomb = Shot(kBombSprite, ProjectilePropertiesResource::kBomb);
    bomb.bombStartSpeed = 90.0f;
    bomb.bombEndSpeed = 30.0f;
    bomb.bombFallTime = 1.2f;
    bomb.bombFrameMode = 1;
    bomb.blastRadius = 24.0f;
    bomb.craterImageUsed = 1;
    bomb.craterImageID = kCraterSprite;
    bomb.splashImageUsed = 1;
    bomb.splashImageID = kSplashSprite;
    bomb.splashSoundUsed = 1;
    // Like deathSoundID, this sound field takes a category number from SoundCategory (or
    // kExplosionCategory), not an individual sound ID.
    bomb.splashSoundID = kSplashCategory;
    bomb.splashParticleUsed = 1;
    bomb.splashParticleID = kWaterParticleID;
    bomb.splashParticleCount = 16;
    bomb.deathSoundUsed = 1;
    bomb.deathSoundID = kExplosionCategory;
    EndsWith(bomb, kSmokeParticleID, 12);
    auto flak = Shot(kFlakSprite, ProjectilePropertiesResource::kBullet);
    flak.bulletSpeed = 260.0f;
    flak.bulletLifetime = 0.55f;
    flak.bulletFadeTime = 0.05f;
    flak.lifetimeVariation = 25.0f;
    flak.headingSpread = 6.0f;
    EndsWith(flak, kFlakParticleID, 6);
    auto red = Shot(kRedBulletSprite, ProjectilePropertiesResource::kBullet);
    red.bulletSpeed = 170.0f;
    red.bulletLifetime = 2.5f;
    red.additiveBlending = 1;
    auto violet = Shot(kVioletBulletSprite, ProjectilePropertiesResource::kBullet);
    violet.bulletSpeed = 130.0f;
    violet.bulletLifetime = 3.0f;
    violet.spinRate = 360.0f;
    violet.wanderUsed = 1;
    violet.wanderAngle = 12.0f;
    violet.wanderInterval = 0.3f;
    auto enemyMissile = Shot(kEnemyMissileSprite, ProjectilePropertiesResource::kMissile);
    enemyMissile.homingMode = 2;
    enemyMissile.missileLifetime = 4.0f;
    enemyMissile.missileSpeed = enemyMissile.missileMaximumSpeed = 150.0f;
    enemyMissile.turnRate = 40.0f;
    enemyMissile.maximumTurnRate = 120.0f;
    enemyMissile.acquireHalfAngle = 60.0f;
    enemyMissile.flightParticleUsed = 1;
    enemyMissile.flightParticleID = kSmokeParticleID;
    enemyMissile.flightParticleRate = 25.0f;
    // Record IDs come from the Shot enum. The chain stops at the first AddRecord that fails.
    return file.AddRecord(kShell, "Cannon shell", shell) && file.AddRecord(kTracer, "Tracer", tracer)
        && file.AddRecord(kPellet, "Spread pellet", pellet) && file.AddRecord(kMissile, "Homing missile", missile)
        && file.AddRecord(kBeam, "Beam", beam) && file.AddRecord(kBomb, "Bomb", bomb) && file.AddRecord(kFlak, "Flak", flak)
        && file.AddRecord(kRedBullet, "Enemy bullet, red", red) && file.AddRecord(kVioletBullet, "Enemy bullet, violet", violet)
        && file.AddRecord(kEnemyMissile, "Enemy missile", enemyMissile);
}

// Builds an emitter that only names its projectile and damage. Bursts, Sounding and particle
// fields are added by the caller where needed.
EmitterPropertiesResource Muzzle(uint32_t projectile, float damage)
{
    auto record = FreshRecord<EmitterPropertiesResource>();
    record.projectileID = projectile;
    record.damage = damage;
    return record;
}

// The one `between` value is stored as both the minimum and maximum shot delay, so the shots
// inside a burst are evenly spaced. Only the shot count and the wait between bursts have separate
// bounds.
void Bursts(EmitterPropertiesResource& record, uint32_t shotsMin, uint32_t shotsMax, float between, float waitMin,
    float waitMax)
{
    record.burstShotsMin = shotsMin;
    record.burstShotsMax = shotsMax;
    record.shotDelayMin = record.shotDelayMax = between;
    record.burstDelayMin = waitMin;
    record.burstDelayMax = waitMax;
}

void Sounding(EmitterPropertiesResource& record, uint32_t category)
{
    record.hasSound = 1;
    record.soundCategoryID = category;
}

bool AddEmitters(ContentFile& file)
{
    auto flak = Muzzle(kFlak, 5.0f);
    Bursts(flak, 3, 5, 0.12f, 1.5f, 2.5f);
    Sounding(flak, kCannonCategory);
    // The raiders' gun stings rather than shreds: a newcomer caught by two of them has time to turn away.
    auto red = Muzzle(kRedBullet, 2.0f);
    Bursts(red, 1, 3, 0.25f, 1.5f, 3.0f);
    Sounding(red, kEnemyGunCategory);
    auto violet = Muzzle(kVioletBullet, 4.0f);
    Bursts(violet, 4, 6, 0.15f, 2.0f, 4.0f);
    Sounding(violet, kEnemyGunCategory);
    auto enemyMissile = Muzzle(kEnemyMissile, 12.0f);
    Bursts(enemyMissile, 1, 1, 0.5f, 4.0f, 6.0f);
    Sounding(enemyMissile, kMissileCategory);
    // Fires the same kShell projectile with the same damage (4) as the player's cannon. It adds
    // bursts, the gun sound category and two muzzle-flash particles.
    auto turretGun = Muzzle(kShell, 4.0f);
    Bursts(turretGun, 2, 3, 0.15f, 1.2f, 2.0f);
    Sounding(turretGun, kGunCategory);
    turretGun.hasParticle = 1;
    turretGun.particleID = kMuzzleFlashParticleID;
    turretGun.particleCount = 2;
    auto missile = Muzzle(kMissile, 20.0f);
    missile.hasParticle = 1;
    missile.particleID = kSmokeParticleID;
    missile.particleCount = 4;
    missile.particleStreak = 1;
    missile.streakMaxPercent = 30.0f;
    // The cannon, tracer, spread, beam and bomb emitters are built inline from Muzzle alone, so
    // they carry no burst settings, sound or particles of their own.
    return file.AddRecord(kShellMuzzle, "Cannon", Muzzle(kShell, 4.0f)) && file.AddRecord(kTracerMuzzle, "Tracer gun", Muzzle(kTracer, 3.0f))
        && file.AddRecord(kPelletMuzzle, "Spread gun", Muzzle(kPellet, 2.0f)) && file.AddRecord(kMissileMuzzle, "Missile rail", missile)
        && file.AddRecord(kBeamMuzzle, "Beam lens", Muzzle(kBeam, 6.0f)) && file.AddRecord(kBombMuzzle, "Bomb rack", Muzzle(kBomb, 40.0f))
        && file.AddRecord(kFlakMuzzle, "Flak gun", flak) && file.AddRecord(kRedMuzzle, "Enemy gun", red)
        && file.AddRecord(kVioletMuzzle, "Enemy ring gun", violet) && file.AddRecord(kEnemyMissileMuzzle, "Enemy missile rail", enemyMissile)
        && file.AddRecord(kTurretGunMuzzle, "Turret gun", turretGun);
}

// One emitter mounted on a weapon: its emitter record ID, its offset from the weapon, and its
// angle. Angles wrap at 360, so 340 and 20 sit 20 degrees either side of 0.
struct Slot {
    uint32_t emitter;
    float offsetX;
    float offsetY;
    float angle;
};

WeaponPropertiesResource Arm(const std::vector<Slot>& slots, float reload, uint32_t sound)
{
    auto record = FreshRecord<WeaponPropertiesResource>();
    // Slots past WeaponPropertiesResource::kSlotCount are dropped without any error.
    for (size_t i = 0; i < slots.size() && i < WeaponPropertiesResource::kSlotCount; ++i) {
        record.emitterUsed[i] = 1;
        record.emitterID[i] = slots[i].emitter;
        record.emitterOffsetX[i] = slots[i].offsetX;
        record.emitterOffsetY[i] = slots[i].offsetY;
        record.emitterAngle[i] = slots[i].angle;
    }
    record.reloadInterval = reload;
    // Of the weapons given kNone, all use emitters that set their own sound category except the
    // bomb rack (1004), whose emitter has none.
    if (sound != kNone) {
        record.hasSound = 1;
        record.soundCategoryID = sound;
    }
    return record;
}

bool AddWeapons(ContentFile& file)
{
    // Built before the chain because the charge fields must be set on the record after Arm
    // returns.
    auto beam = Arm({{kBeamMuzzle, 0, 14, 0}}, 0.3f, kBeamCategory);
    beam.chargeTime = 1.5f;
    beam.maxChargeFactor = 3.0f;
    // Weapon IDs are written literally. 1020 to 1022 must match the weapon numbers passed to Mount
    // in AddTurretsAndTentacle. The spread guns fan in 10-degree steps: five slots over ±20
    // degrees for 1002, and seven over ±30 for 1030.
    return file.AddRecord(1000, "Primary gun", Arm({{kShellMuzzle, -6, 10, 0}, {kShellMuzzle, 6, 10, 0}}, 0.12f, kGunCategory))
        && file.AddRecord(1001, "Primary gun with tracers",
            Arm({{kShellMuzzle, -6, 10, 0}, {kTracerMuzzle, 0, 14, 0}, {kShellMuzzle, 6, 10, 0}}, 0.1f, kGunCategory))
        && file.AddRecord(1002, "Spread gun",
            Arm({{kPelletMuzzle, -4, 10, 340}, {kPelletMuzzle, -2, 12, 350}, {kPelletMuzzle, 0, 14, 0},
                    {kPelletMuzzle, 2, 12, 10}, {kPelletMuzzle, 4, 10, 20}},
                0.18f, kGunCategory))
        && file.AddRecord(1003, "Secondary missiles", Arm({{kMissileMuzzle, -10, 2, 0}, {kMissileMuzzle, 10, 2, 0}}, 0.6f,
                                                     kMissileCategory))
        && file.AddRecord(1004, "Tertiary bombs",
            Arm({{kBombMuzzle, 0, -4, 0}, {kBombMuzzle, -8, -6, 10}, {kBombMuzzle, 8, -6, 350}}, 1.0f, kNone))
        && file.AddRecord(1005, "Beam cannon", beam)
        // The upper levels of the player's planes.
        && file.AddRecord(1030, "Wide spread gun",
            Arm({{kPelletMuzzle, -6, 8, 330}, {kPelletMuzzle, -4, 10, 340}, {kPelletMuzzle, -2, 12, 350},
                    {kPelletMuzzle, 0, 14, 0}, {kPelletMuzzle, 2, 12, 10}, {kPelletMuzzle, 4, 10, 20},
                    {kPelletMuzzle, 6, 8, 30}},
                0.16f, kGunCategory))
        && file.AddRecord(1031, "Missile quartet",
            Arm({{kMissileMuzzle, -14, 0, 350}, {kMissileMuzzle, -6, 4, 0}, {kMissileMuzzle, 6, 4, 0},
                    {kMissileMuzzle, 14, 0, 10}},
                0.7f, kMissileCategory))
        && file.AddRecord(1010, "Fighter gun", Arm({{kRedMuzzle, 0, 10, 0}}, 0.55f, kNone))
        && file.AddRecord(1011, "Bomber ring guns",
            Arm({{kVioletMuzzle, -8, 0, 345}, {kVioletMuzzle, 0, 6, 0}, {kVioletMuzzle, 8, 0, 15}}, 0.8f, kNone))
        && file.AddRecord(1012, "Enemy missile launcher", Arm({{kEnemyMissileMuzzle, 0, 8, 0}}, 2.0f, kNone))
        && file.AddRecord(1020, "Gun turret guns", Arm({{kTurretGunMuzzle, -3, 12, 0}, {kTurretGunMuzzle, 3, 12, 0}}, 0.5f, kNone))
        && file.AddRecord(1021, "Flak turret gun", Arm({{kFlakMuzzle, 0, 14, 0}}, 0.8f, kNone))
        && file.AddRecord(1022, "Missile turret rails", Arm({{kEnemyMissileMuzzle, -5, 6, 0}, {kEnemyMissileMuzzle, 5, 6, 0}}, 2.0f, kNone));
}

// Every turret gets the shared base and wreck sprites, tracking aim, the large explosion, the
// explosion sound and smoking when damaged. Callers change only what differs afterwards.
TurretPropertiesResource Mount(uint32_t head, uint32_t barrel, uint32_t weapon, float rate, float acceleration)
{
    auto record = FreshRecord<TurretPropertiesResource>();
    record.baseImageUsed = 1;
    record.baseImageID = kGunBaseSprite;
    record.gunImageUsed = 1;
    record.gunImageID = head;
    // Recoil is set only together with a barrel image, so the barrel-less missile turret has no
    // recoil.
    if (barrel != kNone) {
        record.barrelImageUsed = 1;
        record.barrelImageID = barrel;
        record.barrelsRecoil = 1;
        record.recoilDistance = 3.0f;
        record.recoilKickSpeed = 60.0f;
        record.recoilReturnSpeed = 12.0f;
    }
    record.destroyedImageUsed = 1;
    record.destroyedImageID = kWreckSprite;
    record.weaponUsed = 1;
    record.weaponID = weapon;
    record.aimMode = TurretPropertiesResource::kAimTrack;
    record.maxTurnRate = rate;
    record.turnAcceleration = acceleration;
    record.deathExplosionUsed = 1;
    record.deathExplosionID = kLargeExplosionID;
    record.deathSoundUsed = 1;
    record.deathSoundID = kExplosionCategory;
    record.damageParticleUsed = 1;
    record.damageParticleID = kSmokeParticleID;
    record.damageParticleRate = 6.0f;
    return record;
}

bool AddTurretsAndTentacle(ContentFile& file)
{
    // Mount sets tracking aim, so the sweep mode has to be assigned after it.
    auto missiles = Mount(kMissilePodSprite, kNone, 1022, 60.0f, 90.0f);
    missiles.aimMode = TurretPropertiesResource::kAimSweep;
    auto tentacle = FreshRecord<TentaclePropertiesResource>();
    tentacle.baseImageUsed = 1;
    tentacle.baseImageID = kTentacleBaseSprite;
    tentacle.segmentImageUsed = 1;
    tentacle.segmentImageID = kTentacleSegmentSprite;
    tentacle.tipImageUsed = 1;
    tentacle.tipImageID = kTentacleTipSprite;
    tentacle.turretUsed = 1;
    // Names the "Gun turret" record (1000) added at the end of this function.
    tentacle.turretID = 1000;
    tentacle.turretOffsetY = 4.0f;
    tentacle.segmentCount = 14;
    tentacle.segmentStartTrim = 2.0f;
    tentacle.segmentEndTrim = 2.0f;
    // Base and tip values are given separately for turn rate, acceleration and bend. The tip is
    // set looser in each: 70 against 25, 120 against 40, and 35 against 15.
    tentacle.baseTurnRate = 25.0f;
    tentacle.tipTurnRate = 70.0f;
    tentacle.baseTurnAcceleration = 40.0f;
    tentacle.tipTurnAcceleration = 120.0f;
    tentacle.baseMaxBend = 15.0f;
    tentacle.tipMaxBend = 35.0f;
    tentacle.firstSegmentAims = 1;
    tentacle.health = 80.0f;
    tentacle.collisionRadius = 9.0f;
    tentacle.impactExplosionUsed = 1;
    tentacle.impactExplosionID = kSmallExplosionID;
    tentacle.impactSoundUsed = 1;
    tentacle.impactSoundID = kImpactCategory;
    tentacle.deathExplosionUsed = 1;
    tentacle.deathExplosionID = kLargeExplosionID;
    tentacle.deathSoundUsed = 1;
    tentacle.deathSoundID = kExplosionCategory;
    tentacle.damageParticleUsed = 1;
    tentacle.damageParticleID = kSmokeParticleID;
    tentacle.damageParticleRate = 3.0f;
    // The tentacle reuses the number 1000 of the gun turret. They are records of different types
    // (TentaclePropertiesResource and TurretPropertiesResource).
    return file.AddRecord(1000, "Gun turret", Mount(kGunHeadSprite, kGunBarrelSprite, 1020, 120.0f, 240.0f))
        && file.AddRecord(1001, "Flak turret", Mount(kFlakHeadSprite, kFlakBarrelSprite, 1021, 70.0f, 120.0f))
        && file.AddRecord(1002, "Missile turret", missiles) && file.AddRecord(1000, "Boss tentacle", tentacle);
}

bool AddWeaponsContent(GeneratedScenario scenario, ContentFile& file)
{
    (void)scenario; // both scenarios carry the whole arsenal: the test scenario exercises every kind
    // Each step runs only if all the earlier ones succeeded. The first failure ends the content
    // and returns false.
    return AddSprites(file) && AddSounds(file) && AddProjectiles(file) && AddEmitters(file) && AddWeapons(file)
        && AddTurretsAndTentacle(file);
}
KESTROVA_SCENARIO_CONTENT(AddWeaponsContent, 30);

} // namespace
