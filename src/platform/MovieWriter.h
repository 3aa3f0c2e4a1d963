// Writes short movies (MPEG-4 pictures, PCM or AAC sound, in a QuickTime file) for tests and the data generator.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>

class MovieWriter {
public:
    enum class Sound : int32_t { kNone, kPcm, kAac };

    struct Settings {
        int32_t width = 320;
        int32_t height = 240;
        int32_t framesPerSecond = 25;
        int32_t frameCount = 50;
        // Paints picture `frame` (from 0) as width × height RGBA pixels, rows `rowBytes` apart, top row first.
        std::function<void(int32_t frame, uint8_t* pixels, int32_t rowBytes)> paint;
        Sound sound = Sound::kPcm;
        int32_t sampleRate = 44100;
        int32_t channels = 1; // 1 or 2
        // The sound lasts as long as the pictures: a tone, or `sample` when given (value in -1 … 1 for a
        // frame index and a channel).
        double toneFrequency = 440.0;
        double toneLevel = 0.5;
        std::function<double(int64_t frame, int32_t channel)> sample;
    };

    // Writes the movie to `file` through a temporary file beside it; false (and the old file untouched) on any
    // failure. Widths and heights must be even (the pictures are stored with half-size colour planes).
    [[nodiscard]] static bool Write(const std::filesystem::path& file, const Settings& settings);
};
