// Generated scenario content: the player's planes ('SHIP'), their painted sheets, wrecks and sounds, and the plane
// ladder ('PLPR') of both scenarios.
#include "ContentFile.h"
#include "EffectsRecipes.h"
#include "PlanePainter.h"
#include "ScenarioContent.h"
#include "ScenarioSounds.h"

#include "audio/AudioRecordWriter.h"
#include "foundation/MFile.h"
#include "foundation/MResource.h"
#include "foundation/ResourceVersionHeader.h"
#include "player/AircraftProgressionPropertiesResource.h"
#include "player/PlayerAircraftPropertiesResource.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

using scenariosounds::AddEffect;
using scenariosounds::Clip;
using scenariosounds::kRate;
using Ship = PlayerAircraftPropertiesResource;
using Ladder = AircraftProgressionPropertiesResource;

constexpr double kPi = 3.14159265358979323846;
// Marker for "no resource": unused ladder slots get it for plane ID and index, and planes without
// an aerobrake get it as their aerobrake sound.
constexpr uint32_t kNone = 99999999;

// ---- IDs ---------------------------------------------------------------------------------------------------------
// 'SHIP' 1000 + plane. Sprites 23000-23099 of the scenario range, ten per plane; 23090 is the shield bubble.
constexpr uint32_t kFirstShipID = 1000;
// Each plane owns ten sprite IDs from here, so five planes reach at most 23049 and stay clear of
// the shield bubble.
constexpr uint32_t kFirstPlaneSprite = 23000;
constexpr uint32_t kShieldBubbleSprite = 23090;
// Offsets within a plane's ten sprite IDs, used by SheetID. Only seven are taken; the roll-over,
// glow and battle-form sheets exist only for planes whose plan asks for them.
enum SheetOffset : uint32_t { kNormalSheet = 0, kRollSheet, kRollSheet2, kLoopSheet, kGlowSheet, kWreckSheet, kMechaSheet };
// Frame counts: four roll frames to each side, a second roll image for the rest of a full roll (360 / 24 degrees
// per frame either way) and a loop image of 30 degrees per frame.
constexpr uint32_t kRollFrames = 8;
// Frames of the second roll image, used only by planes with fullRoll; together with the first roll
// image and the level frame they divide the circle into 24 steps of 15 degrees.
constexpr uint32_t kRoll2Frames = 15;
// Eleven loop frames plus the level frame make twelve steps of 30 degrees, from 30 to 330 degrees
// of pitch.
constexpr uint32_t kLoopFrames = 11;
// Level frames of a propeller plane; the blade turn steps by a quarter of pi radians per frame.
constexpr uint32_t kPropellerFrames = 4;
// 'DEBR' and 'EXPL' 1010 + plane: the plane's own wreck breaking away in its death explosion.
constexpr uint32_t kFirstWreckID = 1010;
// Records of the other families the planes name (EffectsContent.cpp, WeaponsContent.cpp, ScenarioSoundsContent.cpp).
constexpr uint32_t kSparksParticle = 1000;
constexpr uint32_t kSmokeParticle = 1001;
constexpr uint32_t kFireParticle = 1002;
constexpr uint32_t kSteamParticle = 1006;
constexpr uint32_t kPlateDebris = 1000;
constexpr uint32_t kWingDebris = 1001;
constexpr uint32_t kSmallHitExplosion = 1000;
constexpr uint32_t kCanopySheet = 21020;
constexpr uint32_t kExplosionCategory = 1000;
constexpr uint32_t kImpactCategory = 1015;
// Sound categories 1040-1056 with their effects from 20400.
enum SoundCategory : uint32_t {
    kPropEngine = 1040,
    kJetEngine,
    kHeavyEngine,
    kRollWhoosh,
    kLoopWhoosh,
    kDeathFall,
    kTouchdown,
    kStallBuffet,
    kLowFuelVoice,
    kCriticalFuelVoice,
    kOutOfFuelVoice,
    kLowShieldVoice,
    kCriticalShieldVoice,
    kDestroyedVoice,
    kBingoVoice,
};
constexpr uint32_t kFirstPlaneSoundID = 20400;

// ---- The planes --------------------------------------------------------------------------------------------------

struct PlanePlan {
    // First name line, also the start of every sheet, wreck and explosion name built for the
    // plane.
    const char* line1;
    const char* line2;
    const char* note;
    // Picks the painted shape; a kPropFighter design also gets the propeller frames in its level
    // sheet.
    PlanePainter::Design design;
    PlanePainter::Livery livery;
    float glow[3]; // engine glow colour; red 0 for a plane without one
    // Four components copied unchanged into the record's swoosh colour.
    float swoosh[4];
    uint32_t engine; // drone category
    // Decides whether the second roll sheet is painted and named in the record, and sets the
    // spacing of the roll frames.
    bool fullRoll;
    bool fullLoop;
    bool strafe;
    bool aerobrake;
    // When set, a battle-form sheet is painted and the record points at it.
    bool mecha;
    // cruise and top become the record's minimum and maximum speed; turnRate also sets the bank
    // rate and, times six, the turn acceleration.
    float cruise, top, acceleration, turnRate;
    float shield, repairTime, fuel, burn, refuelTime;
    // Weapon IDs, one per level in order; SetWeapon keeps at most Ship::kWeaponLevelCount of them.
    std::vector<uint32_t> primary, secondary, tertiary;
    uint32_t price, resale;
};

// Rising strength: a trainer, a fighter, a heavy fighter, a fast interceptor, and the escort wingman held back for
// a player who has lost every other plane. A full tank lasts four to five minutes at cruise (less on the
// afterburner), time to fight, find the components and come back to the carrier.
const PlanePlan kPlanes[] = {
    {"Wren", "T-1", "trainer", PlanePainter::kPropFighter, {Rgb(0xE0B830), Rgb(0x2050A0), Rgb(0x1E3A5C)},
        {0, 0, 0}, {1.0F, 0.8F, 0.3F, 0.7F}, kPropEngine, false, false, false, false, false,
        110, 170, 2.5F, 150, 55, 8, 100, 0.3F, 6, {1000, 1001}, {1003}, {1004}, 0, 0},
    {"Kestrel", "F-2", "", PlanePainter::kJetFighter, {Rgb(0x8A97A8), Rgb(0xD04A2A), Rgb(0x1E3A5C)},
        {1.0F, 0.6F, 0.25F}, {1.0F, 0.35F, 0.15F, 0.8F}, kJetEngine, true, true, true, false, false,
        140, 260, 2.0F, 180, 60, 7, 120, 0.4F, 6, {1000, 1001, 1002}, {1003, 1031}, {1004}, 600, 300},
    {"Bulwark", "FH-3", "heavy fighter", PlanePainter::kFlyingWing, {Rgb(0x6E7A50), Rgb(0xE08020), Rgb(0x28303A)},
        {1.0F, 0.5F, 0.2F}, {1.0F, 0.55F, 0.1F, 0.8F}, kHeavyEngine, true, true, true, true, true,
        120, 220, 2.5F, 140, 110, 9, 160, 0.55F, 8, {1001, 1002, 1030, 1005}, {1003, 1031}, {1004}, 1400, 700},
    {"Swift", "X-4", "interceptor", PlanePainter::kInterceptor, {Rgb(0x2A3E66), Rgb(0xF2F2F2), Rgb(0x60C0F0)},
        {0.4F, 0.7F, 1.0F}, {0.3F, 0.7F, 1.0F, 0.9F}, kJetEngine, true, true, true, true, false,
        180, 360, 1.2F, 220, 45, 6, 90, 0.45F, 5, {1000, 1001, 1002, 1030, 1005}, {1003, 1031}, {1004}, 2200, 1100},
    {"Sparrow", "E-1", "escort", PlanePainter::kDeltaFighter, {Rgb(0xC8CCD0), Rgb(0x30A050), Rgb(0x1E3A5C)},
        {0.6F, 1.0F, 0.5F}, {0.4F, 1.0F, 0.5F, 0.8F}, kJetEngine, true, false, true, false, false,
        150, 240, 2.0F, 190, 35, 6, 80, 0.35F, 5, {1000, 1001}, {1003}, {1004}, 300, 150},
};
// Every per-plane loop runs to this count, so adding a row adds its sheets, wreck and record.
constexpr uint32_t kPlaneCount = sizeof(kPlanes) / sizeof(kPlanes[0]);

uint32_t SheetID(uint32_t plane, SheetOffset sheet)
{
    // For example, plane 2's loop sheet is 23000 + 20 + 3 = 23023.
    return kFirstPlaneSprite + 10 * plane + sheet;
}

// ---- Sheets ------------------------------------------------------------------------------------------------------

// The roll angle frame `frame` of the first roll image stands for: the first half banked right, nearest level first,
// the second half banked left.
double RollOfFrame(uint32_t frame, double frameAngle)
{
    // Only frames below kRollFrames are meaningful. With 15-degree frames, frames 0 to 3 give 15,
    // 30, 45 and 60 degrees, and frames 4 to 7 give -15 to -60.
    const uint32_t side = kRollFrames / 2;
    return frame < side ? (frame + 1) * frameAngle : -((frame - side + 1) * frameAngle);
}

bool AddPlaneSheets(ContentFile& file, uint32_t plane, uint32_t size)
{
    const PlanePlan& plan = kPlanes[plane];
    // Prefix of each sheet's name, such as "Kestrel F-2 level".
    const std::string name = std::string(plan.line1) + " " + plan.line2;
    // The degrees one roll frame stands for, as the game divides the circle.
    const double rollFrameAngle = 360.0 / (kRollFrames + 1 + (plan.fullRoll ? kRoll2Frames : 16));
    // Half a step past the last bank of the first roll image: 15 × 0.5 × 9 = 67.5 degrees for a
    // full-roll plane.
    const double maximumRoll = rollFrameAngle * 0.5 * (kRollFrames + 1);
    const double loopFrameAngle = 360.0 / (kLoopFrames + 1);

    std::vector<SpritePicture> normal;
    // Only the propeller design animates at level; every other plane gets a single level frame.
    const uint32_t normalFrames = plan.design == PlanePainter::kPropFighter ? kPropellerFrames : 1;
    for (uint32_t frame = 0; frame < normalFrames; ++frame)
        normal.push_back(PlanePainter::Attitude(plan.design, size, plan.livery, 0.0, 0.0, frame * kPi / normalFrames));
    std::vector<SpritePicture> roll;
    for (uint32_t frame = 0; frame < kRollFrames; ++frame)
        roll.push_back(PlanePainter::Attitude(plan.design, size, plan.livery, RollOfFrame(frame, rollFrameAngle), 0.0));
    std::vector<SpritePicture> roll2;
    // The fullRoll test in the condition leaves roll2 empty for other planes. Frames sit at half
    // steps past maximumRoll, so for 15-degree steps they run from 75 to 285 degrees.
    for (uint32_t frame = 0; plan.fullRoll && frame < kRoll2Frames; ++frame)
        roll2.push_back(
            PlanePainter::Attitude(plan.design, size, plan.livery, maximumRoll + (frame + 0.5) * rollFrameAngle, 0.0));
    std::vector<SpritePicture> loop;
    for (uint32_t frame = 0; frame < kLoopFrames; ++frame)
        loop.push_back(PlanePainter::Attitude(plan.design, size, plan.livery, 0.0, (frame + 1) * loopFrameAngle));

    // Level and wreck sheets play at 24 frames per second. Roll and loop sheets use animation type
    // 0, and the frame to show is chosen by the record's frame counts.
    SheetSettings spinning;
    spinning.frameRate = 24.0;
    SheetSettings still;
    still.animationType = 0;
    // The four sheets every plane has. The && chain stops at the first failed AddSheet, and the
    // optional sheets below are tried only while ok holds.
    bool ok = file.AddSheet(SheetID(plane, kNormalSheet), (name + " level").c_str(), normal, spinning)
        && file.AddSheet(SheetID(plane, kRollSheet), (name + " banking").c_str(), roll, still)
        && file.AddSheet(SheetID(plane, kLoopSheet), (name + " looping").c_str(), loop, still)
        && file.AddSheet(SheetID(plane, kWreckSheet), (name + " wreck").c_str(),
            PlanePainter::Wreck(plan.design, size, plan.livery, 4), spinning);
    if (ok && plan.fullRoll)
        ok = file.AddSheet(SheetID(plane, kRollSheet2), (name + " rolling over").c_str(), roll2, still);
    // Uses the same test as PlaneRecord's jet flag, so a glow or charge image ID in a record
    // always names a sheet added here.
    if (ok && plan.glow[0] > 0.0F)
        ok = file.AddSheet(SheetID(plane, kGlowSheet), (name + " engine glow").c_str(),
            {PlanePainter::EngineGlow(size / 2)});
    if (ok && plan.mecha)
        ok = file.AddSheet(SheetID(plane, kMechaSheet), (name + " battle form").c_str(),
            {PlanePainter::Mecha(size * 3 / 2, plan.livery)});
    return ok;
}

SpritePicture ShieldBubble(uint32_t size)
{
    Canvas canvas(size, size);
    const double half = size * 0.5;
    // Gradient from a nearly clear centre to a bright rim, on a disc filling 95 percent of the
    // square.
    canvas.Fill({EllipseContour(half, half, half * 0.95, half * 0.95)},
        RadialGradient({half, half}, half, Rgb(0x60C8FF, 0.05), Rgb(0xA0E0FF, 0.9)));
    // A small highlight up and to the left, added at half strength.
    canvas.Fill({EllipseContour(half * 0.7, half * 0.65, half * 0.22, half * 0.12)}, Rgb(0xFFFFFF), BlendMode::kAdd, 0.5);
    return canvas.ToPicture();
}

// ---- Sounds ------------------------------------------------------------------------------------------------------

std::vector<int16_t> Samples(double seconds, const std::function<double(double t, size_t i)>& wave)
{
    // Truncates, so the sample count is seconds × kRate rounded down. Every caller ignores the
    // index argument i.
    const auto frames = static_cast<size_t>(seconds * kRate);
    std::vector<int16_t> samples(frames);
    for (size_t i = 0; i < frames; ++i)
        samples[i] = Clip(wave(static_cast<double>(i) / kRate, i));
    return samples;
}

// A looping engine drone: a whole number of cycles of each partial, so its ends meet.
std::vector<int16_t> Drone(double pitch, double buzz, double roughness, uint32_t seed)
{
    // A fixed seed per drone makes the generated bytes the same on every run.
    std::minstd_rand noise(seed);
    std::uniform_real_distribution<double> spread(-1.0, 1.0);
    double low = 0.0;
    return Samples(1.0, [&](double t, size_t) {
        // One-pole low-pass of white noise gives a soft rumble; the factor 3 in the return makes
        // up for the loudness the filter removes.
        low += 0.05 * (spread(noise) - low);
        // Sawtooth from -1 to 1 at `pitch` hertz; with a whole-number pitch, one second holds
        // whole cycles.
        const double saw = 2.0 * std::fmod(pitch * t, 1.0) - 1.0;
        // Volume throbs between 0.5 and 1.0 at `buzz` hertz.
        const double throb = 0.75 + 0.25 * std::sin(2 * kPi * buzz * t);
        return throb * (0.18 * saw + 0.12 * std::sin(2 * kPi * pitch * 2.0 * t)) + roughness * 3.0 * low;
    });
}

// Air rushing past: filtered noise swelling and fading, its colour sweeping from `from` to `to`.
std::vector<int16_t> Whoosh(double seconds, double from, double to, uint32_t seed)
{
    std::minstd_rand noise(seed);
    std::uniform_real_distribution<double> spread(-1.0, 1.0);
    double low = 0.0;
    return Samples(seconds, [&](double t, size_t) {
        // The filter coefficient moves linearly from `from` to `to`; a larger coefficient lets
        // more highs through, so 0.05 to 0.3 brightens as it passes.
        const double cut = from + (to - from) * t / seconds;
        low += cut * (spread(noise) - low);
        // Half a sine envelope: silent at both ends and loudest at the midpoint.
        return 1.4 * std::sin(kPi * t / seconds) * low;
    });
}

// A stricken engine's falling whine over wind.
std::vector<int16_t> FallingWhine()
{
    std::minstd_rand noise(41);
    std::uniform_real_distribution<double> spread(-1.0, 1.0);
    double phase = 0.0;
    double low = 0.0;
    return Samples(1.6, [&](double t, size_t) {
        // The phase is accumulated so the frequency falls smoothly from 900 Hz to 900 - 520 × 1.6
        // = 68 Hz at the end. Computing sin(2π·f(t)·t) directly would sweep the pitch twice as
        // fast.
        phase += 2 * kPi * (900.0 - 520.0 * t) / kRate;
        low += 0.1 * (spread(noise) - low);
        // Fades in over the first 0.1 seconds; the overall level then drops to 0.6 by the end.
        return std::min(1.0, t * 10.0) * (0.3 * std::sin(phase) + 0.6 * low) * (1.0 - 0.4 * t / 1.6);
    });
}

// Wheels on the deck: a thump and a short tyre squeal.
std::vector<int16_t> Touchdown()
{
    return Samples(0.5, [](double t, size_t) {
        // 60 Hz thump with a 40-millisecond decay time constant.
        const double thump = std::exp(-t * 25.0) * std::sin(2 * kPi * 60.0 * t);
        // The squeal starts 50 milliseconds in, at 1250 Hz, and decays more slowly than the thump.
        const double squeal = t > 0.05 ? 0.25 * std::exp(-(t - 0.05) * 9.0) * std::sin(2 * kPi * 1250.0 * t) : 0.0;
        return 0.8 * thump + squeal;
    });
}

// The airframe shuddering at the edge of the stall.
std::vector<int16_t> Buffet()
{
    std::minstd_rand noise(43);
    std::uniform_real_distribution<double> spread(-1.0, 1.0);
    double low = 0.0;
    return Samples(0.8, [&](double t, size_t) {
        // A heavy low-pass (0.03) makes a deep rumble; the factor 5 restores its level.
        low += 0.03 * (spread(noise) - low);
        // Shudder envelope swinging between 0 and 1 fourteen times a second.
        const double shake = 0.5 + 0.5 * std::sin(2 * kPi * 14.0 * t);
        return std::sin(kPi * t / 0.8) * shake * 5.0 * low;
    });
}

// The little-endian 16-bit samples of a WAV file's data, mixed to mono and brought to kRate; empty when the bytes
// are not such a file.
std::vector<int16_t> DecodeWave(const std::vector<uint8_t>& bytes)
{
    // Little-endian readers; callers must keep at and at + 1 (or at + 3 for dword) inside bytes.
    const auto word = [&](size_t at) { return static_cast<uint32_t>(bytes[at] | bytes[at + 1] << 8); };
    const auto dword = [&](size_t at) { return word(at) | word(at + 2) << 16; };
    // Needs the RIFF header with the WAVE form type; any other input, including an empty buffer
    // from a failed pipe, returns no samples.
    if (bytes.size() < 12 || memcmp(bytes.data(), "RIFF", 4) != 0 || memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        return {};
    uint32_t rate = 0;
    uint32_t channels = 0;
    uint32_t bits = 0;
    // Chunks start after the 12-byte RIFF header; each has a 4-byte tag and a 4-byte length.
    size_t at = 12;
    while (at + 8 <= bytes.size()) {
        // espeak-ng writes a streamed file whose chunk sizes are unknown: the data runs to the end.
        const size_t length = std::min<size_t>(dword(at + 4), bytes.size() - at - 8);
        if (memcmp(bytes.data() + at, "fmt ", 4) == 0 && length >= 16) {
            // Standard fmt layout: channels at offset 2 of the body, sample rate at 4, bits per
            // sample at 14.
            channels = word(at + 10);
            rate = dword(at + 12);
            bits = word(at + 22);
        } else if (memcmp(bytes.data() + at, "data", 4) == 0) {
            // A data chunk before any fmt chunk leaves these at zero and is rejected, as is
            // anything other than 16-bit audio.
            if (bits != 16 || channels == 0 || rate == 0)
                return {};
            const size_t frames = length / (2 * channels);
            std::vector<double> mono(frames);
            for (size_t frame = 0; frame < frames; ++frame) {
                double sum = 0.0;
                for (uint32_t channel = 0; channel < channels; ++channel)
                    sum += static_cast<int16_t>(word(at + 8 + 2 * (frame * channels + channel))) / 32768.0;
                mono[frame] = sum / channels;
            }
            std::vector<int16_t> samples;
            // Linear-interpolation resampling: for a source at twice kRate, stepIn is 2 and every
            // other frame is taken.
            const double stepIn = static_cast<double>(rate) / kRate;
            // Stopping one frame short keeps mono[index + 1] in range; a source with fewer than
            // two frames yields no samples.
            for (double position = 0.0; position + 1.0 < static_cast<double>(frames); position += stepIn) {
                const auto index = static_cast<size_t>(position);
                const double fraction = position - static_cast<double>(index);
                samples.push_back(Clip(mono[index] * (1.0 - fraction) + mono[index + 1] * fraction));
            }
            return samples;
        }
        // Chunks are padded to an even length, so an odd length skips one extra byte.
        at += 8 + length + (length & 1);
    }
    return {};
}

// A radio line: the speech synthesiser's words through a narrow band with a little hiss and a squelch click at both
// ends. The synthesiser is deterministic, so the bytes repeat from run to run; without it a two-tone call sign
// stands in (and the generator says so).
std::vector<int16_t> RadioVoice(const char* words, double fallbackPitch)
{
    // Both scenarios speak the same lines: each is synthesised once per run.
    static std::map<std::string, std::vector<int16_t>> spoken;
    const auto known = spoken.find(words);
    if (known != spoken.end())
        return known->second;
    std::vector<uint8_t> wave;
    const std::string command = std::string("espeak-ng -v en-us -s 165 -p 38 --stdout \"") + words + "\" 2>/dev/null";
    // If popen fails, wave stays empty, DecodeWave returns nothing and the tone below is used.
    if (FILE* pipe = popen(command.c_str(), "r")) {
        uint8_t buffer[4096];
        size_t got = 0;
        while ((got = fread(buffer, 1, sizeof(buffer), pipe)) > 0)
            wave.insert(wave.end(), buffer, buffer + got);
        (void)pclose(pipe);
    }
    std::vector<int16_t> speech = DecodeWave(wave);
    if (speech.empty()) {
        fprintf(stderr, "kestrova-data: espeak-ng gave no speech for \"%s\"; a tone stands in.\n", words);
        speech = Samples(0.6, [fallbackPitch](double t, size_t) {
            // Two-tone call: the pitch drops to three quarters after 0.3 seconds, for example from
            // 700 to 525 Hz.
            const double pitch = t < 0.3 ? fallbackPitch : fallbackPitch * 0.75;
            // Ramps of 1/80 second at both ends avoid clicks in the tone itself.
            return 0.5 * std::min({1.0, t * 80.0, (0.6 - t) * 80.0}) * std::sin(2 * kPi * pitch * t);
        });
    }
    // The hiss is seeded by each line's fallback pitch, so every line has its own repeatable
    // noise.
    std::minstd_rand noise(static_cast<uint32_t>(fallbackPitch));
    std::uniform_real_distribution<double> spread(-1.0, 1.0);
    double low = 0.0;
    double high = 0.0;
    double previous = 0.0;
    std::vector<int16_t> radio;
    // Squelch: 80 samples of noise fading linearly to nothing, placed before and after the speech.
    const auto click = [&]() {
        for (int i = 0; i < 80; ++i)
            radio.push_back(Clip(0.3 * spread(noise) * (1.0 - i / 80.0)));
    };
    click();
    for (const int16_t sample : speech) {
        const double in = sample / 32768.0;
        high = 0.85 * (high + in - previous); // removes the low end
        previous = in;
        low += 0.45 * (high - low);           // and the high end
        // tanh soft-clips the band-limited voice like an overdriven radio; a little noise is mixed
        // in as hiss.
        radio.push_back(Clip(std::tanh(2.2 * low) * 0.8 + 0.03 * spread(noise)));
    }
    click();
    spoken[words] = radio;
    return radio;
}

bool AddSounds(ContentFile& file)
{
    struct Category {
        uint32_t id;
        const char* name;
        uint32_t volumeSelector;
        std::vector<int16_t> effect;
    };
    // All fifteen sounds are built here before anything is written. Categories take the IDs 1040
    // to 1054 in order, and the loop below gives their effects 20400 to 20414 in the same order.
    const std::vector<Category> categories = {
        {kPropEngine, "Propeller engine", 3, Drone(92.0, 23.0, 0.15, 51)},
        {kJetEngine, "Jet engine", 3, Drone(310.0, 7.0, 0.5, 52)},
        {kHeavyEngine, "Heavy jet engines", 3, Drone(140.0, 5.0, 0.6, 53)},
        {kRollWhoosh, "Roll", 1, Whoosh(0.7, 0.05, 0.3, 54)},
        {kLoopWhoosh, "Loop", 1, Whoosh(1.4, 0.03, 0.2, 55)},
        {kDeathFall, "Death fall", 1, FallingWhine()},
        {kTouchdown, "Touchdown", 1, Touchdown()},
        {kStallBuffet, "Stall buffet", 1, Buffet()},
        {kLowFuelVoice, "Voice: fuel low", 2, RadioVoice("Fuel level is low.", 700.0)},
        {kCriticalFuelVoice, "Voice: fuel critical", 2, RadioVoice("Fuel critical!", 760.0)},
        {kOutOfFuelVoice, "Voice: out of fuel", 2, RadioVoice("Out of fuel!", 820.0)},
        {kLowShieldVoice, "Voice: shield low", 2, RadioVoice("Shield level is low.", 640.0)},
        {kCriticalShieldVoice, "Voice: shield critical", 2, RadioVoice("Shield critical!", 680.0)},
        {kDestroyedVoice, "Voice: plane destroyed", 2, RadioVoice("Plane destroyed!", 600.0)},
        {kBingoVoice, "Voice: bingo fuel", 2, RadioVoice("Bingo fuel. Return to the carrier.", 900.0)},
    };
    uint32_t next = kFirstPlaneSoundID;
    for (const Category& category : categories) {
        AudioRecordWriter::SoundCategory record;
        record.volumeSelector = category.volumeSelector;
        // Each category's SCAT record is written before its effect; the first failure stops the
        // loop and returns false.
        if (!file.AddResource(MResource::MakeType("SCAT"), category.id, category.name,
                AudioRecordWriter::SoundCategoryRecord(record, MFile::hostEndianness))
            || !AddEffect(file, next++, category.name, category.id, category.effect))
            return false;
    }
    return true;
}

// ---- Records -----------------------------------------------------------------------------------------------------

void SetWeapon(uint32_t& used, uint32_t& levels, uint32_t* ids, const std::vector<uint32_t>& plan)
{
    // An empty plan leaves the weapon unused with zero levels. The ID slots past `levels` keep the
    // values FreshRecord gave them.
    used = plan.empty() ? 0 : 1;
    levels = static_cast<uint32_t>(std::min<size_t>(plan.size(), Ship::kWeaponLevelCount));
    for (uint32_t level = 0; level < levels; ++level)
        ids[level] = plan[level];
}

void SetSound(Ship& record, uint32_t slot, uint32_t category)
{
    record.aircraftSoundUsed[slot] = 1;
    // The ID stored is a sound category, not an effect ID.
    record.aircraftSoundIDs[slot] = category;
}

Ship PlaneRecord(uint32_t plane, uint32_t size)
{
    const PlanePlan& plan = kPlanes[plane];
    auto record = FreshRecord<Ship>();
    // The painted plane spans 0.9 of its frame nose to tail and wing tip to wing tip: one unit is this many pixels.
    const float unit = static_cast<float>(size) * 0.45F;
    // At most size - 1 characters are copied, so the final byte keeps whatever FreshRecord set.
    strncpy(record.nameLine1, plan.line1, sizeof(record.nameLine1) - 1);
    strncpy(record.nameLine2, plan.line2, sizeof(record.nameLine2) - 1);
    strncpy(record.nameNote, plan.note, sizeof(record.nameNote) - 1);

    record.normalImageAnimated = 1;
    record.normalImageID = SheetID(plane, kNormalSheet);
    record.hasRollImage = 1;
    record.rollImageID = SheetID(plane, kRollSheet);
    record.rollImageFrameCount = kRollFrames;
    if (plan.fullRoll) {
        record.hasRollImage2 = 1;
        record.rollImage2ID = SheetID(plane, kRollSheet2);
        record.rollImage2FrameCount = kRoll2Frames;
    }
    record.hasLoopImage = 1;
    record.loopImageID = SheetID(plane, kLoopSheet);
    record.loopImageFrameCount = kLoopFrames;

    SetWeapon(record.hasPrimaryWeapon, record.primaryWeaponLevels, record.primaryWeaponIDs, plan.primary);
    SetWeapon(record.hasSecondaryWeapon, record.secondaryWeaponLevels, record.secondaryWeaponIDs, plan.secondary);
    SetWeapon(record.hasTertiaryWeapon, record.tertiaryWeaponLevels, record.tertiaryWeaponIDs, plan.tertiary);

    record.hasImpactExplosion = 1;
    record.impactExplosionID = kSmallHitExplosion;
    record.hasDeathExplosion = 1;
    // The death explosion is the plane's own EXPL record from AddWreck, which throws out its own
    // wreck debris.
    record.deathExplosionID = kFirstWreckID + plane;
    record.hasDamageSmoke = 1;
    record.damageSmokeParticleID = kSmokeParticle;
    record.damageSmokeRate = 10.0F;
    record.damageSmokeSecondPoint = 1;
    // Only planes with a shield of at least 60 smoke from a third point: Kestrel (60) and Bulwark
    // (110).
    record.damageSmokeThirdPoint = plan.shield >= 60 ? 1 : 0;
    const float smoke[3][2] = {{0.0F, -0.1F * unit}, {0.55F * unit, 0.0F}, {-0.55F * unit, 0.0F}};
    memcpy(record.damageSmokePoints, smoke, sizeof(smoke));
    // jet is the same test AddPlaneSheets uses for the glow sheet. The Wren, with glow red 0, gets
    // smoke exhaust at 6 instead of steam at 14.
    const bool jet = plan.glow[0] > 0.0F;
    record.hasExhaust = 1;
    record.exhaustParticleID = jet ? kSteamParticle : kSmokeParticle;
    record.exhaustRate = jet ? 14.0F : 6.0F;
    // Heavy-engine planes exhaust from two points at ±0.38 unit; every other plane uses one
    // centred point.
    record.exhaustSecondPoint = plan.engine == kHeavyEngine ? 1 : 0;
    const float exhaust[3][2] = {{plan.engine == kHeavyEngine ? -0.38F * unit : 0.0F, -0.95F * unit},
        {0.38F * unit, -0.95F * unit}, {0.0F, 0.0F}};
    memcpy(record.exhaustPoints, exhaust, sizeof(exhaust));
    if (jet) {
        record.hasGlow = 1;
        record.glowImageID = SheetID(plane, kGlowSheet);
        record.glowOffsetY = -0.95F * unit;
        memcpy(record.glowColor, plan.glow, sizeof(record.glowColor));
    }

    record.shieldCapacity = plan.shield;
    record.shieldRepairTime = plan.repairTime;
    // The fuselage and both wings.
    record.collisionCircleCount = 3;
    // Each circle is x, y, radius: a 0.35-unit fuselage circle just off centre and 0.3-unit
    // circles at ±0.55 unit for the wings. At 32 pixels the fuselage radius is 5.04 pixels.
    const float circles[3][3] = {{0.0F, 0.1F * unit, 0.35F * unit}, {0.55F * unit, 0.0F, 0.3F * unit},
        {-0.55F * unit, 0.0F, 0.3F * unit}};
    for (uint32_t circle = 0; circle < 3; ++circle) {
        record.collisionCircleUsed[circle] = 1;
        record.collisionCircleX[circle] = circles[circle][0];
        record.collisionCircleY[circle] = circles[circle][1];
        record.collisionCircleRadius[circle] = circles[circle][2];
    }
    record.minimumSpeed = plan.cruise;
    record.maximumSpeed = plan.top;
    record.accelerationTime = plan.acceleration;
    record.maximumTurnRate = plan.turnRate;
    // For example, Kestrel's 180 gives a turn acceleration of 1080.
    record.turnAcceleration = plan.turnRate * 6.0F;
    record.bankRate = plan.turnRate;

    record.hasInvincibilityImage = 1;
    record.invincibilityImageID = kShieldBubbleSprite;
    record.invincibilityPulseDepth = 40.0F;
    record.invincibilityPulseRate = 2.0F;
    record.invincibilitySpinRate = 90.0F;
    record.fuelCapacity = plan.fuel;
    record.fuelUsePerSecond = plan.burn;
    record.afterburnerFuelFactor = 2.5F;
    record.refuelTime = plan.refuelTime;

    record.canFullRoll = plan.fullRoll ? 1 : 0;
    record.canKnifeEdge = 1;
    record.canFullLoop = plan.fullLoop ? 1 : 0;
    record.canImmelmann = 1;
    // Indices into kPlanes: 3 is the Swift, which manoeuvres more often and rolls faster; 2 is the
    // Bulwark, which loops more slowly.
    record.maneuverInterval = plane == 3 ? 1.5F : 2.5F;
    record.rollHalfTime = plane == 3 ? 0.45F : 0.6F;
    record.loopHalfTime = plane == 2 ? 1.2F : 0.9F;
    record.rollOutTime = 0.6F;
    record.invertedPauseTime = 0.3F;
    record.loopTopPauseTime = 0.3F;
    record.rollOutPauseTime = 0.2F;
    record.knifeEdgeHoldTime = 0.8F;
    record.wreckSlideTime = 1.0F;

    SetSound(record, Ship::kEngineSound, plan.engine);
    SetSound(record, Ship::kHitSound, kImpactCategory);
    SetSound(record, Ship::kDeathSound, kExplosionCategory);
    SetSound(record, Ship::kRollSound, kRollWhoosh);
    SetSound(record, Ship::kLoopSound, kLoopWhoosh);
    // The initialiser lists nine categories. If kEventSoundCount were larger, the rest would be
    // zero; if smaller, the code would not compile.
    const uint32_t events[Ship::kEventSoundCount] = {kDeathFall, kTouchdown, kLowFuelVoice, kCriticalFuelVoice,
        kOutOfFuelVoice, kLowShieldVoice, kCriticalShieldVoice, kDestroyedVoice, kBingoVoice};
    for (uint32_t event = 0; event < Ship::kEventSoundCount; ++event) {
        record.eventSounds[event].used = 1;
        record.eventSounds[event].id = events[event];
    }

    record.canStrafe = plan.strafe ? 1 : 0;
    record.canAerobrake = plan.aerobrake ? 1 : 0;
    record.aerobrakeNoseUpTime = 0.5F;
    record.aerobrakeHoldTime = 1.5F;
    record.hasAerobrakeSound = plan.aerobrake ? 1 : 0;
    // The cast makes both branches uint32_t; planes without an aerobrake get kNone.
    record.aerobrakeSoundID = plan.aerobrake ? static_cast<uint32_t>(kStallBuffet) : kNone;
    record.hasContrails = 1;
    // Wing tips at ±0.9 unit, shared by contrails and swooshes.
    const float tips[2][2] = {{-0.9F * unit, 0.1F * unit}, {0.9F * unit, 0.1F * unit}};
    memcpy(record.contrailPoints, tips, sizeof(tips));
    record.hasParachute = 1;
    record.parachuteImageID = kCanopySheet;
    record.hasParachuteParticles1 = 1;
    record.parachuteParticle1ID = kSparksParticle;
    record.parachuteParticle1Count = 6;
    record.hasSwooshes = jet ? 1 : 0;
    memcpy(record.swooshPoints, tips, sizeof(tips));
    record.swooshWidth = 0.35F * unit;
    record.swooshMinimumWidth = 0.1F * unit;
    memcpy(record.swooshColor, plan.swoosh, sizeof(record.swooshColor));
    record.swooshFadeTime = 0.4F;

    record.price = plan.price;
    record.resaleValue = plan.resale;
    if (plan.mecha) {
        record.hasMechaImage = 1;
        record.mechaImageID = SheetID(plane, kMechaSheet);
    }
    if (jet) {
        // A charging weapon gathers the engines' light ahead of the nose.
        record.hasChargeImage = 1;
        // Reuses the glow sheet, which exists for every plane where jet holds.
        record.chargeImageID = SheetID(plane, kGlowSheet);
        record.chargeGlowForward = 1.1F * unit;
    }
    // Only the Bulwark (index 2) gets distortion type 3.
    record.deathDistortionType = plane == 2 ? 3 : 0;
    return record;
}

bool AddWreck(ContentFile& file, uint32_t plane)
{
    const std::string name = std::string(kPlanes[plane].line1) + " wreck";
    // Debris drawn from the plane's wreck sheet, trailing smoke and fire.
    auto debris = effectsrecipes::MakeDebris(SheetID(plane, kWreckSheet), kSmokeParticle, kFireParticle, 4, true);
    debris.minimumSpeed = 60.0F;
    debris.maximumSpeed = 120.0F;
    const auto explosion = effectsrecipes::MakeExplosion({{kFireParticle, 24}, {kSmokeParticle, 16}, {kSparksParticle, 12}},
        {{kFirstWreckID + plane, 1}, {kPlateDebris, 3}, {kWingDebris, 2}});
    // Both records share the ID 1010 + plane, as the debris and explosion families are separate.
    return file.AddRecord(kFirstWreckID + plane, name.c_str(), debris)
        && file.AddRecord(kFirstWreckID + plane, (std::string(kPlanes[plane].line1) + " explosion").c_str(), explosion);
}

// The ladder: the trainer from the start, the fighter by score or from the second level, the heavy fighter from the
// third level, the interceptor by a high score, then held back until every other plane is lost the escort and a
// second trainer, which in later levels comes only when nothing else can. The test scenario's thresholds are low enough to reach in a test.
Ladder PlaneLadder(bool demo)
{
    Ladder ladder {};
    ladder.header = ResourceVersionHeader::Make(Ladder::kType, ResourceVersionHeader::kFirstVersion);
    // All stored slots are reset first, so slots past the six filled below name no aircraft and
    // start at level 1.
    for (uint32_t slot = 0; slot < Ladder::kStoredSlots; ++slot) {
        ladder.aircraftID[slot] = kNone;
        ladder.aircraftIndex[slot] = kNone;
        ladder.unlockLevel[slot] = 1;
    }
    // With demo set, the fighter comes at 1500 points and the interceptor at 6000; otherwise at
    // 100 and 300.
    const uint32_t fighterScore = demo ? 1500 : 100;
    const uint32_t interceptorScore = demo ? 6000 : 300;
    // Six entries, so Ladder::kStoredSlots must be at least six. The last entry brings back plane
    // 0 as the last resort.
    const struct {
        uint32_t plane;
        bool fromStart;
        uint32_t score;
        uint32_t level;
        bool reserve;
        bool lastResort;
    } slots[] = {
        {0, true, 0, 0, false, false},
        {1, false, fighterScore, 2, false, false},
        {2, false, 0, 3, false, false},
        {3, false, interceptorScore, 0, false, false},
        {4, true, 0, 0, true, false},
        {0, true, 0, 0, true, true},
    };
    uint32_t score = 0;
    uint32_t level = 1;
    for (uint32_t slot = 0; slot < sizeof(slots) / sizeof(slots[0]); ++slot) {
        // The thresholds never fall along the ladder.
        score = std::max(score, slots[slot].score);
        level = std::max(level, slots[slot].level);
        ladder.slotEnabled[slot] = 1;
        ladder.aircraftID[slot] = kFirstShipID + slots[slot].plane;
        ladder.availableFromStart[slot] = slots[slot].fromStart ? 1 : 0;
        // The unlock flags follow the slot's own threshold, even where the stored threshold was
        // inherited.
        ladder.unlockedByScore[slot] = slots[slot].score > 0 ? 1 : 0;
        ladder.unlockScore[slot] = score;
        ladder.unlockedByLevel[slot] = slots[slot].level > 0 ? 1 : 0;
        ladder.unlockLevel[slot] = level;
        ladder.heldInReserve[slot] = slots[slot].reserve ? 1 : 0;
        ladder.lastResort[slot] = slots[slot].lastResort ? 1 : 0;
        ladder.slotCount = slot + 1;
    }
    // Unused slots take the final thresholds, so the values never fall across all stored slots.
    for (uint32_t slot = ladder.slotCount; slot < Ladder::kStoredSlots; ++slot) {
        ladder.unlockScore[slot] = score;
        ladder.unlockLevel[slot] = level;
    }
    return ladder;
}

bool AddPlayerAircraftContent(GeneratedScenario scenario, ContentFile& file)
{
    const bool demo = scenario == GeneratedScenario::Demo;
    // Plane frame size: 48 pixels for the demo and 32 otherwise. The shield bubble is twice that,
    // covering the plane's whole frame.
    const uint32_t size = demo ? 48 : 32;
    // The bubble and the sounds are added before any plane record that names them. The first
    // failure anywhere stops generation.
    if (!file.AddSheet(kShieldBubbleSprite, "Shield bubble", {ShieldBubble(size * 2)}) || !AddSounds(file))
        return false;
    for (uint32_t plane = 0; plane < kPlaneCount; ++plane) {
        const std::string name = std::string(kPlanes[plane].line1) + " " + kPlanes[plane].line2;
        // A plane's sheets and wreck are written before the record that names them.
        if (!AddPlaneSheets(file, plane, size) || !AddWreck(file, plane)
            || !file.AddRecord(kFirstShipID + plane, name.c_str(), PlaneRecord(plane, size)))
            return false;
    }
    // The ladder comes last, after every plane it names.
    return file.AddRecord(Ladder::kResourceID, Ladder::kDescription, PlaneLadder(demo));
}
KESTROVA_SCENARIO_CONTENT(AddPlayerAircraftContent, 40);

} // namespace
