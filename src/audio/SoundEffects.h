// The player of one-shot sounds: 32 channels, the category play lists and the placing of sounds around the player.
#pragma once

#include "audio/SoundEffectsChannel.h"
#include "audio/SoundEffectsPlayList.h"
#include "audio/SoundEffectsPriority.h"
#include "audio/SoundManagerVersion.h"
#include "platform/SoundHeader.h"

#include <cstdint>

class AudioVolumeLevels;
class MAudioResource;
class Mixer;
class SoundCategoryManager;
class SoundChannel;
class SoundEffectManager;
struct SoundCommand;
class VideoTimer;

// The global `soundEffects`. Every noise of the game goes through it: category sounds placed at a world position
// relative to the listener (the player's aircraft writes its position here every frame), centred category
// sounds, single effect records, and the library's interface sounds. A new sound takes the first idle channel
// below the channel limit, else the earliest-started channel playing a sound that may be cut off, else it is
// not played. Each category index of the SoundCategoryManager store has a play list rebuilt by
// CategorizeSoundEffects. Volumes are in the mixer's units, 256 = full. Starting a sound allocates nothing.
// Main thread only, except SoundCallback, which only sets a channel's idle flag.
class SoundEffects {
public:
    static constexpr int32_t kChannelCount = 32;
    static constexpr uint32_t kPlayListCount = 200;
    static constexpr int16_t kNoChannel = -1;
    static constexpr uint32_t kLocalizationSimple = 0;
    static constexpr uint32_t kLocalizationComplex = 1;

    SoundEffects();
    ~SoundEffects();
    SoundEffects(const SoundEffects&) = delete;
    SoundEffects& operator=(const SoundEffects&) = delete;

    // Takes the volume levels, the clock and the two stores, and opens the 32 channels. Called again once the
    // channels are open, it keeps them.
    [[nodiscard]] bool Initialize();

    bool PlaySound(uint32_t categoryIndex, SoundEffectsPriority priority, double* durationOut, double delay,
                   int16_t* channelOut);
    bool PlayLocalizedSound(uint32_t categoryIndex, double x, double y, SoundEffectsPriority priority,
                            double* durationOut, double delay, int16_t* channelOut);
    // Placed by direction only: beyond 100 units the sound no longer falls off.
    bool PlayDirectedSound(uint32_t categoryIndex, double x, double y, SoundEffectsPriority priority,
                           double* durationOut, double delay, int16_t* channelOut);
    bool PlaySimpleLocalizedSound(uint32_t categoryIndex, double dx, double dy, SoundEffectsPriority priority,
                                  double* durationOut, double delay, int16_t* channelOut);
    // The two-channel placing is not provided: the mode that selects it is never set. Always false.
    bool PlayComplexLocalizedSound(uint32_t categoryIndex, double dx, double dy, SoundEffectsPriority priority,
                                   double* durationOut, double delay, int16_t* channelOut);
    bool PlaySoundEffectResource(uint32_t effectIndex, SoundEffectsPriority priority, double* durationOut,
                                 double delay, bool useSecondLevel, int16_t* channelOut);
    bool PlayAudioResource(const MAudioResource* sound, SoundEffectsPriority priority, double level,
                           double* durationOut, double delay, int16_t* channelOut);

    // The next effect of a category's play list: its header (valid until the lists are rebuilt), effect index,
    // duration and level (entry level × the fraction the category's selector names). Null when there is none.
    const SoundHeader* PickRandomSound(uint32_t categoryIndex, uint32_t* effectIndexOut, double* durationOut,
                                       double* levelOut);
    [[nodiscard]] int16_t GetNextChannel(SoundEffectsPriority priority) const;
    bool GetSoundEffectDuration(uint32_t effectIndex, double* durationOut) const;
    // For drones: the effect's duration, its level × the drone fraction and its header (valid until the next
    // call). Null when the effect has no playable sound.
    const SoundHeader* GetSoundEffectProperties(uint32_t effectIndex, double* durationOut, double* levelOut);

    // Rebuilds every play list from the effects with IDs in [firstID, lastID]. Always true.
    bool CategorizeSoundEffects(uint32_t firstID, uint32_t lastID);
    [[nodiscard]] int32_t NumberSoundsInCategory(uint32_t categoryIndex);
    [[nodiscard]] bool CategorizationRequired() const { return true; }
    // When the scenario's effects are destroyed: the lists are emptied and their recorded counts cleared.
    void ForgetPlayLists();

    void Silence();
    void SilenceChannel(int16_t channel);
    // Scales the starting volume of a busy channel (not the last fade's).
    void FadeChannel(int16_t channel, double fraction);
    void ShutDown();
    [[nodiscard]] int16_t GetChannelLimit() const { return static_cast<int16_t>(channelLimit); }
    // Only 0 to 31.
    void SetChannelLimit(int16_t limit);
    void CheckNewSoundManagerAvailability();
    [[nodiscard]] static bool CheckVersionNumber(const SoundManagerVersion* version, uint8_t major, uint8_t minor,
                                                 uint8_t fixRevision);

    void SetListenerPosition(double x, double y)
    {
        listenerX = x;
        listenerY = y;
    }
    [[nodiscard]] bool IsInitialized() const { return initialized; }
    [[nodiscard]] bool ChannelsReady() const { return channelsReady; }
    [[nodiscard]] bool IsSoundActive() const { return soundActive; }
    // The program's shut-down clears it: no sound starts any more.
    void SetSoundActive(bool on) { soundActive = on; }
    [[nodiscard]] const SoundEffectsChannel& GetChannel(int32_t channel) const { return channels[channel]; }
    [[nodiscard]] const SoundEffectsPlayList& GetPlayList(uint32_t categoryIndex) const { return playLists[categoryIndex]; }
    [[nodiscard]] uint32_t GetLocalizationMode() const { return localizationMode; }

    static SoundEffects* soundEffects;

private:
    // Sound active, a new enough sound system and the channels open.
    [[nodiscard]] bool Available() const;
    [[nodiscard]] double SelectorFraction(uint32_t selector) const;
    bool LocalizeAndPlay(uint32_t categoryIndex, double dx, double dy, SoundEffectsPriority priority,
                         double* durationOut, double delay, int16_t* channelOut);
    bool StartSound(int16_t channel, const SoundHeader& header, double duration, uint32_t categoryIndex,
                    uint32_t effectIndex, SoundEffectsPriority priority, int32_t left, int32_t right, double delay);
    void QuietAndFlush(int32_t channel);
    [[nodiscard]] double Now() const;
    static void ForgetSamples(void* player, uintptr_t begin, uintptr_t end);

    bool initialized = false;
    bool channelsReady = false;
    bool soundActive = false;
    AudioVolumeLevels* volumeLevels = nullptr;
    VideoTimer* videoTimer = nullptr;
    SoundCategoryManager* categoryManager = nullptr;
    SoundEffectManager* effectManager = nullptr;
    int32_t channelLimit = kChannelCount;
    uint32_t synchronizationID = 1;
    uint32_t localizationMode = kLocalizationSimple;
    SoundEffectsChannel channels[kChannelCount];
    bool newSoundManager = false;
    uint32_t numberCategories = 0xFFFFFFFF;
    uint32_t numberEffects = 0xFFFFFFFF;
    SoundEffectsPlayList playLists[kPlayListCount];
    double listenerX = 0.0;
    double listenerY = 0.0;
    SoundHeader propertiesHeader{};
    Mixer* mixer = nullptr;
    SoundEffects* previousInstance = nullptr;
};

// The channels' completion routine: marks the channel record its command names as idle.
void SoundCallback(SoundChannel* channel, const SoundCommand* command);

extern SoundEffects soundEffects;
