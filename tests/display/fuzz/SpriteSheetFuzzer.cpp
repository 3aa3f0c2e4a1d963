// Fuzz target: hostile "SPRT" blocks through the sheet reader, the reduction, the upload, the popular colours, a
// draw and the radar copy, on a real OpenGL context.
#include "display/SpriteImage.h"
#include "display/SpriteSheetHeader.h"

#include "foundation/MFile.h"
#include "platform/MWindow.h"
#include "platform/SDLGLContext.h"

#include <GL/gl.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

// Input: a first byte choosing the byte order the header is read in (bit 0) and the loading reduction factor
// (bits 1-2), then the block after its 16-byte magic, which the harness supplies so that every input reaches the
// header. A sheet that loads must describe a block that holds all its pixels, and must draw and copy cleanly.

namespace {

MWindow window;
SDLGLContext context;

void Require(bool condition)
{
    if (!condition)
        abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    SDLGLContext::SetAttributes();
    const Rect area {0, 0, 768, 1024};
    if (!window.Initialize() || !window.CreateWindow("Kestrova sheet fuzzer", 64, 64, &area)
        || !context.Create(window.GetWindow()))
        abort();
    glEnable(GL_TEXTURE_2D);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* input, size_t size)
{
    if (size < 1)
        return 0;
    MFile::currentEndianness = (input[0] & 1) != 0 ? MFile::kBigEndian : MFile::kLittleEndian;
    SpriteImage::loadingReductionFactor = (input[0] >> 1) & 3;
    SpriteImage::minimumReductionSize = 1;

    std::vector<uint8_t> block(SpriteSheetHeader::kMagic, SpriteSheetHeader::kMagic + 16);
    block.insert(block.end(), input + 1, input + size);
    SpriteImage image;
    if (image.InitializeFromMemory(block.data(), static_cast<uint32_t>(block.size()))) {
        Require(image.data != nullptr && image.pixels == image.data + SpriteSheetHeader::kHeaderSize);
        Require(image.frameCount >= 1 && image.frameCount <= SpriteImage::kMaximumFrames);
        Require(static_cast<uint64_t>(image.sheetWidth) * image.sheetHeight * image.BytesPerPixel()
            <= image.dataSize - SpriteSheetHeader::kHeaderSize);
        Require(image.horizontalScale > 0.0 && image.verticalScale > 0.0);
        Require(image.popularColorCount >= 0 && image.popularColorCount <= SpriteImage::kPopularColorCount);
        (void)image.GetRandomColor(size * 2654435761u);
        image.Draw(32.0, 32.0, static_cast<uint16_t>(input[0]), 0.5, 1.0, PlayFieldTransform::RedFlash, 0.5);
        uint8_t r = 0, g = 0, b = 0, a = 0;
        (void)image.GetPixelColor(input[0], 0, &r, &g, &b, &a);
        SpriteImage radar;
        if (radar.CreateRadarImage(&image))
            radar.DeleteSpriteResource();
        image.DeleteSpriteResource();
    }
    MFile::currentEndianness = MFile::hostEndianness;
    SpriteImage::loadingReductionFactor = 0;
    return 0;
}
