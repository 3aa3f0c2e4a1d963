// The music-track player: scheduling chunks at their cue moments, fades, switches and the completion routine.
#include "audio/MusicTrackPlayer.h"

#include "audio/AudioOutput.h"
#include "audio/AudioVolumeLevels.h"
#include "audio/MusicTrackManager.h"
#include "audio/SampleMemoryGuard.h"
#include "audio/SoundEffectManager.h"
#include "audio/SoundEffects.h"
#include "foundation/Logger.h"
#include "foundation/VideoTimer.h"
#include "platform/Mixer.h"
#include "platform/SoundCommand.h"

#include <algorithm>
#include <cmath>

namespace {

// Turns a level into the packed volume for both sides. The value is truncated, then clamped to
// 0..1024, so 256 × 0.5 × 0.8 = 102.4 gives 102 on each side, and any negative result gives 0.
uint32_t BothSides(double value)
{
    const auto side = static_cast<uint16_t>(std::clamp(std::trunc(value), 0.0, 1024.0));
    return SoundCommand::PackVolume(side, side);
}

} // namespace

MusicTrackPlayer musicTrackPlayer;
MusicTrackPlayer* MusicTrackPlayer::musicTrackPlayer = nullptr;

// A delayed chunk queues two callbacks and an undelayed one queues only the second. The first,
// after the waits, moves a waiting record to playing or fading in and stamps the real start time.
// The second, after the buffer, finds the record past the waiting states and marks the channel
// idle and free for reuse.
void MusicTrackCallback(SoundChannel*, const SoundCommand* command)
{
    auto* record = static_cast<MusicTrackChannel*>(command->Param2Pointer());
    if (record == nullptr)
        return;
    uint32_t expected = MusicTrackChannel::kWaiting;
    if (record->state.compare_exchange_strong(expected, MusicTrackChannel::kPlaying, std::memory_order_acq_rel)) {
        record->startTime.store(VideoTimer::GetCurrentTime(), std::memory_order_release);
        return;
    }
    expected = MusicTrackChannel::kWaitingToFadeIn;
    if (record->state.compare_exchange_strong(expected, MusicTrackChannel::kFadingIn, std::memory_order_acq_rel)) {
        record->startTime.store(VideoTimer::GetCurrentTime(), std::memory_order_release);
        return;
    }
    record->state.store(MusicTrackChannel::kIdle, std::memory_order_release);
    record->free.store(true, std::memory_order_release);
}

// Each constructed player becomes the one the static pointer names and remembers the one it
// replaces. The destructor hands the pointer back only if it still names this player.
MusicTrackPlayer::MusicTrackPlayer()
    : previousInstance(musicTrackPlayer)
{
    musicTrackPlayer = this;
}

MusicTrackPlayer::~MusicTrackPlayer()
{
    for (MusicTrackChannel& record : channels)
        AudioOutput::DisposeChannel(mixer, record.channel);
    SampleMemoryGuard::Unregister(this);
    if (musicTrackPlayer == this)
        musicTrackPlayer = previousInstance;
}

// Fails unless every collaborator singleton exists. A channel is only created for a record that
// has none.
bool MusicTrackPlayer::Initialize()
{
    LOG_FUNCTION();
    initialized = false;
    ready = false;
    videoTimer = VideoTimer::videoTimer;
    musicTrackManager = MusicTrackManager::musicTrackManager;
    soundEffectManager = SoundEffectManager::soundEffectManager;
    soundEffects = SoundEffects::soundEffects;
    volumeLevels = AudioVolumeLevels::audioVolumeLevels;
    if (videoTimer == nullptr || musicTrackManager == nullptr || soundEffectManager == nullptr
        || soundEffects == nullptr || volumeLevels == nullptr)
        return LOG_FAILURE(false);
    mixer = AudioOutput::GetMixer();
    for (MusicTrackChannel& record : channels) {
        record.Reset();
        if (record.channel == nullptr)
            record.channel = AudioOutput::NewChannel(&MusicTrackCallback, SoundChannel::Interpolation::Nearest);
        if (record.channel == nullptr) {
            LOG_MESSAGE("Allocation of sound channel failed!");
            return LOG_FAILURE(false);
        }
    }
    // After the track initializes, the player registers with SampleMemoryGuard so that freed
    // sample ranges reach ForgetSamples. Registering again only replaces the function and takes no
    // further place.
    if (!track.Initialize()) {
        LOG_MESSAGE("Could not initialize the music track.");
        return LOG_FAILURE(false);
    }
    (void)SampleMemoryGuard::Register(this, &MusicTrackPlayer::ForgetSamples);
    nextStart = 0.0;
    nextCue = 0.0;
    initialized = true;
    state = kStateOff;
    LOG_RETURN(true);
}

bool MusicTrackPlayer::StartMusicTrackPlayer(uint32_t trackIndex)
{
    LOG_FUNCTION();
    if (!initialized)
        return LOG_FAILURE(false);
    // The player stays off until the track has started, so a failed start leaves StartPlayingTrack
    // doing nothing.
    state = kStateOff;
    if (trackIndex == kNoTrack)
        return LOG_FAILURE(false);
    const MusicTrackPropertiesResource* record = musicTrackManager->GetMusicTrack(trackIndex);
    if (record == nullptr || !track.StartMusicTrack(record))
        return LOG_FAILURE(false);
    state = kStatePlaying;
    // The cross-fade time is kept at least 0.1 s because Update divides by it. The music volume is
    // read only here, so later changes wait for the next start.
    crossfadeTime = std::max(static_cast<double>(record->crossfadeTime), 0.1);
    leadTime = std::max(static_cast<double>(record->leadTime), 0.0);
    musicLevel = volumeLevels->musicVolume;
    ready = true;
    LOG_RETURN(true);
}

void MusicTrackPlayer::QuietFlushAndReset(MusicTrackChannel& record)
{
    if (record.channel != nullptr) {
        (void)record.channel->DoImmediate(SoundCommand::QuietCommand());
        (void)record.channel->DoImmediate(SoundCommand::FlushCommand());
    }
    record.Reset();
}

void MusicTrackPlayer::SendVolume(MusicTrackChannel& record, double value)
{
    if (record.channel != nullptr)
        (void)record.channel->DoImmediate(SoundCommand::VolumeCommand(BothSides(value)));
}

// The ChunkType argument is not used. The channel's queue is flushed and silenced, then its volume
// is set: zero for a fade-in, the full level otherwise.
void MusicTrackPlayer::SetUpSound(uint32_t c, ChunkType, double now, const SoundHeader* header, double duration,
                                  double cueTime, double delay, double level, bool fadeIn)
{
    if (!initialized || !ready || c >= kChannelCount)
        return;
    MusicTrackChannel& record = channels[c];
    SoundChannel* channel = record.channel;
    if (channel == nullptr)
        return;
    record.level = level;
    (void)channel->DoImmediate(SoundCommand::FlushCommand());
    (void)channel->DoImmediate(SoundCommand::QuietCommand());
    SendVolume(record, fadeIn ? 0.0 : 256.0 * musicLevel * level);
    // Every field the completion routine may meet is set before the first command that can reach it is queued.
    if (delay > 0.0) {
        // A delayed chunk waits for its first callback. For a fade-in, fadeStart is the planned
        // start, so Update begins the ramp then.
        record.state.store(fadeIn ? MusicTrackChannel::kWaitingToFadeIn : MusicTrackChannel::kWaiting,
            std::memory_order_release);
        if (fadeIn)
            record.fadeStart = now + delay;
    } else {
        record.state.store(fadeIn ? MusicTrackChannel::kFadingIn : MusicTrackChannel::kPlaying, std::memory_order_release);
        if (fadeIn)
            record.fadeStart = now;
    }
    record.free.store(false, std::memory_order_release);
    // startTime is the planned start, and the first callback replaces it with the moment the waits
    // actually end.
    record.startTime.store(now + delay, std::memory_order_release);
    record.duration = duration;
    if (delay > 0.0) {
        // Waits run at 2000 units a second in pieces of at most 8 s, which keeps each count within
        // int16. A 19.3 s delay queues 16000, 16000 and 6600. From 600 s on no wait is queued and
        // the first callback comes at once.
        if (delay < kLongestDelay) {
            double rest = delay;
            while (rest > kLongestWaitPiece) {
                (void)channel->DoCommand(SoundCommand::WaitCommand(16000));
                rest -= kLongestWaitPiece;
            }
            (void)channel->DoCommand(SoundCommand::WaitCommand(static_cast<int16_t>(std::trunc(rest * 2000.0))));
        }
        (void)channel->DoCommand(SoundCommand::CallBackCommand(static_cast<int16_t>(c), &record));
    }
    // Without a header no buffer is queued, and the closing callback follows straight away,
    // freeing the channel.
    if (header != nullptr)
        (void)channel->DoCommand(SoundCommand::BufferCommand(header));
    // nextStart is when this chunk begins and nextCue is when its successor must begin. Update
    // queues nothing more before nextStart.
    nextStart = now + delay;
    nextCue = now + delay + cueTime;
    (void)channel->DoCommand(SoundCommand::CallBackCommand(static_cast<int16_t>(c), &record));
}

// Runs only after a successful StartMusicTrackPlayer. The player stays off while setting up, so a
// failed pick leaves it off with every channel silenced.
void MusicTrackPlayer::StartPlayingTrack()
{
    LOG_FUNCTION();
    if (!initialized || !ready || state == kStateOff)
        LOG_RETURN();
    state = kStateOff;
    for (MusicTrackChannel& record : channels)
        QuietFlushAndReset(record);
    nextStart = 0.0;
    nextCue = 0.0;
    chunkType = ChunkType::Intro;
    const SoundHeader* firstHeader = nullptr;
    double firstDuration = 0.0;
    double firstCue = 0.0;
    double firstLevel = 0.0;
    if (!track.PickNextChunk(ChunkType::Intro, &firstHeader, &firstDuration, &firstCue, &firstLevel))
        LOG_RETURN();
    if (chunkType == ChunkType::Intro)
        chunkType = ChunkType::Normal;
    const SoundHeader* secondHeader = nullptr;
    double secondDuration = 0.0;
    double secondCue = 0.0;
    double secondLevel = 0.0;
    if (!track.PickNextChunk(chunkType, &secondHeader, &secondDuration, &secondCue, &secondLevel))
        LOG_RETURN();
    // The intro plays at once on channel 0, and the next chunk, from the normal list, is queued on
    // channel 1 to start at the intro's cue. With cues of 12 s and 20 s, channel 1 starts at now +
    // 12 and nextCue becomes now + 32.
    const double now = VideoTimer::GetCurrentTime();
    SetUpSound(0, ChunkType::Intro, now, firstHeader, firstDuration, firstCue, 0.0, firstLevel, false);
    SetUpSound(1, chunkType, now, secondHeader, secondDuration, secondCue, firstCue, secondLevel, false);
    nextStart = now + firstCue;
    state = kStatePlaying;
    LOG_EXIT();
}

// Called each tick. It queues the next chunk once the last queued one has started, and it sends
// every volume ramp.
void MusicTrackPlayer::Update()
{
    if (!initialized || !ready || state == kStateOff)
        return;
    const double now = VideoTimer::GetCurrentTime();
    double master = 1.0;
    // With kTrackFadeTime at 1 s, the master factor falls linearly from 1 to 0. Once the fade is
    // over, every channel is silenced and the player turns off.
    if (state == kStateFadingOut) {
        if (now > fadeOutStart + kTrackFadeTime) {
            state = kStateOff;
            for (MusicTrackChannel& record : channels)
                QuietFlushAndReset(record);
            nextStart = 0.0;
            nextCue = 0.0;
            return;
        }
        master = 1.0 - (now - fadeOutStart);
    }
    // The chunk goes on the first free channel, delayed so that it starts at nextCue, and
    // SetUpSound then moves nextStart to that moment. If the cue has passed, the chunk starts at
    // once. With no free channel nothing changes and the next tick tries again. Only one channel
    // is tried, even when the pick fails.
    if (now >= nextStart) {
        for (uint32_t c = 0; c < kChannelCount; ++c) {
            if (!channels[c].free.load(std::memory_order_acquire))
                continue;
            const double delay = std::max(0.0, nextCue - now);
            const SoundHeader* header = nullptr;
            double duration = 0.0;
            double cueTime = 0.0;
            double level = 0.0;
            if (track.PickNextChunk(chunkType, &header, &duration, &cueTime, &level))
                SetUpSound(c, chunkType, now, header, duration, cueTime, delay, level, false);
            break;
        }
    }
    for (MusicTrackChannel& record : channels) {
        uint32_t current = record.state.load(std::memory_order_acquire);
        switch (current) {
        case MusicTrackChannel::kFadingIn:
            // The compare-exchange leaves alone a state the completion routine changed meanwhile.
            // For example, 0.5 s into a 2 s fade at level 0.8, with full music level and master 1,
            // gives 0.25 × 0.8 × 256 = 51.2, sent as 51.
            if (now > record.fadeStart + crossfadeTime) {
                (void)record.state.compare_exchange_strong(current, MusicTrackChannel::kPlaying);
            } else {
                const double fraction = std::clamp((now - record.fadeStart) / crossfadeTime, 0.0, 1.0);
                SendVolume(record, fraction * master * record.level * musicLevel * 256.0);
            }
            break;
        case MusicTrackChannel::kWaitingToFadeIn:
            if (now > record.fadeStart)
                (void)record.state.compare_exchange_strong(current, MusicTrackChannel::kFadingIn);
            break;
        case MusicTrackChannel::kFadingOut:
            // Once its fade time is over, a fading chunk is cut and its channel freed, whether or
            // not its sound had ended.
            if (now > record.fadeStart + record.fadeOutDuration) {
                if (record.channel != nullptr) {
                    (void)record.channel->DoImmediate(SoundCommand::FlushCommand());
                    (void)record.channel->DoImmediate(SoundCommand::QuietCommand());
                }
                record.state.store(MusicTrackChannel::kIdle, std::memory_order_release);
                record.free.store(true, std::memory_order_release);
            } else {
                const double fraction =
                    std::clamp(1.0 - (now - record.fadeStart) / record.fadeOutDuration, 0.0, 1.0);
                SendVolume(record, 256.0 * musicLevel * fraction * master * record.level);
            }
            break;
        // Playing chunks keep the volume SetUpSound gave them; only the whole-track fade sends it
        // again.
        case MusicTrackChannel::kPlaying:
            if (state == kStateFadingOut)
                SendVolume(record, master * record.level * musicLevel * 256.0);
            break;
        default:
            break;
        }
    }
}

// Switches chunk lists. The first playing chunk fades out, chunks still waiting are cancelled, and
// the new type's first chunk fades in after the lead time, with its successor queued at that
// chunk's cue. chunkType changes even when no chunk of the new type can be picked.
void MusicTrackPlayer::SetChunkType(ChunkType type)
{
    LOG_FUNCTION();
    if (type == chunkType)
        LOG_RETURN();
    chunkType = type;
    const SoundHeader* header = nullptr;
    double duration = 0.0;
    double cueTime = 0.0;
    double level = 0.0;
    if (!track.PickNextChunk(type, &header, &duration, &cueTime, &level))
        LOG_RETURN();
    const double now = VideoTimer::GetCurrentTime();
    // Idle channels are noted before the cancellations below, so the fade-in goes to a channel
    // that was already idle rather than one just freed.
    bool idleBefore[kChannelCount] = {};
    for (uint32_t c = 0; c < kChannelCount; ++c)
        idleBefore[c] = channels[c].state.load(std::memory_order_acquire) == MusicTrackChannel::kIdle;
    for (MusicTrackChannel& record : channels) {
        if (record.state.load(std::memory_order_acquire) != MusicTrackChannel::kPlaying)
            continue;
        // The time its chunk has left, within 0.1 s and the cross-fade time.
        const double left = record.startTime.load(std::memory_order_acquire) + record.duration - now;
        // For example, 0.7 s left with a 2 s cross-fade fades over 0.7 s, and a chunk already past
        // its end fades over 0.1 s.
        record.fadeOutDuration = std::max(std::min(left, crossfadeTime), 0.1);
        record.fadeStart = now;
        uint32_t expected = MusicTrackChannel::kPlaying;
        // Only one playing chunk is faded out.
        if (record.state.compare_exchange_strong(expected, MusicTrackChannel::kFadingOut))
            break;
    }
    // Chunks still waiting to start were queued for the old type, so they are dropped and their
    // channels freed.
    for (MusicTrackChannel& record : channels) {
        uint32_t expected = MusicTrackChannel::kWaiting;
        if (record.state.compare_exchange_strong(expected, MusicTrackChannel::kIdle)) {
            if (record.channel != nullptr) {
                (void)record.channel->DoImmediate(SoundCommand::QuietCommand());
                (void)record.channel->DoImmediate(SoundCommand::FlushCommand());
            }
            record.free.store(true, std::memory_order_release);
        }
    }
    uint32_t first = kChannelCount;
    for (uint32_t c = 0; c < kChannelCount; ++c) {
        if (idleBefore[c] && channels[c].state.load(std::memory_order_acquire) == MusicTrackChannel::kIdle) {
            first = c;
            break;
        }
    }
    // With no channel idle beforehand, nothing new is queued here, and Update later picks from the
    // new type.
    if (first == kChannelCount)
        LOG_RETURN();
    SetUpSound(first, type, now, header, duration, cueTime, leadTime, level, true);
    const SoundHeader* secondHeader = nullptr;
    double secondDuration = 0.0;
    double secondCue = 0.0;
    double secondLevel = 0.0;
    if (!track.PickNextChunk(type, &secondHeader, &secondDuration, &secondCue, &secondLevel))
        LOG_RETURN();
    // The successor may take a channel freed above. It starts at the first new chunk's cue, lead
    // time plus cue time, and its SetUpSound call sets nextStart and nextCue from there.
    for (uint32_t c = 0; c < kChannelCount; ++c) {
        if (channels[c].state.load(std::memory_order_acquire) == MusicTrackChannel::kIdle) {
            SetUpSound(c, type, now, secondHeader, secondDuration, secondCue, leadTime + cueTime, secondLevel, false);
            break;
        }
    }
    LOG_EXIT();
}

// Only starts the fade; Update lowers the volume and turns the player off kTrackFadeTime later.
// Calling it again restarts the fade from now.
void MusicTrackPlayer::FadeOutTrack()
{
    if (initialized && ready) {
        state = kStateFadingOut;
        fadeOutStart = VideoTimer::GetCurrentTime();
    }
}

// Stops at once without fading. ready stays set, but StartPlayingTrack needs StartMusicTrackPlayer
// again to leave the off state.
void MusicTrackPlayer::StopPlayingTrack()
{
    if (!initialized || !ready)
        return;
    state = kStateOff;
    for (MusicTrackChannel& record : channels)
        QuietFlushAndReset(record);
}

// The function registered with SampleMemoryGuard. `player` is the registered player, and the range
// is passed on to its track.
void MusicTrackPlayer::ForgetSamples(void* player, uintptr_t begin, uintptr_t end)
{
    static_cast<MusicTrackPlayer*>(player)->track.ForgetSamples(begin, end);
}
