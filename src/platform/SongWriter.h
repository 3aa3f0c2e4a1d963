// Writes short tagged songs (Vorbis in Ogg, or AAC in MPEG-4 audio) for tests and the data generator.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

class SongWriter {
public:
    struct Settings {
        double seconds = 2.0;
        int32_t sampleRate = 44100;
        int32_t channels = 2; // 1 or 2
        double toneFrequency = 440.0;
        double toneLevel = 0.5;
        // When given, the sound itself (value in -1 … 1 for a frame index and a channel) instead of the tone.
        std::function<double(int64_t frame, int32_t channel)> sample;
        // UTF-8; empty tags are not written.
        std::string title;
        std::string artist;
        std::string album;
        // The Ogg stream's serial number: fixed, so the same settings give the same bytes on every run.
        uint32_t oggSerial = 1;
    };

    // The file's extension picks the kind: ".ogg" (Vorbis) or ".m4a" (AAC); any other is refused. Written
    // through a temporary file beside it; false (and the old file untouched) on any failure.
    [[nodiscard]] static bool Write(const std::filesystem::path& file, const Settings& settings);
};
