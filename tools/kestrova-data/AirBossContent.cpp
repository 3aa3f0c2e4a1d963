// Generated scenario content: the air bosses of both scenarios ('BOSS' records): the Stormcrown, a flying-wing
// bomber that breaks into two Stormlings, each of which breaks into two Shardlings; their painted hulls and engine
// pods, their engines, arrival horn and their pilots' spoken lines.
#include "Canvas.h"
#include "ContentFile.h"
#include "ParticleIDs.h"
#include "ScenarioContent.h"
#include "ScenarioSounds.h"

#include "bosses/BossPropertiesResource.h"
#include "foundation/ResourceVersionHeader.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

using scenariosounds::Clip;
using scenariosounds::kRate;
using scenariosounds::RadioLine;

constexpr double kPi = 3.14159265358979323846;

// ---- IDs ---------------------------------------------------------------------------------------------------------
// 'BOSS' records; the level rosters of ScenarioContent.cpp name them.
enum BossID : uint32_t { kStormcrown = 1000, kStormling = 1001, kShardling = 1002 };
// Sheets 32000-32499.
enum Sheet : uint32_t { kCrownHullSheet = 32000, kLingHullSheet, kShardHullSheet, kPodSheet };
// Records of the other families (WeaponsContent.cpp, EffectsContent.cpp, PickupsContent.cpp, EnemyAircraftContent.cpp,
// ScenarioSoundsContent.cpp).
constexpr uint32_t kGunTurret = 1000;
// Each family numbers its own records, so kGunTurret, kSmallHitExplosion, kFighter and
// kExplosionCategory can all be 1000; the field a value goes into decides which family's record it
// names.
constexpr uint32_t kSmallHitExplosion = 1000;
constexpr uint32_t kLargeExplosion = 1001;
constexpr uint32_t kShieldGoody = 1002;
constexpr uint32_t kMoneyGoody = 1003;
constexpr uint32_t kFighter = 1000;
constexpr uint32_t kExplosionCategory = 1000;
constexpr uint32_t kImpactCategory = 1015;
// The HUD's enemy placards (portrait pairs) of the two pilots.
constexpr uint32_t kCrownPlacard = 0;
constexpr uint32_t kLingPlacard = 1;
// This family's sound categories (1130-1139) and effects (20300-20329: effects from 30000 on are played by ID and
// never sorted into categories, and music chunks hold 30000 on).
enum SoundCategory : uint32_t {
    // Counting up from 1130, the ten categories end with kLingDefeat at 1139, which fills the
    // family's 1130-1139 range exactly, so any new category needs a value outside it.
    kHeavyEngineCategory = 1130,
    kLightEngineCategory,
    kArrivalHornCategory,
    kCrownArrival,
    kCrownAway,
    kCrownTaunts,
    kCrownDefeat,
    kLingArrival,
    kLingTaunts,
    kLingDefeat,
};
// AddSounds passes this as the first effect ID for its plans, which hold 12 clips in all (the two
// taunt categories hold two each).
constexpr uint32_t kFirstSoundID = 20300;

// ---- Painting ----------------------------------------------------------------------------------------------------
// Nose up the picture, one pixel a map unit. Storm slate with crimson leading edges and amber running lights.

const Colour kSlate = Rgb(0x4A5260);
const Colour kCrimson = Rgb(0xB02030);
const Colour kAmber = Rgb(0xF0B030);
const Colour kGlass = Rgb(0x70C8F0);

// A flying wing of the given size: a swept wing blended into a central body, crimson along the leading edge, a
// canopy forward, panel seams and lights at the tips.
Canvas Wing(uint32_t width, uint32_t height, double bodyHalfWidth)
{
    Canvas canvas(width, height);
    const double w = width;
    const double h = height;
    const double cx = w / 2.0;
    // The right half of the outline, from the nose at (cx, 0.04h) out to the wing tip at (0.98w,
    // 0.72h) and back in to the tail at (cx, 0.9h); for the Stormcrown's Wing(220, 150, 30) the
    // shoulder is at (140, 45) and the tip at (215.6, 108). MirroredShape reflects it about cx to
    // close the left half.
    Contour half {{cx, 0.04 * h}, {cx + bodyHalfWidth * 0.7, 0.12 * h}, {cx + bodyHalfWidth, 0.3 * h},
        {w * 0.98, 0.72 * h}, {w * 0.96, 0.82 * h}, {cx + bodyHalfWidth * 1.2, 0.7 * h},
        {cx + bodyHalfWidth * 0.6, 0.96 * h}, {cx, 0.9 * h}};
    const Shape body = MirroredShape(half, cx);
    canvas.Fill(body, LinearGradient({0, 0}, {w, h}, Mix(kSlate, Rgb(0xFFFFFF), 0.35), Shade(kSlate, 0.5)));
    // The leading edges.
    for (double side : {-1.0, 1.0}) {
        // The stroke runs from the body shoulder to the same (0.98w, 0.72h) tip point the outline
        // uses. kAtop keeps the paint on the filled body; its width is 5.25 for the 150-high
        // Stormcrown, but the 2.0 floor applies to the 48-high Shardling, whose 0.035h is only
        // 1.68.
        const std::vector<Vec2> edge {{cx + side * bodyHalfWidth, 0.3 * h}, {cx + side * w * 0.48, 0.72 * h}};
        canvas.Fill(StrokeShape(edge, std::max(2.0, h * 0.035)), kCrimson, BlendMode::kAtop, 0.9);
    }
    // Panel seams across the wing.
    for (double t : {0.45, 0.6}) {
        // Each seam is a chevron whose ends sit 0.1h below its centre: for t = 0.45 the centre is
        // at 0.45h and both ends at 0.55h.
        const std::vector<Vec2> seam {{w * 0.08, t * h + 0.1 * h}, {cx, t * h}, {w * 0.92, t * h + 0.1 * h}};
        canvas.Fill(StrokeShape(seam, 0.8), Shade(kSlate, 0.4), BlendMode::kAtop, 0.7);
    }
    const std::vector<Vec2> spine {{cx, 0.2 * h}, {cx, 0.86 * h}};
    canvas.Fill(StrokeShape(spine, 1.0), Shade(kSlate, 0.35), BlendMode::kAtop, 0.8);
    // The canopy ellipse on the spine; the highlight centre is offset 2 pixels left of and above
    // it.
    canvas.Fill({EllipseContour(cx, 0.2 * h, bodyHalfWidth * 0.35, 0.07 * h)},
        RadialGradient({cx - 2, 0.17 * h}, bodyHalfWidth * 0.4, Mix(kGlass, Rgb(0xFFFFFF), 0.6), Shade(kGlass, 0.5)));
    // The amber lights sit at 0.45w either side of the centre, just inside the 0.48w ends of the
    // leading-edge strokes.
    for (double side : {-1.0, 1.0})
        canvas.Fill({EllipseContour(cx + side * w * 0.45, 0.76 * h, 2.2, 2.2)}, kAmber);
    canvas.Outline(1.0, Shade(kSlate, 0.25));
    canvas.DropShadow(0.0, 0.0, 1.5, 0.35);
    return canvas;
}

// An engine pod: a rounded nacelle with a spinning propeller disc at its front; two frames turn the blades.
std::vector<SpritePicture> Pod()
{
    std::vector<SpritePicture> frames;
    for (int frame = 0; frame < 2; ++frame) {
        Canvas canvas(28, 44);
        canvas.Fill({RoundedRectContour(7, 8, 21, 42, 6.0)},
            LinearGradient({7, 0}, {21, 0}, Mix(kSlate, Rgb(0xFFFFFF), 0.3), Shade(kSlate, 0.45)));
        canvas.Fill({RectContour(7, 30, 21, 33)}, kCrimson, BlendMode::kAtop, 0.9);
        canvas.Fill({EllipseContour(14, 8, 13, 3.2)}, Rgb(0xC0C8D0, 0.35));
        // The blades of a frame are π apart, so frame 0 draws the blade line at 0 and frame 1 at
        // 45 degrees. The tip offsets 12 cos and 3 sin squash the line to match the 13 by 3.2 disc
        // drawn above.
        const double turn = frame * kPi / 4.0;
        for (int blade = 0; blade < 2; ++blade) {
            const double a = turn + blade * kPi;
            const std::vector<Vec2> line {{14, 8}, {14 + 12.0 * std::cos(a), 8 + 3.0 * std::sin(a)}};
            canvas.Fill(StrokeShape(line, 1.6), Shade(kSlate, 0.3));
        }
        canvas.Fill({EllipseContour(14, 8, 2.5, 2.5)}, kAmber);
        canvas.Outline(0.8, Shade(kSlate, 0.25));
        frames.push_back(canvas.ToPicture());
    }
    return frames;
}

bool AddSheets(ContentFile& file)
{
    // Each hull sheet holds a single picture and gets frame rate 0; only the pod's two propeller
    // frames get a non-zero rate.
    SheetSettings still;
    still.frameRate = 0.0;
    SheetSettings spinning;
    spinning.frameRate = 20.0;
    // The && chain stops at the first AddSheet that fails and returns false, so no later sheet is
    // added. The body half-width grows with the hull size: 30 for 220, 18 for 130, 10 for 66.
    return file.AddSheet(kCrownHullSheet, "Stormcrown hull", {Wing(220, 150, 30.0).ToPicture()}, still)
        && file.AddSheet(kLingHullSheet, "Stormling hull", {Wing(130, 90, 18.0).ToPicture()}, still)
        && file.AddSheet(kShardHullSheet, "Shardling hull", {Wing(66, 48, 10.0).ToPicture()}, still)
        && file.AddSheet(kPodSheet, "Storm engine pod", Pod(), spinning);
}

// ---- Sounds ------------------------------------------------------------------------------------------------------

// An engine drone of whole periods, so that it loops without a click: a throbbing fundamental and its octave.
std::vector<int16_t> Engine(double pitch, double throb)
{
    // One second of samples. With whole-number Hz the second holds whole periods: for Engine(55,
    // 3) that is 55 fundamental cycles, 110 octave cycles and 3 throbs, all back at phase 0 where
    // the loop restarts.
    const auto frames = static_cast<size_t>(kRate);
    std::vector<int16_t> samples(frames);
    for (size_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / kRate;
        // The beat swings between 0.5 and 1.0, so the peak before Clip is at most 0.25 + 0.12 =
        // 0.37.
        const double beat = 0.75 + 0.25 * std::sin(2.0 * kPi * throb * t);
        samples[i] = Clip(beat * (0.25 * std::sin(2.0 * kPi * pitch * t) + 0.12 * std::sin(4.0 * kPi * pitch * t)));
    }
    return samples;
}

// A falling two-tone horn, heard when a boss arrives.
std::vector<int16_t> Horn()
{
    const auto frames = static_cast<size_t>(1.6 * kRate);
    std::vector<int16_t> samples(frames);
    // The phase is accumulated rather than computed from t, so the step from 330 to 247 Hz at 0.8
    // s keeps the waveform continuous.
    double phase = 0.0;
    for (size_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double pitch = t < 0.8 ? 330.0 : 247.0;
        phase += 2.0 * kPi * pitch / kRate;
        // The attack reaches full level at t = 0.05 s (t·20 = 1); the release starts at 1.4 s
        // ((1.6 − t)·5 = 1) and reaches 0 at 1.6 s. The peak is at most 0.4 · 1.3 = 0.52.
        const double envelope = std::min(1.0, t * 20.0) * std::min(1.0, (1.6 - t) * 5.0);
        samples[i] = Clip(envelope * 0.4 * (std::sin(phase) + 0.3 * std::sin(3.0 * phase)));
    }
    return samples;
}

bool AddSounds(ContentFile& file)
{
    // Each pilot's lines all pass the same value to RadioLine, so a pilot's lines are made alike.
    constexpr uint32_t kCrownPitch = 22;
    constexpr uint32_t kLingPitch = 74;
    const std::vector<scenariosounds::CategoryPlan> categories = {
        {kHeavyEngineCategory, "Storm bomber engines", {Engine(55.0, 3.0)}},
        {kLightEngineCategory, "Storm wing engines", {Engine(110.0, 6.0)}},
        {kArrivalHornCategory, "Storm arrival horn", {Horn()}},
        {kCrownArrival, "Stormcrown arrives", {RadioLine("The Stormcrown darkens your sky.", kCrownPitch)}},
        {kCrownAway, "Stormcrown away", {RadioLine("Lost me already?", kCrownPitch)}},
        {kCrownTaunts, "Stormcrown taunts",
            {RadioLine("Your guns only tickle my hull.", kCrownPitch), RadioLine("Run back to your carrier!", kCrownPitch)}},
        {kCrownDefeat, "Stormcrown beaten", {RadioLine("Break apart! Scatter!", kCrownPitch)}},
        {kLingArrival, "Stormling arrives", {RadioLine("Stormling on your tail!", kLingPitch)}},
        {kLingTaunts, "Stormling taunts", {RadioLine("Too slow!", kLingPitch), RadioLine("Missed again!", kLingPitch)}},
        {kLingDefeat, "Stormling beaten", {RadioLine("Mayday, mayday!", kLingPitch)}},
    };
    return scenariosounds::AddCategories(file, categories, kFirstSoundID);
}

// ---- Records -----------------------------------------------------------------------------------------------------

BossPropertiesResource Base(const char* first, const char* second, uint32_t hull, float health)
{
    // The record is zeroed, then SetDefaults writes the layout's defaults into its bytes, and its
    // result is discarded. Every field set below comes after it, so these settings replace any
    // default it wrote.
    BossPropertiesResource record {};
    (void)recordLayout<BossPropertiesResource>.SetDefaults({reinterpret_cast<uint8_t*>(&record), sizeof(record)});
    record.header = ResourceVersionHeader::Make(BossPropertiesResource::kType, ResourceVersionHeader::kFirstVersion);
    record.hullImageOn = 1;
    record.hullImageID = hull;
    record.impactExplosionOn = record.deathExplosionOn = 1;
    record.impactExplosionID = kSmallHitExplosion;
    record.deathExplosionID = kLargeExplosion;
    record.impactSoundOn = record.finalSoundOn = record.deathSoundOn = 1;
    record.impactSoundID = kImpactCategory;
    // Both the final and the death sound use the explosion category; only hits use the impact
    // category.
    record.finalSoundID = record.deathSoundID = kExplosionCategory;
    record.damageSpotParticleOn[0] = 1;
    record.damageSpotParticleID[0] = particleids::kSmoke;
    record.damageSpotParticleRate = 10.0f;
    // Base gives every boss six smoking damage spots; the Shardling lowers this to 2, and the
    // Stormcrown also fills particle slot 1.
    record.damageSpotCount = 6;
    record.healthMin = health;
    // Health ranges up to 20% above the given value: 420 to 504 for the Stormcrown, 140 to 168 for
    // the Stormling, 45 to 54 for the Shardling.
    record.healthMax = health * 1.2f;
    // snprintf with the field's size truncates a name that is too long and still ends it with a
    // terminator; the names used here are short.
    snprintf(record.nameFirst, sizeof(record.nameFirst), "%s", first);
    snprintf(record.nameSecond, sizeof(record.nameSecond), "%s", second);
    record.collisionDamage = 6.0f;
    record.goodiesOn = 1;
    // Goody slot 0 drops one or two money goodies on every boss; the Stormcrown adds exactly one
    // shield goody in slot 1.
    record.goodyOn[0] = 1;
    record.goodyID[0] = kMoneyGoody;
    record.goodyCountMin[0] = 1;
    record.goodyCountMax[0] = 2;
    return record;
}

void Circle(BossPropertiesResource& record, float x, float y, float radius, bool explodes)
{
    // The count is post-incremented, so each call appends at the next free index after whatever
    // count the defaults left. Callers keep the number of calls within the arrays' length.
    const uint32_t c = record.collisionCircleCount++;
    record.collisionCircleOn[c] = 1;
    record.collisionCircleX[c] = x;
    record.collisionCircleY[c] = y;
    record.collisionCircleRadius[c] = radius;
    record.collisionCircleExplode[c] = explodes ? 1 : 0;
}

// Unlike Circle, the slot is given by the caller. Every turret sits at altitude 30: level with the
// Stormling's hull, above the Shardling's 22 and below the Stormcrown's 40.
void Turret(BossPropertiesResource& record, uint32_t slot, float x, float y, float angle)
{
    record.turretOn[slot] = 1;
    record.turretID[slot] = kGunTurret;
    record.turretX[slot] = x;
    record.turretY[slot] = y;
    record.turretAngle[slot] = angle;
    record.turretAltitude[slot] = 30.0f;
}

// This overload of Pod places a part drawn with the pod sheet; it is told apart from the painting
// Pod() by its parameters.
void Pod(BossPropertiesResource& record, uint32_t slot, float x, float y)
{
    record.partOn[slot] = 1;
    record.partImageID[slot] = kPodSheet;
    record.partX[slot] = x;
    record.partY[slot] = y;
    record.partAltitude[slot] = 34.0f;
}

// Any split slot also sets splitsOn. Headings are given in 0-360, so a range mirroring 0 to 20 is
// written 340 to 360.
void BossSplit(BossPropertiesResource& record, uint32_t slot, uint32_t child, float x, float low, float high)
{
    record.splitsOn = 1;
    record.bossSplitOn[slot] = 1;
    record.bossSplitID[slot] = child;
    record.bossSplitX[slot] = x;
    record.bossSplitHeadingMin[slot] = low;
    record.bossSplitHeadingMax[slot] = high;
}

// Through the two references, one call fills a flag and its ID in the pilot block.
void Voice(uint32_t& on, uint32_t& id, uint32_t category)
{
    on = 1;
    id = category;
}

std::vector<std::pair<BossID, BossPropertiesResource>> Records()
{
    std::vector<std::pair<BossID, BossPropertiesResource>> records;
    // The Stormcrown: a heavy flying wing with four engine pods and four guns; killed, it breaks into two
    // Stormlings and throws off two fighters.
    auto crown = Base("Stormcrown", "", kCrownHullSheet, 420.0f);
    crown.hullAltitude = 40.0f;
    for (uint32_t p = 0; p < 4; ++p)
        Pod(crown, p, (p < 2 ? -1.0f : 1.0f) * (p % 2 == 0 ? 40.0f : 72.0f), p % 2 == 0 ? 4.0f : -14.0f);
    // Four guns: nose facing 0, tail facing 180, and one on each wing facing outward (−90 on the
    // left at x = −58, 90 on the right at x = 58).
    Turret(crown, 0, 0.0f, 30.0f, 0.0f);
    Turret(crown, 1, 0.0f, -40.0f, 180.0f);
    Turret(crown, 2, -58.0f, -26.0f, -90.0f);
    Turret(crown, 3, 58.0f, -26.0f, 90.0f);
    crown.turretHealthSteps = 1;
    crown.damageSpotParticleOn[1] = 1;
    crown.damageSpotParticleID[1] = particleids::kSmoke;
    // A body circle and two wing circles. Only the Stormcrown's circles are made with explodes
    // set; the Stormling's and Shardling's are not.
    Circle(crown, 0.0f, 8.0f, 46.0f, true);
    Circle(crown, -70.0f, -24.0f, 28.0f, true);
    Circle(crown, 70.0f, -24.0f, 28.0f, true);
    crown.awarenessDistance = 420.0f;
    // Speed is fixed, with min equal to max: 55 here, 80 for the Stormling and 110 for the
    // Shardling.
    crown.speedMin = crown.speedMax = 55.0f;
    crown.turnRateMin = 12.0f;
    crown.turnRateMax = 24.0f;
    crown.turnAccelMin = crown.turnAccelMax = 18.0f;
    crown.wanderAngleMin = 40.0f;
    crown.wanderAngleMax = 90.0f;
    crown.droneSoundOn = 1;
    crown.droneSoundID = kHeavyEngineCategory;
    crown.arrivalSoundOn = 1;
    crown.arrivalSoundID = kArrivalHornCategory;
    // The two Stormlings start 60 units either side of the centre, heading into mirrored ranges.
    BossSplit(crown, 0, kStormling, -60.0f, 0.0f, 20.0f);
    BossSplit(crown, 1, kStormling, 60.0f, 340.0f, 360.0f);
    // Two fighters are thrown off, 30 units either side and 50 units up.
    for (uint32_t s = 0; s < 2; ++s) {
        crown.aircraftSplitOn[s] = 1;
        crown.aircraftSplitID[s] = kFighter;
        crown.aircraftSplitX[s] = s == 0 ? -30.0f : 30.0f;
        crown.aircraftSplitY[s] = 50.0f;
    }
    crown.secondDeathExplosionOn = crown.preDeathExplosionOn = 1;
    crown.secondDeathExplosionID = crown.preDeathExplosionID = kLargeExplosion;
    crown.deathDuration = 2.5f;
    crown.destructionScore = 5000;
    crown.destructionScorePerLevel = 500;
    crown.goodyOn[1] = 1;
    crown.goodyID[1] = kShieldGoody;
    crown.goodyCountMin[1] = crown.goodyCountMax[1] = 1;
    // crownPilot is a reference into crown, so the Voice calls write into the record itself.
    // emplace_back copies crown, so it must come after every field is set.
    BossPilotBlock& crownPilot = crown.pilot;
    crownPilot.pilotInteractionFlag = 1;
    crownPilot.pilotPlacard = kCrownPlacard;
    Voice(crownPilot.arrivalOn, crownPilot.arrivalID, kCrownArrival);
    Voice(crownPilot.awayOn, crownPilot.awayID, kCrownAway);
    Voice(crownPilot.tauntOn, crownPilot.tauntID, kCrownTaunts);
    Voice(crownPilot.defeatOn, crownPilot.defeatID, kCrownDefeat);
    crownPilot.pilotIntervalMin = 12.0f;
    crownPilot.pilotIntervalMax = 20.0f;
    records.emplace_back(kStormcrown, crown);

    // The Stormling: a nimble wing with two pods and two guns that hunts the plane; it breaks into two Shardlings.
    auto ling = Base("Stormling", "", kLingHullSheet, 140.0f);
    ling.hullAltitude = 30.0f;
    Pod(ling, 0, -34.0f, -6.0f);
    Pod(ling, 1, 34.0f, -6.0f);
    Turret(ling, 0, 0.0f, 16.0f, 0.0f);
    Turret(ling, 1, 0.0f, -24.0f, 180.0f);
    ling.turretHealthSteps = 1;
    Circle(ling, 0.0f, 4.0f, 30.0f, false);
    Circle(ling, -44.0f, -14.0f, 16.0f, false);
    Circle(ling, 44.0f, -14.0f, 16.0f, false);
    ling.awarenessDistance = 360.0f;
    ling.speedMin = ling.speedMax = 80.0f;
    ling.turnRateMin = 20.0f;
    ling.turnRateMax = 45.0f;
    ling.turnAccelMin = ling.turnAccelMax = 40.0f;
    ling.wanderAngleMin = 30.0f;
    ling.wanderAngleMax = 70.0f;
    ling.droneSoundOn = 1;
    ling.droneSoundID = kLightEngineCategory;
    ling.arrivalSoundOn = 1;
    ling.arrivalSoundID = kArrivalHornCategory;
    BossSplit(ling, 0, kShardling, -30.0f, 0.0f, 30.0f);
    BossSplit(ling, 1, kShardling, 30.0f, 330.0f, 360.0f);
    // The Stormling sets 1 and the Shardling 2; the Stormcrown keeps the default.
    ling.maximumSplitGeneration = 1;
    ling.destructionScore = 1500;
    ling.destructionScorePerLevel = 150;
    BossPilotBlock& lingPilot = ling.pilot;
    lingPilot.pilotInteractionFlag = 1;
    lingPilot.pilotPlacard = kLingPlacard;
    // The Stormling has no away line; awayOn keeps its default.
    Voice(lingPilot.arrivalOn, lingPilot.arrivalID, kLingArrival);
    Voice(lingPilot.tauntOn, lingPilot.tauntID, kLingTaunts);
    Voice(lingPilot.defeatOn, lingPilot.defeatID, kLingDefeat);
    lingPilot.pilotIntervalMin = 15.0f;
    lingPilot.pilotIntervalMax = 25.0f;
    records.emplace_back(kStormling, ling);

    // The Shardling: a small, fast wing with one gun, the last generation.
    auto shard = Base("Shardling", "", kShardHullSheet, 45.0f);
    // The Shardling sets no pods, splits, arrival horn or pilot, so those keep their defaults.
    shard.hullAltitude = 22.0f;
    Turret(shard, 0, 0.0f, 6.0f, 0.0f);
    Circle(shard, 0.0f, 0.0f, 22.0f, false);
    shard.awarenessDistance = 320.0f;
    shard.speedMin = shard.speedMax = 110.0f;
    shard.turnRateMin = 40.0f;
    shard.turnRateMax = 80.0f;
    shard.turnAccelMin = shard.turnAccelMax = 90.0f;
    shard.wanderAngleMin = 30.0f;
    shard.wanderAngleMax = 60.0f;
    shard.droneSoundOn = 1;
    shard.droneSoundID = kLightEngineCategory;
    shard.damageSpotCount = 2;
    shard.maximumSplitGeneration = 2;
    shard.destructionScore = 400;
    shard.destructionScorePerLevel = 40;
    records.emplace_back(kShardling, shard);
    return records;
}

bool AddRecords(ContentFile& file)
{
    // The first record that fails stops the loop; nameFirst also serves as the record's listed
    // name.
    for (const auto& [id, record] : Records()) {
        if (!file.AddRecord(id, record.nameFirst, record))
            return false;
    }
    return true;
}

bool AddAirBossContent(GeneratedScenario scenario, ContentFile& file)
{
    (void)scenario; // both scenarios field every kind
    // The && chain runs sheets, then sounds, then records, and stops at the first that fails.
    return AddSheets(file) && AddSounds(file) && AddRecords(file);
}
KESTROVA_SCENARIO_CONTENT(AddAirBossContent, 47);

} // namespace
