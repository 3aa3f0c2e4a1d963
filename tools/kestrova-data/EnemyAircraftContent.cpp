// Generated scenario content: the enemy aircraft of both scenarios ('EAIR' records), their painted sheets (level
// flight, bank and roll frames, the upside-down range, loop frames, engine glows) and their engine, manoeuvre and
// falling sounds.
#include "AttitudeSheets.h"
#include "Canvas.h"
#include "ContentFile.h"
#include "EnemyContentIDs.h"
#include "PlanePainter.h"
#include "ScenarioContent.h"
#include "ScenarioSounds.h"

#include "audio/AudioRecordWriter.h"
#include "enemies/EnemyAircraftPropertiesResource.h"
#include "foundation/MFile.h"
#include "foundation/ResourceVersionHeader.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

using scenariosounds::AddEffect;
using scenariosounds::Clip;
using scenariosounds::kRate;

constexpr double kPi = 3.14159265358979323846;

// ---- IDs ---------------------------------------------------------------------------------------------------------
// 'EAIR' records; the level rosters of ScenarioContent.cpp name them.
enum AircraftID : uint32_t { kLightFighter = 1000, kBomber = 1001, kInterceptor = 1002, kHeavyFighter = 1003 };
// Sheets 27000-27099: five per type (level flight, roll, upside-down range, loop, glow).
constexpr uint32_t kFirstSheet = 27000;
using attitudesheets::kLoopFrames;
using attitudesheets::kRoll2Frames;
using attitudesheets::kRollFrames;
using attitudesheets::kSheetsPerType;
using namespace enemycontentids;
// Every type passes this particle to UseFlyerEffects.
constexpr uint32_t kSmokeParticle = 1001;
// This family's sound effects (20200-20299).
constexpr uint32_t kFirstSoundID = 20200;

// ---- Types -------------------------------------------------------------------------------------------------------

struct Type {
    // Each type's position in Types() fixes its sheet block. Records() and AddRecords depend on
    // the same order.
    AircraftID id;
    const char* name;
    PlanePainter::Design design;
    PlanePainter::Livery livery;
    uint32_t size;       // pixels nose to tail
    uint32_t frame;      // square frame side
    uint32_t glowColour; // engine glow
    double glowY;        // glow offset behind the centre, in units
    uint32_t engineCategory;
};

const std::vector<Type>& Types()
{
    // A function-local static is built once on first call and returned by reference, so every
    // caller sees the same four entries in the same order.
    static const std::vector<Type> types = {
        {kLightFighter, "Light fighter", PlanePainter::kJetFighter, {Rgb(0x8C6E5A), Rgb(0xC83C28), Rgb(0x2A2A30)}, 40,
            56, 0xFF9030, -17.0, kLightEngineCategory},
        {kBomber, "Bomber", PlanePainter::kBomber, {Rgb(0x6E6A58), Rgb(0xB89030), Rgb(0x283038)}, 64, 88, 0xFFB040,
            -26.0, kBomberEngineCategory},
        {kInterceptor, "Interceptor", PlanePainter::kDeltaFighter, {Rgb(0x4A4E5C), Rgb(0xE0D040), Rgb(0x602020)}, 44,
            60, 0x60A0FF, -19.0, kInterceptorEngineCategory},
        {kHeavyFighter, "Heavy fighter", PlanePainter::kTwinBoom, {Rgb(0x5A6A4A), Rgb(0xC05030), Rgb(0x20282A)}, 52,
            72, 0xFF7030, -22.0, kHeavyEngineCategory},
    };
    return types;
}

// ---- Sheets ------------------------------------------------------------------------------------------------------

bool AddSheets(ContentFile& file)
{
    // Type t gets the block starting at kFirstSheet + kSheetsPerType·t. Base computes the same
    // start from its index, so the two must stay in step. The first failure ends the loop with
    // false.
    for (uint32_t t = 0; t < Types().size(); ++t) {
        const Type& type = Types()[t];
        if (!attitudesheets::AddSheets(file, kFirstSheet + kSheetsPerType * t, type.name,
                {type.design, type.livery, type.size, type.frame, type.glowColour}))
            return false;
    }
    return true;
}

// ---- Sounds ------------------------------------------------------------------------------------------------------

// An engine that loops without a click: whole periods of a buzzing fundamental with harmonics and a beat.
std::vector<int16_t> Engine(double pitch, double roughness)
{
    // round(pitch)/pitch is the length of round(pitch) whole periods. For pitch 118 it is exactly
    // 1 s; for 92.4 it would be 92/92.4 s.
    const double seconds = std::round(pitch) / pitch; // one second of whole periods
    const auto frames = static_cast<size_t>(std::round(seconds * kRate));
    std::vector<int16_t> samples(frames);
    for (size_t i = 0; i < frames; ++i) {
        // The phase reaches 2π·round(pitch) at the end of the buffer, so the wave completes a
        // whole cycle and the loop joins without a jump.
        const double phase = 2.0 * kPi * static_cast<double>(i) / static_cast<double>(frames) * std::round(pitch);
        double sum = 0.0;
        for (int harmonic = 1; harmonic <= 6; ++harmonic)
            sum += std::sin(phase * harmonic) / (harmonic * (1.0 + roughness * (harmonic % 2)));
        // The beat swings the level by ±15%, four whole cycles per buffer, so it too lines up at
        // the loop point.
        const double beat = 1.0 + 0.15 * std::sin(2.0 * kPi * static_cast<double>(i) / static_cast<double>(frames) * 4.0);
        samples[i] = Clip(0.32 * beat * sum);
    }
    return samples;
}

// A rush of air rising and falling (rolls, loops).
std::vector<int16_t> Whoosh(uint32_t seed)
{
    // A seeded minstd_rand gives the same whoosh for the same seed on every run; the seeds 31 and
    // 32 below make two variants.
    std::minstd_rand noise(seed);
    std::uniform_real_distribution<double> spread(-1.0, 1.0);
    const auto frames = static_cast<size_t>(0.6 * kRate);
    std::vector<int16_t> samples(frames);
    double low = 0.0;
    for (size_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / static_cast<double>(frames);
        const double noiseSample = spread(noise);
        // A one-pole low-pass filters the noise. Its coefficient rises from 0.04 at the ends to
        // 0.34 midway, so the rush is dull at first, brightest in the middle and dull again.
        low += (0.04 + 0.3 * std::sin(kPi * t)) * (noiseSample - low);
        // The sin(πt) envelope starts and ends at zero over the 0.6 s.
        samples[i] = Clip(1.4 * std::sin(kPi * t) * low);
    }
    return samples;
}

// The whine of a stricken engine falling in pitch.
std::vector<int16_t> Falling()
{
    const auto frames = static_cast<size_t>(1.6 * kRate);
    std::vector<int16_t> samples(frames);
    double phase = 0.0;
    for (size_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / kRate;
        // Phase is accumulated rather than computed from t, so the pitch sweeps from 900 Hz down
        // to 900 − 380·1.6 = 292 Hz without discontinuities.
        phase += 2.0 * kPi * (900.0 - 380.0 * t) / kRate;
        // The envelope rises over the first 0.05 s and fades over the last 0.25 s.
        const double envelope = std::min(1.0, t * 20.0) * std::min(1.0, (1.6 - t) * 4.0);
        // The second harmonic at 0.3 adds to the tone, so the peak before Clip is at most 0.45·1.3
        // = 0.585.
        samples[i] = Clip(0.45 * envelope * (std::sin(phase) + 0.3 * std::sin(2.0 * phase)));
    }
    return samples;
}

bool AddSounds(ContentFile& file)
{
    // Engine pitch falls from the interceptor at 147 to the bomber at 61, while roughness rises
    // the other way. Each category lists its clips, and AddCategories gets the first ID of this
    // family's range.
    const std::vector<scenariosounds::CategoryPlan> categories = {
        {kLightEngineCategory, "Light fighter engine", {Engine(118.0, 0.3)}},
        {kHeavyEngineCategory, "Heavy fighter engine", {Engine(92.0, 0.6)}},
        {kBomberEngineCategory, "Bomber engines", {Engine(61.0, 0.9)}},
        {kInterceptorEngineCategory, "Interceptor engine", {Engine(147.0, 0.15)}},
        {kManeuverCategory, "Aerobatics", {Whoosh(31), Whoosh(32)}},
        {kFallingCategory, "Going down", {Falling()}},
    };
    return scenariosounds::AddCategories(file, categories, kFirstSoundID);
}

// ---- Records -----------------------------------------------------------------------------------------------------

EnemyAircraftPropertiesResource Base(uint32_t index, const Type& type)
{
    // The record is zeroed and then filled with the layout's defaults, so fields not set
    // afterwards keep those defaults. The cast to void discards SetDefaults' result.
    EnemyAircraftPropertiesResource record {};
    (void)recordLayout<EnemyAircraftPropertiesResource>.SetDefaults(
        {reinterpret_cast<uint8_t*>(&record), sizeof(record)});
    record.header = ResourceVersionHeader::Make(EnemyAircraftPropertiesResource::kType,
        ResourceVersionHeader::kFirstVersion);
    // This must match the block AddSheets gave the type, so index has to be the type's position in
    // Types().
    const uint32_t first = kFirstSheet + kSheetsPerType * index;
    attitudesheets::UseSheets(record, first, type.glowY, type.glowColour);
    UseFlyerEffects(record, kSmokeParticle, type.engineCategory);
    record.damageParticleRate = 10.0f;
    record.allowBehaviour4 = 1;
    record.deathFadeTime = 0.6f;
    record.spareFlag2 = 0; // shown on the radar
    return record;
}

// Collision circles along the fuselage and out on the wings, as fractions of the half length.
void Circles(EnemyAircraftPropertiesResource& record, double halfLength, double span, bool wingsExplode)
{
    // Rows are x, y and radius in units of halfLength: three circles along the fuselage and two on
    // the wings at ±span. The light fighter (20, 0.7) gets wing circles at x ±14, y −1 with radius
    // 5.6, and fuselage circles of radius 7.6, 7.6 and 8.
    const double circles[5][3] = {{0.0, 0.45, 0.38}, {0.0, -0.35, 0.38}, {0.0, 0.0, 0.4}, {-span, -0.05, 0.28},
        {span, -0.05, 0.28}};
    record.collisionCircleCount = 5;
    for (uint32_t c = 0; c < 5; ++c) {
        record.collisionCircleUsed[c] = 1;
        record.collisionCircleX[c] = static_cast<float>(circles[c][0] * halfLength);
        record.collisionCircleY[c] = static_cast<float>(circles[c][1] * halfLength);
        record.collisionCircleRadius[c] = static_cast<float>(circles[c][2] * halfLength);
        // Only the two wing circles, indices 3 and 4, can be marked as exploding.
        record.collisionCircleExplodes[c] = wingsExplode && c >= 3 ? 1 : 0;
    }
}

void Name(EnemyAircraftPropertiesResource& record, const char* manufacturer, const char* model, const char* nickname)
{
    // snprintf with "%s" writes at most the field size less one character and always terminates,
    // so a long name is cut rather than overflowing.
    snprintf(record.manufacturerName, sizeof(record.manufacturerName), "%s", manufacturer);
    snprintf(record.modelName, sizeof(record.modelName), "%s", model);
    snprintf(record.nickname, sizeof(record.nickname), "%s", nickname);
}

std::vector<EnemyAircraftPropertiesResource> Records()
{
    // Records are pushed in Types() order, because AddRecords pairs record t with Types()[t] for
    // its ID and name.
    std::vector<EnemyAircraftPropertiesResource> records;
    // Light fighter: quick, hunts, rolls and loops, flies in formations of its own kind.
    auto fighter = Base(0, Types()[0]);
    Name(fighter, "Vostrel", "VF-3", "Wasp");
    Circles(fighter, 20.0, 0.7, false);
    fighter.shieldMinimum = 2.0f;
    fighter.shieldMaximum = 3.0f;
    fighter.speedMinimum = 150.0f;
    fighter.speedMaximum = 180.0f;
    fighter.turnRateMaximum = 150.0f;
    fighter.turnAcceleration = 300.0f;
    fighter.awarenessDistance = 320.0f;
    fighter.usePrimaryWeapon = 1;
    fighter.primaryWeaponID = kFighterGun;
    fighter.primaryWeaponAim = 2;
    fighter.allowBehaviour2 = fighter.allowBehaviour3 = 1;
    fighter.canRoll = fighter.canLoop = fighter.canBank = 1;
    fighter.allowProgrammedManeuver[0] = fighter.allowProgrammedManeuver[2] = 1;
    fighter.maneuverInterval = 4.0f;
    fighter.rollTime = 0.6f;
    fighter.loopTime = 1.2f;
    fighter.bankTime = 0.5f;
    fighter.rollHoldTime = 0.2f;
    fighter.loopHoldTime = 0.2f;
    fighter.bankHoldTime = 0.4f;
    fighter.joinsFormations = 1;
    fighter.formationChance = 80.0f;
    fighter.formationSameTypeOnly = 1;
    fighter.collisionDamage = 10.0f;
    fighter.destructionScore = 100;
    fighter.destructionScoreLevelBonus = 10;
    records.push_back(fighter);

    // Bomber: slow and tough, makes carrier runs, flies in loose formations with anything of its speed.
    auto bomber = Base(1, Types()[1]);
    Name(bomber, "Harrand", "B-9", "Anvil");
    Circles(bomber, 32.0, 0.8, true);
    bomber.shieldMinimum = 8.0f;
    bomber.shieldMaximum = 10.0f;
    bomber.speedMinimum = 80.0f;
    bomber.speedMaximum = 95.0f;
    bomber.turnRateMaximum = 45.0f;
    bomber.turnAcceleration = 60.0f;
    bomber.awarenessDistance = 260.0f;
    bomber.usePrimaryWeapon = 1;
    bomber.primaryWeaponID = kBomberRingGuns;
    bomber.primaryWeaponAim = 1;
    bomber.allowBehaviour5 = 1;
    bomber.canBank = 1;
    bomber.allowProgrammedManeuver[1] = 1;
    bomber.maneuverInterval = 7.0f;
    bomber.bankTime = 1.2f;
    bomber.bankHoldTime = 0.8f;
    bomber.useBombWeapon = 1;
    bomber.bombWeaponID = kBombs;
    bomber.carrierAttackShare1 = 30.0f;
    bomber.carrierAttackShare2 = 50.0f;
    bomber.carrierAttackShare3 = 70.0f;
    bomber.joinsFormations = 1;
    bomber.formationChance = 60.0f;
    bomber.formationSpeedBand = 1;
    bomber.formationSpeedBandPercent = 25.0f;
    bomber.collisionDamage = 25.0f;
    bomber.destructionScore = 250;
    bomber.destructionScoreLevelBonus = 25;
    records.push_back(bomber);

    // Interceptor: the fastest, a lone hunter with missiles that evades with half loops.
    auto interceptor = Base(2, Types()[2]);
    Name(interceptor, "Vostrel", "VX-7", "Kite");
    Circles(interceptor, 22.0, 0.65, false);
    interceptor.shieldMinimum = 3.0f;
    interceptor.shieldMaximum = 4.0f;
    interceptor.speedMinimum = 210.0f;
    interceptor.speedMaximum = 240.0f;
    interceptor.turnRateMaximum = 120.0f;
    interceptor.turnAcceleration = 240.0f;
    interceptor.awarenessDistance = 420.0f;
    interceptor.usePrimaryWeapon = 1;
    interceptor.primaryWeaponID = kEnemyMissileLauncher;
    interceptor.primaryWeaponAim = 3;
    interceptor.allowBehaviour2 = interceptor.allowBehaviour3 = 1;
    interceptor.canRoll = interceptor.canFlyInverted = 1;
    interceptor.allowProgrammedManeuver[3] = 1;
    interceptor.maneuverInterval = 3.0f;
    interceptor.rollTime = 0.5f;
    interceptor.loopTime = 1.0f;
    interceptor.invertedTime = 0.8f;
    interceptor.invertedHoldTime = 0.2f;
    interceptor.collisionDamage = 12.0f;
    interceptor.destructionScore = 175;
    interceptor.destructionScoreLevelBonus = 15;
    records.push_back(interceptor);

    // Heavy fighter: twin booms, a gun and a bomb run now and then, leads or joins any formation.
    auto heavy = Base(3, Types()[3]);
    Name(heavy, "Harrand", "HF-4", "");
    Circles(heavy, 26.0, 0.75, true);
    heavy.shieldMinimum = 5.0f;
    heavy.shieldMaximum = 6.0f;
    heavy.speedMinimum = 120.0f;
    heavy.speedMaximum = 140.0f;
    heavy.turnRateMaximum = 90.0f;
    heavy.turnAcceleration = 150.0f;
    heavy.awarenessDistance = 300.0f;
    heavy.usePrimaryWeapon = 1;
    heavy.primaryWeaponID = kFighterGun;
    heavy.primaryWeaponAim = 3;
    heavy.allowBehaviour2 = heavy.allowBehaviour5 = 1;
    heavy.canLoop = heavy.canBank = 1;
    heavy.allowProgrammedManeuver[2] = heavy.allowProgrammedManeuver[4] = 1;
    heavy.maneuverInterval = 5.0f;
    heavy.loopTime = 1.6f;
    heavy.bankTime = 0.8f;
    heavy.loopHoldTime = 0.3f;
    heavy.bankHoldTime = 0.5f;
    heavy.useBombWeapon = 1;
    heavy.bombWeaponID = kBombs;
    heavy.carrierAttackShare1 = 10.0f;
    heavy.carrierAttackShare2 = 20.0f;
    heavy.carrierAttackShare3 = 30.0f;
    heavy.joinsFormations = 1;
    heavy.formationChance = 50.0f;
    heavy.collisionDamage = 18.0f;
    heavy.destructionScore = 150;
    heavy.destructionScoreLevelBonus = 20;
    records.push_back(heavy);
    return records;
}

bool AddRecords(ContentFile& file)
{
    const std::vector<EnemyAircraftPropertiesResource> records = Records();
    for (uint32_t t = 0; t < records.size(); ++t) {
        // Each record is written through its layout into a buffer of the struct's size and added
        // under its type's ID and name. A failed write or add ends the loop with false.
        std::vector<uint8_t> data(sizeof(EnemyAircraftPropertiesResource));
        if (!recordLayout<EnemyAircraftPropertiesResource>.WriteRecord(
                {reinterpret_cast<const uint8_t*>(&records[t]), sizeof(records[t])}, data, MFile::hostEndianness)
            || !file.AddResource(EnemyAircraftPropertiesResource::kType, Types()[t].id, Types()[t].name, data))
            return false;
    }
    return true;
}

bool AddEnemyAircraftContent(GeneratedScenario scenario, ContentFile& file)
{
    (void)scenario; // both scenarios fly every type: the test scenario exercises each of them
    // && stops at the first step that fails, so the later steps are skipped and false is returned.
    return AddSheets(file) && AddSounds(file) && AddRecords(file);
}
KESTROVA_SCENARIO_CONTENT(AddEnemyAircraftContent, 40);

} // namespace
