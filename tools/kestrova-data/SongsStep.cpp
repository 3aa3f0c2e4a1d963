// Data generator step: two short tagged songs in "Music/Common", and the empty category folders beside them.
#include "GeneratorStep.h"

#include "platform/SongWriter.h"

#include <cmath>
#include <cstdio>

namespace {

constexpr double kPi = 3.14159265358979323846;

// A little tune: `notes` semitones above A3, one per beat, with a bass an octave and a fifth below the first note
// of each bar, each note plucked and decaying.
std::function<double(int64_t, int32_t)> Tune(std::vector<int32_t> notes, double beatSeconds)
{
    return [notes = std::move(notes), beatSeconds](int64_t frame, int32_t channel) {
        const double t = static_cast<double>(frame) / 44100.0;
        const auto beat = static_cast<size_t>(t / beatSeconds);
        const double inBeat = t - static_cast<double>(beat) * beatSeconds;
        const int32_t note = notes[beat % notes.size()];
        const int32_t bass = notes[(beat / 4 * 4) % notes.size()] - 19;
        const double melody = 220.0 * std::pow(2.0, note / 12.0);
        const double low = 220.0 * std::pow(2.0, bass / 12.0);
        const double pluck = std::exp(-inBeat * 5.0);
        const double lead = pluck * (0.5 * std::sin(2 * kPi * melody * t) + 0.15 * std::sin(4 * kPi * melody * t));
        const double under = 0.3 * std::exp(-inBeat * 2.0) * std::sin(2 * kPi * low * t);
        // The lead leans left, the bass right.
        return 0.6 * (channel == 0 ? 0.7 * lead + 0.3 * under : 0.3 * lead + 0.7 * under);
    };
}

bool WriteSongs(const std::filesystem::path& data)
{
    const std::filesystem::path music = data / "Music";
    std::error_code error;
    for (const char* folder : {"Interface", "Game", "Win", "Common"}) {
        std::filesystem::create_directories(music / folder, error);
        if (error) {
            fprintf(stderr, "kestrova-data: cannot create %s: %s\n", (music / folder).c_str(), error.message().c_str());
            return false;
        }
    }
    struct Song {
        const char* file;
        const char* title;
        std::vector<int32_t> notes;
        double beat;
        uint32_t serial;
    };
    const Song songs[] = {
        {"Carrier Dawn.ogg", "Carrier Dawn", {0, 4, 7, 12, 11, 7, 4, 2, 0, 4, 9, 7, 5, 4, 2, -1}, 0.3, 1},
        {"Warp Point.ogg", "Warp Point", {9, 7, 4, 0, 2, 4, 7, 4, 9, 12, 11, 7, 5, 7, 4, 2}, 0.25, 2},
    };
    for (const Song& song : songs) {
        SongWriter::Settings settings;
        settings.seconds = 6.0;
        settings.sample = Tune(song.notes, song.beat);
        settings.title = song.title;
        settings.artist = "Kestrova Flight Band";
        settings.album = "Deck Lights";
        settings.oggSerial = song.serial;
        if (!SongWriter::Write(music / "Common" / song.file, settings)) {
            fprintf(stderr, "kestrova-data: cannot write the song %s\n", song.file);
            return false;
        }
    }
    return true;
}
KESTROVA_GENERATOR_STEP(WriteSongs, 31);

} // namespace
