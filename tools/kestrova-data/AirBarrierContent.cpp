// Generated scenario content: the air barriers of both scenarios ('EBAR' records), a spinning hub with arms and a
// fence between two posts, with their painted pieces and their hum and crackle.
#include "Canvas.h"
#include "ContentFile.h"
#include "ParticleIDs.h"
#include "ScenarioContent.h"
#include "ScenarioSounds.h"

#include "foundation/ResourceVersionHeader.h"
#include "ground/AirBarrierPropertiesResource.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <random>
#include <vector>

namespace {

using scenariosounds::Clip;
using scenariosounds::kRate;

constexpr double kPi = 3.14159265358979323846;

// ---- IDs ---------------------------------------------------------------------------------------------------------
// 'EBAR' records; the maps' air-barrier layers place them (MapContent.cpp).
enum BarrierID : uint32_t { kSpinner = 1000, kFence = 1001 };
// Sheets 29300-29499.
enum Sheet : uint32_t { kHubSheet = 29300, kArmSheet, kArmTipSheet, kPostSheet, kFenceSheet };
// Records of the other families (WeaponsContent.cpp, EffectsContent.cpp, PickupsContent.cpp,
// ScenarioSoundsContent.cpp).
constexpr uint32_t kGunTurret = 1000;
constexpr uint32_t kSmallHitExplosion = 1000;
constexpr uint32_t kLargeExplosion = 1001;
constexpr uint32_t kShieldGoody = 1002;
constexpr uint32_t kMoneyGoody = 1003;
constexpr uint32_t kExplosionCategory = 1000;
constexpr uint32_t kImpactCategory = 1015;
// This family's sound categories (1110-1119) and effects (20950-20999).
enum SoundCategory : uint32_t { kHubHumCategory = 1110, kFenceCrackleCategory };
constexpr uint32_t kFirstSoundID = 20950;

// ---- Painting ----------------------------------------------------------------------------------------------------
// The wall runs up the picture (its far end at the top); one pixel a map unit. Steel grey with warning amber.

const Colour kSteel = Rgb(0x5A6068);
const Colour kAmber = Rgb(0xE0A020);

// A round armoured hub with four bolts and a glowing core.
Canvas Hub()
{
    Canvas canvas(40, 40);
    canvas.Fill({EllipseContour(20, 20, 18.5, 18.5)},
        RadialGradient({14, 14}, 28, Mix(kSteel, Rgb(0xFFFFFF), 0.35), Shade(kSteel, 0.5)));
    canvas.Fill({EllipseContour(20, 20, 18.5, 18.5), EllipseContour(20, 20, 15.0, 15.0)}, Shade(kSteel, 0.55));
    for (int bolt = 0; bolt < 4; ++bolt) {
        const double angle = kPi / 4.0 + bolt * kPi / 2.0;
        canvas.Fill({EllipseContour(20 + 11.0 * std::cos(angle), 20 + 11.0 * std::sin(angle), 1.8, 1.8)},
            Shade(kSteel, 0.35));
    }
    canvas.Fill({EllipseContour(20, 20, 6.0, 6.0)}, RadialGradient({20, 20}, 6.0, Rgb(0xFFF0B0), kAmber));
    canvas.Outline(0.8, Shade(kSteel, 0.3));
    canvas.DropShadow(0.0, 0.0, 1.2, 0.35);
    return canvas;
}

Paint Panel(double x0, double x1)
{
    return LinearGradient({x0, 0}, {x1, 0}, Mix(kSteel, Rgb(0xFFFFFF), 0.3), Shade(kSteel, 0.55));
}

// One length of girder arm: two rails with cross bracing, so that lengths laid end to end read as one truss.
Canvas Arm()
{
    Canvas canvas(12, 32);
    canvas.Fill({RectContour(1, 0, 3, 32)}, Panel(1, 3));
    canvas.Fill({RectContour(9, 0, 11, 32)}, Panel(9, 11));
    canvas.Fill({Contour {{3, 1}, {4.5, 1}, {9, 15}, {7.5, 15}}}, Shade(kSteel, 0.8));
    canvas.Fill({Contour {{9, 17}, {7.5, 17}, {3, 31}, {4.5, 31}}}, Shade(kSteel, 0.8));
    canvas.Fill({RectContour(3, 15, 9, 17)}, Shade(kSteel, 0.7));
    return canvas;
}

// The arm's tip: a blunt amber-striped weight.
Canvas ArmTip()
{
    Canvas canvas(16, 16);
    canvas.Fill({RoundedRectContour(1, 1, 15, 15, 4.0)}, RadialGradient({6, 6}, 14, Mix(kSteel, Rgb(0xFFFFFF), 0.3),
                                                              Shade(kSteel, 0.55)));
    for (double x = 2.0; x < 14.0; x += 4.0)
        canvas.Fill({Contour {{x, 14}, {x + 2, 14}, {x + 4, 2}, {x + 2, 2}}}, kAmber, BlendMode::kAtop, 0.8);
    canvas.Outline(0.8, Shade(kSteel, 0.3));
    return canvas;
}

// A squat post with an emitter dish on top.
Canvas Post()
{
    Canvas canvas(28, 28);
    canvas.Fill({RoundedRectContour(2, 2, 26, 26, 5.0)},
        LinearGradient({2, 2}, {26, 26}, Mix(kSteel, Rgb(0xFFFFFF), 0.3), Shade(kSteel, 0.5)));
    canvas.Fill({EllipseContour(14, 14, 7.5, 7.5)}, Shade(kSteel, 0.4));
    canvas.Fill({EllipseContour(14, 14, 4.5, 4.5)}, RadialGradient({14, 14}, 4.5, Rgb(0xC8F0FF), Rgb(0x3090E0)));
    canvas.Outline(0.8, Shade(kSteel, 0.3));
    canvas.DropShadow(0.0, 0.0, 1.2, 0.35);
    return canvas;
}

// A length of the fence's energy curtain: a bright core fading to its edges, with a faint ripple.
Canvas FenceField()
{
    Canvas canvas(14, 32);
    canvas.Fill({RectContour(0, 0, 14, 32)}, [](double x, double y) {
        const double across = std::fabs(x - 7.0) / 7.0;
        const double ripple = 0.75 + 0.25 * std::sin(y / 32.0 * 4.0 * kPi);
        const double light = std::max(0.0, 1.0 - across * across) * ripple;
        return Colour {0.45 + 0.5 * light, 0.8 + 0.2 * light, 1.0, 0.85 * light};
    });
    canvas.Blur(0.8);
    return canvas;
}

bool AddSheets(ContentFile& file)
{
    SheetSettings still;
    still.frameRate = 0.0;
    return file.AddSheet(kHubSheet, "Barrier hub", {Hub().ToPicture()}, still)
        && file.AddSheet(kArmSheet, "Barrier arm", {Arm().ToPicture()}, still)
        && file.AddSheet(kArmTipSheet, "Barrier arm tip", {ArmTip().ToPicture()}, still)
        && file.AddSheet(kPostSheet, "Barrier post", {Post().ToPicture()}, still)
        && file.AddSheet(kFenceSheet, "Barrier fence", {FenceField().ToPicture()}, still);
}

// ---- Sounds ------------------------------------------------------------------------------------------------------

// A turning hub's low whirr of whole periods, so that it loops without a click.
std::vector<int16_t> Whirr()
{
    const auto frames = static_cast<size_t>(kRate);
    std::vector<int16_t> samples(frames);
    for (size_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double beat = 0.7 + 0.3 * std::sin(2.0 * kPi * 4.0 * t);
        samples[i] = Clip(beat * (0.22 * std::sin(2.0 * kPi * 90.0 * t) + 0.1 * std::sin(2.0 * kPi * 180.0 * t)));
    }
    return samples;
}

// The fence's electric crackle over a mains buzz.
std::vector<int16_t> Crackle(uint32_t seed)
{
    std::minstd_rand noise(seed);
    std::uniform_real_distribution<double> spread(-1.0, 1.0);
    std::uniform_real_distribution<double> chance(0.0, 1.0);
    const auto frames = static_cast<size_t>(kRate);
    std::vector<int16_t> samples(frames);
    double spark = 0.0;
    for (size_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / kRate;
        if (chance(noise) < 0.0015)
            spark = 1.0;
        spark *= 0.995;
        samples[i] = Clip(0.12 * std::sin(2.0 * kPi * 100.0 * t) + 0.5 * spark * spread(noise));
    }
    return samples;
}

bool AddSounds(ContentFile& file)
{
    const std::vector<scenariosounds::CategoryPlan> categories = {
        {kHubHumCategory, "Barrier hub whirr", {Whirr()}},
        {kFenceCrackleCategory, "Barrier fence crackle", {Crackle(81)}},
    };
    return scenariosounds::AddCategories(file, categories, kFirstSoundID);
}

// ---- Records -----------------------------------------------------------------------------------------------------

AirBarrierPropertiesResource Base(const char* name, float health)
{
    AirBarrierPropertiesResource record {};
    (void)recordLayout<AirBarrierPropertiesResource>.SetDefaults({reinterpret_cast<uint8_t*>(&record), sizeof(record)});
    record.header = ResourceVersionHeader::Make(AirBarrierPropertiesResource::kType, ResourceVersionHeader::kFirstVersion);
    record.impactExplosionOn = record.deathExplosionOn = 1;
    record.impactExplosionID = kSmallHitExplosion;
    record.deathExplosionID = kLargeExplosion;
    record.impactSoundOn = record.deathSoundOn = 1;
    record.impactSoundID = kImpactCategory;
    record.deathSoundID = kExplosionCategory;
    record.damageEmitterOn[0] = record.damageEmitterOn[1] = 1;
    record.damageEmitterID[0] = record.damageEmitterID[1] = particleids::kSmoke;
    record.damageEmitterRate = 8.0f;
    record.altitude = 24.0f;
    snprintf(record.nameText1, sizeof(record.nameText1), "%s", name);
    record.healthMin = health;
    record.healthMax = health * 1.2f;
    record.dropsGoodies = 1;
    record.goodyOn[0] = 1;
    record.goodyID[0] = kMoneyGoody;
    record.goodyCountMin[0] = 1;
    record.goodyCountMax[0] = 2;
    return record;
}

void Circle(AirBarrierPropertiesResource& record, float x, float y, float radius, bool explodes)
{
    const uint32_t c = record.circleCount++;
    record.circleOn[c] = 1;
    record.circleX[c] = x;
    record.circleY[c] = y;
    record.circleRadius[c] = radius;
    record.circleExplodes[c] = explodes ? 1 : 0;
}

std::vector<AirBarrierPropertiesResource> Records()
{
    std::vector<AirBarrierPropertiesResource> records;
    // Spinning hub: two girder arms sweep about a gun-armed hub; only the hub can be shot apart, and the arms knock
    // the plane away.
    auto spinner = Base("Spinning hub", 60.0f);
    spinner.hubImageOn = spinner.segmentImageOn = spinner.endCapImageOn = spinner.startCapImageOn = 1;
    spinner.hubImageID = kHubSheet;
    spinner.segmentImageID = kArmSheet;
    spinner.endCapImageID = spinner.startCapImageID = kArmTipSheet;
    spinner.segmentCount = 8; // 8 x 32 + 2 x 16: 288 long, the hub at its middle
    spinner.halfThickness = 6.0f;
    spinner.rotationRateMin = 30.0f;
    spinner.rotationRateMax = 45.0f;
    Circle(spinner, 0.0f, 0.0f, 20.0f, true);
    spinner.circlesVulnerable = 1;
    spinner.turretOn[0] = 1;
    spinner.turretID[0] = kGunTurret;
    spinner.turretOnHub[0] = 1;
    spinner.awarenessDistance = 340.0f;
    spinner.damagesOnContact = 1;
    spinner.contactDamage = 4.0f;
    spinner.pushesShip = 1;
    spinner.pushStrength = 260.0f;
    spinner.droneSoundOn = 1;
    spinner.droneSoundID = kHubHumCategory;
    spinner.destructionScore = 300;
    spinner.destructionScorePerLevel = 30;
    records.push_back(spinner);

    // Fence: a glowing curtain between two posts; the curtain stops shots and the plane, the posts can be shot out,
    // and then the whole fence goes up along its length.
    auto fence = Base("Fence gate", 45.0f);
    fence.segmentImageOn = fence.endCapImageOn = fence.startCapImageOn = 1;
    fence.segmentImageID = kFenceSheet;
    fence.endCapImageID = fence.startCapImageID = kPostSheet;
    fence.segmentCount = 8; // 8 x 32 + 2 x 28: 312 long, the posts' centres 142 from the middle
    fence.segmentsGlow = 1;
    fence.rotates = 0;
    fence.halfThickness = 7.0f;
    Circle(fence, 0.0f, -142.0f, 16.0f, true);
    Circle(fence, 0.0f, 142.0f, 16.0f, true);
    fence.circlesVulnerable = 1;
    fence.damageEmitterY[0] = -142.0f;
    fence.damageEmitterY[1] = 142.0f;
    fence.pushesShip = 1;
    fence.pushStrength = 200.0f;
    fence.droneSoundOn = 1;
    fence.droneSoundID = kFenceCrackleCategory;
    fence.goodyID[0] = kShieldGoody;
    fence.goodyCountMin[0] = fence.goodyCountMax[0] = 1;
    fence.destructionScore = 250;
    fence.destructionScorePerLevel = 25;
    records.push_back(fence);
    return records;
}

bool AddRecords(ContentFile& file)
{
    const std::vector<AirBarrierPropertiesResource> records = Records();
    for (uint32_t b = 0; b < records.size(); ++b) {
        if (!file.AddRecord(kSpinner + b, records[b].nameText1, records[b]))
            return false;
    }
    return true;
}

bool AddAirBarrierContent(GeneratedScenario scenario, ContentFile& file)
{
    (void)scenario; // both scenarios field both kinds
    return AddSheets(file) && AddSounds(file) && AddRecords(file);
}
KESTROVA_SCENARIO_CONTENT(AddAirBarrierContent, 46);

} // namespace
