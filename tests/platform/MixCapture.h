// Test helper: SDL's audio driver settings kept for one test, and the mix that the disk driver captures.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace mixertest {

// Saves SDL_AUDIODRIVER, SDL_DISKAUDIOFILE and SDL_DISKAUDIODELAY on construction and puts them back (or unsets
// them) on destruction, so a test may choose its own driver.
class AudioDriverSettings {
public:
    AudioDriverSettings();
    ~AudioDriverSettings();
    AudioDriverSettings(const AudioDriverSettings&) = delete;
    AudioDriverSettings& operator=(const AudioDriverSettings&) = delete;

    // The disk driver, writing the mix to `file` as raw interleaved 16-bit stereo in host order.
    void CaptureTo(const std::filesystem::path& file);

private:
    std::vector<std::pair<const char*, std::optional<std::string>>> saved;
};

// A capture read back: its frames and the span from the first frame that is not silent to just past the last one.
struct CapturedMix {
    std::vector<int16_t> frames; // interleaved left, right
    size_t first = 0;
    size_t last = 0; // first >= last when the capture is silent throughout
};
[[nodiscard]] CapturedMix ReadCapturedMix(const std::filesystem::path& file);

// RMS of one side (0 left, 1 right) of interleaved stereo frames [first, last); 0 for an empty range.
double SideRms(const std::vector<int16_t>& frames, int side, size_t first, size_t last);

} // namespace mixertest
