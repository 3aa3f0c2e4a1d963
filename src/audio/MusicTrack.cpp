// Building a music track's chunk lists and picking its next chunk.
#include "audio/MusicTrack.h"

#include "audio/MusicRandom.h"
#include "audio/SampleMemoryGuard.h"
#include "audio/SoundEffectManager.h"
#include "audio/SoundEffects.h"
#include "foundation/VideoTimer.h"

#include <cstring>

namespace {

using ChunkType = MusicTrack::MusicTrackChunkType;

// The lists tried, in order, for each requested type.
constexpr ChunkType kFallbacks[5][4] = {
    {ChunkType::Intro, ChunkType::Normal, ChunkType::Boss, ChunkType::Escort},
    {ChunkType::Intro, ChunkType::Normal, ChunkType::Boss, ChunkType::Escort},
    {ChunkType::Normal, ChunkType::Boss, ChunkType::Escort, ChunkType::Intro},
    {ChunkType::Boss, ChunkType::Escort, ChunkType::Normal, ChunkType::Intro},
    {ChunkType::Escort, ChunkType::Normal, ChunkType::Boss, ChunkType::Intro},
};

} // namespace

// Re-reads the three singletons on each call, so they must exist first; without all three,
// StartMusicTrack and ReloadMusicTrackProperties refuse to work.
bool MusicTrack::Initialize()
{
    videoTimer = VideoTimer::videoTimer;
    soundEffectManager = SoundEffectManager::soundEffectManager;
    soundEffects = SoundEffects::soundEffects;
    initialized = videoTimer != nullptr && soundEffectManager != nullptr && soundEffects != nullptr;
    return initialized;
}

bool MusicTrack::StartMusicTrack(const MusicTrackPropertiesResource* trackRecord)
{
    if (!initialized || trackRecord == nullptr)
        return false;
    (void)ReloadMusicTrackProperties(trackRecord);
    // lastChunk belonged to the previous track; kNoChunk leaves the first pick of this one nothing
    // to avoid.
    lastChunk = kNoChunk;
    lastChunkType = ChunkType::None;
    return true;
}

// Appends from the list's current count, so the caller clears it first. kNone slots, missing
// effects and effects without a header are dropped and later chunks move up: list slot n is the
// n-th playable chunk, not record slot n.
template <uint32_t Capacity>
void MusicTrack::FillList(MusicTrackChunkList<Capacity>& list, const void* storedIndexes)
{
    // The record is packed: its words are copied out rather than read in place.
    uint32_t indexes[Capacity];
    memcpy(indexes, storedIndexes, sizeof(indexes));
    for (uint32_t slot = 0; slot < Capacity; ++slot) {
        const uint32_t index = indexes[slot];
        if (index == MusicTrackPropertiesResource::kNone)
            continue;
        const SoundEffectPropertiesResourceHeader* effect = soundEffectManager->GetSoundEffect(index);
        SoundHeader header;
        if (effect == nullptr || !soundEffectManager->GetSoundHeader(index, &header))
            continue;
        const double duration = effect->duration;
        // Without a cue point the next chunk starts as this one ends; with one, the duration is
        // scaled by the cue frame's share: 8 s and frame 22050 of 44100 give 4 s. The sampleFrames
        // test keeps the division off zero.
        double cueTime = duration;
        if (effect->cueFlag != 0 && effect->sampleFrames != 0)
            cueTime = duration * static_cast<double>(effect->cueFrame) / static_cast<double>(effect->sampleFrames);
        const uint32_t n = list.count++;
        list.header[n] = header;
        list.duration[n] = duration;
        list.cueTime[n] = cueTime;
        list.level[n] = effect->level;
    }
}

bool MusicTrack::ReloadMusicTrackProperties(const MusicTrackPropertiesResource* trackRecord)
{
    if (!initialized || trackRecord == nullptr)
        return false;
    // The copy outlives the caller's record; the lists are cleared because FillList appends.
    record = *trackRecord;
    introChunks.Clear();
    normalChunks.Clear();
    bossChunks.Clear();
    escortChunks.Clear();
    FillList(introChunks, record.introIndexes);
    FillList(normalChunks, record.normalIndexes);
    FillList(bossChunks, record.bossIndexes);
    FillList(escortChunks, record.escortIndexes);
    return true;
}

uint32_t MusicTrack::ListCount(ChunkType type) const
{
    switch (type) {
    case ChunkType::Intro:
        return introChunks.count;
    case ChunkType::Normal:
        return normalChunks.count;
    case ChunkType::Boss:
        return bossChunks.count;
    case ChunkType::Escort:
        return escortChunks.count;
    default:
        return 0;
    }
}

bool MusicTrack::PickNextChunk(ChunkType type, const SoundHeader** header, double* duration, double* cueTime,
                               double* level)
{
    const auto requested = static_cast<uint32_t>(type);
    // Row 0 of kFallbacks, for None, is never read. Boss with an empty boss list falls to Escort,
    // then Normal, then Intro.
    if (requested < 1 || requested > 4)
        return false;
    ChunkType used = ChunkType::None;
    for (const ChunkType candidate : kFallbacks[requested]) {
        if (ListCount(candidate) > 0) {
            used = candidate;
            break;
        }
    }
    if (used == ChunkType::None)
        return false;
    // lastChunk indexes the previously used list; kept against another list it would bar an
    // unrelated chunk.
    if (used != lastChunkType)
        lastChunk = kNoChunk;
    const uint32_t n = ListCount(used);
    uint32_t chunk = MusicRandom::IntegerBelow(n);
    // Intros may repeat, and with one chunk the loop would never end. After 99 random redraws the
    // pick steps to the next index, which differs because n is at least 2: with n = 3 and
    // lastChunk 2, a stuck 2 becomes 0.
    if (used != ChunkType::Intro && n >= 2) {
        for (int32_t draws = 1; chunk == lastChunk; ++draws) {
            chunk = draws < 100 ? MusicRandom::IntegerBelow(n) : (chunk + 1) % n;
        }
    }
    // Generic so one body serves all four capacities; the header pointer points into this object's
    // list, whose content a reload replaces.
    const auto output = [&](const auto& list) {
        if (header != nullptr)
            *header = &list.header[chunk];
        if (duration != nullptr)
            *duration = list.duration[chunk];
        if (cueTime != nullptr)
            *cueTime = list.cueTime[chunk];
        if (level != nullptr)
            *level = list.level[chunk];
    };
    switch (used) {
    case ChunkType::Intro:
        output(introChunks);
        break;
    case ChunkType::Normal:
        output(normalChunks);
        break;
    case ChunkType::Boss:
        output(bossChunks);
        break;
    default:
        output(escortChunks);
        break;
    }
    lastChunk = chunk;
    lastChunkType = used;
    return true;
}

void MusicTrack::ForgetSamples(uintptr_t begin, uintptr_t end)
{
    const auto forget = [begin, end](auto& list) {
        // Only the samples and frame count are cleared; the entry keeps its slot, so count,
        // duration, cue time and lastChunk stay as they were.
        for (uint32_t i = 0; i < list.count; ++i) {
            SoundHeader& header = list.header[i];
            if (SampleMemoryGuard::Overlaps(header.samples, static_cast<size_t>(header.ByteLength()), begin, end)) {
                header.samples = nullptr;
                header.frameCount = 0;
            }
        }
    };
    forget(introChunks);
    forget(normalChunks);
    forget(bossChunks);
    forget(escortChunks);
}
