// Resampling and rematrixing of decoded sound to 16-bit stereo at 44.1 kHz.
#include "platform/SoundConverter.h"

extern "C" {
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
}

SoundConverter::~SoundConverter()
{
    swr_free(&resampler);
}

// Freeing the resampler also drops any samples it still held; the next Convert builds a new one,
// because Configure only reuses an existing resampler.
void SoundConverter::Reset()
{
    swr_free(&resampler);
    inputFormat = -1;
    inputRate = 0;
    inputChannels = 0;
    inputMask = 0;
}

// The resampler is reused only when format, rate, channel count and mask all match the last frame;
// any difference rebuilds it. The mask is 0 for layouts that are not in native order, so two such
// layouts with the same channel count compare equal.
bool SoundConverter::Configure(const AVFrame* frame)
{
    const int32_t channels = frame->ch_layout.nb_channels;
    const uint64_t mask = frame->ch_layout.order == AV_CHANNEL_ORDER_NATIVE ? frame->ch_layout.u.mask : 0;
    if (resampler != nullptr && frame->format == inputFormat && frame->sample_rate == inputRate
        && channels == inputChannels && mask == inputMask)
        return true;
    // Reset comes before the checks, so a rejected frame leaves no resampler, and the next frame
    // rebuilds from scratch.
    Reset();
    if (channels < 1 || channels > kMaximumChannels || frame->sample_rate < 1 || frame->sample_rate > kMaximumRate
        || frame->format < 0)
        return false;

    AVChannelLayout inLayout {};
    // A mask that converts to a different channel count than the frame reports is ignored, like a
    // missing one.
    if (mask == 0 || av_channel_layout_from_mask(&inLayout, mask) < 0 || inLayout.nb_channels != channels) {
        // Files often leave the layout unspecified; take the usual one for the channel count.
        av_channel_layout_uninit(&inLayout);
        av_channel_layout_default(&inLayout, channels);
    }
    AVChannelLayout outLayout {};
    av_channel_layout_default(&outLayout, DecodedSound::kChannels);
    int result = swr_alloc_set_opts2(&resampler, &outLayout, AV_SAMPLE_FMT_S16, DecodedSound::kSampleRate, &inLayout,
        static_cast<AVSampleFormat>(frame->format), frame->sample_rate, 0, nullptr);
    // With one input channel, the matrix has one row per output channel, each taking the mono
    // input at gain 1.0 (stride 1). swr_set_matrix must precede swr_init, hence this order.
    if (result >= 0 && channels == 1) {
        // swresample mixes mono into stereo 3 dB down; a mono movie or song should sound as loud as its source.
        const double matrix[2] = { 1.0, 1.0 };
        result = swr_set_matrix(resampler, matrix, 1);
    }
    if (result >= 0)
        result = swr_init(resampler);
    av_channel_layout_uninit(&inLayout);
    av_channel_layout_uninit(&outLayout);
    // On any failure the cached input fields keep Reset's values, so the next frame tries again.
    if (result < 0) {
        swr_free(&resampler);
        return false;
    }
    inputFormat = frame->format;
    inputRate = frame->sample_rate;
    inputChannels = channels;
    inputMask = mask;
    return true;
}

int32_t SoundConverter::Deliver(const uint8_t** input, int32_t inputFrames, const DecodedSound::Sink& sink)
{
    // swr_get_out_samples bounds the output for these input frames plus whatever the resampler
    // holds. A bound of 0 returns 0 without converting, which is how Flush's loop ends.
    const int capacity = swr_get_out_samples(resampler, inputFrames);
    if (capacity < 0)
        return -1;
    if (capacity == 0)
        return 0;
    // AV_SAMPLE_FMT_S16 is packed, so one plane holds interleaved samples: capacity frames ×
    // kChannels values.
    output.resize(static_cast<size_t>(capacity) * DecodedSound::kChannels);
    uint8_t* outputPlanes[1] = { reinterpret_cast<uint8_t*>(output.data()) };
    const int converted = swr_convert(resampler, outputPlanes, capacity, input, inputFrames);
    if (converted < 0)
        return -1;
    // Frames are counted as delivered even when the sink is empty.
    if (converted > 0 && sink)
        sink(output.data(), converted);
    return converted;
}

int32_t SoundConverter::Convert(const AVFrame* frame, const DecodedSound::Sink& sink)
{
    if (frame == nullptr || frame->nb_samples <= 0)
        return 0;
    if (!Configure(frame))
        return -1;
    return Deliver(const_cast<const uint8_t**>(frame->extended_data), frame->nb_samples, sink);
}

// Null input drains the resampler. It repeats until Deliver yields 0 or -1, and a failure just
// ends the loop with the frames already delivered.
int32_t SoundConverter::Flush(const DecodedSound::Sink& sink)
{
    if (resampler == nullptr)
        return 0;
    int32_t total = 0;
    for (;;) {
        const int32_t delivered = Deliver(nullptr, 0, sink);
        if (delivered <= 0)
            break;
        total += delivered;
    }
    return total;
}
