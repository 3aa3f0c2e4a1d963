// Generated scenario content: the enemy helicopters of both scenarios ('EHEL' records), their painted sheets (level
// body, bank and pitch frames, rotors, exhaust glow) and their rotor, explosion and falling sounds.
#include "Canvas.h"
#include "ContentFile.h"
#include "HelicopterPainter.h"
#include "PlanePainter.h"
#include "ScenarioContent.h"
#include "ScenarioSounds.h"

#include "enemies/EnemyHelicopterPropertiesResource.h"
#include "foundation/ResourceVersionHeader.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace {

using scenariosounds::Clip;
using scenariosounds::kRate;

// Used to turn cycles into radians in the three sound generators below.
constexpr double kPi = 3.14159265358979323846;

// ---- IDs ---------------------------------------------------------------------------------------------------------
// 'EHEL' records; the level rosters of ScenarioContent.cpp name them.
enum HelicopterID : uint32_t { kGunship = 1000, kTransport = 1001 };
// Sheets 28000-28199: ten per type (body, bank, pitch, rotor, glow).
constexpr uint32_t kFirstSheet = 28000;
// AddSheets() and Base() both place a type's sheets at kFirstSheet + kSheetsPerType * index, so
// the transport's body is 28010 and its exhaust 28014; both must use the index order of Types().
constexpr uint32_t kSheetsPerType = 10;
// Bank and pitch sheets: four frames a side, 6 degrees each, to 24 degrees.
constexpr uint32_t kAttitudeFrames = 8;
constexpr double kLargestAngle = 24.0;
// The division 8 / 2 is done in integers and gives 4, so each step is 24 / 4 = 6 degrees, and the
// outermost frames reach exactly kLargestAngle.
constexpr double kAttitudeStep = kLargestAngle / (kAttitudeFrames / 2);
// Records of the other families (WeaponsContent.cpp, EffectsContent.cpp, ScenarioSoundsContent.cpp).
constexpr uint32_t kFighterGun = 1010;
constexpr uint32_t kBomberRingGuns = 1011;
constexpr uint32_t kBombs = 1004;
// These IDs must match the records that the named content files generate, because the records here
// refer to them only by number.
constexpr uint32_t kSmallHitExplosion = 1000;
constexpr uint32_t kAircraftExplosion = 1001;
constexpr uint32_t kSmokeParticle = 1001;
constexpr uint32_t kImpactCategory = 1015;
// This family's sound categories (1080-1089) and effects (20700-20799).
enum SoundCategory : uint32_t {
    // Later enumerators count on from 1080, so the helicopter explosion is 1082 and rotor failing
    // is 1083. AddSounds() registers its categories under these same values.
    kGunshipRotorCategory = 1080,
    kTransportRotorCategory,
    kHelicopterExplosionCategory,
    kRotorFailingCategory,
};
// Passed to scenariosounds::AddCategories as the first ID for the sound clips it adds for this
// family.
constexpr uint32_t kFirstSoundID = 20700;

// ---- Types -------------------------------------------------------------------------------------------------------

struct Type {
    HelicopterID id;
    const char* name;
    // Handed unchanged to HelicopterPainter::Body for every frame of the body, bank and pitch
    // sheets.
    HelicopterPainter::Design design;
    HelicopterPainter::Livery livery;
    // The fuselage is drawn shorter than its square frame (48 in 56, 68 in 76), which leaves room
    // for the body when it banks or pitches.
    uint32_t length; // pixels nose to tail
    uint32_t frame;  // square body frame side
    // Only the rotor sheet uses this, so one disc picture serves every body frame.
    uint32_t rotor;  // rotor disc diameter
    uint32_t blades;
    // A packed 0xRRGGBB value. Base() unpacks it with Rgb() into the record's float glow channels.
    uint32_t glowColour;
    // Copied to record.glowOffsetY; both values are negative, so the glow is drawn behind the
    // body's centre.
    double glowY; // exhaust glow offset, units forward
};

// The position in this list is the type's index: it picks the sheet block in AddSheets() and
// Base(), and AddRecords() pairs records[t] with Types()[t]. Records() must therefore build the
// gunship first and the transport second.
const std::vector<Type>& Types()
{
    // A function-local static, so the list is built once on first use and shared by every later
    // call.
    static const std::vector<Type> types = {
        {kGunship, "Gunship", HelicopterPainter::kGunship, {Rgb(0x56624A), Rgb(0xD08A30), Rgb(0x1C3040)}, 48, 56, 50,
            4, 0xFF9A40, -6.0},
        {kTransport, "Heavy transport", HelicopterPainter::kTransport, {Rgb(0x6A6458), Rgb(0xB84A30), Rgb(0x22303A)},
            68, 76, 46, 3, 0xFFB060, -10.0},
    };
    return types;
}

// ---- Sheets ------------------------------------------------------------------------------------------------------

// The first half of a sheet leans one way in steps, the second half the other way.
template <typename Paint>
std::vector<SpritePicture> Leaning(Paint paint)
{
    std::vector<SpritePicture> frames;
    // Frames 0 to 3 lean positive at 6, 12, 18 and 24 degrees. Frames 4 to 7 repeat those angles
    // negated, so frame f and frame f + 4 mirror each other.
    for (uint32_t f = 0; f < kAttitudeFrames / 2; ++f)
        frames.push_back(paint(kAttitudeStep * (f + 1)));
    for (uint32_t f = 0; f < kAttitudeFrames / 2; ++f)
        frames.push_back(paint(-kAttitudeStep * (f + 1)));
    return frames;
}

// Adds five sheets per type, at first to first + 4: body, banking, pitching, rotor and exhaust. It
// stops and returns false at the first sheet the file refuses.
bool AddSheets(ContentFile& file)
{
    // This frame rate of zero is passed for every sheet here, the rotor and glow included.
    SheetSettings still;
    still.frameRate = 0.0;
    for (uint32_t t = 0; t < Types().size(); ++t) {
        const Type& type = Types()[t];
        // For the gunship (t = 0) this gives 28000-28004; for the transport (t = 1) it gives
        // 28010-28014.
        const uint32_t first = kFirstSheet + kSheetsPerType * t;
        // Captures the loop's type by reference. This is safe only because the lambda and the
        // lambdas built on it are used within this iteration.
        const auto body = [&type](double roll, double pitch) {
            return HelicopterPainter::Body(type.design, type.frame, type.length, type.livery, roll, pitch);
        };
        const std::string name(type.name);
        // The || chain short-circuits, so no later sheet of this type is added once one fails.
        if (!file.AddSheet(first, (name + " body").c_str(), {body(0.0, 0.0)}, still)
            || !file.AddSheet(first + 1, (name + " banking").c_str(),
                Leaning([&](double angle) { return body(angle, 0.0); }), still)
            || !file.AddSheet(first + 2, (name + " pitching").c_str(),
                Leaning([&](double angle) { return body(0.0, angle); }), still)
            || !file.AddSheet(first + 3, (name + " rotor").c_str(),
                {HelicopterPainter::Rotor(type.rotor, type.blades, Rgb(0x26282C))}, still)
            || !file.AddSheet(first + 4, (name + " exhaust").c_str(), {PlanePainter::EngineGlow(18)}, still))
            return false;
    }
    return true;
}

// ---- Sounds ------------------------------------------------------------------------------------------------------

// Rotor slap: a thud of filtered noise and a low tone at every blade pass, whole passes in a second so it loops.
std::vector<int16_t> RotorBeat(double passes, double tone, uint32_t seed)
{
    // A fixed seed makes the noise, and so the generated clip, the same on every run.
    std::minstd_rand noise(seed);
    std::uniform_real_distribution<double> spread(-1.0, 1.0);
    // One second of samples at kRate.
    const auto frames = static_cast<size_t>(kRate);
    // Rounding the pass count fits a whole number of passes into the second. For 19 passes the
    // period is kRate / 19 samples, and the last pass ends exactly where the loop restarts.
    const double period = static_cast<double>(frames) / std::round(passes);
    std::vector<int16_t> samples(frames);
    double low = 0.0;
    for (size_t i = 0; i < frames; ++i) {
        // The fraction, from 0 to 1, of the way through the current blade pass.
        const double inPass = std::fmod(static_cast<double>(i), period) / period;
        // The thud starts at 1 on each pass and decays to about e^-9, roughly 0.0001, by the
        // pass's end.
        const double thud = std::exp(-inPass * 9.0);
        // A one-pole low-pass of white noise. A coefficient of 0.12 keeps mostly the low rumble.
        low += 0.12 * (spread(noise) - low);
        // The tone is rounded so it completes whole cycles in the clip. At 82 Hz there are 82
        // cycles, so the sine joins itself at the loop seam.
        const double hum = std::sin(2.0 * kPi * std::round(tone) * static_cast<double>(i) / frames);
        // The noise and part of the hum follow the thud, while a small steady 0.08 share of hum
        // fills the gap between passes.
        samples[i] = Clip(0.55 * thud * (1.6 * low + 0.5 * hum) + 0.08 * hum);
    }
    return samples;
}

// A heavy blast: a low thump under a long rumble of noise, with the clatter of a shedding rotor.
std::vector<int16_t> Blast(uint32_t seed)
{
    std::minstd_rand noise(seed);
    std::uniform_real_distribution<double> spread(-1.0, 1.0);
    // A clip of 1.4 seconds.
    const auto frames = static_cast<size_t>(1.4 * kRate);
    std::vector<int16_t> samples(frames);
    double low = 0.0;
    double phase = 0.0;
    for (size_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / kRate;
        // The filter coefficient starts at 0.30 and settles towards 0.05, so the noise begins
        // bright and darkens into a rumble.
        low += (0.05 + 0.25 * std::exp(-t * 6.0)) * (spread(noise) - low);
        // The frequency glides from 70 Hz down to 40 Hz over the first second, then holds. The
        // phase is accumulated so the glide has no jumps.
        phase += 2.0 * kPi * (70.0 - 30.0 * std::min(t, 1.0)) / kRate;
        // Gives a 10 ms burst of raw noise every 70 ms until 0.6 s, which makes nine bursts,
        // starting at 0, 0.07 and so on up to 0.56.
        const double clatter = std::fmod(t, 0.07) < 0.01 && t < 0.6 ? 0.4 * spread(noise) : 0.0;
        // The body decays as e^(-2.6t), falling to about 0.026 of its start by 1.4 s. The clatter
        // is added after the envelope and is not shaped by it.
        samples[i] = Clip(std::exp(-t * 2.6) * (1.5 * low + 0.8 * std::sin(phase)) + clatter);
    }
    return samples;
}

// The rotor losing speed: the beat slows and drops while a whine falls.
std::vector<int16_t> RotorFailing()
{
    // A fixed seed, like the other generators, so the clip is the same on every run.
    std::minstd_rand noise(71);
    std::uniform_real_distribution<double> spread(-1.0, 1.0);
    const auto frames = static_cast<size_t>(1.6 * kRate);
    std::vector<int16_t> samples(frames);
    double beat = 0.0;
    double whine = 0.0;
    double low = 0.0;
    for (size_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / kRate;
        // Counts blade passes. The rate falls from 16 to 3.2 passes per second at t = 1.6, so the
        // beat slows as the clip goes on.
        beat += (16.0 - 8.0 * t) / kRate;
        // The whine's frequency falls from 700 Hz to 220 Hz over the 1.6 s.
        whine += 2.0 * kPi * (700.0 - 300.0 * t) / kRate;
        low += 0.12 * (spread(noise) - low);
        // The fractional part of the pass count is the position within the current pass, so each
        // new pass restarts the thud at 1.
        const double thud = std::exp(-std::fmod(beat, 1.0) * 8.0);
        // The sound fades in over the first 50 ms (t * 20 reaches 1 at 0.05 s). It fades out over
        // the last 0.25 s, since (1.6 - t) * 4 falls below 1 after 1.35 s.
        const double envelope = std::min(1.0, t * 20.0) * std::min(1.0, (1.6 - t) * 4.0);
        samples[i] = Clip(envelope * (0.6 * thud * low * 1.6 + 0.2 * std::sin(whine)));
    }
    return samples;
}

bool AddSounds(ContentFile& file)
{
    // Each category lists its clips. The explosion gets two variants from different seeds, so the
    // two blasts differ.
    const std::vector<scenariosounds::CategoryPlan> categories = {
        {kGunshipRotorCategory, "Gunship rotor", {RotorBeat(19.0, 82.0, 11)}},
        {kTransportRotorCategory, "Transport rotors", {RotorBeat(13.0, 58.0, 12)}},
        {kHelicopterExplosionCategory, "Helicopter explosion", {Blast(21), Blast(22)}},
        {kRotorFailingCategory, "Rotor failing", {RotorFailing()}},
    };
    // Categories and clips are added in this order, starting the clip IDs at kFirstSoundID.
    return scenariosounds::AddCategories(file, categories, kFirstSoundID);
}

// ---- Records -----------------------------------------------------------------------------------------------------

EnemyHelicopterPropertiesResource Base(uint32_t index, const Type& type, uint32_t drone)
{
    // The record is zeroed first, so any field that the layout's defaults don't cover starts at
    // zero. SetDefaults then writes the layout's defaults over the raw bytes, and its result is
    // ignored.
    EnemyHelicopterPropertiesResource record {};
    (void)recordLayout<EnemyHelicopterPropertiesResource>.SetDefaults(
        {reinterpret_cast<uint8_t*>(&record), sizeof(record)});
    record.header = ResourceVersionHeader::Make(EnemyHelicopterPropertiesResource::kType,
        ResourceVersionHeader::kFirstVersion);
    // The same formula as in AddSheets(), so index must be this type's position in Types().
    const uint32_t first = kFirstSheet + kSheetsPerType * index;
    record.useNormalImage = record.useRollImage = record.usePitchImage = 1;
    record.normalImageID = first;
    record.rollImageID = first + 1;
    // Matches the eight frames Leaning() paints, and the maximum angle below matches its outermost
    // 24-degree frame.
    record.rollImageFrames = kAttitudeFrames;
    record.pitchImageID = first + 2;
    record.pitchImageFrames = kAttitudeFrames;
    record.rollAngleMaximum = record.pitchAngleMaximum = static_cast<float>(kLargestAngle);
    record.useRotor1Image = record.useRotor1 = 1;
    record.rotor1ImageID = first + 3;
    record.useGlowImage = 1;
    record.glowImageID = first + 4;
    record.glowOffsetY = static_cast<float>(type.glowY);
    // Rgb() splits the packed colour, and each channel is stored as a float.
    const Colour glow = Rgb(type.glowColour);
    record.glowRed = static_cast<float>(glow.r);
    record.glowGreen = static_cast<float>(glow.g);
    record.glowBlue = static_cast<float>(glow.b);
    record.useImpactExplosion = 1;
    record.impactExplosionID = kSmallHitExplosion;
    record.useDeathExplosion = 1;
    record.deathExplosionID = kAircraftExplosion;
    record.useDamageParticle = 1;
    record.damageParticleID = kSmokeParticle;
    record.damageParticleRate = 8.0f;
    record.useSecondDamageEmitter = 1;
    record.useDroneSound = 1;
    record.droneSoundID = drone;
    record.useImpactSound = 1;
    record.impactSoundID = kImpactCategory;
    record.useDeathSound = 1;
    record.deathSoundID = kHelicopterExplosionCategory;
    record.useFallingSound = 1;
    record.fallingSoundID = kRotorFailingCategory;
    // Set for both helicopters; each record then enables more behaviours of its own in Records().
    record.allowBehaviour4 = 1;
    record.deathFadeTime = 0.7f;
    record.spareFlag2 = 0; // shown on the radar
    return record;
}

// Fills collision slot c and raises the count to c + 1 only if that is larger. After slots 0, 1
// and 2 the count is 3, whatever order they are filled in. The index c is not checked against the
// arrays' size.
void Circle(EnemyHelicopterPropertiesResource& record, uint32_t c, double x, double y, double radius, bool explodes)
{
    record.collisionCircleUsed[c] = 1;
    record.collisionCircleX[c] = static_cast<float>(x);
    record.collisionCircleY[c] = static_cast<float>(y);
    record.collisionCircleRadius[c] = static_cast<float>(radius);
    record.collisionCircleExplodes[c] = explodes ? 1 : 0;
    record.collisionCircleCount = std::max(record.collisionCircleCount, c + 1);
}

// snprintf cuts each name to its field's size and always ends it with a terminator, so a long name
// is shortened and never overflows.
void Name(EnemyHelicopterPropertiesResource& record, const char* manufacturer, const char* model, const char* nickname)
{
    snprintf(record.manufacturerName, sizeof(record.manufacturerName), "%s", manufacturer);
    snprintf(record.modelName, sizeof(record.modelName), "%s", model);
    snprintf(record.nickname, sizeof(record.nickname), "%s", nickname);
}

// The records are built in the order of Types(), because AddRecords() labels records[t] with
// Types()[t].
std::vector<EnemyHelicopterPropertiesResource> Records()
{
    std::vector<EnemyHelicopterPropertiesResource> records;
    // Gunship: agile and aggressive, hunts the player with a gun and evades with every manoeuvre.
    auto gunship = Base(0, Types()[0], kGunshipRotorCategory);
    Name(gunship, "Orlan", "G-12", "Hornet");
    // Three circles on the body's axis, at y = 10, -8 and -20, with radii that shrink towards the
    // tail.
    Circle(gunship, 0, 0.0, 10.0, 12.0, false);
    Circle(gunship, 1, 0.0, -8.0, 9.0, false);
    Circle(gunship, 2, 0.0, -20.0, 5.0, false);
    gunship.rotor1Y = 4.5f;
    gunship.rotor1Z = 5.0f;
    gunship.rotor1Speed = 900.0f;
    gunship.damageEmitter1Y = 4.0f;
    gunship.damageEmitter2Y = -10.0f;
    gunship.shieldMinimum = 4.0f;
    gunship.shieldMaximum = 5.0f;
    gunship.speedMinimum = 70.0f;
    gunship.speedMaximum = 90.0f;
    gunship.turnRateMaximum = 120.0f;
    gunship.turnAcceleration = 240.0f;
    gunship.maneuverTime = 1.6f;
    gunship.awarenessDistance = 320.0f;
    gunship.usePrimaryWeapon = 1;
    gunship.primaryWeaponID = kFighterGun;
    gunship.primaryWeaponAim = 3;
    gunship.allowBehaviour2 = gunship.allowBehaviour3 = 1;
    gunship.allowProgrammedManeuver[0] = gunship.allowProgrammedManeuver[2] = 1;
    gunship.maneuverInterval = 4.0f;
    gunship.collisionDamage = 14.0f;
    gunship.destructionScore = 200;
    gunship.destructionScoreLevelBonus = 20;
    records.push_back(gunship);

    // Heavy transport: slow, tough, two rotors; bombs the carrier and backs away rather than turning.
    auto transport = Base(1, Types()[1], kTransportRotorCategory);
    Name(transport, "Orlan", "T-40", "Ox");
    // The front and back circles are the ones flagged to explode; the middle circle is not.
    Circle(transport, 0, 0.0, 18.0, 12.0, true);
    Circle(transport, 1, 0.0, 0.0, 12.0, false);
    Circle(transport, 2, 0.0, -18.0, 12.0, true);
    transport.useRotor2Image = transport.useRotor2 = 1;
    // Both rotors draw from the single rotor sheet at first + 3.
    transport.rotor2ImageID = transport.rotor1ImageID;
    transport.rotor1Y = 21.0f;
    transport.rotor1Z = 4.0f;
    transport.rotor2Y = -21.0f;
    transport.rotor2Z = 8.0f;
    transport.rotor1Speed = 640.0f;
    // The same magnitude as rotor1Speed, with the opposite sign.
    transport.rotor2Speed = -640.0f;
    transport.damageEmitter1Y = 18.0f;
    transport.damageEmitter2Y = -18.0f;
    transport.useThirdDamageEmitter = 1;
    transport.shieldMinimum = 10.0f;
    transport.shieldMaximum = 12.0f;
    transport.speedMinimum = 50.0f;
    transport.speedMaximum = 60.0f;
    transport.turnRateMaximum = 45.0f;
    transport.turnAcceleration = 60.0f;
    transport.maneuverTime = 2.6f;
    transport.awarenessDistance = 260.0f;
    transport.usePrimaryWeapon = 1;
    transport.primaryWeaponID = kBomberRingGuns;
    transport.primaryWeaponAim = 1;
    transport.allowBehaviour5 = 1;
    // Zeroed here, overriding whatever the layout's defaults set for these two turns.
    transport.canSlideTurn = transport.canQuickTurn = 0;
    transport.allowProgrammedManeuver[1] = 1;
    transport.maneuverInterval = 7.0f;
    transport.useBombWeapon = 1;
    transport.bombWeaponID = kBombs;
    transport.carrierAttackShare1 = 20.0f;
    transport.carrierAttackShare2 = 35.0f;
    transport.carrierAttackShare3 = 50.0f;
    transport.collisionDamage = 30.0f;
    transport.destructionScore = 350;
    transport.destructionScoreLevelBonus = 30;
    records.push_back(transport);
    return records;
}

bool AddRecords(ContentFile& file)
{
    const std::vector<EnemyHelicopterPropertiesResource> records = Records();
    for (uint32_t t = 0; t < records.size(); ++t) {
        // The record ID and name come from the type at the same index, so Records() and Types()
        // must stay in step.
        if (!file.AddRecord(Types()[t].id, Types()[t].name, records[t]))
            return false;
    }
    return true;
}

bool AddEnemyHelicopterContent(GeneratedScenario scenario, ContentFile& file)
{
    (void)scenario; // both scenarios fly both types
    // Sheets, then sounds, then records; the && chain stops at the first part that fails.
    return AddSheets(file) && AddSounds(file) && AddRecords(file);
}
KESTROVA_SCENARIO_CONTENT(AddEnemyHelicopterContent, 41);

} // namespace
