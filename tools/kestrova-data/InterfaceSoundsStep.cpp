// Data generator step: "Sounds.kstv", the interface sound library, synthesised as canonical WAVE sounds.
#include "GeneratorStep.h"

#include "audio/AudioRecordWriter.h"
#include "foundation/MPath.h"
#include "foundation/MResource.h"
#include "foundation/MResourceFile.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>
#include <vector>

namespace {

// Every sound in the library is generated at this rate, mono, and the frame counts below derive
// from it: 30 ms gives 0.03 × 22050 = 661.5, truncated to 661 frames.
constexpr uint32_t kRate = 22050;
constexpr double kPi = 3.14159265358979323846;

// One sound: its ID, its name (the resource's description) and its samples at kRate, mono.
struct LibrarySound {
    uint32_t id;
    const char* name;
    std::vector<int16_t> samples;
};

// Clamps to -1..1 before scaling, so overshoots saturate instead of wrapping: 1.2 becomes 32767,
// 0.5 becomes lround(16383.5) = 16384, and -1 becomes -32767, so -32768 is never produced.
int16_t Clip(double value)
{
    return static_cast<int16_t>(std::lround(std::clamp(value, -1.0, 1.0) * 32767.0));
}

// A control's click: a bright tick over a short burst of noise, decaying within 30 ms.
std::vector<int16_t> Click(double pitch, uint32_t seed)
{
    std::minstd_rand noise(seed);
    std::uniform_real_distribution<double> spread(-1.0, 1.0);
    const auto frames = static_cast<size_t>(0.03 * kRate);
    std::vector<int16_t> samples(frames);
    for (size_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double envelope = std::exp(-t * 180.0);
        const double noiseSample = spread(noise);
        samples[i] = Clip(envelope * (0.5 * std::sin(2 * kPi * pitch * t) + 0.25 * noiseSample));
    }
    return samples;
}

// A key of a typewriter: a dull thud and a short high rattle, each variant a little different.
std::vector<int16_t> Key(double thud, double rattle, uint32_t seed)
{
    std::minstd_rand noise(seed);
    std::uniform_real_distribution<double> spread(-1.0, 1.0);
    const auto frames = static_cast<size_t>(0.045 * kRate);
    std::vector<int16_t> samples(frames);
    double smoothed = 0.0;
    for (size_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double noiseSample = spread(noise);
        smoothed = 0.6 * smoothed + 0.4 * noiseSample;
        const double body = 0.45 * std::exp(-t * 90.0) * std::sin(2 * kPi * thud * t);
        const double top = 0.2 * std::exp(-t * 260.0) * (smoothed + 0.5 * std::sin(2 * kPi * rattle * t));
        samples[i] = Clip(body + top);
    }
    return samples;
}

// The pointer onto another control: a soft rising blip.
std::vector<int16_t> Hover(double from, double to)
{
    const auto frames = static_cast<size_t>(0.06 * kRate);
    std::vector<int16_t> samples(frames);
    // Running phase: each frame adds 2π·f/kRate for that frame's own frequency, rather than
    // computing sin(2π f t) with a changing f.
    double phase = 0.0;
    for (size_t i = 0; i < frames; ++i) {
        const double progress = static_cast<double>(i) / static_cast<double>(frames);
        phase += 2 * kPi * (from + (to - from) * progress) / kRate;
        const double envelope = std::sin(kPi * progress);
        samples[i] = Clip(0.3 * envelope * envelope * std::sin(phase));
    }
    return samples;
}

// The fade tiles sweeping over the screen: a breathy rising sweep of 0.7 s.
std::vector<int16_t> FadeSweep()
{
    std::minstd_rand noise(77);
    std::uniform_real_distribution<double> spread(-1.0, 1.0);
    const auto frames = static_cast<size_t>(0.7 * kRate);
    std::vector<int16_t> samples(frames);
    double phase = 0.0;
    double smoothed = 0.0;
    for (size_t i = 0; i < frames; ++i) {
        const double progress = static_cast<double>(i) / static_cast<double>(frames);
        phase += 2 * kPi * (220.0 * std::pow(5.0, progress)) / kRate;
        const double noiseSample = spread(noise);
        smoothed = 0.9 * smoothed + 0.1 * noiseSample;
        const double envelope = std::sin(kPi * progress);
        samples[i] = Clip(envelope * (0.3 * std::sin(phase) + 0.15 * std::sin(2.01 * phase) + 0.6 * smoothed));
    }
    return samples;
}

// Categories are runs of consecutive IDs: 0 clicks, 1 typed characters, 2 hovering, 3 the mass fade-in.
std::vector<LibrarySound> LibrarySounds()
{
    return {
        {1000, "Click 1", Click(2100.0, 11)},
        {1001, "Click 2", Click(1900.0, 12)},
        {1002, "Click 3", Click(2300.0, 13)},
        {1010, "Typing 1", Key(180.0, 3100.0, 21)},
        {1011, "Typing 2", Key(200.0, 2900.0, 22)},
        {1012, "Typing 3", Key(170.0, 3300.0, 23)},
        {1013, "Typing 4", Key(190.0, 2700.0, 24)},
        {1020, "Hover 1", Hover(900.0, 1300.0)},
        {1021, "Hover 2", Hover(1000.0, 1450.0)},
        {1030, "Fade sweep", FadeSweep()},
    };
}

// Creates Sounds.kstv inside `data` and adds one 'SDFX' resource per library sound. Each
// resource's data is the samples wrapped as a 16-bit mono WAVE at kRate and passed through
// AudioResourceData. The resource ID and description come from the entry. The first failure
// reports to stderr and returns false without closing the file. Only CloseResourceFile writes the
// result, and its failure is reported as a failed write.
bool WriteInterfaceSounds(const std::filesystem::path& data)
{
    MPath folder;
    if (!folder.InitializePathFromDirectoryFSRef(&data)) {
        fprintf(stderr, "kestrova-data: no data folder %s\n", data.c_str());
        return false;
    }
    MResourceFile file;
    if (!file.CreateResourceFile(&folder, "Sounds.kstv")) {
        fprintf(stderr, "kestrova-data: cannot create Sounds.kstv\n");
        return false;
    }
    for (const LibrarySound& sound : LibrarySounds()) {
        const std::vector<uint8_t> block =
            AudioRecordWriter::AudioResourceData(AudioRecordWriter::Wave16(kRate, 1, sound.samples));
        MResource resource;
        // Both the creation and the add must succeed. Short-circuiting means AddNewResource is
        // skipped when creation fails.
        if (!resource.CreateResource(MResource::MakeType("SDFX"), sound.id, sound.name,
                static_cast<uint32_t>(block.size()), block.data())
            || !file.AddNewResource(&resource)) {
            fprintf(stderr, "kestrova-data: cannot add sound %u\n", sound.id);
            return false;
        }
    }
    if (!file.CloseResourceFile()) {
        fprintf(stderr, "kestrova-data: cannot write Sounds.kstv\n");
        return false;
    }
    return true;
}
KESTROVA_GENERATOR_STEP(WriteInterfaceSounds, 30);

} // namespace
