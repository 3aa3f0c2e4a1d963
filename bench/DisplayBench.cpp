// Display costs: from a cold start of the video system to the first frame shown in the game display mode, and a
// 640 × 480 movie's picture decoded into its texture and drawn, per picture.
#include "display/DisplayControl.h"
#include "display/GLBuffer.h"
#include "display/GLMovie.h"
#include "display/OpenGLUtilities.h"
#include "foundation/MPath.h"
#include "foundation/MPreferences.h"
#include "foundation/VideoTimer.h"
#include "platform/MGLProperties.h"
#include "platform/MovieWriter.h"
#include "platform/MWindow.h"

#include "BenchSupport.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <GL/gl.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

constexpr int32_t kWidth = 640;
constexpr int32_t kHeight = 480;
constexpr int32_t kFrames = 125;
constexpr double kFrameSeconds = 1.0 / 25.0;

// A private temporary folder that holds the preferences and the movie fixture, removed at exit.
class Fixtures {
public:
    Fixtures()
    {
        folder = temporary.Path();
        if (folder.empty())
            return;
        setenv("XDG_CONFIG_HOME", (folder / "config").c_str(), 1);
        unsetenv("KESTROVA_DATA");
        unsetenv("KESTROVA_SELECT_DISPLAY");
        MPath::SetApplicationDirectoryLocation(folder);
        std::filesystem::create_directories(folder / MPath::kDataFolderName / "Movies");
        MovieWriter::Settings movie;
        movie.width = kWidth;
        movie.height = kHeight;
        movie.frameCount = kFrames;
        movie.sound = MovieWriter::Sound::kNone;
        movie.paint = [](int32_t frame, uint8_t* pixels, int32_t rowBytes) {
            PaintMoviePicture(frame, pixels, rowBytes, kWidth, kHeight, 3);
        };
        ready = MovieWriter::Write(folder / MPath::kDataFolderName / "Movies" / "Bench.mov", movie);
    }

    BenchFolder temporary {"display-bench"};
    std::filesystem::path folder;
    bool ready = false;
};

Fixtures& TheFixtures()
{
    static Fixtures fixtures;
    return fixtures;
}

// The real kit, with no dialog and no held keys, so the start-up takes the path of a stored or default selection.
DisplayKit QuietKit()
{
    DisplayKit kit = DisplayKit::sdl;
    kit.canShowDialogs = [] { return false; };
    kit.currentKeyModifiers = [] { return 0u; };
    return kit;
}

// SDL's video started cold, the displays surveyed, the selection made, the game display mode entered full screen
// and the first frame drawn and shown; then everything is taken down again outside the timing.
void BM_StartToFirstFrame(benchmark::State& state)
{
    if (!TheFixtures().ready) {
        state.SkipWithError("no fixtures");
        return;
    }
    const DisplayKit kit = QuietKit();
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            state.SkipWithError(SDL_GetError());
            return;
        }
        auto preferences = std::make_unique<MPreferences>();
        auto buffer = std::make_unique<GLBuffer>();
        auto properties = std::make_unique<MGLProperties>();
        auto control = std::make_unique<DisplayControl>();
        control->SetDisplayKit(&kit);
        const bool entered = preferences->Initialize(MPreferences::kFileName) && control->Initialize(1024, 768)
            && control->HandleDisplaySelection(false) && control->EnterGameDisplayMode();
        if (!entered) {
            state.SkipWithError("the game display mode could not be entered");
            return;
        }
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        FillRectangle(0.0, 0.0, control->gameWidth, control->gameHeight, 0.0, 0.5, 1.0, 0.0);
        buffer->SwapBuffers();
        glFinish();
        const auto shown = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(shown - start).count());

        control->ExitGameDisplayMode();
        buffer->DestroyContext();
        control.reset();
        properties.reset();
        buffer.reset();
        preferences.reset();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
}
// The first run pays for loading the drivers and probing the renderer; the later ones find them in the caches.
BENCHMARK(BM_StartToFirstFrame)->Name("BM_StartToFirstFrame/first")->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_StartToFirstFrame)->Name("BM_StartToFirstFrame/again")->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

double movieClock = 0.0;
double MovieClock()
{
    return movieClock;
}

// The game's context on a window, with the movie player ready on the 640 × 480 fixture.
class MovieStage {
public:
    bool Open()
    {
        if (!TheFixtures().ready || SDL_InitSubSystem(SDL_INIT_VIDEO) != 0 || !window.Initialize())
            return false;
        const Rect area { 0, 0, 768, 1024 };
        if (!window.CreateWindow("Bench", 1024, 768, &area)
            || !buffer.Initialize(1, window.GetWindow(), 1024, 768, 1024, 768, 60, false, false, false, false, true, false))
            return false;
        VideoTimer::SetClockFunction(MovieClock);
        return movie.OpenMovie(MPath::kDataFolderName, "Movies", "Bench.mov") && movie.StartCurrentMovie();
    }
    ~MovieStage()
    {
        if (movie.open)
            movie.CloseMovie();
        VideoTimer::SetClockFunction(nullptr);
        buffer.DestroyContext();
        window.DisposeWindow();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    MWindow window;
    GLBuffer buffer;
    MGLProperties properties;
    GLMovie movie;
};

// One whole picture of the movie screen per iteration: decoded and converted to RGBA into the pixel block,
// uploaded into the texture and drawn over the 1024 × 768 game area; the movie starts again outside the timing.
void BM_MovieFrame640x480(benchmark::State& state)
{
    MovieStage stage;
    if (!stage.Open()) {
        state.SkipWithError("the movie could not be opened");
        return;
    }
    for (auto _ : state) {
        movieClock += kFrameSeconds;
        stage.movie.UpdateCurrentMovie();
        stage.movie.DrawCurrentMovie();
        glFinish();
        if (stage.movie.Decoder().IsAtEnd()) {
            state.PauseTiming();
            stage.movie.RestartMovie();
            stage.movie.done = false;
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_MovieFrame640x480)->Unit(benchmark::kMillisecond);

// The decoding alone: the next picture decoded and converted into the pixel block.
void BM_MovieDecode640x480(benchmark::State& state)
{
    MovieStage stage;
    if (!stage.Open()) {
        state.SkipWithError("the movie could not be opened");
        return;
    }
    for (auto _ : state) {
        movieClock += kFrameSeconds;
        stage.movie.UpdateCurrentMovie();
        if (stage.movie.Decoder().IsAtEnd()) {
            state.PauseTiming();
            stage.movie.RestartMovie();
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_MovieDecode640x480)->Unit(benchmark::kMillisecond);

// The upload alone: the picture replaced in the texture, waited for.
void BM_MovieUpload640x480(benchmark::State& state)
{
    MovieStage stage;
    if (!stage.Open()) {
        state.SkipWithError("the movie could not be opened");
        return;
    }
    stage.movie.UpdateCurrentMovie();
    glEnable(stage.movie.textureTarget);
    glBindTexture(stage.movie.textureTarget, stage.movie.textureName);
    for (auto _ : state) {
        glTexSubImage2D(stage.movie.textureTarget, 0, 0, 0, static_cast<GLsizei>(stage.movie.textureWidth),
            static_cast<GLsizei>(stage.movie.textureHeight), GL_RGBA, GL_UNSIGNED_BYTE, stage.movie.pixels);
        glFinish();
    }
    glDisable(stage.movie.textureTarget);
}
BENCHMARK(BM_MovieUpload640x480)->Unit(benchmark::kMillisecond);

} // namespace
