// Spoken radio lines for the generated scenarios, synthesised by espeak-ng when it is installed.
#include "ScenarioSounds.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <utility>

namespace scenariosounds {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr size_t kWaveHeaderSize = 44;
// Far beyond any line the scenarios speak.
constexpr size_t kMostSpeechBytes = 4u << 20;

bool Speakable(const char* text)
{
    for (const char* c = text; *c != '\0'; ++c) {
        const bool plain = (*c >= 'a' && *c <= 'z') || (*c >= 'A' && *c <= 'Z') || (*c >= '0' && *c <= '9')
            || strchr(" .,!?'-", *c) != nullptr;
        if (!plain)
            return false;
    }
    return *text != '\0';
}

// The synthesiser's 16-bit mono output at 22050 Hz, or nothing.
std::vector<int16_t> Synthesise(const char* text, uint32_t pitch)
{
    if (!Speakable(text))
        return {};
    // The text's characters are checked above; the apostrophe is passed as a separate quoted piece.
    std::string quoted;
    for (const char* c = text; *c != '\0'; ++c)
        quoted += *c == '\'' ? std::string("'\\''") : std::string(1, *c);
    const std::string command = "espeak-ng -v en-us -s 168 -p " + std::to_string(pitch) + " --stdout '" + quoted
        + "' 2>/dev/null";
    std::vector<uint8_t> bytes;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        uint8_t buffer[8192];
        size_t got = 0;
        while ((got = fread(buffer, 1, sizeof(buffer), pipe)) > 0 && bytes.size() < kMostSpeechBytes)
            bytes.insert(bytes.end(), buffer, buffer + got);
        if (pclose(pipe) != 0)
            return {};
    }
    if (bytes.size() <= kWaveHeaderSize || memcmp(bytes.data(), "RIFF", 4) != 0 || memcmp(bytes.data() + 36, "data", 4) != 0)
        return {};
    uint32_t rate = 0;
    memcpy(&rate, bytes.data() + 24, 4);
    if (rate != 22050)
        return {};
    std::vector<int16_t> samples((bytes.size() - kWaveHeaderSize) / 2);
    memcpy(samples.data(), bytes.data() + kWaveHeaderSize, samples.size() * 2);
    return samples;
}

// Two rising beeps, the stand-in for a voice.
std::vector<int16_t> CallSign(uint32_t pitch)
{
    const auto frames = static_cast<size_t>(0.6 * kRate);
    std::vector<int16_t> samples(frames);
    for (size_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / kRate;
        const bool second = t >= 0.3;
        const double local = second ? t - 0.3 : t;
        const double tone = (second ? 1.5 : 1.0) * (12.0 * pitch + 300.0);
        const double envelope = std::min(1.0, local * 60.0) * std::max(0.0, 1.0 - local / 0.25);
        samples[i] = Clip(0.5 * envelope * std::sin(2 * kPi * tone * local));
    }
    return samples;
}

// The voice at the scenarios' rate over the radio: half the rate, a band of about 300 to 3000 Hz with a soft
// overdrive, and a short squelch tail.
std::vector<int16_t> Broadcast(const std::vector<int16_t>& voice, uint32_t pitch)
{
    if (voice.empty())
        return CallSign(pitch);
    std::vector<int16_t> samples;
    samples.reserve(voice.size() / 2 + kRate / 10);
    double low = 0.0;
    double previous = 0.0;
    double high = 0.0;
    for (size_t i = 0; i + 1 < voice.size(); i += 2) {
        const double x = (voice[i] + voice[i + 1]) / 65536.0;
        low += 0.62 * (x - low);
        high = 0.85 * (high + low - previous);
        previous = low;
        samples.push_back(Clip(std::tanh(2.4 * high) * 0.8));
    }
    for (size_t i = 0; i < kRate / 10; ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double hiss = std::sin(2 * kPi * 2900.0 * t) * std::sin(2 * kPi * 1300.0 * t * t);
        samples.push_back(Clip(0.08 * hiss * (1.0 - t * 10.0)));
    }
    return samples;
}

} // namespace

std::vector<int16_t> RadioLine(const char* text, uint32_t pitch)
{
    // Both scenarios speak the same lines: each is synthesised once per run.
    static std::map<std::pair<std::string, uint32_t>, std::vector<int16_t>> spoken;
    const auto key = std::make_pair(std::string(text), pitch);
    if (const auto found = spoken.find(key); found != spoken.end())
        return found->second;
    std::vector<int16_t> samples = Broadcast(Synthesise(text, pitch), pitch);
    spoken.emplace(key, samples);
    return samples;
}

} // namespace scenariosounds
