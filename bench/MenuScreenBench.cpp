// Frame rate of a menu screen at 1024 x 768 (the flyover background with the main menu's full dialog over it)
// against the flyover alone in the same run, on whatever OpenGL the run gets (Mesa's software renderer headless).
// With KESTROVA_SCREENSHOTS naming a folder, it also writes a PNG of every generated dialog over its background.
#include "display/InitializeTextRenderer.h"
#include "display/SpriteManager.h"
#include "display/TextRenderer.h"
#include "foundation/MPath.h"
#include "foundation/MResourceFile.h"
#include "foundation/Transformation.h"
#include "foundation/VideoTimer.h"
#include "interface/BackgroundDisplay.h"
#include "interface/DialogList.h"
#include "interface/DialogListItem.h"
#include "interface/Interface.h"
#include "platform/MWindow.h"
#include "platform/SDLGLContext.h"

#include <SDL_image.h>
#include <benchmark/benchmark.h>

#include <GL/gl.h>

#include <chrono>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// The window and the GL viewport share this 1024 x 768 size, so one unit of the orthographic
// projection is one pixel.
constexpr int32_t kWidth = 1024;
constexpr int32_t kHeight = 768;
// The 800 x 600 dialog space centred in the display area.
constexpr double kDialogX = (kWidth - 800) / 2.0;
// With the dialog space 800 x 600, these come to 112 and 84: the dialog's lower-left corner sits
// 112 pixels in from the left and 84 up from the bottom.
constexpr double kDialogY = (kHeight - 600) / 2.0;
// Each Frame call advances the game clock by this step, so a 30-frame half covers half a second of
// animation however long it takes to draw.
constexpr double kFrameStep = 1.0 / 60.0;

// The data folder: KESTROVA_DATA when set, otherwise one generated for this run.
bool PrepareData()
{
    // A folder named in the environment is used as it is; nothing is generated or checked.
    if (getenv("KESTROVA_DATA") != nullptr)
        return true;
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "kestrova-bench-data";
    // Dialogs.kstv marks a finished earlier run; the folder is left in the temporary directory, so
    // later runs skip the slow generation.
    if (!std::filesystem::exists(folder / "Dialogs.kstv")) {
        // Both paths are quoted so spaces survive the shell, and the tool's output is discarded; a
        // nonzero exit status counts as failure.
        const std::string command = std::string("\"") + KESTROVA_DATA_TOOL + "\" \"" + folder.string() + "\" > /dev/null";
        if (std::system(command.c_str()) != 0)
            return false;
    }
    // Exporting the folder makes a second call return at the first test instead of generating
    // again.
    setenv("KESTROVA_DATA", folder.c_str(), 1);
    return true;
}

bool LoadSprites(const char* fileName, uint32_t first, uint32_t last)
{
    MPath data;
    MResourceFile file;
    // The resource file is only opened once the data folder is found, and nothing is loaded if
    // either step fails.
    if (!data.InitializePathToDataDirectory() || !file.OpenResourceFile(&data, fileName))
        return false;
    // Loads the sprites with IDs first through last, both included, into the shared spriteManager.
    spriteManager.InitializeNewSprites(&file, first, last, nullptr);
    // The result is the close's, so a load that leaves the file unclosable also counts as failure.
    return file.CloseResourceFile();
}

// Everything a menu frame needs, built once; any failed step returns early and leaves ready false,
// which makes both benchmarks skip.
struct Scene {
    MWindow window;
    SDLGLContext context;
    bool ready = false;

    Scene()
    {
        if (!PrepareData())
            return;
        SDLGLContext::SetAttributes();
        const Rect area {0, 0, 1080, 1920};
        if (!window.Initialize() || !window.CreateWindow("Kestrova menu bench", kWidth, kHeight, &area)
            || !context.Create(window.GetWindow()))
            return;
        // The sprite manager must be ready before LoadSprites hands it any sprites.
        if (!spriteManager.Initialize())
            return;
        if (!LoadSprites("Miscellaneous.kstv", 51000, 51002) || !LoadSprites("Titles.kstv", 52000, 52050)
            || !LoadSprites("Graphics.kstv", 53000, 53054) || !LoadSprites("Interface.kstv", 55000, 55022)
            || !InitializeTextRenderer(kDialogX, kDialogY))
            return;
        // The visible area is set in pixels to match the orthographic projection that Frame sets
        // each time.
        Transformation::visibleAreaLeft = 0.0;
        Transformation::visibleAreaBottom = 0.0;
        Transformation::visibleAreaRight = kWidth;
        Transformation::visibleAreaTop = kHeight;
        // Fixed-step timing, with Frame adding the step to gameTime itself, makes the animation
        // the same frame by frame on any machine.
        videoTimer.ResetTiming(VideoTimer::VideoTimerMode::FixedStep);
        videoTimer.fixedStep = kFrameStep;
        if (!backgroundDisplay.Initialize(52013, 51001, 53012, 53013, 53014, 53015, 53016, 53017, 53018, 53043))
            return;
        MPath data;
        MResourceFile dialogs;
        if (!data.InitializePathToDataDirectory() || !dialogs.OpenResourceFile(&data, "Dialogs.kstv"))
            return;
        dialogList.Initialize();
        dialogList.xOffset = kDialogX;
        dialogList.yOffset = kDialogY;
        // The result is kept so the resource file is closed even when adding the dialogs failed.
        const bool added = dialogList.AddStartupDialogs(&dialogs);
        if (!dialogs.CloseResourceFile() || !added)
            return;
        backgroundDisplay.StartBackgroundDisplay(kBackgroundFlyover, 0);
        ready = true;
    }

    static void Projection()
    {
        // Origin at the bottom-left, y upward, one unit per pixel, matching the visible area set
        // in the constructor.
        glViewport(0, 0, kWidth, kHeight);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(0.0, kWidth, 0.0, kHeight, -1.0, 1.0);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
    }

    // One frame as a menu screen draws it: clear, background, then (for a menu) the dialog, then the swap.
    void Frame(bool withDialog)
    {
        Projection();
        glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        glEnable(GL_BLEND);
        // Texturing is off while the background draws and back on for the dialog.
        glDisable(GL_TEXTURE_2D);
        videoTimer.gameTime += kFrameStep;
        backgroundDisplay.Update();
        backgroundDisplay.Draw();
        glEnable(GL_TEXTURE_2D);
        if (withDialog)
            (void)UpdateDialogControls(nullptr, nullptr);
        // With double buffering, the finished frame becomes the front buffer, which WriteGallery
        // reads back.
        context.SwapBuffers();
    }

    // The main menu with its game and settings panels open: the most controls it ever shows at once.
    static void LayOutMainMenu()
    {
        (void)InitializeDialogControls(10000);
        // Every control first hidden and inactive, so only the listed ones below show.
        for (int16_t item = 0; item < numberControls; ++item) {
            SetDialogControlVisible(item, false);
            SetDialogControlActive(item, false);
        }
        for (const int16_t item : {0, 1, 2, 3, 4, 5, 6, 7, 11, 12, 13, 14, 15, 21, 22, 23, 24, 25, 26, 27, 33}) {
            SetDialogControlVisible(item, true);
            SetDialogControlActive(item, true);
        }
        // The pointer rests on a button, so one control shows its over look.
        mouseX = static_cast<int16_t>(kDialogX + 100);
        // These work out to (212, 354) in pixels.
        mouseY = static_cast<int16_t>(kDialogY + 270);
    }
};

// Processor time of the whole process in seconds, from a clock that counts every thread.
double ProcessorSeconds()
{
    timespec now {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + now.tv_nsec * 1e-9;
}

// Built on the first call and shared by both benchmarks; a failed construction stays failed for
// the run.
Scene& TheScene()
{
    static Scene scene;
    return scene;
}

void BM_MenuScreen(benchmark::State& state)
{
    Scene& scene = TheScene();
    if (!scene.ready) {
        state.SkipWithError("no OpenGL context or no generated content");
        return;
    }
    // The layout is set once before timing; the dialog halves draw it without changing it.
    Scene::LayOutMainMenu();
    constexpr int32_t kFrames = 30;
    double flyoverSeconds = 0.0;
    double menuSeconds = 0.0;
    double flyoverProcessor = 0.0;
    double menuProcessor = 0.0;
    int64_t frames = 0;
    for (auto _ : state) {
        // The flyover alone and the whole menu, in turn, so both see the same machine load.
        const auto start = std::chrono::steady_clock::now();
        const double startProcessor = ProcessorSeconds();
        for (int32_t frame = 0; frame < kFrames; ++frame)
            scene.Frame(false);
        // glFinish waits for the GPU to finish the queued drawing, so each half's time includes
        // the work it queued rather than leaving it to the next half.
        glFinish();
        const auto middle = std::chrono::steady_clock::now();
        const double middleProcessor = ProcessorSeconds();
        for (int32_t frame = 0; frame < kFrames; ++frame)
            scene.Frame(true);
        glFinish();
        const auto end = std::chrono::steady_clock::now();
        const double endProcessor = ProcessorSeconds();
        flyoverSeconds += std::chrono::duration<double>(middle - start).count();
        menuSeconds += std::chrono::duration<double>(end - middle).count();
        flyoverProcessor += middleProcessor - startProcessor;
        menuProcessor += endProcessor - middleProcessor;
        // After the 20 fixed iterations each half has drawn 600 frames.
        frames += kFrames;
    }
    const double flyoverFps = frames / flyoverSeconds;
    const double menuFps = frames / menuSeconds;
    state.counters["flyover_fps"] = flyoverFps;
    state.counters["menu_fps"] = menuFps;
    // Under 1 means the dialog costs frames; 0.5 would mean the menu runs at half the flyover's
    // rate.
    state.counters["menu_over_flyover"] = menuFps / flyoverFps;
    // Processor time of all the program's threads (the renderer's included) per frame: what a frame costs
    // whatever else the machine is busy with.
    state.counters["flyover_cpu_ms"] = 1000.0 * flyoverProcessor / frames;
    state.counters["menu_cpu_ms"] = 1000.0 * menuProcessor / frames;
}
// A fixed iteration count keeps the run short and the frame total known.
BENCHMARK(BM_MenuScreen)->Unit(benchmark::kMillisecond)->Iterations(20);

// The background each screen starts with.
BackgroundDisplayShapeTheme ThemeOf(uint32_t dialog)
{
    switch (dialog) {
    case 10000:
    case 27000:
        return kBackgroundFlyover;
    case 12000:
        return kBackgroundGrid;
    case 11000:
    case 30000:
    case 31000:
    case 32000:
        return kBackgroundPlainColor;
    case 24000:
        return kBackgroundTurningShapes;
    default:
        // Any dialog not listed gets sliding shapes.
        return kBackgroundSlidingShapes;
    }
}

void WriteGallery(Scene& scene, const std::filesystem::path& folder)
{
    std::filesystem::create_directories(folder);
    // A twelve-row list with the fourth row selected, given only to dialog 30000 as its control 6.
    DialogListItem list;
    (void)list.Initialize(12);
    for (int32_t row = 0; row < 12; ++row)
        list.AddItemText(("Saved game " + std::to_string(row + 1) + "        [Kestrova Demo]").c_str());
    list.selection = 3;
    for (const uint32_t id : DialogList::kStartupDialogIDs) {
        (void)InitializeDialogControls(static_cast<int16_t>(id));
        if (id == 10000) {
            Scene::LayOutMainMenu();
        } else if (id == 30000) {
            SetDialogListItem(6, &list);
        }
        // Dialogs with two controls or fewer are left without one turned on.
        if (numberControls > 2)
            DialogControlOn(id == 15001 || id == 16001 ? 7 : 5);
        backgroundDisplay.StartBackgroundDisplay(ThemeOf(id), 0);
        // 90 frames, one and a half seconds of animation, let the background move before the
        // capture.
        for (int32_t frame = 0; frame < 90; ++frame)
            scene.Frame(true);
        std::vector<uint8_t> pixels(static_cast<size_t>(kWidth) * kHeight * 4);
        // Rows come back packed at exactly kWidth times 4 bytes, which the row copy below relies
        // on.
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        // The front buffer holds the last swapped frame; the read source is set back to the back
        // buffer afterwards.
        glReadBuffer(GL_FRONT);
        glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        glReadBuffer(GL_BACK);
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_RGBA32);
        // Without a surface this dialog is skipped and the rest are still written.
        if (surface == nullptr)
            continue;
        // GL rows run bottom-up and the surface's top-down, so surface row 0 takes GL row 767;
        // each copy starts at the surface's own pitch.
        for (int32_t y = 0; y < kHeight; ++y)
            memcpy(static_cast<uint8_t*>(surface->pixels) + static_cast<size_t>(y) * surface->pitch,
                pixels.data() + static_cast<size_t>(kHeight - 1 - y) * kWidth * 4, static_cast<size_t>(kWidth) * 4);
        const std::string file = (folder / ("dialog-" + std::to_string(id) + ".png")).string();
        // A failed save is only reported, and the loop goes on.
        if (IMG_SavePNG(surface, file.c_str()) != 0)
            fprintf(stderr, "could not write %s\n", file.c_str());
        SDL_FreeSurface(surface);
    }
}

void BM_DialogGallery(benchmark::State& state)
{
    Scene& scene = TheScene();
    const char* folder = getenv("KESTROVA_SCREENSHOTS");
    if (!scene.ready || folder == nullptr) {
        state.SkipWithError("set KESTROVA_SCREENSHOTS to a folder to write the dialog pictures");
        return;
    }
    for (auto _ : state)
        WriteGallery(scene, folder);
}
// One iteration writes each picture once.
BENCHMARK(BM_DialogGallery)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
