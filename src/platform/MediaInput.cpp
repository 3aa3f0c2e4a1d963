// Opening FFmpeg inputs safely, and the decoder set-up shared by movies, songs and the camera.
#include "platform/MediaInput.h"

#include "foundation/Logger.h"
#include "platform/MediaFileName.h"

extern "C" {
#include <libavdevice/avdevice.h>
#include <libavutil/imgutils.h>
}

#include <cstring>
#include <mutex>

namespace {

// Guards the one-time library set-up in PrepareLibraries across all threads and instances.
std::once_flag librariesPrepared;

} // namespace

// Frees the demuxer context if one is open.
MediaInput::~MediaInput()
{
    Close();
}

void MediaInput::PrepareLibraries()
{
    // call_once runs the lambda on the first call only; concurrent callers wait for it to finish
    // and later callers return at once.
    std::call_once(librariesPrepared, [] {
        avdevice_register_all();
        av_log_set_level(AV_LOG_ERROR);
    });
}

std::string MediaInput::ErrorText(int code)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof(text));
    return text;
}

bool MediaInput::OpenFile(const std::filesystem::path& folder, const char* name, const char* formatWhitelist)
{
    LOG_FUNCTION();
    // Closing first means a failure below leaves nothing open, rather than the previous input.
    Close();
    // An empty path means the name was not plain, the folder was empty, or no regular file was
    // found.
    const std::filesystem::path file = MediaFileName::ResolveInFolder(folder, name);
    if (file.empty()) {
        LOG_TEXT("The media file name \"%s\" is not a plain file in its folder.", name != nullptr ? name : "(null)");
        return LOG_FAILURE(false);
    }
    PrepareLibraries();
    // The "file:" prefix keeps any colon in the folder path from being read as a protocol name.
    const std::string url = "file:" + file.string();
    // Only the file protocol and the caller's demuxers may be used. Probing stops after about 2 MB
    // of data and 3 s of stream time: probesize is in bytes and analyzeduration in microseconds.
    AVDictionary* options = nullptr;
    av_dict_set(&options, "protocol_whitelist", "file", 0);
    av_dict_set(&options, "format_whitelist", formatWhitelist, 0);
    av_dict_set(&options, "probesize", "2000000", 0);
    av_dict_set(&options, "analyzeduration", "3000000", 0);
    // QuickTime data references may name other files; never follow them.
    av_dict_set(&options, "enable_drefs", "0", 0);
    // avformat_open_input leaves behind in `options` the entries it did not use, so the dictionary
    // is freed whatever the result.
    const bool opened = OpenUrl(url.c_str(), nullptr, &options);
    av_dict_free(&options);
    if (!opened)
        return LOG_FAILURE(false);
    LOG_RETURN(true);
}

bool MediaInput::OpenDevice(const char* formatName, const char* url, bool nonBlocking)
{
    LOG_FUNCTION();
    Close();
    if (formatName == nullptr || url == nullptr)
        return LOG_FAILURE(false);
    PrepareLibraries();
    // The demuxer is named explicitly, so the device is not probed by content.
    const AVInputFormat* format = av_find_input_format(formatName);
    if (format == nullptr) {
        LOG_TEXT("The capture input \"%s\" is not available.", formatName);
        return LOG_FAILURE(false);
    }
    AVDictionary* options = nullptr;
    // The same protocol restriction as for files.
    av_dict_set(&options, "protocol_whitelist", "file", 0);
    const bool opened = OpenUrl(url, format, &options);
    av_dict_free(&options);
    if (!opened)
        return LOG_FAILURE(false);
    // Set only after opening, so opening the device and reading its stream information may still
    // wait for it.
    if (nonBlocking)
        context->flags |= AVFMT_FLAG_NONBLOCK;
    LOG_RETURN(true);
}

bool MediaInput::OpenUrl(const char* url, const AVInputFormat* format, AVDictionary** options)
{
    // `context` is assigned only after both opening steps succeed. Since Close already ran, a
    // failed open leaves it null.
    AVFormatContext* opened = avformat_alloc_context();
    if (opened == nullptr)
        return false;
    // avformat_open_input frees the context itself when it fails.
    const int openResult = avformat_open_input(&opened, url, format, options);
    if (openResult < 0) {
        LOG_TEXT("FFmpeg could not open the input: %s.", ErrorText(openResult).c_str());
        return false;
    }
    // Reads some packets to fill in codec parameters and durations the header lacks; on failure
    // the input is closed again here.
    const int infoResult = avformat_find_stream_info(opened, nullptr);
    if (infoResult < 0) {
        LOG_TEXT("FFmpeg could not read the stream information: %s.", ErrorText(infoResult).c_str());
        avformat_close_input(&opened);
        return false;
    }
    context = opened;
    return true;
}

// avformat_close_input also sets `context` to null, so Close may be called any number of times.
void MediaInput::Close()
{
    if (context != nullptr)
        avformat_close_input(&context);
}

int32_t MediaInput::FindStream(AVMediaType type) const
{
    if (context == nullptr)
        return -1;
    // av_find_best_stream returns a negative error code when no stream fits; every negative value
    // becomes -1.
    const int index = av_find_best_stream(context, type, -1, -1, nullptr, 0);
    return index >= 0 ? index : -1;
}

int64_t MediaInput::StartTime(int32_t streamIndex) const
{
    if (context == nullptr || streamIndex < 0 || streamIndex >= static_cast<int32_t>(context->nb_streams))
        return 0;
    const int64_t start = context->streams[streamIndex]->start_time;
    // The start is in the stream's time base: 1001 in a 1/30000 time base is about 33 ms.
    return start == AV_NOPTS_VALUE ? 0 : start;
}

double MediaInput::DurationSeconds(int32_t streamIndex) const
{
    if (context == nullptr)
        return 0.0;
    // The container duration wins even when a stream is named. It is in AV_TIME_BASE units
    // (microseconds), so 90,000,000 gives 90.0 s. The fallback, a stream duration of 54,000 in a
    // 1/600 time base, also gives 90.0 s.
    if (context->duration != AV_NOPTS_VALUE && context->duration > 0)
        return static_cast<double>(context->duration) / AV_TIME_BASE;
    if (streamIndex >= 0 && streamIndex < static_cast<int32_t>(context->nb_streams)) {
        const AVStream* stream = context->streams[streamIndex];
        if (stream->duration != AV_NOPTS_VALUE && stream->duration > 0)
            return static_cast<double>(stream->duration) * av_q2d(stream->time_base);
    }
    return 0.0;
}

AVCodecContext* MediaInput::OpenDecoder(int32_t streamIndex) const
{
    LOG_FUNCTION();
    if (context == nullptr || streamIndex < 0 || streamIndex >= static_cast<int32_t>(context->nb_streams))
        return LOG_FAILURE(nullptr);
    const AVStream* stream = context->streams[streamIndex];
    const AVCodecParameters* parameters = stream->codecpar;
    // The size comes from the file, so it is checked before a decoder allocates anything for it.
    // 8192 x 8192 passes the side limit but 8193 x 10 does not, and av_image_check_size also
    // refuses sizes whose picture buffer would be too large.
    if (parameters->codec_type == AVMEDIA_TYPE_VIDEO
        && (parameters->width <= 0 || parameters->height <= 0 || parameters->width > kMaximumPictureSide
            || parameters->height > kMaximumPictureSide
            || av_image_check_size(static_cast<unsigned>(parameters->width), static_cast<unsigned>(parameters->height), 0, nullptr) < 0)) {
        LOG_VALUE("The picture size is out of range (width %lld).", parameters->width);
        return LOG_FAILURE(nullptr);
    }
    const AVCodec* codec = avcodec_find_decoder(parameters->codec_id);
    if (codec == nullptr) {
        LOG_TEXT("No decoder for the codec \"%s\".", avcodec_get_name(parameters->codec_id));
        return LOG_FAILURE(nullptr);
    }
    AVCodecContext* decoder = avcodec_alloc_context3(codec);
    if (decoder == nullptr)
        return LOG_FAILURE(nullptr);
    AVDictionary* options = nullptr;
    // A single decoding thread. avcodec_open2 takes the options it knows, and the dictionary is
    // freed below either way.
    av_dict_set(&options, "threads", "1", 0);
    int result = avcodec_parameters_to_context(decoder, parameters);
    if (result >= 0) {
        // Packet timestamps are in the stream's time base, and the decoder is told so before it
        // opens.
        decoder->pkt_timebase = stream->time_base;
        result = avcodec_open2(decoder, codec, &options);
    }
    av_dict_free(&options);
    // A failure in either step frees the decoder. The caller gets either null or an open decoder
    // that only it holds and must free.
    if (result < 0) {
        LOG_TEXT("The decoder could not be opened: %s.", ErrorText(result).c_str());
        avcodec_free_context(&decoder);
        return LOG_FAILURE(nullptr);
    }
    LOG_RETURN(decoder);
}
