// Generated scenario content: the goodies and teleporters of both scenarios, their painted sprites and their sounds.
#include "ContentFile.h"
#include "PickupPainter.h"
#include "ScenarioContent.h"
#include "ScenarioSounds.h"
#include "WeaponPainter.h"

#include "player/GoodyPropertiesResource.h"
#include "player/TeleporterPropertiesResource.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <random>
#include <vector>

namespace {

using scenariosounds::Clip;
using scenariosounds::kRate;

constexpr double kPi = 3.14159265358979323846;

// ---- IDs ---------------------------------------------------------------------------------------------------------
// Sprites 25000-25099 of the scenario range: goody k's token is 25000 + k.
constexpr uint32_t kFirstTokenSprite = 25000;
// The cog takes slot 25040 rather than a token slot. The component goody has no TokenPlan, so this
// file paints nothing at 25001.
constexpr uint32_t kCogSprite = 25040;
constexpr uint32_t kHaloSprite = 25041;
constexpr uint32_t kShockRingSprite = 25042;
constexpr uint32_t kEnergyOrbSprite = 25043;
// The sparkle lies outside the 25000-25099 range used by the other sprites here.
constexpr uint32_t kFloaterSparkleSprite = 31000;
constexpr uint32_t kFirstPadSprite = 25050; // the pad of teleport mode m is 25049 + m
constexpr uint32_t kSwirlSprite = 25060;
constexpr uint32_t kRechargeSprite = 25061;
constexpr uint32_t kGlowSprite = 25044; // a soft glow wider than a token
// Records of other families that the pickups name.
constexpr uint32_t kSparksParticle = 1000; // EffectsContent.cpp
constexpr uint32_t kSmokeParticle = 1001;
constexpr uint32_t kFireParticle = 1002;
// Explosions are a separate record family, so these can share the numbers 1000 and 1001 with the
// particles.
constexpr uint32_t kSmallHitExplosion = 1000;
constexpr uint32_t kAircraftExplosion = 1001;
constexpr uint32_t kExplosionCategory = 1000; // ScenarioSoundsContent.cpp
constexpr uint32_t kSpreadGunWeapon = 1002;   // WeaponsContent.cpp
constexpr uint32_t kFirstPlane = 1000;        // 'SHIP': the first plane of the ladder
// Sound categories 1070-1077 and their effects 20500 on.
enum Category : uint32_t {
    // The eight categories run from 1070 to 1077 in declaration order.
    kChimeCategory = 1070,
    kPilotCategory,
    kGoodyHitCategory,
    kPowerUpCategory,
    kPowerDownCategory,
    kTeleportCategory,
    kHumCategory,
    kBeamCategory,
};
constexpr uint32_t kFirstPickupSoundID = 20500;

// Goody IDs; the level records name the first ones (ScenarioContent.cpp).
enum Goody : uint32_t {
    // The goodies run from 1000 to 1022. Each token sprite is kFirstTokenSprite plus the goody's
    // offset from kFuel, so kShieldCapacity at 1022 uses sprite 25022.
    kFuel = 1000,
    kComponent,
    kShield,
    kMoney,
    kPrimaryUpgrade,
    kSecondaryUpgrade,
    kTertiaryUpgrade,
    kExtraPlane,
    kTimeStop,
    kMegaWeapon,
    kMegaBomb,
    kMegaBall,
    kMegaEscort,
    kInvincibility,
    kMecha,
    kMachineGun,
    kPowerCharge,
    kScore,
    kLevelTime,
    kCarrierRepair,
    kRevive,
    kFuelTank,
    kShieldCapacity,
};

// ---- Sprites -----------------------------------------------------------------------------------------------------

struct TokenPlan {
    // The goody whose token slot this plan fills.
    uint32_t goody;
    const char* name;
    // A 24-bit colour handed to Rgb. Every goody of one family uses the same value.
    uint32_t colour;
    const char* glyph;
};

// The family colours: resources green and blue, money gold, weapons red, powers violet, planes cyan.
const TokenPlan kTokens[] = {
    {kFuel, "Fuel token", 0x38A848, "F"},
    {kShield, "Shield token", 0x3070E0, "S"},
    {kMoney, "Money token", 0xD8A020, "$"},
    {kPrimaryUpgrade, "Primary upgrade token", 0xD03828, "I"},
    {kSecondaryUpgrade, "Secondary upgrade token", 0xD03828, "II"},
    {kTertiaryUpgrade, "Tertiary upgrade token", 0xD03828, "III"},
    {kExtraPlane, "Extra plane token", 0x20B8C8, "+1"},
    {kTimeStop, "Time stop token", 0x8848D8, "T"},
    {kMegaWeapon, "Mega weapon token", 0x8848D8, "W"},
    {kMegaBomb, "Mega bomb token", 0x8848D8, "B"},
    {kMegaBall, "Mega ball token", 0x8848D8, "O"},
    {kMegaEscort, "Mega escort token", 0x8848D8, "E"},
    {kInvincibility, "Invincibility token", 0x8848D8, "!"},
    {kMecha, "Mecha token", 0x8848D8, "M"},
    {kMachineGun, "Machine gun token", 0xD03828, "G"},
    {kPowerCharge, "Power charge token", 0xD03828, "C"},
    {kScore, "Score token", 0xD8A020, "*"},
    {kLevelTime, "Level time token", 0x38A848, "+T"},
    {kCarrierRepair, "Carrier repair token", 0x3070E0, "R"},
    {kRevive, "Revive token", 0x20B8C8, "L"},
    {kFuelTank, "Fuel tank token", 0x38A848, "F+"},
    {kShieldCapacity, "Shield capacity token", 0x3070E0, "S+"},
};

// Pad colours by teleport mode, with mode m at index m - 1. Both the pad sprites and the
// teleporter glows read this table, so each gate's glow matches its pad.
constexpr uint32_t kPadColours[6] = {0x40C0FF, 0x60E080, 0xFFB040, 0xE060E0, 0xF0F060, 0x80A0FF};

bool AddSprites(ContentFile& file)
{
    SheetSettings settings;
    for (const TokenPlan& token : kTokens) {
        // The first sheet that fails to add stops the run with false.
        if (!file.AddSheet(kFirstTokenSprite + (token.goody - kFuel), token.name,
                {PickupPainter::Token(Rgb(token.colour), token.glyph)}, settings))
            return false;
    }
    static const char* const kPadNames[6] = {"Scatter pad", "Relay pad", "Jump pad", "Wild pad", "Cluster pad",
        "Gate pad"};
    for (uint32_t mode = 1; mode <= 6; ++mode) {
        // Mode m gets sprite 25049 + m and 3 + m runes. The six pads therefore carry 4 to 9 runes
        // and differ in rune count as well as colour.
        if (!file.AddSheet(kFirstPadSprite + mode - 1, kPadNames[mode - 1],
                {PickupPainter::Pad(Rgb(kPadColours[mode - 1]), 3 + mode)}, settings))
            return false;
    }
    // The && chain stops at the first sheet that fails to add.
    return file.AddSheet(kCogSprite, "Time machine part", {PickupPainter::Cog()}, settings)
        && file.AddSheet(kHaloSprite, "Goody halo", {PickupPainter::Halo(48)}, settings)
        && file.AddSheet(kShockRingSprite, "Mega bomb ring", {PickupPainter::ShockRing(128)}, settings)
        && file.AddSheet(kEnergyOrbSprite, "Mega ball", {PickupPainter::EnergyOrb(96)}, settings)
        && file.AddSheet(kFloaterSparkleSprite, "Floater sparkle", {PickupPainter::Sparkle(48)}, settings)
        && file.AddSheet(kGlowSprite, "Pickup glow", {WeaponPainter::Glow(64)}, settings)
        && file.AddSheet(kSwirlSprite, "Teleporter swirl", {PickupPainter::Swirl()}, settings)
        && file.AddSheet(kRechargeSprite, "Teleporter recharge", {PickupPainter::Recharge()}, settings);
}

// ---- Sounds ------------------------------------------------------------------------------------------------------

// Sine notes one after the other, each ringing down.
std::vector<int16_t> Notes(const std::vector<double>& pitches, double noteSeconds, double decay)
{
    // perNote is the length of one note step in samples. The buffer holds every step plus two
    // more, so the last note still has room to ring three steps long.
    const auto perNote = static_cast<size_t>(noteSeconds * kRate);
    std::vector<int16_t> samples(perNote * pitches.size() + perNote * 2, 0);
    std::vector<double> mix(samples.size(), 0.0);
    for (size_t note = 0; note < pitches.size(); ++note) {
        // Each note rings for three steps, overlapping the next two, and the bound on mix.size()
        // cuts off anything past the buffer. With three pitches the buffer is five steps long, and
        // the last note starts at step 2 and ends exactly at step 5.
        for (size_t i = 0; i < perNote * 3 && note * perNote + i < mix.size(); ++i) {
            const double t = static_cast<double>(i) / kRate;
            const double body = std::sin(2 * kPi * pitches[note] * t) + 0.3 * std::sin(4 * kPi * pitches[note] * t);
            // The min(1, t * 400) term is a 2.5 ms attack. The exp(-t * decay) term rings the note
            // down: with decay 9 it reaches about 0.37 after 0.11 s.
            mix[note * perNote + i] += 0.35 * std::exp(-t * decay) * std::min(1.0, t * 400.0) * body;
        }
    }
    // Notes are summed in doubles and pass through Clip only at the end, so overlapping notes add
    // up before any conversion.
    std::transform(mix.begin(), mix.end(), samples.begin(), Clip);
    return samples;
}

// A pitch glide with a little noise: rising for a power-up, falling for its end, a whoosh when noisy.
std::vector<int16_t> Glide(double seconds, double from, double to, double noise, uint32_t seed)
{
    // The fixed seed makes every build of the sound identical.
    std::minstd_rand random(seed);
    std::uniform_real_distribution<double> spread(-1.0, 1.0);
    const auto frames = static_cast<size_t>(seconds * kRate);
    std::vector<int16_t> samples(frames);
    double phase = 0.0;
    double low = 0.0;
    for (size_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / kRate;
        // An exponential glide that moves by equal ratios per second. Halfway through Glide(0.8,
        // 220, 1760, ...) the pitch is about 622 Hz, the geometric mean of the two ends. from must
        // be nonzero.
        const double pitch = from * std::pow(to / from, t / seconds);
        // Accumulating the phase, rather than computing pitch * t, keeps the wave continuous while
        // the pitch changes.
        phase += 2 * kPi * pitch / kRate;
        // A one-pole low-pass of the white noise, which removes much of its high end before the
        // noise is mixed in.
        low += 0.2 * (spread(random) - low);
        // A 1/30 s attack and a 1/6 s release at the end, both capped at 1.
        const double envelope = std::min({1.0, t * 30.0, (seconds - t) * 6.0});
        samples[i] = Clip(envelope * (0.45 * std::sin(phase) + 0.15 * std::sin(phase * 1.5) + noise * low));
    }
    return samples;
}

// A short formant chirp, the pilot's "got it".
std::vector<int16_t> Chirp(double pitch, double formant)
{
    const auto frames = static_cast<size_t>(0.45 * kRate);
    std::vector<int16_t> samples(frames);
    double phase = 0.0;
    for (size_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / kRate;
        // The pitch wobbles by up to 15 percent at 5 Hz. As in Glide, the phase is accumulated so
        // the wobble stays continuous.
        phase += 2 * kPi * pitch * (1.0 + 0.15 * std::sin(2 * kPi * 5 * t)) / kRate;
        // The fractional part of the phase in cycles, mapped to [-1, 1), gives a sawtooth at the
        // current pitch.
        const double saw = 2.0 * (phase / (2 * kPi) - std::floor(phase / (2 * kPi))) - 1.0;
        // Scaling the saw between 0.2 and 1.0 at the formant rate gives it a vowel-like colour.
        const double vowel = saw * (0.6 + 0.4 * std::sin(2 * kPi * formant * t));
        // A half-sine envelope over the 0.45 s clip, zero at both ends, so the clip neither starts
        // nor stops with a click.
        samples[i] = Clip(0.35 * std::sin(kPi * t / 0.45) * vowel);
    }
    return samples;
}

// A loopable hum: whole periods of two close tones beating.
std::vector<int16_t> Hum()
{
    const size_t frames = kRate; // one second: 60 and 61 Hz fit whole periods
    std::vector<int16_t> samples(frames);
    for (size_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / kRate;
        // 60, 61 and 180 Hz each finish whole cycles in one second, so the last sample leads
        // straight back into the first when the hum loops. The 1 Hz gap between 60 and 61 gives
        // one beat per loop.
        samples[i] = Clip(0.25 * std::sin(2 * kPi * 60 * t) + 0.2 * std::sin(2 * kPi * 61 * t)
            + 0.08 * std::sin(2 * kPi * 180 * t));
    }
    return samples;
}

bool AddSounds(ContentFile& file)
{
    // One ID counter starting at 20500. It is handed to every AddCategory call by address, so all
    // of them work from the same counter.
    uint32_t next = kFirstPickupSoundID;
    using scenariosounds::AddCategory;
    // The chime and the pilot call get two variants each, and the other categories one clip each.
    // Each Glide has its own seed, from 31 to 34.
    return AddCategory(file, kChimeCategory, "Pickup chime",
               {Notes({880, 1175, 1568}, 0.06, 9.0), Notes({988, 1319, 1760}, 0.06, 9.0)}, &next)
        && AddCategory(file, kPilotCategory, "Pilot pickup call", {Chirp(180, 3.0), Chirp(160, 4.0)}, &next)
        && AddCategory(file, kGoodyHitCategory, "Goody hit", {Notes({420}, 0.05, 20.0)}, &next)
        && AddCategory(file, kPowerUpCategory, "Power up", {Glide(0.8, 220, 1760, 0.05, 31)}, &next)
        && AddCategory(file, kPowerDownCategory, "Power down", {Glide(0.7, 1320, 165, 0.05, 32)}, &next)
        && AddCategory(file, kTeleportCategory, "Teleport", {Glide(0.6, 300, 2400, 0.6, 33)}, &next)
        && AddCategory(file, kHumCategory, "Teleporter hum", {Hum()}, &next)
        && AddCategory(file, kBeamCategory, "Mega ball beams", {Glide(0.4, 900, 700, 0.4, 34)}, &next);
}

// ---- Goodies -----------------------------------------------------------------------------------------------------

GoodyPropertiesResource Goody(uint32_t goody, float speed, const char* message)
{
    // The fields below are the defaults for every goody. The grant callbacks in Goodies set the
    // rest and can override any of them.
    auto record = FreshRecord<GoodyPropertiesResource>();
    // The component shows the cog. Every other goody shows the token at its offset from kFuel.
    record.imageID = goody == kComponent ? kCogSprite : kFirstTokenSprite + (goody - kFuel);
    // Speed ranges from 80 percent of the given value up to the value itself: a speed of 30 gives
    // 24 to 30.
    record.speedMinimum = speed * 0.8f;
    record.speedMaximum = speed;
    record.wanders = 1;
    record.turnRateMinimum = 20.0f;
    record.turnRateMaximum = 40.0f;
    record.turnAngleMinimum = 20.0f;
    record.turnAngleMaximum = 60.0f;
    record.turnIntervalMinimum = 2.0f;
    record.turnIntervalMaximum = 4.0f;
    record.primaryParticleUsed = 1;
    record.primaryParticleID = kSparksParticle;
    record.primaryParticleCount = 12;
    record.glowImageUsed = 1;
    record.glowImageID = kGlowSprite;
    record.fadesOut = 1;
    record.fadeTime = 0.4f;
    record.hitCount = 2;
    record.impactExplosionUsed = 1;
    record.impactExplosionID = kSmallHitExplosion;
    record.destructionExplosionUsed = 1;
    record.destructionExplosionID = kAircraftExplosion;
    record.primaryCollectionSoundUsed = 1;
    record.primaryCollectionSoundID = kChimeCategory;
    record.secondaryCollectionSoundUsed = 1;
    record.secondaryCollectionSoundID = kPilotCategory;
    record.primaryDamageSoundUsed = 1;
    record.primaryDamageSoundID = kGoodyHitCategory;
    record.primaryDestructionSoundUsed = 1;
    record.primaryDestructionSoundID = kExplosionCategory;
    // snprintf copies at most sizeof - 1 characters and always terminates, so an over-long message
    // is cut rather than overrunning the field. The "%s" format keeps any % in the message
    // literal.
    snprintf(record.collectedMessage, sizeof(record.collectedMessage), "%s", message);
    return record;
}

struct Channels {
    float red, green, blue;
};

Channels Split(uint32_t colour)
{
    // Unpacks 0xRRGGBB into channels from 0 to 1. For example, 0x60FF80 gives about 0.376, 1.0 and
    // 0.502.
    return {static_cast<float>(((colour >> 16) & 0xFF) / 255.0), static_cast<float>(((colour >> 8) & 0xFF) / 255.0),
        static_cast<float>((colour & 0xFF) / 255.0)};
}

void Glowing(GoodyPropertiesResource& record, uint32_t colour)
{
    const Channels glow = Split(colour);
    record.glowRed = glow.red;
    record.glowGreen = glow.green;
    record.glowBlue = glow.blue;
}

// The powers carry a pulsing, spinning halo and their start and end sounds.
void Powered(GoodyPropertiesResource& record)
{
    // The same violet, 0xB080FF, as the floater sparkle.
    Glowing(record, 0xB080FF);
    record.haloImageUsed = 1;
    record.haloImageID = kHaloSprite;
    record.haloAdditive = 1;
    record.haloRed = 0.7f;
    record.haloGreen = 0.5f;
    record.haloBlue = 1.0f;
    record.haloPulses = 1;
    record.haloPulseMinimum = 30.0f;
    record.haloPulseMaximum = 100.0f;
    record.haloPulsePeriod = 1.2f;
    record.haloSpins = 1;
    record.haloSpinRateMinimum = 60.0f;
    record.haloSpinRateMaximum = 90.0f;
    record.haloSpinDirectionRandom = 1;
    record.activationSoundUsed = 1;
    record.activationSoundID = kPowerUpCategory;
    record.endingSoundUsed = 1;
    record.endingSoundID = kPowerDownCategory;
}

struct GoodyPlan {
    uint32_t id;
    const char* name;
    // The record is held by value, so each plan owns its own copy.
    GoodyPropertiesResource record;
};

std::vector<GoodyPlan> Goodies()
{
    std::vector<GoodyPlan> plans;
    // add builds the defaults with Goody, then lets grant fill in what the goody gives. Because
    // grant runs second, its fields win over the defaults. Plans come out in the order of the add
    // calls.
    const auto add = [&](uint32_t id, const char* name, float speed, const char* message,
                         const std::function<void(GoodyPropertiesResource&)>& grant) {
        GoodyPropertiesResource record = Goody(id, speed, message);
        grant(record);
        plans.push_back({id, name, record});
    };
    add(kFuel, "Fuel", 30.0f, "Fuel !", [](GoodyPropertiesResource& r) {
        // The chained assignment sets both flags to 1, so fuelAmount counts in percent.
        r.fuelUsed = r.fuelInPercent = 1;
        r.fuelAmount = 35.0f;
        Glowing(r, 0x60FF80);
    });
    add(kComponent, "Time machine part", 20.0f, "Time machine part recovered !", [](GoodyPropertiesResource& r) {
        r.timeMachineComponent = 1;
        r.componentCount = 1;
        r.pushable = 1;
        r.pushFactor = 2.5f;
        r.returnAttractionRadius = 300.0f;
        r.returnArrivalRadius = 40.0f;
        r.spins = 1;
        r.spinRateMinimum = 30.0f;
        r.spinRateMaximum = 60.0f;
        r.spinDirectionRandom = 1;
        // Proof against shots: a level places the parts it needs and no more, and a part shot to pieces in a fight
        // would leave the level impossible to finish.
        r.shootable = 0;
        r.flightParticleUsed = 1;
        r.flightParticleID = kFireParticle;
        r.flightParticleRate = 4.0f;
        Glowing(r, 0x60E8FF);
    });
    add(kShield, "Shield cell", 30.0f, "Shields recharged !", [](GoodyPropertiesResource& r) {
        r.shieldUsed = r.shieldInPercent = 1;
        r.shieldAmount = 30.0f;
        Glowing(r, 0x6090FF);
    });
    add(kMoney, "Money", 35.0f, "Cash !", [](GoodyPropertiesResource& r) {
        r.moneyUsed = 1;
        r.moneyAmount = 500;
        Glowing(r, 0xFFD060);
    });
    // upgrade turns a pointer to one of the record's flag members into a grant that sets that flag
    // and the weapon-red glow. The three upgrades differ only in the member passed.
    const auto upgrade = [](uint32_t GoodyPropertiesResource::*flag) {
        return [flag](GoodyPropertiesResource& r) {
            r.*flag = 1;
            Glowing(r, 0xFF7050);
        };
    };
    add(kPrimaryUpgrade, "Primary weapon upgrade", 40.0f, "Primary weapon upgraded !",
        upgrade(&GoodyPropertiesResource::upgradesPrimaryWeapon));
    add(kSecondaryUpgrade, "Secondary weapon upgrade", 40.0f, "Secondary weapon upgraded !",
        upgrade(&GoodyPropertiesResource::upgradesSecondaryWeapon));
    add(kTertiaryUpgrade, "Tertiary weapon upgrade", 40.0f, "Tertiary weapon upgraded !",
        upgrade(&GoodyPropertiesResource::upgradesTertiaryWeapon));
    add(kExtraPlane, "Extra plane", 25.0f, "Extra plane !", [](GoodyPropertiesResource& r) {
        r.extraPlaneUsed = 1;
        r.extraPlaneID = kFirstPlane;
        Glowing(r, 0x60F0FF);
    });
    add(kTimeStop, "Time stop", 25.0f, "Time stop !", [](GoodyPropertiesResource& r) {
        // Powered runs first, so the power's own fields are set after the shared halo setup and
        // nothing here is overwritten by it.
        Powered(r);
        r.timeStopUsed = 1;
        r.timeStopTime = 8.0f;
    });
    add(kMegaWeapon, "Mega weapon", 25.0f, "Mega weapon !", [](GoodyPropertiesResource& r) {
        Powered(r);
        r.megaWeaponUsed = 1;
        r.megaWeaponTime = 6.0f;
        r.megaWeaponID = kSpreadGunWeapon;
        r.megaWeaponRandomBearing = 1;
        r.megaWeaponRechargeTime = 0.08f;
    });
    add(kMegaBomb, "Mega bomb", 25.0f, "Mega bomb !", [](GoodyPropertiesResource& r) {
        Powered(r);
        r.megaBombUsed = 1;
        r.megaBombTime = 1.5f;
        r.megaBombRadius = 600.0f;
        // The blast images are the shock ring and the orb painted in AddSprites.
        r.megaBombImageID = kShockRingSprite;
        r.megaBombDistortion = 1;
        r.megaBombDamage = 200.0f;
    });
    add(kMegaBall, "Mega ball", 25.0f, "Mega ball !", [](GoodyPropertiesResource& r) {
        Powered(r);
        r.megaBallUsed = 1;
        r.megaBallTime = 8.0f;
        r.megaBallRadius = 400.0f;
        r.megaBallImageID = kEnergyOrbSprite;
        r.megaBallDistortion = 4;
        r.megaBallDamage = 40.0f;
        r.beamSoundUsed = 1;
        r.beamSoundID = kBeamCategory;
    });
    add(kMegaEscort, "Mega escort", 25.0f, "Escorts on station !", [](GoodyPropertiesResource& r) {
        Powered(r);
        r.megaEscortUsed = 1;
        r.megaEscortTime = 20.0f;
    });
    add(kInvincibility, "Invincibility", 25.0f, "Invincible !", [](GoodyPropertiesResource& r) {
        Powered(r);
        r.invincibilityUsed = 1;
        r.invincibilityTime = 10.0f;
    });
    add(kMecha, "Mecha", 25.0f, "Mecha mode !", [](GoodyPropertiesResource& r) {
        Powered(r);
        r.mechaUsed = 1;
        r.mechaTime = 12.0f;
    });
    add(kMachineGun, "Machine gun mode", 35.0f, "Machine gun mode !", [](GoodyPropertiesResource& r) {
        r.grantsMachineGun = 1;
        Glowing(r, 0xFF7050);
    });
    add(kPowerCharge, "Power charge mode", 35.0f, "Power charge mode !", [](GoodyPropertiesResource& r) {
        r.grantsPowerCharge = 1;
        Glowing(r, 0xFF7050);
    });
    add(kScore, "Score bonus", 45.0f, "Bonus points !", [](GoodyPropertiesResource& r) {
        r.scoreUsed = 1;
        r.scorePoints = 2500;
        Glowing(r, 0xFFD060);
    });
    add(kLevelTime, "Extra time", 30.0f, "Extra time !", [](GoodyPropertiesResource& r) {
        r.timeUsed = 1;
        r.timeAmount = 30.0f;
        Glowing(r, 0x60FF80);
    });
    add(kCarrierRepair, "Carrier repair", 20.0f, "Carrier repaired !", [](GoodyPropertiesResource& r) {
        // As with fuel, both flags are set, so the amount of 25 counts in percent.
        r.carrierRepairUsed = r.carrierRepairInPercent = 1;
        r.carrierRepairAmount = 25.0f;
        Glowing(r, 0x6090FF);
    });
    add(kRevive, "Plane recovery", 20.0f, "A lost plane is back on the carrier !", [](GoodyPropertiesResource& r) {
        r.revivesPlane = 1;
        Glowing(r, 0x60F0FF);
    });
    add(kFuelTank, "Fuel tank", 25.0f, "Fuel capacity raised !", [](GoodyPropertiesResource& r) {
        r.maximumFuelRaiseUsed = 1;
        r.maximumFuelRaisePercent = 10.0f;
        Glowing(r, 0x60FF80);
    });
    add(kShieldCapacity, "Shield capacitor", 25.0f, "Shield capacity raised !", [](GoodyPropertiesResource& r) {
        r.maximumShieldRaiseUsed = 1;
        r.maximumShieldRaisePercent = 10.0f;
        Glowing(r, 0x6090FF);
    });
    return plans;
}

// ---- Teleporters -------------------------------------------------------------------------------------------------

TeleporterPropertiesResource Pad(uint32_t mode)
{
    auto record = FreshRecord<TeleporterPropertiesResource>();
    record.baseImageUsed = 1;
    // Mode m uses pad sprite 25049 + m, matching AddSprites.
    record.baseImageID = kFirstPadSprite + mode - 1;
    record.baseShadow = 1;
    record.baseSpins = 1;
    // The chained assignment gives the base a single fixed spin rate of 20.
    record.baseSpinRateMinimum = record.baseSpinRateMaximum = 20.0f;
    record.overlayImageUsed = 1;
    record.overlayImageID = kSwirlSprite;
    record.overlayAdditive = 1;
    record.overlaySpins = 1;
    record.overlaySpinRateMinimum = 120.0f;
    record.overlaySpinRateMaximum = 180.0f;
    record.overlaySpinDirectionRandom = 1;
    record.overlayScalePercent = 90.0f;
    record.glowImageUsed = 1;
    record.glowImageID = kGlowSprite;
    // The glow colour comes from the same kPadColours entry as the pad sprite.
    const Channels glow = Split(kPadColours[mode - 1]);
    record.glowRed = glow.red;
    record.glowGreen = glow.green;
    record.glowBlue = glow.blue;
    record.rechargeImageUsed = 1;
    record.rechargeImageID = kRechargeSprite;
    record.rechargeAdditive = 1;
    record.teleportMode = mode;
    record.teleportDistance = 900.0f;
    // Only kRandomMode sets keepsHeading to 0. Every other mode sets it to 1.
    record.keepsHeading = mode == TeleporterPropertiesResource::kRandomMode ? 0 : 1;
    record.rearmDelayUsed = 1;
    record.rearmDelay = 3.0f;
    record.damageable = 1;
    record.healthMinimum = 150.0f;
    record.healthMaximum = 200.0f;
    record.collisionRadius = 28.0f;
    record.teleportRadius = 22.0f;
    record.impactExplosionUsed = 1;
    record.impactExplosionID = kSmallHitExplosion;
    record.impactSoundUsed = 1;
    record.impactSoundID = kGoodyHitCategory;
    record.deathExplosionUsed = 1;
    record.deathExplosionID = kAircraftExplosion;
    record.deathSoundUsed = 1;
    record.deathSoundID = kExplosionCategory;
    // Two damage emitters, both smoke, placed 14 units left and right of the centre.
    for (uint32_t point = 0; point < 2; ++point) {
        record.damageParticleUsed[point] = 1;
        record.damageParticleID[point] = kSmokeParticle;
        record.damageParticleOffsetX[point] = point == 0 ? -14.0f : 14.0f;
    }
    record.damageParticleRate = 12.0f;
    record.loopingSoundUsed = 1;
    record.loopingSoundID = kHumCategory;
    record.firstActivationSoundUsed = 1;
    record.firstActivationSoundID = kTeleportCategory;
    record.activationDistortion = 7;
    return record;
}

bool AddTeleporters(ContentFile& file)
{
    static const char* const kNames[6] = {"Scatter gate", "Relay gate", "Jump gate", "Wild gate", "Cluster gate",
        "Linked gate"};
    for (uint32_t mode = 1; mode <= 6; ++mode) {
        auto record = Pad(mode);
        // Only the jump gate wanders, drifting at a speed from 8 to 14.
        if (mode == TeleporterPropertiesResource::kJump) {
            record.wanders = 1;
            record.speedMinimum = 8.0f;
            record.speedMaximum = 14.0f;
        }
        // Record IDs run from 1000 to 1005, one per mode. The first record that fails to add stops
        // the run with false.
        if (!file.AddRecord(999 + mode, kNames[mode - 1], record))
            return false;
    }
    return true;
}

bool AddPickupsContent(GeneratedScenario scenario, ContentFile& file)
{
    (void)scenario; // both scenarios carry every goody and every teleport mode: the test scenario exercises them all
    // Sprites and sounds go in before the records that name them. Any failing step stops the whole
    // call with false.
    if (!AddSprites(file) || !AddSounds(file) || !AddTeleporters(file))
        return false;
    // Goodies builds a fresh list on each call. Its records are added in order, from 1000 to 1022,
    // and the first failure returns false.
    for (const GoodyPlan& plan : Goodies()) {
        if (!file.AddRecord(plan.id, plan.name, plan.record))
            return false;
    }
    return true;
}
KESTROVA_SCENARIO_CONTENT(AddPickupsContent, 40);

} // namespace
