// The movie fixture writer: painted pictures and a tone, encoded and muxed into a QuickTime movie.
#include "platform/MovieWriter.h"

#include "foundation/Logger.h"
#include "platform/MediaOutput.h"

extern "C" {
#include <libswscale/swscale.h>
}

#include <vector>

namespace {

// Largest width or height accepted.
constexpr int32_t kMaximumSide = 4096;
// Samples per sound frame when the encoder states no frame size.
constexpr int32_t kSoundChunk = 1024;

// Frees what one Write made, whichever way it leaves.
struct Buffers {
    Buffers() = default;
    Buffers(const Buffers&) = delete;
    Buffers& operator=(const Buffers&) = delete;
    ~Buffers()
    {
        sws_freeContext(scaler);
        av_frame_free(&picture);
        av_frame_free(&sound);
    }
    SwsContext* scaler = nullptr;
    AVFrame* picture = nullptr;
    AVFrame* sound = nullptr;
};

} // namespace

bool MovieWriter::Write(const std::filesystem::path& file, const Settings& settings)
{
    LOG_FUNCTION();
    // Sides must be even because YUV 4:2:0 stores chroma at half width and height. Sound settings
    // are checked only when there is a sound track.
    if (!settings.paint || settings.width <= 0 || settings.height <= 0 || settings.width > kMaximumSide
        || settings.height > kMaximumSide || settings.width % 2 != 0 || settings.height % 2 != 0
        || settings.framesPerSecond <= 0 || settings.framesPerSecond > 1000 || settings.frameCount <= 0
        || (settings.sound != Sound::kNone && (settings.channels < 1 || settings.channels > 2 || settings.sampleRate < 8000
                                                  || settings.sampleRate > 192000)))
        return LOG_FAILURE(false);

    MediaOutput output;
    if (!output.Open(file, "mov"))
        return LOG_FAILURE(false);
    const int32_t video = output.AddVideo("mpeg4", settings.width, settings.height, settings.framesPerSecond);
    if (video < 0)
        return LOG_FAILURE(false);
    int32_t sound = -1;
    if (settings.sound != Sound::kNone) {
        sound = output.AddSound(settings.sound == Sound::kAac ? "aac" : "pcm_s16le", settings.sampleRate, settings.channels);
        if (sound < 0)
            return LOG_FAILURE(false);
    }
    // Without this the mov muxer's edit list makes decoders drop the last picture.
    if (!output.WriteHeader("use_editlist", "0"))
        return LOG_FAILURE(false);

    Buffers buffers;
    buffers.picture = av_frame_alloc();
    buffers.sound = av_frame_alloc();
    if (buffers.picture == nullptr || buffers.sound == nullptr)
        return LOG_FAILURE(false);
    buffers.picture->format = AV_PIX_FMT_YUV420P;
    buffers.picture->width = settings.width;
    buffers.picture->height = settings.height;
    if (av_frame_get_buffer(buffers.picture, 0) < 0)
        return LOG_FAILURE(false);
    // Converts the painted RGBA picture to YUV 4:2:0 at the same size.
    buffers.scaler = sws_getContext(settings.width, settings.height, AV_PIX_FMT_RGBA, settings.width, settings.height,
        AV_PIX_FMT_YUV420P, SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (buffers.scaler == nullptr)
        return LOG_FAILURE(false);
    const int32_t rowBytes = settings.width * 4;
    // One packed RGBA picture, e.g. 640 × 480 × 4 = 1,228,800 bytes.
    std::vector<uint8_t> rgba(static_cast<size_t>(rowBytes) * static_cast<size_t>(settings.height));

    const MediaOutput::SampleFunction sample = settings.sample
        ? MediaOutput::SampleFunction(settings.sample)
        : MediaOutput::Tone(settings.toneFrequency, settings.toneLevel, settings.sampleRate);
    // Samples spanning the pictures' duration, with the product taken in 64 bits before the
    // division. E.g. 50 pictures at 25 fps and 44100 Hz give 88200 samples.
    const int64_t soundFrames = sound < 0 ? 0
                                          : static_cast<int64_t>(settings.frameCount) * settings.sampleRate / settings.framesPerSecond;
    const AVCodecContext* soundEncoder = sound < 0 ? nullptr : output.Encoder(sound);
    const int32_t chunk = soundEncoder != nullptr && soundEncoder->frame_size > 0 ? soundEncoder->frame_size : kSoundChunk;

    int32_t pictureIndex = 0;
    int64_t soundIndex = 0;
    while (pictureIndex < settings.frameCount || soundIndex < soundFrames) {
        // Feed whichever stream is behind, so the muxer can interleave without holding much back.
        const bool picturesBehind = soundIndex >= soundFrames
            || (pictureIndex < settings.frameCount
                && av_compare_ts(pictureIndex, AVRational { 1, settings.framesPerSecond }, soundIndex,
                       AVRational { 1, settings.sampleRate })
                    <= 0);
        if (picturesBehind) {
            settings.paint(pictureIndex, rgba.data(), rowBytes);
            // The encoder may still reference the buffer; this gives the frame its own before
            // repainting.
            if (av_frame_make_writable(buffers.picture) < 0)
                return LOG_FAILURE(false);
            // Packed RGBA has a single plane; the unused entries stay null and zero.
            const uint8_t* const source[4] = { rgba.data(), nullptr, nullptr, nullptr };
            const int sourceStrides[4] = { rowBytes, 0, 0, 0 };
            sws_scale(buffers.scaler, source, sourceStrides, 0, settings.height, buffers.picture->data,
                buffers.picture->linesize);
            // pts counts pictures, the same 1/framesPerSecond unit the comparison above uses.
            buffers.picture->pts = pictureIndex;
            if (!output.Encode(video, buffers.picture))
                return LOG_FAILURE(false);
            ++pictureIndex;
        } else {
            // The last chunk is shorter when the samples do not divide evenly.
            const int32_t count = static_cast<int32_t>(std::min<int64_t>(chunk, soundFrames - soundIndex));
            if (!output.EncodeSound(sound, buffers.sound, soundIndex, count, sample))
                return LOG_FAILURE(false);
            soundIndex += count;
        }
    }
    // Null frames drain each encoder before Finish completes the file.
    if (!output.Encode(video, nullptr) || (sound >= 0 && !output.Encode(sound, nullptr)) || !output.Finish())
        return LOG_FAILURE(false);
    LOG_RETURN(true);
}
