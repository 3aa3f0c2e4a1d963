// Movies written by the fixture writer decode back: pictures by time, sound to the sink, the end, rewinding,
// refused names and damaged files.
#include "platform/MovieDecoder.h"
#include "platform/MovieWriter.h"
#include "platform/SongWriter.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

using testsupport::TempFolder;

constexpr int32_t kWidth = 160;
constexpr int32_t kHeight = 120;
// At 25 pictures per second, 50 pictures make a two-second movie; the duration, end-time and
// 88200-frame sound checks all rest on that.
constexpr int32_t kRate = 25;
constexpr int32_t kFrames = 50;
// Four bytes per pixel and no padding, so a row is 640 bytes; the decoder is given exactly this
// pitch, and 636 (one pixel short) must be refused.
constexpr int32_t kRowBytes = kWidth * 4;

// Channels are int32_t, so block sums, means and EXPECT_NEAR differences cannot wrap the way
// uint8_t arithmetic would.
struct Rgb {
    int32_t red, green, blue;
};
// The top half shows a colour band that changes every 10 pictures; the bottom half the picture's index in
// binary, six black or white stripes (most significant first), so a decoded picture can be identified exactly.
constexpr Rgb kBands[5] = { { 255, 0, 0 }, { 0, 255, 0 }, { 0, 0, 255 }, { 255, 255, 255 }, { 255, 255, 0 } };
// Six bits count up to 63, enough for indices 0 to 49. Six 24-pixel stripes cover columns 0 to
// 143; columns 144 to 159 give bit 6 and stay black.
constexpr int32_t kBits = 6;
constexpr int32_t kStripeWidth = 24;

// Writes one RGBA picture with the given row pitch and is handed to the writer as its paint
// callback. For example, picture 37 gets band 37 / 10 = 3 (white) on top; 37 is 100101 in binary,
// so stripes 0, 3 and 5 are white below.
void PaintPicture(int32_t frame, uint8_t* pixels, int32_t rowBytes)
{
    const Rgb band = kBands[(frame / 10) % 5];
    for (int32_t y = 0; y < kHeight; ++y) {
        // The row offset is widened to ptrdiff_t before multiplying, so it is computed at pointer
        // width.
        uint8_t* row = pixels + static_cast<ptrdiff_t>(y) * rowBytes;
        for (int32_t x = 0; x < kWidth; ++x) {
            Rgb colour = band;
            // Rows 60 to 119 carry the stripes; rows 0 to 59 carry the band.
            if (y >= kHeight / 2) {
                const int32_t bit = x / kStripeWidth;
                // `bit < kBits` keeps the 16 columns past the sixth stripe black instead of
                // shifting by a negative amount.
                const bool on = bit < kBits && ((frame >> (kBits - 1 - bit)) & 1) != 0;
                colour = on ? Rgb { 255, 255, 255 } : Rgb { 0, 0, 0 };
            }
            row[x * 4 + 0] = static_cast<uint8_t>(colour.red);
            row[x * 4 + 1] = static_cast<uint8_t>(colour.green);
            row[x * 4 + 2] = static_cast<uint8_t>(colour.blue);
            // Alpha is always opaque, and IdentifyPicture checks it on the first pixel.
            row[x * 4 + 3] = 255;
        }
    }
}

// Mean of a 16 × 16 block centred on (x, y), per channel.
Rgb BlockMean(const std::vector<uint8_t>& pixels, int32_t x, int32_t y)
{
    // Alpha is summed along with the colours but not returned.
    int64_t sum[4] = {};
    // Rows and columns run from centre - 8 to centre + 7, which is 256 pixels, so the centre must
    // be at least 8 pixels inside every edge. All callers meet this: stripe centres at x = 12 to
    // 132 and y = 90, and the band at (80, 30).
    for (int32_t row = y - 8; row < y + 8; ++row)
        for (int32_t column = x - 8; column < x + 8; ++column)
            for (int32_t channel = 0; channel < 4; ++channel)
                sum[channel] += pixels[static_cast<size_t>(row) * kRowBytes + static_cast<size_t>(column) * 4 + channel];
    // Integer division truncates, and the tolerances in IdentifyPicture absorb that.
    return { static_cast<int32_t>(sum[0] / 256), static_cast<int32_t>(sum[1] / 256), static_cast<int32_t>(sum[2] / 256) };
}

// Which picture the pixels show, from the stripes; also checks the colour band and full alpha.
int32_t IdentifyPicture(const std::vector<uint8_t>& pixels)
{
    int32_t frame = 0;
    // Reads stripes most significant first, doubling the running value each time. For stripes
    // 1,0,0,1,0,1 the value goes 1, 2, 4, 9, 18, 37.
    for (int32_t bit = 0; bit < kBits; ++bit) {
        // The 16-pixel block sits 4 pixels inside each side of its 24-pixel stripe, so codec blur
        // at stripe edges barely touches the mean.
        const Rgb stripe = BlockMean(pixels, bit * kStripeWidth + kStripeWidth / 2, kHeight * 3 / 4);
        // Stripes are only black or white, so green alone tells them apart. A mean between 40 and
        // 215 means a smeared or mixed picture, and the test fails even though a bit is still
        // chosen.
        EXPECT_TRUE(stripe.green < 40 || stripe.green > 215) << "stripe " << bit << " reads " << stripe.green;
        frame = frame * 2 + (stripe.green >= 128 ? 1 : 0);
    }
    const Rgb band = BlockMean(pixels, kWidth / 2, kHeight / 4);
    // The band is predicted from the decoded index, so a misread index usually also shows as a
    // band mismatch, unless it lands in the same group of ten.
    const Rgb expected = kBands[(frame / 10) % 5];
    EXPECT_NEAR(band.red, expected.red, 12) << "picture " << frame;
    EXPECT_NEAR(band.green, expected.green, 12) << "picture " << frame;
    EXPECT_NEAR(band.blue, expected.blue, 12) << "picture " << frame;
    EXPECT_EQ(pixels[3], 255);
    return frame;
}

// The sink always appends frames * 2 values, so the decoder is expected to deliver interleaved
// stereo whatever the file holds.
struct SoundCapture {
    std::vector<int16_t> samples;
    DecodedSound::Sink Sink()
    {
        // The lambda captures this, so the SoundCapture must outlive every decode call that can
        // reach the sink.
        return [this](const int16_t* data, int32_t frames) { samples.insert(samples.end(), data, data + frames * 2); };
    }
    [[nodiscard]] int64_t Frames() const { return static_cast<int64_t>(samples.size() / 2); }
    // Root mean square of one channel, away from the first and last tenth (codec edges).
    [[nodiscard]] double Rms(int32_t channel) const
    {
        const int64_t frames = Frames();
        double sum = 0.0;
        int64_t count = 0;
        // Skips the first and last tenth. For 88200 frames it sums frames 8820 to 79379, a count
        // of 70560.
        for (int64_t frame = frames / 10; frame < frames - frames / 10; ++frame, ++count) {
            // Interleaved layout: the left sample of a frame is at frame * 2, the right at frame *
            // 2 + 1.
            const double value = samples[static_cast<size_t>(frame * 2 + channel)];
            sum += value * value;
        }
        // With no frames in the window the result is 0 rather than a division by zero.
        return count > 0 ? std::sqrt(sum / static_cast<double>(count)) : 0.0;
    }
};

// One fixture movie: its file name in the shared folder and the sound the writer encodes into it.
struct MovieFile {
    const char* name;
    MovieWriter::Sound sound;
    int32_t sampleRate;
    int32_t channels;
};
// Mono sound at level 0.5; stereo at 0.5 left and 0.25 right, so a swapped or mixed pair shows.
constexpr MovieFile kMovies[] = {
    { "pcm mono.mov", MovieWriter::Sound::kPcm, 44100, 1 },
    { "pcm stereo 22k.mov", MovieWriter::Sound::kPcm, 22050, 2 },
    { "aac stereo.mov", MovieWriter::Sound::kAac, 44100, 2 },
};

// The movies are written once for the whole suite into a static folder. Each test gets a fresh
// decoder and its own pixel buffer sized for one full picture.
class MovieDecoderTest : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The folder lives in a static owner, released in TearDownTestSuite after the last test.
        temp = std::make_unique<TempFolder>();
        // A colon in the folder must not be read as a protocol.
        folder = temp->Path() / "Kestrova Data: Movies";
        std::filesystem::create_directory(folder);
        for (const MovieFile& movie : kMovies) {
            MovieWriter::Settings settings;
            settings.width = kWidth;
            settings.height = kHeight;
            settings.framesPerSecond = kRate;
            settings.frameCount = kFrames;
            settings.paint = PaintPicture;
            settings.sound = movie.sound;
            settings.sampleRate = movie.sampleRate;
            settings.channels = movie.channels;
            // Phase step per sample for a 440 Hz tone: about 0.0627 rad at 44100 Hz and 0.1254 rad
            // at 22050 Hz, so the tone pitch is the same in both files.
            const double step = 2.0 * M_PI * 440.0 / movie.sampleRate;
            // Channel 0 gets amplitude 0.5 and channel 1 gets 0.25. A mono movie only asks for
            // channel 0.
            settings.sample = [step](int64_t frame, int32_t channel) {
                return (channel == 0 ? 0.5 : 0.25) * std::sin(step * static_cast<double>(frame));
            };
            // ASSERT in SetUpTestSuite returns from it, so a failed write leaves the remaining
            // movies unwritten.
            ASSERT_TRUE(MovieWriter::Write(folder / movie.name, settings)) << movie.name;
        }
    }
    static void TearDownTestSuite() { temp.reset(); }

    static inline std::unique_ptr<TempFolder> temp;
    static inline std::filesystem::path folder;

    MovieDecoder decoder;
    // 640 × 120 = 76800 bytes, exactly one picture at kRowBytes.
    std::vector<uint8_t> pixels = std::vector<uint8_t>(static_cast<size_t>(kRowBytes) * kHeight);
};

TEST_F(MovieDecoderTest, PicturesComeInOrderAtTheirTimesUntilTheEnd)
{
    ASSERT_TRUE(decoder.Open(folder, "pcm mono.mov"));
    EXPECT_EQ(decoder.Width(), kWidth);
    EXPECT_EQ(decoder.Height(), kHeight);
    EXPECT_NEAR(decoder.Duration(), 2.0, 0.05);
    EXPECT_NEAR(decoder.FrameRate(), kRate, 0.01);
    EXPECT_TRUE(decoder.HasSound());

    for (int32_t frame = 0; frame < kFrames; ++frame) {
        // The middle of each picture's span; picture 7 is asked for at 7.5 / 25 = 0.3 s.
        const double middle = (frame + 0.5) / kRate;
        // Each middle time falls in the next picture's span, so every call must report a new
        // picture.
        ASSERT_EQ(decoder.DecodeFrameAt(middle, pixels.data(), kRowBytes), MovieDecoder::FrameResult::kNewFrame) << frame;
        EXPECT_EQ(IdentifyPicture(pixels), frame);
        EXPECT_FALSE(decoder.IsAtEnd()) << frame;
    }
    // FramesShown counts the pictures returned as kNewFrame.
    EXPECT_EQ(decoder.FramesShown(), kFrames);
    // The last picture lasts until 2.0 s; the end comes then, not when it was decoded.
    EXPECT_EQ(decoder.DecodeFrameAt(1.995, pixels.data(), kRowBytes), MovieDecoder::FrameResult::kSameFrame);
    EXPECT_FALSE(decoder.IsAtEnd());
    // 2.0 s is the end of the last span [1.96, 2.0), so the end is reported exactly there.
    EXPECT_EQ(decoder.DecodeFrameAt(2.0, pixels.data(), kRowBytes), MovieDecoder::FrameResult::kEnded);
    EXPECT_TRUE(decoder.IsAtEnd());
    // Once ended, later times stay ended and do not raise FramesShown.
    EXPECT_EQ(decoder.DecodeFrameAt(5.0, pixels.data(), kRowBytes), MovieDecoder::FrameResult::kEnded);
    EXPECT_EQ(decoder.FramesShown(), kFrames);
}

// Expected pictures are time × 25 rounded down: 0.039 s gives 0.975, still picture 0; 0.5 s gives
// 12; 1.3 s gives 32; 1.99 s gives 49.
TEST_F(MovieDecoderTest, JumpsAndRepeatsShowThePictureOfTheTime)
{
    ASSERT_TRUE(decoder.Open(folder, "aac stereo.mov"));
    const struct {
        double seconds;
        MovieDecoder::FrameResult result;
        int32_t picture; // expected in the pixels afterwards
    } steps[] = {
        { 0.0, MovieDecoder::FrameResult::kNewFrame, 0 },
        { 0.039, MovieDecoder::FrameResult::kSameFrame, 0 },
        { 0.5, MovieDecoder::FrameResult::kNewFrame, 12 },
        { 0.5, MovieDecoder::FrameResult::kSameFrame, 12 },
        { 0.3, MovieDecoder::FrameResult::kSameFrame, 12 }, // time never runs back without Rewind
        { 1.3, MovieDecoder::FrameResult::kNewFrame, 32 },
        { 1.99, MovieDecoder::FrameResult::kNewFrame, 49 },
        { 2.5, MovieDecoder::FrameResult::kEnded, 49 },
    };
    // The pixels are identified after every step, so they must still hold the last picture after
    // kSameFrame and kEnded.
    for (const auto& step : steps) {
        EXPECT_EQ(decoder.DecodeFrameAt(step.seconds, pixels.data(), kRowBytes), step.result) << step.seconds;
        EXPECT_EQ(IdentifyPicture(pixels), step.picture) << step.seconds;
    }
    EXPECT_TRUE(decoder.IsAtEnd());
}

TEST_F(MovieDecoderTest, SoundReachesTheSinkWithItsLengthAndLevel)
{
    for (const MovieFile& movie : kMovies) {
        SCOPED_TRACE(movie.name);
        SoundCapture capture;
        // The sink is set before Open, and each movie gets its own capture.
        decoder.SetSoundSink(capture.Sink());
        ASSERT_TRUE(decoder.Open(folder, movie.name));
        // Steps advance 1/25 s up to 4 s, twice the movie, and stop as soon as the end is
        // reported.
        for (int32_t step = 0; step <= 2 * kFrames && !decoder.IsAtEnd(); ++step)
            (void)decoder.DecodeFrameAt(step / static_cast<double>(kRate), pixels.data(), kRowBytes);
        ASSERT_TRUE(decoder.IsAtEnd());
        // Two seconds at 44.1 kHz; AAC adds its priming and padding, resampling a few frames of filter delay.
        const int64_t slack = movie.sound == MovieWriter::Sound::kAac ? 2200 : 64;
        // 88200 is 2 s at 44100 Hz, even for the 22050 Hz file, so the sink always receives 44.1
        // kHz.
        EXPECT_NEAR(static_cast<double>(capture.Frames()), 88200.0, static_cast<double>(slack));
        // The RMS of a full-scale int16 sine, about 23170, so a tone at level 0.5 gives a ratio of
        // 0.5.
        const double full = 32767.0 / std::sqrt(2.0);
        const double tolerance = movie.sound == MovieWriter::Sound::kAac ? 0.08 : 0.02;
        EXPECT_NEAR(capture.Rms(0) / full, 0.5, tolerance);
        // Mono comes out at full level on both sides (not 3 dB down), stereo keeps its sides.
        EXPECT_NEAR(capture.Rms(1) / full, movie.channels == 1 ? 0.5 : 0.25, tolerance);
        if (movie.channels == 1) {
            bool same = true;
            // `index + 1 < size` keeps the pair comparison inside the buffer even if the count is
            // odd.
            for (size_t index = 0; index + 1 < capture.samples.size(); index += 2)
                same = same && capture.samples[index] == capture.samples[index + 1];
            EXPECT_TRUE(same);
        }
    }
}

TEST_F(MovieDecoderTest, RewindPlaysPicturesAndSoundAgain)
{
    SoundCapture capture;
    decoder.SetSoundSink(capture.Sink());
    ASSERT_TRUE(decoder.Open(folder, "pcm stereo 22k.mov"));
    for (int32_t round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        // Cleared each round, so the frame count covers only this pass.
        capture.samples.clear();
        int32_t pictures = 0;
        for (int32_t step = 0; step <= 2 * kFrames && !decoder.IsAtEnd(); ++step) {
            // Half-picture steps: even step 2k lands at k / 25 s, the start of picture k, and odd
            // steps repeat it. That is why a new picture must show step / 2, and why 101 steps
            // reach exactly 2.0 s.
            const double seconds = step / static_cast<double>(2 * kRate);
            if (decoder.DecodeFrameAt(seconds, pixels.data(), kRowBytes) == MovieDecoder::FrameResult::kNewFrame) {
                EXPECT_EQ(IdentifyPicture(pixels), step / 2);
                ++pictures;
            }
        }
        EXPECT_TRUE(decoder.IsAtEnd());
        EXPECT_EQ(pictures, kFrames);
        EXPECT_EQ(decoder.FramesShown(), kFrames);
        EXPECT_NEAR(static_cast<double>(capture.Frames()), 88200.0, 64.0);
        // Rewind must clear the end and the shown count. Three rounds show that the pictures and
        // the full sound come back every time.
        ASSERT_TRUE(decoder.Rewind());
        EXPECT_FALSE(decoder.IsAtEnd());
        EXPECT_EQ(decoder.FramesShown(), 0);
    }
}

TEST_F(MovieDecoderTest, RefusesNamesThatLeaveTheFolderOrAreNoFiles)
{
    // Real files wait behind the escaping names, so only the name check can stop them.
    std::filesystem::copy_file(folder / "pcm mono.mov", temp->Path() / "x.mov");
    // sub/x.mov really exists, so refusing "sub/x.mov" proves that names with a separator are
    // refused even inside the folder.
    std::filesystem::create_directory(folder / "sub");
    std::filesystem::copy_file(folder / "pcm mono.mov", folder / "sub" / "x.mov");
    for (const char* name : { "../x.mov", "sub/x.mov", "/etc/passwd", "concat:a|b", "file:x.mov", "", ".", "..",
             "sub", "missing.mov" }) {
        EXPECT_FALSE(decoder.Open(folder, name)) << name;
        EXPECT_FALSE(decoder.IsOpen()) << name;
        // After a refused Open the decoder is closed: decoding fails and Rewind reports false.
        EXPECT_EQ(decoder.DecodeFrameAt(0.0, pixels.data(), kRowBytes), MovieDecoder::FrameResult::kFailed);
        EXPECT_FALSE(decoder.Rewind());
    }
    EXPECT_FALSE(decoder.Open(folder, nullptr));
    // The same file opens when its own folder is given, so only the name form was refused.
    EXPECT_TRUE(decoder.Open(folder / "sub", "x.mov"));
}

TEST_F(MovieDecoderTest, OpeningAnotherMovieOrClosingLeavesAConsistentState)
{
    ASSERT_TRUE(decoder.Open(folder, "pcm mono.mov"));
    // 1.5 s is picture 37 of the first movie.
    ASSERT_EQ(decoder.DecodeFrameAt(1.5, pixels.data(), kRowBytes), MovieDecoder::FrameResult::kNewFrame);
    // Opening a second movie replaces the first. Picture 0 at 0.0 s shows the earlier position
    // does not carry over, even though time never runs back without Rewind.
    ASSERT_TRUE(decoder.Open(folder, "aac stereo.mov"));
    ASSERT_EQ(decoder.DecodeFrameAt(0.0, pixels.data(), kRowBytes), MovieDecoder::FrameResult::kNewFrame);
    EXPECT_EQ(IdentifyPicture(pixels), 0);
    // A failed Open leaves nothing open, and Width then reports 0.
    EXPECT_FALSE(decoder.Open(folder, "missing.mov"));
    EXPECT_FALSE(decoder.IsOpen());
    EXPECT_EQ(decoder.Width(), 0);
    // Close on an already closed decoder is called here and must leave decoding failing.
    decoder.Close();
    EXPECT_EQ(decoder.DecodeFrameAt(0.0, pixels.data(), kRowBytes), MovieDecoder::FrameResult::kFailed);
    // Bad arguments on an open movie.
    ASSERT_TRUE(decoder.Open(folder, "pcm mono.mov"));
    // A null buffer, a pitch 4 bytes short of one row, and a NaN time are each refused with
    // kFailed.
    EXPECT_EQ(decoder.DecodeFrameAt(0.0, nullptr, kRowBytes), MovieDecoder::FrameResult::kFailed);
    EXPECT_EQ(decoder.DecodeFrameAt(0.0, pixels.data(), kRowBytes - 4), MovieDecoder::FrameResult::kFailed);
    EXPECT_EQ(decoder.DecodeFrameAt(NAN, pixels.data(), kRowBytes), MovieDecoder::FrameResult::kFailed);
}

TEST_F(MovieDecoderTest, DamagedFilesFailCleanlyOrEndEarly)
{
    const std::vector<uint8_t> good = testsupport::ReadWholeFile(folder / "pcm mono.mov");
    // The slices below take 100 bytes, half the file, and the last 1500 bytes, so the movie must
    // be well over that size.
    ASSERT_GT(good.size(), 4096u);
    // Pseudo-random bytes, the same every run.
    uint32_t seed = 12345;
    // Each call advances the seed and returns its top 8 bits. Garbage and both scrambles draw from
    // one sequence in order, so their bytes differ but repeat every run.
    auto noise = [&seed]() {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<uint8_t>(seed >> 24);
    };
    std::vector<uint8_t> garbage(8192);
    for (uint8_t& byte : garbage)
        byte = noise();
    std::vector<uint8_t> scrambledMiddle = good;
    // Replaces the second quarter of the file, from size / 4 up to size / 2.
    for (size_t index = good.size() / 4; index < good.size() / 2; ++index)
        scrambledMiddle[index] = noise();
    // Formats outside the movie list are refused even when FFmpeg could read them: a still picture, and a
    // playlist that would pull in another file.
    const std::string ppmHeader = "P6\n16 16\n255\n";
    std::vector<uint8_t> picture(ppmHeader.begin(), ppmHeader.end());
    // The header is followed by 16 × 16 × 3 grey bytes, a complete small picture.
    picture.resize(picture.size() + 16 * 16 * 3, 0x80);
    // The playlist names the good fixture movie in the same folder.
    const std::string playlistText = "#EXTM3U\n#EXT-X-TARGETDURATION:2\n#EXTINF:2,\npcm%20mono.mov\n#EXT-X-ENDLIST\n";
    const std::vector<uint8_t> playlist(playlistText.begin(), playlistText.end());
    std::vector<uint8_t> scrambledEnd = good; // the movie's index lies at the end of the file
    for (size_t index = good.size() - 1500; index < good.size(); ++index)
        scrambledEnd[index] = noise();

    // mayOpen false means Open must refuse the file. True means it may open or not, but if it
    // opens it must decode to an end.
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
        bool mayOpen;
    } cases[] = {
        { "empty.mov", {}, false },
        { "header only.mov", std::vector<uint8_t>(good.begin(), good.begin() + 100), false },
        { "half.mov", std::vector<uint8_t>(good.begin(), good.begin() + static_cast<ptrdiff_t>(good.size() / 2)), false },
        { "short by 16.mov", std::vector<uint8_t>(good.begin(), good.end() - 16), true },
        { "garbage.mov", garbage, false },
        { "picture.mov", picture, false },
        { "playlist.mov", playlist, false },
        { "scrambled middle.mov", scrambledMiddle, true },
        { "scrambled end.mov", scrambledEnd, true },
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        // Written into the movie folder, so each name passes the name check and only the content
        // decides.
        ASSERT_TRUE(testsupport::WriteWholeFile(folder / test.name, test.bytes));
        SoundCapture capture;
        decoder.SetSoundSink(capture.Sink());
        const bool opened = decoder.Open(folder, test.name);
        if (!test.mayOpen) {
            EXPECT_FALSE(opened);
            continue;
        }
        if (!opened)
            continue;
        // Whatever survives decodes, and the movie still comes to an end.
        for (int32_t step = 0; step < 4 * kFrames && !decoder.IsAtEnd(); ++step)
            (void)decoder.DecodeFrameAt(step / static_cast<double>(kRate), pixels.data(), kRowBytes);
        EXPECT_TRUE(decoder.IsAtEnd());
        // A damaged movie may lose pictures but never shows more than the 50 written.
        EXPECT_LE(decoder.FramesShown(), kFrames);
        (void)decoder.Rewind();
    }
    // A file with sound but no pictures is no movie.
    SongWriter::Settings song;
    song.seconds = 0.5;
    ASSERT_TRUE(SongWriter::Write(folder / "song.m4a", song));
    // Renamed to .mov, so the refusal must come from the missing pictures, not from the extension.
    std::filesystem::rename(folder / "song.m4a", folder / "song.mov");
    EXPECT_FALSE(decoder.Open(folder, "song.mov"));
}

} // namespace
