// The playable copy of one music track: its chunk lists by type, and the pick of the next chunk.
#pragma once

#include "audio/MusicTrackChunkList.h"
#include "audio/MusicTrackPropertiesResource.h"
#include "platform/SoundHeader.h"

#include <cstdint>

class SoundEffectManager;
class SoundEffects;
class VideoTimer;

// Embedded in the music-track player. The lists hold each chunk's header (its samples in place in the chunk's
// effect record), duration, cue time and level, packed in slot order; a chunk whose effect is missing or has no
// playable sound is left out. Main thread only.
class MusicTrack {
public:
    enum class MusicTrackChunkType : uint32_t {
        None = 0,
        Intro = 1,
        Normal = 2,
        Boss = 3,
        Escort = 4,
    };
    static constexpr uint32_t kNoChunk = 99999999;
    static constexpr uint32_t kPlayedIntroCount = 4;
    static constexpr uint32_t kPlayedNormalCount = 16;
    static constexpr uint32_t kPlayedBossCount = 8;
    static constexpr uint32_t kPlayedEscortCount = 8;

    MusicTrack() = default;

    // Takes the clock and the two sound singletons; false when one is missing.
    [[nodiscard]] bool Initialize();
    // Builds the lists from the record and forgets the last chunk.
    bool StartMusicTrack(const MusicTrackPropertiesResource* record);
    bool ReloadMusicTrackProperties(const MusicTrackPropertiesResource* record);
    // The next chunk of the type asked for, falling back to the other lists in a fixed order when its own is
    // empty; each output is written only when given. False when every list is empty.
    bool PickNextChunk(MusicTrackChunkType type, const SoundHeader** header, double* duration, double* cueTime,
                       double* level);
    // Samples about to be freed: a chunk that plays them stays in its list, silent.
    void ForgetSamples(uintptr_t begin, uintptr_t end);

    [[nodiscard]] bool IsInitialized() const { return initialized; }
    [[nodiscard]] const MusicTrackChunkList<kPlayedIntroCount>& IntroChunks() const { return introChunks; }
    [[nodiscard]] const MusicTrackChunkList<kPlayedNormalCount>& NormalChunks() const { return normalChunks; }
    [[nodiscard]] const MusicTrackChunkList<kPlayedBossCount>& BossChunks() const { return bossChunks; }
    [[nodiscard]] const MusicTrackChunkList<kPlayedEscortCount>& EscortChunks() const { return escortChunks; }
    [[nodiscard]] uint32_t GetLastChunk() const { return lastChunk; }
    [[nodiscard]] MusicTrackChunkType GetLastChunkType() const { return lastChunkType; }

private:
    template <uint32_t Capacity>
    void FillList(MusicTrackChunkList<Capacity>& list, const void* storedIndexes);
    [[nodiscard]] uint32_t ListCount(MusicTrackChunkType type) const;

    VideoTimer* videoTimer = nullptr;
    SoundEffectManager* soundEffectManager = nullptr;
    SoundEffects* soundEffects = nullptr;
    bool initialized = false;
    MusicTrackPropertiesResource record{};
    MusicTrackChunkList<kPlayedIntroCount> introChunks;
    MusicTrackChunkList<kPlayedNormalCount> normalChunks;
    MusicTrackChunkList<kPlayedBossCount> bossChunks;
    MusicTrackChunkList<kPlayedEscortCount> escortChunks;
    uint32_t lastChunk = kNoChunk;
    MusicTrackChunkType lastChunkType = MusicTrackChunkType::None;
};
