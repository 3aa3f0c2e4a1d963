// Generated scenario content: the ground boss of both scenarios ('EGBS' record), an armoured land fortress with a
// turning gun dome, bastions, turrets, tentacles, launch decks, a fire strike and a sweeping beam, its painted hull,
// dome, wrecks and bastions, its rumble, strike, beam, alarm, tractor and horn sounds, and its pilot's lines.
#include "Canvas.h"
#include "ContentFile.h"
#include "ParticleIDs.h"
#include "ScenarioContent.h"
#include "ScenarioSounds.h"

#include "bosses/GroundBossPropertiesResource.h"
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
// Stored in the two ID fields that the record fills without a matching on flag: the spare sound
// and the pilot's away line.
constexpr uint32_t kNone = 99999999;

// ---- IDs ---------------------------------------------------------------------------------------------------------
// The 'EGBS' record the level rosters name (ScenarioContent.cpp).
constexpr uint32_t kFortress = 1000;
// Sheets 29500-29999, below the texture range (30000 on) that the texture detail shrinks.
enum Sheet : uint32_t { kHullSheet = 29500, kDomeSheet, kHullWreckSheet, kDomeWreckSheet, kBeamSheet, kBastionSheet };
// Records of the other families (WeaponsContent.cpp, EffectsContent.cpp, EnemyAircraftContent.cpp,
// PickupsContent.cpp, ScenarioSoundsContent.cpp).
constexpr uint32_t kGunTurret = 1000;
constexpr uint32_t kFlakTurret = 1001;
constexpr uint32_t kMissileTurret = 1002;
constexpr uint32_t kTentacle = 1000;
constexpr uint32_t kSmallHitExplosion = 1000;
constexpr uint32_t kLargeExplosion = 1001;
constexpr uint32_t kLightFighter = 1000;
constexpr uint32_t kShieldGoody = 1002;
constexpr uint32_t kMoneyGoody = 1003;
constexpr uint32_t kExplosionCategory = 1000;
constexpr uint32_t kImpactCategory = 1015;
// The successors it releases: the air boss and the snake boss records, each resolved when its family is loaded.
constexpr uint32_t kAirBoss = 1000;
// Both successor IDs are 1000, the same value as several IDs above. Each one is read within its
// own family.
constexpr uint32_t kSnakeBoss = 1000;
// The HUD's enemy placard of the fortress's commander.
constexpr uint32_t kCommanderPlacard = 6;
// This family's sound categories (1150-1159) and effects (20340-20369): only effects below 21000 are grouped into
// categories.
enum SoundCategory : uint32_t {
    // The categories take consecutive IDs in this order, from 1150 up to kStealVoice at 1159.
    // Inserting a member shifts every later ID that AddSounds and the record use.
    kRumbleCategory = 1150,
    kStrikeCategory,
    kBeamCategory,
    kAlarmCategory,
    kTractorCategory,
    kHornCategory,
    kArrivalVoice,
    kTauntVoice,
    kDefeatVoice,
    kStealVoice,
};
// The starting effect ID that AddSounds hands to scenariosounds::AddCategories for this family's
// clips.
constexpr uint32_t kFirstSoundID = 20340;

// ---- Painting ----------------------------------------------------------------------------------------------------
// Pictures have the fortress's front at the top (image y down); one pixel a map unit. Gunmetal with rust-red trim.

const Colour kArmour = Rgb(0x4C5258);
const Colour kTrim = Rgb(0xA83A20);
const Colour kGlow = Rgb(0xFFB040);

// A diagonal gradient across the box from (x0, y0) to (x1, y1). It runs from the armour mixed 28%
// toward white to the shaded armour, so each plate is lit from its top-left corner.
Paint Plate(double x0, double y0, double x1, double y1)
{
    return LinearGradient({x0, y0}, {x1, y1}, Mix(kArmour, Rgb(0xFFFFFF), 0.28), Shade(kArmour, 0.55));
}

// An octagonal armoured hull on two broad track beds, with launch decks fore and aft and rivet lines.
Canvas Hull()
{
    // The octagon and rivets are placed about the centre kSize/2 = 88, which must agree with the
    // 176-pixel canvas below.
    constexpr double kSize = 176.0;
    Canvas canvas(176, 176);
    // Two track beds, at x 6 and x 148, each 22 wide, so the right one ends at 170. They are
    // painted first, so the octagon (x 12 to 164) covers their inner edges.
    for (const double x0 : {6.0, 148.0}) {
        canvas.Fill({RoundedRectContour(x0, 14, x0 + 22, 162, 6)}, Rgb(0x262624));
        // Link stripes every 6 pixels from y 18 while below 158 give 24 stripes per bed, the last
        // at 156.
        for (double y = 18.0; y < 158.0; y += 6.0)
            canvas.Fill({RectContour(x0 + 2, y, x0 + 20, y + 2)}, Rgb(0x4A4842));
    }
    Contour octagon;
    for (int k = 0; k < 8; ++k) {
        // Starting at 22.5° and stepping 45° puts flat edges rather than corners on the axes. For
        // k = 0 the vertex is (88 + 76·0.924, 88 + 76·0.383), about (158.2, 117.1).
        const double a = kPi / 8.0 + k * kPi / 4.0;
        octagon.push_back({kSize / 2 + 76.0 * std::cos(a), kSize / 2 + 76.0 * std::sin(a)});
    }
    canvas.Fill({octagon}, Plate(20, 20, 156, 156));
    // The inner contour is the octagon scaled by 0.86 about the centre, so its radius is 76 × 0.86
    // ≈ 65.4. It is passed together with the outer octagon in one Fill, marking a rim about 10.6
    // pixels wide.
    Contour inner;
    for (const Vec2& p : octagon)
        inner.push_back({kSize / 2 + (p.x - kSize / 2) * 0.86, kSize / 2 + (p.y - kSize / 2) * 0.86});
    canvas.Fill({octagon, inner}, Shade(kArmour, 0.7));
    // The launch decks sit at y 30 and 146, 58 pixels either side of the centre. That is the same
    // distance as the record's launcherY of ±58.
    for (const double y : {30.0, 146.0}) {
        canvas.Fill({RoundedRectContour(62, y - 10, 114, y + 10, 3)}, Rgb(0x30343A));
        // Deck lights every 8 pixels from x 66 give six lights. The last spans x 106 to 110,
        // inside the deck's x 62 to 114.
        for (double x = 66.0; x < 112.0; x += 8.0)
            canvas.Fill({RectContour(x, y - 1, x + 4, y + 1)}, kGlow, BlendMode::kNormal, 0.8);
    }
    // Five rivets per spoke, at radii 40, 47, 54, 61 and 68, make forty in all. Each spoke lines
    // up with one of the octagon's corners.
    for (int k = 0; k < 8; ++k) {
        const double a = kPi / 8.0 + k * kPi / 4.0;
        for (double r = 40.0; r < 70.0; r += 7.0)
            canvas.Fill({EllipseContour(kSize / 2 + r * std::cos(a), kSize / 2 + r * std::sin(a), 1.2, 1.2)},
                Shade(kArmour, 0.4));
    }
    // The trim stripe runs across the hull's centre line at y 88. It is drawn after the plates, so
    // it lies on top of them.
    canvas.Fill(StrokeShape({{40, 88}, {136, 88}}, 3.0), kTrim, BlendMode::kNormal, 0.8);
    canvas.Outline(1.0, Shade(kArmour, 0.3));
    canvas.DropShadow(0.0, 0.0, 2.0, 0.4);
    return canvas;
}

// The turning gun dome: a ribbed cupola with twin heavy barrels forward and a glowing sensor slit.
Canvas Dome()
{
    // The 96 × 112 size leaves room for the barrels. The cupola circle at (48, 64) with radius 44
    // spans y 20 to 108, while the barrels start at y 2.
    Canvas canvas(96, 112);
    // The barrels are painted before the cupola, so it hides their rear parts from y 20 to 50 and
    // only the forward ends show.
    canvas.Fill({RoundedRectContour(36, 2, 42, 50, 2), RoundedRectContour(54, 2, 60, 50, 2)},
        LinearGradient({36, 0}, {60, 0}, Rgb(0x707478), Rgb(0x2E3034)));
    canvas.Fill({EllipseContour(48, 64, 44, 44)},
        RadialGradient({36, 50}, 60, Mix(kArmour, Rgb(0xFFFFFF), 0.35), Shade(kArmour, 0.45)));
    // Twelve ribs, 30° apart, run from radius 16 to 42. This stops them short of the central cap
    // (radius 14) and of the cupola's edge (radius 44).
    for (int rib = 0; rib < 12; ++rib) {
        const double a = rib * kPi / 6.0;
        canvas.Fill(StrokeShape({{48 + 16 * std::cos(a), 64 + 16 * std::sin(a)}, {48 + 42 * std::cos(a), 64 + 42 * std::sin(a)}},
                        1.4),
            Shade(kArmour, 0.5));
    }
    // The sensor slit is painted after the ribs, so any rib crossing y 34 to 40 is covered there.
    canvas.Fill({RoundedRectContour(30, 34, 66, 40, 3)}, RadialGradient({48, 37}, 18, Rgb(0xFFF0C0), kTrim));
    canvas.Fill({EllipseContour(48, 64, 14, 14)}, Plate(34, 50, 62, 78));
    canvas.Fill({EllipseContour(48, 64, 5, 5)}, kTrim);
    canvas.Outline(0.9, Shade(kArmour, 0.3));
    return canvas;
}

// A small corner bastion: a hexagonal pillbox with a vent.
Canvas Bastion()
{
    Canvas canvas(40, 40);
    Contour hexagon;
    for (int k = 0; k < 6; ++k)
        hexagon.push_back({20 + 17 * std::cos(k * kPi / 3.0), 20 + 17 * std::sin(k * kPi / 3.0)});
    canvas.Fill({hexagon}, Plate(4, 4, 36, 36));
    canvas.Fill({RoundedRectContour(13, 17, 27, 23, 2)}, Rgb(0x202226));
    canvas.Fill({RectContour(15, 19, 25, 21)}, kGlow, BlendMode::kNormal, 0.6);
    canvas.Outline(0.8, Shade(kArmour, 0.3));
    canvas.DropShadow(0.0, 0.0, 1.2, 0.35);
    return canvas;
}

// Burnt out: blackened, glowing embers in torn plates.
SpritePicture Wreck(Canvas canvas, uint32_t seed)
{
    // The seed makes each wreck come out the same on every build. Values are drawn in a fixed
    // order, so adding or reordering a draw changes every later ember and tear.
    std::minstd_rand random(seed);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    // Atop blending darkens only where the picture already has paint, so the transparent
    // surroundings stay transparent.
    canvas.FillAll(Solid(Rgb(0x0C0A08)), BlendMode::kAtop, 0.6);
    for (int ember = 0; ember < 9; ++ember) {
        // Ember centres keep to the middle 60% of each dimension (from 20% to 80%). Radii run from
        // 3 to 10, with the height flattened to 70%.
        const double cx = canvas.Width() * (0.2 + 0.6 * unit(random));
        const double cy = canvas.Height() * (0.2 + 0.6 * unit(random));
        const double r = 3.0 + 7.0 * unit(random);
        canvas.Fill({EllipseContour(cx, cy, r, r * 0.7)}, RadialGradient({cx, cy}, r, Rgb(0xFF6010, 0.7), Rgb(0x200800, 0.0)),
            BlendMode::kAtop);
    }
    for (int tear = 0; tear < 5; ++tear) {
        // Tears may land anywhere, edges included, and each erases a 6 × 4 hole through the
        // plating.
        const double cx = canvas.Width() * unit(random);
        const double cy = canvas.Height() * unit(random);
        canvas.Fill({EllipseContour(cx, cy, 6.0, 4.0)}, Rgb(0, 1.0), BlendMode::kErase);
    }
    return canvas.ToPicture();
}

// The beam: a narrow searing ray from the dome outward, white at its core and red at its edges; the fortress end at
// the bottom.
SpritePicture Beam()
{
    Canvas canvas(32, 160);
    // Each pixel is coloured by a function of (x, y). The alpha falls to zero 15 pixels either
    // side of the centre column at x 16.
    canvas.Fill({RectContour(0, 0, 32, 160)}, [](double x, double y) {
        // Example: x = 16 gives core 1 and the colour (1, 1, 0.9), near white. x = 8.5 gives
        // across 0.5 and core 0.75, so green is 0.80 and blue 0.55. At x 1 and x 31, core and
        // alpha reach 0.
        const double across = std::fabs(x - 16.0) / 15.0;
        // The fade factor rises from 0.55 at the top (the far end) to 1.0 at y 160, so the ray is
        // most opaque at the fortress end. Peak alpha is 0.9.
        const double fade = 0.55 + 0.45 * (y / 160.0);
        const double core = std::max(0.0, 1.0 - across * across);
        return Colour {1.0, 0.55 + 0.45 * core * core, 0.3 + 0.6 * core * core * core, 0.9 * core * fade};
    });
    canvas.Blur(1.0);
    return canvas.ToPicture();
}

bool AddSheets(ContentFile& file)
{
    // Each sheet holds a single picture with a zero frame rate.
    SheetSettings still;
    still.frameRate = 0.0;
    // The && chain stops at the first AddSheet that fails and returns false. Hull() and Dome() are
    // painted a second time for their wrecks, because Wreck takes its canvas by value and blackens
    // it.
    return file.AddSheet(kHullSheet, "Fortress hull", {Hull().ToPicture()}, still)
        && file.AddSheet(kDomeSheet, "Fortress dome", {Dome().ToPicture()}, still)
        && file.AddSheet(kHullWreckSheet, "Fortress hull, wrecked", {Wreck(Hull(), 331)}, still)
        && file.AddSheet(kDomeWreckSheet, "Fortress dome, wrecked", {Wreck(Dome(), 332)}, still)
        && file.AddSheet(kBeamSheet, "Fortress beam", {Beam()}, still)
        && file.AddSheet(kBastionSheet, "Fortress bastion", {Bastion().ToPicture()}, still);
}

// ---- Sounds ------------------------------------------------------------------------------------------------------

// Tracks grinding over a deep diesel throb, whole periods so that it loops.
std::vector<int16_t> Rumble(uint32_t seed)
{
    // The seed keeps the grind noise the same on every build.
    std::minstd_rand noise(seed);
    std::uniform_real_distribution<double> spread(-1.0, 1.0);
    const auto frames = static_cast<size_t>(kRate);
    std::vector<int16_t> samples(frames);
    double grind = 0.0;
    for (size_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / kRate;
        // A one-pole low-pass filter: each value keeps 97% of the last and adds 3% of fresh noise.
        // This turns white noise into a low grind.
        grind = 0.97 * grind + 0.03 * spread(noise);
        // The 6 Hz throb swings the tone's level between 0.2 and 1.0. The 6, 44 and 88 Hz waves
        // each complete whole cycles in the clip's one second.
        const double throb = 0.6 + 0.4 * std::sin(2.0 * kPi * 6.0 * t);
        samples[i] = Clip(throb * (0.3 * std::sin(2.0 * kPi * 44.0 * t) + 0.12 * std::sin(2.0 * kPi * 88.0 * t))
            + 0.8 * grind);
    }
    return samples;
}

// A falling whistle, then a deep thump.
std::vector<int16_t> Strike(uint32_t seed)
{
    std::minstd_rand noise(seed);
    std::uniform_real_distribution<double> spread(-1.0, 1.0);
    // 1.2 seconds in all: a 0.7 s whistle, then 0.5 s of thump.
    const auto frames = static_cast<size_t>(kRate * 1.2);
    std::vector<int16_t> samples(frames);
    double phase = 0.0;
    for (size_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / kRate;
        double value = 0.0;
        if (t < 0.7) {
            // The phase is accumulated rather than computed as sin(2πft), so the falling frequency
            // changes without jumps. It goes from 1400 Hz at the start to 1400 − 1200·0.7 = 560 Hz
            // at 0.7 s.
            phase += 2.0 * kPi * (1400.0 - 1200.0 * t) / kRate;
            // The whistle swells linearly from silence to an amplitude of 0.25.
            value = 0.25 * std::sin(phase) * (t / 0.7);
        } else {
            const double after = t - 0.7;
            // The thump decays as e^(−7·after). It halves in about 0.1 s and is down to about 0.03
            // by the end of the clip.
            value = std::exp(-after * 7.0) * (0.7 * std::sin(2.0 * kPi * 55.0 * after) + 0.4 * spread(noise));
        }
        samples[i] = Clip(value);
    }
    return samples;
}

// A searing electric hum sweeping up.
std::vector<int16_t> BeamHum()
{
    const auto frames = static_cast<size_t>(kRate * 0.8);
    std::vector<int16_t> samples(frames);
    double phase = 0.0;
    for (size_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / kRate;
        // The frequency climbs from 180 Hz to 180 + 260·0.8 = 388 Hz. The third harmonic at 0.15
        // adds buzz.
        phase += 2.0 * kPi * (180.0 + 260.0 * t) / kRate;
        // The sound fades in over 0.05 s (t·20 reaches 1) and out over the last 0.1 s ((0.8 −
        // t)·10), so neither end clicks.
        const double envelope = std::min(1.0, t * 20.0) * std::min(1.0, (0.8 - t) * 10.0);
        samples[i] = Clip(envelope * (0.3 * std::sin(phase) + 0.15 * std::sin(3.0 * phase)));
    }
    return samples;
}

// A two-tone klaxon, three times.
std::vector<int16_t> Alarm()
{
    const auto frames = static_cast<size_t>(kRate * 1.8);
    std::vector<int16_t> samples(frames);
    for (size_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / kRate;
        // The tone swaps every 0.3 s, 620 Hz then 470 Hz. The 1.8 s clip holds three 0.6 s cycles.
        const double tone = std::fmod(t, 0.6) < 0.3 ? 620.0 : 470.0;
        // Taking the sign of the sine makes a square wave with an amplitude of 0.35 × 0.6 = 0.21.
        samples[i] = Clip(0.35 * (std::sin(2.0 * kPi * tone * t) > 0.0 ? 1.0 : -1.0) * 0.6);
    }
    return samples;
}

// The tractor beam's warbling pull.
std::vector<int16_t> Tractor()
{
    const auto frames = static_cast<size_t>(kRate * 2.0);
    std::vector<int16_t> samples(frames);
    double phase = 0.0;
    for (size_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / kRate;
        // The frequency wobbles five times a second between 180 and 420 Hz (300 ± 120). The phase
        // is accumulated so the wobble stays smooth.
        phase += 2.0 * kPi * (300.0 + 120.0 * std::sin(2.0 * kPi * 5.0 * t)) / kRate;
        // The sound fades in over the first 0.25 s. It has no fade-out.
        samples[i] = Clip(0.3 * std::sin(phase) * std::min(1.0, t * 4.0));
    }
    return samples;
}

// A low horn blast as the fortress rises.
std::vector<int16_t> Horn()
{
    const auto frames = static_cast<size_t>(kRate * 1.5);
    std::vector<int16_t> samples(frames);
    for (size_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / kRate;
        // Attack over the first 0.125 s (t·8), release over the last 0.25 s ((1.5 − t)·4).
        const double envelope = std::min(1.0, t * 8.0) * std::min(1.0, (1.5 - t) * 4.0);
        samples[i] = Clip(envelope * (0.3 * std::sin(2.0 * kPi * 73.0 * t) + 0.2 * std::sin(2.0 * kPi * 110.0 * t)
            + 0.1 * std::sin(2.0 * kPi * 146.0 * t)));
    }
    return samples;
}

bool AddSounds(ContentFile& file)
{
    constexpr uint32_t kPitch = 38;
    // Each plan gives a category ID, a name and its clips, and the taunt category carries two
    // lines. Seeds 91 and 92 keep the noisy clips the same on every build.
    const std::vector<scenariosounds::CategoryPlan> categories = {
        {kRumbleCategory, "Fortress rumble", {Rumble(91)}},
        {kStrikeCategory, "Fortress strike", {Strike(92)}},
        {kBeamCategory, "Fortress beam", {BeamHum()}},
        {kAlarmCategory, "Fortress alarm", {Alarm()}},
        {kTractorCategory, "Fortress tractor beam", {Tractor()}},
        {kHornCategory, "Fortress horn", {Horn()}},
        {kArrivalVoice, "Fortress commander arrives", {RadioLine("The bastion rises. Turn back, little bird.", kPitch)}},
        {kTauntVoice, "Fortress commander taunts",
            {RadioLine("Your guns only scratch the paint.", kPitch), RadioLine("Come closer. The beam is warm.", kPitch)}},
        {kDefeatVoice, "Fortress commander defeated", {RadioLine("No! The walls are falling!", kPitch)}},
        {kStealVoice, "Fortress commander steals", {RadioLine("If I go down, your plane comes with me!", kPitch)}},
    };
    return scenariosounds::AddCategories(file, categories, kFirstSoundID);
}

// ---- Record ------------------------------------------------------------------------------------------------------

void Reference(uint32_t& on, uint32_t& id, uint32_t value)
{
    // Each optional reference is an on flag plus an ID, and this helper always sets the two
    // together.
    on = 1;
    id = value;
}

void Turret(GroundBossPropertiesResource& r, uint32_t slot, uint32_t id, float x, float y, float angle, bool onBase)
{
    // The slot index is written without checks, so it must lie within the record's turret arrays.
    // onBase is stored as 1 or 0.
    r.turretOn[slot] = 1;
    r.turretID[slot] = id;
    r.turretX[slot] = x;
    r.turretY[slot] = y;
    r.turretAngle[slot] = angle;
    r.turretOnBase[slot] = onBase ? 1 : 0;
}

void Circle(GroundBossPropertiesResource& r, float x, float y, float radius, bool explodes)
{
    // Takes the next index from circleCount and advances it. Calls therefore fill consecutive
    // slots in call order, starting from whatever count the record already holds.
    const uint32_t c = r.circleCount++;
    r.circleOn[c] = 1;
    r.circleX[c] = x;
    r.circleY[c] = y;
    r.circleRadius[c] = radius;
    r.circleExplodes[c] = explodes ? 1 : 0;
}

GroundBossPropertiesResource Fortress()
{
    // Value-initialising zeroes every field. The layout's defaults are then written over those
    // bytes, and the result of SetDefaults is discarded. The header and the fields below override
    // the defaults.
    GroundBossPropertiesResource r {};
    (void)recordLayout<GroundBossPropertiesResource>.SetDefaults({reinterpret_cast<uint8_t*>(&r), sizeof(r)});
    r.header = ResourceVersionHeader::Make(GroundBossPropertiesResource::kType, ResourceVersionHeader::kFirstVersion);
    // snprintf truncates to the buffer's size and terminates the string, so an overlong name
    // cannot overrun the field.
    snprintf(r.nameText1, sizeof(r.nameText1), "%s", "Iron");
    snprintf(r.nameText2, sizeof(r.nameText2), "%s", "Bastion");
    snprintf(r.shortText, sizeof(r.shortText), "%s", "Land fortress");
    // The four picture references name the sheet IDs that AddSheets adds.
    Reference(r.baseImageOn, r.baseImageID, kHullSheet);
    Reference(r.upperImageOn, r.upperImageID, kDomeSheet);
    Reference(r.baseWreckImageOn, r.baseWreckImageID, kHullWreckSheet);
    Reference(r.upperWreckImageOn, r.upperWreckImageID, kDomeWreckSheet);
    r.baseAltitude = 0.0f;
    r.upperAltitude = 6.0f;
    r.turretAltitude = 8.0f;
    // Guns and flak at the hull's corners, missiles on the dome's shoulders.
    Turret(r, 0, kGunTurret, -58.0f, 58.0f, 0.0f, true);
    Turret(r, 1, kGunTurret, 58.0f, 58.0f, 0.0f, true);
    Turret(r, 2, kFlakTurret, -58.0f, -58.0f, 180.0f, true);
    Turret(r, 3, kFlakTurret, 58.0f, -58.0f, 180.0f, true);
    Turret(r, 4, kMissileTurret, -30.0f, -14.0f, 0.0f, false);
    Turret(r, 5, kMissileTurret, 30.0f, -14.0f, 0.0f, false);
    // Two tentacles reach out from the flanks; while they stand, they shield the hull.
    for (uint32_t t = 0; t < 2; ++t) {
        r.tentacleOn[t] = 1;
        r.tentacleID[t] = kTentacle;
        // The tentacles stand at x −74 and 74 and face −90° and 90°, each pointing away from its
        // own flank.
        r.tentacleX[t] = t == 0 ? -74.0f : 74.0f;
        r.tentacleY[t] = 0.0f;
        r.tentacleAngle[t] = t == 0 ? -90.0f : 90.0f;
        r.tentacleOnBase[t] = 1;
    }
    // Bastions at the four diagonal corners, lying on the ground.
    for (uint32_t p = 0; p < 4; ++p) {
        // Angles 45°, 135°, 225° and 315° at radius 96 place each bastion at about (±67.9, ±67.9).
        // partAngle turns them 0°, 90°, 180° and 270° in the same order.
        const double a = kPi / 4.0 + p * kPi / 2.0;
        r.partOn[p] = 1;
        r.partImageID[p] = kBastionSheet;
        r.partX[p] = static_cast<float>(96.0 * std::cos(a));
        r.partY[p] = static_cast<float>(96.0 * std::sin(a));
        r.partAngle[p] = static_cast<float>(p * 90.0);
        r.partAltitude[p] = 3.0f;
    }
    Reference(r.impactExplosionOn, r.impactExplosionID, kSmallHitExplosion);
    Reference(r.deathExplosionOn, r.deathExplosionID, kLargeExplosion);
    Reference(r.finalExplosionOn, r.finalExplosionID, kLargeExplosion);
    Reference(r.preDeathExplosionOn, r.preDeathExplosionID, kLargeExplosion);
    r.dyingDuration = 4.0f;
    // Three damage emitters: smoke at (−40, 20) and (40, 20), and fire at (0, −30).
    for (uint32_t e = 0; e < 3; ++e) {
        r.damageEmitterOn[e] = 1;
        r.damageEmitterID[e] = e == 2 ? particleids::kFire : particleids::kSmoke;
        r.damageEmitterX[e] = e == 0 ? -40.0f : (e == 1 ? 40.0f : 0.0f);
        r.damageEmitterY[e] = e == 2 ? -30.0f : 20.0f;
    }
    r.damageEmitterRate = 10.0f;
    r.healthMin = 900.0f;
    r.healthMax = 1000.0f;
    // Five collision circles: a core of radius 56 and four corners of radius 26 at (±52, ±52).
    // Only the core and the corners (−52, 52) and (52, −52) have explodes set.
    Circle(r, 0.0f, 0.0f, 56.0f, true);
    Circle(r, -52.0f, 52.0f, 26.0f, true);
    Circle(r, 52.0f, 52.0f, 26.0f, false);
    Circle(r, -52.0f, -52.0f, 26.0f, false);
    Circle(r, 52.0f, -52.0f, 26.0f, true);
    r.awarenessDistance = 420.0f;
    r.destructionScore = 5000;
    r.destructionScorePerLevel = 500;
    r.awardsComponents = 1;
    r.componentCount = 2;
    r.launchersOn = 1;
    // Two launchers on the centre line at y 58 and −58, angled 0° and 180°. Both launch the light
    // fighter and share launchInterval.
    for (uint32_t l = 0; l < 2; ++l) {
        r.launcherOn[l] = 1;
        r.launcherAircraftID[l] = kLightFighter;
        r.launcherX[l] = 0.0f;
        r.launcherY[l] = l == 0 ? 58.0f : -58.0f;
        r.launcherAngle[l] = l == 0 ? 0.0f : 180.0f;
    }
    r.launchInterval = 24.0f;
    Reference(r.droneSoundOn, r.droneSoundID, kRumbleCategory);
    Reference(r.impactSoundOn, r.impactSoundID, kImpactCategory);
    Reference(r.dyingSoundOn, r.dyingSoundID, kAlarmCategory);
    r.spareSoundID = kNone;
    Reference(r.finalSoundOn, r.finalSoundID, kExplosionCategory);
    Reference(r.startSoundOn, r.startSoundID, kHornCategory);
    // It crawls round a wide circle while its dome tracks the player.
    r.motionType = 4;
    r.speed = 14.0f;
    r.motionRange = 220.0f;
    r.upperTurnMode = 6;
    r.upperTurnRate = 50.0f;
    r.upperTurnAcceleration = 90.0f;
    r.upperOffsetX = 0.0f;
    r.upperOffsetY = -6.0f;
    r.upperImageOnTop = 1;
    r.dropsGoodies = 1;
    // Slot 0 drops two to three money goodies; slot 1 drops exactly one shield.
    r.goodyOn[0] = r.goodyOn[1] = 1;
    r.goodyID[0] = kMoneyGoody;
    r.goodyCountMin[0] = 2;
    r.goodyCountMax[0] = 3;
    r.goodyID[1] = kShieldGoody;
    r.goodyCountMin[1] = r.goodyCountMax[1] = 1;
    // The strike rains fire at a random point around it; the beam sweeps toward the player.
    Reference(r.strikeParticleOn, r.strikeParticleID, particleids::kFire);
    r.strikeParticleRate = 24.0f;
    r.strikeRadius = 30.0f;
    r.strikeTimeMin = 1.0f;
    r.strikeTimeMax = 2.0f;
    r.strikeDamage = 6.0f;
    r.strikeSoundID = kStrikeCategory;
    r.strikePauseMin = 1.0f;
    r.strikePauseMax = 2.5f;
    r.reachMin = 140.0f;
    r.reachMax = 260.0f;
    r.strikeMode = 1;
    r.strikeTriggerDistance = 360.0f;
    Reference(r.beamImageOn, r.beamImageID, kBeamSheet);
    r.beamStrength = 0.85f;
    r.beamSweepAngleMin = 20.0f;
    r.beamSweepAngleMax = 70.0f;
    r.beamSweepTimeMin = 0.6f;
    r.beamSweepTimeMax = 1.2f;
    r.beamTriggerDistance = 320.0f;
    r.beamSoundID = kBeamCategory;
    r.pilot.pilotInteractionFlag = 1;
    r.pilot.pilotPlacard = kCommanderPlacard;
    Reference(r.pilot.arrivalOn, r.pilot.arrivalID, kArrivalVoice);
    Reference(r.pilot.tauntOn, r.pilot.tauntID, kTauntVoice);
    Reference(r.pilot.defeatOn, r.pilot.defeatID, kDefeatVoice);
    r.pilot.awayID = kNone;
    r.pilot.pilotIntervalMin = 18.0f;
    r.pilot.pilotIntervalMax = 30.0f;
    // Its fall releases an air boss and a snake boss, and it takes the player's plane with it if it can.
    r.spawnsBosses = 1;
    // Only slot 0 of each spawn list is filled.
    r.spawnBossID[0] = kAirBoss;
    r.spawnsSnakeBosses = 1;
    r.spawnSnakeBossID[0] = kSnakeBoss;
    r.stealsAircraft = 1;
    Reference(r.stealSoundOn, r.stealSoundID, kTractorCategory);
    Reference(r.stealPlacardSoundOn, r.stealPlacardSoundID, kStealVoice);
    r.dyingDistortion = 4;
    r.destroyDistortion = 7;
    return r;
}

bool AddGroundBossContent(GeneratedScenario scenario, ContentFile& file)
{
    (void)scenario; // both scenarios field the fortress
    // The record is built first. It is added only if the sheets and sounds were added, since the
    // && chain stops at the first failure.
    const GroundBossPropertiesResource fortress = Fortress();
    return AddSheets(file) && AddSounds(file) && file.AddRecord(kFortress, "Iron Bastion", fortress);
}
KESTROVA_SCENARIO_CONTENT(AddGroundBossContent, 47);

} // namespace
