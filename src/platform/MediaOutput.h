// One media file being written by the fixture writers: muxer, encoders, and the temporary-file swap.
#pragma once

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

// The file is written beside its final name with ".tmp" appended and renamed over it by Finish, so a failed
// write leaves the old file (if any) as it was; the destructor removes an unfinished temporary file and frees
// everything. Internal to the platform library.
class MediaOutput {
public:
    static constexpr int32_t kMaximumStreams = 2;
    // One sample in -1 … 1 for a frame index (from 0) and a channel.
    using SampleFunction = std::function<double(int64_t frame, int32_t channel)>;

    MediaOutput() = default;
    ~MediaOutput();
    MediaOutput(const MediaOutput&) = delete;
    MediaOutput& operator=(const MediaOutput&) = delete;

    [[nodiscard]] bool Open(const std::filesystem::path& file, const char* muxerName);
    // Each returns the new stream's index, or -1.
    [[nodiscard]] int32_t AddVideo(const char* encoderName, int32_t width, int32_t height, int32_t framesPerSecond);
    [[nodiscard]] int32_t AddSound(const char* encoderName, int32_t sampleRate, int32_t channels);
    [[nodiscard]] AVCodecContext* Encoder(int32_t stream) const { return encoders[stream]; }
    [[nodiscard]] AVStream* Stream(int32_t stream) const { return streams[stream]; }
    [[nodiscard]] AVFormatContext* Context() const { return context; }

    [[nodiscard]] bool WriteHeader(const char* muxerOptionName, const char* muxerOptionValue);
    // Encodes one frame (null: drains the encoder) and writes the packets interleaved.
    [[nodiscard]] bool Encode(int32_t stream, AVFrame* frame);
    // Writes `count` frames of sound starting at frame `first` into `frame` (allocated here, in the encoder's
    // sample format) and encodes them.
    [[nodiscard]] bool EncodeSound(int32_t stream, AVFrame* frame, int64_t first, int32_t count, const SampleFunction& sample);
    // Trailer, close, rename over the final name.
    [[nodiscard]] bool Finish();

    // A sine tone of `level` (0 … 1 of full scale) at `frequency` Hz.
    static SampleFunction Tone(double frequency, double level, int32_t sampleRate);

private:
    // Opens the encoder set up in the next stream slot with `codec` and gives it its stream; null (the encoder
    // freed) on failure.
    AVStream* OpenStream(const AVCodec* codec);

    std::filesystem::path finalPath;
    std::filesystem::path temporaryPath;
    AVFormatContext* context = nullptr;
    AVCodecContext* encoders[kMaximumStreams] = {};
    AVStream* streams[kMaximumStreams] = {};
    int32_t streamCount = 0;
    AVPacket* packet = nullptr;
    bool fileOpen = false;
    bool headerWritten = false;
};
