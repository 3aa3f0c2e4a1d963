// Plays one music track during a level: chunks strung together on 8 channels, cross-fades to boss or escort music.
#pragma once

#include "audio/MusicTrack.h"
#include "audio/MusicTrackChannel.h"

#include <cstdint>

class AudioVolumeLevels;
class Mixer;
class MusicTrackManager;
class SoundChannel;
class SoundEffectManager;
class SoundEffects;
struct SoundCommand;
class VideoTimer;

// The global `musicTrackPlayer`. Each chunk is queued on a free channel when its predecessor starts, behind wait
// commands that end exactly at the predecessor's cue moment, so chunk follows chunk with the mixer's sample
// accuracy whatever the tick rate; the tick only has to come before the cue. A switch of chunk type fades the
// playing chunk out and fades the new type's first chunk in after the lead time. All times are real seconds from
// VideoTimer::GetCurrentTime, also inside the completion routine. Main thread only, except MusicTrackCallback.
class MusicTrackPlayer {
public:
    using ChunkType = MusicTrack::MusicTrackChunkType;

    static constexpr uint32_t kChannelCount = 8;
    static constexpr uint32_t kStateOff = 0;
    static constexpr uint32_t kStatePlaying = 1;
    static constexpr uint32_t kStateFadingOut = 2;
    static constexpr uint32_t kNoTrack = 99999999;
    static constexpr double kTrackFadeTime = 1.0;
    // Waits are queued in pieces of at most 8 s; a delay from 600 s on queues none and the chunk starts at once.
    static constexpr double kLongestWaitPiece = 8.0;
    static constexpr double kLongestDelay = 600.0;

    MusicTrackPlayer();
    ~MusicTrackPlayer();
    MusicTrackPlayer(const MusicTrackPlayer&) = delete;
    MusicTrackPlayer& operator=(const MusicTrackPlayer&) = delete;

    [[nodiscard]] bool Initialize();
    // Prepares the track at that index of the music track store; false for none or a track that cannot start.
    bool StartMusicTrackPlayer(uint32_t trackIndex);
    void StartPlayingTrack();
    void Update();
    void SetChunkType(ChunkType type);
    void FadeOutTrack();
    void StopPlayingTrack();
    void SetUpSound(uint32_t c, ChunkType type, double now, const SoundHeader* header, double duration, double cueTime,
                    double delay, double level, bool fadeIn);

    // The program's quit clears the ready flag and the state directly.
    void SetReady(bool on) { ready = on; }
    void SetState(uint32_t newState) { state = newState; }

    [[nodiscard]] bool IsInitialized() const { return initialized; }
    [[nodiscard]] bool IsReady() const { return ready; }
    [[nodiscard]] uint32_t GetState() const { return state; }
    [[nodiscard]] ChunkType GetChunkType() const { return chunkType; }
    [[nodiscard]] double GetCrossfadeTime() const { return crossfadeTime; }
    [[nodiscard]] double GetLeadTime() const { return leadTime; }
    [[nodiscard]] double GetNextStart() const { return nextStart; }
    [[nodiscard]] double GetNextCue() const { return nextCue; }
    [[nodiscard]] const MusicTrackChannel& GetChannel(uint32_t c) const { return channels[c]; }
    [[nodiscard]] const MusicTrack& GetTrack() const { return track; }

    static MusicTrackPlayer* musicTrackPlayer;

private:
    void QuietFlushAndReset(MusicTrackChannel& record);
    void SendVolume(MusicTrackChannel& record, double fraction);
    static void ForgetSamples(void* player, uintptr_t begin, uintptr_t end);

    VideoTimer* videoTimer = nullptr;
    MusicTrackManager* musicTrackManager = nullptr;
    SoundEffectManager* soundEffectManager = nullptr;
    SoundEffects* soundEffects = nullptr;
    AudioVolumeLevels* volumeLevels = nullptr;
    bool initialized = false;
    bool ready = false;
    MusicTrack track;
    MusicTrackChannel channels[kChannelCount];
    double nextStart = 0.0;
    double nextCue = 0.0;
    uint32_t state = kStateOff;
    ChunkType chunkType = ChunkType::Intro;
    double crossfadeTime = 1.0;
    double leadTime = 0.5;
    double musicLevel = 0.0;
    double fadeOutStart = 0.0;
    Mixer* mixer = nullptr;
    MusicTrackPlayer* previousInstance = nullptr;
};

// The chunk channels' completion routine: the end of a wait (the chunk starts) or of a chunk's sound.
void MusicTrackCallback(SoundChannel* channel, const SoundCommand* command);

extern MusicTrackPlayer musicTrackPlayer;
