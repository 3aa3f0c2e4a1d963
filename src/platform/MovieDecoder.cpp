// Movie decoding on FFmpeg: pictures paced by the caller's movie time, sound handed on as the file is read.
#include "platform/MovieDecoder.h"

#include "foundation/Logger.h"
#include "platform/MediaInput.h"
#include "platform/PictureConverter.h"
#include "platform/SoundConverter.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// Used when the file gives no usable picture rate.
constexpr double kFallbackFrameDuration = 1.0 / 25.0;

} // namespace

// Everything one open movie needs. Open builds it in a local and moves it in only on success, so a
// failed Open leaves no movie open, since Close ran first. The destructor frees the frames, the
// packet and both codec contexts; the av_*_free calls accept null pointers, so a State abandoned
// half-built by Open frees only what was made.
struct MovieDecoder::State {
    State() = default;
    State(const State&) = delete;
    State& operator=(const State&) = delete;
    ~State()
    {
        av_frame_free(&soundFrame);
        av_frame_free(&current);
        av_frame_free(&pending);
        av_packet_free(&packet);
        avcodec_free_context(&sound);
        avcodec_free_context(&video);
    }

    [[nodiscard]] double TimeOf(const AVFrame* frame) const;
    // Reads one packet and feeds it to its decoder; false once the file has nothing more to give.
    bool ReadAndDispatch(const DecodedSound::Sink& sink);
    // Pulls every frame the sound decoder has ready into the converter and on to the sink, and
    // stops at the first nonzero answer (EAGAIN, end or error).
    void DrainSound(const DecodedSound::Sink& sink);
    // Runs once per position, guarded by soundFinished: a null packet puts the sound decoder into
    // draining, its tail is pulled, then the converter is flushed. The flag is set before the sink
    // check, so an empty sink also counts as finished.
    void FinishSound(const DecodedSound::Sink& sink);
    // Decodes the next picture into `pending`; false when there are no more.
    bool DecodeNextPicture(const DecodedSound::Sink& sink);
    // Clears decode progress after a seek so times restart at 0; Rewind flushes the decoders and
    // the converter itself.
    void ResetPosition();

    MediaInput input;
    AVCodecContext* video = nullptr;
    AVCodecContext* sound = nullptr;
    int32_t videoIndex = -1;
    int32_t soundIndex = -1;
    AVPacket* packet = nullptr;
    AVFrame* pending = nullptr; // decoded, its time not yet reached
    AVFrame* current = nullptr; // the picture of the latest time asked for
    AVFrame* soundFrame = nullptr;
    PictureConverter picture;
    SoundConverter soundConverter;

    int32_t width = 0;
    int32_t height = 0;
    double duration = 0.0;
    double frameRate = 0.0;
    double frameDuration = kFallbackFrameDuration;
    double timeBase = 0.0;
    // In the stream's time base units; TimeOf subtracts it from each timestamp.
    int64_t startTime = 0;

    bool decodedAny = false;
    bool hasPending = false;
    double pendingTime = 0.0;
    double latestTime = 0.0; // time of the latest decoded picture, to keep times from running backwards
    double lastEnd = 0.0;    // end of the latest decoded picture
    // The end comes in stages: demuxEnded when reading stops, videoFlushed once the picture
    // decoder got its null packet, videoDrained when it has given its last picture.
    bool demuxEnded = false;
    bool videoFlushed = false;
    bool videoDrained = false;
    bool soundFinished = false;
    bool atEnd = false;
    int64_t framesShown = 0;
};

// Seconds from the picture track's start. A missing or non-finite time becomes one frameDuration
// after the latest picture, or 0 for the first. A time below the latest is raised to it. E.g. at
// 25 fps with latest 1.00 s, a frame without a timestamp gets 1.04 s.
double MovieDecoder::State::TimeOf(const AVFrame* frame) const
{
    const double guess = decodedAny ? latestTime + frameDuration : 0.0;
    if (frame->best_effort_timestamp == AV_NOPTS_VALUE)
        return guess;
    const double time = static_cast<double>(frame->best_effort_timestamp - startTime) * timeBase;
    if (!std::isfinite(time))
        return guess;
    return decodedAny ? std::max(time, latestTime) : time;
}

bool MovieDecoder::State::ReadAndDispatch(const DecodedSound::Sink& sink)
{
    const int result = av_read_frame(input.Context(), packet);
    if (result < 0) {
        // The end of the file, or a read error in a damaged one: the movie ends here either way.
        demuxEnded = true;
        return false;
    }
    // Sound packets arriving with no sound decoder or an empty sink fall through and are only
    // unreferenced.
    if (packet->stream_index == videoIndex) {
        // A damaged packet is refused and dropped; the decoder picks up again at the next good one.
        avcodec_send_packet(video, packet);
    } else if (packet->stream_index == soundIndex && sound != nullptr && sink) {
        if (avcodec_send_packet(sound, packet) >= 0)
            DrainSound(sink);
    }
    // Every packet is unreferenced so the next av_read_frame can reuse it.
    av_packet_unref(packet);
    return true;
}

void MovieDecoder::State::DrainSound(const DecodedSound::Sink& sink)
{
    while (avcodec_receive_frame(sound, soundFrame) == 0) {
        (void)soundConverter.Convert(soundFrame, sink);
        av_frame_unref(soundFrame);
    }
}

void MovieDecoder::State::FinishSound(const DecodedSound::Sink& sink)
{
    if (soundFinished)
        return;
    soundFinished = true;
    if (sound == nullptr || !sink)
        return;
    if (avcodec_send_packet(sound, nullptr) >= 0)
        DrainSound(sink);
    soundConverter.Flush(sink);
}

bool MovieDecoder::State::DecodeNextPicture(const DecodedSound::Sink& sink)
{
    for (;;) {
        // EAGAIN means the decoder needs more input; any other failure, including the end after
        // flushing, ends the pictures.
        const int result = avcodec_receive_frame(video, pending);
        if (result == 0) {
            pendingTime = TimeOf(pending);
            latestTime = pendingTime;
            decodedAny = true;
            // lastEnd is when the latest picture stops showing, e.g. a picture at 2.00 s at 25 fps
            // ends at 2.04 s; DecodeFrameAt reports the end only after it.
            lastEnd = std::max(lastEnd, pendingTime + frameDuration);
            hasPending = true;
            return true;
        }
        if (result != AVERROR(EAGAIN))
            break;
        // Feeds one more packet and asks again. The read's result is ignored here because
        // demuxEnded records the end.
        if (!demuxEnded) {
            ReadAndDispatch(sink);
            continue;
        }
        // Once the file is exhausted, the sound tail goes out first. The video decoder is then
        // flushed once, and a second EAGAIN after the flush breaks out instead of looping forever.
        FinishSound(sink);
        if (videoFlushed)
            break;
        videoFlushed = true;
        avcodec_send_packet(video, nullptr);
    }
    // The decoder is drained, or failed beyond repair: no more pictures.
    videoDrained = true;
    return false;
}

void MovieDecoder::State::ResetPosition()
{
    // Drops a picture decoded before the seek. The current frame is kept, since it is only
    // overwritten on the next swap.
    av_frame_unref(pending);
    hasPending = false;
    decodedAny = false;
    pendingTime = 0.0;
    latestTime = 0.0;
    lastEnd = 0.0;
    demuxEnded = false;
    videoFlushed = false;
    videoDrained = false;
    soundFinished = false;
    atEnd = false;
    framesShown = 0;
}

MovieDecoder::MovieDecoder() = default;

// Defaulted here, where State is complete, because unique_ptr<State> must be able to destroy it.
MovieDecoder::~MovieDecoder() = default;

bool MovieDecoder::Open(const std::filesystem::path& folder, const char* name)
{
    LOG_FUNCTION();
    Close();
    auto opened = std::make_unique<State>();
    if (!opened->input.OpenFile(folder, name, MediaInput::kMovieFormats)) {
        LOG_TEXT("Could not open the movie file \"%s\".", name != nullptr ? name : "(null)");
        return LOG_FAILURE(false);
    }
    AVFormatContext* context = opened->input.Context();
    opened->videoIndex = opened->input.FindStream(AVMEDIA_TYPE_VIDEO);
    if (opened->videoIndex < 0) {
        LOG_MESSAGE("The movie has no picture track.");
        return LOG_FAILURE(false);
    }
    opened->video = opened->input.OpenDecoder(opened->videoIndex);
    if (opened->video == nullptr)
        return LOG_FAILURE(false);
    opened->soundIndex = opened->input.FindStream(AVMEDIA_TYPE_AUDIO);
    if (opened->soundIndex >= 0) {
        opened->sound = opened->input.OpenDecoder(opened->soundIndex);
        if (opened->sound == nullptr) {
            LOG_MESSAGE("The movie's sound track cannot be decoded; the movie plays silent.");
            // With the index at -1, the stream is discarded below and its packets never reach a
            // decoder.
            opened->soundIndex = -1;
        }
    }
    // AVDISCARD_ALL makes the demuxer drop packets of every other stream, so av_read_frame returns
    // only picture and sound packets.
    for (unsigned index = 0; index < context->nb_streams; ++index) {
        if (static_cast<int32_t>(index) != opened->videoIndex && static_cast<int32_t>(index) != opened->soundIndex)
            context->streams[index]->discard = AVDISCARD_ALL;
    }
    opened->packet = av_packet_alloc();
    opened->pending = av_frame_alloc();
    opened->current = av_frame_alloc();
    opened->soundFrame = av_frame_alloc();
    if (opened->packet == nullptr || opened->pending == nullptr || opened->current == nullptr
        || opened->soundFrame == nullptr)
        return LOG_FAILURE(false);

    AVStream* stream = context->streams[opened->videoIndex];
    opened->width = opened->video->width;
    opened->height = opened->video->height;
    opened->timeBase = av_q2d(stream->time_base);
    opened->startTime = opened->input.StartTime(opened->videoIndex);
    opened->duration = opened->input.DurationSeconds(opened->videoIndex);
    // Only a rate between 1 and 1000 per second is taken. E.g. 30000/1001 gives 29.97 and a
    // frameDuration of about 0.0334 s. Otherwise frameRate stays 0 and the 1/25 s fallback
    // remains.
    const AVRational rate = av_guess_frame_rate(context, stream, nullptr);
    if (rate.num > 0 && rate.den > 0) {
        const double perSecond = av_q2d(rate);
        if (perSecond >= 1.0 && perSecond <= 1000.0) {
            opened->frameRate = perSecond;
            opened->frameDuration = 1.0 / perSecond;
        }
    }
    // Written as a negation so that a NaN time base is refused too.
    if (!(opened->timeBase > 0.0) || !std::isfinite(opened->timeBase)) {
        LOG_MESSAGE("The movie's picture track has no time base.");
        return LOG_FAILURE(false);
    }
    LOG_VALUE("Movie width: %lld", opened->width);
    LOG_VALUE("Movie height: %lld", opened->height);
    state = std::move(opened);
    LOG_RETURN(true);
}

void MovieDecoder::Close()
{
    LOG_FUNCTION();
    state.reset();
    LOG_EXIT();
}

bool MovieDecoder::IsOpen() const
{
    return state != nullptr;
}

int32_t MovieDecoder::Width() const
{
    return state != nullptr ? state->width : 0;
}

int32_t MovieDecoder::Height() const
{
    return state != nullptr ? state->height : 0;
}

double MovieDecoder::Duration() const
{
    return state != nullptr ? state->duration : 0.0;
}

double MovieDecoder::FrameRate() const
{
    return state != nullptr ? state->frameRate : 0.0;
}

bool MovieDecoder::HasSound() const
{
    return state != nullptr && state->sound != nullptr;
}

void MovieDecoder::SetSoundSink(DecodedSound::Sink sink)
{
    soundSink = std::move(sink);
}

MovieDecoder::FrameResult MovieDecoder::DecodeFrameAt(double seconds, uint8_t* pixels, int32_t rowBytes)
{
    // rowBytes must hold a full RGBA row, width × 4.
    if (state == nullptr || pixels == nullptr || rowBytes < state->width * 4 || !std::isfinite(seconds))
        return FrameResult::kFailed;
    State& movie = *state;
    bool changed = false;
    // Promotes every decoded picture whose time has come, converting only the last. E.g. pictures
    // at 0, 0.04 and 0.08 s asked for at 0.05 s: the first two become current in turn (framesShown
    // +2), 0.08 stays pending, and one conversion runs.
    for (;;) {
        if (!movie.hasPending && !movie.videoDrained)
            movie.DecodeNextPicture(soundSink);
        if (!movie.hasPending || movie.pendingTime > seconds)
            break;
        // Swapping keeps both frames allocated; the old picture, now in pending, is released.
        std::swap(movie.current, movie.pending);
        av_frame_unref(movie.pending);
        movie.hasPending = false;
        changed = true;
        ++movie.framesShown;
    }
    // Requires the time past lastEnd, so the last picture stays shown for its own duration before
    // kEnded.
    movie.atEnd = movie.videoDrained && !movie.hasPending && seconds >= movie.lastEnd;
    // A change wins over the end: the final picture returns kNewFrame, and a later call reports
    // kEnded.
    if (changed)
        return movie.picture.Convert(movie.current, pixels, movie.width, movie.height, rowBytes) ? FrameResult::kNewFrame
                                                                                                 : FrameResult::kFailed;
    return movie.atEnd ? FrameResult::kEnded : FrameResult::kSameFrame;
}

bool MovieDecoder::IsAtEnd() const
{
    return state != nullptr && state->atEnd;
}

bool MovieDecoder::Rewind()
{
    if (state == nullptr)
        return false;
    State& movie = *state;
    AVFormatContext* context = movie.input.Context();
    // context->start_time is in AV_TIME_BASE units, which av_seek_frame expects with stream -1.
    // The fallback seeks the picture stream to startTime in its own time base.
    const int64_t start = context->start_time != AV_NOPTS_VALUE ? context->start_time : 0;
    if (av_seek_frame(context, -1, start, AVSEEK_FLAG_BACKWARD) < 0
        && avformat_seek_file(context, movie.videoIndex, INT64_MIN, movie.startTime, movie.startTime, 0) < 0)
        return false;
    // Flushing drops pictures and sound buffered from before the seek.
    avcodec_flush_buffers(movie.video);
    if (movie.sound != nullptr)
        avcodec_flush_buffers(movie.sound);
    movie.soundConverter.Reset();
    movie.ResetPosition();
    return true;
}

int64_t MovieDecoder::FramesShown() const
{
    return state != nullptr ? state->framesShown : 0;
}
