// Songs written by the fixture writer read back: tags in Mac Roman, duration, sound in chunks, looping.
#include "platform/SongDecoder.h"
#include "platform/SongWriter.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace {

using testsupport::TempFolder;

// One fixture song: tags written as UTF-8, and the exact byte strings Title and Album must return.
struct SongFile {
    const char* name;
    int32_t sampleRate;
    int32_t channels;
    const char* title; // UTF-8 as written
    const char* artist;
    const char* album;
    const char* titleRoman; // as read back
    const char* albumRoman;
};

// Three seconds is 132300 frames at 44.1 kHz, the figure the length checks use.
constexpr double kSeconds = 3.0;
// Ogg keeps its tags on the stream, MPEG-4 on the file: both places must be read.
constexpr SongFile kSongs[] = {
    { "tune.ogg", 44100, 2, "Caf\xC3\xA9 \xE2\x98\x83 Tune", "Kestrova Band", "Gr\xC3\xB6\xC3\x9F" "e \xC2\xB0 1",
        "Caf\x8E ? Tune", "Gr\x9A\xA7" "e \xA1 1" },
    { "tune.m4a", 48000, 1, "Na\xC3\xAFve \xE2\x80\x94 Theme", "Kestrova Band", "\xE2\x82\xAC 2",
        "Na\x95ve \xD1 Theme", "\xDB 2" },
};

// Both tagged songs and a 0.5 s untagged one are written once per suite. Each test has its own
// decoder and sample buffer.
class SongDecoderTest : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        temp = std::make_unique<TempFolder>();
        for (const SongFile& song : kSongs) {
            SongWriter::Settings settings;
            settings.seconds = kSeconds;
            settings.sampleRate = song.sampleRate;
            settings.channels = song.channels;
            settings.toneLevel = 0.5;
            settings.title = song.title;
            settings.artist = song.artist;
            settings.album = song.album;
            ASSERT_TRUE(SongWriter::Write(temp->Path() / song.name, settings)) << song.name;
        }
        SongWriter::Settings untagged;
        untagged.seconds = 0.5;
        ASSERT_TRUE(SongWriter::Write(temp->Path() / "untagged.m4a", untagged));
    }
    static void TearDownTestSuite() { temp.reset(); }

    static inline std::unique_ptr<TempFolder> temp;

    SongDecoder decoder;
    std::vector<int16_t> samples;
    // Installs a sink that appends interleaved stereo, frames * 2 values per call, to samples.
    void Capture()
    {
        decoder.SetSoundSink(
            [this](const int16_t* data, int32_t frames) { samples.insert(samples.end(), data, data + frames * 2); });
    }
    // Decodes to the end in chunks; returns the frames delivered.
    int64_t DecodeAll(int32_t chunk)
    {
        int64_t total = 0;
        // The cap of 10000 rounds ends the loop even if the end is never reported.
        for (int32_t round = 0; round < 10000 && !decoder.IsAtEnd(); ++round) {
            // DecodeAhead(chunk) returns the frames delivered: 0 after the end, and -1 when
            // nothing is open.
            const int32_t delivered = decoder.DecodeAhead(chunk);
            EXPECT_GE(delivered, 0);
            // Before the end, each call must deliver at least a full chunk. Only the last call may
            // fall short.
            if (!decoder.IsAtEnd()) {
                EXPECT_GE(delivered, chunk);
            }
            total += delivered;
        }
        return total;
    }
    [[nodiscard]] double Rms(int32_t channel) const
    {
        const size_t frames = samples.size() / 2;
        double sum = 0.0;
        size_t count = 0;
        // Like the movie helper, this skips the first and last tenth of the frames.
        for (size_t frame = frames / 10; frame < frames - frames / 10; ++frame, ++count)
            sum += static_cast<double>(samples[frame * 2 + channel]) * samples[frame * 2 + channel];
        // Divides by the RMS of a full-scale sine, so a tone at level 0.5 reads 0.5.
        return count > 0 ? std::sqrt(sum / static_cast<double>(count)) / (32767.0 / std::sqrt(2.0)) : 0.0;
    }
};

TEST_F(SongDecoderTest, TagsDurationAndSoundReadBack)
{
    for (const SongFile& song : kSongs) {
        SCOPED_TRACE(song.name);
        samples.clear();
        Capture();
        ASSERT_TRUE(decoder.Open(temp->Path(), song.name));
        EXPECT_TRUE(decoder.HasTitle());
        EXPECT_TRUE(decoder.HasArtist());
        EXPECT_TRUE(decoder.HasAlbum());
        EXPECT_STREQ(decoder.Title(), song.titleRoman);
        EXPECT_STREQ(decoder.Artist(), "Kestrova Band");
        EXPECT_STREQ(decoder.Album(), song.albumRoman);
        EXPECT_NEAR(decoder.Duration(), kSeconds, 0.1);

        const int64_t total = DecodeAll(4096);
        EXPECT_TRUE(decoder.IsAtEnd());
        // Every delivered frame must reach the sink, so the returned total equals the captured
        // count.
        EXPECT_EQ(total, static_cast<int64_t>(samples.size() / 2));
        // 44.1 kHz whatever the file's rate; lossy codecs add a little priming and padding.
        EXPECT_NEAR(static_cast<double>(total), kSeconds * 44100.0, 2500.0);
        EXPECT_NEAR(Rms(0), 0.5, 0.05);
        EXPECT_NEAR(Rms(1), 0.5, 0.05); // a mono song at full level on both sides
        // At the end, DecodeAhead returns 0, not the -1 of a closed decoder.
        EXPECT_EQ(decoder.DecodeAhead(4096), 0);

        // Looping: the whole song again.
        ASSERT_TRUE(decoder.Rewind());
        EXPECT_FALSE(decoder.IsAtEnd());
        // After Rewind, a pass with larger chunks must deliver within 64 frames of the first pass.
        EXPECT_NEAR(static_cast<double>(DecodeAll(10000)), static_cast<double>(total), 64.0);
    }
}

TEST_F(SongDecoderTest, MissingTagsAreAbsentAndCloseClearsThem)
{
    ASSERT_TRUE(decoder.Open(temp->Path(), "tune.ogg"));
    ASSERT_TRUE(decoder.HasTitle());
    // Opening an untagged song right after a tagged one must drop the old tags.
    ASSERT_TRUE(decoder.Open(temp->Path(), "untagged.m4a"));
    EXPECT_FALSE(decoder.HasTitle());
    EXPECT_FALSE(decoder.HasArtist());
    EXPECT_FALSE(decoder.HasAlbum());
    // An absent tag reads as an empty string, not null.
    EXPECT_STREQ(decoder.Title(), "");
    EXPECT_GT(decoder.DecodeAhead(100), 0); // no sink: decoding still runs
    ASSERT_TRUE(decoder.Open(temp->Path(), "tune.m4a"));
    decoder.Close();
    EXPECT_FALSE(decoder.HasTitle());
    EXPECT_STREQ(decoder.Album(), "");
    // Closed: DecodeAhead returns -1 and Rewind fails.
    EXPECT_EQ(decoder.DecodeAhead(100), -1);
    EXPECT_FALSE(decoder.Rewind());
}

TEST_F(SongDecoderTest, BadNamesAndDamagedFilesFailCleanly)
{
    for (const char* name : { "../tune.ogg", "/etc/passwd", "concat:tune.ogg|tune.m4a", "", "missing.ogg" })
        EXPECT_FALSE(decoder.Open(temp->Path(), name)) << name;

    const std::vector<uint8_t> ogg = testsupport::ReadWholeFile(temp->Path() / "tune.ogg");
    const std::vector<uint8_t> m4a = testsupport::ReadWholeFile(temp->Path() / "tune.m4a");
    ASSERT_GT(ogg.size(), 1000u);
    // 3000 bytes of plain text with no container header.
    std::vector<uint8_t> text(3000, 'x');
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
        bool mayOpen;
    } cases[] = {
        { "empty.ogg", {}, false },
        { "text.ogg", text, false },
        { "ogg head.ogg", std::vector<uint8_t>(ogg.begin(), ogg.begin() + 60), false },
        { "ogg half.ogg", std::vector<uint8_t>(ogg.begin(), ogg.begin() + static_cast<ptrdiff_t>(ogg.size() / 2)), true },
        { "m4a half.m4a", std::vector<uint8_t>(m4a.begin(), m4a.begin() + static_cast<ptrdiff_t>(m4a.size() / 2)), true },
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        ASSERT_TRUE(testsupport::WriteWholeFile(temp->Path() / test.name, test.bytes));
        samples.clear();
        Capture();
        const bool opened = decoder.Open(temp->Path(), test.name);
        if (!test.mayOpen) {
            EXPECT_FALSE(opened);
            continue;
        }
        if (!opened)
            continue;
        // What survives decodes, and the song ends no later than the whole one.
        EXPECT_LE(DecodeAll(4096), static_cast<int64_t>(kSeconds * 44100.0 + 2500.0));
        EXPECT_TRUE(decoder.IsAtEnd());
    }
}

} // namespace
