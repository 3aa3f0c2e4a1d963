// The effect channels: channel choice, play lists, placing, volumes, silencing and the completion routine.
#include "audio/SoundEffects.h"

#include "audio/AudioOutput.h"
#include "audio/AudioVolumeLevels.h"
#include "audio/MAudioResource.h"
#include "audio/SampleMemoryGuard.h"
#include "audio/SoundCategoryManager.h"
#include "audio/SoundEffectManager.h"
#include "audio/SoundPick.h"
#include "foundation/Logger.h"
#include "foundation/RandomNumber.h"
#include "foundation/VideoTimer.h"
#include "platform/Mixer.h"
#include "platform/SoundCommand.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace {

// Half-milliseconds for a delay, within the 16 bits of a wait command.
int16_t WaitHalfMilliseconds(double delay)
{
    // Truncates toward zero, so 0.25 s gives 500 half-milliseconds; negative delays give 0, and
    // anything from 16.3835 s upward is capped at 32767.
    const double halves = std::trunc(delay * 2000.0);
    return static_cast<int16_t>(std::clamp(halves, 0.0, 32767.0));
}

// A channel volume from a scaled level: zero, negatives and NaN all fail the test and give 0.
// Other values are truncated and capped at 32767, so 0.75 × 256 gives 192.
int16_t TruncatedVolume(double value)
{
    if (!(value > 0.0))
        return 0;
    return static_cast<int16_t>(std::min(std::trunc(value), 32767.0));
}

} // namespace

// The global player; its constructor also makes it the object behind the static pointer.
SoundEffects soundEffects;
SoundEffects* SoundEffects::soundEffects = nullptr;

// Completion routine: a channel reaches it when it gets to the callback command that StartSound
// queues after the buffer. The command's second parameter carries the channel record, which is
// marked idle with release ordering so that the acquire loads in GetNextChannel and FadeChannel
// see it.
void SoundCallback(SoundChannel*, const SoundCommand* command)
{
    auto* record = static_cast<SoundEffectsChannel*>(command->Param2Pointer());
    if (record != nullptr)
        record->idle.store(1, std::memory_order_release);
}

// Keeps the object that held the static pointer before, so the destructor can put it back, but
// only while this object is still the current one.
SoundEffects::SoundEffects()
    : previousInstance(soundEffects)
{
    soundEffects = this;
}

SoundEffects::~SoundEffects()
{
    // A channel left open would call back into this object after it is gone.
    for (SoundEffectsChannel& record : channels)
        AudioOutput::DisposeChannel(mixer, record.channel);
    // After this the guard no longer calls ForgetSamples with this object.
    SampleMemoryGuard::Unregister(this);
    if (soundEffects == this)
        soundEffects = previousInstance;
}

// Order matters: every singleton and the sound manager version are checked before any channel is
// made. The channels are allocated only while channelsReady is false. If allocation fails at
// channel c, channels below c keep their pointers and are reused by the next call, and only
// channels still null are allocated again.
bool SoundEffects::Initialize()
{
    LOG_FUNCTION();
    LOG_MESSAGE("Initializing sound channels.");
    volumeLevels = AudioVolumeLevels::audioVolumeLevels;
    if (volumeLevels == nullptr) {
        LOG_MESSAGE("The General singleton pointer was NULL.");
        return LOG_FAILURE(false);
    }
    videoTimer = VideoTimer::videoTimer;
    if (videoTimer == nullptr) {
        LOG_MESSAGE("The VideoTimer singleton pointer was NULL.");
        return LOG_FAILURE(false);
    }
    categoryManager = SoundCategoryManager::soundCategoryManager;
    if (categoryManager == nullptr) {
        LOG_MESSAGE("The SoundCategoryManager singleton pointer was NULL.");
        return LOG_FAILURE(false);
    }
    effectManager = SoundEffectManager::soundEffectManager;
    if (effectManager == nullptr) {
        LOG_MESSAGE("The SoundEffectManager singleton pointer was NULL.");
        return LOG_FAILURE(false);
    }
    CheckNewSoundManagerAvailability();
    if (!newSoundManager) {
        LOG_MESSAGE("New sound manager was not available.");
        LOG_MESSAGE("SoundEffects object initialization failed!");
        return LOG_FAILURE(false);
    }
    if (!channelsReady) {
        mixer = AudioOutput::GetMixer();
        for (int32_t c = 0; c < kChannelCount; ++c) {
            LOG_VALUE("Allocating sound channel %lld.", c);
            if (channels[c].channel == nullptr)
                channels[c].channel = AudioOutput::NewChannel(&SoundCallback, SoundChannel::Interpolation::Linear);
            if (channels[c].channel == nullptr) {
                LOG_MESSAGE("Allocation of sound channel failed!");
                LOG_MESSAGE("SoundEffects object initialization failed!");
                channelsReady = false;
                return LOG_FAILURE(false);
            }
            channels[c].idle.store(1, std::memory_order_release);
            channels[c].startTime = 0.0;
        }
    }
    (void)SampleMemoryGuard::Register(this, &SoundEffects::ForgetSamples);
    // Localized playback starts in the simple two-ear mode.
    localizationMode = kLocalizationSimple;
    initialized = true;
    channelsReady = true;
    soundActive = true;
    LOG_MESSAGE("SoundEffects object initialization was successful.");
    LOG_RETURN(true);
}

// All three flags must hold; ShutDown clears channelsReady, so every play call fails after it
// until Initialize runs again.
bool SoundEffects::Available() const
{
    return soundActive && newSoundManager && channelsReady;
}

// Game time from the video timer, or 0 before Initialize has found the timer.
double SoundEffects::Now() const
{
    return videoTimer != nullptr ? videoTimer->gameTime : 0.0;
}

// Maps a category's volume selector to one of the user's volume fractions; any other selector, 0
// included, plays at the full entry level.
double SoundEffects::SelectorFraction(uint32_t selector) const
{
    switch (selector) {
    case 1:
        return volumeLevels->soundEffectsVolume;
    case 2:
        return volumeLevels->vocalEffectsVolume;
    case 3:
        return volumeLevels->droneEffectsVolume;
    default:
        return 1.0;
    }
}

// The priority argument is not consulted. Only channels below channelLimit are searched, and the
// first idle one wins. Otherwise the earliest-started channel marked MayBeCutOff is taken. The
// result is kNoChannel when the limit is 0 or negative, or when every channel is busy with a
// priority that may not be cut off.
int16_t SoundEffects::GetNextChannel(SoundEffectsPriority) const
{
    if (channelLimit <= 0)
        return kNoChannel;
    for (int32_t c = 0; c < channelLimit; ++c) {
        if (channels[c].idle.load(std::memory_order_acquire) == 1)
            return static_cast<int16_t>(c);
    }
    // Start times compared in whole seconds: among sounds started within one second the lowest channel goes.
    int16_t chosen = kNoChannel;
    double earliest = 0.0;
    for (int32_t c = 0; c < channelLimit; ++c) {
        if (channels[c].priority != static_cast<uint32_t>(SoundEffectsPriority::MayBeCutOff))
            continue;
        const double whole = std::trunc(channels[c].startTime);
        // Strict comparison keeps the lower channel on ties: start times 3.9 and 3.2 both truncate
        // to 3, so the first one found stays chosen.
        if (chosen == kNoChannel || whole < earliest) {
            chosen = static_cast<int16_t>(c);
            earliest = whole;
        }
    }
    return chosen;
}

// The bookkeeping is written before any command, so a later FadeChannel scales these volumes.
// Flush and quiet drop whatever the channel was doing, and the volume is set immediately. Then the
// optional wait, the buffer and the callback are queued in that order, so the callback fires only
// after the buffer has played. The header is passed by pointer to the buffer command.
bool SoundEffects::StartSound(int16_t c, const SoundHeader& header, double duration, uint32_t categoryIndex,
                              uint32_t effectIndex, SoundEffectsPriority priority, int32_t left, int32_t right,
                              double delay)
{
    SoundEffectsChannel& record = channels[c];
    SoundChannel* channel = record.channel;
    const double now = Now();
    record.startTime = now;
    record.endTime = now + duration;
    record.duration = duration;
    record.categoryIndex = categoryIndex;
    record.soundEffectIndex = effectIndex;
    record.priority = static_cast<uint32_t>(priority);
    record.leftVolume = static_cast<int16_t>(left);
    record.rightVolume = static_cast<int16_t>(right);
    (void)channel->DoImmediate(SoundCommand::FlushCommand());
    (void)channel->DoImmediate(SoundCommand::QuietCommand());
    // Cleared after the flush: a completion of the sound this channel played before can no longer arrive.
    record.idle.store(0, std::memory_order_release);
    (void)channel->DoImmediate(SoundCommand::VolumeCommand(
        SoundCommand::PackVolume(static_cast<uint16_t>(left), static_cast<uint16_t>(right))));
    // Only a positive delay queues a wait, which holds the buffer back by that many
    // half-milliseconds.
    if (delay > 0.0)
        (void)channel->DoCommand(SoundCommand::WaitCommand(WaitHalfMilliseconds(delay)));
    // If either queued command fails, the channel is flushed and marked idle again so it can be
    // chosen next time.
    if (!channel->DoCommand(SoundCommand::BufferCommand(&header))
        || !channel->DoCommand(SoundCommand::CallBackCommand(c, &record))) {
        (void)channel->DoImmediate(SoundCommand::FlushCommand());
        record.idle.store(1, std::memory_order_release);
        return false;
    }
    return true;
}

// The play list pick happens before a channel is sought, so a call that finds no free channel
// still advances the category's pick history and play count. Both sides get the same volume, for
// example level 0.5 giving 128.
bool SoundEffects::PlaySound(uint32_t categoryIndex, SoundEffectsPriority priority, double* durationOut,
                             double delay, int16_t* channelOut)
{
    if (!Available())
        return false;
    uint32_t effectIndex = 0;
    double duration = 0.0;
    double level = 0.0;
    const SoundHeader* header = PickRandomSound(categoryIndex, &effectIndex, &duration, &level);
    if (header == nullptr)
        return false;
    const int16_t c = GetNextChannel(priority);
    if (c == kNoChannel)
        return false;
    const int16_t volume = TruncatedVolume(256.0 * level);
    if (!StartSound(c, *header, duration, categoryIndex, effectIndex, priority, volume, volume, delay))
        return false;
    if (channelOut != nullptr)
        *channelOut = c;
    if (durationOut != nullptr)
        *durationOut = duration;
    return true;
}

bool SoundEffects::PlayLocalizedSound(uint32_t categoryIndex, double x, double y, SoundEffectsPriority priority,
                                      double* durationOut, double delay, int16_t* channelOut)
{
    if (!Available())
        return false;
    // Positions are made relative to the listener before placing.
    return LocalizeAndPlay(categoryIndex, x - listenerX, y - listenerY, priority, durationOut, delay, channelOut);
}

bool SoundEffects::PlayDirectedSound(uint32_t categoryIndex, double x, double y, SoundEffectsPriority priority,
                                     double* durationOut, double delay, int16_t* channelOut)
{
    // An offset longer than 100 units is scaled to length 100, keeping its direction: (300, 400)
    // has length 500, scale 0.2, giving (60, 80). A directed sound is therefore placed as if it
    // were at most 100 units away.
    double dx = x - listenerX;
    double dy = y - listenerY;
    const double squared = dx * dx + dy * dy;
    if (squared > 10000.0) {
        const double scale = 100.0 / std::sqrt(squared);
        dx *= scale;
        dy *= scale;
    }
    if (!Available())
        return false;
    return LocalizeAndPlay(categoryIndex, dx, dy, priority, durationOut, delay, channelOut);
}

bool SoundEffects::LocalizeAndPlay(uint32_t categoryIndex, double dx, double dy, SoundEffectsPriority priority,
                                   double* durationOut, double delay, int16_t* channelOut)
{
    // Any mode other than simple or complex plays nothing.
    if (localizationMode == kLocalizationSimple)
        return PlaySimpleLocalizedSound(categoryIndex, dx, dy, priority, durationOut, delay, channelOut);
    if (localizationMode == kLocalizationComplex)
        return PlayComplexLocalizedSound(categoryIndex, dx, dy, priority, durationOut, delay, channelOut);
    return false;
}

// The duration is written out before a channel is sought, so the caller receives it even when the
// call then returns false.
bool SoundEffects::PlaySimpleLocalizedSound(uint32_t categoryIndex, double dx, double dy,
                                            SoundEffectsPriority priority, double* durationOut, double delay,
                                            int16_t* channelOut)
{
    if (!Available())
        return false;
    uint32_t effectIndex = 0;
    double duration = 0.0;
    double level = 0.0;
    const SoundHeader* header = PickRandomSound(categoryIndex, &effectIndex, &duration, &level);
    if (header == nullptr)
        return false;
    if (durationOut != nullptr)
        *durationOut = duration;
    // Two ears 16 units apart; a source level with the listener counts as 16 units ahead or behind.
    const double vertical = std::fabs(dy) < 8.0 ? 256.0 : dy * dy;
    // Worked case: dx 20, dy 0 gives a = -12 and b = 28. The distances are sqrt(144 + 256) = 20 on
    // the left and about 32.25 on the right, so the gains are 0.2 left and about 0.934 right: a
    // positive dx sounds on the right. At dx 0 both gains are about 0.724.
    const double a = 8.0 - dx;
    const double b = dx + 8.0;
    const double leftDistance = std::sqrt(a * a + vertical);
    const double rightDistance = std::sqrt(b * b + vertical);
    double leftGain = (1.0 + a / leftDistance) / 2.0;
    double rightGain = (1.0 + b / rightDistance) / 2.0;
    // Past 100 units a gain falls off in proportion to distance, so a distance of 200 halves it.
    if (leftDistance > 100.0)
        leftGain = leftGain * 100.0 / leftDistance;
    if (rightDistance > 100.0)
        rightGain = rightGain * 100.0 / rightDistance;
    const int16_t c = GetNextChannel(priority);
    if (c == kNoChannel)
        return false;
    if (!StartSound(c, *header, duration, categoryIndex, effectIndex, priority, TruncatedVolume(leftGain * level * 256.0),
            TruncatedVolume(rightGain * level * 256.0), delay))
        return false;
    if (channelOut != nullptr)
        *channelOut = c;
    return true;
}

bool SoundEffects::PlayComplexLocalizedSound(uint32_t, double, double, SoundEffectsPriority, double*, double, int16_t*)
{
    return false;
}

bool SoundEffects::PlaySoundEffectResource(uint32_t effectIndex, SoundEffectsPriority priority, double* durationOut,
                                           double delay, bool useSecondLevel, int16_t* channelOut)
{
    if (!Available() || effectManager == nullptr)
        return false;
    const SoundEffectPropertiesResourceHeader* effect = effectManager->GetSoundEffect(effectIndex);
    SoundHeader header;
    if (effect == nullptr || !effectManager->GetSoundHeader(effectIndex, &header))
        return false;
    const int16_t c = GetNextChannel(priority);
    if (c == kNoChannel)
        return false;
    const double fraction = useSecondLevel ? volumeLevels->vocalEffectsVolume : volumeLevels->soundEffectsVolume;
    const int16_t volume = TruncatedVolume(fraction * 256.0 * effect->level);
    if (!StartSound(c, header, effect->duration, 0, effectIndex, priority, volume, volume, delay))
        return false;
    if (channelOut != nullptr)
        *channelOut = c;
    if (durationOut != nullptr)
        *durationOut = effect->duration;
    return true;
}

// The caller's level is multiplied by the sound effects volume; the category and effect indices
// are recorded as 0.
bool SoundEffects::PlayAudioResource(const MAudioResource* sound, SoundEffectsPriority priority, double level,
                                     double* durationOut, double delay, int16_t* channelOut)
{
    if (!Available() || sound == nullptr || !sound->IsValid())
        return false;
    const int16_t c = GetNextChannel(priority);
    if (c == kNoChannel)
        return false;
    const double duration = sound->GetSoundDuration();
    const int16_t volume = TruncatedVolume(level * 256.0 * volumeLevels->soundEffectsVolume);
    if (!StartSound(c, *sound->GetSoundHeaderPointer(), duration, 0, 0, priority, volume, volume, delay))
        return false;
    if (channelOut != nullptr)
        *channelOut = c;
    if (durationOut != nullptr)
        *durationOut = duration;
    return true;
}

// Returns a pointer into the list's entries, which stays usable until the list is reset by
// categorizing, ForgetPlayLists or ForgetSamples. Play mode 2 steps through the entries in order
// from 0. Other modes start at a random entry and then never repeat the last pick when there are
// at least two entries.
const SoundHeader* SoundEffects::PickRandomSound(uint32_t categoryIndex, uint32_t* effectIndexOut,
                                                 double* durationOut, double* levelOut)
{
    if (categoryIndex >= kPlayListCount)
        return nullptr;
    SoundEffectsPlayList& list = playLists[categoryIndex];
    if (!list.valid || list.numberEntries == 0 || list.entries == nullptr)
        return nullptr;
    const uint32_t n = list.numberEntries;
    uint32_t pick = 0;
    if (!list.firstPickDone) {
        pick = list.playMode == 2 ? 0 : RandomNumber::IntegerBelow(n);
        list.firstPickDone = true;
    } else if (list.playMode == 2) {
        // Wraps to the first entry: with three entries the order is 0, 1, 2, 0.
        pick = list.lastPick + 1 < n ? list.lastPick + 1 : 0;
    } else if (n == 1) {
        pick = 0;
    } else if (n == 2) {
        // Two entries simply alternate.
        pick = list.lastPick == 0 ? 1 : 0;
    } else if (n == 3) {
        // With three entries, one coin flip picks between the two entries other than the last
        // pick.
        const bool coin = RandomNumber::CoinFlip();
        switch (list.lastPick) {
        case 0:
            pick = coin ? 2 : 1;
            break;
        case 1:
            pick = coin ? 2 : 0;
            break;
        default:
            pick = coin ? 1 : 0;
            break;
        }
    } else {
        // Four or more entries are left to SoundPick, given both the last and the one before it.
        pick = SoundPick::PickAvoiding(n, list.lastPick, list.previousPick);
    }
    // The history shifts after every pick, including the first, so previousPick holds the entry
    // played two picks ago.
    list.previousPick = list.lastPick;
    list.lastPick = pick;
    SoundEffectsPlayListEntry& entry = list.entries[pick];
    ++entry.playCount;
    if (effectIndexOut != nullptr)
        *effectIndexOut = entry.soundEffectIndex;
    if (durationOut != nullptr)
        *durationOut = entry.duration;
    if (levelOut != nullptr)
        *levelOut = SelectorFraction(list.volumeSelector) * entry.level;
    return &entry.header;
}

// Needs only the record's head, not a playable sound, so it can succeed for an effect whose
// header-ready flag is 0.
bool SoundEffects::GetSoundEffectDuration(uint32_t effectIndex, double* durationOut) const
{
    if (!Available() || effectManager == nullptr)
        return false;
    const SoundEffectPropertiesResourceHeader* effect = effectManager->GetSoundEffect(effectIndex);
    if (effect == nullptr)
        return false;
    if (durationOut != nullptr)
        *durationOut = effect->duration;
    return true;
}

// Fills the member propertiesHeader, so the returned pointer refers to data that the next call
// overwrites. The level uses the drone volume fraction.
const SoundHeader* SoundEffects::GetSoundEffectProperties(uint32_t effectIndex, double* durationOut, double* levelOut)
{
    if (!Available() || effectManager == nullptr)
        return nullptr;
    const SoundEffectPropertiesResourceHeader* effect = effectManager->GetSoundEffect(effectIndex);
    if (effect == nullptr || !effectManager->GetSoundHeader(effectIndex, &propertiesHeader))
        return nullptr;
    if (durationOut != nullptr)
        *durationOut = effect->duration;
    if (levelOut != nullptr)
        *levelOut = effect->level * volumeLevels->droneEffectsVolume;
    return &propertiesHeader;
}

// Rebuilds every play list from scratch, dropping pick history and play counts. Only the first
// categories, up to kPlayListCount, get lists. For each one, a first pass counts the matching
// playable effects whose IDs lie in firstID..lastID, and a second pass fills exactly that many
// entries. A category with no matches, or whose allocation fails, stays invalid, and
// PickRandomSound returns null for it. The result is always true.
bool SoundEffects::CategorizeSoundEffects(uint32_t firstID, uint32_t lastID)
{
    LOG_FUNCTION();
    for (SoundEffectsPlayList& list : playLists)
        list.Reset();
    if (categoryManager == nullptr || effectManager == nullptr)
        LOG_RETURN(true);
    numberCategories = categoryManager->GetResourceCount();
    numberEffects = effectManager->GetResourceCount();
    const uint32_t categoryCount = std::min(numberCategories, kPlayListCount);
    for (uint32_t k = 0; k < categoryCount; ++k) {
        SoundEffectsPlayList& list = playLists[k];
        list.categoryID = categoryManager->GetResourceIDFromIndex(k);
        // Mode and selector are copied only when the category's head exists; otherwise the values
        // left by Reset stay.
        if (const SoundCategoryPropertiesResource* category = categoryManager->GetSoundCategory(k)) {
            list.playMode = category->playMode;
            list.secondModeWord = category->secondModeWord;
            list.volumeSelector = category->volumeSelector;
        }
        // An effect that names the category in two slots still counts once.
        const auto belongs = [&](uint32_t index, SoundHeader* header) {
            const uint32_t id = effectManager->GetResourceIDFromIndex(index);
            const SoundEffectPropertiesResourceHeader* effect = effectManager->GetSoundEffect(index);
            if (id < firstID || id > lastID || effect == nullptr || !effectManager->GetSoundHeader(index, header))
                return false;
            return std::find(std::begin(effect->soundCategoryIDs), std::end(effect->soundCategoryIDs), list.categoryID)
                != std::end(effect->soundCategoryIDs);
        };
        uint32_t count = 0;
        SoundHeader header;
        for (uint32_t index = 0; index < numberEffects; ++index) {
            if (belongs(index, &header))
                ++count;
        }
        if (count == 0)
            continue;
        // nothrow allocation yields null on failure, and that category is skipped instead of
        // throwing.
        list.entries.reset(new (std::nothrow) SoundEffectsPlayListEntry[count]);
        if (list.entries == nullptr)
            continue;
        uint32_t filled = 0;
        // Stops at the counted size, so the second pass can never write past the allocation.
        for (uint32_t index = 0; index < numberEffects && filled < count; ++index) {
            if (!belongs(index, &header))
                continue;
            const SoundEffectPropertiesResourceHeader* effect = effectManager->GetSoundEffect(index);
            SoundEffectsPlayListEntry& entry = list.entries[filled++];
            entry.soundEffectIndex = index;
            entry.level = effect->level;
            entry.duration = effect->duration;
            entry.playCount = 0;
            // Each entry keeps its own copy of the sound header, pointing at samples inside the
            // effect's record; ForgetSamples relies on this.
            entry.header = header;
        }
        list.numberEntries = filled;
        list.valid = true;
    }
    LOG_RETURN(true);
}

// Recategorizes the whole categorized ID range on every call before counting, so asking for a
// count also resets all pick history. An index outside the categories gives 0.
int32_t SoundEffects::NumberSoundsInCategory(uint32_t categoryIndex)
{
    (void)CategorizeSoundEffects(SoundEffectManager::kFirstCategorizedID, SoundEffectManager::kLastCategorizedID);
    if (categoryIndex >= numberCategories || categoryIndex >= kPlayListCount)
        return 0;
    return static_cast<int32_t>(playLists[categoryIndex].numberEntries);
}

// After this every category play fails until CategorizeSoundEffects runs again.
void SoundEffects::ForgetPlayLists()
{
    for (SoundEffectsPlayList& list : playLists)
        list.Reset();
    numberCategories = 0;
    numberEffects = 0;
}

// Called through SampleMemoryGuard with the byte range about to be released. Any list with an
// entry whose samples overlap that range is dropped whole, since its stored headers would point
// into released memory. Playing channels are not touched here.
void SoundEffects::ForgetSamples(void* player, uintptr_t begin, uintptr_t end)
{
    auto* self = static_cast<SoundEffects*>(player);
    for (SoundEffectsPlayList& list : self->playLists) {
        for (uint32_t i = 0; i < list.numberEntries && list.entries != nullptr; ++i) {
            const SoundHeader& header = list.entries[i].header;
            if (SampleMemoryGuard::Overlaps(header.samples, static_cast<size_t>(header.ByteLength()), begin, end)) {
                list.Reset();
                break;
            }
        }
    }
}

// Quiets and then flushes immediately. The channel is marked idle even when it has no sound
// channel, which makes it the first candidate in GetNextChannel.
void SoundEffects::QuietAndFlush(int32_t c)
{
    if (channels[c].channel != nullptr) {
        (void)channels[c].channel->DoImmediate(SoundCommand::QuietCommand());
        (void)channels[c].channel->DoImmediate(SoundCommand::FlushCommand());
    }
    channels[c].idle.store(1, std::memory_order_release);
}

void SoundEffects::Silence()
{
    for (int32_t c = 0; c < kChannelCount; ++c)
        QuietAndFlush(c);
}

void SoundEffects::SilenceChannel(int16_t channel)
{
    if (channel >= 0 && channel < kChannelCount)
        QuietAndFlush(channel);
}

// Scales the volumes the channel started with, not its current ones, so fades never compound: a
// start of 200 faded to 0.5 gives 100, then 0.25 gives 50. Idle channels are left alone.
void SoundEffects::FadeChannel(int16_t channel, double fraction)
{
    if (channel < 0 || channel >= kChannelCount)
        return;
    SoundEffectsChannel& record = channels[channel];
    if (record.idle.load(std::memory_order_acquire) == 1 || record.channel == nullptr)
        return;
    const int16_t left = TruncatedVolume(record.leftVolume * fraction);
    const int16_t right = TruncatedVolume(fraction * record.rightVolume);
    (void)record.channel->DoImmediate(SoundCommand::VolumeCommand(
        SoundCommand::PackVolume(static_cast<uint16_t>(left), static_cast<uint16_t>(right))));
}

// Channels are silenced before disposal and their pointers nulled, so the next Initialize
// allocates fresh ones; clearing channelsReady makes Available false meanwhile.
void SoundEffects::ShutDown()
{
    Silence();
    for (SoundEffectsChannel& record : channels) {
        AudioOutput::DisposeChannel(mixer, record.channel);
        record.channel = nullptr;
    }
    channelsReady = false;
}

// The unsigned cast turns negative limits into large values, so only 0 to 31 are accepted; any
// other value leaves the old limit. A limit of 0 makes every play call find no channel.
void SoundEffects::SetChannelLimit(int16_t limit)
{
    if (static_cast<uint16_t>(limit) <= 31)
        channelLimit = limit;
}

void SoundEffects::CheckNewSoundManagerAvailability()
{
    // Only the major revision is compared with the required one.
    newSoundManager = AudioOutput::GetVersion().majorRevision >= AudioOutput::kRequiredMajorVersion;
}

bool SoundEffects::CheckVersionNumber(const SoundManagerVersion* version, uint8_t major, uint8_t minor,
                                      uint8_t fixRevision)
{
    // A null version counts as too old.
    return version != nullptr && version->IsAtLeast(major, minor, fixRevision);
}
