// Turns decoded FFmpeg sound frames of any layout, rate and sample format into the decoders' one format.
#pragma once

#include "platform/DecodedSound.h"

extern "C" {
#include <libavutil/frame.h>
#include <libswresample/swresample.h>
}

#include <vector>

// Owns the resampler, rebuilt whenever the incoming format changes (a hostile file may change it mid-stream).
// Internal to the platform library.
class SoundConverter {
public:
    // More channels or a faster rate than this is taken as a damaged stream.
    static constexpr int32_t kMaximumChannels = 16;
    static constexpr int32_t kMaximumRate = 384000;

    SoundConverter() = default;
    ~SoundConverter();
    SoundConverter(const SoundConverter&) = delete;
    SoundConverter& operator=(const SoundConverter&) = delete;

    // Converts one frame and hands the result to the sink; returns the frames delivered, or -1 on failure.
    [[nodiscard]] int32_t Convert(const AVFrame* frame, const DecodedSound::Sink& sink);
    // Delivers what the resampler still holds (at the end of the stream).
    int32_t Flush(const DecodedSound::Sink& sink);
    // Drops held samples and the configuration (after a seek).
    void Reset();

private:
    [[nodiscard]] bool Configure(const AVFrame* frame);
    int32_t Deliver(const uint8_t** input, int32_t inputFrames, const DecodedSound::Sink& sink);

    SwrContext* resampler = nullptr;
    int32_t inputFormat = -1;
    int32_t inputRate = 0;
    int32_t inputChannels = 0;
    uint64_t inputMask = 0;
    std::vector<int16_t> output;
};
