// Movies into textures: a short movie made here plays to its end, fades and reports done; the quad keeps the
// movie's proportions; names that reach outside the movies folder are refused; every way out frees what was made.
#include "DisplayTestFixture.h"
#include "LogCapture.h"
#include "VideoTestSupport.h"

#include "display/GLMovie.h"
#include "foundation/MPath.h"
#include "foundation/VideoTimer.h"
#include "platform/MGLProperties.h"
#include "platform/Mixer.h"
#include "platform/MovieWriter.h"
#include "platform/MWindow.h"

#include <GL/gl.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

namespace displaytest {
namespace {

bool IsRed(const Pixel& pixel)
{
    // Loose thresholds leave room for filtering and colour conversion in the drawn picture.
    return pixel.red > 200 && pixel.green < 60 && pixel.blue < 60;
}

bool IsBlue(const Pixel& pixel)
{
    return pixel.blue > 200 && pixel.red < 60 && pixel.green < 60;
}

bool IsBlack(const Pixel& pixel)
{
    return pixel.red < 16 && pixel.green < 16 && pixel.blue < 16;
}

// Texture names the context holds; the driver hands them out from 1 upward.
int32_t LiveTextures()
{
    int32_t live = 0;
    // Only names 1 to 1023 are probed, so a texture with a higher name is not counted.
    for (GLuint name = 1; name < 1024; ++name)
        live += glIsTexture(name) == GL_TRUE ? 1 : 0;
    return live;
}

// Descriptors of this process open on the file.
int32_t OpenDescriptors(const std::filesystem::path& file)
{
    std::error_code error;
    // Made canonical so that it compares equal to the links under /proc/self/fd, each of which
    // points at the file that descriptor has open.
    const std::filesystem::path target = std::filesystem::canonical(file, error);
    int32_t open = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd", error)) {
        std::error_code linkError;
        if (std::filesystem::read_symlink(entry.path(), linkError) == target)
            ++open;
    }
    return open;
}

class MovieTest : public DisplaySelectionTest {
protected:
    void SetUp() override
    {
        DisplaySelectionTest::SetUp();
        // The video system comes up before the window and context are created, and TearDown takes
        // them down in reverse order.
        video.Up();
        // With KESTROVA_DATA unset, the data folder is looked up under the application directory
        // set to the temporary folder, where "Movies" is created.
        unsetenv("KESTROVA_DATA");
        MPath::SetApplicationDirectoryLocation(temp.Path());
        movies = temp.Path() / MPath::kDataFolderName / "Movies";
        std::filesystem::create_directories(movies);
        // The global properties and movie pointers and the game time are saved here for TearDown
        // to restore.
        previousProperties = MGLProperties::mGLProperties;
        properties = std::make_unique<MGLProperties>();
        previousMovie = GLMovie::glMovie;
        savedGameTime = videoTimer.gameTime;
        // The movie clock now reads fakeNow; Frame sets it to 100 plus the seconds asked for.
        VideoTimer::SetClockFunction(FakeClock);
        fakeNow = 100.0;

        ASSERT_TRUE(window.Initialize());
        const Rect area { 0, 0, 768, 1024 };
        ASSERT_TRUE(window.CreateWindow("Movie", 1024, 768, &area));
        ASSERT_TRUE(buffer->Initialize(1, window.GetWindow(), 1024, 768, 1024, 768, 60, false, false, false, false, true, false));
        movie = std::make_unique<GLMovie>();
    }
    void TearDown() override
    {
        // Failure injection is reset here so that a test which stops early cannot pass it on to
        // the next.
        GLMovie::failPrepareAfterStep = 0;
        // Closed only when open, since CloseMovie on a movie that is not open logs an error and
        // returns false.
        if (movie->open)
            movie->CloseMovie();
        movie.reset();
        GLMovie::glMovie = previousMovie;
        buffer->DestroyContext();
        window.DisposeWindow();
        VideoTimer::SetClockFunction(nullptr);
        videoTimer.gameTime = savedGameTime;
        MPath::SetApplicationDirectoryLocation({});
        properties.reset();
        MGLProperties::mGLProperties = previousProperties;
        video.Down();
        DisplaySelectionTest::TearDown();
    }

    // A movie of `frames` pictures at 25 a second: red for the first half, blue after.
    void WriteMovie(const char* name, int32_t width, int32_t height, int32_t frames = 50,
        MovieWriter::Sound sound = MovieWriter::Sound::kNone)
    {
        MovieWriter::Settings settings;
        settings.width = width;
        settings.height = height;
        settings.framesPerSecond = 25;
        settings.frameCount = frames;
        settings.sound = sound;
        settings.paint = [frames, width, height](int32_t frame, uint8_t* pixels, int32_t rowBytes) {
            // With 50 frames, frames 0 to 24 are red and 25 to 49 blue, so at 25 a second the
            // first second is red.
            const bool red = frame < frames / 2;
            for (int32_t y = 0; y < height; ++y) {
                for (int32_t x = 0; x < width; ++x) {
                    // Four bytes per pixel, written as red, green, blue, alpha, with rows rowBytes
                    // apart.
                    uint8_t* pixel = pixels + static_cast<ptrdiff_t>(y) * rowBytes + x * 4;
                    pixel[0] = red ? 255 : 0;
                    pixel[1] = 0;
                    pixel[2] = red ? 0 : 255;
                    pixel[3] = 255;
                }
            }
        };
        ASSERT_TRUE(MovieWriter::Write(movies / name, settings));
    }

    // Names are looked up in the "Movies" subfolder of the data folder.
    bool Open(const char* name) { return movie->OpenMovie(MPath::kDataFolderName, "Movies", name); }

    // One frame of the movie screen at movie clock `seconds` after the start, drawn over black.
    void Frame(double seconds)
    {
        fakeNow = 100.0 + seconds;
        ASSERT_TRUE(movie->UpdateCurrentMovie());
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        ASSERT_TRUE(movie->DrawCurrentMovie());
    }

    VideoUp video;
    std::filesystem::path movies;
    MWindow window;
    std::unique_ptr<MGLProperties> properties;
    std::unique_ptr<GLMovie> movie;
    MGLProperties* previousProperties = nullptr;
    GLMovie* previousMovie = nullptr;
    double savedGameTime = 0.0;
};

TEST_F(MovieTest, AMoviePlaysToItsEndFadesOverOneSecondAndReportsDone)
{
    WriteMovie("Intro.mov", 320, 240);
    ASSERT_TRUE(Open("Intro.mov"));
    ASSERT_TRUE(movie->StartCurrentMovie());
    videoTimer.gameTime = 50.0;
    bool sawRed = false;
    bool sawBlue = false;
    int32_t step = 0;
    for (; step < 100 && !movie->IsCurrentMovieDone(); ++step) {
        // Steps are 0.04 s apart, one per picture: step 12 (0.48 s) falls in the red half and step
        // 37 (1.48 s) in the blue half, and the end comes at 2.0 s, step 50.
        Frame(step * 0.04);
        const Pixel centre = ReadPixel(512, 384);
        if (step == 12)
            sawRed = IsRed(centre);
        if (step == 37)
            sawBlue = IsBlue(centre);
    }
    EXPECT_TRUE(sawRed) << "the first second is red";
    EXPECT_TRUE(sawBlue) << "the second second is blue";
    EXPECT_GE(step, 50) << "not done before the last picture's time has passed";
    EXPECT_LE(step, 53);
    EXPECT_FALSE(movie->IsCurrentMovieFaded());
    // The fade starts at the game time when the end was seen, 50.0.
    EXPECT_DOUBLE_EQ(movie->fadeStart, 50.0);

    // The fade runs on game time; each frame is drawn at the opacity of the frame before.
    videoTimer.gameTime = 50.25;
    Frame(2.5);
    EXPECT_DOUBLE_EQ(movie->alpha, 0.75);
    // The frame at game time 50.5 is drawn at the previous frame's opacity, 0.75, so the blue
    // reads about 255 x 0.75 = 191 over black.
    videoTimer.gameTime = 50.5;
    Frame(2.6);
    const Pixel fading = ReadPixel(512, 384);
    EXPECT_NEAR(fading.blue, 191, 12);
    EXPECT_DOUBLE_EQ(movie->alpha, 0.5);
    videoTimer.gameTime = 51.0;
    Frame(2.7);
    EXPECT_TRUE(movie->IsCurrentMovieFaded());
    EXPECT_TRUE(movie->IsCurrentMovieDone());

    LogCapture log;
    // A movie that has already faded counts as still fading, so another fade is refused.
    EXPECT_FALSE(movie->FadeCurrentMovie());
    EXPECT_TRUE(log.Contains("The movie is already fading."));
    EXPECT_TRUE(movie->CloseMovie());
    // A second close fails because the first one left nothing open.
    EXPECT_FALSE(movie->CloseMovie());
    EXPECT_TRUE(log.Contains("The movie has not been initialized."));
}

TEST_F(MovieTest, AFadeAskedForEndsTheMovieAndCannotBeAskedTwice)
{
    WriteMovie("Short.mov", 64, 48);
    ASSERT_TRUE(Open("Short.mov"));
    ASSERT_TRUE(movie->StartCurrentMovie());
    videoTimer.gameTime = 7.0;
    Frame(0.1);
    // Asking for a fade marks the movie done at once, and the fade then runs for one second of
    // game time, from 7.0 to 8.0.
    ASSERT_TRUE(movie->FadeCurrentMovie());
    EXPECT_TRUE(movie->IsCurrentMovieDone());
    LogCapture log;
    EXPECT_FALSE(movie->FadeCurrentMovie());
    EXPECT_TRUE(log.Contains("The movie is already fading."));
    videoTimer.gameTime = 8.0;
    Frame(0.2);
    EXPECT_TRUE(movie->IsCurrentMovieFaded());
    EXPECT_FALSE(movie->FadeCurrentMovie());
}

TEST_F(MovieTest, LoopingStartsAgainInsteadOfEnding)
{
    WriteMovie("Loop.mov", 64, 48);
    // looping is set after Initialize because OpenMovie keeps it, which the next expectation
    // checks.
    ASSERT_TRUE(movie->Initialize());
    movie->looping = true;
    ASSERT_TRUE(Open("Loop.mov"));
    EXPECT_TRUE(movie->looping) << "set after Initialize, kept by OpenMovie";
    ASSERT_TRUE(movie->StartCurrentMovie());
    // Steps 0 to 55 reach 2.2 s, past the 2.0 s end, and the movie is never done.
    for (int32_t step = 0; step <= 55; ++step) {
        Frame(step * 0.04);
        ASSERT_FALSE(movie->IsCurrentMovieDone());
    }
    // The restart begins the clock again at the moment the end was seen.
    Frame(2.2 + 0.3);
    // 0.3 s after the restart the movie is back in its red first second.
    EXPECT_TRUE(IsRed(ReadPixel(512, 384)));
    EXPECT_LT(movie->MovieTime(), 1.0);
}

TEST_F(MovieTest, TheQuadKeepsTheMoviesProportions)
{
    struct Case {
        const char* name;
        int32_t width;
        int32_t height;
        bool rectangle;
        double left, bottom, right, top;
        uint32_t textureWidth, textureHeight;
        double extentS, extentT;
    };
    // 16:9 at 1024 wide is 1024 x 180 / 320 = 576 high, leaving 96-pixel bands. Portrait at 768
    // high is 576 wide, leaving 224 on each side. 322 x 240 is 763.23 high with 2.385 bands. A
    // rectangle texture rounds 322 up to 328 and keeps extents in texels, while a power-of-two
    // texture is 512 x 256 and keeps extents as fractions.
    const Case cases[] = {
        { "4:3 fills the 4:3 area", 320, 240, true, 0, 0, 1024, 768, 320, 240, 320, 240 },
        { "16:9 with bands above and below", 320, 180, true, 0, 96, 1024, 672, 320, 180, 320, 180 },
        { "portrait with bands left and right", 240, 320, true, 224, 0, 800, 768, 240, 320, 240, 320 },
        { "a rectangle texture is a multiple of 8 wide", 322, 240, true, 0, 2.385093, 1024, 765.614907, 328, 240, 322, 240 },
        { "power-of-two texture, picture in its corner", 322, 240, false, 0, 2.385093, 1024, 765.614907, 512, 256, 322.0 / 512,
            240.0 / 256 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        properties->Initialize();
        properties->textureRectangle = c.rectangle;
        const std::string name = std::to_string(c.width) + "x" + std::to_string(c.height) + ".mov";
        WriteMovie(name.c_str(), c.width, c.height, 4);
        ASSERT_TRUE(Open(name.c_str()));
        EXPECT_NEAR(movie->destinationLeft, c.left, 1e-3);
        EXPECT_NEAR(movie->destinationBottom, c.bottom, 1e-3);
        EXPECT_NEAR(movie->destinationRight, c.right, 1e-3);
        EXPECT_NEAR(movie->destinationTop, c.top, 1e-3);
        EXPECT_NEAR((movie->destinationRight - movie->destinationLeft) / (movie->destinationTop - movie->destinationBottom),
            static_cast<double>(c.width) / c.height, 1e-9);
        EXPECT_EQ(movie->textureWidth, c.textureWidth);
        EXPECT_EQ(movie->textureHeight, c.textureHeight);
        EXPECT_NEAR(movie->textureExtentS, c.extentS, 1e-9);
        EXPECT_NEAR(movie->textureExtentT, c.extentT, 1e-9);

        // The picture covers the quad and nothing else: no stretched padding, no band drawn into.
        ASSERT_TRUE(movie->StartCurrentMovie());
        Frame(0.0);
        // Sampled a few pixels inside two opposite corners of the quad, clear of the edges.
        EXPECT_TRUE(IsRed(ReadPixel(static_cast<int32_t>(movie->destinationLeft) + 3, static_cast<int32_t>(movie->destinationBottom) + 3)));
        EXPECT_TRUE(IsRed(ReadPixel(static_cast<int32_t>(movie->destinationRight) - 4, static_cast<int32_t>(movie->destinationTop) - 4)));
        // The band is checked only when it is at least 8 pixels, so that the sample 6 pixels
        // outside the quad stays in the band.
        if (movie->destinationBottom >= 8.0)
            EXPECT_TRUE(IsBlack(ReadPixel(512, static_cast<int32_t>(movie->destinationBottom) - 6)));
        if (movie->destinationLeft >= 8.0)
            EXPECT_TRUE(IsBlack(ReadPixel(static_cast<int32_t>(movie->destinationLeft) - 6, 384)));
        ASSERT_TRUE(movie->CloseMovie());
    }
}

TEST_F(MovieTest, NamesThatReachOutsideTheMoviesFolderAreRefused)
{
    WriteMovie("Inside.mov", 64, 48, 4);
    MovieWriter::Settings outside;
    outside.width = 64;
    outside.height = 48;
    outside.frameCount = 4;
    outside.sound = MovieWriter::Sound::kNone;
    outside.paint = [](int32_t, uint8_t* pixels, int32_t rowBytes) { memset(pixels, 255, static_cast<size_t>(rowBytes) * 48); };
    // This movie sits in the data folder one level above "Movies", where "../x.mov" would reach
    // it.
    ASSERT_TRUE(MovieWriter::Write(movies.parent_path() / "x.mov", outside));
    const std::string absolute = (movies / "Inside.mov").string();
    // Parent paths, absolute paths, protocol prefixes, empty and dot names, subfolders and missing
    // files all fail with the same message and leave the movie closed.
    const char* names[] = { "../x.mov", "/etc/passwd", "concat:a|b", "concat:Inside.mov|Inside.mov", "file:Inside.mov",
        absolute.c_str(), "", ".", "..", "Sub/Inside.mov", "Missing.mov" };
    for (const char* name : names) {
        LogCapture log;
        EXPECT_FALSE(Open(name)) << name;
        EXPECT_TRUE(log.Contains("Could not find movie file")) << name;
        EXPECT_FALSE(movie->open);
    }
    LogCapture log;
    EXPECT_FALSE(Open(nullptr));
    EXPECT_TRUE(log.Contains("Movie file name was NULL."));
    // A missing subfolder fails before any name is checked, with its own message.
    EXPECT_FALSE(movie->OpenMovie(MPath::kDataFolderName, "NoSuchFolder", "Inside.mov"));
    EXPECT_TRUE(log.Contains("Could not initialize path to subdirectory \"NoSuchFolder\"."));
    EXPECT_TRUE(Open("Inside.mov")) << "the plain name of a movie in the folder";
}

TEST_F(MovieTest, ClosingAndFailedOpensFreeTheTextureAndTheFile)
{
    WriteMovie("First.mov", 64, 48, 4);
    WriteMovie("Second.mov", 96, 64, 4);
    // 4096 bytes of 0x41 form a file that cannot be prepared as a movie.
    ASSERT_TRUE(testsupport::WriteWholeFile(movies / "Broken.mov", std::vector<uint8_t>(4096, 0x41)));
    const int32_t baseline = LiveTextures();
    // After a close or a failed open there is no extra texture, no descriptor on the file, the
    // decoder is closed, textureName is 0 and open is false.
    auto released = [&](const char* file) {
        EXPECT_EQ(LiveTextures(), baseline);
        EXPECT_EQ(OpenDescriptors(movies / file), 0);
        EXPECT_FALSE(movie->Decoder().IsOpen());
        EXPECT_EQ(movie->textureName, 0u);
        EXPECT_FALSE(movie->open);
    };

    ASSERT_TRUE(Open("First.mov"));
    // An open movie holds exactly one texture and one descriptor on its file.
    EXPECT_EQ(LiveTextures(), baseline + 1);
    EXPECT_EQ(OpenDescriptors(movies / "First.mov"), 1);
    ASSERT_TRUE(movie->CloseMovie());
    released("First.mov");

    // A second open closes the first movie.
    ASSERT_TRUE(Open("First.mov"));
    LogCapture log;
    // Opening over an open movie succeeds, logs, and closes the first one, so its descriptor is
    // gone and only one texture remains.
    ASSERT_TRUE(Open("Second.mov"));
    EXPECT_TRUE(log.Contains("There is an initialized movie already."));
    EXPECT_EQ(OpenDescriptors(movies / "First.mov"), 0);
    EXPECT_EQ(LiveTextures(), baseline + 1);
    ASSERT_TRUE(movie->CloseMovie());
    released("Second.mov");

    EXPECT_FALSE(Open("Broken.mov"));
    EXPECT_TRUE(log.Contains("Could not prepare movie file \"Broken.mov\"."));
    released("Broken.mov");

    // A failure after each step of the preparation.
    for (int32_t step = 1; step <= 4; ++step) {
        SCOPED_TRACE(step);
        GLMovie::failPrepareAfterStep = step;
        EXPECT_FALSE(Open("First.mov"));
        released("First.mov");
    }
    // 0 turns the injected failure off, so the same file opens again.
    GLMovie::failPrepareAfterStep = 0;
    EXPECT_TRUE(Open("First.mov"));
}

TEST_F(MovieTest, TheSoundPlaysThroughTheMixerWhenOneRuns)
{
    WriteMovie("Sound.mov", 64, 48, 25, MovieWriter::Sound::kPcm);
    ASSERT_TRUE(Open("Sound.mov"));
    // With no mixer running, the movie has no sound stream.
    EXPECT_EQ(movie->GetSoundStream(), nullptr) << "no mixer: the sound is not even decoded";
    ASSERT_TRUE(movie->CloseMovie());

    Mixer mixer;
    Mixer::Settings settings;
    settings.manual = true;
    ASSERT_TRUE(mixer.Initialize(settings));
    ASSERT_TRUE(Open("Sound.mov"));
    const SoundStream* stream = movie->GetSoundStream();
    ASSERT_NE(stream, nullptr);
    EXPECT_TRUE(stream->IsOpen());
    EXPECT_FALSE(stream->IsPlaying());
    ASSERT_TRUE(movie->StartCurrentMovie());
    EXPECT_TRUE(stream->IsPlaying());
    Frame(0.5);
    // After 0.5 s of movie, more than a quarter second of samples is buffered.
    EXPECT_GT(stream->BufferedFrames(), DecodedSound::kSampleRate / 4) << "the sound is decoded along with the pictures";
    ASSERT_TRUE(movie->StopCurrentMovie());
    EXPECT_FALSE(stream->IsPlaying());
    ASSERT_TRUE(movie->CloseMovie());
    EXPECT_EQ(movie->GetSoundStream(), nullptr);
    EXPECT_FALSE(stream->IsOpen()) << "the stream goes back to the mixer";
    mixer.ShutDown();
}

} // namespace
} // namespace displaytest
