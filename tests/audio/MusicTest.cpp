// The songs: the generated songs inventoried, played with their caption, faded and replaced without repeats.
#include "audio/Music.h"
#include "audio/SongCaptionDrawer.h"
#include "audio/MusicRandom.h"

#include "AudioTestSupport.h"
#include "LogCapture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>

namespace {

// One recorded DrawCaptionLine call. Every argument is kept so that positions and colours can be
// checked after Draw.
struct CaptionLine {
    std::string text;
    double x, y, shadow, red, green, blue, fade;
};

// Stands in for the caption drawer. Each DrawCaptionLine call is appended to lines in call order,
// so lines[0] is the first line Draw produced.
class RecordingDrawer : public SongCaptionDrawer {
public:
    void DrawCaptionLine(const char* text, double x, double y, double shadowOffset, double red, double green,
                         double blue, double fade) override
    {
        lines.push_back({text, x, y, shadowOffset, red, green, blue, fade});
    }
    std::vector<CaptionLine> lines;
};

// Fixture that points KESTROVA_DATA at the generated song folder and starts game time at 50 s. It
// attaches the recording drawer to music with an 800 by 600 caption base.
class MusicTest : public testing::Test {
protected:
    void SetUp() override
    {
        const char* value = getenv("KESTROVA_DATA");
        // The previous value is kept so TearDown can put it back, or remove the variable if it was
        // unset.
        savedData = value != nullptr ? std::optional<std::string>(value) : std::nullopt;
        const std::filesystem::path& data = audiotest::GeneratedDataFolder();
        ASSERT_FALSE(data.empty());
        setenv("KESTROVA_DATA", data.c_str(), 1);
        settings.SetGameTime(50.0);
        // The variable is set before Initialize so that Initialize reads its songs from the
        // generated folder.
        ASSERT_TRUE(music.Initialize("Kestrova Data"));
        music.SetCaptionBase(800.0, 600.0);
        music.SetCaptionDrawer(&drawer);
    }
    void TearDown() override
    {
        if (savedData)
            setenv("KESTROVA_DATA", savedData->c_str(), 1);
        else
            unsetenv("KESTROVA_DATA");
    }

    // Ticks until the song's stream is primed and started (the feeding thread runs in real time).
    bool WaitForStart()
    {
        // A real-time limit of 20 s makes a stream that never starts fail the test instead of
        // hanging. Until then Update is pumped every 2 ms.
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!music.IsMovieStarted()) {
            if (std::chrono::steady_clock::now() > giveUp)
                return false;
            music.Update();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }

    std::optional<std::string> savedData;
    audiotest::AudioSettings settings;
    audiotest::ManualMixer mixer;
    RecordingDrawer drawer;
    // Declared last, so it is destroyed first, before the drawer it holds a pointer to.
    Music music;
};

TEST_F(MusicTest, TheCommonSongsBelongToEveryCategoryInNameOrder)
{
    // Every category lists the same two songs from the Common subfolder, sorted by file name.
    for (int32_t category = 0; category < Music::kCategoryCount; ++category) {
        SCOPED_TRACE(category);
        ASSERT_EQ(music.GetSongCount(category), 2);
        EXPECT_STREQ(music.GetSong(category, 0).fileName, "Carrier Dawn.ogg");
        EXPECT_STREQ(music.GetSong(category, 1).fileName, "Warp Point.ogg");
        EXPECT_STREQ(music.GetSong(category, 0).subfolderName, "Common");
    }
}

TEST_F(MusicTest, ASongPlaysWithItsCaptionWhichDriftsAndFades)
{
    music.StartPlayingSong(MusicSongCategory::Interface);
    ASSERT_EQ(music.GetState(), Music::kStatePlaying);
    ASSERT_TRUE(WaitForStart());
    EXPECT_FALSE(music.IsPrerolling());
    // Render pulls 4410 frames through the mixer. An RMS above 300 on both sides shows the song is
    // audible on left and right.
    const std::vector<int16_t> out = mixer.Render(4410);
    EXPECT_GT(audiotest::SideRms(out, 0, 0, 4410), 300.0);
    EXPECT_GT(audiotest::SideRms(out, 1, 0, 4410), 300.0);

    ASSERT_TRUE(music.IsCaptionPresent());
    // Which of the two songs was picked is not fixed here, so the expected title follows from the
    // current song index.
    const std::string title = music.GetCurrentSong() == 0 ? "Carrier Dawn" : "Warp Point";
    EXPECT_STREQ(music.GetName().Data(), title.c_str());
    EXPECT_STREQ(music.GetArtist().Data(), "Kestrova Flight Band");
    EXPECT_STREQ(music.GetAlbum().Data(), "Deck Lights");
    music.Draw();
    ASSERT_EQ(drawer.lines.size(), 3u);
    // With the caption base at 800 by 600, the first line sits 10 in and 10 up at (790, 590). Each
    // further line moves 3 left and 15 up. X is checked within 1, Y exactly.
    const double expectedX[] = {790.0, 787.0, 784.0};
    const double expectedY[] = {590.0, 575.0, 560.0};
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(drawer.lines[i].x, expectedX[i], 1.0) << i;
        EXPECT_EQ(drawer.lines[i].y, expectedY[i]) << i;
        EXPECT_EQ(drawer.lines[i].fade, 0.0);
        EXPECT_EQ(drawer.lines[i].green, 1.0);
    }
    EXPECT_EQ(drawer.lines[0].text, title);

    // Held for 8 s, then fading at an eighth a second, gone 16 s after the start.
    settings.AdvanceGameTime(10.0);
    music.Update();
    // Ten seconds after the start is 2 s past the 8 s hold, which gives a fade of (10 - 8) / 8 =
    // 0.25.
    EXPECT_NEAR(music.GetCaptionFade(), 0.25, 0.01);
    drawer.lines.clear();
    music.Draw();
    ASSERT_EQ(drawer.lines.size(), 3u);
    // The lines dim by different shares of the fade: green drops by half the fade on the first
    // line and by 0.9 of it on the third.
    EXPECT_NEAR(drawer.lines[0].green, 1.0 - 0.5 * 0.25, 0.01);
    EXPECT_NEAR(drawer.lines[2].green, 1.0 - 0.9 * 0.25, 0.01);
    settings.AdvanceGameTime(7.0);
    music.Update();
    // 17 s after the start is past the 16 s end of the fade, so no caption remains.
    EXPECT_FALSE(music.IsCaptionPresent());
}

TEST_F(MusicTest, AFadedSongIsReplacedByTheOtherPickEachTime)
{
    // A fixed seed makes the sequence of picks repeatable from run to run.
    MusicRandom::Seed(31);
    music.StartPlayingSong(MusicSongCategory::Game);
    ASSERT_TRUE(WaitForStart());
    int16_t previous = music.GetCurrentSong();
    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE(round);
        // Each round fades out to a Win song. At 0.5 s the volume is near 128, and after 1.1 s the
        // fade is over and the replacement plays as category 2.
        music.FadeOutAndRestart(MusicSongCategory::Win);
        EXPECT_EQ(music.GetState(), Music::kStateFadingBeforeRestart);
        settings.AdvanceGameTime(0.5);
        music.Update();
        EXPECT_NEAR(music.GetCurrentVolume(), 128.0, 1.0) << "half way through the fade";
        settings.AdvanceGameTime(0.6);
        music.Update();
        EXPECT_EQ(music.GetState(), Music::kStatePlaying);
        EXPECT_EQ(music.GetCurrentCategory(), 2);
        ASSERT_NE(music.GetCurrentSong(), Music::kNoSong);
        // With two songs in the category, the pick must skip the previous song, so consecutive
        // rounds alternate between them.
        EXPECT_NE(music.GetCurrentSong(), previous) << "two songs: never the last one again";
        previous = music.GetCurrentSong();
        ASSERT_TRUE(WaitForStart());
        EXPECT_GT(audiotest::SideRms(mixer.Render(2205), 0, 0, 2205), 300.0);
    }
}

TEST_F(MusicTest, FadingPausingAndTheMusicVolume)
{
    LogCapture log;
    music.StartPlayingSong(MusicSongCategory::Interface);
    ASSERT_TRUE(WaitForStart());
    // Fading out finishes within a second of game time and leaves no current song, so RestartSong
    // has nothing to restart and logs that.
    music.FadeOutSong();
    EXPECT_EQ(music.GetState(), Music::kStateFadingOut);
    settings.AdvanceGameTime(1.0);
    music.Update();
    EXPECT_EQ(music.GetState(), Music::kStateStopped);
    EXPECT_EQ(music.GetCurrentSong(), Music::kNoSong);
    music.RestartSong();
    EXPECT_TRUE(log.Contains("Current song is invalid."));

    music.StartPlayingSong(MusicSongCategory::Game);
    ASSERT_TRUE(WaitForStart());
    // A volume of zero pauses the playing song into the stopped state. A later start is refused,
    // and the state is left Off.
    music.SetVolumeLevel(0.0);
    EXPECT_EQ(music.GetState(), Music::kStateStopped);
    EXPECT_TRUE(log.Contains("Song paused."));
    music.StartPlayingSong(MusicSongCategory::Win);
    EXPECT_TRUE(log.Contains("The volume setting is zero, so a song cannot be started."));
    EXPECT_EQ(music.GetState(), Music::kStateOff);
    // Raising the volume from 0 starts an interface song.
    music.SetVolumeLevel(0.5);
    EXPECT_EQ(music.GetState(), Music::kStatePlaying);
    EXPECT_EQ(music.GetCurrentCategory(), 0);
    EXPECT_DOUBLE_EQ(music.GetCurrentVolume(), 128.0);
    // Category 3 is past the last category, so it is rejected with a log message.
    music.FadeOutAndRestart(static_cast<MusicSongCategory>(3));
    EXPECT_TRUE(log.Contains("New song category is out of range."));
}

} // namespace
