// Generated scenario content: the demo and test scenarios' sound categories, sound effects and music tracks.
#include "ContentFile.h"
#include "ScenarioContent.h"
#include "ScenarioSounds.h"

#include "audio/AudioRecordWriter.h"
#include "foundation/MFile.h"
#include "foundation/MResource.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace scenariosounds {

// Clamps before scaling so an overloaded mix saturates instead of wrapping round: 1.0 gives 32767,
// -1.0 gives -32767 (never -32768), and 0.5 gives 16384, since lround takes 16383.5 away from
// zero.
int16_t Clip(double value)
{
    return static_cast<int16_t>(std::lround(std::clamp(value, -1.0, 1.0) * 32767.0));
}

bool AddEffect(ContentFile& file, uint32_t id, const char* name, uint32_t categoryID, const std::vector<int16_t>& samples)
{
    // Only the first category slot is set; every other field keeps the record's defaults. The
    // samples become a mono 16-bit wave at kRate stored as a 'SEFF' resource.
    AudioRecordWriter::SoundEffect effect;
    effect.categoryIDs[0] = categoryID;
    const std::vector<uint8_t> wave = AudioRecordWriter::Wave16(kRate, 1, samples);
    return file.AddResource(MResource::MakeType("SEFF"), id, name,
                            AudioRecordWriter::SoundEffectRecord(effect, wave, MFile::hostEndianness));
}

// Writes the category record first, then its effects under consecutive IDs read from and advanced
// through *nextEffectID, so the next call goes on numbering from there. The effects are named
// "<name> 1", "<name> 2" and so on. It stops at the first failed add, and by then the counter has
// already moved past the failed ID.
bool AddCategory(ContentFile& file, uint32_t categoryID, const char* name,
                 const std::vector<std::vector<int16_t>>& effects, uint32_t* nextEffectID)
{
    AudioRecordWriter::SoundCategory record;
    if (!file.AddResource(MResource::MakeType("SCAT"), categoryID, name,
                          AudioRecordWriter::SoundCategoryRecord(record, MFile::hostEndianness)))
        return false;
    for (size_t effect = 0; effect < effects.size(); ++effect) {
        const std::string effectName = std::string(name) + " " + std::to_string(effect + 1);
        if (!AddEffect(file, (*nextEffectID)++, effectName.c_str(), categoryID, effects[effect]))
            return false;
    }
    return true;
}

// One counter runs through every category. From 20320, categories of 1, 1, 1, 2 and 1 effects take
// 20320, 20321, 20322, 20323-20324 and 20325.
bool AddCategories(ContentFile& file, const std::vector<CategoryPlan>& categories, uint32_t firstEffectID)
{
    uint32_t next = firstEffectID;
    for (const CategoryPlan& category : categories) {
        if (!AddCategory(file, category.id, category.name, category.effects, &next))
            return false;
    }
    return true;
}

} // namespace scenariosounds

namespace {

using scenariosounds::AddEffect;
using scenariosounds::Clip;
using scenariosounds::kRate;
constexpr double kPi = 3.14159265358979323846;
constexpr uint32_t kCategoryType = MResource::MakeType("SCAT");
constexpr uint32_t kTrackType = MResource::MakeType("MUTR");

// Category sounds lie in 20000-21000 (the range the game sorts into categories), music chunks in 30000-31000.
constexpr uint32_t kExplosionCategoryID = 1000;
constexpr uint32_t kRadioCategoryID = 1001;
// In the demo the explosions take 20000-20002, so radio effects starting at 20010 do not overlap
// them.
constexpr uint32_t kFirstExplosionID = 20000;
constexpr uint32_t kFirstRadioID = 20010;
constexpr uint32_t kFirstChunkID = 30000;
// Music track 1000 + k is level k's (the level records name them).
constexpr uint32_t kFirstTrackID = 1000;

// A fixed seed makes each run produce the same samples. A one-pole low-pass (weight 0.08) turns
// white noise into a quiet rumble, so it is boosted by 0.9 × 4 and given a sine at `rumble` Hz.
// The exp(-4t) envelope falls to about 0.04 by 0.8 s. A length of 0.8 s is 8820 frames.
std::vector<int16_t> Explosion(double seconds, double rumble, uint32_t seed)
{
    std::minstd_rand noise(seed);
    std::uniform_real_distribution<double> spread(-1.0, 1.0);
    const auto frames = static_cast<size_t>(seconds * kRate);
    std::vector<int16_t> samples(frames);
    double low = 0.0;
    for (size_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double noiseSample = spread(noise);
        low = 0.92 * low + 0.08 * noiseSample;
        samples[i] = Clip(std::exp(-t * 4.0) * (0.9 * low * 4.0 + 0.3 * std::sin(2 * kPi * rumble * t)));
    }
    return samples;
}

// Each beep slot lasts 0.12 s: sound for 0.08 s, then 0.04 s of silence. Three beeps make 0.36 s,
// or 3969 frames. The sine runs on absolute t, so its phase carries on across the gaps.
std::vector<int16_t> RadioBlip(double pitch, uint32_t beeps)
{
    const auto frames = static_cast<size_t>(0.12 * beeps * kRate);
    std::vector<int16_t> samples(frames);
    for (size_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double within = std::fmod(t, 0.12);
        const double gate = within < 0.08 ? 1.0 : 0.0;
        samples[i] = Clip(0.4 * gate * std::sin(2 * kPi * pitch * t));
    }
    return samples;
}

// A bar of music: a bass note and a short arpeggio over it, seamless at its ends.
std::vector<int16_t> MusicChunk(double root, double seconds, uint32_t variant)
{
    const auto frames = static_cast<size_t>(seconds * kRate);
    std::vector<int16_t> samples(frames);
    const double steps[4] = {1.0, 1.25, 1.5, 2.0};
    for (size_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double beat = std::fmod(t * 4.0, 1.0);
        const uint32_t note = (static_cast<uint32_t>(t * 4.0) + variant) % 4;
        const double lead = 0.2 * std::exp(-beat * 3.0) * std::sin(2 * kPi * root * 2.0 * steps[note] * t);
        const double bass = 0.25 * std::sin(2 * kPi * root * 0.5 * t);
        const double fade = std::min({1.0, t * 50.0, (seconds - t) * 50.0});
        samples[i] = Clip(fade * (lead + bass));
    }
    return samples;
}

// Both categories are written from one record object. Only volumeSelector changes between the two
// writes, so it must be set after the explosion category is added, or that category would take it
// too.
bool AddScenarioSounds(GeneratedScenario scenario, ContentFile& file)
{
    const bool demo = scenario == GeneratedScenario::Demo;
    AudioRecordWriter::SoundCategory category;
    if (!file.AddResource(kCategoryType, kExplosionCategoryID, "Explosions",
                          AudioRecordWriter::SoundCategoryRecord(category, MFile::hostEndianness)))
        return false;
    category.volumeSelector = 2; // voices
    if (!file.AddResource(kCategoryType, kRadioCategoryID, "Radio chatter",
                          AudioRecordWriter::SoundCategoryRecord(category, MFile::hostEndianness)))
        return false;
    // The demo adds explosions of 0.8, 1.0 and 1.2 s with rumbles of 40, 50 and 60 Hz and seeds 7,
    // 8 and 9. The test scenario adds only the first.
    const uint32_t explosions = demo ? 3 : 1;
    for (uint32_t sound = 0; sound < explosions; ++sound) {
        const std::string name = "Explosion " + std::to_string(sound + 1);
        if (!AddEffect(file, kFirstExplosionID + sound, name.c_str(), kExplosionCategoryID,
                       Explosion(0.8 + 0.2 * sound, 40.0 + 10.0 * sound, 7 + sound)))
            return false;
    }
    const uint32_t blips = demo ? 2 : 1;
    for (uint32_t sound = 0; sound < blips; ++sound) {
        const std::string name = "Radio " + std::to_string(sound + 1);
        // The demo adds 880 Hz with three beeps and 1100 Hz with four beeps. The test scenario
        // adds only the first.
        if (!AddEffect(file, kFirstRadioID + sound, name.c_str(), kRadioCategoryID, RadioBlip(880.0 + 220.0 * sound,
                                                                                              3 + sound)))
            return false;
    }
    // Chunks: intro, two normal bars, a boss bar and an escort bar.
    const double root = demo ? 110.0 : 98.0;
    const char* chunkNames[5] = {"Music intro", "Music bar 1", "Music bar 2", "Music boss bar", "Music escort bar"};
    // With the demo root of 110 Hz, the chunk roots are 110, 110, 123.75, 82.5 and 165 Hz.
    const double chunkRoots[5] = {root, root, root * 1.125, root * 0.75, root * 1.5};
    for (uint32_t chunk = 0; chunk < 5; ++chunk) {
        // Chunks are given the category kNone rather than a sound category. They sit at
        // 30000-30004 and are reached only through the music tracks.
        if (!AddEffect(file, kFirstChunkID + chunk, chunkNames[chunk], AudioRecordWriter::kNone,
                       MusicChunk(chunkRoots[chunk], 2.0, chunk)))
            return false;
    }
    const uint32_t tracks = 3; // one per level in either scenario
    for (uint32_t track = 0; track < tracks; ++track) {
        AudioRecordWriter::MusicTrack music;
        music.introIDs = {kFirstChunkID};
        // Every track shares the intro, boss and escort chunks. Even tracks order the normal bars
        // as bar 1 then bar 2, and the odd track reverses them. The tracks are IDs 1000, 1001 and
        // 1002.
        music.normalIDs = track % 2 == 0 ? std::vector<uint32_t> {kFirstChunkID + 1, kFirstChunkID + 2}
                                         : std::vector<uint32_t> {kFirstChunkID + 2, kFirstChunkID + 1};
        music.bossIDs = {kFirstChunkID + 3};
        music.escortIDs = {kFirstChunkID + 4};
        const std::string name = "Level " + std::to_string(track + 1) + " music";
        const std::vector<uint8_t> record = AudioRecordWriter::MusicTrackRecord(music, MFile::hostEndianness);
        // An empty record is treated as a failure and is never added.
        if (record.empty() || !file.AddResource(kTrackType, kFirstTrackID + track, name.c_str(), record))
            return false;
    }
    return true;
}
// Order 10 puts this ahead of higher orders such as the snake boss's 48.
KESTROVA_SCENARIO_CONTENT(AddScenarioSounds, 10);

} // namespace
