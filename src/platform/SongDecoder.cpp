// Song decoding on FFmpeg: sound to the sink in chunks, caption tags converted to Mac Roman.
#include "platform/SongDecoder.h"

#include "foundation/Logger.h"
#include "platform/MediaInput.h"
#include "platform/SongTagText.h"
#include "platform/SoundConverter.h"

#include <utility>

// Holds everything an open song needs; SongDecoder owns it through a unique_ptr, so closing is a
// single reset. Copying is deleted because it owns raw FFmpeg pointers.
struct SongDecoder::State {
    State() = default;
    State(const State&) = delete;
    State& operator=(const State&) = delete;
    // The FFmpeg free functions accept null and set the pointer they are given to null, so a State
    // left half built by a failed Open is freed without checks.
    ~State()
    {
        av_frame_free(&frame);
        av_packet_free(&packet);
        avcodec_free_context(&sound);
    }

    // Hands every frame the decoder holds to the converter; returns the frames delivered.
    int32_t Drain(const DecodedSound::Sink& sink);

    MediaInput input;
    AVCodecContext* sound = nullptr;
    // Stays -1 until Open finds a sound stream.
    int32_t soundIndex = -1;
    AVPacket* packet = nullptr;
    AVFrame* frame = nullptr;
    SoundConverter converter;
    double duration = 0.0;
    int64_t startTime = 0;
    // demuxEnded means the file has no more packets; atEnd is set later, once the decoder and the
    // converter have also been emptied.
    bool demuxEnded = false;
    bool atEnd = false;
};

// Receives until the decoder has no frame ready, because it needs more input or is fully drained.
// Each frame is unreferenced after conversion so the same AVFrame can be reused; a zero or
// negative conversion result adds nothing.
int32_t SongDecoder::State::Drain(const DecodedSound::Sink& sink)
{
    int32_t delivered = 0;
    while (avcodec_receive_frame(sound, frame) == 0) {
        const int32_t converted = converter.Convert(frame, sink);
        av_frame_unref(frame);
        if (converted > 0)
            delivered += converted;
    }
    return delivered;
}

SongDecoder::SongDecoder() = default;

SongDecoder::~SongDecoder() = default;

void SongDecoder::ClearTags()
{
    hasTitle = hasArtist = hasAlbum = false;
    title[0] = artist[0] = album[0] = 0;
}

bool SongDecoder::Open(const std::filesystem::path& folder, const char* name)
{
    LOG_FUNCTION();
    // Closing first clears the state and the tags, so any failure below leaves the decoder closed.
    Close();
    // The new state is moved into place only once everything has succeeded; on any early return it
    // is freed here.
    auto opened = std::make_unique<State>();
    if (!opened->input.OpenFile(folder, name, MediaInput::kSongFormats)) {
        LOG_TEXT("Could not open the song file \"%s\".", name != nullptr ? name : "(null)");
        return LOG_FAILURE(false);
    }
    AVFormatContext* context = opened->input.Context();
    opened->soundIndex = opened->input.FindStream(AVMEDIA_TYPE_AUDIO);
    if (opened->soundIndex < 0) {
        LOG_MESSAGE("The song has no sound track.");
        return LOG_FAILURE(false);
    }
    opened->sound = opened->input.OpenDecoder(opened->soundIndex);
    opened->packet = av_packet_alloc();
    opened->frame = av_frame_alloc();
    if (opened->sound == nullptr || opened->packet == nullptr || opened->frame == nullptr)
        return LOG_FAILURE(false);
    // The demuxer drops the packets of every other stream, so av_read_frame mostly returns sound
    // packets.
    for (unsigned index = 0; index < context->nb_streams; ++index) {
        if (static_cast<int32_t>(index) != opened->soundIndex)
            context->streams[index]->discard = AVDISCARD_ALL;
    }
    opened->duration = opened->input.DurationSeconds(opened->soundIndex);
    opened->startTime = opened->input.StartTime(opened->soundIndex);

    // QuickTime files keep the tags on the file, Ogg files on the stream.
    const AVDictionary* places[2] = { context->metadata, context->streams[opened->soundIndex]->metadata };
    struct Tag {
        const char* key;
        bool* present;
        char* text;
    };
    const Tag tags[3] = { { "title", &hasTitle, title }, { "artist", &hasArtist, artist }, { "album", &hasAlbum, album } };
    for (const Tag& tag : tags) {
        // The file's metadata is checked before the stream's and the first match wins; av_dict_get
        // with no flags matches keys regardless of case.
        for (const AVDictionary* place : places) {
            const AVDictionaryEntry* entry = av_dict_get(place, tag.key, nullptr, 0);
            if (entry != nullptr && entry->value != nullptr) {
                // The converted text is cut to fit kTagSize, the size of each tag buffer.
                SongTagText::FromUtf8(entry->value, tag.text, kTagSize);
                *tag.present = true;
                break;
            }
        }
    }
    state = std::move(opened);
    LOG_RETURN(true);
}

void SongDecoder::Close()
{
    LOG_FUNCTION();
    state.reset();
    ClearTags();
    LOG_EXIT();
}

bool SongDecoder::IsOpen() const
{
    return state != nullptr;
}

double SongDecoder::Duration() const
{
    return state != nullptr ? state->duration : 0.0;
}

void SongDecoder::SetSoundSink(DecodedSound::Sink sink)
{
    soundSink = std::move(sink);
}

// Whole decoded frames go to the sink, so the total can exceed frames; at the end of the song it
// can be smaller.
int32_t SongDecoder::DecodeAhead(int32_t frames)
{
    if (state == nullptr)
        return -1;
    State& song = *state;
    int32_t delivered = 0;
    while (delivered < frames && !song.atEnd) {
        if (song.demuxEnded) {
            // A null packet puts the decoder into draining mode so that its last buffered frames
            // come out, then the converter hands over whatever it still holds.
            if (avcodec_send_packet(song.sound, nullptr) >= 0)
                delivered += song.Drain(soundSink);
            delivered += song.converter.Flush(soundSink);
            song.atEnd = true;
            break;
        }
        // Every packet is read into the same AVPacket, which is unreferenced after each use.
        if (av_read_frame(song.input.Context(), song.packet) < 0) {
            // The end of the file, or a read error in a damaged one: the song ends here either way.
            song.demuxEnded = true;
            continue;
        }
        // A packet the decoder refuses is dropped without ending the song.
        if (song.packet->stream_index == song.soundIndex && avcodec_send_packet(song.sound, song.packet) >= 0)
            delivered += song.Drain(soundSink);
        av_packet_unref(song.packet);
    }
    return delivered;
}

bool SongDecoder::IsAtEnd() const
{
    return state != nullptr && state->atEnd;
}

bool SongDecoder::Rewind()
{
    if (state == nullptr)
        return false;
    State& song = *state;
    AVFormatContext* context = song.input.Context();
    // With stream -1, av_seek_frame takes the file's start time in AV_TIME_BASE units, or 0 when
    // the file gives none; only if that seek fails is the sound stream sought to its own start
    // time. On failure the end flags stay as they were.
    const int64_t start = context->start_time != AV_NOPTS_VALUE ? context->start_time : 0;
    if (av_seek_frame(context, -1, start, AVSEEK_FLAG_BACKWARD) < 0
        && avformat_seek_file(context, song.soundIndex, INT64_MIN, song.startTime, song.startTime, 0) < 0)
        return false;
    // The decoder and the converter still hold samples from before the seek, so both are emptied;
    // clearing the end flags lets DecodeAhead run again.
    avcodec_flush_buffers(song.sound);
    song.converter.Reset();
    song.demuxEnded = false;
    song.atEnd = false;
    return true;
}
