// The song feeder: decoding ahead into the mixer's stream on a worker thread.
#include "audio/SongStreamer.h"

#include "audio/AudioOutput.h"
#include "platform/Mixer.h"
#include "platform/SoundStream.h"

#include <chrono>

// Closing here stops and joins the worker before the members it uses are destroyed.
SongStreamer::~SongStreamer()
{
    Close();
}

// Any previous song is closed first. If no stream can be opened, the decoder is closed again, so a
// failed Open leaves nothing open.
bool SongStreamer::Open(const std::filesystem::path& folder, const char* name)
{
    Close();
    if (!decoder.Open(folder, name))
        return false;
    mixer = AudioOutput::GetMixer();
    stream = mixer != nullptr ? mixer->OpenStream(kStreamFrames) : nullptr;
    if (stream == nullptr) {
        decoder.Close();
        mixer = nullptr;
        return false;
    }
    return true;
}

// Fails without a stream or while a worker still runs. The flags and pending samples are reset
// before the thread starts, because afterwards only the worker uses them.
bool SongStreamer::StartFeeding(PrerollComplete complete, std::atomic<uint32_t>* prerolling)
{
    if (stream == nullptr || worker.joinable())
        return false;
    stopping.store(false);
    ended.store(false);
    drained.store(false);
    pending.clear();
    worker = std::thread(&SongStreamer::Feed, this, complete, prerolling);
    return true;
}

void SongStreamer::Feed(PrerollComplete complete, std::atomic<uint32_t>* prerolling)
{
    size_t offset = 0;
    bool primed = false;
    int32_t emptyPasses = 0;
    // Decoded frames are interleaved stereo, two samples each, and are appended to pending.
    decoder.SetSoundSink([this](const int16_t* samples, int32_t frameCount) {
        pending.insert(pending.end(), samples, samples + 2 * static_cast<size_t>(frameCount));
    });
    // The preroll routine is called once: when the stream holds kPrimeFrames, or when the whole
    // song is written.
    const auto prime = [&]() {
        if (!primed) {
            primed = true;
            if (complete != nullptr)
                complete(prerolling);
        }
    };
    while (!stopping.load(std::memory_order_acquire)) {
        // A new batch is decoded only after pending has been fully written. At the song's end the
        // decoder rewinds to loop; a decode error, a failed rewind or two empty passes end the
        // song instead.
        if (offset == pending.size() && !ended.load(std::memory_order_relaxed)) {
            pending.clear();
            offset = 0;
            const int32_t frames = decoder.DecodeAhead(kDecodeFrames);
            if (frames < 0) {
                ended.store(true, std::memory_order_release);
            } else if (decoder.IsAtEnd()) {
                // A song that yields nothing twice running would loop for ever without a sound.
                emptyPasses = frames == 0 ? emptyPasses + 1 : 0;
                if (emptyPasses >= 2 || !decoder.Rewind())
                    ended.store(true, std::memory_order_release);
            }
        }
        // Write takes frames and returns how many it took, and the offset moves two samples per
        // frame.
        const auto remaining = static_cast<int32_t>((pending.size() - offset) / 2);
        const int32_t written = remaining > 0 ? stream->Write(pending.data() + offset, remaining) : 0;
        offset += 2 * static_cast<size_t>(written);
        const bool allWritten = offset == pending.size() && ended.load(std::memory_order_relaxed);
        if (allWritten)
            drained.store(true, std::memory_order_release);
        if (stream->BufferedFrames() >= kPrimeFrames || allWritten)
            prime();
        // Nothing written means the stream is full or there is nothing to write, and the short
        // sleep keeps the loop from spinning.
        if (written == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // A stop before priming still calls the preroll routine, so it is called once for every run of
    // Feed.
    prime();
}

void SongStreamer::Play()
{
    if (stream != nullptr)
        stream->Start();
}

void SongStreamer::Stop()
{
    if (stream != nullptr)
        stream->Stop();
}

void SongStreamer::SetVolume(uint32_t packedVolume)
{
    if (stream != nullptr)
        stream->SetVolume(packedVolume);
}

// Done only after the worker has written the last samples and the stream has played them all.
bool SongStreamer::IsDone() const
{
    return stream != nullptr && drained.load(std::memory_order_acquire) && stream->BufferedFrames() == 0;
}

void SongStreamer::Close()
{
    // The worker is stopped and joined before the stream and decoder it uses are touched.
    stopping.store(true, std::memory_order_release);
    if (worker.joinable())
        worker.join();
    // A mixer that has shut down took its streams with it.
    if (stream != nullptr && mixer != nullptr && mixer == Mixer::mixer) {
        stream->Stop();
        mixer->CloseStream(stream);
    }
    stream = nullptr;
    mixer = nullptr;
    // The sink is cleared because it refers to this streamer's pending buffer.
    decoder.SetSoundSink(nullptr);
    decoder.Close();
    pending.clear();
}
