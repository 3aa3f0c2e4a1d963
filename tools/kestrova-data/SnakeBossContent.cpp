// Generated scenario content: the snake boss of both scenarios ('ESBS' records), an armoured sea serpent with a
// horned head, scaled body rings and a finned tail, its hiss, roar and pilot's lines.
#include "Canvas.h"
#include "ContentFile.h"
#include "ParticleIDs.h"
#include "ScenarioContent.h"
#include "ScenarioSounds.h"

#include "bosses/SnakeBossPropertiesResource.h"
#include "foundation/ResourceVersionHeader.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <random>
#include <vector>

namespace {

using scenariosounds::Clip;
using scenariosounds::kRate;
using scenariosounds::RadioLine;

constexpr double kPi = 3.14159265358979323846;

// ---- IDs ---------------------------------------------------------------------------------------------------------
// 'ESBS' records; the levels name them (ScenarioContent.cpp).
constexpr uint32_t kSerpentID = 1000;
// Sheets 28500-28749, below the texture range (30000 on) that the texture detail shrinks.
enum Sheet : uint32_t { kHeadSheet = 28500, kRingSheet, kTailSheet };
// Records of the other families (WeaponsContent.cpp, EffectsContent.cpp, PickupsContent.cpp,
// ScenarioSoundsContent.cpp).
constexpr uint32_t kGunTurret = 1000;
// Values repeat (several are 1000) because each names a record of a different type.
constexpr uint32_t kFlakTurret = 1001;
constexpr uint32_t kBossTentacle = 1000;
constexpr uint32_t kSmallHitExplosion = 1000;
constexpr uint32_t kLargeExplosion = 1001;
constexpr uint32_t kShieldGoody = 1002;
constexpr uint32_t kMoneyGoody = 1003;
constexpr uint32_t kExplosionCategory = 1000;
constexpr uint32_t kImpactCategory = 1015;
// This family's sound categories (1140-1149) and effects (20320-20339): only effects below 21000 are grouped into
// categories.
enum SoundCategory : uint32_t { kHissCategory = 1140, kRoarCategory, kArrivalVoice, kTauntVoice, kDefeatVoice };
// Effects follow the category order in AddSounds: hiss 20320, roar 20321, arrival 20322, the two
// taunts 20323-20324, defeat 20325.
constexpr uint32_t kFirstSoundID = 20320;
// The HUD's enemy placard the serpent's rider talks through.
constexpr uint32_t kRiderPlacard = 6;

// ---- Painting ----------------------------------------------------------------------------------------------------
// Forward is up the picture; one pixel a map unit. Deep sea green scales over bronze armour, a red glow in the eyes.

const Colour kScale = Rgb(0x2E6A5A);
const Colour kBelly = Rgb(0x9CC8A0);
const Colour kBronze = Rgb(0xB07A34);
const Colour kEye = Rgb(0xFF4020);

// `across` runs from -1 at the left edge through 0 at the centre to 1 at the right. Scale rows are
// 6 pixels high, and odd rows shift 3 pixels so the scales interlock. The +200 offsets keep fmod's
// argument positive for y down to -200, since fmod of a negative number stays negative.
Paint Scales(double width, const Colour& base)
{
    // Rows of overlapping scales, each lit from its front edge, over a darker spine.
    return [width, base](double x, double y) {
        const double across = (x - width / 2.0) / (width / 2.0);
        const double row = std::fmod(y + 200.0, 6.0) / 6.0;
        const double stagger = std::fmod(x + (static_cast<int>((y + 200.0) / 6.0) % 2) * 3.0 + 200.0, 6.0) / 6.0;
        // `row` is 0 at a scale's leading edge, so (1 - row) lights each scale brightest there and
        // fades it towards the next row.
        const double scale = 0.75 + 0.25 * (1.0 - row) * (0.6 + 0.4 * std::sin(stagger * kPi));
        // Darkens the sides to 0.55 at the edges for a rounded look. The belly tint is strongest,
        // 0.15, at the centre line.
        const double round = 1.0 - 0.45 * across * across;
        return Shade(Mix(base, kBelly, 0.15 * (1.0 - std::fabs(across))), scale * round);
    };
}

// The head: a broad horned wedge, jaws at the top, two glowing eyes and a bronze crest.
Canvas Head()
{
    // The contour is the head's left half, from the top centre (26, 2) down to the bottom centre
    // (26, 62). MirroredShape reflects it about x = 26 to make the whole outline.
    Canvas canvas(52, 64);
    Contour half;
    half.push_back({26, 2});
    AppendCubic(half, {26, 2}, {16, 4}, {8, 14}, {6, 26});
    AppendCubic(half, {6, 26}, {3, 38}, {8, 52}, {14, 62});
    half.push_back({26, 62});
    canvas.Fill(MirroredShape(half, 26), Scales(52, kScale));
    // Horns sweeping back from the brow.
    for (const double side : {-1.0, 1.0}) {
        // Horn roots sit at x = 13 and x = 39. `side` flips each horn's sweep outward.
        const double base = 26 + side * 13;
        canvas.Fill({Contour {{base, 22}, {base + side * 10, 34}, {base + side * 12, 46}, {base + side * 4, 30}}},
            LinearGradient({base, 22}, {base + side * 12, 46}, Mix(kBronze, Rgb(0xFFFFFF), 0.3), Shade(kBronze, 0.5)));
    }
    // The crest down the middle and the jaw line.
    canvas.Fill({RoundedRectContour(23, 14, 29, 60, 3.0)},
        LinearGradient({23, 0}, {29, 0}, Mix(kBronze, Rgb(0xFFFFFF), 0.35), Shade(kBronze, 0.55)));
    canvas.Fill(StrokeShape({{14, 10}, {26, 5}, {38, 10}}, 1.6), Shade(kScale, 0.35));
    for (const double side : {-1.0, 1.0}) {
        // Eyes at x = 15 and x = 37: a dark socket first, then a smaller glowing ellipse whose
        // gradient centre sits 0.5 above it.
        const double ex = 26 + side * 11;
        canvas.Fill({EllipseContour(ex, 20, 4.0, 3.0)}, Shade(kScale, 0.3));
        canvas.Fill({EllipseContour(ex, 20, 2.8, 2.0)}, RadialGradient({ex, 19.5}, 3.0, Rgb(0xFFE080), kEye));
    }
    canvas.Outline(0.8, Shade(kScale, 0.25));
    // Of the three sheets, only the head gets the red glow.
    canvas.Glow(1.5, Rgb(0xFF6030, 0.5), 0.15);
    canvas.DropShadow(0.0, 0.0, 1.2, 0.35);
    return canvas;
}

// One body ring: a scaled barrel with a bronze band and a dorsal fin; rings laid end to end overlap at their rims.
Canvas Ring()
{
    Canvas canvas(44, 36);
    canvas.Fill({RoundedRectContour(3, 1, 41, 35, 14.0)}, Scales(44, kScale));
    canvas.Fill({RectContour(4, 26, 40, 30)},
        LinearGradient({4, 0}, {40, 0}, Shade(kBronze, 0.6), Mix(kBronze, Rgb(0xFFFFFF), 0.25)), BlendMode::kAtop);
    // A dorsal fin shaped as a diamond down the ring's centre line, from y = 3 to y = 30.
    canvas.Fill({Contour {{22, 3}, {25, 16}, {22, 30}, {19, 16}}},
        LinearGradient({19, 0}, {25, 0}, Mix(kBronze, Rgb(0xFFFFFF), 0.35), Shade(kBronze, 0.5)));
    for (const double side : {-1.0, 1.0})
        canvas.Fill({EllipseContour(22 + side * 13, 12, 1.6, 1.6)}, Shade(kBronze, 0.45));
    canvas.Outline(0.8, Shade(kScale, 0.25));
    canvas.DropShadow(0.0, 0.0, 1.2, 0.3);
    return canvas;
}

// The tail: a tapering scaled cone ending in a bronze fan fin.
Canvas Tail()
{
    Canvas canvas(40, 60);
    Contour half;
    half.push_back({20, 0});
    // The body half runs from the top centre (20, 0) to (20, 48) and is mirrored about x = 20. The
    // fin then spans y = 42 to 59, below the body, and closes back at (20, 42).
    AppendCubic(half, {20, 0}, {8, 2}, {6, 18}, {12, 34});
    AppendCubic(half, {12, 34}, {15, 42}, {18, 46}, {20, 48});
    canvas.Fill(MirroredShape(half, 20), Scales(40, kScale));
    Contour fin;
    fin.push_back({20, 42});
    AppendCubic(fin, {20, 42}, {8, 46}, {2, 54}, {4, 59});
    AppendCubic(fin, {4, 59}, {12, 54}, {16, 56}, {20, 59});
    AppendCubic(fin, {20, 59}, {24, 56}, {28, 54}, {36, 59});
    AppendCubic(fin, {36, 59}, {38, 54}, {32, 46}, {20, 42});
    canvas.Fill({fin}, LinearGradient({0, 42}, {0, 60}, Mix(kBronze, Rgb(0xFFFFFF), 0.3), Shade(kBronze, 0.45)));
    // Three ribs fan from (20, 44) out to x = 12, 20 and 28.
    for (const double x : {12.0, 20.0, 28.0})
        canvas.Fill(StrokeShape({{20, 44}, {x, 57}}, 0.8), Shade(kBronze, 0.4));
    canvas.Outline(0.8, Shade(kScale, 0.25));
    canvas.DropShadow(0.0, 0.0, 1.2, 0.3);
    return canvas;
}

// The sheet IDs are 28500, 28501 and 28502, from the enum's implicit increments. A frame rate of 0
// marks single-frame stills. The && chain stops at the first failed sheet.
bool AddSheets(ContentFile& file)
{
    SheetSettings still;
    still.frameRate = 0.0;
    return file.AddSheet(kHeadSheet, "Serpent head", {Head().ToPicture()}, still)
        && file.AddSheet(kRingSheet, "Serpent ring", {Ring().ToPicture()}, still)
        && file.AddSheet(kTailSheet, "Serpent tail", {Tail().ToPicture()}, still);
}

// ---- Sounds ------------------------------------------------------------------------------------------------------

// A wet hiss under a slow throb of whole periods, so that it loops without a click.
std::vector<int16_t> Hiss(uint32_t seed)
{
    // Lasts exactly one second (11025 frames). The 2 Hz throb and the 55 Hz hum both finish whole
    // cycles in that time, so the end meets the start. Its noise filter weight of 0.2 lets through
    // brighter noise than the explosion's 0.08.
    std::minstd_rand noise(seed);
    std::uniform_real_distribution<double> spread(-1.0, 1.0);
    const auto frames = static_cast<size_t>(kRate);
    std::vector<int16_t> samples(frames);
    double filtered = 0.0;
    for (size_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / kRate;
        filtered = 0.8 * filtered + 0.2 * spread(noise);
        const double throb = 0.6 + 0.4 * std::sin(2.0 * kPi * 2.0 * t);
        samples[i] = Clip(throb * (0.18 * filtered + 0.12 * std::sin(2.0 * kPi * 55.0 * t)));
    }
    return samples;
}

// A falling roar with a rasping edge.
std::vector<int16_t> Roar(uint32_t seed)
{
    // Lasts 1.6 s, or 17640 frames. The pitch falls from 140 Hz to 60 Hz at the end. Phase is
    // summed per sample because sin(2π·f(t)·t) would sweep at the wrong rate once f changes. The
    // envelope ramps in over 0.15 s, then decays to about 0.077 by the end.
    std::minstd_rand noise(seed);
    std::uniform_real_distribution<double> spread(-1.0, 1.0);
    const auto frames = static_cast<size_t>(kRate * 1.6);
    std::vector<int16_t> samples(frames);
    double phase = 0.0;
    for (size_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double envelope = std::min(1.0, t / 0.15) * std::exp(-1.6 * t);
        phase += 2.0 * kPi * (140.0 - 50.0 * t) / kRate;
        const double rasp = std::sin(phase) + 0.5 * std::sin(2.0 * phase + 0.3) + 0.25 * spread(noise);
        samples[i] = Clip(0.5 * envelope * rasp);
    }
    return samples;
}

bool AddSounds(ContentFile& file)
{
    constexpr uint32_t kRiderPitch = 20;
    // Every rider line uses the same pitch, so they share one voice. RadioLine caches by text and
    // pitch, so the second scenario reuses the first one's samples. The order of these entries
    // fixes the effect IDs.
    const std::vector<scenariosounds::CategoryPlan> categories = {
        {kHissCategory, "Serpent hiss", {Hiss(131)}},
        {kRoarCategory, "Serpent roar", {Roar(137)}},
        {kArrivalVoice, "Serpent rider arrives", {RadioLine("The serpent rises. Your carrier sinks today!", kRiderPitch)}},
        {kTauntVoice, "Serpent rider taunts",
            {RadioLine("Coil tighter, my pet!", kRiderPitch), RadioLine("You cannot cut the sea in half!", kRiderPitch)}},
        {kDefeatVoice, "Serpent rider beaten", {RadioLine("No! Back to the deep!", kRiderPitch)}},
    };
    return scenariosounds::AddCategories(file, categories, kFirstSoundID);
}

// ---- Records -----------------------------------------------------------------------------------------------------

template <typename Group>
void Slot(Group& group, uint32_t j, uint32_t id, float x, float y, float angle)
{
    // The caller chooses the index, and reusing an index overwrites that slot.
    group.used[j] = 1;
    group.id[j] = id;
    group.x[j] = x;
    group.y[j] = y;
    group.angle[j] = angle;
}

template <typename Circles>
void Circle(Circles& circles, float x, float y, float radius, bool explodes)
{
    // Appends at `count` and increments it, so successive calls fill slots 0, 1 and so on in call
    // order.
    const uint32_t c = circles.count++;
    circles.used[c] = 1;
    circles.x[c] = x;
    circles.y[c] = y;
    circles.radius[c] = radius;
    circles.explode[c] = explodes ? 1 : 0;
}

SnakeBossPropertiesResource Serpent(GeneratedScenario scenario)
{
    const bool demo = scenario == GeneratedScenario::Demo;
    // The record is zeroed, then filled by the layout's defaults, and only then given its header.
    // Because the header is written last, its value is the one kept whatever the defaults set. The
    // (void) discards SetDefaults' result.
    SnakeBossPropertiesResource record {};
    (void)recordLayout<SnakeBossPropertiesResource>.SetDefaults({reinterpret_cast<uint8_t*>(&record), sizeof(record)});
    record.header = ResourceVersionHeader::Make(SnakeBossPropertiesResource::kType, ResourceVersionHeader::kFirstVersion);
    record.headImageOn = record.tailImageOn = record.unitImageOn = 1;
    record.headImageID = kHeadSheet;
    record.tailImageID = kTailSheet;
    record.unitImageID = kRingSheet;
    // Heads 64 long with a 4 trim behind, rings 36 long overlapping 4 at each rim, the tail tucked 6 under the last.
    record.headBackTrim = 4.0f;
    record.unitFrontTrim = record.unitBackTrim = 4.0f;
    record.tailFrontTrim = 6.0f;
    // The demo serpent has 12 body rings; the test serpent has 6.
    record.unitCount = demo ? 12 : 6;
    record.bendLimitOn = 1;
    record.unitBendFirst = 20.0f;
    record.unitBendLast = 40.0f;
    record.height = 20.0f;
    Slot(record.headTurret, 0, kGunTurret, 0.0f, 4.0f, 0.0f);
    Slot(record.unitTurret, 0, kGunTurret, 0.0f, 2.0f, 0.0f);
    // The tail's flak turret is turned 180 degrees so it faces backward. The head's tentacles sit
    // at ±16 and are angled outward at ±70.
    Slot(record.tailTurret, 0, kFlakTurret, 0.0f, 8.0f, 180.0f);
    Slot(record.headTentacle, 0, kBossTentacle, -16.0f, 8.0f, -70.0f);
    Slot(record.headTentacle, 1, kBossTentacle, 16.0f, 8.0f, 70.0f);
    // The head has two hit circles and the tail two. For each, only the circle whose last argument
    // is true is marked to explode. The single ring circle has radius 17, about half the ring's 36
    // length.
    Circle(record.headCircle, 0.0f, 10.0f, 18.0f, true);
    Circle(record.headCircle, 0.0f, -12.0f, 16.0f, false);
    Circle(record.unitCircle, 0.0f, 0.0f, 17.0f, false);
    Circle(record.tailCircle, 0.0f, 8.0f, 12.0f, false);
    Circle(record.tailCircle, 0.0f, -14.0f, 12.0f, true);
    record.impactExplosionOn = 1;
    record.impactExplosionID = kSmallHitExplosion;
    record.impactSoundOn = 1;
    record.impactSoundID = kImpactCategory;
    record.headDeathExplosionOn = record.tailDeathExplosionOn = record.unitDeathExplosionOn = 1;
    record.headDeathExplosionID = record.tailDeathExplosionID = record.unitDeathExplosionID = kLargeExplosion;
    record.headInitialExplosionOn = record.tailInitialExplosionOn = record.unitInitialExplosionOn = 1;
    record.headInitialExplosionID = record.tailInitialExplosionID = record.unitInitialExplosionID = kSmallHitExplosion;
    record.headFinalExplosionOn = record.tailFinalExplosionOn = 1;
    record.headFinalExplosionID = record.tailFinalExplosionID = kLargeExplosion;
    record.initialExplosionSoundOn = record.finalExplosionSoundOn = 1;
    // 1000 is the "Explosions" category that ScenarioSoundsContent.cpp adds, so these sounds are
    // drawn from its effects.
    record.initialExplosionSoundID = record.finalExplosionSoundID = kExplosionCategory;
    record.dyingDuration = 2.5f;
    record.dyingDistortion = 7;
    record.deathDistortion = 4;
    record.damageParticleOn[0] = 1;
    record.damageParticleID[0] = particleids::kSmoke;
    record.damageParticleRate = 10.0f;
    // "%s" with the field's size truncates to fit and always leaves a terminated string.
    snprintf(record.nameFirst, sizeof(record.nameFirst), "%s", "Tidecoil");
    snprintf(record.nameSecond, sizeof(record.nameSecond), "%s", "the Sea Serpent");
    // Health ranges from 900 to 1100 in the demo and from 360 to 420 in the test scenario.
    record.healthMin = demo ? 900.0f : 360.0f;
    record.healthMax = demo ? 1100.0f : 420.0f;
    record.awarenessDistance = 320.0f;
    record.destructionScore = 2500;
    record.destructionScorePerLevel = 250;
    record.speedMin = 70.0f;
    record.speedMax = 90.0f;
    record.turnRateMin = 20.0f;
    record.turnRateMax = 40.0f;
    record.turnAccelMin = 30.0f;
    record.turnAccelMax = 60.0f;
    record.wanderAngleMin = 40.0f;
    record.wanderAngleMax = 90.0f;
    record.droneSoundOn = 1;
    // The drone uses the one-second hiss, which is made to loop; the start sound uses the roar.
    record.droneSoundID = kHissCategory;
    record.startSoundOn = 1;
    record.startSoundID = kRoarCategory;
    record.goodiesOn = 1;
    // Slot 0 drops 2 to 3 money goodies; slot 1 drops exactly one shield.
    record.goodyUsed[0] = record.goodyUsed[1] = 1;
    record.goodyID[0] = kMoneyGoody;
    record.goodyCountMin[0] = 2;
    record.goodyCountMax[0] = 3;
    record.goodyID[1] = kShieldGoody;
    record.goodyCountMin[1] = record.goodyCountMax[1] = 1;
    BossPilotBlock& pilot = record.pilot;
    pilot.pilotInteractionFlag = 1;
    pilot.pilotPlacard = kRiderPlacard;
    pilot.arrivalOn = pilot.tauntOn = pilot.defeatOn = 1;
    // The voice IDs are the sound categories 1142-1144 from AddSounds, each holding the lines
    // written for it.
    pilot.arrivalID = kArrivalVoice;
    pilot.tauntID = kTauntVoice;
    pilot.defeatID = kDefeatVoice;
    pilot.pilotIntervalMin = 20.0f;
    pilot.pilotIntervalMax = 35.0f;
    return record;
}

bool AddSnakeBossContent(GeneratedScenario scenario, ContentFile& file)
{
    // The scenario affects only this record; the sheets and sounds are the same in both scenarios.
    // The && chain stops at the first failure, so the record is added only after its sheets and
    // sounds succeed.
    const SnakeBossPropertiesResource serpent = Serpent(scenario);
    return AddSheets(file) && AddSounds(file) && file.AddRecord(kSerpentID, "Tidecoil", serpent);
}
// Order 48 puts this after lower-order contributions such as the scenario sounds at 10.
KESTROVA_SCENARIO_CONTENT(AddSnakeBossContent, 48);

} // namespace
