// One opened FFmpeg input (a media file or a capture device) and the decoders the media classes open on it.
#pragma once

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <filesystem>
#include <string>

// Owns the demuxer context. Files are opened only through the "file" protocol, and only by the demuxers named
// in the caller's whitelist, so a crafted file cannot make FFmpeg reach the network, other files (references,
// playlists) or a device. Internal to the platform library; the public classes keep FFmpeg out of their headers.
class MediaInput {
public:
    // Demuxers that movies and songs may use (FFmpeg's demuxer names).
    static constexpr const char* kMovieFormats = "mov,mp4,m4a,3gp,3g2,mj2,avi,matroska,webm,ogg";
    static constexpr const char* kSongFormats = "mov,mp4,m4a,3gp,3g2,mj2,ogg,mp3,flac,wav,aiff,matroska,webm";
    // Larger pictures are refused before anything is allocated for them.
    static constexpr int32_t kMaximumPictureSide = 8192;

    MediaInput() = default;
    ~MediaInput();
    MediaInput(const MediaInput&) = delete;
    MediaInput& operator=(const MediaInput&) = delete;

    // `name` must be a plain name of a regular file inside `folder` (MediaFileName). False leaves nothing open.
    [[nodiscard]] bool OpenFile(const std::filesystem::path& folder, const char* name, const char* formatWhitelist);
    // A capture input ("v4l2" device path, or "lavfi" graph for tests). A non-blocking input answers EAGAIN
    // from ReadPacket instead of waiting for the next picture.
    [[nodiscard]] bool OpenDevice(const char* formatName, const char* url, bool nonBlocking);
    void Close();

    [[nodiscard]] AVFormatContext* Context() const { return context; }
    // The best stream of the type, or -1.
    [[nodiscard]] int32_t FindStream(AVMediaType type) const;
    // The stream's start in its own time base (0 when unknown).
    [[nodiscard]] int64_t StartTime(int32_t streamIndex) const;
    // Whole length in seconds: the container's, else the stream's, else 0.
    [[nodiscard]] double DurationSeconds(int32_t streamIndex) const;

    // An opened decoder for the stream, or null (everything freed). Single-threaded so decoding is deterministic.
    [[nodiscard]] AVCodecContext* OpenDecoder(int32_t streamIndex) const;

    static std::string ErrorText(int code);
    // Registers the devices and sets FFmpeg's own console output to errors only; safe to call often.
    static void PrepareLibraries();

private:
    [[nodiscard]] bool OpenUrl(const char* url, const AVInputFormat* format, AVDictionary** options);

    AVFormatContext* context = nullptr;
};
