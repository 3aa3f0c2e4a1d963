// Generated scenario content: the particle, debris, explosion and cloud records with their sprite sheets.
#include "ContentFile.h"
#include "EffectsPainter.h"
#include "EffectsRecipes.h"
#include "ParticleIDs.h"
#include "ScenarioContent.h"

#include "effects/CloudPropertiesResource.h"
#include "effects/DebrisPropertiesResource.h"
#include "effects/ExplosionPropertiesResource.h"
#include "effects/ParticlePropertiesResource.h"
#include "foundation/MFile.h"

#include <cstdint>
#include <vector>

namespace {

using effectsrecipes::MakeDebris;
using effectsrecipes::MakeExplosion;

// Sheets of the effects within the scenario's sprite range (20000 to 29999).
constexpr uint32_t kSparkSheet = 21000;
constexpr uint32_t kSmokeSheet = 21001;
constexpr uint32_t kFireSheet = 21002;
constexpr uint32_t kFlakSheet = 21003;
constexpr uint32_t kSplashSheet = 21004;
constexpr uint32_t kDustSheet = 21005;
constexpr uint32_t kSteamSheet = 21006;
constexpr uint32_t kMuzzleSheet = 21007;
// Debris images start at 21010, so 21008 and 21009 are unused; the glow sheet 21013 is named only
// by debris records built with glow on.
constexpr uint32_t kPlateSheet = 21010;
constexpr uint32_t kWingSheet = 21011;
constexpr uint32_t kRubbleSheet = 21012;
constexpr uint32_t kGlowSheet = 21013;
constexpr uint32_t kCanopySheet = 21020; // the pilots' parachute, named by the aircraft and rogue records
// Cloud sheets run upward from here: AddEffectSheets and the cloud records use this id plus 0, 1
// and 2.
constexpr uint32_t kFirstCloudSheet = 21030;

using namespace particleids;
// 'DEBR' IDs.
enum DebrisID : uint32_t { kPlate = 1000, kWing, kRubble };
// 'EXPL' IDs: small hit, aircraft, ground unit, boss, flak burst, water splash.
enum ExplosionID : uint32_t { kSmallHit = 1000, kAircraftDeath, kGroundUnitDeath, kBossDeath, kFlakBurst, kWaterSplash };

// Marker for an absent particle or image; MakeDebris compares trail and burst against it to clear
// their use flags.
constexpr uint32_t kNone = effectrecords::kNone;

// Plan of one particle record, written as aggregate initializers in field order. Each two-element
// array is a {minimum, maximum} pair except scale, which is {start, end}. The colors are indexed
// [minimum or maximum][channel] over four channels. A drag or inheritFraction of zero turns that
// feature off in MakeParticle.
struct ParticlePlan {
    uint32_t id;
    const char* name;
    uint32_t sheet;
    float speed[2], endSpeed[2], lifetime[2], offset[2], direction[2];
    uint32_t additive;
    float startColor[2][4], endColor[2][4];
    uint32_t alphaCurve, scaleCurve, animationMode;
    float scale[2];
    uint32_t rotates;
    float drag;
    uint32_t gusts;
    float inheritFraction;
};

// Copies a plan into a current-version particle record and fills the rest with values shared by
// every particle: color curve 2, rotation rate 30 to 120, and gust strength 10 to 30 with interval
// 0.5.
ParticlePropertiesResource MakeParticle(const ParticlePlan& plan)
{
    auto record = FreshRecord<ParticlePropertiesResource>(ParticlePropertiesResource::kCurrentVersion);
    record.imageResourceID = plan.sheet;
    record.speedMinimum = plan.speed[0];
    record.speedMaximum = plan.speed[1];
    record.endSpeedMinimum = plan.endSpeed[0];
    record.endSpeedMaximum = plan.endSpeed[1];
    record.lifetimeMinimum = plan.lifetime[0];
    record.lifetimeMaximum = plan.lifetime[1];
    record.offsetMinimum = plan.offset[0];
    record.offsetMaximum = plan.offset[1];
    record.directionMinimum = plan.direction[0];
    record.directionMaximum = plan.direction[1];
    record.relativeToSource = 0;
    // Velocity inheritance is on exactly when a fraction is given: Smoke's 0.1 turns it on, and
    // Sparks' 0 leaves it off.
    record.inheritSourceVelocity = plan.inheritFraction > 0.0f ? 1 : 0;
    record.inheritFraction = plan.inheritFraction;
    record.additive = plan.additive;
    for (int channel = 0; channel < 4; ++channel) {
        record.startColorMinimum[channel] = plan.startColor[0][channel];
        record.startColorMaximum[channel] = plan.startColor[1][channel];
        record.endColorMinimum[channel] = plan.endColor[0][channel];
        record.endColorMaximum[channel] = plan.endColor[1][channel];
    }
    record.colorCurve = 2;
    record.alphaCurve = plan.alphaCurve;
    record.scaleCurve = plan.scaleCurve;
    record.animationMode = plan.animationMode;
    record.rotates = plan.rotates;
    // The rotation flag doubles as the random-direction flag, so every rotating particle may spin
    // either way.
    record.randomRotationDirection = plan.rotates;
    record.rotationRateMinimum = 30.0f;
    record.rotationRateMaximum = 120.0f;
    record.startScale = plan.scale[0];
    record.endScale = plan.scale[1];
    // Water splash has drag 0, so its record has drag disabled.
    record.dragEnabled = plan.drag > 0.0f ? 1 : 0;
    record.drag = plan.drag;
    record.gustsEnabled = plan.gusts;
    record.gustStrengthMinimum = 10.0f;
    record.gustStrengthMaximum = 30.0f;
    record.gustInterval = 0.5f;
    return record;
}

// Each row reads in ParticlePlan order. Sparks, for example, flies at 120 to 260, lives 0.25 to
// 0.6, draws additively, shrinks from scale 1.0 to 0.3 and has drag 2.0. The muzzle flash alone
// inherits its source's full velocity (1.0), and it lives only 0.06 to 0.1.
const ParticlePlan kParticles[] = {
    {kSparks, "Sparks", kSparkSheet, {120, 260}, {0, 20}, {0.25, 0.6}, {0, 4}, {0, 360}, 1,
        {{1, 0.8f, 0.4f, 1}, {1, 1, 0.8f, 1}}, {{1, 0.3f, 0, 0.6f}, {1, 0.5f, 0.1f, 0.8f}}, 2, 2, 1, {1.0f, 0.3f}, 1, 2.0f,
        0, 0},
    {kSmoke, "Smoke", kSmokeSheet, {10, 40}, {0, 5}, {1.2, 2.4}, {0, 8}, {0, 360}, 0,
        {{0.35f, 0.35f, 0.35f, 0.7f}, {0.5f, 0.5f, 0.5f, 0.9f}}, {{0.6f, 0.6f, 0.6f, 0.2f}, {0.7f, 0.7f, 0.7f, 0.3f}}, 5, 6,
        2, {0.5f, 2.2f}, 1, 0.8f, 1, 0.1f},
    {kFire, "Fire", kFireSheet, {30, 110}, {0, 10}, {0.4, 0.9}, {0, 10}, {0, 360}, 1,
        {{1, 0.7f, 0.2f, 1}, {1, 0.9f, 0.5f, 1}}, {{0.8f, 0.15f, 0, 0.4f}, {1, 0.3f, 0.05f, 0.6f}}, 3, 5, 2, {0.6f, 1.6f}, 1,
        1.5f, 0, 0.2f},
    {kFlak, "Flak", kFlakSheet, {5, 20}, {0, 0}, {0.8, 1.4}, {0, 12}, {0, 360}, 0,
        {{0.2f, 0.18f, 0.16f, 0.9f}, {0.3f, 0.27f, 0.24f, 1}}, {{0.4f, 0.38f, 0.36f, 0.3f}, {0.5f, 0.48f, 0.46f, 0.4f}}, 5,
        5, 2, {0.7f, 1.8f}, 1, 1.0f, 0, 0},
    {kSplash, "Water splash", kSplashSheet, {0, 15}, {0, 0}, {0.5, 0.8}, {0, 6}, {0, 360}, 0,
        {{0.9f, 0.95f, 1, 0.9f}, {1, 1, 1, 1}}, {{0.7f, 0.85f, 1, 0.2f}, {0.8f, 0.9f, 1, 0.3f}}, 3, 5, 2, {0.6f, 1.4f}, 0, 0,
        0, 0},
    {kDust, "Dust", kDustSheet, {15, 50}, {0, 5}, {0.9, 1.8}, {0, 10}, {0, 360}, 0,
        {{0.55f, 0.45f, 0.3f, 0.7f}, {0.7f, 0.6f, 0.42f, 0.9f}}, {{0.65f, 0.57f, 0.45f, 0.1f}, {0.75f, 0.67f, 0.52f, 0.2f}},
        5, 6, 2, {0.6f, 2.0f}, 1, 1.2f, 1, 0},
    {kSteam, "Steam", kSteamSheet, {20, 45}, {5, 10}, {1.0, 1.6}, {0, 4}, {-20, 20}, 0,
        {{0.9f, 0.92f, 0.95f, 0.5f}, {1, 1, 1, 0.7f}}, {{0.95f, 0.95f, 1, 0}, {1, 1, 1, 0.1f}}, 2, 5, 2, {0.4f, 1.6f}, 1,
        0.5f, 1, 0},
    {kMuzzleFlash, "Muzzle flash", kMuzzleSheet, {0, 0}, {0, 0}, {0.06, 0.1}, {0, 0}, {0, 0}, 1,
        {{1, 0.9f, 0.6f, 1}, {1, 1, 0.8f, 1}}, {{1, 0.6f, 0.2f, 0}, {1, 0.7f, 0.3f, 0}}, 2, 2, 2, {1.0f, 0.6f}, 1, 0, 0,
        1.0f},
};

// Builds a cloud drifting between 70 percent of speed and speed; for example, 12 gives 8.4 to 12.
// Heading changes and random-direction spin are fixed, while size, height and shadow go in as
// given.
CloudPropertiesResource MakeCloud(uint32_t sheet, float size, float height, float shadow, float speed)
{
    auto record = FreshRecord<CloudPropertiesResource>();
    record.imageID = sheet;
    record.minimumSpeed = speed * 0.7f;
    record.maximumSpeed = speed;
    record.useHeadingChanges = 1;
    record.minimumTurnRate = 0.5f;
    record.maximumTurnRate = 2.0f;
    record.minimumHeadingChange = 5.0f;
    record.maximumHeadingChange = 25.0f;
    record.useSpin = 1;
    record.minimumSpinRate = 0.2f;
    record.maximumSpinRate = 1.0f;
    record.randomSpinDirection = 1;
    record.sizePercent = size;
    record.height = height;
    record.shadowPercent = shadow;
    return record;
}

// Adds the sprite sheets the effect records point at, in id order; the && chain stops at the first
// sheet the file refuses and returns false. The demo scenario gets blob sheets of size 64 with 4
// frames instead of 32 with 2, and cumulus and streak clouds of 256 instead of 128.
bool AddEffectSheets(ContentFile& file, bool demo)
{
    using Blob = EffectsPainter::Blob;
    // Multi-frame sheets, including the three wreck sheets, get frame rate 8; single images in
    // braces are added without these settings.
    SheetSettings animated;
    animated.frameRate = 8.0;
    const uint32_t size = demo ? 64 : 32;
    const uint32_t frames = demo ? 4 : 2;
    return file.AddSheet(kSparkSheet, "Spark", {EffectsPainter::Spark(16)})
        && file.AddSheet(kSmokeSheet, "Smoke puff",
               EffectsPainter::Blobs(Blob {Rgb(0xB0B0B0), Rgb(0x505050), 0.8, 0.85, 11}, size, frames), animated)
        && file.AddSheet(kFireSheet, "Fire",
               EffectsPainter::Blobs(Blob {Rgb(0xFFF0A0), Rgb(0xE04010), 0.9, 1.0, 23}, size, frames), animated)
        && file.AddSheet(kFlakSheet, "Flak burst",
               EffectsPainter::Blobs(Blob {Rgb(0x3A3530), Rgb(0x141210), 0.6, 0.95, 37}, size, frames), animated)
        && file.AddSheet(kSplashSheet, "Water splash", EffectsPainter::Splash(size, frames), animated)
        && file.AddSheet(kDustSheet, "Dust",
               EffectsPainter::Blobs(Blob {Rgb(0xC8B08A), Rgb(0x7A6244), 0.7, 0.8, 41}, size, frames), animated)
        && file.AddSheet(kSteamSheet, "Steam",
               EffectsPainter::Blobs(Blob {Rgb(0xFFFFFF), Rgb(0xC0C8D0), 0.5, 0.55, 53}, size, frames), animated)
        && file.AddSheet(kMuzzleSheet, "Muzzle flash", EffectsPainter::Flash(Rgb(0xFFC040), 32, 5, 2), animated)
        && file.AddSheet(kPlateSheet, "Metal plate", EffectsPainter::Wreck(0, 24), animated)
        && file.AddSheet(kWingSheet, "Wing part", EffectsPainter::Wreck(1, 32), animated)
        && file.AddSheet(kRubbleSheet, "Rubble", EffectsPainter::Wreck(2, 24), animated)
        && file.AddSheet(kGlowSheet, "Debris glow", {EffectsPainter::Glow(32)})
        && file.AddSheet(kCanopySheet, "Parachute", {EffectsPainter::Canopy(32)})
        && file.AddSheet(kFirstCloudSheet, "Cumulus", {EffectsPainter::Cloud(0, demo ? 256 : 128)})
        && file.AddSheet(kFirstCloudSheet + 1, "Cloud streak", {EffectsPainter::Cloud(1, demo ? 256 : 128)})
        && file.AddSheet(kFirstCloudSheet + 2, "Cloud puff", {EffectsPainter::Cloud(2, 128)});
}

// Fills the scenario's effects in this order: sheets, then particles, then debris naming particle
// ids, then explosions naming both, then clouds. Any refused record ends the step with false, and
// nothing after it is added. In the demo the cumulus cloud's size is 140 instead of 100.
bool AddScenarioEffects(GeneratedScenario scenario, ContentFile& file)
{
    const bool demo = scenario == GeneratedScenario::Demo;
    if (!AddEffectSheets(file, demo))
        return false;
    for (const ParticlePlan& plan : kParticles)
        if (!file.AddRecord(plan.id, plan.name, MakeParticle(plan)))
            return false;
    // Plate trails smoke and bursts 4 fire particles with a glow; wing trails and bursts smoke;
    // rubble has no trail (kNone) and bursts 3 dust.
    const bool debrisAdded = file.AddRecord(kPlate, "Metal plate", MakeDebris(kPlateSheet, kSmoke, kFire, 4, true))
        && file.AddRecord(kWing, "Wing part", MakeDebris(kWingSheet, kSmoke, kSmoke, 3, false))
        && file.AddRecord(kRubble, "Rubble", MakeDebris(kRubbleSheet, kNone, kDust, 3, false));
    if (!debrisAdded)
        return false;
    // Each slot pairs an id with a count. The aircraft explosion, for example, spawns 24 fire, 14
    // smoke and 12 spark particles plus 4 plates and 2 wing parts. Explosions given {} for debris
    // get no debris slots.
    const bool explosionsAdded =
        file.AddRecord(kSmallHit, "Small hit", MakeExplosion({{kSparks, 8}, {kSmoke, 2}}, {}))
        && file.AddRecord(kAircraftDeath, "Aircraft explosion",
            MakeExplosion({{kFire, 24}, {kSmoke, 14}, {kSparks, 12}}, {{kPlate, 4}, {kWing, 2}}))
        && file.AddRecord(kGroundUnitDeath, "Ground unit explosion",
            MakeExplosion({{kFire, 20}, {kDust, 16}, {kSmoke, 10}}, {{kRubble, 6}, {kPlate, 2}}))
        && file.AddRecord(kBossDeath, "Boss explosion",
            MakeExplosion({{kFire, 60}, {kSmoke, 40}, {kSparks, 40}, {kSteam, 10}},
                {{kPlate, 10}, {kWing, 4}, {kRubble, 8}}))
        && file.AddRecord(kFlakBurst, "Flak burst", MakeExplosion({{kFlak, 6}, {kSparks, 4}}, {}))
        && file.AddRecord(kWaterSplash, "Water splash", MakeExplosion({{kSplash, 5}, {kSteam, 3}}, {}));
    if (!explosionsAdded)
        return false;
    // The levels name cloud 1000.
    return file.AddRecord(1000, "Cumulus", MakeCloud(kFirstCloudSheet, demo ? 140.0f : 100.0f, 64.0f, 45.0f, 12.0f))
        && file.AddRecord(1001, "Cloud streak", MakeCloud(kFirstCloudSheet + 1, 160.0f, 96.0f, 30.0f, 20.0f))
        && file.AddRecord(1002, "Cloud puff", MakeCloud(kFirstCloudSheet + 2, 80.0f, 40.0f, 50.0f, 8.0f));
}
KESTROVA_SCENARIO_CONTENT(AddScenarioEffects, 20);

} // namespace

// Gives every debris piece the same flight: speed 120 to 260, elevation 25 to 65, gravity 220,
// flight time 4 then fade 1, 20 percent of the source's velocity, drag 0.4 and spin 90 to 540.
// Only the image, trail, burst and glow vary.
DebrisPropertiesResource effectsrecipes::MakeDebris(uint32_t sheet, uint32_t trail, uint32_t burst, uint32_t burstCount, bool glow)
{
    auto record = FreshRecord<DebrisPropertiesResource>();
    record.imageID = sheet;
    record.minimumSpeed = 120.0f;
    record.maximumSpeed = 260.0f;
    record.minimumElevation = 25.0f;
    record.maximumElevation = 65.0f;
    record.flightTime = 4.0f;
    record.fadeTime = 1.0f;
    record.endSpeedPercent = 10.0f;
    record.gravity = 220.0f;
    record.inheritVelocity = 1;
    record.inheritVelocityPercent = 20.0f;
    record.useDrag = 1;
    record.drag = 0.4f;
    record.useSpin = 1;
    record.minimumSpinRate = 90.0f;
    record.maximumSpinRate = 540.0f;
    record.spinAcceleration = 0.0f;
    record.minimumScatter = 0.0f;
    record.maximumScatter = 12.0f;
    // A kNone burst or trail leaves that particle's use flag at 0 while still storing the id.
    record.usePrimaryParticle = burst != kNone ? 1 : 0;
    record.primaryParticleID = burst;
    record.primaryParticleCount = burstCount;
    record.useFlightParticle = trail != kNone ? 1 : 0;
    record.flightParticleID = trail;
    record.flightParticleRate = 30.0f;
    record.useGlow = glow ? 1 : 0;
    // With glow on, the piece names kGlowSheet together with the fixed red, green and blue values
    // below; otherwise the glow image is kNone.
    record.glowImageID = glow ? kGlowSheet : kNone;
    record.glowRed = 1.0f;
    record.glowGreen = 0.55f;
    record.glowBlue = 0.2f;
    return record;
}

// Fills particle and debris slots from index 0 in the order given, marking each one used. Entries
// past kSlots are dropped, and slots not reached keep the values FreshRecord gave them.
ExplosionPropertiesResource effectsrecipes::MakeExplosion(const std::vector<Slot>& particleSlots, const std::vector<Slot>& debrisSlots)
{
    auto record = FreshRecord<ExplosionPropertiesResource>();
    for (size_t slot = 0; slot < particleSlots.size() && slot < ExplosionPropertiesResource::kSlots; ++slot) {
        record.useParticle[slot] = 1;
        record.particleID[slot] = particleSlots[slot].id;
        record.particleCount[slot] = particleSlots[slot].count;
    }
    for (size_t slot = 0; slot < debrisSlots.size() && slot < ExplosionPropertiesResource::kSlots; ++slot) {
        record.useDebris[slot] = 1;
        record.debrisID[slot] = debrisSlots[slot].id;
        record.debrisCount[slot] = debrisSlots[slot].count;
    }
    return record;
}
