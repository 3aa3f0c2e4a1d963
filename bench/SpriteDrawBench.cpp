// Frame rate of 2,000 blended 32 x 32 sprites at 800 x 600 drawn through SpriteImage, against raw quads with the
// same textures, on whatever OpenGL the run gets (Mesa's software renderer headless).
#include "BenchSupport.h"

#include "display/SpriteImage.h"
#include "display/SpriteSheetHeader.h"

#include "foundation/MFile.h"
#include "platform/MWindow.h"
#include "platform/SDLGLContext.h"

#include <benchmark/benchmark.h>

#include <GL/gl.h>

#include <array>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

constexpr int32_t kWidth = 800;
constexpr int32_t kHeight = 600;
constexpr int32_t kSprites = 2000;
constexpr int32_t kSheets = 16;
constexpr int32_t kSize = 32;

// One sheet: a soft disc in a colour of its own, so every sprite blends at its edges.
std::vector<uint8_t> DiscSheet(int32_t variant)
{
    return PaintedSheet(kSize, [variant](double u, double v, double* rgba) {
        const double distance = std::hypot(u, v);
        rgba[0] = (variant & 1) ? 1.0 : 0.3;
        rgba[1] = (variant & 2) ? 1.0 : 0.4;
        rgba[2] = (variant & 4) ? 1.0 : 0.5 + variant * 0.03;
        rgba[3] = distance >= 1.0 ? 0.0 : 1.0 - distance * distance;
    });
}

// The window, context, sheets and sprite positions, made once for the whole run.
struct Scene {
    MWindow window;
    SDLGLContext context;
    std::array<SpriteImage, kSheets> sheets;
    std::vector<std::array<double, 2>> positions;
    bool ready = false;

    Scene()
    {
        SDLGLContext::SetAttributes();
        const Rect area {0, 0, 1080, 1920};
        if (!window.Initialize() || !window.CreateWindow("Kestrova sprite bench", kWidth, kHeight, &area)
            || !context.Create(window.GetWindow()))
            return;
        for (int32_t sheet = 0; sheet < kSheets; ++sheet) {
            const std::vector<uint8_t> block = DiscSheet(sheet);
            if (!sheets[sheet].InitializeFromMemory(block.data(), static_cast<uint32_t>(block.size())))
                return;
        }
        for (int32_t sprite = 0; sprite < kSprites; ++sprite)
            positions.push_back({16.0 + (sprite * 37) % (kWidth - 32), 16.0 + (sprite * 53) % (kHeight - 32)});
        SetPixelProjection(kWidth, kHeight);
        glClearColor(0.1f, 0.2f, 0.3f, 1.0f);
        ready = true;
    }
};

Scene& TheScene()
{
    static Scene scene;
    return scene;
}

void SpriteImageFrame(const Scene& scene)
{
    glClear(GL_COLOR_BUFFER_BIT);
    for (int32_t sprite = 0; sprite < kSprites; ++sprite)
        scene.sheets[sprite % kSheets].Draw(scene.positions[sprite][0], scene.positions[sprite][1], 0.0);
    glFinish();
}

// The least a sprite needs: the blending set once, then per sprite a bind and a quad placed on the CPU.
void RawFrame(const Scene& scene)
{
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glColor4d(1.0, 1.0, 1.0, 1.0);
    constexpr double half = kSize / 2.0;
    for (int32_t sprite = 0; sprite < kSprites; ++sprite) {
        const double x = scene.positions[sprite][0];
        const double y = scene.positions[sprite][1];
        glBindTexture(GL_TEXTURE_2D, scene.sheets[sprite % kSheets].texture);
        glBegin(GL_QUADS);
        glTexCoord2d(0.0, 0.0);
        glVertex2d(x - half, y + half);
        glTexCoord2d(0.0, 1.0);
        glVertex2d(x - half, y - half);
        glTexCoord2d(1.0, 1.0);
        glVertex2d(x + half, y - half);
        glTexCoord2d(1.0, 0.0);
        glVertex2d(x + half, y + half);
        glEnd();
    }
    glFinish();
}

void BM_SpriteImageDraw(benchmark::State& state)
{
    Scene& scene = TheScene();
    if (!scene.ready) {
        state.SkipWithError("no OpenGL context");
        return;
    }
    for (auto _ : state)
        SpriteImageFrame(scene);
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SpriteImageDraw)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RawQuads(benchmark::State& state)
{
    Scene& scene = TheScene();
    if (!scene.ready) {
        state.SkipWithError("no OpenGL context");
        return;
    }
    for (auto _ : state)
        RawFrame(scene);
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RawQuads)->Unit(benchmark::kMillisecond)->UseRealTime();

// Both frame by frame in one loop, so load from elsewhere on the machine falls on both alike.
void BM_SpriteImageAgainstRaw(benchmark::State& state)
{
    Scene& scene = TheScene();
    if (!scene.ready) {
        state.SkipWithError("no OpenGL context");
        return;
    }
    double spriteSeconds = 0.0;
    double rawSeconds = 0.0;
    for (auto _ : state) {
        const auto spriteStart = std::chrono::steady_clock::now();
        SpriteImageFrame(scene);
        const auto rawStart = std::chrono::steady_clock::now();
        RawFrame(scene);
        const auto end = std::chrono::steady_clock::now();
        spriteSeconds += std::chrono::duration<double>(rawStart - spriteStart).count();
        rawSeconds += std::chrono::duration<double>(end - rawStart).count();
    }
    const double frames = static_cast<double>(state.iterations());
    state.counters["sprite_fps"] = spriteSeconds > 0.0 ? frames / spriteSeconds : 0.0;
    state.counters["raw_fps"] = rawSeconds > 0.0 ? frames / rawSeconds : 0.0;
    // Frames per second of the SpriteImage loop as a share of the raw loop's.
    state.counters["ratio"] = spriteSeconds > 0.0 ? rawSeconds / spriteSeconds : 0.0;
    const GLubyte* renderer = glGetString(GL_RENDERER);
    state.SetLabel(renderer != nullptr ? reinterpret_cast<const char*>(renderer) : "unknown renderer");
}
BENCHMARK(BM_SpriteImageAgainstRaw)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

} // namespace
