// The song fixture writer: a tone (or any sound) with title, artist and album tags.
#include "platform/SongWriter.h"

#include "foundation/Logger.h"
#include "platform/MediaOutput.h"

#include <cmath>
#include <string>

namespace {

// The upper limit for Settings::seconds.
constexpr double kMaximumSeconds = 600.0;

// Frees the encoding frame on every return path of Write.
struct FrameHolder {
    FrameHolder() : frame(av_frame_alloc()) { }
    FrameHolder(const FrameHolder&) = delete;
    FrameHolder& operator=(const FrameHolder&) = delete;
    ~FrameHolder() { av_frame_free(&frame); }
    AVFrame* frame;
};

} // namespace

bool SongWriter::Write(const std::filesystem::path& file, const Settings& settings)
{
    LOG_FUNCTION();
    // The negated comparison also refuses a NaN length; channels must be 1 or 2, and the rate must
    // be from 8000 to 192000.
    if (!(settings.seconds > 0.0) || settings.seconds > kMaximumSeconds || settings.channels < 1 || settings.channels > 2
        || settings.sampleRate < 8000 || settings.sampleRate > 192000)
        return LOG_FAILURE(false);
    const std::string extension = file.extension().string();
    // The comparison is case-sensitive, so ".OGG" is refused.
    const bool ogg = extension == ".ogg";
    if (!ogg && extension != ".m4a")
        return LOG_FAILURE(false);

    MediaOutput output;
    // The "ipod" muxer writes the MPEG-4 audio form used for .m4a files.
    if (!output.Open(file, ogg ? "ogg" : "ipod"))
        return LOG_FAILURE(false);
    const int32_t sound = output.AddSound(ogg ? "libvorbis" : "aac", settings.sampleRate, settings.channels);
    if (sound < 0)
        return LOG_FAILURE(false);
    // Ogg keeps the tags in the stream's comment header, MPEG-4 in the file's item list.
    AVDictionary** tags = ogg ? &output.Stream(sound)->metadata : &output.Context()->metadata;
    const std::pair<const char*, const std::string*> values[3]
        = { { "title", &settings.title }, { "artist", &settings.artist }, { "album", &settings.album } };
    for (const auto& [key, value] : values) {
        // Empty values are skipped; a failure to store any tag fails the whole write.
        if (!value->empty() && av_dict_set(tags, key, value->c_str(), 0) < 0)
            return LOG_FAILURE(false);
    }
    // Ogg draws each stream's serial number at random unless asked for repeatable output.
    if (ogg)
        output.Context()->flags |= AVFMT_FLAG_BITEXACT;
    const std::string serial = std::to_string(settings.oggSerial);
    // Ogg takes its serial number from the settings so the output repeats; MPEG-4 is written
    // without an edit list.
    if (!output.WriteHeader(ogg ? "serial_offset" : "use_editlist", ogg ? serial.c_str() : "0"))
        return LOG_FAILURE(false);

    FrameHolder holder;
    if (holder.frame == nullptr)
        return LOG_FAILURE(false);
    const MediaOutput::SampleFunction sample = settings.sample
        ? MediaOutput::SampleFunction(settings.sample)
        : MediaOutput::Tone(settings.toneFrequency, settings.toneLevel, settings.sampleRate);
    // For 2 seconds at 44100 Hz this gives 88200 frames; with AAC's 1024-frame frame size the loop
    // encodes 86 full chunks and a last one of 136.
    const int64_t total = std::llround(settings.seconds * settings.sampleRate);
    const int32_t frameSize = output.Encoder(sound)->frame_size;
    // An encoder that reports no fixed frame size gets chunks of 1024 frames.
    const int32_t chunk = frameSize > 0 ? frameSize : 1024;
    for (int64_t first = 0; first < total; first += chunk) {
        const int32_t count = static_cast<int32_t>(std::min<int64_t>(chunk, total - first));
        if (!output.EncodeSound(sound, holder.frame, first, count, sample))
            return LOG_FAILURE(false);
    }
    // Encoding with no frame drains the encoder's buffered packets before the output is finished.
    if (!output.Encode(sound, nullptr) || !output.Finish())
        return LOG_FAILURE(false);
    LOG_RETURN(true);
}
