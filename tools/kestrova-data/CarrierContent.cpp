// Generated scenario content: the carrier record of both scenarios, its painted sprites, its sounds and voices.
#include "CarrierPainter.h"
#include "ContentFile.h"
#include "ScenarioContent.h"
#include "ScenarioSounds.h"

#include "player/CarrierPropertiesResource.h"

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

namespace {

using scenariosounds::AddEffect;
using scenariosounds::Clip;
using scenariosounds::kRate;
using scenariosounds::RadioLine;

constexpr double kPi = 3.14159265358979323846;

// ---- IDs ---------------------------------------------------------------------------------------------------------
constexpr uint32_t kCarrierID = 1000; // every generated level names it (ScenarioContent.cpp)
// Sprites 26000-26099 of the scenario range.
enum Sprite : uint32_t {
    kHullSprite = 26000,
    kIslandSprite,
    kFoamSprite,
    kCaptureLightSprite,
    kScarSprite,
};
// Sound categories and their effects (20000-21000 is the range the game sorts into categories).
constexpr uint32_t kExplosionCategory = 1000; // the scenario's own explosions (ScenarioSoundsContent.cpp)
enum SoundCategory : uint32_t {
    kDroneCategory = 1060,
    kHullImpactCategory,
    kUnderAttackCategory,
    kHalfShieldCategory,
    kCriticalShieldCategory,
    kDestroyedCategory,
    kTakeoffCategory,
    kLandingCategory,
};
constexpr uint32_t kFirstCarrierSoundID = 20600;
// Records of the generated scenarios that the carrier names: turrets (WeaponsContent.cpp), particles and
// explosions (EffectsContent.cpp).
constexpr uint32_t kGunTurretID = 1000;
constexpr uint32_t kFlakTurretID = 1001;
constexpr uint32_t kSmokeParticleID = 1001;
constexpr uint32_t kFireParticleID = 1002;
constexpr uint32_t kSmallHitExplosionID = 1000;
constexpr uint32_t kBossDeathExplosionID = 1003;
// A ripple of the screen at the carrier's end (a large shape of the distortion list).
constexpr uint32_t kDeathDistortion = 7;

// ---- Sprites -----------------------------------------------------------------------------------------------------

bool AddSprites(ContentFile& file)
{
    SheetSettings still;
    SheetSettings churning;
    churning.frameRate = 8.0;
    return file.AddSheet(kHullSprite, "Carrier hull", {CarrierPainter::Hull()}, still)
        && file.AddSheet(kIslandSprite, "Carrier island", {CarrierPainter::Island()}, still)
        && file.AddSheet(kFoamSprite, "Carrier wake foam", CarrierPainter::Foam(6), churning)
        && file.AddSheet(kCaptureLightSprite, "Carrier landing light", {CarrierPainter::CaptureLight()}, still)
        && file.AddSheet(kScarSprite, "Carrier deck scar", {CarrierPainter::DamageScar()}, still);
}

// ---- Sounds ------------------------------------------------------------------------------------------------------

// The engines' loop: a low rumble of two beating tones over filtered noise, a whole number of beats long so that
// it loops without a seam.
std::vector<int16_t> EngineDrone()
{
    const auto frames = static_cast<size_t>(2.0 * kRate);
    std::vector<int16_t> samples(frames);
    std::minstd_rand noise(41);
    std::uniform_real_distribution<double> spread(-1.0, 1.0);
    double low = 0.0;
    for (size_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / kRate;
        low += 0.04 * (spread(noise) - low);
        const double body = 0.35 * std::sin(2 * kPi * 55.0 * t) + 0.25 * std::sin(2 * kPi * 56.5 * t)
            + 0.1 * std::sin(2 * kPi * 110.0 * t);
        samples[i] = Clip(0.7 * body + 2.0 * low);
    }
    return samples;
}

// A heavy strike on hull plating: a thud and a long metallic ring.
std::vector<int16_t> HullImpact(uint32_t seed)
{
    const auto frames = static_cast<size_t>(0.7 * kRate);
    std::vector<int16_t> samples(frames);
    std::minstd_rand noise(seed);
    std::uniform_real_distribution<double> spread(-1.0, 1.0);
    double low = 0.0;
    const double pitch = 180.0 + 20.0 * (seed % 3);
    for (size_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / kRate;
        low += 0.2 * (spread(noise) - low);
        const double ring = std::sin(2 * kPi * pitch * t) + 0.5 * std::sin(2 * kPi * pitch * 2.41 * t);
        samples[i] = Clip(std::exp(-t * 18.0) * 1.4 * low + std::exp(-t * 5.0) * 0.35 * ring);
    }
    return samples;
}

bool AddSounds(ContentFile& file)
{
    const std::vector<scenariosounds::CategoryPlan> categories = {
        {kDroneCategory, "Carrier engines", {EngineDrone()}},
        {kHullImpactCategory, "Carrier hull impact", {HullImpact(51), HullImpact(52)}},
        {kUnderAttackCategory, "Carrier under attack", {RadioLine("Carrier is under attack!", 30)}},
        {kHalfShieldCategory, "Carrier shields at half", {RadioLine("Carrier shields at half strength!", 30)}},
        {kCriticalShieldCategory, "Carrier shields critical", {RadioLine("Carrier shields critical!", 30)}},
        {kDestroyedCategory, "Carrier destroyed", {RadioLine("Carrier destroyed!", 30)}},
        {kTakeoffCategory, "Carrier launch", {RadioLine("Cleared for launch. Good hunting.", 30)}},
        {kLandingCategory, "Carrier recovery", {RadioLine("Welcome aboard.", 30)}},
    };
    return scenariosounds::AddCategories(file, categories, kFirstCarrierSoundID);
}

// ---- The record --------------------------------------------------------------------------------------------------

void Sound(CarrierSoundEntry& entry, uint32_t category)
{
    entry.used = 1;
    entry.id = category;
}

CarrierPropertiesResource Carrier(GeneratedScenario scenario)
{
    auto record = FreshRecord<CarrierPropertiesResource>();
    record.baseImageUsed = 1;
    record.baseImageID = kHullSprite;
    record.damageScarImageUsed = 1;
    record.damageScarImageID = kScarSprite;
    record.captureLightImageUsed = 1;
    record.captureLightImageID = kCaptureLightSprite;
    record.impactExplosionUsed = 1;
    record.impactExplosionID = kSmallHitExplosionID;
    record.deathExplosionUsed = 1;
    record.deathExplosionID = kBossDeathExplosionID;
    // The island to starboard amidships, raised so it casts its own shadow.
    record.layerImageUsed[0] = 1;
    record.layerImageID[0] = kIslandSprite;
    record.layerOffsetX[0] = 34.0f;
    record.layerOffsetY[0] = 8.0f;
    record.layerHeight[0] = 6.0f;
    // Guns at the four corners of the flight deck, flak on the bow and stern; the test range keeps two.
    struct Mount {
        uint32_t turret;
        float x, y, angle;
    };
    const Mount mounts[] = {
        {kGunTurretID, -36.0f, 118.0f, 315.0f},
        {kGunTurretID, 36.0f, -126.0f, 135.0f},
        {kFlakTurretID, -34.0f, -136.0f, 225.0f},
        {kFlakTurretID, 30.0f, 96.0f, 45.0f},
    };
    const uint32_t mountCount = scenario == GeneratedScenario::Test ? 2 : 4;
    for (uint32_t mount = 0; mount < mountCount; ++mount) {
        record.turretUsed[mount] = 1;
        record.turretID[mount] = mounts[mount].turret;
        record.turretOffsetX[mount] = mounts[mount].x;
        record.turretOffsetY[mount] = mounts[mount].y;
        record.turretAngle[mount] = mounts[mount].angle;
        record.turretHeight[mount] = 4.0f;
    }
    record.turretsFallWithShield = 1;
    record.damageParticleUsed[0] = 1;
    record.damageParticleID[0] = kSmokeParticleID;
    record.damageParticleUsed[1] = 1;
    record.damageParticleID[1] = kFireParticleID;
    record.damageParticleRate = 12.0f;
    record.smokeSpotCount = 6;
    record.height = 4.0f;
    record.shieldMinimum = 400.0f;
    record.shieldMaximum = 500.0f;
    record.shieldPerLevel = 50.0f;
    // Circles down the hull, the bow's narrower.
    const float circles[][3] = {{0, -124, 44}, {0, -48, 46}, {0, 28, 46}, {0, 96, 40}, {0, 142, 24}};
    record.collisionCircleCount = 5;
    for (uint32_t circle = 0; circle < 5; ++circle) {
        record.collisionCircleUsed[circle] = 1;
        record.collisionCircleX[circle] = circles[circle][0];
        record.collisionCircleY[circle] = circles[circle][1];
        record.collisionCircleRadius[circle] = circles[circle][2];
        record.collisionCircleExplodes[circle] = circle % 2 == 0 ? 1 : 0;
    }
    record.awarenessDistance = 360.0f;
    // The demo's carrier swings onto each new course slowly, so that the deck's line hardly moves under a pilot's
    // approach: at a degree a second the capture areas' outer ends (240 units from the centre) move across a
    // quarter of their width in the three seconds of a pass. Each slow turn carries the carrier a long way (its
    // turning circle is about its own length), so it sails slowly, and a level's wandering stays on its open
    // water as far as the old quick, slow-drifting course did.
    const bool demo = scenario == GeneratedScenario::Demo;
    record.velocity = demo ? 3.0f : 18.0f;
    record.yawRate = demo ? 1.0f : 6.0f;
    record.yawAcceleration = demo ? 0.5f : 4.0f;
    record.deckX = 0.0f;
    record.deckY = 0.0f;
    record.deckLength = static_cast<float>(CarrierPainter::kDeckLength);
    record.captureWidth = 48.0f;
    record.captureLength = 96.0f;
    record.captureAngle = 25.0f;
    record.captureGap = 40.0f;
    Sound(record.droneSound, kDroneCategory);
    Sound(record.impactSound, kHullImpactCategory);
    Sound(record.deathSound, kExplosionCategory);
    Sound(record.underAttackVoice, kUnderAttackCategory);
    Sound(record.halfShieldVoice, kHalfShieldCategory);
    Sound(record.criticalShieldVoice, kCriticalShieldCategory);
    Sound(record.destroyedVoice, kDestroyedCategory);
    Sound(record.takeoffVoice, kTakeoffCategory);
    Sound(record.landingVoice, kLandingCategory);
    record.escortVelocity = 60.0f;
    record.escortAcceleration = 20.0f;
    record.escortYawRate = 20.0f;
    record.escortYawAcceleration = 30.0f;
    // Foam at the bow and down both sides, trailing wider astern.
    record.ringImageUsed = 1;
    record.ringImageID = kFoamSprite;
    record.ringSpriteCount = 14;
    record.ringRadiusFront = 172.0f;
    record.ringRadiusRear = 180.0f;
    record.ringRadiusRight = 52.0f;
    record.ringRadiusLeft = 52.0f;
    record.ringSpriteScale = 1.25f;
    record.deathDistortionType = kDeathDistortion;
    return record;
}

bool AddCarrierContent(GeneratedScenario scenario, ContentFile& file)
{
    return AddSprites(file) && AddSounds(file)
        && file.AddRecord(kCarrierID, "Fleet carrier", Carrier(scenario));
}
KESTROVA_SCENARIO_CONTENT(AddCarrierContent, 40);

} // namespace
