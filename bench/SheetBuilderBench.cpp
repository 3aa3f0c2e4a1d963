// Figures for the sprite sheet builder: a 64-frame sheet built from pictures and written as a block.
#include "display/SpriteHandler.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

std::vector<SpritePicture> Frames(uint32_t count, uint32_t size)
{
    std::vector<SpritePicture> pictures;
    for (uint32_t n = 0; n < count; ++n) {
        SpritePicture picture;
        picture.width = picture.height = size;
        for (uint32_t i = 0; i < size * size; ++i)
            picture.pixels.insert(picture.pixels.end(), {static_cast<uint8_t>(i * 7 + n), 200, 100, 50});
        pictures.push_back(picture);
    }
    return pictures;
}

// A sheet of 64 frames of 32 x 32 pixels (a font sheet's size), built and written as a block.
void BuildSheet(benchmark::State& state)
{
    const std::vector<SpritePicture> pictures = Frames(64, 32);
    const auto mode = static_cast<uint32_t>(state.range(0));
    for (auto _ : state) {
        SpriteHandler handler;
        if (handler.InitializeFromPictures(pictures) != SpriteHandler::kSuccess)
            state.SkipWithError("build failed");
        handler.pixelMode = mode;
        std::vector<uint8_t> block;
        if (!handler.CreateSpriteData(1000, "Bench", 1.0, 1.0, &block))
            state.SkipWithError("write failed");
        benchmark::DoNotOptimize(block.data());
    }
    state.SetItemsProcessed(state.iterations() * 64);
}
BENCHMARK(BuildSheet)->Arg(SpriteHandler::kPixelRGBA)->Arg(SpriteHandler::kPixelLuminanceAlpha)->Unit(benchmark::kMillisecond);

} // namespace
