// The fixture writers refuse bad settings and places, and replace a file only when the new one is complete.
#include "platform/MovieDecoder.h"
#include "platform/MovieWriter.h"
#include "platform/SongWriter.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using testsupport::TempFolder;

// A valid base movie: 32 by 16 with five frames. Every frame is filled with byte 200 over rowBytes
// times 16 rows, matching the height set here.
MovieWriter::Settings SmallMovie()
{
    MovieWriter::Settings settings;
    settings.width = 32;
    settings.height = 16;
    settings.frameCount = 5;
    settings.paint = [](int32_t, uint8_t* pixels, int32_t rowBytes) { memset(pixels, 200, static_cast<size_t>(rowBytes) * 16); };
    return settings;
}

// Each case changes one setting of the valid base, so a refusal comes from that setting alone. The
// unwritable path lies under a regular file, so its parent cannot be opened as a folder.
TEST(MediaWritersTest, BadSettingsAndPlacesWriteNothing)
{
    TempFolder temp;
    ASSERT_TRUE(testsupport::WriteWholeFile(temp.Path() / "plain file", { 1 }));
    const std::filesystem::path unwritable = temp.Path() / "plain file" / "x";

    const struct {
        const char* what;
        void (*change)(MovieWriter::Settings&);
    } movieCases[] = {
        { "odd width", [](MovieWriter::Settings& s) { s.width = 31; } },
        { "zero height", [](MovieWriter::Settings& s) { s.height = 0; } },
        { "no pictures", [](MovieWriter::Settings& s) { s.frameCount = 0; } },
        { "no painter", [](MovieWriter::Settings& s) { s.paint = nullptr; } },
        { "three channels", [](MovieWriter::Settings& s) { s.channels = 3; } },
        { "zero rate", [](MovieWriter::Settings& s) { s.framesPerSecond = 0; } },
    };
    for (const auto& test : movieCases) {
        MovieWriter::Settings settings = SmallMovie();
        test.change(settings);
        EXPECT_FALSE(MovieWriter::Write(temp.Path() / "bad.mov", settings)) << test.what;
    }
    EXPECT_FALSE(MovieWriter::Write(unwritable.string() + ".mov", SmallMovie()));

    // A song is refused for a .wav extension or none at all, for an unwritable place, for zero
    // seconds and for zero channels.
    SongWriter::Settings song;
    song.seconds = 0.2;
    EXPECT_FALSE(SongWriter::Write(temp.Path() / "song.wav", song));
    EXPECT_FALSE(SongWriter::Write(temp.Path() / "song", song));
    EXPECT_FALSE(SongWriter::Write(unwritable.string() + ".ogg", song));
    song.seconds = 0.0;
    EXPECT_FALSE(SongWriter::Write(temp.Path() / "silent.ogg", song));
    song.seconds = 0.2;
    song.channels = 0;
    EXPECT_FALSE(SongWriter::Write(temp.Path() / "none.m4a", song));

    // Only the stand-in file is left: no output, no temporary file.
    int32_t entries = 0;
    // Counts every entry left in the temporary folder, files and folders alike.
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(temp.Path()))
        ++entries;
    EXPECT_EQ(entries, 1);
}

// Writing over an existing file must leave no Startup.mov.tmp beside it. It must also give a movie
// the decoder opens, with no sound track and the requested width.
TEST(MediaWritersTest, ASuccessfulWriteReplacesTheOldFileAndLeavesNoTemporary)
{
    TempFolder temp;
    ASSERT_TRUE(testsupport::WriteWholeFile(temp.Path() / "Startup.mov", { 'o', 'l', 'd' }));
    MovieWriter::Settings settings = SmallMovie();
    settings.sound = MovieWriter::Sound::kNone;
    ASSERT_TRUE(MovieWriter::Write(temp.Path() / "Startup.mov", settings));
    EXPECT_FALSE(std::filesystem::exists(temp.Path() / "Startup.mov.tmp"));
    MovieDecoder decoder;
    ASSERT_TRUE(decoder.Open(temp.Path(), "Startup.mov"));
    EXPECT_FALSE(decoder.HasSound());
    EXPECT_EQ(decoder.Width(), 32);

    // A refused write keeps the file as it was.
    const auto before = testsupport::ReadWholeFile(temp.Path() / "Startup.mov");
    // Width 0 is refused, and the file is then compared byte for byte with its state before the
    // attempt.
    settings.width = 0;
    EXPECT_FALSE(MovieWriter::Write(temp.Path() / "Startup.mov", settings));
    EXPECT_EQ(testsupport::ReadWholeFile(temp.Path() / "Startup.mov"), before);
}

} // namespace
