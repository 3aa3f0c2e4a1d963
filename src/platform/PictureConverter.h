// Turns decoded FFmpeg pictures of any size and pixel format into RGBA bytes of a chosen size.
#pragma once

extern "C" {
#include <libavutil/frame.h>
#include <libswscale/swscale.h>
}

#include <cstdint>

// Owns the scaler and a staging picture, rebuilt when the source or destination changes (a hostile file may change the picture size
// mid-stream; the output keeps the size the caller allocated). Internal to the platform library.
class PictureConverter {
public:
    PictureConverter() = default;
    ~PictureConverter();
    PictureConverter(const PictureConverter&) = delete;
    PictureConverter& operator=(const PictureConverter&) = delete;

    // Writes width × height pixels as R, G, B, A bytes (alpha 255 for sources without alpha), rows `rowBytes`
    // apart, top row first. False leaves the pixels unspecified.
    [[nodiscard]] bool Convert(const AVFrame* frame, uint8_t* pixels, int32_t width, int32_t height, int32_t rowBytes);

private:
    SwsContext* scaler = nullptr;
    // swscale may write a little past the end of each output row; it writes here, and whole rows are copied out.
    uint8_t* staging = nullptr;
    int32_t stagingRowBytes = 0;
    int32_t stagingHeight = 0;
};
