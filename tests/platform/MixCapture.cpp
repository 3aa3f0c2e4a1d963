// Test helper: SDL's audio driver settings kept for one test, and the disk driver's captured mix.
#include "MixCapture.h"

#include "TestSupport.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace mixertest {

namespace {

constexpr const char* kVariables[] = {"SDL_AUDIODRIVER", "SDL_DISKAUDIOFILE", "SDL_DISKAUDIODELAY"};

} // namespace

// Records each variable's value, or nullopt when it is unset, so the destructor can tell an unset
// variable from one set to an empty string.
AudioDriverSettings::AudioDriverSettings()
{
    for (const char* name : kVariables) {
        const char* value = getenv(name);
        saved.emplace_back(name, value != nullptr ? std::optional<std::string>(value) : std::nullopt);
    }
}

// Puts back each saved value with overwrite on, and unsets the variables that were unset at
// construction.
AudioDriverSettings::~AudioDriverSettings()
{
    for (const auto& [name, value] : saved) {
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    }
}

// Sets all three variables for SDL's disk audio driver; they affect only audio opened after this
// call.
void AudioDriverSettings::CaptureTo(const std::filesystem::path& file)
{
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    setenv("SDL_DISKAUDIODELAY", "2", 1);
}

// Reads the bytes as 16-bit samples and drops a trailing odd byte. first starts at the frame count
// and last at 0, so an all-silent capture keeps first >= last. For samples 0,0,5,0,0,0, frame 1 is
// the only non-silent one, giving first 1 and last 2.
CapturedMix ReadCapturedMix(const std::filesystem::path& file)
{
    CapturedMix mix;
    const std::vector<uint8_t> bytes = testsupport::ReadWholeFile(file);
    mix.frames.resize(bytes.size() / 2);
    memcpy(mix.frames.data(), bytes.data(), 2 * mix.frames.size());
    mix.first = mix.frames.size() / 2;
    for (size_t i = 0; i < mix.frames.size() / 2; ++i) {
        if (mix.frames[2 * i] != 0 || mix.frames[2 * i + 1] != 0) {
            mix.first = std::min(mix.first, i);
            mix.last = i + 1;
        }
    }
    return mix;
}

// Sample i of a side sits at index 2 * i + side. An empty range returns 0 instead of dividing by
// zero.
double SideRms(const std::vector<int16_t>& frames, int side, size_t first, size_t last)
{
    double sum = 0.0;
    for (size_t i = first; i < last; ++i) {
        const double value = frames[2 * i + static_cast<size_t>(side)];
        sum += value * value;
    }
    return last > first ? std::sqrt(sum / static_cast<double>(last - first)) : 0.0;
}

} // namespace mixertest
