// Encoding and muxing for the fixture writers.
#include "platform/MediaOutput.h"

extern "C" {
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
}

#include <cmath>
#include <numbers>
#include <system_error>

// Frees the encoders of the counted streams, the packet, and the muxer context with its streams.
// The file is closed only if still open. A temporary path that is still set means Finish did not
// complete, so the partial file is removed.
MediaOutput::~MediaOutput()
{
    for (int32_t index = 0; index < streamCount; ++index)
        avcodec_free_context(&encoders[index]);
    av_packet_free(&packet);
    if (context != nullptr) {
        if (fileOpen)
            avio_closep(&context->pb);
        avformat_free_context(context);
        context = nullptr;
    }
    if (!temporaryPath.empty()) {
        std::error_code error;
        std::filesystem::remove(temporaryPath, error);
    }
}

// Only one Open per object: if a context already exists, the call is refused.
bool MediaOutput::Open(const std::filesystem::path& file, const char* muxerName)
{
    if (context != nullptr || file.empty() || !file.has_filename())
        return false;
    // No file name is passed, so the muxer is chosen by `muxerName` alone and the ".tmp" suffix
    // has no effect on the choice.
    if (avformat_alloc_output_context2(&context, nullptr, muxerName, nullptr) < 0 || context == nullptr)
        return false;
    packet = av_packet_alloc();
    if (packet == nullptr)
        return false;
    finalPath = file;
    // movie.mp4 is written as movie.mp4.tmp until Finish renames it.
    temporaryPath = file;
    temporaryPath += ".tmp";
    AVDictionary* options = nullptr;
    av_dict_set(&options, "protocol_whitelist", "file", 0);
    // The "file:" prefix and the protocol whitelist keep the path from being read as another
    // protocol.
    const std::string url = "file:" + temporaryPath.string();
    const int result = avio_open2(&context->pb, url.c_str(), AVIO_FLAG_WRITE, nullptr, &options);
    av_dict_free(&options);
    if (result < 0) {
        // Cleared so the destructor does not remove a file that was never opened here.
        temporaryPath.clear();
        return false;
    }
    fileOpen = true;
    return true;
}

AVStream* MediaOutput::OpenStream(const AVCodec* codec)
{
    // The caller has put a configured, unopened encoder in slot streamCount; that slot is counted
    // only after this succeeds.
    AVCodecContext* encoder = encoders[streamCount];
    // The flag must be set before avcodec_open2, because the encoder fills its extradata only
    // then.
    if ((context->oformat->flags & AVFMT_GLOBALHEADER) != 0)
        encoder->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    AVStream* stream = avformat_new_stream(context, nullptr);
    if (stream == nullptr || avcodec_open2(encoder, codec, nullptr) < 0
        || avcodec_parameters_from_context(stream->codecpar, encoder) < 0) {
        avcodec_free_context(&encoders[streamCount]);
        return nullptr;
    }
    // The stream starts with the encoder's time base. avformat_write_header may change it, which
    // is why Encode rescales every packet to the stream's time base then in force.
    stream->time_base = encoder->time_base;
    streams[streamCount] = stream;
    return stream;
}

int32_t MediaOutput::AddVideo(const char* encoderName, int32_t width, int32_t height, int32_t framesPerSecond)
{
    if (context == nullptr || streamCount >= kMaximumStreams || width <= 0 || height <= 0 || framesPerSecond <= 0)
        return -1;
    const AVCodec* codec = avcodec_find_encoder_by_name(encoderName);
    if (codec == nullptr)
        return -1;
    AVCodecContext* encoder = avcodec_alloc_context3(codec);
    if (encoder == nullptr)
        return -1;
    encoders[streamCount] = encoder;
    encoder->width = width;
    encoder->height = height;
    // A 1/fps time base makes pts count pictures: at 25 fps, picture 50 is at 2 s.
    encoder->time_base = AVRational { 1, framesPerSecond };
    encoder->framerate = AVRational { framesPerSecond, 1 };
    encoder->pix_fmt = AV_PIX_FMT_YUV420P;
    // A key picture every 12 pictures and no B-pictures, so packets come out in presentation
    // order.
    encoder->gop_size = 12;
    encoder->max_b_frames = 0;
    // A fixed fine quantiser keeps flat colours recognisable after decoding.
    encoder->flags |= AV_CODEC_FLAG_QSCALE;
    // With AV_CODEC_FLAG_QSCALE, global_quality is a lambda, and FF_QP2LAMBDA * 2 is quantiser 2.
    encoder->global_quality = FF_QP2LAMBDA * 2;
    AVStream* stream = OpenStream(codec);
    if (stream == nullptr)
        return -1;
    stream->avg_frame_rate = encoder->framerate;
    // Returns the slot just filled and then counts it: the first stream is 0 and the second 1. A
    // third is refused, since kMaximumStreams is 2.
    return streamCount++;
}

int32_t MediaOutput::AddSound(const char* encoderName, int32_t sampleRate, int32_t channels)
{
    if (context == nullptr || streamCount >= kMaximumStreams || sampleRate <= 0 || channels < 1 || channels > 2)
        return -1;
    const AVCodec* codec = avcodec_find_encoder_by_name(encoderName);
    // Of the encoder's listed formats the first is used, but EncodeSound can fill only S16, S16P,
    // FLT and FLTP.
    if (codec == nullptr || codec->sample_fmts == nullptr)
        return -1;
    AVCodecContext* encoder = avcodec_alloc_context3(codec);
    if (encoder == nullptr)
        return -1;
    encoders[streamCount] = encoder;
    encoder->sample_fmt = codec->sample_fmts[0];
    encoder->sample_rate = sampleRate;
    av_channel_layout_default(&encoder->ch_layout, channels);
    // pts counts samples per channel, so 48000 at 48 kHz is 1 s.
    encoder->time_base = AVRational { 1, sampleRate };
    // 128 kbit/s per channel; stereo asks for 256000.
    encoder->bit_rate = 128000 * channels;
    if (OpenStream(codec) == nullptr)
        return -1;
    return streamCount++;
}

// The header is written once, after the streams are added, with at most one muxer option.
// headerWritten records success, and Encode and Finish both require it.
bool MediaOutput::WriteHeader(const char* muxerOptionName, const char* muxerOptionValue)
{
    if (context == nullptr || !fileOpen || headerWritten)
        return false;
    AVDictionary* options = nullptr;
    if (muxerOptionName != nullptr)
        av_dict_set(&options, muxerOptionName, muxerOptionValue, 0);
    const int result = avformat_write_header(context, &options);
    av_dict_free(&options);
    headerWritten = result >= 0;
    return headerWritten;
}

bool MediaOutput::Encode(int32_t stream, AVFrame* frame)
{
    if (!headerWritten || stream < 0 || stream >= streamCount)
        return false;
    AVCodecContext* encoder = encoders[stream];
    // A null frame puts the encoder into draining; it then gives out its remaining packets and
    // finally AVERROR_EOF.
    if (avcodec_send_frame(encoder, frame) < 0)
        return false;
    for (;;) {
        const int result = avcodec_receive_packet(encoder, packet);
        // EAGAIN means the encoder wants more input and EOF means draining is complete; both end
        // the call successfully.
        if (result == AVERROR(EAGAIN) || result == AVERROR_EOF)
            return true;
        if (result < 0)
            return false;
        // Sound encoders with priming (AAC) start before 0; without an edit list the muxer would then shift the
        // pictures after the first one. Starting the sound at 0 keeps every picture at its own time.
        if (encoder->codec_type == AVMEDIA_TYPE_AUDIO && encoder->initial_padding > 0) {
            // With 1024 samples of priming, a first packet at -1024 moves to 0.
            if (packet->pts != AV_NOPTS_VALUE)
                packet->pts += encoder->initial_padding;
            if (packet->dts != AV_NOPTS_VALUE)
                packet->dts += encoder->initial_padding;
        }
        // Converts from encoder units to the muxer's: if the stream's time base were 1/12800,
        // picture 1 at 1/25 would become 512.
        av_packet_rescale_ts(packet, encoder->time_base, streams[stream]->time_base);
        packet->stream_index = streams[stream]->index;
        // av_interleaved_write_frame takes the packet's data and leaves it blank.
        if (av_interleaved_write_frame(context, packet) < 0)
            return false;
    }
}

// Allocates a fresh buffer of `count` samples in the encoder's format and layout, fills it from
// `sample`, and encodes it. Whether `count` suits the encoder is left to avcodec_send_frame.
bool MediaOutput::EncodeSound(int32_t stream, AVFrame* frame, int64_t first, int32_t count, const SampleFunction& sample)
{
    if (stream < 0 || stream >= streamCount || frame == nullptr || count <= 0)
        return false;
    const AVCodecContext* encoder = encoders[stream];
    av_frame_unref(frame);
    frame->format = encoder->sample_fmt;
    frame->sample_rate = encoder->sample_rate;
    frame->nb_samples = count;
    if (av_channel_layout_copy(&frame->ch_layout, &encoder->ch_layout) < 0 || av_frame_get_buffer(frame, 0) < 0)
        return false;
    const int32_t channels = encoder->ch_layout.nb_channels;
    const AVSampleFormat format = encoder->sample_fmt;
    for (int32_t index = 0; index < count; ++index) {
        for (int32_t channel = 0; channel < channels; ++channel) {
            // Values are clamped to -1 … 1. Integer formats scale by 32767, so 0.5 becomes
            // lround(16383.5) = 16384 and -1 becomes -32767.
            const double value = std::fmax(-1.0, std::fmin(1.0, sample(first + index, channel)));
            const int16_t whole = static_cast<int16_t>(std::lround(value * 32767.0));
            switch (format) {
            case AV_SAMPLE_FMT_S16:
                // Interleaved: for stereo, frame 3's right sample is at slot 3 * 2 + 1 = 7.
                reinterpret_cast<int16_t*>(frame->data[0])[index * channels + channel] = whole;
                break;
            case AV_SAMPLE_FMT_S16P:
                // Planar: each channel has its own plane, indexed by frame.
                reinterpret_cast<int16_t*>(frame->extended_data[channel])[index] = whole;
                break;
            case AV_SAMPLE_FMT_FLT:
                reinterpret_cast<float*>(frame->data[0])[index * channels + channel] = static_cast<float>(value);
                break;
            case AV_SAMPLE_FMT_FLTP:
                reinterpret_cast<float*>(frame->extended_data[channel])[index] = static_cast<float>(value);
                break;
            // Any other format fails here, leaving the frame allocated but not sent.
            default:
                return false;
            }
        }
    }
    // The pts is the first sample's index, matching the 1/sampleRate time base set by AddSound.
    frame->pts = first;
    return Encode(stream, frame);
}

// Encoders are not drained here, so packets they still hold are written only if Encode was called
// with a null frame first. All three closing steps run even when an earlier one fails.
bool MediaOutput::Finish()
{
    if (!headerWritten)
        return false;
    const bool trailerWritten = av_write_trailer(context) >= 0;
    avio_flush(context->pb);
    // avio_flush returns nothing; a write error shows up in pb->error.
    const bool flushed = context->pb->error >= 0;
    const bool closed = avio_closep(&context->pb) >= 0;
    // Cleared whatever the result, so the destructor does not close the file a second time.
    fileOpen = false;
    if (!trailerWritten || !flushed || !closed)
        return false;
    std::error_code error;
    // Replaces any file already at the final name. On failure the temporary path stays set and the
    // destructor removes that file.
    std::filesystem::rename(temporaryPath, finalPath, error);
    if (error)
        return false;
    // Once this is cleared, the destructor removes nothing.
    temporaryPath.clear();
    return true;
}

MediaOutput::SampleFunction MediaOutput::Tone(double frequency, double level, int32_t sampleRate)
{
    // Radians per frame: 440 Hz at 48000 frames a second is about 0.0576. The channel argument is
    // ignored, so every channel gets the same tone.
    const double step = 2.0 * std::numbers::pi * frequency / static_cast<double>(sampleRate);
    return [step, level](int64_t frame, int32_t) { return level * std::sin(step * static_cast<double>(frame)); };
}
