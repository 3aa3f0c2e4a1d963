// Pixel-format conversion and scaling of decoded pictures to RGBA.
#include "platform/PictureConverter.h"

#include "platform/MediaInput.h"

extern "C" {
#include <libavutil/imgutils.h>
#include <libavutil/macros.h>
#include <libavutil/mem.h>
}

namespace {

// Staging rows are padded to a multiple of 64 bytes; for example a width of 100 gives 400 bytes of
// RGBA, padded to 448.
constexpr int32_t kStagingAlignment = 64;

} // namespace

PictureConverter::~PictureConverter()
{
    sws_freeContext(scaler);
    av_free(staging);
}

// Scales into the staging picture first, then copies only width × 4 bytes of each row into
// `pixels`, so whatever swscale writes past a row's end never reaches the caller's buffer.
bool PictureConverter::Convert(const AVFrame* frame, uint8_t* pixels, int32_t width, int32_t height, int32_t rowBytes)
{
    if (frame == nullptr || pixels == nullptr || width <= 0 || height <= 0 || rowBytes < width * 4)
        return false;
    if (frame->width <= 0 || frame->height <= 0 || frame->width > MediaInput::kMaximumPictureSide
        || frame->height > MediaInput::kMaximumPictureSide)
        return false;
    const AVPixelFormat source = static_cast<AVPixelFormat>(frame->format);
    // A negative format means the frame has no pixel format set.
    if (source < 0 || !sws_isSupportedInput(source))
        return false;
    // sws_getCachedContext returns the same scaler while the sizes and formats match and replaces
    // it when they change.
    scaler = sws_getCachedContext(scaler, frame->width, frame->height, source, width, height, AV_PIX_FMT_RGBA,
        SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (scaler == nullptr)
        return false;
    const int32_t neededRowBytes = FFALIGN(width * 4, kStagingAlignment);
    // Reallocated only when the row size or height changes; the extra kStagingAlignment bytes give
    // slack after the last row.
    if (staging == nullptr || neededRowBytes != stagingRowBytes || height != stagingHeight) {
        av_free(staging);
        staging = static_cast<uint8_t*>(av_malloc(static_cast<size_t>(neededRowBytes) * static_cast<size_t>(height)
            + kStagingAlignment));
        // Zeroed on failure so the next call tries the allocation again.
        stagingRowBytes = staging != nullptr ? neededRowBytes : 0;
        stagingHeight = staging != nullptr ? height : 0;
        if (staging == nullptr)
            return false;
    }
    uint8_t* const destination[4] = { staging, nullptr, nullptr, nullptr };
    const int destinationStrides[4] = { stagingRowBytes, 0, 0, 0 };
    const int rows = sws_scale(scaler, frame->data, frame->linesize, 0, frame->height, destination, destinationStrides);
    if (rows != height)
        return false;
    // Bytes past width × 4 in each caller row are left untouched.
    av_image_copy_plane(pixels, rowBytes, staging, stagingRowBytes, width * 4, height);
    return true;
}
