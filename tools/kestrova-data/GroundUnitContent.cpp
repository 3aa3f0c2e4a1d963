// Generated scenario content: the ground units of both scenarios ('EGND' records) with their painted hulls, upper
// parts, wrecks and the radar's beam, and their engine, radar, flak and beam sounds.
#include "Canvas.h"
#include "ContentFile.h"
#include "ParticleIDs.h"
#include "ScenarioContent.h"
#include "ScenarioSounds.h"

#include "ground/GroundUnitPropertiesResource.h"
#include "foundation/ResourceVersionHeader.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace {

using scenariosounds::Clip;
using scenariosounds::kRate;

constexpr double kPi = 3.14159265358979323846;

// ---- IDs ---------------------------------------------------------------------------------------------------------
// 'EGND' records; the maps' ground-unit layers place them (MapContent.cpp).
enum UnitID : uint32_t { kTank = 1000, kFlakTruck = 1001, kMissileBattery = 1002, kRadarTower = 1003, kLandCarrier = 1004 };
// Sheets 29000-29299: four per unit (hull, upper part, hull wreck, upper wreck), then the beam.
constexpr uint32_t kFirstSheet = 29000;
constexpr uint32_t kSheetsPerUnit = 4;
// The beam sheet lies beyond the twenty unit sheets, 29000 to 29019, that five units of four
// occupy.
constexpr uint32_t kBeamSheet = 29100;
// Records of the other families (WeaponsContent.cpp, EffectsContent.cpp, EnemyAircraftContent.cpp,
// PickupsContent.cpp, ScenarioSoundsContent.cpp).
constexpr uint32_t kGunTurret = 1000;
constexpr uint32_t kFlakTurret = 1001;
constexpr uint32_t kMissileTurret = 1002;
constexpr uint32_t kSmallHitExplosion = 1000;
constexpr uint32_t kLargeExplosion = 1001;
constexpr uint32_t kLightFighter = 1000;
constexpr uint32_t kShieldGoody = 1002;
constexpr uint32_t kMoneyGoody = 1003;
constexpr uint32_t kFuelGoody = 1000;
constexpr uint32_t kExplosionCategory = 1000;
constexpr uint32_t kImpactCategory = 1015;
// This family's sound categories (1100-1109) and effects (20910 on; 20900 and 20901 are the maps' own).
enum SoundCategory : uint32_t {
    kTrackedEngineCategory = 1100,
    kTruckEngineCategory,
    kRadarHumCategory,
    kFlakCategory,
    kBeamCategory,
    kCarrierEngineCategory,
};
constexpr uint32_t kFirstSoundID = 20910;

// ---- Painting ----------------------------------------------------------------------------------------------------
// Pictures have the unit's front at the top (image y down); sizes in pixels, one pixel a map unit.

struct Livery {
    // The body colour fills the plates and their shading; the trim colour marks small accents.
    Colour body;
    Colour trim;
};

Paint Panel(double x0, double x1, const Colour& base)
{
    // A left-to-right gradient over x0 to x1, from the base mixed 22% toward white to the shaded
    // base. It does not change with y.
    return LinearGradient({x0, 0}, {x1, 0}, Mix(base, Rgb(0xFFFFFF), 0.22), Shade(base, 0.62));
}

// Charred: darkened, the colour drained toward soot, scorched patches and a torn edge.
void Scorch(Canvas& canvas, uint32_t seed)
{
    // Seeding keeps each wreck the same on every build. Reordering the draws below changes every
    // later patch and tear.
    std::minstd_rand random(seed);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    // Atop blending darkens only the painted area and leaves the transparent surroundings
    // untouched.
    canvas.FillAll(Solid(Rgb(0x141008)), BlendMode::kAtop, 0.55);
    for (int patch = 0; patch < 7; ++patch) {
        // Patch centres keep to the middle 70% of the picture (from 15% to 85%). Radii run from 3
        // to 9, with the height at 80% of the width.
        const double cx = canvas.Width() * (0.15 + 0.7 * unit(random));
        const double cy = canvas.Height() * (0.15 + 0.7 * unit(random));
        const double r = 3.0 + 6.0 * unit(random);
        canvas.Fill({EllipseContour(cx, cy, r, r * 0.8)},
            RadialGradient({cx, cy}, r, Rgb(0x050403, 0.95), Rgb(0x2A1A10, 0.0)), BlendMode::kAtop);
    }
    for (int tear = 0; tear < 3; ++tear) {
        const double cx = canvas.Width() * unit(random);
        const double cy = canvas.Height() * unit(random);
        // Three tears, each erasing a 4 × 3 hole anywhere on the picture.
        canvas.Fill({EllipseContour(cx, cy, 4.0, 3.0)}, Rgb(0, 1.0), BlendMode::kErase);
    }
    // A single glowing ember at 55% across and 45% down, painted last so it sits over the soot.
    canvas.Fill({EllipseContour(canvas.Width() * 0.55, canvas.Height() * 0.45, 2.5, 2.5)}, Rgb(0xFF7020, 0.8),
        BlendMode::kAtop);
}

// Tracks down both sides with their links, a hull between them with an engine grille at the back.
Canvas TrackedHull(uint32_t width, uint32_t length, const Livery& livery)
{
    Canvas canvas(width, length);
    // Each track is 22% of the width. For the 40-pixel tank that is 8.8 pixels, so the right track
    // starts at 40 − 1 − 8.8 = 30.2.
    const double track = width * 0.22;
    for (const double x0 : {1.0, width - 1.0 - track}) {
        canvas.Fill({RoundedRectContour(x0, 1.0, x0 + track, length - 1.0, 3.0)}, Rgb(0x2A2A26));
        // Links every 4 pixels from y 3 while below length − 3. On the 54-pixel tank hull that
        // gives 12 links per track.
        for (double y = 3.0; y < length - 3.0; y += 4.0)
            canvas.Fill({RectContour(x0 + 1.0, y, x0 + track - 1.0, y + 1.4)}, Rgb(0x4A4A42));
    }
    // The body spans from one pixel inside each track's inner edge (x 7.8 to 32.2 on the tank),
    // overlapping the tracks so no gap shows.
    canvas.Fill({RoundedRectContour(track - 1.0, 3.0, width - track + 1.0, length - 3.0, 4.0)},
        Panel(track, width - track, livery.body));
    canvas.Fill({RectContour(track + 2.0, length * 0.12, width - track - 2.0, length * 0.16)}, Shade(livery.body, 0.7));
    // Grille bars every 3 pixels in the rear band from 74% to 90% of the length. For length 54
    // they fall at y 39.96, 42.96 and 45.96.
    for (double y = length * 0.74; y < length * 0.9; y += 3.0)
        canvas.Fill({RectContour(width * 0.36, y, width * 0.64, y + 1.2)}, Shade(livery.body, 0.45));
    canvas.Fill({EllipseContour(width * 0.3, length * 0.86, 1.6, 1.6)}, livery.trim);
    canvas.Outline(0.8, Shade(livery.body, 0.3));
    canvas.DropShadow(0.0, 0.0, 1.2, 0.35);
    return canvas;
}

Canvas TankTurretRing(const Livery& livery)
{
    Canvas canvas(34, 34);
    canvas.Fill({EllipseContour(17, 17, 15.5, 15.5)},
        RadialGradient({12, 12}, 24, Mix(livery.body, Rgb(0xFFFFFF), 0.3), Shade(livery.body, 0.55)));
    // Circles of radius 15.5 and 13 are passed in one Fill, marking the ring's rim band.
    canvas.Fill({EllipseContour(17, 17, 15.5, 15.5), EllipseContour(17, 17, 13.0, 13.0)}, Shade(livery.body, 0.5));
    canvas.Fill({RoundedRectContour(22, 22, 29, 28, 1.5)}, Shade(livery.body, 0.75));
    canvas.Fill({EllipseContour(9, 24, 2.2, 2.2)}, livery.trim);
    canvas.Outline(0.8, Shade(livery.body, 0.3));
    return canvas;
}

// A cab at the front, a flatbed behind with its rails, six wheels.
Canvas TruckHull(const Livery& livery)
{
    Canvas canvas(38, 66);
    // Three axles at y 12, 40 and 54, each with a wheel on both sides, make six wheels. They are
    // painted first, so the cab and bed cover their inner edges.
    for (const double y : {12.0, 40.0, 54.0}) {
        canvas.Fill({RoundedRectContour(1, y, 7, y + 9, 2)}, Rgb(0x1E1E1C));
        canvas.Fill({RoundedRectContour(31, y, 37, y + 9, 2)}, Rgb(0x1E1E1C));
    }
    canvas.Fill({RoundedRectContour(5, 2, 33, 22, 4)}, Panel(5, 33, livery.body));
    canvas.Fill({RoundedRectContour(8, 4, 30, 9, 2)}, Rgb(0x7AA4C0));
    canvas.Fill({RoundedRectContour(4, 24, 34, 64, 2)}, Panel(4, 34, Shade(livery.body, 0.85)));
    // Bed rails at x 8, 14, 20 and 26; x 32 fails the bound.
    for (double x = 8.0; x < 32.0; x += 6.0)
        canvas.Fill({RectContour(x, 26, x + 1.2, 62)}, Shade(livery.body, 0.6));
    // The trim bar at y 23 to 25 fills the gap between the cab, which ends at 22, and the bed,
    // which starts at 24.
    canvas.Fill({RectContour(5, 23, 33, 25)}, livery.trim);
    canvas.Outline(0.8, Shade(livery.body, 0.3));
    canvas.DropShadow(0.0, 0.0, 1.2, 0.35);
    return canvas;
}

// A ring of sandbags around a concrete floor.
Canvas Emplacement(const Livery& livery)
{
    Canvas canvas(60, 60);
    canvas.Fill({EllipseContour(30, 30, 22, 22)}, RadialGradient({26, 26}, 30, Rgb(0x8A8A80), Rgb(0x4E4E48)));
    for (int bag = 0; bag < 18; ++bag) {
        // Bags every 20°, measured clockwise from the top: a = 0 gives (30, 5) and a = 90° gives
        // (55, 30).
        const double a = 2.0 * kPi * bag / 18.0;
        // Bags 13 and 14 sit at 260° and 280°. Skipping them leaves a gap on the left around (5,
        // 30), with 16 bags remaining.
        if (bag == 13 || bag == 14)
            continue; // the way in
        const double cx = 30.0 + 25.0 * std::sin(a);
        const double cy = 30.0 - 25.0 * std::cos(a);
        // Each bag is a 10 × 6 rounded box rotated by its angle and then moved into place, so its
        // long side follows the ring.
        const Affine turn = Affine::Rotate(a).Then(Affine::Translate(cx, cy));
        canvas.Fill(Transformed({RoundedRectContour(-5, -3, 5, 3, 2.5)}, turn),
            Mix(livery.body, Rgb(0xB8A878), 0.5 + 0.15 * (bag % 3)));
    }
    canvas.Fill({RectContour(24, 24, 36, 36)}, Rgb(0x3A3A36), BlendMode::kNormal, 0.35);
    canvas.Outline(0.6, Rgb(0x3A3428));
    canvas.DropShadow(0.0, 0.0, 1.5, 0.3);
    return canvas;
}

// A square pad on four lattice legs.
Canvas TowerBase(const Livery& livery)
{
    Canvas canvas(52, 52);
    // Four legs run from the feet at the corners (8 or 44, 8 or 44) to the centre (26, 26). The
    // pad painted later covers their inner ends.
    for (const double cx : {8.0, 44.0}) {
        for (const double cy : {8.0, 44.0}) {
            canvas.Fill(StrokeShape({{cx, cy}, {26, 26}}, 2.2), Shade(livery.body, 0.55));
            canvas.Fill({EllipseContour(cx, cy, 3.5, 3.5)}, Rgb(0x6A6A64));
        }
    }
    canvas.Fill(StrokeShape({{8, 8}, {44, 8}, {44, 44}, {8, 44}}, 1.2, true), Shade(livery.body, 0.45));
    canvas.Fill({RoundedRectContour(16, 16, 36, 36, 3)}, Panel(16, 36, livery.body));
    canvas.Fill({EllipseContour(26, 26, 5, 5)}, livery.trim);
    canvas.DropShadow(0.0, 0.0, 1.0, 0.3);
    return canvas;
}

// The dish: a shallow arc with its feed horn in front.
Canvas RadarDish(const Livery& livery)
{
    Canvas canvas(48, 24);
    Contour arc;
    // The front edge is a parabola, x = 24 + 22t and y = 10 + 6t², for t from −1 to 1. Its ends
    // are at (2, 16) and (46, 16) and its middle at (24, 10).
    for (int k = 0; k <= 24; ++k) {
        const double t = -1.0 + 2.0 * k / 24.0;
        arc.push_back({24.0 + 22.0 * t, 10.0 + 6.0 * t * t});
    }
    // The back edge runs in reverse, x = 24 + 21t and y = 15 + 5t², so the two halves form one
    // closed crescent. It is 5 pixels thick in the middle and 4 at the tips.
    for (int k = 24; k >= 0; --k) {
        const double t = -1.0 + 2.0 * k / 24.0;
        arc.push_back({24.0 + 21.0 * t, 15.0 + 5.0 * t * t});
    }
    canvas.Fill({arc}, LinearGradient({0, 8}, {0, 20}, Rgb(0xE4E8EC), Rgb(0x7A8088)));
    // The feed horn's rod rises from the dish's back edge at (24, 15) to its tip at (24, 4),
    // toward the picture's front.
    canvas.Fill(StrokeShape({{24, 15}, {24, 4}}, 1.6), Rgb(0x50545A));
    canvas.Fill({EllipseContour(24, 4, 2.2, 2.2)}, livery.trim);
    canvas.Outline(0.6, Rgb(0x30343A));
    return canvas;
}

// The land carrier: a long armoured deck on wheels with a launch rail down its middle.
Canvas CarrierHull(const Livery& livery)
{
    Canvas canvas(76, 124);
    // Wheels every 18 pixels from y 8 while below 118 give seven per side, at y 8 through 116.
    for (double y = 8.0; y < 118.0; y += 18.0) {
        canvas.Fill({RoundedRectContour(1, y, 9, y + 12, 3)}, Rgb(0x1C1C1A));
        canvas.Fill({RoundedRectContour(67, y, 75, y + 12, 3)}, Rgb(0x1C1C1A));
    }
    Contour deck = {{18, 2}, {58, 2}, {71, 16}, {71, 118}, {62, 122}, {14, 122}, {5, 118}, {5, 16}};
    canvas.Fill({deck}, Panel(5, 71, livery.body));
    canvas.Fill({RectContour(31, 6, 45, 104)}, Rgb(0x3A3C40));
    // Nine centre-line dashes at y 10, 20 and so on up to 90, all within the rail's y 6 to 104.
    for (double y = 10.0; y < 100.0; y += 10.0)
        canvas.Fill({RectContour(37, y, 39, y + 5)}, Rgb(0xE8D040));
    // A trim arrowhead caps the rail's front end, pointing up to (38, 0).
    canvas.Fill({{{31, 6}, {38, 0}, {45, 6}}}, livery.trim);
    canvas.Fill({RoundedRectContour(12, 104, 64, 118, 3)}, Shade(livery.body, 0.7));
    // Ten vents at x 16, 21 and so on up to 61, in the stern block at y 104 to 118.
    for (double x = 16.0; x < 62.0; x += 5.0)
        canvas.Fill({RectContour(x, 107, x + 2, 115)}, Shade(livery.body, 0.45));
    canvas.Outline(0.8, Shade(livery.body, 0.3));
    canvas.DropShadow(0.0, 0.0, 1.5, 0.35);
    return canvas;
}

Canvas CarrierIsland(const Livery& livery)
{
    Canvas canvas(20, 32);
    canvas.Fill({RoundedRectContour(2, 2, 18, 30, 3)}, Panel(2, 18, Mix(livery.body, Rgb(0xFFFFFF), 0.1)));
    canvas.Fill({RoundedRectContour(4, 4, 16, 9, 1.5)}, Rgb(0x6A9ABA));
    canvas.Fill({EllipseContour(10, 20, 3, 3)}, Shade(livery.body, 0.5));
    canvas.Fill(StrokeShape({{10, 20}, {10, 27}}, 1.0), livery.trim);
    canvas.Outline(0.7, Shade(livery.body, 0.3));
    // This shadow is offset by (1, 1), where the other pictures in this file use (0, 0).
    canvas.DropShadow(1.0, 1.0, 1.0, 0.4);
    return canvas;
}

// The beam: a cone of light widening away from the unit, brightest down its axis; the unit end is at the bottom.
SpritePicture Beam()
{
    Canvas canvas(48, 128);
    // The cone is 4 pixels wide at the bottom (x 22 to 26), where the unit is, and widens to x 2
    // to 46 at the top.
    const Contour cone = {{22, 127}, {26, 127}, {46, 1}, {2, 1}};
    canvas.Fill({cone}, [](double x, double y) {
        const double along = 1.0 - y / 128.0;
        // half is the cone's half-width plus half a pixel: 2.5 at the bottom and 24.5 at the top.
        // At y 64 it is 13.5.
        const double half = 2.0 + 22.0 * (1.0 - y / 128.0) + 0.5;
        const double across = std::fabs(x - 24.0) / half;
        // Light falls from 1 at the bottom to 0.3 at the top, and away from the axis as 1 −
        // across². At (24, 64) the light is 0.65, giving alpha 0.52.
        const double light = (1.0 - along * 0.7) * std::max(0.0, 1.0 - across * across);
        return Colour {0.85, 0.95, 0.75, 0.8 * light};
    });
    canvas.Blur(1.5);
    return canvas.ToPicture();
}

SpritePicture Wreck(Canvas canvas, uint32_t seed)
{
    // Scorch works on the copy passed in by value, so the caller's canvas keeps its unburnt paint.
    Scorch(canvas, seed);
    return canvas.ToPicture();
}

bool AddSheets(ContentFile& file)
{
    SheetSettings still;
    still.frameRate = 0.0;
    // Each livery pairs a body colour with a trim colour. Grey serves both the missile battery and
    // the radar tower.
    const Livery olive {Rgb(0x5E6A3E), Rgb(0xC8A030)};
    const Livery sand {Rgb(0x9A8458), Rgb(0xC04028)};
    const Livery grey {Rgb(0x6E747A), Rgb(0xD04030)};
    const Livery navy {Rgb(0x4C5866), Rgb(0xE0C040)};
    struct Sheets {
        UnitID unit;
        const char* name;
        Canvas hull;
        bool hasUpper;
        Canvas upper;
    };
    const std::vector<Sheets> sheets = {
        {kTank, "Tank", TrackedHull(40, 54, olive), true, TankTurretRing(olive)},
        {kFlakTruck, "Flak truck", TruckHull(sand), false, Canvas(1, 1)},
        {kMissileBattery, "Missile battery", Emplacement(grey), false, Canvas(1, 1)},
        {kRadarTower, "Radar tower", TowerBase(grey), true, RadarDish(grey)},
        {kLandCarrier, "Land carrier", CarrierHull(navy), true, CarrierIsland(navy)},
    };
    for (const Sheets& unit : sheets) {
        // Example: the radar tower (1003) starts at 29000 + 4·3 = 29012. Its sheets are hull
        // 29012, upper 29013, hull wreck 29014 and upper wreck 29015.
        const uint32_t first = kFirstSheet + kSheetsPerUnit * (unit.unit - kTank);
        const std::string name(unit.name);
        // Wrecks are seeded with the unit ID, or the ID plus 50 for the upper part, so each
        // differs yet stays the same on every build. Units without an upper part leave their +1
        // and +3 sheets unused.
        if (!file.AddSheet(first, (name + " hull").c_str(), {unit.hull.ToPicture()}, still)
            || !file.AddSheet(first + 2, (name + " hull wreck").c_str(), {Wreck(unit.hull, unit.unit)}, still))
            return false;
        if (unit.hasUpper
            && (!file.AddSheet(first + 1, (name + " upper").c_str(), {unit.upper.ToPicture()}, still)
                || !file.AddSheet(first + 3, (name + " upper wreck").c_str(), {Wreck(unit.upper, unit.unit + 50)},
                    still)))
            return false;
    }
    // The beam sheet is reached only after every unit's sheets were added.
    return file.AddSheet(kBeamSheet, "Search beam", {Beam()}, still);
}

// ---- Sounds ------------------------------------------------------------------------------------------------------

// A rumbling engine of whole periods, so that it loops without a click; `clatter` adds the tracks' knock.
std::vector<int16_t> Rumble(double pitch, double clatter, uint32_t seed)
{
    std::minstd_rand noise(seed);
    std::uniform_real_distribution<double> spread(-1.0, 1.0);
    const auto frames = static_cast<size_t>(kRate);
    std::vector<int16_t> samples(frames);
    // Rounding the pitch gives whole cycles per second, so the fundamental and its harmonics end
    // where they start. Here t is the fraction of the one-second clip, not a time derived from
    // kRate.
    const double cycles = std::round(pitch);
    double low = 0.0;
    for (size_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / static_cast<double>(frames);
        const double phase = 2.0 * kPi * cycles * t;
        // Low-pass noise: each step moves 8% of the way toward a fresh random value.
        low += 0.08 * (spread(noise) - low);
        // |sin(2π·8t)| peaks twice per cycle, so raising it to the 12th power gives 16 sharp
        // knocks a second, a whole number per loop.
        const double knock = std::pow(std::fabs(std::sin(2.0 * kPi * 8.0 * t)), 12.0);
        const double sum = std::sin(phase) + 0.5 * std::sin(2.0 * phase + 0.3) + 0.25 * std::sin(3.0 * phase);
        // The knock lifts the engine's level by up to 20% and gates the noise. clatter sets how
        // loud that noise is: 0.5 for the tracks, 0.1 for the truck and 0.3 for the carrier.
        samples[i] = Clip(0.3 * sum * (0.8 + 0.2 * knock) + clatter * knock * low * 2.0);
    }
    return samples;
}

// A radar's hum with a slow sweep tick each second.
std::vector<int16_t> Hum()
{
    const auto frames = static_cast<size_t>(kRate);
    std::vector<int16_t> samples(frames);
    for (size_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / kRate;
        // An 1800 Hz tick during the first 0.04 s fades out linearly, so each pass of the
        // one-second loop ticks once.
        const double tick = t < 0.04 ? std::sin(2.0 * kPi * 1800.0 * t) * (1.0 - t / 0.04) : 0.0;
        // The 120 Hz and 360 Hz hums complete whole cycles in the one second, so the loop joins
        // without a step.
        samples[i] = Clip(0.18 * std::sin(2.0 * kPi * 120.0 * t) + 0.08 * std::sin(2.0 * kPi * 360.0 * t) + 0.3 * tick);
    }
    return samples;
}

// The crack and rolling thud of a flak burst.
std::vector<int16_t> Burst(uint32_t seed)
{
    std::minstd_rand noise(seed);
    std::uniform_real_distribution<double> spread(-1.0, 1.0);
    const auto frames = static_cast<size_t>(0.9 * kRate);
    std::vector<int16_t> samples(frames);
    double low = 0.0;
    for (size_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / kRate;
        // The filter coefficient starts at 0.45, letting bright noise through for the crack. It
        // settles toward 0.05 (0.05 + 0.4·e^−3 ≈ 0.07 at 0.1 s), leaving a low thud.
        low += (0.05 + 0.4 * std::exp(-t * 30.0)) * (spread(noise) - low);
        // The overall decay, e^(−5t), falls to about 0.011 by the end at 0.9 s. A 55 Hz tone adds
        // body under the noise.
        samples[i] = Clip(std::exp(-t * 5.0) * (1.6 * low + 0.4 * std::sin(2.0 * kPi * 55.0 * t)));
    }
    return samples;
}

// A rising electronic ping when the beam comes on.
std::vector<int16_t> Ping()
{
    const auto frames = static_cast<size_t>(0.5 * kRate);
    std::vector<int16_t> samples(frames);
    double phase = 0.0;
    for (size_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / kRate;
        // The frequency rises from 700 Hz to 700 + 900·0.5 = 1150 Hz. The phase is accumulated so
        // the sweep stays smooth.
        phase += 2.0 * kPi * (700.0 + 900.0 * t) / kRate;
        // A 5 ms fade-in (t·200) avoids a click at the start, then the e^(−6t) decay takes over.
        samples[i] = Clip(0.4 * std::exp(-t * 6.0) * std::sin(phase) * std::min(1.0, t * 200.0));
    }
    return samples;
}

bool AddSounds(ContentFile& file)
{
    // Pitches 48, 74 and 36 become whole cycles per second. The seeds keep each noisy clip the
    // same on every build, and the flak category holds two burst variants.
    const std::vector<scenariosounds::CategoryPlan> categories = {
        {kTrackedEngineCategory, "Tracks and diesel", {Rumble(48.0, 0.5, 71)}},
        {kTruckEngineCategory, "Truck engine", {Rumble(74.0, 0.1, 72)}},
        {kRadarHumCategory, "Radar hum", {Hum()}},
        {kFlakCategory, "Flak burst", {Burst(73), Burst(74)}},
        {kBeamCategory, "Search beam", {Ping()}},
        {kCarrierEngineCategory, "Land carrier engines", {Rumble(36.0, 0.3, 75)}},
    };
    return scenariosounds::AddCategories(file, categories, kFirstSoundID);
}

// ---- Records -----------------------------------------------------------------------------------------------------

GroundUnitPropertiesResource Base(UnitID unit, const char* name, float health)
{
    GroundUnitPropertiesResource record {};
    (void)recordLayout<GroundUnitPropertiesResource>.SetDefaults({reinterpret_cast<uint8_t*>(&record), sizeof(record)});
    record.header = ResourceVersionHeader::Make(GroundUnitPropertiesResource::kType, ResourceVersionHeader::kFirstVersion);
    // This uses the same formula as AddSheets, and the two must stay in step so each record names
    // the pictures painted for its unit.
    const uint32_t first = kFirstSheet + kSheetsPerUnit * (unit - kTank);
    record.baseImageOn = record.baseWreckImageOn = 1;
    record.baseImageID = first;
    record.baseWreckImageID = first + 2;
    record.impactExplosionOn = record.deathExplosionOn = 1;
    record.impactExplosionID = kSmallHitExplosion;
    record.deathExplosionID = kLargeExplosion;
    record.impactSoundOn = record.deathSoundOn = 1;
    record.impactSoundID = kImpactCategory;
    record.deathSoundID = kExplosionCategory;
    // Two smoke emitters at y 6 and −8. Their X positions stay as the defaults left them.
    record.damageEmitterOn[0] = record.damageEmitterOn[1] = 1;
    record.damageEmitterID[0] = record.damageEmitterID[1] = particleids::kSmoke;
    record.damageEmitterY[0] = 6.0f;
    record.damageEmitterY[1] = -8.0f;
    record.damageEmitterRate = 8.0f;
    record.baseAltitude = 1.0f;
    record.upperAltitude = 3.0f;
    snprintf(record.nameText1, sizeof(record.nameText1), "%s", name);
    record.healthMin = health;
    // The health range runs from the given value to 25% above it; the tank's 30 gives 30 to 37.5.
    record.healthMax = health * 1.25f;
    record.spareWord1 = 0; // shown on the radar
    return record;
}

// A unit with a turning upper part uses the two sheets after its hull's; the others name no upper sheet at all,
// since a name is looked up whether it is used or not.
void UpperPart(GroundUnitPropertiesResource& record)
{
    // This reads baseImageID, so Base must have run first. The upper sheets are the hull's +1 and
    // +3, matching the order in which AddSheets paints them.
    const uint32_t first = record.baseImageID;
    record.upperImageOn = record.upperWreckImageOn = 1;
    record.upperImageID = first + 1;
    record.upperWreckImageID = first + 3;
}

void Turret(GroundUnitPropertiesResource& record, uint32_t slot, uint32_t id, float x, float y, bool onBase)
{
    // The slot is written without checks, so it must lie within the record's turret arrays. Unlike
    // the boss's helper, this one sets no angle.
    record.turretOn[slot] = 1;
    record.turretID[slot] = id;
    record.turretX[slot] = x;
    record.turretY[slot] = y;
    record.turretOnBase[slot] = onBase ? 1 : 0;
}

void Circle(GroundUnitPropertiesResource& record, float x, float y, float radius, bool explodes)
{
    // Takes the next index from circleCount and advances it, so calls fill consecutive slots in
    // call order.
    const uint32_t c = record.circleCount++;
    record.circleOn[c] = 1;
    record.circleX[c] = x;
    record.circleY[c] = y;
    record.circleRadius[c] = radius;
    record.circleExplodes[c] = explodes ? 1 : 0;
}

void Goody(GroundUnitPropertiesResource& record, uint32_t slot, uint32_t id, uint32_t least, uint32_t most)
{
    // Setting any goody slot also turns on dropsGoodies.
    record.dropsGoodies = 1;
    record.goodyOn[slot] = 1;
    record.goodyID[slot] = id;
    record.goodyCountMin[slot] = least;
    record.goodyCountMax[slot] = most;
}

void Strike(GroundUnitPropertiesResource& record, uint32_t aim, float damage, float radius)
{
    // Shared flak strike settings, with the aim value passed through unchanged. It overwrites
    // strikeDistanceMin and strikeDistanceMax, so a caller wanting other distances must set them
    // after this call.
    record.strikeOn = 1;
    record.strikeAim = aim;
    record.strikeParticleID = particleids::kFlak;
    record.strikeParticleRate = 18.0f;
    record.strikeRadius = radius;
    record.strikeDamage = damage;
    record.strikeSoundID = kFlakCategory;
    record.strikeTimeMin = 0.6f;
    record.strikeTimeMax = 1.2f;
    record.strikePauseMin = 1.5f;
    record.strikePauseMax = 3.0f;
    record.strikeDistanceMin = 120.0f;
    record.strikeDistanceMax = 260.0f;
    record.strikeRange = 360.0f;
}

std::vector<GroundUnitPropertiesResource> Records()
{
    std::vector<GroundUnitPropertiesResource> records;
    // Tank: patrols its road back and forth; its turret follows the player and its gun engages within 320.
    auto tank = Base(kTank, "Tank", 30.0f);
    UpperPart(tank);
    tank.upperRotationMode = 6;
    tank.upperTurnRate = 90.0f;
    tank.upperTurnAcceleration = 180.0f;
    tank.upperOffsetY = -4.0f;
    Turret(tank, 0, kGunTurret, 0.0f, 0.0f, false);
    // Two circles along the length: the front one at y 8 does not explode, and the rear one at y
    // −12 does.
    Circle(tank, 0.0f, 8.0f, 16.0f, false);
    Circle(tank, 0.0f, -12.0f, 16.0f, true);
    tank.motionType = 2;
    tank.speed = 28.0f;
    tank.awarenessDistance = 320.0f;
    tank.droneSoundOn = 1;
    tank.droneSoundID = kTrackedEngineCategory;
    Goody(tank, 0, kFuelGoody, 0, 1);
    tank.destroyDistortion = 2;
    tank.destructionScore = 150;
    tank.destructionScorePerLevel = 15;
    records.push_back(tank);

    // Flak truck: drives the road with a flak gun on its bed and lays bursts where the player's course will take it.
    auto truck = Base(kFlakTruck, "Flak truck", 18.0f);
    Turret(truck, 0, kFlakTurret, 0.0f, -14.0f, true);
    Circle(truck, 0.0f, 12.0f, 14.0f, false);
    Circle(truck, 0.0f, -14.0f, 16.0f, true);
    truck.motionType = 2;
    truck.speed = 40.0f;
    truck.awarenessDistance = 380.0f;
    Strike(truck, 3, 6.0f, 30.0f);
    truck.droneSoundOn = 1;
    truck.droneSoundID = kTruckEngineCategory;
    Goody(truck, 0, kMoneyGoody, 1, 1);
    truck.destroyDistortion = 3;
    truck.destructionScore = 120;
    truck.destructionScorePerLevel = 10;
    records.push_back(truck);

    // Missile battery: a dug-in launcher that holds its fire until the player is close, with mortar bursts around.
    auto battery = Base(kMissileBattery, "Missile battery", 40.0f);
    // Overrides Base's altitude of 1, putting the dug-in battery at ground level.
    battery.baseAltitude = 0.0f;
    Turret(battery, 0, kMissileTurret, 0.0f, 0.0f, true);
    Circle(battery, 0.0f, 0.0f, 26.0f, true);
    battery.awarenessDistance = 420.0f;
    Strike(battery, 1, 4.0f, 24.0f);
    // Both emitters are moved onto y 0, and the second is set 10 to the side.
    battery.damageEmitterY[0] = battery.damageEmitterY[1] = 0.0f;
    battery.damageEmitterX[1] = 10.0f;
    Goody(battery, 0, kShieldGoody, 0, 1);
    battery.destroyDistortion = 2;
    battery.destructionScore = 200;
    battery.destructionScorePerLevel = 20;
    records.push_back(battery);

    // Radar tower: its dish spins, its search beam swings toward the player, and it calls bursts onto the player's
    // path nearest the tower.
    auto radar = Base(kRadarTower, "Radar tower", 25.0f);
    UpperPart(radar);
    radar.upperRotationMode = 4;
    radar.upperTurnRate = 120.0f;
    radar.upperAltitude = 12.0f;
    Circle(radar, 0.0f, 0.0f, 22.0f, true);
    radar.sweepOn = 1;
    radar.sweepImageID = kBeamSheet;
    radar.sweepStrength = 0.55f;
    radar.sweepStepMin = 25.0f;
    radar.sweepStepMax = 70.0f;
    radar.sweepLegTimeMin = 0.8f;
    radar.sweepLegTimeMax = 1.6f;
    radar.sweepRange = 520.0f;
    radar.sweepSoundID = kBeamCategory;
    Strike(radar, 2, 5.0f, 26.0f);
    // Set after Strike, which would otherwise overwrite them with 120 and 260.
    radar.strikeDistanceMin = 160.0f;
    radar.strikeDistanceMax = 300.0f;
    radar.droneSoundOn = 1;
    radar.droneSoundID = kRadarHumCategory;
    Goody(radar, 0, kMoneyGoody, 1, 2);
    radar.destroyDistortion = 4;
    radar.destructionScore = 250;
    radar.destructionScorePerLevel = 25;
    records.push_back(radar);

    // Land carrier: circles its rounded course and sends a fighter off its rail every twelve seconds.
    auto carrier = Base(kLandCarrier, "Land carrier", 90.0f);
    UpperPart(carrier);
    carrier.upperRotationMode = 2;
    carrier.upperOffsetX = 24.0f;
    carrier.upperOffsetY = -12.0f;
    carrier.upperAltitude = 6.0f;
    Turret(carrier, 0, kGunTurret, -22.0f, -44.0f, true);
    Turret(carrier, 1, kGunTurret, 22.0f, 40.0f, true);
    Circle(carrier, 0.0f, 36.0f, 30.0f, true);
    Circle(carrier, 0.0f, -10.0f, 32.0f, false);
    Circle(carrier, 0.0f, -44.0f, 28.0f, true);
    carrier.motionType = 8;
    carrier.speed = 24.0f;
    carrier.awarenessDistance = 360.0f;
    carrier.launchersOn = 1;
    carrier.launcherOn[0] = 1;
    carrier.launcherAircraftID[0] = kLightFighter;
    carrier.launcherY[0] = 40.0f;
    carrier.launchInterval = 12.0f;
    carrier.droneSoundOn = 1;
    carrier.droneSoundID = kCarrierEngineCategory;
    // Two more smoke emitters at x −20 and 20 join Base's pair, making four. Their Y positions
    // stay as the defaults left them.
    carrier.damageEmitterOn[2] = carrier.damageEmitterOn[3] = 1;
    carrier.damageEmitterID[2] = carrier.damageEmitterID[3] = particleids::kSmoke;
    carrier.damageEmitterX[2] = -20.0f;
    carrier.damageEmitterX[3] = 20.0f;
    Goody(carrier, 0, kShieldGoody, 1, 1);
    // The second goody slot drops one to three money goodies, alongside the single shield in slot
    // 0.
    Goody(carrier, 1, kMoneyGoody, 1, 3);
    carrier.destroyDistortion = 1;
    carrier.destructionScore = 500;
    carrier.destructionScorePerLevel = 50;
    records.push_back(carrier);
    return records;
}

bool AddRecords(ContentFile& file)
{
    const std::vector<GroundUnitPropertiesResource> records = Records();
    for (uint32_t u = 0; u < records.size(); ++u) {
        // Record IDs run from 1000 to 1004 in push order. Each name is read back from nameText1,
        // which Base filled from the unit's name.
        if (!file.AddRecord(kTank + u, records[u].nameText1, records[u]))
            return false;
    }
    return true;
}

bool AddGroundUnitContent(GeneratedScenario scenario, ContentFile& file)
{
    (void)scenario; // both scenarios field every kind: the test scenario exercises each of them
    // Sheets, sounds and records are added in that order, stopping at the first failure.
    return AddSheets(file) && AddSounds(file) && AddRecords(file);
}
KESTROVA_SCENARIO_CONTENT(AddGroundUnitContent, 45);

} // namespace
