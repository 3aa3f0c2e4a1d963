// Decode costs of the media layer: a 640 × 480 movie per picture (with its sound), a song per second of sound.
#include "platform/MovieDecoder.h"
#include "platform/MovieWriter.h"
#include "platform/SongDecoder.h"
#include "platform/SongWriter.h"

#include "BenchSupport.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr int32_t kWidth = 640;
constexpr int32_t kHeight = 480;
constexpr int32_t kFrames = 100;
constexpr double kSongSeconds = 10.0;

// The fixtures, written once into a private temporary folder that is removed at exit.
class Fixtures {
public:
    Fixtures()
    {
        folder = temporary.Path();
        if (folder.empty())
            return;
        MovieWriter::Settings movie;
        movie.width = kWidth;
        movie.height = kHeight;
        movie.frameCount = kFrames;
        movie.sound = MovieWriter::Sound::kAac;
        movie.channels = 2;
        // A moving diagonal gradient with a drifting square: every picture differs, like a real movie.
        movie.paint = [](int32_t frame, uint8_t* pixels, int32_t rowBytes) {
            PaintMoviePicture(frame, pixels, rowBytes, kWidth, kHeight, 4);
        };
        SongWriter::Settings song;
        song.seconds = kSongSeconds;
        song.title = "Bench";
        ready = MovieWriter::Write(folder / "movie.mov", movie) && SongWriter::Write(folder / "song.ogg", song);
    }

    BenchFolder temporary {"bench"};
    std::filesystem::path folder;
    bool ready = false;
};

Fixtures& GetFixtures()
{
    static Fixtures fixtures;
    return fixtures;
}

// Open, then every picture at its time converted to RGBA, the sound going to a counting sink.
void BM_MovieDecodePerPicture640x480(benchmark::State& state)
{
    Fixtures& fixtures = GetFixtures();
    if (!fixtures.ready) {
        state.SkipWithError("the fixtures could not be written");
        return;
    }
    std::vector<uint8_t> pixels(static_cast<size_t>(kWidth) * kHeight * 4);
    int64_t pictures = 0;
    int64_t soundFrames = 0;
    for (auto _ : state) {
        MovieDecoder decoder;
        decoder.SetSoundSink([&soundFrames](const int16_t*, int32_t frames) { soundFrames += frames; });
        if (!decoder.Open(fixtures.folder, "movie.mov")) {
            state.SkipWithError("open failed");
            return;
        }
        for (int32_t frame = 0; frame <= kFrames + 1 && !decoder.IsAtEnd(); ++frame) {
            if (decoder.DecodeFrameAt(frame / 25.0, pixels.data(), kWidth * 4) == MovieDecoder::FrameResult::kNewFrame)
                ++pictures;
        }
        benchmark::DoNotOptimize(pixels.data());
    }
    state.SetItemsProcessed(pictures);
    // Shown as time per picture.
    state.counters["per_picture"]
        = benchmark::Counter(static_cast<double>(pictures), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_MovieDecodePerPicture640x480)->Unit(benchmark::kMillisecond);

// A 10-second Vorbis song decoded to 44.1 kHz stereo in 4096-frame chunks.
void BM_SongDecodeTenSeconds(benchmark::State& state)
{
    Fixtures& fixtures = GetFixtures();
    if (!fixtures.ready) {
        state.SkipWithError("the fixtures could not be written");
        return;
    }
    for (auto _ : state) {
        SongDecoder decoder;
        if (!decoder.Open(fixtures.folder, "song.ogg")) {
            state.SkipWithError("open failed");
            return;
        }
        int64_t frames = 0;
        while (!decoder.IsAtEnd())
            frames += decoder.DecodeAhead(4096);
        benchmark::DoNotOptimize(frames);
    }
}
BENCHMARK(BM_SongDecodeTenSeconds)->Unit(benchmark::kMillisecond);

} // namespace
